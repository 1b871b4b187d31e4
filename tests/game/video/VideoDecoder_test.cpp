// The video library's decoder on files the encoder makes here: the frames come back with their
// colours, size, rate and count; the picture is cropped out of the padded frame; a rewind starts
// again; and files that are not Ogg Theora, or are cut or damaged, are refused or end cleanly.
#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "VideoEncoder.h"
#include "VideoPlayer_Decoder.h"

namespace {

using videoplayer::MemorySource;
using videoplayer::TheoraStream;
using Bytes = std::vector<uint8_t>;

// Left half red, right half blue; a green bar at the bottom from frame 2 on.
uint32_t Halves(int frame, int x, int y, int width, int height) {
    if (frame >= 2 && y >= height - 4) return 0x00FF00;
    return x < width / 2 ? 0xFF0000 : 0x0000FF;
}

Bytes Encode(int width, int height, int frames, int quality = 63) {
    videoenc::Options o;
    o.width = width;
    o.height = height;
    o.frames = frames;
    o.quality = quality;
    return videoenc::Encode(o, [&](int f, int x, int y) { return Halves(f, x, y, width, height); });
}

int Frames(TheoraStream& video) {
    int n = 0;
    while (video.NextFrame())
        ++n;
    return n;
}

void ExpectNear(uint32_t pixel, uint32_t want, const std::string& where) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>(pixel >> shift & 0xFF), b = static_cast<int>(want >> shift & 0xFF);
        EXPECT_LE(std::abs(a - b), 24) << where << std::hex << " pixel " << pixel << " want " << want;
    }
}

TEST(VideoDecoder, FramesComeBackWithTheirColoursSizeRateAndCount) {
    // 21 x 13 is cropped out of a 32 x 16 frame.
    for (const auto& size : {std::pair{32, 16}, std::pair{21, 13}}) {
        const int w = size.first, h = size.second;
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Bytes file = Encode(w, h, 4);
        TheoraStream video;
        std::string why;
        ASSERT_TRUE(video.Open(MemorySource(file.data(), file.size()), &why)) << why;
        EXPECT_EQ(video.width(), w);
        EXPECT_EQ(video.height(), h);
        EXPECT_EQ(video.fpsNumerator(), 15u);
        EXPECT_EQ(video.fpsDenominator(), 1u);

        std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0);
        video.Convert(px.data());  // before the first frame: black
        EXPECT_EQ(px[0], 0xFF000000u);
        for (int frame = 0; frame < 4; ++frame) {
            ASSERT_TRUE(video.NextFrame()) << frame;
            video.Convert(px.data());
            const auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x]; };
            ExpectNear(at(2, 2), 0xFFFF0000u, "left");
            ExpectNear(at(w - 3, 2), 0xFF0000FFu, "right");
            ExpectNear(at(w / 4, h - 2), frame >= 2 ? 0xFF00FF00u : 0xFFFF0000u, "bottom");
        }
        EXPECT_FALSE(video.NextFrame());

        // Again from the start: the first frame has no bar.
        ASSERT_TRUE(video.Rewind());
        ASSERT_TRUE(video.NextFrame());
        video.Convert(px.data());
        ExpectNear(px[static_cast<size_t>(h - 2) * w + w / 4], 0xFFFF0000u, "after the rewind");
        EXPECT_EQ(Frames(video), 3);
    }
}

TEST(VideoDecoder, StudioRangeSamplesBecomeOpaquePixels) {
    const struct {
        int y, cb, cr;
        uint32_t argb;
    } cases[] = {
        {16, 128, 128, 0xFF000000u},   // black
        {235, 128, 128, 0xFFFFFFFFu},  // white
        {0, 128, 128, 0xFF000000u},    // beyond either end: clamped, never wrapped
        {255, 128, 128, 0xFFFFFFFFu},
        {81, 90, 240, 0xFFFF0000u},   // red
        {145, 54, 34, 0xFF00FF00u},   // green
        {41, 240, 110, 0xFF0000FFu},  // blue
    };
    for (const auto& c : cases) {
        const uint32_t got = videoplayer::YCbCrToARGB(c.y, c.cb, c.cr);
        ExpectNear(got, c.argb, std::to_string(c.y) + "," + std::to_string(c.cb) + "," + std::to_string(c.cr));
        EXPECT_EQ(got >> 24, 0xFFu);
    }
}

// An Ogg file of one stream whose packets are the given texts.
Bytes OggOf(std::initializer_list<std::string> packets) {
    ogg_stream_state s;
    ogg_stream_init(&s, 7);
    Bytes out;
    int64_t n = 0;
    for (const std::string& text : packets) {
        ogg_packet p{};
        p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(text.data()));
        p.bytes = static_cast<long>(text.size());
        p.b_o_s = n == 0;
        p.packetno = n++;
        ogg_stream_packetin(&s, &p);
        ogg_page page;
        while (ogg_stream_flush(&s, &page)) {
            out.insert(out.end(), page.header, page.header + page.header_len);
            out.insert(out.end(), page.body, page.body + page.body_len);
        }
    }
    ogg_stream_clear(&s);
    return out;
}

TEST(VideoDecoder, FilesThatAreNotOggTheoraAreRefused) {
    const Bytes good = Encode(32, 16, 2);
    // The identification header's page ends where the second page starts.
    size_t second = 4;
    while (second + 4 < good.size() && std::string(good.begin() + second, good.begin() + second + 4) != "OggS")
        ++second;
    Bytes flipped = good;
    flipped[good.size() / 8] ^= 0x5A;  // inside the first pages' headers
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"nothing", {}},
        {"text", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}},
        {"another codec's stream", OggOf({"\x01vorbis-like header", "\x03more", "\x05setup"})},
        {"a Theora identification header and no more", Bytes(good.begin(), good.begin() + second)},
        {"the headers cut short", Bytes(good.begin(), good.begin() + second + 100)},
        {"a damaged header page", flipped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TheoraStream video;
        std::string why;
        EXPECT_FALSE(video.Open(MemorySource(c.bytes.data(), c.bytes.size()), &why));
        EXPECT_FALSE(why.empty());
        EXPECT_FALSE(video.IsOpen());
        EXPECT_FALSE(video.NextFrame());
    }
}

TEST(VideoDecoder, ACutOrDamagedFileEndsCleanly) {
    const Bytes good = Encode(32, 16, 6, 20);
    std::vector<uint32_t> px(32 * 16);
    // Every cut, and every 7th byte damaged in turn: either refused, or a few frames and an end.
    for (size_t cut = 0; cut <= good.size(); cut += 13) {
        TheoraStream video;
        if (!video.Open(MemorySource(good.data(), cut))) continue;
        EXPECT_LE(Frames(video), 6) << cut;
    }
    for (size_t at = 0; at < good.size(); at += 7) {
        Bytes bad = good;
        bad[at] ^= 0xFF;
        TheoraStream video;
        if (!video.Open(MemorySource(bad.data(), bad.size()))) continue;
        ASSERT_EQ(video.width(), 32) << at;
        for (int i = 0; i < 8 && video.NextFrame(); ++i) {
            video.Convert(px.data());
            for (uint32_t p : px)
                ASSERT_EQ(p >> 24, 0xFFu) << at;
        }
    }
}

}  // namespace

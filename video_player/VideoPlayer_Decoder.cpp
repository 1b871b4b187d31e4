#include "VideoPlayer_Decoder.h"

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <algorithm>
#include <cstring>

namespace videoplayer {

namespace {

constexpr size_t kReadChunk = 4096;

class FileSource final : public ByteSource {
public:
    explicit FileSource(FILE* file) : file_(file) {}
    ~FileSource() override { fclose(file_); }
    size_t Read(uint8_t* out, size_t size) override { return fread(out, 1, size, file_); }
    bool Rewind() override {
        clearerr(file_);
        return fseek(file_, 0, SEEK_SET) == 0;
    }

private:
    FILE* file_;
};

class BytesSource final : public ByteSource {
public:
    BytesSource(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}
    size_t Read(uint8_t* out, size_t size) override {
        const size_t n = std::min(size, size_ - at_);
        if (n) memcpy(out, data_ + at_, n);
        at_ += n;
        return n;
    }
    bool Rewind() override {
        at_ = 0;
        return true;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

bool Fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

uint8_t Clamp(int v) {
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v);
}

}  // namespace

std::unique_ptr<ByteSource> OpenFileSource(const char* path) {
    FILE* file = path ? fopen(path, "rb") : nullptr;
    if (!file) return nullptr;
    return std::make_unique<FileSource>(file);
}

std::unique_ptr<ByteSource> MemorySource(const uint8_t* data, size_t size) {
    return std::make_unique<BytesSource>(data, size);
}

uint32_t YCbCrToARGB(int y, int cb, int cr) {
    const int c = 298 * (y - 16) + 128, d = cb - 128, e = cr - 128;
    const uint32_t r = Clamp((c + 409 * e) >> 8);
    const uint32_t g = Clamp((c - 100 * d - 208 * e) >> 8);
    const uint32_t b = Clamp((c + 516 * d) >> 8);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

struct TheoraStream::State {
    ogg_sync_state sync;
    ogg_stream_state stream;
    bool streamInit = false;
    ogg_page page;
    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;

    State() {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~State() {
        if (decoder) th_decode_free(decoder);
        if (setup) th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        if (streamInit) ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
    // Back to no headers read (after a stream that turned out not to be Theora).
    void ForgetHeaders() {
        if (setup) th_setup_free(setup);
        setup = nullptr;
        th_comment_clear(&comment);
        th_info_clear(&info);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    // Bytes of a packet still being gathered: a packet continued page after page must not grow
    // without end.
    bool PacketTooLarge() const { return stream.body_fill - stream.body_returned > kMaxPacketBytes; }
};

TheoraStream::TheoraStream() = default;
TheoraStream::~TheoraStream() = default;

bool TheoraStream::IsOpen() const {
    return state_ && state_->decoder;
}

void TheoraStream::Close() {
    state_.reset();
    source_.reset();
    width_ = height_ = 0;
    fpsNumerator_ = 0;
    fpsDenominator_ = 1;
    haveFrame_ = false;
}

bool TheoraStream::Open(std::unique_ptr<ByteSource> source, std::string* why) {
    Close();
    if (!source) return Fail(why, "no file");
    source_ = std::move(source);
    state_ = std::make_unique<State>();
    if (!ReadHeaders(why)) {
        Close();
        return false;
    }
    return true;
}

bool TheoraStream::Rewind() {
    if (!source_ || !source_->Rewind()) {
        Close();
        return false;
    }
    state_ = std::make_unique<State>();
    haveFrame_ = false;
    if (!ReadHeaders(nullptr)) {
        Close();
        return false;
    }
    return true;
}

bool TheoraStream::NextPage(size_t* budget) {
    for (;;) {
        const int r = ogg_sync_pageout(&state_->sync, &state_->page);
        if (r == 1) return true;
        if (r < 0) continue;  // bytes skipped to the next capture pattern
        size_t want = kReadChunk;
        if (budget) {
            if (*budget == 0) return false;
            want = std::min(want, *budget);
        }
        char* buffer = ogg_sync_buffer(&state_->sync, static_cast<long>(want));
        if (!buffer) return false;
        const size_t n = source_->Read(reinterpret_cast<uint8_t*>(buffer), want);
        if (n == 0) return false;
        ogg_sync_wrote(&state_->sync, static_cast<long>(n));
        if (budget) *budget -= n;
    }
}

bool TheoraStream::ReadHeaders(std::string* why) {
    State& s = *state_;
    size_t budget = kMaxHeaderBytes;
    int headers = 0;
    while (headers < 3) {
        if (s.streamInit) {
            ogg_packet packet;
            int r;
            while (headers < 3 && (r = ogg_stream_packetout(&s.stream, &packet)) != 0) {
                if (r < 0) return Fail(why, "the Theora headers have a gap");
                if (th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) <= 0)
                    return Fail(why, "the Theora headers do not decode");
                ++headers;
            }
            if (headers == 3) break;
        }
        if (!NextPage(&budget)) return Fail(why, s.streamInit ? "the Theora headers are cut" : "no Ogg Theora stream");
        if (!s.streamInit) {
            // The streams' first pages come first: the Theora stream must be among them.
            if (!ogg_page_bos(&s.page)) return Fail(why, "no Theora stream");
            ogg_stream_init(&s.stream, ogg_page_serialno(&s.page));
            ogg_packet packet;
            if (ogg_stream_pagein(&s.stream, &s.page) == 0 && ogg_stream_packetout(&s.stream, &packet) == 1 &&
                th_decode_headerin(&s.info, &s.comment, &s.setup, &packet) > 0) {
                s.streamInit = true;
                headers = 1;
            } else {
                ogg_stream_clear(&s.stream);
                s.ForgetHeaders();
            }
        } else {
            ogg_stream_pagein(&s.stream, &s.page);  // pages of other streams are refused here
            if (s.PacketTooLarge()) return Fail(why, "a Theora header is too large");
        }
    }

    const th_info& i = s.info;
    if (i.pic_width < 1 || i.pic_height < 1 || i.pic_width > kMaxSide || i.pic_height > kMaxSide)
        return Fail(why, "the picture size is refused");
    if (i.frame_width > kMaxSide + 272 || i.frame_height > kMaxSide + 272 ||
        static_cast<uint64_t>(i.pic_x) + i.pic_width > i.frame_width ||
        static_cast<uint64_t>(i.pic_y) + i.pic_height > i.frame_height)
        return Fail(why, "the frame size is refused");
    if (i.pixel_fmt != TH_PF_420 && i.pixel_fmt != TH_PF_422 && i.pixel_fmt != TH_PF_444)
        return Fail(why, "the pixel format is refused");
    const uint64_t num = i.fps_numerator, den = i.fps_denominator;
    if (num == 0 || den == 0 || num > 1000 * den || 1000 * num < den) return Fail(why, "the frame rate is refused");
    s.decoder = th_decode_alloc(&s.info, s.setup);
    if (!s.decoder) return Fail(why, "the Theora decoder refused the headers");
    th_setup_free(s.setup);
    s.setup = nullptr;
    width_ = static_cast<int32_t>(i.pic_width);
    height_ = static_cast<int32_t>(i.pic_height);
    fpsNumerator_ = i.fps_numerator;
    fpsDenominator_ = i.fps_denominator;
    return true;
}

bool TheoraStream::NextFrame() {
    if (!IsOpen()) return false;
    State& s = *state_;
    for (;;) {
        ogg_packet packet;
        const int r = ogg_stream_packetout(&s.stream, &packet);
        if (r > 0) {
            ogg_int64_t granule = 0;
            if (th_decode_packetin(s.decoder, &packet, &granule) == 0) haveFrame_ = true;
            return true;  // a repeated or damaged frame keeps the frame before
        }
        if (r < 0) continue;  // a gap: on to the next packet
        if (!NextPage(nullptr)) return false;
        ogg_stream_pagein(&s.stream, &s.page);
        if (s.PacketTooLarge()) return false;
    }
}

void TheoraStream::Convert(uint32_t* out) const {
    const size_t count = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    std::fill(out, out + count, 0xFF000000u);
    if (!IsOpen() || !haveFrame_) return;
    th_ycbcr_buffer planes;
    if (th_decode_ycbcr_out(state_->decoder, planes) != 0) return;
    const th_info& i = state_->info;
    const int xShift = i.pixel_fmt == TH_PF_444 ? 0 : 1;
    const int yShift = i.pixel_fmt == TH_PF_420 ? 1 : 0;
    const int right = static_cast<int>(i.pic_x) + width_, bottom = static_cast<int>(i.pic_y) + height_;
    if (planes[0].width < right || planes[0].height < bottom) return;
    for (int p = 1; p < 3; ++p)
        if (planes[p].width < ((right - 1) >> xShift) + 1 || planes[p].height < ((bottom - 1) >> yShift) + 1) return;
    for (int row = 0; row < height_; ++row) {
        const int fy = static_cast<int>(i.pic_y) + row;
        const uint8_t* yRow = planes[0].data + static_cast<ptrdiff_t>(fy) * planes[0].stride;
        const uint8_t* cbRow = planes[1].data + static_cast<ptrdiff_t>(fy >> yShift) * planes[1].stride;
        const uint8_t* crRow = planes[2].data + static_cast<ptrdiff_t>(fy >> yShift) * planes[2].stride;
        uint32_t* o = out + static_cast<size_t>(row) * static_cast<size_t>(width_);
        for (int col = 0; col < width_; ++col) {
            const int fx = static_cast<int>(i.pic_x) + col;
            o[col] = YCbCrToARGB(yRow[fx], cbRow[fx >> xShift], crRow[fx >> xShift]);
        }
    }
}

}  // namespace videoplayer

#include "VideoEncoder.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>

namespace videoenc {

namespace {

int Clamp(int v) {
    return v < 0 ? 0 : v > 255 ? 255 : v;
}

void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> Encode(const Options& o, const PixelFn& pixel) {
    std::vector<uint8_t> out;
    if (o.width < 1 || o.height < 1 || o.width > 4096 || o.height > 4096 || o.fps < 1 || o.frames < 1) return out;
    th_info info;
    th_info_init(&info);
    info.frame_width = static_cast<ogg_uint32_t>((o.width + 15) & ~15);
    info.frame_height = static_cast<ogg_uint32_t>((o.height + 15) & ~15);
    info.pic_width = static_cast<ogg_uint32_t>(o.width);
    info.pic_height = static_cast<ogg_uint32_t>(o.height);
    info.pic_x = info.pic_y = 0;
    info.fps_numerator = static_cast<ogg_uint32_t>(o.fps);
    info.fps_denominator = 1;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.target_bitrate = 0;
    info.quality = std::clamp(o.quality, 0, 63);
    th_enc_ctx* encoder = th_encode_alloc(&info);
    if (!encoder) {
        th_info_clear(&info);
        return out;
    }
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x1A7E0);
    ogg_page page;
    ogg_packet packet;

    // The first header alone on the first page, the other two on pages of their own after it.
    th_comment comment;
    th_comment_init(&comment);
    bool first = true;
    while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
        ogg_stream_packetin(&stream, &packet);
        if (first) {
            while (ogg_stream_flush(&stream, &page))
                Append(out, page);
            first = false;
        }
    }
    while (ogg_stream_flush(&stream, &page))
        Append(out, page);
    th_comment_clear(&comment);

    const int fw = static_cast<int>(info.frame_width), fh = static_cast<int>(info.frame_height);
    std::vector<uint8_t> luma(static_cast<size_t>(fw) * fh), cb(static_cast<size_t>(fw / 2) * (fh / 2)),
        cr(cb.size());
    std::vector<int> sumCb(cb.size()), sumCr(cb.size()), count(cb.size());
    for (int f = 0; f < o.frames; ++f) {
        std::fill(luma.begin(), luma.end(), 16);
        std::fill(sumCb.begin(), sumCb.end(), 0);
        std::fill(sumCr.begin(), sumCr.end(), 0);
        std::fill(count.begin(), count.end(), 0);
        for (int y = 0; y < o.height; ++y)
            for (int x = 0; x < o.width; ++x) {
                const uint32_t rgb = pixel(f, x, y);
                const int r = static_cast<int>(rgb >> 16 & 0xFF), g = static_cast<int>(rgb >> 8 & 0xFF),
                          b = static_cast<int>(rgb & 0xFF);
                luma[static_cast<size_t>(y) * fw + x] = static_cast<uint8_t>(Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16));
                const size_t c = static_cast<size_t>(y / 2) * (fw / 2) + x / 2;
                sumCb[c] += ((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128;
                sumCr[c] += ((112 * r - 94 * g - 18 * b + 128) >> 8) + 128;
                ++count[c];
            }
        for (size_t c = 0; c < cb.size(); ++c) {
            cb[c] = static_cast<uint8_t>(count[c] ? Clamp((sumCb[c] + count[c] / 2) / count[c]) : 128);
            cr[c] = static_cast<uint8_t>(count[c] ? Clamp((sumCr[c] + count[c] / 2) / count[c]) : 128);
        }
        th_ycbcr_buffer planes;
        planes[0] = {fw, fh, fw, luma.data()};
        planes[1] = {fw / 2, fh / 2, fw / 2, cb.data()};
        planes[2] = {fw / 2, fh / 2, fw / 2, cr.data()};
        if (th_encode_ycbcr_in(encoder, planes) != 0) {
            out.clear();
            break;
        }
        const int last = f + 1 == o.frames ? 1 : 0;
        while (th_encode_packetout(encoder, last, &packet) > 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page))
                Append(out, page);
        }
    }
    if (!out.empty())
        while (ogg_stream_flush(&stream, &page))
            Append(out, page);
    ogg_stream_clear(&stream);
    th_encode_free(encoder);
    th_info_clear(&info);
    return out;
}

uint32_t IntroPixel(const Options& o, int frame, int x, int y) {
    // Gradient: deep blue at the top to purple at the bottom.
    int r = 20 + 60 * y / std::max(1, o.height - 1), g = 16, b = 70 + 50 * y / std::max(1, o.height - 1);
    // Stripes 8 pixels wide, sliding left 2 pixels a frame, in the lower third.
    if (y >= o.height * 2 / 3 && ((x + 2 * frame) / 8) % 2 == 0) {
        r = 230;
        g = 160;
        b = 30;
    }
    // A square of a fifth of the height crossing the top two thirds.
    const int side = std::max(2, o.height / 5);
    const int sx = (o.width - side) * frame / std::max(1, o.frames - 1), sy = o.height / 3 - side / 2;
    if (x >= sx && x < sx + side && y >= sy && y < sy + side) {
        r = 240;
        g = 240;
        b = 240;
    }
    return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | static_cast<uint32_t>(b);
}

}  // namespace videoenc

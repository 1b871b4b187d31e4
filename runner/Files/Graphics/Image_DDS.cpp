#include "Files/Graphics/Image_DDS.h"

#include <algorithm>
#include <cstring>

#include "Files/Graphics_API/GfxDevice.h"

namespace {

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// 5:6:5 to 8:8:8 with bit replication.
void Expand565(uint16_t c, uint32_t* r, uint32_t* g, uint32_t* b) {
    uint32_t r5 = (c >> 11) & 31, g6 = (c >> 5) & 63, b5 = c & 31;
    *r = (r5 << 3) | (r5 >> 2);
    *g = (g6 << 2) | (g6 >> 4);
    *b = (b5 << 3) | (b5 >> 2);
}

// The four colours (as 0x00RRGGBB) of a colour block; `fourAlways` for DXT3/5 colour blocks.
void Palette(const uint8_t* block, bool fourAlways, uint32_t colours[4], bool* transparent3) {
    uint16_t c0 = static_cast<uint16_t>(block[0] | (block[1] << 8));
    uint16_t c1 = static_cast<uint16_t>(block[2] | (block[3] << 8));
    uint32_t r[4], g[4], b[4];
    Expand565(c0, &r[0], &g[0], &b[0]);
    Expand565(c1, &r[1], &g[1], &b[1]);
    *transparent3 = false;
    if (fourAlways || c0 > c1) {
        r[2] = (2 * r[0] + r[1]) / 3;
        g[2] = (2 * g[0] + g[1]) / 3;
        b[2] = (2 * b[0] + b[1]) / 3;
        r[3] = (r[0] + 2 * r[1]) / 3;
        g[3] = (g[0] + 2 * g[1]) / 3;
        b[3] = (b[0] + 2 * b[1]) / 3;
    } else {
        r[2] = (r[0] + r[1]) / 2;
        g[2] = (g[0] + g[1]) / 2;
        b[2] = (b[0] + b[1]) / 2;
        r[3] = g[3] = b[3] = 0;
        *transparent3 = true;
    }
    for (int i = 0; i < 4; ++i)
        colours[i] = (r[i] << 16) | (g[i] << 8) | b[i];
}

void AlphaPalette(uint32_t a0, uint32_t a1, uint32_t alphas[8]) {
    alphas[0] = a0;
    alphas[1] = a1;
    if (a0 > a1) {
        for (uint32_t i = 1; i <= 6; ++i)
            alphas[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (uint32_t i = 1; i <= 4; ++i)
            alphas[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alphas[6] = 0;
        alphas[7] = 255;
    }
}

}  // namespace

int DXT_KindOfFormat(uint32_t format) {
    switch (format) {
        case GFX_FMT_DXT1:
            return 1;
        case GFX_FMT_DXT2:
        case GFX_FMT_DXT3:
            return 3;
        case GFX_FMT_DXT4:
        case GFX_FMT_DXT5:
            return 5;
        default:
            return 0;
    }
}

int32_t DXT_BlockBytes(int kind) {
    return kind == 1 ? 8 : (kind == 3 || kind == 5) ? 16 : 0;
}

void DXT_DecodeBlock(int kind, const uint8_t* block, uint32_t out[16]) {
    const uint8_t* colourBlock = kind == 1 ? block : block + 8;
    uint32_t colours[4];
    bool transparent3;
    Palette(colourBlock, kind != 1, colours, &transparent3);
    uint32_t indices = U32(colourBlock + 4);
    uint32_t alphas[8];
    uint64_t alphaBits = 0;
    if (kind == 5) {
        AlphaPalette(block[0], block[1], alphas);
        for (int i = 0; i < 6; ++i)
            alphaBits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    }
    for (int i = 0; i < 16; ++i) {
        uint32_t index = (indices >> (2 * i)) & 3;
        uint32_t alpha = 255;
        if (kind == 1) {
            if (transparent3 && index == 3) alpha = 0;
        } else if (kind == 3) {
            uint32_t nibble = (block[i / 2] >> ((i & 1) * 4)) & 15;
            alpha = nibble * 17;
        } else {
            alpha = alphas[(alphaBits >> (3 * i)) & 7];
        }
        out[i] = (alpha << 24) | colours[index];
    }
}

void DXT_DecodeRegion(int kind, const uint8_t* blocks, int32_t pitch, int32_t bx, int32_t by, int32_t w,
                      int32_t h, uint32_t* out) {
    int32_t blockBytes = DXT_BlockBytes(kind);
    if (!blockBytes) return;
    for (int32_t y0 = 0; y0 < h; y0 += 4) {
        for (int32_t x0 = 0; x0 < w; x0 += 4) {
            uint32_t decoded[16];
            const uint8_t* block = blocks + static_cast<size_t>(by + y0 / 4) * pitch +
                                   static_cast<size_t>(bx + x0 / 4) * blockBytes;
            DXT_DecodeBlock(kind, block, decoded);
            for (int32_t y = 0; y < 4 && y0 + y < h; ++y)
                for (int32_t x = 0; x < 4 && x0 + x < w; ++x)
                    out[static_cast<size_t>(y0 + y) * w + x0 + x] = decoded[y * 4 + x];
        }
    }
}

std::vector<uint8_t> DXT5_Encode(const uint32_t* pixels, int32_t w, int32_t h) {
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(w / 4) * (h / 4) * 16);
    for (int32_t by = 0; by < h / 4; ++by) {
        for (int32_t bx = 0; bx < w / 4; ++bx) {
            uint32_t px[16];
            for (int i = 0; i < 16; ++i)
                px[i] = pixels[static_cast<size_t>(by * 4 + i / 4) * w + bx * 4 + i % 4];
            // Alpha: the block's extremes with six steps between.
            uint32_t aMax = 0, aMin = 255;
            for (uint32_t p : px) {
                aMax = std::max(aMax, p >> 24);
                aMin = std::min(aMin, p >> 24);
            }
            uint32_t a0 = aMax, a1 = aMin;
            if (a0 == a1) a1 = a0 == 0 ? 0 : a0 - 1;  // keep the eight-step form
            if (a0 == a1) a0 = 1;
            uint32_t alphas[8];
            AlphaPalette(a0, a1, alphas);
            uint64_t alphaBits = 0;
            for (int i = 0; i < 16; ++i) {
                uint32_t a = px[i] >> 24;
                int best = 0;
                uint32_t bestD = 1000;
                for (int k = 0; k < 8; ++k) {
                    uint32_t d = a > alphas[k] ? a - alphas[k] : alphas[k] - a;
                    if (d < bestD) {
                        bestD = d;
                        best = k;
                    }
                }
                alphaBits |= static_cast<uint64_t>(best) << (3 * i);
            }
            out.push_back(static_cast<uint8_t>(a0));
            out.push_back(static_cast<uint8_t>(a1));
            for (int i = 0; i < 6; ++i)
                out.push_back(static_cast<uint8_t>(alphaBits >> (8 * i)));
            // Colour: the brightest and darkest pixels as end points, each pixel its nearest.
            auto to565 = [](uint32_t p) {
                return static_cast<uint16_t>((((p >> 19) & 31) << 11) | (((p >> 10) & 63) << 5) |
                                             ((p >> 3) & 31));
            };
            auto luma = [](uint32_t p) { return ((p >> 16) & 255) * 2 + ((p >> 8) & 255) * 4 + (p & 255); };
            uint32_t hi = px[0], lo = px[0];
            for (uint32_t p : px) {
                if (luma(p) > luma(hi)) hi = p;
                if (luma(p) < luma(lo)) lo = p;
            }
            uint16_t c0 = to565(hi), c1 = to565(lo);
            if (c0 < c1) std::swap(c0, c1);
            uint8_t colourBlock[8] = {static_cast<uint8_t>(c0),
                                      static_cast<uint8_t>(c0 >> 8),
                                      static_cast<uint8_t>(c1),
                                      static_cast<uint8_t>(c1 >> 8),
                                      0,
                                      0,
                                      0,
                                      0};
            uint32_t palette[4];
            bool transparent3;
            Palette(colourBlock, true, palette, &transparent3);
            uint32_t indices = 0;
            for (int i = 0; i < 16; ++i) {
                int best = 0;
                int bestD = 1 << 30;
                for (int k = 0; k < 4; ++k) {
                    int d = 0;
                    for (int s = 0; s < 24; s += 8) {
                        int e =
                            static_cast<int>((px[i] >> s) & 255) - static_cast<int>((palette[k] >> s) & 255);
                        d += e * e;
                    }
                    if (d < bestD) {
                        bestD = d;
                        best = k;
                    }
                }
                indices |= static_cast<uint32_t>(best) << (2 * i);
            }
            for (int i = 0; i < 4; ++i)
                colourBlock[4 + i] = static_cast<uint8_t>(indices >> (8 * i));
            out.insert(out.end(), colourBlock, colourBlock + 8);
        }
    }
    return out;
}

bool DDS_ReadInfo(const uint8_t* data, size_t size, DDSInfo* out) {
    if (!data || size < 128 || memcmp(data, "DDS ", 4) != 0 || U32(data + 4) != 124) return false;
    DDSInfo info;
    info.height = static_cast<int32_t>(U32(data + 12));
    info.width = static_cast<int32_t>(U32(data + 16));
    uint32_t mips = U32(data + 28);
    info.mipLevels = mips == 0 ? 1 : static_cast<int32_t>(std::min<uint32_t>(mips, 16));
    if (info.width <= 0 || info.height <= 0 || info.width > 16384 || info.height > 16384) return false;
    uint32_t pfFlags = U32(data + 80);
    uint32_t fourCC = U32(data + 84);
    info.dataOffset = 128;
    int64_t level0;
    if (pfFlags & 0x4) {  // four-character code
        int kind = DXT_KindOfFormat(fourCC);
        if (!kind) return false;
        info.format = fourCC;
        level0 = static_cast<int64_t>((info.width + 3) / 4) * ((info.height + 3) / 4) * DXT_BlockBytes(kind);
    } else if ((pfFlags & 0x40) && U32(data + 88) == 32 && U32(data + 92) == 0x00FF0000u &&
               U32(data + 96) == 0x0000FF00u && U32(data + 100) == 0x000000FFu) {
        info.format = (pfFlags & 0x1) && U32(data + 104) == 0xFF000000u ? GFX_FMT_A8R8G8B8 : GFX_FMT_X8R8G8B8;
        level0 = static_cast<int64_t>(info.width) * info.height * 4;
    } else {
        return false;
    }
    if (static_cast<int64_t>(size) - 128 < level0) return false;
    *out = info;
    return true;
}

std::vector<uint32_t> DDS_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    DDSInfo info;
    if (!DDS_ReadInfo(data, size, &info)) return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(info.width) * info.height);
    const uint8_t* level = data + info.dataOffset;
    int kind = DXT_KindOfFormat(info.format);
    if (kind) {
        DXT_DecodeRegion(kind, level, ((info.width + 3) / 4) * DXT_BlockBytes(kind), 0, 0, info.width,
                         info.height, pixels.data());
    } else {
        memcpy(pixels.data(), level, pixels.size() * 4);
        if (info.format == GFX_FMT_X8R8G8B8)
            for (uint32_t& p : pixels)
                p |= 0xFF000000u;
    }
    if (width) *width = info.width;
    if (height) *height = info.height;
    return pixels;
}

std::vector<uint8_t> DDS_EncodeDXT5(const uint32_t* pixels, int32_t w, int32_t h) {
    std::vector<uint8_t> file(128, 0);
    memcpy(file.data(), "DDS ", 4);
    PutU32(&file, 4, 124);
    PutU32(&file, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x80000);  // caps, height, width, pixel format, linear size
    PutU32(&file, 12, static_cast<uint32_t>(h));
    PutU32(&file, 16, static_cast<uint32_t>(w));
    PutU32(&file, 20, static_cast<uint32_t>((w / 4) * (h / 4) * 16));
    PutU32(&file, 28, 1);
    PutU32(&file, 76, 32);
    PutU32(&file, 80, 0x4);
    PutU32(&file, 84, GFX_FMT_DXT5);
    PutU32(&file, 108, 0x1000);  // texture
    std::vector<uint8_t> blocks = DXT5_Encode(pixels, w, h);
    file.insert(file.end(), blocks.begin(), blocks.end());
    return file;
}

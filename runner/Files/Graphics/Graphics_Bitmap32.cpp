#include "Files/Graphics/Graphics_Bitmap32.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_Colour.h"
#include "Platform/MemoryManager.h"

namespace {
uint32_t ScriptToARGB(uint32_t colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}
uint32_t Alpha(uint32_t p) {
    return p >> 24;
}
}  // namespace

uint32_t Bitmap32_MergeColour(uint32_t colour1, uint32_t colour2, double t) {
    return Colour_Merge(colour1, colour2, t);
}

void CBitmap32::Allocate(int32_t w, int32_t h) {
    valid = true;
    width = w;
    height = h;
    pixels = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, false));
}

void CBitmap32::Release() {
    MM_FREE(pixels);
    pixels = nullptr;
    valid = false;
    width = height = 0;
}

void CBitmap32::FinishLoad(bool removeBackground, bool smooth) {
    if (!removeBackground) return;
    RemoveBackground();
    if (smooth) Smooth();
}

CBitmap32::CBitmap32(const CBitmap32& other) {
    if (!other.valid) return;
    Allocate(other.width, other.height);
    memcpy(pixels, other.pixels, GetByteSize());
}

CBitmap32::CBitmap32(const CBitmap32& source, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!source.valid || x < 0 || y < 0 || w < 1 || h < 1 || static_cast<int64_t>(x) + w > source.width ||
        static_cast<int64_t>(y) + h > source.height)
        return;
    Allocate(w, h);
    for (int32_t row = 0; row < h; ++row)
        memcpy(pixels + static_cast<size_t>(row) * w,
               source.pixels + static_cast<size_t>(y + row) * source.width + x, static_cast<size_t>(w) * 4);
}

CBitmap32::CBitmap32(int32_t w, int32_t h, uint32_t colour) {
    Allocate(w < 1 ? 1 : w, h < 1 ? 1 : h);
    std::fill(pixels, pixels + static_cast<size_t>(width) * height, ScriptToARGB(colour));
}

CBitmap32::CBitmap32(const uint32_t* source, int32_t w, int32_t h, bool removeBackground, bool smooth,
                     bool keepAlpha) {
    if (!source || w < 1 || h < 1) return;
    Allocate(w, h);
    size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    for (size_t i = 0; i < n; ++i)
        pixels[i] = keepAlpha ? source[i] : (source[i] | 0xFF000000u);
    FinishLoad(removeBackground, smooth);
}

CBitmap32::CBitmap32(IBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha) {
    if (!bitmap) return;
    const int32_t format = bitmap->GetFormat(), w = bitmap->GetWidth(), h = bitmap->GetHeight();
    const bool opaqueForm = !keepAlpha && (format == BITMAP_FORMAT_24BIT || format == BITMAP_FORMAT_32BIT);
    const bool alphaForm = keepAlpha && format == BITMAP_FORMAT_32BIT;
    if (!(opaqueForm || alphaForm) || w < 1 || h < 1) return;
    uint8_t* rows = nullptr;
    int32_t rowBytes = 0;
    if (!bitmap->Lock(0, &rows, &rowBytes) || !rows || rowBytes < Bitmap_RowBytes(format, w)) return;
    Allocate(w, h);
    const int32_t bytesPerPixel = format == BITMAP_FORMAT_24BIT ? 3 : 4;
    for (int32_t y = 0; y < h; ++y) {
        const uint8_t* in = rows + static_cast<size_t>(y) * rowBytes;
        uint32_t* out = pixels + static_cast<size_t>(y) * w;
        if (alphaForm) {
            memcpy(out, in, static_cast<size_t>(w) * 4);
            continue;
        }
        for (int32_t x = 0; x < w; ++x, in += bytesPerPixel)
            out[x] = 0xFF000000u | (static_cast<uint32_t>(in[2]) << 16) |
                     (static_cast<uint32_t>(in[1]) << 8) | in[0];
    }
    bitmap->Unlock(0);
    FinishLoad(removeBackground, smooth);
}

CBitmap32::~CBitmap32() {
    MM_FREE(pixels);
}

CBitmap32* CBitmap32::Gradient(int32_t w, int32_t h, uint32_t c1, uint32_t c2, int32_t kind) {
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    auto* b = new CBitmap32(w, h, 0);  // black, opaque
    auto at = [b, w](int32_t x, int32_t y) -> uint32_t& { return b->pixels[static_cast<size_t>(y) * w + x]; };
    auto colour = [c1, c2](double t) { return ScriptToARGB(Bitmap32_MergeColour(c1, c2, t)); };
    switch (kind) {
        case 0:
            for (int32_t x = 0; x < w; ++x) {
                uint32_t c = colour(static_cast<double>(x) / w);
                for (int32_t y = 0; y < h; ++y)
                    at(x, y) = c;
            }
            break;
        case 1:
            for (int32_t y = 0; y < h; ++y) {
                uint32_t c = colour(static_cast<double>(y) / h);
                for (int32_t x = 0; x < w; ++x)
                    at(x, y) = c;
            }
            break;
        case 2:
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    int32_t d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
                    at(x, y) = colour(d / (std::min(w, h) * 0.5));
                }
            break;
        case 3: {
            // Rings nest (each ring lies inside the one before), so a pixel shows the innermost
            // ring that holds it; found by bisection instead of painting every ring.
            double f = std::min(w, h) * 0.5;
            auto inside = [w, h](int32_t x, int32_t y, int32_t i) {
                if (x < i || x >= w - i || y < i || y >= h - i) return false;
                double ax = (w - 2.0 * i) / 2.0, ay = (h - 2.0 * i) / 2.0;
                double dx = x - w / 2.0, dy = y - h / 2.0;
                return (dx * dx) / (ax * ax) + (dy * dy) / (ay * ay) <= 1.0;
            };
            int32_t rings = static_cast<int32_t>(std::ceil(f));  // i = 0 .. rings - 1
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    if (!inside(x, y, 0)) {
                        at(x, y) = colour(0.0);
                        continue;
                    }
                    int32_t lo = 0, hi = rings - 1;  // inside(lo) holds
                    while (lo < hi) {
                        int32_t mid = lo + (hi - lo + 1) / 2;
                        if (inside(x, y, mid))
                            lo = mid;
                        else
                            hi = mid - 1;
                    }
                    at(x, y) = colour(lo / f);
                }
            break;
        }
        case 4:
            for (int32_t x = 0; x < w; ++x) {
                uint32_t c = colour(std::min(x, w - 1 - x) / (w * 0.5));
                for (int32_t y = 0; y < h; ++y)
                    at(x, y) = c;
            }
            break;
        case 5:
            for (int32_t y = 0; y < h; ++y) {
                uint32_t c = colour(std::min(y, h - 1 - y) / (h * 0.5));
                for (int32_t x = 0; x < w; ++x)
                    at(x, y) = c;
            }
            break;
        default:
            break;
    }
    return b;
}

void CBitmap32::RemoveBackground() {
    if (!valid) return;
    uint32_t key = pixels[static_cast<size_t>(height - 1) * width] & 0xFFFFFFu;
    size_t n = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < n; ++i)
        if ((pixels[i] & 0xFFFFFFu) == key) pixels[i] &= 0xFFFFFFu;
    BleedTransparent();
}

void CBitmap32::BleedTransparent() {
    if (!valid) return;
    static const int kNeighbours[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint32_t& p = pixels[static_cast<size_t>(y) * width + x];
            if (Alpha(p) != 0) continue;
            for (const auto& d : kNeighbours) {
                int32_t nx = x + d[0], ny = y + d[1];
                if (nx < 0 || nx >= width || ny < 0 || ny >= height) continue;
                uint32_t q = pixels[static_cast<size_t>(ny) * width + nx];
                if (Alpha(q) == 0) continue;
                p = q & 0xFFFFFFu;
                break;
            }
        }
}

void CBitmap32::Smooth() {
    if (!valid) return;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (Alpha(pixels[static_cast<size_t>(y) * width + x]) != 0) continue;
            for (int32_t ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                for (int32_t nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx) {
                    uint32_t& q = pixels[static_cast<size_t>(ny) * width + nx];
                    if (Alpha(q) >= 0x20) q -= 0x20000000u;
                }
        }
}

void CBitmap32::SetAlphaFromBitmap(const CBitmap32* other) {
    if (!valid || !other || !other->valid) return;
    int32_t w = std::min(width, other->width), h = std::min(height, other->height);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            uint32_t& p = pixels[static_cast<size_t>(y) * width + x];
            uint32_t q = other->pixels[static_cast<size_t>(y) * other->width + x];
            uint32_t mean = (((q >> 16) & 0xFFu) + ((q >> 8) & 0xFFu) + (q & 0xFFu)) / 3;
            uint32_t a = std::min(Alpha(p), mean);
            p = (p & 0xFFFFFFu) | (a << 24);
        }
}

void CBitmap32::Assign(const CBitmap32& other) {
    if (&other == this) return;
    Release();
    if (!other.valid) return;
    Allocate(other.width, other.height);
    memcpy(pixels, other.pixels, GetByteSize());
}

uint32_t* CBitmap32::GetData(int32_t* byteSize) const {
    if (byteSize) *byteSize = static_cast<int32_t>(GetByteSize());
    return pixels;
}

TBitmap* CBitmap32::ToTBitmap() const {
    if (!valid) return nullptr;
    TBitmap* out = CreateTBitmap();
    out->SetFormat(BITMAP_FORMAT_32BIT);
    out->SetWidth(width);
    out->SetHeight(height);
    uint8_t* rows = nullptr;
    int32_t rowBytes = 0;
    if (!out->Lock(0, &rows, &rowBytes) || !rows) {
        delete out;
        return nullptr;
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* o = rows + static_cast<size_t>(y) * rowBytes;
        const uint32_t* in = pixels + static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x, o += 4) {
            o[0] = static_cast<uint8_t>(in[x] >> 16);  // red
            o[1] = static_cast<uint8_t>(in[x] >> 8);   // green
            o[2] = static_cast<uint8_t>(in[x]);        // blue
            o[3] = static_cast<uint8_t>(in[x] >> 24);  // alpha
        }
    }
    out->Unlock(0);
    return out;
}

void CBitmap32::Resize(int32_t w, int32_t h) {
    if (!valid || w < 1 || h < 1 || (w == width && h == height)) return;
    auto* resized =
        static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, false));
    for (int32_t y = 0; y < h; ++y) {
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(y) * height / h);
        for (int32_t x = 0; x < w; ++x) {
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(x) * width / w);
            resized[static_cast<size_t>(y) * w + x] = pixels[static_cast<size_t>(sy) * width + sx];
        }
    }
    MM_FREE(pixels);
    pixels = resized;
    width = w;
    height = h;
}

Bitmap32Bounds CBitmap32::GetOpaqueBounds() const {
    Bitmap32Bounds r{width - 1, height - 1, 0, 0};
    if (!valid) return r;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            if (Alpha(pixels[static_cast<size_t>(y) * width + x]) == 0) continue;
            r.left = std::min(r.left, x);
            r.top = std::min(r.top, y);
            r.right = std::max(r.right, x);
            r.bottom = std::max(r.bottom, y);
        }
    return r;
}

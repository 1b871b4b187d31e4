#include "Content_Image.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <png.h>

#include <algorithm>
#include <cmath>

namespace content {

namespace {
FT_Library library = nullptr;
FT_Face labelFace = nullptr;
std::string paths[2];

// Source-over blend of `c` with coverage `a` (0-255) onto the pixel.
void Blend(Canvas& canvas, int32_t x, int32_t y, uint32_t c, uint32_t a) {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height || a == 0) return;
    uint32_t& d = canvas.pixels[size_t(y) * canvas.width + x];
    uint32_t sa = ((c >> 24) * a) / 255;
    uint32_t da = d >> 24;
    uint32_t oa = sa + (da * (255 - sa)) / 255;
    if (oa == 0) return;
    uint32_t out = oa << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t sc = (c >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
        uint32_t v = (sc * sa + dc * da * (255 - sa) / 255) / oa;
        out |= std::min<uint32_t>(v, 255) << shift;
    }
    d = out;
}
}  // namespace

void Canvas::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) {
    for (int32_t j = std::max(0, y); j < std::min(height, y + h); ++j)
        for (int32_t i = std::max(0, x); i < std::min(width, x + w); ++i)
            pixels[size_t(j) * width + i] = c;
}

void Canvas::Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c) {
    FillRect(x, y, w, 1, c);
    FillRect(x, y + h - 1, w, 1, c);
    FillRect(x, y, 1, h, c);
    FillRect(x + w - 1, y, 1, h, c);
}

void Canvas::Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c, int32_t thickness) {
    int32_t dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int32_t sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1, err = dx + dy;
    int32_t half = thickness / 2;
    for (;;) {
        FillRect(x0 - half, y0 - half, thickness, thickness, c);
        if (x0 == x1 && y0 == y1) break;
        int32_t e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::Disc(float cx, float cy, float r, uint32_t c) {
    Ellipse(cx, cy, r, r, c);
}

void Canvas::Ellipse(float cx, float cy, float rx, float ry, uint32_t c) {
    if (rx <= 0 || ry <= 0) return;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            float u = (x + 0.5f - cx) / rx, v = (y + 0.5f - cy) / ry;
            if (u * u + v * v <= 1.0f) pixels[size_t(y) * width + x] = c;
        }
}

void Canvas::Diamond(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill, uint32_t edge) {
    const float cx = x + w / 2.0f, cy = y + h / 2.0f;
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i) {
            float d = std::fabs(i + 0.5f - cx) / (w / 2.0f) + std::fabs(j + 0.5f - cy) / (h / 2.0f);
            if (d <= 1.0f) Set(i, j, d > 1.0f - 2.5f / (h / 2.0f) ? edge : fill);
        }
}

void Canvas::Text(int32_t x, int32_t y, const std::string& text, uint32_t c, int32_t px) {
    if (!labelFace) return;
    FT_Set_Pixel_Sizes(labelFace, 0, static_cast<FT_UInt>(px));
    int32_t pen = x;
    int32_t baseline = y + static_cast<int32_t>(labelFace->size->metrics.ascender >> 6);
    for (unsigned char ch : text) {
        if (FT_Load_Char(labelFace, ch, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = labelFace->glyph;
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned col = 0; col < g->bitmap.width; ++col)
                Blend(*this, pen + g->bitmap_left + int32_t(col), baseline - g->bitmap_top + int32_t(r), c,
                      g->bitmap.buffer[r * g->bitmap.pitch + col]);
        pen += static_cast<int32_t>(g->advance.x >> 6);
    }
}

void Canvas::TextCentred(int32_t cx, int32_t cy, const std::string& text, uint32_t c, int32_t maxWidth,
                         int32_t px) {
    if (!labelFace) return;
    for (; px > 5; --px) {
        FT_Set_Pixel_Sizes(labelFace, 0, static_cast<FT_UInt>(px));
        int32_t w = 0;
        for (unsigned char ch : text)
            if (!FT_Load_Char(labelFace, ch, FT_LOAD_DEFAULT)) w += static_cast<int32_t>(labelFace->glyph->advance.x >> 6);
        if (w <= maxWidth) {
            int32_t h = static_cast<int32_t>((labelFace->size->metrics.ascender - labelFace->size->metrics.descender) >> 6);
            Text(cx - w / 2, cy - h / 2, text, c, px);
            return;
        }
    }
    Text(cx - maxWidth / 2, cy - 3, text, c, px);
}

void Canvas::Blit(const Canvas& source, int32_t x, int32_t y) {
    for (int32_t j = 0; j < source.height; ++j)
        for (int32_t i = 0; i < source.width; ++i)
            Set(x + i, y + j, source.At(i, j));
}

uint32_t Hsv(float hue, float s, float v, uint8_t alpha) {
    hue = std::fmod(hue, 360.0f);
    float c = v * s, xh = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1)), m = v - c;
    float r = 0, g = 0, b = 0;
    int sector = static_cast<int>(hue / 60.0f);
    switch (sector) {
        case 0: r = c, g = xh; break;
        case 1: r = xh, g = c; break;
        case 2: g = c, b = xh; break;
        case 3: g = xh, b = c; break;
        case 4: r = xh, b = c; break;
        default: r = c, b = xh; break;
    }
    auto byte = [m](float f) { return static_cast<uint32_t>(std::lround((f + m) * 255.0f)) & 0xFF; };
    return (uint32_t(alpha) << 24) | (byte(r) << 16) | (byte(g) << 8) | byte(b);
}

uint32_t Grey(uint8_t level, uint8_t alpha) {
    return (uint32_t(alpha) << 24) | (uint32_t(level) << 16) | (uint32_t(level) << 8) | level;
}

bool Typeface_Init(const std::string& regular, const std::string& bold) {
    paths[0] = regular;
    paths[1] = bold;
    if (!library && FT_Init_FreeType(&library)) return false;
    if (!labelFace && FT_New_Face(library, bold.c_str(), 0, &labelFace)) return false;
    FT_Face probe = nullptr;
    if (FT_New_Face(library, regular.c_str(), 0, &probe)) return false;
    FT_Done_Face(probe);
    return true;
}

const std::string& Typeface_Path(bool bold) {
    return paths[bold ? 1 : 0];
}

std::vector<uint8_t> EncodePng(const Canvas& canvas) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + length);
        },
        nullptr);
    png_set_compression_level(png, 1);  // speed over size: the build runs this for every page
    png_set_IHDR(png, info, canvas.width, canvas.height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(size_t(canvas.width) * 4);
    for (int32_t y = 0; y < canvas.height; ++y) {
        for (int32_t x = 0; x < canvas.width; ++x) {
            uint32_t c = canvas.At(x, y);
            row[x * 4 + 0] = (c >> 16) & 0xFF;
            row[x * 4 + 1] = (c >> 8) & 0xFF;
            row[x * 4 + 2] = c & 0xFF;
            row[x * 4 + 3] = c >> 24;
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace content

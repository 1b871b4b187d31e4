#include "Files/Graphics/Image_Builtin.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Graphics/Image_DDS.h"
#include "Files/Graphics_API/DeviceTexture.h"

namespace {

const uint8_t* g_registered = nullptr;

// A deterministic value 0..1 for a lattice point.
double Hash(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0;
}

// Smooth value noise at (x, y) in lattice units.
double Noise(double x, double y, int seed) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    double fx = x - x0, fy = y - y0;
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    double a = Hash(x0, y0, seed), b = Hash(x0 + 1, y0, seed), c = Hash(x0, y0 + 1, seed),
           d = Hash(x0 + 1, y0 + 1, seed);
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy;
}

double Clamp01(double v) {
    return std::clamp(v, 0.0, 1.0);
}

// The coverage (0..1) of shape n at (u, v), both -1..1 from the image centre.
double Shape(int n, double u, double v) {
    double r = std::sqrt(u * u + v * v);
    double a = std::atan2(v, u);
    switch (n) {
        case 0:  // spare: a white square
        case 3:  // square
            return 1.0;
        case 1:  // pixel
            return (std::fabs(u) < 0.07 && std::fabs(v) < 0.07) ? 1.0 : 0.0;
        case 2:  // disk
            return Clamp01((0.95 - r) * 20);
        case 4:  // line
            return Clamp01((0.1 - std::fabs(v)) * 20) * Clamp01((0.95 - std::fabs(u)) * 20);
        case 5: {  // star
            double edge = 0.45 + 0.5 * std::pow(std::fabs(std::cos(2.5 * (a + M_PI / 2))), 3.0);
            return Clamp01((edge - r) * 15);
        }
        case 6:  // circle
            return Clamp01((0.07 - std::fabs(r - 0.85)) * 25);
        case 7:  // ring
            return Clamp01(1.0 - std::fabs(r - 0.7) / 0.25);
        case 8:  // sphere
            return Clamp01(1.0 - r);
        case 9:  // flare
            return Clamp01(std::exp(-r * 5.0) + Clamp01(1.0 - r) * 0.6 * std::exp(-std::fabs(u * v) * 60.0));
        case 10:  // spark
            return Clamp01((std::exp(-std::fabs(u) * 25.0) + std::exp(-std::fabs(v) * 25.0)) *
                           Clamp01(1.0 - r));
        case 11:  // explosion
            return Clamp01((Noise(u * 4 + 8, v * 4 + 8, 11) * 0.8 + 0.5 - r) * 3);
        case 12:  // cloud
            return Clamp01((Noise(u * 3 + 5, v * 3 + 5, 12) * 0.6 + 0.55 - r) * 2.5);
        case 13:  // smoke
            return Clamp01(Noise(u * 5 + 3, v * 5 + 3, 13) * (1.0 - r) * 1.6);
        default: {  // snow: six arms
            double arm = std::fabs(std::sin(3.0 * a));
            return Clamp01((0.08 - arm * r) * 12) * Clamp01((0.95 - r) * 20) + Clamp01((0.15 - r) * 10);
        }
    }
}

std::vector<uint8_t> ShapeImage(int n) {
    std::vector<uint32_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double u = (x + 0.5) / 32.0 - 1.0, v = (y + 0.5) / 32.0 - 1.0;
            uint32_t alpha = static_cast<uint32_t>(std::lround(Shape(n, u, v) * 255.0));
            pixels[y * 64 + x] = (alpha << 24) | 0x00FFFFFFu;
        }
    return DDS_EncodeDXT5(pixels.data(), 64, 64);
}

// 3 x 5 glyphs for the characters 32..95, rows top to bottom, bit 2 the left column.
const uint16_t kGlyphs[64] = {
    0x0000, 0x2482, 0x5A00, 0x5F7D, 0x3DDE, 0x4A52, 0x2AEB, 0x2400,  //  !"#$%&'
    0x2922, 0x2252, 0x0AA8, 0x05D0, 0x0014, 0x01C0, 0x0002, 0x0A52,  // ()*+,-./
    0x7B6F, 0x2C97, 0x73E7, 0x72CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249,  // 01234567
    0x7BEF, 0x7BCF, 0x0410, 0x0414, 0x1511, 0x0E38, 0x4454, 0x72C2,  // 89:;<=>?
    0x7B67, 0x2BED, 0x6BAE, 0x7927, 0x6B6E, 0x79A7, 0x79A4, 0x796F,  // @ABCDEFG
    0x5BED, 0x7497, 0x124A, 0x5BAD, 0x4927, 0x5FED, 0x6B6D, 0x2B6A,  // HIJKLMNO
    0x6BA4, 0x2B79, 0x6BAD, 0x388E, 0x7492, 0x5B6F, 0x5B6A, 0x5BFD,  // PQRSTUVW
    0x5AAD, 0x5A92, 0x72A7, 0x6926, 0x4889, 0x3493, 0x2A00, 0x0007,  // XYZ[\]^_
};
// 96..127: ` { | } ~ and a filled box for 127 (lower case takes the upper-case glyphs).
const uint16_t kGlyphsHigh[] = {0x4400, 0x3593, 0x2492, 0x64D6, 0x03E0, 0x7FFF};
// "W" is five columns wide: 10001 10001 10101 10101 01010.
const uint8_t kWideW[5] = {0x11, 0x11, 0x15, 0x15, 0x0A};

constexpr int32_t kOverlayFirst = 32, kOverlayLast = 136;
constexpr int32_t kBoxGlyph = 127;

// The 3 x 5 design of a code that has one (0 for none).
uint16_t Design(int32_t c) {
    if (c >= 32 && c < 96) return kGlyphs[c - 32];
    if (c >= 96 && c <= 126 && (c < 'a' || c > 'z')) return kGlyphsHigh[c == 96 ? 0 : c - 122];
    if (c == kBoxGlyph) return kGlyphsHigh[5];
    return 0;
}

bool Proportional(int32_t c) {
    return !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'));
}

// The design's first used column and column count (letters and digits keep all three).
void Columns(int32_t c, int32_t* first, int32_t* count) {
    *first = 0;
    *count = 3;
    if (!Proportional(c)) return;
    uint16_t bits = Design(c);
    int32_t lo = 3, hi = -1;
    for (int32_t col = 0; col < 3; ++col)
        for (int32_t row = 0; row < 5; ++row)
            if (bits & (1u << ((4 - row) * 3 + (2 - col)))) {
                lo = std::min(lo, col);
                hi = std::max(hi, col);
            }
    if (hi >= lo) {
        *first = lo;
        *count = hi - lo + 1;
    }
}

struct GlyphRect {
    int32_t u, v, width, height;
};

// The overlay font's layout: four rows of glyphs, each 13 pixels high, drawn three pixels per
// design column and two per design row with a one-pixel margin; "@" and "W" are wider.
struct OverlayLayout {
    GlyphRect rects[kOverlayLast - kOverlayFirst + 1] = {};

    GlyphRect& At(int32_t c) { return rects[c - kOverlayFirst]; }
    OverlayLayout() {
        auto row = [this](const std::vector<int32_t>& codes, int32_t v) {
            int32_t x = 0;
            for (int32_t c : codes) {
                int32_t first = 0, count = 3;
                Columns(c, &first, &count);
                int32_t width = 3 * count + 2, height = 13;
                if (c == '@') width = 13;
                if (c == 'W') width = height = 15;
                At(c) = {x, v, width, height};
                x += width + 1;
            }
        };
        std::vector<int32_t> a, b, c, d;
        for (int32_t i = 33; i <= 47; ++i)
            a.push_back(i);
        for (int32_t i = 48; i <= 63; ++i)
            b.push_back(i);
        for (int32_t i = '@'; i <= 'P'; ++i)
            c.push_back(i);
        for (int32_t i : {'\\', ']', '^', '_'})
            c.push_back(i);
        d.push_back('[');
        for (int32_t i = 'Q'; i <= 'Z'; ++i)
            d.push_back(i);
        for (int32_t i : {int32_t{'`'}, int32_t{'{'}, int32_t{'|'}, int32_t{'}'}, int32_t{'~'}, kBoxGlyph})
            d.push_back(i);
        row(a, 2);
        row(b, 17);
        row(c, 32);
        row(d, 48);
        At(' ') = {255, 2, 7, 13};
        for (int32_t i = 'a'; i <= 'z'; ++i)
            At(i) = At(i - 32);
        for (int32_t i = kBoxGlyph + 1; i <= kOverlayLast; ++i)
            At(i) = At(kBoxGlyph);
    }
};

const OverlayLayout& Layout() {
    static const OverlayLayout layout;
    return layout;
}

// The overlay font, white with alpha, laid out as Layout() says.
std::vector<uint8_t> FontImage() {
    std::vector<uint32_t> pixels(256 * 128, 0x00FFFFFFu);
    auto set = [&pixels](int32_t x, int32_t y) {
        if (x >= 0 && x < 256 && y >= 0 && y < 128) pixels[static_cast<size_t>(y) * 256 + x] = 0xFFFFFFFFu;
    };
    const OverlayLayout& layout = Layout();
    for (int32_t c = 33; c <= kBoxGlyph; ++c) {
        if (c >= 'a' && c <= 'z') continue;
        const GlyphRect& r = layout.rects[c - kOverlayFirst];
        if (c == 'W') {
            for (int32_t row = 0; row < 5; ++row)
                for (int32_t col = 0; col < 5; ++col)
                    if (kWideW[row] & (0x10u >> col))
                        for (int32_t p = 0; p < 6; ++p)
                            set(r.u + col * 3 + p % 3, r.v + 2 + row * 2 + p / 3);
            continue;
        }
        int32_t first = 0, count = 3;
        Columns(c, &first, &count);
        const uint16_t bits = Design(c);
        const int32_t left = r.u + (r.width - 3 * count) / 2;
        for (int32_t row = 0; row < 5; ++row)
            for (int32_t col = first; col < first + count; ++col)
                if (bits & (1u << ((4 - row) * 3 + (2 - col))))
                    for (int32_t p = 0; p < 6; ++p)
                        set(left + (col - first) * 3 + p % 3, r.v + 2 + row * 2 + p / 3);
    }
    return DDS_EncodeDXT5(pixels.data(), 256, 128);
}

void AppendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// A 1024 x 1024 image with an 8-bit palette: soft noise in a grey ramp.
std::vector<uint8_t> PaletteImage() {
    std::vector<uint8_t> out;
    std::vector<png_byte> row(1024);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, AppendPng, nullptr);
    png_set_IHDR(png, info, 1024, 1024, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(i), static_cast<png_byte>(i)};
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1024; ++x)
            row[x] = static_cast<png_byte>(Noise(x / 64.0, y / 64.0, 16) * 255.0);
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> BuildTable() {
    std::vector<std::vector<uint8_t>> images;
    for (int n = 0; n < 15; ++n)
        images.push_back(ShapeImage(n));
    images.push_back(FontImage());
    images.push_back(PaletteImage());
    size_t headBytes = 4 + 8 * images.size();
    size_t offset = (headBytes + 255) & ~static_cast<size_t>(255);  // image 0 starts at 256
    std::vector<uint8_t> table(offset, 0);
    auto put = [&table](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            table[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    put(0, static_cast<uint32_t>(images.size()));
    for (size_t i = 0; i < images.size(); ++i) {
        put(4 + 8 * i, static_cast<uint32_t>(images[i].size()));
        put(8 + 8 * i, static_cast<uint32_t>(table.size()));
        table.insert(table.end(), images[i].begin(), images[i].end());
    }
    return table;
}

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

const uint8_t* BuiltinImages_OverlayGlyphs() {
    static const std::vector<uint8_t> table = [] {
        std::vector<uint8_t> bytes;
        for (const GlyphRect& r : Layout().rects)
            for (int32_t v : {r.u, r.v, r.width, r.height})
                bytes.push_back(static_cast<uint8_t>(v));
        return bytes;
    }();
    return table.data();
}

const uint8_t* BuiltinImages_Table(size_t* size) {
    static const std::vector<uint8_t> table = BuildTable();
    if (size) *size = table.size();
    return table.data();
}

void BuiltinImages_Register(const uint8_t* table) {
    g_registered = table;
}

CTexture* BuiltinImages_CreateTexture(int32_t n) {
    const uint8_t* table = g_registered;
    uint8_t* data = nullptr;
    int32_t size = 0;
    if (table && n >= 0 && static_cast<uint32_t>(n) < ReadU32(table)) {
        size = static_cast<int32_t>(ReadU32(table + 4 + 8 * n));
        data = const_cast<uint8_t*>(table + ReadU32(table + 8 + 8 * n));
    }
    TextureImageInfo info;
    return CTexture_CreateFromData(data, size, &info, TEXKIND_DEFAULT);
}

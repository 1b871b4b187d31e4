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

// The overlay font: 16 x 8 cells of 16 x 16 pixels for characters 0..127; each glyph drawn at
// twice its size, white with alpha. Lower case shows the upper-case glyphs.
std::vector<uint8_t> FontImage() {
    std::vector<uint32_t> pixels(256 * 128, 0x00FFFFFFu);
    for (int c = 32; c < 128; ++c) {
        int g = (c >= 'a' && c <= 'z') ? c - 32 : c;
        if (g >= 96) g = c == 127 ? 32 : '-';
        uint16_t bits = kGlyphs[g - 32];
        int cellX = (c % 16) * 16, cellY = (c / 16) * 16;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (!(bits & (1u << ((4 - row) * 3 + (2 - col))))) continue;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        pixels[static_cast<size_t>(cellY + 3 + row * 2 + dy) * 256 + cellX + 5 + col * 2 +
                               dx] = 0xFFFFFFFFu;
            }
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

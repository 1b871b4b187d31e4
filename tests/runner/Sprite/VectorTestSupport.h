// Writes small vector sprite data for the tests and the fuzz seeds: one shape (a solid red
// triangle with an optional blue outline triangle and fringe edges) in one frame.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vector_test {

struct Writer {
    std::string b;
    void U(uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void I(int32_t v) { U(static_cast<uint32_t>(v)); }
    void F(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        U(u);
    }
    void Colour(uint8_t r, uint8_t g, uint8_t bl, uint8_t a) {
        b.push_back(static_cast<char>(r));
        b.push_back(static_cast<char>(g));
        b.push_back(static_cast<char>(bl));
        b.push_back(static_cast<char>(a));
    }
};

struct Options {
    uint32_t version = 6;      // 4: no version word, no fringe arrays
    uint32_t tables = 16;      // JPEG table bytes (written only from version 5 on... any version)
    uint32_t triangleIndex = 2;  // the fill triangle's last index (3 vertices)
    bool mask = false;         // one 10 x 10 mask, precise
    bool gradient = false;     // the fill is a linear gradient red to blue, not solid red
    bool bitmap = false;       // item 0 is a 2 x 2 palette bitmap (id 3) and the fill draws it
};

// Item 0: a shape with a 10 x 10 pixel triangle (200 data units); one frame placing it at depth 1.
inline std::string Data(const Options& o = Options{}) {
    Writer w;
    if (o.version == 4 && o.tables == 0) {
        w.U(0);
    } else {
        w.U(0x80000000u | o.tables);
        w.U(o.version);
    }
    for (uint32_t i = 0; i < o.tables; ++i) w.b.push_back('\0');
    while (w.b.size() % 4) w.b.push_back('\0');
    w.U(o.bitmap ? 2 : 1);  // items
    if (o.bitmap) {
        // Kind 5: one index byte a pixel, rows padded to 4; the table has 4 bytes an entry.
        w.U(2), w.U(3), w.U(5), w.I(2), w.I(2), w.U(8), w.U(0), w.U(8);
        for (uint8_t index : {0, 1, 0, 0, 1, 0, 0, 0}) w.b.push_back(static_cast<char>(index));
        w.Colour(255, 0, 0, 255), w.Colour(0, 255, 0, 255);
    }
    w.U(1), w.U(7);      // shape, id 7
    for (int i = 0; i < 4; ++i) w.F(0);
    w.U(1);              // sub-shapes
    w.U(1), w.U(1), w.U(1);  // one style, one line colour, one mesh
    if (o.bitmap) {
        w.U(3), w.U(0), w.U(3);
        const float m[9] = {0.01f, 0, 0, 0, 0.01f, 0, 0, 0, 1};
        for (float f : m) w.F(f);
    } else if (o.gradient) {
        w.U(2), w.U(0);
        const float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (float f : m) w.F(f);
        w.U(2);
        w.U(0), w.Colour(255, 0, 0, 255);
        w.U(255), w.Colour(0, 0, 255, 255);
    } else {
        w.U(1), w.Colour(255, 0, 0, 255);
    }
    w.Colour(0, 0, 255, 255);  // the line colour
    // The mesh header.
    w.U(0), w.I(0), w.I(0), w.U(3), w.U(1), w.U(1), w.U(3), w.U(1);
    const bool fringes5 = o.version >= 5, fringes6 = o.version >= 6;
    if (fringes5) w.U(1), w.U(3);
    if (fringes6) w.U(1), w.U(3);
    const float tri[6] = {0, 0, 200, 0, 0, 200};
    for (float f : tri) w.F(f);           // fill vertices
    w.U(0), w.U(1);                        // one edge
    w.U(0), w.U(1), w.U(o.triangleIndex);  // the fill triangle
    for (float f : tri) w.F(f);           // line vertices
    w.U(0), w.U(1), w.U(2);                // the line triangle
    if (fringes5) {
        w.U(0), w.U(1);
        for (float f : {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f}) w.F(f);
    }
    if (fringes6) {
        w.U(1), w.U(2);
        for (float f : {-1.0f, -1.0f, 1.0f, -1.0f, -1.0f, 1.0f}) w.F(f);
    }
    // The frames section.
    w.U(0), w.U(1);
    for (float f : {0.0f, 200.0f, 0.0f, 200.0f}) w.F(f);
    w.U(o.mask ? 1 : 0), w.I(10), w.I(10);
    w.U(1);  // one instance
    for (float f : {0.0f, 200.0f, 0.0f, 200.0f}) w.F(f);
    w.U(1), w.U(o.bitmap ? 1 : 0), w.U(1), w.U(0);
    for (int i = 0; i < 4; ++i) w.U(256);
    for (int i = 0; i < 4; ++i) w.U(0);
    for (int i = 0; i < 4; ++i) w.F(0);
    for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f}) w.F(f);
    if (o.mask) {
        // 100 bytes: 50 solid, 50 clear.
        w.U(2);
        w.b.push_back(static_cast<char>(0x80 | 49));
        w.b.push_back(static_cast<char>(49));
        w.b.push_back('\0'), w.b.push_back('\0');
    }
    return w.b;
}

}  // namespace vector_test

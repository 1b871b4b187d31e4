// Pictures for the game's data file: an RGBA canvas with the few drawing operations the generated
// art needs, text drawn with the game's typeface, and PNG encoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// 0xAARRGGBB, rows top to bottom.
struct Canvas {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;

    Canvas() = default;
    Canvas(int32_t w, int32_t h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint32_t At(int32_t x, int32_t y) const { return pixels[size_t(y) * width + x]; }
    void Set(int32_t x, int32_t y, uint32_t c) {
        if (x >= 0 && y >= 0 && x < width && y < height) pixels[size_t(y) * width + x] = c;
    }
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c);
    void Frame(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t c);  // 1-pixel outline
    void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t c, int32_t thickness = 1);
    void Disc(float cx, float cy, float r, uint32_t c);
    void Ellipse(float cx, float cy, float rx, float ry, uint32_t c);
    // The isometric diamond spanning the box: a pixel is inside when its centre is.
    void Diamond(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t fill, uint32_t edge);
    // Text in the game's typeface at `pixels` height, its top-left at (x, y).
    void Text(int32_t x, int32_t y, const std::string& text, uint32_t c, int32_t pixels = 10);
    // Text centred on (cx, cy), shrunk to fit `maxWidth`.
    void TextCentred(int32_t cx, int32_t cy, const std::string& text, uint32_t c, int32_t maxWidth,
                     int32_t pixels = 10);
    void Blit(const Canvas& source, int32_t x, int32_t y);
};

// ARGB from a hue (0-360), saturation and value (0-1).
uint32_t Hsv(float hue, float saturation, float value, uint8_t alpha = 255);
uint32_t Grey(uint8_t level, uint8_t alpha = 255);

// The typeface files (DejaVu) the text and the fonts use; false when FreeType cannot open them.
bool Typeface_Init(const std::string& regular, const std::string& bold);
const std::string& Typeface_Path(bool bold);

std::vector<uint8_t> EncodePng(const Canvas& canvas);

}  // namespace content

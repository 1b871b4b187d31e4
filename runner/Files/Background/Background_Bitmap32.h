// CBitmap32: the runtime's plain 32-bit image (0xAARRGGBB words, rows top to bottom), as the
// backgrounds keep their pixels when they are loaded, made or changed at run time: copies, a plain
// colour, gradients, images with their background colour removed and edges softened, alpha taken
// from another image.
#pragma once

#include <cstddef>
#include <cstdint>

class CBitmap32 {
public:
    // Invalid (no pixels, 0 × 0).
    CBitmap32() = default;
    CBitmap32(const CBitmap32& other);
    CBitmap32& operator=(const CBitmap32&) = delete;
    // Sizes below 1 become 1; every pixel the script colour (0xBBGGRR) made opaque.
    CBitmap32(int32_t width, int32_t height, uint32_t colour);
    // From 32-bit pixels (width × height words): opaque (alpha 255) unless `keepAlpha`; then the
    // background colour removed when asked, and edges softened when both are asked. Invalid for
    // null pixels or a size below 1.
    CBitmap32(const uint32_t* pixels, int32_t width, int32_t height, bool removeBackground, bool smooth,
              bool keepAlpha);
    // Gradient kinds 0 to 5 between two script colours; any other kind leaves it black (opaque).
    static CBitmap32* Gradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2,
                               int32_t kind);
    virtual ~CBitmap32();

    bool IsValid() const { return valid; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    uint32_t* GetPixels() const { return pixels; }
    size_t GetByteSize() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }

    // Every pixel of the bottom-left pixel's colour becomes transparent; then BleedTransparent.
    void RemoveBackground();
    // Transparent pixels take the colour of their first visible neighbour (left, right, above, below).
    void BleedTransparent();
    // Each pixel next to a transparent one loses 0x20 of alpha per such neighbour (3 × 3).
    void Smooth();
    // Over the common area: alpha = min(own alpha, mean of the other's red, green and blue).
    void SetAlphaFromBitmap(const CBitmap32* other);

private:
    void Allocate(int32_t w, int32_t h);

    bool valid = false;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* pixels = nullptr;  // memory manager, owned
};

// Each channel of two script colours mixed, c1 × (1 - t) + c2 × t rounded to nearest (halves to
// even); a script colour.
uint32_t Bitmap32_MergeColour(uint32_t colour1, uint32_t colour2, double t);

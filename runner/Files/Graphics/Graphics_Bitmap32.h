// CBitmap32: the runtime's plain 32-bit image (0xAARRGGBB words, rows top to bottom, no padding).
// Sprites and backgrounds keep their frames in it when images are added, merged, resized, captured
// or generated at run time, and textures are made from it (GR_Texture_CreateFromBitmap). It
// converts from and to TBitmap (Image_Bitmap.h), removes a background colour, softens edges, takes
// alpha from another image, resizes, finds the visible bounds and draws gradients.
//
// "Visible" means alpha above 0. An invalid bitmap has no pixels and size 0 x 0; every operation
// on it does nothing.
#pragma once

#include <cstddef>
#include <cstdint>

class IBitmap;
class TBitmap;

struct Bitmap32Bounds {
    int32_t left, top, right, bottom;
};

class CBitmap32 {
public:
    // Invalid.
    CBitmap32() = default;
    CBitmap32(const CBitmap32& other);
    CBitmap32& operator=(const CBitmap32&) = delete;
    // The w x h rectangle at (x, y) of the source; invalid unless it lies inside a valid source.
    CBitmap32(const CBitmap32& source, int32_t x, int32_t y, int32_t width, int32_t height);
    // Sizes below 1 become 1; every pixel the script colour (0xBBGGRR) made opaque.
    CBitmap32(int32_t width, int32_t height, uint32_t colour);
    // From 32-bit pixels (width x height words): opaque (alpha 255) unless `keepAlpha`; then the
    // background colour removed when asked, and edges softened when both are asked. Invalid for
    // null pixels or a size below 1.
    CBitmap32(const uint32_t* pixels, int32_t width, int32_t height, bool removeBackground, bool smooth,
              bool keepAlpha);
    // From a TBitmap: 24-bit and 32-bit formats made opaque, or (keepAlpha) 32-bit rows copied with
    // their alpha; any other format gives an invalid bitmap. Then the background and smoothing
    // steps as above.
    CBitmap32(IBitmap* bitmap, bool removeBackground, bool smooth, bool keepAlpha = false);
    // Gradient kinds 0 to 5 between two script colours (the merge amount t of each pixel: 0 by
    // column x / w, 1 by row y / h, 2 towards the nearest edge, 3 elliptical rings, 4 towards the
    // nearer side, 5 towards the nearer top or bottom); any other kind leaves it black (opaque).
    static CBitmap32* Gradient(int32_t width, int32_t height, uint32_t colour1, uint32_t colour2,
                               int32_t kind);
    virtual ~CBitmap32();

    // Takes a copy of the other's size and pixels (the old pixels are freed).
    void Assign(const CBitmap32& other);

    bool IsValid() const { return valid; }
    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    uint32_t* GetPixels() const { return pixels; }
    size_t GetByteSize() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
    // The pixels, with their byte size.
    uint32_t* GetData(int32_t* byteSize) const;

    // A new 32-bit TBitmap whose pixel bytes are red, green, blue, alpha; null when invalid.
    TBitmap* ToTBitmap() const;

    // Every pixel of the bottom-left pixel's colour becomes transparent; then BleedTransparent.
    void RemoveBackground();
    // Transparent pixels take the colour of their first visible neighbour (left, right, above,
    // below); their alpha stays 0.
    void BleedTransparent();
    // Each pixel next to a transparent one (3 x 3) loses 0x20 of alpha per such neighbour.
    void Smooth();
    // Over the common area: alpha = min(own alpha, mean of the other's red, green and blue).
    void SetAlphaFromBitmap(const CBitmap32* other);
    // Nearest-neighbour: pixel (x, y) takes old pixel (x * W / w, y * H / h). Nothing for the same
    // size or a size below 1.
    void Resize(int32_t width, int32_t height);
    // The box of the visible pixels; without any: (width - 1, height - 1, 0, 0).
    Bitmap32Bounds GetOpaqueBounds() const;

private:
    void Allocate(int32_t w, int32_t h);
    void Release();
    void FinishLoad(bool removeBackground, bool smooth);

    bool valid = false;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* pixels = nullptr;  // memory manager, owned
};

// Each channel of two script colours mixed, c1 x (1 - t) + c2 x t rounded to nearest (halves to
// even), kept to a byte; a script colour.
uint32_t Bitmap32_MergeColour(uint32_t colour1, uint32_t colour2, double t);

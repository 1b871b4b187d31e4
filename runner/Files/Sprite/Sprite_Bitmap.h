// What sprites need of 32-bit bitmaps beyond the bitmap class itself: the bounds of the opaque
// pixels, a copy of a rectangle, and a nearest-neighbour resize.
#pragma once

#include <cstdint>

class CBitmap32;

struct SpriteRect {
    int32_t left, top, right, bottom;
};

// The box of the pixels whose alpha is above 0; none: (width - 1, height - 1, 0, 0).
SpriteRect Bitmap32_GetOpaqueBounds(const CBitmap32* bitmap);
// A new bitmap holding the rectangle, pixels unchanged; an invalid (empty) bitmap when the
// rectangle does not lie inside the source.
CBitmap32* Bitmap32_CopyRect(const CBitmap32* source, int32_t x, int32_t y, int32_t width, int32_t height);
// A new bitmap of the size, each pixel the nearest source pixel (x × W / w, y × H / h); a plain
// copy when the size is unchanged or the source is invalid.
CBitmap32* Bitmap32_Resized(const CBitmap32* source, int32_t width, int32_t height);

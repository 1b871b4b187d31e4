#include "Files/Sprite/Sprite_Bitmap.h"

#include "Files/Background/Background_Bitmap32.h"
#include "Platform/MemoryManager.h"

SpriteRect Bitmap32_GetOpaqueBounds(const CBitmap32* bitmap) {
    int32_t w = bitmap ? bitmap->GetWidth() : 0, h = bitmap ? bitmap->GetHeight() : 0;
    SpriteRect r{w - 1, h - 1, 0, 0};
    if (!bitmap || !bitmap->IsValid()) return r;
    const uint32_t* p = bitmap->GetPixels();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if ((p[static_cast<size_t>(y) * w + x] >> 24) == 0) continue;
            if (x < r.left) r.left = x;
            if (x > r.right) r.right = x;
            if (y < r.top) r.top = y;
            if (y > r.bottom) r.bottom = y;
        }
    return r;
}

CBitmap32* Bitmap32_CopyRect(const CBitmap32* source, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!source || !source->IsValid() || x < 0 || y < 0 || width < 1 || height < 1 ||
        static_cast<int64_t>(x) + width > source->GetWidth() ||
        static_cast<int64_t>(y) + height > source->GetHeight())
        return new CBitmap32();
    auto* block = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(width) * height * 4, false));
    const uint32_t* in = source->GetPixels();
    for (int32_t j = 0; j < height; ++j)
        for (int32_t i = 0; i < width; ++i)
            block[static_cast<size_t>(j) * width + i] =
                in[static_cast<size_t>(y + j) * source->GetWidth() + x + i];
    auto* copy = new CBitmap32(block, width, height, false, false, true);
    MM_FREE(block);
    return copy;
}

CBitmap32* Bitmap32_Resized(const CBitmap32* source, int32_t width, int32_t height) {
    if (!source || !source->IsValid() || width < 1 || height < 1 ||
        (width == source->GetWidth() && height == source->GetHeight()))
        return source ? new CBitmap32(*source) : new CBitmap32();
    int32_t W = source->GetWidth(), H = source->GetHeight();
    auto* block = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(width) * height * 4, false));
    const uint32_t* in = source->GetPixels();
    for (int32_t j = 0; j < height; ++j) {
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(j) * H / height);
        for (int32_t i = 0; i < width; ++i) {
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(i) * W / width);
            block[static_cast<size_t>(j) * width + i] = in[static_cast<size_t>(sy) * W + sx];
        }
    }
    auto* resized = new CBitmap32(block, width, height, false, false, true);
    MM_FREE(block);
    return resized;
}

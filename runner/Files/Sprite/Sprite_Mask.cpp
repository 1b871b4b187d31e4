// Collision masks of sprites and the precise tests: point, rectangle, ellipse, line, and sprite
// against sprite. Instance positions arrive as integers, scales as floats, angles in degrees; every
// mapping from room pixels to frame pixels is done in single precision so that results are the
// same on every machine.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Files/Background/Background_Bitmap32.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr float kAngleEpsilon = 0.0001f;
constexpr float kPi = 3.1415927f;

float SinF(float r) {
    return static_cast<float>(std::sin(static_cast<double>(r)));
}
float CosF(float r) {
    return static_cast<float>(std::cos(static_cast<double>(r)));
}

// A mapped coordinate as an integer pixel; false for NaN and values no frame can hold.
bool ToPixel(float value, int32_t* out) {
    if (!(value > -1073741824.0f && value < 1073741824.0f)) return false;
    *out = static_cast<int32_t>(value);
    return true;
}

// The rotation of a test, r = -angle in radians. The point, rectangle, ellipse and line tests
// compute it as (-angle × π) / 180, the sprite-sprite test as angle × (-π / 180): the two round
// differently in single precision.
struct Rotation {
    float s, c;
    explicit Rotation(float angle, bool spriteForm = false) {
        float r = spriteForm ? angle * (-kPi / 180.0f) : -angle * kPi / 180.0f;
        s = SinF(r);
        c = CosF(r);
    }
};

// The mask a frame uses (frame mod maskCount, made non-negative); null without masks.
const SpriteMask* MaskFor(const CSprite* sprite, int32_t frame) {
    if (!sprite->masksReady || sprite->maskCount <= 0 || !sprite->masks) return nullptr;
    int32_t m = frame % sprite->maskCount;
    if (m < 0) m += sprite->maskCount;
    return &sprite->masks[m];
}

bool MaskAt(const CSprite* sprite, const SpriteMask* mask, int32_t u, int32_t v) {
    if (u < 0 || v < 0 || u >= sprite->width || v >= sprite->height) return false;
    int64_t at = static_cast<int64_t>(u) + static_cast<int64_t>(v) * sprite->width;
    return at < mask->byteCount && mask->bytes[at] != 0;
}

// Room pixel -> frame pixel by floor, unrotated (the scales still apply).
bool MapFloorUnrotated(const CSprite* s, float px, float py, int32_t x, int32_t y, float xscale, float yscale,
                       int32_t* u, int32_t* v) {
    float fu = (px - static_cast<float>(x)) / xscale + static_cast<float>(s->xOrigin);
    float fv = (py - static_cast<float>(y)) / yscale + static_cast<float>(s->yOrigin);
    return ToPixel(std::floor(fu), u) && ToPixel(std::floor(fv), v);
}

// Room pixel -> frame pixel by floor through the rotation.
bool MapFloorRotated(const CSprite* s, const Rotation& r, float px, float py, int32_t x, int32_t y,
                     float xscale, float yscale, int32_t* u, int32_t* v) {
    float dx = px - static_cast<float>(x), dy = py - static_cast<float>(y);
    float fu = (dy * r.s + dx * r.c) / xscale + static_cast<float>(s->xOrigin);
    float fv = (dy * r.c - dx * r.s) / yscale + static_cast<float>(s->yOrigin);
    return ToPixel(std::floor(fu), u) && ToPixel(std::floor(fv), v);
}

SpriteRect Overlap(const SpriteRect& a, const SpriteRect& b) {
    return SpriteRect{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
                      a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

void FreeMaskArray(SpriteMask* masks, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        MM_FREE(masks[i].bytes);
    MM_FREE(masks);
}

SpriteMask* NewMasks(int32_t count, int32_t w, int32_t h) {
    auto* masks = static_cast<SpriteMask*>(MM_ALLOC(sizeof(SpriteMask) * static_cast<size_t>(count), true));
    size_t bytes = static_cast<size_t>(w > 0 ? w : 0) * static_cast<size_t>(h > 0 ? h : 0);
    for (int32_t i = 0; i < count; ++i) {
        masks[i].byteCount = static_cast<int32_t>(bytes);
        masks[i].bytes = static_cast<uint8_t*>(MM_ALLOC(bytes ? bytes : 1, true));
    }
    return masks;
}

}  // namespace

void CSprite::UnpackMasks() {
    if (masksReady || fileMaskCount <= 0 || !fileMasks) return;
    separateMasks = fileMaskCount == frameCount;
    masks = NewMasks(fileMaskCount, width, height);
    maskCount = fileMaskCount;
    size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
    const uint8_t* packed = fileMasks;
    for (int32_t m = 0; m < maskCount; ++m) {
        uint8_t* out = masks[m].bytes;
        for (int32_t y = 0; y < height; ++y, packed += rowBytes)
            for (int32_t x = 0; x < width; ++x)
                out[static_cast<size_t>(y) * width + x] = (packed[x / 8] >> (7 - x % 8)) & 1;
    }
    masksReady = true;
}

void CSprite::FreeMasks() {
    if (!masksReady) return;
    FreeMaskArray(masks, maskCount);
    masks = nullptr;
    maskCount = 0;
    masksReady = false;
}

void CSprite::BuildMasksFromBitmaps() {
    FreeMasks();
    if (!precise || !transparent || frameCount <= 0 || kind != SPRITE_KIND_BITMAP || DrawsFromSharedPages())
        return;
    masks = NewMasks(frameCount, width, height);
    maskCount = frameCount;
    for (int32_t i = 0; i < frameCount; ++i) {
        const CBitmap32* b = i < bitmapCount ? bitmaps[i] : nullptr;
        if (!b || !b->IsValid()) continue;
        int32_t w = b->GetWidth() < width ? b->GetWidth() : width;
        int32_t h = b->GetHeight() < height ? b->GetHeight() : height;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                masks[i].bytes[static_cast<size_t>(y) * width + x] =
                    b->GetPixels()[static_cast<size_t>(y) * b->GetWidth() + x] > 0x00FFFFFFu ? 1 : 0;
    }
    masksReady = true;
}

void CSprite::SetPrecise(bool value) {
    if (value == precise) return;
    precise = value;
    if (kind == SPRITE_KIND_BITMAP) BuildMasksFromBitmaps();
}

void CSprite::SetCollisionMask(bool separate, int32_t mode, const SpriteRect& rect, int32_t shape,
                               uint32_t tolerance) {
    if (kind != SPRITE_KIND_BITMAP) return;
    FreeMasks();
    if (DrawsFromSharedPages() || frameCount <= 0) return;
    masks = NewMasks(frameCount, width, height);
    maskCount = frameCount;
    if (mode == BBOX_MODE_AUTOMATIC || mode == BBOX_MODE_FULL) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
    } else if (mode == BBOX_MODE_MANUAL) {
        auto clamp = [](int32_t v, int32_t hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
        bboxLeft = clamp(rect.left, width - 1);
        bboxRight = clamp(rect.right, width - 1);
        bboxTop = clamp(rect.top, height - 1);
        bboxBottom = clamp(rect.bottom, height - 1);
    }
    for (int32_t i = 0; i < frameCount; ++i) {
        const CBitmap32* b = i < bitmapCount ? bitmaps[i] : nullptr;
        BuildMaskFromBitmap((separate || i == 0) ? nullptr : &masks[0], &masks[i], b, shape, tolerance);
    }
    masksReady = true;
}

void CSprite::BuildMaskFromBitmap(const SpriteMask* orSource, SpriteMask* mask, const CBitmap32* bitmap,
                                  int32_t shape, uint32_t tolerance) const {
    if (!mask || !mask->bytes) return;
    if (shape == 0) {
        memset(mask->bytes, 0, static_cast<size_t>(mask->byteCount));
        if (bitmap && bitmap->IsValid()) {
            int32_t w = bitmap->GetWidth() < width ? bitmap->GetWidth() : width;
            int32_t h = bitmap->GetHeight() < height ? bitmap->GetHeight() : height;
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x) {
                    uint32_t p = bitmap->GetPixels()[static_cast<size_t>(y) * bitmap->GetWidth() + x];
                    mask->bytes[static_cast<size_t>(y) * width + x] = (p & 0xFF000000u) > tolerance ? 1 : 0;
                }
        }
    } else {
        memset(mask->bytes, 0, static_cast<size_t>(mask->byteCount));
        int32_t l = bboxLeft, t = bboxTop, r = bboxRight, b = bboxBottom;
        // Only pixels of the frame can be set.
        int32_t x0 = l < 0 ? 0 : l, y0 = t < 0 ? 0 : t;
        int32_t x1 = r >= width ? width - 1 : r, y1 = b >= height ? height - 1 : b;
        int32_t cx = (l + r) / 2, cy = (t + b) / 2;
        double rx = cx - l + 0.5, ry = cy - t + 0.5;
        for (int32_t y = y0; y <= y1; ++y)
            for (int32_t x = x0; x <= x1; ++x) {
                bool solid = false;
                if (shape == 1) {
                    solid = true;
                } else if ((shape == 2 || shape == 3) && rx > 0 && ry > 0) {
                    double dx = (x - cx) / rx, dy = (y - cy) / ry;
                    solid = shape == 2 ? dx * dx + dy * dy < 1.0 : std::fabs(dx) + std::fabs(dy) < 1.0;
                }
                if (solid) mask->bytes[static_cast<size_t>(y) * width + x] = 1;
            }
    }
    if (orSource && orSource->bytes)
        for (int32_t i = 0; i < mask->byteCount && i < orSource->byteCount; ++i)
            if (orSource->bytes[i]) mask->bytes[i] = 1;
}

// ---- Precise tests ----

bool CSprite::PointCollision(int32_t frame, const SpriteRect& /*box*/, int32_t x, int32_t y, float xscale,
                             float yscale, float angle, float px, float py) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    const SpriteMask* mask = MaskFor(this, frame);
    if (!mask) return true;
    int32_t u, v;
    bool mapped = std::fabs(angle) < kAngleEpsilon
                      ? MapFloorUnrotated(this, px, py, x, y, xscale, yscale, &u, &v)
                      : MapFloorRotated(this, Rotation(angle), px, py, x, y, xscale, yscale, &u, &v);
    return mapped && MaskAt(this, mask, u, v);
}

bool CSprite::RectangleCollision(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                                 float yscale, float angle, const SpriteRect& rect) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    const SpriteMask* mask = MaskFor(this, frame);
    if (!mask) return true;
    SpriteRect region = Overlap(box, rect);
    bool direct = xscale == 1.0f && yscale == 1.0f && std::fabs(angle) < kAngleEpsilon;
    Rotation rotation(direct ? 0.0f : angle);
    for (int32_t i = region.left; i <= region.right; ++i)
        for (int32_t j = region.top; j <= region.bottom; ++j) {
            int32_t u, v;
            if (direct) {
                u = static_cast<int32_t>(static_cast<int64_t>(xOrigin) + i - x);
                v = static_cast<int32_t>(static_cast<int64_t>(yOrigin) + j - y);
            } else if (!MapFloorRotated(this, rotation, static_cast<float>(i), static_cast<float>(j), x, y,
                                        xscale, yscale, &u, &v)) {
                continue;
            }
            if (MaskAt(this, mask, u, v)) return true;
        }
    return false;
}

bool CSprite::EllipseCollision(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                               float yscale, float angle, const SpriteRect& e) {
    UnpackMasks();
    if (frameCount <= 0) return false;
    const SpriteMask* mask = MaskFor(this, frame);
    if (!mask) return true;
    SpriteRect region = Overlap(box, e);
    float cx = static_cast<float>((e.left + e.right) / 2), rx = static_cast<float>((e.right - e.left) / 2);
    float cy = static_cast<float>((e.top + e.bottom) / 2), ry = static_cast<float>((e.bottom - e.top) / 2);
    bool direct = xscale == 1.0f && yscale == 1.0f && std::fabs(angle) < kAngleEpsilon;
    Rotation rotation(direct ? 0.0f : angle);
    for (int32_t i = region.left; i <= region.right; ++i)
        for (int32_t j = region.top; j <= region.bottom; ++j) {
            float dx = (static_cast<float>(i) - cx) / rx, dy = (static_cast<float>(j) - cy) / ry;
            if (dx * dx + dy * dy > 1.0f) continue;
            int32_t u, v;
            if (direct) {
                u = static_cast<int32_t>(static_cast<int64_t>(xOrigin) + i - x);
                v = static_cast<int32_t>(static_cast<int64_t>(yOrigin) + j - y);
            } else if (!MapFloorRotated(this, rotation, static_cast<float>(i), static_cast<float>(j), x, y,
                                        xscale, yscale, &u, &v)) {
                continue;
            }
            if (MaskAt(this, mask, u, v)) return true;
        }
    return false;
}

bool CSprite::LineCollision(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                            float yscale, float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    if (x1 == x2 || y1 == y2) {
        SpriteRect r{x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, x1 > x2 ? x1 : x2, y1 > y2 ? y1 : y2};
        return RectangleCollision(frame, box, x, y, xscale, yscale, angle, r);
    }
    UnpackMasks();
    if (frameCount <= 0) return false;
    const SpriteMask* mask = MaskFor(this, frame);
    if (!mask) return true;
    Rotation rotation(angle);
    auto hit = [&](float px, float py) {
        int32_t u, v;
        return MapFloorRotated(this, rotation, px, py, x, y, xscale, yscale, &u, &v) &&
               MaskAt(this, mask, u, v);
    };
    int64_t adx = std::llabs(static_cast<int64_t>(x2) - x1), ady = std::llabs(static_cast<int64_t>(y2) - y1);
    if (adx < ady) {
        int32_t lo = y1 < y2 ? y1 : y2, hi = y1 < y2 ? y2 : y1;
        int32_t xlo = y1 < y2 ? x1 : x2, xhi = y1 < y2 ? x2 : x1;
        float slope = static_cast<float>(static_cast<int64_t>(xhi) - xlo) /
                      static_cast<float>(static_cast<int64_t>(hi) - lo);
        int32_t from = lo > box.top ? lo : box.top, to = hi < box.bottom ? hi : box.bottom;
        for (int32_t j = from; j <= to; ++j)
            if (hit(static_cast<float>(xlo) + static_cast<float>(static_cast<int64_t>(j) - lo) * slope,
                    static_cast<float>(j)))
                return true;
    } else {
        if (x1 > x2) {
            int32_t t = x1;
            x1 = x2;
            x2 = t;
            t = y1;
            y1 = y2;
            y2 = t;
        }
        float slope = static_cast<float>(static_cast<int64_t>(y2) - y1) /
                      static_cast<float>(static_cast<int64_t>(x2) - x1);
        int32_t from = x1 > box.left ? x1 : box.left, to = x2 < box.right ? x2 : box.right;
        for (int32_t i = from; i <= to; ++i)
            if (hit(static_cast<float>(i),
                    static_cast<float>(y1) + static_cast<float>(static_cast<int64_t>(i) - x1) * slope))
                return true;
    }
    return false;
}

namespace {

// One sprite's side of the sprite-sprite test.
struct PreciseSide {
    const CSprite* sprite;
    const SpriteMask* mask;
    int32_t x, y;
    float invX, invY;
    float angle;
    Rotation rotation;
};

// Room pixel -> frame pixel by truncation, in the mode chosen for the whole test.
bool MapTrunc(const PreciseSide& p, int mode, int32_t i, int32_t j, int32_t* u, int32_t* v) {
    const CSprite* s = p.sprite;
    if (mode == 0) {
        *u = static_cast<int32_t>(static_cast<int64_t>(s->xOrigin) + i - p.x);
        *v = static_cast<int32_t>(static_cast<int64_t>(s->yOrigin) + j - p.y);
        return true;
    }
    float dx = static_cast<float>(static_cast<int64_t>(i) - p.x),
          dy = static_cast<float>(static_cast<int64_t>(j) - p.y);
    float fu, fv;
    if (mode == 1) {
        fu = dx * p.invX + static_cast<float>(s->xOrigin);
        fv = dy * p.invY + static_cast<float>(s->yOrigin);
    } else {
        fu = (dy * p.rotation.s + dx * p.rotation.c) * p.invX + static_cast<float>(s->xOrigin);
        fv = (dy * p.rotation.c - dx * p.rotation.s) * p.invY + static_cast<float>(s->yOrigin);
    }
    return ToPixel(fu, u) && ToPixel(fv, v);
}

bool Inside(const CSprite* s, int32_t u, int32_t v) {
    return u >= 0 && v >= 0 && u < s->width && v < s->height;
}

}  // namespace

bool CSprite::PreciseCollision(int32_t frame1, const SpriteRect& box1, int32_t x1, int32_t y1, float xscale1,
                               float yscale1, float angle1, CSprite* other, int32_t frame2,
                               const SpriteRect& box2, int32_t x2, int32_t y2, float xscale2, float yscale2,
                               float angle2) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_PreciseCollision);
    if (!other || frameCount <= 0 || other->frameCount <= 0) return false;
    UnpackMasks();
    other->UnpackMasks();
    PreciseSide a{this,           MaskFor(this, frame1), x1,     y1,
                  1.0f / xscale1, 1.0f / yscale1,        angle1, Rotation(angle1, true)};
    PreciseSide b{other,          MaskFor(other, frame2), x2,     y2,
                  1.0f / xscale2, 1.0f / yscale2,         angle2, Rotation(angle2, true)};
    int mode = 2;
    if (angle1 == 0.0f && angle2 == 0.0f)
        mode = (a.invX == 1.0f && a.invY == 1.0f && b.invX == 1.0f && b.invY == 1.0f) ? 0 : 1;
    SpriteRect region = Overlap(box1, box2);
    for (int32_t i = region.left; i <= region.right; ++i)
        for (int32_t j = region.top; j <= region.bottom; ++j) {
            int32_t u, v;
            if (!MapTrunc(a, mode, i, j, &u, &v) || !Inside(this, u, v)) continue;
            if (a.mask && !MaskAt(this, a.mask, u, v)) continue;
            if (!MapTrunc(b, mode, i, j, &u, &v) || !Inside(other, u, v)) continue;
            if (!b.mask || MaskAt(other, b.mask, u, v)) return true;
        }
    return false;
}

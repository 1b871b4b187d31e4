// CSprite: one sprite resource: equally sized frames with an origin, a bounding box, collision
// masks and what the frames draw from.
//
// Frames draw either from the shared texture pages of the game data (sprites read from the SPRT
// chunk: `pageEntries` point at the game data's entries and the sprite keeps no pixels) or from
// textures the sprite makes from its own bitmaps (loaded, captured, merged, duplicated sprites:
// `bitmaps`, one texture slot per frame in `textures`, and owned page entries that describe the
// whole texture). Scripts see a frame's texture as a handle (Texture_Table.h), never an address.
//
// Collision masks and the precise tests live in Sprite_Mask.cpp; the sprite table that owns every
// sprite is Sprite_Main.h. Vector and skeleton sprites (kinds 1 and 2) keep their data in `kindData`,
// read, drawn and freed by the skeleton area (Skeleton.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Graphics/Texture_Table.h"
#include "Files/Sprite/Sprite_Bitmap.h"

class CBitmap32;
class GameDataView;
struct TexturePageEntry;

enum : int32_t {
    SPRITE_KIND_BITMAP = 0,
    SPRITE_KIND_VECTOR = 1,
    SPRITE_KIND_SKELETON = 2,
};

enum : int32_t {
    BBOX_MODE_AUTOMATIC = 0,
    BBOX_MODE_FULL = 1,
    BBOX_MODE_MANUAL = 2,
};

// The frame count of a skeleton sprite.
constexpr int32_t SPRITE_SKELETON_FRAMES = 0x7FFFFFFF;

// One unpacked collision mask: width × height bytes, row-major, 1 = solid.
struct SpriteMask {
    int32_t byteCount;
    uint8_t* bytes;  // memory manager, owned by the sprite
};

// One decoded image (width × height words 0xAARRGGBB).
struct SpriteImage {
    const uint32_t* pixels;
    int32_t width;
    int32_t height;
};

class CSprite;

class CSprite {
public:
    CSprite();
    virtual ~CSprite();
    CSprite(const CSprite&) = delete;
    CSprite& operator=(const CSprite&) = delete;

    // Frees everything the sprite owns and returns it to an empty bitmap sprite. The file masks
    // and the playback speed stay.
    void Clear();

    // ---- Loading ----

    // Reads the SPRT record at `offset`; the record and what it points at must lie inside the
    // file and before `limit`. False, with the view's error set, when it does not.
    bool LoadFromChunk(GameDataView& file, uint32_t offset, uint64_t limit);
    // A skeleton file (".json", any case) or an image file (JPEG, GIF, PNG by their first bytes),
    // from the save area, else the bundle. False, leaving the sprite unchanged, when the file is
    // found nowhere or does not decode. Images always load with preload set.
    bool LoadFromFile(const char* path, int32_t frames, bool precise, bool removeBackground, bool smooth,
                      bool preload, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    bool LoadFromJPEG(const uint8_t* data, size_t length, int32_t frames, bool precise, bool removeBackground,
                      bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    bool LoadFromGIF(const uint8_t* data, size_t length, int32_t frames, bool precise, bool removeBackground,
                     bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    bool LoadFromPNG(const uint8_t* data, size_t length, int32_t frames, bool precise, bool removeBackground,
                     bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    // Frames cut from one decoded image; then textures, page entries, box and masks.
    bool LoadFromPixels(const uint32_t* pixels, int32_t width, int32_t height, int32_t frames, bool precise,
                        bool removeBackground, bool smooth, int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
    // Cuts the image into `frames` frames side by side (below 1: one); pixels right of the last
    // whole frame are dropped. Null image: "CSprite::LoadStrip :: Unable to load sprite data\n".
    void LoadStrip(const SpriteImage* image, bool removeBackground, bool smooth, int32_t frames,
                   bool keepAlpha);
    // One frame per image; the first sets the size.
    void LoadFrames(const SpriteImage* images, int32_t count, bool removeBackground, bool smooth);
    // A one-frame sprite from a captured bitmap (32-bit source: alpha kept).
    void CreateFromBitmap(const CBitmap32* bitmap, bool precise, bool removeBackground, bool smooth,
                          bool preload, int32_t xOrigin, int32_t yOrigin, bool source32);
    // Appends a captured frame, resized to the sprite's size. Nothing for a sprite that draws from
    // the shared pages (it has no bitmaps to append to).
    void AddFrameFromBitmap(const CBitmap32* bitmap, bool removeBackground, bool smooth, bool source32);
    // Makes this sprite a copy of a bitmap sprite (a vector or skeleton source changes nothing).
    void Assign(const CSprite* source);
    // Reads every frame back from its texture page into an own bitmap; false for a sprite that is
    // not kind 0 or when a page cannot be read.
    bool MakeBitmapsFromPages();
    // Appends the source's frames, resized to this sprite's size. Both need their own bitmaps.
    void Merge(const CSprite* source);
    // Alpha of each frame from the colours of the source's frame (i mod its frame count).
    void SetAlphaFromSprite(const CSprite* source);

    void CreateTextures();
    void BuildPageEntries();
    void FreeTextures();
    // Drops the page entries (freeing them when the sprite made them).
    void ReleasePageEntries();

    // ---- Queries and settings ----

    // The frame's texture as a script value: a page handle when the frames draw from the shared
    // pages, else the frame's texture slot; -1 for a vector or skeleton sprite or no frames.
    int32_t GetTexture(int32_t frame) const;
    // What the frame draws from (frame already reduced); None when nothing.
    TextureRef GetTextureRef(int32_t frame) const;
    // A copy of a bitmap frame, or null (out of range, no bitmaps, not kind 0). The caller deletes it.
    CBitmap32* GetFrameBitmap(int32_t frame) const;
    // The frame's bounds; all 0 when the frame is out of range.
    SpriteRect GetFrameBounds(int32_t frame) const;
    void SetBoundingBoxMode(int32_t mode);
    void SetBoundingBox(const SpriteRect& box);
    void ComputeBoundingBox();

    // A frame index reduced to 0 .. frameCount - 1 (0 without frames).
    int32_t WrapFrame(int32_t frame) const;
    // True when the frames draw from the game data's shared texture pages.
    bool DrawsFromSharedPages() const { return pageEntries != nullptr && !ownsPageEntries; }
    bool HasFrames() const { return frameCount > 0; }

    // ---- Collision masks (Sprite_Mask.cpp) ----

    void UnpackMasks();
    void FreeMasks();
    void BuildMasksFromBitmaps();
    void SetPrecise(bool value);
    // sprite_collision_mask: shape 0 precise, 1 rectangle, 2 ellipse, 3 diamond.
    void SetCollisionMask(bool separate, int32_t bboxMode, const SpriteRect& box, int32_t shape,
                          uint32_t tolerance);
    void BuildMaskFromBitmap(const SpriteMask* orSource, SpriteMask* mask, const CBitmap32* bitmap,
                             int32_t shape, uint32_t tolerance) const;
    // The precise tests, given integer instance positions, scales and an angle in degrees.
    bool PointCollision(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                        float yscale, float angle, float px, float py);
    bool RectangleCollision(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                            float yscale, float angle, const SpriteRect& rect);
    bool EllipseCollision(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale,
                          float yscale, float angle, const SpriteRect& ellipse);
    bool LineCollision(int32_t frame, const SpriteRect& box, int32_t x, int32_t y, float xscale, float yscale,
                       float angle, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    bool PreciseCollision(int32_t frame1, const SpriteRect& box1, int32_t x1, int32_t y1, float xscale1,
                          float yscale1, float angle1, CSprite* other, int32_t frame2, const SpriteRect& box2,
                          int32_t x2, int32_t y2, float xscale2, float yscale2, float angle2);

    // ---- Drawing (frame first; colours 0xBBGGRR, alpha 0..1, angles in degrees) ----

    void DrawStretched(int32_t frame, float x, float y, float width, float height, uint32_t colour,
                       float alpha);
    void DrawPart(int32_t frame, float left, float top, float width, float height, float x, float y,
                  float xscale, float yscale, uint32_t colour, float alpha);
    void DrawGeneral(int32_t frame, float left, float top, float width, float height, float x, float y,
                     float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                     uint32_t c4, float alpha);
    void DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                   bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                   uint32_t colour, float alpha);
    // Only for frames with page entries (game-data or owned); nothing otherwise.
    void DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                 float y4, float alpha);

    // ---- Fields ----

    int32_t bboxMode = BBOX_MODE_AUTOMATIC;
    int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;  // inclusive, frame pixels
    int32_t frameCount = 0;
    int32_t width = 1, height = 1;
    int32_t xOrigin = 0, yOrigin = 0;
    int32_t boundingRadius = 0;  // farthest frame corner from the origin, rounded up
    bool precise = true;
    bool masksReady = false;
    bool transparent = true;
    bool smooth = false;
    bool preload = true;
    bool separateMasks = true;
    bool ownsPageEntries = false;
    int32_t ownedPageEntryCount = 0;
    int32_t maskCount = 0;
    SpriteMask* masks = nullptr;  // memory manager
    int32_t bitmapCount = 0;
    CBitmap32** bitmaps = nullptr;  // memory manager array of owned bitmaps
    int32_t textureCount = 0;
    int32_t* textures = nullptr;  // memory manager; -1 = none
    int32_t pageEntryCount = 0;
    // Memory manager array, always owned by the sprite; the entries are the game data's (shared)
    // or made through TexturePage_Create (owned, ownsPageEntries).
    TexturePageEntry** pageEntries = nullptr;
    const char* name = nullptr;  // the table's text, not owned
    int32_t index = 0;
    int32_t fileMaskCount = 0;
    const uint8_t* fileMasks = nullptr;  // packed masks inside the game data
    float playbackSpeed = 30.0f;
    int32_t kind = SPRITE_KIND_BITMAP;
    bool vectorFromGameData = false;
    void* kindData = nullptr;  // vector or skeleton data, owned by the skeleton area

private:
    void FreeBitmaps();
    void SetBitmapCount(int32_t count);
    // Textures, page entries, box and masks after a change of the bitmaps.
    void RebuildFromBitmaps();
    TextureRef FrameRef(int32_t frame) const;
};

// The two draw operations that also draw vector and skeleton sprites (and cull by the bounding
// circle). Nothing for a null sprite.
void SpriteDraw(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                uint32_t colour, float alpha);
void SpriteDrawSimple(CSprite* sprite, int32_t frame, float x, float y);

#include "Files/Sprite/Sprite_Class.h"

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Background/Background_Bitmap32.h"
#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_Frame.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Platform/MemoryManager.h"

namespace {

float Radians(float degrees) {
    return degrees * 3.1415927f / 180.0f;
}

// True when the circle of radius (rx, ry) around (x, y) reaches into the visible bounds.
bool CircleVisible(float x, float y, float rx, float ry) {
    GR_UpdateVisibleBounds();
    const int32_t* b = g_Transforms.visibleBounds;
    return b[1] - y <= ry && y - b[3] <= ry && b[0] - x <= rx && x - b[2] <= rx;
}

const char* NameOf(const CSprite* sprite) {
    return sprite->name ? sprite->name : "";
}

void DrawFailed(const CSprite* sprite) {
    TraceConsole->Output("Error attempting to draw sprite %s\n", NameOf(sprite));
}

template <typename T>
T* NewArray(int32_t count) {
    return count > 0 ? static_cast<T*>(MM_ALLOC(sizeof(T) * static_cast<size_t>(count), true)) : nullptr;
}
}  // namespace

CSprite::CSprite() {
    Clear();
}

CSprite::~CSprite() {
    Clear();
    MM_FREE(textures);
    textures = nullptr;
}

void CSprite::ReleasePageEntries() {
    if (ownsPageEntries)
        for (int32_t i = 0; i < pageEntryCount; ++i)
            TexturePage_Free(pageEntries[i]);
    MM_FREE(pageEntries);
    pageEntries = nullptr;
    pageEntryCount = 0;
    ownsPageEntries = false;
    ownedPageEntryCount = 0;
}

void CSprite::FreeBitmaps() {
    for (int32_t i = 0; i < bitmapCount; ++i)
        delete bitmaps[i];
    MM_FREE(bitmaps);
    bitmaps = nullptr;
    bitmapCount = 0;
}

void CSprite::SetBitmapCount(int32_t count) {
    // Grows or shrinks the array; dropped bitmaps are deleted, new places are null.
    for (int32_t i = count; i < bitmapCount; ++i)
        delete bitmaps[i];
    if (count <= 0) {
        MM_FREE(bitmaps);
        bitmaps = nullptr;
        bitmapCount = 0;
        return;
    }
    auto* grown = NewArray<CBitmap32*>(count);
    for (int32_t i = 0; i < count && i < bitmapCount; ++i)
        grown[i] = bitmaps[i];
    MM_FREE(bitmaps);
    bitmaps = grown;
    bitmapCount = count;
}

void CSprite::Clear() {
    if (kindData) Skeleton_ClearSprite(this);
    kindData = nullptr;
    ReleasePageEntries();
    FreeBitmaps();
    FreeTextures();
    MM_FREE(textures);
    textures = nullptr;
    textureCount = 0;
    frameCount = 0;
    bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    width = height = 1;
    transparent = true;
    smooth = false;
    preload = true;
    bboxMode = BBOX_MODE_AUTOMATIC;
    precise = true;
    xOrigin = yOrigin = 0;
    boundingRadius = 0;
    FreeMasks();
    name = nullptr;
    index = 0;
    kind = SPRITE_KIND_BITMAP;
    vectorFromGameData = false;
}

// ---- Loading ----

bool CSprite::LoadFromChunk(GameDataView& file, uint32_t offset, uint64_t limit) {
    GameDataRecord record(file, offset, limit, "a sprite record");
    int32_t w, h, left, right, bottom, top, mode, xo, yo, count;
    bool isTransparent, isSmooth, isPreload, isPrecise;
    if (!record.Skip(4) || !record.I32(&w) || !record.I32(&h) || !record.I32(&left) || !record.I32(&right) ||
        !record.I32(&bottom) || !record.I32(&top) || !record.Bool(&isTransparent) ||
        !record.Bool(&isSmooth) || !record.Bool(&isPreload) || !record.I32(&mode) ||
        !record.Bool(&isPrecise) || !record.I32(&xo) || !record.I32(&yo) || !record.I32(&count))
        return false;
    if (w < 0 || h < 0) return file.Fail("sprite at offset %u has a negative size", offset);

    int32_t newKind = SPRITE_KIND_BITMAP;
    float speed = playbackSpeed;
    if (count == -1) {
        if (!record.Skip(4) || !record.I32(&newKind)) return false;
        if (GameVersion2 && !record.F32(&speed)) return false;
        count = 0;
        if (newKind < SPRITE_KIND_BITMAP || newKind > SPRITE_KIND_SKELETON)
            return file.Fail("sprite at offset %u has an unknown kind %d", offset, newKind);
    } else if (count < -1) {
        return file.Fail("sprite at offset %u has a negative frame count", offset);
    }

    Clear();
    width = w;
    height = h;
    bboxLeft = left;
    bboxRight = right;
    bboxBottom = bottom;
    bboxTop = top;
    transparent = isTransparent;
    smooth = isSmooth;
    preload = isPreload;
    bboxMode = mode;
    precise = isPrecise;
    xOrigin = xo;
    yOrigin = yo;
    kind = newKind;
    playbackSpeed = speed;

    if (kind == SPRITE_KIND_BITMAP) {
        if (GameVersion2 && count == 0 && !record.I32(&count)) return false;
        if (count < 0) return file.Fail("sprite at offset %u has a negative frame count", offset);
        uint64_t at = record.Position();
        if (!record.Skip(static_cast<uint64_t>(count) * 4)) return false;
        // Frame offsets first, then the masks.
        pageEntries = NewArray<TexturePageEntry*>(count > 0 ? count : 1);
        pageEntryCount = count;
        frameCount = count;
        for (int32_t i = 0; i < count; ++i) {
            uint32_t entryOffset = GameData_LoadU32(file.Data() + at + static_cast<uint64_t>(i) * 4);
            if (entryOffset == 0) continue;
            pageEntries[i] = GameData_FindTexturePage(entryOffset);
            if (!pageEntries[i])
                return file.Fail("sprite at offset %u names no texture page entry (%u)", offset, entryOffset);
        }
        int32_t masksInFile;
        if (!record.I32(&masksInFile)) return false;
        if (masksInFile < 0) return file.Fail("sprite at offset %u has a negative mask count", offset);
        uint64_t maskBytes =
            static_cast<uint64_t>((static_cast<int64_t>(w) + 7) / 8) * static_cast<uint64_t>(h);
        uint64_t maskStart = record.Position();
        if (!record.Has(maskBytes * static_cast<uint64_t>(masksInFile))) return false;
        fileMaskCount = masksInFile;
        if (masksInFile >= 1) {
            fileMasks = file.Data() + maskStart;
            separateMasks = masksInFile == frameCount;
        } else {
            fileMasks = nullptr;
        }
        ComputeBoundingBox();  // radius only: the box stays as the record gives it
        bboxLeft = left;
        bboxRight = right;
        bboxBottom = bottom;
        bboxTop = top;
        bboxMode = mode;
        return true;
    }

    if (!record.Skip(4)) return false;
    if (kind == SPRITE_KIND_VECTOR) vectorFromGameData = true;
    return Skeleton_LoadSpriteRecord(this, kind, file, record.Position(), limit, offset);
}

bool CSprite::LoadFromFile(const char* path, int32_t frames, bool isPrecise, bool removeBackground,
                           bool isSmooth, bool /*preload*/, int32_t xo, int32_t yo, bool keepAlpha) {
    if (!path) return false;
    size_t length = strlen(path);
    // A skeleton file that does not load is tried as an image.
    if (length > 4 && strcasecmp(path + length - 5, ".json") == 0 && Skeleton_LoadFile(this, path))
        return true;
    int64_t size = 0;
    void* data = nullptr;
    if (LoadSave_SaveFileExists(path))
        data = LoadSave_ReadSaveFile(path, &size);
    else if (LoadSave_BundleFileExists(path))
        data = LoadSave_ReadBundleFile(path, &size);
    if (!data) return false;
    auto* bytes = static_cast<const uint8_t*>(data);
    size_t n = static_cast<size_t>(size);
    bool ok = false;
    if (Image_IsJPEG(bytes, n))
        ok = LoadFromJPEG(bytes, n, frames, isPrecise, removeBackground, isSmooth, xo, yo, keepAlpha);
    if (!ok && Image_IsGIF(bytes, n))
        ok = LoadFromGIF(bytes, n, frames, isPrecise, removeBackground, isSmooth, xo, yo, keepAlpha);
    if (!ok) ok = LoadFromPNG(bytes, n, frames, isPrecise, removeBackground, isSmooth, xo, yo, keepAlpha);
    MM_FREE(data);
    return ok;
}

bool CSprite::LoadFromJPEG(const uint8_t* data, size_t length, int32_t frames, bool isPrecise,
                           bool removeBackground, bool isSmooth, int32_t xo, int32_t yo, bool keepAlpha) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = JPEG_Decode(data, length, &w, &h);
    if (!pixels) return false;
    LoadFromPixels(pixels, w, h, frames, isPrecise, removeBackground, isSmooth, xo, yo, keepAlpha);
    MM_FREE(pixels);
    return true;
}

bool CSprite::LoadFromGIF(const uint8_t* data, size_t length, int32_t frames, bool isPrecise,
                          bool removeBackground, bool isSmooth, int32_t xo, int32_t yo, bool keepAlpha) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = GIF_Decode(data, length, &w, &h);
    if (!pixels) return false;
    LoadFromPixels(pixels, w, h, frames, isPrecise, removeBackground, isSmooth, xo, yo, keepAlpha);
    MM_FREE(pixels);
    return true;
}

bool CSprite::LoadFromPNG(const uint8_t* data, size_t length, int32_t frames, bool isPrecise,
                          bool removeBackground, bool isSmooth, int32_t xo, int32_t yo, bool keepAlpha) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = PNG_DecodeCopy(data, length, &w, &h);
    if (!pixels) return false;
    LoadFromPixels(pixels, w, h, frames, isPrecise, removeBackground, isSmooth, xo, yo, keepAlpha);
    MM_FREE(pixels);
    return true;
}

bool CSprite::LoadFromPixels(const uint32_t* pixels, int32_t w, int32_t h, int32_t frames, bool isPrecise,
                             bool removeBackground, bool isSmooth, int32_t xo, int32_t yo, bool keepAlpha) {
    SpriteImage image{pixels, w, h};
    bool hasImage = pixels && w >= 1 && h >= 1;
    LoadStrip(hasImage ? &image : nullptr, removeBackground, isSmooth, frames, keepAlpha);
    xOrigin = xo;
    yOrigin = yo;
    precise = isPrecise;
    bboxMode = BBOX_MODE_AUTOMATIC;
    preload = true;
    CreateTextures();
    BuildPageEntries();
    ComputeBoundingBox();
    BuildMasksFromBitmaps();
    return true;
}

void CSprite::LoadStrip(const SpriteImage* image, bool removeBackground, bool isSmooth, int32_t frames,
                        bool keepAlpha) {
    Clear();
    transparent = removeBackground;
    smooth = isSmooth;
    frameCount = frames;
    if (!image || !image->pixels || image->width < 1 || image->height < 1) {
        TraceConsole->Output("CSprite::LoadStrip :: Unable to load sprite data\n");
        // No frames without pixels: nothing may read bitmaps that do not exist.
        frameCount = 0;
        return;
    }
    if (frameCount < 1) frameCount = 1;
    // A frame is at least one pixel wide.
    if (frameCount > image->width) frameCount = image->width;
    width = image->width / frameCount;
    height = image->height;
    CBitmap32 whole =
        keepAlpha ? CBitmap32(image->pixels, image->width, image->height, false, false, true)
                  : CBitmap32(image->pixels, image->width, image->height, removeBackground, isSmooth, false);
    SetBitmapCount(frameCount);
    for (int32_t i = 0; i < frameCount; ++i)
        bitmaps[i] = Bitmap32_CopyRect(&whole, i * width, 0, width, height);
}

void CSprite::LoadFrames(const SpriteImage* images, int32_t count, bool removeBackground, bool isSmooth) {
    Clear();
    transparent = removeBackground;
    smooth = isSmooth;
    if (!images || count < 1 || !images[0].pixels || images[0].width < 1 || images[0].height < 1) return;
    frameCount = count;
    width = images[0].width;
    height = images[0].height;
    SetBitmapCount(count);
    for (int32_t i = 0; i < count; ++i) {
        CBitmap32 frame(images[i].pixels, images[i].width, images[i].height, removeBackground, isSmooth,
                        false);
        bitmaps[i] = Bitmap32_Resized(&frame, width, height);
    }
}

void CSprite::RebuildFromBitmaps() {
    CreateTextures();
    BuildPageEntries();
    ComputeBoundingBox();
    BuildMasksFromBitmaps();
}

void CSprite::CreateFromBitmap(const CBitmap32* bitmap, bool isPrecise, bool removeBackground, bool isSmooth,
                               bool isPreload, int32_t xo, int32_t yo, bool source32) {
    if (!bitmap || !bitmap->IsValid()) return;
    Clear();
    frameCount = 1;
    width = bitmap->GetWidth();
    height = bitmap->GetHeight();
    transparent = removeBackground;
    smooth = isSmooth;
    preload = isPreload;
    precise = isPrecise;
    xOrigin = xo;
    yOrigin = yo;
    bboxMode = BBOX_MODE_AUTOMATIC;
    SetBitmapCount(1);
    bitmaps[0] = new CBitmap32(bitmap->GetPixels(), width, height, removeBackground, isSmooth, source32);
    RebuildFromBitmaps();
}

void CSprite::AddFrameFromBitmap(const CBitmap32* bitmap, bool removeBackground, bool isSmooth,
                                 bool source32) {
    if (!bitmap || !bitmap->IsValid() || kind != SPRITE_KIND_BITMAP || DrawsFromSharedPages() ||
        bitmapCount != frameCount)
        return;
    if (frameCount == 0) {
        width = bitmap->GetWidth();
        height = bitmap->GetHeight();
    }
    CBitmap32 made(bitmap->GetPixels(), bitmap->GetWidth(), bitmap->GetHeight(), removeBackground, isSmooth,
                   source32);
    ++frameCount;
    SetBitmapCount(frameCount);
    bitmaps[frameCount - 1] = Bitmap32_Resized(&made, width, height);
    ReleasePageEntries();
    RebuildFromBitmaps();
}

void CSprite::Assign(const CSprite* source) {
    if (!source || source == this || source->kind != SPRITE_KIND_BITMAP) return;
    Clear();
    width = source->width;
    height = source->height;
    bboxLeft = source->bboxLeft;
    bboxTop = source->bboxTop;
    bboxRight = source->bboxRight;
    bboxBottom = source->bboxBottom;
    transparent = source->transparent;
    smooth = source->smooth;
    preload = source->preload;
    bboxMode = source->bboxMode;
    precise = source->precise;
    xOrigin = source->xOrigin;
    yOrigin = source->yOrigin;
    frameCount = source->frameCount;
    boundingRadius = source->boundingRadius;
    if (source->DrawsFromSharedPages()) {
        // The same game-data entries, in an array of its own.
        pageEntryCount = source->pageEntryCount;
        pageEntries = NewArray<TexturePageEntry*>(pageEntryCount > 0 ? pageEntryCount : 1);
        for (int32_t i = 0; i < pageEntryCount; ++i)
            pageEntries[i] = source->pageEntries[i];
    }
    SetBitmapCount(source->bitmapCount);
    for (int32_t i = 0; i < bitmapCount; ++i)
        bitmaps[i] = source->bitmaps[i] ? new CBitmap32(*source->bitmaps[i]) : nullptr;
    CreateTextures();
    if (!source->pageEntries || source->ownsPageEntries) BuildPageEntries();
    BuildMasksFromBitmaps();
}

bool CSprite::MakeBitmapsFromPages() {
    if (kind != SPRITE_KIND_BITMAP) return false;
    SetBitmapCount(0);
    SetBitmapCount(frameCount);
    bitmapCount = 0;  // frames made so far
    for (int32_t i = 0; i < frameCount; ++i) {
        const TexturePageEntry* entry = (pageEntries && i < pageEntryCount) ? pageEntries[i] : nullptr;
        if (!entry || entry->frameWidth < 1 || entry->frameHeight < 1) return false;
        uint32_t* read = Texture_ReadPixels(entry->page, entry->x, entry->y, entry->width, entry->height);
        if (!read) return false;
        int32_t fw = entry->frameWidth, fh = entry->frameHeight;
        auto* block = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(fw) * fh * 4, true));
        for (int32_t y = 0; y < entry->height; ++y) {
            int32_t ty = entry->cropY + y;
            if (ty < 0 || ty >= fh) continue;
            for (int32_t x = 0; x < entry->width; ++x) {
                int32_t tx = entry->cropX + x;
                if (tx < 0 || tx >= fw) continue;
                block[static_cast<size_t>(ty) * fw + tx] = read[static_cast<size_t>(y) * entry->width + x];
            }
        }
        MM_FREE(read);
        bitmaps[i] = new CBitmap32(block, fw, fh, false, false, true);
        MM_FREE(block);
        bitmapCount = i + 1;
    }
    return true;
}

void CSprite::Merge(const CSprite* source) {
    if (!source) return;
    if (frameCount == 0) {
        width = source->width;
        height = source->height;
    }
    if (bitmapCount == 0 || DrawsFromSharedPages() || bitmapCount != frameCount) {
        Builtin_ReportError("sprite_merge() requires the destination sprite to have been duplicated");
        return;
    }
    if (source->bitmapCount == 0 || source->DrawsFromSharedPages()) {
        Builtin_ReportError("sprite_merge() requires the source sprite to have been duplicated");
        return;
    }
    int32_t added = source->bitmapCount;  // read before growing: the source may be this sprite
    int32_t old = frameCount;
    SetBitmapCount(old + added);
    for (int32_t i = 0; i < added; ++i)
        bitmaps[old + i] = Bitmap32_Resized(source->bitmaps[i], width, height);
    frameCount = old + added;
    RebuildFromBitmaps();
}

void CSprite::SetAlphaFromSprite(const CSprite* source) {
    if (!source || source->frameCount <= 0) return;
    if (DrawsFromSharedPages()) {
        Builtin_ReportError(
            "sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
        return;
    }
    if (source->DrawsFromSharedPages()) {
        Builtin_ReportError(
            "sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
        return;
    }
    if (source->bitmapCount <= 0) return;
    for (int32_t i = 0; i < bitmapCount && i < frameCount; ++i) {
        const CBitmap32* other = source->bitmaps[i % source->frameCount % source->bitmapCount];
        if (bitmaps[i] && other) bitmaps[i]->SetAlphaFromBitmap(other);
    }
    CreateTextures();
}

void CSprite::CreateTextures() {
    FreeTextures();
    if (DrawsFromSharedPages()) return;
    MM_FREE(textures);
    textures = NewArray<int32_t>(frameCount);
    textureCount = frameCount > 0 ? frameCount : 0;
    for (int32_t i = 0; i < textureCount; ++i) {
        const CBitmap32* b = i < bitmapCount ? bitmaps[i] : nullptr;
        textures[i] = (b && b->IsValid())
                          ? Texture_CreateFromPixels(b->GetWidth(), b->GetHeight(), b->GetPixels())
                          : -1;
        if (textures[i] >= 0 && preload) Texture_Preload(textures[i]);
    }
}

void CSprite::BuildPageEntries() {
    if (DrawsFromSharedPages()) return;
    ReleasePageEntries();
    if (bitmapCount <= 0) return;
    pageEntries = NewArray<TexturePageEntry*>(bitmapCount);
    pageEntryCount = bitmapCount;
    for (int32_t i = 0; i < bitmapCount; ++i) {
        const CBitmap32* b = bitmaps[i];
        int16_t w = static_cast<int16_t>(b ? b->GetWidth() : 0),
                h = static_cast<int16_t>(b ? b->GetHeight() : 0);
        int32_t slot = i < textureCount ? textures[i] : -1;
        TexturePageEntry entry{0, 0, w, h, 0, 0, w, h, w, h, static_cast<int16_t>(slot & 0xFFFF)};
        pageEntries[i] = TexturePage_Create(entry);
    }
    ownsPageEntries = true;
    ownedPageEntryCount = bitmapCount;
}

void CSprite::FreeTextures() {
    for (int32_t i = 0; i < textureCount; ++i)
        if (textures[i] >= 0) {
            Texture_Free(textures[i]);
            textures[i] = -1;
        }
}

// ---- Queries and settings ----

int32_t CSprite::WrapFrame(int32_t frame) const {
    if (frameCount <= 0) return 0;
    int32_t f = frame % frameCount;
    return f < 0 ? f + frameCount : f;
}

TextureRef CSprite::FrameRef(int32_t f) const {
    if (DrawsFromSharedPages())
        return (f < pageEntryCount && pageEntries[f]) ? TextureRef::Entry(pageEntries[f])
                                                      : TextureRef::None();
    return (f < textureCount && textures[f] >= 0) ? TextureRef::Slot(textures[f]) : TextureRef::None();
}

TextureRef CSprite::GetTextureRef(int32_t frame) const {
    if (kind != SPRITE_KIND_BITMAP || frameCount <= 0) return TextureRef::None();
    return FrameRef(WrapFrame(frame));
}

int32_t CSprite::GetTexture(int32_t frame) const {
    return GetTextureRef(frame).ToHandle();
}

CBitmap32* CSprite::GetFrameBitmap(int32_t frame) const {
    if (kind != SPRITE_KIND_BITMAP || frame < 0 || frame >= frameCount || frame >= bitmapCount ||
        !bitmaps[frame])
        return nullptr;
    return new CBitmap32(*bitmaps[frame]);
}

SpriteRect CSprite::GetFrameBounds(int32_t frame) const {
    SpriteRect r{0, 0, 0, 0};
    if (frame < 0 || frame >= frameCount) return r;
    if (pageEntries) {
        const TexturePageEntry* e = frame < pageEntryCount ? pageEntries[frame] : nullptr;
        if (e) r = SpriteRect{e->cropX, e->cropY, e->cropX + e->width, e->cropY + e->height};
        return r;
    }
    if (kind == SPRITE_KIND_VECTOR) {
        Skeleton_VectorBounds(const_cast<CSprite*>(this), &r);
        return r;
    }
    if (frame < bitmapCount && bitmaps[frame]) r = Bitmap32_GetOpaqueBounds(bitmaps[frame]);
    return r;
}

void CSprite::SetBoundingBoxMode(int32_t mode) {
    if (mode < BBOX_MODE_AUTOMATIC || mode > BBOX_MODE_MANUAL || mode == bboxMode) return;
    bboxMode = mode;
    ComputeBoundingBox();
}

void CSprite::SetBoundingBox(const SpriteRect& box) {
    if (bboxMode != BBOX_MODE_MANUAL) return;
    bboxLeft = box.left;
    bboxTop = box.top;
    bboxRight = box.right;
    bboxBottom = box.bottom;
}

void CSprite::ComputeBoundingBox() {
    const float corners[4][2] = {{0.0f, 0.0f},
                                 {static_cast<float>(width), 0.0f},
                                 {0.0f, static_cast<float>(height)},
                                 {static_cast<float>(width), static_cast<float>(height)}};
    int32_t radius = 0;
    for (const auto& c : corners) {
        float dx = c[0] - static_cast<float>(xOrigin), dy = c[1] - static_cast<float>(yOrigin);
        // Sizes and origins come from files: a distance past the integer range is held at its top.
        const float distance = std::ceil(std::sqrt(dx * dx + dy * dy));
        int32_t r = distance < 2147483648.0f ? static_cast<int32_t>(distance) : INT32_MAX;
        if (r > radius) radius = r;
    }
    boundingRadius = radius;
    if (bboxMode == BBOX_MODE_MANUAL) return;
    if (!transparent || bboxMode == BBOX_MODE_FULL) {
        bboxLeft = bboxTop = 0;
        bboxRight = width - 1;
        bboxBottom = height - 1;
    }
    if (frameCount == 0) bboxLeft = bboxTop = bboxRight = bboxBottom = 0;
    if (kind == SPRITE_KIND_VECTOR) {
        SpriteRect box;
        if (Skeleton_VectorBounds(this, &box)) {
            bboxLeft = box.left;
            bboxTop = box.top;
            bboxRight = box.right;
            bboxBottom = box.bottom;
        }
        return;
    }
    if (kind != SPRITE_KIND_BITMAP) return;
    if (bitmapCount == 0 && DrawsFromSharedPages()) {
        // No pixels to read: the automatic box is the union of the regions the pages keep of
        // each frame (the packer trims transparent borders).
        if (bboxMode == BBOX_MODE_FULL || !transparent) return;
        SpriteRect u{width - 1, height - 1, 0, 0};
        for (int32_t i = 0; i < pageEntryCount; ++i) {
            const TexturePageEntry* e = pageEntries[i];
            if (!e || e->width < 1 || e->height < 1) continue;
            u.left = std::min<int32_t>(u.left, e->cropX);
            u.top = std::min<int32_t>(u.top, e->cropY);
            u.right = std::max<int32_t>(u.right, e->cropX + e->width - 1);
            u.bottom = std::max<int32_t>(u.bottom, e->cropY + e->height - 1);
        }
        bboxLeft = u.left;
        bboxTop = u.top;
        bboxRight = u.right;
        bboxBottom = u.bottom;
        return;
    }
    SpriteRect u{width - 1, height - 1, 0, 0};
    for (int32_t i = 0; i < frameCount && i < bitmapCount; ++i) {
        if (!bitmaps[i]) continue;
        SpriteRect b = Bitmap32_GetOpaqueBounds(bitmaps[i]);
        u.left = std::min(u.left, b.left);
        u.top = std::min(u.top, b.top);
        u.right = std::max(u.right, b.right);
        u.bottom = std::max(u.bottom, b.bottom);
    }
    bboxLeft = u.left;
    bboxTop = u.top;
    bboxRight = u.right;
    bboxBottom = u.bottom;
}

// ---- Drawing ----

void SpriteDraw(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                uint32_t colour, float alpha) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_SpriteDraw);
    if (!sprite) return;
    bool bypass = Graphics3D_Is3DMode() || Graphics3D_CustomProjection() ||
                  sprite->kind == SPRITE_KIND_SKELETON || Graphics3D_DrawingNon2DCamera();
    if (!bypass) {
        float r = static_cast<float>(sprite->boundingRadius) * std::max(std::fabs(xscale), std::fabs(yscale));
        if (!CircleVisible(x, y, r, r)) return;
    }
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        if (!Skeleton_DrawSprite(sprite, frame, x, y, xscale, yscale, angle, colour, alpha))
            DrawFailed(sprite);
        return;
    }
    if (sprite->frameCount <= 0) return;
    TextureRef ref = sprite->GetTextureRef(frame);
    if (!Draw_Get()->TextureDrawExt(ref, static_cast<float>(sprite->xOrigin),
                                    static_cast<float>(sprite->yOrigin), x, y, xscale, yscale, Radians(angle),
                                    colour, alpha))
        DrawFailed(sprite);
}

void SpriteDrawSimple(CSprite* sprite, int32_t frame, float x, float y) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_SpriteDrawSimple);
    if (!sprite) return;
    bool bypass = Graphics3D_CustomProjection() || sprite->kind == SPRITE_KIND_SKELETON ||
                  Graphics3D_DrawingNon2DCamera();
    if (!bypass) {
        float r = static_cast<float>(sprite->boundingRadius);
        if (!CircleVisible(x, y, r, r)) return;
    }
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Skeleton_DrawSprite(sprite, frame, x, y, 1.0f, 1.0f, 0.0f, 0xFFFFFFFFu, 1.0f);
        return;
    }
    if (sprite->frameCount <= 0) return;
    TextureRef ref = sprite->GetTextureRef(frame);
    if (!Draw_Get()->TextureDraw(ref, x - static_cast<float>(sprite->xOrigin),
                                 y - static_cast<float>(sprite->yOrigin)))
        DrawFailed(sprite);
}

void CSprite::DrawStretched(int32_t frame, float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (frameCount <= 0 || w <= 0.0f || h <= 0.0f || width <= 0 || height <= 0) return;
    float sx = w / static_cast<float>(width), sy = h / static_cast<float>(height);
    if (kind == SPRITE_KIND_VECTOR) {
        // The vector draw places the origin at the point: shift it so the frame's corner lands there.
        if (!Skeleton_DrawSprite(this, frame, x + xOrigin * sx, y + yOrigin * sy, sx, sy, 0.0f, colour,
                                 alpha))
            DrawFailed(this);
        return;
    }
    if (kind != SPRITE_KIND_BITMAP) return;
    if (!Draw_Get()->TextureDrawExt(GetTextureRef(frame), 0.0f, 0.0f, x, y, sx, sy, 0.0f, colour, alpha))
        DrawFailed(this);
}

void CSprite::DrawPart(int32_t frame, float left, float top, float w, float h, float x, float y, float xscale,
                       float yscale, uint32_t colour, float alpha) {
    if (kind != SPRITE_KIND_BITMAP || frameCount <= 0) return;
    if (!Draw_Get()->TextureDrawPart(GetTextureRef(frame), left, top, w, h, x, y, xscale, yscale, 0.0f,
                                     colour, alpha))
        DrawFailed(this);
}

void CSprite::DrawGeneral(int32_t frame, float left, float top, float w, float h, float x, float y,
                          float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3,
                          uint32_t c4, float alpha) {
    if (kind != SPRITE_KIND_BITMAP) return;
    if (!Graphics3D_CustomProjection() && !Graphics3D_DrawingNon2DCamera()) {
        float r = static_cast<float>(boundingRadius);
        if (!CircleVisible(x, y, std::fabs(r * xscale), std::fabs(r * yscale))) return;
    }
    if (frameCount <= 0) return;
    if (!Draw_Get()->TextureDrawGeneral(GetTextureRef(frame), left, top, w, h, x, y, xscale, yscale,
                                        Radians(angle), c1, c2, c3, c4, alpha))
        DrawFailed(this);
}

void CSprite::DrawTiled(int32_t frame, float x, float y, float xscale, float yscale, bool tileHorizontally,
                        bool tileVertically, float areaLeft, float areaTop, float areaWidth, float areaHeight,
                        uint32_t colour, float alpha) {
    if (kind == SPRITE_KIND_VECTOR) {
        Vector_DrawTiled(this, frame, x, y, xscale, yscale, tileHorizontally, tileVertically, areaLeft, areaTop,
                         areaWidth, areaHeight, colour, alpha);
        return;
    }
    if (kind != SPRITE_KIND_BITMAP || frameCount <= 0) return;
    if (!Draw_Get()->TextureDrawTiled(GetTextureRef(frame), static_cast<float>(xOrigin),
                                      static_cast<float>(yOrigin), x, y, xscale, yscale, tileHorizontally,
                                      tileVertically, areaLeft, areaTop, areaWidth, areaHeight, colour,
                                      alpha))
        DrawFailed(this);
}

void CSprite::DrawPos(int32_t frame, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                      float y4, float alpha) {
    if (kind != SPRITE_KIND_BITMAP || frameCount <= 0 || !pageEntries) return;
    int32_t f = WrapFrame(frame);
    const TexturePageEntry* e = f < pageEntryCount ? pageEntries[f] : nullptr;
    if (!e) return;
    int32_t tw = Texture_GetWidth(e->page), th = Texture_GetHeight(e->page);
    DrawInterface* draw = Draw_Get();
    auto* v = static_cast<DrawVertex*>(draw->AllocVertices(4, e->page, sizeof(DrawVertex), 6));
    if (!v || tw <= 0 || th <= 0) {
        DrawFailed(this);
        return;
    }
    // The entry's region of the page stretched over the quad (top-left, top-right, bottom-right,
    // bottom-left), as two triangles.
    float u0 = static_cast<float>(e->x) / tw, v0 = static_cast<float>(e->y) / th;
    float u1 = static_cast<float>(e->x + e->width) / tw, v1 = static_cast<float>(e->y + e->height) / th;
    float z = draw->Depth();
    uint32_t colour = Draw_ColourToARGB(0xFFFFFF, alpha);
    const DrawVertex corners[4] = {{x1, y1, z, colour, u0, v0},
                                   {x2, y2, z, colour, u1, v0},
                                   {x3, y3, z, colour, u1, v1},
                                   {x4, y4, z, colour, u0, v1}};
    const int order[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i)
        v[i] = corners[order[i]];
}

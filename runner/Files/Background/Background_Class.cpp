#include "Files/Background/Background_Class.h"

#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Platform/MemoryManager.h"

namespace {

float Radians(float degrees) {
    return degrees * 3.1415927f / 180.0f;
}
}  // namespace

CBackground::CBackground() {
    Clear();
}

CBackground::~CBackground() {
    Clear();
}

void CBackground::Clear() {
    delete bitmap;
    bitmap = nullptr;
    width = height = 0;
    transparent = smooth = preload = false;
    pageEntry = nullptr;
    FreeTexture();
    // The frame count, tile count, frame time and tile table stay as they were.
    tileWidth = tileHeight = tileBorderX = tileBorderY = tileColumns = 0;
}

bool CBackground::LoadFromChunk(GameDataView& file, uint32_t offset) {
    GameDataRecord record(file, offset, file.Size(), "a background record");
    bool newTransparent, newSmooth, newPreload;
    uint32_t entryOffset;
    if (!record.Skip(4) || !record.Bool(&newTransparent) || !record.Bool(&newSmooth) ||
        !record.Bool(&newPreload) || !record.U32(&entryOffset))
        return false;
    const TexturePageEntry* entry = nullptr;
    if (entryOffset != 0) {
        entry = GameData_FindTexturePage(entryOffset);
        if (!entry)
            return file.Fail("background at offset %u names no texture page entry (%u)", offset, entryOffset);
    }
    int32_t version = 0, fields[7] = {};
    int64_t frameTime = 0;
    const uint8_t* ids = nullptr;
    bool tiles = false;
    if (GameVersion2) {
        if (!record.I32(&version)) return false;
        if (version > 1) {
            for (int32_t& f : fields)
                if (!record.I32(&f)) return false;
            uint32_t low, high;
            if (!record.Skip(4) || !record.U32(&low) || !record.U32(&high)) return false;
            frameTime = static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
            int32_t frames = fields[5], count = fields[6];
            if (frames < 0 || count < 0)
                return file.Fail("background at offset %u has a negative tile count", offset);
            uint64_t bytes = static_cast<uint64_t>(frames) * static_cast<uint64_t>(count) * 4;
            if (!record.Has(bytes)) return false;
            ids = file.Data() + record.Position();
            tiles = true;
        }
    }
    Clear();
    pageEntry = entry;
    if (entry) {
        width = entry->frameWidth;
        height = entry->frameHeight;
    }
    transparent = newTransparent;
    smooth = newSmooth;
    preload = newPreload;
    if (tiles) {
        tileWidth = fields[0];
        tileHeight = fields[1];
        tileBorderX = fields[2];
        tileBorderY = fields[3];
        tileColumns = fields[4];
        tileFrames = fields[5];
        tileCount = fields[6];
        tileFrameTime = frameTime;
        tileIds = ids;
    }
    return true;
}

uint32_t CBackground::GetTileId(int64_t entry) const {
    if (!tileIds || entry < 0 || entry >= static_cast<int64_t>(tileCount) * tileFrames) return 0;
    return GameData_LoadU32(tileIds + entry * 4);
}

void CBackground::Assign(const CBackground* source) {
    if (!source || source == this) return;
    Clear();
    width = source->width;
    height = source->height;
    transparent = source->transparent;
    smooth = source->smooth;
    preload = source->preload;
    pageEntry = source->pageEntry;
    if (source->bitmap) bitmap = new CBitmap32(*source->bitmap);
    CreateTexture();
}

bool CBackground::MakeBitmapFromPage() {
    if (bitmap || !pageEntry) return false;
    const TexturePageEntry& e = *pageEntry;
    uint32_t* pixels = Texture_ReadPixels(e.page, e.x, e.y, e.width, e.height);
    if (!pixels) return false;
    bitmap = new CBitmap32(pixels, e.width, e.height, false, false, false);
    MM_FREE(pixels);
    pageEntry = nullptr;
    CreateTexture();
    return true;
}

void CBackground::CreateFromPixels(const uint32_t* pixels, int32_t w, int32_t h, bool removeBackground,
                                   bool smoothEdges, bool preloadTexture, bool source32) {
    Clear();
    smooth = smoothEdges;
    preload = preloadTexture;
    transparent = removeBackground;
    width = w;
    height = h;
    int32_t maxSize = Texture_MaxSize();
    std::vector<uint32_t> placeholder;
    if (width > maxSize || height > maxSize) {
        TraceConsole->Output(
            "Error creating background: image width or height exceeds maximum texture size of %d\n", maxSize);
        if (width > maxSize) width = maxSize;
        if (height > maxSize) height = maxSize;
        // Script colour 0xFFFF0000: pure blue, opaque.
        placeholder.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF0000FFu);
        pixels = placeholder.data();
    }
    bitmap = new CBitmap32(pixels, width, height, removeBackground, smoothEdges, source32);
    CreateTexture();
}

void CBackground::CreateColour(int32_t w, int32_t h, uint32_t colour, bool preloadTexture) {
    Clear();
    preload = preloadTexture;
    width = w;
    height = h;
    bitmap = new CBitmap32(w, h, colour);
    CreateTexture();
}

void CBackground::CreateGradient(int32_t w, int32_t h, uint32_t colour1, uint32_t colour2, int32_t kind,
                                 bool preloadTexture) {
    Clear();
    preload = preloadTexture;
    width = w;
    height = h;
    bitmap = CBitmap32::Gradient(w, h, colour1, colour2, kind);
    CreateTexture();
}

bool CBackground::LoadDecoded(uint32_t* pixels, int32_t w, int32_t h, bool removeBackground, bool smoothEdges,
                              bool preloadTexture, bool source32) {
    if (!pixels) return false;
    bool ok = w >= 1 && h >= 1;
    if (ok) CreateFromPixels(pixels, w, h, removeBackground, smoothEdges, preloadTexture, source32);
    MM_FREE(pixels);
    return ok;
}

bool CBackground::LoadFromJPEG(const uint8_t* data, size_t length, bool removeBackground, bool smoothEdges,
                               bool preloadTexture, bool source32) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = JPEG_Decode(data, length, &w, &h);
    return LoadDecoded(pixels, w, h, removeBackground, smoothEdges, preloadTexture, source32);
}

bool CBackground::LoadFromGIF(const uint8_t* data, size_t length, bool removeBackground, bool smoothEdges,
                              bool preloadTexture, bool source32) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = GIF_Decode(data, length, &w, &h);
    return LoadDecoded(pixels, w, h, removeBackground, smoothEdges, preloadTexture, source32);
}

bool CBackground::LoadFromPNG(const uint8_t* data, size_t length, bool removeBackground, bool smoothEdges,
                              bool preloadTexture, bool source32) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = PNG_DecodeCopy(data, length, &w, &h);
    return LoadDecoded(pixels, w, h, removeBackground, smoothEdges, preloadTexture, source32);
}

bool CBackground::LoadFromMemory(const char* fileName, const uint8_t* data, size_t length,
                                 bool removeBackground, bool smoothEdges, bool preloadTexture,
                                 bool source32) {
    auto starts = [data, length](std::initializer_list<uint8_t> magic) {
        if (!data || length < magic.size()) return false;
        size_t i = 0;
        for (uint8_t b : magic)
            if (data[i++] != b) return false;
        return true;
    };
    if (starts({0xFF, 0xD8, 0xFF}) &&
        LoadFromJPEG(data, length, removeBackground, smoothEdges, preloadTexture, source32))
        return true;
    if (starts({0x47, 0x49, 0x46, 0x38}) &&
        LoadFromGIF(data, length, removeBackground, smoothEdges, preloadTexture, source32))
        return true;
    if (starts({0x89, 0x50, 0x4E, 0x47}) &&
        LoadFromPNG(data, length, removeBackground, smoothEdges, preloadTexture, source32))
        return true;
    TraceConsole->Output("Failed to decode background data in %s\n", fileName ? fileName : "");
    return false;
}

bool CBackground::LoadFromFile(const char* fileName, bool removeBackground, bool smoothEdges,
                               bool preloadTexture, bool source32) {
    if (!fileName) return false;
    int64_t size = 0;
    void* data = LoadSave_SaveFileExists(fileName) ? LoadSave_ReadSaveFile(fileName, &size)
                                                   : LoadSave_ReadBundleFile(fileName, &size);
    if (!data) return false;
    bool ok = LoadFromMemory(fileName, static_cast<const uint8_t*>(data), static_cast<size_t>(size),
                             removeBackground, smoothEdges, preloadTexture, source32);
    MM_FREE(data);
    return ok;
}

void CBackground::SetAlphaFromBackground(const CBackground* source) {
    if (!bitmap || !source || !source->bitmap) {
        TraceConsole->Output("Both bitmaps need to be duplicated first\n");
        return;
    }
    bitmap->SetAlphaFromBitmap(source->bitmap);
    CreateTexture();
}

void CBackground::CreateTexture() {
    FreeTexture();
    texture =
        bitmap ? Texture_CreateFromPixels(bitmap->GetWidth(), bitmap->GetHeight(), bitmap->GetPixels()) : -1;
    if (preload && texture >= 0) Texture_Preload(texture);
}

void CBackground::FreeTexture() {
    if (texture >= 0) Texture_Free(texture);
    texture = -1;
}

TextureRef CBackground::GetTextureRef() const {
    return pageEntry ? TextureRef::Entry(pageEntry) : TextureRef::Slot(texture);
}

// ---- Drawing ----

void CBackground::Draw(float x, float y) const {
    Draw_Get()->TextureDraw(GetTextureRef(), x, y);
}

void CBackground::DrawExt(float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                          float alpha) const {
    Draw_Get()->TextureDrawExt(GetTextureRef(), 0.0f, 0.0f, x, y, xscale, yscale, Radians(angle), colour,
                               alpha);
}

void CBackground::DrawStretched(float x, float y, float w, float h, uint32_t colour, float alpha) const {
    if (w <= 0.0f || h <= 0.0f || width <= 0 || height <= 0) return;
    DrawExt(x, y, w / static_cast<float>(width), h / static_cast<float>(height), 0.0f, colour, alpha);
}

void CBackground::DrawPart(float left, float top, float w, float h, float x, float y, float xscale,
                           float yscale, uint32_t colour, float alpha) const {
    Draw_Get()->TextureDrawPart(GetTextureRef(), left, top, w, h, x, y, xscale, yscale, 0.0f, colour, alpha);
}

bool CBackground::DrawGeneral(float left, float top, float w, float h, float x, float y, float xscale,
                              float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                              float alpha) const {
    return Draw_Get()->TextureDrawGeneral(GetTextureRef(), left, top, w, h, x, y, xscale, yscale,
                                          Radians(angle), c1, c2, c3, c4, alpha);
}

void CBackground::DrawTiled(float x, float y, float xscale, float yscale, bool tileHorizontally,
                            bool tileVertically, float areaLeft, float areaTop, float areaWidth,
                            float areaHeight, uint32_t colour, float alpha) const {
    Draw_Get()->TextureDrawTiled(GetTextureRef(), 0.0f, 0.0f, x, y, xscale, yscale, tileHorizontally,
                                 tileVertically, areaLeft, areaTop, areaWidth, areaHeight, colour, alpha);
}

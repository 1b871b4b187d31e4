#include "Files/Sprite/Sprite_Main.h"

#include <strings.h>
#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Font/Font_Class.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/IO/IO_Http.h"
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_NameMap.h"
#include "Platform/MemoryManager.h"
#include "Platform/NamedTable.h"

namespace {
// Lives from first use to the end of the process; starts at 128 entries.
SpriteNameMap& NameMap() {
    static SpriteNameMap* map = new SpriteNameMap(128);
    return *map;
}

// Names are looked up through the hash map, which the table keeps up to date.
NamedTable<CSprite> g_sprites("sprite", 1, &NameMap());
HttpGetFunction g_httpGet = nullptr;

constexpr int32_t kImageLoadedEvent = 60;

bool InRange(int32_t index) {
    return index >= 0 && index < g_sprites.Count();
}

// The sprite in the slot, made empty first when the slot has none.
CSprite* Place(int32_t index) {
    if (!g_sprites.Get(index)) g_sprites.Set(index, new CSprite());
    return g_sprites.Get(index);
}

// A loaded sprite's index and name are its slot's.
void Bind(int32_t index) {
    CSprite* sprite = g_sprites.Get(index);
    if (!sprite) return;
    sprite->index = index;
    sprite->name = g_sprites.SlotName(index);
}

bool IsAddress(const char* file) {
    return strncmp(file, "http://", 7) == 0 || strncmp(file, "https://", 8) == 0;
}

bool FileFound(const char* file) {
    return LoadSave_SaveFileExists(file) || LoadSave_BundleFileExists(file);
}

void StartDownload(const char* url, int32_t index, int32_t frames, bool precise, bool removeBackground,
                   bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin) {
    auto* pending = static_cast<SpritePendingLoad*>(MM_ALLOC(sizeof(SpritePendingLoad), true));
    pending->index = index;
    pending->frames = frames;
    pending->xOrigin = xOrigin;
    pending->yOrigin = yOrigin;
    pending->flags = (precise ? 1 : 0) | (removeBackground ? 2 : 0) | (smooth ? 4 : 0) | (preload ? 8 : 0);
    const HttpGetFunction get = g_httpGet ? g_httpGet : HTTP_GetForAsset;
    if (!get(url, Sprite_HttpLoaded, Sprite_HttpCleanup, pending)) Sprite_HttpCleanup(pending);
}

bool LoadFile(CSprite* sprite, const char* file, int32_t frames, bool precise, bool removeBackground,
              bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
    return sprite->LoadFromFile(file, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin,
                                keepAlpha);
}

}  // namespace

void Sprite_DeleteAll() {
    g_sprites.Free();  // deletes every sprite, frees the names and empties the name map
}

void Sprite_Init() {
    Sprite_DeleteAll();
}

void Sprite_Free() {
    for (int32_t i = 0; i < g_sprites.Count(); ++i)
        if (CSprite* sprite = g_sprites.Get(i)) sprite->FreeTextures();
    Sprite_DeleteAll();
}

bool SPRT_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    uint64_t limit = static_cast<uint64_t>(offset) + length;
    if (!file.OffsetList(offset, limit, 60, "sprite", &count, &entries)) return false;
    g_sprites.Reset(count);  // a table read again starts empty
    bool ok = true;
    for (int32_t i = 0; i < count && ok; ++i) {
        if (entries[i] == 0) continue;
        const char* name = nullptr;
        // OffsetList has checked that the record's first 60 bytes lie inside the file.
        if (!file.Text(GameData_LoadU32(file.Data() + entries[i]), &name, "a sprite's name")) {
            ok = false;
            break;
        }
        auto* sprite = new CSprite();
        if (!sprite->LoadFromChunk(file, entries[i], file.Size())) {
            delete sprite;
            ok = false;
            break;
        }
        g_sprites.Place(i, sprite, name);
        Bind(i);
    }
    delete[] entries;
    return ok;
}

void Sprite_InitTextures() {
    for (int32_t i = 0; i < g_sprites.Count(); ++i)
        if (CSprite* sprite = g_sprites.Get(i)) {
            sprite->CreateTextures();
            sprite->BuildPageEntries();
        }
}

int32_t Sprite_GetCount() {
    return g_sprites.Count();
}

CSprite* Sprite_Get(int32_t index) {
    return g_sprites.Get(index);
}

bool Sprite_Exists(int32_t index) {
    return g_sprites.Exists(index);
}

const char* Sprite_GetName(int32_t index) {
    return g_sprites.Name(index);
}

int32_t Sprite_Find(const char* name) {
    return g_sprites.Find(name);
}

int32_t Sprite_Add(const char* file, int32_t frames, bool precise, bool removeBackground, bool smooth,
                   bool preload, int32_t xOrigin, int32_t yOrigin) {
    if (!file) return -1;
    int32_t index = g_sprites.Append();
    CSprite* sprite = Place(index);
    Bind(index);
    if (IsAddress(file)) {
        StartDownload(file, index, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin);
        return index;
    }
    if (!FileFound(file)) {
        g_sprites.DropLast();
        return -1;
    }
    char* extension = File_GetExtension(file);
    bool ok;
    if (extension && strcasecmp(extension, ".qzs") == 0) {
        ok = Skeleton_LoadVectorFile(sprite, file, xOrigin, yOrigin);
    } else {
        ok = LoadFile(sprite, file, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin,
                      !removeBackground);
    }
    MM_FREE(extension);
    if (!ok) {
        g_sprites.DropLast();
        return -1;
    }
    Bind(index);
    return index;
}

bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool precise, bool removeBackground,
                    bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin) {
    if (!InRange(index) || !file) return false;
    if (IsAddress(file)) {
        Place(index);
        Bind(index);
        StartDownload(file, index, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin);
        return false;
    }
    if (!FileFound(file)) return false;
    CSprite* sprite = Place(index);
    bool ok = LoadFile(sprite, file, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin,
                       !removeBackground);
    Bind(index);
    return ok;
}

int32_t Sprite_AddAlpha(const char* file, int32_t frames, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin) {
    if (!file || !FileFound(file)) return -1;
    int32_t index = g_sprites.Append();
    CSprite* sprite = Place(index);
    if (!LoadFile(sprite, file, frames, precise, true, false, preload, xOrigin, yOrigin, true)) {
        g_sprites.DropLast();
        return -1;
    }
    Bind(index);
    return index;
}

bool Sprite_ReplaceAlpha(int32_t index, const char* file, int32_t frames, bool precise, bool preload,
                         int32_t xOrigin, int32_t yOrigin) {
    if (!InRange(index) || !file || !FileFound(file)) return false;
    CSprite* sprite = Place(index);
    bool ok = LoadFile(sprite, file, frames, precise, true, false, preload, xOrigin, yOrigin, true);
    Bind(index);
    return ok;
}

int32_t Sprite_CreateEmpty() {
    int32_t index = g_sprites.Append();
    Place(index);
    Bind(index);
    return index;
}

int32_t Sprite_Duplicate(int32_t index) {
    CSprite* source = Sprite_Get(index);
    if (!source) return -1;
    int32_t copyIndex = g_sprites.Append();
    CSprite* copy = Place(copyIndex);
    copy->Assign(source);
    if (copy->bitmapCount == 0 && copy->DrawsFromSharedPages() && copy->MakeBitmapsFromPages()) {
        copy->ReleasePageEntries();
        copy->CreateTextures();
        copy->BuildPageEntries();
    }
    Bind(copyIndex);
    return copyIndex;
}

bool Sprite_Assign(int32_t destination, int32_t source) {
    if (!Sprite_Exists(source) || !InRange(destination)) return false;
    if (destination != source) {
        CSprite* sprite = Place(destination);
        sprite->Assign(g_sprites.Get(source));
    }
    Bind(destination);
    return true;
}

bool Sprite_Delete(int32_t index) {
    if (!Sprite_Exists(index)) return false;
    g_sprites.Get(index)->Clear();
    return g_sprites.Delete(index);
}

// ---- Downloads ----

void Sprite_SetHttpGet(HttpGetFunction get) {
    g_httpGet = get;
}

int32_t Sprite_HttpLoaded(const HttpRequestResult& result, void* userData, int32_t* mapIndex) {
    auto* pending = static_cast<SpritePendingLoad*>(userData);
    int32_t index = pending ? pending->index : -1;
    int32_t map = HttpImage_MakeAsyncMap(result, index);
    if (mapIndex) *mapIndex = map;
    CSprite* sprite = Sprite_Get(index);
    if (!pending || result.httpStatus != 200 || result.received <= 0 || !result.data || !sprite)
        return kImageLoadedEvent;
    bool precise = (pending->flags & 1) != 0, removeBackground = (pending->flags & 2) != 0,
         smooth = (pending->flags & 4) != 0;
    const uint8_t* d = result.data;
    size_t n = static_cast<size_t>(result.received);
    int32_t f = pending->frames, xo = pending->xOrigin, yo = pending->yOrigin;
    bool ok = false;
    if (Image_IsJPEG(d, n))
        ok = sprite->LoadFromJPEG(d, n, f, precise, removeBackground, smooth, xo, yo, !removeBackground);
    if (!ok && Image_IsGIF(d, n))
        ok = sprite->LoadFromGIF(d, n, f, precise, removeBackground, smooth, xo, yo, !removeBackground);
    if (!ok && Image_IsPNG(d, n))
        ok = sprite->LoadFromPNG(d, n, f, precise, removeBackground, smooth, xo, yo, !removeBackground);
    if (!ok) TraceConsole->Output("Failed to decode data in Sprite_Add %s\n", result.url ? result.url : "");
    Bind(index);
    return kImageLoadedEvent;
}

void Sprite_HttpCleanup(void* userData) {
    MM_FREE(userData);
}

// ---- Drawing by index ----

void Sprite_DrawByIndex(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale,
                        float angle, uint32_t colour, float alpha) {
    SpriteDraw(Sprite_Get(sprite), frame, x, y, xscale, yscale, angle, colour, alpha);
}

void Sprite_DrawGeneralByIndex(int32_t sprite, int32_t frame, float left, float top, float width,
                               float height, float x, float y, float xscale, float yscale, float angle,
                               uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) {
    CSprite* s = Sprite_Get(sprite);
    if (s)
        s->DrawGeneral(frame, left, top, width, height, x, y, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

// ---- What sprite fonts ask ----

bool Sprite_GetFrameInfo(int32_t index, int32_t* frames, int32_t* width, int32_t* height) {
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) return false;
    *frames = sprite->frameCount;
    *width = sprite->width;
    *height = sprite->height;
    return true;
}

bool Sprite_GetFrameSpan(int32_t index, int32_t frame, int32_t* left, int32_t* right) {
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) return false;
    SpriteRect r = sprite->GetFrameBounds(frame);
    *left = r.left;
    *right = r.right;
    return true;
}

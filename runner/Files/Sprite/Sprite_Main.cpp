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
#include "Files/IO/IO_Folder.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_NameMap.h"
#include "Platform/cARRAY.h"

namespace {
cARRAY_CLASS<CSprite> g_sprites;
cARRAY_MEMORY<char> g_names;
HttpGetFunction g_httpGet = nullptr;

// Lives from first use to the end of the process; starts at 128 entries.
SpriteNameMap& NameMap() {
    static SpriteNameMap* map = new SpriteNameMap(128);
    return *map;
}

constexpr int32_t kImageLoadedEvent = 60;

bool InRange(int32_t index) {
    return index >= 0 && index < g_sprites.GetLength();
}

// One more slot at the end, named "__newsprite<index>" and entered in the name map.
int32_t Grow() {
    int32_t index = g_sprites.GetLength();
    g_sprites.SetLength(index + 1);
    g_names.SetLength(index + 1);
    char name[256];
    snprintf(name, sizeof name, "__newsprite%d", index);
    g_names[index] = String_Duplicate(name);
    NameMap().Insert(g_names[index], index);
    return index;
}

// Gives up the last slot (a failed addition): the next addition reuses its index and name.
void GiveUpLast() {
    int32_t index = g_sprites.GetLength() - 1;
    if (index < 0) return;
    delete g_sprites[index];
    g_sprites[index] = nullptr;
    if (g_names[index]) NameMap().Delete(g_names[index], index);
    MM_FREE(g_names[index]);
    g_names[index] = nullptr;
    g_sprites.SetLength(index);
    g_names.SetLength(index);
}

// Places a new empty sprite in the slot (replacing nothing) and names it.
CSprite* Place(int32_t index) {
    if (!g_sprites[index]) g_sprites[index] = new CSprite();
    return g_sprites[index];
}

// A loaded sprite's index and name are its slot's.
void Bind(int32_t index) {
    CSprite* sprite = g_sprites[index];
    if (!sprite) return;
    sprite->index = index;
    sprite->name = g_names[index];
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
    if (!g_httpGet) {
        TraceConsole->Output("WARNING: no HTTP layer to fetch %s\n", url);
        Sprite_HttpCleanup(pending);
        return;
    }
    if (!g_httpGet(url, Sprite_HttpLoaded, Sprite_HttpCleanup, pending)) Sprite_HttpCleanup(pending);
}

bool LoadFile(CSprite* sprite, const char* file, int32_t frames, bool precise, bool removeBackground,
              bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin, bool keepAlpha) {
    return sprite->LoadFromFile(file, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin,
                                keepAlpha);
}

}  // namespace

void Sprite_DeleteAll() {
    g_sprites.Clear();  // deletes every sprite
}

void Sprite_Init() {
    Sprite_DeleteAll();
    g_names.Clear();
    NameMap().Init();
}

void Sprite_Free() {
    g_names.Clear();
    for (int32_t i = 0; i < g_sprites.GetLength(); ++i)
        if (g_sprites[i]) g_sprites[i]->FreeTextures();
    Sprite_DeleteAll();
    NameMap().Init();
}

bool SPRT_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    uint64_t limit = static_cast<uint64_t>(offset) + length;
    if (!file.OffsetList(offset, limit, 60, "sprite", &count, &entries)) return false;
    Sprite_Init();  // a table read again starts empty
    g_sprites.SetLength(count);
    g_names.SetLength(count);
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
        g_sprites[i] = sprite;
        g_names[i] = name ? String_Duplicate(name) : nullptr;
        if (g_names[i]) NameMap().Insert(g_names[i], i);
        Bind(i);
    }
    delete[] entries;
    return ok;
}

void Sprite_InitTextures() {
    for (int32_t i = 0; i < g_sprites.GetLength(); ++i)
        if (g_sprites[i]) {
            g_sprites[i]->CreateTextures();
            g_sprites[i]->BuildPageEntries();
        }
}

int32_t Sprite_GetCount() {
    return g_sprites.GetLength();
}

CSprite* Sprite_Get(int32_t index) {
    return g_sprites.Get(index);
}

bool Sprite_Exists(int32_t index) {
    return Sprite_Get(index) != nullptr;
}

const char* Sprite_GetName(int32_t index) {
    const char* name = g_names.Get(index);
    return (Sprite_Exists(index) && name) ? name : "<undefined>";
}

int32_t Sprite_Find(const char* name) {
    return name ? NameMap().Find(name) : -1;
}

int32_t Sprite_Add(const char* file, int32_t frames, bool precise, bool removeBackground, bool smooth,
                   bool preload, int32_t xOrigin, int32_t yOrigin) {
    if (!file) return -1;
    int32_t index = Grow();
    CSprite* sprite = Place(index);
    Bind(index);
    if (IsAddress(file)) {
        StartDownload(file, index, frames, precise, removeBackground, smooth, preload, xOrigin, yOrigin);
        return index;
    }
    if (!FileFound(file)) {
        GiveUpLast();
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
        GiveUpLast();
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
    if (g_names[index]) NameMap().Insert(g_names[index], index);
    return ok;
}

int32_t Sprite_AddAlpha(const char* file, int32_t frames, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin) {
    if (!file || !FileFound(file)) return -1;
    int32_t index = Grow();
    CSprite* sprite = Place(index);
    if (!LoadFile(sprite, file, frames, precise, true, false, preload, xOrigin, yOrigin, true)) {
        GiveUpLast();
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
    int32_t index = Grow();
    Place(index);
    Bind(index);
    return index;
}

int32_t Sprite_Duplicate(int32_t index) {
    CSprite* source = Sprite_Get(index);
    if (!source) return -1;
    int32_t copyIndex = Grow();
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
        sprite->Assign(g_sprites[source]);
    }
    Bind(destination);
    return true;
}

bool Sprite_Delete(int32_t index) {
    if (!Sprite_Exists(index)) return false;
    g_sprites[index]->Clear();
    delete g_sprites[index];
    g_sprites[index] = nullptr;
    if (g_names[index]) NameMap().Delete(g_names[index], index);
    MM_FREE(g_names[index]);
    g_names[index] = nullptr;
    return true;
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

#include "Files/Background/Background_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Background/Background_Class.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_Http.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Platform/MemoryManager.h"
#include "Platform/NamedTable.h"

namespace {
NamedTable<CBackground> g_backgrounds("background");
HttpGetFunction g_httpGet = nullptr;

constexpr int32_t kImageLoadedEvent = 60;

// The background in the slot, made empty first when the slot has none.
CBackground* MakeBackground(int32_t index) {
    if (!g_backgrounds.Get(index)) g_backgrounds.Set(index, new CBackground());
    return g_backgrounds.Get(index);
}

bool IsAddress(const char* file) {
    return strncmp(file, "http://", 7) == 0 || strncmp(file, "https://", 8) == 0;
}

bool FileFound(const char* file) {
    return LoadSave_SaveFileExists(file) || LoadSave_BundleFileExists(file);
}

void StartDownload(const char* url, int32_t index, bool removeBackground, bool smooth, bool preload) {
    auto* pending = static_cast<BackgroundPendingLoad*>(MM_ALLOC(sizeof(BackgroundPendingLoad), true));
    pending->index = index;
    pending->flags = (removeBackground ? 1 : 0) | (smooth ? 2 : 0) | (preload ? 4 : 0);
    const HttpGetFunction get = g_httpGet ? g_httpGet : HTTP_GetForAsset;
    if (!get(url, Background_HttpLoaded, Background_HttpCleanup, pending))
        Background_HttpCleanup(pending);
}

}  // namespace

void Background_DeleteAll() {
    g_backgrounds.Free();
}

void Background_Init() {
    Background_DeleteAll();
}

void Background_Free() {
    for (int32_t i = 0; i < g_backgrounds.Count(); ++i)
        if (CBackground* background = g_backgrounds.Get(i)) background->FreeTexture();
    Background_DeleteAll();
}

bool BGND_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 20, "background", &count, &entries))
        return false;
    g_backgrounds.Reset(count);
    bool ok = GameData_LoadNamedRecords<CBackground>(file, count, entries, "a background's name", g_backgrounds);
    delete[] entries;
    return ok;
}

void Background_InitTextures() {
    for (int32_t i = 0; i < g_backgrounds.Count(); ++i)
        if (CBackground* background = g_backgrounds.Get(i)) background->CreateTexture();
}

int32_t Background_GetCount() {
    return g_backgrounds.Count();
}

CBackground* Background_Get(int32_t index) {
    return g_backgrounds.Get(index);
}

bool Background_Exists(int32_t index) {
    return g_backgrounds.Exists(index);
}

const char* Background_GetName(int32_t index) {
    return g_backgrounds.Name(index);
}

int32_t Background_Find(const char* name) {
    return g_backgrounds.Find(name);
}

bool Background_Size(int32_t index, int32_t* width, int32_t* height) {
    CBackground* background = Background_Get(index);
    if (!background) return false;
    *width = background->GetWidth();
    *height = background->GetHeight();
    return true;
}

int32_t Background_Add(const char* file, bool removeBackground, bool smooth, bool preload) {
    if (!file) return -1;
    if (IsAddress(file)) {
        int32_t index = g_backgrounds.Add(new CBackground());
        StartDownload(file, index, removeBackground, smooth, preload);
        return index;
    }
    if (!FileFound(file)) return -1;
    int32_t index = g_backgrounds.Add(new CBackground());
    if (!g_backgrounds.Get(index)->LoadFromFile(file, removeBackground, smooth, preload, !removeBackground)) {
        g_backgrounds.DropLast();
        return -1;
    }
    return index;
}

bool Background_Replace(int32_t index, const char* file, bool removeBackground, bool smooth, bool preload) {
    if (index < 0 || index >= g_backgrounds.Count() || !file) return false;
    if (IsAddress(file)) {
        MakeBackground(index);
        StartDownload(file, index, removeBackground, smooth, preload);
        return false;
    }
    if (!FileFound(file)) return false;
    return MakeBackground(index)->LoadFromFile(file, removeBackground, smooth, preload, !removeBackground);
}

int32_t Background_AddAlpha(const char* file, bool preload) {
    if (!file || !FileFound(file)) return -1;
    int32_t index = g_backgrounds.Add(new CBackground());
    if (!g_backgrounds.Get(index)->LoadFromFile(file, true, false, preload, true)) {
        g_backgrounds.DropLast();
        return -1;
    }
    return index;
}

bool Background_ReplaceAlpha(int32_t index, const char* file, bool preload) {
    if (index < 0 || index >= g_backgrounds.Count() || !file || !FileFound(file)) return false;
    return MakeBackground(index)->LoadFromFile(file, true, false, preload, true);
}

int32_t Background_CreateEmpty() {
    return g_backgrounds.Add(new CBackground());
}

int32_t Background_Duplicate(int32_t index) {
    if (!Background_Exists(index)) return -1;
    int32_t copy = g_backgrounds.Add(new CBackground());
    g_backgrounds.Get(copy)->Assign(g_backgrounds.Get(index));
    g_backgrounds.Get(copy)->MakeBitmapFromPage();
    return copy;
}

bool Background_Assign(int32_t destination, int32_t source) {
    if (!Background_Exists(source) || destination < 0 || destination >= g_backgrounds.Count())
        return false;
    if (destination == source) return true;
    MakeBackground(destination)->Assign(g_backgrounds.Get(source));
    return true;
}

bool Background_Delete(int32_t index) {
    return g_backgrounds.Delete(index);
}

// ---- Downloads ----

void Background_SetHttpGet(HttpGetFunction get) {
    g_httpGet = get;
}

int32_t Background_HttpLoaded(const HttpRequestResult& result, void* userData, int32_t* mapIndex) {
    auto* pending = static_cast<BackgroundPendingLoad*>(userData);
    int32_t index = pending ? pending->index : -1;
    int32_t map = HttpImage_MakeAsyncMap(result, index);
    if (mapIndex) *mapIndex = map;
    CBackground* background = Background_Get(index);
    if (result.httpStatus != 200 || result.received <= 0 || !result.data || !background)
        return kImageLoadedEvent;
    bool removeBackground = (pending->flags & 1) != 0, smooth = (pending->flags & 2) != 0,
         preload = (pending->flags & 4) != 0;
    const uint8_t* d = result.data;
    size_t n = static_cast<size_t>(result.received);
    bool ok = false;
    if (n >= 3 && d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF)
        ok = background->LoadFromJPEG(d, n, removeBackground, smooth, preload, !removeBackground);
    if (!ok && n >= 4 && memcmp(d, "GIF8", 4) == 0)
        ok = background->LoadFromGIF(d, n, removeBackground, smooth, preload, !removeBackground);
    if (!ok && n >= 4 && d[0] == 0x89 && d[1] == 0x50 && d[2] == 0x4E && d[3] == 0x47)
        ok = background->LoadFromPNG(d, n, removeBackground, smooth, preload, !removeBackground);
    if (!ok) TraceConsole->Output("Failed to decode data in Sprite_Add %s\n", result.url ? result.url : "");
    return kImageLoadedEvent;
}

void Background_HttpCleanup(void* userData) {
    MM_FREE(userData);
}

#include "Files/Background/Background_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Background/Background_Class.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Platform/cARRAY.h"

namespace {
cARRAY_CLASS<CBackground> g_backgrounds;
cARRAY_MEMORY<char> g_names;
HttpGetFunction g_httpGet = nullptr;

constexpr int32_t kImageLoadedEvent = 60;

int32_t Grow() {
    int32_t index = g_backgrounds.GetLength();
    g_backgrounds.SetLength(index + 1);
    g_names.SetLength(index + 1);
    char name[256];
    snprintf(name, sizeof name, "__newbackground%d", index);
    g_names[index] = String_Duplicate(name);
    return index;
}

// Gives up the last slot (a failed addition): the next addition reuses its index and name.
void GiveUpLast() {
    int32_t index = g_backgrounds.GetLength() - 1;
    if (index < 0) return;
    delete g_backgrounds[index];
    g_backgrounds[index] = nullptr;
    MM_FREE(g_names[index]);
    g_names[index] = nullptr;
    g_backgrounds.SetLength(index);
    g_names.SetLength(index);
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
    if (!g_httpGet) {
        TraceConsole->Output("WARNING: no HTTP layer to fetch %s\n", url);
        Background_HttpCleanup(pending);
        return;
    }
    if (!g_httpGet(url, Background_HttpLoaded, Background_HttpCleanup, pending))
        Background_HttpCleanup(pending);
}

}  // namespace

void Background_DeleteAll() {
    for (int32_t i = 0; i < g_backgrounds.GetLength(); ++i) {
        delete g_backgrounds[i];
        g_backgrounds[i] = nullptr;
    }
    g_backgrounds.Clear();
}

void Background_Init() {
    Background_DeleteAll();
    g_names.Clear();
}

void Background_Free() {
    g_names.Clear();
    for (int32_t i = 0; i < g_backgrounds.GetLength(); ++i)
        if (g_backgrounds[i]) g_backgrounds[i]->FreeTexture();
    Background_DeleteAll();
}

bool BGND_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 20, "background", &count, &entries))
        return false;
    Background_Init();
    g_backgrounds.SetLength(count);
    g_names.SetLength(count);
    bool ok = GameData_LoadNamedRecords<CBackground>(file, count, entries, "a background's name", g_backgrounds, g_names);
    delete[] entries;
    return ok;
}

void Background_InitTextures() {
    for (int32_t i = 0; i < g_backgrounds.GetLength(); ++i)
        if (g_backgrounds[i]) g_backgrounds[i]->CreateTexture();
}

int32_t Background_GetCount() {
    return g_backgrounds.GetLength();
}

CBackground* Background_Get(int32_t index) {
    return g_backgrounds.Get(index);
}

bool Background_Exists(int32_t index) {
    return Background_Get(index) != nullptr;
}

const char* Background_GetName(int32_t index) {
    const char* name = g_names.Get(index);
    return (Background_Exists(index) && name) ? name : "<undefined>";
}

int32_t Background_Find(const char* name) {
    if (!name) return -1;
    for (int32_t i = 0; i < g_backgrounds.GetLength(); ++i)
        if (g_backgrounds[i] && g_names[i] && strcmp(g_names[i], name) == 0) return i;
    return -1;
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
        int32_t index = Grow();
        g_backgrounds[index] = new CBackground();
        StartDownload(file, index, removeBackground, smooth, preload);
        return index;
    }
    if (!FileFound(file)) return -1;
    int32_t index = Grow();
    g_backgrounds[index] = new CBackground();
    if (!g_backgrounds[index]->LoadFromFile(file, removeBackground, smooth, preload, !removeBackground)) {
        GiveUpLast();
        return -1;
    }
    return index;
}

bool Background_Replace(int32_t index, const char* file, bool removeBackground, bool smooth, bool preload) {
    if (index < 0 || index >= g_backgrounds.GetLength() || !file) return false;
    if (IsAddress(file)) {
        if (!g_backgrounds[index]) g_backgrounds[index] = new CBackground();
        StartDownload(file, index, removeBackground, smooth, preload);
        return false;
    }
    if (!FileFound(file)) return false;
    if (!g_backgrounds[index]) g_backgrounds[index] = new CBackground();
    return g_backgrounds[index]->LoadFromFile(file, removeBackground, smooth, preload, !removeBackground);
}

int32_t Background_AddAlpha(const char* file, bool preload) {
    if (!file || !FileFound(file)) return -1;
    int32_t index = Grow();
    g_backgrounds[index] = new CBackground();
    if (!g_backgrounds[index]->LoadFromFile(file, true, false, preload, true)) {
        GiveUpLast();
        return -1;
    }
    return index;
}

bool Background_ReplaceAlpha(int32_t index, const char* file, bool preload) {
    if (index < 0 || index >= g_backgrounds.GetLength() || !file || !FileFound(file)) return false;
    if (!g_backgrounds[index]) g_backgrounds[index] = new CBackground();
    return g_backgrounds[index]->LoadFromFile(file, true, false, preload, true);
}

int32_t Background_CreateEmpty() {
    int32_t index = Grow();
    g_backgrounds[index] = new CBackground();
    return index;
}

int32_t Background_Duplicate(int32_t index) {
    if (!Background_Exists(index)) return -1;
    int32_t copy = Grow();
    g_backgrounds[copy] = new CBackground();
    g_backgrounds[copy]->Assign(g_backgrounds[index]);
    g_backgrounds[copy]->MakeBitmapFromPage();
    return copy;
}

bool Background_Assign(int32_t destination, int32_t source) {
    if (!Background_Exists(source) || destination < 0 || destination >= g_backgrounds.GetLength())
        return false;
    if (destination == source) return true;
    if (!g_backgrounds[destination]) g_backgrounds[destination] = new CBackground();
    g_backgrounds[destination]->Assign(g_backgrounds[source]);
    return true;
}

bool Background_Delete(int32_t index) {
    if (!Background_Exists(index)) return false;
    delete g_backgrounds[index];
    g_backgrounds[index] = nullptr;
    MM_FREE(g_names[index]);
    g_names[index] = nullptr;
    return true;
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

// The background table: the game's backgrounds by index, with their names; read from the BGND
// chunk, loaded from image files or downloads, or made at run time. An empty slot reads as null
// and its name as "<undefined>". Indices never move.
#pragma once

#include <cstdint>

#include "Files/IO/IO_HttpRequest.h"

class CBackground;
class GameDataView;

// Empties the table (before the chunks of every load).
void Background_Init();
// The BGND chunk: a list of record offsets (0 = empty slot). False, with the view's error set,
// when a record or its name does not lie inside the file.
bool BGND_Load(GameDataView& file, uint32_t offset, uint32_t length);
// Graphics start: every background makes its own texture (those of the game data keep drawing
// from their page region).
void Background_InitTextures();
// Teardown: frees the textures, then the backgrounds and their names.
void Background_Free();
// Empties the table: every background and name.
void Background_DeleteAll();

int32_t Background_GetCount();
bool Background_Exists(int32_t index);
CBackground* Background_Get(int32_t index);
const char* Background_GetName(int32_t index);
int32_t Background_Find(const char* name);
// The size of the background at the index; false when there is none (the room loader's service).
bool Background_Size(int32_t index, int32_t* width, int32_t* height);

// An image file (save area first, then the bundle) or an "http://" / "https://" address. A file
// that is not found or does not decode gives -1 and leaves the table as it was; an address gets a
// new empty background at once, filled when the download arrives.
int32_t Background_Add(const char* file, bool removeBackground, bool smooth, bool preload);
// False for an index out of range, a file that is not found or does not decode (the background is
// then unchanged), and for an address (the download is started).
bool Background_Replace(int32_t index, const char* file, bool removeBackground, bool smooth, bool preload);
int32_t Background_AddAlpha(const char* file, bool preload);
bool Background_ReplaceAlpha(int32_t index, const char* file, bool preload);
// A new empty background; its index.
int32_t Background_CreateEmpty();
int32_t Background_Duplicate(int32_t index);
bool Background_Assign(int32_t destination, int32_t source);
bool Background_Delete(int32_t index);

// ---- Downloads ----

// One download: which background it fills and how (bit 0 remove background, bit 1 smooth, bit 2
// preload).
struct BackgroundPendingLoad {
    int32_t index;
    int32_t flags;
};
// Replaces the HTTP layer's GET for downloads (tests); null restores it.
void Background_SetHttpGet(HttpGetFunction get);

// The process routine: the async_load map {"filename", "id", "http_status", "status"} into
// *mapIndex, the image decoded into the background when it arrived whole; always 60 (Image Loaded).
int32_t Background_HttpLoaded(const HttpRequestResult& result, void* userData, int32_t* mapIndex);
void Background_HttpCleanup(void* userData);

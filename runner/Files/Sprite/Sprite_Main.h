// The sprite table: every sprite of the game by index, with its name and a map from name to index.
// Sprites come from the SPRT chunk of the game data and from scripts at run time (image files,
// downloads, captures, duplicates). A slot is loaded when it holds a sprite; deleting one empties
// its slot and never moves the others. Every addition grows the table by one slot at the end.
#pragma once

#include <cstdint>

#include "Files/IO/IO_HttpRequest.h"

class CSprite;
class GameDataView;

// Empties the table (before the chunks of every load).
void Sprite_Init();
// The SPRT chunk: a list of record offsets (0 = empty slot). False, with the view's error set, when
// a record, its name or what it points at does not lie inside the file.
bool SPRT_Load(GameDataView& file, uint32_t offset, uint32_t length);
// Graphics start: textures and page entries of every sprite (those of the game data keep drawing
// from their page regions).
void Sprite_InitTextures();
// Teardown: the textures, then the sprites and their names.
void Sprite_Free();
// Empties the table: every sprite, name and name-map entry.
void Sprite_DeleteAll();

int32_t Sprite_GetCount();
bool Sprite_Exists(int32_t index);
CSprite* Sprite_Get(int32_t index);         // null outside the table or for an empty slot
const char* Sprite_GetName(int32_t index);  // "<undefined>" unless loaded
int32_t Sprite_Find(const char* name);      // -1 when no sprite has the name

// A new sprite from an image file (save area first, then the bundle), a vector file (".qzs") or an
// "http://" / "https://" address. A file that is missing or does not load gives -1 and gives the
// slot up again (the next addition reuses its index and name). An address gets a new empty sprite
// at once, filled when the download arrives (nothing is fetched without an HTTP layer).
int32_t Sprite_Add(const char* file, int32_t frames, bool precise, bool removeBackground, bool smooth,
                   bool preload, int32_t xOrigin, int32_t yOrigin);
// False for an index out of range, a missing file, a load that fails, and an address (whose
// download is started).
bool Sprite_Replace(int32_t index, const char* file, int32_t frames, bool precise, bool removeBackground,
                    bool smooth, bool preload, int32_t xOrigin, int32_t yOrigin);
// As Sprite_Add and Sprite_Replace for files, keeping the image's alpha.
int32_t Sprite_AddAlpha(const char* file, int32_t frames, bool precise, bool preload, int32_t xOrigin,
                        int32_t yOrigin);
bool Sprite_ReplaceAlpha(int32_t index, const char* file, int32_t frames, bool precise, bool preload,
                         int32_t xOrigin, int32_t yOrigin);
// A new empty sprite for the capture built-ins to fill; its index.
int32_t Sprite_CreateEmpty();
// A copy of a loaded sprite that owns its pixels (frames of the game data are read back from their
// pages); -1 for an index that is not loaded.
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Assign(int32_t destination, int32_t source);
bool Sprite_Delete(int32_t index);

// ---- Downloads ----

struct SpritePendingLoad {
    int32_t index;
    int32_t frames;
    int32_t xOrigin;
    int32_t yOrigin;
    int32_t flags;  // bit 0 precise, bit 1 remove background, bit 2 smooth, bit 3 preload
};
// Replaces the HTTP layer's GET for downloads (tests); null restores it.
void Sprite_SetHttpGet(HttpGetFunction get);
// The process routine of a download: the async_load map {"filename", "id", "http_status",
// "status"} into *mapIndex, the data decoded into the sprite when it arrived; always 60.
int32_t Sprite_HttpLoaded(const HttpRequestResult& result, void* userData, int32_t* mapIndex);
void Sprite_HttpCleanup(void* userData);

// ---- Drawing by index (for the graphics layer's sprite calls) ----

void Sprite_DrawByIndex(int32_t sprite, int32_t frame, float x, float y, float xscale, float yscale,
                        float angle, uint32_t colour, float alpha);
void Sprite_DrawGeneralByIndex(int32_t sprite, int32_t frame, float left, float top, float width,
                               float height, float x, float y, float xscale, float yscale, float angle,
                               uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

// ---- What sprite fonts ask ----

// The sprite's frame count and frame size; false when no sprite is at the index.
bool Sprite_GetFrameInfo(int32_t index, int32_t* frames, int32_t* width, int32_t* height);
// Left and right of a frame's drawn part (its page entry's crop, else its opaque bounds); false when
// no sprite is at the index.
bool Sprite_GetFrameSpan(int32_t index, int32_t frame, int32_t* left, int32_t* right);

// The font table: the game's fonts by index, with their names; read from the FONT chunk or added
// by scripts from font files and sprites. It grows five slots at a time. It also keeps the FreeType
// library, the character code table of the FONT chunk and the built-in default font.
#pragma once

#include <cstdint>

class CFontWq;
class GameDataView;
typedef struct FT_LibraryRec_* FT_Library;

// Starts the FreeType library once (an error is logged and loading goes on; the next use tries
// again), then empties the table.
void Font_Init();
// The FONT chunk: a list of record offsets (0 = empty slot), and in its last 512 bytes the 256
// character codes that sprite fonts map frames through. False, with the view's error set, when a
// record does not lie inside the file.
bool FONT_Load(GameDataView& file, uint32_t offset, uint32_t length);
void Font_InitTextures();
void Font_FreeTextures();
// Teardown: the textures, then Font_Init.
void Font_Free();
// The FreeType library (started on first use when Font_Init has not run); null when it cannot start.
FT_Library Font_FreeTypeLibrary();

int32_t Font_GetCount();
// Slots allocated (the table grows by five).
int32_t Font_GetCapacity();
bool Font_Exists(int32_t index);
CFontWq* Font_Get(int32_t index);
const char* Font_GetName(int32_t index);
int32_t Font_Find(const char* name);
// Character code c of the FONT chunk's table; c itself outside 0 .. 255 or without a table.
uint16_t Font_CharacterCode(int32_t c);

// A FreeType font from the file; the index is returned whatever the file held.
int32_t Font_Add(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
// A sprite font whose frame i stands for character code table entry first + i.
int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation);
// A sprite font whose frames stand for the characters of the UTF-8 text in order.
int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation);
bool Font_Replace(int32_t index, const char* file, int32_t size, bool bold, bool italic, int32_t first,
                  int32_t last);
// As Font_AddSprite, but frame i stands for the code first + i itself.
bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation);
bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation);
bool Font_Delete(int32_t index);

// The built-in font: 105 glyph rectangles (x, y, width, height, a byte each) for characters 32 to
// 136 in the overlay font image (GR_BuiltinFontTexture). The graphics layer hands the table over
// when drawing starts (null: no built-in font); the font and its texture are made at first use.
void Font_SetBuiltinGlyphs(const uint8_t* glyphs);
// Made once; null while no glyph table has been handed over.
CFontWq* Font_GetDefault();
void Font_FreeDefault();

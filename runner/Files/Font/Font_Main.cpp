#include "Files/Font/Font_Main.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/Code/Code_Value.h"
#include "Files/Font/Font_Class.h"
#include "Files/GameData/GameData_File.h"
#include "Files/GameData/GameData_View.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"
#include "Platform/NamedTable.h"
#include "Platform/cARRAY.h"

namespace {
NamedTable<CFontWq> g_fonts("font", 5);  // grows five slots at a time
FT_Library g_freetype = nullptr;
const uint8_t* g_codeTable = nullptr;  // 256 little-endian codes inside the game data
const uint8_t* g_builtinGlyphs = nullptr;
CFontWq* g_default = nullptr;

constexpr int32_t kBuiltinFirst = 32;
constexpr int32_t kBuiltinLast = 136;

// A UTF-8 text of one character per frame of the sprite: code(first + i) for frame i.
char* FrameCharacters(int32_t sprite, int32_t first, bool throughTable) {
    int32_t frames = 0, w, h;
    if (!Sprite_GetFrameInfo(sprite, &frames, &w, &h) || frames < 0) frames = 0;
    auto* text = static_cast<char*>(MM_ALLOC(3 * static_cast<size_t>(frames) + 1, true));
    char* cursor = text;
    for (int32_t i = 0; i < frames; ++i) {
        int64_t c = static_cast<int64_t>(first) + i;
        uint32_t code = throughTable ? Font_CharacterCode(static_cast<int32_t>(c)) : static_cast<uint32_t>(c);
        UTF8_Encode(&cursor, code);
    }
    *cursor = 0;
    return text;
}

bool InRange(int32_t index) {
    return index >= 0 && index < g_fonts.Count();
}

}  // namespace

FT_Library Font_FreeTypeLibrary() {
    if (!g_freetype) {
        FT_Error e = FT_Init_FreeType(&g_freetype);
        if (e) {
            TraceConsole->Output("Error while initialising FreeType %d\n", e);
            g_freetype = nullptr;
        }
    }
    return g_freetype;
}

void Font_Init() {
    // The library is started once and kept: faces of fonts made anywhere stay valid.
    Font_FreeTypeLibrary();
    g_fonts.Free();
    g_codeTable = nullptr;
}

bool FONT_Load(GameDataView& file, uint32_t offset, uint32_t length) {
    int32_t count;
    uint32_t* entries;
    if (!file.OffsetList(offset, static_cast<uint64_t>(offset) + length, 44, "font", &count, &entries))
        return false;
    g_fonts.Free();
    g_codeTable = (length >= 512 && file.Contains(static_cast<uint64_t>(offset) + length - 512, 512))
                      ? file.Data() + offset + length - 512
                      : nullptr;
    g_fonts.Reset(count);
    bool ok = GameData_LoadNamedRecords<CFontWq>(file, count, entries, "a font's name", g_fonts);
    delete[] entries;
    return ok;
}

uint16_t Font_CharacterCode(int32_t c) {
    if (!g_codeTable || c < 0 || c > 255) return static_cast<uint16_t>(c);
    return static_cast<uint16_t>(g_codeTable[2 * c] | (g_codeTable[2 * c + 1] << 8));
}

void Font_InitTextures() {
    for (int32_t i = 0; i < g_fonts.Count(); ++i)
        if (CFontWq* font = g_fonts.Get(i)) font->CreateTexture();
}

void Font_FreeTextures() {
    for (int32_t i = 0; i < g_fonts.Count(); ++i)
        if (CFontWq* font = g_fonts.Get(i)) font->FreeTexture();
}

void Font_Free() {
    Font_FreeTextures();
    Font_Init();
}

int32_t Font_GetCount() {
    return g_fonts.Count();
}

int32_t Font_GetCapacity() {
    return g_fonts.Capacity();
}

CFontWq* Font_Get(int32_t index) {
    return g_fonts.Get(index);
}

bool Font_Exists(int32_t index) {
    return g_fonts.Exists(index);
}

const char* Font_GetName(int32_t index) {
    return g_fonts.Name(index);
}

int32_t Font_Find(const char* name) {
    return g_fonts.Find(name);
}

int32_t Font_Add(const char* file, int32_t size, bool bold, bool italic, int32_t first, int32_t last) {
    return g_fonts.Add(new CFontWq(file, size, bold, italic, first, last));
}

int32_t Font_AddSprite(int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    char* text = FrameCharacters(sprite, first, true);
    int32_t index = g_fonts.Add(new CFontWq(sprite, text, proportional, separation));
    MM_FREE(text);
    return index;
}

int32_t Font_AddSpriteExt(int32_t sprite, const char* characters, bool proportional, int32_t separation) {
    return g_fonts.Add(new CFontWq(sprite, characters, proportional, separation));
}

bool Font_Replace(int32_t index, const char* file, int32_t size, bool bold, bool italic, int32_t first,
                  int32_t last) {
    if (!InRange(index)) return false;
    g_fonts.Set(index, new CFontWq(file, size, bold, italic, first, last));
    return true;
}

bool Font_ReplaceSprite(int32_t index, int32_t sprite, int32_t first, bool proportional, int32_t separation) {
    if (!InRange(index)) return false;
    char* text = FrameCharacters(sprite, first, false);
    g_fonts.Set(index, new CFontWq(sprite, text, proportional, separation));
    MM_FREE(text);
    return true;
}

bool Font_ReplaceSpriteExt(int32_t index, int32_t sprite, const char* characters, bool proportional,
                           int32_t separation) {
    if (!InRange(index)) return false;
    g_fonts.Set(index, new CFontWq(sprite, characters, proportional, separation));
    return true;
}

bool Font_Delete(int32_t index) {
    return g_fonts.Delete(index);
}

void Font_SetBuiltinGlyphs(const uint8_t* glyphs) {
    g_builtinGlyphs = glyphs;
}

CFontWq* Font_GetDefault() {
    if (g_default) return g_default;
    if (!g_builtinGlyphs) return nullptr;
    g_default = new CFontWq(g_builtinGlyphs, kBuiltinFirst, kBuiltinLast, GR_BuiltinFontTexture());
    return g_default;
}

void Font_FreeDefault() {
    delete g_default;
    g_default = nullptr;
}

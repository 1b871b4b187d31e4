// CFontWq: a font. A table of glyphs sorted by character, each naming a rectangle of a texture and
// the metrics to place it, and the texture they are drawn from. Four kinds: fonts of the game data
// (glyphs pre-rendered into the texture pages), font files rasterised through FreeType on demand
// into a glyph cache, sprite fonts (one frame per character) and the built-in debug font.
//
// Texts are UTF-16 (16-bit units, 0-terminated); colours 0xBBGGRR; alpha 0..1; colour 1 is the
// top left, 2 top right, 3 bottom right, 4 bottom left.
#pragma once

#include <cstdint>

#include "Files/Font/Font_GlyphCache.h"
#include "Files/Graphics/Texture_Table.h"

class GameDataView;

// One glyph; the layout of the FONT record, kerning pairs {int16 other character, int16 amount}
// following the 16 bytes. Drawing and measuring do not use the pairs.
struct FontGlyph {
    uint16_t character;
    int16_t x;      // left of the rectangle in the texture (-1 while a cached glyph is not cached)
    int16_t y;      // top of the rectangle (-1 while not cached)
    int16_t width;  // for a sprite font: the sprite frame of the character
    int16_t height;
    int16_t shift;   // horizontal advance
    int16_t offset;  // horizontal displacement of the rectangle from the pen
    int16_t kerningCount;
};
static_assert(sizeof(FontGlyph) == 16, "a glyph record is 16 bytes before its kerning pairs");

class CFontWq {
public:
    // Empty: used before LoadFromChunk.
    CFontWq();
    // A font file rasterised through FreeType (save area first, then the bundle).
    CFontWq(const char* fileName, int32_t size, bool bold, bool italic, int32_t first, int32_t last);
    // A sprite font: one frame per character of the UTF-8 text (as many as the sprite has frames),
    // a space appended when there is none.
    CFontWq(int32_t sprite, const char* characters, bool proportional, int32_t separation);
    // The built-in font: glyph rectangles (4 bytes each: x, y, width, height) for characters
    // first .. last on a 256 × 128 texture slot.
    CFontWq(const uint8_t* table, int32_t first, int32_t last, int32_t textureSlot);
    virtual ~CFontWq();
    CFontWq(const CFontWq&) = delete;
    CFontWq& operator=(const CFontWq&) = delete;

    // Reads a FONT record at `offset`. False, with the view's error set, when the record, its
    // texts, its page entry or a glyph does not lie inside the file.
    bool LoadFromChunk(GameDataView& file, uint32_t offset);
    void Clear();

    // The glyph of a character; a missing one falls back to U+25AF, else null. A cached glyph is
    // rendered into the cache when it is not there, and stamped with the frame being drawn.
    FontGlyph* FindGlyph(uint16_t character);
    int32_t GetGlyphShift(uint16_t character);
    // Sum of the shifts of the characters that have glyphs (unscaled); 0 for null.
    int32_t GetTextWidth(const uint16_t* text);
    int32_t GetHeight() const { return height; }
    const char* GetName() const { return name; }
    int32_t GetSize() const { return size; }
    bool GetBold() const { return bold; }
    bool GetItalic() const { return italic; }
    int32_t GetFirst() const { return first; }
    int32_t GetLast() const { return last; }
    int32_t GetCharset() const { return charset; }
    int32_t GetAntialias() const { return antialias; }
    int32_t GetSpriteIndex() const { return spriteIndex; }
    int32_t GetGlyphCount() const { return glyphCount; }
    FontGlyph* GetGlyph(int32_t index) const {
        return (index >= 0 && index < glyphCount) ? glyphs[index] : nullptr;
    }
    float GetXScale() const { return xScale; }
    float GetYScale() const { return yScale; }
    float GetBorder() const { return border; }
    const GlyphCache& GetGlyphCache() const { return glyphCache; }
    // Its page region when it has one, else its own texture.
    TextureRef GetTextureRef() const;
    int32_t GetTexture() const { return GetTextureRef().ToHandle(); }
    int32_t GetOwnTexture() const { return texture; }

    // The own texture from the alpha map (fonts that are not sprite fonts and have a name); none
    // while the map is empty.
    void CreateTexture();
    void FreeTexture();

    void Draw(float x, float y, const uint16_t* text, uint32_t colour, float alpha);
    void DrawTransformed(float x, float y, const uint16_t* text, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha);
    void DrawColour(float x, float y, const uint16_t* text, uint32_t c1, uint32_t c2, uint32_t c3,
                    uint32_t c4, float alpha);
    void DrawTransformedColour(float x, float y, const uint16_t* text, float xscale, float yscale,
                               float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha);

private:
    void FreeGlyphs();
    void LoadFreeType();
    // One line at the given scales, unrotated (sprite fonts pass `angle` to the sprite draw).
    void DrawLine(float x, float y, const uint16_t* text, float xs, float ys, float angle, uint32_t colour,
                  float alpha);
    // The texture slot a texture font draws from and its reciprocal size; false without one.
    bool DrawTexture(int32_t* slot, float* uScale, float* vScale) const;
    bool SpriteExists() const;

    char* name = nullptr;
    int32_t size = 12;
    bool bold = false;
    bool italic = false;
    int32_t charset = 0;
    int32_t antialias = 3;
    int32_t first = 32;
    int32_t last = 128;
    int32_t spriteIndex = -1;
    int32_t textureWidth = 0;
    int32_t textureHeight = 0;
    int32_t height = 0;
    int32_t alphaMapBytes = 0;
    uint8_t* alphaMap = nullptr;
    int32_t texture = -1;
    const TexturePageEntry* pageEntry = nullptr;
    TexturePageEntry* ownPageEntry = nullptr;  // the built-in font's, owned
    int32_t glyphCount = 0;
    FontGlyph** glyphs = nullptr;  // each glyph its own memory-manager block, owned
    float xScale = 1.0f;
    float yScale = 1.0f;
    float border = 0.0f;
    uint8_t* fileData = nullptr;
    int32_t fileSize = 0;
    GlyphCache glyphCache;
    GlyphCacheCell** glyphCells = nullptr;  // one per glyph (FreeType fonts)
};

// Units before the terminating 0 (0 for null).
int32_t UTF16_Length(const uint16_t* text);

// The text layout's list of lines: nodes {next, text}; the texts are not copied. The list owns its
// text buffer (a memory-manager block the layout fills) and frees it on Clear.
struct TStringNode {
    TStringNode* next;
    const uint16_t* text;
};
struct TStringList {
    TStringNode* head = nullptr;
    TStringNode* tail = nullptr;
    int32_t count = 0;
    uint16_t* buffer = nullptr;

    void Add(const uint16_t* text);
    void Clear();
    ~TStringList() { Clear(); }
};

// Fonts rasterised from the game's typeface (DejaVu) at 96 dots per inch: characters 32 to 127 on
// one image each font, every glyph a cell of the font's line height with the glyph at its baseline.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

#include "Content.h"

namespace content {

namespace {
struct Choice {
    const char* name;
    bool bold;
    int32_t points;
};
// The typeface each named font is made with; the table's own typeface is not installed.
const Choice kChoices[] = {{"font_test_1", true, 11}, {"headfont", true, 24}, {"font0", false, 12}};
}  // namespace

bool MakeFont(const wq::FontDef& def, Atlas& atlas, gamedata::Font* font) {
    const Choice* choice = nullptr;
    for (const Choice& c : kChoices)
        if (std::strcmp(c.name, def.name) == 0) choice = &c;
    if (!choice) return false;
    FT_Library library;
    if (FT_Init_FreeType(&library)) return false;
    FT_Face face;
    if (FT_New_Face(library, Typeface_Path(choice->bold).c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        return false;
    }
    FT_Set_Char_Size(face, 0, choice->points * 64, 96, 96);
    const int32_t ascender = static_cast<int32_t>((face->size->metrics.ascender + 63) >> 6);
    const int32_t lineHeight = ascender + static_cast<int32_t>((-face->size->metrics.descender + 63) >> 6);

    struct Cell {
        uint16_t ch;
        int32_t left, advance;
        Canvas image;
    };
    std::vector<Cell> cells;
    for (uint16_t ch = 32; ch <= 127; ++ch) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        Cell cell{ch, g->bitmap_left, static_cast<int32_t>(g->advance.x >> 6),
                  Canvas(std::max<int32_t>(1, g->bitmap.width), lineHeight, 0)};
        for (unsigned r = 0; r < g->bitmap.rows; ++r)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                uint8_t a = g->bitmap.buffer[r * g->bitmap.pitch + col];
                cell.image.Set(int32_t(col), ascender - g->bitmap_top + int32_t(r), (uint32_t(a) << 24) | 0xFFFFFF);
            }
        cells.push_back(std::move(cell));
    }
    // One image holding every glyph in a row of cells.
    int32_t width = 0;
    for (const Cell& c : cells) width += c.image.width + 2;
    const int32_t columns = std::max<int32_t>(1, std::min<int32_t>(width, 1024));
    Canvas sheet;
    {
        int32_t x = 0, y = 0;
        for (Cell& c : cells) {
            if (x + c.image.width > columns) x = 0, y += lineHeight + 2;
            gamedata::Glyph glyph;
            glyph.character = c.ch;
            glyph.x = static_cast<int16_t>(x);
            glyph.y = static_cast<int16_t>(y);
            glyph.width = static_cast<int16_t>(c.ch == 32 ? 0 : c.image.width);
            glyph.height = static_cast<int16_t>(lineHeight);
            glyph.shift = static_cast<int16_t>(c.advance);
            glyph.offset = static_cast<int16_t>(c.left);
            font->glyphs.push_back(glyph);
            x += c.image.width + 2;
        }
        sheet = Canvas(columns, y + lineHeight, 0);
        for (size_t k = 0; k < cells.size(); ++k) sheet.Blit(cells[k].image, font->glyphs[k].x, font->glyphs[k].y);
    }
    font->name = def.name;
    font->displayName = choice->bold ? "DejaVu Sans Bold" : "DejaVu Sans";
    font->size = choice->points;
    font->bold = choice->bold;
    font->first = 32;
    font->last = 127;
    font->antialias = 2;
    font->page = atlas.Add(std::move(sheet));
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
}

}  // namespace content

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Graphics/Texture_TestSupport.h"

namespace {
struct GlyphSpec {
    uint16_t ch;
    int16_t x, y, w, h, shift, offset;
};

// A FONT record with its glyphs; its offset.
uint32_t FontRecord(GameDataBuilder& b, const char* name, uint32_t range, uint32_t entry, float xs, float ys,
                    const std::vector<GlyphSpec>& glyphs) {
    std::vector<uint32_t> offsets;
    for (const GlyphSpec& g : glyphs) {
        offsets.push_back(b.Here());
        b.I16(static_cast<int16_t>(g.ch));
        for (int16_t v : {g.x, g.y, g.w, g.h, g.shift, g.offset, int16_t{0}})
            b.I16(v);
    }
    uint32_t n = b.Text(name), display = b.Text("Display Name");
    uint32_t at = b.U32(n);
    b.U32(display);
    b.I32(14);  // size
    b.U32(1);   // bold
    b.U32(0);   // italic
    b.U32(range);
    b.I32(200);  // last
    b.U32(entry);
    b.F32(xs);
    b.F32(ys);
    b.U32(static_cast<uint32_t>(glyphs.size()));
    for (uint32_t o : offsets)
        b.U32(o);
    return at;
}

// A FONT chunk: the record list, then the 256 character codes (c, except 65..67 read as a..c).
uint32_t FontChunk(GameDataBuilder& b, const std::vector<uint32_t>& records, uint32_t* length) {
    uint32_t at = b.List(records);
    for (int c = 0; c < 256; ++c)
        b.I16(static_cast<int16_t>(c >= 65 && c <= 67 ? c + 32 : c));
    *length = b.Here() - at;
    return at;
}

std::vector<uint16_t> U16(const char* text) {
    std::vector<uint16_t> out(text, text + strlen(text));
    out.push_back(0);
    return out;
}

// Sprite 3: 5 frames of 10 × 12; frame j's drawn part runs from j to 10. Sprite 4: 3 frames.
bool SpriteInfo(int32_t sprite, int32_t* frames, int32_t* w, int32_t* h) {
    if (sprite != 3 && sprite != 4) return false;
    *frames = sprite == 3 ? 5 : 3;
    *w = 10;
    *h = 12;
    return true;
}
bool FrameBounds(int32_t, int32_t frame, int32_t* left, int32_t* right) {
    *left = frame;
    *right = 10;
    return true;
}

class Fonts : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        Font_Init();
        Font_SetSpriteServices({SpriteInfo, FrameBounds});
        draw.depth = 0.25f;
        Draw_Set(&draw);
    }
    void TearDown() override { Runtime_ResetAll(); }
    // Loads one chunk font on a 256 × 128 page whose region starts at (100, 50).
    CFontWq* LoadChunkFont(const std::vector<GlyphSpec>& glyphs, uint32_t range = 0x03010020,
                           float xs = 2.0f) {
        page = Texture_Create(256, 128);
        uint32_t entry = b.Here();
        for (int16_t v : {100, 50, 64, 32, 0, 0, 64, 32, 64, 32, 0})
            b.I16(v);
        b.I16(0);
        uint32_t pages = b.List({entry});
        uint32_t record = FontRecord(b, "fnt_main", range, entry, xs, 1.0f, glyphs);
        uint32_t length;
        uint32_t chunk = FontChunk(b, {0, record}, &length);
        view = b.View();
        EXPECT_TRUE(TPAG_Load(view, pages, 8));
        GameData_TexturePage(0)->page = static_cast<int16_t>(page);
        EXPECT_TRUE(FONT_Load(view, chunk, length)) << view.Error();
        return Font_Get(1);
    }

    GameDataBuilder b;
    GameDataView view;
    int32_t page = -1;
    RecordingDraw draw;
};
}  // namespace

TEST_F(Fonts, ChunkFontsReadTheirRecord) {
    CFontWq* f = LoadChunkFont({{'a', 2, 3, 5, 7, 6, 1}, {'b', 9, 3, 6, 9, 7, 0}});
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Font_GetCount(), 2);
    EXPECT_FALSE(Font_Exists(0));
    EXPECT_STREQ(Font_GetName(1), "fnt_main");
    EXPECT_EQ(Font_Find("fnt_main"), 1);
    EXPECT_STREQ(f->GetName(), "Display Name");
    // Range word 0x03010020: first 32, character set 1, antialias 3 - 1.
    EXPECT_EQ(f->GetFirst(), 32);
    EXPECT_EQ(f->GetCharset(), 1);
    EXPECT_EQ(f->GetAntialias(), 2);
    EXPECT_EQ(f->GetLast(), 200);
    EXPECT_EQ(f->GetSize(), 14);
    EXPECT_TRUE(f->GetBold());
    EXPECT_EQ(f->GetHeight(), 9);  // the tallest glyph
    EXPECT_EQ(f->GetGlyphCount(), 2);
    EXPECT_GT(f->GetTexture(), 16384);  // scripts get a page handle
    // The text width is the sum of the shifts, whatever the scale.
    EXPECT_EQ(f->GetTextWidth(U16("ab").data()), 13);
    EXPECT_EQ(f->GetTextWidth(U16("a?b").data()), 13);  // no glyph, no fallback: nothing
    EXPECT_EQ(f->GetTextWidth(nullptr), 0);
    // Graphics start leaves a page font without a texture of its own.
    Font_InitTextures();
    EXPECT_EQ(f->GetOwnTexture(), -1);
}

TEST_F(Fonts, RangeWordsWithoutSetOrLevelKeepTheDefaults) {
    CFontWq* f = LoadChunkFont({{'a', 0, 0, 1, 1, 1, 0}}, 0x00000041);
    EXPECT_EQ(f->GetFirst(), 65);
    EXPECT_EQ(f->GetCharset(), 0);
    EXPECT_EQ(f->GetAntialias(), 3);
}

TEST_F(Fonts, MissingCharactersFallBackToTheWhiteRectangle) {
    CFontWq* f =
        LoadChunkFont({{'a', 0, 0, 1, 1, 4, 0}, {'b', 0, 0, 1, 1, 5, 0}, {0x25AF, 0, 0, 1, 1, 9, 0}});
    ASSERT_NE(f->FindGlyph(0xE9), nullptr);
    EXPECT_EQ(f->FindGlyph(0xE9)->character, 0x25AF);
    EXPECT_EQ(f->GetGlyphShift(0xE9), 9);
    EXPECT_EQ(f->FindGlyph('b')->shift, 5);

    Font_Init();
    GameDataBuilder fresh;
    b = fresh;
    CFontWq* g = LoadChunkFont({{'a', 0, 0, 1, 1, 4, 0}, {'b', 0, 0, 1, 1, 5, 0}});
    EXPECT_EQ(g->FindGlyph(0xE9), nullptr);
    EXPECT_EQ(g->FindGlyph(0x25AF), nullptr);
}

TEST_F(Fonts, GlyphsThatLeaveTheFileFailTheLoad) {
    GameDataBuilder bad;
    uint32_t record = FontRecord(bad, "fnt_bad", 0x20, 0, 1, 1, {{'a', 0, 0, 1, 1, 1, 0}});
    bad.Patch(record + 44, 0xFFFFFF00u);  // the glyph offset
    uint32_t length;
    uint32_t chunk = FontChunk(bad, {record}, &length);
    GameDataView v = bad.View();
    EXPECT_FALSE(FONT_Load(v, chunk, length));
    EXPECT_TRUE(v.Failed());
}

TEST_F(Fonts, DrawWritesSixVerticesPerGlyph) {
    CFontWq* f = LoadChunkFont({{'a', 2, 3, 5, 7, 6, 1}, {'b', 9, 3, 6, 9, 7, 0}});
    draw.markCorners = true;
    f->Draw(10, 20,
            U16("a\x01"
                "b")
                .data(),
            0x0000FF, 1.0f);  // \x01 has no glyph: skipped
    auto allocs = draw.Named("AllocVertices");
    ASSERT_EQ(allocs.size(), 2u);
    EXPECT_EQ(allocs[0]->a, 4);  // triangle list
    EXPECT_EQ(allocs[0]->b, page);
    EXPECT_EQ(allocs[0]->args, (std::vector<double>{24, 6}));
    std::vector<DrawVertex> v = draw.Vertices(0);
    ASSERT_EQ(v.size(), 6u);
    // left = 10 + 1 × 2, right = left + 5 × 2, top 20, bottom 27; corners TL TR BR BR BL TL.
    const float xs[] = {12, 22, 22, 22, 12, 12}, ys[] = {20, 20, 27, 27, 27, 20};
    const uint32_t marks[] = {0xFFFE0000u, 0xFFFE0001u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0001u, 0xFFFE0000u};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, xs[i]) << i;
        EXPECT_EQ(v[i].y, ys[i]) << i;
        EXPECT_EQ(v[i].z, 0.25f);
        EXPECT_EQ(v[i].colour, marks[i]) << i;
    }
    EXPECT_FLOAT_EQ(v[0].u, 102.0f / 256);
    EXPECT_FLOAT_EQ(v[1].u, 107.0f / 256);
    EXPECT_FLOAT_EQ(v[0].v, 53.0f / 128);
    EXPECT_FLOAT_EQ(v[2].v, 60.0f / 128);
    // The second glyph starts one scaled shift further on.
    EXPECT_EQ(draw.Vertices(1)[0].x, 10.0f + 6 * 2);

    // No room in the batch: drawing stops.
    draw.Clear();
    draw.refuseVertices = true;
    f->Draw(0, 0, U16("ab").data(), 0, 1);
    EXPECT_EQ(draw.Named("AllocVertices").size(), 1u);
}

TEST_F(Fonts, RotatedDrawTurnsThePen) {
    CFontWq* f = LoadChunkFont({{'a', 0, 0, 4, 8, 5, 0}});
    f->DrawTransformed(0, 0, U16("aa").data(), 1, 1, 90, 0xFFFFFF, 1);
    std::vector<DrawVertex> first = draw.Vertices(0), second = draw.Vertices(1);
    ASSERT_EQ(second.size(), 6u);
    // At 90 degrees the glyph's width runs up the screen and its height to the right.
    EXPECT_NEAR(first[1].x, 0.0f, 1e-5);
    EXPECT_NEAR(first[1].y, -4.0f, 1e-5);
    EXPECT_NEAR(first[4].x, 8.0f, 1e-5);
    EXPECT_NEAR(second[0].y, -5.0f, 1e-5);  // the pen moved up by the shift
    // A tiny angle is an unrotated draw with the given scales.
    draw.Clear();
    f->DrawTransformed(0, 0, U16("a").data(), 3, 1, 0.0005f, 0xFFFFFF, 1);
    EXPECT_EQ(draw.Vertices(0)[1].x, 12.0f);
}

TEST_F(Fonts, ColourDrawSpreadsTheGradientAcrossTheLine) {
    CFontWq* f = LoadChunkFont({{'a', 2, 3, 5, 7, 6, 1}, {'b', 9, 3, 6, 9, 7, 0}});
    f->DrawColour(10, 20, U16("ab").data(), 0x000000, 0x0000FF, 0x0000FF, 0x000000, 0.5f);
    auto calls = draw.Named("TextureDrawGeneral");
    ASSERT_EQ(calls.size(), 2u);
    // Glyph a: its rectangle at (x + offset, y), the font's scales, no angle.
    EXPECT_EQ(calls[0]->texture.entry, GameData_TexturePage(0));
    EXPECT_EQ(std::vector<double>(calls[0]->args.begin(), calls[0]->args.begin() + 9),
              (std::vector<double>{2, 3, 5, 7, 11, 20, 2, 1, 0}));
    // Corners: left at t = 0, right at 6 / 13 of the way.
    EXPECT_EQ(calls[0]->args[9], 0.0);     // top left
    EXPECT_EQ(calls[0]->args[10], 118.0);  // top right: 255 × 6 / 13
    EXPECT_EQ(calls[0]->args[11], 118.0);  // bottom right
    EXPECT_EQ(calls[0]->args[12], 0.0);    // bottom left
    EXPECT_EQ(calls[1]->args[4], 16.0);    // x moved by the unscaled shift
    EXPECT_EQ(calls[1]->args[9], 118.0);
    EXPECT_EQ(calls[1]->args[10], 255.0);
}

TEST_F(Fonts, SpriteFontsKeepOneCharacterPerFrame) {
    CFontWq f(3, "ABCDEFG", true, 1);
    ASSERT_EQ(f.GetGlyphCount(), 6);  // A to E and a space
    EXPECT_EQ(f.GetSpriteIndex(), 3);
    EXPECT_EQ(f.FindGlyph('F'), nullptr);
    // Frame j is drawn from j to 10: shift = 1 + 10 - j, offset = -j.
    EXPECT_EQ(f.FindGlyph('A')->shift, 11);
    EXPECT_EQ(f.FindGlyph('E')->shift, 7);
    EXPECT_EQ(f.FindGlyph('E')->offset, -4);
    EXPECT_EQ(f.FindGlyph('E')->width, 4);   // its frame
    EXPECT_EQ(f.FindGlyph(' ')->shift, 11);  // the widest
    EXPECT_EQ(f.GetFirst(), 32);
    EXPECT_EQ(f.GetLast(), 38);
    EXPECT_EQ(f.GetHeight(), 12);

    f.Draw(100, 5, U16("B B").data(), 0x00FF00, 0.5f);
    auto sprites = draw.Named("SpriteDraw");
    ASSERT_EQ(sprites.size(), 2u);  // spaces only move the pen
    EXPECT_EQ(sprites[0]->a, 3);
    EXPECT_EQ(sprites[0]->b, 1);
    EXPECT_EQ(sprites[0]->args[0], 99.0);  // 100 + offset -1
    EXPECT_EQ(sprites[1]->args[0], 100.0 + 10 + 11 - 1);

    CFontWq plain(3, "xy z", false, 0);  // has a space: none appended
    EXPECT_EQ(plain.GetGlyphCount(), 4);
    EXPECT_EQ(plain.FindGlyph('x')->shift, 10);
    CFontWq none(9, "abc", false, 0);  // no such sprite
    EXPECT_EQ(none.GetGlyphCount(), 0);
    none.Draw(0, 0, U16("abc").data(), 0, 1);
    EXPECT_EQ(draw.Named("SpriteDraw").size(), 2u);
}

TEST_F(Fonts, TableGrowsByFiveAndMapsSpriteFramesThroughTheCodeTable) {
    TraceCapture trace;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Font_Add("nofont.ttf", 12, false, false, 32, 127), i);
        EXPECT_EQ(Font_GetCapacity(), i < 5 ? 5 : 10);
    }
    EXPECT_EQ(Font_GetCount(), 6);
    EXPECT_STREQ(Font_GetName(5), "__newfont5");
    EXPECT_TRUE(trace.Has("FreeType :: unable to find font file nofont.ttf\n"));

    Font_Init();
    LoadChunkFont({{'a', 0, 0, 1, 1, 1, 0}});
    int32_t s = Font_AddSprite(4, 65, false, 0);
    EXPECT_EQ(s, 2);
    CFontWq* f = Font_Get(s);
    EXPECT_NE(f->FindGlyph('a'), nullptr);  // through the table: 65 -> a
    EXPECT_NE(f->FindGlyph('c'), nullptr);
    EXPECT_EQ(f->FindGlyph('A'), nullptr);
    EXPECT_TRUE(Font_ReplaceSprite(s, 4, 65, false, 0));
    f = Font_Get(s);
    EXPECT_NE(f->FindGlyph('A'), nullptr);  // the codes themselves
    EXPECT_EQ(f->FindGlyph('a'), nullptr);
    EXPECT_STREQ(Font_GetName(s), "__newfont2");  // the name stays
    // Codes past the table's 256 entries stand for themselves.
    int32_t far = Font_AddSprite(4, 300, false, 0);
    EXPECT_NE(Font_Get(far)->FindGlyph(301), nullptr);
    EXPECT_TRUE(Font_ReplaceSpriteExt(far, 4, "\xc3\xa9xy", false, 0));
    EXPECT_NE(Font_Get(far)->FindGlyph(0xE9), nullptr);
    EXPECT_FALSE(Font_ReplaceSprite(99, 4, 65, false, 0));
    EXPECT_TRUE(Font_Delete(s));
    EXPECT_FALSE(Font_Exists(s));
    EXPECT_STREQ(Font_GetName(s), "<undefined>");
}

TEST_F(Fonts, BuiltInFontIsMadeOnceFromItsSource) {
    EXPECT_EQ(Font_GetDefault(), nullptr);  // no source yet
    static std::vector<uint8_t> table(105 * 4, 0);
    const uint8_t first[] = {255, 2, 7, 13, 7, 2, 7, 13, 16, 2, 7, 13, 24, 2, 12, 13};
    std::copy(first, first + 16, table.begin());
    table[4 * 32 + 3] = 15;  // '@' a little taller
    Font_SetBuiltinSource({table.data(), [] { return Texture_Create(256, 128); }});
    CFontWq* f = Font_GetDefault();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Font_GetDefault(), f);
    EXPECT_STREQ(f->GetName(), "debug");
    EXPECT_EQ(f->GetSize(), 10);
    EXPECT_EQ(f->GetGlyphCount(), 105);
    EXPECT_EQ(f->GetBorder(), 0.5f);
    EXPECT_EQ(f->GetHeight(), 15);
    EXPECT_EQ(f->FindGlyph(' ')->x, 255);
    EXPECT_EQ(f->FindGlyph('#')->shift, 12);
    EXPECT_EQ(f->FindGlyph(136)->character, 136);
    EXPECT_GT(f->GetTexture(), 16384);
    // The border widens the quad and its texture rectangle by half a pixel each way.
    f->Draw(0, 0, U16("!").data(), 0xFFFFFF, 1);
    std::vector<DrawVertex> v = draw.Vertices(0);
    EXPECT_EQ(v[0].x, -0.5f);
    EXPECT_EQ(v[1].x, 7.5f);
    EXPECT_FLOAT_EQ(v[0].u, 6.5f / 256);
    EXPECT_FLOAT_EQ(v[0].v, 1.5f / 128);
}

TEST(FontText, LineListsAndLengths) {
    uint16_t a[] = {'h', 'i', 0}, b[] = {0};
    EXPECT_EQ(UTF16_Length(a), 2);
    EXPECT_EQ(UTF16_Length(b), 0);
    EXPECT_EQ(UTF16_Length(nullptr), 0);
    TStringList list;
    list.Add(a);
    list.Add(b);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(list.head->text, a);
    EXPECT_EQ(list.head->next, list.tail);
    list.Clear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head, nullptr);
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

// The default font of these tests: every character 10 pixels wide and 16 high, except "i" (5).
uint8_t g_glyphs[105 * 4];

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        for (int i = 0; i < 105; ++i) {
            uint8_t* row = g_glyphs + 4 * i;
            row[0] = static_cast<uint8_t>((i % 16) * 16);
            row[1] = static_cast<uint8_t>((i / 16) * 16);
            row[2] = (32 + i == 'i') ? 5 : 10;
            row[3] = 16;
        }
        Font_SetBuiltinGlyphs(g_glyphs);
        Draw_Set(&draw);
    }
    void TearDown() override { Runtime_ResetAll(); }

    static std::vector<std::u16string> Lines(const std::string& text, int32_t maxWidth) {
        std::string copy = text;
        TStringList list;
        GR_Text_SplitLines(copy.data(), maxWidth, &list);
        std::vector<std::u16string> out;
        for (TStringNode* n = list.head; n; n = n->next)
            out.emplace_back(reinterpret_cast<const char16_t*>(n->text));
        EXPECT_EQ(static_cast<size_t>(list.count), out.size());
        return out;
    }
    static int32_t Height(const std::string& text, int32_t separation, int32_t maxWidth = -1) {
        std::string copy = text;
        return GR_Text_Height(copy.data(), separation, maxWidth);
    }
    static int32_t Width(const std::string& text, int32_t maxWidth = -1) {
        std::string copy = text;
        return GR_Text_Width(copy.data(), 0, maxWidth);
    }
    // The top-left corner of every glyph drawn, in order (the built-in font's quads reach half a
    // pixel past the glyph).
    std::vector<std::pair<float, float>> GlyphCorners() const {
        std::vector<std::pair<float, float>> out;
        std::vector<DrawVertex> v = draw.AllVertices();
        for (size_t i = 0; i + 5 < v.size(); i += 6)
            out.emplace_back(v[i].x + 0.5f, v[i].y + 0.5f);
        return out;
    }

    RecordingDraw draw;
};

}  // namespace

TEST_F(TextTest, ExplicitBreaks) {
    const struct {
        const char* text;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"ab#cd", {u"ab", u"cd"}},
        {"ab\\#cd", {u"ab#cd"}},
        {"ab\r\n", {u"ab"}},
        {"a\r\nb", {u"a", u"b"}},
        {"a\n\rb", {u"a", u"b"}},
        {"a\r\rb", {u"a", u"", u"b"}},
        {"a\nb", {u"a", u"b"}},
        {"#", {u""}},
        {"", {}},
        {"\xC3\xA9t\xC3\xA9", {u"\u00E9t\u00E9"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text, -1), c.lines) << c.text;
}

TEST_F(TextTest, WrappingAtAWidth) {
    const struct {
        const char* text;
        int32_t width;
        std::vector<std::u16string> lines;
    } cases[] = {
        // The first word, the space and one more letter fit: the break goes back to the space.
        {"hello world", 70, {u"hello", u"world"}},
        // One word wider than the line is cut at the last letter that fits.
        {"abcdefghkl", 35, {u"abc", u"def", u"ghk", u"l"}},
        // Leading spaces stay, spaces before a break go.
        {"  ab", 1000, {u"  ab"}},
        {"ab   cd", 40, {u"ab", u"cd"}},
        {"ab    cd", 40, {u"ab", u" cd"}},
        // Only CR breaks: LF is measured like any character.
        {"a#b", 1000, {u"a", u"b"}},
        {"a\nb", 1000, {u"a\nb"}},
        // Narrower than the first character: the text ends there.
        {"abc", 5, {}},
        {"ab#cdefgh", 25, {u"ab", u"cd", u"ef", u"gh"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lines(c.text, c.width), c.lines) << c.text << " at " << c.width;
}

TEST_F(TextTest, Measures) {
    EXPECT_EQ(Width("ab#cde"), 30);
    EXPECT_EQ(Width("iii"), 15);
    EXPECT_EQ(Width("abcdef", 35), 30);
    EXPECT_EQ(Height("", 100), 0);
    EXPECT_EQ(Height("x", 100), 16);  // one line: the line height whatever the separation
    EXPECT_EQ(Height("a#b#c", -1), 48);
    EXPECT_EQ(Height("a#b", 20), 36);
    EXPECT_EQ(Height("abcdef", 20, 35), 36);
    EXPECT_EQ(GR_Text_Width(nullptr, 0, -1), 0);
}

TEST_F(TextTest, PlainDrawsAlignInWholePixels) {
    GR_Draw_SetColour(0x0000FF);
    GR_Draw_SetAlpha(0.5f);
    GR_Text_SetHAlign(1);
    GR_Text_SetVAlign(1);
    std::string text = "iii#a##b";  // a 15-pixel line, a 10-pixel line, an empty line, "b"
    GR_Text_Draw(100, 200, text.data(), 20, -1);
    std::vector<std::pair<float, float>> corners = GlyphCorners();
    ASSERT_EQ(corners.size(), 5u);
    // Four lines of 20: the block moves up by 40; a 15-pixel line by -(15 / 2) = -7.
    EXPECT_FLOAT_EQ(corners[0].first, 93);
    EXPECT_FLOAT_EQ(corners[0].second, 160);
    EXPECT_FLOAT_EQ(corners[3].first, 95);
    EXPECT_FLOAT_EQ(corners[3].second, 180);
    // The empty line still moves the next one down.
    EXPECT_FLOAT_EQ(corners[4].second, 220);
    EXPECT_EQ(draw.AllVertices()[0].colour, 0x7FFF0000u);

    // Right and bottom alignment; alignments out of range count as 0.
    draw.Clear();
    GR_Text_SetHAlign(2);
    GR_Text_SetVAlign(2);
    text = "ab";
    GR_Text_Draw(100, 200, text.data(), -1, -1);
    corners = GlyphCorners();
    ASSERT_EQ(corners.size(), 2u);
    EXPECT_FLOAT_EQ(corners[0].first, 80);
    EXPECT_FLOAT_EQ(corners[0].second, 184);
    GR_Text_SetHAlign(5);
    GR_Text_SetVAlign(-1);
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
    EXPECT_EQ(GR_Text_GetVAlign(), 0);
}

TEST_F(TextTest, TransformedDrawsStepAlongTheTurnedLines) {
    GR_Text_SetHAlign(1);
    std::string text = "iii#a";
    // Unturned at scale 2: the centre offset is -15 x 2 x 0.5 = -15; lines step by 2 x 16.
    GR_Text_DrawTransformed(100, 200, text.data(), -1, -1, 2, 2, 0);
    std::vector<std::pair<float, float>> corners = GlyphCorners();
    ASSERT_EQ(corners.size(), 4u);
    EXPECT_FLOAT_EQ(corners[0].first, 85);
    EXPECT_FLOAT_EQ(corners[0].second, 200);
    EXPECT_FLOAT_EQ(corners[3].first, 90);
    EXPECT_FLOAT_EQ(corners[3].second, 232);

    // A quarter turn: the next line lies to the right, and "centre" moves the line down the screen.
    draw.Clear();
    GR_Text_SetHAlign(0);
    GR_Text_SetVAlign(2);
    text = "a#b";
    GR_Text_DrawTransformed(100, 200, text.data(), 10, -1, 1, 1, 90);
    std::vector<DrawVertex> v = draw.AllVertices();
    ASSERT_EQ(v.size(), 12u);
    // Bottom: back by two steps of (10, 0); glyph quads start half a pixel up and left of the pen.
    EXPECT_NEAR(v[0].x, 80 - 0.5f, 1e-3f);
    EXPECT_NEAR(v[0].y, 200 - 0.5f, 1e-3f);
    EXPECT_NEAR(v[6].x, 90 - 0.5f, 1e-3f);
}

TEST_F(TextTest, ColourDrawsPassTheirCornersToTheFont) {
    RecordingDraw calls;
    Draw_Set(&calls);
    GR_Text_SetHAlign(1);
    std::string text = "iii";
    GR_Text_DrawColour(100, 0, text.data(), -1, -1, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0.25f);
    std::vector<const RecordingDraw::Call*> glyphs = calls.Named("TextureDrawGeneral");
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(static_cast<float>(glyphs[0]->args[4]), 93);      // x, centred by -7
    EXPECT_DOUBLE_EQ(glyphs[0]->args[13], 0.25);                      // alpha
    EXPECT_EQ(static_cast<uint32_t>(glyphs[0]->args[9]), 0x0000FFu);  // the first glyph starts at colour 1
}

TEST_F(TextTest, FontSelection) {
    EXPECT_FALSE(GR_Text_SetFont(7));  // no such font: the default font
    EXPECT_EQ(GR_Text_GetFont(), -1);
    ASSERT_NE(GR_Text_CurrentFont(), nullptr);
    EXPECT_EQ(GR_Text_CurrentFont(), Font_GetDefault());
    // Without a default font nothing is drawn or measured.
    GR_Text_Shutdown();
    Font_SetBuiltinGlyphs(nullptr);
    std::string text = "abc";
    GR_Text_Draw(0, 0, text.data(), -1, -1);
    EXPECT_TRUE(draw.calls.empty());
    EXPECT_EQ(Width("abc"), 0);
}

TEST_F(TextTest, TextBuiltinsDrawTheTextFormOfAnyValue) {
    const struct {
        BuiltinArg value;
        size_t glyphs;
    } cases[] = {{12, 2}, {0.5, 4}, {1.0 / 3.0, 4}, {"a#b", 2}};
    for (const auto& c : cases) {
        draw.Clear();
        ScriptValue result = CallDrawBuiltin("draw_text", {0, 0, c.value});
        EXPECT_TRUE(result.Is(ValueKind::Undefined));
        EXPECT_EQ(draw.AllVertices().size(), c.glyphs * 6);
    }
    EXPECT_EQ(CallDrawBuiltin("string_height", {"a"}).real, 16.0);
    EXPECT_EQ(CallDrawBuiltin("string_width_ext", {"abcdef", -1, 35}).real, 30.0);
    CallDrawBuiltin("draw_set_halign", {5});
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
}

TEST_F(TextTest, ExtWithoutLimitsDrawsAsPlainAndOtherAlignmentsAreLeftAndTop) {
    CallDrawBuiltin("draw_set_halign", {1});
    CallDrawBuiltin("draw_set_valign", {2});
    draw.Clear();
    CallDrawBuiltin("draw_text", {7, 9, "ab#cd"});
    std::vector<DrawVertex> plain = draw.AllVertices();
    draw.Clear();
    CallDrawBuiltin("draw_text_ext", {7, 9, "ab#cd", -1, -1});
    std::vector<DrawVertex> ext = draw.AllVertices();
    ASSERT_EQ(ext.size(), plain.size());
    ASSERT_FALSE(plain.empty());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(ext[i].x, plain[i].x) << i;
        EXPECT_EQ(ext[i].y, plain[i].y) << i;
    }
    CallDrawBuiltin("draw_set_valign", {-1});
    EXPECT_EQ(GR_Text_GetVAlign(), 0);
    draw_set_halign_direct(2);
    EXPECT_EQ(GR_Text_GetHAlign(), 2);
    draw_set_valign_direct(3);
    EXPECT_EQ(GR_Text_GetVAlign(), 0);
    CallDrawBuiltin("draw_set_font", {-1});
    EXPECT_EQ(GR_Text_CurrentFont(), Font_GetDefault());
}

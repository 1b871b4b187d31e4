// The highscore, splash, clipboard, title and priority members, and draw_highscore's rows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/Function/Function_Libraries.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/IO/IO_Highscore.h"
#include "Files/Variable/Variable_Builtin.h"
#include "runner/IO/BuiltinCall.h"
#include "runner/IO/InputFixture.h"

namespace {

using testsupport::Val;

// Every glyph of the built-in font 10 x 16 pixels.
uint8_t g_glyphs[105 * 4];

class Interaction : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        Function_RegisterLibraries();
    }
};

TEST_F(Interaction, DrawHighscorePutsTheRowsOneTenthOfTheBoxApart) {
    for (int i = 0; i < 105; ++i) {
        uint8_t* row = g_glyphs + 4 * i;
        row[0] = static_cast<uint8_t>((i % 16) * 16);
        row[1] = static_cast<uint8_t>((i / 16) * 16);
        row[2] = 10;
        row[3] = 16;
    }
    Font_SetBuiltinGlyphs(g_glyphs);
    RecordingDraw draw;
    Draw_Set(&draw);
    Highscore_Add("ab", 1234);
    CallBuiltin("draw_highscore", {0, 0, 200, 105});
    std::set<int> rows;
    std::set<int> scoreColumns;
    const std::vector<DrawVertex> v = draw.AllVertices();
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
        rows.insert(static_cast<int>(v[i].y + 0.5f));
        if (v[i].y + 0.5f < 1) scoreColumns.insert(static_cast<int>(v[i].x + 0.5f));
    }
    EXPECT_EQ(rows, (std::set<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    // Row 1: "ab" from x 0, "1234" ending at x 200 (4 glyphs of 10).
    EXPECT_EQ(scoreColumns, (std::set<int>{0, 10, 160, 170, 180, 190}));
    Draw_Set(nullptr);
}

TEST_F(Interaction, HighscoreMembersReadAndSetTheTable) {
    CallBuiltin("highscore_set_strings", {"Best", "-", "bye"});
    CallBuiltin("highscore_clear");
    EXPECT_EQ(CallBuiltin("highscore_name", {1}).text(), "-");
    EXPECT_EQ(CallBuiltin("highscore_value", {10}).real(), 0);
    CallBuiltin("highscore_add", {"p", 9.7});
    EXPECT_EQ(CallBuiltin("highscore_value", {1}).real(), 9) << "the score is read as an integer";
    Score = 42;
    CallBuiltin("highscore_add_current");
    EXPECT_EQ(CallBuiltin("highscore_name", {1}).text(), "DEFAULT");
    EXPECT_EQ(CallBuiltin("highscore_name", {0}).text(), "");
    EXPECT_EQ(CallBuiltin("highscore_value", {11}).real(), 0);

    CallBuiltin("highscore_set_font", {"Sans", 14, 0});
    CallBuiltin("highscore_set_font", {});
    EXPECT_EQ(Highscores.fontName, "Sans") << "a missing name changes nothing";
    EXPECT_EQ(Highscores.fontSize, 14);
}

TEST_F(Interaction, SplashesShowNothingAndDropTheInput) {
    Send(WindowMessage_Make(WM_CHAR, 'k', 1));
    IO_Update();
    ASSERT_EQ(IO_GetKeyboardString(), std::string("k"));
    CallBuiltin("splash_show_image", {"any.png", 10});
    EXPECT_EQ(IO_GetKeyboardString(), std::string(""));
    CallBuiltin("show_text", {"t.txt", 1, 0x123456, 5});
    EXPECT_TRUE(Splash.fullscreen);
    EXPECT_FALSE(Splash.main);
    EXPECT_EQ(Splash.colour, 0x123456);
    CallBuiltin("splash_set_caption", {"Intro"});
    EXPECT_EQ(Splash.caption, "Intro");
}

TEST_F(Interaction, TheClipboardKeepsUTF8AndAnEmptyTextEmptiesIt) {
    CallBuiltin("clipboard_set_text", {"Grüße 世界"});
    EXPECT_EQ(CallBuiltin("clipboard_has_text").real(), 1);
    EXPECT_EQ(CallBuiltin("clipboard_get_text").text(), "Grüße 世界");
    CallBuiltin("clipboard_set_text", {""});
    EXPECT_EQ(CallBuiltin("clipboard_has_text").real(), 0);
    EXPECT_EQ(CallBuiltin("clipboard_get_text").kind(), ValueKind::String);
    EXPECT_EQ(CallBuiltin("clipboard_set_text").real(), 0) << "no text given";
}

TEST_F(Interaction, TheApplicationTitlePassesOnlyValidUTF8) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Plain", "Plain"},
        {"K\xC3\xA4se", "K\xC3\xA4se"},
        {"bad\xFF" "byte", "bad\xEF\xBF\xBD" "byte"},
        {"cut\xE4\xB8", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"over\xC0\xAF", "over\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& c : cases) {
        CallBuiltin("set_application_title", {c.in});
        EXPECT_EQ(platform.caption, c.out) << c.in;
    }
}

TEST_F(Interaction, PrioritiesMapToNiceValuesNeverRealTime) {
    const struct {
        int32_t priority;
        int nice;
    } cases[] = {{-3, 19}, {-2, 10}, {-1, 5}, {0, 0}, {1, -5}, {2, -10}, {3, -15}, {7, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Priority_NiceFor(c.priority), c.nice) << c.priority;
    EXPECT_EQ(CallBuiltin("window_handle").kind(), ValueKind::Pointer);
}

}  // namespace

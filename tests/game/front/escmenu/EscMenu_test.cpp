// The Escape menu: opening and closing over the match, the slide-in and the highlight, what it
// draws, and what a left press does on each kind of page.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Object/Object_Instance.h"
#include "game/front/escmenu/EscMenuFixture.h"

using namespace wq;

namespace escmenu_test {
namespace {

using EscMenu = EscMenuTest;

TEST_F(EscMenu, EscapeOpensTheMainPagePausedAndEscapeThereClosesIt) {
    Slot(console, bv::view_visible, 1) = 1;
    Slot(console, bv::view_visible, 2) = 1;
    CInstance* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Page(iv::menu_1),
              (std::vector<std::string>{"1. Resume", "2. Options", "3. Save", "4. Load", "5. Cheat Menu",
                                        "6. Editor Mode: False", "7. Quit"}));
    EXPECT_TRUE(Showing(iv::menu_1));
    EXPECT_EQ(Real(ctrl, iv::paused), 1);
    EXPECT_EQ(View(1), 0);
    EXPECT_EQ(View(2), 0);
    // The graphics page already shows the settings, not the placeholders.
    EXPECT_EQ(Page(iv::menu_5)[1], "2. Screen Mode: Fullscreen");

    // Escape on another page goes to the main page; on the main page it closes.
    RecordCalls({"audio_play_sound"});
    Var(menu, iv::submenu) = Var(menu, iv::graphic_1).Get();
    Perform(menu, EVENT_KEYPRESS, 27);
    EXPECT_TRUE(Showing(iv::menu_1));
    Perform(menu, EVENT_KEYPRESS, 27);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 2u);
    EXPECT_EQ(Real(ctrl, iv::paused), 0);
    EXPECT_EQ(View(1), 1);
    EXPECT_EQ(View(2), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EscMenu, InEditorModeOpeningAndClosingLeaveTheMatchAloneAndOverTheConsoleNothingOpens) {
    Slot(console, bv::visible) = 1;
    EXPECT_EQ(Open(), nullptr);
    Slot(console, bv::visible) = 0;

    Var(ctrl, iv::editing) = 1;
    Var(ctrl, iv::paused) = 0;
    Slot(console, bv::view_visible, 1) = 0;
    Slot(console, bv::view_visible, 2) = 1;
    CInstance* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Page(iv::menu_1)[5], "6. Editor Mode: True");
    EXPECT_EQ(Real(ctrl, iv::paused), 0);
    Perform(menu, EVENT_KEYPRESS, 27);
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(Real(ctrl, iv::paused), 0);
    EXPECT_EQ(View(1), 0);
    EXPECT_EQ(View(2), 1);
}

TEST_F(EscMenu, TheTextsSlideInOver64StepsAndFadeInOver20) {
    CInstance* menu = Open();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Real(menu, iv::menu_x), 64);
    EXPECT_EQ(Slot(menu, bv::alarm, 0).Real(), 1);
    for (int run = 1; run <= 64; ++run) {
        ASSERT_EQ(Slot(menu, bv::alarm, 0).Real(), 1) << run;
        Slot(menu, bv::alarm, 0) = -1;
        Perform(menu, EVENT_ALARM, 0);
        if (run < 64) {
            EXPECT_GT(Real(menu, iv::menu_x), 0) << run;
        }
        if (run == 19) {
            EXPECT_LT(Real(menu, iv::menu_alpha), 1);
        }
        if (run >= 20) {
            EXPECT_NEAR(Real(menu, iv::menu_alpha), 1, 1e-9) << run;
        }
    }
    EXPECT_EQ(Real(menu, iv::menu_x), 0);
    // One more run ends the chain.
    Slot(menu, bv::alarm, 0) = -1;
    Perform(menu, EVENT_ALARM, 0);
    EXPECT_EQ(Slot(menu, bv::alarm, 0).Real(), -1);
}

TEST_F(EscMenu, ANewRowRestartsTheHighlightWhichRisesByAStepAndTheLinesBetweenRowsHoldIt) {
    CInstance* menu = Open();
    ASSERT_NE(menu, nullptr);
    PointAt(100, 64 + 64 * 2);
    Perform(menu, EVENT_STEP, 0);
    EXPECT_EQ(Real(menu, iv::menu_highlight), 2);
    for (int i = 0; i < 3; ++i)
        Perform(menu, EVENT_STEP, 0);
    EXPECT_NEAR(Real(menu, iv::highlight_alpha), 0.15, 1e-9);
    PointAt(100, 64 + 64 * 3);
    Perform(menu, EVENT_STEP, 0);
    EXPECT_EQ(Real(menu, iv::menu_highlight), 3);
    EXPECT_EQ(Real(menu, iv::highlight_alpha), 0);
    Perform(menu, EVENT_STEP, 0);
    EXPECT_NEAR(Real(menu, iv::highlight_alpha), 0.05, 1e-9);
    // On the line between rows 3 and 4, and right of the column: row 3 stays.
    for (double x : {100.0, 640.0}) {
        PointAt(x, x == 100 ? 288 : 64 + 64 * 5);
        Perform(menu, EVENT_STEP, 0);
        EXPECT_EQ(Real(menu, iv::menu_highlight), 3);
    }
}

TEST_F(EscMenu, TheDrawFadesThePanelPlacesTheRowsAndLeavesTheSmallFontOpaque) {
    CInstance* menu = Open();
    ASSERT_NE(menu, nullptr);
    Var(menu, iv::submenu) = Var(menu, iv::sound_1).Get();  // 12 rows
    Var(menu, iv::menu_highlight) = 40;                     // past the last row: no band
    RecordCalls({"draw_set_alpha", "draw_line", "draw_text", "draw_set_font"});
    Perform(menu, EVENT_DRAW, 0);
    const std::vector<std::string> alphas = CallsOf("draw_set_alpha"), lines = CallsOf("draw_line");
    ASSERT_GE(alphas.size(), 640u);
    EXPECT_EQ(alphas[0], "1");
    EXPECT_EQ(alphas[639], "0.0015625");
    EXPECT_EQ(lines.size(), 640u);
    EXPECT_EQ(lines[639], "639 0 639 1080");
    const std::vector<std::string> texts = CallsOf("draw_text");
    ASSERT_EQ(texts.size(), 12u * 9);
    EXPECT_EQ(texts.back(), "-32 768 12. Back");  // not slid in yet: 32 - 64
    EXPECT_EQ(CallsOf("draw_set_font").back(), std::to_string(font::font_test_1));
    EXPECT_EQ(alphas.back(), "1");
}

TEST_F(EscMenu, TheHighlightedRowGetsAWhiteBandThatStartsAtHalfAlpha) {
    CInstance* menu = Open();
    ASSERT_NE(menu, nullptr);
    Var(menu, iv::menu_highlight) = 1;
    Var(menu, iv::highlight_alpha) = 0;
    RecordCalls({"draw_line", "draw_set_alpha"});
    Perform(menu, EVENT_DRAW, 0);
    const std::vector<std::string> lines = CallsOf("draw_line"), alphas = CallsOf("draw_set_alpha");
    ASSERT_EQ(lines.size(), 1280u);
    EXPECT_EQ(lines[640], "0 96 0 160");
    EXPECT_EQ(alphas[643], "0.5");  // panel 640, reset 1, row 0 twice; then the band
}

}  // namespace
}  // namespace escmenu_test

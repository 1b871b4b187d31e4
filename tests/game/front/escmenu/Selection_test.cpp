// What a left press does in the Escape menu: where it counts, that one press acts once, and the
// items of the main, cheat, graphics, sound and game pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_PendingRoom.h"
#include "game/front/escmenu/EscMenuFixture.h"

using namespace wq;

namespace escmenu_test {
namespace {

class EscMenuSelection : public EscMenuTest {
protected:
    void SetUp() override {
        EscMenuTest::SetUp();
        menu = Open();
        ASSERT_NE(menu, nullptr);
        RecordCalls({"audio_play_sound", "window_set_size", "file_text_open_write", "ds_list_replace"});
    }
    // The position of the first recorded call of the built-in, or -1.
    int First(const std::string& name) const {
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].rfind(name, 0) == 0) return static_cast<int>(i);
        return -1;
    }
    CInstance* menu = nullptr;
};

TEST_F(EscMenuSelection, APressCountsOnlyInsideTheColumnOfThePageOnShow) {
    struct Case {
        const char* what;
        InstanceVar page;
        int row;
        double x, y;
        bool acts;
    };
    const Case cases[] = {
        {"at the view's left edge", iv::menu_1, 6, 0, 400, false},
        {"at the column's right end", iv::menu_1, 6, 640, 400, false},
        {"on the column's top", iv::menu_1, 6, 100, 32, false},
        {"just inside the main page's end", iv::menu_1, 6, 100, 479, true},
        {"on the main page's end", iv::menu_1, 6, 100, 480, false},
        {"just inside the resolution page's end", iv::graphic_1, 9, 100, 671, true},
        {"on the resolution page's end", iv::graphic_1, 9, 100, 672, false},
        {"a row past the page's last", iv::menu_4, 5, 100, 100, false},
    };
    for (const Case& c : cases) {
        calls.clear();
        Highlight(c.page, c.row);
        PointAt(c.x, c.y);
        Press();
        EXPECT_EQ(!CallsOf("audio_play_sound").empty(), c.acts) << c.what;
        EXPECT_EQ(Showing(c.page), !c.acts) << c.what;
        EXPECT_EQ(Real(menu, iv::click_once), c.acts ? 1 : 0) << c.what;
    }
}

TEST_F(EscMenuSelection, OnePressActsOnceAndThePageItShowsWaits) {
    Choose(iv::menu_1, 1);  // "2. Options": row 1 of the options page would open the sound page
    EXPECT_TRUE(Showing(iv::menu_2));
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 1u);
    Choose(iv::menu_6, 0);  // the master volume page opens; its row 0 stores nothing
    EXPECT_TRUE(Showing(iv::sound_1));
    EXPECT_EQ(Real(console, iv::s_master), 0.7);
    // The keyboard page: only its Back acts.
    calls.clear();
    Choose(iv::menu_7, 0);
    EXPECT_TRUE(Showing(iv::menu_7));
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());
    Choose(iv::menu_7, 2);
    EXPECT_TRUE(Showing(iv::menu_2));
}

TEST_F(EscMenuSelection, GodModeTurnsOverWithItsLabelAndAnOddFlagReadsAsTrue) {
    Choose(iv::menu_3, 0);
    EXPECT_EQ(Real(ctrl, iv::cheat_god), 1);
    EXPECT_EQ(Page(iv::menu_3)[0], "1. God Mode: True");
    Choose(iv::menu_3, 0);
    EXPECT_EQ(Real(ctrl, iv::cheat_god), 0);
    EXPECT_EQ(Page(iv::menu_3)[0], "1. God Mode: False");
    Var(ctrl, iv::cheat_del) = 2;
    Choose(iv::menu_3, 1);
    EXPECT_EQ(Real(ctrl, iv::cheat_del), 0);
    EXPECT_EQ(Page(iv::menu_3)[1], "2. DEL Destroy: False");
    EXPECT_TRUE(Showing(iv::menu_3));
}

TEST_F(EscMenuSelection, AResolutionIsStoredAppliedSavedAndShownInThatOrder) {
    Slot(console, iv::g_res_width) = 1280;
    Slot(console, iv::g_res_height) = 720;
    Choose(iv::graphic_1, 3);
    EXPECT_EQ(Real(console, iv::g_res_width), 1920);
    EXPECT_EQ(Real(console, iv::g_res_height), 1080);
    EXPECT_EQ(CallsOf("window_set_size"), std::vector<std::string>{"1920 1080"});
    const int window = First("window_set_size"), file = First("file_text_open_write"),
              labels = First("ds_list_replace"), click = First("audio_play_sound");
    EXPECT_TRUE(window >= 0 && window < file && file < labels && labels < click)
        << window << " " << file << " " << labels << " " << click;
    EXPECT_EQ(Page(iv::menu_5)[0], "1. Resolution: 1920x1080");
    EXPECT_TRUE(Showing(iv::menu_5));
}

TEST_F(EscMenuSelection, TheSettingPagesStoreTheirValueAndOnlyTheWindowPagesResetTheWindow) {
    struct Case {
        InstanceVar page;
        int row;
        InstanceVar setting;
        double value;
        bool window;
        InstanceVar parent;
    };
    const Case cases[] = {
        {iv::graphic_2, 0, iv::g_screen, 0, true, iv::menu_5},
        {iv::graphic_3, 2, iv::g_tree, 2, false, iv::menu_5},
        {iv::graphic_4, 0, iv::g_particle, 0, false, iv::menu_5},
        {iv::graphic_5, 1, iv::g_outline, 0, false, iv::menu_5},
        {iv::graphic_6, 3, iv::g_aa, 8, true, iv::menu_5},
        {iv::graphic_7, 0, iv::g_vs, 1, true, iv::menu_5},
        {iv::sound_3, 4, iv::s_voice, 0.4, false, iv::menu_6},
        {iv::sound_6, 0, iv::s_ui, 0, false, iv::menu_6},
        {iv::game_1, 1, iv::o_linedraw, 0, false, iv::menu_8},
    };
    for (const Case& c : cases) {
        calls.clear();
        Choose(c.page, c.row);
        EXPECT_EQ(Real(console, c.setting), c.value) << c.row;
        EXPECT_EQ(CallsOf("window_set_size").size(), c.window ? 1u : 0u) << c.row;
        EXPECT_EQ(CallsOf("file_text_open_write").size(), 1u) << c.row;
        EXPECT_TRUE(Showing(c.parent)) << c.row;
    }
    EXPECT_EQ(Page(iv::menu_6)[2], "3. Voice volume: 40%");
    EXPECT_EQ(Page(iv::menu_8)[0], "1. Draw command lines: Disabled");
    EXPECT_EQ(Real(ctrl, iv::line_state), 0);
    EXPECT_EQ(Page(iv::menu_5)[6], "7. Verticle Sync: Enabled");
}

TEST_F(EscMenuSelection, BackStoresAndWritesNothing) {
    for (InstanceVar page : {iv::sound_2, iv::graphic_1, iv::game_2}) {
        calls.clear();
        const int back = static_cast<int>(Page(page).size()) - 1;
        Choose(page, back);
        EXPECT_TRUE(CallsOf("file_text_open_write").empty());
        EXPECT_EQ(CallsOf("audio_play_sound").size(), 1u);
    }
    EXPECT_EQ(Real(console, iv::s_soundtrack), 0.7);
    EXPECT_TRUE(Showing(iv::menu_8));
}

TEST_F(EscMenuSelection, SpriteShadingReachesEveryUnit) {
    std::vector<CInstance*> units;
    for (int side : {1, 2})
        units.push_back(Place({.x = 400.0 + 64 * side, .y = 400, .side = side}));
    Choose(iv::game_2, 1);
    EXPECT_EQ(Real(console, iv::o_team), 1);
    for (CInstance* unit : units)
        EXPECT_EQ(Real(unit, iv::colour_me), 1);
    EXPECT_EQ(Page(iv::menu_8)[1], "2.Team colouring: Sprite Shading");
}

TEST_F(EscMenuSelection, KillEverythingTakesEverySideEvenWhilePausedAndTheQuitPageLeaves) {
    std::vector<int32_t> units;
    for (int side : {1, 2, 3})
        units.push_back(Place({.x = 400.0 + 64 * side, .y = 400, .side = side})->id);
    Perform(ctrl, EVENT_OTHER, 25);  // frozen by the menu's pause: deactivated, with still copies
    ASSERT_EQ(IdsOf(obj::test_f).size(), 3u);
    Choose(iv::menu_3, 2);
    for (int32_t id : units) {
        CInstance* unit = Instance_FindById(id);
        EXPECT_TRUE(unit == nullptr || unit->marked) << id;
    }

    Choose(iv::menu_4, 0);
    EXPECT_EQ(PendingRoom, room::main);
}

TEST_F(EscMenuSelection, InANetworkedMatchTheCheatsAndTheEditorItemOnlyClick) {
    Slot(console, iv::exp_players) = 2;
    Var(ctrl, iv::paused) = 0;
    Perform(ctrl, EVENT_OTHER, 25);
    Place({.x = 400, .y = 400, .side = 2});
    Choose(iv::menu_3, 2);  // Kill Everything
    EXPECT_EQ(IdsOf(obj::test_u).size(), 1u);
    Choose(iv::menu_3, 0);  // God Mode
    EXPECT_EQ(Real(ctrl, iv::cheat_god), 0);
    Choose(iv::menu_1, 5);  // Editor Mode
    EXPECT_EQ(Real(ctrl, iv::editing), 0);
    EXPECT_EQ(Page(iv::menu_1)[5], "6. Editor Mode: False");
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 3u);
}

}  // namespace
}  // namespace escmenu_test

namespace escmenu_test {
namespace {

TEST_F(EscMenuSelection, LoadReopensTheEditedMapWhenItsNameIsPlain) {
    Choose(iv::menu_1, 3);  // no editor: only the click
    EXPECT_LT(PendingRoom, 0);
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 1u);

    CInstance* editor = Make(obj::editor_ui);
    Var(editor, iv::input_name_sub) = "../escape";
    Choose(iv::menu_1, 3);
    EXPECT_LT(PendingRoom, 0);
    EXPECT_TRUE(trace.Has("refused") || message.Has("refused"));

    Var(editor, iv::input_name_sub) = "m012";
    Choose(iv::menu_1, 3);
    EXPECT_EQ(PendingRoom, room::offline);
    EXPECT_STREQ(Var(console, iv::load_map).Get().Text(), "m012");
    EXPECT_EQ(Real(console, iv::mem_ed), 1);
    EXPECT_EQ(Real(console, iv::mem_pos), 1);
}

}  // namespace
}  // namespace escmenu_test

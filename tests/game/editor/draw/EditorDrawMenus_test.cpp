// editor_ui's draw event: the menu bar and its drop-downs (steps 7), the file dialogs (8 to 11)
// and the selection's context menu (14).
#include <gtest/gtest.h>

#include <string>

#include "Files/Graphics/Graphics_Primitives.h"
#include "game/editor/draw/EditorDrawFixture.h"

using namespace wq;

namespace editor_test {
namespace {

std::string N(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.10g", v);
    return t;
}

class EditorDrawMenus : public EditorDrawTest {
protected:
    void SetUp() override {
        EditorDrawTest::SetUp();
        Call(fn::draw_set_font, {font::font_test_1});
    }
    static double Width(const char* text) { return Call(fn::string_width, {text}).Real(); }
    void Open(int menu, const char* before) {
        Set(iv::top_x_select, menu);
        Set(iv::top_x_length, 260 + Width(before));
    }
    // What the menu section drew: everything from the bar on.
    Dump Menu() const {
        const Dump all = Lines();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].find("\"File    Edit") != std::string::npos) return Dump(all.begin() + i, all.end());
        return {};
    }
    static constexpr const char* kBar =
        "glow 260 16 \"File    Edit    Rules    Options    View    Help\" c16777215 a1 h0 v1";
};

TEST_F(EditorDrawMenus, NoOpenMenuDrawsTheBarAlone) {
    Set(iv::find_length, 33);
    Set(iv::top_y_select, 2);
    for (double menu : {-1.0, 6.0, 7.5, -1.5}) {
        Set(iv::top_x_select, menu);
        Call(fn::draw_set_alpha, {0.3});
        DrawEditor();
        EXPECT_EQ(Menu(), Dump{kBar}) << menu;
        EXPECT_EQ(GR_Draw_GetAlpha(), 1.0f) << menu;
    }
    EXPECT_EQ(Ed(iv::find_length), 33);
    EXPECT_EQ(Ed(iv::top_y_select), 2);
}

TEST_F(EditorDrawMenus, TheRowUnderThePointerIsHighlightedAndKept) {
    Open(0, "");
    const double fl = std::max({Width("New Map"), Width("Open Map"), Width("Save"), Width("Save as")});
    const std::string right = N(264 + fl);
    PointAt(270, 80);  // row 1
    DrawEditor();
    EXPECT_EQ(
        Menu(),
        (Dump{kBar, "draw_rectangle 256 32 " + right + " 160 0 c0 a0.8",
              "glow 260 48 \"New Map\" c16777215 a1 h0 v1",
              "draw_rectangle 256 64 " + right + " 96 0 c16777215 a1", "glow 260 80 \"Open Map\" c0 a1 h0 v1",
              "glow 260 112 \"Save\" c16777215 a1 h0 v1", "glow 260 144 \"Save as\" c16777215 a1 h0 v1"}));
    EXPECT_EQ(Ed(iv::top_y_select), 1);
    EXPECT_EQ(Ed(iv::find_length), fl);

    PointAt(270, 40);  // row 0: its band at the background's alpha
    DrawEditor();
    EXPECT_EQ(Menu()[2], "draw_rectangle 256 32 " + right + " 64 0 c16777215 a0.8");
    EXPECT_EQ(Ed(iv::top_y_select), 0);

    // On the left limit, the right limit or a row border: no row; top_y_select stays.
    for (auto [x, y] : {std::pair{256.0, 80.0}, {264 + fl, 80.0}, {270.0, 64.0}, {270.0, 160.0}}) {
        PointAt(x, y);
        DrawEditor();
        EXPECT_EQ(Menu().size(), 6u) << x << ", " << y;
        EXPECT_EQ(Ed(iv::top_y_select), 0);
    }
}

TEST_F(EditorDrawMenus, ViewMenuTicksItsSwitchesBeyondTheRows) {
    Open(4, "File    Edit    Rules    Options    ");
    const double tx = Ed(iv::top_x_length);
    Var(editor, iv::view_setting).Set(3, 0);
    Var(editor, iv::view_setting).Set(4, 0.5);
    PointAt(tx + 10, 48 + 32 * 2);
    DrawEditor();
    const double fl = Ed(iv::find_length);
    const Dump ticks = Lines("draw_sprite 120");
    ASSERT_EQ(ticks.size(), 11u);
    EXPECT_EQ(ticks[2], "draw_sprite 120 1 " + N(tx + fl + 16) + " 112 c16777215 a1");  // the hovered row
    EXPECT_EQ(ticks[3], "draw_sprite 120 0 " + N(tx + fl + 16) + " 208 c16777215 a1");  // row 5: 3 and 4 off
    EXPECT_EQ(Lines("draw_rectangle " + N(tx - 4) + " 32"),
              Dump{"draw_rectangle " + N(tx - 4) + " 32 " + N(tx + fl + 32) + " 448 0 c0 a0.8"});
    EXPECT_EQ(Lines("draw_rectangle " + N(tx - 4) + " 96"),
              Dump{"draw_rectangle " + N(tx - 4) + " 96 " + N(tx + fl + 32) + " 128 0 c16777215 a1"});

    // The tick strip is on no row.
    PointAt(tx + fl + 10, 48 + 32 * 2);
    DrawEditor();
    EXPECT_EQ(Lines("draw_sprite 120 1"), Dump{});
    EXPECT_EQ(Lines("draw_rectangle " + N(tx - 4) + " 96"), Dump{});

    // find_length only grows: File is now as wide as View's widest entry.
    Open(0, "");
    PointAt(0, 500);
    DrawEditor();
    EXPECT_EQ(Ed(iv::find_length), fl);
    EXPECT_EQ(Lines("draw_rectangle 256 32"),
              Dump{"draw_rectangle 256 32 " + N(264 + fl) + " 160 0 c0 a0.8"});
}

TEST_F(EditorDrawMenus, APressRunsTheEntryBeforeTheRowsBelowAreDrawn) {
    Open(2, "File    Edit    ");
    PointAt(Ed(iv::top_x_length) + 5, 80);
    Input({.leftPressed = true});
    DrawEditor();
    const Dump menu = Menu();
    ASSERT_GE(menu.size(), 7u);  // then the New Rules dialog that the command opened
    EXPECT_NE(menu[4].find("\"New Rules\" c0"), std::string::npos);
    EXPECT_EQ(menu[5], "event_perform 7 19");
    EXPECT_NE(menu[6].find("\"Open Rules\" c16777215"), std::string::npos);
    Input({});
    DrawEditor();
    EXPECT_EQ(Lines("event_perform"), Dump{});
}

// ---- File dialogs ----

using EditorDrawDialogs = EditorDrawMenus;

TEST_F(EditorDrawDialogs, SaveMapDialog) {
    PlaceView(1000, 500);
    Slot(editor, bv::keyboard_string) = "harbour";
    Set(iv::saveas, 1);
    DrawEditor();
    const Dump want{
        "draw_roundrect 1640 880 2280 1200 0 c0 a0.8",
        "draw_roundrect 1640 880 2280 1200 1 c16777215 a1",
        "draw_rectangle 2100 1158 2260 1190 0 c16777215 a1",
        "draw_rectangle 2100 1158 2180 1190 1 c0 a1",
        "draw_rectangle 2180 1158 2260 1190 1 c0 a1",
        "glow 2140 1174 \"Cancel\" c0 a1 h1 v1",
        "glow 2220 1174 \"Accept\" c0 a1 h1 v1",
        "glow 1760 1028 \"Map Name\" c16777215 a1 h2 v1",
        "draw_rectangle 1768 1012 2152 1044 0 c16777215 a1",
        "glow 1960 1108 \"WARNING: Entering a name of an existing map will overwrite it\" c16777215 a1 h1 v1",
        "draw_rectangle 1768 1012 2152 1044 1 c0 a1",
        "glow 1776 1028 \"harbour\" c0 a1 h0 v1",
    };
    const Dump menu = Menu();
    EXPECT_EQ(Dump(menu.begin() + 1, menu.end()), want);
}

TEST_F(EditorDrawDialogs, BothSaveFlagsDrawTheRulesetDialogOnTop) {
    Set(iv::saveas, 1);
    Set(iv::saverule, 1);
    DrawEditor();
    EXPECT_EQ(Lines("draw_roundrect").size(), 4u);
    const Dump labels = Lines("glow 760");
    EXPECT_EQ(labels, (Dump{"glow 760 528 \"Map Name\" c16777215 a1 h2 v1",
                            "glow 760 528 \"Map Name\" c16777215 a1 h2 v1"}));
    const Dump warnings = Lines("glow 960 608");
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[1].find("existing ruleset will"), std::string::npos);
}

TEST_F(EditorDrawDialogs, OpenDialogsListTheNamesWithTheChosenRowOnABar) {
    const Value maps = Var(editor, iv::maplist);
    for (const char* name : {"alpha", "beta", "gamma"})
        Call(fn::ds_list_add, {maps, name});
    Set(iv::open, 1);
    Set(iv::open_select, 1);
    DrawEditor();
    const Dump menu = Menu();
    const Dump want{
        "draw_roundrect 640 128 1280 952 0 c0 a0.8",
        "draw_roundrect 640 128 1280 952 1 c16777215 a1",
        "draw_rectangle 1100 888 1260 920 0 c16777215 a1",
        "draw_rectangle 1100 888 1180 920 1 c0 a1",
        "draw_rectangle 1180 888 1260 920 1 c0 a1",
        "glow 1140 904 \"Cancel\" c0 a1 h1 v1",
        "glow 1220 904 \"Accept\" c0 a1 h1 v1",
        "draw_rectangle 648 136 952 944 0 c16777215 a1",
        "glow 656 152 \"alpha\" c0 a1 h0 v1",
        "draw_rectangle 648 160 952 176 0 c8421504 a1",
        "glow 656 168 \"beta\" c0 a1 h0 v1",
        "glow 656 184 \"gamma\" c0 a1 h0 v1",
        "glow_ext 968 152 \"WARNING: Any unsaved progress will be lost when a new map is loaded.\" 16 312 "
        "c16777215 "
        "a1 h0 v1",
    };
    EXPECT_EQ(Dump(menu.begin() + 1, menu.end()), want);

    for (double chosen : {-1.0, 3.0, 0.5}) {
        Set(iv::open_select, chosen);
        DrawEditor();
        EXPECT_EQ(Lines("draw_rectangle 648"), Dump{"draw_rectangle 648 136 952 944 0 c16777215 a1"})
            << chosen;
    }
}

TEST_F(EditorDrawDialogs, LongAndBlankListsAreNotClipped) {
    const Value rules = Var(editor, iv::rulelist);
    Call(fn::ds_list_add, {rules, ""});
    Call(fn::ds_list_add, {rules, "second"});
    for (int i = 2; i <= 50; ++i)
        Call(fn::ds_list_add, {rules, ("r" + std::to_string(i)).c_str()});
    Set(iv::openrule, 1);
    Set(iv::open_select, 50);
    DrawEditor();
    EXPECT_EQ(Lines("glow 656 168"), Dump{"glow 656 168 \"second\" c0 a1 h0 v1"});
    EXPECT_EQ(Lines("draw_rectangle 648 944"), Dump{"draw_rectangle 648 944 952 960 0 c8421504 a1"});
    EXPECT_EQ(Lines("glow 656 952"), Dump{"glow 656 952 \"r50\" c0 a1 h0 v1"});
    EXPECT_NE(Lines("glow_ext").at(0).find("new ruleset is loaded."), std::string::npos);
}

// ---- Context menu ----

using EditorDrawContextMenu = EditorDrawMenus;

TEST_F(EditorDrawContextMenu, PanelRowsAndTheHighlightedRow) {
    PlaceView(100, 100);
    Set(iv::select_options, 1);
    Set(iv::select_options_x, 1850);
    Set(iv::select_options_y, 1000);
    Set(iv::select_option_set, 3);
    DrawEditor();
    const double w = std::max(
        {Width("Copy"), Width("Cut"), Width("Flip horizontal"), Width("Flip Vertical"), Width("Delete")});
    const std::string right = N(1950 + w + 16);
    const Dump all = Lines();
    const Dump menu(all.end() - 7, all.end());
    EXPECT_EQ(menu,
              (Dump{"draw_rectangle 1950 1100 " + right + " 1260 0 c0 a0.7",
                    "glow 1958 1116 \"Copy\" c16777215 a1 h0 v1", "glow 1958 1148 \"Cut\" c16777215 a1 h0 v1",
                    "glow 1958 1180 \"Flip horizontal\" c16777215 a1 h0 v1",
                    "draw_rectangle 1950 1196 " + right + " 1228 0 c16777215 a1",
                    "glow 1958 1212 \"Flip Vertical\" c0 a1 h0 v1",
                    "glow 1958 1244 \"Delete\" c16777215 a1 h0 v1"}));

    Set(iv::select_option_set, -1);
    Set(iv::select_options, 0.5);
    DrawEditor();
    EXPECT_EQ(Lines("glow 1958"), Dump{});
}

TEST_F(EditorDrawContextMenu, DrawnOverAnOpenDialog) {
    Set(iv::select_options, 1);
    Set(iv::saveas, 1);
    DrawEditor();
    EXPECT_EQ(Lines().back(), "glow 8 144 \"Delete\" c16777215 a1 h0 v1");
}

}  // namespace
}  // namespace editor_test

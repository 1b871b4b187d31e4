// editor_ui's draw event, step 12: the map properties dialog, its frame and tabs and its three
// pages (player slots, faction list, light row, notes; alliances and computer players; scoreboard).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "Files/Graphics/Graphics_Text.h"
#include "Files/Object/Object_Event.h"
#include "game/editor/draw/EditorDrawFixture.h"

using namespace wq;

namespace editor_test {
namespace {

std::string N(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.10g", v);
    return t;
}

class EditorDrawMapProperties : public EditorDrawTest {
protected:
    void SetUp() override {
        EditorDrawTest::SetUp();
        Set(iv::open_mapprop, 1);
    }
    // What the dialog drew: from its panel on (view 0's corner at vx, vy).
    Dump Dialog(double vx = 0, double vy = 0) const {
        const Dump all = Lines();
        const std::string panel = "draw_roundrect " + N(vx + 640) + " " + N(vy + 128) + " ";
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].rfind(panel, 0) == 0) return Dump(all.begin() + i, all.end());
        return {};
    }
    // The page under the frame's thirteen lines.
    Dump Page(double vx = 0, double vy = 0) const {
        const Dump d = Dialog(vx, vy);
        return d.size() < 13 ? Dump{} : Dump(d.begin() + 13, d.end());
    }
    // The lines from the first that starts with `head`, `count` of them (all to the end with 0).
    static Dump From(const Dump& d, const std::string& head, size_t count = 0) {
        for (size_t i = 0; i < d.size(); ++i)
            if (d[i].rfind(head, 0) == 0) {
                const size_t end = count == 0 ? d.size() : std::min(d.size(), i + count);
                return Dump(d.begin() + i, d.begin() + end);
            }
        return {};
    }
    static void SysList(InstanceVar list, int index, double v) {
        Call(fn::ds_list_set, {Of(obj::ingame_sys, list).Get(), index, v});
    }
    void Factions(std::initializer_list<const char*> names) {
        for (const char* name : names)
            Call(fn::ds_list_add, {Var(editor, iv::faction_list), name});
    }
};

// ---- Frame ----

TEST_F(EditorDrawMapProperties, PanelButtonsAndTabsAloneOffThePages) {
    PlaceView(1000, 500);
    const Dump frame{
        "draw_roundrect 1640 628 2280 1452 0 c0 a0.8",
        "draw_roundrect 1640 628 2280 1452 1 c16777215 a1",
        "draw_rectangle 2100 1388 2260 1420 0 c16777215 a1",
        "draw_rectangle 1668 1390 1780 1420 0 c16777215 a1",
        "draw_rectangle 1784 1390 1900 1420 0 c16777215 a1",
        "draw_rectangle 1904 1390 2012 1420 0 c16777215 a1",
        "draw_rectangle 2100 1388 2180 1420 1 c0 a1",
        "draw_rectangle 2180 1388 2260 1420 1 c0 a1",
        "glow 2140 1404 \"Cancel\" c0 a1 h1 v1",
        "glow 2220 1404 \"Accept\" c0 a1 h1 v1",
        "glow 1724 1404 \"Page 1\" c0 a1 h1 v1",
        "glow 1840 1404 \"Page 2\" c0 a1 h1 v1",
        "glow 1960 1404 \"Page 3\" c0 a1 h1 v1",
    };
    for (double page : {3.0, 0.5, -1.0}) {
        Set(iv::map_prop_page, page);
        DrawEditor();
        EXPECT_EQ(Dialog(1000, 500), frame) << page;
        EXPECT_EQ(GR_Text_GetHAlign(), 1) << page;
        EXPECT_EQ(GR_Text_GetVAlign(), 1) << page;
    }
    // Every page shows the same frame and tabs, its content after them.
    for (double page : {0.0, 1.0, 2.0}) {
        Set(iv::map_prop_page, page);
        DrawEditor();
        const Dump d = Dialog(1000, 500);
        ASSERT_GT(d.size(), frame.size()) << page;
        EXPECT_EQ(Dump(d.begin(), d.begin() + 13), frame) << page;
    }
}

TEST_F(EditorDrawMapProperties, NoDialogInViewOneOrWithTheFlagNotOne) {
    struct Case {
        double flag;
        int view;
    };
    for (const Case c : {Case{1, 1}, {2, 0}, {0.5, 0}, {0, 0}}) {
        Set(iv::open_mapprop, c.flag);
        DrawEditor(c.view);
        EXPECT_EQ(Dialog(), Dump{}) << c.flag << " view " << c.view;
        EXPECT_EQ(Lines("glow 724 904"), Dump{}) << c.flag << " view " << c.view;
    }
}

// ---- Page 1: player slots and the faction list ----

TEST_F(EditorDrawMapProperties, PlayerTableWithTheControllersFirstLists) {
    Factions({"Ares", "Borea"});  // after the editor's own "Random"
    SysList(iv::player_fac_list, 3, 2);
    SysList(iv::player_fac_list, 5, 9);  // no such faction
    SysList(iv::spawn_list, 4, 1.7);
    SysList(iv::spawn_list, 6, 2);
    DrawEditor();
    struct Row {
        double y;
        const char* faction;
        int slot, spawn;
    };
    const Row rows[] = {{196, "Random", 1, 0}, {244, "Random", 1, 0},    {292, "Borea", 0, 0},
                        {340, "Random", 0, 1}, {388, "undefined", 0, 0}, {436, "Random", 0, 2},
                        {484, "Random", 0, 0}, {532, "Random", 0, 0}};
    Dump want{"glow 856 164 \"Faction\" c16777215 a1 h1 v1", "glow 1024 164 \"Slot\" c16777215 a1 h1 v1",
              "glow 1088 164 \"Spawns\" c16777215 a1 h1 v1"};
    int slot = 1;
    for (const Row& r : rows) {
        const std::string y = N(r.y), top = N(r.y - 16), bottom = N(r.y + 16);
        want.push_back("glow 664 " + y + " \"Player " + std::to_string(slot++) + ": \" c16777215 a1 h0 v1");
        want.push_back("draw_rectangle 752 " + top + " 960 " + bottom + " 0 c16777215 a1");
        want.push_back("draw_rectangle 752 " + top + " 960 " + bottom + " 1 c0 a1");
        want.push_back("glow 856 " + y + " \"" + r.faction + "\" c0 a1 h1 v1");
        want.push_back("draw_sprite 8 " + std::to_string(r.slot) + " 1024 " + y + " c0 a1");
        want.push_back("draw_sprite 8 " + std::to_string(r.spawn) + " 1088 " + y + " c0 a1");
    }
    const Dump page = Page();
    ASSERT_GE(page.size(), want.size());
    EXPECT_EQ(Dump(page.begin(), page.begin() + want.size()), want);
    // The list closed: the light row follows the last slot at once.
    EXPECT_EQ(page[want.size()], "glow 664 576 \"Amb:\" c16777215 a1 h0 v1");
}

TEST_F(EditorDrawMapProperties, FactionListUnderTheOpenSlotThenTheRowOverIt) {
    Factions({"Ares", "Borea"});  // after the editor's own "Random"
    Set(iv::faction_open, 1);
    DrawEditor();
    EXPECT_EQ(From(Page(), "draw_rectangle 752 212 960 308", 6),
              (Dump{"draw_rectangle 752 212 960 308 0 c8421504 a1", "draw_rectangle 752 212 960 308 1 c0 a1",
                    "glow 856 228 \"Random\" c0 a1 h1 v1", "glow 856 260 \"Ares\" c0 a1 h1 v1",
                    "glow 856 292 \"Borea\" c0 a1 h1 v1", "glow 664 576 \"Amb:\" c16777215 a1 h0 v1"}));

    // Nine names under slot 8 reach y 836; the light row (558 to 592) is drawn after them.
    Factions({"Cyra", "Dune", "Esk", "Fell", "Gorm", "Hale"});
    Set(iv::faction_open, 8);
    PlaceView(100, 50);
    DrawEditor();
    const Dump list = From(Page(100, 50), "draw_rectangle 852 598");
    ASSERT_GE(list.size(), 12u);
    EXPECT_EQ(list[0], "draw_rectangle 852 598 1060 886 0 c8421504 a1");
    EXPECT_EQ(list[2], "glow 956 614 \"Random\" c0 a1 h1 v1");
    EXPECT_EQ(list[10], "glow 956 870 \"Hale\" c0 a1 h1 v1");
    EXPECT_EQ(list[11], "glow 764 626 \"Amb:\" c16777215 a1 h0 v1");

    // An empty list: a panel of no height and no names.
    Call(fn::ds_list_clear, {Var(editor, iv::faction_list)});
    Set(iv::faction_open, 2);
    PlaceView(0, 0);
    DrawEditor();
    EXPECT_EQ(From(Page(), "draw_rectangle 752 260 960 260", 3),
              (Dump{"draw_rectangle 752 260 960 260 0 c8421504 a1", "draw_rectangle 752 260 960 260 1 c0 a1",
                    "glow 664 576 \"Amb:\" c16777215 a1 h0 v1"}));
}

// ---- Page 1: light, elevation and weather; notes ----

TEST_F(EditorDrawMapProperties, LightRowAndNotesAsStored) {
    Of(obj::ingame_sys, iv::col_r) = 255;
    Of(obj::ingame_sys, iv::col_g) = 12.5;
    Of(obj::ingame_sys, iv::col_b) = 0;
    Of(obj::ingame_sys, iv::col_c) = 300;
    Of(obj::ingame_sys, iv::z_off) = 3;
    Of(obj::ingame_sys, iv::fx) = 6;
    Of(obj::ingame_sys, iv::map_note) = "Hold the bridge#then the hill";
    Set(iv::x_edit, 2);
    DrawEditor();
    EXPECT_EQ(From(Page(), "glow 664 576"),
              (Dump{
                  "glow 664 576 \"Amb:\" c16777215 a1 h0 v1",
                  "glow 720 576 \"R:\" c16777215 a1 h0 v1",
                  "draw_rectangle 740 558 772 592 0 c16777215 a1",
                  "glow 788 576 \"G:\" c16777215 a1 h0 v1",
                  "draw_rectangle 808 558 840 592 0 c16777215 a1",
                  "glow 856 576 \"B:\" c16777215 a1 h0 v1",
                  "draw_rectangle 876 558 908 592 0 c16777215 a1",
                  "draw_rectangle 878 560 906 590 1 c0 a1",
                  "glow 932 576 \"Cliff:\" c16777215 a1 h0 v1",
                  "draw_rectangle 972 558 1004 592 0 c16777215 a1",
                  "glow 756 576 \"255\" c0 a1 h1 v1",
                  "glow 824 576 \"12.50\" c0 a1 h1 v1",
                  "glow 892 576 \"0\" c0 a1 h1 v1",
                  "glow 988 576 \"300\" c0 a1 h1 v1",
                  "glow 1060 576 \"Elevation:\" c16777215 a1 h1 v1",
                  "draw_rectangle 1100 558 1132 592 0 c16777215 a1",
                  "glow 1148 576 \"S:\" c16777215 a1 h1 v1",
                  "draw_rectangle 1160 558 1256 592 0 c16777215 a1",
                  "glow 1209 576 \"Storm\" c0 a1 h1 v1",
                  "glow 1116 576 \"3\" c0 a1 h1 v1",
                  "draw_rectangle 660 554 1008 596 1 c16777215 a1",
                  "draw_roundrect 648 640 1272 880 0 c16777215 a1",
                  "glow 712 622 \"Map Notes\" c16777215 a1 h1 v1",
                  "glow_ext 656 648 \"Hold the bridge#then the hill\" 16 608 c0 a1 h0 v0",
              }));
    // Left for the sections after it: left and middle.
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
    EXPECT_EQ(GR_Text_GetVAlign(), 1);
}

TEST_F(EditorDrawMapProperties, OneInputFrameForTheBoxBeingTyped) {
    struct Case {
        double xEdit;
        const char* frame;  // the outline drawn, or none
    };
    const Case cases[] = {{-1, nullptr},
                          {0, "draw_rectangle 742 560 770 590 1 c0 a1"},
                          {1, "draw_rectangle 810 560 838 590 1 c0 a1"},
                          {2, "draw_rectangle 878 560 906 590 1 c0 a1"},
                          {3, "draw_rectangle 974 560 1002 590 1 c0 a1"},
                          {4, "draw_rectangle 1102 560 1130 590 1 c0 a1"},
                          {1.5, nullptr},
                          {5, nullptr}};
    for (const Case& c : cases) {
        Set(iv::x_edit, c.xEdit);
        DrawEditor();
        Dump outlines;
        for (const std::string& l : From(Page(), "glow 664 576"))
            if (l.rfind("draw_rectangle", 0) == 0 && l.find(" 1 c0 ") != std::string::npos)
                outlines.push_back(l);
        EXPECT_EQ(outlines, c.frame ? Dump{c.frame} : Dump{}) << c.xEdit;
    }
    // The elevation frame comes after the weather name, just before the value.
    Set(iv::x_edit, 4);
    DrawEditor();
    EXPECT_EQ(From(Page(), "glow 1209 576", 3),
              (Dump{"glow 1209 576 \"None\" c0 a1 h1 v1", "draw_rectangle 1102 560 1130 590 1 c0 a1",
                    "glow 1116 576 \"0\" c0 a1 h1 v1"}));
}

TEST_F(EditorDrawMapProperties, WeatherByTheIntegerPartOfFx) {
    PlaceView(100, 50);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double fx;
        const char* name;  // nullptr: the box stays empty
    };
    for (const Case c : {Case{0, "None"},
                         {1, "Space"},
                         {2.9, "Void"},
                         {3, "Rain"},
                         {4, "Lightning"},
                         {5, "Thunder"},
                         {6, "Storm"},
                         {-0.5, "None"},
                         {-1, nullptr},
                         {7, nullptr},
                         {100, nullptr},
                         {1e12, nullptr},
                         {nan, nullptr}}) {
        Of(obj::ingame_sys, iv::fx) = c.fx;
        DrawEditor();
        const Dump after = From(Page(100, 50), "draw_rectangle 1260 608 1356 642 0", 2);
        ASSERT_EQ(after.size(), 2u) << c.fx;
        EXPECT_EQ(after[1], c.name ? "glow 1309 626 \"" + std::string(c.name) + "\" c0 a1 h1 v1"
                                   : std::string("glow 1216 626 \"0\" c0 a1 h1 v1"))
            << c.fx;
    }
}

TEST_F(EditorDrawMapProperties, NoteTextWithTheTypingMark) {
    struct Case {
        double enterNote;
        const char* note;
        const char* drawn;  // nullptr: no note text
    };
    for (const Case c : {Case{1, "", "|"},
                         {1, "Hold", "Hold|"},
                         {0, "Hold", "Hold"},
                         {0, "", ""},
                         {2, "Hold", nullptr},
                         {0.5, "Hold", nullptr}}) {
        Of(obj::ingame_sys, iv::map_note) = c.note;
        Set(iv::enter_note, c.enterNote);
        DrawEditor();
        const Dump tail = From(Page(), "draw_rectangle 660 554 1008 596 1");
        ASSERT_GE(tail.size(), 3u) << c.enterNote;
        EXPECT_EQ(tail[1], "draw_roundrect 648 640 1272 880 0 c16777215 a1");
        EXPECT_EQ(tail[2], "glow 712 622 \"Map Notes\" c16777215 a1 h1 v1");
        const Dump note(tail.begin() + 3, tail.end());
        EXPECT_EQ(note, c.drawn ? Dump{"glow_ext 656 648 \"" + std::string(c.drawn) + "\" 16 608 c0 a1 h0 v0"}
                                : Dump{})
            << c.enterNote << " " << c.note;
        EXPECT_EQ(GR_Text_GetHAlign(), 0);
        EXPECT_EQ(GR_Text_GetVAlign(), 1);
    }
}

// ---- Page 2: alliances and computer players ----

TEST_F(EditorDrawMapProperties, AllianceGridColumnByColumn) {
    Of(obj::ingame_sys, iv::ally, 2, 5) = 1;
    Of(obj::ingame_sys, iv::ally, 3, 3) = 0.7;
    Set(iv::map_prop_page, 1);
    DrawEditor();
    const Dump page = Page();
    const Dump head{
        "glow 692 164 \"Alliances\" c16777215 a1 h1 v1",  "glow 692 208 \"Neutral: \" c16777215 a1 h1 v1",
        "glow 692 248 \"Player 1: \" c16777215 a1 h1 v1", "glow 692 288 \"Player 2: \" c16777215 a1 h1 v1",
        "glow 692 328 \"Player 3: \" c16777215 a1 h1 v1", "glow 692 368 \"Player 4: \" c16777215 a1 h1 v1",
        "glow 692 408 \"Player 5: \" c16777215 a1 h1 v1", "glow 692 448 \"Player 6: \" c16777215 a1 h1 v1",
        "glow 692 488 \"Player 7: \" c16777215 a1 h1 v1", "glow 692 528 \"Player 8: \" c16777215 a1 h1 v1",
        "draw_sprite 8 1 760 208 c16777215 a1",           "glow 760 164 \"N\" c16777215 a1 h1 v1",
        "draw_sprite 8 0 760 248 c16777215 a1",           "draw_sprite 8 0 760 288 c16777215 a1",
        "draw_sprite 8 0 760 328 c16777215 a1",           "draw_sprite 8 0 760 368 c16777215 a1",
        "draw_sprite 8 0 760 408 c16777215 a1",           "draw_sprite 8 0 760 448 c16777215 a1",
        "draw_sprite 8 0 760 488 c16777215 a1",           "draw_sprite 8 0 760 528 c16777215 a1",
        "draw_sprite 8 0 800 208 c16777215 a1",           "glow 800 164 \"1\" c16777215 a1 h1 v1",
        "draw_sprite 8 1 800 248 c16777215 a1",
    };
    ASSERT_GE(page.size(), head.size());
    EXPECT_EQ(Dump(page.begin(), page.begin() + head.size()), head);

    // 81 cells; the first state's diagonal on, ally[2, 5] under heading 2 in player 5's row.
    Dump on;
    int cells = 0;
    for (const std::string& l : page) {
        int x = 0, y = 0, frame = 0;
        if (std::sscanf(l.c_str(), "draw_sprite 8 %d %d %d", &frame, &x, &y) != 3 || y > 528) continue;
        ++cells;
        if (frame != 0) on.push_back(l.substr(0, l.find(" c")));
    }
    EXPECT_EQ(cells, 81);
    EXPECT_EQ(on, (Dump{"draw_sprite 8 1 760 208", "draw_sprite 8 1 800 248", "draw_sprite 8 1 840 288",
                        "draw_sprite 8 1 840 408", "draw_sprite 8 1 920 368", "draw_sprite 8 1 960 408",
                        "draw_sprite 8 1 1000 448", "draw_sprite 8 1 1040 488", "draw_sprite 8 1 1080 528"}));
    EXPECT_EQ(Lines("glow 1080 164"), Dump{"glow 1080 164 \"8\" c16777215 a1 h1 v1"});
}

TEST_F(EditorDrawMapProperties, ComputerPlayersLabelsThenColumns) {
    PlaceView(100, 50);
    Set(iv::map_prop_page, 1);
    DrawEditor();
    const Dump grid = From(Page(100, 50), "glow 792 642");
    const Dump head{
        "glow 792 642 \"Expand\" c16777215 a1 h1 v1",
        "glow 792 682 \"Defences\" c16777215 a1 h1 v1",
        "glow 792 722 \"Make Army\" c16777215 a1 h1 v1",
        "glow 792 762 \"Harvesters\" c16777215 a1 h1 v1",
        "glow 792 802 \"Attack\" c16777215 a1 h1 v1",
        "glow 792 842 \"Patrol\" c16777215 a1 h1 v1",
        "glow 792 882 \"Response\" c16777215 a1 h1 v1",
        "draw_sprite 8 1 860 642 c16777215 a1",
        "draw_sprite 8 1 860 682 c16777215 a1",
        "draw_sprite 8 1 860 722 c16777215 a1",
        "draw_sprite 8 1 860 762 c16777215 a1",
        "draw_sprite 8 1 860 802 c16777215 a1",
        "draw_sprite 8 1 860 842 c16777215 a1",
        "draw_sprite 155 0 860 882 c16777215 a1",
        "glow 860 882 \"60\" c0 a1 h1 v1",
        "draw_sprite 8 1 900 642 c0 a1",
    };
    ASSERT_EQ(grid.size(), 7u + 9 * 8);  // the page ends with the grid
    EXPECT_EQ(Dump(grid.begin(), grid.begin() + head.size()), head);
    EXPECT_EQ(Dump(grid.end() - 2, grid.end()),
              (Dump{"draw_sprite 155 0 1180 882 c0 a1", "glow 1180 882 \"60\" c0 a1 h1 v1"}));
    int on = 0, sixty = 0;
    for (const std::string& l : grid) {
        on += l.rfind("draw_sprite 8 1 ", 0) == 0;
        sixty += l.find("\"60\"") != std::string::npos;
    }
    EXPECT_EQ(on, 54);
    EXPECT_EQ(sixty, 9);
}

TEST_F(EditorDrawMapProperties, ResponseFieldsShowTheStoredValue) {
    Set(iv::map_prop_page, 1);
    struct Case {
        double typing, value;
        const char* text;  // nullptr: the field stays empty
    };
    // 999 and 0 are what the key handler stores for a typed 1234 and an emptied field.
    for (const Case c : {Case{1, 250, "250|"},
                         {1, 12.5, "12.50|"},
                         {0, 12.5, "12.50"},
                         {1, 999, "999|"},
                         {1, 0, "0|"},
                         {0.5, 250, nullptr},
                         {2, 250, nullptr}}) {
        Var(editor, iv::response_input).Set(3, c.typing);
        Of(obj::ingame_sys, iv::ai_response, 3) = c.value;
        DrawEditor();
        const Dump field = From(Page(), "draw_sprite 155 0 880 832", 2);
        ASSERT_EQ(field.size(), 2u);
        EXPECT_EQ(field[1], c.text ? "glow 880 832 \"" + std::string(c.text) + "\" c0 a1 h1 v1"
                                   : std::string("draw_sprite 8 1 920 592 c0 a1"))
            << c.typing << " " << c.value;
        EXPECT_EQ(Lines("glow 840 832"), Dump{"glow 840 832 \"60\" c0 a1 h1 v1"});
    }
    // Several fields may take input at once.
    Var(editor, iv::response_input).Set(3, 1);
    Var(editor, iv::response_input).Set(8, 1);
    DrawEditor();
    EXPECT_EQ(Lines("glow 1080 832"), Dump{"glow 1080 832 \"60|\" c0 a1 h1 v1"});
}

// ---- Page 3 ----

TEST_F(EditorDrawMapProperties, ScoreboardPageFirstState) {
    Set(iv::map_prop_page, 2);
    DrawEditor();
    EXPECT_EQ(Page(), (Dump{
                          "glow 656 164 \"Allow scoreboard toggling:\" c16777215 a1 h0 v1",
                          "glow 656 204 \"Allow alliances via scoreboard:\" c16777215 a1 h0 v1",
                          "glow 656 244 \"Resource worth:\" c16777215 a1 h0 v1",
                          "draw_sprite 8 1 932 164 c16777215 a1",
                          "draw_sprite 8 1 932 204 c16777215 a1",
                          "draw_rectangle 916 228 964 260 0 c16777215 a1",
                          "glow 940 244 \"1200\" c0 a1 h1 v1",
                      }));
    EXPECT_EQ(GR_Text_GetHAlign(), 1);
}

TEST_F(EditorDrawMapProperties, ScoreboardSwitchesAndTheWorthBox) {
    Set(iv::map_prop_page, 2);
    PlaceView(100, 50);
    Of(obj::ingame_sys, iv::allow_tab) = 0;
    Of(obj::ingame_sys, iv::allow_ally) = 1.9;
    DrawEditor();
    EXPECT_EQ(From(Page(100, 50), "draw_sprite 8", 2),
              (Dump{"draw_sprite 8 0 1032 214 c16777215 a1", "draw_sprite 8 1 1032 254 c16777215 a1"}));
    struct Case {
        double type, worth;
        const char* text;  // nullptr: the box stays empty
    };
    for (const Case c : {Case{1, 1200, "1200|"},
                         {0, 12.5, "12.50"},
                         {1, 12.5, "12.50|"},
                         {0, 500, "500"},
                         {2, 1200, nullptr},
                         {0.5, 1200, nullptr}}) {
        Set(iv::resource_type, c.type);
        Of(obj::ingame_sys, iv::resource_worth) = c.worth;
        DrawEditor();
        EXPECT_EQ(Lines("glow 1040 294"),
                  c.text ? Dump{"glow 1040 294 \"" + std::string(c.text) + "\" c0 a1 h1 v1"} : Dump{})
            << c.type << " " << c.worth;
    }
}

// ---- Without a controller ----

TEST_F(EditorDrawMapProperties, WithoutAControllerValuesReadUndefined) {
    Call(fn::instance_deactivate_object, {obj::ingame_sys});
    Set(iv::map_prop_page, 1);
    Var(editor, iv::response_input).Set(1, 1);
    DrawEditor();
    const Dump grid = Page();
    int off = 0;
    for (const std::string& l : grid)
        off += l.rfind("draw_sprite 8 0 ", 0) == 0;
    EXPECT_EQ(off, 81 + 54);
    EXPECT_EQ(Lines("glow 800 832"), Dump{"glow 800 832 \"0|\" c0 a1 h1 v1"});
    EXPECT_EQ(Lines("glow 760 832"), Dump{"glow 760 832 \"0\" c0 a1 h1 v1"});

    Set(iv::map_prop_page, 2);
    DrawEditor();
    EXPECT_EQ(From(Page(), "draw_sprite 8", 2),
              (Dump{"draw_sprite 8 0 932 164 c16777215 a1", "draw_sprite 8 0 932 204 c16777215 a1"}));
    EXPECT_EQ(Lines("glow 940 244"), Dump{"glow 940 244 \"undefined\" c0 a1 h1 v1"});

    // Page 1: the slot table's list reads report the runtime's error (four a row) and the drawing
    // goes on; the light row's values read undefined, the weather as 0.
    Set(iv::map_prop_page, 0);
    drawn.clear();
    const size_t before = errors.size();
    Perform(editor, EVENT_DRAW, 0);
    ASSERT_EQ(errors.size() - before, 32u);
    EXPECT_NE(errors.back().find("ds_list_find_value argument 1 incorrect type"), std::string::npos);
    const Dump row = From(Page(), "glow 756 576", 10);
    ASSERT_EQ(row.size(), 10u);
    EXPECT_EQ(row[0], "glow 756 576 \"undefined\" c0 a1 h1 v1");
    EXPECT_EQ(row[3], "glow 988 576 \"undefined\" c0 a1 h1 v1");
    EXPECT_EQ(row[8], "glow 1209 576 \"None\" c0 a1 h1 v1");
    EXPECT_EQ(row[9], "glow 1116 576 \"undefined\" c0 a1 h1 v1");
    Call(fn::instance_activate_object, {obj::ingame_sys});
}

// ---- The context menu after the dialog ----

TEST_F(EditorDrawMapProperties, ContextMenuEntriesCentredAfterPageThree) {
    Set(iv::map_prop_page, 2);
    Set(iv::select_options, 1);
    Set(iv::select_options_x, 300);
    Set(iv::select_options_y, 400);
    DrawEditor();
    const Dump all = Lines();
    EXPECT_EQ(Dump(all.end() - 2, all.end()), (Dump{"glow 308 512 \"Flip Vertical\" c16777215 a1 h1 v1",
                                                    "glow 308 544 \"Delete\" c16777215 a1 h1 v1"}));
}

}  // namespace
}  // namespace editor_test

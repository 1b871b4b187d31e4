// The rules editor's window: panel shapes, the definition tree, the "Save & Compile" button, the
// tree menu and the tab strip; and the label-cell shading behind every form.
#include <algorithm>

#include "game/rules_editor/forms/RulesDrawFixture.h"

using namespace wq;

namespace rules_test {
namespace {

using FormsFrameTest = RulesDrawTest;

Dump Starting(const Dump& dump, const std::string& kind) {
    Dump out;
    for (const std::string& line : dump)
        if (line.rfind(kind, 0) == 0) out.push_back(line);
    return out;
}

TEST_F(FormsFrameTest, PanelShapesAndButtonInTheirColours) {
    PlaceView(1000, 500);
    DrawRules();
    const Dump rects = FormDump("rect");
    ASSERT_GE(rects.size(), 4u);
    EXPECT_EQ(Dump(rects.begin(), rects.begin() + 4), (Dump{
                                                          "rect 320 64 1600 1014 outline c16777215 @7",
                                                          "rect 320 64 1600 1014 fill c0 a0.4 @10",
                                                          "rect 328 128 1592 1006 fill c0 a0.4 @13",
                                                          "rect 336 136 640 998 fill c16777215 a0.75 @16",
                                                      }));
    EXPECT_EQ(FormDump("line"),
              (Dump{"line 1216 136 1216 998 c16777215 @62", "line 1216 256 1592 256 c16777215 @63"}));
    EXPECT_EQ(FormDump("roundrect"), (Dump{"roundrect 1224 966 1584 998 outline c16777215 @64"}));
    EXPECT_EQ(Starting(FormDump("text"), "text 1404"),
              (Dump{"text 1404 982 \"Save & Compile\" c16777215 h1 v1 @72"}));
    // In room coordinates the outline follows view 0.
    const match_test::HudPrim* outline = Named("draw_rectangle").front();
    EXPECT_EQ(outline->args, (std::vector<double>{1320, 564, 2600, 1514, 1}));
}

TEST_F(FormsFrameTest, TreeShowsFoldersWithTheirPrefixesAndNumberedDefinitions) {
    FillList(iv::l_units, {"Tank", "Jeep"});
    FillList(iv::l_weapons, {"Gun"});
    Var(ruled, iv::expand_array).Set(1, 1);
    Var(ruled, iv::expand_array).Set(2, 0);
    Var(ruled, iv::expand_array).Set(3, 1);  // expanded but empty: no rows
    DrawRules();
    EXPECT_EQ(Starting(FormDump("text"), "text 3"),
              (Dump{
                  "text 340 140 \"   Sidebar ( empty ) \" c16777215 h0 v0 @43",
                  "text 340 164 \"-  Units\" c16777215 h0 v0 @43",
                  "text 356 188 \"|- 1: Tank\" c0 h0 v0 @51",
                  "text 356 212 \"|- 2: Jeep\" c0 h0 v0 @51",
                  "text 340 236 \"+ Weapons\" c16777215 h0 v0 @43",
                  "text 340 260 \"   Strings ( empty ) \" c16777215 h0 v0 @43",
                  "text 340 284 \"   Scripts ( empty ) \" c16777215 h0 v0 @43",
                  "text 340 308 \"   Factions ( empty ) \" c16777215 h0 v0 @43",
              }));
    // Folder bands only, one per folder row; the definitions' rows have none.
    const Dump bands = Starting(FormDump("rect"), "rect 336 ");
    EXPECT_EQ(std::count_if(bands.begin(), bands.end(),
                            [](const std::string& l) { return l.find("a0.75 @23") != std::string::npos; }),
              6);
    EXPECT_EQ(Real(ruled, iv::y_sort), 8);
}

TEST_F(FormsFrameTest, TreeRowsOutsideTheScreenAreCountedButNotDrawn) {
    std::vector<Value> names;
    for (int i = 0; i < 40; ++i)
        names.push_back(("U" + std::to_string(i)).c_str());
    FillList(iv::l_units, names);
    Var(ruled, iv::expand_array).Set(1, 1);
    Set(iv::y_sort_start, -1);  // the first folder's row is above the tree
    DrawRules();
    const Dump texts = Starting(FormDump("text"), "text 3");
    ASSERT_EQ(texts.size(), 36u);  // rows 0 to 35
    EXPECT_EQ(texts.front(), "text 340 140 \"-  Units\" c16777215 h0 v0 @43");
    EXPECT_EQ(texts.back(), "text 356 980 \"|- 35: U34\" c0 h0 v0 @51");
    EXPECT_EQ(Real(ruled, iv::y_sort), -1 + 6 + 40);
}

TEST_F(FormsFrameTest, SelectionBandIsDrawnOncePerFolder) {
    struct Case {
        double index;
        size_t bands;
    };
    for (const Case c : {Case{2, 6}, Case{0, 6}, Case{35, 6}, Case{-1, 0}, Case{36, 0}}) {
        SCOPED_TRACE(c.index);
        Set(iv::side_select_index, c.index);
        DrawRules();
        const std::string band = "rect 336 " + std::to_string(136 + 24 * static_cast<int>(c.index)) +
                                 " 640 " + std::to_string(160 + 24 * static_cast<int>(c.index)) +
                                 " fill c0 a0.1 @37";
        const Dump rects = FormDump("rect");
        EXPECT_EQ(static_cast<size_t>(std::count(rects.begin(), rects.end(), band)), c.bands);
    }
}

TEST_F(FormsFrameTest, ButtonHoverFillOnlyStrictlyInside) {
    struct Case {
        double x, y;
        bool fill;
    };
    for (const Case c : {Case{1225, 980, true}, Case{1583, 997, true}, Case{1224, 980, false},
                         Case{1584, 980, false}, Case{1400, 966, false}, Case{1400, 998, false}}) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        Pointer(c.x, c.y);
        DrawRules();
        const Dump fill = Starting(FormDump("roundrect"), "roundrect 1224 966 1584 998 fill");
        EXPECT_EQ(fill, c.fill ? Dump{"roundrect 1224 966 1584 998 fill c16777215 a0.4 @69"} : Dump{});
    }
}

TEST_F(FormsFrameTest, TabsWithTheOpenOneFramed) {
    FillList(iv::tab_list, {"Tank", "Gun", "Hi"});
    Set(iv::active_tab_int, 2);
    DrawRules();
    const Dump tabs = Starting(FormDump("rect"), "rect ");
    Dump strip;
    for (const std::string& l : tabs)
        if (l.find(" 92 ") != std::string::npos) strip.push_back(l);
    EXPECT_EQ(strip, (Dump{
                         "rect 328 92 456 128 fill c0 a0.4 @104",
                         "rect 456 92 584 128 fill c0 a0.4 @104",
                         "rect 456 92 584 128 outline c16777215 @108",
                         "rect 584 92 712 128 fill c0 a0.4 @104",
                     }));
    EXPECT_EQ(Starting(FormDump("text"), "text 392"), (Dump{"text 392 108 \"Tank\" c16777215 h1 v1 @112"}));

    Set(iv::active_tab_int, -1);
    DrawRules();
    for (const std::string& l : FormDump("rect"))
        EXPECT_EQ(l.find("outline c16777215 @108"), std::string::npos) << l;
}

TEST_F(FormsFrameTest, TreeMenuStandsAtItsRoomPoint) {
    PlaceView(1000, 500);
    FillList(iv::sub_menu, {"Open", "Duplicate"});
    Set(iv::sub_menu_on, 1);
    Set(iv::sub_menu_x, 1500);
    Set(iv::sub_menu_y, 700);
    Set(iv::s_width, 80);
    DrawRules();
    std::vector<std::vector<double>> menu;
    for (const match_test::HudPrim* p : Named("draw_rectangle"))
        menu.push_back(p->args);
    EXPECT_NE(std::find(menu.begin(), menu.end(), std::vector<double>{1500, 700, 1596, 748, 0}), menu.end());
    std::vector<std::vector<double>> texts;
    for (const match_test::HudPrim* p : Named("draw_text"))
        if (p->Alpha() == 255 && (p->text == "Open" || p->text == "Duplicate"))
            texts.push_back({p->args[0], p->args[1]});
    EXPECT_EQ(texts, (std::vector<std::vector<double>>{{1548, 712}, {1548, 736}}));

    Set(iv::sub_menu_on, 0);
    DrawRules();
    for (const match_test::HudPrim* p : Named("draw_text"))
        EXPECT_NE(p->text, "Open");
}

TEST_F(FormsFrameTest, LabelCellShadingStaysInPlace) {
    OpenTab(forms::kUnit);
    for (double start : {0.0, 10.0}) {
        SCOPED_TRACE(start);
        Set(iv::rule_start_a, start);
        DrawRules();
        Dump cells;
        for (const std::string& l : FormDump("rect"))
            if (l.find("c8421504") != std::string::npos) cells.push_back(l);
        ASSERT_EQ(cells.size(), 27u);
        EXPECT_EQ(cells[0], "rect 648 136 904 168 fill c8421504 a0.3 @138");
        EXPECT_EQ(cells[1], "rect 648 168 904 200 fill c8421504 a0.2 @138");
        EXPECT_EQ(cells[26], "rect 648 968 904 1000 fill c8421504 a0.3 @138");
    }
    struct Case {
        double kind;
        size_t cells;
    };
    for (const Case c : {Case{3, 2}, Case{0, 27}, Case{5, 27}, Case{-1, 0}}) {
        SCOPED_TRACE(c.kind);
        Set(iv::active_tab_type, c.kind);
        DrawRules();
        const Dump rects = FormDump("rect");
        EXPECT_EQ(static_cast<size_t>(std::count_if(
                      rects.begin(), rects.end(),
                      [](const std::string& l) { return l.find("c8421504") != std::string::npos; })),
                  c.cells);
    }
}

TEST_F(FormsFrameTest, HiddenEditorDrawsOnlyThePickerAndTheDragLabel) {
    OpenTab(forms::kUnit);
    FillList(iv::tab_list, {"Tank"});
    Set(iv::panel_type, 3);
    FillList(iv::panel_list, {0, 1});
    Set(iv::hold_uid, 1);
    Set(iv::hold_string, "Tank");
    Pointer(700, 248);  // over a form row: help would show
    SetVisible(false);
    DrawRules();
    Dump kinds;
    for (const std::string& l : FormDump())
        kinds.push_back(l.substr(0, l.find(' ')) + " @" + l.substr(l.rfind('@') + 1));
    EXPECT_EQ(kinds, (Dump{"sprite @5108", "sprite @5114", "rect @5760", "text @5766"}));
}

}  // namespace
}  // namespace rules_test

namespace rules_test {
namespace {

// Everything but the tree menu and the drag label stands at offsets from view 0's corner: the
// same scene at two view positions gives the same view-relative dump.
TEST_F(FormsFrameTest, EverythingFollowsViewZero) {
    FillList(iv::l_units, {"Tank"});
    Var(ruled, iv::expand_array).Set(1, 1);
    OpenTab(forms::kUnit);
    Set(iv::panel_type, 15);
    FillList(iv::panel_list, {0, 1, 2, 3, 4, 5, 6});
    Set(iv::select_panel, 6);
    Pointer(700, (152 + 32 * 3));
    DrawRules();
    const Dump atOrigin = FormDump();
    PlaceView(1000, 500);
    Pointer(1700, 500 + (152 + 32 * 3));
    DrawRules();
    EXPECT_EQ(FormDump(), atOrigin);
    EXPECT_FALSE(FormDump("textext").empty());
}

}  // namespace
}  // namespace rules_test

namespace rules_test {
namespace {

// An editor as its create event leaves it (lists made, user event 0 run), shown: the tree's six
// empty folders, no tab, no shading, no form.
TEST_F(FormsFrameTest, TheCreatedEditorDrawsFromItsOwnState) {
    ruled = Make(obj::obj_ruled);
    EXPECT_EQ(Texts(Var(ruled, iv::r_unit_string)).size(), 153u);
    EXPECT_EQ(Numbers(Var(ruled, iv::r_projectile_type)).size(), 101u);
    SetVisible(true);
    DrawRules();
    Dump folders;
    for (const std::string& l : FormDump("text"))
        if (l.rfind("text 340 ", 0) == 0) folders.push_back(l.substr(0, l.find(" c")));
    EXPECT_EQ(folders,
              (Dump{"text 340 140 \"   Sidebar ( empty ) \"", "text 340 164 \"   Units ( empty ) \"",
                    "text 340 188 \"   Weapons ( empty ) \"", "text 340 212 \"   Strings ( empty ) \"",
                    "text 340 236 \"   Scripts ( empty ) \"", "text 340 260 \"   Factions ( empty ) \""}));
    for (const std::string& l : FormDump("rect"))
        EXPECT_EQ(l.find("c8421504"), std::string::npos) << l;
}

}  // namespace
}  // namespace rules_test

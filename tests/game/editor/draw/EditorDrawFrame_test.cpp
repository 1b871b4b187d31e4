// editor_ui's draw event: the guards of its steps, and the marks it draws on the map (brush
// footprint, paste preview, held and selected areas, measuring tool).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Object/Object_Instance.h"
#include "editor/draw/Draw_Frame.h"
#include "game/editor/draw/EditorDrawFixture.h"

using namespace wq;

namespace editor_test {
namespace {

std::string N(double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%.10g", v);
    return t;
}

class EditorDrawMap : public EditorDrawTest {
protected:
    void SetUp() override {
        EditorDrawTest::SetUp();
        if (IdsOf(obj::obj_ruled).empty()) Make(obj::obj_ruled);
        for (int32_t id : IdsOf(obj::obj_ruled))
            Instance_FindById(id)->visible = false;
    }
    void CursorAt(int column, int row) {
        Set(iv::mouse_xx_z, CellX(column, row));
        Set(iv::mouse_yy_z, CellY(column, row));
    }
    // The tile brush on the top face of the cursor cell.
    void TileBrush(int column = 100, int row = 100) {
        CursorAt(column, row);
        Set(iv::select_type, 1);
        Set(iv::tile_selected, 1);
        Set(iv::cliff_select_x, -1);
    }
    // The cell outline expected on cell (column, row) at `level`.
    static std::string Outline(int frame, int column, int row, double level) {
        return "draw_sprite 14 " + N(frame) + " " + N(CellX(column, row)) + " " +
               N(CellY(column, row) - 64 * level) + " c16777215 a1";
    }
    static std::string SelectMark(int frame, int column, int row, double level, int colour, double alpha) {
        return "draw_sprite_ext 39 " + N(frame) + " " + N(CellX(column, row)) + " " +
               N(CellY(column, row) - 64 * level) + " 1 1 0 " + N(colour) + " " + N(alpha);
    }
    Dump Outlines() const { return Lines("draw_sprite 14"); }
    // The marks without the draw state, which they neither use nor set.
    Dump Marks() const {
        Dump out = Lines("draw_sprite_ext 39");
        for (std::string& l : out)
            l.erase(l.rfind(" c"));
        return out;
    }
    Dump Measures() const {
        Dump out;
        for (const std::string& l : Lines())
            if (l.rfind("draw_circle", 0) == 0 || l.rfind("draw_line", 0) == 0 ||
                l.find("Distance: ") != std::string::npos)
                out.push_back(l);
        return out;
    }
};

// ---- The frame ----

TEST_F(EditorDrawMap, AFreshEditorsFrame) {
    // As Create leaves it: no tile picked, no menu, dialog or selection; the bounds band in the
    // controller's bounds, then backdrops, status line, brush panel, unit controls and the bar.
    PlaceView(100, 50);
    const auto b = [](InstanceVar v) { return Of(obj::ingame_sys, v).Real(); };
    DrawEditor();
    Dump want;
    for (double d : {0, -1, 1, -2, 2})
        want.push_back("draw_rectangle " + N(b(iv::bound_x1) + d) + " " + N(b(iv::bound_y1) + d) + " " +
                       N(b(iv::bound_x2) - d) + " " + N(b(iv::bound_y2) - d) + " 1 c255 a0.75");
    const Dump rest{
        "draw_rectangle 100 50 2020 82 0 c0 a0.8",
        "draw_rectangle 100 1098 2020 1130 0 c0 a0.8",
        "draw_rectangle 100 114 308 1002 0 c0 a0.8",
        "draw_rectangle 1812 114 2020 1002 0 c0 a0.8",
        "glow 108 1114 \"View x/y: 100/50    |    Mouse x/y: 0/0    |    Grid Mouse x/y: -29/154   |   "
        "Pre-Unit Total: 0"
        "   |   Waypoint Total: 0    |   Light Total: 0   |   Trigger Total: 0  |   Total Resources (in "
        "credits): 0"
        "   |   FPS: 0/0\" c16777215 a1 h0 v1",
        "draw_text 108 802 \"Brush Width:\" c16777215 a1 h0 v0",
        "draw_text 108 834 \"Brush Height:\" c16777215 a1 h0 v0",
        "draw_text 108 868 \"Cliff Height:\" c16777215 a1 h0 v0",
        "draw_text 108 906 \"Append Height:\" c16777215 a1 h0 v0",
        "draw_text 108 944 \"Paint Per Click:\" c16777215 a1 h0 v0",
        "draw_rectangle 212 790 300 822 0 c16777215 a1",
        "draw_rectangle 212 826 300 858 0 c16777215 a1",
        "draw_rectangle 212 862 300 894 0 c16777215 a1",
        "draw_sprite 9 1 284 806 c16777215 a1",
        "draw_sprite 9 1 284 842 c16777215 a1",
        "draw_sprite 9 1 284 878 c16777215 a1",
        "draw_sprite 8 0 284 916 c16777215 a1",
        "draw_sprite 8 1 284 954 c16777215 a1",
        "draw_text 244 806 1 c0 a1 h1 v1",
        "draw_text 244 842 1 c0 a1 h1 v1",
        "draw_text 244 878 1 c0 a1 h1 v1",
        "draw_text 1818 982 \"Side:\" c16777215 a1 h0 v1",
        "draw_text 1818 946 \"Script:\" c16777215 a1 h0 v1",
        "draw_rectangle 1932 966 1980 998 0 c16777215 a1",
        "draw_rectangle 1932 930 1980 962 0 c16777215 a1",
        "draw_sprite 9 0 1996 982 c16777215 a1",
        "draw_sprite 9 0 1996 946 c16777215 a1",
        "draw_text 1956 982 0 c0 a1 h1 v1",
        "draw_text 1956 946 0 c0 a1 h1 v1",
        "glow 360 66 \"File    Edit    Rules    Options    View    Help\" c16777215 a1 h0 v1",
    };
    want.insert(want.end(), rest.begin(), rest.end());
    EXPECT_EQ(Lines(), want);
    EXPECT_EQ(drawn.back().font, font::font_test_1);
}

TEST_F(EditorDrawMap, AnotherViewsPassOnlySetsTheAlignment) {
    TileBrush();
    Set(iv::select_mode, 0);
    Set(iv::saveas, 1);
    Set(iv::select_options, 1);
    Call(fn::draw_set_halign, {2});
    Call(fn::draw_set_valign, {2});
    DrawEditor(1);
    EXPECT_EQ(Lines(), Dump{});
    EXPECT_EQ(GR_Text_GetHAlign(), 0);
    EXPECT_EQ(GR_Text_GetVAlign(), 0);
}

TEST_F(EditorDrawMap, OverlaysHideTheMapMarksButNotTheBarsOrDialogs) {
    const auto setUp = [&] {
        TileBrush();
        Set(iv::select_mode, 0);
        Set(iv::measuring, 1);
        Set(iv::saverule, 0);
    };
    setUp();
    DrawEditor();
    ASSERT_EQ(Outlines().size(), 2u);  // footprint and preview, one cell each
    ASSERT_EQ(Measures().size(), 5u);
    const size_t whole = Lines().size();

    struct Case {
        const char* what;
        std::function<void()> show, hide;
    };
    const Case cases[] = {
        {"esc_menu", [&] { Make(obj::esc_menu); }, [&] { DestroyAll(obj::esc_menu); }},
        {"rules editor shown", [&] { Instance_FindById(IdsOf(obj::obj_ruled)[0])->visible = true; },
         [&] { Instance_FindById(IdsOf(obj::obj_ruled)[0])->visible = false; }},
        {"property panel", [&] { Make(obj::unit_ed_prop); }, [&] { DestroyAll(obj::unit_ed_prop); }},
    };
    for (const Case& c : cases) {
        c.show();
        setUp();
        DrawEditor();
        EXPECT_EQ(Outlines(), Dump{}) << c.what;
        EXPECT_EQ(Measures(), Dump{}) << c.what;
        EXPECT_EQ(Marks().size(), 1u) << c.what;                   // the held area stays
        EXPECT_EQ(Lines("draw_rectangle").size(), 14u) << c.what;  // bounds, backdrops, boxes
        EXPECT_EQ(Lines().size(), whole - 2 - 5) << c.what;
        Set(iv::saverule, 1);
        DrawEditor();
        EXPECT_EQ(Lines("draw_roundrect").size(), 2u) << c.what;  // the dialog still shows
        c.hide();
    }
}

TEST_F(EditorDrawMap, ADialogFlagOfTwoHidesTheMarksAndShowsNoDialog) {
    for (InstanceVar flag : {iv::saveas, iv::open, iv::saverule, iv::openrule, iv::open_mapprop}) {
        TileBrush();
        Set(iv::select_mode, 1);
        Set(iv::measuring, 1);
        Set(flag, 2);
        DrawEditor();
        EXPECT_EQ(Outlines(), Dump{});
        EXPECT_EQ(Measures(), Dump{});
        EXPECT_EQ(Lines("draw_roundrect"), Dump{});
        EXPECT_EQ(Marks().size(), 1u);
        Set(flag, 0);
    }
}

// ---- Brush footprint ----

TEST_F(EditorDrawMap, FootprintSpansTwiceTheBrushLessOne) {
    TileBrush();
    Set(iv::send_w, 8);
    DrawEditor();
    Dump want;
    for (int i = -7; i <= 7; ++i)
        want.push_back(Outline(0, 100 + i, 100, 0));
    EXPECT_EQ(Outlines(), want);

    Set(iv::send_w, 2);
    Set(iv::send_h, 2);
    DrawEditor();
    EXPECT_EQ(Outlines().size(), 9u);
    EXPECT_EQ(Outlines().front(), Outline(0, 99, 99, 0));
    EXPECT_EQ(Outlines().back(), Outline(0, 101, 101, 0));
}

TEST_F(EditorDrawMap, FootprintOnlyForACursorCellInsideTheGridsEdge) {
    const struct {
        int column, row;
        bool drawn;
    } cases[] = {{0, 100, false}, {1, 100, true}, {379, 100, true}, {380, 100, false},
                 {100, 0, false}, {100, 1, true}, {100, 379, true}, {100, 380, false}};
    for (const auto& c : cases) {
        TileBrush(c.column, c.row);
        DrawEditor();
        EXPECT_EQ(Outlines(), c.drawn ? Dump{Outline(0, c.column, c.row, 0)} : Dump{})
            << c.column << ", " << c.row;
    }
}

TEST_F(EditorDrawMap, FootprintNeedsATileOnATopFace) {
    const struct {
        InstanceVar var;
        double value;
    } cases[] = {{iv::select_type, 2}, {iv::select_type, 0}, {iv::cliff_select_x, 3}, {iv::tile_selected, 0}};
    for (const auto& c : cases) {
        TileBrush();
        Set(c.var, c.value);
        DrawEditor();
        EXPECT_EQ(Outlines(), Dump{});
    }
}

TEST_F(EditorDrawMap, FootprintOutlinesCellsAtTheCursorsLevel) {
    // Level 1 around the cursor but for one lower, one higher, one equal within the epsilon and one
    // just lower.
    for (int column = 99; column <= 101; ++column)
        for (int row = 99; row <= 101; ++row)
            SetLevel(column, row, 1);
    SetLevel(99, 100, 0);
    SetLevel(101, 100, 2);
    SetLevel(100, 99, 1 + 1e-11);
    SetLevel(100, 101, 1 - 1e-9);
    TileBrush();
    Set(iv::send_w, 2);
    Set(iv::send_h, 2);
    for (double group : {1.0, 4.0, 5.0}) {
        Set(iv::tile_type_list, group);
        DrawEditor();
        Dump want;
        for (int column = 99; column <= 101; ++column)
            for (int row = 99; row <= 101; ++row) {
                const bool lower = (column == 99 && row == 100) || (column == 100 && row == 101);
                const bool higher = column == 101 && row == 100;
                if (higher) continue;
                if (!lower)
                    want.push_back(Outline(0, column, row, 1));
                else if (group == 5)
                    want.push_back(Outline(1, column, row, 1));
            }
        EXPECT_EQ(Outlines(), want) << group;
    }
}

// ---- Paste preview ----

TEST_F(EditorDrawMap, PastePreviewCoversTheHeldAreasSize) {
    CursorAt(100, 100);
    Set(iv::select_mode, 0);
    const struct {
        double w;
        int first, last;  // column offsets, last < first for none
    } cases[] = {{0, 0, 0}, {1, -1, 0}, {2, -1, 1}, {3, -2, 1}, {-1, 0, -1}, {-2, 0, -1}};
    for (const auto& c : cases) {
        Set(iv::paste_w, c.w);
        DrawEditor();
        Dump want;
        for (int i = c.first; i <= c.last; ++i)
            want.push_back(Outline(0, 100 + i, 100, 0));
        EXPECT_EQ(Outlines(), want) << c.w;
    }
}

TEST_F(EditorDrawMap, PastePreviewOnlyForCopyOrCutAndAtTheCursorsLevel) {
    SetLevel(100, 100, 2);
    SetLevel(101, 100, 5);
    CursorAt(100, 100);
    Set(iv::paste_w, 1);
    Set(iv::paste_h, 0);
    for (double mode : {-1.0, 2.0, 3.0, 4.0, 0.5}) {
        Set(iv::select_mode, mode);
        DrawEditor();
        EXPECT_EQ(Outlines(), Dump{}) << mode;
    }
    Set(iv::paste_w, 2);
    Set(iv::select_mode, 1);
    DrawEditor();
    EXPECT_EQ(Outlines(), (Dump{Outline(0, 99, 100, 2), Outline(0, 100, 100, 2), Outline(0, 101, 100, 2)}));
}

// ---- Held and selected areas ----

TEST_F(EditorDrawMap, HeldAreaIsWhiteForCopyAndRedForCut) {
    Set(iv::preset_x1, CellX(10, 20));
    Set(iv::preset_y1, CellY(10, 20));
    Set(iv::preset_x2, CellX(11, 20));
    Set(iv::preset_y2, CellY(11, 20));
    SetLevel(11, 20, 2);
    const struct {
        double mode;
        int colour;  // -1 none
    } cases[] = {{0, 16777215}, {1, 255}, {0.5, -1}, {2, -1}, {4, -1}, {-1, -1}};
    for (const auto& c : cases) {
        Set(iv::select_mode, c.mode);
        DrawEditor();
        const Dump want = c.colour < 0 ? Dump{}
                                       : Dump{SelectMark(1, 10, 20, 0, c.colour, 0.3),
                                              SelectMark(1, 11, 20, 2, c.colour, 0.3)};
        EXPECT_EQ(Marks(), want) << c.mode;
    }
    // Stored from a drag toward smaller cells: the same cells.
    Set(iv::select_mode, 0);
    Set(iv::preset_x1, CellX(11, 20));
    Set(iv::preset_y1, CellY(11, 20));
    Set(iv::preset_x2, CellX(10, 20));
    Set(iv::preset_y2, CellY(10, 20));
    DrawEditor();
    EXPECT_EQ(Marks().size(), 2u);
}

class EditorDrawSelection : public EditorDrawMap {
protected:
    void Select(int c1, int r1, int c2, int r2) {
        Set(iv::select_tool_x1, CellX(c1, r1));
        Set(iv::select_tool_y1, CellY(c1, r1));
        Set(iv::select_tool_x2, CellX(c2, r2));
        Set(iv::select_tool_y2, CellY(c2, r2));
    }
};

TEST_F(EditorDrawSelection, MarksEveryCellOfTheOrderedRectangle) {
    SetLevel(6, 8, 2);
    Select(5, 7, 6, 8);
    DrawEditor();
    const Dump want{SelectMark(0, 5, 7, 0, 16777215, 0.8), SelectMark(0, 5, 8, 0, 16777215, 0.8),
                    SelectMark(0, 6, 7, 0, 16777215, 0.8), SelectMark(0, 6, 8, 2, 16777215, 0.8)};
    EXPECT_EQ(Marks(), want);
    Select(6, 8, 5, 7);
    DrawEditor();
    EXPECT_EQ(Marks(), want);
}

TEST_F(EditorDrawSelection, AreasLeaveTheDrawStateAsTheyFoundIt) {
    Select(5, 7, 6, 8);
    Set(iv::preset_x1, CellX(1, 1));
    Set(iv::preset_y1, CellY(1, 1));
    Set(iv::preset_x2, CellX(2, 2));
    Set(iv::preset_y2, CellY(2, 2));
    Call(fn::draw_set_colour, {12345});
    Call(fn::draw_set_alpha, {0.4});
    Call(fn::draw_set_halign, {2});
    Call(fn::draw_set_valign, {1});
    const int32_t font = GR_Text_GetFont();
    for (double mode : {0.0, -1.0}) {
        Set(iv::select_mode, mode);
        Scope s("test", editor, editor);
        editor::draw::PendingArea(s);
        editor::draw::SelectionRect(s);
        EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFFu, 12345u);
        EXPECT_NEAR(GR_Draw_GetAlpha(), 0.4, 0.01);
        EXPECT_EQ(GR_Text_GetHAlign(), 2);
        EXPECT_EQ(GR_Text_GetVAlign(), 1);
        EXPECT_EQ(GR_Text_GetFont(), font);
    }
    EXPECT_EQ(Lines("draw_sprite_ext 39").size(), 8u);
}

TEST_F(EditorDrawSelection, NothingForAZeroCornerAFlatRectangleOrAPendingOperation) {
    const auto none = [&](const char* what) {
        DrawEditor();
        EXPECT_EQ(Marks(), Dump{}) << what;
    };
    Select(5, 7, 6, 8);
    Set(iv::select_tool_y2, 0);
    none("a corner at 0");
    Select(5, 7, 5, 9);
    none("one column");
    Select(5, 7, 6, 7);
    none("one row");
    Select(5, 7, 6, 8);
    Set(iv::select_mode, 2);
    none("flip pending");
    Set(iv::select_mode, -1);
    Set(iv::select_tool, 0);
    none("another tool");
}

TEST_F(EditorDrawSelection, CellsOffTheGridAreLeftOut) {
    Select(-1, 5, 0, 6);
    DrawEditor();
    EXPECT_EQ(Marks(), (Dump{SelectMark(0, 0, 5, 0, 16777215, 0.8), SelectMark(0, 0, 6, 0, 16777215, 0.8)}));
}

// ---- Measuring tool ----

class EditorDrawMeasuring : public EditorDrawMap {
protected:
    void Measure(int c1, int r1, int c2, int r2) {
        Set(iv::measuring, 1);
        Set(iv::measure_x1, CellX(c1, r1));
        Set(iv::measure_y1, CellY(c1, r1));
        CursorAt(c2, r2);
        DrawEditor();
    }
    std::string Label(int which) const {
        const Dump m = Measures();
        return m.size() == 5 ? m[3 + which] : "";
    }
};

TEST_F(EditorDrawMeasuring, HorizontalDistanceOnTheGroundGrid) {
    const struct {
        int dc, dr;
        const char* shown;
    } cases[] = {{0, 0, "0"}, {1, 0, "32"}, {0, 1, "32"}, {1, 1, "45.25"}, {1, 3, "101.19"}, {3, 4, "160"}};
    for (const auto& c : cases) {
        SetLevel(50 + c.dc, 60 + c.dr, 3);  // heights do not count
        Measure(50, 60, 50 + c.dc, 60 + c.dr);
        EXPECT_NE(Label(0).find("\"Horizontal Distance: " + std::string(c.shown) + "\""), std::string::npos)
            << Label(0);
        SetLevel(50 + c.dc, 60 + c.dr, 0);
    }
}

TEST_F(EditorDrawMeasuring, VerticalDistanceAndWhereItAllStands) {
    SetLevel(50, 60, 3);
    SetLevel(52, 60, 1);
    Measure(50, 60, 52, 60);
    const double sx = CellX(50, 60), sy = CellY(50, 60) - 192, cx = CellX(52, 60), cy = CellY(52, 60) - 64;
    EXPECT_EQ(
        Measures(),
        (Dump{"draw_circle " + N(sx) + " " + N(sy) + " 4 0 c16777215 a1",
              "draw_line " + N(sx) + " " + N(sy) + " " + N(cx) + " " + N(cy) + " c16777215 a1",
              "draw_circle " + N(cx) + " " + N(cy) + " 4 0 c16777215 a1",
              "glow " + N(cx + 32) + " " + N(cy - 64) + " \"Horizontal Distance: 64\" c16777215 a1 h0 v1",
              "glow " + N(cx + 32) + " " + N(cy - 32) + " \"Vertical Distance: 128\" c16777215 a1 h0 v1"}));
    SetLevel(52, 60, 0);
    Measure(52, 60, 50, 60);
    EXPECT_NE(Label(1).find("\"Vertical Distance: 192\""), std::string::npos) << Label(1);
    EXPECT_EQ(Label(1).rfind("glow " + N(CellX(50, 60) + 32) + " " + N(CellY(50, 60) - 32 - 192) + " ", 0),
              0u);
    // The labels follow the mouse cell's level alone: 128 higher on a level-2 cell.
    SetLevel(52, 60, 2);
    Measure(50, 60, 52, 60);
    EXPECT_EQ(Label(0).rfind("glow " + N(cx + 32) + " " + N(CellY(52, 60) - 64 - 128) + " ", 0), 0u)
        << Label(0);
    EXPECT_EQ(Label(1).rfind("glow " + N(cx + 32) + " " + N(CellY(52, 60) - 32 - 128) + " ", 0), 0u)
        << Label(1);
}

TEST_F(EditorDrawMeasuring, NothingWithADialogOpenOrNoRulesEditor) {
    for (InstanceVar flag : {iv::saveas, iv::open, iv::saverule, iv::openrule, iv::open_mapprop}) {
        Set(flag, 1);
        Measure(1, 1, 2, 2);
        EXPECT_EQ(Measures(), Dump{});
        Set(flag, 0);
    }
    Set(iv::measuring, 0.5);
    DrawEditor();
    EXPECT_EQ(Measures(), Dump{});
    DestroyAll(obj::obj_ruled);
    Measure(1, 1, 2, 2);
    EXPECT_EQ(Measures(), Dump{});
}

}  // namespace
}  // namespace editor_test

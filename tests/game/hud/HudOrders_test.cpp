// The HUD's first map-anchored passes: the dashed order lines (their pattern, their fade and the
// removal of spent entries), the click markers (cell centre, animation, removal) and the effect
// dots, and what the draw state is after them.
#include <string>
#include <utility>
#include <vector>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Object/Object_Instance.h"
#include "game/hud/HudFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
constexpr int32_t kLandMove = 45;

class HudOrdersTest : public HudTest {
protected:
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    static void Append(InstanceVar list, double v) { Call(fn::ds_list_add, {Var(Controller(), list), v}); }
    static std::vector<double> List(InstanceVar list) { return Numbers(Var(Controller(), list)); }

    static void AddLine(double x, double y, double unit, double alpha, double colour = 16777215) {
        Append(iv::dest_x, x);
        Append(iv::dest_y, y);
        Append(iv::inst_line_list, unit);
        Append(iv::alpha_line, alpha);
        Append(iv::dest_colour, colour);
    }
    static void AddMarker(double x, double y, double frame, double type = kLandMove) {
        Append(iv::marker_x, x);
        Append(iv::marker_y, y);
        Append(iv::marker_type, type);
        Append(iv::marker_frame, frame);
    }
    static void AddDot(double x, double y, double alpha, double colour) {
        Append(iv::r_part_x, x);
        Append(iv::r_part_y, y);
        Append(iv::r_part_alpha, alpha);
        Append(iv::r_part_switch, 0);
        Append(iv::r_part_col, colour);
    }

    // A unit at map (320, 320), height 6, on a map lifted by 10: its lines start at room
    // (5888, -1664), the point its lines start from, which view 0 is placed around.
    CInstance* LiftedUnit() {
        Var(Controller(), iv::game_height_offset) = 10;
        CInstance* u = AddUnit({.x = 320, .y = 320, .kind = 1, .side = 1});
        Var(u, iv::height) = 6;
        PlaceViewZero(5888 - 960, -1664 - 540);
        return u;
    }

    // The dashes drawn, as (from, to) distances down from y0 along a vertical line at x0.
    std::vector<std::pair<double, double>> DashesDown(double x0, double y0) const {
        std::vector<std::pair<double, double>> out;
        for (const HudPrim* p : Named("draw_line_width_color")) {
            EXPECT_EQ(p->args[0], x0);
            EXPECT_EQ(p->args[2], x0);
            out.emplace_back(p->args[3] - y0, p->args[1] - y0);
        }
        return out;
    }

    // The sprites the markers drew: (x, y, frame).
    std::vector<std::vector<double>> MarkerSprites() const {
        std::vector<std::vector<double>> out;
        for (const HudPrim* p : Named("sprite")) {
            EXPECT_EQ(p->sprite, kLandMove);
            out.push_back({p->args[0], p->args[1], static_cast<double>(p->frame)});
        }
        return out;
    }
};

TEST_F(HudOrdersTest, AnOrderLineIsDashedEvery32PixelsFromTheUnitsLiftedPoint) {
    const struct {
        double distance;
        std::vector<std::pair<double, double>> dashes;
    } cases[] = {
        {40, {}},
        {96, {}},
        {97, {{64, 96}}},
        {160, {{64, 96}}},
        {161, {{64, 96}, {128, 160}}},
        {300, {{64, 96}, {128, 160}, {192, 224}, {256, 288}}},  // the last 12 pixels stay empty
    };
    CInstance* u = LiftedUnit();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        AddLine(5888, -1664 + c.distance, u->id, 0.6, 255);
        prims.clear();
        DrawHud(0);
        EXPECT_EQ(DashesDown(5888, -1664), c.dashes);
        for (const HudPrim* p : Named("draw_line_width_color")) {
            EXPECT_EQ(p->args[4], 4);
            EXPECT_EQ(p->args[5], 255);
            EXPECT_EQ(p->args[6], 255);
            EXPECT_EQ(p->Alpha(), AlphaByte(0.6));  // the alpha before this step's fade
            EXPECT_EQ(p->top.name, kEvent);
            EXPECT_EQ(p->top.line, 59);
        }
        EXPECT_EQ(List(iv::alpha_line), std::vector<double>{0.6 - 0.01});
        // The scratch points keep where the walk ended.
        EXPECT_EQ(Real(Controller(), iv::var_i_x), 5888);
        EXPECT_LE(Real(Controller(), iv::var_i_y), -1664 + c.distance);
        EXPECT_GE(Real(Controller(), iv::var_i_y), -1664 + c.distance - 32);
        Call(fn::ds_list_delete, {Var(Controller(), iv::alpha_line), 0});
        for (InstanceVar l : {iv::dest_x, iv::dest_y, iv::inst_line_list, iv::dest_colour})
            Call(fn::ds_list_delete, {Var(Controller(), l), 0});
    }
}

TEST_F(HudOrdersTest, TheLineFollowsTheUnitAndItsLift) {
    CInstance* u = LiftedUnit();
    AddLine(5888, -1664 + 200, u->id + 0.7, 1);  // the id loses its fraction
    DrawHud(0);
    EXPECT_EQ(DashesDown(5888, -1664), (std::vector<std::pair<double, double>>{{64, 96}, {128, 160}}));

    // The unit moves 16 along both map axes (16 down the screen) and rises 8 more: the start
    // moves 8 down, the destination stays.
    Slot(u, bv::x) = 336;
    Slot(u, bv::y) = 336;
    Var(u, iv::height) = 14;
    prims.clear();
    DrawHud(0);
    EXPECT_EQ(DashesDown(5888, -1656), (std::vector<std::pair<double, double>>{{64, 96}, {128, 160}}));
}

TEST_F(HudOrdersTest, SpentLinesLeaveAllFiveListsInTheSamePass) {
    CInstance* u = LiftedUnit();
    const int32_t gone = 999999;  // an id that names no instance
    const struct {
        const char* what;
        std::vector<double> alphas;
        std::vector<double> left;  // the dest_x of the entries left, in order
        std::vector<double> alphasAfter;
    } cases[] = {
        {"one spent in the middle", {0.5, 0.005, 0.7}, {1, 3}, {0.49, 0.69}},
        {"two adjacent spent together", {0.01, 0.005, 0.3}, {3}, {0.29}},
        {"the last one spent", {0.4, 0.01}, {1}, {0.39}},
        {"all spent", {0.01, 0.01}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t k = 0; k < c.alphas.size(); ++k)
            AddLine(static_cast<double>(k + 1), 100.0 + static_cast<double>(k), k == 0 ? u->id : gone,
                    c.alphas[k], k % 2 ? 255 : 16777215);
        DrawHud(0);
        EXPECT_EQ(List(iv::dest_x), c.left);
        const std::vector<double> alphas = List(iv::alpha_line);
        ASSERT_EQ(alphas.size(), c.alphasAfter.size());
        for (size_t k = 0; k < alphas.size(); ++k)
            EXPECT_NEAR(alphas[k], c.alphasAfter[k], 1e-12);
        // The other three lists still line up with dest_x.
        std::vector<double> ys, ids, colours;
        for (double x : c.left) {
            const size_t k = static_cast<size_t>(x) - 1;
            ys.push_back(100.0 + static_cast<double>(k));
            ids.push_back(k == 0 ? u->id : gone);
            colours.push_back(k % 2 ? 255 : 16777215);
        }
        EXPECT_EQ(List(iv::dest_y), ys);
        EXPECT_EQ(List(iv::inst_line_list), ids);
        EXPECT_EQ(List(iv::dest_colour), colours);
        for (InstanceVar l : {iv::dest_x, iv::dest_y, iv::inst_line_list, iv::alpha_line, iv::dest_colour})
            Call(fn::ds_list_clear, {Var(Controller(), l)});
    }
}

TEST_F(HudOrdersTest, ALineWhoseUnitIsGoneDrawsNothingButFadesOut) {
    CInstance* u = LiftedUnit();
    const double id = u->id;
    // The unit's destroy event takes its first line; the second stays listed.
    AddLine(5888, -1664 + 300, id, 1);
    AddLine(5888, -1664 + 400, id, 0.03);
    {
        Scope gone("hud_test", u, u);
        gone.Call(fn::instance_destroy);
    }
    ASSERT_EQ(List(iv::dest_y), std::vector<double>{-1664 + 400});
    for (size_t left : {1u, 1u, 0u}) {
        DrawHud(0);
        EXPECT_EQ(List(iv::inst_line_list).size(), left);
    }
    EXPECT_TRUE(Named("draw_line_width_color").empty());
    EXPECT_TRUE(List(iv::dest_x).empty());
}

TEST_F(HudOrdersTest, AfterTheOrderLinesTheStateIsWhiteAndOpaque) {
    Watch({"draw_set_colour"});
    for (bool withLine : {false, true}) {
        SCOPED_TRACE(withLine);
        if (withLine) AddLine(5888, -1664 + 300, LiftedUnit()->id, 0.4, 255);
        GR_Draw_SetColour(255);
        GR_Draw_SetAlpha(0.3f);
        prims.clear();
        DrawHud(0);
        EXPECT_EQ(Named("draw_line_width_color").size(), withLine ? 4u : 0u);
        // Line 88's colour statement finds alpha 1 from line 86; what comes next finds white.
        const std::vector<const HudPrim*> colours = Named("draw_set_colour");
        ASSERT_FALSE(colours.empty());
        EXPECT_EQ(colours[0]->top.line, 88);
        EXPECT_EQ(colours[0]->Alpha(), 255u);
        ASSERT_GE(colours.size(), 2u);
        EXPECT_EQ(colours[1]->Rgb(), 16777215u);
    }
}

TEST_F(HudOrdersTest, AMarkerIsDrawnAtTheCentreOfTheClickedCell) {
    // The cell whose centre is map (336, 400), room (5824, -1600). A room point reads as
    // a = (x - 5888) / 64 + (y + 1970) / 32 and b = (y + 1970) / 32 - (x - 5888) / 64 cells; the cell
    // holds 10 <= a < 11 and 12 <= b < 13.
    PlaceViewZero(5824 - 960, -1600 - 540);
    const std::pair<double, double> inside[] = {{10.5, 12.5},   {10.01, 12.01}, {10.99, 12.01},
                                                {10.01, 12.99}, {10.99, 12.99}, {10.2, 12.7}};
    for (const auto& [a, b] : inside)
        AddMarker(5888 + 64 * (a - b) / 2, 32 * (a + b) / 2 - 1970, 4);
    DrawHud(0);
    const std::vector<std::vector<double>> drawn = MarkerSprites();
    ASSERT_EQ(drawn.size(), std::size(inside));
    for (const std::vector<double>& d : drawn)
        EXPECT_EQ(d, (std::vector<double>{5824, -1600, 4}));
    // A point just outside the cell snaps elsewhere.
    prims.clear();
    Call(fn::ds_list_clear, {Var(Controller(), iv::marker_x)});
    Call(fn::ds_list_clear, {Var(Controller(), iv::marker_y)});
    Call(fn::ds_list_clear, {Var(Controller(), iv::marker_type)});
    Call(fn::ds_list_clear, {Var(Controller(), iv::marker_frame)});
    AddMarker(5888 + 64 * (11.01 - 12.5) / 2, 32 * (11.01 + 12.5) / 2 - 1970, 4);
    DrawHud(0);
    ASSERT_EQ(MarkerSprites().size(), 1u);
    EXPECT_NE(MarkerSprites()[0], (std::vector<double>{5824, -1600, 4}));
}

TEST_F(HudOrdersTest, AMarkerPlaysEachFrameTwiceAndTheLastOnceThenLeaves) {
    PlaceViewZero(5824 - 960, -1600 - 540);
    AddMarker(5824, -1602, 0);
    std::vector<double> frames;
    for (int step = 0; step < 40; ++step) {
        prims.clear();
        DrawHud(0);
        for (const std::vector<double>& d : MarkerSprites())
            frames.push_back(d[2]);
    }
    std::vector<double> expected;
    for (int f = 0; f <= 17; ++f)
        expected.insert(expected.end(), {double(f), double(f)});
    expected.push_back(18);
    EXPECT_EQ(frames, expected);  // 37 steps
    for (InstanceVar l : {iv::marker_x, iv::marker_y, iv::marker_type, iv::marker_frame})
        EXPECT_TRUE(List(l).empty());

    // Frame 17.5: 17 is drawn and the marker stays at 18; the next step draws 18 and removes it.
    AddMarker(5824, -1602, 17.5);
    prims.clear();
    DrawHud(0);
    ASSERT_EQ(MarkerSprites().size(), 1u);
    EXPECT_EQ(MarkerSprites()[0][2], 17);
    EXPECT_EQ(List(iv::marker_frame), std::vector<double>{18});
    prims.clear();
    DrawHud(0);
    ASSERT_EQ(MarkerSprites().size(), 1u);
    EXPECT_EQ(MarkerSprites()[0][2], 18);
    EXPECT_TRUE(List(iv::marker_frame).empty());
}

TEST_F(HudOrdersTest, MarkersEndingTogetherAreAllRemovedAndTheRestAdvance) {
    PlaceViewZero(5824 - 960, -1600 - 540);
    AddMarker(5824, -1602, 18);
    AddMarker(5825, -1602, 18.2);
    AddMarker(5826, -1602, 3.2);
    AddMarker(5827, -1602, 18.4);
    DrawHud(0);
    EXPECT_EQ(MarkerSprites().size(), 4u);
    EXPECT_EQ(List(iv::marker_x), std::vector<double>{5826});
    EXPECT_EQ(List(iv::marker_y), std::vector<double>{-1602});
    EXPECT_EQ(List(iv::marker_type), std::vector<double>{kLandMove});
    EXPECT_EQ(List(iv::marker_frame), std::vector<double>{3.7});
}

TEST_F(HudOrdersTest, AMarkersSpriteAndFrameLoseTheirFractionAndAMissingSpriteDrawsNothing) {
    PlaceViewZero(5824 - 960, -1600 - 540);
    AddMarker(5824, -1602, 3.9, kLandMove + 0.7);
    AddMarker(5824, -1602, 5, 99999);  // no such sprite
    AddMarker(5824, -1602, 6, -3);
    DrawHud(0);
    ASSERT_EQ(MarkerSprites().size(), 1u);
    EXPECT_EQ(MarkerSprites()[0], (std::vector<double>{5824, -1600, 3}));
    EXPECT_EQ(List(iv::marker_frame), (std::vector<double>{4.4, 5.5, 6.5}));
}

TEST_F(HudOrdersTest, EffectDotsAreDrawnOnlyAtTheFullestParticleSetting) {
    Watch({"draw_set_colour"});
    AddDot(100, 200, 0.5, 255);
    AddDot(110, 210.5, 0.25, 65280);
    for (double state : {0.0, 1.0, 2.0, 3.0}) {
        SCOPED_TRACE(state);
        Var(Controller(), iv::part_state) = state;
        prims.clear();
        DrawHud(0);
        const std::vector<const HudPrim*> dots = Named("draw_circle");
        if (state != 3) {
            EXPECT_TRUE(dots.empty());
            continue;
        }
        ASSERT_EQ(dots.size(), 2u);
        EXPECT_EQ(dots[0]->args, (std::vector<double>{100, 200, 1, 0}));
        EXPECT_EQ(dots[0]->Rgb(), 255u);
        EXPECT_EQ(dots[0]->Alpha(), AlphaByte(0.5));
        EXPECT_EQ(dots[1]->args, (std::vector<double>{110, 210.5, 1, 0}));
        EXPECT_EQ(dots[1]->Rgb(), 65280u);
        EXPECT_EQ(dots[1]->Alpha(), AlphaByte(0.25));
        EXPECT_EQ(dots[1]->top.line, 122);
    }
    // The dots' lists are only read.
    EXPECT_EQ(List(iv::r_part_x), (std::vector<double>{100, 110}));
}

TEST_F(HudOrdersTest, TheParticlesStartFromWhiteAndOpaqueWhateverTheDotsLeft) {
    Watch({"draw_set_colour"});
    Var(Controller(), iv::part_state) = 3;
    for (bool withDots : {false, true}) {
        SCOPED_TRACE(withDots);
        if (withDots) AddDot(100, 200, 0.5, 255);
        GR_Draw_SetColour(255);
        GR_Draw_SetAlpha(0.3f);
        prims.clear();
        DrawHud(0);
        // The particle script's own colour statement finds the state lines 129 and 131 set.
        const HudPrim* script = nullptr;
        for (const HudPrim* p : Named("draw_set_colour"))
            if (p->top.name == "wql_Script_scr_draw_partic") script = p;
        ASSERT_NE(script, nullptr);
        EXPECT_EQ(script->next.line, 133);
        EXPECT_EQ(script->Rgb(), 16777215u);
        EXPECT_EQ(script->Alpha(), 255u);
    }
}

TEST_F(HudOrdersTest, TheSideViewsNeitherDrawNorAdvanceTheseLists) {
    CInstance* u = LiftedUnit();
    AddLine(5888, -1664 + 300, u->id, 0.5);
    AddMarker(5824, -1602, 2);
    AddDot(100, 200, 0.5, 255);
    Var(Controller(), iv::part_state) = 3;
    for (int32_t view : {1, 2}) {
        prims.clear();
        DrawHud(view);
        EXPECT_TRUE(Named("draw_line_width_color").empty());
        EXPECT_TRUE(Named("sprite").empty());
        EXPECT_TRUE(Named("draw_circle").empty());
    }
    EXPECT_EQ(List(iv::alpha_line), std::vector<double>{0.5});
    EXPECT_EQ(List(iv::marker_frame), std::vector<double>{2});
    EXPECT_EQ(List(iv::r_part_alpha), std::vector<double>{0.5});
}

}  // namespace
}  // namespace match_test

// The HUD's objective markers: where the arrow stands and how it turns, the pins of view 0's
// margins with the Tab rule, the objectives that follow a unit, and when nothing is drawn.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Object/Object_Instance.h"
#include "game/hud/HudFixture.h"
#include "hud/Hud_Frame.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";
constexpr const char* kGlow = "wql_Script_draw_text_glow";

std::vector<std::string> g_reports;

// How far apart two directions in degrees are.
double AngleGap(double a, double b) {
    return std::fabs(std::remainder(a - b, 360.0));
}

class HudObjectivesTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ctrl = Controller();
        Var(ctrl, iv::my_state) = 0;
        Var(ctrl, iv::allow_tab) = 1;
        ClearObjectives();
    }
    void TearDown() override {
        HoldKey(9, false);
        HudTest::TearDown();
    }

    void ClearObjectives() {
        for (InstanceVar list : {iv::obj_x, iv::obj_y, iv::obj_num, iv::obj_type})
            Call(fn::ds_list_clear, {Var(ctrl, list)});
    }
    void AddObjective(const Value& x, const Value& y, const Value& number, const Value& follows = 0) {
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_x), x});
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_y), y});
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_num), number});
        Call(fn::ds_list_add, {Var(ctrl, iv::obj_type), follows});
    }
    std::vector<double> Stored(InstanceVar list) const { return Numbers(Var(ctrl, list)); }

    // The arrows drawn, in order.
    std::vector<const HudPrim*> Arrows() const {
        std::vector<const HudPrim*> out;
        for (const HudPrim& p : prims)
            if (p.name == "sprite" && p.sprite == spr::spr_obj_marker) out.push_back(&p);
        return out;
    }
    // The letters' own copies (the fifth text of each glow), in order.
    std::vector<const HudPrim*> Letters() const {
        std::vector<const HudPrim*> out;
        for (const HudPrim& p : prims)
            if (p.name == "draw_text" && p.top.name == kGlow && p.top.line == 15) out.push_back(&p);
        return out;
    }

    CInstance* ctrl = nullptr;
};

TEST_F(HudObjectivesTest, TheArrowStands64PixelsTowardTheAimPointAndIsPinnedByTheObjectivesOwnPoint) {
    constexpr double kNoAngle = -1;
    const struct {
        double x, y;  // the objective, from view 0's corner
        bool tab;     // Tab held
        double allowTab;
        double mx, my;  // the marker, from view 0's corner
        double angle;   // the arrow's turn
    } rows[] = {
        {1000, 500, false, 1, 937.74, 514.82, 13.39},  // inside every margin
        {832, 540, false, 1, 896, 540, 180},           // on the aim point: direction 0
        {1132, 540, false, 1, 1068, 540, 0},
        {-200, 300, false, 1, 64, 314.50, 176.86},     // left: x pinned, y stepped
        {100, -50, false, 1, 149.83, 64, kNoAngle},    // above: y pinned
        {832, 2000, false, 1, 832, 1016, 270},         // below
        {2000, 1200, false, 1, 1600, 1016, kNoAngle},  // a corner: both pinned
        {1700, 540, false, 1, 1600, 540, kNoAngle},    // Tab up: 1600
        {1700, 540, true, 0, 1600, 540, kNoAngle},     // Tab held, allow_tab 0: 1600
        {1700, 540, true, 1, 1636, 540, kNoAngle},     // Tab held, allow_tab 1: 1856, not passed
        {1700, 540, true, 2, 1636, 540, kNoAngle},     // Tab held, allow_tab 2: no right pin
        {1900, 540, true, 1, 1856, 540, kNoAngle},
        {1620, 540, false, 1, 1600, 540, kNoAngle},       // pinned back out past its stepped point
        {40, 540, false, 1, 64, 540, kNoAngle},           // not the stepped 104
        {64, 540, false, 1, 128, 540, kNoAngle},          // on the margin: not pinned
        {64 - 5e-11, 540, false, 1, 128, 540, kNoAngle},  // within the epsilon: not pinned
        {1600 + 5e-11, 540, false, 1, 1536, 540, kNoAngle},
    };
    for (const double corner : {0.0, 1.0}) {
        const double cx = 4000 * corner, cy = 2000 * corner;
        PlaceViewZero(cx, cy);
        for (const auto& r : rows) {
            SCOPED_TRACE(::testing::Message() << "view at " << cx << ", objective " << r.x << ", " << r.y
                                              << " tab " << r.tab << " allow_tab " << r.allowTab);
            ClearObjectives();
            AddObjective(cx + r.x, cy + r.y, 1);
            HoldKey(9, r.tab);
            Var(ctrl, iv::allow_tab) = r.allowTab;
            prims.clear();
            DrawHud(0);

            const std::vector<const HudPrim*> arrows = Arrows(), letters = Letters();
            ASSERT_EQ(arrows.size(), 1u);
            ASSERT_EQ(letters.size(), 1u);
            // The letter stands on the marker point exactly as the event holds it.
            EXPECT_NEAR(letters[0]->args[0], cx + r.mx, 0.01);
            EXPECT_NEAR(letters[0]->args[1], cy + r.my, 0.01);
            const HudPrim& a = *arrows[0];
            EXPECT_NEAR(a.args[0], cx + r.mx, 0.01);
            EXPECT_NEAR(a.args[1], cy + r.my, 0.01);
            EXPECT_EQ(a.frame, 0);
            EXPECT_EQ(a.args[2], 1);
            EXPECT_EQ(a.args[3], 1);
            EXPECT_EQ(a.args[5], 16777215);
            EXPECT_FLOAT_EQ(a.args[6], 0.75);
            if (r.angle != kNoAngle) {
                EXPECT_LT(AngleGap(a.args[4], r.angle), 0.01) << a.args[4];
            }
            // In every row the arrow points from the marker at the objective (y grows downward).
            const double toObjective = std::atan2(-(r.y - r.my), r.x - r.mx) * 180 / M_PI;
            if (std::hypot(r.x - r.mx, r.y - r.my) > 1) {
                EXPECT_LT(AngleGap(a.args[4], toObjective), 0.05) << a.args[4];
            }
            EXPECT_EQ(a.top.name, kEvent);
            EXPECT_EQ(a.top.line, 231);
        }
    }
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(HudObjectivesTest, AnObjectiveFollowsItsLiveUnitAndKeepsTheLastPointOnceItIsGone) {
    CInstance* u = AddUnit({.x = 320, .y = 320, .kind = 1, .side = 1});
    Var(u, iv::tar_x) = 16;
    Var(u, iv::tar_y) = 32;
    AddObjective(1, 2, 1, u->id + 0.7);  // the id is truncated
    AddObjective(700, 400, 2, 0);        // a waypoint's objective: object 0 has no instance
    // iso_x, iso_y of the footprint centre (304, 288).
    DrawHud(0);
    EXPECT_EQ(Stored(iv::obj_x), (std::vector<double>{5904, 700}));
    EXPECT_EQ(Stored(iv::obj_y), (std::vector<double>{-1672, 400}));

    // Every call for view 0 refreshes; the side views neither refresh nor draw.
    Slot(u, bv::x) = Value(400);
    for (int32_t view : {1, 2}) {
        prims.clear();
        DrawHud(view);
        EXPECT_TRUE(Arrows().empty()) << view;
    }
    EXPECT_EQ(Stored(iv::obj_x), (std::vector<double>{5904, 700}));
    DrawHud(0);
    EXPECT_EQ(Stored(iv::obj_x), (std::vector<double>{5984, 700}));
    EXPECT_EQ(Stored(iv::obj_y), (std::vector<double>{-1632, 400}));

    // Destroyed: the last point stays, and its arrow is still drawn there.
    {
        Scope gone("hud_test", u, u);
        gone.Call(fn::instance_destroy);
    }
    prims.clear();
    DrawHud(0);
    EXPECT_EQ(Stored(iv::obj_x), (std::vector<double>{5984, 700}));
    EXPECT_EQ(Stored(iv::obj_y), (std::vector<double>{-1632, 400}));
    EXPECT_EQ(Arrows().size(), 2u);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

TEST_F(HudObjectivesTest, OnceTheLocalMatchIsDecidedNothingIsDrawnOrRefreshed) {
    CInstance* u = AddUnit({.x = 320, .y = 320, .kind = 1, .side = 1});
    AddObjective(1, 2, 1, u->id);
    Watch({"draw_set_halign", "draw_set_valign"});
    for (double state : {1.0, 2.0}) {
        Var(ctrl, iv::my_state) = state;
        prims.clear();
        DrawHud(0);
        EXPECT_TRUE(Arrows().empty()) << state;
        EXPECT_TRUE(Letters().empty()) << state;
        EXPECT_EQ(Stored(iv::obj_x), (std::vector<double>{1})) << state;
        EXPECT_EQ(Stored(iv::obj_y), (std::vector<double>{2})) << state;
    }
    // The hand-over before the pass still centres the text.
    std::vector<int32_t> alignLines;
    for (const HudPrim& p : prims)
        if (p.name == "draw_set_halign" || p.name == "draw_set_valign") alignLines.push_back(p.top.line);
    EXPECT_EQ(std::count(alignLines.begin(), alignLines.end(), 181), 1);
    EXPECT_EQ(std::count(alignLines.begin(), alignLines.end(), 183), 1);
    // Within the epsilon of 0 the match still runs.
    Var(ctrl, iv::my_state) = 1e-11;
    prims.clear();
    DrawHud(0);
    EXPECT_EQ(Arrows().size(), 1u);
    EXPECT_EQ(Letters().size(), 1u);
    EXPECT_NE(Stored(iv::obj_x), (std::vector<double>{1}));
}

TEST_F(HudObjectivesTest, ObjectivesDrawInListOrderEachArrowFollowedByItsOwnLetter) {
    AddObjective(300, 300, 5);
    AddObjective(1000, 900, 27);   // no letter, the arrow all the same
    AddObjective(1200, 200, 5.5);  // the same letter again
    DrawHud(0);
    std::vector<std::string> order;
    for (const HudPrim& p : prims) {
        if (p.name == "sprite" && p.sprite == spr::spr_obj_marker) order.push_back("arrow");
        if (p.name == "draw_text" && p.top.name == kGlow) order.push_back(p.text);
    }
    const std::vector<std::string> expected = {"arrow", "E", "E", "E", "E", "E", "arrow",
                                               "arrow", "E", "E", "E", "E", "E"};
    EXPECT_EQ(order, expected);
    const std::vector<const HudPrim*> arrows = Arrows(), letters = Letters();
    ASSERT_EQ(arrows.size(), 3u);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_NEAR(letters[0]->args[0], arrows[0]->args[0], 0.01);
    EXPECT_NEAR(letters[1]->args[0], arrows[2]->args[0], 0.01);
    EXPECT_NEAR(letters[1]->args[1], arrows[2]->args[1], 0.01);
    // Centred by the alignment the event set before the markers, in white.
    EXPECT_EQ(letters[0]->halign, 1);
    EXPECT_EQ(letters[0]->valign, 1);
    EXPECT_EQ(letters[0]->colour, 0xFFFFFFFFu);
}

TEST_F(HudObjectivesTest, AnErrorInTheRefreshNamesLine197ThenLine198) {
    CInstance* u = AddUnit({.x = 320, .y = 320, .kind = 1, .side = 1});
    Var(u, iv::tar_x).Raw()->kindWord = static_cast<uint32_t>(ValueKind::Unset);
    AddObjective(1, 2, 1, u->id);
    const ErrorHandlers kept = Error_GetHandlers();
    g_reports.clear();
    Error_SetHandlers({[](const char* text, bool abort) {
                           g_reports.push_back(Error_BuildReport(text, abort, Error_CurrentPlace()));
                       },
                       [](int) {}, nullptr});
    DrawHud(0);
    Error_SetHandlers(kept);
    ASSERT_EQ(g_reports.size(), 2u) << ::testing::PrintToString(g_reports);
    EXPECT_NE(g_reports[0].find("called from - wql_Object_ingame_sys_Draw_0 (line 197)"), std::string::npos)
        << g_reports[0];
    EXPECT_NE(g_reports[1].find("called from - wql_Object_ingame_sys_Draw_0 (line 198)"), std::string::npos)
        << g_reports[1];
}

TEST_F(HudObjectivesTest, AnObjectiveListThatNamesNoListEndsTheLoop) {
    const Value kept = Var(ctrl, iv::obj_x);
    Var(ctrl, iv::obj_x) = 9999;
    DrawHud(0);  // returns: the count is not a number, so the loop does not run on
    EXPECT_TRUE(Arrows().empty());
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("Data structure with index does not exist."), std::string::npos) << errors[0];
    Var(ctrl, iv::obj_x) = kept;
}

}  // namespace
}  // namespace match_test

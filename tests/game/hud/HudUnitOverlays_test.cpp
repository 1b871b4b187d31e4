// The HUD's unit overlays: the pass gate and per-unit resets, the aura sweep, the repair spanner,
// the rally line, the hover test, the status marks with their frames, the "Primary" label and the
// target flash.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Object/Object_Instance.h"
#include "game/hud/HudFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";

double IsoX(double x, double y) {
    return 5888 + (x - y);
}
double IsoY(double x, double y) {
    return -1952 + x / 2 + y / 2 - 16;
}

struct Mark {
    int32_t sprite, frame;
    bool operator==(const Mark&) const = default;
};

class HudUnitOverlaysTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // Map (320, 320) lies at room (5888, -1648), well inside view 0.
        PlaceViewZero(5000, -2200);
        Var(Controller(), iv::my_state) = 0;
        HoldKey(32, false);
        PointAt(0, 0);
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    // A visible unit standing at map (x, y), its room position kept as the unit's step keeps it,
    // no lift, full health, in no group.
    CInstance* Unit(UnitSetup setup) {
        CInstance* u = Place(setup);
        Var(u, iv::isx) = IsoX(setup.x, setup.y);
        Var(u, iv::isy) = IsoY(setup.x, setup.y);
        Var(u, iv::real_offset) = 0;
        Var(u, iv::hp) = 100;
        Var(u, iv::hpmax) = 100;
        return u;
    }
    // The unit overlay pass's records of one name.
    std::vector<const HudPrim*> Drawn(const std::string& name) const {
        std::vector<const HudPrim*> out;
        for (const HudPrim& p : prims)
            if (p.name == name && EventLine(p) >= 604 && EventLine(p) <= 804) out.push_back(&p);
        return out;
    }
    std::vector<Mark> Sprites() const {
        std::vector<Mark> out;
        for (const HudPrim* p : Drawn("sprite"))
            out.push_back({p->sprite, p->frame});
        return out;
    }
    void Draw() {
        prims.clear();
        DrawHud(0);
    }
    // Out of every later pass, as a deactivated unit.
    static void Gone(CInstance* u) { CallByName("instance_deactivate_object", {Value(u->id)}); }
    // The alpha byte that the draw state keeps for an alpha.
    static uint32_t AlphaByte(double alpha) {
        GR_Draw_SetAlpha(static_cast<float>(alpha));
        return GR_Draw_GetColour() >> 24;
    }
    static void Add(InstanceVar list, CInstance* u, double v) { Call(fn::ds_list_add, {Var(u, list), v}); }
    static void SetPrimary(int column, int side, double id) {
        Call(fn::ds_grid_set, {Of(obj::sidebar, iv::primaries), column, side, id});
    }
};

TEST_F(HudUnitOverlaysTest, TheMatchOverDrawsNoMarksAndWritesNothingButTheStateIsStillSet) {
    Watch({"draw_set_font", "draw_set_colour"});
    CInstance* u = Unit({.x = 320, .y = 320, .str = 1, .selected = 1});
    Var(u, iv::conyard) = 1;
    Var(u, iv::isrepairing) = 1;
    Var(u, iv::flash_alt) = 1;
    for (double state : {1, 2}) {
        SCOPED_TRACE(state);
        Var(Controller(), iv::my_state) = state;
        Var(u, iv::cap) = 5;
        Var(u, iv::draw_prime) = 3;
        Draw();
        for (const HudPrim& p : prims)
            EXPECT_FALSE(EventLine(p) >= 604 && EventLine(p) <= 804) << p.name << " at " << EventLine(p);
        EXPECT_EQ(Real(u, iv::cap), 5);
        EXPECT_EQ(Real(u, iv::draw_prime), 3);
        // Lines 596 to 602 ran all the same.
        std::vector<int32_t> setters;
        for (const HudPrim& p : prims)
            if (EventLine(p) >= 596 && EventLine(p) <= 602) setters.push_back(EventLine(p));
        EXPECT_EQ(setters, (std::vector<int32_t>{596, 598, 602}));
        EXPECT_EQ(GR_Text_GetFont(), font::font_test_1);
    }
}

TEST_F(HudUnitOverlaysTest, OnlyVisibleVisitedUnitsAreResetAndTheNewestComesFirst) {
    CInstance* hidden = Unit({.x = 320, .y = 320, .visible = false});
    CInstance* asleep = Unit({.x = 352, .y = 320});
    CInstance* older = Unit({.x = 384, .y = 320});
    CInstance* newer = Unit({.x = 416, .y = 320});
    CallByName("instance_deactivate_object", {Value(asleep->id)});
    for (CInstance* u : {hidden, asleep, older, newer}) {
        Var(u, iv::cap) = 5;
        Var(u, iv::draw_prime) = 3;
        Var(u, iv::te_x) = 7;
        Var(u, iv::te_y) = 8;
        Var(u, iv::isrepairing) = 1;
    }
    Draw();
    for (CInstance* u : {hidden, asleep}) {
        EXPECT_EQ(Real(u, iv::cap), 5);
        EXPECT_EQ(Real(u, iv::draw_prime), 3);
        EXPECT_EQ(Real(u, iv::te_x), 7);
        EXPECT_EQ(Real(u, iv::te_y), 8);
    }
    for (CInstance* u : {older, newer}) {
        EXPECT_EQ(Real(u, iv::cap), -1);
        EXPECT_EQ(Real(u, iv::draw_prime), 0);
        EXPECT_EQ(Real(u, iv::te_x), 7);  // only a ring moves them
    }
    // One spanner per visited unit, the newest first.
    const std::vector<const HudPrim*> spanners = Drawn("sprite");
    ASSERT_EQ(spanners.size(), 2u);
    EXPECT_EQ(spanners[0]->args[0], IsoX(416, 320));
    EXPECT_EQ(spanners[1]->args[0], IsoX(384, 320));
}

TEST_F(HudUnitOverlaysTest, ASelectedAuraUnitDrawsEachSpokeWithItsWholeRingAtItsAlpha) {
    // A 2 x 2 production structure: its footprint centre is 16 map units back on both axes.
    CInstance* u = Unit({.x = 336, .y = 336, .str = 1, .cw = 2, .ch = 2, .selected = 1});
    Var(u, iv::tar_x) = 16;
    Var(u, iv::tar_y) = 16;
    Var(u, iv::conyard) = 1;  // its rally line shows the alpha left behind
    Var(u, iv::hasaura) = 1;
    Var(u, iv::auraradius) = 100;
    Var(u, iv::real_offset) = 5;
    Var(u, iv::height) = 3;
    Var(u, iv::floatbob) = 2;  // lift 10
    const double alphas[] = {0.2, 0.15, 0.1};
    for (int k = 0; k < 3; ++k) {
        Add(iv::aura_alpha, u, alphas[k]);
        Add(iv::aura_angle, u, 40.0 * k);
        Add(iv::aura_xorigin, u, 320);
        Add(iv::aura_yorigin, u, 320);
        Add(iv::aura_xreach, u, 320 + 10 * k);
        Add(iv::aura_yreach, u, 400);
    }
    Draw();

    std::vector<std::string> order;
    for (const HudPrim& p : prims)
        if ((p.name == "draw_line_width" || p.name == "draw_line") && EventLine(p) >= 604 &&
            EventLine(p) <= 804)
            order.push_back(p.name);
    std::vector<std::string> expected;
    for (int k = 0; k < 3; ++k) {
        expected.push_back("draw_line_width");
        expected.insert(expected.end(), 30, "draw_line");
    }
    expected.push_back("draw_line_width");  // the rally line
    ASSERT_EQ(order, expected);

    const std::vector<const HudPrim*> spokes = Drawn("draw_line_width");
    const std::vector<const HudPrim*> chords = Drawn("draw_line");
    const auto ring = [](double angle) {
        const double px = 320 + LengthDirX(100, angle), py = 320 + LengthDirY(100, angle);
        return std::pair{IsoX(px, py), IsoY(px, py)};
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const uint32_t alpha = AlphaByte(alphas[k]);
        EXPECT_EQ(spokes[k]->args,
                  (std::vector<double>{IsoX(320, 320), IsoY(320, 320) - 10, IsoX(320 + 10 * k, 400),
                                       IsoY(320 + 10 * k, 400) - 10, 8}));
        EXPECT_EQ(spokes[k]->Alpha(), alpha);
        EXPECT_EQ(spokes[k]->Rgb(), 16777215u);
        for (int j = 0; j < 30; ++j) {
            const HudPrim& c = *chords[30 * k + j];
            EXPECT_EQ(c.Alpha(), alpha);
            ASSERT_EQ(c.args.size(), 4u);
            const auto [x1, y1] = ring(12.0 * (j + 1));  // chord 0 is skipped: 12 to 24 first
            const auto [x2, y2] = ring(12.0 * (j + 2));  // ... 360 to 372 last
            EXPECT_NEAR(c.args[0], x1, 1e-9);
            EXPECT_NEAR(c.args[1], y1 - 10, 1e-9);
            EXPECT_NEAR(c.args[2], x2, 1e-9);
            EXPECT_NEAR(c.args[3], y2 - 10, 1e-9);
        }
    }
    // te_x, te_y: the last ring point, on the ground.
    EXPECT_NEAR(Real(u, iv::te_x), ring(372).first, 1e-9);
    EXPECT_NEAR(Real(u, iv::te_y), ring(372).second, 1e-9);
    // Opaque again after the sweep.
    EXPECT_EQ(Drawn("draw_line_width").back()->Alpha(), 255u);
}

TEST_F(HudUnitOverlaysTest, NoSweepWithoutSelectionOrSpokesAndNoRingForAStepThatCannotEnd) {
    struct Case {
        const char* name;
        int selected, spokes;
        double lineDiv;
        size_t lines, chords;
    } const cases[] = {
        {"unselected", 0, 2, 12, 0, 0},
        {"no spokes", 1, 0, 12, 0, 0},
        {"a zero step", 1, 1, 0, 1, 0},
        {"a negative step", 1, 1, -12, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* u = Unit({.x = 320, .y = 320, .selected = c.selected});
        Var(u, iv::hasaura) = 1;
        Var(u, iv::auraradius) = 64;
        Var(u, iv::line_div) = c.lineDiv;
        for (int k = 0; k < c.spokes; ++k)
            for (InstanceVar list : {iv::aura_alpha, iv::aura_angle, iv::aura_xorigin, iv::aura_yorigin,
                                     iv::aura_xreach, iv::aura_yreach})
                Add(list, u, 0.5);
        Draw();
        EXPECT_EQ(Drawn("draw_line_width").size(), c.lines);
        EXPECT_EQ(Drawn("draw_line").size(), c.chords);
        Gone(u);
    }
}

TEST_F(HudUnitOverlaysTest, TheSpannerIsRaisedByTheMapOffsetAndItsOutlineByTheWholeLift) {
    CInstance* u = Unit({.x = 320, .y = 320});
    Var(u, iv::isrepairing) = 1;
    Var(u, iv::spanner_rot) = 30;
    Var(u, iv::real_offset) = 5;
    Var(u, iv::height) = 3;
    Var(u, iv::floatbob) = 2;  // lift 10
    const double ix = IsoX(320, 320), iy = IsoY(320, 320) - 32;
    const auto place = [](const HudPrim* p) { return std::pair{p->args[0], p->args[1]}; };

    Of(obj::obj_console, iv::g_outline) = 0;
    Draw();
    std::vector<const HudPrim*> drawn = Drawn("sprite");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->sprite, spr::spr_spanner);
    EXPECT_EQ(place(drawn[0]), std::pair(ix, iy - 5));
    EXPECT_EQ(drawn[0]->args[4], 30);
    EXPECT_FALSE(drawn[0]->fog);

    Of(obj::obj_console, iv::g_outline) = 1;
    Draw();
    drawn = Drawn("sprite");
    ASSERT_EQ(drawn.size(), 5u);
    const std::pair<double, double> expected[] = {{ix - 1, iy - 1 - 10},
                                                  {ix - 1, iy + 1 - 10},
                                                  {ix + 1, iy - 1 - 10},
                                                  {ix + 1, iy + 1 - 10},
                                                  {ix, iy - 5}};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(drawn[k]->sprite, spr::spr_spanner);
        EXPECT_EQ(place(drawn[k]), expected[k]);
        EXPECT_EQ(drawn[k]->fog, k < 4);
        EXPECT_EQ(drawn[k]->args[5], 16777215);
        EXPECT_EQ(drawn[k]->args[6], 1);
    }

    Without(obj::obj_console);
    Draw();
    EXPECT_EQ(Drawn("sprite").size(), 1u);

    Var(u, iv::isrepairing) = 0;
    Draw();
    EXPECT_TRUE(Drawn("sprite").empty());
}

TEST_F(HudUnitOverlaysTest, ASelectedProductionStructureOfAnySideShowsItsRallyLineOnTheGround) {
    struct Case {
        const char* name;
        int side, str, selected;
        InstanceVar kind;
        double tar, rallyX, rallyY;
        bool drawn;
    } const cases[] = {
        {"enemy war factory, 2 x 2", 2, 1, 1, iv::warfac, 16, 400, 480, true},
        {"own barracks, 1 x 1", 1, 1, 1, iv::barracks, 0, 256, 200, true},
        {"rally point on the centre", 1, 1, 1, iv::conyard, 16, 304, 304, true},
        {"unselected", 1, 1, 0, iv::conyard, 0, 400, 400, false},
        {"not a structure", 1, 0, 1, iv::conyard, 0, 400, 400, false},
        {"no kind flag", 1, 1, 1, iv::harvester, 0, 400, 400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* u = Unit({.x = 320, .y = 320, .side = c.side, .str = c.str, .selected = c.selected});
        Var(u, c.kind) = 1;
        Var(u, iv::tar_x) = c.tar;
        Var(u, iv::tar_y) = c.tar;
        Var(u, iv::rally_x) = c.rallyX;
        Var(u, iv::rally_y) = c.rallyY;
        Var(u, iv::height) = 7;  // nothing here is lifted
        Draw();
        const std::vector<const HudPrim*> lines = Drawn("draw_line_width"), dots = Drawn("draw_circle");
        if (!c.drawn) {
            EXPECT_TRUE(lines.empty() && dots.empty());
        } else {
            const double ax = IsoX(320 - c.tar, 320 - c.tar), ay = IsoY(320 - c.tar, 320 - c.tar);
            const double rx = IsoX(c.rallyX, c.rallyY), ry = IsoY(c.rallyX, c.rallyY);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0]->args, (std::vector<double>{ax, ay, rx, ry, 2}));
            ASSERT_EQ(dots.size(), 2u);
            EXPECT_EQ(dots[0]->args, (std::vector<double>{ax, ay, 3, 0}));
            EXPECT_EQ(dots[1]->args, (std::vector<double>{rx, ry, 3, 0}));
            EXPECT_EQ(dots[1]->Rgb(), 16777215u);
            EXPECT_EQ(dots[1]->Alpha(), 255u);
        }
        Gone(u);
    }
}

// Hovered when the health strip of the hover marks shows (the unit is neither selected nor own).
TEST_F(HudUnitOverlaysTest, TheHoverTestCoversTheFootprintStrictlyAndIgnoresFloatbob) {
    const auto hovered = [this](double gx, double gy, double up) {
        PointAtGrid(gx, gy, up);
        Draw();
        for (const Mark& m : Sprites())
            if (m.sprite == spr::unit_hp_sel_str) return true;
        return false;
    };
    // A 3 x 2 structure on a cell centre.
    CInstance* u = Unit({.x = 336, .y = 336, .side = 2, .str = 1, .cw = 3, .ch = 2});
    for (double gx : {240.0, 272.0, 304.0, 336.0, 368.0})
        for (double gy : {272.0, 304.0, 336.0, 368.0}) {
            const bool inside = gx >= 272 && gx <= 336 && gy >= 304 && gy <= 336;
            EXPECT_EQ(hovered(gx, gy, 0), inside) << gx << " " << gy;
        }
    // The pointer's y moves by real_offset + height, never by floatbob.
    Var(u, iv::real_offset) = 4;
    Var(u, iv::height) = 6;
    Var(u, iv::floatbob) = 32;
    // 32 px up the room is one cell less on both map axes: off the footprint's corner cell.
    EXPECT_TRUE(hovered(272, 304, 10));
    EXPECT_FALSE(hovered(272, 304, 42));
    Gone(u);

    // On a cell edge the cells whose centres sit on the bounds do not count.
    u = Unit({.x = 320, .y = 336, .side = 2, .cw = 2});
    EXPECT_FALSE(hovered(336, 336, 0));  // x + 16
    EXPECT_TRUE(hovered(304, 336, 0));
    EXPECT_FALSE(hovered(272, 336, 0));  // x - 16 - 32
}

TEST_F(HudUnitOverlaysTest, TheSpaceBarHoversEverySelectableVisibleUnit) {
    Unit({.x = 320, .y = 320, .side = 2});
    Unit({.x = 640, .y = 320, .side = 2});
    Unit({.x = 480, .y = 480, .side = 2, .selectable = 0});
    PointAtGrid(1000, 1000);
    Draw();
    EXPECT_TRUE(Sprites().empty());
    HoldKey(32);
    Draw();
    EXPECT_EQ(Sprites(), (std::vector<Mark>{{spr::unit_hp_sel_str, 10}, {spr::unit_hp_sel_str, 10}}));
}

TEST_F(HudUnitOverlaysTest, HealthRoundsHalfToEvenAndLoadIsTruncated) {
    struct Case {
        double value, max;
        int32_t frame;
    };
    const Case health[] = {{100, 100, 10}, {50, 100, 5}, {44, 100, 4},
                           {46, 100, 5},   {35, 100, 4}, {25, 100, 2},
                           {5, 100, 0},    {0, 100, 0},  {106, 100, 0} /* 11 wraps */,
                           {50, 0, 0} /* no maximum: no cell */};
    CInstance* u = Unit({.x = 320, .y = 320, .selected = 1});
    for (const Case& c : health) {
        SCOPED_TRACE(c.value / c.max);
        Var(u, iv::hp) = c.value;
        Var(u, iv::hpmax) = c.max;
        Draw();
        EXPECT_EQ(Sprites(), (std::vector<Mark>{{spr::unit_hp_sel, c.frame}}));
    }
    Gone(u);

    const Case load[] = {{599, 600, 9}, {600, 600, 10}, {34, 100, 3}, {0, 600, 0}, {5, 0, 10}};
    u = Unit({.x = 320, .y = 320, .str = 1, .selected = 1});
    Var(u, iv::harvester) = 1;
    for (const Case& c : load) {
        SCOPED_TRACE(c.value / c.max);
        Var(u, iv::harvester_tank) = c.value;
        Var(u, iv::harvester_tank_max) = c.max;
        Draw();
        EXPECT_EQ(Sprites(), (std::vector<Mark>{{spr::unit_hp_sel_str, 10}, {spr::spr_rec_bar, c.frame}}));
    }
}

TEST_F(HudUnitOverlaysTest, MarksStackAtOneAnchorInTheirBlocksOrder) {
    struct Case {
        const char* name;
        int side, str, group, harvester;
        std::vector<Mark> marks;
    } const cases[] = {
        {"own mobile in group 3",
         1,
         0,
         3,
         0,
         {{spr::spr_groupnum, 3},
          {spr::unit_hp_sel_str, 10},
          {spr::spr_groupnum, 3},
          {spr::unit_hp_sel, 10}}},
        {"own harvester in group 0",
         1,
         0,
         0,
         1,
         {{spr::spr_groupnum, 0},
          {spr::unit_hp_sel_str, 10},
          {spr::spr_rec_bar, 0},
          {spr::spr_groupnum, 0},
          {spr::unit_hp_sel, 10},
          {spr::spr_rec_bar, 0}}},
        {"enemy harvester in no group", 2, 0, -1, 1, {{spr::unit_hp_sel_str, 10}, {spr::unit_hp_sel, 10}}},
        {"enemy structure", 2, 1, -1, 0, {{spr::unit_hp_sel_str, 10}, {spr::unit_hp_sel_str, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On a cell centre: a 1 x 1 unit is hovered over its own cell.
        CInstance* u = Unit({.x = 336, .y = 336, .side = c.side, .str = c.str, .selected = 1});
        Var(u, iv::group) = c.group;
        Var(u, iv::harvester) = c.harvester;
        Var(u, iv::harvester_tank) = 0;
        PointAtGrid(336, 336);
        Draw();
        EXPECT_EQ(Sprites(), c.marks);
        for (const HudPrim* p : Drawn("sprite"))
            EXPECT_EQ((std::vector<double>{p->args[0], p->args[1]}),
                      (std::vector<double>{IsoX(336, 336), IsoY(336, 336) - 16}));
        Gone(u);
    }
}

TEST_F(HudUnitOverlaysTest, PowerUpIconsCoverTheirPlainFormsInTheTablesOrder) {
    struct Case {
        const char* name;
        double hpmod, regen, puHealth, puStealthTime, puStealth, canstealth;
        std::vector<Mark> marks;
    } const cases[] = {
        {"healing", 0.5, 0, 0, 0, 0, 0, {{spr::spr_powernum, 1}}},
        {"regenerating and drained", -2, 1, 100, 0, 0, 0, {{spr::spr_powernum, 1}, {spr::spr_unpowernum, 1}}},
        {"drained", -2, 0, 100, 0, 0, 0, {{spr::spr_unpowernum, 1}}},
        {"drain over", -2, 0, 0, 0, 0, 0, {}},
        {"stealth running out", 0, 0, 0, 50, 0, 0, {{spr::spr_powernum, 0}, {spr::spr_unpowernum, 0}}},
        {"stealth in force", 0, 0, 0, 50, 1, 0, {{spr::spr_powernum, 0}}},
        {"stealthy of itself", 0, 0, 0, 0, 0, 1, {{spr::spr_powernum, 0}}},
    };
    CInstance* u = Unit({.x = 320, .y = 320});
    PointAtGrid(1000, 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Var(u, iv::hpmod) = c.hpmod;
        Var(u, iv::regen) = c.regen;
        Var(u, iv::time_pu_health) = c.puHealth;
        Var(u, iv::time_pu_stealth) = c.puStealthTime;
        Var(u, iv::pu_stealth) = c.puStealth;
        Var(u, iv::canstealth) = c.canstealth;
        Draw();
        EXPECT_EQ(Sprites(), c.marks);
    }
    // Another side's unit shows none of them.
    Var(u, iv::side) = 2;
    Draw();
    EXPECT_TRUE(Sprites().empty());
}

TEST_F(HudUnitOverlaysTest, FloatbobMovesTheMarksDownAndTheLabelUp) {
    CInstance* u = Unit({.x = 320, .y = 320, .str = 1, .selected = 1});
    Var(u, iv::warfac) = 1;
    Var(u, iv::u_id) = 11;
    SetPrimary(2, 1, 11);
    Var(u, iv::real_offset) = 5;
    Var(u, iv::height) = 3;
    const auto where = [&](double floatbob) {
        Var(u, iv::floatbob) = floatbob;
        Draw();
        EXPECT_EQ(Drawn("sprite").size(), 1u);
        EXPECT_EQ(Drawn("draw_text").size(), 5u);
        return std::pair{Drawn("sprite")[0]->args[1], Drawn("draw_text").back()->args[1]};
    };
    const auto [mark, label] = where(0);
    EXPECT_EQ(mark, IsoY(320, 320) - 16 - 8);
    EXPECT_EQ(label, IsoY(320, 320) - 24 - 8);
    EXPECT_EQ(where(3), std::pair(mark + 3, label - 3));
}

TEST_F(HudUnitOverlaysTest, OnlyAnOwnSelectedPrimaryIsLabelled) {
    Watch({"draw_set_halign", "draw_set_colour"});
    CInstance* primary = Unit({.x = 320, .y = 320, .str = 1, .selected = 1});
    CInstance* second = Unit({.x = 640, .y = 320, .str = 1, .selected = 1});
    CInstance* enemy = Unit({.x = 320, .y = 640, .side = 2, .str = 1, .selected = 1});
    CInstance* idle = Unit({.x = 640, .y = 640, .str = 1, .selected = 0});
    double id = 11;
    for (CInstance* u : {primary, second, enemy, idle}) {
        Var(u, iv::warfac) = 1;
        Var(u, iv::u_id) = id++;
    }
    SetPrimary(2, 1, 11);
    SetPrimary(2, 2, 13);
    SetPrimary(1, 1, 14);
    Draw();

    const std::vector<const HudPrim*> texts = Drawn("draw_text");
    ASSERT_EQ(texts.size(), 5u);
    const double x = IsoX(320, 320), y = IsoY(320, 320);
    const std::vector<double> expected[] = {
        {x - 1, y - 23}, {x - 1, y - 25}, {x + 1, y - 23}, {x + 1, y - 25}, {x, y - 24}};
    for (size_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(texts[k]->text, "Primary");
        EXPECT_EQ((std::vector<double>{texts[k]->args[0], texts[k]->args[1]}), expected[k]);
        EXPECT_EQ(texts[k]->Rgb(), k < 4 ? 0u : 16777215u);
        EXPECT_EQ(texts[k]->halign, 1);
        EXPECT_EQ(texts[k]->font, font::font_test_1);
    }
    EXPECT_EQ(Real(primary, iv::cap), 2);
    EXPECT_EQ(Real(primary, iv::draw_prime), 1);
    EXPECT_EQ(Real(second, iv::cap), 2);
    EXPECT_EQ(Real(second, iv::draw_prime), 0);
    for (CInstance* u : {enemy, idle}) {
        EXPECT_EQ(Real(u, iv::cap), -1);
        EXPECT_EQ(Real(u, iv::draw_prime), 0);
    }
    // The oldest unit comes last: the primary's label ends left-aligned and white; the second war
    // factory before it left centre and black.
    std::vector<std::pair<int32_t, double>> setters;
    for (const HudPrim& p : prims)
        if ((p.name == "draw_set_halign" || p.name == "draw_set_colour") && EventLine(p) >= 713 &&
            EventLine(p) <= 749)
            setters.push_back({EventLine(p), p.args[0]});
    EXPECT_EQ(setters, (std::vector<std::pair<int32_t, double>>{
                           {730, 1}, {732, 0}, {730, 1}, {732, 0}, {745, 16777215}, {749, 0}}));
}

TEST_F(HudUnitOverlaysTest, TheLastKindFlagPicksTheColumnAndEachKindGetsItsLabel) {
    CInstance* yard = Unit({.x = 320, .y = 320, .str = 1, .selected = 1});
    Var(yard, iv::conyard) = 1;
    Var(yard, iv::warfac) = 1;
    Var(yard, iv::u_id) = 21;
    CInstance* barracks = Unit({.x = 640, .y = 320, .str = 1, .selected = 1});
    Var(barracks, iv::barracks) = 1;
    Var(barracks, iv::u_id) = 22;
    SetPrimary(0, 1, 21);  // column 0 is never asked for the yard
    SetPrimary(1, 1, 22);
    Draw();
    EXPECT_EQ(Real(yard, iv::cap), 2);
    EXPECT_EQ(Real(yard, iv::draw_prime), 0);
    EXPECT_EQ(Drawn("draw_text").size(), 5u);
    SetPrimary(2, 1, 21);
    Draw();
    EXPECT_EQ(Drawn("draw_text").size(), 10u);

    // A building whose u_id is not given yet matches an empty cell.
    Var(barracks, iv::u_id) = 0;
    SetPrimary(1, 1, 0);
    Draw();
    EXPECT_EQ(Drawn("draw_text").size(), 10u);
    // Without a sidebar there is no grid to ask.
    Without(obj::sidebar);
    Draw();
    EXPECT_TRUE(Drawn("draw_text").empty());
    EXPECT_EQ(Real(yard, iv::draw_prime), 0);
}

TEST_F(HudUnitOverlaysTest, TheFlashIsAHalfWhiteSilhouetteOfBodyAndTurret) {
    CInstance* u = Unit({.x = 320, .y = 320, .side = 2});
    Var(u, iv::c_image) = spr::spr_powernum;
    Var(u, iv::c_calc_angle) = 1.7;
    Var(u, iv::turret_image) = spr::spr_groupnum;
    Var(u, iv::real_turret_rot) = 4;
    Var(u, iv::turret_offset_z) = 9;
    Var(u, iv::real_offset) = 5;
    Var(u, iv::height) = 3;
    Var(u, iv::floatbob) = 2;
    PointAtGrid(1000, 1000);
    const double x = IsoX(320, 320), y = IsoY(320, 320) - 3 + 2 - 5;

    Var(u, iv::flash_alt) = 0;
    Var(u, iv::hasturret) = 1;
    Draw();
    EXPECT_TRUE(Drawn("sprite").empty());

    for (int turret : {0, 1}) {
        SCOPED_TRACE(turret);
        Var(u, iv::flash_alt) = 1;
        Var(u, iv::hasturret) = turret;
        Draw();
        const std::vector<const HudPrim*> drawn = Drawn("sprite");
        ASSERT_EQ(drawn.size(), 1u + turret);
        EXPECT_EQ((Mark{drawn[0]->sprite, drawn[0]->frame}), (Mark{spr::spr_powernum, 1}));
        EXPECT_EQ(drawn[0]->args, (std::vector<double>{x, y, 1, 1, 0, 16777215, 0.5}));
        if (turret) {
            EXPECT_EQ((Mark{drawn[1]->sprite, drawn[1]->frame}), (Mark{spr::spr_groupnum, 4}));
            EXPECT_EQ(drawn[1]->args, (std::vector<double>{x, y - 9, 1, 1, 0, 16777215, 0.5}));
        }
        for (const HudPrim* p : drawn) {
            EXPECT_TRUE(p->fog);
            EXPECT_EQ(p->fogColour & 0xFFFFFFu, 0xFFFFFFu);
        }
        EXPECT_FALSE(g_GPUSettings.fogOn);
    }
}

}  // namespace
}  // namespace match_test

// test_u drawing (its draw event, as the draw calls it makes) and its cell update (user event 13:
// tint, shroud and reveal, chase check, stealth ghosts, ground level).
#include <string>
#include <vector>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr double kWhite = 16777215;

class UnitDrawTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Global(gv::iam) = 1;
        StartUnitMatch();
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
    // A vehicle of side 1 in the middle of the view band, drawn with sprite 3 and turret sprite 4.
    CInstance* Unit(double side = 1) {
        CInstance* u = NewUnit({.x = 320, .y = 320, .kind = 1, .side = side});
        const struct {
            InstanceVar v;
            double value;
        } values[] = {
            {iv::isx, 1000},      {iv::isy, 600},       {iv::get_xview, 0},    {iv::get_yview, 0},
            {iv::height, 0},      {iv::floatbob, 0},    {iv::real_offset, 0},  {iv::base_height, 0},
            {iv::c_image, 3},     {iv::c_calc_angle, 5}, {iv::ani_frame, 1},   {iv::hasturret, 0},
            {iv::turret_image, 4}, {iv::real_turret_rot, 2}, {iv::turret_offset_x, 0},
            {iv::turret_offset_y, 0}, {iv::turret_offset_z, 10}, {iv::col, 8421504},
            {iv::selected, 0},    {iv::outline_me, 0},  {iv::colour_me, 0},    {iv::canstealth, 0},
            {iv::pu_stealth, 0},  {iv::vehicle, 1},     {iv::str, 0},          {iv::target, -4},
            {iv::chase, 0},       {iv::iammoving, 0},   {iv::inf_attack, 0},
        };
        for (const auto& v : values)
            Var(u, v.v) = v.value;
        return u;
    }
    std::vector<std::string> Drawn(CInstance* u) {
        calls.clear();
        RecordCalls({"draw_sprite_ext", "d3d_set_fog", "draw_set_colour"});
        Perform(u, EVENT_DRAW, 0);
        return calls;
    }
    static std::string Sprite(double sprite, double frame, double x, double y, double colour, double alpha) {
        char text[160];
        std::snprintf(text, sizeof text, "draw_sprite_ext %.10g %.10g %.10g %.10g 1 1 0 %.10g %.10g", sprite, frame, x,
                      y, colour, alpha);
        return text;
    }
    static std::string Fog(int on, double colour) {
        char text[64];
        std::snprintf(text, sizeof text, "d3d_set_fog %d %.10g 0 0", on, colour);
        return text;
    }
    // The frame of the body draw (the last draw of sprite 3 at alpha 1).
    std::vector<double> BodyFrames(const std::vector<std::string>& drawn) {
        std::vector<double> frames;
        for (const std::string& c : drawn) {
            double sprite = -1, frame = -1;
            if (std::sscanf(c.c_str(), "draw_sprite_ext %lf %lf", &sprite, &frame) == 2 && sprite == 3)
                frames.push_back(frame);
        }
        return frames;
    }
};

TEST_F(UnitDrawTest, ASelectedUnitDrawsWhiteOutlinesThenBodyWashAndTurret) {
    CInstance* u = Unit();
    Var(u, iv::selected) = 1;
    Var(u, iv::outline_me) = 1;
    Var(u, iv::colour_me) = 2;
    Var(u, iv::hasturret) = 1;
    // The turret's anchor: the projection of the position, raised by its height.
    const double tx = 5888, ty = -1952 + 320 - 16 - 10;
    const std::vector<std::string> expected = {
        Fog(1, kWhite),
        Sprite(3, 5, 1000, 598, kWhite, 1),
        Sprite(3, 5, 1000, 602, kWhite, 1),
        Sprite(3, 5, 998, 600, kWhite, 1),
        Sprite(3, 5, 1002, 600, kWhite, 1),
        Fog(0, kWhite),
        Fog(1, kWhite),
        Sprite(4, 2, tx, ty - 2, kWhite, 1),
        Sprite(4, 2, tx, ty + 2, kWhite, 1),
        Sprite(4, 2, tx - 2, ty, kWhite, 1),
        Sprite(4, 2, tx + 2, ty, kWhite, 1),
        Fog(0, kWhite),
        Sprite(3, 5, 1000, 600, 8421504, 1),
        Fog(1, 255),
        Sprite(3, 5, 1000, 600, 255, 0.075),
        Fog(0, 255),
        Sprite(4, 2, tx, ty, 8421504, 1),
        Fog(1, 255),
        Sprite(4, 2, tx, ty, 255, 0.075),
        Fog(0, 255),
        "draw_set_colour 16777215",
    };
    EXPECT_EQ(Drawn(u), expected);
}

TEST_F(UnitDrawTest, TheOutlineAndWashColoursFollowTheTeamColourMode) {
    const struct {
        double side, colourMe;
        double outline;  // -1: no wash
        double wash;
    } cases[] = {
        {1, 0, 255, -1},
        {1, 1, 0, 255},            // black rim, side-colour wash
        {2, 2, 16711680, 16711680},
        {9, 0, 0, -1},             // off the table: black
        {-1, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.side) + " / " + std::to_string(c.colourMe));
        CInstance* u = Unit(c.side);
        Var(u, iv::outline_me) = 1;
        Var(u, iv::colour_me) = c.colourMe;
        Global(gv::iam) = c.side;
        const std::vector<std::string> drawn = Drawn(u);
        ASSERT_GE(drawn.size(), 7u);
        EXPECT_EQ(drawn[0], Fog(1, c.outline));
        EXPECT_EQ(drawn[1], Sprite(3, 5, 1000, 598, c.outline, 1));
        EXPECT_EQ(drawn[6], Sprite(3, 5, 1000, 600, 8421504, 1));
        if (c.wash < 0) {
            EXPECT_EQ(drawn.size(), 8u);
        } else {
            ASSERT_EQ(drawn.size(), 14u);  // both washes, even without a turret
            EXPECT_EQ(drawn[8], Sprite(3, 5, 1000, 600, c.wash, 0.075));
        }
    }
}

TEST_F(UnitDrawTest, StealthHidesAnEnemyUnitWhole) {
    const struct {
        double side, canstealth, pu_stealth;
        bool drawn;
    } cases[] = {{2, 1, 0, false}, {2, 0, 3, false}, {1, 1, 0, true}, {1, 0, 3, true}, {2, 0, 0, true}};
    for (const auto& c : cases) {
        CInstance* u = Unit(c.side);
        Var(u, iv::vehicle) = 0;  // a foot unit: it would have a shadow
        Var(u, iv::canstealth) = c.canstealth;
        Var(u, iv::pu_stealth) = c.pu_stealth;
        EXPECT_EQ(!Drawn(u).empty(), c.drawn) << c.side << " " << c.canstealth << " " << c.pu_stealth;
    }
}

TEST_F(UnitDrawTest, UnitsOutsideTheBandAroundTheViewAreCulled) {
    const struct {
        double isx, isy, lift;
        bool drawn;
    } cases[] = {
        {-200, 600, 0, false}, {-199, 600, 0, true}, {2120, 600, 0, false}, {2119, 600, 0, true},
        {1000, -200, 0, false}, {1000, -199, 0, true}, {1000, 1280, 0, false}, {1000, 1279, 0, true},
        // The vertical limits move down with height and bob.
        {1000, -150, 50, false}, {1000, 1320, 50, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.isx) + ", " + std::to_string(c.isy));
        CInstance* u = Unit();
        Var(u, iv::get_xview) = 0;
        Var(u, iv::isx) = c.isx;
        Var(u, iv::isy) = c.isy;
        Var(u, iv::height) = c.lift;
        EXPECT_EQ(!Drawn(u).empty(), c.drawn);
    }
}

TEST_F(UnitDrawTest, FootUnitsHaveAShadowAndFaceAStandingTarget) {
    const struct {
        double tx, ty;
        double frame;
    } facings[] = {{420, 320, 0}, {320, 220, 2}, {220, 320, 4}, {320, 420, 6}, {320, 320, 0}};
    for (const auto& f : facings) {
        SCOPED_TRACE(std::to_string(f.tx) + ", " + std::to_string(f.ty));
        CInstance* u = Unit();
        Var(u, iv::vehicle) = 0;
        Var(u, iv::base_height) = 2;
        CInstance* target = NewUnit({.x = f.tx + 16, .y = f.ty + 16, .kind = 1, .side = 2});
        Var(target, iv::tar_x) = 16;
        Var(target, iv::tar_y) = 16;
        Var(u, iv::target) = target->id;
        const std::vector<std::string> drawn = Drawn(u);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(drawn[0], Sprite(spr::spr_shadow, 0, 1000, 600 - 128, kWhite, 1));
        EXPECT_EQ(BodyFrames(drawn), std::vector<double>{f.frame});
        // Moving, it shows its walk frame.
        Var(u, iv::iammoving) = 1;
        EXPECT_EQ(BodyFrames(Drawn(u)), std::vector<double>{1});
    }
}

TEST_F(UnitDrawTest, TheAttackFrameShowsOnceWithALivingTarget) {
    CInstance* u = Unit();
    Var(u, iv::vehicle) = 0;
    Var(u, iv::inf_attack) = 1;
    // No living target: the walk frame, and the attack frame stays pending.
    EXPECT_EQ(BodyFrames(Drawn(u)), std::vector<double>{1});
    EXPECT_EQ(Real(u, iv::inf_attack), 1);
    CInstance* target = NewUnit({.x = 320, .y = 100, .kind = 1, .side = 2});
    Var(target, iv::tar_x) = 0;
    Var(target, iv::tar_y) = 0;
    Var(u, iv::target) = target->id;
    Var(u, iv::chase) = 1;
    EXPECT_EQ(BodyFrames(Drawn(u)), std::vector<double>{26});
    EXPECT_EQ(Real(u, iv::inf_attack), 0);
    EXPECT_EQ(BodyFrames(Drawn(u)), std::vector<double>{1});
}

TEST_F(UnitDrawTest, AVehicleOnTheGroundHasNoShadowAndAnUnknownSpriteNeverFaults) {
    CInstance* u = Unit();
    Var(u, iv::c_image) = 99999;
    Var(u, iv::turret_image) = "";
    Var(u, iv::hasturret) = 1;
    // The body names no sprite: nothing of it is drawn, and nothing is reported.
    const std::vector<std::string> drawn = Drawn(u);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].substr(0, 18), "draw_sprite_ext 0 ");  // "" reads as sprite 0
    Var(u, iv::floatbob) = 1;
    EXPECT_EQ(Drawn(u)[0], Sprite(spr::spr_shadow, 0, 1000, 600, kWhite, 1));
}

// ---- Cell update ----

class UnitCellUpdateTest : public UnitDrawTest {
protected:
    void SetUp() override {
        UnitDrawTest::SetUp();
        Var(Instance_FindById(IdsOf(obj::sidebar).front()), iv::draw_shroud) = 1;
        Call(fn::ds_grid_clear, {Ctrl(iv::resource_grid_0), -4});
    }
    Value Ctrl(InstanceVar v) { return Var(Controller(), v).Get(); }
    double At(InstanceVar grid, double c, double r) { return Call(fn::ds_grid_get, {Ctrl(grid), c, r}).Real(); }
    void SetAt(InstanceVar grid, double c, double r, double v) { Call(fn::ds_grid_set, {Ctrl(grid), c, r, v}); }
    void Ally(double side, double with) { Slot(Controller(), iv::ally).Set(static_cast<int32_t>(side), static_cast<int32_t>(with), 1); }
    // A unit of the local side with sight `sight` whose footprint centre is (x, y).
    CInstance* Seer(double x, double y, double sight) {
        CInstance* u = NewUnit({.x = x, .y = y, .kind = 1, .side = 1});
        Var(u, iv::sight) = sight;
        Var(u, iv::tar_x) = 0;
        Var(u, iv::tar_y) = 0;
        for (InstanceVar v : {iv::attack_order, iv::canstealth, iv::pu_stealth, iv::hasturret})
            Var(u, v) = 0;
        return u;
    }
    void Update(CInstance* u) { Perform(u, EVENT_OTHER, 23); }
    int RevealedCount() {
        return static_cast<int>(CallByName("ds_grid_get_sum", {Ctrl(iv::fog_grid), 0, 0, 379, 379}).Real());
    }
};

TEST_F(UnitCellUpdateTest, AnAlliedUnitRevealsTheCellsOfItsSight) {
    Ally(1, 1);
    CInstance* u = Seer(100.5 * 32, 200.5 * 32, 4);
    // The scan covers [95,195] to [105,205]; mark every cell of that square and around it as
    // inside a disk so the scan alone decides what is revealed.
    for (int c = 93; c <= 107; ++c)
        for (int r = 193; r <= 207; ++r)
            SetAt(iv::reveal_grid, c, r, 1);
    Update(u);
    int revealed = 0;
    for (int c = 93; c <= 107; ++c)
        for (int r = 193; r <= 207; ++r) {
            const bool inside = c >= 95 && c <= 105 && r >= 195 && r <= 205;
            EXPECT_EQ(At(iv::fog_grid, c, r), inside ? 1 : 0) << c << ", " << r;
            EXPECT_EQ(At(iv::reveal_grid, c, r), inside ? 0 : 1) << c << ", " << r;
            revealed += inside;
        }
    EXPECT_EQ(revealed, 121);
    EXPECT_EQ(RevealedCount(), 121);
    // The side's shroud disk is stamped around the cell of the position.
    EXPECT_EQ(At(iv::s_grid_1, 100, 200), 1);
    EXPECT_EQ(At(iv::s_grid_1, 104, 200), 1);
    EXPECT_EQ(At(iv::s_grid_1, 106, 200), 0);
}

TEST_F(UnitCellUpdateTest, ARevealedCellIsLeftAloneAndTilesFollowTheElevation) {
    Ally(1, 1);
    RecordCalls({"tile_set_blend"});
    const int c = 50, r = 60;
    const InstanceVar layers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                                  iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};
    const InstanceVar colours[] = {iv::col_grid_0, iv::col_grid_1, iv::col_grid_2, iv::col_grid_3, iv::col_grid_4,
                                   iv::col_grid_5, iv::col_grid_6, iv::col_grid_7, iv::col_grid_8};
    const struct {
        double elevation;
        size_t tiles;
    } cases[] = {{3, 4}, {10, 9}, {0, 1}};
    for (const auto& e : cases) {
        SCOPED_TRACE(e.elevation);
        calls.clear();
        std::vector<int32_t> tiles;
        for (int layer = 0; layer <= 8; ++layer) {
            tiles.push_back(Call(fn::tile_add, {bg::default_grass, 0, 0, 64, 32, layer, 0, 500}).Int());
            SetAt(layers[layer], c, r, tiles.back());
            SetAt(colours[layer], c, r, 10 + layer);
        }
        SetAt(iv::ds_grid, c, r, e.elevation);
        SetAt(iv::fog_grid, c, r, 0);
        CInstance* u = Seer(c * 32 + 16, r * 32 + 16, 0);
        Update(u);
        const std::vector<std::string> blends = CallsOf("tile_set_blend");
        ASSERT_EQ(blends.size(), e.tiles);
        for (size_t k = 0; k < blends.size(); ++k)
            EXPECT_EQ(blends[k], std::to_string(tiles[k]) + " " + std::to_string(10 + k));
        // Once revealed, a second pass leaves the cell alone.
        calls.clear();
        SetAt(iv::reveal_grid, c, r, 1);
        Update(u);
        EXPECT_TRUE(CallsOf("tile_set_blend").empty());
        EXPECT_EQ(At(iv::reveal_grid, c, r), 1);
    }
}

TEST_F(UnitCellUpdateTest, TreesAndResourcesOfARevealedCellShow) {
    Ally(1, 1);
    CInstance* tree = Make(obj::obj_debris, 0, 0);
    Slot(tree, bv::visible) = 0;
    SetAt(iv::tree_grid_0, 20, 20, tree->id);
    CInstance* u = Seer(20 * 32 + 16, 20 * 32 + 16, 1);
    Update(u);
    EXPECT_EQ(Slot(tree, bv::visible).Real(), 1);
}

TEST_F(UnitCellUpdateTest, AnEdgeUnitScansOnlyCellsInsideTheGrid) {
    Ally(1, 1);
    CInstance* u = Seer(16, 379 * 32 + 16, 3);
    Update(u);
    // The footprint centre is (0.5, 379.5): the scan runs u = -3.5 ... 4.5 and v = 375.5 ... 383.5,
    // of which only 0 <= u, v <= 379 are treated, so the last row (v = 379.5) is not. Inside that,
    // the cells of the reveal disk (radius 3 around [0, 379], clipped) are revealed.
    EXPECT_EQ(RevealedCount(), 7);
    for (int c = 0; c <= 4; ++c)
        for (int r = 375; r <= 379; ++r) {
            const bool inDisk = (c * c + (r - 379) * (r - 379)) <= 9;
            EXPECT_EQ(At(iv::fog_grid, c, r), inDisk && r <= 378 ? 1 : 0) << c << ", " << r;
        }
}

TEST_F(UnitCellUpdateTest, OnlyAlliesRevealAndSideZeroStampsNoShroud) {
    CInstance* enemy = Seer(320 + 16, 320 + 16, 2);
    Var(enemy, iv::side) = 2;
    Update(enemy);
    EXPECT_EQ(RevealedCount(), 0);
    EXPECT_EQ(At(iv::s_grid_2, 10, 10), 1);

    Ally(0, 1);
    CInstance* neutral = Seer(960 + 16, 960 + 16, 1);
    Var(neutral, iv::side) = 0;
    Update(neutral);
    EXPECT_GT(RevealedCount(), 0);
    EXPECT_EQ(At(iv::s_grid_1, 30, 30), 0);

    // Side 9 is never allied, whatever the alliance grid says.
    const int before = RevealedCount();
    CInstance* outside = Seer(1600 + 16, 1600 + 16, 1);
    Var(outside, iv::side) = 9;
    Update(outside);
    EXPECT_EQ(RevealedCount(), before);
}

TEST_F(UnitCellUpdateTest, AVisibleStealthUnitWithATurretLeavesTwoGhosts) {
    Var(Instance_FindById(IdsOf(obj::sidebar).front()), iv::draw_shroud) = 0;
    CInstance* u = Seer(320, 320, 1);
    Var(u, iv::canstealth) = 1;
    Var(u, iv::hasturret) = 1;
    Var(u, iv::c_image) = 3;
    Var(u, iv::c_calc_angle) = 5;
    Var(u, iv::turret_image) = 4;
    Var(u, iv::t_calc_angle) = 6;
    Var(u, iv::turret_offset_z) = 12;
    Slot(u, bv::visible) = 0;
    Update(u);
    EXPECT_TRUE(IdsOf(obj::obj_longghost).empty());
    Slot(u, bv::visible) = 1;
    Update(u);
    const std::vector<int32_t> ghosts = IdsOf(obj::obj_longghost);
    ASSERT_EQ(ghosts.size(), 2u);
    CInstance* body = Instance_FindById(ghosts[0]);
    CInstance* turret = Instance_FindById(ghosts[1]);
    EXPECT_EQ(Real(body, iv::my_sprite), 3);
    EXPECT_EQ(Real(body, iv::frame), 5);
    EXPECT_EQ(Real(turret, iv::my_sprite), 4);
    EXPECT_EQ(Real(turret, iv::frame), 6);
    EXPECT_EQ(Real(turret, iv::offset), 12);
}

TEST_F(UnitCellUpdateTest, AChasingUnitStopsOnceItsTargetIsInRange) {
    const struct {
        double distance;
        bool stops;
    } cases[] = {{50, true}, {40, true}, {39, false}, {100, false}, {99, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.distance);
        CInstance* u = Seer(320, 320, 1);
        CInstance* target = NewUnit({.x = 320 + c.distance + 8, .y = 328, .kind = 1, .side = 2});
        Var(target, iv::tar_x) = 8;
        Var(target, iv::tar_y) = 8;
        Var(u, iv::attack_order) = 1;
        Var(u, iv::target) = target->id;
        Var(u, iv::range) = 90;
        Var(u, iv::pu_range) = 10;
        Var(u, iv::minrange) = 40;
        Var(u, iv::chase) = 1;
        Var(u, iv::exec_x) = 0;
        Var(u, iv::recalculate) = 0;
        Update(u);
        EXPECT_EQ(Real(u, iv::chase), c.stops ? 0 : 1);
        EXPECT_EQ(Real(u, iv::exec_x), c.stops ? 320 : 0);
        EXPECT_EQ(Real(u, iv::recalculate), c.stops ? 1 : 0);
    }
}

TEST_F(UnitCellUpdateTest, TheTintAndGroundLevelComeFromTheCell) {
    CInstance* light = Instance_FindById(IdsOf(obj::grid_light).front());
    Call(fn::ds_grid_set, {Var(light, iv::grid_red).Get(), 10, 11, 300});
    Call(fn::ds_grid_set, {Var(light, iv::grid_green).Get(), 10, 11, -50});
    Slot(Console(), iv::base_rgb_green) = 20;
    SetAt(iv::ds_grid, 10, 11, 3);
    CInstance* u = Seer(10 * 32 + 5, 11 * 32 + 5, 0);
    Slot(u, bv::visible) = 1;
    Update(u);
    EXPECT_EQ(Real(u, iv::red), 255);
    EXPECT_EQ(Real(u, iv::green), -30);
    EXPECT_EQ(Real(u, iv::base_height), 3);
}

}  // namespace
}  // namespace match_test

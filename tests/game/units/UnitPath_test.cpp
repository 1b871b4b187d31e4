// test_u path planning (user events 0, 1, 4, 6, 7, 9, 11), cell reservation (2, 3, 10) and the
// tree push (8), on the match fixture's path grid.
#include <cmath>
#include <string>
#include <vector>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class UnitPathTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        grid = Var(Instance_FindById(IdsOf(obj::grid_handle).front()), iv::grid).Get();
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
    // A ground unit on grid_handle.grid, as Create leaves it; the search throttle run down.
    CInstance* Ground(double x, double y) {
        CInstance* u = NewUnit({.x = x, .y = y, .kind = 1, .side = 1});
        Var(u, iv::mygrid) = grid;
        Var(u, iv::cell_tick) = 0;
        return u;
    }
    void User(CInstance* u, int n) { Perform(u, EVENT_OTHER, 10 + n); }
    double CellOf(double column, double row) {
        return CallByName("mp_grid_get_cell", {grid, column, row}).Real();
    }
    void Block(double column, double row) { Call(fn::mp_grid_add_cell, {grid, column, row}); }
    // Blocked cells of the grid in the 5 x 5 square around a cell (off the grid not counted).
    int BlockedAround(double column, double row) {
        int blocked = 0;
        for (int c = -2; c <= 2; ++c)
            for (int r = -2; r <= 2; ++r)
                if (column + c >= 0 && row + r >= 0 && CellOf(column + c, row + r) == -1) ++blocked;
        return blocked;
    }
    Value grid;
};

TEST_F(UnitPathTest, AnOrderPointBecomesTheCentreOfItsDiamondsCell) {
    const struct {
        double vx, vy, x, y;
    } cases[] = {{64, 64, 112, 48}, {-64, 16, -16, 48}, {0, 0, 16, 16}, {63.9, 0, 16, -16}};
    CInstance* u = Ground(320, 320);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.vx) + ", " + std::to_string(c.vy));
        Var(u, iv::mouse_x_x) = c.vx;
        Var(u, iv::mouse_y_y) = c.vy;
        Var(u, iv::path_point_i) = 5;
        User(u, 7);
        EXPECT_EQ(Real(u, iv::exec_x), c.x);
        EXPECT_EQ(Real(u, iv::exec_y), c.y);
        EXPECT_EQ(Real(u, iv::recalculate), 1);
        EXPECT_EQ(Real(u, iv::air_dest), 1);
        EXPECT_EQ(Real(u, iv::path_point_i), 0);
    }
    // User event 11 asks for a path the same way, without touching the destination.
    Var(u, iv::recalculate) = 0;
    Var(u, iv::air_dest) = 0;
    Var(u, iv::path_point_i) = 3;
    User(u, 11);
    EXPECT_EQ(Real(u, iv::recalculate), 1);
    EXPECT_EQ(Real(u, iv::air_dest), 1);
    EXPECT_EQ(Real(u, iv::path_point_i), 0);
    EXPECT_EQ(Real(u, iv::exec_x), 16);
}

TEST_F(UnitPathTest, TheNudgeCyclesThroughThreeOffsetsAndBackOnEveryRun) {
    CInstance* u = Ground(320, 320);
    Var(u, iv::cell_tick) = 5;  // no search: only the nudge matters here
    const double expected[][2] = {{32, 0}, {-32, 32}, {0, -32}, {32, 0}};
    for (const auto& e : expected) {
        User(u, 0);
        EXPECT_EQ(Real(u, iv::choosemark_x), e[0]);
        EXPECT_EQ(Real(u, iv::choosemark_y), e[1]);
    }
}

TEST_F(UnitPathTest, AThrottledSearchOnlyResetsTheFlags) {
    CInstance* u = Ground(48, 48);
    Var(u, iv::cell_tick) = 5;
    Var(u, iv::recalculate) = 1;
    Var(u, iv::compute) = 1;
    Var(u, iv::exec_x) = 400;
    Var(u, iv::exec_y) = 48;
    User(u, 0);
    EXPECT_EQ(Real(u, iv::compute), 0);
    EXPECT_EQ(Real(u, iv::path_point_i), 1);
    EXPECT_EQ(Real(u, iv::re_pass), 1);
    EXPECT_EQ(Real(u, iv::recalculate), 1);
    EXPECT_EQ(Real(u, iv::cell_tick), 5);
    EXPECT_EQ(Real(u, iv::exec_x_exec), 400);
    // No fallback search: the destination stays where it was.
    EXPECT_EQ(Real(u, iv::exec_x), 400);
    EXPECT_EQ(Real(u, iv::exec_y), 48);
}

TEST_F(UnitPathTest, AReachableDestinationGivesAPathAndAimsAtItsSecondPoint) {
    CInstance* u = Ground(48, 48);
    Var(u, iv::exec_x) = 176;
    Var(u, iv::exec_y) = 112;
    Var(u, iv::recalculate) = 1;
    User(u, 0);
    EXPECT_EQ(Real(u, iv::compute), 1);
    EXPECT_EQ(Real(u, iv::cell_tick), 30);
    EXPECT_EQ(Real(u, iv::recalculate), 0);
    EXPECT_EQ(Real(u, iv::check_enter), 1);
    EXPECT_GE(Real(u, iv::path_max), 2);
    const Value path = Var(u, iv::path).Get();
    EXPECT_EQ(Real(u, iv::dir_x), CallByName("path_get_point_x", {path, 1}).Real());
    EXPECT_EQ(Real(u, iv::dir_y), CallByName("path_get_point_y", {path, 1}).Real());
    const double angle = CallByName("point_direction", {48, 48, Real(u, iv::dir_x), Real(u, iv::dir_y)}).Real();
    EXPECT_DOUBLE_EQ(Real(u, iv::target_angle), angle);
    EXPECT_DOUBLE_EQ(Real(u, iv::movedir), angle);
    // The own cell is blocked again after the search.
    EXPECT_EQ(CellOf(1, 1), -1);

    // The next search refills the same path rather than adding one.
    Var(u, iv::cell_tick) = 0;
    Var(u, iv::exec_x) = 48;
    Var(u, iv::exec_y) = 208;
    User(u, 0);
    EXPECT_EQ(Real(u, iv::compute), 1);
    EXPECT_EQ(Var(u, iv::path).Get().Real(), path.Real());
    EXPECT_EQ(CallByName("path_get_point_y", {path, Real(u, iv::path_max) - 1}).Real(), 208);
}

TEST_F(UnitPathTest, TwoUnitsNeverShareAPath) {
    CInstance* a = Ground(48, 48);
    CInstance* b = Ground(240, 48);
    for (CInstance* u : {a, b}) {
        Var(u, iv::exec_x) = 144;
        Var(u, iv::exec_y) = 144;
        User(u, 0);
        EXPECT_EQ(Real(u, iv::compute), 1);
    }
    EXPECT_NE(Real(a, iv::path), Real(b, iv::path));
}

TEST_F(UnitPathTest, FlyingUnitsChangeNothingAndStructuresOnlyTheNudge) {
    CInstance* flyer = Ground(48, 48);
    Var(flyer, iv::flying) = 1;
    Var(flyer, iv::exec_x) = 176;
    User(flyer, 0);
    EXPECT_EQ(Real(flyer, iv::choosemark_x), 0);
    EXPECT_EQ(Real(flyer, iv::choosemark_y), -32);
    EXPECT_EQ(Real(flyer, iv::cell_tick), 0);
    EXPECT_TRUE(Unset(flyer, iv::re_pass) || Real(flyer, iv::re_pass) == 0);

    CInstance* structure = Ground(48, 48);
    Var(structure, iv::str) = 1;
    Var(structure, iv::exec_x) = 176;
    Var(structure, iv::path_point_i) = 0;
    User(structure, 0);
    EXPECT_EQ(Real(structure, iv::choosemark_x), 32);
    EXPECT_EQ(Real(structure, iv::path_point_i), 0);
    EXPECT_EQ(Real(structure, iv::cell_tick), 0);
    EXPECT_EQ(CellOf(1, 1), 0);
}

TEST_F(UnitPathTest, ABlockedDestinationFallsBackToTheNearestReachableCellOnTheWay) {
    CInstance* u = Ground(48, 48);
    Block(5, 1);
    Var(u, iv::exec_x) = 176;
    Var(u, iv::exec_y) = 48;
    User(u, 0);
    // The first probe, 32 units back toward the unit, lands in the free cell (4, 1).
    EXPECT_EQ(Real(u, iv::compute), 1);
    EXPECT_EQ(Real(u, iv::exec_x), 144);
    EXPECT_EQ(Real(u, iv::exec_y), 48);
    EXPECT_EQ(Real(u, iv::recalculate), 0);
    EXPECT_EQ(Real(u, iv::check_enter), 1);
    EXPECT_GE(Real(u, iv::path_max), 2);
}

TEST_F(UnitPathTest, WithNoReachableCellTheDestinationMovesByTheNudge) {
    CInstance* u = Ground(48, 48);
    // 20 units away in a blocked cell: one probe (the unit's own, blocked cell), then the rest is
    // below 32 and the search stops.
    Block(2, 1);
    Var(u, iv::exec_x) = 68;
    Var(u, iv::exec_y) = 48;
    User(u, 0);
    EXPECT_EQ(Real(u, iv::compute), 0);
    EXPECT_EQ(Real(u, iv::exec_x), 68 + 32);
    EXPECT_EQ(Real(u, iv::exec_y), 48 + 0);
    EXPECT_EQ(Real(u, iv::recalculate), 1);
    EXPECT_EQ(Real(u, iv::check_enter), 0);
    EXPECT_EQ(Real(u, iv::cell_tick), 30);
    EXPECT_EQ(CellOf(1, 1), -1);
}

TEST_F(UnitPathTest, SteeringAimsAtThePathPointUnlessTheUnitIsThere) {
    CInstance* u = Ground(48, 48);
    const Value path = Call(fn::path_add);
    for (double p : {48.0, 80.0, 112.0})
        CallByName("path_add_point", {path, p, 16, 100});
    Var(u, iv::path) = path;
    Var(u, iv::compute) = 1;
    Var(u, iv::path_point_i) = 1;
    Var(u, iv::exec_x) = 112;
    Var(u, iv::exec_y) = 16;
    User(u, 1);
    EXPECT_EQ(Real(u, iv::dir_x), 80);
    EXPECT_EQ(Real(u, iv::dir_y), 16);
    EXPECT_DOUBLE_EQ(Real(u, iv::target_angle), 45);
    EXPECT_DOUBLE_EQ(Real(u, iv::movedir), 45);

    // User events 6 and 9 aim one point further and leave movedir alone.
    for (int n : {6, 9}) {
        Var(u, iv::target_angle) = 0;
        User(u, n);
        EXPECT_EQ(Real(u, iv::dir_x), 112);
        EXPECT_GT(Real(u, iv::target_angle), 0);
        EXPECT_DOUBLE_EQ(Real(u, iv::movedir), 45);
    }

    // Standing on the destination: the point is taken, the facing kept.
    Var(u, iv::exec_x) = 48;
    Var(u, iv::exec_y) = 48;
    Var(u, iv::target_angle) = 200;
    User(u, 1);
    EXPECT_EQ(Real(u, iv::dir_x), 80);
    EXPECT_EQ(Real(u, iv::target_angle), 200);
}

// ---- Cell reservation ----

TEST_F(UnitPathTest, TheCellAheadFollowsTheEightFacings) {
    const struct {
        double angle;
        double column, row;
    } cases[] = {{0, 2, 1},   {45, 2, 0},   {90, 1, 0},   {135, 0, 0},
                 {180, 0, 1}, {225, 0, 2},  {270, 1, 2},  {315, 2, 2}};
    CInstance* u = Ground(48, 48);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Var(u, iv::current_angle) = c.angle;
        User(u, 10);
        EXPECT_EQ(Real(u, iv::dir_predict_x), c.column);
        EXPECT_EQ(Real(u, iv::dir_predict_y), c.row);
        // Free, so it may be entered; then reserved, and the next test finds it taken.
        User(u, 3);
        EXPECT_EQ(Real(u, iv::check_enter), 1);
        User(u, 2);
        EXPECT_EQ(CellOf(c.column, c.row), -1);
        EXPECT_EQ(BlockedAround(1, 1), 1);
        User(u, 3);
        EXPECT_EQ(Real(u, iv::check_enter), 0);
        // Reserving a blocked cell again leaves it blocked.
        User(u, 2);
        EXPECT_EQ(CellOf(c.column, c.row), -1);
        Call(fn::mp_grid_clear_cell, {grid, c.column, c.row});
    }
}

TEST_F(UnitPathTest, OffTheGridOrWithoutAFacingNothingIsReserved) {
    // Column 0 facing 180: the cell ahead is off the grid, which counts as blocked.
    CInstance* edge = Ground(16, 48);
    Var(edge, iv::current_angle) = 180;
    User(edge, 3);
    EXPECT_EQ(Real(edge, iv::check_enter), 0);
    User(edge, 2);
    EXPECT_EQ(BlockedAround(0, 1), 0);

    // No facing row matches 360 or -10: the events change nothing.
    for (double angle : {360.0, -10.0}) {
        SCOPED_TRACE(angle);
        CInstance* u = Ground(48, 48);
        Var(u, iv::current_angle) = angle;
        Var(u, iv::check_enter) = 0;
        User(u, 3);
        EXPECT_EQ(Real(u, iv::check_enter), 1);
        User(u, 2);
        EXPECT_EQ(BlockedAround(1, 1), 0);
        User(u, 10);
        EXPECT_EQ(Real(u, iv::dir_predict_x), 1);
        EXPECT_EQ(Real(u, iv::dir_predict_y), 1);
    }
}

// ---- Tree push ----

class UnitTreePushTest : public UnitPathTest {
protected:
    CInstance* Tree(int column, int row, double sway) {
        CInstance* t = Make(obj::obj_debris, column * 32 + 16, row * 32 + 16);
        Var(t, iv::rot_speed) = sway;
        Call(fn::ds_grid_set, {Ctrl(iv::tree_grid_0), column, row, t->id});
        return t;
    }
    Value Ctrl(InstanceVar v) { return Var(Controller(), v).Get(); }
    double Force(int column, int row) { return Call(fn::ds_grid_get, {Ctrl(iv::force_grid_0), column, row}).Real(); }
};

TEST_F(UnitTreePushTest, TheConeSwaysTreesByDistanceAndTheForceGridEndsEmpty) {
    const struct {
        int column, row;
        double sway, expected;
    } trees[] = {
        {10, 10, 20, 24},  // the centre: 20 + 7, capped
        {12, 10, 0, 6},    // two cells out on an axis
        {10, 17, 0, 1},    // seven cells out
        {18, 10, 0, 0},    // eight: outside the cone
        {4, 4, 2, 5},      // outside the cone, but with force left there by other code
    };
    std::vector<CInstance*> made;
    for (const auto& t : trees)
        made.push_back(Tree(t.column, t.row, t.sway));
    Call(fn::ds_grid_set, {Ctrl(iv::force_grid_0), 4, 4, 3});
    Call(fn::ds_grid_set, {Ctrl(iv::force_grid_0), 15, 3, 9});  // no tree there
    CInstance* u = Ground(0, 0);
    Var(u, iv::sp_a) = 320;
    Var(u, iv::sp_b) = 320;
    User(u, 8);
    for (size_t k = 0; k < made.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Real(made[k], iv::rot_speed), trees[k].expected);
    }
    for (int c = 0; c < 30; ++c)
        for (int r = 0; r < 30; ++r)
            ASSERT_EQ(Force(c, r), 0) << c << ", " << r;
}

TEST_F(UnitTreePushTest, AtTheMapCornerTheSquareIsClippedToTheGrid) {
    CInstance* t = Tree(0, 0, 0);
    CInstance* u = Ground(48, 48);
    Var(u, iv::sp_a) = 0;
    Var(u, iv::sp_b) = 0;
    User(u, 8);
    EXPECT_EQ(Real(t, iv::rot_speed), 7);
    EXPECT_EQ(Force(0, 0), 0);
    EXPECT_EQ(Force(7, 0), 0);
    // No out-of-bounds report: TearDown checks that errors stayed empty.
}

}  // namespace
}  // namespace match_test

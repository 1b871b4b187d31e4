// The unit step driver: path following on the ground, the countdowns and the scan rhythm, and the
// order of the phases, through test_u's step event.
#include "game/units/step/StepFixture.h"

using namespace wq;

namespace match_test {
namespace {

class StepDriverTest : public UnitStepTest {
protected:
    // A ground unit heading for (dirX, dirY), facing it, on a leg already started (re_pass 0) and
    // moving along direction 0, at speed 4 (speed_normal keeps it so through the damage speed).
    CInstance* OnLeg(double x, double y, double dirX, double dirY, const Fields& more = {}) {
        CInstance* u = Unit(x, y,
                            {{iv::dir_x, dirX},
                             {iv::dir_y, dirY},
                             {iv::speed_1, 4},
                             {iv::speed_normal, 4},
                             {iv::re_pass, 0},
                             {iv::iammoving, 1},
                             {iv::movedir, 0},
                             {iv::check_enter, 1},
                             {iv::path_max, 3},
                             {iv::path_point_i, 1},
                             {iv::exec_x, 300},
                             {iv::exec_y, 300}});
        Set(u, more);
        return u;
    }
};

TEST_F(StepDriverTest, TheLastPointCompletesTwiceThenThePathIsDone) {
    CInstance* u = OnLeg(100, 100, 103, 100, {{iv::path_point_i, 2}, {iv::compute, 0}});
    StepEvent(u);
    // Placed on the point and the leg completed in the same step: no move along movedir after it.
    EXPECT_EQ(X(u), 103);
    EXPECT_EQ(Real(u, iv::path_point_i), 3);
    EXPECT_EQ(Real(u, iv::iammoving), 0);
    EXPECT_EQ(Real(u, iv::re_pass), 1);
    EXPECT_EQ(Real(u, iv::check_x), 103);

    // Still on the point and facing: completes once more and the path is finished.
    Set(u, {{iv::dir_x, 103}});
    StepEvent(u);
    EXPECT_EQ(Real(u, iv::path_point_i), 4);
    EXPECT_EQ(Real(u, iv::dir_x), 103);
    EXPECT_EQ(Real(u, iv::dir_y), 100);

    // From now on the path logic is skipped: a blocked probe result does not ask for a new path.
    Set(u, {{iv::check_enter, 0}});
    StepEvent(u, 2);
    EXPECT_EQ(Real(u, iv::path_point_i), 4);
    EXPECT_EQ(Real(u, iv::recalculate), 0);
    EXPECT_EQ(Real(u, iv::check_enter), 0);
}

TEST_F(StepDriverTest, PlacementNeedsAtMostTheSpeedAndTheBonus) {
    struct Case {
        double speed, bonus, dirX;
        double x, pathPoint;  // after the step
    } cases[] = {
        {3, 2, 105, 105, 2},  // exactly speed_1 + pu_speed: placed, the leg completed
        {3, 2, 106, 105, 1},  // one pixel more: moves 5 along movedir instead
        {5, 0, 105, 105, 2},
    };
    for (const Case& c : cases) {
        CInstance* u = OnLeg(100, 100, c.dirX, 100,
                             {{iv::speed_1, c.speed}, {iv::speed_normal, c.speed}, {iv::pu_speed, c.bonus}});
        StepEvent(u);
        EXPECT_EQ(X(u), c.x) << "speed " << c.speed << " + " << c.bonus << ", point " << c.dirX;
        EXPECT_EQ(Real(u, iv::path_point_i), c.pathPoint) << "point " << c.dirX;
    }
}

TEST_F(StepDriverTest, AUnitNotFacingItsTargetAngleNeitherStartsNorEndsALeg) {
    // A vehicle turning at 1 degree a step stays off target_angle through the step.
    const Fields turning = {{iv::vehicle, 1}, {iv::rot, 1}, {iv::current_angle, 0}, {iv::target_angle, 90}};
    CInstance* onPoint = OnLeg(100, 100, 100, 100, turning);
    CInstance* closeBy = OnLeg(100, 100, 103, 100, turning);
    Set(closeBy, {{iv::iammoving, 0}});
    CInstance* atStart = OnLeg(100, 100, 200, 100, turning);
    Set(atStart, {{iv::re_pass, 1}, {iv::iammoving, 0}});
    for (CInstance* u : {onPoint, closeBy, atStart})
        StepEvent(u);
    EXPECT_EQ(Real(onPoint, iv::path_point_i), 1);  // not completed
    EXPECT_EQ(X(closeBy), 100);                      // not placed
    EXPECT_EQ(Real(atStart, iv::re_pass), 1);        // not started
    EXPECT_EQ(Real(atStart, iv::iammoving), 0);
    EXPECT_EQ(Real(onPoint, iv::current_angle), 1);
}

TEST_F(StepDriverTest, GroundUnitsAreRoundedAndPlacedPointsOnlyTheStepAfter) {
    CInstance* u = OnLeg(0, 0, 0, 0, {{iv::iammoving, 0}, {iv::re_pass, 1}, {iv::path_point_i, 4}});
    SetXY(u, 100.4, 100.6);
    Set(u, {{iv::dir_x, 100.4}, {iv::dir_y, 100.6}});
    StepEvent(u);
    EXPECT_EQ(X(u), 100);
    EXPECT_EQ(Y(u), 101);

    CInstance* placed = OnLeg(100, 100, 102.5, 100.25);
    StepEvent(placed);
    EXPECT_EQ(X(placed), 102.5);
    EXPECT_EQ(Y(placed), 100.25);
    Set(placed, {{iv::path_point_i, 4}});  // the path is done: only the rounding acts
    StepEvent(placed);
    EXPECT_EQ(X(placed), 102);  // ties to even
    EXPECT_EQ(Y(placed), 100);
}

TEST_F(StepDriverTest, StructuresOnlyMoveAlongMovedir) {
    // Everything a mobile unit would start a leg with; a structure only moves.
    CInstance* u = OnLeg(100, 100, 200, 100,
                         {{iv::str, 1}, {iv::re_pass, 1}, {iv::check_enter, 0}, {iv::path_point_i, 0}, {iv::movedir, 270}});
    StepEvent(u);
    EXPECT_EQ(X(u), 100);
    EXPECT_EQ(Y(u), 104);
    EXPECT_EQ(Real(u, iv::re_pass), 1);
    EXPECT_EQ(Real(u, iv::check_enter), 0);
    EXPECT_EQ(Real(u, iv::recalculate), 0);
    EXPECT_EQ(Real(u, iv::path_point_i), 0);
}

TEST_F(StepDriverTest, AFreeCellStartsTheLegAndAnOccupiedOneAsksForANewPath) {
    RecordCalls({"mp_grid_clear_cell"});
    const Value grid = Of(obj::grid_handle, iv::grid);
    // Facing east at (48, 48), cell (1, 1); the leg heads for (112, 48).
    CInstance* free = OnLeg(48, 48, 112, 48,
                            {{iv::re_pass, 1}, {iv::iammoving, 0}, {iv::mygrid, grid.Real()}, {iv::path_point_i, 1}});
    StepEvent(free);
    EXPECT_EQ(Real(free, iv::re_pass), 0);
    EXPECT_EQ(Real(free, iv::iammoving), 1);
    EXPECT_EQ(Real(free, iv::movedir), 0);
    EXPECT_EQ(X(free), 52);  // the move of the same step
    // The own cell is freed once per grid_handle instance.
    ASSERT_EQ(calls.size(), IdsOf(obj::grid_handle).size());
    for (const std::string& call : calls)
        EXPECT_EQ(call, "mp_grid_clear_cell " + std::to_string(grid.Int()) + " 1 1");

    // The cell ahead, (2, 5), is occupied: no move, the path is asked for again.
    CallByName("mp_grid_add_cell", {grid, 2, 5});
    CInstance* blocked = OnLeg(48, 176, 112, 176,
                               {{iv::re_pass, 1}, {iv::iammoving, 0}, {iv::mygrid, grid.Real()}, {iv::check_enter, 0}});
    StepEvent(blocked);
    EXPECT_EQ(X(blocked), 48);
    EXPECT_EQ(Real(blocked, iv::iammoving), 0);
    EXPECT_EQ(Real(blocked, iv::recalculate), 1);
    EXPECT_EQ(Real(blocked, iv::path_point_i), 0);
    EXPECT_EQ(Real(blocked, iv::check_enter), 1);
}

TEST_F(StepDriverTest, TheScanRunsInTheSixteenthStepThenEverySixteen) {
    SetAlly(1, 2, 0);
    SetAlly(2, 1, 0);
    CInstance* u = Unit(100, 100, {{iv::range, 300}, {iv::candefend, 1}, {iv::ag, 1}, {iv::target, -4}});
    CInstance* first = Unit(150, 100, {}, 2);
    StepEvent(u, 15);
    EXPECT_EQ(Real(u, iv::target), -4);
    EXPECT_EQ(Real(u, iv::cell_tick), 15);
    StepEvent(u);
    EXPECT_EQ(Real(u, iv::target), first->id);
    EXPECT_EQ(Real(u, iv::scan_tick), 30);  // reloaded by the countdown

    // A hostile with a higher u_id is taken only at the next scan, 16 steps later.
    CInstance* second = Unit(160, 100, {}, 2);
    StepEvent(u, 15);
    EXPECT_EQ(Real(u, iv::target), first->id);
    StepEvent(u);
    EXPECT_EQ(Real(u, iv::target), second->id);
}

TEST_F(StepDriverTest, ALaterPhaseSeesWhatAnEarlierOneChanged) {
    // Phase 2 places the unit at (103, 100); phase 11 refreshes tar_x from the footprint; phase 14
    // measures the depth from the new base point in the same step.
    CInstance* u = OnLeg(100, 100, 103, 100, {{iv::c_w, 2}, {iv::tar_x, 0}});
    StepEvent(u);
    EXPECT_EQ(Real(u, iv::tar_x), 16);
    const double isoY = ((-1952 + (103 - 16) / 2.0) + 100 / 2.0) - 16;
    EXPECT_EQ(Slot(u, bv::depth).Real(), -(isoY + 72));
    EXPECT_EQ(Real(u, iv::isx), 5888 + (100 - 100));  // the cache is taken before the move
}

}  // namespace
}  // namespace match_test

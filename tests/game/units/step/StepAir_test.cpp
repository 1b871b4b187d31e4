// Air movement: heading, flight, braking, separation of stacked aircraft and pursuit of a target.
#include <cmath>

#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::AirMovement;

namespace match_test {
namespace {

class StepAirTest : public UnitStepTest {
protected:
    CInstance* Aircraft(double x, double y, const Fields& more = {}) {
        CInstance* u = Unit(x, y, {{iv::flying, 1}, {iv::speed_1, 4}, {iv::exec_x, x}, {iv::exec_y, y}});
        Set(u, more);
        return u;
    }
};

TEST_F(StepAirTest, AnAircraftComingToRestInAnotherOnesCellMovesOn) {
    // Coasting at 0.3 px a step towards east: this step it moves and stops, in cell (3, 3).
    const Fields coasting = {{iv::fly_step_speed, 0.3}, {iv::exec_x, 100}, {iv::exec_y, 100}};
    CInstance* alone = Aircraft(100, 100, coasting);
    RunPhase(alone, AirMovement);
    EXPECT_EQ(Real(alone, iv::fly_step_speed), 0);
    EXPECT_EQ(Real(alone, iv::exec_x), 100);  // alone in its cell: keeps its destination
    EXPECT_EQ(Real(alone, iv::air_dest), 0);
    SetXY(alone, 1000, 1000);

    CInstance* parked = Aircraft(300, 300);  // another cell
    CInstance* ground = Unit(110, 110);      // the same cell, on the ground
    CInstance* other = Aircraft(96, 100);    // the same cell, in the air
    CInstance* u = Aircraft(100, 100, coasting);
    RunPhase(u, AirMovement);
    // The centre of the cell 160 px from the other aircraft's base point, on this one's side.
    EXPECT_EQ(Real(u, iv::exec_x), std::floor((96 + 160) / 32.0) * 32 + 16);
    EXPECT_EQ(Real(u, iv::exec_y), std::floor(100 / 32.0) * 32 + 16);
    EXPECT_EQ(Real(u, iv::recalculate), 1);
    EXPECT_EQ(Real(u, iv::air_dest), 1);

    // Resting already: no separation in later steps.
    Set(u, {{iv::exec_x, 100}, {iv::exec_y, 100}, {iv::recalculate, 0}, {iv::air_dest, 0}});
    RunPhase(u, AirMovement);
    EXPECT_EQ(Real(u, iv::exec_x), 100);
    EXPECT_EQ(Real(u, iv::air_dest), 0);
    (void)parked;
    (void)ground;
    (void)other;
}

TEST_F(StepAirTest, AirStopNeverBrakes) {
    // Both sit on their destination, so every step's arrival clears air_dest.
    CInstance* stopper = Aircraft(100, 100, {{iv::air_stop, 1}, {iv::fly_step_speed, 1}, {iv::current_angle, 90}});
    CInstance* braker = Aircraft(500, 500, {{iv::air_dest, 1}, {iv::fly_step_speed, 1}, {iv::current_angle, 90}});
    RunPhase(stopper, AirMovement, 3);
    RunPhase(braker, AirMovement, 3);
    EXPECT_NEAR(Real(stopper, iv::fly_step_speed), 1.3, 1e-9);
    EXPECT_EQ(Real(stopper, iv::air_dest), 0);  // set again at the start of the next step
    EXPECT_NEAR(Real(braker, iv::fly_step_speed), 0.3, 1e-9);  // +0.1, then -0.4 twice
    // The air_stop line runs for units on the ground too.
    CInstance* grounded = Unit(0, 0, {{iv::air_stop, 1}});
    RunPhase(grounded, AirMovement);
    EXPECT_EQ(Real(grounded, iv::air_dest), 1);
}

TEST_F(StepAirTest, PursuitHoldsTheAircraftBetweenMinrangeAndRange) {
    struct Case {
        double range, minrange;
        double execX, execY, airDest;
    } cases[] = {
        {100, 0, 200, 100, 1},    // exactly range: flies at the target's base point
        {101, 0, 500, 500, 0},    // inside range: slows down, keeps its destination
        {150, 100, 80, 112, 1},   // exactly minrange: backs off to the cell 132 px west of the target
        {100, 100, 80, 112, 1},   // both: backing off wins
    };
    for (const Case& c : cases) {
        CInstance* target = Unit(200, 100, {}, 2);
        CInstance* u = Aircraft(100, 100,
                                {{iv::attack_order, 1},
                                 {iv::target, static_cast<double>(target->id)},
                                 {iv::range, c.range},
                                 {iv::minrange, c.minrange},
                                 {iv::exec_x, 500},
                                 {iv::exec_y, 500},
                                 {iv::air_dest, 1},
                                 // Not chasing: the cell update would otherwise stop it in range.
                                 {iv::chase, 0}});
        RunPhase(u, AirMovement);
        EXPECT_EQ(Real(u, iv::exec_x), c.execX) << "range " << c.range << " minrange " << c.minrange;
        EXPECT_EQ(Real(u, iv::exec_y), c.execY) << "range " << c.range << " minrange " << c.minrange;
        EXPECT_EQ(Real(u, iv::air_dest), c.airDest) << "range " << c.range << " minrange " << c.minrange;
        // The heading points at the target, not at the destination.
        EXPECT_EQ(Real(u, iv::target_angle), 0);
    }
}

TEST_F(StepAirTest, AnAircraftKeepsTheFractionOfItsPosition) {
    CInstance* u = Aircraft(100.25, 50.5,
                            {{iv::fly_step_speed, 1.5}, {iv::height, 40}, {iv::canfly, 1}, {iv::exec_x, 400}, {iv::air_dest, 1}});
    StepEvent(u);
    EXPECT_DOUBLE_EQ(X(u), 101.75);
    EXPECT_DOUBLE_EQ(Y(u), 50.5);
    EXPECT_NEAR(Real(u, iv::fly_step_speed), 1.6, 1e-9);
}

TEST_F(StepAirTest, CrossingIntoAnotherCellUpdatesTheCellHeld) {
    // fly_pre_x / fly_pre_y start as the pixel position; the first airborne step sets the cell.
    CInstance* u = Aircraft(100, 100, {{iv::fly_step_speed, 0}});
    EXPECT_EQ(Real(u, iv::fly_pre_x), 100);
    RunPhase(u, AirMovement);
    EXPECT_EQ(Real(u, iv::fly_pre_x), 3);
    EXPECT_EQ(Real(u, iv::fly_pre_y), 3);
    Set(u, {{iv::fly_step_speed, 4}, {iv::current_angle, 0}, {iv::air_dest, 1}, {iv::exec_x, 400}});
    SetXY(u, 126, 100);
    RunPhase(u, AirMovement);
    EXPECT_EQ(Real(u, iv::fly_pre_x), 4);
}

}  // namespace
}  // namespace match_test

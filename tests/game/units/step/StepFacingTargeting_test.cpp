// Body facing and target acquisition.
#include <cmath>

#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::BodyFacing;
using units::step::TargetAcquisition;

namespace match_test {
namespace {

using StepFacingTest = UnitStepTest;

TEST_F(StepFacingTest, AVehicleTurnsTheShorterWayAtItsRate) {
    struct Case {
        double rot, bonus, current, target, after;
    } cases[] = {
        {10, 0, 350, 10, 0},    // diff -340: adds 10 and wraps
        {10, 0, 0, 10, 10},     // the remaining 10 is not below the turn: turned by 10
        {10, 0, 0, 180, 350},   // exactly 180 subtracts
        {10, 0, 180, 0, 190},   // exactly -180 adds
        {10, 0, 0, 9.5, 9.5},   // a remainder below the turn snaps
        {10, 0, 20, 350, 10},   // clockwise across 0
        {10, 5, 100, 50, 85},   // pu_rot adds to the rate
        // A remainder equal to the turn within the epsilon is turned, not snapped: the result
        // carries the turn's own excess.
        {10, 5e-11, 0, 10, std::fmod(0 + (10 + 5e-11) + 360, 360)},
    };
    for (const Case& c : cases) {
        CInstance* u = Unit(0, 0,
                            {{iv::vehicle, 1},
                             {iv::rot, c.rot},
                             {iv::pu_rot, c.bonus},
                             {iv::current_angle, c.current},
                             {iv::target_angle, c.target}});
        RunPhase(u, BodyFacing);
        EXPECT_EQ(Real(u, iv::current_angle), c.after) << c.current << " -> " << c.target << " at " << c.rot;
    }
}

TEST_F(StepFacingTest, OthersFaceAtOnceAndAStrikeHoldsEveryone) {
    CInstance* infantry = Unit(0, 0, {{iv::current_angle, 10}, {iv::target_angle, 400}});
    RunPhase(infantry, BodyFacing);
    EXPECT_EQ(Real(infantry, iv::current_angle), 400);  // taken unchanged

    for (double vehicle : {0.0, 1.0}) {
        CInstance* u = Unit(0, 0,
                            {{iv::vehicle, vehicle}, {iv::current_angle, 10}, {iv::target_angle, 90}, {iv::strike_tick, 3}});
        RunPhase(u, BodyFacing);
        EXPECT_EQ(Real(u, iv::current_angle), 10) << "vehicle " << vehicle;
    }
}

class StepTargetingTest : public UnitStepTest {
protected:
    void SetUp() override {
        UnitStepTest::SetUp();
        for (int a : {1, 2, 3})
            for (int b : {1, 2, 3})
                SetAlly(a, b, a == b ? 1 : 0);
    }
    // A defender of side 1 at (100, 100), range 200, whose next phase run is a scan step.
    CInstance* Scanner(const Fields& more = {}) {
        CInstance* u = Unit(100, 100,
                            {{iv::range, 200},
                             {iv::candefend, 1},
                             {iv::ag, 1},
                             {iv::aa, 1},
                             {iv::target, -4},
                             {iv::attack_target, -4},
                             {iv::scan_tick, 1}});
        Set(u, more);
        return u;
    }
    static void Scan(CInstance* u) {
        Set(u, {{iv::scan_tick, 1}});
        RunPhase(u, TargetAcquisition);
    }
};

TEST_F(StepTargetingTest, TheHighestHostileUIdInRangeWins) {
    CInstance* u = Scanner();
    CInstance* high = Unit(150, 100, {{iv::u_id, 9}}, 2);
    CInstance* low = Unit(120, 100, {{iv::u_id, 5}}, 3);
    Unit(100, 400, {{iv::u_id, 12}}, 2);            // out of range
    Unit(110, 100, {{iv::u_id, 20}}, 1);            // own side
    Unit(130, 100, {{iv::u_id, 30}, {iv::targetable, 0}}, 2);
    Scan(u);
    EXPECT_EQ(Real(u, iv::target), high->id);
    EXPECT_EQ(Real(u, iv::low_id), 9);
    EXPECT_EQ(Real(u, iv::scan_tick), 0);
    (void)low;
}

TEST_F(StepTargetingTest, TheScanAimsTheTurretAndTurnsAStandingUnit) {
    // The candidate's base point is (150, 68): its 3 x 3 footprint reaches back 32 px.
    CInstance* u = Scanner({{iv::hasturret, 1}, {iv::turntoattack, 1}});
    Unit(182, 100, {{iv::tar_x, 32}, {iv::tar_y, 32}}, 2);
    Scan(u);
    const double towards = PointDirection(100, 100, 150, 68);
    EXPECT_EQ(Real(u, iv::t_target_angle), towards);
    EXPECT_EQ(Real(u, iv::target_angle), towards);

    // On its way somewhere it keeps its heading.
    CInstance* moving = Scanner({{iv::turntoattack, 1}, {iv::dir_x, 300}, {iv::target_angle, 45}});
    Scan(moving);
    EXPECT_EQ(Real(moving, iv::target_angle), 45);
}

TEST_F(StepTargetingTest, ExactlyRangeIsOutOfReach) {
    // A candidate exactly 200 px away is not taken.
    CInstance* u = Scanner();
    CInstance* edge = Unit(300, 100, {}, 2);
    Scan(u);
    EXPECT_EQ(Real(u, iv::target), -4);

    // A target held at exactly the range is dropped on a scan step, not between.
    Set(u, {{iv::target, static_cast<double>(edge->id)}, {iv::attack_target, 7}, {iv::scan_tick, 10}});
    RunPhase(u, TargetAcquisition);
    EXPECT_EQ(Real(u, iv::target), edge->id);
    Scan(u);
    EXPECT_EQ(Real(u, iv::target), -4);
    EXPECT_EQ(Real(u, iv::attack_target), -4);
    EXPECT_EQ(Real(u, iv::att_x), 100);
    EXPECT_EQ(Real(u, iv::att_y), 100);
}

TEST_F(StepTargetingTest, ATargetThatBecameAlliedIsDroppedAtOnce) {
    CInstance* u = Scanner({{iv::scan_tick, 10}});
    CInstance* t = Unit(150, 100, {}, 2);
    Set(u, {{iv::target, static_cast<double>(t->id)}});
    RunPhase(u, TargetAcquisition);
    EXPECT_EQ(Real(u, iv::target), t->id);
    SetAlly(1, 2, 1);  // side 1 now counts side 2 as an ally
    RunPhase(u, TargetAcquisition);
    EXPECT_EQ(Real(u, iv::target), -4);
    EXPECT_EQ(Real(u, iv::att_x), 100);
}

TEST_F(StepTargetingTest, WhatTheUnitMayTakeDecidesTheScan) {
    struct Case {
        const char* what;
        Fields scanner;
        double flying;
        bool taken;
    } cases[] = {
        {"candefend 0", {{iv::candefend, 0}}, 0, false},
        {"ground unit, ag 0", {{iv::ag, 0}}, 0, false},
        {"aircraft, aa 0", {{iv::aa, 0}}, 1, false},
        {"aircraft, aa 1", {{iv::ag, 0}}, 1, true},
        {"attack order: no scan", {{iv::attack_order, 1}}, 0, false},
    };
    for (const Case& c : cases) {
        CInstance* u = Scanner(c.scanner);
        CInstance* hostile = Unit(150, 100, {{iv::flying, c.flying}}, 2);
        Scan(u);
        EXPECT_EQ(Real(u, iv::target), c.taken ? hostile->id : -4) << c.what;
        SetXY(hostile, 5000, 5000);  // out of every later scanner's range
    }
}

TEST_F(StepTargetingTest, AnAttackOrderFollowsItsTargetAndEndsWhenItIsGone) {
    RecordCalls({"event_perform"});
    CInstance* t = Unit(350, 100, {}, 2);
    // The target left the range from an attack point inside it: a new goal and attack point.
    CInstance* u = Scanner({{iv::attack_order, 1}, {iv::att_x, 150}, {iv::att_y, 100}});
    Set(u, {{iv::target, static_cast<double>(t->id)}, {iv::attack_target, 2}});
    Scan(u);
    EXPECT_EQ(Real(u, iv::exec_x), 350);
    EXPECT_EQ(Real(u, iv::att_x), 350);
    EXPECT_EQ(Real(u, iv::target), t->id);
    EXPECT_EQ(CallsOf("event_perform").size(), 1u);  // user event 11

    // The target is gone: the order ends on the next scan step.
    instance_destroy_direct(t);
    Set(u, {{iv::script_pass, 2}, {iv::scan_tick, 10}});
    RunPhase(u, TargetAcquisition);
    EXPECT_EQ(Real(u, iv::attack_order), 1);
    EXPECT_EQ(Real(u, iv::script_pass), 0);  // the scripted attack is over at once
    Scan(u);
    EXPECT_EQ(Real(u, iv::attack_order), 0);
    EXPECT_EQ(Real(u, iv::target), -4);
    EXPECT_EQ(Real(u, iv::attack_target), -4);
}

}  // namespace
}  // namespace match_test

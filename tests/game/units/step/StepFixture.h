// The unit step's tests: the match fixture with units that stand on their base point (1 x 1
// footprint), full health and a u_id of their own, and ways to run one phase or the whole step.
//
//   CInstance* u = Unit(100, 100, {{iv::vehicle, 1}, {iv::rot, 10}});
//   RunPhase(u, units::step::BodyFacing);    // one phase, the unit as self
//   StepEvent(u);                            // test_u's step event, all phases
#pragma once

#include <utility>
#include <vector>

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"
#include "units/step/Step_Phases.h"

namespace match_test {

using Fields = std::vector<std::pair<wq::InstanceVar, double>>;

class UnitStepTest : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
    }
    // No script error and no built-in report in any test.
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }

    // A unit of `side` at (x, y): c_w = c_h = 1, tar_x = tar_y = 0, hp = hpmax = 100, the next
    // u_id, then the fields given.
    CInstance* Unit(double x, double y, const Fields& fields = {}, double side = 1) {
        CInstance* u = NewUnit({.x = x, .y = y, .side = side});
        if (!u) return nullptr;
        Set(u, {{wq::iv::c_w, 1},
                {wq::iv::c_h, 1},
                {wq::iv::tar_x, 0},
                {wq::iv::tar_y, 0},
                {wq::iv::hp, 100},
                {wq::iv::hpmax, 100},
                {wq::iv::u_id, ++nextUId_}});
        Set(u, fields);
        return u;
    }
    static void Set(CInstance* u, const Fields& fields) {
        for (const auto& [var, value] : fields)
            Var(u, var) = value;
    }
    static void SetXY(CInstance* u, double x, double y) {
        wq::Slot(u, wq::bv::x) = x;
        wq::Slot(u, wq::bv::y) = y;
    }
    static double X(CInstance* u) { return wq::Slot(u, wq::bv::x).Real(); }
    static double Y(CInstance* u) { return wq::Slot(u, wq::bv::y).Real(); }

    static void RunPhase(CInstance* u, void (*phase)(wq::Scope&), int times = 1) {
        for (int i = 0; i < times; ++i) {
            wq::Scope s("unit_step_test", u, u);
            phase(s);
        }
    }
    static void StepEvent(CInstance* u, int times = 1) {
        for (int i = 0; i < times; ++i)
            Perform(u, EVENT_STEP, 0);
    }
    // The controller's alliance value of side a towards side b.
    static void SetAlly(int a, int b, double value) { wq::Of(wq::obj::ingame_sys, wq::iv::ally, a, b) = value; }

private:
    double nextUId_ = 0;
};

}  // namespace match_test

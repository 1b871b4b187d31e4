// Sprite direction, the infantry walk cycle and glances, the flight state, hover and bob.
#include <algorithm>

#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::Animation;

namespace match_test {
namespace {

using StepAnimationTest = UnitStepTest;

TEST_F(StepAnimationTest, TheDirectionFollowsTheEightCompassAnglesOnly) {
    struct Case {
        double angle, dir;
    } cases[] = {{0, 7}, {45, 0}, {90, 1}, {135, 2}, {180, 3}, {225, 4}, {270, 5}, {315, 6}, {10, 4}, {359.9, 4}};
    for (const Case& c : cases) {
        CInstance* u = Unit(0, 0, {{iv::vehicle, 1}, {iv::dir, 4}, {iv::current_angle, c.angle}});
        RunPhase(u, Animation);
        EXPECT_EQ(Real(u, iv::dir), c.dir) << "angle " << c.angle;
    }
}

TEST_F(StepAnimationTest, AWalkingSoldierCyclesThreeFramesOfItsStrip) {
    // Moving south-west (135 degrees: strip 2) towards a move point elsewhere.
    CInstance* u = Unit(0, 0, {{iv::current_angle, 135}, {iv::iammoving, 1}, {iv::exec_x, 500}, {iv::exec_y, 0}});
    std::vector<double> frames;
    for (int i = 0; i < 5; ++i) {
        RunPhase(u, Animation);
        frames.push_back(Real(u, iv::ani_frame));
    }
    EXPECT_EQ(frames, (std::vector<double>{7, 8, 9, 7, 8}));
    // Turning to a new strip restarts at once.
    Set(u, {{iv::current_angle, 180}});
    RunPhase(u, Animation);
    EXPECT_EQ(Real(u, iv::ani_frame), 10);
}

TEST_F(StepAnimationTest, AStandingSoldierGlancesEvery30To120Steps) {
    CInstance* u = Unit(0, 0, {{iv::rand_time, 0}});  // as a walk leaves it
    std::vector<int> gaps;
    int since = 0;
    for (int step = 0; step < 2000 && gaps.size() < 12; ++step) {
        const double before = Real(u, iv::rand_time);
        RunPhase(u, Animation);
        ++since;
        if (Real(u, iv::rand_time) > before) {  // a glance reloaded the timer
            if (step > 0) gaps.push_back(since);
            EXPECT_EQ(Real(u, iv::ani_frame), 3 * Real(u, iv::rand_a) + 1);
            since = 0;
        } else if (step == 0) {
            ADD_FAILURE() << "no glance in the first standing step";
        }
    }
    ASSERT_EQ(gaps.size(), 12u);
    for (int g : gaps) {
        EXPECT_GE(g, 30);
        EXPECT_LE(g, 120);
    }
    EXPECT_NE(*std::min_element(gaps.begin(), gaps.end()), *std::max_element(gaps.begin(), gaps.end()));

    // A target and no chase: the plain strip frame, over the glance.
    Set(u, {{iv::target, 5}, {iv::chase, 0}, {iv::current_angle, 90}, {iv::rand_time, 0}});
    RunPhase(u, Animation);
    EXPECT_EQ(Real(u, iv::ani_frame), 3);
}

TEST_F(StepAnimationTest, FlyingStartsAt32AndEndsOnTheGround) {
    struct Case {
        double height, canfly, before, after;
    } cases[] = {{31.9, 1, 0, 0}, {32, 1, 0, 1}, {40, 0, 0, 0}, {10, 1, 1, 1}, {0, 1, 1, 0}};
    for (const Case& c : cases) {
        // float equals the height, so nothing eases.
        CInstance* u = Unit(0, 0,
                            {{iv::vehicle, 1},
                             {iv::height, c.height},
                             {iv::float_, c.height},
                             {iv::gain_factor, 2},
                             {iv::canfly, c.canfly},
                             {iv::flying, c.before}});
        RunPhase(u, Animation);
        EXPECT_EQ(Real(u, iv::flying), c.after) << "height " << c.height;
    }
}

TEST_F(StepAnimationTest, TheHeightEasesAndTheBobSwingsUnlessFrozen) {
    struct Case {
        double freeze, gain, alwaysFly, execX;
        double height, floatbob;
    } cases[] = {
        {0, 2, 0, 0, 10, 0.8},   // half the way to float 20; the bob starts falling
        {0, 4, 1, 0, 0, 0.8},    // always_fly on its move point: lands (float_var 0)
        {0, 4, 1, 50, 5, 0.8},   // always_fly away from it: float
        {0, 0, 0, 0, 20, 0.8},   // no usable divisor: takes float at once
        {1, 2, 0, 0, 0, 1},      // frozen: neither moves
    };
    for (const Case& c : cases) {
        CInstance* u = Unit(0, 0,
                            {{iv::vehicle, 1},
                             {iv::freeze, c.freeze},
                             {iv::float_, 20},
                             {iv::gain_factor, c.gain},
                             {iv::always_fly, c.alwaysFly},
                             {iv::exec_x, c.execX},
                             {iv::exec_y, 0},
                             {iv::floatbob, 1},
                             {iv::current_angle, 90}});
        RunPhase(u, Animation);
        EXPECT_DOUBLE_EQ(Real(u, iv::height), c.height) << "freeze " << c.freeze << " gain " << c.gain;
        EXPECT_DOUBLE_EQ(Real(u, iv::floatbob), c.floatbob) << "freeze " << c.freeze;
        EXPECT_EQ(Real(u, iv::dir), 1);  // the direction runs frozen or not
    }
}

TEST_F(StepAnimationTest, TheBobSwingsBetweenMinusFourAndFour) {
    CInstance* u = Unit(0, 0, {{iv::vehicle, 1}, {iv::floatbob, 0.2}, {iv::gain_factor, 1}});
    double low = 0, high = 0;
    for (int i = 0; i < 200; ++i) {
        RunPhase(u, Animation);
        low = std::min(low, Real(u, iv::floatbob));
        high = std::max(high, Real(u, iv::floatbob));
    }
    // At the bottom the fall and the rise cancel in the turning step; at the top the rise shows.
    EXPECT_NEAR(low, -4.0, 1e-9);
    EXPECT_NEAR(high, 4.2, 1e-9);
    EXPECT_EQ(Real(u, iv::canfloatbob), 1);
}

}  // namespace
}  // namespace match_test

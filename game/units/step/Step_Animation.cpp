// Phase 9 of the unit's step: the sprite direction, the infantry walk cycle and idle glances, the
// flight state, the hover height and the bob.
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

// Sprite direction index of each multiple of 45 degrees (0 degrees is strip 7).
constexpr double kDirOfAngle[8] = {7, 0, 1, 2, 3, 4, 5, 6};

bool AtMovePoint(const Scope& s) {
    return Eq(Real(s, iv::exec_x), SelfX(s)) && Eq(Real(s, iv::exec_y), SelfY(s));
}

void WalkCycle(const Scope& s) {
    const double length = Real(s, iv::frame_length), speed = Real(s, iv::ani_speed);
    Put(s, iv::frame_count, Real(s, iv::frame_count) + speed);
    if (Eq(Real(s, iv::frame_count), length)) {
        Put(s, iv::frame_count, 0);
        Put(s, iv::ani_frame, length * Real(s, iv::dir));
    }
    // A new direction restarts the cycle on its strip.
    for (int d = 0; d < 8; ++d)
        if (Ne(Real(s, iv::dir_change), d) && Eq(Real(s, iv::dir), d)) {
            Put(s, iv::dir_change, d);
            Put(s, iv::frame_count, 0);
            Put(s, iv::ani_frame, length * d);
        }
    Put(s, iv::ani_frame, Real(s, iv::ani_frame) + speed);
    Put(s, iv::rand_time, 0);
}

void Idle(const Scope& s) {
    const double length = Real(s, iv::frame_length);
    Put(s, iv::frame_count, 0);
    Put(s, iv::rand_time, Real(s, iv::rand_time) - 1);
    if (Le(Real(s, iv::rand_time), 0)) {
        s.Self(iv::rand_a) = Choose({0, 1, 2, 3, 4, 5, 6, 7});
        Put(s, iv::ani_frame, length * Real(s, iv::rand_a));
        Put(s, iv::ani_frame, Real(s, iv::ani_frame) + 1);
        Put(s, iv::rand_time, Random(90) + 30);
    }
    // Looking at its target.
    if (Ne(Real(s, iv::target), -4) && Eq(Real(s, iv::chase), 0)) Put(s, iv::ani_frame, length * Real(s, iv::dir));
}

void HoverAndBob(const Scope& s) {
    const double target = Real(s, iv::float_var), gain = Real(s, iv::gain_factor);
    if (!Gt(gain, 0)) {
        // Without a usable easing divisor the unit takes the height at once.
        Put(s, iv::height, target);
    } else {
        if (Lt(Real(s, iv::height), target))
            Put(s, iv::height, Real(s, iv::height) + (target - Real(s, iv::height)) / gain);
        if (Gt(Real(s, iv::height), target))
            Put(s, iv::height, Real(s, iv::height) - (Real(s, iv::height) - target) / gain);
    }
    if (Ne(Real(s, iv::floatbob), 0)) Put(s, iv::canfloatbob, 1);
    if (Eq(Real(s, iv::canfloatbob), 1)) {
        if (Eq(Real(s, iv::floatbobdir), 0)) Put(s, iv::floatbob, Real(s, iv::floatbob) - 0.2);
        if (Lt(Real(s, iv::floatbob), -4)) Put(s, iv::floatbobdir, 1);
        if (Eq(Real(s, iv::floatbobdir), 1)) Put(s, iv::floatbob, Real(s, iv::floatbob) + 0.2);
        if (Gt(Real(s, iv::floatbob), 4)) Put(s, iv::floatbobdir, 0);
    }
}

}  // namespace

void Animation(Scope& s) {
    const double angle = Real(s, iv::current_angle);
    for (int i = 0; i < 8; ++i)
        if (Eq(angle, 45.0 * i)) Put(s, iv::dir, kDirOfAngle[i]);

    if (Eq(Real(s, iv::vehicle), 0) && Eq(Real(s, iv::str), 0)) {
        if (!AtMovePoint(s) && Eq(Real(s, iv::iammoving), 1)) WalkCycle(s);
        if (AtMovePoint(s)) Idle(s);
    }

    if (Ge(Real(s, iv::height), 32) && Eq(Real(s, iv::canfly), 1)) Put(s, iv::flying, 1);
    if (Eq(Real(s, iv::height), 0)) Put(s, iv::flying, 0);

    if (Eq(Real(s, iv::always_fly), 0)) s.Self(iv::float_var) = s.Self(iv::float_).Get();
    if (Eq(Real(s, iv::always_fly), 1))
        s.Self(iv::float_var) = AtMovePoint(s) ? Value(0) : s.Self(iv::float_).Get();

    if (Eq(Real(s, iv::freeze), 0)) HoverAndBob(s);
}

}  // namespace units::step

// Movement phases of the unit's step: path following on the ground (phase 2) and flight (phase 3).
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

bool On(const Scope& s, InstanceVar px, InstanceVar py) {
    return Eq(SelfX(s), Real(s, px)) && Eq(SelfY(s), Real(s, py));
}
bool Facing(const Scope& s) {
    return Eq(Real(s, iv::current_angle), Real(s, iv::target_angle));
}
double Speed(const Scope& s) {
    return Real(s, iv::speed_1) + Real(s, iv::pu_speed);
}
void RoundPosition(const Scope& s) {
    s.Self(bv::x) = Round(s, SelfX(s));
    s.Self(bv::y) = Round(s, SelfY(s));
}
// The centre of the cell that holds (x, y).
double CellCentre(const Scope& s, double v) {
    return Floor(s, v / 32) * 32 + 16;
}

// Ground movement, steps 3 to 6: start, placement and completion of a leg, a blocked cell.
void FollowPath(Scope& s) {
    // Start of a leg: probe the cell ahead, and when it is free leave the own cell and reserve it.
    if (Eq(Real(s, iv::recalculate), 0) && !On(s, iv::dir_x, iv::dir_y) && Facing(s) &&
        Eq(Real(s, iv::re_pass), 1)) {
        Put(s, iv::re_pass, 0);
        s.UserEvent(3);
        if (Eq(Real(s, iv::check_enter), 1)) {
            for (With with(s, obj::grid_handle); with.Next();)
                s.Call(fn::mp_grid_clear_cell, {s.Other(iv::mygrid), Floor(s, s.Other(bv::x).Real() / 32),
                                                Floor(s, s.Other(bv::y).Real() / 32)});
            s.UserEvent(2);
            Put(s, iv::iammoving, 1);
            Put(s, iv::movedir, PointDirection(SelfX(s), SelfY(s), Real(s, iv::dir_x), Real(s, iv::dir_y)));
            s.UserEvent(10);
        }
    }
    // Placing onto the point: the point's coordinates as they are; the next step rounds them.
    if (!On(s, iv::dir_x, iv::dir_y) && Facing(s) && Eq(Real(s, iv::re_pass), 0) &&
        Le(Distance(SelfX(s), SelfY(s), Real(s, iv::dir_x), Real(s, iv::dir_y)), Speed(s))) {
        s.Self(bv::x) = s.Self(iv::dir_x).Get();
        s.Self(bv::y) = s.Self(iv::dir_y).Get();
        s.UserEvent(13);
    }
    // Completion of a leg.
    if ((On(s, iv::dir_x, iv::dir_y) || (Eq(Real(s, iv::recalculate), 1) && On(s, iv::check_x, iv::check_y))) &&
        Facing(s)) {
        Put(s, iv::path_point_i, Real(s, iv::path_point_i) + 1);
        s.Self(iv::check_x) = s.Self(bv::x).Get();
        s.Self(iv::check_y) = s.Self(bv::y).Get();
        if (Lt(Real(s, iv::path_point_i), Real(s, iv::path_max)) && Eq(Real(s, iv::compute), 1)) s.UserEvent(1);
        Put(s, iv::iammoving, 0);
        Put(s, iv::re_pass, 1);
        if (Eq(Real(s, iv::recalculate), 1)) s.UserEvent(0);
        if (Eq(Real(s, iv::path_point_i), Real(s, iv::path_max) + 1)) {
            s.Self(iv::dir_x) = s.Self(bv::x).Get();
            s.Self(iv::dir_y) = s.Self(bv::y).Get();
        }
    }
    // Blocked cell ahead: ask for a new path from here.
    if (Eq(Real(s, iv::check_enter), 0)) {
        Put(s, iv::recalculate, 1);
        Put(s, iv::path_point_i, 0);
        Put(s, iv::check_enter, 1);
    }
}

// Flight, step 6: an aircraft that has just come to rest in another aircraft's cell takes the
// centre of the cell 160 pixels from that aircraft, on its own side. The last one iterated decides.
void SeparateFromStack(Scope& s) {
    const int32_t self = s.Self(bv::id).Int();
    const double column = Floor(s, SelfX(s) / 32), row = Floor(s, SelfY(s) / 32);
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(Real(s, iv::flying), 1) || s.Self(bv::id).Int() == self) continue;
        if (!Eq(Floor(s, SelfX(s) / 32), column) || !Eq(Floor(s, SelfY(s) / 32), row)) continue;
        const double bx = SelfX(s) - Real(s, iv::tar_x), by = SelfY(s) - Real(s, iv::tar_y);
        const double d = PointDirection(bx, by, s.Other(bv::x).Real(), s.Other(bv::y).Real());
        s.Other(iv::exec_x) = CellCentre(s, bx + LengthDirX(160, d));
        s.Other(iv::exec_y) = CellCentre(s, by + LengthDirY(160, d));
        s.Other(iv::recalculate) = 1;
        s.Other(iv::air_dest) = 1;
    }
}

}  // namespace

void GroundMovement(Scope& s) {
    if (Ne(Real(s, iv::flying), 0)) return;
    Put(s, iv::freeze, 0);
    RoundPosition(s);
    // Structures only move along movedir.
    if (Eq(Real(s, iv::str), 0) &&
        (Le(Real(s, iv::path_point_i), Real(s, iv::path_max)) || Eq(Real(s, iv::recalculate), 1)))
        FollowPath(s);
    if (Eq(Real(s, iv::iammoving), 1)) {
        const double speed = Speed(s), direction = Real(s, iv::movedir);
        s.Self(bv::x) = SelfX(s) + LengthDirX(speed, direction);
        s.Self(bv::y) = SelfY(s) + LengthDirY(speed, direction);
        RoundPosition(s);
    }
}

void AirMovement(Scope& s) {
    double moved = 0;
    if (Eq(Real(s, iv::air_stop), 1)) Put(s, iv::air_dest, 1);
    if (!Eq(Real(s, iv::flying), 1)) return;
    if (Eq(Real(s, iv::recalculate), 1)) Put(s, iv::recalculate, 0);

    // Heading: the destination, or the target's base point while attacking.
    if (Eq(Real(s, iv::air_dest), 1))
        Put(s, iv::target_angle, PointDirection(SelfX(s), SelfY(s), Real(s, iv::exec_x), Real(s, iv::exec_y)));
    if (TargetLives(s) && Eq(Real(s, iv::attack_order), 1)) {
        const Point b = BasePoint(s.Self(iv::target).Int());
        Put(s, iv::target_angle, PointDirection(SelfX(s), SelfY(s), b.x, b.y));
    }

    // Flight along the body, unrounded.
    const double speed = Real(s, iv::fly_step_speed), angle = Real(s, iv::current_angle);
    s.Self(bv::x) = SelfX(s) + LengthDirX(speed, angle);
    s.Self(bv::y) = SelfY(s) + LengthDirY(speed, angle);
    moved = speed;

    // Cell entry.
    if (Ne(Real(s, iv::fly_pre_x), Floor(s, SelfX(s) / 32)) || Ne(Real(s, iv::fly_pre_y), Floor(s, SelfY(s) / 32)))
        s.UserEvent(13);
    Put(s, iv::fly_pre_x, Floor(s, SelfX(s) / 32));
    Put(s, iv::fly_pre_y, Floor(s, SelfY(s) / 32));

    // Speed: up while there is somewhere to go, down once arrived (never for air_stop).
    if (Eq(Real(s, iv::air_dest), 1)) Put(s, iv::fly_step_speed, Real(s, iv::fly_step_speed) + 0.1);
    if (Eq(Real(s, iv::air_dest), 0) && Eq(Real(s, iv::air_stop), 0))
        Put(s, iv::fly_step_speed, Real(s, iv::fly_step_speed) - 0.4);
    if (Gt(Real(s, iv::fly_step_speed), Real(s, iv::speed_1))) s.Self(iv::fly_step_speed) = s.Self(iv::speed_1).Get();
    if (Lt(Real(s, iv::fly_step_speed), 0)) Put(s, iv::fly_step_speed, 0);

    if (Eq(Real(s, iv::fly_step_speed), 0) && Ne(moved, 0)) SeparateFromStack(s);

    // Arrival.
    if (Le(Distance(SelfX(s), SelfY(s), Real(s, iv::exec_x), Real(s, iv::exec_y)), Real(s, iv::speed_1))) {
        Put(s, iv::air_dest, 0);
        if (Eq(Real(s, iv::script_pass), 1)) Put(s, iv::script_pass, 0);
    }

    // Pursuit: stay between minrange and range of the target's base point.
    if (Eq(Real(s, iv::attack_order), 1) && TargetLives(s)) {
        const Point b = BasePoint(s.Self(iv::target).Int());
        auto distance = [&] { return Distance(SelfX(s), SelfY(s), b.x, b.y); };
        const double range = Real(s, iv::range), minrange = Real(s, iv::minrange);
        if (Lt(distance(), range)) Put(s, iv::air_dest, 0);
        if (Ge(distance(), range)) {
            Put(s, iv::exec_x, b.x);
            Put(s, iv::exec_y, b.y);
            Put(s, iv::recalculate, 1);
            Put(s, iv::air_dest, 1);
        }
        if (Le(distance(), minrange)) {
            const double e = PointDirection(b.x, b.y, SelfX(s), SelfY(s));
            Put(s, iv::exec_x, CellCentre(s, b.x + LengthDirX(minrange + 32, e)));
            Put(s, iv::exec_y, CellCentre(s, b.y + LengthDirY(minrange + 32, e)));
            Put(s, iv::recalculate, 1);
            Put(s, iv::air_dest, 1);
        }
    }
}

}  // namespace units::step

// Facing and targets: the body turn (phase 4) and the target acquisition (phase 5) of the unit's
// step.
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

constexpr double kNoone = -4;

// Forgets the target and marks the own position as the attack point.
void DropTarget(const Scope& s) {
    Put(s, iv::attack_target, kNoone);
    Put(s, iv::target, kNoone);
    s.Self(iv::att_x) = s.Self(bv::x).Get();
    s.Self(iv::att_y) = s.Self(bv::y).Get();
}

// The scan: every test_u (self inside the loop) against the scanning unit (other). Each accepted
// candidate raises low_id, so the last accepted one has the highest u_id.
void Scan(Scope& s) {
    for (With with(s, obj::test_u); with.Next();) {
        if (!Ne(Real(s, iv::u_id), s.Other(iv::u_id).Real())) continue;
        const double bx = SelfX(s) - Real(s, iv::tar_x), by = SelfY(s) - Real(s, iv::tar_y);
        const double ox = s.Other(bv::x).Real(), oy = s.Other(bv::y).Real();
        if (!Lt(Distance(bx, by, ox, oy), s.Other(iv::range).Real())) continue;
        if (!Eq(Alliance(s, Real(s, iv::side), s.Other(iv::side).Real()), 0)) continue;
        if (!Eq(Real(s, iv::targetable), 1)) continue;
        if (!Eq(s.Other(iv::candefend).Real(), 1)) continue;
        if (!Gt(Real(s, iv::u_id), s.Other(iv::low_id).Real())) continue;
        const double flying = Real(s, iv::flying);
        if (!((Eq(flying, 1) && Eq(s.Other(iv::aa).Real(), 1)) || (Eq(flying, 0) && Eq(s.Other(iv::ag).Real(), 1))))
            continue;
        s.Other(iv::low_id) = s.Self(iv::u_id).Get();
        s.Other(iv::target) = s.Self(bv::id).Get();
        const double towards = PointDirection(ox, oy, bx, by);
        if (Eq(s.Other(iv::hasturret).Real(), 1)) s.Other(iv::t_target_angle) = towards;
        if (Eq(s.Other(iv::dir_x).Real(), ox) && Eq(s.Other(iv::dir_y).Real(), oy) &&
            Eq(s.Other(iv::turntoattack).Real(), 1))
            s.Other(iv::target_angle) = towards;
    }
}

double DistanceToTarget(const Scope& s) {
    const Point b = BasePoint(s.Self(iv::target).Int());
    return Distance(SelfX(s), SelfY(s), b.x, b.y);
}

}  // namespace

void BodyFacing(Scope& s) {
    if (Ne(Real(s, iv::freeze), 0) || Ne(Real(s, iv::strike_tick), 0)) return;
    const double current = Real(s, iv::current_angle), target = Real(s, iv::target_angle);
    if (Eq(Real(s, iv::vehicle), 1) && Ne(target, current))
        Put(s, iv::current_angle, TurnTowards(current, target, Real(s, iv::rot) + Real(s, iv::pu_rot)));
    if (Eq(Real(s, iv::vehicle), 0)) s.Self(iv::current_angle) = s.Self(iv::target_angle).Get();
}

void TargetAcquisition(Scope& s) {
    if (Ne(Real(s, iv::freeze), 0)) return;
    Put(s, iv::scan_tick, Real(s, iv::scan_tick) - 1);
    if (Lt(Real(s, iv::scan_tick), 1)) {
        Put(s, iv::low_id, 0);
        if (Eq(Real(s, iv::attack_order), 0)) Scan(s);
        if (Eq(Real(s, iv::attack_order), 1)) {
            if (TargetLives(s)) {
                // The target left the range from a point that was in range: follow it.
                const double range = Real(s, iv::range);
                if (Ge(DistanceToTarget(s), range) &&
                    Lt(Distance(SelfX(s), SelfY(s), Real(s, iv::att_x), Real(s, iv::att_y)), range)) {
                    const int32_t target = s.Self(iv::target).Int();
                    s.Self(iv::exec_x) = Of(target, bv::x).Get();
                    s.Self(iv::exec_y) = Of(target, bv::y).Get();
                    const Point b = BasePoint(target);
                    Put(s, iv::att_x, b.x);
                    Put(s, iv::att_y, b.y);
                    s.UserEvent(11);
                }
            } else {
                Put(s, iv::attack_order, 0);
                DropTarget(s);
            }
        }
        if (Eq(Real(s, iv::attack_order), 0) && TargetLives(s) && Ge(DistanceToTarget(s), Real(s, iv::range)))
            DropTarget(s);
    }
    // Every step: a target that became allied is dropped at once.
    if (TargetLives(s) &&
        Eq(Alliance(s, Real(s, iv::side), Of(s.Self(iv::target).Int(), iv::side).Real()), 1))
        DropTarget(s);
    if (!TargetLives(s) && Eq(Real(s, iv::script_pass), 2)) Put(s, iv::script_pass, 0);
}

}  // namespace units::step

// Weapons of the unit's step: fire control (phase 6), the projectile launch it calls, and the
// rate-of-fire countdown with a local superweapon's readiness (phase 7).
#include <cmath>

#include "common/Common_Grid.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

struct Target {
    int32_t id;
    Point base;
};

double DistanceTo(const Scope& s, const Target& t) {
    return Distance(SelfX(s), SelfY(s), t.base.x, t.base.y);
}

// The centre of the cell minrange + 32 pixels from the target's base point, on the unit's side.
void SetBackOffPoint(const Scope& s, const Target& t) {
    const double a = PointDirection(t.base.x, t.base.y, SelfX(s), SelfY(s));
    const double reach = Real(s, iv::minrange) + 32;
    Put(s, iv::exec_x, Floor(s, (t.base.x + LengthDirX(reach, a)) / 32) * 32 + 16);
    Put(s, iv::exec_y, Floor(s, (t.base.y + LengthDirY(reach, a)) / 32) * 32 + 16);
}

void FollowTarget(const Scope& s, const Target& t) {
    s.Self(iv::exec_x) = Of(t.id, iv::dir_x).Get();
    s.Self(iv::exec_y) = Of(t.id, iv::dir_y).Get();
}

// An attack order keeps the unit between minrange and range of its target.
void KeepRange(Scope& s, const Target& t) {
    const double range = Real(s, iv::range), minrange = Real(s, iv::minrange);
    if (Eq(Real(s, iv::exec_x), SelfX(s)) && Eq(Real(s, iv::exec_y), SelfY(s)) && Eq(Real(s, iv::chase), 1)) {
        if (Ge(DistanceTo(s, t), range)) FollowTarget(s, t);
        if (Le(DistanceTo(s, t), minrange)) SetBackOffPoint(s, t);
        s.UserEvent(11);
    }
    if (Eq(Real(s, iv::chase), 0) && (Ge(DistanceTo(s, t), range) || Le(DistanceTo(s, t), minrange))) {
        Put(s, iv::chase, 1);
        if (Gt(DistanceTo(s, t), minrange)) FollowTarget(s, t);
        if (Le(DistanceTo(s, t), minrange)) SetBackOffPoint(s, t);
        s.UserEvent(11);
    }
}

bool MayFire(const Scope& s, const Target& t) {
    if (!(Gt(Real(s, iv::weapon_1_id), 0) || Gt(Real(s, iv::weapon_2_id), 0))) return false;
    if (!Eq(Real(s, iv::canattack), 1)) return false;
    if (!(Lt(DistanceTo(s, t), Real(s, iv::range)) && Ge(DistanceTo(s, t), Real(s, iv::minrange)))) return false;
    const bool turret = Eq(Real(s, iv::hasturret), 1), noTurret = Eq(Real(s, iv::hasturret), 0);
    const bool turns = Eq(Real(s, iv::turntoattack), 1), noTurn = Eq(Real(s, iv::turntoattack), 0);
    const bool aimed = (turret && Eq(Real(s, iv::t_current_angle), Real(s, iv::t_target_angle))) ||
                       (noTurret && Eq(Real(s, iv::current_angle), Real(s, iv::target_angle)) && turns) ||
                       (noTurn && noTurret);
    if (!aimed) return false;
    const bool still = Eq(SelfX(s), Real(s, iv::dir_x)) && Eq(SelfY(s), Real(s, iv::dir_y));
    const double moveFire = Real(s, iv::canattackmove);
    if (!(Eq(moveFire, 1) || (Eq(moveFire, 0) && still))) return false;
    const double flying = Of(t.id, iv::flying).Real();
    if (!((Eq(Real(s, iv::aa), 1) && Eq(flying, 1)) || (Eq(Real(s, iv::ag), 1) && Eq(flying, 0)))) return false;
    const double ammo = Real(s, iv::ammo);
    return (Gt(ammo, 0) && Gt(Real(s, iv::ammo_max), 0)) || Eq(ammo, 0);
}

// Restarts the burst and begins the reload once the burst's slots are used up.
void EndBurstWhenEmpty(const Scope& s) {
    if (Lt(Real(s, iv::burst_i), 1)) {
        s.Self(iv::rof_i) = s.Self(iv::rof).Get();
        s.Self(iv::burst_i) = s.Self(iv::burst).Get();
    }
}

void Shoot(Scope& s) {
    const bool super = Eq(Real(s, iv::superweapon_enable), 1);
    if (Gt(Real(s, iv::weapon_1_id), 0)) {
        // A superweapon's counters move only when it fires.
        if (super) {
            Put(s, iv::burst_i, Real(s, iv::burst_i) - 1);
            s.Self(iv::burst_rof_i) = s.Self(iv::burstrof).Get();
            EndBurstWhenEmpty(s);
        }
        if (Eq(Real(s, iv::flying), 1) && Eq(Real(s, iv::turntoattack), 1) && Eq(Real(s, iv::air_stop), 1)) {
            const double rot = Real(s, iv::rot);
            Put(s, iv::strike_tick, Gt(rot, 0) ? Floor(s, 160 / rot) : 0);
        }
        if (Eq(Real(s, iv::str), 0) && Eq(Real(s, iv::vehicle), 0)) Put(s, iv::inf_attack, 1);
        LaunchProjectile(s, 1);
    }
    if (Gt(Real(s, iv::weapon_2_id), 0)) LaunchProjectile(s, 2);
    if (Gt(Real(s, iv::ammo), 0)) Put(s, iv::ammo_max, Real(s, iv::ammo_max) - 1);
}

}  // namespace

void WeaponFireControl(Scope& s) {
    if (Ne(Real(s, iv::freeze), 0)) return;
    // No target: the turret looks where the unit goes and the next burst starts full.
    if (Le(Real(s, iv::target), 0)) {
        Put(s, iv::t_target_angle, PointDirection(SelfX(s), SelfY(s), Real(s, iv::exec_x), Real(s, iv::exec_y)));
        s.Self(iv::burst_i) = s.Self(iv::burst).Get();
        Put(s, iv::burst_rof_i, 0);
    }
    if (!TargetLives(s)) return;
    const int32_t id = s.Self(iv::target).Int();
    const Target t{id, BasePoint(id)};

    if (Eq(Real(s, iv::attack_order), 1)) KeepRange(s, t);

    Put(s, iv::t_x, t.base.x);
    Put(s, iv::t_y, t.base.y);
    Put(s, iv::t_target_angle, PointDirection(SelfX(s), SelfY(s), t.base.x, t.base.y));
    const double turret = Real(s, iv::t_current_angle), aim = Real(s, iv::t_target_angle);
    if (Ne(aim, turret))
        Put(s, iv::t_current_angle, TurnTowards(turret, aim, Real(s, iv::turretrot) + Real(s, iv::pu_rot)));

    if (Lt(Real(s, iv::rof_i), 1)) {
        const bool super = Eq(Real(s, iv::superweapon_enable), 1);
        if (!super) Put(s, iv::burst_rof_i, Real(s, iv::burst_rof_i) - 1);
        if (Lt(Real(s, iv::burst_rof_i), 1)) {
            // An ordinary weapon uses the slot up whether or not it fires.
            if (!super) {
                Put(s, iv::burst_i, Real(s, iv::burst_i) - 1);
                s.Self(iv::burst_rof_i) = s.Self(iv::burstrof).Get();
            }
            if (MayFire(s, t)) Shoot(s);
            if (!super) EndBurstWhenEmpty(s);
        }
    }

    if (Eq(Real(s, iv::exec_x), SelfX(s)) && Eq(Real(s, iv::exec_y), SelfY(s)) && Eq(Real(s, iv::turntoattack), 1) &&
        Eq(Real(s, iv::flying), 0))
        Put(s, iv::target_angle, PointDirection(SelfX(s), SelfY(s), t.base.x, t.base.y));
}

void LaunchProjectile(Scope& s, int slot) {
    const int32_t p = InstanceCreate(SelfX(s) - Real(s, iv::attack_offset_x), SelfY(s) - Real(s, iv::attack_offset_y),
                                     obj::obj_proj);
    const double height = Real(s, iv::height), z = Real(s, iv::attack_offset_z);
    Of(p, iv::weapon_side) = s.Self(iv::side).Get();
    if (slot == 1) Of(p, iv::proj_owner) = s.Self(bv::id).Get();
    Of(p, iv::weapon_id) = s.Self(slot == 1 ? iv::weapon_1_id : iv::weapon_2_id).Get();
    Of(p, iv::target_x) = s.Self(iv::t_x).Get();
    Of(p, iv::target_y) = s.Self(iv::t_y).Get();
    Of(p, iv::target_id) = s.Self(iv::target).Get();
    if (slot == 1) {
        Of(p, iv::my_height) = height + z + Of(p, iv::real_offset).Real();
        Of(p, iv::height) = Of(p, iv::my_height).Get();
    } else {
        Of(p, iv::my_height) = height + z / 2;
        Of(p, iv::height) = height + z + Real(s, iv::flyheight) + Real(s, iv::floatbob) + Of(p, iv::real_offset).Real();
    }
    Of(p, iv::offset_x) = s.Self(iv::attack_offset_x).Get();
    Of(p, iv::offset_y) = s.Self(iv::attack_offset_y).Get();
    Of(p, iv::offset_d) = s.Self(iv::attack_offset_d).Get();
    if (slot == 1) Of(p, iv::super) = s.Self(iv::superweapon_enable).Get();

    // Back onto the unit, then offset_d towards the aim point; y's direction is taken after x moved.
    auto px = [&] { return Of(p, bv::x).Real(); };
    auto py = [&] { return Of(p, bv::y).Real(); };
    Of(p, bv::x) = px() + Of(p, iv::offset_x).Real();
    Of(p, bv::y) = py() + Of(p, iv::offset_y).Real();
    const double d = Of(p, iv::offset_d).Real(), tx = Of(p, iv::target_x).Real(), ty = Of(p, iv::target_y).Real();
    Of(p, bv::x) = px() + LengthDirX(d, PointDirection(px(), py(), tx, ty));
    Of(p, bv::y) = py() + LengthDirY(d, PointDirection(px(), py(), tx, ty));
}

void RateOfFire(Scope& s) {
    if (!Gt(Real(s, iv::rof_i), 0)) return;
    Put(s, iv::rof_i, Real(s, iv::rof_i) - 1);
    const bool super = Eq(Real(s, iv::superweapon_enable), 1);
    // A charging superweapon holds no target.
    if (super) Put(s, iv::target, -4);
    if (Eq(Real(s, iv::rof_i), 0) && super && Eq(Real(s, iv::side), Global(gv::iam).Real())) {
        std::optional<Value> flashes = common::Find(Of(obj::ingame_sys, iv::x_flash_alpha));
        std::optional<Value> weapons = common::Find(Of(obj::ingame_sys, iv::superweapon_list));
        if (!flashes || !weapons) return;
        // A superweapon missing from the list (index -1) lights nothing.
        const Value index = s.Call(fn::ds_list_find_index, {*weapons, s.Self(bv::id)});
        if (Ge(index, 0)) s.Call(fn::ds_list_set, {*flashes, index, 0.5});
    }
}

}  // namespace units::step

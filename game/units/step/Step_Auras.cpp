// Phase 13 of the unit's step: a caster's aura pulses over the units its reach and side flags
// admit and hands them a timed power-up of its kind (the health aura heals or hurts at once); a
// selected caster leaves fading sweep lines for the HUD. Every unit counts its power-up timers down.
#include "Files/Object/Object_Instance.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

struct PowerUp {
    InstanceVar value, timer;
};
// By aura kind 1 to 8.
constexpr PowerUp kPowerUps[] = {
    {iv::hpmod, iv::time_pu_health},       {iv::pu_speed, iv::time_pu_speed},
    {iv::pu_rof, iv::time_pu_rof},         {iv::pu_defence, iv::time_pu_defence},
    {iv::pu_rot, iv::time_pu_rot},         {iv::pu_range, iv::time_pu_range},
    {iv::pu_immortal, iv::time_pu_immortal}, {iv::pu_stealth, iv::time_pu_stealth},
};
constexpr int kHealth = 1, kStealth = 8;

constexpr double kEpsilon = 1e-10;

// The three tests of a pulse, with U as self and the caster C as other.
bool Affected(Scope& s) {
    const Point u = BasePoint(s.self->id), c = BasePoint(s.other->id);
    if (!Le(Distance(u.x, u.y, c.x, c.y), s.Other(iv::auraradius).Real())) return false;
    const double self = s.Other(iv::aura_effect_self).Real();
    if (!(Eq(self, 1) || (Eq(self, 0) && s.self != s.other))) return false;
    const double a = Alliance(s, Real(s, iv::side), s.Other(iv::side).Real());
    const double side = s.Other(iv::aura_effect_side).Real(), enemy = s.Other(iv::aura_effect_enemy).Real(),
                 allies = s.Other(iv::aura_effect_allies).Real();
    return (Eq(side, 1) && Eq(a, 1)) || (Eq(side, 0) && Eq(a, 0)) || (Eq(enemy, 1) && Eq(a, 0)) ||
           (Eq(enemy, 0) && Eq(a, 1)) || (Eq(allies, 1) && Eq(a, 1));
}

// A unit that turns stealthy leaves after-images of its body and turret where it stands.
void LeaveGhosts(Scope& s) {
    if (!Eq(s.Self(bv::visible).Get(), 1)) return;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const Value body = s.Call(fn::instance_create, {x, y, obj::obj_longghost});
    for (With with(s, body); with.Next();) {
        s.Self(iv::my_sprite) = s.Other(iv::c_image).Get();
        s.Self(iv::frame) = s.Other(iv::c_calc_angle).Get();
    }
    if (!(Eq(Real(s, iv::hasturret), 1) && Eq(s.Self(bv::visible).Get(), 1))) return;
    const Value turret = s.Call(fn::instance_create, {x, y - s.Self(iv::turret_offset_z).Get(), obj::obj_longghost});
    for (With with(s, turret); with.Next();) {
        s.Self(iv::my_sprite) = s.Other(iv::turret_image).Get();
        s.Self(iv::frame) = s.Other(iv::t_calc_angle).Get();
    }
}

// The caster's effect on U (self), caster as other.
void Give(Scope& s, int kind) {
    if (kind < 1 || kind > 8) return;
    const PowerUp& p = kPowerUps[kind - 1];
    const double f = s.Other(iv::aurafactor).Real();
    // At least the current value, with the value's sign; a shortfall within twice the epsilon counts.
    if (!Ge(Abs(f) + kEpsilon, Real(s, p.value))) return;
    if (kind == kHealth) {
        Put(s, iv::hp, Real(s, iv::hp) + f);
        if (Gt(Real(s, iv::hp), Real(s, iv::hpmax))) s.Self(iv::hp) = s.Self(iv::hpmax).Get();
    }
    if (kind == kStealth && Le(Real(s, iv::pu_stealth), 0)) LeaveGhosts(s);
    Put(s, p.value, f);
    s.Self(p.timer) = s.Other(iv::aura_tick).Get();
}

void Pulse(Scope& s) {
    s.Self(iv::aura_tick) = s.Self(iv::aura_tick_base).Get();
    const int kind = s.Self(iv::auraeffect).Int();
    for (With with(s, obj::test_u); with.Next();)
        if (Affected(s)) Give(s, kind);
}

const InstanceVar kSweep[] = {iv::aura_alpha, iv::aura_angle, iv::aura_xorigin, iv::aura_yorigin, iv::aura_xreach,
                              iv::aura_yreach};

void Sweep(Scope& s) {
    for (InstanceVar list : kSweep)
        if (!OwnList(s, list)) return;
    const double bx = SelfX(s) - Real(s, iv::tar_x), by = SelfY(s) - Real(s, iv::tar_y);
    const double radius = Real(s, iv::auraradius), angle = Real(s, iv::aura_a);
    if (Eq(Real(s, iv::selected), 1)) {
        const double values[] = {0.25, angle, bx, by, bx + LengthDirX(radius, angle), by + LengthDirY(radius, angle)};
        for (size_t k = 0; k < std::size(kSweep); ++k)
            s.Call(fn::ds_list_add, {s.Self(kSweep[k]), values[k]});
    }
    // The entry that moves into a deleted place waits for the next step.
    const Value alpha = s.Self(iv::aura_alpha), angles = s.Self(iv::aura_angle);
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {angles})); ++i) {
        s.Call(fn::ds_list_set, {alpha, i, s.Call(fn::ds_list_find_value, {alpha, i}) - 0.05});
        if (!Le(s.Call(fn::ds_list_find_value, {alpha, i}), 0)) continue;
        for (InstanceVar list : {iv::aura_angle, iv::aura_alpha, iv::aura_xorigin, iv::aura_yorigin, iv::aura_xreach,
                                 iv::aura_yreach})
            s.Call(fn::ds_list_delete, {s.Self(list), i});
    }
}

void CountDown(const Scope& s, const PowerUp& p) {
    if (Gt(Real(s, p.timer), 0)) Put(s, p.timer, Real(s, p.timer) - 1);
    if (Eq(Real(s, p.timer), 0)) Put(s, p.value, 0);
}

}  // namespace

void AurasAndPowerUps(Scope& s) {
    if (Eq(Real(s, iv::hasaura), 1)) {
        Put(s, iv::aura_a, Real(s, iv::aura_a) + 1);
        Put(s, iv::aura_tick, Real(s, iv::aura_tick) - 1);
        if (Le(Real(s, iv::aura_tick), 1)) Pulse(s);
        Sweep(s);
    }
    for (int kind = 2; kind <= 8; ++kind)
        CountDown(s, kPowerUps[kind - 1]);
    CountDown(s, kPowerUps[kHealth - 1]);
}

}  // namespace units::step

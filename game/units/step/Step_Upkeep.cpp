// Phase 11 of the unit's step: strike delay, damage flash, sprite frames, the death check,
// cooldowns, reload, the repair spanner, the footprint offset and flyheight.
#include "common/Common_Grid.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

void CountDownIfPositive(const Scope& s, InstanceVar v) {
    if (Gt(Real(s, v), 0)) Put(s, v, Real(s, v) - 1);
}

// The kill goes to the side that hit the unit last, then the unit destroys itself; its destroy
// event runs inside the call and the step carries on.
void DieWhenSpent(Scope& s) {
    if (!(Eq(Real(s, iv::freeze), 0) && Le(Real(s, iv::hp), 0) && Eq(Real(s, iv::preset), 1))) return;
    if (std::optional<Value> kills = common::Find(Of(obj::ingame_sys, iv::destroyed_list))) {
        const Value side = s.Self(iv::hit_side);
        s.Call(fn::ds_list_set_post, {*kills, side, s.Call(fn::ds_list_find_value, {*kills, side}) + 1});
    }
    s.Call(fn::instance_destroy);
}

void SwingSpanner(const Scope& s) {
    switch (s.Self(iv::spanner_dir).Int()) {
        case 0:
            Put(s, iv::spanner_rot, Real(s, iv::spanner_rot) + 1);
            if (Ge(Real(s, iv::spanner_rot), 45)) Put(s, iv::spanner_dir, 1);
            break;
        case 1:
            Put(s, iv::spanner_rot, Real(s, iv::spanner_rot) - 1);
            if (Le(Real(s, iv::spanner_rot), 0)) Put(s, iv::spanner_dir, 0);
            break;
        default:
            break;
    }
}

}  // namespace

void FlashDeathAndReload(Scope& s) {
    CountDownIfPositive(s, iv::strike_tick);
    if (Gt(Real(s, iv::flash_me), 0)) {
        Put(s, iv::flash_me, Real(s, iv::flash_me) - 1);
        Put(s, iv::flash_alt, Le(Real(s, iv::flash_alt), 0.5) ? 1 : 0);
        if (Le(Real(s, iv::flash_me), 0)) Put(s, iv::flash_alt, 0);
    }

    if (Eq(Real(s, iv::vehicle), 1)) Put(s, iv::c_calc_angle, Real(s, iv::current_angle) / 10);
    Put(s, iv::t_calc_angle, Real(s, iv::t_current_angle) / 10);
    // A structure's idle loop: start frame up to the frame before the end frame.
    if (Eq(Real(s, iv::str), 1)) {
        Put(s, iv::c_calc_angle, Real(s, iv::c_calc_angle) + 1);
        if (Ge(Real(s, iv::c_calc_angle), Real(s, iv::str_normal_loop_end)))
            s.Self(iv::c_calc_angle) = s.Self(iv::str_normal_loop_start).Get();
    }

    DieWhenSpent(s);

    CountDownIfPositive(s, iv::click_prime_cooldown);
    Put(s, iv::voice_timer, Real(s, iv::voice_timer) - 1);

    // One shot back every reloadrate steps until the magazine is full.
    if (Gt(Real(s, iv::reloadrate), 0) && Lt(Real(s, iv::ammo_max), Real(s, iv::ammo))) {
        Put(s, iv::reloadrate_max, Real(s, iv::reloadrate_max) - 1);
        if (Le(Real(s, iv::reloadrate_max), 0)) {
            s.Self(iv::reloadrate_max) = s.Self(iv::reloadrate).Get();
            Put(s, iv::ammo_max, Real(s, iv::ammo_max) + 1);
        }
    }

    SwingSpanner(s);
    Put(s, iv::tar_x, (Real(s, iv::c_w) - 1) * 16);
    Put(s, iv::tar_y, (Real(s, iv::c_h) - 1) * 16);
    s.Self(iv::flyheight) = s.Self(iv::height).Get();
}

}  // namespace units::step

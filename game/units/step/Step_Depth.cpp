// Phase 14 of the unit's step: the turret frame, selectability, the tick counter, the drawing
// depth, the speed from damage and repair.
#include "common/Common_Grid.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

// Health at most 25 % (rounded) counts as damaged; a unit without a maximum counts as undamaged.
bool Damaged(const Scope& s) {
    const double hpmax = Real(s, iv::hpmax);
    if (!Gt(hpmax, 0)) return false;
    return Le(Round(s, Real(s, iv::hp) / hpmax * 100), 25);
}

void SpeedFromDamage(const Scope& s) {
    const double flying = Real(s, iv::flying);
    const bool damaged = Damaged(s);
    auto ownOr = [&](InstanceVar own) { return Gt(Real(s, own), 0) ? own : iv::speed_normal; };
    if (Eq(flying, 1)) s.Self(iv::speed_1) = s.Self(ownOr(damaged ? iv::speed_damage : iv::speed_flying)).Get();
    if (Eq(flying, 0)) s.Self(iv::speed_1) = s.Self(damaged ? ownOr(iv::speed_damage) : iv::speed_normal).Get();
}

}  // namespace

void DepthSpeedAndRepair(Scope& s) {
    if (Eq(Real(s, iv::hasturret), 1)) {
        if (Eq(Real(s, iv::turret_spin), 0)) s.Self(iv::real_turret_rot) = s.Self(iv::t_calc_angle).Get();
        if (Eq(Real(s, iv::turret_spin), 1))
            Put(s, iv::real_turret_rot, Real(s, iv::real_turret_rot) + Real(s, iv::turret_spin_rot));
    }
    if (Eq(Real(s, iv::selectable), 0) && Eq(Real(s, iv::selected), 1)) Put(s, iv::selected, 0);
    // Counted with the runtime's own addition: a unit made before the match's tick count has
    // none, and keeps none.
    s.Self(iv::tickcheck) = s.Self(iv::tickcheck).Get() + 1;

    // Outside a match (no controller) there is no map offset to read.
    const std::optional<Value> mapOffset = common::Find(Of(obj::ingame_sys, iv::game_height_offset));
    if (mapOffset && Gt(*mapOffset, 0)) Put(s, iv::offset_game, 64);
    const Value screenY = s.Script(wql_Script_iso_y, {SelfX(s) - Real(s, iv::tar_x), SelfY(s) - Real(s, iv::tar_y)});
    s.Self(bv::depth) = -(screenY.Real() + 72) - Real(s, iv::offset_game) - Real(s, iv::height);

    SpeedFromDamage(s);

    if (Eq(Real(s, iv::isrepairing), 1)) {
        if (Lt(Real(s, iv::hp), Real(s, iv::hpmax))) Put(s, iv::hp, Real(s, iv::hp) + Real(s, iv::repair_rate));
        if (Ge(Real(s, iv::hp), Real(s, iv::hpmax))) {
            Put(s, iv::isrepairing, 0);
            // Voice line 26 of the match's voice set. The voice script is reached by its index so
            // that a game without its code says nothing instead of reporting a missing script.
            const std::optional<Value> voices = common::Find(Of(obj::ingame_sys, iv::vo_type));
            if (voices && s.Call(fn::script_exists, {scr::scr_vo_line}).Truth())
                s.Call(fn::script_execute, {scr::scr_vo_line, *voices, 26});
        }
    }
}

}  // namespace units::step

// test_u's step event: one fixed sequence of phases for every unit at every step. Each phase tests
// its own conditions; none ends the event, so a later phase always sees what the earlier ones of
// the same step changed. Also here: the screen-position cache (phase 1), the path and scan
// countdowns (phase 8) and the helpers the phases share.
#include <algorithm>
#include <cmath>

#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

double Distance(double x1, double y1, double x2, double y2) {
    const float dx = static_cast<float>(x2) - static_cast<float>(x1);
    const float dy = static_cast<float>(y2) - static_cast<float>(y1);
    const float sum = dx * dx + dy * dy;
    return std::sqrt(sum);
}

double Round(const Scope& s, double v) {
    return s.Call(fn::round, {v}).Real();
}

double Floor(const Scope& s, double v) {
    return s.Call(fn::floor, {v}).Real();
}

bool TargetLives(const Scope& s) {
    return InstanceExists(s, s.Self(iv::target).Int());
}

Point BasePoint(int32_t instance) {
    return {Of(instance, bv::x).Real() - Of(instance, iv::tar_x).Real(),
            Of(instance, bv::y).Real() - Of(instance, iv::tar_y).Real()};
}

double Alliance(const Scope& s, double a, double b) {
    auto inPlay = [](double side) { return Ge(side, 0) && Lt(side, 9); };
    if (!inPlay(a) || !inPlay(b)) return 0;
    return s.Script(wql_Script_scr_ally, {a, b}).Real();
}

std::optional<Value> OwnList(const Scope& s, InstanceVar list) {
    Value v = s.Self(list).Get();
    if (Eq(v, -1)) return std::nullopt;
    return v;
}

double TurnTowards(double current, double target, double turn) {
    const double diff = target - current;
    if (Lt(std::min(360 - Abs(diff), Abs(diff)), turn))
        current = target;
    else if (Le(diff, -180) || (Gt(diff, 0) && Lt(diff, 180)))
        current += turn;
    else
        current -= turn;
    return std::fmod(current + 360, 360);
}

void ScreenCache(Scope& s) {
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    s.Self(iv::isx) = s.Script(wql_Script_iso_x, {x, y});
    s.Self(iv::isy) = s.Script(wql_Script_iso_y, {x, y});
    s.Self(iv::get_xview) = s.Self(bv::view_xview, 0).Get();
    s.Self(iv::get_yview) = s.Self(bv::view_yview, 0).Get();
}

void PathAndScanCountdowns(Scope& s) {
    if (Ne(Real(s, iv::freeze), 0)) return;
    // cell_tick keeps falling until user event 0 computes a path and reloads it.
    Put(s, iv::cell_tick, Real(s, iv::cell_tick) - 1);
    Put(s, iv::scan_tick, Real(s, iv::scan_tick) - 1);
    if (Lt(Real(s, iv::scan_tick), 0)) s.Self(iv::scan_tick) = s.Self(iv::threat_scan_i).Get();
}

}  // namespace units::step

WQ_EVENT(wql_Object_test_u_Step_0) {
    using namespace units::step;
    static void (*const kPhases[])(Scope&) = {
        ScreenCache,           // 1
        GroundMovement,        // 2
        AirMovement,           // 3
        BodyFacing,            // 4
        TargetAcquisition,     // 5
        WeaponFireControl,     // 6
        RateOfFire,            // 7
        PathAndScanCountdowns, // 8
        Animation,             // 9
        HarvesterCycle,        // 10
        FlashDeathAndReload,   // 11
        VisibilityAndFog,      // 12
        AurasAndPowerUps,      // 13
        DepthSpeedAndRepair,   // 14
        ScriptedOrders,        // 15
        EffectParticles,       // 16
        SelectionAndSound,     // 17
    };
    int line = 1;
    for (auto phase : kPhases) {
        s.Line(line++);
        phase(s);
    }
}

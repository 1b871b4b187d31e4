// The unit's step event (test_u Step_0) as its phases, in the order the driver runs them. Each
// phase holds its own test in front of it, so a phase can be run alone; none ends the step early.
// Every phase runs with the unit as self.
#pragma once

#include <optional>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace units::step {

// 1. isx / isy and the view corner, refreshed for the draw event.
void ScreenCache(wq::Scope& s);
// 2. Path following on the ground (flying 0): legs between path points, placement and motion.
void GroundMovement(wq::Scope& s);
// 3. An aircraft's heading, flight, cell entry, speed, separation, arrival and pursuit; air_stop
//    keeps air_dest at 1 for every unit.
void AirMovement(wq::Scope& s);
// 4. current_angle towards target_angle (freeze 0 and strike_tick 0).
void BodyFacing(wq::Scope& s);
// 5. The target scan every 16 steps, attack orders, range and alliance checks (freeze 0).
void TargetAcquisition(wq::Scope& s);
// 6. Range keeping of an attack order, turret aim, bursts and shots, body towards the target.
void WeaponFireControl(wq::Scope& s);
// One projectile of weapon slot 1 or 2, aimed at t_x / t_y.
void LaunchProjectile(wq::Scope& s, int slot);
// 7. rof_i towards 0; a local superweapon's panel flash when it is ready (rof_i above 0).
void RateOfFire(wq::Scope& s);
// 8. cell_tick and scan_tick (freeze 0).
void PathAndScanCountdowns(wq::Scope& s);
// 9. Sprite direction, infantry walk cycle and glances, flight state, hover and bob.
void Animation(wq::Scope& s);
// 10. The harvester cycle.
void HarvesterCycle(wq::Scope& s);
// 11. Strike delay, damage flash, frames, death check, cooldowns, reload, spanner, footprint.
void FlashDeathAndReload(wq::Scope& s);
// 12. Visibility, fog and lighting.
void VisibilityAndFog(wq::Scope& s);
// 13. Auras and timed power-ups.
void AurasAndPowerUps(wq::Scope& s);
// 14. Turret frame, selectability, tick counter, depth, speed from damage, repair.
void DepthSpeedAndRepair(wq::Scope& s);
// 15. Arrival of a scripted move and the scripted orders.
void ScriptedOrders(wq::Scope& s);
// 16. Effect particles.
void EffectParticles(wq::Scope& s);
// 17. Superweapon selection mirror and the unit's sound.
void SelectionAndSound(wq::Scope& s);

// ---- Small helpers shared by the phases ----

inline double Real(const wq::Scope& s, wq::InstanceVar v) {
    return s.Self(v).Real();
}
inline void Put(const wq::Scope& s, wq::InstanceVar v, double d) {
    s.Self(v) = wq::Value(d);
}
inline double SelfX(const wq::Scope& s) {
    return s.Self(wq::bv::x).Real();
}
inline double SelfY(const wq::Scope& s) {
    return s.Self(wq::bv::y).Real();
}
// point_distance as the runtime computes it: in single precision.
double Distance(double x1, double y1, double x2, double y2);
// The built-ins round and floor, through the runtime.
double Round(const wq::Scope& s, double v);
double Floor(const wq::Scope& s, double v);
// instance_exists(target) for the unit's target field.
bool TargetLives(const wq::Scope& s);
// The base point (x - tar_x, y - tar_y) of an instance.
struct Point {
    double x, y;
};
Point BasePoint(int32_t instance);
// scr_ally(a, b), with a side outside 0 to 8 never allied (0).
double Alliance(const wq::Scope& s, double a, double b);
// One of the unit's own lists, or nothing once the destroy event has released it (-1): a unit
// destroyed earlier in the step runs the later phases, and a freed list index may already belong
// to another object.
std::optional<wq::Value> OwnList(const wq::Scope& s, wq::InstanceVar list);
// Turns `current` towards `target` by `turn` the shorter way, snapping when the rest is below the
// turn, and keeps the result in [0, 360). Body and turret turn alike.
double TurnTowards(double current, double target, double turn);

}  // namespace units::step

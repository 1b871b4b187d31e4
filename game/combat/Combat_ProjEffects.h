// The projectile's effects that the launch and the impact run at fixed points of their events:
// firing sound, muzzle particles, firing blast and flight loop at the launch; warhead particles and
// explosions, explosion sounds, tree blast, camera shake and crater at the impact. Each runs with
// the projectile as self and reads its variables. The gates that decide whether an effect runs at
// all (rid, noshake, the fog cell) are the caller's; what an effect itself tests (the launch
// point's sight, the tree setting, the crater's warhead kinds) is its own. Every random draw here
// only changes what this machine shows or plays, so each comes from the cosmetic generator.
#pragma once

#include "kit/Kit.h"

namespace combat {

// The local player sees the map point: its cell of the controller's fog grid holds 1. Nothing is
// in sight without a controller.
bool InSight(double x, double y);

// Launch steps 9, 10, 12 and 13.
void FiringSound(wq::Scope& s);
void MuzzleParticles(wq::Scope& s);
void FiringBlast(wq::Scope& s);
void StartLoopSound(wq::Scope& s);

// Impact: the warhead's particles and explosions (the point is seen and rid is 0), the near
// explosion sound (likewise), the distant one (rid 0), the tree blast and the camera shake (rid
// and noshake 0), and the crater (always offered; it picks its own warhead kinds).
void WarheadEffect(wq::Scope& s);
void NearExplosionSound(wq::Scope& s);
void DistantExplosionSound(wq::Scope& s);
void TreeBlast(wq::Scope& s);
void CameraShake(wq::Scope& s);
void Crater(wq::Scope& s);

}  // namespace combat

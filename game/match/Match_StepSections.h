// The sections of the controller's per-step housekeeping (ingame_sys user event 13), each run with
// the controller as self.
#pragma once

#include "kit/Kit.h"

namespace match {

// The boundary rectangle while editing: the handle under the pointer and its cursor, then the
// drag of the held handle and the rectangle's limits.
void BoundHover(wq::Scope& s);
void BoundDrag(wq::Scope& s);

// The Tab key with the tab bar, and the number-key control groups.
void TabBar(wq::Scope& s);
void ControlGroups(wq::Scope& s);

// The marker re-arm, the resource particles, the message expiry, the general particles and the
// foliage sway.
void MarkerRearm(wq::Scope& s);
void ResourceParticles(wq::Scope& s);
void MessageExpiry(wq::Scope& s);
void ParticleUpdate(wq::Scope& s);
void FoliageSway(wq::Scope& s);

}  // namespace match

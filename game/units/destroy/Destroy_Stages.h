// test_u's destroy event in its stages: the release of the unit's lists and cells (Destroy_Event),
// the death effect that the killing weapon type picks (Destroy_Effects) and the bookkeeping of the
// match's lists and counts (Destroy_Bookkeeping). Every stage runs with the dying unit as self.
#pragma once

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace units::destroy {

// The death effect of variant `variant` (truncated) as weapon type `weaponType` (0 to 3) shows it:
// particle bursts, or the footprint explosion with its shake and sound.
void EmitDeathVariant(wq::Scope& s, int32_t weaponType, const wq::Value& variant);
// The dying unit leaves the match's lists, counts and primary buildings, tells its owner, and
// ends its sounds.
void Bookkeeping(wq::Scope& s);

}  // namespace units::destroy

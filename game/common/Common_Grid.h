// Shared match routines of the game code: another object's variable read with a fallback, grid
// cells of room positions, and the light tint of a unit's cell.
#pragma once

#include <optional>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace common {

// Another object's variable, or nothing when the object has no active instance (or never set it):
// the caller then skips the operation rather than act on list or grid 0.
std::optional<wq::Value> Find(const wq::TargetCell& cell);
// The same read with 0 in place of nothing.
wq::Value OrZero(const wq::TargetCell& cell);
wq::Value OrZero(const wq::Cell& cell);

// The grid cell (32 x 32 pixels) of a room coordinate: floor(v / 32).
int32_t CellOf(double v);

// One channel of a unit's tint: the light grid's value plus the console's base, capped at 255
// (there is no lower bound).
wq::Value LightTint(const wq::Value& light, const wq::Value& base);

}  // namespace common

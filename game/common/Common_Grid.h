// Shared match routines of the game code: another object's variable read with a fallback, grid
// cells of room positions, a unit's footprint cells, and the light tint of a unit's cell.
#pragma once

#include <optional>
#include <vector>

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

// The cells of a footprint w x h cells, as offsets (i, j) from the anchor cell toward smaller
// columns and rows: the cell of offset (i, j) is (column - i, row - j). Columns outer, each
// counting up from 0 while below the bound by the game's comparison (a bound of 2.5 covers 0 to 2,
// 0 or less covers nothing).
struct CellOffset {
    int32_t i, j;
    bool operator==(const CellOffset&) const = default;
};
std::vector<CellOffset> FootprintOffsets(const wq::Value& w, const wq::Value& h);

// One channel of a unit's tint: the light grid's value plus the console's base, capped at 255
// (there is no lower bound).
wq::Value LightTint(const wq::Value& light, const wq::Value& base);

}  // namespace common

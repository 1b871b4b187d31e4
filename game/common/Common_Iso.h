// The isometric picture of the map for code that converts positions without a script call: the
// same arithmetic as the coordinate scripts (iso_x, iso_y, grid_iso_x, grid_iso_y and their
// unrounded forms), so the results are the same values. A map cell is 32 x 32 ground units, drawn
// as a 64 x 32 diamond; the ground origin sits at room (5888, -1952).
#pragma once

#include "kit/Kit.h"

namespace common {

// The room point that shows the ground point (x, y).
wq::Value IsoX(const wq::Value& x, const wq::Value& y);
wq::Value IsoY(const wq::Value& x, const wq::Value& y);
// The centre of the ground cell under the room point (x, y).
wq::Value GridIsoX(const wq::Value& x, const wq::Value& y);
wq::Value GridIsoY(const wq::Value& x, const wq::Value& y);
// The exact ground point under the room point, not snapped to a cell.
wq::Value GridIsoXNoRound(const wq::Value& x, const wq::Value& y);
wq::Value GridIsoYNoRound(const wq::Value& x, const wq::Value& y);

}  // namespace common

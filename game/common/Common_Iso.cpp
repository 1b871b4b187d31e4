#include "common/Common_Iso.h"

#include <cmath>

using namespace wq;

namespace {
// The readings of a room point on the ground, in cells (before snapping). The way back shifts y by
// 18 where the way in shifts it by 16: a round trip moves a point by 2 ground units on both axes.
Value CellsAlongX(const Value& x, const Value& y) {
    return (y + 1952 + 18) / 32 + (x - 5888) / 64;
}
Value CellsAlongY(const Value& x, const Value& y) {
    return (x - 5888) * -0.015625 + (y + 1952 + 18) / 32;
}
Value Floor(const Value& v) {
    return std::floor(v.Real());
}
}  // namespace

namespace common {

Value IsoX(const Value& x, const Value& y) {
    return 5888 + (x - y);
}

Value IsoY(const Value& x, const Value& y) {
    return ((-1952 + x / 2) + y / 2) - 16;
}

Value GridIsoX(const Value& x, const Value& y) {
    return Floor(CellsAlongX(x, y)) * 32 + 16;
}

Value GridIsoY(const Value& x, const Value& y) {
    return Floor(CellsAlongY(x, y)) * 32 + 16;
}

Value GridIsoXNoRound(const Value& x, const Value& y) {
    return CellsAlongX(x, y) * 32;
}

Value GridIsoYNoRound(const Value& x, const Value& y) {
    return CellsAlongY(x, y) * 32;
}

}  // namespace common

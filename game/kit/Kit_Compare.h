// Comparisons of compiled game code, always under the game's epsilon (ComparisonEpsilon, 1e-10).
//
// Two forms, as the compiled code has them:
// - values: Eq, Ne, Lt, Le, Gt, Ge on two Values go through ScriptValue_Compare, which orders by
//   the pair of kinds (a real never equals a string; a string orders after a real; epsilon only
//   where a real takes part);
// - reals: the same names on two doubles, for tests of a number already converted with Real():
//   a == b when |a - b| <= epsilon, a > b when a - b > epsilon, a >= b when a - b >= -epsilon.
//   A NaN passes none of them but Ne.
// Value has no ==, <, >: a comparison without the epsilon cannot be written by accident.
#pragma once

#include "Files/Code/Code_Numeric.h"
#include "Files/Code/Code_Operators.h"
#include "kit/Kit_Value.h"

namespace wq {

// -1, 0 or 1.
inline int32_t Compare(const Value& a, const Value& b) {
    return ScriptValue_Compare(a.Raw(), b.Raw(), ComparisonEpsilon);
}
inline bool Eq(const Value& a, const Value& b) {
    return Compare(a, b) == 0;
}
inline bool Ne(const Value& a, const Value& b) {
    return Compare(a, b) != 0;
}
inline bool Lt(const Value& a, const Value& b) {
    return Compare(a, b) < 0;
}
inline bool Le(const Value& a, const Value& b) {
    return Compare(a, b) <= 0;
}
inline bool Gt(const Value& a, const Value& b) {
    return Compare(a, b) > 0;
}
inline bool Ge(const Value& a, const Value& b) {
    return Compare(a, b) >= 0;
}

inline bool Eq(double a, double b) {
    return a - b <= ComparisonEpsilon && b - a <= ComparisonEpsilon;
}
inline bool Ne(double a, double b) {
    return !Eq(a, b);
}
inline bool Lt(double a, double b) {
    return b - a > ComparisonEpsilon;
}
inline bool Le(double a, double b) {
    return a - b <= ComparisonEpsilon;
}
inline bool Gt(double a, double b) {
    return a - b > ComparisonEpsilon;
}
inline bool Ge(double a, double b) {
    return a - b >= -ComparisonEpsilon;
}

bool operator==(const Value&, const Value&) = delete;
bool operator<(const Value&, const Value&) = delete;
bool operator>(const Value&, const Value&) = delete;

}  // namespace wq

// The conversions the built-in variable setters apply to an assigned value (after taking it as a
// real), and the result writers their getters share. Used by the built-in variable files only.
#pragma once

#include <cmath>
#include <cstdint>

#include "Files/Code/Code_Value.h"

namespace builtin_rules {

inline int32_t ClampToInt32(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// N: nearest integer, halves to even.
inline int32_t N(ScriptValue* v) {
    return ClampToInt32(std::nearbyint(ScriptValue_ToReal(v)));
}
// F: narrowed to a 32-bit float.
inline float F(ScriptValue* v) {
    return static_cast<float>(ScriptValue_ToReal(v));
}
// T: truncated toward zero.
inline int32_t T(ScriptValue* v) {
    return ClampToInt32(std::trunc(ScriptValue_ToReal(v)));
}
// B: a flag, true when the nearest integer is at least 1.
inline bool B(ScriptValue* v) {
    return std::nearbyint(ScriptValue_ToReal(v)) > 0.5;
}
// FN: narrowed to a float, then the nearest integer.
inline int32_t FN(ScriptValue* v) {
    return ClampToInt32(std::nearbyint(static_cast<double>(F(v))));
}
// FZ: a flag, the FN integer is not 0.
inline bool FZ(ScriptValue* v) {
    return FN(v) != 0;
}

inline bool SetReal(ScriptValue* result, double value) {
    ScriptValue_Release(result);
    ScriptValue_MakeReal(result, value);
    return true;
}

// Array rows address element 0 for an index outside 0 .. count - 1.
inline int32_t Clamp(int32_t index, int32_t count) {
    return (index >= 0 && index < count) ? index : 0;
}

}  // namespace builtin_rules

// Number conversions with one defined answer on every machine. A double that is NaN or outside the
// target range converts to the smallest value of the target width, as the x86 truncating
// conversion does, instead of being undefined behaviour.
#pragma once

#include <cmath>
#include <cstdint>

// The epsilon of value comparisons (math_set_epsilon), initially 1e-10.
constexpr double COMPARISON_EPSILON_DEFAULT = 1e-10;
extern double ComparisonEpsilon;

inline int32_t Real_TruncToInt32(double d) {
    if (!(d > -2147483649.0 && d < 2147483648.0)) return INT32_MIN;
    return static_cast<int32_t>(d);
}

inline int64_t Real_TruncToInt64(double d) {
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0)) return INT64_MIN;
    return static_cast<int64_t>(d);
}

// Wrapping integer arithmetic without undefined behaviour.
inline int32_t Int32_Add(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
inline int32_t Int32_Sub(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
inline int32_t Int32_Mul(int32_t a, int32_t b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }
inline int64_t Int64_Add(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b)); }
inline int64_t Int64_Sub(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b)); }
inline int64_t Int64_Mul(int64_t a, int64_t b) { return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b)); }
// Quotient truncated toward zero; the smallest value divided by -1 wraps to itself. b != 0.
inline int32_t Int32_Div(int32_t a, int32_t b) { return (b == -1) ? Int32_Sub(0, a) : a / b; }
inline int64_t Int64_Div(int64_t a, int64_t b) { return (b == -1) ? Int64_Sub(0, a) : a / b; }

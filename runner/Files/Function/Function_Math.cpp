// Random numbers, arithmetic, trigonometry, aggregates, the comparison epsilon and the value
// conversions, with the direct entries random_direct, irandom_range_direct, abs_direct,
// min_direct, max_direct and choose_direct.
//
// Numbers: the trigonometric rows read a float, round their result to float and drop results
// below 0.00001 to exactly 0, so sin(pi) and dcos(90) are 0; pi is the float pi widened. The rest
// work in doubles. Two string-to-number readings stay apart: real() parses as far as the text is a
// number ("12px" is 12), every other numeric argument goes through the getters ("12px" is NaN).
#include "Files/Function/Function_Math.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Run/Run_Timing.h"

namespace {

constexpr float kSnap = 0.00001f;

// A trigonometric result: rounded to float, and 0 below the snap.
double Snapped(double r) {
    const float f = static_cast<float>(r);
    return std::fabs(f) < kSnap ? 0.0 : static_cast<double>(f);
}
// Degrees to radians, the product rounded to float.
double Radians(float degrees) {
    return static_cast<float>(degrees * MATH_PI / 180.0);
}
double Degrees(double radians) {
    return radians * 180.0 / MATH_PI;
}

// ---- Rounding and arithmetic ----

double Round(double x) {
    // Ties to even (the default rounding mode), then through a 32-bit integer.
    return Real_TruncToInt32(std::nearbyint(x));
}
double Sign(double x) {
    return x < 0 ? -1.0 : x == 0 ? 0.0 : 1.0;
}
double Frac(double x) {
    return x - std::trunc(x);
}
double Sqr(double x) {
    return x * x;
}
double Log2(double x) {
    return std::log(x) / std::log(2.0);
}
double LogN(double n, double x) {
    return std::log(x) / std::log(n);
}
double DegToRad(double x) {
    return x * MATH_PI / 180.0;
}
double RadToDeg(double x) {
    return x * 180.0 / MATH_PI;
}
double Floor(double x) {
    return std::floor(x);
}
double Ceil(double x) {
    return std::ceil(x);
}
double Exp(double x) {
    return std::exp(x);
}
double Ln(double x) {
    return std::log(x);
}
double Log10(double x) {
    return std::log10(x);
}
double Power(double x, double n) {
    return std::pow(x, n);
}

BUILTIN(F_Sqrt) {
    if (argc < 1) return;
    const double x = QZGR(args, 0);
    if (x < 0) {
        Builtin_ReportError("Cannot apply sqrt to negative number.");
        Result_SetReal(result, 0);
        return;
    }
    Result_SetReal(result, std::sqrt(x));
}

// ---- Trigonometry ----

double Sin(float x) {
    return Snapped(std::sin(static_cast<double>(x)));
}
double Cos(float x) {
    return Snapped(std::cos(static_cast<double>(x)));
}
double Tan(float x) {
    return Snapped(std::tan(static_cast<double>(x)));
}
double DSin(float x) {
    return Snapped(std::sin(Radians(x)));
}
double DCos(float x) {
    return Snapped(std::cos(Radians(x)));
}
double DTan(float x) {
    return Snapped(std::tan(Radians(x)));
}
double ArcTan(float x) {
    return Snapped(std::atan(static_cast<double>(x)));
}
double DArcTan(float x) {
    return Snapped(static_cast<float>(Degrees(std::atan(static_cast<double>(x)))));
}
double ArcTan2(float y, float x) {
    return Snapped(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
double DArcTan2(float y, float x) {
    return Snapped(static_cast<float>(Degrees(std::atan2(static_cast<double>(y), static_cast<double>(x)))));
}

// arcsin, arccos and their degree forms: outside [-1, 1] a report and 0.
template <double (*Arc)(double), bool InDegrees>
void ArcRoutine(ScriptValue* result, const char* report, int argc, ScriptValue* args) {
    if (argc < 1) return;
    const float x = QZGF(args, 0);
    if (!(x >= -1.0f && x <= 1.0f)) {
        Builtin_ReportError(report);
        Result_SetReal(result, 0);
        return;
    }
    const double r = Arc(static_cast<double>(x));
    Result_SetReal(result, Snapped(InDegrees ? static_cast<float>(Degrees(r)) : r));
}
double Asin(double x) {
    return std::asin(x);
}
double Acos(double x) {
    return std::acos(x);
}
BUILTIN(F_ArcSin) {
    ArcRoutine<Asin, false>(result, "Error in function arcsin().", argc, args);
}
BUILTIN(F_ArcCos) {
    ArcRoutine<Acos, false>(result, "Error in function arccos().", argc, args);
}
BUILTIN(F_DArcSin) {
    ArcRoutine<Asin, true>(result, "Error in function arcsin().", argc, args);
}
BUILTIN(F_DArcCos) {
    ArcRoutine<Acos, true>(result, "Error in function arccos().", argc, args);
}

// ---- Aggregates ----

// min and max over values reached through `at` (the table's contiguous arguments or the direct
// entries' pointers), numbers read by `number`.
template <bool Largest, typename At, typename Number>
void Extreme(ScriptValue* result, int count, At at, Number number) {
    Result_SetReal(result, 0);
    if (count <= 0) return;
    Result_SetCopy(result, at(0));
    double best = number(0);
    for (int i = 1; i < count; ++i) {
        const double c = number(i);
        if (Largest ? c > best : c < best) {
            Result_SetCopy(result, at(i));
            best = c;
        }
    }
}

BUILTIN(F_Min) {
    Extreme<false>(result, argc, [args](int i) { return &args[i]; }, [args](int i) { return QZGR(args, i); });
}
BUILTIN(F_Max) {
    Extreme<true>(result, argc, [args](int i) { return &args[i]; }, [args](int i) { return QZGR(args, i); });
}

BUILTIN(F_Mean) {
    double sum = 0;
    for (int i = 0; i < argc; ++i)
        sum += QZGR(args, i);
    Result_SetReal(result, argc > 0 ? sum / argc : 0.0);
}

BUILTIN(F_Median) {
    if (argc <= 0) {
        Result_SetReal(result, 0);
        return;
    }
    std::vector<double> numbers(static_cast<size_t>(argc));
    for (int i = 0; i < argc; ++i)
        numbers[static_cast<size_t>(i)] = QZGR(args, i);
    std::sort(numbers.begin(), numbers.end());
    Result_SetReal(result, numbers[static_cast<size_t>(argc / 2)]);
}

double Clamp(double value, double low, double high) {
    return std::min(high, std::max(value, low));
}
double Lerp(double a, double b, double t) {
    return a + t * (b - a);
}

template <typename At>
void Choose(ScriptValue* result, int count, At at) {
    Result_SetReal(result, 0);
    if (count <= 0) return;
    uint32_t index = Random_Int(count);
    if (index > static_cast<uint32_t>(count - 1)) index = static_cast<uint32_t>(count - 1);
    Result_SetCopy(result, at(static_cast<int>(index)));
}
BUILTIN(F_Choose) {
    Choose(result, argc, [args](int i) { return &args[i]; });
}

// ---- Random numbers ----

double Random(double x) {
    return random_direct(x);
}
double RandomRange(double a, double b) {
    const double low = std::min(a, b), high = std::max(a, b);
    return low + Random_Real(1.0) * (high - low);
}
double IRandom(int64_t n) {
    return static_cast<double>(Random_Int64(Int64_Add(n, n >= 0 ? 1 : -1)));
}
double IRandomRange(int64_t a, int64_t b) {
    const int64_t low = std::min(a, b), high = std::max(a, b);
    return static_cast<double>(Int64_Add(low, Random_Int64(Int64_Add(Int64_Sub(high, low), 1))));
}
double RandomSetSeed(uint32_t seed) {
    Random_SetSeed(static_cast<int32_t>(seed));
    return 0;
}
double RandomGetSeed() {
    return static_cast<uint32_t>(Random_GetSeed());
}
// The clock (with its origin) folded into 32 bits. Only the cosmetic generator takes it: the
// simulation generator is seeded by the match, the same on every machine.
double Randomize() {
    const uint64_t t = static_cast<uint64_t>(Timing_Now() + Timing_Origin());
    const uint32_t lo = static_cast<uint32_t>(t), hi = static_cast<uint32_t>(t >> 32);
    const uint32_t seed = (hi + lo) ^ ((lo >> 16) & 0xFFFFu) ^ (lo << 16);
    Random_SetStreamSeed(RandomStream::Cosmetic, static_cast<int32_t>(seed));
    return seed;
}
double RandomUseOldVersion(int32_t flag) {
    Random_UseOldVersion(flag > 0);
    return 0;
}

// ---- Epsilon and conversions ----

void MathSetEpsilon(double e) {
    if (e >= 0 && e < 1) ComparisonEpsilon = e == 0 ? 1e-11 : e;
}
double MathGetEpsilon() {
    return ComparisonEpsilon;
}

BUILTIN(F_Real) {
    if (argc < 1) return;
    Result_SetReal(result, ScriptValue_ToReal(&args[0]));
}
BUILTIN(F_String) {
    if (argc < 1) return;
    Result_SetString(result, ScriptValue_TextForm(&args[0]).c_str());
}
BUILTIN(F_Int64) {
    if (argc < 1) return;
    const int64_t n = ScriptValue_ToInt64(&args[0]);
    ScriptValue_Release(result);
    ScriptValue_MakeInt64(result, n);
}
BUILTIN(F_Ptr) {
    if (argc < 1) return;
    const uintptr_t p = ScriptValue_ToPointer(&args[0]);
    ScriptValue_Release(result);
    ScriptValue_MakePointer(result, reinterpret_cast<void*>(p));
}

// Random numbers, arithmetic (with the aggregates), trigonometry, then the epsilon and the
// conversions.
const BuiltinRow kRows[] = {
    {"random", Bind<Random>, 1, 0},
    {"random_range", Bind<RandomRange>, 2, 0},
    {"irandom", Bind<IRandom>, 1, 0},
    {"irandom_range", Bind<IRandomRange>, 2, 0},
    {"random_set_seed", Bind<RandomSetSeed>, 1, 0},
    {"random_get_seed", Bind<RandomGetSeed>, 0, 0},
    {"randomize", Bind<Randomize>, 0, 0},
    {"random_use_old_version", Bind<RandomUseOldVersion>, 1, 0},
    {"abs", Bind<abs_direct>, 1, 0},
    {"round", Bind<Round>, 1, 0},
    {"floor", Bind<Floor>, 1, 0},
    {"ceil", Bind<Ceil>, 1, 0},
    {"sign", Bind<Sign>, 1, 0},
    {"frac", Bind<Frac>, 1, 0},
    {"sqrt", F_Sqrt, 1, 0},
    {"sqr", Bind<Sqr>, 1, 0},
    {"exp", Bind<Exp>, 1, 0},
    {"ln", Bind<Ln>, 1, 0},
    {"log2", Bind<Log2>, 1, 0},
    {"log10", Bind<Log10>, 1, 0},
    {"logn", Bind<LogN>, 2, 0},
    {"power", Bind<Power>, 2, 0},
    {"degtorad", Bind<DegToRad>, 1, 0},
    {"radtodeg", Bind<RadToDeg>, 1, 0},
    {"min", F_Min, -1, 0},
    {"max", F_Max, -1, 0},
    {"min3", F_Min, 3, 0},
    {"max3", F_Max, 3, 0},
    {"mean", F_Mean, -1, 0},
    {"median", F_Median, -1, 0},
    {"clamp", Bind<Clamp>, 3, 1},
    {"lerp", Bind<Lerp>, 3, 1},
    {"choose", F_Choose, -1, 0},
    {"sin", Bind<Sin>, 1, 0},
    {"cos", Bind<Cos>, 1, 0},
    {"tan", Bind<Tan>, 1, 0},
    {"dsin", Bind<DSin>, 1, 0},
    {"dcos", Bind<DCos>, 1, 0},
    {"dtan", Bind<DTan>, 1, 0},
    {"arcsin", F_ArcSin, 1, 0},
    {"arccos", F_ArcCos, 1, 0},
    {"darcsin", F_DArcSin, 1, 0},
    {"darccos", F_DArcCos, 1, 0},
    {"arctan", Bind<ArcTan>, 1, 0},
    {"darctan", Bind<DArcTan>, 1, 0},
    {"arctan2", Bind<ArcTan2>, 2, 0},
    {"darctan2", Bind<DArcTan2>, 2, 0},
    {"math_set_epsilon", Bind<MathSetEpsilon>, 1, 0},
    {"math_get_epsilon", Bind<MathGetEpsilon>, 0, 0},
    {"real", F_Real, 1, 0},
    {"string", F_String, 1, 0},
    {"int64", F_Int64, 1, 0},
    {"ptr", F_Ptr, 1, 0},
};

}  // namespace

// ---- Direct entries ----

double random_direct(double x) {
    return Random_Real(1.0) * x;
}

int64_t irandom_range_direct(int32_t a, int32_t b) {
    const int32_t low = std::min(a, b), high = std::max(a, b);
    const int64_t span = Int32_Add(Int32_Sub(high, low), 1);
    return low + Random_Int64(span);
}

double abs_direct(double x) {
    return std::fabs(x);
}

ScriptValue* min_direct(ScriptValue* result, int32_t count, ScriptValue** values) {
    Extreme<false>(result, count, [values](int i) { return values[i]; },
                   [values](int i) { return Argument_Number(values[i]); });
    return result;
}

ScriptValue* max_direct(ScriptValue* result, int32_t count, ScriptValue** values) {
    Extreme<true>(result, count, [values](int i) { return values[i]; },
                  [values](int i) { return Argument_Number(values[i]); });
    return result;
}

ScriptValue* choose_direct(ScriptValue* result, int32_t count, ScriptValue** values) {
    Choose(result, count, [values](int i) { return values[i]; });
    return result;
}

void MathFunctions_Register() {
    Builtin_AddRows(kRows);
}

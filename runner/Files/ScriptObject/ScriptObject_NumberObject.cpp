// Number and Boolean objects with their constructors and prototypes, and the Math object.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Files/ScriptObject/ScriptObject_Support.h"
#include "Files/Variable/Variable.h"

using namespace jslib;

namespace {
double NaN() {
    return std::numeric_limits<double>::quiet_NaN();
}

// The "[[PrimitiveValue]]" of a Number `this`; raises the TypeError when it is not one.
bool NumberThis(CInstance* self, double* d, const char* message = "NoMessage") {
    QzObjectBase* o = JS_This(self);
    ScriptValue* p = PrimitiveOf(o);
    if (!ClassIs(o, "Number") || !p) {
        JS_ThrowTypeError(message);
        return false;
    }
    *d = RealOf(p);
    return true;
}

// The primitive value without the class test (toFixed and its siblings); an object without one
// raises the TypeError the sibling methods raise.
bool PrimitiveThis(CInstance* self, double* d) {
    ScriptValue* p = PrimitiveOf(JS_This(self));
    if (!p) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    *d = RealOf(p);
    return true;
}

void SetNumberText(ScriptValue* result, double d) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, d);
    std::string text;
    ToText(&v, &text);
    ScriptValue_SetString(result, text.c_str());
}

// ---- Number.prototype ----
void NumberToString(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    double d;
    if (!NumberThis(self, &d, "Cannot use Number.prototype.toString on an object which is not of type Number.")) return;
    double radix = 10;
    if (argc == 1 && !args[0].Is(ValueKind::Undefined)) radix = JS_ToInteger(&args[0]);
    if (radix == 10 || std::isinf(d)) {
        if (radix != 10 && (radix < 2 || radix > 36)) {
            JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
            return;
        }
        SetNumberText(result, d);
        return;
    }
    if (radix < 2 || radix > 36) {
        JS_ThrowRangeError("Number.prototype.toString radix must be between 2 and 36 inclusive.");
        return;
    }
    if (std::isnan(d)) {
        ScriptValue_SetString(result, "NaN");
        return;
    }
    char text[1280];
    char* out = text;
    double integer;
    double fraction = std::modf(d, &integer);
    if (d < 0) {
        *out++ = '-';
        integer = -integer;
        fraction = -fraction;
    }
    if (integer == 0) {
        *out++ = '0';
        *out = 0;
    } else {
        JS_IntegerToRadixText(out, integer, static_cast<int>(radix));
        out += strlen(out);
    }
    if (fraction != 0) {
        *out++ = '.';
        JS_FractionToRadixText(out, static_cast<int>(sizeof text - (out - text)), fraction, static_cast<int>(radix));
    }
    ScriptValue_SetString(result, text);
}

void NumberToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    double d;
    if (NumberThis(self, &d)) SetNumberText(result, d);
}

void NumberValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    double d;
    if (NumberThis(self, &d)) SetReal(result, d);
}

void ToFixed(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    const double digits = argc >= 1 ? JS_ToInteger(&args[0]) : 0;
    if (digits < 0 || digits > 20) {
        JS_ThrowRangeError("Number.prototype.toFixed fraction digits should be >= 1 and <= 20");
        return;
    }
    double d;
    if (!PrimitiveThis(self, &d)) return;
    if (std::isnan(d)) {
        ScriptValue_SetString(result, "NaN");
        return;
    }
    if (std::fabs(d) >= 1e21) {
        SetNumberText(result, d);
        return;
    }
    char text[256];
    snprintf(text, sizeof text, "%.*f", static_cast<int>(digits), d);
    ScriptValue_SetString(result, text);
}

void ToExponential(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    double digits = 5;
    if (argc >= 1 && !args[0].Is(ValueKind::Undefined)) {
        digits = JS_ToInteger(&args[0]);
        if (digits < 0 || digits > 20) {
            JS_ThrowRangeError("Number.prototype.toExponential fraction digits should be >= 1 and <= 20");
            return;
        }
    }
    double d;
    if (!PrimitiveThis(self, &d)) return;
    if (std::isnan(d)) {
        ScriptValue_SetString(result, "NaN");
        return;
    }
    char text[256];
    snprintf(text, sizeof text, "%.*e", static_cast<int>(digits), d);
    ScriptValue_SetString(result, text);
}

void ToPrecision(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    double d;
    if (argc < 1 || args[0].Is(ValueKind::Undefined)) {
        if (PrimitiveThis(self, &d)) SetNumberText(result, d);
        return;
    }
    const double precision = JS_ToInteger(&args[0]);
    if (precision < 1 || precision > 20) {
        JS_ThrowRangeError("Number.prototype.toPrecision fraction digits should be > 1 and <= 20");
        return;
    }
    if (!PrimitiveThis(self, &d)) return;
    if (std::isnan(d)) {
        ScriptValue_SetString(result, "NaN");
        return;
    }
    char text[256];
    snprintf(text, sizeof text, "%.*g", static_cast<int>(precision), d);
    const int shown = static_cast<int>(strlen(text));
    if (precision > shown && !strchr(text, '.'))
        snprintf(text, sizeof text, "%.*f", static_cast<int>(precision) - shown, d);
    ScriptValue_SetString(result, text);
}

void NumberCall(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) {
        SetReal(result, 0.0);
        return;
    }
    double d;
    if (Failed(ToNumber(&args[0], &d), "Could not convert to a number")) return;
    SetReal(result, d);
}

// ---- Boolean ----
void BooleanCall(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    SetBool(result, argc >= 1 && JS_ToBoolean(&args[0]));
}

void BooleanConstruct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    JS_NewBooleanObject(result, argc >= 1 && JS_ToBoolean(&args[0]));
}

void BooleanToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    if (!ClassIs(o, "Boolean")) {
        JS_ThrowTypeError("Boolean.toString : object is not a Boolean");
        return;
    }
    ScriptValue* p = PrimitiveOf(o);
    ScriptValue_SetString(result, !p ? "unknown-bool" : (p->bits != 0 ? "true" : "false"));
}

void BooleanValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    if (!ClassIs(o, "Boolean")) {
        JS_ThrowTypeError("Boolean.valueOf : object is not a Boolean");
        return;
    }
    if (ScriptValue* p = PrimitiveOf(o)) SetBool(result, p->bits != 0);
}

// ---- Math ----
// The first argument as a number: NaN without one; false after raising.
bool MathArgument(int argc, ScriptValue* args, int i, double* d) {
    *d = NaN();
    if (i >= argc) return true;
    return !Failed(ToNumber(&args[i], d));
}

template <double (*F)(double)>
void Unary(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double d;
    if (MathArgument(argc, args, 0, &d)) SetReal(result, argc < 1 ? NaN() : F(d));
}

double Abs(double d) {
    return std::fabs(d);
}
double Acos(double d) {
    return std::acos(d);
}
double Asin(double d) {
    return std::asin(d);
}
double Atan(double d) {
    return std::atan(d);
}
double Ceil(double d) {
    return std::ceil(d);
}
double Cos(double d) {
    return std::cos(d);
}
double Exp(double d) {
    return std::exp(d);
}
double Floor(double d) {
    return std::floor(d);
}
double Log(double d) {
    return std::log(d);
}
double Sin(double d) {
    return std::sin(d);
}
double Sqrt(double d) {
    return std::sqrt(d);
}
double Tan(double d) {
    return std::tan(d);
}
// To the nearest 32-bit integer, ties to even; NaN, infinities and values out of range give
// the integer indefinite value.
double Round(double d) {
    if (std::isnan(d) || !(std::fabs(std::nearbyint(d)) <= 2147483647.0)) return -2147483648.0;
    return static_cast<double>(static_cast<int32_t>(std::nearbyint(d))) + 0.0;
}

void Atan2(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 2) {
        SetReal(result, NaN());
        return;
    }
    double y, x;
    if (!MathArgument(argc, args, 0, &y) || !MathArgument(argc, args, 1, &x)) return;
    SetReal(result, std::atan2(y, x));
}

void MaxMin(bool max, ScriptValue* result, int argc, ScriptValue* args) {
    double current = max ? -INFINITY : INFINITY;
    for (int i = 0; i < argc; ++i) {
        double d;
        if (!MathArgument(argc, args, i, &d)) return;
        if (std::isnan(current)) continue;
        if (std::isnan(d) || (max ? d > current : d < current)) current = d;
    }
    SetReal(result, current);
}

void Max(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    MaxMin(true, result, argc, args);
}
void Min(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    MaxMin(false, result, argc, args);
}

bool IsInteger(double y, bool* odd) {
    if (!(std::fabs(y) < 2147483648.0)) return false;
    const int32_t i = static_cast<int32_t>(y);
    if (static_cast<double>(i) != y) return false;
    *odd = (i & 1) != 0;
    return true;
}

double Pow(double x, double y) {
    if (std::isnan(y)) return NaN();
    if (y == 0) return 1.0;
    if (std::isnan(x)) return NaN();
    const double ax = std::fabs(x);
    if (std::isinf(y)) {
        if (ax == 1) return NaN();
        if (ax > 1) return y > 0 ? INFINITY : 0.0;
        return y > 0 ? 0.0 : INFINITY;
    }
    bool odd = false;
    const bool integer = IsInteger(y, &odd);
    if (std::isinf(x) || x == 0) {
        const bool negative = std::signbit(x);
        const bool big = std::isinf(x);
        // +inf and +0 mirror each other; the negative ones keep the sign for odd integers.
        const bool large = big ? y > 0 : y < 0;
        const double magnitude = large ? INFINITY : 0.0;
        return (negative && integer && odd) ? -magnitude : magnitude;
    }
    if (x < 0 && !integer) return NaN();
    return std::pow(x, y);
}

void PowFunction(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 2) {
        SetReal(result, NaN());
        return;
    }
    double x, y;
    if (!MathArgument(argc, args, 1, &y) || !MathArgument(argc, args, 0, &x)) return;
    SetReal(result, Pow(x, y));
}

// rand() of a generator with 15-bit results (the C library here gives 31 bits: the low 15 are
// kept), so the answer lies in [0, 1] in 32768 steps.
void Random(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    SetReal(result, (rand() & 0x7FFF) / 32767.0);
}
}  // namespace

void JS_Number_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double d = 0.0;
    if (argc >= 1 && ToNumber(&args[0], &d) != JS_DONE) d = 0.0;
    JS_NewObject(result);
    QzObjectBase* o = result->obj;
    JS_SetOwnString(o, "[[Class]]", "Number");
    JS_SetOwnObject(o, "[[Prototype]]", JS_Prototypes.number);
    JS_SetOwnReal(o, "[[Extensible]]", 1.0);
    JS_SetOwnReal(o, "[[PrimitiveValue]]", d);
}

void JS_NewBooleanObject(ScriptValue* result, bool value) {
    JS_NewObject(result);
    QzObjectBase* o = result->obj;
    JS_SetOwnObject(o, "[[Prototype]]", JS_Prototypes.boolean);
    JS_SetOwnString(o, "[[Class]]", "Boolean");
    JS_SetOwnReal(o, "[[Extensible]]", 1.0);
    JS_SetOwnReal(o, "[[PrimitiveValue]]", value ? 1.0 : 0.0);
    ScriptValue holder;
    ScriptValue_MakeObject(&holder);
    JS_SetOwnObject(holder.obj, "constructor", o, kCW);
    JS_SetOwnObject(holder.obj, "[[Prototype]]", JS_Prototypes.object);
    JS_SetPrototypeSlot(o, holder.obj, kCW);
}

void JS_InitNumber() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.number = proto;
    JS_SetOwnString(proto, "[[Class]]", "Number");
    JS_SetOwnObject(proto, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    JS_AddMethod(proto, "toString", NumberToString, 0);
    JS_AddMethod(proto, "toLocaleString", NumberToLocaleString, 0);
    JS_AddMethod(proto, "valueOf", NumberValueOf, 0);
    JS_AddMethod(proto, "toFixed", ToFixed, 1);
    JS_AddMethod(proto, "toExponential", ToExponential, 1);
    JS_AddMethod(proto, "toPrecision", ToPrecision, 1);
    JS_SetOwnReal(proto, "[[PrimitiveValue]]", 0.0);

    QzObjectBase* ctor = JS_NewNativeFunction(NumberCall, 0, false);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&JS_Number_Construct));
    JS_SetOwnReal(ctor, "MAX_VALUE", std::numeric_limits<double>::max());
    JS_SetOwnReal(ctor, "MIN_VALUE", std::numeric_limits<double>::denorm_min());
    JS_SetOwnReal(ctor, "NaN", NaN());
    JS_SetOwnReal(ctor, "NEGATIVE_INFINITY", -INFINITY);
    JS_SetOwnReal(ctor, "POSITIVE_INFINITY", INFINITY);
    JS_SetOwnObject(ctor, "[[Prototype]]", JS_Prototypes.object);
    JS_SetPrototypeSlot(ctor, proto, kCW);
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "Number", ctor);
}

void JS_InitBoolean() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.boolean = proto;
    JS_SetOwnString(proto, "[[Class]]", "Boolean");
    JS_SetOwnObject(proto, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    JS_SetOwnReal(proto, "[[PrimitiveValue]]", 0.0);
    JS_AddMethod(proto, "toString", BooleanToString, 0, 0);
    JS_AddMethod(proto, "valueOf", BooleanValueOf, 0, 0);
    QzObjectBase* ctor = JS_NewNativeFunction(BooleanCall, 0, false);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&BooleanConstruct));
    JS_SetPrototypeSlot(ctor, proto, kCW);
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "Boolean", ctor);
}

void JS_InitMath() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* math = made.obj;
    JS_SetOwnString(math, "[[Class]]", "Math");
    JS_SetOwnObject(math, "[[Prototype]]", JS_Prototypes.object);
    const struct {
        const char* name;
        double value;
    } constants[] = {
        {"E", 2.718281828459045},       {"LN10", 2.302585092994046},    {"LN2", 0.6931471805599453},
        {"LOG2E", 1.4426950408889634},  {"LOG10E", 0.4342944819032518}, {"PI", 3.141592653589793},
        {"SQRT1_2", 0.7071067811865476}, {"SQRT2", 1.4142135623730951},
    };
    for (const auto& c : constants)
        JS_SetOwnReal(math, c.name, c.value);
    const struct {
        const char* name;
        JSRoutine routine;
    } functions[] = {
        {"abs", Unary<Abs>},   {"acos", Unary<Acos>}, {"asin", Unary<Asin>},   {"atan", Unary<Atan>},
        {"atan2", Atan2},      {"ceil", Unary<Ceil>}, {"cos", Unary<Cos>},     {"exp", Unary<Exp>},
        {"floor", Unary<Floor>}, {"log", Unary<Log>}, {"max", Max},            {"min", Min},
        {"pow", PowFunction},  {"random", Random},    {"round", Unary<Round>}, {"sin", Unary<Sin>},
        {"sqrt", Unary<Sqrt>}, {"tan", Unary<Tan>},
    };
    for (const auto& f : functions)
        JS_AddMethod(math, f.name, f.routine, 0, 0);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "Math", math);
}

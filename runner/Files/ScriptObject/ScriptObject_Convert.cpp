// Conversions between script values: primitives, booleans, numbers (with the string grammar),
// strings, objects and the integer forms.
#include <utf8proc.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/ScriptObject/ScriptObject.h"

namespace {
constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr char kUpperDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The runtime's NaN: all exponent bits and every payload bit below the sign.
double RuntimeNaN() {
    const uint64_t bits = 0x7FFFFFFFFFFFFFFFull;
    double d;
    memcpy(&d, &bits, sizeof d);
    return d;
}

double NumberOf(const ScriptValue* v) {
    switch (v->Kind()) {
        case ValueKind::Int32: return v->i32;
        case ValueKind::Int64: return static_cast<double>(v->i64);
        default: return v->real;
    }
}

// Releases the result and makes it a real.
void SetReal(ScriptValue* result, double d) {
    ScriptValue_Release(result);
    ScriptValue_MakeReal(result, d);
}

const char* SkipWhiteSpace(const char* p) {
    for (;;) {
        const char* at = p;
        const uint16_t cp = UTF8_Decode(&p);
        if (cp == 0 || !JS_IsWhiteSpace(cp)) return at;
    }
}

// The length of a decimal literal at `p` (sign, digits, point, digits, exponent), 0 when none.
size_t DecimalLength(const char* p) {
    size_t i = 0, digits = 0;
    if (p[i] == '+' || p[i] == '-') ++i;
    while (p[i] >= '0' && p[i] <= '9')
        ++i, ++digits;
    if (p[i] == '.') {
        ++i;
        while (p[i] >= '0' && p[i] <= '9')
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (p[i] == 'e' || p[i] == 'E') {
        size_t j = i + 1;
        if (p[j] == '+' || p[j] == '-') ++j;
        if (p[j] >= '0' && p[j] <= '9') {
            while (p[j] >= '0' && p[j] <= '9')
                ++j;
            i = j;
        }
    }
    return i;
}
}  // namespace

bool JS_IsWhiteSpace(uint32_t cp) {
    switch (cp) {
        case 32: case 9: case 10: case 13: case 11: case 160: case 12: case 8232: return true;
        default: break;
    }
    if (cp <= 160 || cp > 0x10FFFF) return false;
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(cp))) {
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP:
        case UTF8PROC_CATEGORY_CC:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_CS:
        case UTF8PROC_CATEGORY_CO: return true;
        default: return false;
    }
}

int JS_DigitValue(int c, int radix) {
    for (int i = 0; i < radix && i < 36; ++i)
        if (c == kDigits[i] || c == kUpperDigits[i]) return i;
    return -1;
}

bool JS_IsDigitOfRadix(int c, int radix) {
    return JS_DigitValue(c, radix) != -1;
}

double JS_StringToNumber(const char* text) {
    const double nan = RuntimeNaN();
    if (!text) return 0.0;
    const char* p = SkipWhiteSpace(text);
    if (*p == 0) return 0.0;
    double value;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        if (!JS_IsDigitOfRadix(*p, 16)) return nan;
        uint32_t n = 0;  // accumulated as a signed 32-bit value would wrap
        for (int d; (d = JS_DigitValue(*p, 16)) >= 0; ++p)
            n = n * 16u + static_cast<uint32_t>(d);
        value = static_cast<int32_t>(n);
    } else if (*p == 'I') {
        if (strncmp(p, "Infinity", 8) != 0) return nan;
        value = std::numeric_limits<double>::infinity();
        p += 8;
    } else if ((*p == '-' || *p == '+') && strncmp(p + 1, "Infinity", 8) == 0) {
        value = *p == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
        p += 9;
    } else if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
        const size_t n = DecimalLength(p);
        if (n == 0) return nan;
        const char* from = *p == '+' ? p + 1 : p;
        std::from_chars_result r = std::from_chars(from, p + n, value);
        if (r.ec == std::errc::result_out_of_range) {
            // Too large or too small for a double: the reader's infinity or zero, with the sign.
            const bool negative = *p == '-';
            const char* e = p;
            while (e < p + n && *e != 'e' && *e != 'E')
                ++e;
            const bool tiny = e < p + n && e[1] == '-';
            value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
            if (negative) value = -value;
        } else if (r.ptr != p + n) {
            return nan;
        }
        p += n;
    } else {
        return nan;
    }
    return *SkipWhiteSpace(p) == 0 ? value : nan;
}

bool JS_IsPrimitive(const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::String:
        case ValueKind::Undefined:
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::Null:
        case ValueKind::Bool: return true;
        default: return false;
    }
}

int JS_Object_DefaultValue(QzObjectBase* object, ScriptValue* result, int hint) {
    const bool isNumberHint = hint == static_cast<int>(ValueKind::Real) || hint == static_cast<int>(ValueKind::Int32) ||
                              hint == static_cast<int>(ValueKind::Int64);
    bool stringFirst = hint == static_cast<int>(ValueKind::String);
    if (!stringFirst && !isNumberHint) stringFirst = strcmp(JS_ClassOf(object), "Date") == 0;
    const char* order[2] = {stringFirst ? "toString" : "valueOf", stringFirst ? "valueOf" : "toString"};
    for (const char* name : order) {
        ScriptValue method;
        ScriptValue_MakeKind(&method, ValueKind::Unset);
        JS_Object_Get(object, &method, name);
        if (method.Is(ValueKind::Object) && JS_IsCallable(&method)) {
            ScriptValue out;
            ScriptValue_SetUndefined(&out);
            if (JS_CallFunction(object, &out, method.obj, 0, nullptr) == JS_PENDING) {
                ScriptValue_Release(&out);
                ScriptValue_Release(&method);
                return JS_PENDING;
            }
            if (JS_IsPrimitive(&out)) {
                ScriptValue_Release(result);
                *result = out;  // the call's counted value moves over
                ScriptValue_Release(&method);
                return JS_DONE;
            }
            ScriptValue_Release(&out);
        }
        ScriptValue_Release(&method);
    }
    return JS_FAILED;
}

int F_JS_ToPrimitive(ScriptValue* result, const ScriptValue* value, int hint) {
    if (JS_IsPrimitive(value)) {
        ScriptValue_Assign(result, value);
        return JS_DONE;
    }
    if (value->Is(ValueKind::Object)) return JS_Object_DefaultValue(value->obj, result, hint);
    Error_Fatal("unhandled type for F_JS_ToPrimitive");
    return JS_FAILED;
}

bool JS_ToBoolean(const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64: {
            const double d = NumberOf(value);
            return d != 0.0 && !std::isnan(d);
        }
        case ValueKind::String: {
            const char* text = ScriptValue_GetText(value);
            return text && *text;
        }
        case ValueKind::Object: return true;
        case ValueKind::Bool: return value->real != 0.0;
        case ValueKind::Undefined:
        case ValueKind::Null: return false;
        default:
            Error_Fatal("unhandled type (%d) for JS_ToBoolean", static_cast<int>(value->Kind()));
            return false;
    }
}

int F_JS_ToNumber(ScriptValue* out, const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: SetReal(out, value->real); return JS_DONE;
        case ValueKind::Int32:
        case ValueKind::Int64: SetReal(out, NumberOf(value)); return JS_DONE;
        case ValueKind::Undefined: SetReal(out, RuntimeNaN()); return JS_DONE;
        case ValueKind::Null: SetReal(out, 0.0); return JS_DONE;
        case ValueKind::String: {
            const double d = JS_StringToNumber(ScriptValue_GetText(value));
            SetReal(out, d);
            return JS_DONE;
        }
        case ValueKind::Object: {
            ScriptValue primitive;
            ScriptValue_SetUndefined(&primitive);
            int status = F_JS_ToPrimitive(&primitive, value, static_cast<int>(ValueKind::Real));
            if (status == JS_DONE) status = F_JS_ToNumber(out, &primitive);
            ScriptValue_Release(&primitive);
            return status;
        }
        default: return JS_DONE;
    }
}

int F_JS_ToString(ScriptValue* result, const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64: {
            const double d = NumberOf(value);
            char text[256];
            if (d == 0.0)
                strcpy(text, "0");
            else
                JS_NumberToText(text, &d, 0, sizeof text);
            ScriptValue_SetString(result, text);
            return JS_DONE;
        }
        case ValueKind::String: ScriptValue_Assign(result, value); return JS_DONE;
        case ValueKind::Undefined: ScriptValue_SetString(result, "undefined"); return JS_DONE;
        case ValueKind::Null: ScriptValue_SetString(result, "null"); return JS_DONE;
        case ValueKind::Bool: ScriptValue_SetString(result, value->real != 0.0 ? "true" : "false"); return JS_DONE;
        case ValueKind::Object: {
            ScriptValue primitive;
            ScriptValue_SetUndefined(&primitive);
            int status = F_JS_ToPrimitive(&primitive, value, static_cast<int>(ValueKind::String));
            if (status == JS_DONE) status = F_JS_ToString(result, &primitive);
            ScriptValue_Release(&primitive);
            return status;
        }
        default: ScriptValue_SetString(result, "[[unknown]]"); return JS_DONE;
    }
}

namespace {
// Wraps a primitive through a construct routine; JS_FAILED when it made no object.
int WrapWith(JSNativeRoutine construct, ScriptValue* result, const ScriptValue* value) {
    ScriptValue argument;
    ScriptValue_SetUndefined(&argument);
    ScriptValue_Assign(&argument, value);
    ScriptValue made;
    ScriptValue_MakeKind(&made, ValueKind::Unset);
    construct(&made, nullptr, nullptr, 1, &argument);
    ScriptValue_Release(&argument);
    if (!made.Is(ValueKind::Object)) {
        ScriptValue_Release(&made);
        return JS_FAILED;
    }
    ScriptValue_Release(result);
    *result = made;
    return JS_DONE;
}

int WrapBoolean(ScriptValue* result, bool b) {
    ScriptValue made;
    ScriptValue_MakeKind(&made, ValueKind::Unset);
    JS_NewBooleanObject(&made, b);
    if (!made.Is(ValueKind::Object)) return JS_FAILED;
    ScriptValue_Release(result);
    *result = made;
    return JS_DONE;
}
}  // namespace

int F_JS_ToObject(ScriptValue* result, const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64: return WrapWith(JS_Number_Construct, result, value);
        case ValueKind::String: return WrapWith(JS_String_Construct, result, value);
        case ValueKind::Bool: return WrapBoolean(result, value->real != 0.0);
        case ValueKind::Object: ScriptValue_Assign(result, value); return JS_DONE;
        case ValueKind::Undefined:
        case ValueKind::Null: return JS_FAILED;
        default:
            Error_Fatal("unhandled type (%d) for F_JS_ToObject", static_cast<int>(value->Kind()));
            return JS_FAILED;
    }
}

void JS_ToObjectForCall(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) return;
    const ScriptValue* value = &args[0];
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Int32: WrapWith(JS_Number_Construct, result, value); return;
        case ValueKind::String: WrapWith(JS_String_Construct, result, value); return;
        case ValueKind::Bool: WrapBoolean(result, value->real != 0.0); return;
        case ValueKind::Object: ScriptValue_Assign(result, value); return;
        case ValueKind::Undefined:
        case ValueKind::Null: return;
        default: Error_Fatal("Calling ToObject on an unhandled type %d", static_cast<int>(value->Kind())); return;
    }
}

int JS_ToObjectLimited(ScriptValue* result, const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Object: *result = *value; return JS_DONE;
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64:
            TraceConsole->Output("should be converting this to a Boolean or Number but they don't exist yet");
            return JS_FAILED;
        case ValueKind::String:
            TraceConsole->Output("should be converting this to a String but they don't exist yet");
            return JS_FAILED;
        case ValueKind::Undefined:
        case ValueKind::Null: return JS_FAILED;
        default: Error_Fatal("unhandled type for F_JS_ToObject"); return JS_FAILED;
    }
}

double JS_ToInteger(const ScriptValue* value) {
    ScriptValue n;
    ScriptValue_MakeReal(&n, 0.0);
    F_JS_ToNumber(&n, value);
    const double x = n.Is(ValueKind::Real) ? n.real : 0.0;
    ScriptValue_Release(&n);
    if (std::isnan(x)) return 0.0;
    if (std::isinf(x) || x == 0.0) return x;
    return std::copysign(std::floor(std::fabs(x)), x);
}

namespace {
// The low 32 bits of the number truncated toward zero; NaN, infinities and zeros give 0.
bool Low32(const ScriptValue* value, int* status, uint32_t* low) {
    ScriptValue n;
    ScriptValue_MakeReal(&n, 0.0);
    *status = F_JS_ToNumber(&n, value);
    if (*status != JS_DONE) return false;
    const double x = n.real;
    *low = 0;
    if (!std::isnan(x) && !std::isinf(x) && x != 0.0) {
        // fmod is exact, so the low 32 bits survive for every magnitude.
        *low = static_cast<uint32_t>(static_cast<int64_t>(std::fmod(std::trunc(x), 4294967296.0)));
    }
    return true;
}
}  // namespace

int JS_ToInt32(ScriptValue* result, const ScriptValue* value) {
    int status;
    uint32_t low;
    if (!Low32(value, &status, &low)) return status;
    SetReal(result, static_cast<double>(static_cast<int32_t>(low)));
    return JS_DONE;
}

int JS_ToUint32(ScriptValue* result, const ScriptValue* value) {
    int status;
    uint32_t low;
    if (!Low32(value, &status, &low)) return status;
    SetReal(result, static_cast<double>(low));
    return JS_DONE;
}

#include "Files/ScriptObject/ScriptObject.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

void JS_Object_GetProperty(QzObjectBase*, ScriptValue* out, const char*) {
    ScriptValue_MakeKind(out, ValueKind::Unset);
}

bool JS_IsCallable(const ScriptValue*) { return false; }

int JS_CallFunctionValue(QzObjectBase*, ScriptValue*, const ScriptValue* function, int, ScriptValue*) {
    if (!function->Is(ValueKind::Object)) return 1;
    return 1;
}

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
}  // namespace

double JS_StringToNumber(const char* text) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (!text) return 0.0;
    const char* b = text;
    while (IsBlank(*b)) ++b;
    const char* e = b + strlen(b);
    while (e > b && IsBlank(e[-1])) --e;
    std::string s(b, e);
    if (s.empty()) return 0.0;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        double v = 0.0;
        for (size_t i = 2; i < s.size(); ++i) {
            char c = s[i];
            int d = (c >= '0' && c <= '9')   ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return nan;
            v = v * 16.0 + d;
        }
        return v;
    }
    if (s == "Infinity" || s == "+Infinity") return std::numeric_limits<double>::infinity();
    if (s == "-Infinity") return -std::numeric_limits<double>::infinity();
    // A decimal literal: sign, digits with an optional point, optional exponent; nothing else.
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return nan;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return nan;
    }
    if (i != s.size()) return nan;
    return strtod(s.c_str(), nullptr);
}

int F_JS_ToNumber(ScriptValue* out, const ScriptValue* value) {
    double d;
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: d = value->real; break;
        case ValueKind::Int32: d = value->i32; break;
        case ValueKind::Int64: d = static_cast<double>(value->i64); break;
        case ValueKind::String: d = JS_StringToNumber(ScriptValue_GetText(value)); break;
        case ValueKind::Null: d = 0.0; break;
        default: d = std::numeric_limits<double>::quiet_NaN(); break;
    }
    ScriptValue_MakeReal(out, d);
    return 0;
}

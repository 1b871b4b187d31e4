// Argument getters of the built-ins.
#include "Files/Function/Function_Arguments.h"

#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Function/Function_Table.h"
#include "Files/ScriptObject/ScriptObject.h"

namespace {
const char* BuiltinName() {
    return CurrentBuiltin ? CurrentBuiltin->name : "<unknown>";
}
int KindOf(const ScriptValue* v) {
    return static_cast<int>(v->Kind());
}

void ReportType(const char* getter, ScriptValue* args, int i) {
    Error_Fatal("%s argument %d incorrect type (%d) expecting a Number (%s)", BuiltinName(), i + 1,
                KindOf(&args[i]), getter);
}

// The script-object number conversion of a string or object argument.
double ScriptNumber(const ScriptValue* v) {
    ScriptValue n;
    ScriptValue_MakeReal(&n, 0.0);
    F_JS_ToNumber(&n, v);
    double d = n.Is(ValueKind::Int32) ? n.i32 : n.Is(ValueKind::Int64) ? static_cast<double>(n.i64) : n.real;
    ScriptValue_Release(&n);
    return d;
}

bool IsFinite(double d) {
    return std::isfinite(d);
}

int32_t RealToI32(double d) {
    return IsFinite(d) ? Real_TruncToInt32(d) : 0;
}
uint32_t RealToU32(double d) {
    return IsFinite(d) ? static_cast<uint32_t>(Real_TruncToInt64(d)) : 0u;
}
int64_t RealToI64(double d) {
    return IsFinite(d) ? Real_TruncToInt64(d) : 0;
}
}  // namespace

bool QZGB(ScriptValue* args, int i) {
    const ScriptValue& v = args[i];
    switch (v.Kind()) {
        case ValueKind::Real:
            return v.real > 0.5;
        case ValueKind::Bool:
            return v.real != 0.0;
        case ValueKind::Int32:
            return v.i32 > 0;
        case ValueKind::Int64:
            return v.i64 > 0;
        default:
            ReportType("QZGB", args, i);
            return false;
    }
}

int32_t QZGI32(ScriptValue* args, int i) {
    const ScriptValue& v = args[i];
    switch (v.Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool:
            return RealToI32(v.real);
        case ValueKind::Int32:
            return v.i32;
        case ValueKind::Int64:
            return static_cast<int32_t>(v.i64);
        case ValueKind::String:
        case ValueKind::Object:
            return RealToI32(ScriptNumber(&v));
        default:
            ReportType("QZGI32", args, i);
            return 0;
    }
}

uint32_t QZGU32(ScriptValue* args, int i) {
    const ScriptValue& v = args[i];
    switch (v.Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool:
            return RealToU32(v.real);
        case ValueKind::Int32:
            return static_cast<uint32_t>(v.i32);
        case ValueKind::Int64:
            return static_cast<uint32_t>(v.i64);
        case ValueKind::String:
        case ValueKind::Object:
            return RealToU32(ScriptNumber(&v));
        default:
            ReportType("QZGU32", args, i);
            return 0;
    }
}

int64_t QZGI64(ScriptValue* args, int i) {
    const ScriptValue& v = args[i];
    switch (v.Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool:
            return RealToI64(v.real);
        case ValueKind::Int32:
            return v.i32;
        case ValueKind::Int64:
            return v.i64;
        case ValueKind::String:
        case ValueKind::Object:
            return RealToI64(ScriptNumber(&v));
        default:
            Error_Fatal("%s argument %d incorrect type expecting a Number", BuiltinName(), i + 1);
            return 0;
    }
}

namespace {
bool NumberOf(const ScriptValue& v, double* out) {
    switch (v.Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool:
            *out = v.real;
            return true;
        case ValueKind::Int32:
            *out = v.i32;
            return true;
        case ValueKind::Int64:
            *out = static_cast<double>(v.i64);
            return true;
        case ValueKind::String:
        case ValueKind::Object:
            *out = ScriptNumber(&v);
            return true;
        default:
            *out = 0.0;
            return false;
    }
}
}  // namespace

double QZGR(ScriptValue* args, int i) {
    double d;
    if (!NumberOf(args[i], &d)) ReportType("QZGR", args, i);
    return d;
}

double Argument_Number(const ScriptValue* value) {
    double d;
    NumberOf(*value, &d);
    return d;
}

float QZGF(ScriptValue* args, int i) {
    const ScriptValue& v = args[i];
    switch (v.Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool:
            return IsFinite(v.real) ? static_cast<float>(v.real) : 0.0f;
        case ValueKind::Int32:
            return static_cast<float>(v.i32);
        case ValueKind::Int64:
            return static_cast<float>(v.i64);
        default:
            ReportType("QZGF", args, i);
            return 0.0f;
    }
}

const char* QZGS(ScriptValue* args, int i) {
    const ScriptValue& v = args[i];
    if (v.Is(ValueKind::String)) return v.str ? v.str->text : nullptr;
    if (v.Is(ValueKind::Object)) return nullptr;
    Error_Fatal("%s argument %d incorrect type (%d) expecting a String (QZGS)", BuiltinName(), i + 1,
                KindOf(&v));
    return nullptr;
}

intptr_t QZGPointer(ScriptValue* args, int i) {
    const ScriptValue& v = args[i];
    switch (v.Kind()) {
        case ValueKind::Real:
            return static_cast<intptr_t>(Real_TruncToInt64(v.real));
        case ValueKind::Int32:
            return v.i32;
        case ValueKind::Int64:
            return static_cast<intptr_t>(v.i64);
        case ValueKind::Pointer:
            return reinterpret_cast<intptr_t>(v.ptr);
        default:
            Error_Fatal("%s argument %d incorrect type (%d) expecting a Number or Pointer", BuiltinName(),
                        i + 1, KindOf(&v));
            return -1;
    }
}

// Small helpers the standard library's files share: results, arguments and conversions to text.
#pragma once

#include <cstring>
#include <string>

#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable_List.h"

namespace jslib {

constexpr uint32_t kCW = VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
constexpr uint32_t kAll = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;

inline void SetReal(ScriptValue* result, double d) {
    ScriptValue_Release(result);
    ScriptValue_MakeReal(result, d);
}
inline void SetBool(ScriptValue* result, bool b) {
    ScriptValue_Release(result);
    ScriptValue_MakeBool(result, b);
}
inline void SetObject(ScriptValue* result, QzObjectBase* o) {
    ScriptValue_Release(result);
    result->obj = o;
    result->flags = 0;
    result->kindWord = static_cast<uint32_t>(ValueKind::Object);
}
inline ScriptValue ObjectValue(QzObjectBase* o, uint32_t flags = 0) {
    ScriptValue v;
    v.obj = o;
    v.flags = flags;
    v.kindWord = static_cast<uint32_t>(ValueKind::Object);
    return v;
}
inline ScriptValue Unset() {
    ScriptValue v;
    ScriptValue_MakeKind(&v, ValueKind::Unset);
    return v;
}
inline ScriptValue Undefined() {
    ScriptValue v;
    ScriptValue_SetUndefined(&v);
    return v;
}
// Argument i, or undefined when absent.
inline const ScriptValue* Arg(int argc, ScriptValue* args, int i) {
    static ScriptValue undefined = Undefined();
    return i < argc ? &args[i] : &undefined;
}
inline double RealOf(const ScriptValue* v) {
    switch (v->Kind()) {
        case ValueKind::Int32: return v->i32;
        case ValueKind::Int64: return static_cast<double>(v->i64);
        default: return v->real;
    }
}
// ToString of the value into `text`; the conversion's status.
inline int ToText(const ScriptValue* value, std::string* text) {
    ScriptValue s = Undefined();
    const int status = F_JS_ToString(&s, value);
    if (status == JS_DONE) {
        const char* t = ScriptValue_GetText(&s);
        *text = t ? t : "";
    }
    ScriptValue_Release(&s);
    return status;
}
// ToNumber of the value; the conversion's status (the number NaN when it failed).
inline int ToNumber(const ScriptValue* value, double* d) {
    ScriptValue n;
    ScriptValue_MakeReal(&n, 0.0);
    const int status = F_JS_ToNumber(&n, value);
    *d = n.Is(ValueKind::Real) ? n.real : 0.0;
    ScriptValue_Release(&n);
    return status;
}
// Raises the TypeError for a failed conversion, passes a pending one on; true when either.
inline bool Failed(int status, const char* message = "NoMessage") {
    if (status == JS_DONE) return false;
    if (status == JS_FAILED) JS_ThrowTypeError(message);
    return true;
}
// The object's own "[[PrimitiveValue]]", null when it has none.
inline ScriptValue* PrimitiveOf(QzObjectBase* o) {
    return o ? JS_OwnStorage(o, "[[PrimitiveValue]]") : nullptr;
}
inline bool ClassIs(QzObjectBase* o, const char* cls) {
    return o && strcmp(JS_ClassOf(o), cls) == 0;
}

}  // namespace jslib

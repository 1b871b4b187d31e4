// A script value owned by a test: counted copies and the release happen by construction, so
// tables of cases can hold numbers, texts and the other kinds side by side.
#pragma once

#include <cstdint>
#include <string>

#include "Files/Code/Code_Value.h"

namespace testsupport {

// An owned script value.
struct Val {
    ScriptValue v;
    Val() { ScriptValue_SetUndefined(&v); }
    Val(double d) { ScriptValue_MakeReal(&v, d); }         // NOLINT: reals read naturally in tables
    Val(int n) { ScriptValue_MakeReal(&v, n); }            // NOLINT
    Val(const char* s) { ScriptValue_MakeString(&v, s); }  // NOLINT
    Val(const Val& o) {
        ScriptValue_SetUndefined(&v);
        ScriptValue_Assign(&v, &o.v);
    }
    Val& operator=(const Val& o) {
        ScriptValue_Assign(&v, &o.v);
        return *this;
    }
    ~Val() { ScriptValue_Release(&v); }
    static Val Int32(int32_t n) {
        Val r;
        ScriptValue_MakeInt32(&r.v, n);
        return r;
    }
    static Val Int64(int64_t n) {
        Val r;
        ScriptValue_MakeInt64(&r.v, n);
        return r;
    }
    static Val Bool(bool b) {
        Val r;
        ScriptValue_MakeBool(&r.v, b);
        return r;
    }
    static Val Undefined() { return Val(); }
    static Val Of(const ScriptValue* from) {
        Val r;
        ScriptValue_Assign(&r.v, from);
        return r;
    }
    ValueKind kind() const { return v.Kind(); }
    double real() const { return v.real; }
    std::string text() const {
        const char* t = ScriptValue_GetText(&v);
        return t ? t : "";
    }
};

}  // namespace testsupport

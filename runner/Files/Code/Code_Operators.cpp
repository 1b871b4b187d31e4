#include "Files/Code/Code_Operators.h"

#include <cmath>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Platform/MemoryManager.h"

double ComparisonEpsilon = COMPARISON_EPSILON_DEFAULT;

namespace {
enum class Op { Sub, Mul, Div };

const char* OpText(Op op) {
    switch (op) {
        case Op::Sub: return "-=";
        case Op::Mul: return "*=";
        default: return "/=";
    }
}

// Combines `self` (changed in place) with `other` by the kind of `self`.
void Combine(ScriptValue* self, ScriptValue* other, Op op) {
    switch (self->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: {
            double r = ScriptValue_ToReal(other);
            self->real = op == Op::Sub ? self->real - r : op == Op::Mul ? self->real * r : self->real / r;
            break;
        }
        case ValueKind::Int32: {
            int32_t r = ScriptValue_ToInt32(other);
            if (op == Op::Div && r == 0) {
                Error_Fatal("DoDiv :: Divide by zero");
                return;
            }
            self->i32 = op == Op::Sub ? Int32_Sub(self->i32, r) : op == Op::Mul ? Int32_Mul(self->i32, r) : Int32_Div(self->i32, r);
            break;
        }
        case ValueKind::Int64: {
            int64_t r = ScriptValue_ToInt64(other);
            if (op == Op::Div && r == 0) {
                Error_Fatal("DoDiv :: Divide by zero");
                return;
            }
            self->i64 = op == Op::Sub ? Int64_Sub(self->i64, r) : op == Op::Mul ? Int64_Mul(self->i64, r) : Int64_Div(self->i64, r);
            break;
        }
        default: ScriptValue_InvalidOperands(OpText(op), self, other); break;
    }
}

// Runs `fn` on a counted copy of `a` and leaves the copy in `result`.
template <typename Fn>
void OnCopy(ScriptValue* result, const ScriptValue* a, Fn fn) {
    ScriptValue copy;
    ScriptValue_CopyInto(&copy, a);
    fn(&copy);
    ScriptValue_CopyInto(result, &copy);
    ScriptValue_Release(&copy);
}

void AddNumber(ScriptValue* result, const ScriptValue* a, double d) {
    OnCopy(result, a, [d](ScriptValue* v) {
        switch (v->Kind()) {
            case ValueKind::Real:
            case ValueKind::Bool: v->real += d; break;
            case ValueKind::Int32: v->i32 = Int32_Add(v->i32, Real_TruncToInt32(d)); break;
            case ValueKind::Int64: v->i64 = Int64_Add(v->i64, Real_TruncToInt64(d)); break;
            case ValueKind::String: Error_Fatal("unable to add a number to string"); break;
            default: break;
        }
    });
}

void CombineReal(ScriptValue* result, const ScriptValue* a, double d, Op op) {
    ScriptValue r;
    ScriptValue_MakeReal(&r, d);
    OnCopy(result, a, [&r, op](ScriptValue* v) { Combine(v, &r, op); });
}
}  // namespace

ScriptValue* ScriptValue_AddAssign(ScriptValue* self, ScriptValue* other) {
    switch (self->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: self->real += ScriptValue_ToReal(other); break;
        case ValueKind::String: {
            const char* right = other->Is(ValueKind::String) ? ScriptValue_GetText(other) : nullptr;
            char* joined = String_Concat(ScriptValue_GetText(self), right);
            ScriptValue_SetString(self, joined);
            MM_FREE(joined);
            break;
        }
        case ValueKind::Int32: self->i32 = Int32_Add(self->i32, ScriptValue_ToInt32(other)); break;
        case ValueKind::Int64: self->i64 = Int64_Add(self->i64, ScriptValue_ToInt64(other)); break;
        default: ScriptValue_InvalidOperands("+=", self, other); break;
    }
    return self;
}

ScriptValue* ScriptValue_SubAssign(ScriptValue* self, ScriptValue* other) {
    Combine(self, other, Op::Sub);
    return self;
}
ScriptValue* ScriptValue_MulAssign(ScriptValue* self, ScriptValue* other) {
    Combine(self, other, Op::Mul);
    return self;
}
ScriptValue* ScriptValue_DivAssign(ScriptValue* self, ScriptValue* other) {
    Combine(self, other, Op::Div);
    return self;
}

void ScriptValue_Add(ScriptValue* result, const ScriptValue* a, ScriptValue* b) {
    OnCopy(result, a, [b](ScriptValue* v) { ScriptValue_AddAssign(v, b); });
}
void ScriptValue_IntAdd(ScriptValue* result, int32_t n, ScriptValue* b) {
    ScriptValue_MakeReal(result, n);
    ScriptValue_AddAssign(result, b);
}
void ScriptValue_RealAdd(ScriptValue* result, double d, ScriptValue* b) {
    ScriptValue_MakeReal(result, d);
    ScriptValue_AddAssign(result, b);
}
void ScriptValue_AddInt(ScriptValue* result, const ScriptValue* a, int32_t n) { AddNumber(result, a, n); }
void ScriptValue_AddReal(ScriptValue* result, const ScriptValue* a, double d) { AddNumber(result, a, d); }
void ScriptValue_AddFloat(ScriptValue* result, const ScriptValue* a, float f) { AddNumber(result, a, f); }

void ScriptValue_Sub(ScriptValue* result, const ScriptValue* a, ScriptValue* b) {
    OnCopy(result, a, [b](ScriptValue* v) { Combine(v, b, Op::Sub); });
}
void ScriptValue_SubInt(ScriptValue* result, const ScriptValue* a, int32_t n) { CombineReal(result, a, n, Op::Sub); }
void ScriptValue_SubReal(ScriptValue* result, const ScriptValue* a, double d) { CombineReal(result, a, d, Op::Sub); }
void ScriptValue_Mul(ScriptValue* result, const ScriptValue* a, ScriptValue* b) {
    OnCopy(result, a, [b](ScriptValue* v) { Combine(v, b, Op::Mul); });
}
void ScriptValue_MulInt(ScriptValue* result, const ScriptValue* a, int32_t n) { CombineReal(result, a, n, Op::Mul); }
void ScriptValue_MulReal(ScriptValue* result, const ScriptValue* a, double d) { CombineReal(result, a, d, Op::Mul); }
void ScriptValue_Div(ScriptValue* result, const ScriptValue* a, ScriptValue* b) {
    OnCopy(result, a, [b](ScriptValue* v) { Combine(v, b, Op::Div); });
}
void ScriptValue_DivReal(ScriptValue* result, const ScriptValue* a, double d) { CombineReal(result, a, d, Op::Div); }

void ScriptValue_IntSub(ScriptValue* result, int32_t n, ScriptValue* b) {
    ScriptValue_MakeReal(result, n - ScriptValue_ToReal(b));
}
void ScriptValue_RealSub(ScriptValue* result, double d, ScriptValue* b) {
    ScriptValue_MakeReal(result, d - ScriptValue_ToReal(b));
}
void ScriptValue_IntMul(ScriptValue* result, int32_t n, ScriptValue* b) {
    ScriptValue_MakeReal(result, n * ScriptValue_ToReal(b));
}
void ScriptValue_RealDiv(ScriptValue* result, double d, ScriptValue* b) {
    ScriptValue_MakeReal(result, d / ScriptValue_ToReal(b));
}

namespace {
void Step(ScriptValue* self, ScriptValue* result, int delta) {
    ScriptValue_CopyInto(result, self);
    switch (self->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: self->real += delta; break;
        case ValueKind::Int32: self->i32 = Int32_Add(self->i32, delta); break;
        case ValueKind::Int64: self->i64 = Int64_Add(self->i64, delta); break;
        default: ScriptValue_InvalidOperands(delta > 0 ? "++" : "--", self, self); break;
    }
}

int Order(int64_t a, int64_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

bool IsRealLike(ValueKind k) { return k == ValueKind::Real || k == ValueKind::Bool; }
}  // namespace

void ScriptValue_PostIncrement(ScriptValue* self, ScriptValue* result) { Step(self, result, 1); }
void ScriptValue_PostDecrement(ScriptValue* self, ScriptValue* result) { Step(self, result, -1); }

int32_t ScriptValue_Compare(const ScriptValue* a, const ScriptValue* b, double epsilon) {
    ValueKind ka = a->Kind(), kb = b->Kind();
    if (IsRealLike(ka) && IsRealLike(kb)) {
        double d = a->real - b->real;
        if (std::fabs(d) <= epsilon) return 0;
        return d < 0 ? -1 : 1;
    }
    if ((ka == ValueKind::Int32 && kb == ValueKind::Real) || (ka == ValueKind::Real && kb == ValueKind::Int32)) {
        float fa = ka == ValueKind::Int32 ? static_cast<float>(a->i32) : static_cast<float>(a->real);
        float fb = kb == ValueKind::Int32 ? static_cast<float>(b->i32) : static_cast<float>(b->real);
        float d = fa - fb;
        if (epsilon >= std::fabs(d)) return 0;
        return d < 0 ? -1 : 1;
    }
    bool intA = ka == ValueKind::Int32 || ka == ValueKind::Int64;
    bool intB = kb == ValueKind::Int32 || kb == ValueKind::Int64;
    if (intA && intB) {
        int64_t va = ka == ValueKind::Int32 ? a->i32 : a->i64;
        int64_t vb = kb == ValueKind::Int32 ? b->i32 : b->i64;
        return Order(va, vb);
    }
    if ((ka == ValueKind::Int64 && IsRealLike(kb)) || (IsRealLike(ka) && kb == ValueKind::Int64)) {
        int64_t va = ka == ValueKind::Int64 ? a->i64 : Real_TruncToInt64(a->real);
        int64_t vb = kb == ValueKind::Int64 ? b->i64 : Real_TruncToInt64(b->real);
        return Order(va, vb);
    }
    if ((ka == ValueKind::Int32 && kb == ValueKind::Bool) || (ka == ValueKind::Bool && kb == ValueKind::Int32)) {
        int32_t va = ka == ValueKind::Int32 ? a->i32 : Real_TruncToInt32(a->real);
        int32_t vb = kb == ValueKind::Int32 ? b->i32 : Real_TruncToInt32(b->real);
        return Order(va, vb);
    }
    if (ka == ValueKind::Undefined && kb == ValueKind::Undefined) return 0;
    if (ka == ValueKind::String && kb == ValueKind::String) {
        if (!a->str || !b->str) return 1;
        const char* ta = a->str->text ? a->str->text : "";
        const char* tb = b->str->text ? b->str->text : "";
        int c = strcmp(ta, tb);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (ka == ValueKind::Pointer && kb == ValueKind::Pointer) {
        uintptr_t pa = reinterpret_cast<uintptr_t>(a->ptr), pb = reinterpret_cast<uintptr_t>(b->ptr);
        return pa < pb ? -1 : (pa > pb ? 1 : 0);
    }
    return ka == ValueKind::Real ? -1 : 1;
}

void ScriptValue_InvalidOperands(const char* op, ScriptValue* lhs, ScriptValue* rhs) {
    std::string left = ScriptValue_TextForm(lhs);
    std::string right = ScriptValue_TextForm(rhs);
    Error_Fatal("invalid type for %s lhs=%s (type=%d), rhs=%s (type=%d)", op, left.c_str(),
                static_cast<int>(lhs->Kind()), right.c_str(), static_cast<int>(rhs->Kind()));
}

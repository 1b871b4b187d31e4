#include "kit/Kit_Value.h"

#include "Files/Code/Code_Operators.h"

namespace wq {

Value Value::Bool(bool b) {
    Value v;
    ScriptValue_MakeBool(&v.v_, b);
    return v;
}
Value Value::Int32(int32_t n) {
    Value v;
    ScriptValue_MakeInt32(&v.v_, n);
    return v;
}
Value Value::Int64(int64_t n) {
    Value v;
    ScriptValue_MakeInt64(&v.v_, n);
    return v;
}
Value Value::CopyOf(const ScriptValue* source) {
    Value v;
    ScriptValue_CopyInto(&v.v_, source);
    return v;
}
Value Value::Adopt(ScriptValue* source) {
    Value v;
    v.v_ = *source;
    if (v.v_.Is(ValueKind::Array) && v.v_.arr && v.v_.arr->owner == source) v.v_.arr->owner = &v.v_;
    ScriptValue_SetUndefined(source);
    return v;
}

void Value::MoveTo(ScriptValue* destination) {
    *destination = v_;
    if (v_.Is(ValueKind::Array) && v_.arr && v_.arr->owner == &v_) v_.arr->owner = destination;
    ScriptValue_SetUndefined(&v_);
}

const char* Value::Text() const {
    return ScriptValue_GetText(&v_);
}

Value Value::At(int32_t index) const {
    const ScriptValue* element = ScriptValue_ElementAt(&v_, index);
    return element ? CopyOf(element) : Value();
}

void Value::Set(int32_t index, const Value& element) {
    ScriptValue_SetIndexed(&v_, &element.v_, index);
}

Value Value::operator++(int) {
    Value old;
    ScriptValue_PostIncrement(&v_, &old.v_);
    return old;
}
Value Value::operator--(int) {
    Value old;
    ScriptValue_PostDecrement(&v_, &old.v_);
    return old;
}
Value& Value::operator++() {
    (*this)++;
    return *this;
}
Value& Value::operator--() {
    (*this)--;
    return *this;
}

// Each operator fills a fresh result through the routine named beside its declaration.
namespace {
template <typename Routine>
Value Fill(Routine routine) {
    Value result;
    routine(result.Raw());
    return result;
}
}  // namespace

Value operator+(const Value& a, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_Add(r, a.Raw(), b.Raw()); });
}
Value operator+(const Value& a, int n) {
    return Fill([&](ScriptValue* r) { ScriptValue_AddInt(r, a.Raw(), n); });
}
Value operator+(const Value& a, double d) {
    return Fill([&](ScriptValue* r) { ScriptValue_AddReal(r, a.Raw(), d); });
}
Value operator+(const Value& a, float f) {
    return Fill([&](ScriptValue* r) { ScriptValue_AddFloat(r, a.Raw(), f); });
}
Value operator+(int n, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_IntAdd(r, n, b.Raw()); });
}
Value operator+(double d, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_RealAdd(r, d, b.Raw()); });
}
Value operator+(const char* text, const Value& b) {
    return Value(text) + b;
}
Value operator-(const Value& a, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_Sub(r, a.Raw(), b.Raw()); });
}
Value operator-(const Value& a, int n) {
    return Fill([&](ScriptValue* r) { ScriptValue_SubInt(r, a.Raw(), n); });
}
Value operator-(const Value& a, double d) {
    return Fill([&](ScriptValue* r) { ScriptValue_SubReal(r, a.Raw(), d); });
}
Value operator-(int n, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_IntSub(r, n, b.Raw()); });
}
Value operator-(double d, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_RealSub(r, d, b.Raw()); });
}
Value operator*(const Value& a, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_Mul(r, a.Raw(), b.Raw()); });
}
Value operator*(const Value& a, int n) {
    return Fill([&](ScriptValue* r) { ScriptValue_MulInt(r, a.Raw(), n); });
}
Value operator*(const Value& a, double d) {
    return Fill([&](ScriptValue* r) { ScriptValue_MulReal(r, a.Raw(), d); });
}
Value operator*(int n, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_IntMul(r, n, b.Raw()); });
}
Value operator*(double d, const Value& b) {
    return Value(d) * b;
}
Value operator/(const Value& a, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_Div(r, a.Raw(), b.Raw()); });
}
Value operator/(const Value& a, double d) {
    return Fill([&](ScriptValue* r) { ScriptValue_DivReal(r, a.Raw(), d); });
}
Value operator/(const Value& a, int n) {
    return a / static_cast<double>(n);
}
Value operator/(double d, const Value& b) {
    return Fill([&](ScriptValue* r) { ScriptValue_RealDiv(r, d, b.Raw()); });
}
Value operator/(int n, const Value& b) {
    return static_cast<double>(n) / b;
}

}  // namespace wq

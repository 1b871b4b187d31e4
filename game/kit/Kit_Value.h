// wq::Value: the compiled game's local value, a ScriptValue that releases itself.
//
// Copies are counted copies (a string or array gains one reference), destruction releases (the
// last reference frees the string or array), moves hand the payload over without touching any
// count. Arithmetic goes through the runtime's operator routines, so kinds, errors and string
// joins behave exactly as the runtime's; comparisons go only through ScriptValue_Compare with
// the game's epsilon (see Kit_Compare.h): Value has no ==, <, > of its own.
//
//   Value n = 3;                    // real 3
//   Value t = "Icon: ";             // a new string
//   Value u = t + Call(...);        // ScriptValue_Add: the texts joined
//   n += 1;  n++;                   // ScriptValue_AddAssign, ScriptValue_PostIncrement
//   if (n.Truth()) ...              // greater than 0.5
//   int32_t frame = n.Int();        // truncated toward zero (ScriptValue_ToInt32)
//
// Arithmetic: the literal spelling chooses the routine. The compiled code picked the routine by
// the operands' static types, so `v + 1` and `v + Value(1)` (or a variable holding 1) are
// different routines with different rules. v and w are Values (a variable reference converts to
// a Value first); n an int, d a double, f a float literal; "kind" is the value's kind (real,
// string, int32 ...). An int or double operand never changes v.
//
//   spelling         routine (ScriptValue_...)  what differs
//   v + w            Add                    v's kind decides: a text joins a text and stays as it
//                                           is with any other w ("a" + Value(1) is "a"); a real or
//                                           bool adds w as a real; an integer adds w truncated;
//                                           undefined and other kinds report "invalid type for +="
//   v + n            AddInt                 number form: a real or bool adds n, an integer adds n
//   v + d            AddReal                (d truncated), the kind stays; a text stays and reports
//   v + f            AddFloat               "unable to add a number to string"; undefined and other
//                                           kinds stay as they are, silently. f is widened, so
//                                           0.1 + 0.1f is 0.2000000014901161, not 0.2
//   n + v, d + v     IntAdd, RealAdd        always a real: the number plus v as a real (a text
//                                           converts: 1 + "3" is 4; an integer v gives a real)
//   "text" + v       Add on a new string    joins a text; any other v adds nothing ("n = " + 3 is
//                                           "n = "): convert first with the built-in string
//   v - w            Sub                    v's kind decides: a real or bool subtracts w as a real,
//   v - n, v - d     SubInt, SubReal        an integer subtracts w truncated and stays an integer;
//                                           other kinds report "invalid type for -=" and stay
//   n - v, d - v     IntSub, RealSub        always a real: the number minus v as a real
//   v * w            Mul                    as v - w ("invalid type for *=")
//   v * n, v * d     MulInt, MulReal        as v - n: Int32(3) * 2.5 is Int32(6)
//   n * v            IntMul                 always a real: 2 * Int32(3) is the real 6
//   d * v            Mul on Value(d)        a real times v as a real (no routine of its own)
//   v / w            Div                    v's kind decides: integers divide as integers
//   v / d, v / n     DivReal (both)         (Int32(7) / 2 is Int32(3)), by zero they report "DoDiv
//                                           :: Divide by zero" and stay; reals divide as reals
//   d / v, n / v     RealDiv (both)         always a real: 7 / Int32(2) is 3.5
//   v += w           AddAssign              in place, by the rules of v + w. A number argument
//   v -= w, v *= w   SubAssign, MulAssign   becomes a Value first, so `v += 1` follows v + w, not
//   v /= w           DivAssign              v + n: on a text it adds nothing and reports nothing
//   v++, ++v         PostIncrement          in place by one, the kind kept; v++ answers the old
//   v--, --v         PostDecrement          value; other kinds report "invalid type for ++" ("--")
//
// Other integer types (long, unsigned, int64_t) are ambiguous here and do not compile: cast to int
// or double as the compiled code did. A bool or char operand promotes to int (the number form).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Operators.h"
#include "Files/Code/Code_Value.h"

namespace wq {

// The one index the runtime's array routines take for element [row, column]. Game code writes the
// row and column (At, Set, Of); only the kit composes the index.
constexpr int32_t ArrayIndex(int32_t row, int32_t column) {
    return row * ARRAY_ROW_STRIDE + column;
}

class Value {
public:
    // Undefined, as every local of a compiled routine starts.
    Value() { ScriptValue_SetUndefined(&v_); }
    // Numbers in game code are reals.
    Value(double d) { ScriptValue_MakeReal(&v_, d); }
    Value(int n) { ScriptValue_MakeReal(&v_, n); }
    // A new string holding a copy of the text.
    Value(const char* text) { ScriptValue_MakeString(&v_, text); }

    static Value Bool(bool b);
    static Value Int32(int32_t n);
    static Value Int64(int64_t n);
    // A counted copy of a runtime value (a variable cell, an argument).
    static Value CopyOf(const ScriptValue* source);
    // Takes over a value that the caller no longer releases (a result filled by a runtime call).
    static Value Adopt(ScriptValue* source);

    Value(const Value& other) { ScriptValue_CopyInto(&v_, &other.v_); }
    Value(Value&& other) noexcept { TakeFrom(other); }
    Value& operator=(const Value& other) {
        ScriptValue_Assign(&v_, &other.v_);
        return *this;
    }
    Value& operator=(Value&& other) noexcept {
        if (this != &other) {
            ScriptValue_Release(&v_);
            TakeFrom(other);
        }
        return *this;
    }
    ~Value() {
        if (v_.NeedsRelease()) ScriptValue_Free(&v_);
    }

    // ---- Conversions, with the runtime's own errors ----
    double Real() const { return ScriptValue_ToReal(&v_); }
    // Truncated toward zero; undefined gives 0.
    int32_t Int() const { return ScriptValue_ToInt32(&v_); }
    int64_t Int64() const { return ScriptValue_ToInt64(&v_); }
    // A condition: true when the value as a real is greater than 0.5.
    bool Truth() const { return Real() > 0.5; }
    // The text of a string value (null for other kinds and for a string without a record).
    const char* Text() const;

    ValueKind Kind() const { return v_.Kind(); }
    bool Is(ValueKind kind) const { return v_.Is(kind); }

    // ---- Arrays held by this value ----
    // Element `index` (row * 32000 + column); outside the array a fatal error, after which (when
    // errors are suppressed) the result is undefined.
    Value At(int32_t index) const;
    Value At(int32_t row, int32_t column) const { return At(ArrayIndex(row, column)); }
    // Stores a counted copy at `index`, growing the array; a shared array is copied first.
    void Set(int32_t index, const Value& element);
    void Set(int32_t row, int32_t column, const Value& element) { Set(ArrayIndex(row, column), element); }

    // ---- Compound assignment and increments, in place ----
    Value& operator+=(const Value& rhs) {
        ScriptValue_AddAssign(&v_, &rhs.v_);
        return *this;
    }
    Value& operator-=(const Value& rhs) {
        ScriptValue_SubAssign(&v_, &rhs.v_);
        return *this;
    }
    Value& operator*=(const Value& rhs) {
        ScriptValue_MulAssign(&v_, &rhs.v_);
        return *this;
    }
    Value& operator/=(const Value& rhs) {
        ScriptValue_DivAssign(&v_, &rhs.v_);
        return *this;
    }
    // v++ and v--: the old value is returned, this one changes by one.
    Value operator++(int);
    Value operator--(int);
    Value& operator++();
    Value& operator--();

    // ---- The runtime value underneath ----
    ScriptValue* Raw() const { return &v_; }
    // Hands the payload to `destination`, a raw value that holds nothing; this one becomes
    // undefined.
    void MoveTo(ScriptValue* destination);

private:
    void TakeFrom(Value& other) {
        v_ = other.v_;
        // An array remembers the value that owns it: the owner has moved.
        if (v_.Is(ValueKind::Array) && v_.arr && v_.arr->owner == &other.v_) v_.arr->owner = &v_;
        ScriptValue_SetUndefined(&other.v_);
    }

    // Mutable: the runtime's conversions may change a value they read (an empty array read as a
    // number gains its element 0).
    mutable ScriptValue v_;
};

// ---- Arithmetic through the runtime's operator routines (the table at the top) ----
Value operator+(const Value& a, const Value& b);  // ScriptValue_Add (joins strings)
Value operator+(const Value& a, int n);           // ScriptValue_AddInt
Value operator+(const Value& a, double d);        // ScriptValue_AddReal
Value operator+(const Value& a, float f);         // ScriptValue_AddFloat
Value operator+(int n, const Value& b);           // ScriptValue_IntAdd
Value operator+(double d, const Value& b);        // ScriptValue_RealAdd
Value operator+(const char* text, const Value& b);
Value operator-(const Value& a, const Value& b);  // ScriptValue_Sub
Value operator-(const Value& a, int n);           // ScriptValue_SubInt
Value operator-(const Value& a, double d);        // ScriptValue_SubReal
Value operator-(int n, const Value& b);           // ScriptValue_IntSub
Value operator-(double d, const Value& b);        // ScriptValue_RealSub
Value operator*(const Value& a, const Value& b);  // ScriptValue_Mul
Value operator*(const Value& a, int n);           // ScriptValue_MulInt
Value operator*(const Value& a, double d);        // ScriptValue_MulReal
Value operator*(int n, const Value& b);           // ScriptValue_IntMul
Value operator*(double d, const Value& b);        // real d times the value as a real
Value operator/(const Value& a, const Value& b);  // ScriptValue_Div
Value operator/(const Value& a, double d);        // ScriptValue_DivReal
Value operator/(const Value& a, int n);           // ScriptValue_DivReal
Value operator/(double d, const Value& b);        // ScriptValue_RealDiv
Value operator/(int n, const Value& b);           // ScriptValue_RealDiv

}  // namespace wq

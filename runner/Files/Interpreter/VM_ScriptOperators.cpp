// The operators' script-object forms: the operands are taken as values and converted as scripts
// convert them (ToPrimitive, ToNumber, ToInt32, ToBoolean, ToString), comparisons go through the
// abstract equality and relational comparison, and what cannot be done raises a ReferenceError
// or TypeError that a try block of the running code can catch.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "Files/Interpreter/VM_Internal.h"
#include "Files/ScriptObject/ScriptObject.h"

namespace {

// Set kinds of the script-object comparisons.
enum : int32_t {
    K_LESS = 7,
    K_GREATER = 8,
    K_LESS_EQUAL = 9,
    K_GREATER_EQUAL = 10,
    K_IN = 11,
    K_EQUAL = 12,
    K_NOT_EQUAL = 13,
    K_STRICT_EQUAL = 14,
    K_STRICT_NOT_EQUAL = 15,
};

// ToPrimitive's hint for an addition: none (a string for Date objects, else a number).
constexpr int kNoHint = static_cast<int>(ValueKind::Undefined);

bool IsUnset(const ScriptValue& v) {
    return v.Is(ValueKind::Unset);
}

// Each conversion answers false after raising: a TypeError with `message` when the conversion
// failed, nothing more when a called script left an exception pending.
bool Fail(int status, const char* message) {
    if (status == JS_FAILED) JS_ThrowTypeError(message);
    return false;
}

bool ToNumber(const ScriptValue& v, double* out, const char* message) {
    ScriptValue n;
    ScriptValue_SetUndefined(&n);
    const int status = F_JS_ToNumber(&n, &v);
    if (status != JS_DONE) {
        ScriptValue_Release(&n);
        return Fail(status, message);
    }
    // Kinds outside the language leave the result as it was.
    *out = n.Is(ValueKind::Real) ? n.real : std::numeric_limits<double>::quiet_NaN();
    ScriptValue_Release(&n);
    return true;
}

bool ToInt32(const ScriptValue& v, int32_t* out, const char* message) {
    ScriptValue n;
    ScriptValue_MakeReal(&n, 0.0);
    const int status = JS_ToInt32(&n, &v);
    if (status != JS_DONE) {
        ScriptValue_Release(&n);
        return Fail(status, message);
    }
    *out = n.Is(ValueKind::Real) ? static_cast<int32_t>(n.real) : 0;
    ScriptValue_Release(&n);
    return true;
}

bool ToPrimitive(const ScriptValue& v, ScriptValue* out, const char* message) {
    const int status = F_JS_ToPrimitive(out, &v, kNoHint);
    return status == JS_DONE || Fail(status, message);
}

std::string TextOf(const ScriptValue& v) {
    ScriptValue s;
    ScriptValue_SetUndefined(&s);
    F_JS_ToString(&s, &v);  // of a primitive: never fails
    const char* t = s.Is(ValueKind::String) ? ScriptValue_GetText(&s) : nullptr;
    std::string text = t ? t : "";
    ScriptValue_Release(&s);
    return text;
}

struct AddTexts {
    const char* before;
    const char* after;
    const char* numberLeft;
    const char* numberRight;
};
constexpr AddTexts kAdd[2] = {
    {"could not find variable before '+' operator", "could not find variable after '+' operator",
     "Could not convert left-hand-side of add operator to a number",
     "Could not convert right-hand-side of add operator to a number"},
    {"could not find variable before '+'", "could not find variable after '+'",
     "Could not convert left-hand-side of add operator to a number # 2",
     "Could not convert right-hand-side of add operator to a number # 2"},
};

// + : a concatenation when either primitive is a string, else a sum.
void Add(int32_t mode, const ScriptValue& l, const ScriptValue& r, ScriptValue* result) {
    const AddTexts& t = kAdd[mode == 2 ? 1 : 0];
    if (IsUnset(l)) return JS_ThrowReferenceError(t.before);
    if (IsUnset(r)) return JS_ThrowReferenceError(t.after);
    ScriptValue pl, pr;
    ScriptValue_SetUndefined(&pl);
    ScriptValue_SetUndefined(&pr);
    if (ToPrimitive(l, &pl, "Could not convert left-hand-side of add operator to a primitive") &&
        ToPrimitive(r, &pr, "Could not convert right-hand-side of add operator to a primitive")) {
        if (pl.Is(ValueKind::String) || pr.Is(ValueKind::String)) {
            ScriptValue_MakeString(result, (TextOf(pl) + TextOf(pr)).c_str());
        } else {
            double a, b;
            if (ToNumber(pl, &a, t.numberLeft) && ToNumber(pr, &b, t.numberRight)) ScriptValue_MakeReal(result, a + b);
        }
    }
    ScriptValue_Release(&pl);
    ScriptValue_Release(&pr);
}

struct ArithmeticTexts {
    uint8_t op;
    const char* before;
    const char* after;
    const char* numberLeft;
    const char* numberRight;
};
constexpr ArithmeticTexts kArithmetic[] = {
    {OP_SUB, "could not find variable before '-'", "could not find variable after '-'",
     "Could not convert left-hand-side of subtraction operator to a number",
     "Could not convert right-hand-side of subtraction operator to a number"},
    {OP_MUL, "could not find lhs variable on multiply", "could not find lhs variable on multiply",
     "Could not convert left-hand-side of '*' operator to a number",
     "Could not convert right-hand-side of '*' operator to a number"},
    {OP_DIV, "could not find lhs variable on div", "could not find lhs variable on div",
     "Could not convert left-hand-side of '/' operator to a number",
     "Could not convert right-hand-side of '/' operator to a number"},
    {OP_MOD, "could not find lhs variable on mod", "could not find lhs variable on mod",
     "Could not convert left-hand-side of '%' operator to a number",
     "Could not convert right-hand-side of '%' operator to a number"},
    {OP_AND, "could not find variable before '&'", "could not find variable after '&'",
     "DoAnd - could not convert lhs expr to a number", "DoAnd - could not convert rhs expr to a number"},
    {OP_OR, "could not find variable before '|'", "could not find variable after '|'",
     "DoOr - could not convert lhs expr to a number", "DoOr - could not convert rhs expr to a number"},
    {OP_XOR, "could not find variable before '^'", "could not find variable after '^'",
     "DoXor - could not convert lhs expr to a number", "DoXor - could not convert rhs expr to a number"},
    {OP_SHL, "could not find variable before '<<'", "could not find variable after '<<'",
     "DoShl - could not convert lhs expr to a number", "DoShl - could not convert rhs expr to a number"},
    {OP_SHR, "could not find variable before '>>'", "could not find variable after '>>'",
     "DoShr - could not convert lhs expr to a number", "DoShr - could not convert rhs expr to a number"},
};

// -, *, / and % on numbers; &, |, ^, << and >> on 32-bit integers. The result is a real.
void Arithmetic(uint8_t op, const ScriptValue& l, const ScriptValue& r, ScriptValue* result) {
    const ArithmeticTexts* t = &kArithmetic[0];
    for (const ArithmeticTexts& row : kArithmetic)
        if (row.op == op) t = &row;
    if (IsUnset(l)) return JS_ThrowReferenceError(t->before);
    if (IsUnset(r)) return JS_ThrowReferenceError(t->after);
    if (op == OP_SUB || op == OP_MUL || op == OP_DIV || op == OP_MOD) {
        double a, b;
        if (!ToNumber(l, &a, t->numberLeft) || !ToNumber(r, &b, t->numberRight)) return;
        const double d = op == OP_SUB ? a - b : op == OP_MUL ? a * b : op == OP_DIV ? a / b : std::fmod(a, b);
        ScriptValue_MakeReal(result, d);
        return;
    }
    int32_t a, b;
    if (!ToInt32(l, &a, t->numberLeft) || !ToInt32(r, &b, t->numberRight)) return;
    const uint32_t count = static_cast<uint32_t>(b) & 31;
    int32_t n;
    switch (op) {
        case OP_AND: n = a & b; break;
        case OP_OR: n = a | b; break;
        case OP_XOR: n = a ^ b; break;
        case OP_SHL: n = static_cast<int32_t>(static_cast<uint32_t>(a) << count); break;
        default: n = a >> count; break;
    }
    ScriptValue_MakeReal(result, n);
}

// neg, not and conv: a real value in `result`, or the boolean in `flag`.
void Unary(uint8_t op, int32_t mode, const ScriptValue& v, ScriptValue* result, int32_t* flag) {
    if (op == OP_NEG) {
        if (IsUnset(v))
            return JS_ThrowReferenceError(mode == 2 ? "could not find lhs variable in unary - #2"
                                                    : "could not find lhs variable in unary-");
        double d;
        if (ToNumber(v, &d, "Unary - could not convert expr to a number")) ScriptValue_MakeReal(result, -d);
        return;
    }
    if (op == OP_NOT && mode == 1) {
        if (IsUnset(v)) return JS_ThrowReferenceError("could not find lhs variable in logical not");
        *flag = JS_ToBoolean(&v) ? 0 : 1;
        return;
    }
    if (op == OP_NOT) {
        if (IsUnset(v)) return JS_ThrowReferenceError("could not find lhs variable in binary not");
        int32_t n;
        if (ToInt32(v, &n, "Unary ~ could not convert expr to a number")) ScriptValue_MakeReal(result, ~n);
        return;
    }
    // conv
    if (IsUnset(v)) return JS_ThrowReferenceError("could not find lhs variable on conv");
    if (mode == 1) {
        *flag = JS_ToBoolean(&v) ? 1 : 0;
        return;
    }
    double d;
    if (ToNumber(v, &d, "DoConv - could not convert expr to a number")) ScriptValue_MakeReal(result, d);
}

// `in`: whether the right operand (an object) has a property named by the left one's text.
void In(const ScriptValue& l, const ScriptValue& r, int32_t* flag) {
    if (IsUnset(l)) return JS_ThrowReferenceError("could not find variable before 'in'");
    if (IsUnset(r)) return JS_ThrowReferenceError("could not find variable after 'in'");
    QzObjectBase* object = JS_ObjectOf(&r);
    if (!object) return JS_ThrowTypeError("right-hand side of in operator must be an object");
    ScriptValue name;
    ScriptValue_SetUndefined(&name);
    const int status = F_JS_ToString(&name, &l);
    if (status != JS_DONE || !name.Is(ValueKind::String)) {
        ScriptValue_Release(&name);
        if (status != JS_PENDING) JS_ThrowTypeError("could not convert left-hand side of in operator to a string");
        return;
    }
    const char* text = ScriptValue_GetText(&name);
    ScriptValue found;
    ScriptValue_MakeKind(&found, ValueKind::Unset);
    JS_Object_GetProperty(object, &found, text ? text : "");
    *flag = found.Is(ValueKind::Unset) ? 0 : 1;
    ScriptValue_Release(&found);
    ScriptValue_Release(&name);
}

// The comparisons of set kinds 7 to 15; `flag` is left alone after an exception.
void Compare(int32_t kind, const ScriptValue& l, const ScriptValue& r, int32_t* flag) {
    if (kind == K_IN) return In(l, r, flag);
    if (kind >= K_LESS && kind <= K_GREATER_EQUAL) {
        if (IsUnset(l) || IsUnset(r)) return JS_ThrowReferenceError("could not find lhs variable on assignment");
        // a < b and a >= b ask whether l < r (l converted first); a > b and a <= b whether r < l.
        const bool leftLess = kind == K_LESS || kind == K_GREATER_EQUAL;
        ScriptValue answer;
        ScriptValue_MakeReal(&answer, 0.0);
        const int status = leftLess ? JS_AbstractRelationalComparison(&answer, &l, &r, true)
                                    : JS_AbstractRelationalComparison(&answer, &r, &l, false);
        if (status != JS_DONE) return;
        if (!answer.Is(ValueKind::Real)) {
            *flag = 0;  // NaN on either side: every ordering is false
            return;
        }
        const bool less = answer.real != 0.0;
        *flag = (kind == K_LESS || kind == K_GREATER) ? less : !less;
        return;
    }
    if (kind == K_EQUAL || kind == K_NOT_EQUAL) {
        if (IsUnset(l)) return JS_ThrowReferenceError("could not find variable before comparison");
        if (IsUnset(r)) return JS_ThrowReferenceError("could not find variable after comparison");
        ScriptValue answer;
        ScriptValue_MakeReal(&answer, 0.0);
        if (JS_AbstractEquality(&answer, &l, &r) != JS_DONE) return;
        const bool equal = answer.real != 0.0;
        *flag = kind == K_EQUAL ? equal : !equal;
        return;
    }
    if (IsUnset(l)) return JS_ThrowReferenceError("could not find variable before '==='/'!=='");
    if (IsUnset(r)) return JS_ThrowReferenceError("could not find variable after '==='/'!=='");
    const bool same = JS_StrictEquality(&l, &r);
    *flag = kind == K_STRICT_EQUAL ? same : !same;
}

}  // namespace

bool VM_IsScriptOperatorForm(uint8_t op, int32_t mode) {
    switch (op) {
        case OP_ADD:
        case OP_NEG:
        case OP_NOT:
        case OP_CONV: return mode == 1 || mode == 2;
        case OP_SUB:
        case OP_MUL:
        case OP_DIV:
        case OP_MOD:
        case OP_AND:
        case OP_OR:
        case OP_XOR:
        case OP_SHL:
        case OP_SHR: return mode == 1;
        case OP_SET: return mode >= K_LESS && mode <= K_STRICT_NOT_EQUAL;
        default: return false;
    }
}

bool VM_ScriptOperatorGivesValue(uint8_t op, int32_t mode) {
    if (op == OP_SET) return false;
    if (op == OP_NOT || op == OP_CONV) return mode == 2;
    return true;
}

uint8_t* VM_DoScriptOperator(VMExec* c, const VMInstr* in, uint8_t* sp) {
    const uint8_t op = static_cast<uint8_t>(in->word >> 24);
    const int32_t mode = static_cast<int32_t>((in->word >> 8) & 0xF);
    const bool unary = op == OP_NEG || op == OP_NOT || op == OP_CONV;
    // The right operand is on top, the left one below it.
    ScriptValue right, left;
    ScriptValue_SetUndefined(&left);
    uint8_t* p = VM_PopTyped(in->t1, sp, &right);
    if (!unary) p = VM_PopTyped(in->t2, p, &left);

    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    int32_t flag = 0;
    if (unary)
        Unary(op, mode, right, &result, &flag);
    else if (op == OP_SET)
        Compare(mode, left, right, &flag);
    else if (op == OP_ADD)
        Add(mode, left, right, &result);
    else
        Arithmetic(op, left, right, &result);
    ScriptValue_Release(&right);
    ScriptValue_Release(&left);

    // After an exception the entry is still pushed (undefined, or false), so that the stack
    // keeps its shape whether the run stops or a handler takes over.
    if (VM_ScriptOperatorGivesValue(op, mode)) {
        p = Room(c, p, 16) - 16;
        *CellValue(p) = result;
    } else {
        ScriptValue_Release(&result);
        p = Room(c, p, 8) - 8;
        SetCellI32(p, flag);
    }
    return p;
}

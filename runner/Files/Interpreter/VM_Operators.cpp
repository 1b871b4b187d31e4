// The operators of the bytecode on typed stack entries: arithmetic and bitwise operators, neg,
// not, the comparisons of set, and conv; and taking an entry off the stack as a value.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/ScriptObject/ScriptObject.h"

namespace {

enum Class : uint8_t { C_DOUBLE, C_FLOAT, C_INT, C_LONG, C_BOOL, C_STRING, C_UNDEFINED, C_BAD };

struct Operand {
    Class cls = C_BAD;
    bool var = false;
    ValueKind kind = ValueKind::Real;
    double d = 0;
    int32_t i = 0;
    int64_t l = 0;
    ScriptString* s = nullptr;
};

Operand Read(int32_t type, uint8_t* p) {
    Operand o;
    switch (type) {
        case VM_DOUBLE: o.cls = C_DOUBLE; o.d = CellF64(p); break;
        case VM_FLOAT: o.cls = C_FLOAT; o.d = CellF32(p); break;
        case VM_INT: o.cls = C_INT; o.i = CellI32(p); break;
        case VM_LONG: o.cls = C_LONG; o.l = CellI64(p); break;
        case VM_BOOL: o.cls = C_BOOL; o.i = CellI32(p); break;
        case VM_STRING:
        case VM_DEBUG_STRING: o.cls = C_STRING; o.s = CellString(p); break;
        case VM_VAR: {
            const ScriptValue* v = CellValue(p);
            o.var = true;
            o.kind = v->Kind();
            switch (o.kind) {
                case ValueKind::Real:
                case ValueKind::Bool: o.cls = C_DOUBLE; o.d = v->real; break;
                case ValueKind::Int32: o.cls = C_INT; o.i = v->i32; break;
                case ValueKind::Int64: o.cls = C_LONG; o.l = v->i64; break;
                case ValueKind::String: o.cls = C_STRING; o.s = v->str; break;
                case ValueKind::Undefined: o.cls = C_UNDEFINED; break;
                default: o.cls = C_BAD; break;
            }
            break;
        }
        default: o.cls = C_BAD; break;
    }
    return o;
}

// A double to a 64-bit integer, truncated toward zero; NaN gives 0 and the far ends clamp.
int64_t TruncToI64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return INT64_MAX;
    if (d <= -9.2233720368547758e18) return INT64_MIN;
    return static_cast<int64_t>(d);
}
int32_t TruncToI32(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 2147483647.0) return INT32_MAX;
    if (d <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(d);
}
double AsDouble(const Operand& o) {
    switch (o.cls) {
        case C_INT:
        case C_BOOL: return o.i;
        case C_LONG: return static_cast<double>(o.l);
        default: return o.d;
    }
}
int64_t AsLong(const Operand& o) {
    return o.cls == C_LONG ? o.l : o.cls == C_INT || o.cls == C_BOOL ? o.i : TruncToI64(o.d);
}

const char* OperatorName(uint8_t op) {
    switch (op) {
        case OP_MUL: return "DoMul";
        case OP_DIV: return "DoDiv";
        case OP_REM: return "DoRem";
        case OP_MOD: return "DoMod";
        case OP_ADD: return "DoAdd";
        case OP_SUB: return "DoSub";
        case OP_AND: return "DoAnd";
        case OP_OR: return "DoOr";
        case OP_XOR: return "DoXor";
        case OP_SHL: return "DoShl";
        default: return "DoShr";
    }
}

const char* BadReason(ValueKind kind, bool mul) {
    switch (kind) {
        case ValueKind::Array: return "illegal array use";
        case ValueKind::Pointer: return "illegal pointer use";
        case ValueKind::Undefined: return "undefined value";
        default: return mul ? "Variable is malformed" : "Malformed variable";
    }
}

void Release(int32_t type, uint8_t* p) {
    if (type == VM_VAR)
        ScriptValue_Release(CellValue(p));
    else if ((type == VM_STRING || type == VM_DEBUG_STRING) && CellString(p))
        CellString(p)->DecRef();
}

struct Result {
    Class cls = C_DOUBLE;
    double d = 0;
    int32_t i = 0;
    int64_t l = 0;
    ScriptString* s = nullptr;
};

// Writes a result at `out`: a 16-byte value when `var`, else one cell.
void Write(uint8_t* out, const Result& r, bool var) {
    if (var) {
        ScriptValue* v = CellValue(out);
        switch (r.cls) {
            case C_INT: ScriptValue_MakeInt32(v, r.i); break;
            case C_BOOL: ScriptValue_MakeBool(v, r.i != 0); break;
            case C_LONG: ScriptValue_MakeInt64(v, r.l); break;
            case C_STRING:
                v->str = r.s;
                v->flags = 0;
                v->kindWord = static_cast<uint32_t>(ValueKind::String);
                break;
            default: ScriptValue_MakeReal(v, r.d); break;
        }
        return;
    }
    switch (r.cls) {
        case C_INT:
        case C_BOOL: SetCellI32(out, r.i); break;
        case C_LONG: memcpy(out, &r.l, 8); break;
        case C_STRING: SetCellString(out, r.s); break;
        default: memcpy(out, &r.d, 8); break;
    }
}

ScriptString* Concat(const ScriptString* a, const ScriptString* b) {
    const char* x = (a && a->text) ? a->text : "";
    const char* y = (b && b->text) ? b->text : "";
    const size_t nx = strlen(x), ny = strlen(y);
    if (nx + ny > (size_t{1} << 30)) return nullptr;  // a text past a gigabyte is not made
    ScriptString* out = ScriptString_InitBuffer(static_cast<int32_t>(nx + ny));
    memcpy(out->text, x, nx);
    memcpy(out->text + nx, y, ny);
    return out;
}

// An integer operator on int32 or int64 operands: sums, differences and products wrap, shifts take
// the count modulo the width, a division by -1 never traps. False after a division by zero.
template <typename T>
bool IntegerOp(VMExec* c, const char* name, uint8_t op, T a, T b, T* out) {
    using U = std::make_unsigned_t<T>;
    constexpr T kShiftMask = sizeof(T) * 8 - 1;
    const U ua = static_cast<U>(a), ub = static_cast<U>(b);
    switch (op) {
        case OP_ADD: *out = static_cast<T>(ua + ub); return true;
        case OP_SUB: *out = static_cast<T>(ua - ub); return true;
        case OP_MUL: *out = static_cast<T>(ua * ub); return true;
        case OP_DIV:
        case OP_REM:
        case OP_MOD:
            if (b == 0) {
                Error_FatalVM(c, "%s :: Divide by zero", name);
                return false;
            }
            if (op == OP_MOD) *out = b == -1 ? 0 : a % b;
            else *out = b == -1 ? static_cast<T>(U{0} - ua) : a / b;
            return true;
        case OP_AND: *out = a & b; return true;
        case OP_OR: *out = a | b; return true;
        case OP_XOR: *out = a ^ b; return true;
        case OP_SHL: *out = static_cast<T>(ua << (b & kShiftMask)); return true;
        default: *out = a >> (b & kShiftMask); return true;
    }
}

// The typed two-operand operators. False after an error (reported).
bool Compute(VMExec* c, uint8_t op, const Operand& l, const Operand& r, Result* out) {
    const char* name = OperatorName(op);
    const bool mul = op == OP_MUL;
    // Unusable kinds first, right operand then left.
    if (r.cls == C_BAD || r.cls == C_UNDEFINED) {
        if (mul)
            Error_FatalVM(c, "%s", BadReason(r.kind, true));
        else
            Error_FatalVM(c, "%s %s %s", name, op == OP_SHL ? "::" : ":1:", BadReason(r.kind, false));
        return false;
    }
    if (l.cls == C_BAD || l.cls == C_UNDEFINED) {
        if (mul)
            Error_FatalVM(c, "%s", BadReason(l.kind, true));
        else
            Error_FatalVM(c, "%s :2: %s", name, BadReason(l.kind, false));
        return false;
    }
    auto executionError = [&]() {
        if (op == OP_SUB)
            Error_FatalVM(c, "DoSub:: Execution Error");
        else
            Error_FatalVM(c, "%s :: Execution Error", name);
        return false;
    };
    const bool rs = r.cls == C_STRING, ls = l.cls == C_STRING;
    if (op == OP_ADD && (rs || ls)) {
        if (!(rs && ls)) return executionError();
        out->cls = C_STRING;
        out->s = Concat(l.s, r.s);
        if (!out->s) return executionError();
        return true;
    }
    if (mul && rs) {
        if (ls || !(l.cls == C_DOUBLE || l.cls == C_INT)) return executionError();
        const double n = l.cls == C_INT ? l.i : l.d;
        const int64_t times = n >= 1 ? TruncToI64(n) : 0;
        const std::string piece = (r.s && r.s->text) ? r.s->text : "";
        std::string text;
        if (!piece.empty() && times > 0) {
            const int64_t limit = int64_t{1} << 30;  // a text past a gigabyte is not made
            if (static_cast<int64_t>(piece.size()) * times > limit) return executionError();
            text.reserve(piece.size() * static_cast<size_t>(times));
            for (int64_t k = 0; k < times; ++k)
                text += piece;
        }
        out->cls = C_STRING;
        out->s = ScriptString_Create(text.c_str());
        return true;
    }
    if (rs || ls) {
        if (mul) return executionError();
        const bool rightMark = op == OP_DIV || op == OP_REM || op == OP_MOD || op == OP_AND || op == OP_OR ||
                               op == OP_XOR || op == OP_SHR;
        const bool leftMark = op == OP_AND || op == OP_OR || op == OP_XOR || op == OP_SHL || op == OP_SHR;
        const char* mark = rs ? ((r.var && rightMark) ? ":1:" : "::") : ((l.var && leftMark) ? ":2:" : "::");
        Error_FatalVM(c, "%s %s Execution Engine - Cannot operate on string type", name, mark);
        return false;
    }
    if (r.cls == C_FLOAT || l.cls == C_FLOAT) return executionError();

    const bool bothBool = l.cls == C_BOOL && r.cls == C_BOOL;
    const Class cls = (l.cls == C_DOUBLE || r.cls == C_DOUBLE) ? C_DOUBLE
                      : (l.cls == C_LONG || r.cls == C_LONG) ? C_LONG
                                                             : C_INT;
    out->cls = cls;
    if (cls == C_DOUBLE) {
        const double a = AsDouble(l), b = AsDouble(r);
        switch (op) {
            case OP_ADD: out->d = a + b; return true;
            case OP_SUB: out->d = a - b; return true;
            case OP_MUL: out->d = a * b; return true;
            case OP_DIV: out->d = a / b; return true;
            case OP_REM: {
                const int64_t x = TruncToI64(a), y = TruncToI64(b);
                if (y == 0) {
                    Error_FatalVM(c, "DoRem :: Divide by zero");
                    return false;
                }
                out->d = static_cast<double>(y == -1 ? static_cast<int64_t>(0 - static_cast<uint64_t>(x)) : x / y);
                return true;
            }
            case OP_MOD:
                if (std::fabs(b) < 1e-10) {
                    Error_FatalVM(c, "DoMod :: Divide by zero");
                    return false;
                }
                out->d = std::fmod(a, b);
                return true;
            case OP_AND: out->d = static_cast<double>(TruncToI64(a) & TruncToI64(b)); return true;
            case OP_OR: out->d = static_cast<double>(TruncToI64(a) | TruncToI64(b)); return true;
            case OP_XOR: out->d = static_cast<double>(TruncToI64(a) ^ TruncToI64(b)); return true;
            case OP_SHL:
                out->d = static_cast<double>(static_cast<int32_t>(static_cast<uint32_t>(TruncToI32(a)) << (TruncToI32(b) & 31)));
                return true;
            default: out->d = static_cast<double>(TruncToI32(a) >> (TruncToI32(b) & 31)); return true;
        }
    }
    if (cls == C_LONG) {
        const int64_t a = AsLong(l), b = AsLong(r);
        return IntegerOp(c, name, op, a, b, &out->l);
    }
    const int32_t a = l.i, b = r.i;
    if (bothBool && (op == OP_AND || op == OP_OR || op == OP_XOR)) out->cls = C_BOOL;
    return IntegerOp(c, name, op, a, b, &out->i);
}

}  // namespace

uint8_t* VM_PopTyped(int32_t type, uint8_t* sp, ScriptValue* out) {
    switch (type) {
        case VM_DOUBLE: ScriptValue_MakeReal(out, CellF64(sp)); return sp + 8;
        case VM_FLOAT: ScriptValue_MakeReal(out, CellF32(sp)); return sp + 8;
        case VM_INT: ScriptValue_MakeReal(out, CellI32(sp)); return sp + 8;
        case VM_LONG: ScriptValue_MakeReal(out, static_cast<double>(CellI64(sp))); return sp + 8;
        case VM_BOOL: ScriptValue_MakeBool(out, CellI32(sp) != 0); return sp + 8;
        case VM_VAR: *out = *CellValue(sp); return sp + 16;
        case VM_STRING:
        case VM_DEBUG_STRING:
            out->str = CellString(sp);
            out->flags = 0;
            out->kindWord = static_cast<uint32_t>(ValueKind::String);
            if (!out->str) ScriptValue_MakeString(out, "");
            return sp + 8;
        default: ScriptValue_SetUndefined(out); return sp;
    }
}

uint8_t* VM_DropTyped(int32_t type, uint8_t* sp) {
    Release(type, sp);
    return sp + VM_StackWidth(type);
}

uint8_t* VM_DoBinary(VMExec* c, const VMInstr* in, uint8_t* sp) {
    const uint8_t op = static_cast<uint8_t>(in->word >> 24);
    const int32_t w1 = VM_StackWidth(in->t1), w2 = VM_StackWidth(in->t2);
    const Operand r = Read(in->t1, sp), l = Read(in->t2, sp + w1);
    const bool var = in->t1 == VM_VAR || in->t2 == VM_VAR;
    Result result;
    if (!Compute(c, op, l, r, &result)) {
        result = Result{};
        // The entry keeps the kind the code expects of it.
        if (VM_BinaryResultEntry(op, in->t1, in->t2) == 1) {
            result.cls = C_STRING;
            result.s = ScriptString_Create("");
        }
    }
    Release(in->t1, sp);
    Release(in->t2, sp + w1);
    uint8_t* out = sp + w1 + w2 - (var ? 16 : 8);
    Write(out, result, var);
    return out;
}

uint8_t* VM_DoNeg(VMExec* c, const VMInstr* in, uint8_t* sp) {
    switch (in->t1) {
        case VM_DOUBLE: { const double d = -CellF64(sp); memcpy(sp, &d, 8); break; }
        case VM_FLOAT: { const float f = -CellF32(sp); memcpy(sp, &f, 4); break; }
        case VM_INT:
        case VM_BOOL: SetCellI32(sp, static_cast<int32_t>(0u - static_cast<uint32_t>(CellI32(sp)))); break;
        case VM_LONG: { const int64_t l = static_cast<int64_t>(0 - static_cast<uint64_t>(CellI64(sp))); memcpy(sp, &l, 8); break; }
        case VM_VAR: {
            ScriptValue* v = CellValue(sp);
            switch (v->Kind()) {
                case ValueKind::Real:
                case ValueKind::Bool: v->real = -v->real; break;
                case ValueKind::Int32: v->i32 = static_cast<int32_t>(0u - static_cast<uint32_t>(v->i32)); break;
                case ValueKind::Int64: v->i64 = static_cast<int64_t>(0 - static_cast<uint64_t>(v->i64)); break;
                case ValueKind::String: Error_FatalVM(c, "DoNeg :1: Execution Engine - Cannot operate on string type"); break;
                default: Error_FatalVM(c, "DoNeg :1: %s", BadReason(v->Kind(), false)); break;
            }
            break;
        }
        default: Error_FatalVM(c, "DoNeg :: Execution Engine - Cannot operate on string type"); break;
    }
    return sp;
}

uint8_t* VM_DoNot(VMExec* c, const VMInstr* in, uint8_t* sp) {
    switch (in->t1) {
        case VM_DOUBLE: { const double d = static_cast<double>(~TruncToI64(CellF64(sp))); memcpy(sp, &d, 8); break; }
        case VM_FLOAT: { const float f = static_cast<float>(~TruncToI32(CellF32(sp))); memcpy(sp, &f, 4); break; }
        case VM_INT: SetCellI32(sp, ~CellI32(sp)); break;
        case VM_BOOL: SetCellI32(sp, CellI32(sp) == 0 ? 1 : 0); break;
        case VM_LONG: { const int64_t l = ~CellI64(sp); memcpy(sp, &l, 8); break; }
        case VM_VAR: {
            ScriptValue* v = CellValue(sp);
            switch (v->Kind()) {
                case ValueKind::Real:
                case ValueKind::Bool: ScriptValue_MakeReal(v, static_cast<double>(~TruncToI64(v->real))); break;
                case ValueKind::Int32: v->i32 = ~v->i32; break;
                case ValueKind::Int64: v->i64 = ~v->i64; break;
                case ValueKind::String: Error_FatalVM(c, "DoNot :: Execution Engine - Cannot operate on string type"); break;
                case ValueKind::Array: Error_FatalVM(c, "DoNot :: illegal array use"); break;
                default: Error_FatalVM(c, "DoNot :: Malformed variable"); break;
            }
            break;
        }
        default: Error_FatalVM(c, "DoNot :: Execution Engine - Cannot operate on string type"); break;
    }
    return sp;
}

uint8_t* VM_DoSet(VMExec* c, const VMInstr* in, uint8_t* sp) {
    const int32_t w1 = VM_StackWidth(in->t1), w2 = VM_StackWidth(in->t2);
    Operand r = Read(in->t1, sp), l = Read(in->t2, sp + w1);
    // Comparisons also take arrays, pointers and objects as their 32-bit payload.
    auto widen = [](Operand& o, uint8_t* p) {
        if (!o.var || o.cls != C_BAD) return true;
        const ScriptValue* v = CellValue(p);
        if (o.kind == ValueKind::Array || o.kind == ValueKind::Pointer || o.kind == ValueKind::Object) {
            o.cls = C_INT;
            o.i = static_cast<int32_t>(v->bits & 0xFFFFFFFFu);
            return true;
        }
        return false;
    };
    const int32_t kind = static_cast<int32_t>((in->word >> 8) & 0xF);
    int32_t answer = 0;
    if (!widen(r, sp)) {
        Error_FatalVM(c, "DoSet :1: Malformed variable");
    } else if (!widen(l, sp + w1)) {
        Error_FatalVM(c, "DoSet :2: Malformed variable");
    } else {
        auto group = [](Class k) { return k == C_STRING ? 1 : k == C_UNDEFINED ? 2 : 0; };
        if (group(l.cls) != group(r.cls)) {
            answer = kind == VM_CMP_NE ? 1 : 0;
        } else {
            double d;
            if (l.cls == C_STRING) {
                const char* a = l.s && l.s->text ? l.s->text : "";
                const char* b = r.s && r.s->text ? r.s->text : "";
                const int cmp = strcmp(a, b);
                d = cmp < 0 ? -1.0 : cmp > 0 ? 1.0 : 0.0;
            } else if (l.cls == C_UNDEFINED) {
                d = 0;
            } else if (l.cls == C_LONG || r.cls == C_LONG) {
                d = (l.cls == C_DOUBLE || r.cls == C_DOUBLE) ? AsDouble(l) - AsDouble(r)
                                                             : static_cast<double>(AsLong(l) - AsLong(r));
            } else {
                d = AsDouble(l) - AsDouble(r);
            }
            const bool exact = l.cls == C_STRING || l.cls == C_UNDEFINED;
            const double e = exact ? 0.0 : ComparisonEpsilon;
            switch (kind) {
                case VM_CMP_LT: answer = d < -e; break;
                case VM_CMP_LE: answer = d <= e; break;
                case VM_CMP_EQ: answer = d >= -e && d <= e; break;
                case VM_CMP_NE: answer = !(d >= -e && d <= e); break;
                case VM_CMP_GE: answer = d >= -e; break;
                default: answer = d > e; break;
            }
        }
    }
    Release(in->t1, sp);
    Release(in->t2, sp + w1);
    uint8_t* out = sp + w1 + w2 - 8;
    SetCellI32(out, answer);
    return out;
}

uint8_t* VM_DoConv(VMExec* c, const VMInstr* in, uint8_t* sp) {
    const int32_t from = in->t1, to = in->t2;
    const int32_t w1 = VM_StackWidth(from), w2 = VM_StackWidth(to);
    Operand o = Read(from, sp);
    uint8_t* out = sp + w1 - w2;
    Result r;
    bool ok = true;
    if (o.var) {
        const ValueKind kind = CellValue(sp)->Kind();
        if (kind == ValueKind::Undefined || kind == ValueKind::Null) {
            o.cls = C_BOOL;
            o.i = 0;
        } else if (kind == ValueKind::Unset) {
            // Only script-object games have unset values on the stack: a script exception there.
            if (ScriptObjectMode)
                JS_ThrowReferenceError("could not find lhs variable on conv");
            else
                Error_FatalVM(c, "could not find lhs variable on conv");
            ok = false;
        } else if (kind == ValueKind::Array) {
            Error_FatalVM(c, "DoConv :1: illegal array use");
            ok = false;
        } else if (kind == ValueKind::Pointer) {
            Error_FatalVM(c, "DoConv :1: illegal pointer use");
            ok = false;
        } else if (o.cls == C_BAD) {
            Error_FatalVM(c, "DoConv :1: Malformed variable");
            ok = false;
        } else if (kind == ValueKind::Bool) {
            o.cls = C_DOUBLE;
        }
        if (ok && to == VM_VAR) {
            Error_FatalVM(c, "DoConv :: Execution Error");
            ok = false;
        }
    }
    if (ok) {
        const char* text = o.cls == C_STRING ? (o.s && o.s->text ? o.s->text : "") : nullptr;
        switch (to) {
            case VM_DOUBLE:
            case VM_FLOAT:
                r.cls = C_DOUBLE;
                if (text) r.d = strtod(text, nullptr);
                else if (o.cls == C_FLOAT && to == VM_DOUBLE) r.d = std::trunc(o.d);
                else r.d = AsDouble(o);
                if (to == VM_FLOAT) {
                    const float f = static_cast<float>(r.d);
                    r.cls = C_INT;
                    memcpy(&r.i, &f, 4);
                }
                break;
            case VM_INT:
                r.cls = C_INT;
                r.i = text ? static_cast<int32_t>(strtol(text, nullptr, 10))
                           : (o.cls == C_DOUBLE || o.cls == C_FLOAT) ? TruncToI32(o.d)
                           : static_cast<int32_t>(AsLong(o));
                break;
            case VM_LONG:
                r.cls = C_LONG;
                r.l = text ? strtoll(text, nullptr, 10) : AsLong(o);
                break;
            case VM_BOOL:
                r.cls = C_INT;
                r.i = text ? strcmp(text, "true") == 0
                           : (o.cls == C_DOUBLE || o.cls == C_FLOAT) ? o.d > 0.5 : AsLong(o) > 0;
                break;
            case VM_STRING: {
                char buffer[64];
                r.cls = C_STRING;
                if (o.var) {
                    r.s = ScriptString_Create(ScriptValue_TextForm(CellValue(sp)).c_str());
                    break;
                }
                switch (o.cls) {
                    case C_DOUBLE:
                    case C_FLOAT: snprintf(buffer, sizeof buffer, "%g", o.d); break;
                    case C_INT: snprintf(buffer, sizeof buffer, "%d", o.i); break;
                    case C_LONG: snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(o.l)); break;
                    case C_BOOL: snprintf(buffer, sizeof buffer, "%s", o.i ? "true" : "false"); break;
                    default: snprintf(buffer, sizeof buffer, "%s", text ? text : ""); break;
                }
                r.s = ScriptString_Create(buffer);
                break;
            }
            case VM_VAR:
                switch (o.cls) {
                    case C_LONG: r.cls = C_LONG; r.l = o.l; break;
                    case C_BOOL: r.cls = C_BOOL; r.i = o.i; break;
                    case C_STRING:
                        // The reference moves into the value.
                        r.cls = C_STRING;
                        r.s = o.s;
                        if (!r.s) r.s = ScriptString_Create("");
                        else ++r.s->refCount;
                        break;
                    default: r.cls = C_DOUBLE; r.d = AsDouble(o); break;
                }
                break;
            default:
                Error_FatalVM(c, "DoConv :: Execution Error");
                ok = false;
                break;
        }
    }
    if (!ok) r = Result{};
    Release(from, sp);
    Write(out, r, to == VM_VAR);
    return out;
}

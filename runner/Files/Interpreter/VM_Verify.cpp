// Prepare's second pass: every path through the code is followed with the kinds of entries on
// the value stack (plain numbers, string references, whole values, with frames), so that no
// instruction at run time takes an entry it did not get: nothing pops below its frame, a string
// is never read from a number, and every join of paths meets the same stack.
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "Files/GameData/GameData_File.h"
#include "Files/Interpreter/VM_Internal.h"

namespace {

enum Entry : uint8_t { E_PLAIN, E_STRING, E_VALUE, E_WITH };

Entry EntryOf(int32_t type) {
    if (type == VM_VAR) return E_VALUE;
    if (type == VM_STRING || type == VM_DEBUG_STRING) return E_STRING;
    return E_PLAIN;
}
int32_t WidthOf(Entry e) {
    return e == E_VALUE ? 16 : e == E_WITH ? static_cast<int32_t>(sizeof(VMWithFrame)) : 8;
}

using Stack = std::vector<uint8_t>;

class Verifier {
public:
    explicit Verifier(VMBuffer* b) : b_(b), states_(static_cast<size_t>(b->instructionCount) + 1), seen_(states_.size()) {}

    bool Run() {
        if (b_->instructionCount == 0) return true;
        Stack empty;
        if (!Reach(0, empty)) return false;
        // Code may also start at a later instruction (a code entry's start offset): every
        // instruction that no path reaches is checked from an empty stack.
        while (!work_.empty() || NextUnseen()) {
            while (!work_.empty()) {
                const int32_t n = work_.back();
                work_.pop_back();
                if (!Step(n)) return false;
            }
        }
        return true;
    }

private:
    bool NextUnseen() {
        for (int32_t n = 0; n < b_->instructionCount; ++n)
            if (!seen_[static_cast<size_t>(n)]) {
                Stack empty;
                return Reach(n, empty);
            }
        return false;
    }

    bool Refuse(const VMInstr& in, const char* format, ...) __attribute__((format(printf, 3, 4))) {
        char text[200];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        char full[256];
        snprintf(full, sizeof full, "at offset %d: %s", in.offset, text);
        b_->refusal = full;
        return false;
    }

    bool Reach(int32_t n, const Stack& s) {
        const size_t i = static_cast<size_t>(n);
        if (seen_[i]) {
            if (states_[i] != s) return Refuse(b_->prepared[n], "paths meet with different stacks");
            return true;
        }
        if (s.size() > 100000) return Refuse(b_->prepared[n], "the stack grows without end");
        seen_[i] = true;
        states_[i] = s;
        work_.push_back(n);
        return true;
    }

    bool Pop(const VMInstr& in, Stack& s, Entry e) {
        if (s.empty()) return Refuse(in, "%s takes more from the stack than is there", VM_OpcodeName(static_cast<uint8_t>(in.word >> 24)));
        if (s.back() != e) return Refuse(in, "%s takes an entry of another kind", VM_OpcodeName(static_cast<uint8_t>(in.word >> 24)));
        s.pop_back();
        return true;
    }

    bool PopReference(const VMInstr& in, Stack& s, uint32_t ref) {
        if (!(ref & VM_REF_WHOLE) && !Pop(in, s, E_PLAIN)) return false;
        if (!(ref & VM_REF_TARGET_IMMEDIATE) && !Pop(in, s, E_PLAIN)) return false;
        for (int32_t k = VM_MemberOperands(ref, static_cast<int16_t>(in.word & 0xFFFF)); k > 0; --k)
            if (!Pop(in, s, E_VALUE)) return false;
        return true;
    }

    bool Step(int32_t n) {
        VMInstr& in = b_->prepared[n];
        Stack s = states_[static_cast<size_t>(n)];
        const uint8_t op = static_cast<uint8_t>(in.word >> 24);
        const int32_t next = n + 1;
        switch (in.h) {
            case H_END:
                in.a = !s.empty() && s.back() == E_VALUE;
                return true;
            case H_CONV:
            case H_CONV_INT_TO_VAR:
                if (!Pop(in, s, EntryOf(in.t1))) return false;
                s.push_back(EntryOf(in.t2));
                break;
            case H_ADD_VV:
            case H_ADD_VD:
            case H_ADD_VI:
            case H_SUB_VV:
            case H_SUB_VD:
            case H_SUB_VI:
            case H_MUL_VV:
            case H_MUL_VD:
            case H_MUL_VI:
            case H_BINARY:
            case H_ADD:
            case H_SUB:
            case H_MUL:
            case H_DIV: {
                if (!Pop(in, s, EntryOf(in.t1)) || !Pop(in, s, EntryOf(in.t2))) return false;
                s.push_back(VM_BinaryResultEntry(op, in.t1, in.t2) == 16 ? E_VALUE
                            : VM_BinaryResultEntry(op, in.t1, in.t2) == 1 ? E_STRING
                                                                          : E_PLAIN);
                break;
            }
            case H_NEG:
            case H_NOT:
                if (s.empty() || s.back() != EntryOf(in.t1)) return Pop(in, s, EntryOf(in.t1));
                break;
            case H_SCRIPT_OP: {
                const int32_t mode = static_cast<int32_t>((in.word >> 8) & 0xF);
                if (!Pop(in, s, EntryOf(in.t1))) return false;
                if (op != OP_NEG && op != OP_NOT && op != OP_CONV && !Pop(in, s, EntryOf(in.t2))) return false;
                s.push_back(VM_ScriptOperatorGivesValue(op, mode) ? E_VALUE : E_PLAIN);
                break;
            }
            case H_SET_VV:
            case H_SET_VD:
            case H_SET_VI:
            case H_SET:
                if (!Pop(in, s, EntryOf(in.t1)) || !Pop(in, s, EntryOf(in.t2))) return false;
                s.push_back(E_PLAIN);
                break;
            case H_POP:
            case H_POP_LOCAL:
                if (in.t1 == VM_INT) {
                    if (!Pop(in, s, EntryOf(in.t2)) || !PopReference(in, s, in.v.ref)) return false;
                } else {
                    if (!PopReference(in, s, in.v.ref)) return false;
                    if (in.t2 == VM_DELETE) {
                        s.push_back(E_PLAIN);
                    } else if (in.t2 != VM_CLEAR && !Pop(in, s, EntryOf(in.t2))) {
                        return false;
                    }
                }
                break;
            case H_POP_MOVE: {
                const int32_t d = 8 * static_cast<int8_t>(in.word & 0xFF);
                const int32_t after = 8 * static_cast<int8_t>((in.word >> 8) & 0xFF);
                if (d < 0 || after < 0) return Refuse(in, "a stack move with a negative distance");
                if (s.empty() || WidthOf(static_cast<Entry>(s.back())) != VM_StackWidth(in.t2))
                    return Refuse(in, "a stack move of an entry of another kind");
                const uint8_t moved = s.back();
                s.pop_back();
                int32_t bytes = 0;
                size_t at = s.size();
                while (bytes < d && at > 0)
                    bytes += WidthOf(static_cast<Entry>(s[--at]));
                if (bytes != d) return Refuse(in, "a stack move across entries");
                s.insert(s.begin() + static_cast<ptrdiff_t>(at), moved);
                bytes = 0;
                while (bytes < after) {
                    if (s.empty() || s.back() != E_PLAIN) return Refuse(in, "a stack move that drops held entries");
                    bytes += 8;
                    s.pop_back();
                }
                if (bytes != after) return Refuse(in, "a stack move across entries");
                break;
            }
            case H_POPZ:
                if (in.t1 <= VM_DEBUG_STRING || in.t1 == VM_IMMEDIATE) {
                    if (!Pop(in, s, EntryOf(in.t1))) return false;
                }
                break;
            case H_PUSH_CELL:
                s.push_back(E_PLAIN);
                break;
            case H_PUSH_STRING:
                s.push_back(E_STRING);
                break;
            case H_PUSH_VAR:
                if (!PopReference(in, s, in.v.ref)) return false;
                s.push_back(E_VALUE);
                break;
            case H_PUSH_LOCAL:
            case H_PUSH_GLOBAL:
            case H_PUSH_BUILTIN:
            case H_PUSH_ARGUMENT:
                s.push_back(E_VALUE);
                break;
            case H_DUP: {
                const int32_t imm = static_cast<uint16_t>(in.word & 0xFFFF);
                const Entry e = EntryOf(in.t1);
                int32_t need;
                if (!(imm & 0x8000) && (imm & 0x7F00)) {
                    if (in.t1 != VM_VAR) return Refuse(in, "a dup swap of type %d", in.t1);
                    need = ((imm >> 4) & 0xF) + (imm & 0xF);
                    if (((imm >> 4) & 0xF) > 15) return Refuse(in, "a dup swap too wide");
                } else {
                    need = (imm & 0x8000) ? (imm & 0x7FFF) + 1 : (imm & 0x7FFF) + 1;
                }
                if (static_cast<int32_t>(s.size()) < need) return Refuse(in, "dup takes more from the stack than is there");
                for (int32_t k = 0; k < need; ++k)
                    if (s[s.size() - 1 - static_cast<size_t>(k)] != e) return Refuse(in, "dup copies an entry of another kind");
                if (!(imm & 0x8000) && (imm & 0x7F00)) break;
                const int32_t copies = (imm & 0x8000) ? 1 : need;
                for (int32_t k = 0; k < copies; ++k)
                    s.push_back(e);
                break;
            }
            case H_CALLV:
                // The function value and `this` above the arguments.
                for (int32_t k = 0; k < in.a + 2; ++k)
                    if (!Pop(in, s, E_VALUE)) return false;
                s.push_back(E_VALUE);
                break;
            case H_CALL_BUILTIN:
            case H_CALL_SCRIPT:
            case H_CALL_GENERAL:
                for (int32_t k = 0; k < in.a; ++k)
                    if (!Pop(in, s, E_VALUE)) return false;
                s.push_back(E_VALUE);
                break;
            case H_RET:
                if (in.t1 != VM_IMMEDIATE && !Pop(in, s, EntryOf(in.t1))) return false;
                return true;
            case H_EXIT:
                in.a = !s.empty() && s.back() == E_VALUE;
                return true;
            case H_B:
                return Reach(in.a, s);
            case H_BT:
            case H_BF:
                if (!Pop(in, s, E_PLAIN)) return false;
                return Reach(in.a, s) && Reach(next, s);
            case H_PUSHENV:
                if (in.word & 0x00800000u) {
                    if (!ScriptObjectMode) return Refuse(in, "a with block over an object value needs the script-object runtime");
                    if (!Pop(in, s, E_VALUE)) return false;
                } else if (!Pop(in, s, E_PLAIN)) {
                    return false;
                }
                s.push_back(E_WITH);
                if (b_->prepared[in.a].h != H_POPENV) return Refuse(in, "pushenv does not lead to its popenv");
                if (!Reach(in.a, s)) return false;
                break;
            case H_POPENV:
                if (s.empty() || s.back() != E_WITH) return Refuse(in, "popenv outside a with block");
                if (((in.word >> 16) & 0xFF) != 0xF0 && !Reach(in.a, s)) return false;
                s.pop_back();
                break;
            case H_BREAK_INDEX:
                if (s.empty() || s.back() != E_PLAIN) return Refuse(in, "break -1 without an index on the stack");
                break;
            default:
                break;
        }
        return Reach(next, s);
    }

    VMBuffer* b_;
    std::vector<Stack> states_;
    std::vector<bool> seen_;
    std::vector<int32_t> work_;
};

}  // namespace

int32_t VM_BinaryResultEntry(uint8_t op, int32_t t1, int32_t t2) {
    if (t1 == VM_VAR || t2 == VM_VAR) return 16;
    const bool s1 = t1 == VM_STRING || t1 == VM_DEBUG_STRING, s2 = t2 == VM_STRING || t2 == VM_DEBUG_STRING;
    if (op == OP_ADD && s1 && s2) return 1;
    if (op == OP_MUL && s1 && (t2 == VM_DOUBLE || t2 == VM_INT)) return 1;
    return 8;
}

bool VM_CheckStackEffects(VMBuffer* buffer) {
    Verifier v(buffer);
    return v.Run();
}

// The bytecode's form: opcode and type tables, preparing (checking and decoding) a buffer, the
// disassembler and the offset-to-source lookups.
#include <algorithm>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_UTF8.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Interpreter/VM.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Script/Script_Main.h"
#include "Files/Variable/Variable.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kOperandSize[16] = {8, 4, 4, 8, 4, 4, 4, 4, 0, 0, 0, 0, 0, 0, 0, 0};
constexpr int32_t kStackWidth[16] = {8, 8, 8, 8, 8, 16, 8, 8, 0, 0, 0, 0, 0, 0, 0, 8};
// 8 and 9 are the delete and clear forms of pop.
const char* const kSuffix[16] = {".d",   ".f",   ".i", ".l", ".b", ".v", ".s", ".ds",
                                 ".del", ".clr", "",   "",   "",   "",   "",   ".e"};

struct OpcodeName {
    uint8_t opcode;
    const char* name;
};
constexpr OpcodeName kNames[] = {
    {OP_POPV, "popv"},     {OP_CONV, "conv"},    {OP_MUL, "mul"},         {OP_DIV, "div"},
    {OP_REM, "rem"},       {OP_MOD, "mod"},      {OP_ADD, "add"},         {OP_SUB, "sub"},
    {OP_AND, "and"},       {OP_OR, "or"},        {OP_XOR, "xor"},         {OP_NEG, "neg"},
    {OP_NOT, "not"},       {OP_SHL, "shl"},      {OP_SHR, "shr"},         {OP_SET, "set"},
    {OP_POP, "pop"},       {OP_PUSHV, "pushv"},  {OP_PUSHI, "push.i"},    {OP_DUP, "dup"},
    {OP_CALLV, "call"},    {OP_RET, "ret"},      {OP_EXIT, "exit"},       {OP_POPZ, "popz"},
    {OP_B, "b"},           {OP_BT, "bt"},        {OP_BF, "bf"},           {OP_PUSHENV, "pushenv"},
    {OP_POPENV, "popenv"}, {OP_PUSH, "push"},    {OP_PUSHL, "push.l"},    {OP_PUSHG, "push.g"},
    {OP_PUSHB, "push.b"},  {OP_CALL, "call"},    {OP_BREAK, "break"},
};

bool IsBranch(uint8_t op) {
    return op == OP_B || op == OP_BT || op == OP_BF || op == OP_PUSHENV || op == OP_POPENV;
}
bool IsDataType(int32_t t) {
    return t <= VM_DEBUG_STRING || t == VM_IMMEDIATE;
}
int32_t BranchTarget(uint32_t word, int32_t offset) {
    int32_t words = static_cast<int32_t>(word << 9) >> 9;  // signed 23 bits
    return offset + 4 * words;
}

// The rows of argument0 ... argument15 in the built-in variable table (-1 when missing).
struct ArgumentRows {
    int32_t rows[16];
    ArgumentRows() {
        char name[24];
        for (int i = 0; i < 16; ++i) {
            snprintf(name, sizeof name, "argument%d", i);
            rows[i] = Variable_BuiltIn_Find(name);
        }
    }
    int32_t Of(int32_t row) const {
        for (int i = 0; i < 16; ++i)
            if (rows[i] >= 0 && rows[i] == row) return i;
        return -1;
    }
};

class Preparer {
public:
    explicit Preparer(VMBuffer* b) : b_(b) {}

    bool Run() {
        if (b_->size < 0 || b_->size % 4 != 0 || (b_->size > 0 && !b_->code))
            return Refuse("its length (%d bytes) is not a whole number of words", b_->size);
        if (b_->localCount < 0 || b_->localCount > 65535) return Refuse("it asks for %d locals", b_->localCount);
        const int32_t words = b_->size / 4;
        b_->instructionIndex = static_cast<int32_t*>(
            MemoryManager::Alloc(sizeof(int32_t) * (static_cast<size_t>(words) + 1), "Files\\Code\\VMBuffer", 108, true));
        for (int32_t i = 0; i <= words; ++i)
            b_->instructionIndex[i] = -1;
        // First walk: lengths and instruction numbers.
        int32_t count = 0;
        for (int32_t o = 0; o < b_->size;) {
            uint32_t w = Word(o);
            uint8_t op = static_cast<uint8_t>(w >> 24);
            if (!VM_OpcodeKnown(op)) return Refuse("unknown opcode 0x%02x at offset %d", op, o);
            int32_t length = VM_InstructionLength(w);
            if (static_cast<int64_t>(o) + length > b_->size)
                return Refuse("the operand of the instruction at offset %d runs past the end", o);
            b_->instructionIndex[o / 4] = count++;
            o += length;
        }
        b_->instructionIndex[words] = count;  // the end: a branch may go there
        b_->instructionCount = count;
        b_->prepared = static_cast<VMInstr*>(MemoryManager::Alloc(
            sizeof(VMInstr) * (static_cast<size_t>(count) + 1), "Files\\Code\\VMBuffer", 107, true));
        int32_t n = 0;
        for (int32_t o = 0; o < b_->size; ++n) {
            if (!Decode(o, &b_->prepared[n])) return false;
            o += VM_InstructionLength(Word(o));
        }
        VMInstr& end = b_->prepared[count];
        end = VMInstr{};
        end.h = H_END;
        end.offset = b_->size;
        return true;
    }

    bool Refuse(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        char text[256];
        va_list args;
        va_start(args, format);
        vsnprintf(text, sizeof text, format, args);
        va_end(args);
        b_->refusal = text;
        return false;
    }

private:
    uint32_t Word(int32_t o) const {
        uint32_t w;
        memcpy(&w, b_->code + o, 4);
        return w;
    }

    // A variable id for a target (INT32_MIN: the target comes from the stack).
    bool CheckVariable(int32_t o, uint32_t id, int32_t target) {
        if (target == TARGET_ARGUMENT_SCOPE_CODE) {
            // Not a variable: levels up in bits 8-15, the argument in bits 0-7.
            if (id > 0xFFFFu)
                return Refuse("the argument-scope reference %u at offset %d has bits above 15", id, o);
            return true;
        }
        if (id < static_cast<uint32_t>(VARIABLE_BUILTIN_LIMIT)) {
            if (static_cast<int32_t>(id) >= Variable_BuiltIn_Count())
                return Refuse("built-in variable %u at offset %d does not exist", id, o);
            return true;
        }
        if (id < static_cast<uint32_t>(VARIABLE_SLOT_BASE))
            return Refuse("variable id %u at offset %d is neither built-in nor a slot", id, o);
        int64_t slot = static_cast<int64_t>(id) - VARIABLE_SLOT_BASE;
        int64_t limit;
        if (target == TARGET_LOCAL_CODE)
            limit = b_->localCount;
        else if (target == TARGET_GLOBAL_CODE)
            limit = Code_Variable_GlobalCount();
        else
            limit = std::max({Code_Variable_InstanceCount(), Code_Variable_GlobalCount(), b_->localCount});
        if (slot >= limit) return Refuse("variable slot %lld at offset %d is out of range (%lld)", static_cast<long long>(slot), o, static_cast<long long>(limit));
        return true;
    }

    bool Decode(int32_t o, VMInstr* in) {
        const uint32_t w = Word(o);
        const uint8_t op = static_cast<uint8_t>(w >> 24);
        in->word = w;
        in->offset = o;
        in->t1 = static_cast<uint8_t>((w >> 16) & 0xF);
        in->t2 = static_cast<uint8_t>((w >> 20) & 0xF);
        in->a = static_cast<int16_t>(w & 0xFFFF);
        in->v.bits = 0;
        in->aux = nullptr;
        const int32_t mode = static_cast<int32_t>((w >> 8) & 0xF);
        const bool operand = (w & 0x40000000u) != 0;
        if (operand) memcpy(&in->v, b_->code + o + 4, static_cast<size_t>(VM_TypeSize(in->t1)));
        const int32_t t1 = in->t1, t2 = in->t2;

        if (op == OP_POPENV && ((w >> 16) & 0xFF) == 0xF0) {
            in->h = H_POPENV;  // the leaving form: no target
            in->a = -1;
            return true;
        }
        if (IsBranch(op)) {
            int32_t target = BranchTarget(w, o);
            if (target < 0 || target > b_->size || target % 4 != 0 || b_->instructionIndex[target / 4] < 0)
                return Refuse("the branch at offset %d goes to %d, outside the code's instructions", o, target);
            in->a = b_->instructionIndex[target / 4];
            in->h = op == OP_B ? H_B : op == OP_BT ? H_BT : op == OP_BF ? H_BF : op == OP_PUSHENV ? H_PUSHENV : H_POPENV;
            return true;
        }
        if (op >= OP_CONV && op <= OP_SET) {
            if (!IsDataType(t1) || !IsDataType(t2) || t1 == VM_IMMEDIATE || t2 == VM_IMMEDIATE)
                return Refuse("the %s at offset %d names types %d and %d", VM_OpcodeName(op), o, t1, t2);
            if (!StringTypeOk(t1) || !StringTypeOk(t2)) return Refuse("the %s at offset %d names snippet strings outside a snippet", VM_OpcodeName(op), o);
            if (op == OP_SET ? (mode < VM_CMP_LT || mode > VM_CMP_GT) : mode != 0) {
                // The script-object forms run only in a game with script objects.
                if (!ScriptObjectMode || !VM_IsScriptOperatorForm(op, mode))
                    return Refuse("the %s at offset %d has mode %d, which this runtime does not run", VM_OpcodeName(op), o, mode);
                in->h = H_SCRIPT_OP;
                return true;
            }
            // 0: value with value, 1: value with double, 2: value with int, -1: another pair.
            const int form = t2 != VM_VAR ? -1 : t1 == VM_VAR ? 0 : t1 == VM_DOUBLE ? 1 : t1 == VM_INT ? 2 : -1;
            switch (op) {
                case OP_CONV: in->h = (t1 == VM_INT && t2 == VM_VAR) ? H_CONV_INT_TO_VAR : H_CONV; break;
                case OP_ADD: in->h = form < 0 ? static_cast<uint16_t>(H_ADD) : static_cast<uint16_t>(H_ADD_VV + form); break;
                case OP_SUB: in->h = form < 0 ? static_cast<uint16_t>(H_SUB) : static_cast<uint16_t>(H_SUB_VV + form); break;
                case OP_MUL: in->h = form < 0 ? static_cast<uint16_t>(H_MUL) : static_cast<uint16_t>(H_MUL_VV + form); break;
                case OP_DIV: in->h = H_DIV; break;
                case OP_NEG: in->h = H_NEG; break;
                case OP_NOT: in->h = H_NOT; break;
                case OP_SET: in->h = form < 0 ? static_cast<uint16_t>(H_SET) : static_cast<uint16_t>(H_SET_VV + form); break;
                default: in->h = H_BINARY; break;
            }
            return true;
        }
        switch (op) {
            case OP_POP:
            case OP_POPV: {
                if (t1 == VM_IMMEDIATE && op == OP_POP) {
                    if (!(t2 <= VM_STRING)) return Refuse("the stack move at offset %d names type %d", o, t2);
                    in->h = H_POP_MOVE;
                    return true;
                }
                if (t1 != VM_INT && t1 != VM_VAR) return Refuse("the pop at offset %d has type %d", o, t1);
                bool forms = t1 == VM_VAR && (t2 == VM_DELETE || t2 == VM_CLEAR);
                if (!forms && !(t2 <= VM_STRING)) return Refuse("the pop at offset %d stores type %d", o, t2);
                if (op == OP_POPV) {
                    in->h = H_POP;
                    in->v.ref = VM_REF_WHOLE | VM_REF_TARGET_IMMEDIATE | VM_REF_ID_MASK;  // no variable
                    return Refuse("the popv at offset %d names no variable", o);
                }
                int32_t target = (in->v.ref & VM_REF_TARGET_IMMEDIATE) ? in->a : INT32_MIN;
                if ((in->v.ref & VM_REF_TARGET_IMMEDIATE) && (in->v.ref & VM_REF_INSTANCE_ID)) target += 100000;
                if (!CheckVariable(o, in->v.ref & VM_REF_ID_MASK, target)) return false;
                if (t1 == VM_VAR && t2 == VM_VAR && in->a == TARGET_LOCAL_CODE && (in->v.ref & VM_REF_TARGET_IMMEDIATE) &&
                    (in->v.ref & VM_REF_WHOLE) && (in->v.ref & VM_REF_ID_MASK) >= static_cast<uint32_t>(VARIABLE_SLOT_BASE)) {
                    in->h = H_POP_LOCAL;
                    in->a = static_cast<int32_t>((in->v.ref & VM_REF_ID_MASK) - VARIABLE_SLOT_BASE);
                } else {
                    in->h = H_POP;
                }
                return true;
            }
            case OP_PUSH:
            case OP_PUSHL:
            case OP_PUSHG:
            case OP_PUSHB: {
                if (op != OP_PUSH && t1 != VM_VAR) return Refuse("the %s at offset %d has type %d", VM_OpcodeName(op), o, t1);
                if (!IsDataType(t1)) return Refuse("the push at offset %d has type %d", o, t1);
                if (t1 == VM_STRING || t1 == VM_DEBUG_STRING) {
                    if (!StringTypeOk(t1)) return Refuse("the push at offset %d names a snippet string outside a snippet", o);
                    int32_t count = t1 == VM_STRING ? GameData_StringCount() : static_cast<int32_t>(b_->snippetStrings.size());
                    if (in->v.i < 0 || in->v.i >= count || (t1 == VM_STRING && !GameData_String(in->v.i)))
                        return Refuse("string %d at offset %d is not in the string table", in->v.i, o);
                    in->h = H_PUSH_STRING;
                    return true;
                }
                if (t1 != VM_VAR) {
                    in->h = H_PUSH_CELL;
                    if (t1 == VM_IMMEDIATE) in->v.bits = static_cast<uint32_t>(in->a);
                    if (t1 == VM_INT || t1 == VM_BOOL || t1 == VM_FLOAT || t1 == VM_IMMEDIATE) in->v.bits &= 0xFFFFFFFFu;
                    return true;
                }
                const uint32_t id = in->v.ref & VM_REF_ID_MASK;
                const bool immediate = (in->v.ref & VM_REF_TARGET_IMMEDIATE) != 0;
                int32_t target = immediate ? in->a : INT32_MIN;
                if (immediate && (in->v.ref & VM_REF_INSTANCE_ID)) target += 100000;
                if (op == OP_PUSHL) target = TARGET_LOCAL_CODE;
                if (op == OP_PUSHG) target = TARGET_GLOBAL_CODE;
                if (op == OP_PUSHB) {
                    if (static_cast<int32_t>(id) >= Variable_BuiltIn_Count() || id >= static_cast<uint32_t>(VARIABLE_BUILTIN_LIMIT))
                        return Refuse("built-in variable %u at offset %d does not exist", id, o);
                } else if (op != OP_PUSH && id < static_cast<uint32_t>(VARIABLE_SLOT_BASE)) {
                    return Refuse("the %s at offset %d names variable %u, not a slot", VM_OpcodeName(op), o, id);
                } else if (!CheckVariable(o, id, target)) {
                    return false;
                }
                const bool whole = (in->v.ref & VM_REF_WHOLE) != 0;
                if (id < static_cast<uint32_t>(VARIABLE_BUILTIN_LIMIT) &&
                    (op == OP_PUSHB || (whole && immediate)) && target != TARGET_ARGUMENT_SCOPE_CODE) {
                    int32_t n = arguments_.Of(static_cast<int32_t>(id));
                    if (n >= 0) {
                        in->h = H_PUSH_ARGUMENT;
                        in->a = n;
                        return true;
                    }
                }
                if (op == OP_PUSHL || (op == OP_PUSH && whole && target == TARGET_LOCAL_CODE)) {
                    in->h = H_PUSH_LOCAL;
                    in->a = static_cast<int32_t>(id - VARIABLE_SLOT_BASE);
                    return true;
                }
                in->h = op == OP_PUSHG ? H_PUSH_GLOBAL : op == OP_PUSHB ? H_PUSH_BUILTIN : H_PUSH_VAR;
                return true;
            }
            case OP_PUSHV:
            case OP_PUSHI:
                in->h = H_PUSH_CELL;
                in->v.bits = static_cast<uint32_t>(in->a);
                return true;
            case OP_DUP:
                if (!(t1 <= VM_STRING)) return Refuse("the dup at offset %d has type %d", o, t1);
                in->h = H_DUP;
                return true;
            case OP_CALL: {
                if (t1 != VM_INT) return Refuse("the call at offset %d has type %d", o, t1);
                if (in->a < 0) return Refuse("the call at offset %d passes %d arguments", o, in->a);
                const int32_t id = in->v.i;
                if (id >= 0 && id < FUNCTION_ID_SCRIPT) {
                    if (id >= Function_Count()) return Refuse("built-in function %d at offset %d does not exist", id, o);
                    in->h = H_CALL_BUILTIN;
                } else if (id >= FUNCTION_ID_SCRIPT && id < FUNCTION_ID_SCRIPT_EXECUTE) {
                    if (id - FUNCTION_ID_SCRIPT >= Script_GetCount())
                        return Refuse("script %d at offset %d does not exist", id - FUNCTION_ID_SCRIPT, o);
                    in->h = H_CALL_SCRIPT;
                } else if (id >= FUNCTION_ID_SCRIPT_EXECUTE) {
                    if (id == FUNCTION_ID_SCRIPT_EXECUTE && in->a < 1)
                        return Refuse("script_execute at offset %d has no script argument", o);
                    in->h = H_CALL_GENERAL;
                } else {
                    return Refuse("function %d at offset %d does not exist", id, o);
                }
                return true;
            }
            case OP_CALLV:
                if (!ScriptObjectMode) return Refuse("the call of a function value at offset %d needs the script-object runtime", o);
                if (t1 != VM_VAR) return Refuse("the call of a function value at offset %d has type %d", o, t1);
                if (in->a < 0) return Refuse("the call at offset %d passes %d arguments", o, in->a);
                in->h = H_CALLV;
                return true;
            case OP_RET:
                if (!(t1 <= VM_STRING || t1 == VM_IMMEDIATE)) return Refuse("the ret at offset %d has type %d", o, t1);
                in->h = H_RET;
                return true;
            case OP_EXIT:
                in->h = H_EXIT;
                return true;
            case OP_POPZ:
                if (!(t1 <= VM_STRING || t1 >= 7)) return Refuse("the popz at offset %d has type %d", o, t1);
                in->h = H_POPZ;
                return true;
            case OP_BREAK:
                if (in->a == -1) {
                    in->h = H_BREAK_INDEX;
                } else if (in->a == 0) {
                    in->h = H_BREAK;
                } else {
                    return Refuse("break %d at offset %d is not an operation", in->a, o);
                }
                return true;
            default:
                return Refuse("unknown opcode 0x%02x at offset %d", op, o);
        }
    }

    bool StringTypeOk(int32_t t) const { return t != VM_DEBUG_STRING || !b_->snippetStrings.empty(); }

    static constexpr int32_t TARGET_LOCAL_CODE = -7;
    static constexpr int32_t TARGET_ARGUMENT_SCOPE_CODE = -13;
    static constexpr int32_t TARGET_GLOBAL_CODE = -5;
    VMBuffer* b_;
    ArgumentRows arguments_;
};

// A variable operand in the assembler's notation: target.$name$, [] when an index is popped.
std::string VariableText(const char* codeName, uint8_t op, uint32_t w, uint32_t ref) {
    std::string text;
    int32_t target = static_cast<int16_t>(w & 0xFFFF);
    const int32_t id = static_cast<int32_t>(ref & VM_REF_ID_MASK);
    int32_t scope = VARIABLE_SCOPE_INSTANCE;
    if (!(ref & VM_REF_TARGET_IMMEDIATE)) {
        text = "stack";
    } else if (ref & VM_REF_INSTANCE_ID) {
        text = "inst:" + std::to_string(target + 100000);
    } else {
        static const char* const kNames[] = {"self", "other", "all", "noone", "global", "-6", "local"};
        text = (target <= -1 && target >= -7) ? kNames[-target - 1] : std::to_string(target);
        if (target == -5) scope = VARIABLE_SCOPE_GLOBAL;
        if (target == -7) scope = VARIABLE_SCOPE_LOCAL;
    }
    if (op == OP_PUSHL) scope = VARIABLE_SCOPE_LOCAL;
    if (op == OP_PUSHG) scope = VARIABLE_SCOPE_GLOBAL;
    text += ".$";
    if ((ref & VM_REF_TARGET_IMMEDIATE) && !(ref & VM_REF_INSTANCE_ID) && target == -13) {
        text += "#" + std::to_string(id);  // an argument scope's levels and argument, not a name
    } else {
        const char* name = Code_Variable_GetName(codeName, scope, id);
        text += name ? name : "unknown";
    }
    text += "$";
    if (!(ref & VM_REF_WHOLE)) text += "[]";
    return text;
}

void FreeTables(VMBuffer* b) {
    if (b->prepared) MemoryManager::Free(b->prepared);
    if (b->instructionIndex) MemoryManager::Free(b->instructionIndex);
    b->prepared = nullptr;
    b->instructionIndex = nullptr;
    b->instructionCount = 0;
}

}  // namespace

int32_t VM_TypeSize(int32_t type) {
    return kOperandSize[type & 0xF];
}
int32_t VM_StackWidth(int32_t type) {
    return kStackWidth[type & 0xF];
}
const char* VM_TypeSuffix(int32_t type) {
    return kSuffix[type & 0xF];
}
const char* VM_OpcodeName(uint8_t opcode) {
    for (const OpcodeName& n : kNames)
        if (n.opcode == opcode) return n.name;
    return "unknown";
}
bool VM_OpcodeKnown(uint8_t opcode) {
    for (const OpcodeName& n : kNames)
        if (n.opcode == opcode) return true;
    return false;
}

VMBuffer* VMBuffer_Create(const uint8_t* code, int32_t size, int32_t localCount, int32_t argumentCount, bool copy) {
    VMBuffer* b = new VMBuffer;
    b->size = size;
    b->localCount = localCount;
    b->argumentCount = argumentCount;
    if (copy && size > 0) {
        uint8_t* own = new uint8_t[static_cast<size_t>(size)];
        memcpy(own, code, static_cast<size_t>(size));
        b->code = own;
        b->ownsCode = true;
    } else {
        b->code = code;
    }
    return b;
}

VMBuffer* VMBuffer_CreateDebugTable(const int32_t* pairs, int32_t pairCount) {
    return VMBuffer_Create(reinterpret_cast<const uint8_t*>(pairs), pairCount * 8, 0, 0, true);
}

void VMBuffer_Destroy(VMBuffer* buffer) {
    if (!buffer) return;
    VM_ForgetBuffer(buffer);
    FreeTables(buffer);
    if (buffer->ownsCode) delete[] buffer->code;
    delete buffer;
}

bool VMBuffer_Prepare(VMBuffer* buffer) {
    if (!buffer) return false;
    if (buffer->prepared) return true;
    if (buffer->refused) return false;
    Preparer p(buffer);
    if (!p.Run() || !VM_CheckStackEffects(buffer)) {
        FreeTables(buffer);
        buffer->refused = true;
        return false;
    }
    return true;
}

// ---- Disassembler ----

int32_t VM_DisassembleInstruction(const char* codeName, const uint8_t* code, int32_t size, int32_t offset,
                                  tagIConsole* console) {
    (void)codeName;
    if (offset < 0 || offset + 4 > size) return size;
    uint32_t w;
    memcpy(&w, code + offset, 4);
    const uint8_t op = static_cast<uint8_t>(w >> 24);
    int32_t next = offset + VM_InstructionLength(w);
    const bool operand = (w & 0x40000000u) != 0 && next <= size;
    if (next > size) next = size;
    std::string line;
    char piece[64];
    snprintf(piece, sizeof piece, "%08x : ", offset);
    line += piece;
    for (int32_t i = offset; i < next; ++i) {
        snprintf(piece, sizeof piece, "%02x", code[i]);
        line += piece;
    }
    while (line.size() < 36)
        line += ' ';
    line += VM_OpcodeName(op);
    const int32_t t1 = (w >> 16) & 0xF, t2 = (w >> 20) & 0xF;
    if ((op & 0xA0) == 0x80) {
        line += VM_TypeSuffix(t1);
    } else if ((op & 0xA0) == 0) {
        line += VM_TypeSuffix(t1);
        line += VM_TypeSuffix(t2);
    }
    while (line.size() < 46)
        line += ' ';
    const uint8_t* o = code + offset + 4;
    if (op == OP_POP && t1 == VM_IMMEDIATE) {
        snprintf(piece, sizeof piece, "%d", static_cast<int8_t>(w & 0xFF));
        line += piece;
        if ((w >> 8) & 0xFF) {
            snprintf(piece, sizeof piece, " %d", static_cast<int8_t>((w >> 8) & 0xFF));
            line += piece;
        }
    } else if (operand && (op == OP_POP || op == OP_POPV)) {
        uint32_t ref;
        memcpy(&ref, o, 4);
        line += VariableText(codeName, op, w, ref);
    } else if (operand) {
        switch (t1) {
            case VM_DOUBLE: {
                double d;
                memcpy(&d, o, 8);
                snprintf(piece, sizeof piece, "%f", d);
                line += piece;
                break;
            }
            case VM_FLOAT: {
                float f;
                memcpy(&f, o, 4);
                snprintf(piece, sizeof piece, "%f", static_cast<double>(f));
                line += piece;
                break;
            }
            case VM_INT: {
                int32_t i;
                memcpy(&i, o, 4);
                const char* name = nullptr;
                if (op == OP_CALL && i >= 0 && i < FUNCTION_ID_SCRIPT) Function_GetInfo(i, &name, nullptr, nullptr, nullptr);
                if (name) {
                    line += name;
                } else if (op == OP_CALL && i >= FUNCTION_ID_SCRIPT && i < FUNCTION_ID_SCRIPT_EXECUTE && Script_Exists(i - FUNCTION_ID_SCRIPT)) {
                    line += Script_GetName(i - FUNCTION_ID_SCRIPT);
                } else if (op == OP_CALL && i == FUNCTION_ID_SCRIPT_EXECUTE) {
                    line += "script_execute";
                } else {
                    snprintf(piece, sizeof piece, "%d", i);
                    line += piece;
                }
                if (op == OP_CALL) {
                    // The argument count: the assembler's notation.
                    snprintf(piece, sizeof piece, "(%d)", static_cast<int16_t>(w & 0xFFFF));
                    line += piece;
                }
                break;
            }
            case VM_LONG: {
                int64_t l;
                memcpy(&l, o, 8);
                snprintf(piece, sizeof piece, "%lld", static_cast<long long>(l));
                line += piece;
                break;
            }
            case VM_BOOL: {
                int32_t i;
                memcpy(&i, o, 4);
                line += i == 1 ? "true" : "false";
                break;
            }
            case VM_VAR: {
                uint32_t ref;
                memcpy(&ref, o, 4);
                line += VariableText(codeName, op, w, ref);
                break;
            }
            case VM_STRING:
            case VM_DEBUG_STRING: {
                int32_t i;
                memcpy(&i, o, 4);
                const char* text = t1 == VM_STRING ? GameData_String(i) : nullptr;
                line += '"';
                line += text ? text : "";
                line += '"';
                break;
            }
            case VM_IMMEDIATE:
                snprintf(piece, sizeof piece, "%d", static_cast<int16_t>(w & 0xFFFF));
                line += piece;
                break;
            default:
                break;
        }
    } else if (op == OP_SET) {
        static const char* const kKinds[16] = {"0", "LT", "LE", "EQ", "NE", "GE", "GT", "7", "8", "9", "10", "11", "12", "13", "14", "15"};
        line += kKinds[(w >> 8) & 0xF];
    } else if (op == OP_POP && t1 == VM_IMMEDIATE) {
        snprintf(piece, sizeof piece, "%d", static_cast<int8_t>(w & 0xFF));
        line += piece;
        if ((w >> 8) & 0xFF) {
            snprintf(piece, sizeof piece, " %d", static_cast<int8_t>((w >> 8) & 0xFF));
            line += piece;
        }
    } else if (op == OP_POPENV && ((w >> 16) & 0xFF) == 0xF0) {
        line += "leave";
    } else if (t1 == VM_IMMEDIATE && op == OP_PUSH) {
        snprintf(piece, sizeof piece, "%d", static_cast<int16_t>(w & 0xFFFF));
        line += piece;
    } else if (IsBranch(op)) {
        snprintf(piece, sizeof piece, "0x%08x", static_cast<uint32_t>(BranchTarget(w, offset)));
        line += piece;
    } else if (op == OP_PUSHI || op == OP_PUSHV || op == OP_BREAK) {
        snprintf(piece, sizeof piece, "%d", static_cast<int16_t>(w & 0xFFFF));
        line += piece;
    } else if (op == OP_DUP) {
        snprintf(piece, sizeof piece, "0x%04x", w & 0xFFFF);
        line += piece;
    }
    while (!line.empty() && line.back() == ' ')
        line.pop_back();
    line += '\n';
    if (console) console->Output("%s", line.c_str());
    return next;
}

void VM_Disassemble(const char* codeName, const VMBuffer* buffer, tagIConsole* console) {
    if (!buffer) return;
    for (int32_t o = 0; o < buffer->size;)
        o = VM_DisassembleInstruction(codeName, buffer->code, buffer->size, o, console);
}

std::string VM_DisassembleToText(const VMBuffer* buffer, const char* codeName) {
    struct Collect : tagIConsole {
        std::string out;
        void Output(const char* format, ...) override {
            char text[512];
            va_list args;
            va_start(args, format);
            vsnprintf(text, sizeof text, format, args);
            va_end(args);
            out += text;
        }
    } collect;
    VM_Disassemble(codeName, buffer, &collect);
    return collect.out;
}

// ---- Source positions ----

const DebugInfoPair* DebugInfo_FindEntry(const VMBuffer* table, int32_t offset) {
    if (!table || !table->code) return nullptr;
    const DebugInfoPair* pairs = reinterpret_cast<const DebugInfoPair*>(table->code);
    const int32_t count = table->size / 8;
    const DebugInfoPair* found = nullptr;
    for (int32_t i = 0; i < count && pairs[i].codeOffset <= offset; ++i)
        found = &pairs[i];
    return found;
}

int32_t DebugInfo_GetLineNumber(const DebugInfoPair* pair, const char* source, std::string* fileName) {
    if (fileName) fileName->clear();
    if (!pair || !source) return -1;
    const int32_t length = static_cast<int32_t>(strlen(source));
    int32_t position = pair->sourcePosition;
    if (position > length) position = length - 1;
    if (position < 0) return -1;
    int32_t feeds = 0;
    for (int32_t at = position; at >= 0; --at) {
        const unsigned char c = static_cast<unsigned char>(source[at]);
        if (c != '\n') continue;
        if (strncmp(source + at + 1, "#line ", 6) == 0) {
            const char* p = source + at + 7;
            const char* nameEnd = p;
            while (*nameEnd && *nameEnd != ' ' && *nameEnd != '\t' && *nameEnd != '\r' && *nameEnd != '\n')
                ++nameEnd;
            if (fileName) fileName->assign(p, nameEnd);
            const int32_t n = atoi(nameEnd);
            return n - 1 + feeds;
        }
        ++feeds;
    }
    return feeds + 1;
}

const char* DebugInfo_GetSourceLine(const DebugInfoPair* pair, const char* source) {
    static char line[255];
    if (!pair || !source) return "<unknown source line>";
    const int32_t characters = UTF8_Length(source);
    int32_t steps = pair->sourcePosition;
    if (steps > characters) steps = characters - 1;
    const char* at = source;
    const char* lineStart = source;
    for (int32_t i = 0; i < steps && *at; ++i) {
        const char* before = at;
        UTF8_Decode(&at);
        if (*before == '\n') lineStart = at;
    }
    size_t n = 0;
    for (const char* p = lineStart; *p && *p != '\r' && *p != '\n' && n + 1 < sizeof line; ++p)
        line[n++] = *p;
    line[n] = 0;
    return line;
}

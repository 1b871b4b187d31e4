// What the interpreter's files share: the prepared instruction, the handler numbers, the running
// context and its call frame, and the stack helpers. Not for other areas.
#pragma once

#include <cstdint>
#include <cstring>

#include "Files/Code/Code_Value.h"
#include "Files/Interpreter/VM.h"

class CCode;
class CInstance;
class QzObjectBase;
struct VMTryHook;

// Handler numbers: Prepare picks one per instruction; the run loop jumps by it.
enum VMHandler : uint16_t {
    H_END,  // the marker after the last instruction
    H_CONV,
    H_CONV_INT_TO_VAR,
    H_BINARY,  // every two-operand operator, general form
    H_ADD,
    H_SUB,
    H_MUL,
    H_DIV,
    H_NEG,
    H_NOT,
    H_SET,
    H_POP,
    H_POP_LOCAL,  // pop.v.v to a local slot, target from the immediate
    H_POP_MOVE,   // pop.e: the stack-moving form
    H_POPZ,
    H_PUSH_CELL,    // a number constant in one 8-byte cell
    H_PUSH_STRING,  // a string of the game's (or the snippet's) table
    H_PUSH_VAR,     // push.v, general form
    H_PUSH_LOCAL,   // push.l, and push.v of a whole local with the target in the immediate
    H_PUSH_GLOBAL,
    H_PUSH_BUILTIN,
    H_PUSH_ARGUMENT,  // argument0 ... argument15 read straight from the running arguments
    H_DUP,
    H_CALL_BUILTIN,
    H_CALL_SCRIPT,
    H_CALL_GENERAL,
    H_CALLV,
    H_RET,
    H_EXIT,
    H_B,
    H_BT,
    H_BF,
    H_PUSHENV,
    H_POPENV,
    H_BREAK_INDEX,  // break -1: array index check
    H_BREAK,        // break 0: a breakpoint instruction in the code itself
    H_BREAKPOINT,   // a breakpoint patched over a prepared instruction
    // The commonest typed forms, chosen by Prepare: a value with a value, a value (left) with a
    // double or an int (right). Each falls back to the general form when a value is not a real.
    H_ADD_VV,
    H_ADD_VD,
    H_ADD_VI,
    H_SUB_VV,
    H_SUB_VD,
    H_SUB_VI,
    H_MUL_VV,
    H_MUL_VD,
    H_MUL_VI,
    H_SET_VV,
    H_SET_VD,
    H_SET_VI,
    H_SCRIPT_OP,  // the script-object forms of the operators (a mode, or a set kind above 6)
    H_COUNT
};

// One decoded instruction.
struct VMInstr {
    uint16_t h;
    uint8_t t1, t2;
    uint32_t word;
    int32_t offset;  // byte offset of the word
    int32_t a;       // immediate, argument count, branch target (instruction number), slot, row
    union {
        double d;
        float f;
        int32_t i;
        int64_t l;
        uint32_t ref;
        uint64_t bits;
    } v;  // the operand
    const void* aux;  // a built-in routine, an argument number ...
};
static_assert(sizeof(VMInstr) == 32, "prepared instructions stay 32 bytes");

// A call frame on the value stack, below the callee's arguments; its locals lie below it (in a
// game without script objects) or in its scope object. Positions inside the stack are distances
// from the block's end (the stack can move).
struct VMFrame {
    const VMInstr* returnIp;
    VMBuffer* callerBuffer;  // null: the entry frame
    CCode* callerCode;
    CInstance* callerSelf;
    CInstance* callerOther;
    int64_t callerFrame;  // -1: none
    union {
        int64_t callerLocals;       // on the stack: a distance, -1 for none
        QzObjectBase* callerScope;  // in a scoped run: the caller's scope object
    };
    int64_t callerArguments;  // -1: none
    int32_t callerArgumentCount;
    int32_t callerLocalCount;
    int32_t argc;  // the callee's arguments above the frame
    int32_t frameWord;
    int32_t withMark;  // the with arena's length when the frame was laid
    int32_t callerScopeCaptures;
    VMTryHook* tryHooks;  // the frame's open try blocks, innermost first
};
static_assert(sizeof(VMFrame) % 16 == 0, "frames keep values aligned");

// A with frame on the value stack: the saved self and other and the instances still to visit.
struct VMWithFrame {
    CInstance* savedSelf;
    CInstance* savedOther;
    int32_t start;  // the block's instances in the with arena, in visit order
    int32_t count;
    int32_t next;  // the next one to visit
    int32_t reserved;
};
static_assert(sizeof(VMWithFrame) % 8 == 0, "with frames keep the stack in cells");

// One run of VM_ExecuteCode.
struct VMExec {
    VMExec* inner = nullptr;
    VMExec* outer = nullptr;
    uint8_t* stackBase = nullptr;
    int64_t stackSize = 0;
    uint8_t* stackLimit = nullptr;  // pushes stay above this
    uint8_t* sp = nullptr;          // as of the last call out of the loop
    VMFrame* frame = nullptr;
    ScriptValue* locals = nullptr;
    int32_t localCount = 0;
    // A scoped run (a script-object game): the running code's locals are the slots of its scope
    // object, whose "[[Scope]]" links the enclosing scopes. Function objects made meanwhile
    // capture it (counted): at the frame's end an uncaptured scope goes back to the pool, a
    // captured one stays for the collector. Otherwise the locals lie on the stack, scope null.
    bool scoped = false;
    QzObjectBase* scope = nullptr;
    int32_t scopeCaptures = 0;
    CInstance* self = nullptr;
    CInstance* other = nullptr;
    CCode* code = nullptr;  // the running code object (name, source, debug table)
    VMBuffer* buffer = nullptr;
    const VMInstr* ip = nullptr;       // the next instruction
    const VMInstr* current = nullptr;  // the one being executed
    int32_t callDepth = 0;
    int32_t frameWord = 0;
    bool stopped = false;  // Interpreter_Stop: leave the loop
    ScriptValue* result = nullptr;
    bool resultWritten = false;
};

extern VMExec* VM_Current;

inline uint8_t* StackEnd(VMExec* c) {
    return c->stackBase + c->stackSize;
}
inline int64_t ToDistance(VMExec* c, const void* p) {
    return StackEnd(c) - static_cast<const uint8_t*>(p);
}
inline uint8_t* FromDistance(VMExec* c, int64_t d) {
    return StackEnd(c) - d;
}

// Makes room for `bytes` more below `sp` (the block grows, every position keeps its entry);
// answers the moved `sp`. A stack past its limit is a fatal error (the run stops).
uint8_t* VM_GrowStack(VMExec* c, uint8_t* sp, int64_t bytes);
inline uint8_t* Room(VMExec* c, uint8_t* sp, int64_t bytes) {
    return (sp - bytes < c->stackLimit) ? VM_GrowStack(c, sp, bytes) : sp;
}

// Cells.
inline int32_t CellI32(const uint8_t* p) {
    int32_t v;
    memcpy(&v, p, 4);
    return v;
}
inline void SetCellI32(uint8_t* p, int32_t v) {
    memcpy(p, &v, 4);
    memset(p + 4, 0, 4);
}
inline double CellF64(const uint8_t* p) {
    double v;
    memcpy(&v, p, 8);
    return v;
}
inline int64_t CellI64(const uint8_t* p) {
    int64_t v;
    memcpy(&v, p, 8);
    return v;
}
inline float CellF32(const uint8_t* p) {
    float v;
    memcpy(&v, p, 4);
    return v;
}
inline ScriptString* CellString(const uint8_t* p) {
    ScriptString* s;
    memcpy(&s, p, sizeof s);
    return s;
}
inline void SetCellString(uint8_t* p, ScriptString* s) {
    memcpy(p, &s, sizeof s);
}
inline ScriptValue* CellValue(uint8_t* p) {
    return reinterpret_cast<ScriptValue*>(p);
}

// Takes the entry of `type` at `sp` into `out` (a fresh value that owns what the entry held);
// answers the position above it.
uint8_t* VM_PopTyped(int32_t type, uint8_t* sp, ScriptValue* out);
// Releases the entry of `type` at `sp` (strings and values) and answers the position above it.
uint8_t* VM_DropTyped(int32_t type, uint8_t* sp);

// Out-of-line handlers: they take the stack pointer and answer the new one; an error leaves the
// stack balanced.
uint8_t* VM_DoBinary(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoNeg(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoNot(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoSet(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoConv(VMExec* c, const VMInstr* in, uint8_t* sp);
// The script-object forms: operands taken as values and converted as scripts convert them; a
// failure raises a ReferenceError or TypeError (the run goes on at a try block's handler, or
// stops). The result is a 16-byte value, or a boolean cell for comparisons, logical not and
// conv mode 1.
uint8_t* VM_DoScriptOperator(VMExec* c, const VMInstr* in, uint8_t* sp);
// True for the opcode and mode (the set kind for set) of a script-object form.
bool VM_IsScriptOperatorForm(uint8_t op, int32_t mode);
// What a script-object form leaves: true for a 16-byte value, false for a boolean cell.
bool VM_ScriptOperatorGivesValue(uint8_t op, int32_t mode);
uint8_t* VM_DoPush(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoPushLocal(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoPushGlobal(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoPushBuiltin(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoPop(VMExec* c, const VMInstr* in, uint8_t* sp);
uint8_t* VM_DoPopMove(VMExec* c, const VMInstr* in, uint8_t* sp);

// The object values a variable instruction takes after its reference's entries: 1 for a member
// of an object value (target -9), 2 for a computed member (-10, the key below the object); 0
// otherwise. Only with the target in the instruction, in a script-object game.
int32_t VM_MemberOperands(uint32_t ref, int32_t immediate);

// Calls script `script` with the `argc` values at `sp`: lays its frame and switches the context
// to it (answers the callee's stack pointer), or replaces the arguments by real 0 when nothing
// can run.
uint8_t* VM_CallScript(VMExec* c, int32_t script, int32_t argc, uint8_t* sp);

// Prepare's second pass: follows every path of the code with the height of the value stack and
// refuses code that would take more than it pushed, or meets itself with two heights.
bool VM_CheckStackEffects(VMBuffer* buffer);
// What a two-operand operator leaves: 16 (a value), 1 (a string reference) or 8 (a number cell).
int32_t VM_BinaryResultEntry(uint8_t op, int32_t t1, int32_t t2);
// Back to the first run's counters (the branch count that paces the message pump).
void VM_ResetRunCounters();

// The running code's name and the variable names the error texts use.
const char* VM_CodeName(const VMExec* c);
const char* VM_VariableName(const VMExec* c, int32_t id);

// Breakpoint support for the run loop: the handler a patched instruction had.
uint16_t VM_BreakpointSavedHandler(const VMInstr* instruction);
// Called before the instruction while the debugger watches (stepping, counting); answers true
// when the run must stop there.
bool VM_DebugCheck(VMExec* c, const VMInstr* instruction);
// A stop: at a breakpoint, a break instruction or a requested stop.
void VM_DebugStop(VMExec* c, const VMInstr* instruction);
extern bool VM_DebugWatching;

// ---- Scope objects (script-object games) ----
// A scope object's enclosing scope (its "[[Scope]]"), null for none.
QzObjectBase* Scope_Enclosing(QzObjectBase* scope);
void Scope_SetEnclosing(QzObjectBase* scope, QzObjectBase* enclosing);
// Enclosing scopes are followed at most this far (a chain made inside the runtime could loop).
constexpr int32_t SCOPE_DEPTH_LIMIT = 10000;
// Ends the running frame's scope: it goes back to the pool unless a function object captured it.
void Scope_End(VMExec* c);

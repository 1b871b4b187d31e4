// The run loop: one context per VM_ExecuteCode, its value stack (growing, never overrun), script
// frames and locals on that stack, calls of built-ins and scripts, returns, branches, with blocks,
// dup, popz and break. Dispatch jumps straight to each prepared instruction's handler.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Code/Code_Trace.h"
#include "Files/Extension/Extension.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/IO/IO_Window.h"
#include "Files/Interpreter/Interpreter.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Script/Script_Class.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Files/Variable/Variable_List.h"
#include "Platform/MemoryManager.h"

VMExec* VM_Current = nullptr;
bool VM_Trace = false;
bool VM_DisassembleOnRun = false;

namespace {

constexpr int64_t kStackStep = 16384;
constexpr int64_t kStackReserve = 1024;
constexpr int64_t kStackMax = int64_t{64} << 20;
constexpr int32_t kNativeDepthLimit = 256;
constexpr uint32_t kPumpEvery = 4096;

struct RunState {
    int32_t nativeDepth = 0;
    uint32_t branches = 0;
    // The instances of open with blocks, in visit order; each with frame names its stretch.
    std::vector<CInstance*> withArena;
};
RunState g_run;

size_t Round16(size_t n) {
    return (n + 15) & ~size_t{15};
}

// Points the argument globals (the built-in variables argument0 ... read them) at `argc` values
// at `args`, through the pointer table at `table`.
void PublishArguments(ScriptValue* args, int32_t argc, ScriptValue** table) {
    for (int32_t i = 0; i < argc; ++i)
        table[i] = &args[i];
    ScriptArguments = args;
    ScriptArgumentCount = argc;
    CurrentScriptArguments.count = argc;
    CurrentScriptArguments.values = table;
}

ScriptValue** ArgumentTable(VMFrame* frame) {
    return reinterpret_cast<ScriptValue**>(reinterpret_cast<uint8_t*>(frame) - Round16(sizeof(ScriptValue*) * static_cast<size_t>(frame->argc)));
}
ScriptValue* FrameArguments(VMFrame* frame) {
    return reinterpret_cast<ScriptValue*>(frame + 1);
}

// A scoped run's frame (kept out of the plain run's way): the caller's scope is saved and the
// callee's locals are the slots of a new scope object.
__attribute__((noinline, cold)) ScriptValue* LayScope(VMExec* c, VMFrame* f, int32_t localCount) {
    f->callerScope = c->scope;
    f->callerScopeCaptures = c->scopeCaptures;
    c->scope = Locals_Create(localCount);
    c->scopeCaptures = 0;
    return c->scope->slots;
}

__attribute__((noinline, cold)) void RestoreScope(VMExec* c, const VMFrame* f) {
    c->scope = f->callerScope;
    c->scopeCaptures = f->callerScopeCaptures;
    c->locals = c->scope ? c->scope->slots : nullptr;
}

// Lays a frame for `argc` arguments that lie at `args` (already on the stack) and `localCount`
// unset locals: below it, or in a scoped run in a new scope object. Answers the new stack
// pointer (the locals' start, or the argument table's).
uint8_t* LayFrame(VMExec* c, uint8_t* args, int32_t argc, int32_t localCount, const VMInstr* returnIp) {
    VMFrame* f = reinterpret_cast<VMFrame*>(args) - 1;
    // Every field the frame's kind reads is written (a memset of the frame costs more than the
    // call).
    f->tryHooks = nullptr;
    f->returnIp = returnIp;
    f->callerBuffer = c->buffer;
    f->callerCode = c->code;
    f->callerSelf = c->self;
    f->callerOther = c->other;
    f->callerFrame = c->frame ? ToDistance(c, c->frame) : -1;
    f->callerArguments = ScriptArguments && c->frame ? ToDistance(c, ScriptArguments) : -1;
    f->callerArgumentCount = ScriptArgumentCount;
    f->callerLocalCount = c->localCount;
    f->argc = argc;
    f->frameWord = c->frameWord;
    f->withMark = static_cast<int32_t>(g_run.withArena.size());
    ScriptValue** table = ArgumentTable(f);
    uint8_t* top;
    ScriptValue* locals;
    if (__builtin_expect(c->scoped, 0)) {
        locals = LayScope(c, f, localCount);
        top = reinterpret_cast<uint8_t*>(table);
    } else {
        f->callerLocals = c->locals ? ToDistance(c, c->locals) : -1;
        locals = reinterpret_cast<ScriptValue*>(table) - localCount;
        top = reinterpret_cast<uint8_t*>(locals);
    }
    for (int32_t i = 0; i < localCount; ++i)
        ScriptValue_MakeKind(&locals[i], ValueKind::Unset);
    PublishArguments(reinterpret_cast<ScriptValue*>(args), argc, table);
    c->frame = f;
    c->locals = locals;
    c->localCount = localCount;
    c->frameWord = 0;
    return top;
}

// In a script-object game local slot 0 holds an object: `this` for code started from outside,
// the Arguments object for a script called from bytecode (flags 5: enumerable, writable).
void SetLocalZero(VMExec* c, QzObjectBase* object) {
    if (c->localCount < 1 || !object) return;
    ScriptValue* slot = &c->locals[0];
    ScriptValue_Release(slot);
    slot->obj = object;
    slot->flags = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_WRITABLE;
    slot->kindWord = static_cast<uint32_t>(ValueKind::Object);
}

// The stack a frame takes: itself, its argument table and (outside a scoped run) its locals.
int64_t FrameBytes(const VMExec* c, int32_t argc, int32_t localCount) {
    const int64_t stackLocals = c->scoped ? 0 : localCount;
    return static_cast<int64_t>(sizeof(VMFrame)) +
           static_cast<int64_t>(Round16(sizeof(ScriptValue*) * static_cast<size_t>(argc))) + 16 * stackLocals;
}

// Where the running frame's own stack begins: values pushed since lie below it.
uint8_t* FrameFloor(VMExec* c) {
    return c->scoped ? reinterpret_cast<uint8_t*>(ArgumentTable(c->frame))
                     : reinterpret_cast<uint8_t*>(c->locals);
}

// Releases the running frame's locals (its scope ends with them).
void EndLocals(VMExec* c) {
    if (__builtin_expect(c->scoped, 0)) {
        Scope_End(c);
        return;
    }
    for (int32_t i = 0; i < c->localCount; ++i)
        ScriptValue_Release(&c->locals[i]);
}

void SwitchTo(VMExec* c, CCode* code) {
    c->code = code;
    c->buffer = code->code;
    int32_t start = code->startOffset;
    int32_t instruction = (start >= 0 && start < c->buffer->size && start % 4 == 0) ? c->buffer->instructionIndex[start / 4] : 0;
    c->ip = c->buffer->prepared + (instruction < 0 ? 0 : instruction);
}

void FreeTryHooks(VMFrame* f) {
    while (VMTryHook* h = f->tryHooks) {
        f->tryHooks = h->next;
        delete h;
    }
}

// Ends the current script frame: its locals and arguments are released and the caller's state
// comes back. Answers the position above the callee's arguments.
uint8_t* PopFrame(VMExec* c) {
    VMFrame* f = c->frame;
    FreeTryHooks(f);
    EndLocals(c);
    ScriptValue* args = FrameArguments(f);
    for (int32_t i = 0; i < f->argc; ++i)
        ScriptValue_Release(&args[i]);
    if (g_run.withArena.size() > static_cast<size_t>(f->withMark)) g_run.withArena.resize(static_cast<size_t>(f->withMark));
    uint8_t* above = reinterpret_cast<uint8_t*>(args + f->argc);
    --c->callDepth;
    c->self = f->callerSelf;
    c->other = f->callerOther;
    c->code = f->callerCode;
    c->buffer = f->callerBuffer;
    c->ip = f->returnIp;
    c->frameWord = f->frameWord;
    c->frame = f->callerFrame >= 0 ? reinterpret_cast<VMFrame*>(FromDistance(c, f->callerFrame)) : nullptr;
    if (__builtin_expect(c->scoped, 0)) {
        RestoreScope(c, f);
    } else {
        c->locals =
            f->callerLocals >= 0 ? reinterpret_cast<ScriptValue*>(FromDistance(c, f->callerLocals)) : nullptr;
    }
    c->localCount = f->callerLocalCount;
    if (c->frame) {
        PublishArguments(FrameArguments(c->frame), c->frame->argc, ArgumentTable(c->frame));
    }
    return above;
}

// call.v (defined after the run loop).
uint8_t* CallFunctionValue(VMExec* c, int32_t argc, uint8_t* sp);

uint8_t* PushReal(VMExec* c, uint8_t* sp, double d) {
    sp = Room(c, sp, 16) - 16;
    ScriptValue_MakeReal(CellValue(sp), d);
    return sp;
}

// Releases `argc` arguments at `sp` and answers the position above them.
uint8_t* DropArguments(uint8_t* sp, int32_t argc) {
    ScriptValue* args = CellValue(sp);
    for (int32_t i = 0; i < argc; ++i)
        ScriptValue_Release(&args[i]);
    return sp + 16 * static_cast<int64_t>(argc);
}

// The instances a with block visits, in visit order, appended to the arena; answers their count.
int32_t GatherWith(VMExec* c, int32_t target) {
    std::vector<CInstance*>& arena = g_run.withArena;
    const size_t start = arena.size();
    auto add = [&](CInstance* i) {
        for (size_t k = start; k < arena.size(); ++k)
            if (arena[k] == i) {
                arena.erase(arena.begin() + static_cast<ptrdiff_t>(k));
                break;
            }
        arena.push_back(i);
    };
    if (target == -3) {
        if (CurrentRoom)
            for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
                if (i->IsActive()) arena.push_back(i);
    } else if (target >= 100000) {
        CInstance* i = Instance_FindById(target);
        if (i && i->IsActive()) arena.push_back(i);
    } else if (target >= 0) {
        if (InstanceList* own = Object_Instances(target)) {
            for (InstanceListNode* n = own->head; n; n = n->next)
                if (n->instance->IsActive()) add(n->instance);
            for (CInstance* i : ObjectChangeList())
                if (i->IsActive() && i->object_index == target) add(i);
            for (CInstance* i : ActivationList())
                if (i->IsActive() && i->object_index == target) add(i);
        }
    } else if (target == -5) {
        Error_FatalVM(c, "Cannot use global in with statement");
    } else if (target == -7) {
        Error_FatalVM(c, "Cannot use local in with statement");
    }
    const int32_t count = static_cast<int32_t>(arena.size() - start);
    // Three or more run from the last back to the first; one or two in list order.
    if (count >= 3) std::reverse(arena.begin() + static_cast<ptrdiff_t>(start), arena.end());
    return count;
}

}  // namespace

void VM_ResetRunCounters() {
    g_run.branches = 0;
    g_run.withArena.clear();
}

uint8_t* VM_GrowStack(VMExec* c, uint8_t* sp, int64_t bytes) {
    const int64_t used = StackEnd(c) - sp;
    // Grows by half again (in whole steps), so that deep recursion copies the stack a few times
    // rather than once per step.
    int64_t size = c->stackSize + std::max(kStackStep, (c->stackSize / 2 / kStackStep) * kStackStep);
    while (size - used - bytes < kStackReserve)
        size += kStackStep;
    if (size > kStackMax) {
        Error_FatalVM(c, "Stack overflow in %s: the value stack would pass %lld bytes", VM_CodeName(c),
                      static_cast<long long>(kStackMax));
        c->stopped = true;
        // Room enough to finish the instruction; the run stops after it.
        size = c->stackSize + ((bytes + kStackReserve + kStackStep - 1) / kStackStep) * kStackStep;
    }
    uint8_t* block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(size), "Files\\Code\\VM_Exec", 212, true));
    memcpy(block + size - used, sp, static_cast<size_t>(used));
    uint8_t* oldEnd = StackEnd(c);
    uint8_t* newEnd = block + size;
    auto move = [&](auto* p) -> decltype(p) {
        if (!p) return p;
        uint8_t* b = reinterpret_cast<uint8_t*>(p);
        if (b < c->stackBase || b > oldEnd) return p;
        return reinterpret_cast<decltype(p)>(newEnd - (oldEnd - b));
    };
    c->frame = move(c->frame);
    c->locals = move(c->locals);
    ScriptArguments = move(ScriptArguments);
    MemoryManager::Free(c->stackBase);
    c->stackBase = block;
    c->stackSize = size;
    c->stackLimit = block + kStackReserve;
    if (c->frame) PublishArguments(FrameArguments(c->frame), c->frame->argc, ArgumentTable(c->frame));
    return newEnd - used;
}

VMExec* VM_HandlerContext = nullptr;

bool VM_PushTryHook(int32_t catchTarget, int32_t finallyTarget, int32_t argc) {
    VMExec* c = VM_Current;
    if (!c || !c->frame) return false;
    c->frame->tryHooks = new VMTryHook{c->frame->tryHooks, catchTarget, finallyTarget,
                                       ToDistance(c, c->sp + 16 * static_cast<int64_t>(argc))};
    return true;
}

void VM_PopTryHook() {
    VMExec* c = VM_Current;
    if (!c || !c->frame || !c->frame->tryHooks) return;
    VMTryHook* h = c->frame->tryHooks;
    c->frame->tryHooks = h->next;
    delete h;
}

bool VM_UnwindToHandler() {
    for (VMExec* c = VM_Current; c; c = c->outer) {
        while (c->callDepth > 0 && c->frame && !c->frame->tryHooks)
            PopFrame(c);
        const VMTryHook* h = c->frame ? c->frame->tryHooks : nullptr;
        const int32_t target = !h ? -1 : h->catchTarget != -1 ? h->catchTarget : h->finallyTarget;
        const int32_t instruction = (target >= 0 && target < c->buffer->size && target % 4 == 0)
                                        ? c->buffer->instructionIndex[target / 4] : -1;
        if (instruction >= 0) {
            c->ip = c->buffer->prepared + instruction;
            c->sp = FromDistance(c, h->stackHeight);
            VM_HandlerContext = c;
            return true;
        }
        c->stopped = true;
    }
    return false;
}

const char* VM_CodeName(const VMExec* c) {
    return c && c->code && c->code->name ? c->code->name : "<unknown>";
}

bool VM_ExecuteCode(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                    ScriptValue* args, QzObjectBase* enclosingScope, QzObjectBase* argumentsObject) {
    if (!code || !code->code) return false;
    VMBuffer* buffer = code->code;
    if (VM_Trace) TraceConsole->Output("script = %s\n", code->name ? code->name : "");
    if (VM_DisassembleOnRun) VM_Disassemble(code->name, buffer, TraceConsole);
    if (!VMBuffer_Prepare(buffer)) {
        Error_FatalVM(VM_Current, "Bytecode of %s was refused: %s", code->name ? code->name : "<unknown>",
                      buffer->refusal.c_str());
        return false;
    }
    if (g_run.nativeDepth >= kNativeDepthLimit) {
        Error_FatalVM(VM_Current, "Native recursion too deep running %s (more than %d nested runs)",
                      code->name ? code->name : "<unknown>", kNativeDepthLimit);
        return false;
    }
    if (argc < 0 || !args) argc = 0;

    VMExec c;
    c.self = self;
    c.other = other;
    c.result = result;
    c.stackSize = kStackStep;
    c.scoped = ScriptObjectMode;
    const int64_t need =
        16 * static_cast<int64_t>(argc) + FrameBytes(&c, argc, buffer->localCount) + kStackReserve;
    while (c.stackSize < need)
        c.stackSize += kStackStep;
    c.stackBase = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(c.stackSize), "Files\\Code\\VM_Exec", 180, true));
    c.stackLimit = c.stackBase + kStackReserve;

    // Saved around the run: the argument globals and the current context.
    ScriptValue* savedArguments = ScriptArguments;
    const int32_t savedCount = ScriptArgumentCount;
    const ScriptCallArguments savedCall = CurrentScriptArguments;
    const size_t savedWith = g_run.withArena.size();

    uint8_t* top = StackEnd(&c) - 16 * static_cast<int64_t>(argc);
    for (int32_t i = 0; i < argc; ++i)
        ScriptValue_CopyInto(CellValue(top) + i, &args[i]);
    c.sp = LayFrame(&c, top, argc, buffer->localCount, nullptr);
    c.frame->callerFrame = -1;
    c.frame->callerArguments = -1;
    if (c.scoped)
        c.frame->callerScope = nullptr;
    else
        c.frame->callerLocals = -1;
    SwitchTo(&c, code);
    if (c.scoped) {
        Scope_SetEnclosing(c.scope, enclosingScope);
        if (argumentsObject)
            SetLocalZero(&c, argumentsObject);
        else if (self)
            SetLocalZero(&c, JS_This(self));
    }

    c.outer = VM_Current;
    if (VM_Current) VM_Current->inner = &c;
    VM_Current = &c;
    ++g_run.nativeDepth;
    VM_Run(&c);
    --g_run.nativeDepth;
    VM_Current = c.outer;
    if (VM_Current) VM_Current->inner = nullptr;

    // Whatever frames are still open (a stopped run) give back their values.
    while (c.callDepth > 0 && c.frame)
        PopFrame(&c);
    if (c.frame) {
        FreeTryHooks(c.frame);
        EndLocals(&c);
        DropArguments(reinterpret_cast<uint8_t*>(FrameArguments(c.frame)), c.frame->argc);
    }
    g_run.withArena.resize(savedWith);
    MemoryManager::Free(c.stackBase);
    ScriptArguments = savedArguments;
    ScriptArgumentCount = savedCount;
    CurrentScriptArguments = savedCall;
    return true;
}

// Each handler keeps its own dispatch jump (merging them into one would make every jump share
// one prediction): g++ merges them unless told not to.
#if defined(__GNUC__) && !defined(__clang__)
#define VM_DISPATCH_APART __attribute__((optimize("no-crossjumping", "no-gcse")))
#else
#define VM_DISPATCH_APART
#endif
VM_DISPATCH_APART void VM_Run(VMExec* c) {
    static void* const kLabels[H_COUNT] = {
        &&L_END,         &&L_CONV,         &&L_CONV_INT_TO_VAR, &&L_BINARY,       &&L_ADD,
        &&L_SUB,         &&L_MUL,          &&L_DIV,             &&L_NEG,          &&L_NOT,
        &&L_SET,         &&L_POP,          &&L_POP_LOCAL,       &&L_POP_MOVE,     &&L_POPZ,
        &&L_PUSH_CELL,   &&L_PUSH_STRING,  &&L_PUSH_VAR,        &&L_PUSH_LOCAL,   &&L_PUSH_GLOBAL,
        &&L_PUSH_BUILTIN, &&L_PUSH_ARGUMENT, &&L_DUP,           &&L_CALL_BUILTIN, &&L_CALL_SCRIPT,
        &&L_CALL_GENERAL, &&L_CALLV,       &&L_RET,             &&L_EXIT,         &&L_B,
        &&L_BT,          &&L_BF,           &&L_PUSHENV,         &&L_POPENV,       &&L_BREAK_INDEX,
        &&L_BREAK,       &&L_BREAKPOINT,
        &&L_ADD_VV,      &&L_ADD_VD,       &&L_ADD_VI,          &&L_SUB_VV,       &&L_SUB_VD,
        &&L_SUB_VI,      &&L_MUL_VV,       &&L_MUL_VD,          &&L_MUL_VI,       &&L_SET_VV,
        &&L_SET_VD,      &&L_SET_VI,       &&L_SCRIPT_OP,
    };
    static_assert(H_SCRIPT_OP + 1 == H_COUNT, "one label per handler");

    uint8_t* sp = c->sp;
    const VMInstr* in = nullptr;
    const VMInstr* ip = c->ip;

#define SYNC() (c->sp = sp, c->ip = ip, c->current = in)
#define RELOAD() (sp = c->sp, ip = c->ip)
#define NEXT()                                                   \
    do {                                                         \
        in = ip++;                                               \
        if (__builtin_expect(VM_DebugWatching, 0)) goto L_WATCH; \
        goto* kLabels[in->h];                                    \
    } while (0)
#define CHECK_STOP()                     \
    do {                                 \
        if (c->stopped) goto L_FINISH;   \
    } while (0)
// A handler that raised a script exception which unwinding sent to this context's try block:
// the stack drops to the block's height and the run goes on at its handler.
#define TAKE_HANDLER()                                     \
    do {                                                   \
        if (__builtin_expect(VM_HandlerContext == c, 0)) { \
            VM_HandlerContext = nullptr;                   \
            JS_Exception.exceptionPending = false;         \
            RELOAD();                                      \
        }                                                  \
    } while (0)
#define OUT_OF_LINE(call)     \
    do {                      \
        SYNC();               \
        sp = call(c, in, sp); \
        ip = c->ip;           \
        TAKE_HANDLER();       \
        CHECK_STOP();         \
        NEXT();               \
    } while (0)
// A call threw and unwinding chose this context's handler: the call's value goes, the stack
// drops to the try block's height and the run goes on at the handler.
#define DIVERT_TO_HANDLER()                                   \
    do {                                                      \
        if (__builtin_expect(VM_HandlerContext == c, 0)) {    \
            ScriptValue_Release(CellValue(sp));               \
            VM_HandlerContext = nullptr;                      \
            JS_Exception.exceptionPending = false;            \
            RELOAD();                                         \
        }                                                     \
    } while (0)
#define BRANCH_COUNT()                                  \
    do {                                                \
        if (++g_run.branches % kPumpEvery == 0) {       \
            SYNC();                                     \
            Window_PumpMessages();                      \
        }                                               \
    } while (0)

    NEXT();

L_WATCH:
    SYNC();
    if (VM_DebugCheck(c, in)) {
        VM_DebugStop(c, in);
        RELOAD();
        CHECK_STOP();
    }
    goto* kLabels[in->h];

L_BREAKPOINT:
    SYNC();
    VM_DebugStop(c, in);
    RELOAD();
    CHECK_STOP();
    goto* kLabels[VM_BreakpointSavedHandler(in)];

L_BREAK:
    SYNC();
    VM_DebugStop(c, in);
    RELOAD();
    CHECK_STOP();
    NEXT();

L_END:
    if (c->callDepth == 0) {
        // The code's value is what its last instruction left, when that is a whole value.
        if (in->a && c->result && sp + 16 <= FrameFloor(c)) {
            ScriptValue_Release(c->result);
            *c->result = *CellValue(sp);
            sp += 16;
            c->resultWritten = true;
        }
        goto L_FINISH;
    }
    SYNC();
    sp = PopFrame(c);
    ip = c->ip;
    sp = PushReal(c, sp, 0.0);
    NEXT();

L_EXIT:
    if (c->callDepth == 0) {
        if (in->a && c->result) {
            ScriptValue_Release(c->result);
            *c->result = *CellValue(sp);
            sp += 16;
            c->resultWritten = true;
        }
        goto L_FINISH;
    }
    SYNC();
    sp = PopFrame(c);
    ip = c->ip;
    sp = PushReal(c, sp, 0.0);
    NEXT();

L_RET: {
    ScriptValue value;
    if (in->t1 == VM_VAR) {
        value = *CellValue(sp);
        sp += 16;
    } else {
        sp = VM_PopTyped(in->t1, sp, &value);
    }
    if (c->callDepth == 0) {
        if (c->result) {
            ScriptValue_Release(c->result);
            *c->result = value;
            c->resultWritten = true;
        } else {
            ScriptValue_Release(&value);
        }
        goto L_FINISH;
    }
    SYNC();
    sp = PopFrame(c);
    ip = c->ip;
    sp = Room(c, sp, 16) - 16;
    *CellValue(sp) = value;
    NEXT();
}

L_CONV:
    OUT_OF_LINE(VM_DoConv);
L_CONV_INT_TO_VAR: {
    int32_t n = CellI32(sp);
    sp = Room(c, sp, 8) - 8;
    ScriptValue_MakeReal(CellValue(sp), n);
    NEXT();
}
L_BINARY:
    OUT_OF_LINE(VM_DoBinary);

#define FAST_ARITH(expr)                                                                                   \
    do {                                                                                                   \
        if (in->t1 == VM_VAR && in->t2 == VM_VAR) {                                                        \
            ScriptValue* r = CellValue(sp);                                                                \
            ScriptValue* l = CellValue(sp + 16);                                                           \
            if (r->kindWord == static_cast<uint32_t>(ValueKind::Real) &&                                   \
                l->kindWord == static_cast<uint32_t>(ValueKind::Real)) {                                   \
                const double a = l->real, b = r->real;                                                     \
                sp += 16;                                                                                  \
                ScriptValue_MakeReal(CellValue(sp), (expr));                                               \
                NEXT();                                                                                    \
            }                                                                                              \
        } else if (in->t2 == VM_VAR && (in->t1 == VM_INT || in->t1 == VM_DOUBLE)) {                        \
            ScriptValue* l = CellValue(sp + 8);                                                            \
            if (l->kindWord == static_cast<uint32_t>(ValueKind::Real)) {                                   \
                const double a = l->real, b = in->t1 == VM_INT ? CellI32(sp) : CellF64(sp);                \
                sp += 8;                                                                                   \
                ScriptValue_MakeReal(CellValue(sp), (expr));                                               \
                NEXT();                                                                                    \
            }                                                                                              \
        } else if (in->t1 == VM_DOUBLE && in->t2 == VM_DOUBLE) {                                           \
            const double a = CellF64(sp + 8), b = CellF64(sp);                                             \
            sp += 8;                                                                                       \
            const double d = (expr);                                                                       \
            memcpy(sp, &d, 8);                                                                             \
            NEXT();                                                                                        \
        }                                                                                                  \
        OUT_OF_LINE(VM_DoBinary);                                                                          \
    } while (0)

L_ADD:
    FAST_ARITH(a + b);
L_SUB:
    FAST_ARITH(a - b);
L_MUL:
    FAST_ARITH(a * b);
L_DIV:
    FAST_ARITH(a / b);
    // The specialised forms: a left value with a right value, double or int.
#define ARITH_VV(expr)                                                                          \
    do {                                                                                        \
        ScriptValue* r = CellValue(sp);                                                         \
        ScriptValue* l = CellValue(sp + 16);                                                    \
        if (__builtin_expect(r->kindWord == static_cast<uint32_t>(ValueKind::Real) &&           \
                                 l->kindWord == static_cast<uint32_t>(ValueKind::Real), 1)) {   \
            const double a = l->real, b = r->real;                                              \
            sp += 16;                                                                           \
            l->real = (expr);                                                                   \
            l->flags = 0;                                                                       \
            NEXT();                                                                             \
        }                                                                                       \
        OUT_OF_LINE(VM_DoBinary);                                                               \
    } while (0)
#define ARITH_VN(read, expr)                                                                    \
    do {                                                                                        \
        ScriptValue* l = CellValue(sp + 8);                                                     \
        if (__builtin_expect(l->kindWord == static_cast<uint32_t>(ValueKind::Real), 1)) {       \
            const double a = l->real, b = read(sp);                                             \
            sp += 8;                                                                            \
            l->real = (expr);                                                                   \
            l->flags = 0;                                                                       \
            NEXT();                                                                             \
        }                                                                                       \
        OUT_OF_LINE(VM_DoBinary);                                                               \
    } while (0)
L_ADD_VV:
    ARITH_VV(a + b);
L_ADD_VD:
    ARITH_VN(CellF64, a + b);
L_ADD_VI:
    ARITH_VN(CellI32, a + b);
L_SUB_VV:
    ARITH_VV(a - b);
L_SUB_VD:
    ARITH_VN(CellF64, a - b);
L_SUB_VI:
    ARITH_VN(CellI32, a - b);
L_MUL_VV:
    ARITH_VV(a * b);
L_MUL_VD:
    ARITH_VN(CellF64, a * b);
L_MUL_VI:
    ARITH_VN(CellI32, a * b);

#define COMPARE(width, read)                                                                    \
    do {                                                                                        \
        const ScriptValue* l = CellValue(sp + (width));                                         \
        if (__builtin_expect(l->kindWord == static_cast<uint32_t>(ValueKind::Real), 1)) {       \
            const double b = read;                                                              \
            if (!std::isnan(b)) {                                                               \
                const double d = l->real - b, e = ComparisonEpsilon;                            \
                bool answer;                                                                    \
                switch (in->word >> 8 & 0xF) {                                                  \
                    case VM_CMP_LT: answer = d < -e; break;                                     \
                    case VM_CMP_LE: answer = d <= e; break;                                     \
                    case VM_CMP_EQ: answer = d >= -e && d <= e; break;                          \
                    case VM_CMP_NE: answer = !(d >= -e && d <= e); break;                       \
                    case VM_CMP_GE: answer = d >= -e; break;                                    \
                    default: answer = d > e; break;                                             \
                }                                                                               \
                sp += (width) + 16 - 8;                                                         \
                SetCellI32(sp, answer ? 1 : 0);                                                 \
                NEXT();                                                                         \
            }                                                                                   \
        }                                                                                       \
        OUT_OF_LINE(VM_DoSet);                                                                  \
    } while (0)
L_SET_VV: {
    const ScriptValue* r = CellValue(sp);
    if (r->kindWord != static_cast<uint32_t>(ValueKind::Real)) OUT_OF_LINE(VM_DoSet);
    COMPARE(16, r->real);
}
L_SET_VD:
    COMPARE(8, CellF64(sp));
L_SET_VI:
    COMPARE(8, static_cast<double>(CellI32(sp)));

L_SCRIPT_OP:
    OUT_OF_LINE(VM_DoScriptOperator);
L_NEG:
    OUT_OF_LINE(VM_DoNeg);
L_NOT:
    OUT_OF_LINE(VM_DoNot);
L_SET: {
    // Reals against reals or ints: the commonest loop and recursion tests.
    const ScriptValue* l = nullptr;
    double b = 0;
    int32_t width = 0;
    if (in->t2 == VM_VAR && in->t1 == VM_VAR) {
        l = CellValue(sp + 16);
        const ScriptValue* r = CellValue(sp);
        if (r->kindWord == static_cast<uint32_t>(ValueKind::Real)) {
            b = r->real;
            width = 16;
        }
    } else if (in->t2 == VM_VAR && (in->t1 == VM_INT || in->t1 == VM_DOUBLE)) {
        l = CellValue(sp + 8);
        b = in->t1 == VM_INT ? CellI32(sp) : CellF64(sp);
        width = 8;
    }
    if (width && l->kindWord == static_cast<uint32_t>(ValueKind::Real)) {
        const double d = l->real - b, e = ComparisonEpsilon;
        bool answer;
        switch (in->word >> 8 & 0xF) {
            case VM_CMP_LT: answer = d < -e; break;
            case VM_CMP_LE: answer = d <= e; break;
            case VM_CMP_EQ: answer = d >= -e && d <= e; break;
            case VM_CMP_NE: answer = !(d >= -e && d <= e); break;
            case VM_CMP_GE: answer = d >= -e; break;
            default: answer = d > e; break;
        }
        sp += width + 16 - 8;
        SetCellI32(sp, answer ? 1 : 0);
        NEXT();
    }
    OUT_OF_LINE(VM_DoSet);
}

L_POP:
    OUT_OF_LINE(VM_DoPop);
L_POP_LOCAL: {
    ScriptValue* slot = &c->locals[in->a];
    ScriptValue* value = CellValue(sp);
    if (slot->NeedsRelease() || value->NeedsRelease()) {
        ScriptValue_SetIndexed(slot, value, ARRAY_INDEX_WHOLE);
        ScriptValue_Release(value);
    } else {
        *slot = *value;
    }
    sp += 16;
    NEXT();
}
L_POP_MOVE:
    OUT_OF_LINE(VM_DoPopMove);
L_POPZ:
    if (in->t1 == VM_VAR && CellValue(sp)->Is(ValueKind::Unset) && ScriptObjectMode) {
        sp += 16;  // an unset value holds nothing
        SYNC();
        JS_ThrowReferenceError("DoPopNull : Could not find variable");
        TAKE_HANDLER();
        CHECK_STOP();
        NEXT();
    }
    sp = VM_DropTyped(in->t1, sp);
    NEXT();

L_PUSH_CELL:
    sp = Room(c, sp, 8) - 8;
    memcpy(sp, &in->v.bits, 8);
    NEXT();
L_PUSH_STRING: {
    const char* text = in->t1 == VM_STRING ? GameData_String(in->v.i)
                                            : c->buffer->snippetStrings[static_cast<size_t>(in->v.i)].c_str();
    sp = Room(c, sp, 8) - 8;
    SetCellString(sp, ScriptString_Create(text ? text : ""));
    NEXT();
}
L_PUSH_VAR:
    OUT_OF_LINE(VM_DoPush);
L_PUSH_LOCAL: {
    const ScriptValue* slot = &c->locals[in->a];
    if (slot->Is(ValueKind::Unset)) OUT_OF_LINE(VM_DoPushLocal);
    sp = Room(c, sp, 16) - 16;
    if (slot->NeedsRelease()) {
        ScriptValue_CopyInto(CellValue(sp), slot);
    } else {
        *CellValue(sp) = *slot;
    }
    NEXT();
}
L_PUSH_GLOBAL:
    OUT_OF_LINE(VM_DoPushGlobal);
L_PUSH_BUILTIN:
    OUT_OF_LINE(VM_DoPushBuiltin);
L_PUSH_ARGUMENT: {
    sp = Room(c, sp, 16) - 16;
    if (in->a < ScriptArgumentCount && ScriptArguments) {
        const ScriptValue* argument = &ScriptArguments[in->a];
        if (argument->NeedsRelease()) {
            ScriptValue_CopyInto(CellValue(sp), argument);
        } else {
            *CellValue(sp) = *argument;
        }
    } else {
        ScriptValue_SetUndefined(CellValue(sp));
    }
    NEXT();
}

L_DUP: {
    const int32_t imm = static_cast<uint16_t>(in->word & 0xFFFF);
    const int32_t w = VM_StackWidth(in->t1);
    if (!(imm & 0x8000) && (imm & 0x7F00)) {
        // Swap: the top (bits 4-7) values go below the next (bits 0-3) values.
        if (in->t1 != VM_VAR) {
            SYNC();
            Error_FatalVM(c, "Argument type %d currently unhandled by DoDup swap mode", in->t1);
            CHECK_STOP();
            NEXT();
        }
        const int32_t top = (imm >> 4) & 0xF, below = imm & 0xF;
        ScriptValue scratch[16];
        memcpy(static_cast<void*>(scratch), sp, 16 * static_cast<size_t>(top));
        memmove(sp, sp + 16 * top, 16 * static_cast<size_t>(below));
        memcpy(sp + 16 * below, static_cast<void*>(scratch), 16 * static_cast<size_t>(top));
        NEXT();
    }
    const int32_t count = (imm & 0x8000) ? 1 : (imm & 0x7FFF) + 1;
    const uint8_t* from = (imm & 0x8000) ? sp + static_cast<int64_t>(w) * (imm & 0x7FFF) : sp;
    const int64_t bytes = static_cast<int64_t>(w) * count;
    const int64_t fromDistance = ToDistance(c, from);
    sp = Room(c, sp, bytes) - bytes;
    from = FromDistance(c, fromDistance);
    memcpy(sp, from, static_cast<size_t>(bytes));
    if (in->t1 == VM_VAR) {
        for (int32_t i = 0; i < count; ++i) {
            ScriptValue* v = CellValue(sp) + i;
            ScriptValue copy = *v;
            ScriptValue_CopyInto(v, &copy);
        }
    } else if (in->t1 == VM_STRING) {
        for (int32_t i = 0; i < count; ++i)
            if (ScriptString* s = CellString(sp + 8 * i)) ++s->refCount;
    }
    NEXT();
}

L_CALL_BUILTIN: {
    const int32_t argc = in->a;
    if (argc == 0) sp = Room(c, sp, 16);
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    SYNC();
    const BuiltinFunctionEntry* entry = Function_Entry(in->v.i);
    TraceFrame trace;
    TraceFrame_Push(&trace, entry ? entry->name : "<unknown>");
    trace.line = -1;
    Function_CallByIndexArray(c->self, c->other, &result, argc, in->v.i, CellValue(sp));
    TraceFrame_Pop(&trace);
    VM_Current = c;
    sp = DropArguments(sp, argc) - 16;
    *CellValue(sp) = result;
    DIVERT_TO_HANDLER();
    CHECK_STOP();
    NEXT();
}

L_CALL_GENERAL: {
    const int32_t argc = in->a;
    if (in->v.i == FUNCTION_ID_SCRIPT_EXECUTE) {
        // script_execute(index, ...): the index leaves the top; the other arguments stay in order.
        const int32_t script = ScriptValue_ToInt32(CellValue(sp));
        ScriptValue_Release(CellValue(sp));
        sp += 16;
        SYNC();
        sp = VM_CallScript(c, script, argc - 1, sp);
        ip = c->ip;
        CHECK_STOP();
        NEXT();
    }
    if (argc == 0) sp = Room(c, sp, 16);
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    SYNC();
    if (!Extension_CallFunction(in->v.i - FUNCTION_ID_EXTENSION, argc, CellValue(sp), &result))
        Error_FatalVM(c, "Extension function %d does not exist", in->v.i - FUNCTION_ID_EXTENSION);
    VM_Current = c;
    sp = DropArguments(sp, argc) - 16;
    *CellValue(sp) = result;
    DIVERT_TO_HANDLER();
    CHECK_STOP();
    NEXT();
}

L_CALL_SCRIPT:
    SYNC();
    sp = VM_CallScript(c, in->v.i - FUNCTION_ID_SCRIPT, in->a, sp);
    ip = c->ip;
    CHECK_STOP();
    NEXT();

L_CALLV:
    SYNC();
    sp = CallFunctionValue(c, in->a, sp);
    ip = c->ip;
    TAKE_HANDLER();
    CHECK_STOP();
    NEXT();

L_B:
    BRANCH_COUNT();
    ip = c->buffer->prepared + in->a;
    NEXT();
L_BT: {
    BRANCH_COUNT();
    const int32_t flag = CellI32(sp);
    sp += 8;
    if (flag) ip = c->buffer->prepared + in->a;
    NEXT();
}
L_BF: {
    BRANCH_COUNT();
    const int32_t flag = CellI32(sp);
    sp += 8;
    if (!flag) ip = c->buffer->prepared + in->a;
    NEXT();
}

L_PUSHENV: {
    if (in->word & 0x00800000u) {
        // Over an object value: the object is self for the block, the previous self other.
        ScriptValue value = *CellValue(sp);
        sp += 16;
        sp = Room(c, sp, sizeof(VMWithFrame)) - sizeof(VMWithFrame);
        VMWithFrame* w = reinterpret_cast<VMWithFrame*>(sp);
        w->savedSelf = c->self;
        w->savedOther = c->other;
        w->start = static_cast<int32_t>(g_run.withArena.size());
        w->next = 1;
        w->count = 1;
        if (value.Is(ValueKind::Object) && value.obj) {
            c->other = c->self;
            c->self = JS_AsSelf(value.obj);
            NEXT();
        }
        ScriptValue_Release(&value);
        SYNC();
        Error_FatalVM(c, "FOo");
        CHECK_STOP();
        w->count = 0;
        ip = c->buffer->prepared + in->a;  // the popenv ends the block at once
        NEXT();
    }
    const int32_t target = CellI32(sp);
    sp += 8;
    sp = Room(c, sp, sizeof(VMWithFrame)) - sizeof(VMWithFrame);
    VMWithFrame* w = reinterpret_cast<VMWithFrame*>(sp);
    w->savedSelf = c->self;
    w->savedOther = c->other;
    w->start = static_cast<int32_t>(g_run.withArena.size());
    w->next = 1;
    w->count = 0;
    if (target == -1 || target == -6) {
        c->other = c->self;
        w->count = 1;
        NEXT();
    }
    if (target == -2) {
        c->self = w->savedOther;
        c->other = w->savedSelf;
        w->count = 1;
        NEXT();
    }
    SYNC();
    w->count = GatherWith(c, target);
    CHECK_STOP();
    if (w->count == 0) {
        ip = c->buffer->prepared + in->a;  // the popenv ends the block at once
        NEXT();
    }
    c->other = w->savedSelf;
    c->self = g_run.withArena[static_cast<size_t>(w->start)];
    NEXT();
}
L_POPENV: {
    VMWithFrame* w = reinterpret_cast<VMWithFrame*>(sp);
    const bool leaving = ((in->word >> 16) & 0xFF) == 0xF0;
    if (!leaving && w->next < w->count) {
        c->self = g_run.withArena[static_cast<size_t>(w->start + w->next)];
        ++w->next;
        ip = c->buffer->prepared + in->a;
        NEXT();
    }
    c->self = w->savedSelf;
    c->other = w->savedOther;
    g_run.withArena.resize(static_cast<size_t>(w->start));
    sp += sizeof(VMWithFrame);
    NEXT();
}

L_BREAK_INDEX: {
    const int32_t index = CellI32(sp);
    if (index < 0) {
        SYNC();
        Error_FatalVM(c, "Array index must be +'ve");
        CHECK_STOP();
    } else if (index > 31999) {
        SYNC();
        Error_FatalVM(c, "Array index must be < %d", 32000);
        CHECK_STOP();
    }
    NEXT();
}

L_FINISH:
    SYNC();
#undef SYNC
#undef RELOAD
#undef NEXT
#undef CHECK_STOP
#undef OUT_OF_LINE
#undef TAKE_HANDLER
#undef BRANCH_COUNT
#undef FAST_ARITH
#undef ARITH_VV
#undef ARITH_VN
#undef COMPARE
}

namespace {

// Lays the frame of a call of script `s` (or replaces the arguments by real 0 when nothing can
// run). In a script-object game local slot 0 gets the call's Arguments object (`function` its
// callee, when the call was of a function object) and the locals link `enclosing` (the
// function's "[[Scope]]").
uint8_t* CallScriptRecord(VMExec* c, CScript* s, int32_t argc, uint8_t* sp, QzObjectBase* function,
                          QzObjectBase* enclosing) {
    CCode* code = s ? s->GetCode() : nullptr;
    if (!s) {
        Error_FatalVM(c, "call to non-existent script\n");
        return PushReal(c, DropArguments(sp, argc), 0.0);
    }
    if (!code || !code->code) return PushReal(c, DropArguments(sp, argc), 0.0);  // compiled: nothing runs
    if (!code->code->prepared && !VMBuffer_Prepare(code->code)) {
        Error_FatalVM(c, "Bytecode of %s was refused: %s", code->name ? code->name : "<unknown>",
                      code->code->refusal.c_str());
        return PushReal(c, DropArguments(sp, argc), 0.0);
    }
    if (VM_Trace) TraceConsole->Output("script call = %s\n", code->name ? code->name : "");
    sp = Room(c, sp, FrameBytes(c, argc, code->code->localCount));
    sp = LayFrame(c, sp, argc, code->code->localCount, c->ip);
    SwitchTo(c, code);
    ++c->callDepth;
    if (c->scoped) Scope_SetEnclosing(c->scope, enclosing);
    if (c->scoped && c->localCount > 0) {
        ScriptValue arguments;
        ScriptValue_SetUndefined(&arguments);
        JS_CreateArgumentsObject(&arguments, function, argc, FrameArguments(c->frame), false);
        SetLocalZero(c, JS_ObjectOf(&arguments));
    }
    return sp;
}

// The pointer an own internal property holds; null when it is missing or not a pointer.
void* OwnPointer(QzObjectBase* object, const char* name, bool* present) {
    CVariableListNode* node = object->names ? object->names->Find(name) : nullptr;
    *present = node && node->value.Is(ValueKind::Pointer);
    return *present ? node->value.ptr : nullptr;
}

// A function's "[[Scope]]" when it holds an object.
QzObjectBase* FunctionScope(QzObjectBase* function) {
    CVariableListNode* node = function->names ? function->names->Find("[[Scope]]") : nullptr;
    return node && node->value.Is(ValueKind::Object) ? node->value.obj : nullptr;
}

// The `this` of a call of a function value as an object: objects and pointers as they are, other
// kinds wrapped (null when they cannot be).
QzObjectBase* ThisObject(VMExec* c, const ScriptValue* value) {
    if (value->Is(ValueKind::Object)) return value->obj;
    if (value->Is(ValueKind::Pointer)) return static_cast<QzObjectBase*>(value->ptr);
    ScriptValue wrapped;
    ScriptValue_SetUndefined(&wrapped);
    if (F_JS_ToObject(&wrapped, value) == JS_DONE && wrapped.Is(ValueKind::Object)) return wrapped.obj;
    ScriptValue_Release(&wrapped);
    Error_FatalVM(c, "could not convert rvalue of kind=%d to object", static_cast<int>(value->Kind()));
    return nullptr;
}

// call.v: the function value on top, `this` below it, then the arguments. A script function's
// frame replaces all of them (its value comes back in their place); a native function's result
// replaces them at once.
uint8_t* CallFunctionValue(VMExec* c, int32_t argc, uint8_t* sp) {
    ScriptValue function = *CellValue(sp);
    ScriptValue thisValue = *CellValue(sp + 16);
    uint8_t* args = sp + 32;
    auto replace = [&](ScriptValue result) {
        ScriptValue_Release(&function);
        ScriptValue_Release(&thisValue);
        uint8_t* above = DropArguments(args, argc) - 16;
        *CellValue(above) = result;
        return above;
    };
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    if (function.Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("Invalid callv target");
        return replace(result);
    }
    if (!function.Is(ValueKind::Object) || !function.obj) {
        JS_ThrowTypeError("Invalid callv target #2");
        return replace(result);
    }
    QzObjectBase* f = function.obj;
    bool isScript = false, isNative = false;
    void* script = OwnPointer(f, "[[Call_Script]]", &isScript);
    void* native = OwnPointer(f, "[[Call_Cpp]]", &isNative);
    if (!isScript && !isNative) {
        JS_ThrowTypeError("Invalid callv target #1");
        return replace(result);
    }
    QzObjectBase* self = ThisObject(c, &thisValue);
    if (!self) return replace(result);
    if (isScript) {
        ScriptValue_Release(&function);
        ScriptValue_Release(&thisValue);
        const int32_t depth = c->callDepth;
        sp = CallScriptRecord(c, static_cast<CScript*>(script), argc, args, f, FunctionScope(f));
        if (c->callDepth > depth) c->self = JS_AsSelf(self);  // the frame keeps the caller's self
        return sp;
    }
    if (native) {
        reinterpret_cast<BuiltinRoutine>(native)(&result, JS_AsSelf(self), c->other, argc, CellValue(args));
        VM_Current = c;
    }
    return replace(result);
}

}  // namespace

uint8_t* VM_CallScript(VMExec* c, int32_t script, int32_t argc, uint8_t* sp) {
    return CallScriptRecord(c, Script_Get(script), argc, sp, nullptr, nullptr);
}

// Running bytecode: one context per run, with its own value stack; scripts called from bytecode
// run in the same context (their frames and locals on its stack), built-ins that run further code
// start an inner context.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
class QzObjectBase;
struct ScriptValue;
struct VMExec;

// Runs the code object's bytecode with `argc` arguments (copied); the value it returns (or leaves
// on the stack) goes to `result` when given. False when nothing ran: no bytecode, a refused
// buffer or too deep a nesting of runs (both reported through Error_FatalVM).
// In a script-object game the code's locals object links `enclosingScope` (a function's
// "[[Scope]]"), and local slot 0 holds `argumentsObject` when given (a function call), else self
// as `this`.
bool VM_ExecuteCode(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                    ScriptValue* args, QzObjectBase* enclosingScope = nullptr,
                    QzObjectBase* argumentsObject = nullptr);
// The run loop of a context that VM_ExecuteCode set up.
void VM_Run(VMExec* context);

// A locals object: `count` unset slots, no enclosing scope.
QzObjectBase* Locals_Create(int32_t count);
// The running code's scope object, for a function object made now: the capture is counted, so
// the scope outlives its frame (the collector frees it with the last function that holds it).
// Null when no bytecode runs or the game has no script objects.
QzObjectBase* VM_CaptureScope();

// The innermost running context, null when no bytecode runs.
extern VMExec* VM_Current;
// "script = <name>" and "script call = <name>" on the trace console.
extern bool VM_Trace;
// Each code object started is disassembled on the trace console first.
extern bool VM_DisassembleOnRun;

// ---- Exceptions of script objects ----
// An open try block of a call frame: the code offsets of its catch and finally blocks (-1 for
// none) and the value stack's height where the block began.
struct VMTryHook {
    VMTryHook* next;
    int32_t catchTarget;
    int32_t finallyTarget;
    int64_t stackHeight;  // distance from the stack's end
};
// Opens a try block on the running frame, called from a built-in of `argc` arguments (the
// block's stack height is the one below them); false when no bytecode runs.
bool VM_PushTryHook(int32_t catchTarget, int32_t finallyTarget, int32_t argc);
// Closes the running frame's innermost try block, when it has one.
void VM_PopTryHook();
// Unwinds for a thrown exception, context by context from the innermost: frames without a try
// block are popped; at the first frame with one whose catch (else finally) target is set, that
// context's program counter moves to the target and its stack to the block's height, and it
// becomes VM_HandlerContext. Contexts passed on the way are stopped. False when no handler exists.
bool VM_UnwindToHandler();
// The context whose run must go on at a handler once the running built-in returns; null when none.
extern VMExec* VM_HandlerContext;

// Frees the buffers made for the game data's code entries, empties the breakpoint table and the
// debugger's step state, and takes the switches back (the reset list).
void Interpreter_Reset();

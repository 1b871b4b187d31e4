// Running bytecode: one context per run, with its own value stack; scripts called from bytecode
// run in the same context (their frames and locals on its stack), built-ins that run further code
// start an inner context.
#pragma once

#include <cstdint>

class CCode;
class CInstance;
struct ScriptValue;
struct VMExec;

// Runs the code object's bytecode with `argc` arguments (copied); the value it returns (or leaves
// on the stack) goes to `result` when given. False when nothing ran: no bytecode, a refused
// buffer or too deep a nesting of runs (both reported through Error_FatalVM).
bool VM_ExecuteCode(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int32_t argc,
                    ScriptValue* args);
// The run loop of a context that VM_ExecuteCode set up.
void VM_Run(VMExec* context);

// The innermost running context, null when no bytecode runs.
extern VMExec* VM_Current;
// "script = <name>" and "script call = <name>" on the trace console.
extern bool VM_Trace;
// Each code object started is disassembled on the trace console first.
extern bool VM_DisassembleOnRun;

// Frees the buffers made for the game data's code entries, empties the breakpoint table and the
// debugger's step state, and takes the switches back (the reset list).
void Interpreter_Reset();

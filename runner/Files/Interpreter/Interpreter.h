// The bytecode interpreter: runs code objects whose game was not compiled into the executable, and
// answers where the bytecode running now stands (for error reports).
#pragma once

#include <cstdint>

class CCode;
class CInstance;
struct ScriptValue;
struct VMExec;

// Runs the code object's bytecode with self and other; the value it returns goes to `result`
// (may be null). True when something ran.
bool Interpreter_RunBytecode(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int flags);

// Stops a context while errors are suppressed: its program counter moves to the end of its code
// and its stack is emptied.
void Interpreter_Stop(VMExec* context);

// The bytecode running now, if any: its code name and, with debug information, the line and that
// line's source text. False when no bytecode runs.
bool Interpreter_RunningCode(const char** codeName, bool* hasDebugInfo, int32_t* line,
                             const char** sourceLine);

// Until the bytecode interpreter is built: no bytecode runs, none is ever running, nothing to stop.
#include "Files/Interpreter/Interpreter.h"

bool Interpreter_RunBytecode(CCode*, CInstance*, CInstance*, ScriptValue*, int) {
    return false;
}

void Interpreter_Stop(VMExec*) {}

bool Interpreter_RunningCode(const char**, bool*, int32_t*, const char**) {
    return false;
}

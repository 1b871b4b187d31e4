// The interpreter as the rest of the runtime reaches it: running a code object's bytecode, where
// the running bytecode stands for error reports, stopping a run, and the buffers made for the
// game data's code entries.
#include <string>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Interpreter/Interpreter.h"
#include "Files/Interpreter/VM.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Interpreter/VM_Internal.h"
#include "Files/Script/Script_Main.h"

namespace {
// One buffer per code entry of the loaded game data (over the file's bytes), made on first use.
std::vector<VMBuffer*> g_entryBuffers;
}  // namespace

VMBuffer* Interpreter_BufferForCodeEntry(int32_t index) {
    GameDataCodeEntry entry;
    if (!GameData_GetCodeEntry(index, &entry) || !entry.bytecode || entry.length > 0x7FFFFFF0u) return nullptr;
    if (g_entryBuffers.size() <= static_cast<size_t>(index)) g_entryBuffers.resize(static_cast<size_t>(index) + 1, nullptr);
    VMBuffer*& b = g_entryBuffers[static_cast<size_t>(index)];
    if (!b) b = VMBuffer_Create(entry.bytecode, static_cast<int32_t>(entry.length), entry.localCount, entry.argumentCount, false);
    return b;
}

bool Interpreter_PrepareLoadedCode(std::string* error) {
    for (int32_t i = 0; i < GameData_CodeEntryCount(); ++i) {
        VMBuffer* b = Interpreter_BufferForCodeEntry(i);
        if (!b || VMBuffer_Prepare(b)) continue;
        GameDataCodeEntry entry;
        GameData_GetCodeEntry(i, &entry);
        if (error) *error = std::string("the bytecode of ") + (entry.name ? entry.name : "<unnamed>") + " is refused: " + b->refusal;
        return false;
    }
    return true;
}

void Interpreter_FreeCodeEntryBuffers() {
    for (VMBuffer* b : g_entryBuffers)
        VMBuffer_Destroy(b);
    g_entryBuffers.clear();
}

bool Interpreter_RunBytecode(CCode* code, CInstance* self, CInstance* other, ScriptValue* result, int) {
    // A script's arguments arrive through the argument globals (Script_Perform sets them).
    return VM_ExecuteCode(code, self, other, result, ScriptArgumentCount, ScriptArguments);
}

void Interpreter_Stop(VMExec* context) {
    if (context) context->stopped = true;
}

bool Interpreter_RunningCode(const char** codeName, bool* hasDebugInfo, int32_t* line, const char** sourceLine) {
    VMExec* c = VM_Current;
    if (!c || !c->code) return false;
    if (codeName) *codeName = VM_CodeName(c);
    const int32_t offset = c->current ? c->current->offset : 0;
    const DebugInfoPair* pair = DebugInfo_FindEntry(c->code->debugTable, offset);
    const bool debug = pair && c->code->sourceAgain && *c->code->sourceAgain;
    if (hasDebugInfo) *hasDebugInfo = debug;
    if (debug) {
        if (line) *line = DebugInfo_GetLineNumber(pair, c->code->sourceAgain, nullptr);
        if (sourceLine) *sourceLine = DebugInfo_GetSourceLine(pair, c->code->sourceAgain);
    }
    return true;
}

void Interpreter_Reset() {
    Interpreter_FreeCodeEntryBuffers();
    VM_ClearBreakpoints();
    VM_ResetStepState();
    VM_ResetRunCounters();
    VM_Trace = false;
    VM_DisassembleOnRun = false;
    VM_HandlerContext = nullptr;
}

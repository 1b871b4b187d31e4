// Code objects: every piece of game code the runtime runs (object events, scripts, timeline
// moments, room and instance creation code). In a compiled game a code object names one of the
// game's compiled entry points; otherwise it holds bytecode for the interpreter.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CInstance;
struct VMBuffer;

// Every entry of the compiled game's code table has this signature. Events are called with
// (self, other, null, 0, null) and ignore the last three; scripts write their answer to `result`
// and read `argc` arguments through `argv`.
using CompiledCodeRoutine = void (*)(CInstance* self, CInstance* other, ScriptValue* result, int argc,
                                     ScriptValue** argv);

struct CompiledCodeEntry {
    const char* name;  // wql_Object_<object>_<Event>_<n>, wql_Script_<name> ...
    CompiledCodeRoutine routine;
};

enum : int32_t {
    CODE_KIND_NONE = 0,  // 0 or less: nothing to run
    CODE_KIND_CODE = 1,
    CODE_KIND_FLAGGED = 2,   // created with the flag 1
    CODE_KIND_CONSTANT = 3,  // the result is the stored value
};

class CCode {
public:
    CCode(int32_t index, int32_t flag);
    virtual ~CCode();
    CCode(const CCode&) = delete;
    CCode& operator=(const CCode&) = delete;

    CCode* next = nullptr;  // global list of code objects
    int32_t kind = CODE_KIND_NONE;
    int32_t state = 1;
    const char* source = "";
    ScriptValue value;  // stored value of a constant code object
    VMBuffer* code = nullptr;
    VMBuffer* debugTable = nullptr;
    const char* sourceAgain = "";
    const char* name = nullptr;
    int32_t index = -1;
    const CompiledCodeEntry* entry = nullptr;
    bool kept = false;
    int32_t startOffset = 0;
    uint16_t localCount = 0;
    uint16_t argumentCount = 0;
};

// Where code objects come from. A compiled game gives its entry table; a bytecode game gives the
// number of code entries and a loader that fills a new code object's name, source and bytecode
// for entry `index` (called only for 0 <= index < bytecodeEntryCount).
struct CodeSource {
    const CompiledCodeEntry* compiled = nullptr;
    int32_t compiledCount = 0;
    int32_t bytecodeEntryCount = 0;
    void (*loadEntry)(CCode* code, int32_t index) = nullptr;
};
void Code_SetSource(const CodeSource& source);
const CodeSource& Code_GetSource();

// "-oldexec": code objects run nothing and succeed.
extern bool Code_OldExecution;

// The global list of code objects with an index of 0 or more, newest first.
CCode* Code_ListHead();
int32_t Code_ListCount();

// The code table, by code entry position.
int32_t Code_Add(int32_t index, int32_t flag);
CCode* Code_Get(int32_t position);
int32_t Code_Count();
// Deletes every code object of the table and empties it (teardown and tests).
void Code_FreeAll();
void Code_Main_Shutdown();

// Runs a code object: a compiled entry with (self, other), bytecode through the interpreter, or a
// constant's stored value copied into `result`. Clears ScriptErrorPending first. Always true.
bool Code_Execute(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int flags);
bool Code_ExecuteWithReport(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int flags);
bool Code_ExecuteScript(CInstance* self, CInstance* other, CCode* code, ScriptValue* result, int flags);

// The built-in function table: every script-callable runtime function is a plain routine
// registered by name, and compiled code calls it by its table index.
//
// The built-in libraries register through their row tables (Function_Builtin.h, listed in
// Function_Libraries.cpp); Function_Add is the single-row entry for other callers (compiled games,
// extensions, tests). The routine receives `result` already set to undefined and writes its
// answer there; it only borrows `args` (never releases them). It reads its arguments with the
// getters of Function_Arguments.h (QZGI32(args, 0), QZGS(args, 1) ...), which convert and, on a
// wrong kind, report "<name> argument <n> incorrect type ..." through Error_Fatal naming the
// built-in being called (CurrentBuiltin). Check the argument count yourself when the routine
// takes -1 ("any"). Names are resolved to ids once, at load, with Function_Find;
// Function_CallByIndex is the call entry of compiled code.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CInstance;

using BuiltinRoutine = void (*)(ScriptValue* result, CInstance* self, CInstance* other, int argc,
                                ScriptValue* args);

constexpr int FUNCTION_NAME_SIZE = 64;  // 63 characters and the NUL

struct BuiltinFunctionEntry {
    char name[FUNCTION_NAME_SIZE];
    BuiltinRoutine routine;
    int32_t argumentCount;  // -1: any number
    uint8_t flag;           // stored for Function_GetInfo, not acted on
    int32_t id;             // -1 when added
};

// Function ids as Function_Find gives them.
constexpr int32_t FUNCTION_ID_SCRIPT = 100000;          // + script index
constexpr int32_t FUNCTION_ID_SCRIPT_EXECUTE = 499999;  // "script_execute" for the interpreter
constexpr int32_t FUNCTION_ID_EXTENSION = 500000;       // + extension function index
constexpr int32_t FUNCTION_TABLE_GROWTH = 500;

// The built-in being called, or null. Set only for the duration of a call.
extern BuiltinFunctionEntry* CurrentBuiltin;
// Its name, or null (also the allocation log's label hook).
const char* Function_CurrentBuiltinName();

void Function_Add(const char* name, BuiltinRoutine routine, int argumentCount, int flag);
// The first entry named exactly `name` gets the new routine; nothing happens without one.
void Function_Replace(const char* name, BuiltinRoutine routine);
// Scripts first, then extension functions, then "script_execute" for the interpreter, then the
// table (exact, case-sensitive). Sets *id to -1 and answers false when nothing has the name.
bool Function_Find(const char* name, int* id);
// For 0 <= index < count writes the outputs (any may be null) and answers true; otherwise leaves
// them unchanged and answers false.
bool Function_GetInfo(int index, const char** name, BuiltinRoutine* routine, int* argumentCount, int* flag);
// Calls built-in `index` with borrowed arguments; `result` is released and set undefined first.
// An index outside the table is a fatal script error (the result stays undefined).
ScriptValue* Function_CallByIndex(CInstance* self, CInstance* other, ScriptValue* result, int argc, int index,
                                  ScriptValue** args);
// The same with the arguments as one array (the interpreter's and the kit's form).
ScriptValue* Function_CallByIndexArray(CInstance* self, CInstance* other, ScriptValue* result, int argc,
                                       int index, ScriptValue* args);
void Function_Clear();
int Function_Count();
int Function_Capacity();
const BuiltinFunctionEntry* Function_Entry(int index);

// True when the game's code is compiled into the executable.
extern bool CompiledCode;

// The compiled game's table of built-in names, ended by an entry with a null name. Each index
// becomes the id Function_Find gives. A name that resolves to nothing, or to something that is
// not a built-in (a script or extension function of the same name), gets a "WARNING:" line on the
// trace console; a call through such an index is then a fatal error. Answers the number of
// names that are not built-ins.
struct CompiledBuiltinName {
    const char* name;
    int32_t index;
};
int Function_ResolveCompiledNames(CompiledBuiltinName* names);

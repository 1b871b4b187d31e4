// The record the compiled game hands the runtime at start-up: its embedded game data, its slot
// counts, its code table and the name tables bound to runtime slots and built-in rows at load.
#pragma once

#include <cstdint>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Function/Function_Table.h"

class QzObjectBase;
struct TraceFrame;

// One row of the compiled game's variable-name table; `id` is filled at load.
struct CompiledVariableName {
    const char* name;
    int32_t id;
};

// What the compiled game hands the runtime: its embedded game data (or none), its variable slot
// counts, its code entry table and the name tables that are bound to runtime slots and built-in
// rows at load. Every name table ends with a row whose name is null.
struct CompiledGameInfo {
    const uint8_t* form = nullptr;  // the embedded game-data file, or null
    int32_t formSize = 0;
    int32_t globalCount = 0;        // global variable slots (0: take the game data's)
    int32_t instanceSlotCount = 0;  // instance variable slots (0: take the game data's)
    int32_t codeCount = 0;
    CompiledVariableName* variableNames = nullptr;
    CompiledBuiltinName* builtinNames = nullptr;
    // The built-ins the game's code layer calls for itself, whatever the game's table lists;
    // bound the same way (null: none).
    CompiledBuiltinName* kitBuiltinNames = nullptr;
    const CompiledCodeEntry* codeTable = nullptr;  // codeCount entries
    TraceFrame** traceHead = nullptr;
    void (*initGlobals)(QzObjectBase* global) = nullptr;  // run once the global object exists
};

// Installs the compiled game's record (null: none). With a code table the game counts as
// compiled (CompiledCode) and code objects bind to that table.
void GameData_SetCompiledGame(CompiledGameInfo* info);
CompiledGameInfo* GameData_GetCompiledGame();

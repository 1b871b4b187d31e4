// The record the compiled game hands the runtime at start-up (GameData_SetCompiledGame): the code
// table of every entry that exists and that the resource table names, in the table's order; the
// game's built-in and variable name tables and the kit's own built-in names; the variable slot
// counts; the trace chain head; and the slot binding that runs once the game data's variable names
// are known.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Runner/Runner_Load.h"

namespace wq {

// Built on first use; the same record for the whole process.
CompiledGameInfo* CompiledGame_Info();
// The code id of an entry (its position in the code table, which game data refers to), or -1 when
// the entry has no code.
int32_t CompiledGame_CodeIndex(const std::string& entry);
// Entries the table names that have no code yet.
std::vector<std::string> CompiledGame_MissingEntries();
// Registered entries that the table does not name.
std::vector<std::string> CompiledGame_UnnamedEntries();

}  // namespace wq

// The script table (SCPT chunk), the global-initialisation list (GLOB chunk), their preparation
// before the game starts, and running a script by index.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CInstance;
class CScript;
class GameDataView;

// The running script's arguments (argument0 ... argument15, argument_count read them).
extern ScriptValue* ScriptArguments;
extern int32_t ScriptArgumentCount;

bool SCPT_Load(GameDataView& file, uint32_t offset, uint32_t length);
// GLOB: a count, then that many code indices run once by Script_Prepare.
bool GLOB_Load(GameDataView& file, uint32_t offset, uint32_t length);
// Empties the table and the global-initialisation list (start of the main pass).
void Script_FreeAll();
// Teardown: the same.
void Script_Free();

int32_t Script_GetCount();
bool Script_Exists(int32_t index);
// The script's name; "<undefined>" when there is none at that index.
const char* Script_GetName(int32_t index);
// Exact, case-sensitive; the highest index with the name wins. -1 when none.
int32_t Script_FindByName(const char* name);
CScript* Script_Get(int32_t index);
int32_t Script_GlobalInitCount();

// Compiles every script (the first failure shows "COMPILATION ERROR in Script: ..." and answers
// false), runs the global-initialisation code, and in script-object mode each script's top level.
bool Script_Prepare();

// Runs script `index` with `argc` arguments taken from `arguments` (which may be null when argc
// is 0); every argument is released afterwards and left undefined. False for an index without a
// script.
bool Script_Perform(int32_t index, CInstance* self, CInstance* other, int32_t argc, ScriptValue* result,
                    ScriptValue* arguments);

// Script variables by id: built-in variables are rows of a {name, getter, setter} table, user
// variables numbered slots of an instance, of the global object or of a local frame. The name
// tables that give ids at load, access on one instance and on the global object, and the globals
// block of a game save.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CInstance;
class QzObjectBase;
class IBuffer;

// Ids: 0 .. 9,999 built-in variable rows; 100,000 + n user variable slot n.
constexpr int32_t VARIABLE_BUILTIN_LIMIT = 10000;
constexpr int32_t VARIABLE_SLOT_BASE = 100000;
constexpr int32_t VARIABLE_BUILTIN_MAX_ROWS = 500;
constexpr int32_t VARIABLE_GLOBAL_FLAG_COUNT = 10000;

// Scopes of the name lookups.
enum : int32_t {
    VARIABLE_SCOPE_INSTANCE = -1,
    VARIABLE_SCOPE_GLOBAL = -5,
    VARIABLE_SCOPE_BUILTIN = -6,
    VARIABLE_SCOPE_LOCAL = -7,
    VARIABLE_SCOPE_INSTANCE_OTHER = -9,
    VARIABLE_SCOPE_INSTANCE_ALT = -11,
    VARIABLE_SCOPE_LOCAL_ALT = -12,
};

using BuiltinVariableGetter = bool (*)(CInstance* instance, int32_t index, ScriptValue* result);
using BuiltinVariableSetter = bool (*)(CInstance* instance, int32_t index, ScriptValue* value);

struct BuiltinVariableEntry {
    char* name;
    BuiltinVariableGetter getter;
    BuiltinVariableSetter setter;
    bool settable;
};

// ---- Process state ----
// The object that holds the game's global variables.
extern QzObjectBase* GlobalObject;
// Set when a target read found no instance; cleared at the start of each target read.
extern bool TargetNotFound;
// One byte per user variable id: 1 makes the interpreter read that self variable from the global
// object. Null until Variable_Global_InitFlags.
extern uint8_t* GlobalVarFlags;
extern int32_t GlobalVarFlagCount;

// ---- Built-in variable table ----
// A 501st row is refused with the message "INTERNAL ERROR: Adding too many variables".
void Variable_BuiltIn_Add(const char* name, BuiltinVariableGetter getter, BuiltinVariableSetter setter);
int32_t Variable_BuiltIn_Find(const char* name);
const char* Variable_BuiltIn_GetName(int32_t row);
int32_t Variable_BuiltIn_Count();
const BuiltinVariableEntry* Variable_BuiltIn_Entry(int32_t row);
void Variable_BuiltIn_Clear();

// ---- Names and ids ----
void Code_Variable_SetCounts(int32_t globals, int32_t instances);
int32_t Code_Variable_GlobalCount();
int32_t Code_Variable_InstanceCount();
int32_t Code_Variable_Register(const char* name, int32_t scope, int32_t slot);
// The built-in row of `name`, else its id in the old-style instance list (added when missing).
int32_t Code_Variable_Find(const char* name);
int32_t Code_Variable_FindOld(const char* name);
int32_t Code_Variable_FindInstanceSlot(const char* name);
int32_t Code_Variable_FindGlobalSlot(const char* name);
int32_t Code_Variable_FindSlotFor(const QzObjectBase* object, const char* name);
// Local variable names of one code entry (from the game data).
void Code_Variable_AddLocalNames(const char* codeName, int32_t count, const char* const* names);
const char* Code_Variable_GetName(const char* codeName, int32_t scope, int32_t id);
const char* Code_Variable_GetSlotName(const char* codeName, int32_t scope, int32_t id);
// True for the format-15 layout of the game data (slot names by scope).
extern bool Code_Variable_NewLayout;
// Frees every name table (teardown and tests).
void Code_Variable_Free();
void Code_Variable_Shutdown();

// ---- Access on one instance ----
// `index` is an element index (ARRAY_INDEX_WHOLE for the whole variable).
bool Variable_Get(CInstance* instance, int32_t id, int32_t index, ScriptValue* result);
// False for a read-only built-in (nothing changes).
bool Variable_Set(CInstance* instance, int32_t id, int32_t index, const ScriptValue* value);

// ---- Global object ----
// GlobalObject = a plain object of `slotCount` sparse slots (the game-data reader's step).
void Variable_Global_Create(int32_t slotCount);
void Variable_Global_Free();
bool Variable_Global_Get(int32_t id, int32_t index, ScriptValue* result);
void Variable_Global_Set(int32_t id, int32_t index, const ScriptValue* value);
void Variable_Global_InitFlags();
bool Variable_Global_IsFlagged(int32_t id);

// ---- Game save ----
void Variable_Global_Save(IBuffer* buffer);
void Variable_Global_Load(IBuffer* buffer);

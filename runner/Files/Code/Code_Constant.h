// The table of named constants that names are resolved against while the game runs: the built-in
// constants, the game's own constants and those of extension packages. A later definition of a
// name hides an earlier one.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

void Code_Constant_Add(const char* name, const ScriptValue* value);
void Code_Constant_AddReal(const char* name, double number);
// Not empty; a letter or underscore, then letters, digits and underscores.
bool Code_Constant_IsValidName(const char* name);
// Trims characters up to the blank from both ends and adds a valid name with the value 0; an
// invalid one shows "Constant name %s  is not valid." and answers false.
bool Code_Constant_Define(const char* name);
// Defines each name in order; false at the first invalid one.
bool Code_Constant_PrepareNames(const char* const* names, int32_t count);
// The value of the last constant of that name, ignoring case; null when there is none.
ScriptValue* Code_Constant_Find(const char* name);
// The same, case-sensitive (the asset-name resolver's search).
ScriptValue* Code_Constant_FindExact(const char* name);
int32_t Code_Constant_Count();
// The name of constant `index` (in the order they were added) and its value; null outside the table.
const char* Code_Constant_At(int32_t index, const ScriptValue** value);
// Adds the built-in constants in their order, then the platform's (OS_RegisterConstants).
void Code_Constant_RegisterBuiltins();
void Code_Constant_Free();

// The resolver of asset_get_index: the first asset with exactly that name, by kind in this order,
// as a real index; else the last constant of exactly that name; else real -1 and false.
enum AssetKind : int32_t {
    ASSET_SPRITE,
    ASSET_SOUND_LEGACY,
    ASSET_OBJECT,
    ASSET_AUDIO,
    ASSET_BACKGROUND,
    ASSET_PATH,
    ASSET_FONT,
    ASSET_TIMELINE,
    ASSET_SCRIPT,
    ASSET_ROOM,
    ASSET_SHADER,
    ASSET_KIND_COUNT,
};
bool Asset_ResolveName(const char* name, ScriptValue* value);

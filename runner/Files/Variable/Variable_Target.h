// Variables of other instances: reading and writing a variable on a target (-3 all instances, an
// object index for that object and its descendants, an instance id), by variable id or by slot
// number. Compiled code resolves self, other, global and local itself; noone and other negative
// targets find nothing.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CInstance;

constexpr int32_t TARGET_SELF = -1;
constexpr int32_t TARGET_OTHER = -2;
constexpr int32_t TARGET_ALL = -3;
constexpr int32_t TARGET_NOONE = -4;
constexpr int32_t TARGET_GLOBAL = -5;
constexpr int32_t TARGET_LOCAL = -7;

// The instance a read of the target uses: the first active instance of the room (-3), the
// instance with that id unless it is marked, or the first active instance of the object or a
// descendant (waiting object changes and activations included). Null when there is none.
CInstance* Variable_FindTargetInstance(int32_t target);

// Reads on the first instance the target names; false, with TargetNotFound set, when it names
// none. The slot form leaves TargetNotFound alone and matches pending instances by exact object.
bool Variable_GetOnTarget(int32_t target, int32_t id, int32_t index, ScriptValue* result);
bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t index, ScriptValue* result);
// Writes every instance the target names; the answer is the last write's. Finding none is a
// fatal error for -3, an object index or an instance id (the slot form reports nothing).
bool Variable_SetOnTarget(int32_t target, int32_t id, int32_t index, const ScriptValue* value);
bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t index, const ScriptValue* value);
// The object name used in variable errors ("<unknown_object>" when there is none).
const char* Variable_TargetObjectName(int32_t target);

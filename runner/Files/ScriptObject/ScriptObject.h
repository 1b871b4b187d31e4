// What the runtime core asks of the script-object runtime. Script-object mode is not available
// yet: property lookups find nothing and nothing is callable.
#pragma once

#include "Files/Code/Code_Value.h"

// Looks a property up along the prototype chain; leaves `out` unset when there is none.
void JS_Object_GetProperty(QzObjectBase* object, ScriptValue* out, const char* name);
bool JS_IsCallable(const ScriptValue* value);
// Calls `function` with `self` as this object; returns 1 and does nothing when it is not callable.
int JS_CallFunctionValue(QzObjectBase* self, ScriptValue* out, const ScriptValue* function, int argc,
                         ScriptValue* args);
// Script-object number conversion; returns 0 on success.
int F_JS_ToNumber(ScriptValue* out, const ScriptValue* value);
// The script-object rules' parse of a text: blanks trimmed, "0x" hexadecimal, the infinities,
// a decimal number, anything else NaN.
double JS_StringToNumber(const char* text);

// ---- What the load and the main loop ask of the script-object runtime ----
// Script-object mode, after the header: the standard objects exist.
void ScriptObject_InitStandard();
// Script-object mode, after the resources: the object that names every resource.
void ScriptObject_CreateResourceObject();
// Once per step, first: unreachable script objects are collected.
void ScriptObject_GarbageCollect();

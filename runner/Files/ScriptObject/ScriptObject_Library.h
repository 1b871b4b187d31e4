// What the script-object core asks of the standard library (Object, Function, Array, String,
// Number, Boolean ... built over ScriptObject.h): building the standard objects, and wrapping
// primitives for ToObject and storing Array elements.
#pragma once

#include "Files/Code/Code_Value.h"

class CInstance;
class QzObjectBase;

// Script-object mode, after the header: the standard objects exist (their prototypes in
// JS_Prototypes, the global scope object set).
void ScriptObject_InitStandard();
// The construct routines ToObject wraps numbers and strings with: each makes the result an object
// wrapping its first argument, or leaves it untouched when it cannot.
void JS_Number_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_String_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// A Boolean object wrapping `value` in `result`, or `result` untouched.
void JS_NewBooleanObject(ScriptValue* result, bool value);
// [[Put]] of an Array object's own property `name`: index names go to the element storage.
void JS_Array_PutByName(QzObjectBase* object, const ScriptValue* value, const char* name);

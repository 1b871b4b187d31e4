// The standard library of the script-object runtime, built over ScriptObject.h: the operators
// compiled code reaches as runtime routines, Object, Function, Array, String, Number, Boolean,
// Math, the error types, Date, RegExp, JSON, the global object and the registration of the
// runtime routines every game gets.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CInstance;
class QzObjectBase;
struct CVariableListNode;

using JSRoutine = void (*)(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ---- Start-up ----
// Script-object mode, after the header: the standard objects exist (their prototypes in
// JS_Prototypes, the global scope object set).
void ScriptObject_InitStandard();
void JS_InitStandardObjects();
// Registers the 23 runtime routines ("$ERROR" ... "@@ForInIteratorDelete@@") in every game.
void JS_AddRuntimeFunctions();
// Raises the ReferenceError "unimplemented function".
void JS_Unimplemented(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_InitFunction();
void JS_InitGlobalObject();
void JS_InitObject();
void JS_InitArray();
void JS_InitString();
void JS_InitMath();
void JS_InitBoolean();
void JS_InitErrors();
void JS_InitNumber();
void JS_InitDate();
void JS_InitRegExp();
void JS_InitJSON();
// A native method on `object` under `name` (configurable and writable unless `flags` say else).
QzObjectBase* JS_AddMethod(QzObjectBase* object, const char* name, JSRoutine routine, int length,
                           uint32_t flags = 6);
// Stores `value` in the object's slot 0 (the `prototype` slot of constructors).
void JS_SetPrototypeSlot(QzObjectBase* function, QzObjectBase* value, uint32_t flags);
// The "wq" object (null before the global object is built).
QzObjectBase* JS_BuiltinObject();
// Forgets the library's own state (the reset list, through ScriptObject_Reset).
void ScriptObject_ResetLibrary();

// ---- Operators ----
class ForInIterator {
public:
    ForInIterator(QzObjectBase* object, uint32_t mask);
    ~ForInIterator();
    ForInIterator(const ForInIterator&) = delete;
    ForInIterator& operator=(const ForInIterator&) = delete;
    // 1 with the next name in `result` (a string), 0 at the end.
    int Next(ScriptValue* result);

    QzObjectBase* object;
    int state = 0;   // 0 slots, 1 elements, 2 named properties, 3 finished
    int cursor = 2;  // slot or element index
    uint32_t mask;
    bool includeInternal = false;
    bool walkPrototypes = false;
    QzObjectBase* origin = nullptr;
    CVariableListNode* node = nullptr;
    int bucket = 0;
    ForInIterator* prototypeIterator = nullptr;

private:
    // One candidate: false when none is left; `name` empty with `value` null for an empty step.
    bool Step(char* name, int size, ScriptValue* value);
    void AdvanceNode();
};
// 0 done (the result's payload 1.0 or 0.0), 1 a TypeError was raised, 2 an exception is pending.
int JS_AbstractEquality(ScriptValue* result, const ScriptValue* x, const ScriptValue* y);
// ===: the same kind and value (NaN is never equal, +0 equals -0, objects by identity; like ==,
// int32, int64 and the kinds outside the language are never equal).
bool JS_StrictEquality(const ScriptValue* x, const ScriptValue* y);
// The result a real 1.0/0.0, or undefined when either side is NaN; same codes.
int JS_AbstractRelationalComparison(ScriptValue* result, const ScriptValue* x, const ScriptValue* y, bool leftFirst);
void F_JS_TypeOf(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_InstanceOf(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_Delete(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_ForInIterator(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_ForInIteratorGetNext(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_ForInIteratorDelete(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_NewObject(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_NewWQLArray(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_NewProperty(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_This(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_Other(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_GlobalScope(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ---- Objects ----
void JS_Object_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Object_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ---- Arrays ----
// An Array of `argc` absent elements (the arguments are not used).
void JS_NewArray(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
QzObjectBase* JS_NewAccessor(JSRoutine getter, JSRoutine setter);
// The element storage of an Array (its slot 1), null for anything else.
QzObjectBase* JS_ArrayStorage(QzObjectBase* array);
// Stores one element; false (with the RangeError raised) when the storage cannot grow.
bool JS_ArrayStorage_Put(QzObjectBase* storage, int64_t index, const ScriptValue* value);
bool JS_Array_PutIndex(const ScriptValue* array, const ScriptValue* index, const ScriptValue* value);
// [[Put]] of an Array object's own property `name`: index names go to the element storage.
void JS_Array_PutByName(QzObjectBase* object, const ScriptValue* value, const char* name);
int JS_Array_DefineOwnProperty(QzObjectBase* object, const char* name, const ScriptValue* descriptor, bool doThrow);
void JS_Array_GetOwnPropertyHook(QzObjectBase* object, ScriptValue* out, const char* name);
bool JS_Array_GetOwnProperty(const ScriptValue* object, const ScriptValue* index, ScriptValue* out);
void F_JS_NewArray(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Array_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ---- Strings, numbers, booleans ----
// The construct routines ToObject wraps numbers and strings with: each makes the result an object
// wrapping its first argument, or leaves it untouched when it cannot.
void JS_Number_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_String_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_String_GetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name);
// A Boolean object wrapping `value` in `result`, or `result` untouched.
void JS_NewBooleanObject(ScriptValue* result, bool value);

// ---- Dates ----
double Date_DaysInYear(double y);
double Date_DayFromYear(double y);
double Date_TimeFromYear(double y);
double Date_YearFromTime(double t);
int Date_MonthFromTime(double t);
double Date_DateFromTime(double t);
double Date_MakeTime(double hour, double min, double sec, double ms);
double Date_MakeDay(double year, double month, double date);
double Date_MakeDate(double day, double time);
double Date_TimeClip(double time);
void JS_NewDateObject(ScriptValue* result, double time);
void JS_Date_Construct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_Parse(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_Now(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Date_UTC(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ---- Global functions ----
void JS_Global_ParseInt(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Global_ParseFloat(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

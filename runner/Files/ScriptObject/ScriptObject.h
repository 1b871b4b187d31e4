// The script-object runtime's core: script objects with named properties, attributes,
// prototypes and accessors; the conversions between values; calling and constructing function
// objects; exceptions and the standard error types; numbers as text. It is active in games whose
// header switches script objects on; the standard library (Object, Function, Array, String ...)
// is built over this header.
//
// Conventions:
// - A property's attributes are its value's flag bits (VALUE_FLAG_ENUMERABLE, _CONFIGURABLE,
//   _WRITABLE); a value of kind unset means "no such property".
// - Internal properties are named in double brackets ("[[Prototype]]", "[[Class]]" ...), are
//   ordinary named properties with attributes 0, and cannot be stored from scripts.
// - Routines that convert or call answer a status: JS_DONE, JS_FAILED (the caller raises the
//   TypeError it chooses) or JS_PENDING (an exception is pending: return at once).
// - Native routines have the built-in signature; `this` arrives as self (JS_This/JS_AsSelf).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Object/Object_Base.h"
#include "Files/ScriptObject/ScriptObject_Library.h"

class CInstance;

enum : int { JS_DONE = 0, JS_FAILED = 1, JS_PENDING = 2 };

// The native routine signature (the built-in one).
using JSNativeRoutine = void (*)(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// Hooks held in "[[GetOwnProperty]]", "[[DefineOwnProperty]]" and "[[Delete]]".
using JSGetOwnPropertyHook = void (*)(QzObjectBase* object, ScriptValue* out, const char* name);
using JSDefineOwnPropertyHook = int (*)(QzObjectBase* object, const char* name, const ScriptValue* descriptor, bool doThrow);
using JSDeleteHook = void (*)(QzObjectBase* object, ScriptValue* out, const char* name, bool doThrow);

// `this` of a native routine: script objects travel in the self position of the built-in
// signature (an instance is a script object too).
inline QzObjectBase* JS_This(CInstance* self) {
    return reinterpret_cast<QzObjectBase*>(self);
}
inline CInstance* JS_AsSelf(QzObjectBase* object) {
    return reinterpret_cast<CInstance*>(object);
}

// ---- Standard prototypes: null until the standard library builds them ----
enum JSErrorType : int {
    JS_ERROR,
    JS_EVAL_ERROR,
    JS_RANGE_ERROR,
    JS_REFERENCE_ERROR,
    JS_SYNTAX_ERROR,
    JS_TYPE_ERROR,
    JS_URI_ERROR,
    JS_ERROR_TYPE_COUNT
};
struct JSStandardPrototypes {
    QzObjectBase* object = nullptr;
    QzObjectBase* function = nullptr;
    QzObjectBase* array = nullptr;
    QzObjectBase* string = nullptr;
    QzObjectBase* boolean = nullptr;
    QzObjectBase* number = nullptr;
    QzObjectBase* date = nullptr;
    QzObjectBase* regExp = nullptr;
    QzObjectBase* error[JS_ERROR_TYPE_COUNT] = {};
};
extern JSStandardPrototypes JS_Prototypes;
// The scope object a call without a `this` uses (the library sets it; GlobalObject until then).
QzObjectBase* JS_GlobalScopeObject();
void JS_SetGlobalScopeObject(QzObjectBase* object);

// ---- Numbers as text ----
// The number's text: "NaN", "Infinity", "-Infinity", "0", "-0", or its digits (shortest
// round-trip digits for precision 0 or less, else that many significant digits) laid out by
// JS_LayOutDigits. Answers the terminating 0, or null when `size` is below precision + 10.
char* JS_NumberToText(char* buffer, const double* value, int precision, int size);
// Lays out the digits [digits, digitsEnd) of 0.d1d2...dn * 10^k: exponent form ("1.5e+300") when
// k < -5 or k > n + 20, else fixed. Answers the terminating 0, or null when the text does not fit.
char* JS_LayOutDigits(char* buffer, const char* digits, const char* digitsEnd, int k, bool negative, int size);
// The digits of a non-negative integral double in `radix` (2 to 36), at least one ("0").
void JS_IntegerToRadixText(char* buffer, double x, int radix);
// The digits of a fraction in (0, 1) in `radix`; stops when `capacity` (the terminating 0
// included) is reached, which bounds fractions that do not end in the radix.
void JS_FractionToRadixText(char* buffer, int capacity, double f, int radix);
// All exponent bits set: NaN or an infinity.
bool JS_IsNanOrInfinite(const double* d);

// ---- Conversions ----
bool JS_IsPrimitive(const ScriptValue* value);
// Hints are value kinds: String (1) asks for a string, Real, Int32, Int64 for a number, any other
// for none (a string for Date objects, else a number).
int F_JS_ToPrimitive(ScriptValue* result, const ScriptValue* value, int hint);
int JS_Object_DefaultValue(QzObjectBase* object, ScriptValue* result, int hint);
bool JS_ToBoolean(const ScriptValue* value);
// The result is a real. Kinds outside the language leave it as it was.
int F_JS_ToNumber(ScriptValue* out, const ScriptValue* value);
// The string grammar of F_JS_ToNumber: blanks around, "0x" hexadecimal (32-bit, wrapping), the
// infinities, a decimal number; anything else NaN; empty or blank +0.
double JS_StringToNumber(const char* text);
int F_JS_ToString(ScriptValue* result, const ScriptValue* value);
int F_JS_ToObject(ScriptValue* result, const ScriptValue* value);
void JS_ToObjectForCall(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
int JS_ToObjectLimited(ScriptValue* result, const ScriptValue* value);
double JS_ToInteger(const ScriptValue* value);
int JS_ToInt32(ScriptValue* result, const ScriptValue* value);
int JS_ToUint32(ScriptValue* result, const ScriptValue* value);
bool JS_IsWhiteSpace(uint32_t codePoint);
// The character's value among the first `radix` digits of 0-9a-z (either case), or -1.
int JS_DigitValue(int c, int radix);
bool JS_IsDigitOfRadix(int c, int radix);

// ---- Objects and properties ----
// A new plain script object in `out`: the object prototype, class "Object", extensible, the
// three default hooks. Has the native signature so that it serves as a [[Construct]] routine.
void JS_NewObject(ScriptValue* out, CInstance* self = nullptr, CInstance* other = nullptr, int argc = 0,
                  ScriptValue* args = nullptr);
// The object of an object value, null for any other value.
inline QzObjectBase* JS_ObjectOf(const ScriptValue* value) {
    return value->Is(ValueKind::Object) ? value->obj : nullptr;
}
// An object value referring to an accessor pair (object class OBJECT_CLASS_ACCESSOR).
bool JS_IsAccessorPair(const ScriptValue* value);
// A new accessor pair (two unset slots).
QzObjectBase* JS_NewAccessorPair();
// The object's own named property or slot of that name without hooks, null when it has neither.
ScriptValue* JS_OwnStorage(QzObjectBase* object, const char* name);
// The object's "[[Prototype]]" object, null when absent or null.
QzObjectBase* JS_PrototypeOf(QzObjectBase* object);
// The object's "[[Class]]" text, "" when it has none.
const char* JS_ClassOf(QzObjectBase* object);
// Sets an own property (its slot when the name has one, else its list node) to a counted copy of
// the value with the attributes, whatever the object's extensibility and hooks: for building
// objects inside the runtime, and the only way to set internal properties.
void JS_SetOwn(QzObjectBase* object, const char* name, const ScriptValue* value, uint32_t flags = 0);
void JS_SetOwnPointer(QzObjectBase* object, const char* name, void* pointer);
// An object value, or null for a null `value`.
void JS_SetOwnObject(QzObjectBase* object, const char* name, QzObjectBase* value, uint32_t flags = 0);
void JS_SetOwnReal(QzObjectBase* object, const char* name, double value, uint32_t flags = 0);
void JS_SetOwnString(QzObjectBase* object, const char* name, const char* text, uint32_t flags = 0);
// A name that scripts may not store: it begins with "[[".
bool JS_IsInternalName(const char* name);

void JS_Object_GetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name);
void JS_DefaultGetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name);
// Looks a property up along the prototype chain; leaves `out` unset when there is none.
void JS_Object_GetProperty(QzObjectBase* object, ScriptValue* out, const char* name);
void JS_Object_Get(QzObjectBase* object, ScriptValue* out, const char* name);
bool JS_Object_CanPut(QzObjectBase* object, const char* name);
// [[Put]] from a script: refuses internal names (TypeError when `doThrow`).
void JS_Object_Put(QzObjectBase* object, const ScriptValue* value, const char* name, bool doThrow);
// 0 rejected, 1 done, 2 rejected while `doThrow` is set (the caller raises).
int JS_Object_DefineOwnProperty(QzObjectBase* object, const char* name, const ScriptValue* descriptor, bool doThrow);
int JS_DefaultDefineOwnProperty(QzObjectBase* object, const char* name, const ScriptValue* descriptor, bool doThrow);
// [[Delete]] dispatch (the hook found along the chain, else the default); `out` a bool.
void JS_Object_Delete(QzObjectBase* object, ScriptValue* out, const char* name, bool doThrow);
void JS_DefaultDelete(QzObjectBase* object, ScriptValue* out, const char* name, bool doThrow);
bool JS_IsDataDescriptor(const ScriptValue* descriptor);
bool JS_IsAccessorDescriptor(const ScriptValue* descriptor);
bool JS_IsGenericDescriptor(const ScriptValue* descriptor);
bool JS_SameValue(const ScriptValue* a, const ScriptValue* b);
int JS_ToPropertyDescriptor(ScriptValue* out, const ScriptValue* value);
void JS_FromPropertyDescriptor(ScriptValue* out, const ScriptValue* descriptor);
// True for the built-in variables the global scope exposes (the rest belong to instances).
bool IsGlobalBuiltinVariable(const char* name);
// An accessor pair over a built-in variable's getter and setter (a null one leaves its slot unset).
using JSBuiltinVariableGetter = bool (*)(CInstance* instance, int32_t index, ScriptValue* result);
using JSBuiltinVariableSetter = bool (*)(CInstance* instance, int32_t index, ScriptValue* value);
QzObjectBase* JS_CreateBuiltinVariableAccessor(JSBuiltinVariableGetter getter, JSBuiltinVariableSetter setter);
// Gives `object` an enumerable accessor property per built-in variable: the global ones when
// `global`, else the others (an instance's).
void JS_AddBuiltinVariableAccessors(QzObjectBase* object, bool global);
// The "resource" object on the global object: every existing resource's name and index.
void JS_CreateResourceObject();

// ---- Callable objects ----
QzObjectBase* JS_NewNativeFunction(JSNativeRoutine routine, int length, bool construct);
QzObjectBase* JS_NewBuiltinFunction(void* routine, int length);
// A script function object over script `scriptIndex` (null for an unknown script).
QzObjectBase* JS_NewScriptFunction(int32_t scriptIndex);
bool JS_IsCallable(const ScriptValue* value);
bool JS_ObjectIsCallable(QzObjectBase* object);
// JS_DONE, or JS_PENDING when an exception is pending after the call.
int JS_CallFunction(QzObjectBase* self, ScriptValue* out, QzObjectBase* function, int argc, ScriptValue* args);
// JS_CallFunction for an object value; JS_FAILED without calling for anything else.
int JS_CallFunctionValue(QzObjectBase* self, ScriptValue* out, const ScriptValue* function, int argc,
                         ScriptValue* args);
void JS_CallGetter(QzObjectBase* self, ScriptValue* out, const ScriptValue* accessor);
void JS_CallSetter(QzObjectBase* self, ScriptValue* args, const ScriptValue* accessor);
void JS_ScriptFunctionConstruct(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
int JS_DefaultHasInstance(QzObjectBase* function, const ScriptValue* value);
void JS_CreateArgumentsObject(ScriptValue* result, QzObjectBase* function, int argc, ScriptValue* args, bool strict);
void JS_Arguments_GetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name);
void JS_Arguments_PutElement(QzObjectBase* object, const ScriptValue* value, const char* name);
// A name of decimal digits only ("" counts as 0); its value in `index`.
bool JS_IsIndexName(const char* name, int64_t* index);
// The routines compiled code and the function prototype reach (registered by the library).
void F_JS_ScriptRef(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_New(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Function_ToString(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Function_Apply(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_Function_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FunctionPrototype_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_FunctionConstructor_Nothing(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ---- Exceptions ----
struct JSExceptionState {
    ScriptValue pending = {};     // the value last thrown
    bool inFlight = false;        // from a throw to the end of its catch
    bool exceptionPending = false;  // unwinding found (or looks for) a handler; calls report it
};
extern JSExceptionState JS_Exception;
// Throws `value`: stores it, and unwinds to the nearest try hook (a fatal error when none).
void JS_Throw(const ScriptValue* value);
void JS_NewErrorObject(JSErrorType type, ScriptValue* result, int argc, ScriptValue* args);
void JS_Error(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_EvalError(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_RangeError(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_ReferenceError(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_SyntaxError(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_TypeError(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void JS_URIError(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
// Build an error of the type with the message and throw it; the caller returns at once.
void JS_ThrowTypeError(const char* message);
void JS_ThrowSyntaxError(const char* message);
void JS_ThrowRangeError(const char* message);
void JS_ThrowReferenceError(const char* message);
// The runtime routines of try, throw, catch and finally, and the test failure reports.
void F_JS_TryHook(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_TryUnhook(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_ThrowValue(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_FinishCatch(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_FinishFinally(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);
void F_JS_TestFailed(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args);

// ---- What the load and the main loop ask ----
// Script-object mode, after the resources: the object that names every resource.
void ScriptObject_CreateResourceObject();
// Marks what the runtime keeps outside objects: the standard prototypes, the global scope object
// and the pending exception (the collector's roots).
void JS_MarkRoots(uint8_t* markBuffer, int bufferSize);
// Forgets the exception state, the prototypes and the global scope object (the reset list).
void ScriptObject_Reset();

// Exceptions: throwing and unwinding to a try block, finishing catch and finally blocks, error
// objects of the seven standard types and raising them from native code; also the state the
// script-object core keeps (the standard prototypes, the global scope object) and its reset.
#include <string>

#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable.h"

JSStandardPrototypes JS_Prototypes;
JSExceptionState JS_Exception;

namespace {
QzObjectBase* g_globalScope = nullptr;

const char* const kErrorNames[JS_ERROR_TYPE_COUNT] = {"Error",       "EvalError",   "RangeError", "ReferenceError",
                                                      "SyntaxError", "TypeError",   "URIError"};

// Finds the handler of the pending exception; with none, the exception ends the game.
void Unwind() {
    JS_Exception.exceptionPending = true;
    if (VM_UnwindToHandler()) return;
    JS_Exception.exceptionPending = false;
    ScriptValue text;
    ScriptValue_SetUndefined(&text);
    std::string shown = "<unprintable>";
    if (F_JS_ToString(&text, &JS_Exception.pending) == JS_DONE && text.Is(ValueKind::String)) {
        const char* t = ScriptValue_GetText(&text);
        shown = t ? t : "";
    }
    ScriptValue_Release(&text);
    Error_Fatal("Unable to find a handler for exception %s", shown.c_str());
}

void ThrowError(JSErrorType type, const char* message) {
    ScriptValue text;
    ScriptValue_MakeString(&text, message);
    ScriptValue error;
    ScriptValue_SetUndefined(&error);
    JS_NewErrorObject(type, &error, 1, &text);
    JS_Throw(&error);
    ScriptValue_Release(&error);
    ScriptValue_Release(&text);
}
}  // namespace

QzObjectBase* JS_GlobalScopeObject() {
    return g_globalScope ? g_globalScope : GlobalObject;
}

void JS_SetGlobalScopeObject(QzObjectBase* object) {
    g_globalScope = object;
}

void JS_Throw(const ScriptValue* value) {
    ScriptValue_Release(&JS_Exception.pending);
    ScriptValue_CopyInto(&JS_Exception.pending, value);
    JS_Exception.inFlight = true;
    Unwind();
}

void JS_NewErrorObject(JSErrorType type, ScriptValue* result, int argc, ScriptValue* args) {
    const char* message = argc > 0 ? QZGS(args, 0) : "";
    JS_NewObject(result);
    QzObjectBase* e = result->obj;
    JS_SetOwnObject(e, "[[Prototype]]", JS_Prototypes.error[type]);
    JS_SetOwnString(e, "[[Class]]", "Error");
    JS_SetOwnReal(e, "[[Extensible]]", 1.0);
    if (message) JS_SetOwnString(e, "message", message);
    JS_SetOwnString(e, "name", kErrorNames[type]);
    ScriptValue holder;
    ScriptValue_MakeObject(&holder);
    JS_SetOwnObject(holder.obj, "constructor", e, VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE);
    JS_SetOwnObject(holder.obj, "[[Prototype]]", JS_Prototypes.object);
    ScriptValue* slot0 = e->GetSlot(0);
    ScriptValue_Release(slot0);
    *slot0 = holder;
    slot0->flags = VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
}

#define JS_ERROR_ROUTINE(routine, type)                                                       \
    void routine(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) { \
        JS_NewErrorObject(type, result, argc, args);                                         \
    }
JS_ERROR_ROUTINE(JS_Error, JS_ERROR)
JS_ERROR_ROUTINE(JS_EvalError, JS_EVAL_ERROR)
JS_ERROR_ROUTINE(JS_RangeError, JS_RANGE_ERROR)
JS_ERROR_ROUTINE(JS_ReferenceError, JS_REFERENCE_ERROR)
JS_ERROR_ROUTINE(JS_SyntaxError, JS_SYNTAX_ERROR)
JS_ERROR_ROUTINE(JS_TypeError, JS_TYPE_ERROR)
JS_ERROR_ROUTINE(JS_URIError, JS_URI_ERROR)
#undef JS_ERROR_ROUTINE

void JS_ThrowTypeError(const char* message) {
    ThrowError(JS_TYPE_ERROR, message);
}
void JS_ThrowSyntaxError(const char* message) {
    ThrowError(JS_SYNTAX_ERROR, message);
}
void JS_ThrowRangeError(const char* message) {
    ThrowError(JS_RANGE_ERROR, message);
}
void JS_ThrowReferenceError(const char* message) {
    ThrowError(JS_REFERENCE_ERROR, message);
}

// ---- The routines compiled code calls ----
void F_JS_TryHook(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 2) return;
    VM_PushTryHook(QZGI32(args, 0), QZGI32(args, 1), argc);
}

void F_JS_TryUnhook(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    VM_PopTryHook();
}

void F_JS_ThrowValue(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    ScriptValue undefined;
    ScriptValue_SetUndefined(&undefined);
    JS_Throw(argc > 0 ? &args[0] : &undefined);
}

void F_JS_FinishCatch(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    JS_Exception.inFlight = false;
    VM_HandlerContext = nullptr;
}

void F_JS_FinishFinally(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    if (!JS_Exception.inFlight) return;
    Unwind();
    ScriptValue_Assign(result, &JS_Exception.pending);
}

void F_JS_TestFailed(ScriptValue*, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const char* text = argc > 0 ? QZGS(args, 0) : nullptr;
    Error_Fatal("%s", text ? text : "");
}

void JS_MarkRoots(uint8_t* markBuffer, int bufferSize) {
    QzObjectBase* const kept[] = {JS_Prototypes.object, JS_Prototypes.function, JS_Prototypes.array,
                                  JS_Prototypes.string, JS_Prototypes.boolean,  JS_Prototypes.number,
                                  JS_Prototypes.date,   JS_Prototypes.regExp,   g_globalScope};
    for (QzObjectBase* o : kept)
        if (o) o->Mark(markBuffer, bufferSize);
    for (QzObjectBase* o : JS_Prototypes.error)
        if (o) o->Mark(markBuffer, bufferSize);
    ScriptValue_GCMark(&JS_Exception.pending, markBuffer, bufferSize);
}

void ScriptObject_Reset() {
    ScriptValue_Release(&JS_Exception.pending);
    JS_Exception.inFlight = false;
    JS_Exception.exceptionPending = false;
    JS_Prototypes = JSStandardPrototypes{};
    g_globalScope = nullptr;
    ScriptObject_ResetLibrary();
}

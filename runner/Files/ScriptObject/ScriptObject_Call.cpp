// Function objects: native, built-in variable and script functions; calls, getters and setters;
// construction, the instance test, Arguments objects, `new`, and the function prototype's methods.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Error.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Interpreter/VM_Exec.h"
#include "Files/Script/Script_Class.h"
#include "Files/Script/Script_Main.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"

namespace {
// Script ids in values are offset by this from script indices.
constexpr int32_t kScriptIdBase = 100000;

// The routine a pointer-valued own property holds; null when it is missing, not a pointer or null.
void* OwnRoutine(QzObjectBase* object, const char* name, bool* present = nullptr) {
    CVariableListNode* node = object && object->names ? object->names->Find(name) : nullptr;
    const bool isPointer = node && node->value.Is(ValueKind::Pointer);
    if (present) *present = isPointer;
    return isPointer ? node->value.ptr : nullptr;
}

// The common properties of every function object.
void SetFunctionBasics(QzObjectBase* f, double length) {
    JS_SetOwnObject(f, "[[Prototype]]", JS_Prototypes.function);
    JS_SetOwnString(f, "[[Class]]", "Function");
    JS_SetOwnReal(f, "[[Extensible]]", 1.0);
    JS_SetOwnPointer(f, "[[HasInstance]]", reinterpret_cast<void*>(&JS_DefaultHasInstance));
    JS_SetOwnReal(f, "length", length);
}

// A function's "[[Scope]]" when it holds an object.
QzObjectBase* ScopeOf(QzObjectBase* function) {
    CVariableListNode* node = function && function->names ? function->names->Find("[[Scope]]") : nullptr;
    return node && node->value.Is(ValueKind::Object) ? node->value.obj : nullptr;
}

// Runs script function `function` (whose "[[Call_Script]]" is `script`) with `self` as this:
// bytecode gets fresh locals within the function's scope and an Arguments object in local slot 0,
// as a call from bytecode does.
void RunScript(QzObjectBase* function, CScript* script, QzObjectBase* self, ScriptValue* out, int argc,
               ScriptValue* args) {
    CCode* code = script ? script->GetCode() : nullptr;
    if (!code) return;
    if (argc < 0 || !args) argc = 0;
    ProfileZone zone(PROFILE_CODE, code->index);
    CInstance* me = JS_AsSelf(self);
    if (code->entry && code->entry->routine) {
        std::vector<ScriptValue*> argv(static_cast<size_t>(argc));
        for (int i = 0; i < argc; ++i)
            argv[static_cast<size_t>(i)] = &args[i];
        code->entry->routine(me, me, out, argc, argv.data());
    } else if (code->code) {
        ScriptValue arguments;
        ScriptValue_SetUndefined(&arguments);
        JS_CreateArgumentsObject(&arguments, function, argc, args, false);
        VM_ExecuteCode(code, me, me, out, argc, args, ScopeOf(function), JS_ObjectOf(&arguments));
    }
}

QzObjectBase* Slot0Object(QzObjectBase* function) {
    ScriptValue* cell = function ? function->FindSlot(0) : nullptr;
    return cell ? JS_ObjectOf(cell) : nullptr;
}

// The `this` of apply and call: an object as it is, a primitive wrapped, else the global scope.
QzObjectBase* ThisArgument(int argc, ScriptValue* args, ScriptValue* holder) {
    if (argc < 1) return JS_GlobalScopeObject();
    if (args[0].Is(ValueKind::Object)) return args[0].obj;
    if (!args[0].Is(ValueKind::Undefined) && !args[0].Is(ValueKind::Null) && !args[0].Is(ValueKind::Unset) &&
        F_JS_ToObject(holder, &args[0]) == JS_DONE)
        return holder->obj;
    return JS_GlobalScopeObject();
}
}  // namespace

// ---- Making function objects ----
QzObjectBase* JS_NewNativeFunction(JSNativeRoutine routine, int length, bool construct) {
    ScriptValue v;
    ScriptValue_MakeObject(&v);
    QzObjectBase* f = v.obj;
    SetFunctionBasics(f, length);
    JS_SetOwnPointer(f, "[[Call_Cpp]]", reinterpret_cast<void*>(routine));
    if (construct) JS_SetOwnPointer(f, "[[Construct]]", reinterpret_cast<void*>(&JS_NewObject));
    return f;
}

QzObjectBase* JS_NewBuiltinFunction(void* routine, int length) {
    ScriptValue v;
    ScriptValue_MakeObject(&v);
    QzObjectBase* f = v.obj;
    SetFunctionBasics(f, length);
    JS_SetOwnPointer(f, "[[Call_Cpp_Builtin]]", routine);
    JS_SetOwnPointer(f, "[[Construct]]", reinterpret_cast<void*>(&JS_NewObject));
    return f;
}

QzObjectBase* JS_NewScriptFunction(int32_t scriptIndex) {
    CScript* script = Script_Get(scriptIndex);
    if (!script) return nullptr;
    CCode* code = script->GetCode();
    ScriptValue v;
    ScriptValue_SetUndefined(&v);
    JS_NewObject(&v);
    QzObjectBase* f = v.obj;
    SetFunctionBasics(f, code ? code->argumentCount : 0);
    JS_SetOwnPointer(f, "[[Call_Script]]", script);
    JS_SetOwnPointer(f, "[[Call_Cpp]]", nullptr);
    JS_SetOwnPointer(f, "[[Construct]]", reinterpret_cast<void*>(&JS_ScriptFunctionConstruct));
    JS_SetOwnObject(f, "[[Scope]]", nullptr);  // @@script_ref@@ gives it the running scope
    JS_SetOwnPointer(f, "[[Code]]", code);
    JS_SetOwnPointer(f, "[[FormalParameters]]", nullptr);
    // Its `prototype`: a fresh object that inherits its hooks and class.
    QzObjectBase* prototype = QzObjectBase_Alloc(Code_Variable_InstanceCount(), static_cast<uint32_t>(ValueKind::Unset), false);
    JS_SetOwnObject(prototype, "constructor", f, VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE);
    JS_SetOwnObject(prototype, "[[Prototype]]", JS_Prototypes.object);
    ScriptValue* slot0 = f->GetSlot(0);
    ScriptValue_Release(slot0);
    slot0->obj = prototype;
    slot0->flags = VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
    slot0->kindWord = static_cast<uint32_t>(ValueKind::Object);
    return f;
}

void F_JS_ScriptRef(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) return;
    QzObjectBase* f = JS_NewScriptFunction(QZGI32(args, 0) - kScriptIdBase);
    if (!f) return;
    // The function closes over the code that made it: its locals outlive the call.
    JS_SetOwnObject(f, "[[Scope]]", VM_CaptureScope());
    ScriptValue_Release(result);
    result->obj = f;
    result->flags = 0;
    result->kindWord = static_cast<uint32_t>(ValueKind::Object);
}

// ---- Calls ----
bool JS_ObjectIsCallable(QzObjectBase* object) {
    bool script = false, cpp = false;
    OwnRoutine(object, "[[Call_Script]]", &script);
    OwnRoutine(object, "[[Call_Cpp]]", &cpp);
    return script || cpp;
}

bool JS_IsCallable(const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Object: return value->obj && JS_ObjectIsCallable(value->obj);
        case ValueKind::Real:
        case ValueKind::String:
        case ValueKind::Undefined:
        case ValueKind::Unset:
        case ValueKind::Int32:
        case ValueKind::Int64:
        case ValueKind::Null:
        case ValueKind::Bool: return false;
        default: Error_Fatal("unhandled type for JS_IsCallable"); return false;
    }
}

int JS_CallFunction(QzObjectBase* self, ScriptValue* out, QzObjectBase* function, int argc, ScriptValue* args) {
    bool hasScript = false, hasCpp = false;
    void* script = OwnRoutine(function, "[[Call_Script]]", &hasScript);
    void* cpp = OwnRoutine(function, "[[Call_Cpp]]", &hasCpp);
    if (hasScript)
        RunScript(function, static_cast<CScript*>(script), self, out, argc, args);
    else if (hasCpp && cpp)
        reinterpret_cast<JSNativeRoutine>(cpp)(out, JS_AsSelf(self), JS_AsSelf(self), argc, args);
    return JS_Exception.exceptionPending ? JS_PENDING : JS_DONE;
}

int JS_CallFunctionValue(QzObjectBase* self, ScriptValue* out, const ScriptValue* function, int argc, ScriptValue* args) {
    if (!function->Is(ValueKind::Object)) return JS_FAILED;
    return JS_CallFunction(self, out, function->obj, argc, args);
}

void JS_CallGetter(QzObjectBase* self, ScriptValue* out, const ScriptValue* accessor) {
    if (!JS_IsAccessorPair(accessor)) return;
    const ScriptValue* getter = accessor->obj->FindSlot(0);
    ScriptValue_Release(out);
    if (!getter || getter->Is(ValueKind::Unset) || !getter->obj) return;  // undefined
    QzObjectBase* f = getter->obj;
    bool hasScript = false, hasCpp = false, hasBuiltin = false;
    void* script = OwnRoutine(f, "[[Call_Script]]", &hasScript);
    void* cpp = OwnRoutine(f, "[[Call_Cpp]]", &hasCpp);
    void* builtin = OwnRoutine(f, "[[Call_Cpp_Builtin]]", &hasBuiltin);
    if (hasScript)
        RunScript(f, static_cast<CScript*>(script), self, out, 0, nullptr);
    else if (hasCpp && cpp)
        reinterpret_cast<JSNativeRoutine>(cpp)(out, JS_AsSelf(self), JS_AsSelf(self), 0, nullptr);
    else if (hasBuiltin && builtin)
        reinterpret_cast<JSBuiltinVariableGetter>(builtin)(JS_AsSelf(self), 0, out);
}

void JS_CallSetter(QzObjectBase* self, ScriptValue* args, const ScriptValue* accessor) {
    if (!JS_IsAccessorPair(accessor)) return;
    const ScriptValue* setter = accessor->obj->FindSlot(1);
    if (!setter || setter->Is(ValueKind::Unset) || !setter->obj) return;
    QzObjectBase* f = setter->obj;
    bool hasScript = false, hasCpp = false, hasBuiltin = false;
    void* script = OwnRoutine(f, "[[Call_Script]]", &hasScript);
    void* cpp = OwnRoutine(f, "[[Call_Cpp]]", &hasCpp);
    void* builtin = OwnRoutine(f, "[[Call_Cpp_Builtin]]", &hasBuiltin);
    ScriptValue scratch;
    ScriptValue_SetUndefined(&scratch);
    if (hasScript)
        RunScript(f, static_cast<CScript*>(script), self, &scratch, 1, args);
    else if (hasCpp && cpp)
        reinterpret_cast<JSNativeRoutine>(cpp)(&scratch, JS_AsSelf(self), JS_AsSelf(self), 1, args);
    else if (hasBuiltin && builtin)
        reinterpret_cast<JSBuiltinVariableSetter>(builtin)(JS_AsSelf(self), 0, args);
    ScriptValue_Release(&scratch);
}

// ---- Construction and the instance test ----
void JS_ScriptFunctionConstruct(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* function = JS_This(self);
    JS_NewObject(result);
    QzObjectBase* made = result->obj;
    JS_SetOwnObject(made, "[[Prototype]]", Slot0Object(function));
    bool hasScript = false;
    OwnRoutine(function, "[[Call_Script]]", &hasScript);
    if (!function || !hasScript) return;
    ScriptValue ignored;
    ScriptValue_SetUndefined(&ignored);
    JS_CallFunction(made, &ignored, function, argc, args);
    ScriptValue_Release(&ignored);
}

int JS_DefaultHasInstance(QzObjectBase* function, const ScriptValue* value) {
    QzObjectBase* o = JS_ObjectOf(value);
    if (!o) return 0;
    QzObjectBase* prototype = Slot0Object(function);
    if (!prototype) return 2;
    int depth = 0;
    for (QzObjectBase* p = JS_PrototypeOf(o); p; p = JS_PrototypeOf(p)) {
        if (p == prototype) return 1;
        if (++depth > 10000) {
            JS_ThrowTypeError("NoMessage");
            return 0;
        }
    }
    return 0;
}

void F_JS_New(ScriptValue* result, CInstance*, CInstance* other, int argc, ScriptValue* args) {
    if (argc < 1 || args[0].Is(ValueKind::Unset)) {
        JS_ThrowReferenceError("Trying to find a constructor which does not exist");
        return;
    }
    if (!args[0].Is(ValueKind::Object) || !args[0].obj) {
        JS_ThrowTypeError("Trying to construct something which isn't an object");
        return;
    }
    QzObjectBase* constructor = args[0].obj;
    auto routine = reinterpret_cast<JSNativeRoutine>(OwnRoutine(constructor, "[[Construct]]"));
    if (!routine) {
        JS_ThrowTypeError("Trying to construct something that isn't a function");
        return;
    }
    routine(result, JS_AsSelf(constructor), other, argc - 1, args + 1);
}

// ---- Arguments objects ----
bool JS_IsIndexName(const char* name, int64_t* index) {
    int64_t n = 0;
    for (const char* p = name; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        if (n < (int64_t{1} << 40)) n = n * 10 + (*p - '0');
    }
    *index = n;
    return true;
}

void JS_CreateArgumentsObject(ScriptValue* result, QzObjectBase* function, int argc, ScriptValue* args, bool strict) {
    if (argc < 0) argc = 0;
    JS_NewObject(result);
    QzObjectBase* a = result->obj;
    JS_SetOwnReal(a, "[[Extensible]]", 1.0);
    JS_SetOwnPointer(a, "[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_Arguments_GetOwnProperty));
    JS_SetOwnString(a, "[[Class]]", "Arguments");
    JS_SetOwnReal(a, "length", argc, VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE);
    int count = argc;
    if (function) {
        ScriptValue length;
        ScriptValue_MakeKind(&length, ValueKind::Unset);
        JS_Object_GetProperty(function, &length, "length");
        if (length.Is(ValueKind::Real) && length.real > count && length.real < 65536) count = static_cast<int>(length.real);
        ScriptValue_Release(&length);
    }
    QzObjectBase* elements = QzObjectBase_Alloc(count, static_cast<uint32_t>(ValueKind::Undefined), true);
    ScriptValue* slot1 = a->GetSlot(1);
    ScriptValue_Release(slot1);
    slot1->obj = elements;
    slot1->flags = 0;
    slot1->kindWord = static_cast<uint32_t>(ValueKind::Object);
    for (int i = argc - 1; i >= 0; --i) {
        ScriptValue* cell = elements->GetSlot(i);
        ScriptValue_Release(cell);
        ScriptValue_CopyInto(cell, &args[i]);
        cell->flags = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
    }
    if (!strict && function) {
        ScriptValue callee;
        callee.obj = function;
        callee.flags = VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
        callee.kindWord = static_cast<uint32_t>(ValueKind::Object);
        JS_Object_DefineOwnProperty(a, "callee", &callee, false);
    }
}

void JS_Arguments_GetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name) {
    int64_t index;
    ScriptValue* storage = object->FindSlot(1);
    QzObjectBase* elements = storage ? JS_ObjectOf(storage) : nullptr;
    if (elements && JS_IsIndexName(name, &index) && index < elements->slotCount) {
        ScriptValue_Release(out);
        const ScriptValue* cell = elements->GetSlot(static_cast<int>(index));
        ScriptValue_CopyInto(out, cell);
        out->flags = cell->flags;
        return;
    }
    JS_DefaultGetOwnProperty(object, out, name);
}

void JS_Arguments_PutElement(QzObjectBase* object, const ScriptValue* value, const char* name) {
    int64_t index;
    ScriptValue* storage = object->FindSlot(1);
    QzObjectBase* elements = storage ? JS_ObjectOf(storage) : nullptr;
    if (JS_IsIndexName(name, &index)) {
        // The element count never changes: a store at or beyond it would not be read back.
        if (elements && index < elements->slotCount) {
            ScriptValue* cell = elements->GetSlot(static_cast<int>(index));
            ScriptValue_Release(cell);
            ScriptValue_CopyInto(cell, value);
            cell->flags = value->flags;
        }
        return;
    }
    JS_Object_DefineOwnProperty(object, name, value, false);
}

// ---- The function prototype's methods ----
void JS_Function_ToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    if (strcmp(JS_ClassOf(JS_This(self)), "Function") != 0) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue_SetString(result, "function () {}");
}

void JS_Function_Apply(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* function = JS_This(self);
    if (!JS_ObjectIsCallable(function)) {
        JS_ThrowTypeError("Using Function.prototype.apply on a non-callable object");
        return;
    }
    ScriptValue holder;
    ScriptValue_SetUndefined(&holder);
    QzObjectBase* thisObject = ThisArgument(argc, args, &holder);
    if (argc < 2 || args[1].Is(ValueKind::Null) || args[1].Is(ValueKind::Undefined) || args[1].Is(ValueKind::Unset)) {
        JS_CallFunction(thisObject, result, function, 0, nullptr);
        ScriptValue_Release(&holder);
        return;
    }
    QzObjectBase* list = JS_ObjectOf(&args[1]);
    if (!list) {
        ScriptValue_Release(&holder);
        JS_ThrowTypeError("Second argument to Function.prototype.apply is not an object");
        return;
    }
    ScriptValue length;
    ScriptValue_MakeKind(&length, ValueKind::Unset);
    JS_Object_Get(list, &length, "length");
    const double whole = JS_ToInteger(&length);
    const int n = whole > 0 ? static_cast<int>(std::fmin(whole, 1 << 20)) : 0;
    ScriptValue_Release(&length);
    std::vector<ScriptValue> values(static_cast<size_t>(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        char name[16];
        snprintf(name, sizeof name, "%d", i);
        ScriptValue_MakeKind(&values[static_cast<size_t>(i)], ValueKind::Unset);
        JS_Object_Get(list, &values[static_cast<size_t>(i)], name);
    }
    JS_CallFunction(thisObject, result, function, n > 0 ? n : 0, values.data());
    for (ScriptValue& v : values)
        ScriptValue_Release(&v);
    ScriptValue_Release(&holder);
}

void JS_Function_Call(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* function = JS_This(self);
    if (!JS_ObjectIsCallable(function)) {
        JS_ThrowTypeError("Using Function.prototype.call on a non-callable object");
        return;
    }
    ScriptValue holder;
    ScriptValue_SetUndefined(&holder);
    QzObjectBase* thisObject = ThisArgument(argc, args, &holder);
    JS_CallFunction(thisObject, result, function, argc >= 2 ? argc - 1 : 0, argc >= 2 ? args + 1 : nullptr);
    ScriptValue_Release(&holder);
}

void JS_FunctionPrototype_Call(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_Release(result);
}

void JS_FunctionConstructor_Nothing(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}

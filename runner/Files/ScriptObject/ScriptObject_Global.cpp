// Start-up of the standard library: the runtime routines every game registers, Function.prototype
// and the Function constructor, the global object with its functions and the "wq" object, the
// error types, RegExp (unimplemented) and JSON.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "Files/Code/Code_Constant.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_Json.h"
#include "Files/ScriptObject/ScriptObject_Support.h"
#include "Files/Variable/Variable.h"

using namespace jslib;

namespace {
QzObjectBase* g_builtinObject = nullptr;

double NaN() {
    return std::numeric_limits<double>::quiet_NaN();
}

// ---- Global functions ----
void IsNaN(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double d = NaN();
    ToNumber(Arg(argc, args, 0), &d);
    SetBool(result, std::isnan(d));
}

void IsFinite(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    double d = NaN();
    ToNumber(Arg(argc, args, 0), &d);
    SetBool(result, !std::isnan(d) && !std::isinf(d));
}

bool ParseBlank(char c) {
    return c == 9 || c == 10 || c == 12 || c == 13 || c == 32;
}

// ---- Errors ----
void ErrorToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    if (!ClassIs(o, "Error")) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    std::string name, message;
    ScriptValue v = Unset();
    JS_Object_Get(o, &v, "name");
    ToText(&v, &name);
    JS_Object_Get(o, &v, "message");
    ToText(&v, &message);
    ScriptValue_Release(&v);
    const std::string text = name.empty() ? message : message.empty() ? name : name + ": " + message;
    ScriptValue_SetString(result, text.c_str());
}

QzObjectBase* MakeErrorType(const char* name, JSRoutine routine, QzObjectBase** prototype, QzObjectBase* parent) {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    *prototype = proto;
    JS_SetOwnString(proto, "[[Class]]", "Error");
    JS_SetOwnObject(proto, "[[Prototype]]", parent);
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    JS_SetOwnString(proto, "name", name);
    JS_SetOwnString(proto, "message", "");
    JS_AddMethod(proto, "toString", ErrorToString, 0, 0);
    QzObjectBase* ctor = JS_NewNativeFunction(routine, 0, false);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(routine));
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    JS_SetPrototypeSlot(ctor, proto, kCW);
    return ctor;
}

// ---- JSON ----
void JsonToScript(const JsonValue& json, ScriptValue* out);

void JsonObjectToScript(const JsonValue& json, ScriptValue* out) {
    JS_NewObject(out);
    for (const JsonMember& m : json.members) {
        if (m.value.type == JsonValue::Null) continue;
        ScriptValue v = Undefined();
        JsonToScript(m.value, &v);
        JS_SetOwn(out->obj, m.name.c_str(), &v, kAll);
        ScriptValue_Release(&v);
    }
}

void JsonToScript(const JsonValue& json, ScriptValue* out) {
    switch (json.type) {
        case JsonValue::String: ScriptValue_SetString(out, json.text.c_str()); break;
        case JsonValue::Double: SetReal(out, json.number); break;
        case JsonValue::Int: SetReal(out, static_cast<double>(json.integer)); break;
        case JsonValue::Boolean: SetReal(out, json.boolean ? 1.0 : 0.0); break;
        case JsonValue::Object: JsonObjectToScript(json, out); break;
        case JsonValue::Array: SetReal(out, 0.0); break;
        case JsonValue::Null:
            ScriptValue_Release(out);
            ScriptValue_MakeKind(out, ValueKind::Null);
            break;
    }
}

void JsonParse(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    std::string text;
    if (Failed(ToText(Arg(argc, args, 0), &text), "Could not convert JSON.parse argument to string before parsing")) return;
    JsonValue parsed;
    size_t stop = 0;
    const JsonError error = Json_Tokenise(text.data(), text.size(), &parsed, &stop);
    if (stop < text.size()) {
        char message[128];
        snprintf(message, sizeof message, "JSON.parse - unexpected non-whitespace character at pos %d of input",
                 static_cast<int>(stop));
        JS_ThrowSyntaxError(message);
        return;
    }
    if (error != json_success) {
        JS_ThrowSyntaxError("JSON.parse - error parsing input data");
        return;
    }
    JsonToScript(parsed, result);
}

void JsonStringify(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue* value = Arg(argc, args, 0);
    if (!value->Is(ValueKind::Object) || !value->obj) {
        ScriptValue_Release(result);
        return;
    }
    JsonValue out;
    out.type = JsonValue::Object;
    ForInIterator it(value->obj, VALUE_FLAG_ENUMERABLE);
    ScriptValue name = Undefined();
    while (it.Next(&name)) {
        const char* key = ScriptValue_GetText(&name);
        ScriptValue raw = Unset();
        JS_Object_GetProperty(value->obj, &raw, key);
        JsonValue member;  // script objects, accessor pairs and pointers write null
        if (!raw.Is(ValueKind::Object) && !raw.Is(ValueKind::Pointer)) member = Json_FromValue(&raw);
        out.Set(key ? key : "", member);
        ScriptValue_Release(&raw);
    }
    ScriptValue_Release(&name);
    ScriptValue_SetString(result, Json_Write(out).c_str());
}

// ---- Function ----
void FunctionPrototypeResult(ScriptValue* result, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_Release(result);
}

void AddFunctionRow(QzObjectBase* wq, const BuiltinFunctionEntry* e) {
    QzObjectBase* f = JS_NewNativeFunction(e->routine, e->argumentCount, false);
    JS_SetOwnObject(wq, e->name, f, VALUE_FLAG_ENUMERABLE);
}

void ReportFatal(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    F_JS_TestFailed(result, self, other, argc, args);
}
}  // namespace

QzObjectBase* JS_AddMethod(QzObjectBase* object, const char* name, JSRoutine routine, int length, uint32_t flags) {
    QzObjectBase* f = JS_NewNativeFunction(routine, length, false);
    JS_SetOwnObject(object, name, f, flags);
    return f;
}

void JS_SetPrototypeSlot(QzObjectBase* function, QzObjectBase* value, uint32_t flags) {
    ScriptValue* slot0 = function->GetSlot(0);
    ScriptValue_Release(slot0);
    *slot0 = ObjectValue(value, flags);
}

QzObjectBase* JS_BuiltinObject() {
    return g_builtinObject;
}

void JS_Unimplemented(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {
    JS_ThrowReferenceError("unimplemented function");
}

void JS_Global_ParseInt(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) {
        SetReal(result, NaN());
        return;
    }
    std::string text;
    if (Failed(ToText(&args[0], &text), "parseInt expects a string as the first argument")) return;
    const char* p = text.c_str();
    while (ParseBlank(*p))
        ++p;
    int sign = 1;
    if (*p == '-') sign = -1;
    if (*p == '-' || *p == '+') ++p;
    int radix = 0;
    if (argc >= 2) {
        ScriptValue r = Undefined();
        JS_ToInt32(&r, &args[1]);
        radix = static_cast<int>(r.real);
    }
    const bool hex = p[0] == '0' && (p[1] == 'x' || p[1] == 'X');
    if (radix == 0) {
        radix = 10;
        if (hex) {
            radix = 16;
            p += 2;
        }
    } else if (radix == 16 && hex) {
        p += 2;
    }
    if (radix < 2 || radix > 36 || JS_DigitValue(static_cast<unsigned char>(*p), radix) < 0) {
        SetReal(result, NaN());
        return;
    }
    uint32_t value = 0;  // a 32-bit accumulator that wraps around
    for (int digit; (digit = JS_DigitValue(static_cast<unsigned char>(*p), radix)) >= 0; ++p)
        value = value * static_cast<uint32_t>(radix) + static_cast<uint32_t>(digit);
    SetReal(result, sign * static_cast<double>(static_cast<int32_t>(value)));
}

void JS_Global_ParseFloat(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) {
        SetReal(result, NaN());
        return;
    }
    std::string text;
    if (Failed(ToText(&args[0], &text), "parseFloat expects a string as the first argument")) return;
    const char* p = text.c_str();
    while (ParseBlank(*p))
        ++p;
    char* end = nullptr;
    errno = 0;
    const double d = strtod(p, &end);
    const bool overflow = errno == ERANGE && std::isinf(d);
    SetReal(result, (end == p || overflow) ? NaN() : d);
}

void JS_AddRuntimeFunctions() {
    const struct {
        const char* name;
        BuiltinRoutine routine;
        int count;
    } rows[] = {
        {"$ERROR", ReportFatal, 1},
        {"ERROR", ReportFatal, 1},
        {"testFailed", ReportFatal, 1},
        {"@@typeof@@", F_JS_TypeOf, 1},
        {"@@new@@", F_JS_New, 1},
        {"@@delete@@", F_JS_Delete, 1},
        {"@@try_hook@@", F_JS_TryHook, 2},
        {"@@try_unhook@@", F_JS_TryUnhook, 0},
        {"@@throw@@", F_JS_ThrowValue, 1},
        {"@@finish_catch@@", F_JS_FinishCatch, 0},
        {"@@finish_finally@@", F_JS_FinishFinally, 0},
        {"@@script_ref@@", F_JS_ScriptRef, 0},
        {"@@instanceof@@", F_JS_InstanceOf, 2},
        {"@@This@@", F_JS_This, 0},
        {"@@Other@@", F_JS_Other, 0},
        {"@@GlobalScope@@", F_JS_GlobalScope, 0},
        {"@@NewWQLArray@@", F_JS_NewWQLArray, 0},
        {"@@NewArray@@", F_JS_NewArray, 0},
        {"@@NewObject@@", F_JS_NewObject, 0},
        {"@@NewProperty@@", F_JS_NewProperty, 0},
        {"@@ForInIterator@@", F_JS_ForInIterator, 0},
        {"@@ForInIteratorGetNext@@", F_JS_ForInIteratorGetNext, 0},
        {"@@ForInIteratorDelete@@", F_JS_ForInIteratorDelete, 0},
    };
    for (const auto& r : rows)
        Function_Add(r.name, r.routine, r.count, 1);
}

void JS_InitFunction() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.function = proto;
    JS_SetOwnString(proto, "[[Class]]", "[[Function]]");
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    JS_AddMethod(proto, "toString", JS_Function_ToString, 0);
    JS_AddMethod(proto, "apply", JS_Function_Apply, 1);
    JS_AddMethod(proto, "call", JS_Function_Call, 1);
    JS_AddMethod(proto, "bind", JS_Unimplemented, 0);
    JS_SetOwnPointer(proto, "[[Call_Cpp]]", reinterpret_cast<void*>(&FunctionPrototypeResult));
    JS_SetOwnReal(proto, "length", 0.0);

    ScriptValue bare;
    ScriptValue_MakeObject(&bare);
    QzObjectBase* ctor = bare.obj;
    JS_SetOwnObject(ctor, "[[Prototype]]", proto);
    JS_SetOwnString(ctor, "[[Class]]", "Function");
    JS_SetOwnReal(ctor, "[[Extensible]]", 1.0);
    JS_SetOwnPointer(ctor, "[[Call_Cpp]]", reinterpret_cast<void*>(&JS_FunctionConstructor_Nothing));
    JS_SetOwnPointer(ctor, "[[HasInstance]]", reinterpret_cast<void*>(&JS_DefaultHasInstance));
    JS_SetOwnReal(ctor, "length", 0.0);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&JS_FunctionConstructor_Nothing));
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    JS_SetPrototypeSlot(ctor, proto, kCW);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "Function", ctor);
}

void JS_InitGlobalObject() {
    QzObjectBase* g = GlobalObject;
    if (!g) return;
    const ScriptValue undefined = Undefined();
    JS_SetOwn(g, "undefined", &undefined, 0);
    JS_SetOwnReal(g, "NaN", NaN());
    JS_SetOwnReal(g, "Infinity", INFINITY);
    JS_AddMethod(g, "isNaN", IsNaN, 0);
    JS_AddMethod(g, "isFinite", IsFinite, 0);
    JS_AddMethod(g, "parseInt", JS_Global_ParseInt, 0);
    JS_AddMethod(g, "parseFloat", JS_Global_ParseFloat, 0);
    for (const char* name : {"decodeURI", "decodeURIComponent", "encodeURI", "encodeURIComponent"})
        JS_AddMethod(g, name, JS_Unimplemented, 0);
    JS_SetOwnObject(g, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnString(g, "[[Class]]", "Object");
    JS_SetOwnReal(g, "[[Extensible]]", 1.0);
    JS_SetOwnPointer(g, "[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultGetOwnProperty));
    JS_SetOwnPointer(g, "[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete));
    JS_SetOwnPointer(g, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty));

    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* wq = made.obj;
    g_builtinObject = wq;
    for (int i = 0; i < Function_Count(); ++i)
        if (const BuiltinFunctionEntry* e = Function_Entry(i)) AddFunctionRow(wq, e);
    for (int32_t i = 0; i < Code_Constant_Count(); ++i) {
        const ScriptValue* value = nullptr;
        const char* name = Code_Constant_At(i, &value);
        if (name && strcmp(name, "global") != 0) JS_SetOwn(wq, name, value, VALUE_FLAG_ENUMERABLE);
    }
    JS_AddBuiltinVariableAccessors(wq, true);
    JS_SetOwnObject(g, "wq", wq, VALUE_FLAG_ENUMERABLE);
    JS_SetOwnObject(g, "global", g, VALUE_FLAG_ENUMERABLE);
    JS_SetGlobalScopeObject(g);
}

void JS_InitErrors() {
    const struct {
        const char* name;
        JSRoutine routine;
        JSErrorType type;
    } types[] = {
        {"Error", JS_Error, JS_ERROR},
        {"EvalError", JS_EvalError, JS_EVAL_ERROR},
        {"RangeError", JS_RangeError, JS_RANGE_ERROR},
        {"ReferenceError", JS_ReferenceError, JS_REFERENCE_ERROR},
        {"SyntaxError", JS_SyntaxError, JS_SYNTAX_ERROR},
        {"TypeError", JS_TypeError, JS_TYPE_ERROR},
        {"URIError", JS_URIError, JS_URI_ERROR},
    };
    QzObjectBase* ctors[JS_ERROR_TYPE_COUNT];
    for (const auto& t : types) {
        QzObjectBase* parent = t.type == JS_ERROR ? JS_Prototypes.object : JS_Prototypes.error[JS_ERROR];
        ctors[t.type] = MakeErrorType(t.name, t.routine, &JS_Prototypes.error[t.type], parent);
    }
    if (GlobalObject)
        for (const auto& t : types)
            JS_SetOwnObject(GlobalObject, t.name, ctors[t.type]);
}

void JS_InitRegExp() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.regExp = proto;
    JS_SetOwnString(proto, "[[Class]]", "RegExp");
    JS_SetOwnObject(proto, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);
    for (const char* name : {"toString", "exec", "test"})
        JS_AddMethod(proto, name, JS_Unimplemented, 0);
    QzObjectBase* ctor = JS_NewNativeFunction(JS_Unimplemented, 0, false);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&JS_Unimplemented));
    JS_SetOwnObject(proto, "constructor", ctor, 0);
    JS_SetPrototypeSlot(ctor, proto, kCW);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "RegExp", ctor);
}

void JS_InitJSON() {
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    JS_AddMethod(made.obj, "parse", JsonParse, 0);
    JS_AddMethod(made.obj, "stringify", JsonStringify, 0);
    if (GlobalObject) JS_SetOwnObject(GlobalObject, "JSON", made.obj);
}

void JS_InitStandardObjects() {
    JS_InitFunction();
    JS_InitGlobalObject();
    JS_InitObject();
    JS_InitArray();
    JS_InitString();
    JS_InitMath();
    JS_InitBoolean();
    JS_InitErrors();
    JS_InitNumber();
    JS_InitDate();
    JS_InitRegExp();
    JS_InitJSON();
}

void ScriptObject_InitStandard() {
    JS_InitStandardObjects();
}

void ScriptObject_ResetLibrary() {
    g_builtinObject = nullptr;
}

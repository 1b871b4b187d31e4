// The Object constructor with its static functions, and Object.prototype, the root of every
// prototype chain.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/ScriptObject/ScriptObject_Support.h"
#include "Files/Variable/Variable.h"

using namespace jslib;

namespace {
// The object of the first argument; raises the TypeError "NoMessage" when there is none.
QzObjectBase* ObjectArgument(int argc, ScriptValue* args) {
    if (argc < 1 || !args[0].Is(ValueKind::Object) || !args[0].obj) {
        JS_ThrowTypeError("NoMessage");
        return nullptr;
    }
    return args[0].obj;
}

// The own names an iterator without the prototype walk lists (internal names skipped).
std::vector<std::string> OwnNames(QzObjectBase* o, uint32_t mask) {
    std::vector<std::string> names;
    ForInIterator it(o, mask);
    ScriptValue name = Undefined();
    while (it.Next(&name)) {
        const char* t = ScriptValue_GetText(&name);
        names.emplace_back(t ? t : "");
    }
    ScriptValue_Release(&name);
    return names;
}

// An Array holding the names as strings with all three attributes.
void NamesArray(ScriptValue* result, const std::vector<std::string>& names) {
    ScriptValue made = Undefined();
    JS_NewArray(&made, nullptr, nullptr, static_cast<int>(names.size()), nullptr);
    QzObjectBase* storage = JS_ArrayStorage(made.obj);
    for (size_t i = 0; i < names.size(); ++i) {
        ScriptValue* cell = storage->GetSlot(static_cast<int>(i));
        ScriptValue_Release(cell);
        ScriptValue_MakeString(cell, names[i].c_str());
        cell->flags = kAll;
    }
    ScriptValue_Release(result);
    *result = made;
}

// Reads the own property `name` (hooks answer) into `out`; the ToString status of the name.
int OwnPropertyOf(QzObjectBase* o, const ScriptValue* key, ScriptValue* out) {
    std::string name;
    const int status = ToText(key, &name);
    JS_Object_GetOwnProperty(o, out, name.c_str());
    return status;
}

// Clears `bits` of every own property (seal, freeze), then makes the object non-extensible.
void Restrict(ScriptValue* result, int argc, ScriptValue* args, uint32_t bits) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    for (const std::string& name : OwnNames(o, 0)) {
        ScriptValue own = Unset();
        JS_Object_GetOwnProperty(o, &own, name.c_str());
        own.flags &= ~bits;
        const int answer = JS_Object_DefineOwnProperty(o, name.c_str(), &own, true);
        ScriptValue_Release(&own);
        if (answer == 2 || JS_Exception.exceptionPending) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    JS_SetOwnReal(o, "[[Extensible]]", 0.0);
    ScriptValue_Assign(result, &args[0]);
}

bool Extensible(QzObjectBase* o) {
    ScriptValue* e = JS_OwnStorage(o, "[[Extensible]]");
    return e && RealOf(e) != 0.0;
}

// Defines the enumerable properties of `map` on `o` as descriptors; false after raising.
bool DefineFromMap(QzObjectBase* o, const ScriptValue* map) {
    ScriptValue props = Undefined();
    if (JS_ToObjectLimited(&props, map) != JS_DONE || !props.obj) {
        JS_ThrowTypeError("NoMessage");
        return false;
    }
    std::vector<std::pair<std::string, ScriptValue>> list;
    bool ok = true;
    for (const std::string& name : OwnNames(props.obj, VALUE_FLAG_ENUMERABLE)) {
        ScriptValue field = Unset();
        JS_Object_Get(props.obj, &field, name.c_str());
        ScriptValue descriptor = Unset();
        const int status = JS_ToPropertyDescriptor(&descriptor, &field);
        ScriptValue_Release(&field);
        if (status != JS_DONE) {
            ScriptValue_Release(&descriptor);
            ok = false;
            break;
        }
        list.emplace_back(name, descriptor);
    }
    if (ok) {
        for (auto& [name, descriptor] : list) {
            const int answer = JS_Object_DefineOwnProperty(o, name.c_str(), &descriptor, true);
            if (answer == 2 || JS_Exception.exceptionPending) {
                ok = false;
                break;
            }
        }
    }
    for (auto& entry : list)
        ScriptValue_Release(&entry.second);
    if (!ok) JS_ThrowTypeError("NoMessage");
    return ok;
}

// ---- Object.prototype ----
void ProtoToString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    char text[1024];
    snprintf(text, sizeof text, "%s%s%s", "[object ", JS_ClassOf(JS_This(self)), "]");
    ScriptValue_SetString(result, text);
}

void ProtoToLocaleString(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    QzObjectBase* o = JS_This(self);
    ScriptValue method = Unset();
    JS_Object_GetProperty(o, &method, "toString");
    if (!JS_IsCallable(&method)) {
        ScriptValue_Release(&method);
        JS_ThrowTypeError("NoMessage");
        return;
    }
    JS_CallFunction(o, result, method.obj, 0, nullptr);
}

void ProtoValueOf(ScriptValue* result, CInstance* self, CInstance*, int, ScriptValue*) {
    SetObject(result, JS_This(self));
}

void ProtoHasOwnProperty(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    ScriptValue own = Unset();
    OwnPropertyOf(JS_This(self), Arg(argc, args, 0), &own);
    SetBool(result, !own.Is(ValueKind::Unset));
    ScriptValue_Release(&own);
}

void ProtoIsPrototypeOf(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    const ScriptValue* v = Arg(argc, args, 0);
    if (!v->Is(ValueKind::Object)) {
        SetReal(result, 0.0);
        return;
    }
    QzObjectBase* me = JS_This(self);
    int depth = 0;
    for (QzObjectBase* p = JS_PrototypeOf(v->obj); p; p = JS_PrototypeOf(p)) {
        if (p == me) {
            SetBool(result, true);
            return;
        }
        if (++depth > 10000) {
            JS_ThrowTypeError("NoMessage");
            return;
        }
    }
    SetBool(result, false);
}

void ProtoPropertyIsEnumerable(ScriptValue* result, CInstance* self, CInstance*, int argc, ScriptValue* args) {
    ScriptValue own = Unset();
    OwnPropertyOf(JS_This(self), Arg(argc, args, 0), &own);
    const bool enumerable = !own.Is(ValueKind::Unset) && !own.Is(ValueKind::Undefined) && (own.flags & VALUE_FLAG_ENUMERABLE);
    ScriptValue_Release(&own);
    SetReal(result, enumerable ? 1.0 : 0.0);
}

// ---- The constructor's functions ----
void GetPrototypeOf(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    ScriptValue* p = JS_OwnStorage(o, "[[Prototype]]");
    if (p) ScriptValue_Assign(result, p);
    else ScriptValue_Release(result);
}

void GetOwnPropertyDescriptor(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    std::string name;
    if (Failed(ToText(Arg(argc, args, 1), &name), "Could not convert property name to a string")) return;
    ScriptValue own = Unset();
    JS_Object_GetOwnProperty(o, &own, name.c_str());
    ScriptValue_Release(result);
    if (own.Is(ValueKind::Unset) || own.Is(ValueKind::Undefined)) {
        ScriptValue_Release(&own);
        return;
    }
    JS_FromPropertyDescriptor(result, &own);
    ScriptValue_Release(&own);
}

void GetOwnPropertyNames(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (QzObjectBase* o = ObjectArgument(argc, args)) NamesArray(result, OwnNames(o, 0));
}

void Keys(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (QzObjectBase* o = ObjectArgument(argc, args)) NamesArray(result, OwnNames(o, VALUE_FLAG_ENUMERABLE));
}

void Create(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    const bool isNull = argc >= 1 && args[0].Is(ValueKind::Null);
    if (!isNull && !ObjectArgument(argc, args)) return;
    ScriptValue made = Undefined();
    JS_NewObject(&made);
    ScriptValue prototype = isNull ? ObjectValue(nullptr) : args[0];
    JS_SetOwn(made.obj, "[[Prototype]]", &prototype, 0);
    if (argc >= 2 && !DefineFromMap(made.obj, &args[1])) {
        ScriptValue_Release(&made);
        return;
    }
    ScriptValue_Release(result);
    *result = made;
}

void DefineProperty(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    std::string name;
    ScriptValue descriptor = Unset();
    if (ToText(Arg(argc, args, 1), &name) != JS_DONE || JS_ToPropertyDescriptor(&descriptor, Arg(argc, args, 2)) != JS_DONE) {
        ScriptValue_Release(&descriptor);
        JS_ThrowTypeError("NoMessage");
        return;
    }
    const int answer = JS_Object_DefineOwnProperty(o, name.c_str(), &descriptor, true);
    ScriptValue_Release(&descriptor);
    if (answer == 2 || JS_Exception.exceptionPending) {
        JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue_Assign(result, &args[0]);
}

void DefineProperties(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o || !DefineFromMap(o, Arg(argc, args, 1))) return;
    ScriptValue_Assign(result, &args[0]);
}

void Seal(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Restrict(result, argc, args, VALUE_FLAG_CONFIGURABLE);
}

void Freeze(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    Restrict(result, argc, args, VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE);
}

void PreventExtensions(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    JS_SetOwnReal(o, "[[Extensible]]", 0.0);
    ScriptValue_Assign(result, &args[0]);
}

void IsSealed(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    for (const std::string& name : OwnNames(o, VALUE_FLAG_ENUMERABLE)) {
        ScriptValue own = Unset();
        JS_Object_GetOwnProperty(o, &own, name.c_str());
        const bool configurable = (own.flags & VALUE_FLAG_CONFIGURABLE) != 0;
        ScriptValue_Release(&own);
        if (configurable) {
            SetBool(result, false);
            return;
        }
    }
    SetBool(result, !Extensible(o));
}

void IsFrozen(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    for (const std::string& name : OwnNames(o, VALUE_FLAG_ENUMERABLE)) {
        ScriptValue own = Unset();
        JS_Object_GetOwnProperty(o, &own, name.c_str());
        const bool skipWritable = own.Is(ValueKind::Undefined) || own.Is(ValueKind::Unset) || JS_IsAccessorPair(&own);
        const bool open = (!skipWritable && (own.flags & VALUE_FLAG_WRITABLE)) || (own.flags & VALUE_FLAG_CONFIGURABLE);
        ScriptValue_Release(&own);
        if (open) {
            SetBool(result, false);
            return;
        }
    }
    SetBool(result, !Extensible(o));
}

void IsExtensible(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    QzObjectBase* o = ObjectArgument(argc, args);
    if (!o) return;
    ScriptValue* e = JS_OwnStorage(o, "[[Extensible]]");
    if (!e) {
        Error_Fatal("Object is missing [[Extensible]] this should not happen");
        return;
    }
    SetBool(result, RealOf(e) != 0.0);
}
}  // namespace

void JS_Object_Call(ScriptValue* result, CInstance* self, CInstance* other, int argc, ScriptValue* args) {
    if (argc >= 1 && !args[0].Is(ValueKind::Undefined) && !args[0].Is(ValueKind::Null)) {
        ScriptValue made = Unset();
        JS_ToObjectForCall(&made, self, other, argc, args);
        if (!made.Is(ValueKind::Object)) {
            ScriptValue_Release(&made);
            JS_ThrowTypeError("NoMessage");
            return;
        }
        ScriptValue_Release(result);
        *result = made;
        return;
    }
    JS_NewObject(result);
}

void JS_Object_Construct(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc >= 1) {
        switch (args[0].Kind()) {
            case ValueKind::Real:
            case ValueKind::String:
            case ValueKind::Int32:
            case ValueKind::Int64:
            case ValueKind::Bool:
                if (F_JS_ToObject(result, &args[0]) != JS_DONE) JS_ThrowTypeError("Could not convert argument to new Object");
                return;
            case ValueKind::Object: ScriptValue_Assign(result, &args[0]); return;
            default: break;
        }
    }
    JS_NewObject(result);
}

void JS_InitObject() {
    ScriptValue made;
    ScriptValue_MakeObject(&made);
    QzObjectBase* proto = made.obj;
    JS_Prototypes.object = proto;
    JS_SetOwnObject(proto, "[[Prototype]]", nullptr, kCW);
    JS_SetOwnString(proto, "[[Class]]", "Object");
    JS_SetOwnReal(proto, "[[Extensible]]", 1.0);

    QzObjectBase* ctor = JS_NewNativeFunction(JS_Object_Call, 1, false);
    ScriptValue one;
    ScriptValue_MakeInt32(&one, 1);
    JS_SetOwn(ctor, "length", &one, 0);
    JS_SetOwnObject(proto, "constructor", ctor, kCW);
    JS_AddMethod(proto, "toString", ProtoToString, 0);
    JS_AddMethod(proto, "toLocaleString", ProtoToLocaleString, 0);
    JS_AddMethod(proto, "valueOf", ProtoValueOf, 0);
    JS_AddMethod(proto, "hasOwnProperty", ProtoHasOwnProperty, 0);
    JS_AddMethod(proto, "isPrototypeOf", ProtoIsPrototypeOf, 0);
    JS_AddMethod(proto, "propertyIsEnumerable", ProtoPropertyIsEnumerable, 0);
    JS_SetOwnPointer(proto, "[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultGetOwnProperty));
    JS_SetOwnPointer(proto, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty));
    JS_SetOwnPointer(proto, "[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete));

    const struct {
        const char* name;
        JSRoutine routine;
        int length;
    } statics[] = {
        {"getPrototypeOf", GetPrototypeOf, 1},
        {"getOwnPropertyDescriptor", GetOwnPropertyDescriptor, 2},
        {"getOwnPropertyNames", GetOwnPropertyNames, 1},
        {"create", Create, 2},
        {"defineProperty", DefineProperty, 3},
        {"defineProperties", DefineProperties, 2},
        {"seal", Seal, 1},
        {"freeze", Freeze, 1},
        {"preventExtensions", PreventExtensions, 1},
        {"isSealed", IsSealed, 1},
        {"isFrozen", IsFrozen, 1},
        {"isExtensible", IsExtensible, 1},
        {"keys", Keys, 1},
    };
    for (const auto& s : statics)
        JS_AddMethod(ctor, s.name, s.routine, s.length);
    JS_SetOwnPointer(ctor, "[[Construct]]", reinterpret_cast<void*>(&JS_Object_Construct));
    JS_SetPrototypeSlot(ctor, proto, kCW);

    // The objects made before Object.prototype existed.
    if (JS_Prototypes.function) JS_SetOwnObject(JS_Prototypes.function, "[[Prototype]]", proto);
    if (GlobalObject) {
        JS_SetOwnObject(GlobalObject, "[[Prototype]]", proto);
        JS_SetOwnObject(GlobalObject, "Object", ctor);
    }
}

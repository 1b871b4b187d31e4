// Script objects and their properties: internal properties, the prototype chain, accessor pairs,
// the hooks [[GetOwnProperty]], [[DefineOwnProperty]] and [[Delete]] with their defaults, [[Get]],
// [[CanPut]] and [[Put]], property descriptors, the built-in variables as accessors and the
// resource object.
//
// Every `out` of these routines is released before it is written and holds a counted copy
// afterwards: the caller releases it.
#include <cmath>
#include <cstring>

#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Error.h"
#include "Files/Font/Font_Main.h"
#include "Files/Object/Object_Table.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Script/Script_Main.h"
#include "Files/Script/TimeLine_Main.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Shader/Shader.h"
#include "Files/Sound/Audio_Main.h"
#include "Files/Sound/Sound.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"

namespace {
// A prototype chain longer than this is taken for a cycle.
constexpr int kMaxPrototypeDepth = 10000;

void SetUnset(ScriptValue* out) {
    ScriptValue_Release(out);
    ScriptValue_MakeKind(out, ValueKind::Unset);
}

bool Absent(const ScriptValue* v) {
    return v->Is(ValueKind::Unset) || v->Is(ValueKind::Undefined);
}

CVariableListNode* OwnNode(const QzObjectBase* object, const char* name) {
    return object->names ? object->names->Find(name) : nullptr;
}

// The slot a name has on the object, -1 when it has none.
int32_t SlotOf(const QzObjectBase* object, const char* name) {
    const int32_t slot = Code_Variable_FindSlotFor(object, name);
    return (slot >= 0 && slot < object->slotCount) ? slot : -1;
}

// The next object of a prototype walk; raises the TypeError and ends the walk past the limit.
QzObjectBase* NextInChain(QzObjectBase* object, int* depth) {
    if (++*depth > kMaxPrototypeDepth) {
        JS_ThrowTypeError("NoMessage");
        return nullptr;
    }
    return JS_PrototypeOf(object);
}

// The first node named `hook` along the chain from `object`.
CVariableListNode* FindHook(QzObjectBase* object, const char* hook) {
    int depth = 0;
    for (QzObjectBase* o = object; o; o = NextInChain(o, &depth))
        if (CVariableListNode* node = OwnNode(o, hook)) return node;
    return nullptr;
}

// The bool result of a delete.
void SetBool(ScriptValue* out, bool b) {
    ScriptValue_Release(out);
    ScriptValue_MakeBool(out, b);
}

// Stores a descriptor's value as the object's property (slot or list), with its flags.
void Store(QzObjectBase* object, const char* name, const ScriptValue* descriptor) {
    const int32_t slot = SlotOf(object, name);
    if (slot >= 0) {
        ScriptValue* cell = object->GetSlot(slot);
        ScriptValue_Release(cell);
        ScriptValue_CopyInto(cell, descriptor);
        cell->flags = descriptor->flags;
        return;
    }
    object->AddValue(name, descriptor, descriptor->flags);
}

// The element storage of an Array or Arguments object (slot 1), null when it has none.
QzObjectBase* ElementStorage(QzObjectBase* object) {
    ScriptValue* cell = object->FindSlot(1);
    return cell ? JS_ObjectOf(cell) : nullptr;
}

bool IsElementClass(QzObjectBase* object) {
    const char* cls = JS_ClassOf(object);
    return strcmp(cls, "Array") == 0 || strcmp(cls, "Arguments") == 0;
}
}  // namespace

// ---- Small accessors ----
bool JS_IsInternalName(const char* name) {
    return name && name[0] == '[' && name[1] == '[';
}

QzObjectBase* JS_PrototypeOf(QzObjectBase* object) {
    CVariableListNode* node = object ? OwnNode(object, "[[Prototype]]") : nullptr;
    return node ? JS_ObjectOf(&node->value) : nullptr;
}

const char* JS_ClassOf(QzObjectBase* object) {
    CVariableListNode* node = object ? OwnNode(object, "[[Class]]") : nullptr;
    const char* text = node && node->value.Is(ValueKind::String) ? ScriptValue_GetText(&node->value) : nullptr;
    return text ? text : "";
}

bool JS_IsAccessorPair(const ScriptValue* value) {
    return value->Is(ValueKind::Object) && value->obj && value->obj->objectClass == OBJECT_CLASS_ACCESSOR;
}

QzObjectBase* JS_NewAccessorPair() {
    QzObjectBase* pair = QzObjectBase_Alloc(2, static_cast<uint32_t>(ValueKind::Unset), false);
    pair->objectClass = OBJECT_CLASS_ACCESSOR;
    return pair;
}

ScriptValue* JS_OwnStorage(QzObjectBase* object, const char* name) {
    if (CVariableListNode* node = OwnNode(object, name)) return &node->value;
    const int32_t slot = SlotOf(object, name);
    return slot >= 0 ? object->FindSlot(slot) : nullptr;
}

void JS_SetOwn(QzObjectBase* object, const char* name, const ScriptValue* value, uint32_t flags) {
    ScriptValue* cell;
    const int32_t slot = SlotOf(object, name);
    if (slot >= 0) {
        cell = object->GetSlot(slot);
    } else {
        if (!object->names) object->names = new CVariableList();
        CVariableListNode* node = object->names->Find(name);
        if (!node) {
            node = CVariableList_NewNameNode(name);
            object->names->Insert(node);
        }
        cell = &node->value;
    }
    ScriptValue_Release(cell);
    ScriptValue_CopyInto(cell, value);
    cell->flags = flags;
}

void JS_SetOwnPointer(QzObjectBase* object, const char* name, void* pointer) {
    ScriptValue v;
    ScriptValue_MakePointer(&v, pointer);
    JS_SetOwn(object, name, &v, 0);
}

void JS_SetOwnObject(QzObjectBase* object, const char* name, QzObjectBase* value, uint32_t flags) {
    ScriptValue v;
    if (value) {
        v.obj = value;
        v.flags = 0;
        v.kindWord = static_cast<uint32_t>(ValueKind::Object);
    } else {
        ScriptValue_MakeKind(&v, ValueKind::Null);
    }
    JS_SetOwn(object, name, &v, flags);
}

void JS_SetOwnReal(QzObjectBase* object, const char* name, double value, uint32_t flags) {
    ScriptValue v;
    ScriptValue_MakeReal(&v, value);
    JS_SetOwn(object, name, &v, flags);
}

void JS_SetOwnString(QzObjectBase* object, const char* name, const char* text, uint32_t flags) {
    ScriptValue v;
    ScriptValue_MakeString(&v, text);
    JS_SetOwn(object, name, &v, flags);
    ScriptValue_Release(&v);
}

void JS_NewObject(ScriptValue* out, CInstance*, CInstance*, int, ScriptValue*) {
    ScriptValue_Release(out);
    ScriptValue_MakeObject(out);
    QzObjectBase* o = out->obj;
    JS_SetOwnObject(o, "[[Prototype]]", JS_Prototypes.object);
    JS_SetOwnString(o, "[[Class]]", "Object");
    JS_SetOwnReal(o, "[[Extensible]]", 1.0);
    JS_SetOwnPointer(o, "[[GetOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultGetOwnProperty));
    JS_SetOwnPointer(o, "[[Delete]]", reinterpret_cast<void*>(&JS_DefaultDelete));
    JS_SetOwnPointer(o, "[[DefineOwnProperty]]", reinterpret_cast<void*>(&JS_DefaultDefineOwnProperty));
}

// ---- [[GetOwnProperty]], [[GetProperty]], [[Get]] ----
void JS_Object_GetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name) {
    if (CVariableListNode* hook = FindHook(object, "[[GetOwnProperty]]")) {
        if (hook->value.Is(ValueKind::Pointer) && hook->value.ptr)
            reinterpret_cast<JSGetOwnPropertyHook>(hook->value.ptr)(object, out, name);
        return;
    }
    SetUnset(out);
}

void JS_DefaultGetOwnProperty(QzObjectBase* object, ScriptValue* out, const char* name) {
    SetUnset(out);
    const ScriptValue* own = JS_OwnStorage(object, name);
    if (!own) return;
    if (JS_IsAccessorPair(own)) {
        const ScriptValue pair = *own;
        JS_CallGetter(object, out, &pair);
        return;
    }
    ScriptValue_CopyInto(out, own);
    out->flags = own->flags;
}

void JS_Object_GetProperty(QzObjectBase* object, ScriptValue* out, const char* name) {
    SetUnset(out);
    int depth = 0;
    for (QzObjectBase* o = object; o; o = NextInChain(o, &depth)) {
        JS_Object_GetOwnProperty(o, out, name);
        if (!out->Is(ValueKind::Unset)) return;
    }
}

void JS_Object_Get(QzObjectBase* object, ScriptValue* out, const char* name) {
    JS_Object_GetProperty(object, out, name);
    if (!JS_IsAccessorPair(out)) return;
    const ScriptValue pair = *out;  // objects are not counted: the copy stays valid
    ScriptValue_SetUndefined(out);
    JS_CallGetter(object, out, &pair);
}

// ---- [[CanPut]], [[Put]] ----
bool JS_Object_CanPut(QzObjectBase* object, const char* name) {
    ScriptValue desc;
    ScriptValue_MakeKind(&desc, ValueKind::Unset);
    JS_Object_GetOwnProperty(object, &desc, name);
    bool answer;
    if (JS_IsAccessorPair(&desc)) {
        const ScriptValue* setter = desc.obj->FindSlot(1);
        answer = setter && !Absent(setter);
    } else if (!Absent(&desc)) {
        answer = (desc.flags & VALUE_FLAG_WRITABLE) != 0;
    } else if (JS_PrototypeOf(object)) {
        ScriptValue inherited;
        ScriptValue_MakeKind(&inherited, ValueKind::Unset);
        JS_Object_GetProperty(object, &inherited, name);
        if (!Absent(&inherited) && !JS_IsAccessorPair(&inherited))
            answer = (inherited.flags & VALUE_FLAG_WRITABLE) != 0;
        else
            answer = object->IsExtensible();
        ScriptValue_Release(&inherited);
    } else {
        answer = object->IsExtensible();
    }
    ScriptValue_Release(&desc);
    return answer;
}

void JS_Object_Put(QzObjectBase* object, const ScriptValue* value, const char* name, bool doThrow) {
    if (JS_IsInternalName(name) || !JS_Object_CanPut(object, name)) {
        if (doThrow) JS_ThrowTypeError("NoMessage");
        return;
    }
    ScriptValue own;
    ScriptValue_MakeKind(&own, ValueKind::Unset);
    JS_Object_GetOwnProperty(object, &own, name);
    if (Absent(&own) || JS_IsAccessorPair(&own)) {
        ScriptValue found;
        ScriptValue_MakeKind(&found, ValueKind::Unset);
        JS_Object_GetProperty(object, &found, name);
        if (JS_IsAccessorPair(&found)) {
            ScriptValue argument;
            ScriptValue_SetUndefined(&argument);
            ScriptValue_Assign(&argument, value);
            JS_CallSetter(object, &argument, &found);
            ScriptValue_Release(&argument);
        } else {
            ScriptValue descriptor = *value;
            descriptor.flags = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
            JS_Object_DefineOwnProperty(object, name, &descriptor, doThrow);
        }
        ScriptValue_Release(&found);
        ScriptValue_Release(&own);
        return;
    }
    ScriptValue descriptor = *value;
    descriptor.flags = own.flags;
    ScriptValue_Release(&own);
    const char* cls = JS_ClassOf(object);
    if (strcmp(cls, "Array") == 0)
        JS_Array_PutByName(object, &descriptor, name);
    else if (strcmp(cls, "Arguments") == 0)
        JS_Arguments_PutElement(object, &descriptor, name);
    else
        JS_Object_DefineOwnProperty(object, name, &descriptor, doThrow);
}

// ---- [[DefineOwnProperty]] ----
int JS_Object_DefineOwnProperty(QzObjectBase* object, const char* name, const ScriptValue* descriptor, bool doThrow) {
    if (JS_IsInternalName(name)) return doThrow ? 2 : 0;
    if (CVariableListNode* hook = FindHook(object, "[[DefineOwnProperty]]"))
        if (hook->value.Is(ValueKind::Pointer) && hook->value.ptr)
            return reinterpret_cast<JSDefineOwnPropertyHook>(hook->value.ptr)(object, name, descriptor, doThrow);
    return JS_DefaultDefineOwnProperty(object, name, descriptor, doThrow);
}

int JS_DefaultDefineOwnProperty(QzObjectBase* object, const char* name, const ScriptValue* descriptor, bool doThrow) {
    const int reject = doThrow ? 2 : 0;
    ScriptValue current;
    ScriptValue_MakeKind(&current, ValueKind::Unset);
    JS_Object_GetOwnProperty(object, &current, name);
    ScriptValue ext;
    ScriptValue_MakeKind(&ext, ValueKind::Unset);
    JS_Object_GetProperty(object, &ext, "[[Extensible]]");
    const bool extensible = ext.Is(ValueKind::Real) && ext.real > 0.5;
    ScriptValue_Release(&ext);

    int answer = -1;  // -1: store
    const uint32_t attributes = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
    const bool currentConfigurable = (current.flags & VALUE_FLAG_CONFIGURABLE) != 0;
    if (Absent(&current)) {
        if (!extensible) answer = reject;
    } else if (JS_IsGenericDescriptor(descriptor)) {
        answer = 1;
    } else if (JS_SameValue(&current, descriptor) && (current.flags & attributes) == (descriptor->flags & attributes)) {
        answer = 1;
    } else if (!currentConfigurable && ((descriptor->flags & VALUE_FLAG_CONFIGURABLE) ||
                                        ((descriptor->flags & VALUE_FLAG_ENUMERABLE) && !(current.flags & VALUE_FLAG_ENUMERABLE)))) {
        answer = reject;
    } else if (JS_IsDataDescriptor(&current) != JS_IsDataDescriptor(descriptor)) {
        Error_Fatal("one of these is an accessor i guess??");
        if (!currentConfigurable) answer = reject;
    } else if (JS_IsDataDescriptor(&current)) {
        if (!currentConfigurable && !(current.flags & VALUE_FLAG_WRITABLE) &&
            ((descriptor->flags & VALUE_FLAG_WRITABLE) || !JS_SameValue(&current, descriptor)))
            answer = reject;
    } else {
        Error_Fatal("these are both accessors i guess??");
    }
    ScriptValue_Release(&current);
    if (answer != -1) return answer;
    Store(object, name, descriptor);
    return 1;
}

// ---- [[Delete]] ----
void JS_Object_Delete(QzObjectBase* object, ScriptValue* out, const char* name, bool doThrow) {
    if (CVariableListNode* hook = FindHook(object, "[[Delete]]"))
        if (hook->value.Is(ValueKind::Pointer) && hook->value.ptr) {
            reinterpret_cast<JSDeleteHook>(hook->value.ptr)(object, out, name, doThrow);
            return;
        }
    JS_DefaultDelete(object, out, name, doThrow);
}

void JS_DefaultDelete(QzObjectBase* object, ScriptValue* out, const char* name, bool doThrow) {
    int64_t index;
    if (name && *name && JS_IsIndexName(name, &index) && IsElementClass(object)) {
        QzObjectBase* elements = ElementStorage(object);
        if (!elements || index >= elements->slotCount) {
            SetBool(out, false);
            return;
        }
        ScriptValue* cell = elements->GetSlot(static_cast<int>(index));
        ScriptValue_Release(cell);
        SetBool(out, true);
        return;
    }
    CVariableListNode* node = OwnNode(object, name);
    const int32_t slot = node ? -1 : SlotOf(object, name);
    ScriptValue* cell = node ? &node->value : (slot >= 0 ? object->FindSlot(slot) : nullptr);
    if (!cell || cell->Is(ValueKind::Unset)) {
        SetBool(out, true);
        return;
    }
    if (!(cell->flags & VALUE_FLAG_CONFIGURABLE)) {
        SetBool(out, false);
        if (doThrow) JS_ThrowTypeError("Trying to delete a non-configurable variable in a strict mode script.");
        return;
    }
    if (node) {
        object->names->Remove(node);
    } else {
        ScriptValue_Release(cell);
        ScriptValue_MakeKind(cell, ValueKind::Unset);
    }
    SetBool(out, true);
}

// ---- Descriptors ----
bool JS_IsAccessorDescriptor(const ScriptValue* descriptor) {
    return JS_IsAccessorPair(descriptor);
}

bool JS_IsDataDescriptor(const ScriptValue* descriptor) {
    return !Absent(descriptor) && !JS_IsAccessorPair(descriptor);
}

bool JS_IsGenericDescriptor(const ScriptValue* descriptor) {
    return descriptor->Is(ValueKind::Unset);
}

bool JS_SameValue(const ScriptValue* a, const ScriptValue* b) {
    const ValueKind k = a->Kind();
    if (k != b->Kind() || static_cast<uint32_t>(k) > 12) return false;
    switch (k) {
        case ValueKind::Real:
        case ValueKind::Int32:
        case ValueKind::Int64: {
            auto number = [](const ScriptValue* v) {
                return v->Is(ValueKind::Int32) ? v->i32 : v->Is(ValueKind::Int64) ? static_cast<double>(v->i64) : v->real;
            };
            return number(a) == number(b);
        }
        case ValueKind::String: {
            const char* x = ScriptValue_GetText(a);
            const char* y = ScriptValue_GetText(b);
            return strcmp(x ? x : "", y ? y : "") == 0;
        }
        case ValueKind::Undefined:
        case ValueKind::Null: return true;
        case ValueKind::Object: return a->obj == b->obj;
        default: return false;
    }
}

int JS_ToPropertyDescriptor(ScriptValue* out, const ScriptValue* value) {
    QzObjectBase* object = JS_ObjectOf(value);
    if (!object) return 1;
    ScriptValue_Release(out);
    uint32_t flags = 0;
    bool isData = false;
    ScriptValue field;
    ScriptValue_MakeKind(&field, ValueKind::Unset);

    JS_Object_GetProperty(object, &field, "value");
    if (!field.Is(ValueKind::Unset)) {
        *out = field;  // takes the field's reference
        ScriptValue_MakeKind(&field, ValueKind::Unset);
        isData = true;
    }
    const struct {
        const char* name;
        uint32_t bit;
    } kBits[] = {{"enumerable", VALUE_FLAG_ENUMERABLE}, {"configurable", VALUE_FLAG_CONFIGURABLE}, {"writable", VALUE_FLAG_WRITABLE}};
    for (const auto& b : kBits) {
        JS_Object_GetProperty(object, &field, b.name);
        if (!field.Is(ValueKind::Unset)) {
            if (JS_ToBoolean(&field)) flags |= b.bit;
            if (b.bit == VALUE_FLAG_WRITABLE) isData = true;
        }
    }
    const char* accessors[2] = {"get", "set"};
    for (int slot = 0; slot < 2; ++slot) {
        JS_Object_GetProperty(object, &field, accessors[slot]);
        if (field.Is(ValueKind::Unset)) continue;
        if ((!field.Is(ValueKind::Undefined) && !JS_IsCallable(&field)) || isData) {
            ScriptValue_Release(&field);
            out->flags = flags;
            return 1;
        }
        if (!JS_IsAccessorPair(out)) {
            ScriptValue_Release(out);
            out->obj = JS_NewAccessorPair();
            out->kindWord = static_cast<uint32_t>(ValueKind::Object);
        }
        if (field.Is(ValueKind::Object)) {
            ScriptValue* cell = out->obj->GetSlot(slot);
            cell->obj = field.obj;
            cell->flags = 0;
            cell->kindWord = static_cast<uint32_t>(ValueKind::Accessor);
        }
    }
    ScriptValue_Release(&field);
    out->flags = flags;
    return 0;
}

void JS_FromPropertyDescriptor(ScriptValue* out, const ScriptValue* descriptor) {
    if (Absent(descriptor)) {
        ScriptValue_Release(out);
        return;
    }
    const ScriptValue d = *descriptor;  // kept apart from `out`, which may be the same value
    ScriptValue made;
    ScriptValue_SetUndefined(&made);
    JS_NewObject(&made);
    QzObjectBase* o = made.obj;
    auto define = [&](const char* name, const ScriptValue* v) {
        ScriptValue field = *v;
        field.flags = VALUE_FLAG_ENUMERABLE | VALUE_FLAG_CONFIGURABLE | VALUE_FLAG_WRITABLE;
        JS_Object_DefineOwnProperty(o, name, &field, false);
    };
    auto defineBool = [&](const char* name, bool b) {
        ScriptValue v;
        ScriptValue_MakeBool(&v, b);
        define(name, &v);
    };
    if (JS_IsAccessorPair(&d)) {
        for (int slot = 0; slot < 2; ++slot) {
            ScriptValue v;
            const ScriptValue* cell = d.obj->FindSlot(slot);
            if (cell && cell->Is(ValueKind::Accessor) && cell->obj) {
                v.obj = cell->obj;
                v.flags = 0;
                v.kindWord = static_cast<uint32_t>(ValueKind::Object);
            } else {
                ScriptValue_SetUndefined(&v);
            }
            define(slot == 0 ? "get" : "set", &v);
        }
    } else {
        define("value", &d);
        defineBool("writable", (d.flags & VALUE_FLAG_WRITABLE) != 0);
    }
    defineBool("enumerable", (d.flags & VALUE_FLAG_ENUMERABLE) != 0);
    defineBool("configurable", (d.flags & VALUE_FLAG_CONFIGURABLE) != 0);
    ScriptValue_Release(out);
    *out = made;
}

// ---- Built-in variables as accessors ----
bool IsGlobalBuiltinVariable(const char* name) {
    static const char* const kGlobal[] = {
        "application_surface", "argument", "argument0", "argument1", "argument2", "argument3", "argument4",
        "argument5", "argument6", "argument7", "argument8", "argument9", "argument10", "argument11", "argument12",
        "argument13", "argument14", "argument15", "argument_count", "argument_relative", "async_load",
        "background_alpha", "background_blend", "background_color", "background_colour", "background_foreground",
        "background_height", "background_hspeed", "background_htiled", "background_index", "background_showcolor",
        "background_showcolour", "background_visible", "background_vspeed", "background_vtiled", "background_width",
        "background_x", "background_xscale", "background_y", "background_yscale", "browser_height", "browser_width",
        "caption_health", "caption_lives", "caption_score", "current_day", "current_hour", "current_minute",
        "current_month", "current_second", "current_time", "current_weekday", "current_year", "cursor_sprite",
        "debug_mode", "delta_time", "display_aa", "error_last", "error_occurred", "event_action", "event_number",
        "event_object", "event_type", "fps", "fps_real", "game_display_name", "game_id", "game_project_name",
        "game_save_id", "plovik_version", "health", "iap_data", "instance_count", "instance_id", "keyboard_key",
        "keyboard_lastchar", "keyboard_lastkey", "keyboard_string", "lives", "mouse_button", "mouse_lastbutton",
        "mouse_x", "mouse_y", "os_browser", "os_device", "os_type", "os_version", "pointer_invalid", "pointer_null",
        "program_directory", "room", "room_caption", "room_first", "room_height", "room_last", "room_persistent",
        "room_speed", "room_width", "score", "secure_mode", "show_health", "show_lives", "show_score",
        "temp_directory", "transition_color", "transition_kind", "transition_steps", "undefined", "view_angle",
        "view_current", "view_enabled", "view_hborder", "view_hport", "view_hspeed", "view_hview", "view_object",
        "view_surface_id", "view_camera", "view_vborder", "view_visible", "view_vspeed", "view_wport", "view_wview",
        "view_xport", "view_xview", "view_yport", "view_yview",
    };
    if (!name) return false;
    for (const char* g : kGlobal)
        if (strcmp(g, name) == 0) return true;
    return false;
}

QzObjectBase* JS_CreateBuiltinVariableAccessor(JSBuiltinVariableGetter getter, JSBuiltinVariableSetter setter) {
    QzObjectBase* pair = JS_NewAccessorPair();
    void* routines[2] = {reinterpret_cast<void*>(getter), reinterpret_cast<void*>(setter)};
    for (int slot = 0; slot < 2; ++slot) {
        if (!routines[slot]) continue;
        ScriptValue* cell = pair->GetSlot(slot);
        cell->obj = JS_NewBuiltinFunction(routines[slot], slot);
        cell->flags = 0;
        cell->kindWord = static_cast<uint32_t>(ValueKind::Accessor);
    }
    return pair;
}

void JS_AddBuiltinVariableAccessors(QzObjectBase* object, bool global) {
    for (int32_t row = 0; row < Variable_BuiltIn_Count(); ++row) {
        const BuiltinVariableEntry* e = Variable_BuiltIn_Entry(row);
        if (!e || !e->name || IsGlobalBuiltinVariable(e->name) != global) continue;
        QzObjectBase* pair = JS_CreateBuiltinVariableAccessor(e->getter, e->setter);
        ScriptValue v;
        v.obj = pair;
        v.flags = VALUE_FLAG_ENUMERABLE;
        v.kindWord = static_cast<uint32_t>(ValueKind::Object);
        JS_SetOwn(object, e->name, &v, VALUE_FLAG_ENUMERABLE);
    }
}

// ---- The resource object ----
void JS_CreateResourceObject() {
    if (!GlobalObject) return;
    ScriptValue made;
    ScriptValue_SetUndefined(&made);
    JS_NewObject(&made);
    QzObjectBase* o = made.obj;
    struct Kind {
        int32_t (*count)();
        bool (*exists)(int32_t);
        const char* (*name)(int32_t);
    };
    const Kind kinds[] = {
        {Object_GetCount, Object_Exists, Object_GetName},
        {Sprite_GetCount, Sprite_Exists, Sprite_GetName},
        {Sound_GetCount, Sound_Exists, Sound_GetName},
        {Audio_AssetCount, [](int32_t i) { return Audio_AssetName(i) != nullptr; }, Audio_AssetName},
        {Background_GetCount, Background_Exists, Background_GetName},
        {Path_GetCount, Path_Exists, Path_GetName},
        {Font_GetCount, Font_Exists, Font_GetName},
        {TimeLine_GetCount, TimeLine_Exists, TimeLine_GetName},
        {Script_GetCount, Script_Exists, Script_GetName},
        {Room_GetCount, Room_Exists, Room_GetName},
        {Shader_GetCount, Shader_Exists,
         [](int32_t i) -> const char* {
             CShader* s = Shader_Get(i);
             return s ? s->name.c_str() : nullptr;
         }},
    };
    for (const Kind& k : kinds)
        for (int32_t i = 0; i < k.count(); ++i) {
            const char* name = k.exists(i) ? k.name(i) : nullptr;
            if (name) o->AddReal(name, i, VALUE_FLAG_ENUMERABLE);
        }
    GlobalObject->AddObject("resource", o, VALUE_FLAG_ENUMERABLE);
}

void ScriptObject_CreateResourceObject() {
    JS_CreateResourceObject();
}

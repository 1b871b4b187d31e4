// The object built-ins: they read and change the object records themselves, so every later
// instance of an object and every event lookup sees the change.
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Table.h"

namespace {
using resource::Log;
using resource::Report;
using resource::SetBool;

// A parent index that may be kept as a record link.
constexpr int32_t kParentRecordLimit = 1000000;

CObjectWq* ObjectArg(ScriptValue* args, int i) {
    return Object_Data(QZGI32(args, i));
}

template <typename Field>
void ObjectField(ScriptValue* result, ScriptValue* args, Field field) {
    CObjectWq* object = ObjectArg(args, 0);
    Result_SetReal(result, object ? static_cast<double>(field(object)) : -1.0);
}

void ObjectFlag(ScriptValue* result, ScriptValue* args, int32_t bit) {
    CObjectWq* object = ObjectArg(args, 0);
    SetBool(result, object && (object->flags & bit) != 0);
}

void SetObjectFlag(ScriptValue* args, int32_t bit) {
    CObjectWq* object = ObjectArg(args, 0);
    if (!object) return;
    if (QZGB(args, 1))
        object->flags |= bit;
    else
        object->flags &= ~bit;
}

BUILTIN(F_ObjectGetSprite) {
    ObjectField(result, args, [](CObjectWq* o) { return o->spriteIndex; });
}
BUILTIN(F_ObjectGetDepth) {
    ObjectField(result, args, [](CObjectWq* o) { return o->depth; });
}
BUILTIN(F_ObjectGetMask) {
    ObjectField(result, args, [](CObjectWq* o) { return o->maskIndex; });
}
BUILTIN(F_ObjectGetParent) {
    ObjectField(result, args, [](CObjectWq* o) { return o->parentIndex; });
}
BUILTIN(F_ObjectGetSolid) {
    ObjectFlag(result, args, OBJECT_FLAG_SOLID);
}
BUILTIN(F_ObjectGetVisible) {
    ObjectFlag(result, args, OBJECT_FLAG_VISIBLE);
}
BUILTIN(F_ObjectGetPersistent) {
    ObjectFlag(result, args, OBJECT_FLAG_PERSISTENT);
}
BUILTIN(F_ObjectGetPhysics) {
    CObjectWq* object = ObjectArg(args, 0);
    SetBool(result, object && object->usesPhysics);
}

// The object's parent and further ancestors are compared, never the object itself.
BUILTIN(F_ObjectIsAncestor) {
    CObjectWq* object = ObjectArg(args, 0);
    const int32_t ancestor = QZGI32(args, 1);
    bool found = false;
    // A parent chain is never longer than the table; a longer walk has met a cycle.
    for (int32_t steps = 0; object && steps <= Object_GetCount(); ++steps) {
        if (object->parentIndex == ancestor) {
            found = true;
            break;
        }
        object = Object_Data(object->parentIndex);
    }
    SetBool(result, found);
}

BUILTIN(F_ObjectSetSprite) {
    if (CObjectWq* object = ObjectArg(args, 0)) object->spriteIndex = QZGI32(args, 1);
}
BUILTIN(F_ObjectSetDepth) {
    if (CObjectWq* object = ObjectArg(args, 0)) object->depth = QZGI32(args, 1);
}
BUILTIN(F_ObjectSetMask) {
    if (CObjectWq* object = ObjectArg(args, 0)) object->maskIndex = QZGI32(args, 1);
}
BUILTIN(F_ObjectSetSolid) {
    SetObjectFlag(args, OBJECT_FLAG_SOLID);
}
BUILTIN(F_ObjectSetVisible) {
    SetObjectFlag(args, OBJECT_FLAG_VISIBLE);
}
BUILTIN(F_ObjectSetPersistent) {
    SetObjectFlag(args, OBJECT_FLAG_PERSISTENT);
}
BUILTIN(F_ObjectSetCollisions) {
    SetObjectFlag(args, OBJECT_FLAG_COLLISIONS_ENABLED);
}

BUILTIN(F_ObjectSetParent) {
    const int32_t index = QZGI32(args, 0), parent = QZGI32(args, 1);
    CObjectWq* object = Object_Data(index);
    if (index == parent || !object) return;
    if (parent < 0) {
        object->parentIndex = -1;
        return;
    }
    CObjectWq* parentRecord = Object_Data(parent);
    if (!parentRecord) {
        Report("Setting a non-existing parent.");
        return;
    }
    if (Object_IsChildOf(parentRecord, index)) {
        Report("Creating a cycle in the parent relation.");
        return;
    }
    object->parentIndex = parent;
    if (parent < kParentRecordLimit) object->parent = parentRecord;
    BuildObjectEventLists();
    // The lists of every ancestor's instances follow the new chain.
    Object_RebuildAllInstanceLists();
}

BUILTIN(F_ObjectDelete) {
    const int32_t index = QZGI32(args, 0);
    if (!Object_Data(index)) {
        Report("Trying to delete non-existing object.");
        Result_SetReal(result, 0.0);
        return;
    }
    Object_Delete(index);
    Result_SetReal(result, 1.0);
}

// Clearing an event leaves the event and its code in place; only the event lists are rebuilt.
BUILTIN(F_ObjectEventClear) {
    CObjectWq* object = ObjectArg(args, 0);
    if (!object) return;
    if (Object_GetEvent(object, QZGI32(args, 1), QZGI32(args, 2))) BuildObjectEventLists();
}

BUILTIN(F_ObjectEventAdd) {
    Log("object_event_add :: deprecated function\n");
}
}  // namespace

const BuiltinRow kObjectRows[] = {
    {"object_name", Bind<Object_GetName>, 1, 0},
    {"object_exists", Bind<Object_Exists>, 1, 0},
    {"object_get_name", Bind<Object_GetName>, 1, 0},
    {"object_get_sprite", F_ObjectGetSprite, 1, 0},
    {"object_get_solid", F_ObjectGetSolid, 1, 0},
    {"object_get_visible", F_ObjectGetVisible, 1, 0},
    {"object_get_depth", F_ObjectGetDepth, 1, 0, BuiltinData::Version1},
    {"object_set_depth", F_ObjectSetDepth, 2, 1, BuiltinData::Version1},
    {"object_get_persistent", F_ObjectGetPersistent, 1, 0},
    {"object_get_mask", F_ObjectGetMask, 1, 0},
    {"object_get_parent", F_ObjectGetParent, 1, 0},
    {"object_get_physics", F_ObjectGetPhysics, 1, 0},
    {"object_is_ancestor", F_ObjectIsAncestor, 2, 0},
    {"object_set_sprite", F_ObjectSetSprite, 2, 1},
    {"object_set_solid", F_ObjectSetSolid, 2, 1},
    {"object_set_visible", F_ObjectSetVisible, 2, 1},
    {"object_set_persistent", F_ObjectSetPersistent, 2, 1},
    {"object_set_mask", F_ObjectSetMask, 2, 1},
    {"object_set_parent", F_ObjectSetParent, 2, 1},
    {"object_set_collisions", F_ObjectSetCollisions, 2, 1},
    {"object_add", Bind<Object_Add>, 0, 1},
    {"object_delete", F_ObjectDelete, 1, 1},
    {"object_event_clear", F_ObjectEventClear, 3, 1},
    {"object_event_add", F_ObjectEventAdd, 4, 1},
};

void ObjectFunctions_Register() {
    Builtin_AddRows(kObjectRows);
}

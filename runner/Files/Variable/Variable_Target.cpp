#include "Files/Variable/Variable_Target.h"

#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Files/Variable/Variable.h"

namespace {
bool IsObjectTarget(int32_t target) {
    return target >= 0 && target < INSTANCE_ID_BASE;
}

// The instance's object is the target or descends from it.
bool OfObjectOrDescendant(const CInstance* instance, int32_t object) {
    return instance->object_index == object || Object_IsChildOf(Object_Data(instance->object_index), object);
}

CInstance* FirstActiveInRoom() {
    if (!CurrentRoom) return nullptr;
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
        if (i->IsActive()) return i;
    return nullptr;
}

CInstance* LiveById(int32_t id) {
    CInstance* instance = Instance_FindById(id);
    return (instance && !instance->marked) ? instance : nullptr;
}

CInstance* FirstPending(const std::vector<CInstance*>& list, int32_t object, bool exact) {
    for (CInstance* i : list)
        if (i->IsActive() && (exact ? i->object_index == object : OfObjectOrDescendant(i, object))) return i;
    return nullptr;
}

CInstance* FirstOfObject(int32_t object, bool exact) {
    if (!exact)
        if (InstanceList* all = Object_AllInstances(object))
            for (InstanceListNode* n = all->head; n; n = n->next)
                if (n->instance->IsActive()) return n->instance;
    if (CInstance* found = FirstPending(ObjectChangeList(), object, exact)) return found;
    return FirstPending(ActivationList(), object, exact);
}

// Calls write(instance) for every instance a write to the target reaches.
template <typename F>
void ForEachWriteTarget(int32_t target, bool slotForm, F&& write) {
    if (target == TARGET_ALL) {
        if (!CurrentRoom) return;
        for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
            if (i->IsActive()) write(i);
    } else if (target >= INSTANCE_ID_BASE) {
        if (CInstance* i = LiveById(target)) write(i);
    } else if (IsObjectTarget(target)) {
        if (InstanceList* all = Object_AllInstances(target))
            for (InstanceListNode* n = all->head; n; n = n->next)
                if (n->instance->IsActive()) write(n->instance);
        for (CInstance* i : ObjectChangeList())
            if (i->IsActive() && (slotForm ? i->object_index == target : OfObjectOrDescendant(i, target)))
                write(i);
        if (slotForm) return;
        for (CInstance* i : ActivationList())
            if (i->IsActive() && OfObjectOrDescendant(i, target)) write(i);
    }
}
}  // namespace

CInstance* Variable_FindTargetInstance(int32_t target) {
    if (target == TARGET_ALL) return FirstActiveInRoom();
    if (target >= INSTANCE_ID_BASE) return LiveById(target);
    if (IsObjectTarget(target)) return FirstOfObject(target, false);
    return nullptr;
}

bool Variable_GetOnTarget(int32_t target, int32_t id, int32_t index, ScriptValue* result) {
    TargetNotFound = false;
    CInstance* instance = Variable_FindTargetInstance(target);
    if (!instance) {
        TargetNotFound = true;
        return false;
    }
    return Variable_Get(instance, id, index, result);
}

bool Variable_GetSlotOnTarget(int32_t target, int32_t slot, int32_t index, ScriptValue* result) {
    CInstance* instance = nullptr;
    if (target == TARGET_ALL)
        instance = FirstActiveInRoom();
    else if (target >= INSTANCE_ID_BASE)
        instance = LiveById(target);
    else if (IsObjectTarget(target)) {
        if (InstanceList* all = Object_AllInstances(target))
            for (InstanceListNode* n = all->head; n && !instance; n = n->next)
                if (n->instance->IsActive()) instance = n->instance;
        if (!instance) instance = FirstOfObject(target, true);
    }
    if (!instance || slot < 0) return false;
    ScriptValue_GetIndexed(result, instance->GetSlot(slot), index);
    return true;
}

bool Variable_SetOnTarget(int32_t target, int32_t id, int32_t index, const ScriptValue* value) {
    bool wrote = false;
    bool answer = false;
    ForEachWriteTarget(target, false, [&](CInstance* instance) {
        answer = Variable_Set(instance, id, index, value);
        wrote = true;
    });
    if (wrote) return answer;
    if (IsObjectTarget(target) && Object_Exists(target))
        Error_Fatal("Unable to find any instance for object index '%d' name '%s'", target,
                    Object_GetName(target));
    else if (target == TARGET_ALL || target >= 0)
        Error_Fatal("Unable to find any instance for object index '%d'", target);
    return false;
}

bool Variable_SetSlotOnTarget(int32_t target, int32_t slot, int32_t index, const ScriptValue* value) {
    if (slot < 0) return false;
    bool wrote = false;
    ForEachWriteTarget(target, true, [&](CInstance* instance) {
        ScriptValue_SetIndexed(instance->GetSlot(slot), value, index);
        wrote = true;
    });
    return wrote;
}

const char* Variable_TargetObjectName(int32_t target) {
    if (target == TARGET_ALL) {
        CInstance* first = FirstActiveInRoom();
        if (first) return Object_GetName(first->object_index);
        TargetNotFound = true;
        return "<unknown_object>";
    }
    if (IsObjectTarget(target) && Object_Exists(target)) return Object_GetName(target);
    if (target >= INSTANCE_ID_BASE)
        if (CInstance* instance = LiveById(target)) return Object_GetName(instance->object_index);
    return "<unknown_object>";
}

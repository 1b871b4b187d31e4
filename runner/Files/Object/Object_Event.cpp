#include "Files/Object/Object_Event.h"

#include <algorithm>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Run.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Variable/Variable_Builtin.h"
#include "Platform/MemoryManager.h"

EventContext CurrentEvent = {0, 0, 0, 0};
int32_t EventRecursionDepth = 0;

// ---- Instance lists ----
void InstanceList::Append(CInstance* instance) {
    auto* node = static_cast<InstanceListNode*>(MM_ALLOC(sizeof(InstanceListNode), true));
    node->instance = instance;
    node->previous = tail;
    if (tail)
        tail->next = node;
    else
        head = node;
    tail = node;
    ++count;
}

bool InstanceList::Remove(CInstance* instance) {
    for (InstanceListNode* n = head; n; n = n->next) {
        if (n->instance != instance) continue;
        if (n->previous)
            n->previous->next = n->next;
        else
            head = n->next;
        if (n->next)
            n->next->previous = n->previous;
        else
            tail = n->previous;
        MM_FREE(n);
        --count;
        return true;
    }
    return false;
}

void InstanceList::Clear() {
    for (InstanceListNode* n = head; n;) {
        InstanceListNode* next = n->next;
        MM_FREE(n);
        n = next;
    }
    head = tail = nullptr;
    count = 0;
}

namespace {
struct ObjectLists {
    InstanceList own;
    InstanceList all;
};
// By object index; kept beside the object table so that the records stay plain data. Each entry
// is its own allocation, so a list stays where it is while the table grows during a walk.
std::vector<std::unique_ptr<ObjectLists>> g_lists;

ObjectLists* ListsOf(int32_t objectIndex) {
    if (!Object_Exists(objectIndex)) return nullptr;
    if (objectIndex >= static_cast<int32_t>(g_lists.size()))
        g_lists.resize(static_cast<size_t>(objectIndex) + 1);
    std::unique_ptr<ObjectLists>& lists = g_lists[static_cast<size_t>(objectIndex)];
    if (!lists) lists = std::make_unique<ObjectLists>();
    return lists.get();
}

// A parent chain never runs longer than the table; a longer walk has met a cycle.
int32_t ChainLimit() {
    return Object_GetCount() + 1;
}

// Calls visit(object) for the object and each ancestor through the parent records until visit
// answers true; answers that object.
template <typename F>
CObjectWq* WalkRecords(CObjectWq* object, F&& visit) {
    int32_t limit = ChainLimit();
    for (int32_t steps = 0; object && steps <= limit; ++steps, object = object->parent)
        if (visit(object)) return object;
    return nullptr;
}

// The same through the parent indices (a chain ends at an index that names no object).
template <typename F>
CObjectWq* WalkIndices(int32_t index, F&& visit) {
    int32_t limit = ChainLimit();
    for (int32_t steps = 0; index >= 0 && steps <= limit; ++steps) {
        CObjectWq* object = Object_Data(index);
        if (!object) return nullptr;
        if (visit(object)) return object;
        index = object->parentIndex;
    }
    return nullptr;
}
}  // namespace

InstanceList* Object_Instances(int32_t objectIndex) {
    ObjectLists* lists = ListsOf(objectIndex);
    return lists ? &lists->own : nullptr;
}

InstanceList* Object_AllInstances(int32_t objectIndex) {
    ObjectLists* lists = ListsOf(objectIndex);
    return lists ? &lists->all : nullptr;
}

void Object_AddInstance(CObjectWq* object, CInstance* instance) {
    if (!object) return;
    if (ObjectLists* lists = ListsOf(object->index)) lists->own.Append(instance);
    WalkRecords(object, [instance](CObjectWq* o) {
        if (ObjectLists* lists = ListsOf(o->index)) lists->all.Append(instance);
        return false;
    });
}

void Object_RemoveInstance(CObjectWq* object, CInstance* instance) {
    if (!object) return;
    if (ObjectLists* lists = ListsOf(object->index)) lists->own.Remove(instance);
    WalkRecords(object, [instance](CObjectWq* o) {
        if (ObjectLists* lists = ListsOf(o->index)) lists->all.Remove(instance);
        return false;
    });
}

void Object_RebuildAllInstanceLists() {
    for (auto& lists : g_lists)
        if (lists) lists->all.Clear();
    for (size_t i = 0; i < g_lists.size(); ++i) {
        if (!g_lists[i]) continue;
        CObjectWq* object = Object_Data(static_cast<int32_t>(i));
        if (!object) continue;
        for (InstanceListNode* n = g_lists[i]->own.head; n; n = n->next) {
            CInstance* instance = n->instance;
            WalkRecords(object, [instance](CObjectWq* o) {
                if (ObjectLists* lists = ListsOf(o->index)) lists->all.Append(instance);
                return false;
            });
        }
    }
}

void Object_FreeInstanceLists() {
    for (auto& lists : g_lists) {
        if (!lists) continue;
        lists->own.Clear();
        lists->all.Clear();
    }
    g_lists.clear();
}

// ---- Lookup ----
CEvent* Object_GetEvent(CObjectWq* object, int32_t type, int32_t number) {
    if (number < 0 || type > 11) Error_ReportScriptError("Invalid event argument", true);
    if (!object || type < 0 || type >= EVENT_TYPE_COUNT || number < 0) return nullptr;
    CEvent* event = object->EventAt(type, number);
    return (event && event->name) ? event : nullptr;
}

bool Object_IsChildOf(const CObjectWq* object, int32_t objectIndex) {
    if (!object) return false;
    return WalkIndices(object->parentIndex,
                       [objectIndex](CObjectWq* o) { return o->index == objectIndex; }) != nullptr;
}

CEvent* FindInheritedEvent(int32_t objectIndex, int32_t type, int32_t number, int32_t* owner) {
    if (owner) *owner = objectIndex;
    CEvent* found = nullptr;
    auto lookFor = [&](int32_t n) {
        return WalkIndices(objectIndex, [&](CObjectWq* o) {
            found = Object_GetEvent(o, type, n);
            if (found && owner) *owner = o->index;
            return found != nullptr;
        });
    };
    if (lookFor(number)) return found;
    if (type == EVENT_COLLISION && Object_Exists(number)) {
        CObjectWq* other = Object_Data(number);
        WalkIndices(other->parentIndex,
                    [&](CObjectWq* ancestor) { return lookFor(ancestor->index) != nullptr; });
        if (found) return found;
    }
    if (owner) *owner = objectIndex;
    return nullptr;
}

CEvent* Object_FindEvent(int32_t objectIndex, int32_t type, int32_t number) {
    return FindInheritedEvent(objectIndex, type, number, nullptr);
}

bool Object_HasEvent(int32_t objectIndex, int32_t type, int32_t number) {
    return WalkIndices(objectIndex,
                       [&](CObjectWq* o) { return Object_GetEvent(o, type, number) != nullptr; }) != nullptr;
}

// ---- Running ----
void Event_Execute(CEvent* event, CInstance* self, CInstance* other) {
    bool relative = ArgumentRelative;
    ArgumentRelative = false;
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    Code_ExecuteWithReport(self, other, event->code, &result, 1);
    ScriptValue_Release(&result);
    ArgumentRelative = relative;
}

void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number) {
    int32_t owner;
    CEvent* event = FindInheritedEvent(objectIndex, type, number, &owner);
    if (!event) return;
    if (++EventRecursionDepth > EVENT_RECURSION_LIMIT) {
        Error_ReportScriptError(
            "PerformEvent recursion depth failure - check for infinite loops, check objects for parenting",
            true);
        --EventRecursionDepth;
        return;
    }
    EventContext saved = CurrentEvent;
    CurrentEvent.event_object = owner;
    CurrentEvent.event_type = type;
    CurrentEvent.event_number = number;
    Event_Execute(event, self, other);
    --EventRecursionDepth;
    CurrentEvent.event_object = saved.event_object;
    CurrentEvent.event_type = saved.event_type;
    CurrentEvent.event_number = saved.event_number;
}

bool Event_PassesPendingRoomFilter(const CInstance* instance, int32_t type) {
    if (PendingRoom == ROOM_NONE) return true;
    bool keeps = instance->persistent || (CurrentRoom && CurrentRoom->persistent);
    return keeps &&
           (type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM || type == EVENT_OTHER);
}

void PerformEventAsObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                          int32_t number) {
    if (!Event_PassesPendingRoomFilter(self, type)) return;
    PerformEvent(self, other, objectIndex, type, number);
}

CInstance* PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t number) {
    if (!Event_PassesPendingRoomFilter(self, type)) return self;
    PerformEvent(self, other, self->object_index, type, number);
    return nullptr;
}

void PerformEventAll(int32_t type, int32_t number) {
    if (PendingRoom != ROOM_NONE || !CurrentRoom) return;
    for (CInstance* instance = CurrentRoom->activeList.head; instance;) {
        CInstance* next = instance->depthNext;
        if (instance->IsActive() && Event_PassesPendingRoomFilter(instance, type))
            PerformEvent(instance, instance, instance->object_index, type, number);
        instance = next;
    }
}

// ---- Objects listed per event ----
namespace {
std::vector<int32_t> g_eventLists[EVENT_TYPE_COUNT][EVENT_LIST_NUMBERS];
std::vector<CollisionPair> g_pairs;

void ListResponders(int32_t type, int32_t numbers) {
    for (auto& list : g_eventLists[type])
        list.clear();
    const int32_t count = Object_GetCount();
    for (int32_t number = 0; number < numbers; ++number)
        for (int32_t i = 0; i < count; ++i)
            if (Object_Exists(i) && Object_FindEvent(i, type, number))
                g_eventLists[type][number].push_back(i);
}
}  // namespace

void BuildObjectEventLists() {
    ListResponders(EVENT_CREATE, 1);
    ListResponders(EVENT_DESTROY, 1);
    ListResponders(EVENT_ALARM, 13);
    ListResponders(EVENT_STEP, 17);
    for (int32_t type : {EVENT_KEYBOARD, EVENT_MOUSE, EVENT_OTHER, EVENT_KEYPRESS, EVENT_KEYRELEASE})
        ListResponders(type, 129);
    for (auto& list : g_eventLists[EVENT_COLLISION])
        list.clear();
    ListResponders(EVENT_DRAW, 1);

    const int32_t count = Object_GetCount();
    bool anyWithoutPhysics = false;
    for (int32_t i = 0; i < count; ++i)
        if (CObjectWq* o = Object_Data(i); o && !o->usesPhysics) anyWithoutPhysics = true;
    const bool treeMode = anyWithoutPhysics && Option_CollisionTree;
    if (!treeMode) g_pairs.clear();
    std::set<std::pair<int32_t, int32_t>> listed;
    for (int32_t i = 0; i < count; ++i) {
        CObjectWq* a = Object_Data(i);
        if (!a) continue;
        for (int32_t j = 0; j < count; ++j) {
            CObjectWq* b = Object_Data(j);
            if (!b || !Object_FindEvent(i, EVENT_COLLISION, j)) continue;
            a->flags |= OBJECT_FLAG_HAS_COLLISIONS;
            b->flags |= OBJECT_FLAG_HAS_COLLISIONS;
            if (treeMode) continue;
            if (listed.insert({std::min(i, j), std::max(i, j)}).second) g_pairs.push_back({i, j, a, b, 1});
        }
    }
    Object_RebuildAllInstanceLists();
}

const int32_t* Event_ListedObjects(int32_t type, int32_t number, int32_t* count) {
    if (type < 0 || type >= EVENT_TYPE_COUNT || number < 0 || number >= EVENT_LIST_NUMBERS) {
        *count = 0;
        return nullptr;
    }
    const std::vector<int32_t>& list = g_eventLists[type][number];
    *count = static_cast<int32_t>(list.size());
    return list.data();
}

const CollisionPair* Event_CollisionPairs(int32_t* count) {
    *count = static_cast<int32_t>(g_pairs.size());
    return g_pairs.data();
}

void Event_FreeLists() {
    for (auto& type : g_eventLists)
        for (auto& list : type)
            std::vector<int32_t>().swap(list);
    std::vector<CollisionPair>().swap(g_pairs);
}

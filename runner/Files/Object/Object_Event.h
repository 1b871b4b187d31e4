// Event dispatch: finding an object's event through its parent chain, running it with the event
// context and the nesting limit, the per-object lists of live instances, and the per-event lists
// of objects that respond (built once per game start and whenever parents or events change).
#pragma once

#include <cstdint>

class CEvent;
class CInstance;
class CObjectWq;

// ---- The running event ----
// Saved and restored around every nested event. A timeline moment runs as event type 100000
// (number: the moment's time; object: the timeline); a shader compilation reports as type -1.
struct EventContext {
    int32_t event_type;
    int32_t event_number;
    int32_t event_object;
    int32_t event_action;
};
extern EventContext CurrentEvent;
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;
constexpr int32_t EVENT_TYPE_SHADER = -1;

// ---- Live instances of an object ----
struct InstanceListNode {
    InstanceListNode* next;
    InstanceListNode* previous;
    CInstance* instance;
};

// A doubly linked list of instances in order of joining.
struct InstanceList {
    InstanceListNode* head = nullptr;
    InstanceListNode* tail = nullptr;
    int32_t count = 0;

    void Append(CInstance* instance);
    // Removes the first node holding the instance; false when there is none.
    bool Remove(CInstance* instance);
    void Clear();
};

// The instances of exactly that object, and of it and every descendant; null when no object has
// the index.
InstanceList* Object_Instances(int32_t objectIndex);
InstanceList* Object_AllInstances(int32_t objectIndex);
// Joins the object's list and the all-instances lists of the object and every ancestor.
void Object_AddInstance(CObjectWq* object, CInstance* instance);
// Leaves the same lists.
void Object_RemoveInstance(CObjectWq* object, CInstance* instance);
// Rebuilds every all-instances list from the objects' own lists and the current parents (after a
// parent changed, so no list keeps an instance its object no longer descends to).
void Object_RebuildAllInstanceLists();
// Frees every list (teardown, tests).
void Object_FreeInstanceLists();

// ---- Parent chain and lookup ----
// The object's own event with a name; "Invalid event argument" (abort) for a negative number or a
// type above 11.
CEvent* Object_GetEvent(CObjectWq* object, int32_t type, int32_t number);
// True when `objectIndex` is the object's parent or a further ancestor.
bool Object_IsChildOf(const CObjectWq* object, int32_t objectIndex);
// The event through the parent chain; collision events also match ancestors of the other object.
// `owner` receives the index of the object whose list held it.
CEvent* FindInheritedEvent(int32_t objectIndex, int32_t type, int32_t number, int32_t* owner);
CEvent* Object_FindEvent(int32_t objectIndex, int32_t type, int32_t number);
bool Object_HasEvent(int32_t objectIndex, int32_t type, int32_t number);

// ---- Running events ----
constexpr int32_t EVENT_RECURSION_LIMIT = 32;
extern int32_t EventRecursionDepth;

// Runs an event's code with the action-relative flag cleared.
void Event_Execute(CEvent* event, CInstance* self, CInstance* other);
void PerformEvent(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type, int32_t number);
// The same behind the pending-room filter.
void PerformEventAsObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                          int32_t number);
// As PerformEventAsObject with self's object; answers self when the filter skipped it, else null.
CInstance* PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t number);
// Every active instance of the current room, in list order.
void PerformEventAll(int32_t type, int32_t number);
// While a room change is pending only persistent instances (or any, in a persistent room) get
// events, and only Create, Destroy, Alarm and Other.
bool Event_PassesPendingRoomFilter(const CInstance* instance, int32_t type);

// ---- Objects listed per event ----
constexpr int32_t EVENT_LIST_NUMBERS = 256;

struct CollisionPair {
    int32_t a, b;
    CObjectWq* objectA;
    CObjectWq* objectB;
    int32_t flag;
};

void BuildObjectEventLists();
// The objects that respond to (type, number), in index order; *count 0 outside the table.
const int32_t* Event_ListedObjects(int32_t type, int32_t number, int32_t* count);
const CollisionPair* Event_CollisionPairs(int32_t* count);
void Event_FreeLists();

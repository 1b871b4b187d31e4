#include "Files/Object/Object_With.h"

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "Files/Room/Room_Run.h"
#include "Platform/MemoryManager.h"

namespace {
// The gather list: head and tail of the instances linked through gatherNext/gatherPrev.
CInstance* g_head = nullptr;
CInstance* g_tail = nullptr;

void Unlink(CInstance* instance) {
    if (instance->gatherPrev)
        instance->gatherPrev->gatherNext = instance->gatherNext;
    else
        g_head = instance->gatherNext;
    if (instance->gatherNext)
        instance->gatherNext->gatherPrev = instance->gatherPrev;
    else
        g_tail = instance->gatherPrev;
    instance->gatherNext = instance->gatherPrev = nullptr;
    instance->gathered = false;
}

void GatherPending(const std::vector<CInstance*>& list, const CObjectWq* object) {
    for (CInstance* i : list)
        if (i->IsActive() && i->object_index == object->index) WithIterator_LinkInstance(i);
}

// Fills the block from the gather list (emptying it): entry 0 null, then every instance but the
// last; the last becomes self. Answers the count.
int32_t TakeGathered(WithIterator* iterator, CInstance** self, CInstance** other) {
    int32_t count = 0;
    for (CInstance* i = g_head; i; i = i->gatherNext)
        ++count;
    if (count == 0) return 0;
    *other = iterator->savedSelf;
    if (count > 1) {
        iterator->block = static_cast<CInstance**>(MemoryManager::Alloc(
            sizeof(CInstance*) * static_cast<size_t>(count), "Files\\Code\\VM_Exec", 6728, true));
    }
    int32_t entry = 0;
    CInstance* previous = nullptr;
    while (CInstance* i = g_head) {
        Unlink(i);
        if (iterator->block) iterator->block[entry] = previous;
        ++entry;
        previous = i;
    }
    *self = previous;
    if (iterator->block) iterator->cursor = iterator->block + count;
    return count;
}
}  // namespace

void WithIterator_ResetGatherList() {
    while (g_head)
        Unlink(g_head);
}

bool WithIterator_LinkInstanceCheck(CInstance* instance) {
    bool was = instance->gathered;
    if (was) Unlink(instance);
    instance->gatherPrev = g_tail;
    instance->gatherNext = nullptr;
    if (g_tail)
        g_tail->gatherNext = instance;
    else
        g_head = instance;
    g_tail = instance;
    instance->gathered = true;
    return was;
}

void WithIterator_LinkInstance(CInstance* instance) {
    WithIterator_LinkInstanceCheck(instance);
}

void WithIterator_GatherPendingA(const CObjectWq* object) {
    GatherPending(ObjectChangeList(), object);
}

void WithIterator_GatherPendingB(const CObjectWq* object) {
    GatherPending(ActivationList(), object);
}

int32_t WithIterator_GatherObject(WithIterator* iterator, CInstance** self, CInstance** other,
                                  int32_t object) {
    CObjectWq* record = Object_Data(object);
    if (!record) return 0;
    WithIterator_ResetGatherList();
    if (InstanceList* all = Object_AllInstances(object))
        for (InstanceListNode* n = all->head; n; n = n->next)
            if (n->instance->IsActive()) WithIterator_LinkInstance(n->instance);
    WithIterator_GatherPendingA(record);
    WithIterator_GatherPendingB(record);
    return TakeGathered(iterator, self, other);
}

int32_t WithIterator_Begin(WithIterator* iterator, CInstance** self, CInstance** other, int32_t target) {
    iterator->savedSelf = *self;
    iterator->savedOther = *other;
    iterator->block = nullptr;
    iterator->cursor = nullptr;
    switch (target) {
        case -1:
        case -6:
            *other = iterator->savedSelf;
            return 1;
        case -2:
            *self = iterator->savedOther;
            *other = iterator->savedSelf;
            return 1;
        case -3: {
            WithIterator_ResetGatherList();
            if (CurrentRoom)
                for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext)
                    if (i->IsActive()) WithIterator_LinkInstance(i);
            return TakeGathered(iterator, self, other);
        }
        case -4:
        case -5:
        case -7:
            return -1;
        default:
            break;
    }
    if (target < -7) return 0;
    if (target < INSTANCE_ID_BASE) return WithIterator_GatherObject(iterator, self, other, target);
    CInstance* instance = Instance_FindById(target);
    if (!instance || !instance->IsActive()) return 0;
    *self = instance;
    *other = iterator->savedSelf;
    return 1;
}

bool WithIterator_Next(WithIterator* iterator, CInstance** self) {
    if (!iterator->block || iterator->cursor <= iterator->block) return false;
    --iterator->cursor;
    CInstance* next = *iterator->cursor;
    if (!next) return false;
    *self = next;
    return true;
}

void WithIterator_End(WithIterator* iterator, CInstance** self, CInstance** other) {
    if (iterator->block) MemoryManager::Free(iterator->block);
    iterator->block = nullptr;
    iterator->cursor = nullptr;
    *self = iterator->savedSelf;
    *other = iterator->savedOther;
}

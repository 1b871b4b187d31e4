#include "Files/DataStructures/DS_Common.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Platform/MemoryManager.h"

const char* const DsSourceTag = "Files/Support/Support_Data_Structures";

double DsPrecision = DsPrecisionDefault;

void DsPrecision_Set(double precision) {
    DsPrecision = std::fabs(precision);
}

void DsCommon_Reset() {
    DsPrecision = DsPrecisionDefault;
}

void Ds_StoreCopy(ScriptValue* slot, const ScriptValue* value) {
    if (slot == value) return;
    ScriptValue old = *slot;
    // The slot stops owning the array it held before the copy can claim ownership for itself.
    if (old.Is(ValueKind::Array) && old.arr && old.arr->owner == slot) old.arr->owner = nullptr;
    ScriptValue_CopyInto(slot, value);
    if (old.NeedsRelease()) ScriptValue_Free(&old);
}

void Ds_ResizeSlots(ScriptValue** items, int32_t oldCount, int32_t newCount) {
    if (newCount < 0) newCount = 0;
    if (newCount < oldCount) {
        for (int32_t i = newCount; i < oldCount; ++i)
            ScriptValue_Release(&(*items)[i]);
        // Zero the slots given up: the block keeps them and a later growth hands them out again.
        std::memset(static_cast<void*>(*items + newCount), 0,
                    sizeof(ScriptValue) * static_cast<size_t>(oldCount - newCount));
        return;
    }
    if (newCount == oldCount) return;
    MemoryManager::SetLength(items, sizeof(ScriptValue) * static_cast<size_t>(newCount), DsSourceTag,
                             __LINE__);
    std::memset(static_cast<void*>(*items + oldCount), 0,
                sizeof(ScriptValue) * static_cast<size_t>(newCount - oldCount));
}

void Ds_FreeSlots(ScriptValue* items, int32_t count) {
    if (!items) return;
    for (int32_t i = 0; i < count; ++i) {
        if (items[i].NeedsRelease()) ScriptValue_Free(&items[i]);
    }
    MemoryManager::Free(items);
}

void* DsAllocated::operator new(size_t size) {
    void* p = MemoryManager::Alloc(size, DsSourceTag, __LINE__, true);
    if (!p) throw std::bad_alloc();
    return p;
}

void DsAllocated::operator delete(void* p) {
    MemoryManager::Free(p);
}

#include "Platform/NamedTable.h"

#include <cstdio>
#include <cstring>

#include "Platform/MemoryManager.h"

namespace {

char* CopyName(const char* name) {
    if (!name) return nullptr;
    size_t n = strlen(name) + 1;
    MemoryManager::PushTag("string copy");
    auto* copy = static_cast<char*>(MM_ALLOC(n, true));
    MemoryManager::PopTag();
    memcpy(copy, name, n);
    return copy;
}

}  // namespace

NamedTableCore::~NamedTableCore() {
    Free();
}

const char* NamedTableCore::Name(int32_t index) const {
    const char* name = SlotName(index);
    return (Exists(index) && name) ? name : "<undefined>";
}

const char* NamedTableCore::SlotName(int32_t index) const {
    return InRange(index) ? names[index] : nullptr;
}

int32_t NamedTableCore::Find(const char* name) const {
    if (!name) return -1;
    if (nameIndex) return nameIndex->Find(name);
    for (int32_t i = 0; i < count; ++i)
        if (items[i] && names[i] && strcmp(names[i], name) == 0) return i;
    return -1;
}

int32_t NamedTableCore::FindLast(const char* name) const {
    if (!name) return -1;
    for (int32_t i = count - 1; i >= 0; --i)
        if (items[i] && names[i] && strcmp(names[i], name) == 0) return i;
    return -1;
}

// The manager's blocks never shrink, so slots past the count may hold old words: every slot
// entering use is cleared here.
void NamedTableCore::Grow(int32_t newCapacity) {
    MM_SETLENGTH(&items, sizeof(void*) * static_cast<size_t>(newCapacity));
    MM_SETLENGTH(&names, sizeof(char*) * static_cast<size_t>(newCapacity));
    for (int32_t i = capacity; i < newCapacity; ++i) {
        items[i] = nullptr;
        names[i] = nullptr;
    }
    capacity = newCapacity;
}

int32_t NamedTableCore::Append() {
    if (count == capacity) Grow(capacity + growStep);
    int32_t index = count++;
    char name[64];
    snprintf(name, sizeof name, "__new%s%d", kind, index);
    names[index] = CopyName(name);
    if (nameIndex) nameIndex->Insert(names[index], index);
    return index;
}

void NamedTableCore::ForgetName(int32_t index) {
    if (!names[index]) return;
    if (nameIndex) nameIndex->Delete(names[index], index);
    MM_FREE(names[index]);
    names[index] = nullptr;
}

void NamedTableCore::DropLast() {
    if (count == 0) return;
    int32_t index = count - 1;
    SetSlot(index, nullptr);
    ForgetName(index);
    count = index;
}

bool NamedTableCore::Delete(int32_t index) {
    if (!Exists(index)) return false;
    SetSlot(index, nullptr);
    ForgetName(index);
    return true;
}

bool NamedTableCore::DeleteMovingDown(int32_t index) {
    if (!Exists(index)) return false;
    SetSlot(index, nullptr);
    ForgetName(index);
    size_t later = static_cast<size_t>(count - 1 - index);
    memmove(&items[index], &items[index + 1], sizeof(void*) * later);
    memmove(&names[index], &names[index + 1], sizeof(char*) * later);
    items[count - 1] = nullptr;
    names[count - 1] = nullptr;
    if (nameIndex) {
        nameIndex->Init();
        for (int32_t i = 0; i < count; ++i)
            if (names[i]) nameIndex->Insert(names[i], i);
    }
    return true;
}

void NamedTableCore::Free() {
    // Each slot is emptied before its object is deleted: a destructor that looks the table up
    // finds the slot empty, not a half-destroyed object.
    for (int32_t i = 0; i < count; ++i) {
        void* item = items[i];
        items[i] = nullptr;
        if (item) destroy(item);
    }
    for (int32_t i = 0; i < count; ++i)
        MM_FREE(names[i]);
    if (nameIndex) nameIndex->Init();
    MM_FREE(items);
    MM_FREE(names);
    items = nullptr;
    names = nullptr;
    count = 0;
    capacity = 0;
}

void NamedTableCore::Reset(int32_t n) {
    Free();
    if (n <= 0) return;
    Grow(n);
    count = n;
}

void NamedTableCore::SetSlot(int32_t index, void* item) {
    if (!InRange(index)) {
        if (item) destroy(item);
        return;
    }
    void* old = items[index];
    items[index] = item;
    if (old && old != item) destroy(old);
}

void NamedTableCore::PlaceSlot(int32_t index, void* item, const char* name) {
    SetSlot(index, item);
    if (!InRange(index)) return;
    ForgetName(index);
    names[index] = CopyName(name);
    if (names[index] && nameIndex) nameIndex->Insert(names[index], index);
}

#include "Files/DataStructures/DS_List.h"

#include <cstring>
#include <new>

#include "Files/Base/Base_Random.h"
#include "Files/Code/Code_Operators.h"
#include "Files/DataStructures/DS_TextForm.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kListHeader = 302;
constexpr int32_t kListHeaderPrevious = 301;

void SwapSlots(ScriptValue* a, ScriptValue* b) {
    ScriptValue t = *a;
    *a = *b;
    *b = t;
}

}  // namespace

void* CDS_List::operator new(size_t size) {
    void* p = MemoryManager::Alloc(size, DsSourceTag, __LINE__, true);
    if (!p) throw std::bad_alloc();
    return p;
}

void CDS_List::operator delete(void* p) {
    MemoryManager::Free(p);
}

CDS_List::~CDS_List() {
    Clear();
    Ds_FreeSlots(items, capacity);
}

void CDS_List::Resize(int32_t newCapacity) {
    Ds_ResizeSlots(&items, capacity, newCapacity);
    capacity = newCapacity;
}

void CDS_List::Add(const ScriptValue* value) {
    if (count >= capacity) Resize(count + (capacity >= 128 ? capacity / 8 : 16));
    ScriptValue_CopyInto(&items[count], value);
    ++count;
}

void CDS_List::Insert(int32_t index, const ScriptValue* value) {
    if (index < 0 || index > count) return;
    if (count >= capacity) Resize(count + 16);
    std::memmove(static_cast<void*>(&items[index + 1]), &items[index],
                 sizeof(ScriptValue) * static_cast<size_t>(count - index));
    // The slot's old contents now live one place up: it is filled without a release.
    ScriptValue_MakeReal(&items[index], 0.0);
    ScriptValue_CopyInto(&items[index], value);
    ++count;
}

void CDS_List::Set(int32_t index, const ScriptValue* value, ScriptValue* previous) {
    if (index < 0) return;
    if (index >= count) count = index + 1;
    if (count >= capacity) Resize(count + 16);
    if (previous) Ds_StoreCopy(previous, &items[index]);
    Ds_StoreCopy(&items[index], value);
}

void CDS_List::Replace(int32_t index, const ScriptValue* value) {
    if (index < 0 || index >= count) return;
    Ds_StoreCopy(&items[index], value);
}

void CDS_List::Delete(int32_t index) {
    if (index < 0 || index >= count) return;
    ScriptValue_Release(&items[index]);
    std::memmove(static_cast<void*>(&items[index]), &items[index + 1],
                 sizeof(ScriptValue) * static_cast<size_t>(count - index - 1));
    ScriptValue_MakeReal(&items[count - 1], 0.0);
    --count;
}

int32_t CDS_List::FindIndex(const ScriptValue* value) const {
    for (int32_t i = 0; i < count; ++i) {
        if (ScriptValue_Compare(&items[i], value, DsPrecision) == 0) return i;
    }
    return -1;
}

void CDS_List::Sort(bool ascending) {
    // The comparison is not a strict ordering (the precision, and kinds that do not pair), so the
    // order that scripts rely on is the one this exact insertion sort gives.
    for (int32_t i = 1; i < count; ++i) {
        for (int32_t j = i; j >= 1; --j) {
            const int32_t c = ScriptValue_Compare(&items[j - 1], &items[j], DsPrecision);
            if ((c > 0) != ascending) break;
            SwapSlots(&items[j - 1], &items[j]);
        }
    }
}

void CDS_List::Shuffle() {
    if (count <= 0) return;
    const int64_t swaps = static_cast<int64_t>(count) * 8;
    for (int64_t i = 1; i <= swaps; ++i) {
        const uint32_t a = Random_Int(count);
        const uint32_t b = Random_Int(count);
        SwapSlots(&items[a], &items[b]);
    }
}

void CDS_List::Clear() {
    busy = true;
    for (int32_t i = 0; i < count; ++i) {
        ScriptValue* item = &items[i];
        if (Ds_IsMarked(item)) Ds_DestroyOwned(item);
        item->kindWord &= 0xFFFFu;
        ScriptValue_Release(item);
    }
    count = 0;
    busy = false;
}

void CDS_List::Copy(const CDS_List* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    count = source->count;
    Resize(source->capacity);
    for (int32_t i = 0; i < capacity; ++i)
        Ds_StoreCopy(&items[i], &source->items[i]);
}

char* CDS_List::WriteToString() const {
    CStream stream(0);
    stream.WriteInteger(kListHeader);
    stream.WriteInteger(count);
    for (int32_t i = 0; i < count; ++i)
        DsValue_Write(&stream, &items[i]);
    return DsStream_ToText(&stream);
}

bool CDS_List::ReadFromString(const char* text, bool legacy) {
    CStream* stream = DsStream_FromText(text);
    const int32_t header = stream->ReadInteger();
    int32_t n = 0;
    const bool ok =
        (header == kListHeader || header == kListHeaderPrevious) && DsStream_ReadCount(stream, 4, &n);
    if (ok) {
        Clear();
        Resize(n);
        count = n;
        const DsReadMode mode = legacy                          ? DsReadMode::Legacy
                                : header == kListHeaderPrevious ? DsReadMode::Previous
                                                                : DsReadMode::Current;
        for (int32_t i = 0; i < n; ++i)
            DsValue_Read(&items[i], stream, mode);
    }
    CStream_Delete(stream);
    return ok;
}

void CDS_List::MarkObjects(DsMarkFn mark, void* context) const {
    for (int32_t i = 0; i < count; ++i)
        mark(&items[i], context);
}

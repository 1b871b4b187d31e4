#include "Files/DataStructures/DS_Stack.h"

#include "Files/DataStructures/DS_TextForm.h"
#include "Files/Support/Support_Stream.h"

namespace {

constexpr int32_t kStackHeader = 102;
constexpr int32_t kStackHeaderPrevious = 101;
constexpr int32_t kQueueHeader = 202;
constexpr int32_t kQueueHeaderPrevious = 201;
// A value takes at least its 4-byte kind word in a text.
constexpr int32_t kMinValueBytes = 4;

}  // namespace

// ---- Stack ----

CDS_Stack::~CDS_Stack() {
    Clear();
}

void CDS_Stack::Push(const ScriptValue* value) {
    if (count >= capacity) {
        Ds_ResizeSlots(&items, capacity, count + 16);
        capacity = count + 16;
    }
    Ds_StoreCopy(&items[count], value);
    ++count;
}

ScriptValue* CDS_Stack::Pop() {
    if (count == 0) return nullptr;
    --count;
    return &items[count];
}

ScriptValue* CDS_Stack::Top() const {
    return count == 0 ? nullptr : &items[count - 1];
}

void CDS_Stack::Clear() {
    Ds_FreeSlots(items, capacity);
    items = nullptr;
    count = capacity = 0;
}

void CDS_Stack::Copy(const CDS_Stack* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    count = source->count;
    Ds_ResizeSlots(&items, capacity, source->capacity);
    capacity = source->capacity;
    for (int32_t i = 0; i < capacity; ++i)
        Ds_StoreCopy(&items[i], &source->items[i]);
}

char* CDS_Stack::WriteToString() const {
    CStream stream(0);
    stream.WriteInteger(kStackHeader);
    stream.WriteInteger(count);
    for (int32_t i = 0; i < count; ++i)
        DsValue_Write(&stream, &items[i]);
    return DsStream_ToText(&stream);
}

bool CDS_Stack::ReadFromString(const char* text, bool legacy) {
    DsReadMode mode;
    CStream* stream = DsStream_OpenForm(text, kStackHeader, kStackHeaderPrevious, legacy, &mode);
    if (!stream) return false;
    int32_t n = 0;
    const bool ok = DsStream_ReadCount(stream, kMinValueBytes, &n);
    if (ok) {
        Clear();
        Ds_ResizeSlots(&items, 0, n);
        count = capacity = n;
        for (int32_t i = 0; i < n; ++i)
            DsValue_Read(&items[i], stream, mode);
    }
    CStream_Delete(stream);
    return ok;
}

void CDS_Stack::MarkObjects(DsMarkFn mark, void* context) const {
    for (int32_t i = 0; i < count; ++i)
        mark(&items[i], context);
}

// ---- Queue ----

CDS_Queue::~CDS_Queue() {
    Clear();
    Ds_FreeSlots(storage, 0);
}

void CDS_Queue::Resize(int32_t slots) {
    if (slots > allocated) {
        Ds_ResizeSlots(&storage, allocated, slots);
        allocated = slots;
    } else if (slots < capacity) {
        // Slots given up are released and zeroed; the block keeps its size.
        for (int32_t i = slots; i < capacity; ++i)
            ScriptValue_Release(&storage[i]);
        for (int32_t i = slots; i < capacity; ++i)
            ScriptValue_MakeReal(&storage[i], 0.0);
    }
    capacity = slots;
}

void CDS_Queue::Enqueue(const ScriptValue* value) {
    if (tail >= capacity) Resize(tail + 16);
    Ds_StoreCopy(&storage[tail], value);
    ++tail;
}

ScriptValue* CDS_Queue::Dequeue() {
    if (head == tail) return nullptr;
    const int32_t taken = head;
    ++head;
    if (head > 16 && head > tail / 2) {
        // Every slot written lies below `taken`, so the value handed back stays where it is.
        for (int32_t i = 0; i < tail - head; ++i)
            Ds_StoreCopy(&storage[i], &storage[head + i]);
        tail -= head;
        head = 0;
    }
    return &storage[taken];
}

void CDS_Queue::Clear() {
    tail = head = 0;
    for (int32_t i = 0; i < capacity; ++i)
        ScriptValue_Release(&storage[i]);
    for (int32_t i = 0; i < capacity; ++i)
        ScriptValue_MakeReal(&storage[i], 0.0);
    capacity = 0;
}

void CDS_Queue::Copy(const CDS_Queue* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    tail = source->tail;
    head = source->head;
    Resize(source->capacity);
    for (int32_t i = 0; i < capacity; ++i)
        Ds_StoreCopy(&storage[i], &source->storage[i]);
}

char* CDS_Queue::WriteToString() const {
    CStream stream(0);
    stream.WriteInteger(kQueueHeader);
    stream.WriteInteger(tail);
    stream.WriteInteger(head);
    stream.WriteInteger(capacity);
    for (int32_t i = 0; i < capacity; ++i)
        DsValue_Write(&stream, &storage[i]);
    return DsStream_ToText(&stream);
}

bool CDS_Queue::ReadFromString(const char* text, bool legacy) {
    DsReadMode mode;
    CStream* stream = DsStream_OpenForm(text, kQueueHeader, kQueueHeaderPrevious, legacy, &mode);
    if (!stream) return false;
    const int32_t newTail = stream->ReadInteger();
    const int32_t newHead = stream->ReadInteger();
    int32_t n = 0;
    // The queue reads its values in place from head to tail: both must lie within its slots.
    const bool ok =
        DsStream_ReadCount(stream, kMinValueBytes, &n) && newHead >= 0 && newHead <= newTail && newTail <= n;
    if (ok) {
        Clear();
        Resize(n);
        tail = newTail;
        head = newHead;
        for (int32_t i = 0; i < n; ++i)
            DsValue_Read(&storage[i], stream, mode);
    }
    CStream_Delete(stream);
    return ok;
}

void CDS_Queue::MarkObjects(DsMarkFn mark, void* context) const {
    for (int32_t i = 0; i < capacity; ++i)
        mark(&storage[i], context);
}

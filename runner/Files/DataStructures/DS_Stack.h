// CDS_Stack and CDS_Queue: the last-in-first-out and first-in-first-out sequences behind ds_stack
// and ds_queue. Values are counted copies. Pop and Dequeue hand the removed value back in place:
// the slot keeps it until it is written again or the container is cleared, so the caller copies
// it before touching the container again.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Common.h"

class CDS_Stack : public DsAllocated {
public:
    CDS_Stack() = default;
    ~CDS_Stack();
    CDS_Stack(const CDS_Stack&) = delete;
    CDS_Stack& operator=(const CDS_Stack&) = delete;

    // A counted copy on top; the storage grows by 16 slots.
    void Push(const ScriptValue* value);
    // The top value, removed (in place); null when empty.
    ScriptValue* Pop();
    // The top value in place; null when empty.
    ScriptValue* Top() const;
    // Slot `index` from the bottom (null outside 0 .. count - 1); the debugger reads them.
    const ScriptValue* ItemAt(int32_t index) const { return (index < 0 || index >= count) ? nullptr : &items[index]; }
    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    int32_t Capacity() const { return capacity; }
    // Releases every slot (popped ones too) and frees the storage.
    void Clear();
    // Becomes a copy of the source, spare slots included; null clears.
    void Copy(const CDS_Stack* source);
    // Header 102, the count, the values from the bottom up. A new memory-manager text.
    char* WriteToString() const;
    // False, with the stack unchanged, for a text that is not a stack's.
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkFn mark, void* context) const;

private:
    int32_t count = 0;
    int32_t capacity = 0;
    ScriptValue* items = nullptr;  // slot 0 is the bottom
};

// Grows at the end and compacts on dequeue (it never wraps): the queued values are slots
// head .. tail - 1, slots before head and from tail on are spare.
class CDS_Queue : public DsAllocated {
public:
    CDS_Queue() = default;
    ~CDS_Queue();
    CDS_Queue(const CDS_Queue&) = delete;
    CDS_Queue& operator=(const CDS_Queue&) = delete;

    void Enqueue(const ScriptValue* value);
    // The first value, removed (in place); null when empty. Once the head has passed slot 16 and
    // the middle of the used slots, the queued values move down to slot 0.
    ScriptValue* Dequeue();
    ScriptValue* Head() const { return head == tail ? nullptr : &storage[head]; }
    ScriptValue* Tail() const { return head == tail ? nullptr : &storage[tail - 1]; }
    int32_t Size() const { return tail - head; }
    bool Empty() const { return tail == head; }
    int32_t HeadSlot() const { return head; }
    int32_t TailSlot() const { return tail; }
    int32_t Capacity() const { return capacity; }
    // A storage slot, spare ones included (null outside 0 .. capacity - 1).
    const ScriptValue* Slot(int32_t index) const {
        return (index < 0 || index >= capacity) ? nullptr : &storage[index];
    }
    // Releases every slot; head, tail and capacity become 0 and the block is kept for reuse.
    void Clear();
    void Copy(const CDS_Queue* source);
    // Header 202, tail, head, capacity and every storage slot, spare ones included.
    char* WriteToString() const;
    // False, with the queue unchanged, for a text that is not a queue's or whose head and tail do
    // not lie within its slots.
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkFn mark, void* context) const;

private:
    void Resize(int32_t slots);

    int32_t tail = 0;
    int32_t head = 0;
    int32_t capacity = 0;
    int32_t allocated = 0;  // slots in the block (the block outlives a clear)
    ScriptValue* storage = nullptr;
};

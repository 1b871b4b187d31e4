// CDS_List: the growable array behind ds_list. Items are counted copies; slots from `count` on are
// spare and hold no references (the real 0, or undefined after a clear).
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Common.h"

class CDS_List {
public:
    CDS_List() = default;
    ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* p);

    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    int32_t Capacity() const { return capacity; }
    // The item in place, or null outside 0 .. count - 1.
    ScriptValue* GetItem(int32_t index) const {
        return (index < 0 || index >= count) ? nullptr : &items[index];
    }
    // A slot in place, spare ones included (null outside 0 .. capacity - 1).
    const ScriptValue* Slot(int32_t index) const {
        return (index < 0 || index >= capacity) ? nullptr : &items[index];
    }

    void Add(const ScriptValue* value);
    // Inserts before `index`; index == count appends; outside 0 .. count does nothing.
    void Insert(int32_t index, const ScriptValue* value);
    // Stores at `index`, extending the list; `previous` (may be null) receives the old slot value.
    void Set(int32_t index, const ScriptValue* value, ScriptValue* previous);
    void Replace(int32_t index, const ScriptValue* value);
    void Delete(int32_t index);
    int32_t FindIndex(const ScriptValue* value) const;
    // Insertion sort: stable when ascending; equal items end reversed when descending.
    void Sort(bool ascending);
    void Shuffle();
    // Destroys the structures that marked items own, then releases the items.
    void Clear();
    void Copy(const CDS_List* source);
    // A new memory-manager text (the caller frees it).
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkFn mark, void* context) const;

    // Set while Clear runs: a mark that leads back to this list does not destroy it mid-clear.
    bool busy = false;

private:
    void Resize(int32_t newCapacity);

    int32_t count = 0;
    int32_t capacity = 0;
    ScriptValue* items = nullptr;
};

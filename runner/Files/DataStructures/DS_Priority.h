// CDS_Priority: the bag of (value, priority) pairs behind ds_priority. Two parallel unsorted
// arrays; every search is a linear scan with ScriptValue_Compare and DsPrecision, and among equal
// priorities the lowest position wins. Removing a pair moves the last pair into its place.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Common.h"

class CDS_Priority : public DsAllocated {
public:
    CDS_Priority() = default;
    ~CDS_Priority();
    CDS_Priority(const CDS_Priority&) = delete;
    CDS_Priority& operator=(const CDS_Priority&) = delete;

    void Add(const ScriptValue* value, const ScriptValue* priority);
    // The first pair whose value equals gets the priority; none: nothing.
    void ChangePriority(const ScriptValue* value, const ScriptValue* priority);
    // In place; null when no pair has the value.
    ScriptValue* FindPriority(const ScriptValue* value) const;
    // The value of the first pair with the smallest (largest) priority, in place; null when empty.
    ScriptValue* FindMin() const;
    ScriptValue* FindMax() const;
    void DeleteValue(const ScriptValue* value);
    // `out` becomes the real 0, then (when there is a pair) a counted copy of the removed value.
    void DeleteMin(ScriptValue* out);
    void DeleteMax(ScriptValue* out);
    int32_t Size() const { return count; }
    bool Empty() const { return count == 0; }
    // Pair i in place (null outside 0 .. count - 1).
    const ScriptValue* ValueAt(int32_t i) const { return (i < 0 || i >= count) ? nullptr : &values[i]; }
    const ScriptValue* PriorityAt(int32_t i) const {
        return (i < 0 || i >= count) ? nullptr : &priorities[i];
    }
    void Clear();
    void Copy(const CDS_Priority* source);
    // Header 502, the count, the priorities, then the values, in slot order.
    char* WriteToString() const;
    bool ReadFromString(const char* text, bool legacy);
    void MarkObjects(DsMarkFn mark, void* context) const;

private:
    int32_t FindValue(const ScriptValue* value) const;
    // The position of the first smallest (sign -1) or largest (sign 1) priority; -1 when empty.
    int32_t FindExtreme(int sign) const;
    void DeleteExtreme(ScriptValue* out, int sign);

    int32_t count = 0;
    int32_t valueCapacity = 0;
    ScriptValue* values = nullptr;
    int32_t priorityCapacity = 0;
    ScriptValue* priorities = nullptr;
};

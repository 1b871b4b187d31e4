#include "Files/DataStructures/DS_Priority.h"

#include "Files/Code/Code_Operators.h"
#include "Files/DataStructures/DS_TextForm.h"
#include "Files/Support/Support_Stream.h"

namespace {

constexpr int32_t kPriorityHeader = 502;
constexpr int32_t kPriorityHeaderPrevious = 501;
// A pair takes at least two 4-byte kind words in a text.
constexpr int32_t kMinPairBytes = 8;

}  // namespace

CDS_Priority::~CDS_Priority() {
    Clear();
}

void CDS_Priority::Add(const ScriptValue* value, const ScriptValue* priority) {
    if (count >= valueCapacity || count >= priorityCapacity) {
        Ds_ResizeSlots(&values, valueCapacity, count + 16);
        valueCapacity = count + 16;
        Ds_ResizeSlots(&priorities, priorityCapacity, count + 16);
        priorityCapacity = count + 16;
    }
    Ds_StoreCopy(&values[count], value);
    Ds_StoreCopy(&priorities[count], priority);
    ++count;
}

int32_t CDS_Priority::FindValue(const ScriptValue* value) const {
    for (int32_t i = 0; i < count; ++i) {
        if (ScriptValue_Compare(&values[i], value, DsPrecision) == 0) return i;
    }
    return -1;
}

int32_t CDS_Priority::FindExtreme(int sign) const {
    if (count == 0) return -1;
    int32_t best = 0;
    for (int32_t i = 1; i < count; ++i) {
        const int32_t c = ScriptValue_Compare(&priorities[i], &priorities[best], DsPrecision);
        if (sign < 0 ? c < 0 : c > 0) best = i;
    }
    return best;
}

void CDS_Priority::ChangePriority(const ScriptValue* value, const ScriptValue* priority) {
    const int32_t i = FindValue(value);
    if (i >= 0) Ds_StoreCopy(&priorities[i], priority);
}

ScriptValue* CDS_Priority::FindPriority(const ScriptValue* value) const {
    const int32_t i = FindValue(value);
    return i < 0 ? nullptr : &priorities[i];
}

ScriptValue* CDS_Priority::FindMin() const {
    const int32_t i = FindExtreme(-1);
    return i < 0 ? nullptr : &values[i];
}

ScriptValue* CDS_Priority::FindMax() const {
    const int32_t i = FindExtreme(1);
    return i < 0 ? nullptr : &values[i];
}

void CDS_Priority::DeleteValue(const ScriptValue* value) {
    const int32_t i = FindValue(value);
    if (i < 0) return;
    ScriptValue_Release(&values[i]);
    ScriptValue_Release(&priorities[i]);
    // The old last slots keep their references as spare slots until written again or cleared.
    Ds_StoreCopy(&values[i], &values[count - 1]);
    Ds_StoreCopy(&priorities[i], &priorities[count - 1]);
    --count;
}

void CDS_Priority::DeleteExtreme(ScriptValue* out, int sign) {
    ScriptValue_Release(out);
    ScriptValue_MakeReal(out, 0.0);
    const int32_t best = FindExtreme(sign);
    if (best < 0) return;
    Ds_StoreCopy(out, &values[best]);
    ScriptValue_Release(&values[best]);
    ScriptValue_Release(&priorities[best]);
    const int32_t last = count - 1;
    Ds_MoveSlot(&values[best], &values[last]);
    Ds_MoveSlot(&priorities[best], &priorities[last]);
    if (best != last) {
        // Moved out: the old last slots hold no reference any more.
        ScriptValue_MakeReal(&values[last], 0.0);
        ScriptValue_MakeReal(&priorities[last], 0.0);
    }
    --count;
}

void CDS_Priority::DeleteMin(ScriptValue* out) {
    DeleteExtreme(out, -1);
}

void CDS_Priority::DeleteMax(ScriptValue* out) {
    DeleteExtreme(out, 1);
}

void CDS_Priority::Clear() {
    Ds_FreeSlots(values, valueCapacity);
    Ds_FreeSlots(priorities, priorityCapacity);
    values = priorities = nullptr;
    count = valueCapacity = priorityCapacity = 0;
}

void CDS_Priority::Copy(const CDS_Priority* source) {
    if (source == this) return;
    if (!source) {
        Clear();
        return;
    }
    count = source->count;
    Ds_ResizeSlots(&values, valueCapacity, source->valueCapacity);
    valueCapacity = source->valueCapacity;
    for (int32_t i = 0; i < valueCapacity; ++i)
        Ds_StoreCopy(&values[i], &source->values[i]);
    Ds_ResizeSlots(&priorities, priorityCapacity, source->priorityCapacity);
    priorityCapacity = source->priorityCapacity;
    for (int32_t i = 0; i < priorityCapacity; ++i)
        Ds_StoreCopy(&priorities[i], &source->priorities[i]);
}

char* CDS_Priority::WriteToString() const {
    CStream stream(0);
    stream.WriteInteger(kPriorityHeader);
    stream.WriteInteger(count);
    for (int32_t i = 0; i < count; ++i)
        DsValue_Write(&stream, &priorities[i]);
    for (int32_t i = 0; i < count; ++i)
        DsValue_Write(&stream, &values[i]);
    return DsStream_ToText(&stream);
}

bool CDS_Priority::ReadFromString(const char* text, bool legacy) {
    DsReadMode mode;
    CStream* stream = DsStream_OpenForm(text, kPriorityHeader, kPriorityHeaderPrevious, legacy, &mode);
    if (!stream) return false;
    int32_t n = 0;
    const bool ok = DsStream_ReadCount(stream, kMinPairBytes, &n);
    if (ok) {
        Clear();
        count = n;
        Ds_ResizeSlots(&priorities, 0, n);
        priorityCapacity = n;
        for (int32_t i = 0; i < n; ++i)
            DsValue_Read(&priorities[i], stream, mode);
        Ds_ResizeSlots(&values, 0, n);
        valueCapacity = n;
        for (int32_t i = 0; i < n; ++i)
            DsValue_Read(&values[i], stream, mode);
    }
    CStream_Delete(stream);
    return ok;
}

void CDS_Priority::MarkObjects(DsMarkFn mark, void* context) const {
    for (int32_t i = 0; i < valueCapacity; ++i)
        mark(&values[i], context);
    for (int32_t i = 0; i < priorityCapacity; ++i)
        mark(&priorities[i], context);
}

// Script strings and copy-on-write two-dimensional arrays.
#include <atomic>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/Code/Code_ValueCounts.h"
#include "Platform/MemoryManager.h"

ArrayAccessFaultRecord ArrayAccessFault = {};

// Records made and not yet freed (string records may be made on worker threads).
std::atomic<int64_t> g_liveStrings{0};
std::atomic<int64_t> g_liveArrays{0};

ScriptRecordCounts ScriptValue_LiveRecords() {
    return {g_liveStrings.load(std::memory_order_relaxed), g_liveArrays.load(std::memory_order_relaxed)};
}

void ScriptArray_NoteFreed() {
    g_liveArrays.fetch_sub(1, std::memory_order_relaxed);
}

// ---- Texts and string records ----

char* String_Duplicate(const char* text) {
    if (!text) return nullptr;
    size_t n = strlen(text) + 1;
    MemoryManager::PushTag("string copy");
    char* copy = static_cast<char*>(MM_ALLOC(n, true));
    MemoryManager::PopTag();
    memcpy(copy, text, n);
    return copy;
}

char* String_Concat(const char* a, const char* b) {
    if (!a && !b) return nullptr;
    if (!a) return String_Duplicate(b);
    if (!b) return String_Duplicate(a);
    size_t la = strlen(a), lb = strlen(b);
    char* joined = static_cast<char*>(MM_ALLOC(la + lb + 1, true));
    memcpy(joined, a, la);
    memcpy(joined + la, b, lb + 1);
    return joined;
}

ScriptString* ScriptString_Create(const char* text) {
    auto* record = new ScriptString;
    g_liveStrings.fetch_add(1, std::memory_order_relaxed);
    record->text = String_Duplicate(text);
    record->refCount = 1;
    record->length = text ? static_cast<int32_t>(strlen(text)) : 0;
    return record;
}

ScriptString* ScriptString_InitBuffer(int32_t n) {
    if (n < 0) n = 0;
    auto* record = new ScriptString;
    g_liveStrings.fetch_add(1, std::memory_order_relaxed);
    record->text = static_cast<char*>(Code_Alloc(static_cast<size_t>(n) + 1));
    record->text[n] = 0;
    record->refCount = 1;
    record->length = n;
    return record;
}

void ScriptString::DecRef() {
    if (--refCount > 0) return;
    Code_Free(text);
    text = nullptr;
    length = 0;
    g_liveStrings.fetch_sub(1, std::memory_order_relaxed);
    delete this;
}

ScriptString* ScriptString_Release(ScriptString* record) {
    if (record) record->DecRef();
    return nullptr;
}

// ---- Arrays ----

void ScriptArray_SetRowCount(ScriptArray* array, int32_t count) {
    if (count <= array->rowCount) return;
    MM_SETLENGTH(&array->rows, sizeof(ScriptArrayRow) * static_cast<size_t>(count));
    array->rowCount = count;
}

void ScriptArrayRow_SetLength(ScriptArrayRow* row, int32_t length) {
    if (length <= row->length) return;
    MM_SETLENGTH(&row->items, sizeof(ScriptValue) * static_cast<size_t>(length));
    row->length = length;
}

ScriptArray* ScriptArray_Create(ScriptValue* owner) {
    auto* array = static_cast<ScriptArray*>(MM_ALLOC(sizeof(ScriptArray), true));
    g_liveArrays.fetch_add(1, std::memory_order_relaxed);
    array->refCount = 1;
    array->owner = owner;
    return array;
}

ScriptArray* ScriptArray_Duplicate(const ScriptArray* array, ScriptValue* newOwner) {
    if (!array) return nullptr;
    ScriptArray* copy = ScriptArray_Create(newOwner);
    ScriptArray_SetRowCount(copy, array->rowCount);
    for (int32_t r = 0; r < array->rowCount; ++r) {
        const ScriptArrayRow& from = array->rows[r];
        if (from.length == 0) continue;
        ScriptArrayRow& to = copy->rows[r];
        ScriptArrayRow_SetLength(&to, from.length);
        for (int32_t c = 0; c < from.length; ++c) ScriptValue_CopyInto(&to.items[c], &from.items[c]);
    }
    return copy;
}

namespace {
void FillFault(int32_t row, int32_t column, const ScriptArray* array) {
    ArrayAccessFault.failed = true;
    ArrayAccessFault.row = row;
    ArrayAccessFault.column = column;
    ArrayAccessFault.rowCount = array ? array->rowCount : 0;
    ArrayAccessFault.rowLength = (array && row >= 0 && row < array->rowCount) ? array->rows[row].length : -1;
}

// Gives the value its own copy of a shared array it does not own.
void MakePrivate(ScriptValue* value) {
    ScriptArray* array = value->arr;
    if (value != array->owner && array->refCount != 1) {
        ScriptArray* copy = ScriptArray_Duplicate(array, value);
        ScriptValue_Free(value);
        value->arr = copy;
    }
}
}  // namespace

bool ScriptValue_GetIndexed(ScriptValue* out, ScriptValue* cell, int32_t index) {
    if (!cell->Is(ValueKind::Array)) {
        if (index != ARRAY_INDEX_WHOLE) Error_Fatal("trying to index a variable which is not an array");
        ScriptValue_Assign(out, cell);
        return true;
    }
    ScriptArray* array = cell->arr;
    if (array && !array->owner) array->owner = cell;
    if (index == ARRAY_INDEX_WHOLE) {
        ScriptValue_Assign(out, cell);
        return true;
    }
    int32_t row, column;
    ArrayIndex_Split(index, &row, &column);
    if (array && row >= 0 && row < array->rowCount && column >= 0 && column < array->rows[row].length) {
        ScriptValue_Assign(out, &array->rows[row].items[column]);
        return true;
    }
    FillFault(row, column, array);
    ScriptValue_MakeReal(out, 0.0);
    return false;
}

void ScriptArray_SetElement(ScriptValue* arrayValue, const ScriptValue* src, int32_t index) {
    ScriptArray* array = arrayValue->arr;
    int32_t row, column;
    ArrayIndex_Split(index, &row, &column);
    if (row < 0 || column < 0) {
        FillFault(row, column, array);
        return;
    }
    MemoryManager::PushTag("Array Set Value");
    ScriptArray_SetRowCount(array, row + 1);
    ScriptArrayRow* r = &array->rows[row];
    ScriptArrayRow_SetLength(r, column + 1);
    MemoryManager::PopTag();
    ScriptValue* element = &r->items[column];
    if (element == src) return;
    // Keep the source alive while the element it may live in is overwritten.
    ScriptValue held;
    ScriptValue_CopyInto(&held, src);
    if (element->NeedsRelease()) ScriptValue_Free(element);
    ScriptValue_SetUndefined(element);
    // The element may have moved if releasing it freed the array it lived in; look it up again.
    element = &arrayValue->arr->rows[row].items[column];
    ScriptValue_CopyInto(element, &held);
    ScriptValue_Release(&held);
}

void ScriptValue_SetIndexed(ScriptValue* cell, const ScriptValue* src, int32_t index) {
    if (index == ARRAY_INDEX_WHOLE) {
        if (cell == src) return;
        if (src->Is(ValueKind::Array) && src->arr && !src->arr->owner)
            src->arr->owner = const_cast<ScriptValue*>(src);
        ScriptValue_Assign(cell, src);
        return;
    }
    if (!cell->Is(ValueKind::Array)) {
        if (cell->NeedsRelease()) ScriptValue_Free(cell);
        ScriptValue_MakeKind(cell, ValueKind::Array);
    }
    if (!cell->arr) {
        cell->arr = ScriptArray_Create(cell);
    } else {
        MakePrivate(cell);
    }
    // An array nobody owns is owned by the cell written through (never by the source, which may be
    // a temporary).
    if (!cell->arr->owner) cell->arr->owner = cell;
    ScriptArray_SetElement(cell, src, index);
}

ScriptValue* ScriptValue_ElementRefCreate(ScriptValue* value, int32_t index) {
    if (!value->Is(ValueKind::Array) || !value->arr) {
        if (value->NeedsRelease()) ScriptValue_Free(value);
        ScriptValue_MakeKind(value, ValueKind::Array);
        value->arr = ScriptArray_Create(value);
    } else {
        MakePrivate(value);
    }
    int32_t row, column;
    ArrayIndex_Split(index, &row, &column);
    ScriptArray* array = value->arr;
    if (row >= array->rowCount && row >= 0) ScriptArray_SetRowCount(array, row + 1);
    if (row < 0 || column < 0) return nullptr;
    ScriptArrayRow_SetLength(&array->rows[row], column + 1);
    return &array->rows[row].items[column];
}

ScriptValue* ScriptValue_ElementAt(ScriptValue* value, int32_t index) {
    if (!value->Is(ValueKind::Array) || !value->arr) {
        Error_Fatal("trying to index variable that is not an array");
        return value;
    }
    ScriptArray* array = value->arr;
    if (!array->owner) array->owner = value;
    int32_t row, column;
    ArrayIndex_Split(index, &row, &column);
    if (row < 0 || row >= array->rowCount) {
        Error_Fatal("first index out of bounds request %d maximum size is %d", row, array->rowCount);
        return nullptr;
    }
    ScriptArrayRow& r = array->rows[row];
    if (column < 0 || column >= r.length) {
        Error_Fatal("second index out of bounds request %d,%d maximum size is %d", row, column, r.length);
        return nullptr;
    }
    return &r.items[column];
}

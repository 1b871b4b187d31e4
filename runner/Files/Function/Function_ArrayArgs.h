// Script arrays as the shader, matrix, GPU and vertex built-ins take and give them: a first row of
// numbers in, a one-row array of reals out.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Frame.h"

// The first row of an array argument; null when the value is not an array or has no rows.
inline ScriptArrayRow* ArrayArg_FirstRow(ScriptValue* value) {
    if (!value || !value->Is(ValueKind::Array) || !value->arr || value->arr->rowCount < 1) return nullptr;
    return &value->arr->rows[0];
}
// Element i of the row as a real (the row's length is the caller's check).
inline double ArrayArg_Real(ScriptArrayRow* row, int32_t i) {
    return ScriptValue_ToReal(&row->items[i]);
}
// The result becomes a one-row array of n reals.
template <typename T>
void Result_SetRealArray(ScriptValue* result, const T* values, int32_t n) {
    Result_SetUndefined(result);
    result->kindWord = static_cast<uint32_t>(ValueKind::Array);
    result->arr = ScriptArray_Create(result);
    ScriptArray_SetRowCount(result->arr, 1);
    ScriptArrayRow_SetLength(&result->arr->rows[0], n);
    for (int32_t i = 0; i < n; ++i)
        Result_SetReal(&result->arr->rows[0].items[i], static_cast<double>(values[i]));
}

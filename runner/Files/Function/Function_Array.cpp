// Type checks and the array built-ins. An argument shares the caller's array record (arguments are
// bitwise copies), so the setters change the caller's array in place, without the copy-on-write
// of an ordinary assignment. Elements are addressed as row * 32000 + column.
#include <cstdint>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Math.h"

namespace {

// ---- Type checks ----

template <ValueKind Kind>
void IsKind(ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
    if (argc < 1) return;
    Result_SetReal(result, args[0].Is(Kind) ? 1 : 0);
}

// ---- Arrays ----

ScriptArray* ArrayOf(ScriptValue* args, int argc, int i = 0) {
    return i < argc && args[i].Is(ValueKind::Array) ? args[i].arr : nullptr;
}

BUILTIN(F_ArrayLength1D) {
    ScriptArray* a = ArrayOf(args, argc);
    Result_SetReal(result, a && a->rowCount > 0 ? a->rows[0].length : 0);
}

BUILTIN(F_ArrayLength2D) {
    if (argc < 2) return;
    ScriptArray* a = ArrayOf(args, argc);
    const int32_t n = QZGI32(args, 1);
    Result_SetReal(result, a && n >= 0 && n < a->rowCount ? a->rows[n].length : 0);
}

BUILTIN(F_ArrayHeight2D) {
    ScriptArray* a = argc == 1 ? ArrayOf(args, argc) : nullptr;
    Result_SetReal(result, a ? a->rowCount : 0);
}

// The indexed read of the runtime into result; true when the element exists. The argument is a
// borrowed copy, so it never becomes the record's owner.
bool ReadElement(ScriptValue* result, ScriptValue* array, int32_t index) {
    ScriptArray* record = array->arr;
    const bool hadOwner = record && record->owner;
    ArrayAccessFault.failed = false;
    const bool read = ScriptValue_GetIndexed(result, array, index);
    if (record && !hadOwner) record->owner = nullptr;
    return read;
}

BUILTIN(F_ArrayGet) {
    if (argc < 2 || !args[0].Is(ValueKind::Array)) return;
    const int32_t index = QZGI32(args, 1);
    if (!ReadElement(result, &args[0], index) && ArrayAccessFault.failed)
        Error_Fatal("array_get :: Index [%d,%d] out of range [%d,%d]", ArrayAccessFault.row,
                    ArrayAccessFault.column, ArrayAccessFault.rowCount, ArrayAccessFault.rowLength);
}

int32_t Index2D(ScriptValue* args, int first) {
    return Int32_Add(Int32_Mul(QZGI32(args, first), ARRAY_ROW_STRIDE), QZGI32(args, first + 1));
}

// Registered with 2, called with 3.
BUILTIN(F_ArrayGet2D) {
    if (argc != 3 || !args[0].Is(ValueKind::Array)) return;
    ReadElement(result, &args[0], Index2D(args, 1));
}

// The setters' argument checks: true when argument 0 is an array with a record and argc is
// `expected`; otherwise the fatal report of `name`.
bool SetterArguments(const char* name, int expected, int argc, ScriptValue* args) {
    if (argc == expected && args[0].Is(ValueKind::Array) && args[0].arr) return true;
    if (argc < 1 || !args[0].Is(ValueKind::Array))
        Error_Fatal("%s :: argument 0 is not an array", name);
    else
        Error_Fatal("%s :: takes %d arguments", name, expected);
    return false;
}

enum class SetResult { None, New, Old };

template <SetResult Answer>
void Set1D(ScriptValue* result, int argc, ScriptValue* args) {
    if (!SetterArguments("array_set", 3, argc, args)) return;
    const int32_t index = QZGI32(args, 1);
    ScriptArray_SetElement(&args[0], &args[2], index);
    if (Answer == SetResult::New) Result_SetCopy(result, &args[2]);
}

template <SetResult Answer>
void Set2D(ScriptValue* result, int argc, ScriptValue* args) {
    if (!SetterArguments("array_set_2d", 4, argc, args)) return;
    const int32_t index = Index2D(args, 1);
    if (Answer == SetResult::Old) ReadElement(result, &args[0], index);
    ScriptArray_SetElement(&args[0], &args[3], index);
    if (Answer == SetResult::New) Result_SetCopy(result, &args[3]);
}

BUILTIN(F_ArraySet) {
    Set1D<SetResult::None>(result, argc, args);
}
BUILTIN(F_ArraySetPre) {
    Set1D<SetResult::New>(result, argc, args);
}
// No checks of its own: on a value that is not an array the indexed read reports and nothing is
// set.
BUILTIN(F_ArraySetPost) {
    if (argc < 3) return;
    const int32_t index = QZGI32(args, 1);
    if (!args[0].Is(ValueKind::Array)) {
        ScriptValue_GetIndexed(result, &args[0], index);
        Result_SetReal(result, 0);
        return;
    }
    ReadElement(result, &args[0], index);
    if (args[0].arr) ScriptArray_SetElement(&args[0], &args[2], index);
}
BUILTIN(F_ArraySet2D) {
    Set2D<SetResult::None>(result, argc, args);
}
BUILTIN(F_ArraySet2DPre) {
    Set2D<SetResult::New>(result, argc, args);
}
BUILTIN(F_ArraySet2DPost) {
    Set2D<SetResult::Old>(result, argc, args);
}

// Type checks, then arrays.
const BuiltinRow kRows[] = {
    {"is_real", IsKind<ValueKind::Real>, 1, 0},
    {"is_string", IsKind<ValueKind::String>, 1, 0},
    {"is_array", IsKind<ValueKind::Array>, 1, 0},
    {"is_ptr", IsKind<ValueKind::Pointer>, 1, 0},
    {"is_vec3", IsKind<ValueKind::Vec3>, 1, 0},
    {"is_undefined", IsKind<ValueKind::Undefined>, 1, 0},
    {"is_int32", IsKind<ValueKind::Int32>, 1, 0},
    {"is_vec4", IsKind<ValueKind::Vec4>, 1, 0},
    {"is_matrix", IsKind<ValueKind::Matrix>, 1, 0},
    {"is_int64", IsKind<ValueKind::Int64>, 1, 0},
    {"is_bool", IsKind<ValueKind::Bool>, 1, 0},
    {"array_length_1d", F_ArrayLength1D, 1, 0},
    {"array_length_2d", F_ArrayLength2D, 2, 0},
    {"array_height_2d", F_ArrayHeight2D, 1, 0},
    {"array_get", F_ArrayGet, 2, 0},
    {"array_get_2D", F_ArrayGet2D, 2, 0},
    {"array_set", F_ArraySet, 3, 0},
    {"array_set_pre", F_ArraySetPre, 3, 0},
    {"array_set_post", F_ArraySetPost, 3, 0},
    {"array_set_2D", F_ArraySet2D, 3, 0},
    {"array_set_2D_pre", F_ArraySet2DPre, 3, 0},
    {"array_set_2D_post", F_ArraySet2DPost, 3, 0},
};

}  // namespace

void ArrayFunctions_Register() {
    Builtin_AddRows(kRows);
}

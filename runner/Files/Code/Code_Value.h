// ScriptValue: the 16-byte tagged value that scripts, built-ins, variables and data structures
// pass around, with its reference-counted strings and copy-on-write two-dimensional arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class ValueKind : uint32_t {
    Real = 0,
    String = 1,
    Array = 2,
    Pointer = 3,
    Vec3 = 4,
    Undefined = 5,
    Object = 6,
    Int32 = 7,
    Vec4 = 8,
    Matrix = 9,
    Int64 = 10,
    Accessor = 11,
    Null = 12,
    Bool = 13,
    Iterator = 14,
    Unset = 0xFFFFFF,
};

constexpr uint32_t VALUE_KIND_MASK = 0xFFFFFF;

enum : uint32_t {
    VALUE_FLAG_ENUMERABLE = 1,
    VALUE_FLAG_CONFIGURABLE = 2,
    VALUE_FLAG_WRITABLE = 4,
    VALUE_FLAG_OWNED = 8,
};

// Scripts address an array element with one int32, row * 32000 + column; this index names the
// whole variable instead.
constexpr int32_t ARRAY_INDEX_WHOLE = INT32_MIN;
constexpr int32_t ARRAY_ROW_STRIDE = 32000;

struct ScriptString;
struct ScriptArray;
class QzObjectBase;

// An object whose lifetime a pointer value may own (VALUE_FLAG_OWNED).
class OwnedObject {
public:
    virtual ~OwnedObject() = default;
};

struct ScriptValue {
    union {
        double real;
        int32_t i32;
        int64_t i64;
        void* ptr;
        ScriptString* str;
        ScriptArray* arr;
        QzObjectBase* obj;
        uint64_t bits;
    };
    uint32_t flags;
    uint32_t kindWord;

    ValueKind Kind() const { return static_cast<ValueKind>(kindWord & VALUE_KIND_MASK); }
    bool Is(ValueKind k) const { return Kind() == k; }
    // Kinds 1 to 4 hold something that must be released.
    bool NeedsRelease() const {
        uint32_t k = kindWord & VALUE_KIND_MASK;
        return k >= 1 && k <= 4;
    }
};
static_assert(sizeof(ScriptValue) == 16, "ScriptValue must stay 16 bytes");

struct ScriptString {
    char* text;
    int32_t refCount;
    int32_t length;

    void DecRef();
};

struct ScriptArrayRow {
    int32_t length;
    ScriptValue* items;
};

struct ScriptArray {
    int32_t refCount;
    ScriptArrayRow* rows;
    ScriptValue* owner;
    int64_t visitMark;  // epoch mark of the text form's cycle guard
    int32_t rowCount;
};

// The last failed element access, for the callers' out-of-range messages.
struct ArrayAccessFaultRecord {
    bool failed;
    int32_t row;
    int32_t column;
    int32_t rowCount;
    int32_t rowLength;
};
extern ArrayAccessFaultRecord ArrayAccessFault;

// ---- Construction helpers (fresh values: nothing is released) ----
inline void ScriptValue_SetUndefined(ScriptValue* v) {
    v->bits = 0;
    v->flags = 0;
    v->kindWord = static_cast<uint32_t>(ValueKind::Undefined);
}
inline void ScriptValue_MakeReal(ScriptValue* v, double d) {
    v->real = d;
    v->flags = 0;
    v->kindWord = static_cast<uint32_t>(ValueKind::Real);
}
inline void ScriptValue_MakeBool(ScriptValue* v, bool b) {
    v->real = b ? 1.0 : 0.0;
    v->flags = 0;
    v->kindWord = static_cast<uint32_t>(ValueKind::Bool);
}
inline void ScriptValue_MakeInt32(ScriptValue* v, int32_t n) {
    v->bits = 0;
    v->i32 = n;
    v->flags = 0;
    v->kindWord = static_cast<uint32_t>(ValueKind::Int32);
}
inline void ScriptValue_MakeInt64(ScriptValue* v, int64_t n) {
    v->i64 = n;
    v->flags = 0;
    v->kindWord = static_cast<uint32_t>(ValueKind::Int64);
}
inline void ScriptValue_MakePointer(ScriptValue* v, void* p, uint32_t flags = 0) {
    v->ptr = p;
    v->flags = flags;
    v->kindWord = static_cast<uint32_t>(ValueKind::Pointer);
}
inline void ScriptValue_MakeKind(ScriptValue* v, ValueKind k) {
    v->bits = 0;
    v->flags = 0;
    v->kindWord = static_cast<uint32_t>(k);
}

// ---- Primitive operations ----
void ScriptValue_Free(ScriptValue* value);
// Releases what the value holds (when it needs releasing) and leaves it undefined.
inline void ScriptValue_Release(ScriptValue* value) {
    if (value->NeedsRelease()) ScriptValue_Free(value);
    ScriptValue_SetUndefined(value);
}
ScriptValue* ScriptValue_Assign(ScriptValue* dst, const ScriptValue* src);
// A counted copy into a slot known to hold nothing that needs releasing.
void ScriptValue_CopyInto(ScriptValue* dst, const ScriptValue* src);
void ScriptValue_MakeString(ScriptValue* value, const char* text);
void ScriptValue_SetString(ScriptValue* value, const char* text);
void ScriptValue_SetStringRecordCopy(ScriptValue* value, ScriptString* record);
const char* ScriptValue_GetText(const ScriptValue* value);

double ScriptValue_ToReal(ScriptValue* value);
int32_t ScriptValue_ToInt32(ScriptValue* value);
int64_t ScriptValue_ToInt64(ScriptValue* value);
uintptr_t ScriptValue_ToPointer(ScriptValue* value);

void TextBuffer_Append(char** cursor, char** buffer, size_t* capacity, const char* text);
void ScriptValue_AppendText(char** cursor, char** buffer, size_t* capacity, ScriptValue* value);
// The text form as a std::string (for callers that do not keep a growable buffer).
std::string ScriptValue_TextForm(ScriptValue* value);

uint32_t ScriptValue_Hash(const ScriptValue* value);

class IBuffer;
void ScriptValue_WriteToBuffer(ScriptValue* value, IBuffer* buffer);
void ScriptValue_ReadFromBuffer(ScriptValue* value, IBuffer* buffer);

// ---- Strings ----
char* String_Duplicate(const char* text);
char* String_Concat(const char* a, const char* b);
ScriptString* ScriptString_Create(const char* text);
ScriptString* ScriptString_InitBuffer(int32_t n);
ScriptString* ScriptString_Release(ScriptString* record);

// ---- Arrays ----
ScriptArray* ScriptArray_Create(ScriptValue* owner);
ScriptArray* ScriptArray_Duplicate(const ScriptArray* array, ScriptValue* newOwner);
bool ScriptValue_GetIndexed(ScriptValue* out, ScriptValue* cell, int32_t index);
void ScriptArray_SetElement(ScriptValue* arrayValue, const ScriptValue* src, int32_t index);
void ScriptValue_SetIndexed(ScriptValue* cell, const ScriptValue* src, int32_t index);
ScriptValue* ScriptValue_ElementRefCreate(ScriptValue* value, int32_t index);
ScriptValue* ScriptValue_ElementAt(ScriptValue* value, int32_t index);
// Grows a row table or a row to exactly `count` entries (zero-filled: new elements read as real 0).
void ScriptArray_SetRowCount(ScriptArray* array, int32_t count);
void ScriptArrayRow_SetLength(ScriptArrayRow* row, int32_t length);

// Splits a script element index into row and column, both truncated toward zero.
inline void ArrayIndex_Split(int32_t index, int32_t* row, int32_t* column) {
    *row = index / ARRAY_ROW_STRIDE;
    *column = index % ARRAY_ROW_STRIDE;
}

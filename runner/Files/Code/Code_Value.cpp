// ScriptValue release, copy, strings, conversions, text form, key hash and byte form.
#include "Files/Code/Code_Value.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Files/Base/Base_Hash.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Code/Code_Text.h"
#include "Files/Code/Code_ValueCounts.h"
#include "Files/Object/Object_Base.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Platform/MemoryManager.h"

namespace {
// Cycle guard of the text form: a counter bumped on every call, the nesting depth, and the
// counter value at the start of the outermost call.
int64_t g_textVisitCounter = 0;
int g_textDepth = 0;
int64_t g_textEpoch = 0;

void ReleaseArrayRecord(ScriptArray* array) {
    for (int32_t r = 0; r < array->rowCount; ++r) {
        ScriptArrayRow& row = array->rows[r];
        for (int32_t c = 0; c < row.length; ++c) {
            ScriptValue* e = &row.items[c];
            if (e->NeedsRelease()) ScriptValue_Free(e);
            ScriptValue_SetUndefined(e);
        }
        MM_FREE(row.items);
    }
    MM_FREE(array->rows);
    MM_FREE(array);
    ScriptArray_NoteFreed();
}
}  // namespace

void ScriptValue_Free(ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::String:
            if (value->str) value->str->DecRef();
            value->str = nullptr;
            break;
        case ValueKind::Array: {
            ScriptArray* array = value->arr;
            if (!array) break;
            int32_t before = array->refCount--;
            if (array->owner == value) array->owner = nullptr;
            if (before <= 1) ReleaseArrayRecord(array);
            value->arr = nullptr;
            break;
        }
        case ValueKind::Pointer:
            if ((value->flags & VALUE_FLAG_OWNED) && value->ptr) {
                delete static_cast<OwnedObject*>(value->ptr);
                value->ptr = nullptr;
            }
            break;
        default: break;
    }
}

void ScriptValue_CopyInto(ScriptValue* dst, const ScriptValue* src) {
    dst->kindWord = src->kindWord;
    // Ownership of a pointed-to object is never shared: a copy does not own it.
    dst->flags = src->flags & ~VALUE_FLAG_OWNED;
    dst->bits = src->bits;
    switch (src->Kind()) {
        case ValueKind::String:
            if (dst->str) ++dst->str->refCount;
            break;
        case ValueKind::Array:
            if (dst->arr) {
                ++dst->arr->refCount;
                if (!dst->arr->owner) dst->arr->owner = dst;
            }
            break;
        default: break;
    }
}

ScriptValue* ScriptValue_Assign(ScriptValue* dst, const ScriptValue* src) {
    if (dst == src) return dst;
    if (dst->NeedsRelease()) ScriptValue_Free(dst);
    ScriptValue_CopyInto(dst, src);
    return dst;
}

void ScriptValue_MakeString(ScriptValue* value, const char* text) {
    value->flags = 0;
    value->kindWord = static_cast<uint32_t>(ValueKind::String);
    value->bits = 0;
    value->str = ScriptString_Create(text);
}

void ScriptValue_SetString(ScriptValue* value, const char* text) {
    // The text may live in the record being released: copy it first.
    ScriptString* record = ScriptString_Create(text);
    if (value->NeedsRelease()) ScriptValue_Free(value);
    value->flags = 0;
    value->kindWord = static_cast<uint32_t>(ValueKind::String);
    value->bits = 0;
    value->str = record;
}

void ScriptValue_SetStringRecordCopy(ScriptValue* value, ScriptString* record) {
    if (record) ++record->refCount;
    if (value->NeedsRelease()) ScriptValue_Free(value);
    value->flags = 0;
    value->kindWord = static_cast<uint32_t>(ValueKind::String);
    value->bits = 0;
    value->str = record;
}

const char* ScriptValue_GetText(const ScriptValue* value) {
    if (!value->Is(ValueKind::String) || !value->str) return nullptr;
    return value->str->text;
}

// ---- Conversions ----

double ScriptValue_ToReal(ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: return value->real;
        case ValueKind::String: return value->str ? Text_LeadingReal(value->str->text) : 0.0;
        case ValueKind::Array: {
            ScriptValue* e = ScriptValue_ElementRefCreate(value, 0);
            return e ? ScriptValue_ToReal(e) : 0.0;
        }
        case ValueKind::Undefined: return 0.0;
        case ValueKind::Int32: return value->i32;
        case ValueKind::Int64: return static_cast<double>(value->i64);
        case ValueKind::Unset: Error_Fatal("REAL argument is unset"); return 0.0;
        default: Error_Fatal("REAL argument incorrect type %d", static_cast<int>(value->Kind())); return 0.0;
    }
}

int32_t ScriptValue_ToInt32(ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: return Real_TruncToInt32(value->real);
        case ValueKind::String: {
            if (!value->str) return 0;
            int64_t n = Text_LeadingInt64(value->str->text);
            if (n > INT32_MAX) return INT32_MAX;
            if (n < INT32_MIN) return INT32_MIN;
            return static_cast<int32_t>(n);
        }
        case ValueKind::Array: {
            ScriptValue* e = ScriptValue_ElementRefCreate(value, 0);
            return e ? ScriptValue_ToInt32(e) : 0;
        }
        case ValueKind::Pointer:
        case ValueKind::Int32:
        case ValueKind::Int64: return static_cast<int32_t>(static_cast<uint32_t>(value->bits));
        case ValueKind::Undefined: return 0;
        case ValueKind::Unset: Error_Fatal("I32 argument is unset"); return 0;
        default: Error_Fatal("I32 argument incorrect type %d", static_cast<int>(value->Kind())); return 0;
    }
}

int64_t ScriptValue_ToInt64(ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: return Real_TruncToInt64(value->real);
        case ValueKind::String: return value->str ? Text_LeadingInt64(value->str->text) : 0;
        case ValueKind::Array: {
            ScriptValue* e = ScriptValue_ElementRefCreate(value, 0);
            return e ? ScriptValue_ToInt64(e) : 0;
        }
        case ValueKind::Pointer: return static_cast<int64_t>(value->bits);
        case ValueKind::Int32: return value->i32;
        case ValueKind::Int64: return value->i64;
        case ValueKind::Undefined: return 0;
        case ValueKind::Unset: Error_Fatal("I64 argument is unset"); return 0;
        default: Error_Fatal("I64 argument incorrect type %d", static_cast<int>(value->Kind())); return 0;
    }
}

uintptr_t ScriptValue_ToPointer(ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: return static_cast<uintptr_t>(Real_TruncToInt64(value->real));
        case ValueKind::String: return value->str ? static_cast<uintptr_t>(Text_LeadingHex(value->str->text)) : 0;
        case ValueKind::Array: {
            ScriptValue* e = ScriptValue_ElementRefCreate(value, 0);
            return e ? ScriptValue_ToPointer(e) : 0;
        }
        case ValueKind::Pointer:
        case ValueKind::Int64: return static_cast<uintptr_t>(value->bits);
        case ValueKind::Int32: return static_cast<uint32_t>(value->i32);
        case ValueKind::Undefined: return 0;
        case ValueKind::Unset: Error_Fatal("PTR argument is unset"); return 0;
        default: Error_Fatal("PTR argument incorrect type %d", static_cast<int>(value->Kind())); return 0;
    }
}

// ---- Text form ----

void TextBuffer_Append(char** cursor, char** buffer, size_t* capacity, const char* text) {
    if (!text) return;
    size_t len = strlen(text);
    size_t written = *buffer ? static_cast<size_t>(*cursor - *buffer) : 0;
    size_t needed = len + written + 1;
    if (*capacity < needed) {
        size_t grown = *capacity * 2;
        size_t newCapacity = grown > needed + 1 ? grown : needed + 1;
        *buffer = static_cast<char*>(MM_REALLOC(*buffer, newCapacity));
        *cursor = *buffer + written;
        *capacity = newCapacity;
    }
    memcpy(*cursor, text, len + 1);
    *cursor += len;
}

namespace {
void AppendReal(char** cursor, char** buffer, size_t* capacity, double d) {
    char text[512];
    if (std::isnan(d)) {
        TextBuffer_Append(cursor, buffer, capacity, "NaN");
        return;
    }
    int64_t whole = Real_TruncToInt64(d);
    if (static_cast<double>(whole) == d)
        snprintf(text, sizeof text, "%" PRId64, whole);
    else
        snprintf(text, sizeof text, "%.2f", d);
    TextBuffer_Append(cursor, buffer, capacity, text);
}

void AppendArray(char** cursor, char** buffer, size_t* capacity, ScriptArray* array) {
    TextBuffer_Append(cursor, buffer, capacity, "{ ");
    if (array && array->visitMark < g_textEpoch) {
        array->visitMark = g_textVisitCounter;
        for (int32_t r = 0; r < array->rowCount; ++r) {
            TextBuffer_Append(cursor, buffer, capacity, "{ ");
            ScriptArrayRow& row = array->rows[r];
            for (int32_t c = 0; c < row.length; ++c) {
                if (c > 0) TextBuffer_Append(cursor, buffer, capacity, ",");
                ScriptValue_AppendText(cursor, buffer, capacity, &row.items[c]);
            }
            TextBuffer_Append(cursor, buffer, capacity, " }, ");
        }
    }
    TextBuffer_Append(cursor, buffer, capacity, " }");
}

void AppendObject(char** cursor, char** buffer, size_t* capacity, QzObjectBase* object) {
    if (!object) {
        TextBuffer_Append(cursor, buffer, capacity, "null");
        return;
    }
    if (object->visitMark >= g_textEpoch) return;
    object->visitMark = g_textVisitCounter;
    ScriptValue method;
    JS_Object_GetProperty(object, &method, "toString");
    if (JS_IsCallable(&method)) {
        ScriptValue result;
        ScriptValue_MakeKind(&result, ValueKind::Unset);
        JS_CallFunctionValue(object, &result, &method, 0, nullptr);
        if (result.Is(ValueKind::String)) TextBuffer_Append(cursor, buffer, capacity, ScriptValue_GetText(&result));
        ScriptValue_Release(&result);
    }
    ScriptValue_Release(&method);
}
}  // namespace

void ScriptValue_AppendText(char** cursor, char** buffer, size_t* capacity, ScriptValue* value) {
    ++g_textVisitCounter;
    if (g_textDepth == 0) g_textEpoch = g_textVisitCounter;
    ++g_textDepth;
    char text[64];
    switch (value->Kind()) {
        case ValueKind::Real: AppendReal(cursor, buffer, capacity, value->real); break;
        case ValueKind::String:
            if (value->str) TextBuffer_Append(cursor, buffer, capacity, value->str->text);
            break;
        case ValueKind::Array: AppendArray(cursor, buffer, capacity, value->arr); break;
        case ValueKind::Pointer:
            snprintf(text, sizeof text, "%p", value->ptr);
            TextBuffer_Append(cursor, buffer, capacity, text);
            break;
        case ValueKind::Int32:
            snprintf(text, sizeof text, "%d", value->i32);
            TextBuffer_Append(cursor, buffer, capacity, text);
            break;
        case ValueKind::Int64:
            snprintf(text, sizeof text, "%" PRId64, value->i64);
            TextBuffer_Append(cursor, buffer, capacity, text);
            break;
        case ValueKind::Bool: TextBuffer_Append(cursor, buffer, capacity, value->real == 0.0 ? "0" : "1"); break;
        case ValueKind::Undefined: TextBuffer_Append(cursor, buffer, capacity, "undefined"); break;
        case ValueKind::Object: AppendObject(cursor, buffer, capacity, value->obj); break;
        case ValueKind::Unset: Error_Fatal("STRING argument is unset"); break;
        default: break;
    }
    --g_textDepth;
}

std::string ScriptValue_TextForm(ScriptValue* value) {
    char* buffer = nullptr;
    char* cursor = nullptr;
    size_t capacity = 0;
    ScriptValue_AppendText(&cursor, &buffer, &capacity, value);
    std::string text = buffer ? std::string(buffer, cursor) : std::string();
    MM_FREE(buffer);
    return text;
}

// ---- Key hash ----

uint32_t ScriptValue_Hash(const ScriptValue* value) {
    switch (value->Kind()) {
        case ValueKind::Real: return static_cast<uint32_t>(Real_TruncToInt32(value->real));
        case ValueKind::String: return value->str ? CRC32_String(value->str->text) : 0;
        case ValueKind::Array: {
            if (!value->arr) return 0;
            uint64_t rows = reinterpret_cast<uintptr_t>(value->arr->rows);
            return static_cast<uint32_t>(rows ^ (rows >> 32));
        }
        case ValueKind::Undefined: return 0;
        case ValueKind::Unset: Error_Fatal("HASH argument is unset"); break;
        default: break;
    }
    return static_cast<uint32_t>(value->bits);
}

// ---- Byte form ----

void ScriptValue_WriteToBuffer(ScriptValue* value, IBuffer* buffer) {
    ScriptValue* scratch = &buffer->scratch;
    ScriptValue_Release(scratch);
    ScriptValue_MakeReal(scratch, static_cast<int32_t>(value->kindWord));
    buffer->Write(buffer_s32, scratch);
    switch (value->Kind()) {
        case ValueKind::Real:
            ScriptValue_MakeReal(scratch, value->real);
            buffer->Write(buffer_f64, scratch);
            break;
        case ValueKind::String: buffer->WriteString(ScriptValue_GetText(value)); break;
        case ValueKind::Array: {
            ScriptArray* array = value->arr;
            int32_t rowCount = array ? array->rowCount : 0;
            ScriptValue_MakeReal(scratch, rowCount);
            buffer->Write(buffer_s32, scratch);
            for (int32_t r = 0; r < rowCount; ++r) {
                ScriptArrayRow& row = array->rows[r];
                ScriptValue_MakeReal(scratch, row.length);
                buffer->Write(buffer_s32, scratch);
                for (int32_t c = 0; c < row.length; ++c) ScriptValue_WriteToBuffer(&row.items[c], buffer);
            }
            break;
        }
        default: break;
    }
}

namespace {
// Counts come from outside data: a count past what the buffer holds is treated as corrupt.
int32_t ReadCount(IBuffer* buffer) {
    ScriptValue* scratch = &buffer->scratch;
    if (buffer->Read(buffer_s32, scratch) != 0) return 0;
    int32_t n = ScriptValue_ToInt32(scratch);
    int32_t remaining = buffer->size - buffer->position;
    // Every element takes at least its 4-byte kind word.
    if (n < 0 || remaining < 0 || n > remaining / 4) return 0;
    return n;
}

void ReadValue(ScriptValue* value, IBuffer* buffer, int depth);

void ReadArray(ScriptValue* value, IBuffer* buffer, int depth) {
    value->bits = 0;
    value->arr = ScriptArray_Create(value);
    int32_t rowCount = ReadCount(buffer);
    if (rowCount <= 0) return;
    ScriptArray_SetRowCount(value->arr, rowCount);
    for (int32_t r = 0; r < rowCount; ++r) {
        int32_t length = ReadCount(buffer);
        if (length <= 0) continue;
        ScriptArrayRow* row = &value->arr->rows[r];
        ScriptArrayRow_SetLength(row, length);
        for (int32_t c = 0; c < length; ++c) ReadValue(&row->items[c], buffer, depth + 1);
    }
}

void ReadValue(ScriptValue* value, IBuffer* buffer, int depth) {
    ScriptValue* scratch = &buffer->scratch;
    if (buffer->Read(buffer_s32, scratch) != 0) {
        ScriptValue_SetUndefined(value);
        return;
    }
    value->kindWord = static_cast<uint32_t>(ScriptValue_ToInt32(scratch));
    switch (value->Kind()) {
        case ValueKind::Real:
            buffer->Read(buffer_f64, scratch);
            value->real = ScriptValue_ToReal(scratch);
            break;
        case ValueKind::String: {
            char* text = buffer->ReadString();
            value->bits = 0;
            ScriptValue_MakeString(value, text);
            MM_FREE(text);
            break;
        }
        case ValueKind::Array:
            // Nesting this deep only comes from damaged data; stop before the stack does.
            if (depth > 256) {
                ScriptValue_SetUndefined(value);
                break;
            }
            ReadArray(value, buffer, depth);
            break;
        case ValueKind::Pointer:
            // A pointer's payload is not stored; whatever the value holds is not ours to delete.
            value->flags &= ~VALUE_FLAG_OWNED;
            break;
        default: break;
    }
}
}  // namespace

void ScriptValue_ReadFromBuffer(ScriptValue* value, IBuffer* buffer) {
    ReadValue(value, buffer, 0);
    ScriptValue_Release(&buffer->scratch);
}

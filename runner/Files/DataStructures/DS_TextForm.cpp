#include "Files/DataStructures/DS_TextForm.h"

#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Common.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

// Arrays may hold arrays; a text nested deeper than this is not one the runtime wrote (and an
// array that holds itself would never end).
constexpr int kMaxArrayDepth = 256;

constexpr uint32_t KindWord(ValueKind k) {
    return static_cast<uint32_t>(k);
}

void WriteValue(CStream* stream, const ScriptValue* value, int depth) {
    const uint32_t kind = value->kindWord;
    if (kind == KindWord(ValueKind::Array) && depth >= kMaxArrayDepth) {
        TraceConsole->Output("Attempting to WriteValue for unsupported type %d\n",
                             static_cast<int32_t>(kind));
        stream->WriteInteger(static_cast<int32_t>(KindWord(ValueKind::Undefined)));
        return;
    }
    stream->WriteInteger(static_cast<int32_t>(kind));
    switch (kind) {
        case KindWord(ValueKind::Real):
        case KindWord(ValueKind::Bool):
            stream->WriteDouble(value->real);
            break;
        case KindWord(ValueKind::String):
            stream->WriteString(ScriptValue_GetText(value));
            break;
        case KindWord(ValueKind::Array): {
            const ScriptArray* array = value->arr;
            const int32_t rows = array ? array->rowCount : 0;
            stream->WriteInteger(rows);
            for (int32_t r = 0; r < rows; ++r) {
                const ScriptArrayRow& row = array->rows[r];
                stream->WriteInteger(row.length);
                for (int32_t c = 0; c < row.length; ++c)
                    WriteValue(stream, &row.items[c], depth + 1);
            }
            break;
        }
        case KindWord(ValueKind::Pointer):
            stream->WriteInt64(static_cast<int64_t>(reinterpret_cast<intptr_t>(value->ptr)));
            break;
        case KindWord(ValueKind::Undefined):
            break;
        case KindWord(ValueKind::Int32):
            stream->WriteInteger(value->i32);
            break;
        case KindWord(ValueKind::Int64):
            stream->WriteInt64(value->i64);
            break;
        default:
            TraceConsole->Output("Attempting to WriteValue for unsupported type %d\n",
                                 static_cast<int32_t>(kind));
            break;
    }
}

void MakeStringTaking(ScriptValue* value, char* text) {
    ScriptValue_MakeString(value, text);
    MemoryManager::Free(text);
}

void ReadValue(ScriptValue* value, CStream* stream, DsReadMode mode, int depth);

void ReadArray(ScriptValue* value, CStream* stream, DsReadMode mode, int depth) {
    value->flags = 0;
    value->kindWord = KindWord(ValueKind::Array);
    value->bits = 0;
    value->arr = ScriptArray_Create(value);
    if (depth >= kMaxArrayDepth) {
        // Not a text the runtime wrote: nothing after this point is trusted.
        stream->Seek(stream->GetSize());
        return;
    }
    int32_t rows = 0;
    if (!DsStream_ReadCount(stream, 4, &rows)) return;
    if (rows == 0) return;
    ScriptArray_SetRowCount(value->arr, rows);
    for (int32_t r = 0; r < rows; ++r) {
        int32_t length = 0;
        if (!DsStream_ReadCount(stream, 4, &length) || length == 0) continue;
        ScriptArrayRow* row = &value->arr->rows[r];
        ScriptArrayRow_SetLength(row, length);
        for (int32_t c = 0; c < length; ++c)
            ReadValue(&row->items[c], stream, mode, depth + 1);
    }
}

void ReadValue(ScriptValue* value, CStream* stream, DsReadMode mode, int depth) {
    ScriptValue_Release(value);
    const uint32_t kind = static_cast<uint32_t>(stream->ReadInteger());

    if (mode == DsReadMode::Legacy) {
        const double number = stream->ReadDouble();
        char* text = stream->ReadString();
        if (kind == KindWord(ValueKind::String)) {
            MakeStringTaking(value, text);
        } else {
            MemoryManager::Free(text);
            ScriptValue_MakeReal(value, number);
        }
        return;
    }

    switch (kind) {
        case KindWord(ValueKind::Real):
            ScriptValue_MakeReal(value, stream->ReadDouble());
            return;
        case KindWord(ValueKind::String):
            MakeStringTaking(value, stream->ReadString());
            return;
        case KindWord(ValueKind::Array):
            ReadArray(value, stream, mode, depth);
            return;
        default:
            break;
    }

    if (mode == DsReadMode::Previous) {
        // The previous version wrote no payload for other kinds: the value keeps the kind with a
        // zero payload. Kinds whose payload is a reference become undefined instead, and marks
        // are dropped, so a text cannot forge an owned structure or a null object.
        switch (kind) {
            case KindWord(ValueKind::Pointer):
            case KindWord(ValueKind::Int32):
            case KindWord(ValueKind::Int64):
            case KindWord(ValueKind::Null):
            case KindWord(ValueKind::Bool):
                ScriptValue_MakeKind(value, static_cast<ValueKind>(kind));
                return;
            default:
                return;  // left undefined
        }
    }

    switch (kind) {
        case KindWord(ValueKind::Bool): {
            value->real = stream->ReadDouble();
            value->flags = 0;
            value->kindWord = kind;
            return;
        }
        case KindWord(ValueKind::Pointer):
            ScriptValue_MakePointer(value,
                                    reinterpret_cast<void*>(static_cast<intptr_t>(stream->ReadInt64())));
            return;
        case KindWord(ValueKind::Undefined):
            return;
        case KindWord(ValueKind::Int32):
            ScriptValue_MakeInt32(value, stream->ReadInteger());
            return;
        case KindWord(ValueKind::Int64):
            ScriptValue_MakeInt64(value, stream->ReadInt64());
            return;
        default:
            TraceConsole->Output("Attempting to ReadValue for unsupported type %d\n",
                                 static_cast<int32_t>(kind));
            return;
    }
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsColonTerminator(char c) {
    return c == 0 || c == ':' || c == ',';
}

}  // namespace

void DsValue_Write(CStream* stream, const ScriptValue* value) {
    WriteValue(stream, value, 0);
}

void DsValue_Read(ScriptValue* value, CStream* stream, DsReadMode mode) {
    ReadValue(value, stream, mode, 0);
}

char* DsStream_ToText(const CStream* stream) {
    char* text = stream->ConvertToHex();
    if (!text) text = static_cast<char*>(MemoryManager::Alloc(1, DsSourceTag, __LINE__, true));
    return text;
}

CStream* DsStream_FromText(const char* text) {
    CStream* stream = new CStream(0);
    stream->ConvertFromHex(text);
    stream->Seek(0);
    return stream;
}

bool DsStream_ReadCount(CStream* stream, int32_t minBytes, int32_t* count) {
    const int32_t n = stream->ReadInteger();
    const int64_t remaining = stream->GetSize() - stream->GetPosition();
    if (n < 0 || static_cast<int64_t>(n) * minBytes > remaining) {
        *count = 0;
        return false;
    }
    *count = n;
    return true;
}

char* DsLegacyMap_ReadHexText(const char** cursor) {
    const char* p = *cursor;
    const char* end = p;
    while (!IsColonTerminator(*end))
        ++end;
    const size_t pairs = static_cast<size_t>(end - p) / 2;
    char* text = static_cast<char*>(MemoryManager::Alloc(pairs + 1, DsSourceTag, __LINE__, true));
    size_t n = 0;
    for (size_t i = 0; i < pairs; ++i) {
        const int hi = HexDigit(p[2 * i]), lo = HexDigit(p[2 * i + 1]);
        if (hi < 0 || lo < 0) continue;  // not a byte: skipped
        text[n++] = static_cast<char>(hi << 4 | lo);
    }
    *cursor = end;
    return text;
}

double DsLegacyMap_ReadHexReal(const char** cursor) {
    const char* p = *cursor;
    uint64_t bits = 0;
    int digits = 0;
    for (; !IsColonTerminator(*p); ++p) {
        const int d = HexDigit(*p);
        if (d < 0 || digits >= 16) continue;  // digits past the 16th, or not digits, add nothing
        bits |= static_cast<uint64_t>(d) << (60 - 4 * digits);
        ++digits;
    }
    *cursor = p;
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

CStream* DsStream_OpenForm(const char* text, int32_t current, int32_t previous, bool legacy,
                           DsReadMode* mode) {
    CStream* stream = DsStream_FromText(text);
    const int32_t header = stream->ReadInteger();
    if (header != current && header != previous) {
        CStream_Delete(stream);
        return nullptr;
    }
    *mode = legacy ? DsReadMode::Legacy : header == previous ? DsReadMode::Previous : DsReadMode::Current;
    return stream;
}

int64_t DsStream_BytesLeft(const CStream* stream) {
    const int64_t left = stream->GetSize() - stream->GetPosition();
    return left > 0 ? left : 0;
}

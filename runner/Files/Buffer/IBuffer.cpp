#include "Files/Buffer/IBuffer.h"

#include <cstring>

#include "Files/Code/Code_Numeric.h"
#include "Platform/MemoryManager.h"

namespace {
constexpr const char* kSourceFile = "Files/Buffer/IBuffer";

int32_t NormaliseAlignment(int32_t requested) {
    int32_t a = requested & 511;
    int32_t p = 1;
    while (p < a) p <<= 1;
    return p;
}
}  // namespace

int32_t BufferDataType_Size(int32_t dataType) {
    switch (dataType) {
        case buffer_u8:
        case buffer_s8:
        case buffer_bool: return 1;
        case buffer_u16:
        case buffer_s16:
        case buffer_f16: return 2;
        case buffer_u32:
        case buffer_s32:
        case buffer_f32: return 4;
        case buffer_f64:
        case buffer_u64: return 8;
        default: return 0;
    }
}

IBuffer::IBuffer() { ScriptValue_SetUndefined(&scratch); }

IBuffer::IBuffer(int32_t size_, int32_t type_, int32_t alignment_) {
    ScriptValue_SetUndefined(&scratch);
    if (size_ < 0) size_ = 0;
    alignment = NormaliseAlignment(alignment_);
    type = type_;
    allocSize = size_ + alignment;
    rawData = static_cast<uint8_t*>(MemoryManager::Alloc(allocSize, kSourceFile, __LINE__, true));
    uintptr_t a = reinterpret_cast<uintptr_t>(rawData);
    data = rawData + ((alignment - (a % alignment)) % alignment);
    size = size_;
    usedSize = size_;
}

IBuffer::IBuffer(void* memory, int32_t size_, int32_t type_, int32_t alignment_, bool owns) {
    ScriptValue_SetUndefined(&scratch);
    rawData = data = static_cast<uint8_t*>(memory);
    size = usedSize = allocSize = size_;
    type = type_;
    alignment = NormaliseAlignment(alignment_);
    ownsData = owns;
}

IBuffer::~IBuffer() {
    ScriptValue_Release(&scratch);
    if (ownsData) MM_FREE(rawData);
    data = rawData = nullptr;
}

void IBuffer::Grow(int32_t newSize) {
    int32_t offset = static_cast<int32_t>(data - rawData);
    int32_t newAlloc = newSize + alignment;
    rawData = static_cast<uint8_t*>(MemoryManager::Realloc(rawData, newAlloc, kSourceFile, __LINE__));
    allocSize = newAlloc;
    data = rawData + offset;
    size = newSize;
}

void IBuffer::AlignPosition() {
    if (alignment > 1) {
        int32_t misalign = position % alignment;
        if (misalign) position += alignment - misalign;
    }
}

bool IBuffer::Reserve(int32_t bytes) {
    AlignPosition();
    if (type == buffer_wrap) {
        if (size <= 0 || bytes > size) return false;
        if (position + bytes > size) position = 0;
        return true;
    }
    if (static_cast<int64_t>(position) + bytes <= size) return true;
    if (type != buffer_grow) return false;
    int64_t needed = static_cast<int64_t>(position) + bytes;
    int64_t newSize = size > 0 ? size : 1;
    while (newSize < needed) newSize *= 2;
    if (newSize > INT32_MAX - 512) return false;
    Grow(static_cast<int32_t>(newSize));
    return true;
}

int32_t IBuffer::Write(int32_t dataType, ScriptValue* value) {
    if (dataType == buffer_string || dataType == buffer_text) {
        const char* text = ScriptValue_GetText(value);
        if (!value->Is(ValueKind::String)) return -1;
        int32_t len = text ? static_cast<int32_t>(strlen(text)) : 0;
        int32_t bytes = len + (dataType == buffer_string ? 1 : 0);
        if (!Reserve(bytes)) return -2;
        if (len) memcpy(data + position, text, len);
        if (dataType == buffer_string) data[position + len] = 0;
        position += bytes;
        if (position > usedSize) usedSize = position < size ? position : size;
        return 0;
    }
    int32_t bytes = BufferDataType_Size(dataType);
    if (bytes == 0 || dataType == buffer_f16) return -1;
    uint8_t raw[8] = {};
    switch (dataType) {
        case buffer_u8:
        case buffer_s8: raw[0] = static_cast<uint8_t>(ScriptValue_ToInt32(value)); break;
        case buffer_u16:
        case buffer_s16: {
            uint16_t v = static_cast<uint16_t>(ScriptValue_ToInt32(value));
            memcpy(raw, &v, 2);
            break;
        }
        case buffer_u32: {
            uint32_t v = static_cast<uint32_t>(ScriptValue_ToInt64(value));
            memcpy(raw, &v, 4);
            break;
        }
        case buffer_s32: {
            int32_t v = ScriptValue_ToInt32(value);
            memcpy(raw, &v, 4);
            break;
        }
        case buffer_f32: {
            float v = static_cast<float>(ScriptValue_ToReal(value));
            memcpy(raw, &v, 4);
            break;
        }
        case buffer_f64: {
            double v = ScriptValue_ToReal(value);
            memcpy(raw, &v, 8);
            break;
        }
        case buffer_bool: raw[0] = ScriptValue_ToReal(value) > 0.5 ? 1 : 0; break;
        case buffer_u64: {
            int64_t v = ScriptValue_ToInt64(value);
            memcpy(raw, &v, 8);
            break;
        }
        default: return -1;
    }
    if (!Reserve(bytes)) return -2;
    memcpy(data + position, raw, bytes);
    position += bytes;
    if (position > usedSize) usedSize = position < size ? position : size;
    return 0;
}

int32_t IBuffer::Read(int32_t dataType, ScriptValue* value) {
    if (!data) {
        ScriptValue_MakeReal(value, -3.0);
        return -1;
    }
    AlignPosition();
    if (type == buffer_wrap && size > 0 && position >= size) position %= size;
    if (dataType == buffer_string || dataType == buffer_text) {
        if (position >= size) return -1;
        const uint8_t* start = data + position;
        const void* nul = memchr(start, 0, size - position);
        int32_t len = nul ? static_cast<int32_t>(static_cast<const uint8_t*>(nul) - start) : size - position;
        char* text = static_cast<char*>(MM_ALLOC(len + 1, true));
        memcpy(text, start, len);
        ScriptValue_SetString(value, text);
        MM_FREE(text);
        position += len + (nul ? 1 : 0);
        return 0;
    }
    int32_t bytes = BufferDataType_Size(dataType);
    if (bytes == 0 || dataType == buffer_f16) {
        ScriptValue_MakeReal(value, 0.0);
        return -1;
    }
    if (static_cast<int64_t>(position) + bytes > size) {
        if (type != buffer_wrap || bytes > size) return -1;
        position = 0;
    }
    const uint8_t* p = data + position;
    double d = 0.0;
    switch (dataType) {
        case buffer_u8: d = p[0]; break;
        case buffer_s8: d = static_cast<int8_t>(p[0]); break;
        case buffer_u16: {
            uint16_t v;
            memcpy(&v, p, 2);
            d = v;
            break;
        }
        case buffer_s16: {
            int16_t v;
            memcpy(&v, p, 2);
            d = v;
            break;
        }
        case buffer_u32: {
            uint32_t v;
            memcpy(&v, p, 4);
            d = v;
            break;
        }
        case buffer_s32: {
            int32_t v;
            memcpy(&v, p, 4);
            d = v;
            break;
        }
        case buffer_f32: {
            float v;
            memcpy(&v, p, 4);
            d = v;
            break;
        }
        case buffer_f64: memcpy(&d, p, 8); break;
        case buffer_bool: d = p[0]; break;
        case buffer_u64: {
            int64_t v;
            memcpy(&v, p, 8);
            if (value->NeedsRelease()) ScriptValue_Free(value);
            ScriptValue_MakeInt64(value, v);
            position += bytes;
            return 0;
        }
        default: return -1;
    }
    if (value->NeedsRelease()) ScriptValue_Free(value);
    ScriptValue_MakeReal(value, d);
    position += bytes;
    return 0;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
    int64_t p = position;
    switch (base) {
        case 0: p = offset; break;
        case 1: p = static_cast<int64_t>(position) + offset; break;
        case 2: p = static_cast<int64_t>(size) + offset; break;
        default: break;
    }
    if (p < 0) p = 0;
    if (type == buffer_wrap && size > 0) p %= size;
    if (p > INT32_MAX) p = INT32_MAX;
    position = static_cast<int32_t>(p);
    return position;
}

int32_t IBuffer::WriteString(const char* text) {
    static const char kNullText[2] = {4, 0};
    ScriptValue_SetString(&scratch, text ? text : kNullText);
    int32_t result = Write(buffer_string, &scratch);
    ScriptValue_Release(&scratch);
    return result;
}

char* IBuffer::ReadString() {
    char* copy = nullptr;
    if (Read(buffer_string, &scratch) == 0 && scratch.Is(ValueKind::String)) {
        copy = String_Duplicate(ScriptValue_GetText(&scratch));
        if (!copy) copy = static_cast<char*>(MM_ALLOC(1, true));
    }
    ScriptValue_Release(&scratch);
    return copy;
}

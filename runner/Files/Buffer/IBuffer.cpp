#include "Files/Buffer/IBuffer.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {
constexpr const char* kSourceFile = "Files/Buffer/IBuffer";

// ---- Value conversions: the argument getters' answers without their reports (a kind a getter
// refuses converts to 0; the buffer_write row reports it before calling Write). ----

double NumberOfValue(const ScriptValue* v) {
    switch (v->Kind()) {
        case ValueKind::Real:
        case ValueKind::Bool: return v->real;
        case ValueKind::Int32: return v->i32;
        case ValueKind::Int64: return static_cast<double>(v->i64);
        case ValueKind::String:
        case ValueKind::Object: return Argument_Number(v);
        default: return 0.0;
    }
}

int32_t ToI32(const ScriptValue* v) {
    switch (v->Kind()) {
        case ValueKind::Int32: return v->i32;
        case ValueKind::Int64: return static_cast<int32_t>(v->i64);
        default: {
            const double d = NumberOfValue(v);
            return std::isfinite(d) ? Real_TruncToInt32(d) : 0;
        }
    }
}

uint32_t ToU32(const ScriptValue* v) {
    switch (v->Kind()) {
        case ValueKind::Int32: return static_cast<uint32_t>(v->i32);
        case ValueKind::Int64: return static_cast<uint32_t>(v->i64);
        default: {
            const double d = NumberOfValue(v);
            return std::isfinite(d) ? static_cast<uint32_t>(Real_TruncToInt64(d)) : 0u;
        }
    }
}

int64_t ToI64(const ScriptValue* v) {
    switch (v->Kind()) {
        case ValueKind::Int32: return v->i32;
        case ValueKind::Int64: return v->i64;
        default: {
            const double d = NumberOfValue(v);
            return std::isfinite(d) ? Real_TruncToInt64(d) : 0;
        }
    }
}

bool ToBool(const ScriptValue* v) {
    switch (v->Kind()) {
        case ValueKind::Bool: return v->real != 0.0;
        case ValueKind::Int32: return v->i32 > 0;
        case ValueKind::Int64: return v->i64 > 0;
        default: return NumberOfValue(v) > 0.5;
    }
}

float ToF32(const ScriptValue* v) {
    const double d = NumberOfValue(v);
    return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
}

// The text of a string value; null for anything else (no text given).
const char* TextOf(const ScriptValue* v) {
    if (!v->Is(ValueKind::String)) return nullptr;
    return v->str ? v->str->text : "";
}

// One value in its stored form: up to 8 bytes in `fixed`, or a text (with its terminator for
// buffer_string). `ok` false for the types that are never stored.
struct Encoded {
    uint8_t fixed[8] = {};
    const uint8_t* bytes = fixed;
    int64_t n = 0;
    bool ok = false;
};

template <typename T>
void Put(Encoded* e, T v) {
    memcpy(e->fixed, &v, sizeof v);
    e->n = sizeof v;
    e->ok = true;
}

// Write's and Poke's conversion; u64 only when `withU64` (Poke and Fill leave it out).
Encoded Encode(int32_t dataType, const ScriptValue* value, bool withU64) {
    Encoded e;
    switch (dataType) {
        case buffer_u8:
        case buffer_s8: Put(&e, static_cast<uint8_t>(ToI32(value))); break;
        case buffer_u16:
        case buffer_s16: Put(&e, static_cast<uint16_t>(ToI32(value))); break;
        case buffer_u32: Put(&e, ToU32(value)); break;
        case buffer_s32: Put(&e, ToI32(value)); break;
        case buffer_f32: Put(&e, ToF32(value)); break;
        case buffer_f64: Put(&e, NumberOfValue(value)); break;
        case buffer_bool: Put(&e, static_cast<uint8_t>(ToBool(value) ? 1 : 0)); break;
        case buffer_u64:
            if (withU64) Put(&e, ToI64(value));
            break;
        case buffer_string:
        case buffer_text: {
            const char* text = TextOf(value);
            if (!text) break;
            e.bytes = reinterpret_cast<const uint8_t*>(text);
            e.n = static_cast<int64_t>(strlen(text)) + (dataType == buffer_string ? 1 : 0);
            e.ok = true;
            break;
        }
        default: break;
    }
    return e;
}

void SetOut(ScriptValue* out, double d) {
    ScriptValue_Release(out);
    ScriptValue_MakeReal(out, d);
}

// Reads a fixed-size type from its bytes into `out` (u64 as an int64 value).
void Decode(int32_t dataType, const uint8_t* p, ScriptValue* out) {
    double d = 0.0;
    switch (dataType) {
        case buffer_u8:
        case buffer_bool: d = p[0]; break;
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
        case buffer_u64: {
            int64_t v;
            memcpy(&v, p, 8);
            ScriptValue_Release(out);
            ScriptValue_MakeInt64(out, v);
            return;
        }
        default: break;
    }
    SetOut(out, d);
}

// A string value holding `length` bytes of `text` (which need not end with a zero byte).
void SetOutText(ScriptValue* out, const uint8_t* text, int64_t length) {
    char small[256];
    char* copy = length < static_cast<int64_t>(sizeof small)
                     ? small
                     : static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(length) + 1, kSourceFile, __LINE__, false));
    if (length > 0) memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = 0;
    ScriptValue_SetString(out, copy);
    if (copy != small) MemoryManager::Free(copy);
}

int64_t Mod(int64_t a, int64_t m) {
    const int64_t r = a % m;
    return r < 0 ? r + m : r;
}

int64_t Min64(int64_t a, int64_t b) {
    return a < b ? a : b;
}

void HexDigest(ScriptValue* out, const uint8_t* bytes, int n) {
    char text[41];
    for (int i = 0; i < n; ++i)
        snprintf(text + 2 * i, 3, "%02x", bytes[i]);
    text[2 * n] = 0;
    ScriptValue_SetString(out, text);
}

bool IsUrl(const char* name) {
    return strncmp(name, "http://", 7) == 0 || strncmp(name, "https://", 8) == 0;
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

int32_t Buffer_NormaliseAlignment(int32_t requested) {
    const int32_t a = requested & 511;
    int32_t p = 1;
    while (p < a)
        p <<= 1;
    return p;
}

// ---- Construction ----

IBuffer::IBuffer() {
    ScriptValue_SetUndefined(&scratch);
}

IBuffer::IBuffer(int32_t size_, int32_t type_, int32_t alignment_) {
    ScriptValue_SetUndefined(&scratch);
    if (size_ < 0) size_ = 0;
    if (size_ > kBufferMaxSize) size_ = kBufferMaxSize;
    alignment = Buffer_NormaliseAlignment(alignment_);
    type = type_;
    allocSize = size_ + alignment;
    rawData = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(allocSize), kSourceFile, __LINE__, true));
    if (!rawData) {
        allocSize = 0;
        return;
    }
    const uintptr_t a = reinterpret_cast<uintptr_t>(rawData);
    data = rawData + ((alignment - (a % static_cast<uintptr_t>(alignment))) % static_cast<uintptr_t>(alignment));
    size = size_;
    usedSize = size_;
}

IBuffer::IBuffer(void* memory, int32_t size_, int32_t type_, int32_t alignment_, bool owns) {
    ScriptValue_SetUndefined(&scratch);
    rawData = data = static_cast<uint8_t*>(memory);
    size = usedSize = allocSize = size_ < 0 ? 0 : size_;
    type = type_;
    alignment = Buffer_NormaliseAlignment(alignment_);
    ownsData = owns;
}

IBuffer::~IBuffer() {
    ScriptValue_Release(&scratch);
    if (ownsData && rawData) MemoryManager::Free(rawData);
    data = rawData = nullptr;
}

Buffer_Standard::~Buffer_Standard() = default;
Buffer_Fast::~Buffer_Fast() = default;

// ---- Size ----

bool IBuffer::ResizeExact(int64_t newSize) {
    if (newSize <= 0 || newSize > kBufferMaxSize) return false;
    const int64_t newAlloc = newSize + alignment;
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(newAlloc), kSourceFile, __LINE__, false));
    if (!block) return false;
    const uintptr_t a = reinterpret_cast<uintptr_t>(block);
    uint8_t* aligned = block + ((alignment - (a % static_cast<uintptr_t>(alignment))) % static_cast<uintptr_t>(alignment));
    const int64_t keep = Min64(size, newSize);
    if (keep > 0 && data) memcpy(aligned, data, static_cast<size_t>(keep));
    memset(aligned + keep, 0, static_cast<size_t>(newSize - keep));
    if (ownsData && rawData) MemoryManager::Free(rawData);
    rawData = block;
    data = aligned;
    allocSize = static_cast<int32_t>(newAlloc);
    size = static_cast<int32_t>(newSize);
    ownsData = true;
    if (position >= size) {
        position = 0;
        alignPhase = 0;
    }
    if (usedSize > size) usedSize = size;
    NoteWritten(position);
    return true;
}

bool IBuffer::GrowTo(int64_t needed) {
    if (needed <= size) return true;
    if (needed > kBufferMaxSize) return false;
    int64_t newSize = 2 * static_cast<int64_t>(size);
    if (newSize > kBufferMaxSize) newSize = kBufferMaxSize;
    if (newSize < needed) newSize = needed;
    return ResizeExact(newSize);
}

void IBuffer::Resize(int32_t newSize) {
    ResizeExact(newSize);
}

// ---- Typed access at the position ----

void IBuffer::AlignPosition() {
    if (alignment > 1) {
        const int64_t p = (static_cast<int64_t>(position) + alignPhase + alignment - 1) / alignment * alignment - alignPhase;
        position = static_cast<int32_t>(p > INT32_MAX ? INT32_MAX : p);
    }
    if (type == buffer_wrap && size > 0 && position >= size) {
        const int64_t turns = position / size;
        alignPhase = static_cast<int32_t>(Mod(alignPhase + turns % alignment * size, alignment));
        position = static_cast<int32_t>(position - turns * size);
    }
}

int32_t IBuffer::Write(int32_t dataType, ScriptValue* value) {
    AlignPosition();
    if (position >= size && type != buffer_grow) return -2;
    if (dataType == buffer_u8 || dataType == buffer_s8) {
        // One byte never wraps here: the next alignment step takes a wrap buffer's position round.
        if (position >= size && !GrowTo(static_cast<int64_t>(position) + 1)) return -2;
        data[position] = static_cast<uint8_t>(ToI32(value));
        ++position;
        NoteWritten(position);
        return 0;
    }
    const Encoded e = Encode(dataType, value, true);
    if (!e.ok) return -1;
    const int64_t end = static_cast<int64_t>(position) + e.n;
    if (end > size) {
        if (type == buffer_grow) {
            if (!GrowTo(end)) return -2;
        } else if (type != buffer_wrap) {
            return -2;
        }
    }
    if (type != buffer_wrap || end <= size) {
        if (e.n > 0) memcpy(data + position, e.bytes, static_cast<size_t>(e.n));
        position = static_cast<int32_t>(end);
        NoteWritten(end);
        return 0;
    }
    // A wrap buffer continues at byte 0; the stream's alignment moves on by the block's size.
    int64_t done = 0;
    while (done < e.n) {
        const int64_t chunk = Min64(e.n - done, static_cast<int64_t>(size) - position);
        memcpy(data + position, e.bytes + done, static_cast<size_t>(chunk));
        done += chunk;
        position = static_cast<int32_t>(position + chunk);
        if (position == size) {
            position = 0;
            alignPhase = static_cast<int32_t>((static_cast<int64_t>(alignPhase) + size) % alignment);
        }
    }
    usedSize = size;
    return 0;
}

int32_t IBuffer::Read(int32_t dataType, ScriptValue* value) {
    SetOut(value, 0.0);
    AlignPosition();
    if (position >= size) {
        value->real = -3.0;
        return -1;
    }
    if (dataType == buffer_string || dataType == buffer_text) {
        // Text never wraps and never runs past what was written.
        const int64_t limit = usedSize > position ? static_cast<int64_t>(usedSize) - position : 0;
        const uint8_t* start = data + position;
        const void* nul = limit > 0 ? memchr(start, 0, static_cast<size_t>(limit)) : nullptr;
        const int64_t length = nul ? static_cast<const uint8_t*>(nul) - start : limit;
        if (nul)
            ScriptValue_SetString(value, reinterpret_cast<const char*>(start));  // terminated in place
        else
            SetOutText(value, start, length);
        const int64_t next = static_cast<int64_t>(position) + length + 1;
        position = static_cast<int32_t>(next > INT32_MAX ? INT32_MAX : next);
        return 0;
    }
    const int32_t n = BufferDataType_Size(dataType);
    if (static_cast<int64_t>(position) + n > size && type != buffer_wrap) {
        value->real = -3.0;
        return -1;
    }
    uint8_t bytes[8];
    if (type != buffer_wrap || position + n <= size) {
        memcpy(bytes, data + position, static_cast<size_t>(n));
        position += n;
    } else {
        for (int32_t i = 0; i < n; ++i) {
            bytes[i] = data[position++];
            if (position == size) {
                position = 0;
                alignPhase = static_cast<int32_t>((static_cast<int64_t>(alignPhase) + size) % alignment);
            }
        }
    }
    if (n == 0 || dataType == buffer_f16) return -1;
    Decode(dataType, bytes, value);
    return 0;
}

int32_t IBuffer::Seek(int32_t base, int32_t offset) {
    switch (base) {
        case 0:
            position = offset > 0 ? offset : 0;
            alignPhase = 0;
            break;
        case 1: {
            int64_t p = static_cast<int64_t>(position) + offset;
            if (type == buffer_wrap && size > 0) {
                if (p < 0) {
                    const int64_t turns = (-p + size - 1) / size;
                    p += turns * size;
                    const int64_t step = alignment - size % alignment;
                    alignPhase = static_cast<int32_t>(Mod(alignPhase + turns % alignment * step, alignment));
                }
                if (p >= size) {
                    const int64_t turns = p / size;
                    p -= turns * size;
                    alignPhase = static_cast<int32_t>(Mod(alignPhase + turns % alignment * size, alignment));
                }
            } else {
                if (p < 0) p = 0;
                if (p > INT32_MAX) p = INT32_MAX;
            }
            position = static_cast<int32_t>(p);
            break;
        }
        case 2: {
            const int32_t back = offset < 0 ? 0 : (offset > size ? size : offset);
            position = size - back;
            alignPhase = 0;
            break;
        }
        default: break;
    }
    return position;
}

// ---- Access at explicit offsets ----

void IBuffer::Peek(int32_t offset, int32_t dataType, ScriptValue* value) {
    SetOut(value, 0.0);
    if (offset < 0 || size <= 0) return;
    if (dataType < buffer_u8 || dataType > buffer_bool || dataType == buffer_f16) return;
    const int32_t n = BufferDataType_Size(dataType);
    uint8_t bytes[8];
    if (type == buffer_wrap) {
        int64_t at = offset % size;
        for (int32_t i = 0; i < n; ++i) {
            bytes[i] = data[at];
            if (++at == size) at = 0;
        }
    } else {
        if (static_cast<int64_t>(offset) + n > size) return;
        memcpy(bytes, data + offset, static_cast<size_t>(n));
    }
    Decode(dataType, bytes, value);
}

void IBuffer::Poke(int32_t offset, int32_t dataType, ScriptValue* value) {
    if (offset < 0 || size <= 0) return;
    const Encoded e = Encode(dataType, value, false);
    if (!e.ok) return;
    if (type == buffer_wrap) {
        int64_t at = offset % size;
        const int64_t n = Min64(e.n, size);  // more than the block would only overwrite itself
        bool wrapped = false;
        for (int64_t i = 0; i < n; ++i) {
            data[at] = e.bytes[i];
            if (++at == size) {
                at = 0;
                wrapped = true;
            }
        }
        NoteWritten(wrapped ? size : at);
        return;
    }
    const int64_t end = static_cast<int64_t>(offset) + e.n;
    if (end > size) return;
    if (e.n > 0) memcpy(data + offset, e.bytes, static_cast<size_t>(e.n));
    NoteWritten(end);
}

// ---- Ranges, files, Base64 and digests ----

void IBuffer::GetRange(uint8_t** outData, int32_t* outSize, int32_t offset, int32_t count) {
    *outData = nullptr;
    *outSize = 0;
    if (size <= 0 || !data) return;
    const int64_t off = offset < 0 ? 0 : (offset >= size ? size - 1 : offset);
    const int64_t n = Min64(count < 0 ? size : count, size - off);
    if (n <= 0) return;
    *outData = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(n), kSourceFile, __LINE__, true));
    if (!*outData) return;
    memcpy(*outData, data + off, static_cast<size_t>(n));
    *outSize = static_cast<int32_t>(n);
}

int32_t IBuffer::SetRange(const uint8_t* source, int32_t sourceSize, int32_t sourceOffset, int32_t count,
                          int32_t destOffset) {
    if (!source) return 0;
    IBuffer_CopyFromMemory(this, source, sourceSize, sourceOffset, count, destOffset,
                           type == buffer_grow || size == 0, type == buffer_wrap, false);
    return 1;
}

bool IBuffer::Save(const char* fileName, int32_t offset, int32_t count) {
    if (!fileName) return false;
    uint8_t* range = nullptr;
    int32_t n = 0;
    GetRange(&range, &n, offset, count);
    static const uint8_t kNothing = 0;
    const bool ok = LoadSave_WriteSaveFile(fileName, range ? range : &kNothing, n);
    if (range) MemoryManager::Free(range);
    return ok;
}

int32_t IBuffer::Load(const char* fileName, int32_t sourceOffset, int32_t count, int32_t destOffset) {
    if (!fileName || IsUrl(fileName)) return 0;
    int64_t fileSize = 0;
    void* file = nullptr;
    if (LoadSave_SaveFileExists(fileName))
        file = LoadSave_ReadSaveFile(fileName, &fileSize);
    else if (LoadSave_BundleFileExists(fileName))
        file = LoadSave_ReadBundleFile(fileName, &fileSize);
    if (!file) return 0;
    if (fileSize > kBufferMaxSize) {
        MemoryManager::Free(file);
        return 0;
    }
    SetRange(static_cast<const uint8_t*>(file), static_cast<int32_t>(fileSize), sourceOffset, count, destOffset);
    MemoryManager::Free(file);
    return 1;
}

void IBuffer::Base64Encode(ScriptValue* out, int32_t offset, int32_t count) {
    if (!out) return;
    uint8_t* range = nullptr;
    int32_t n = 0;
    GetRange(&range, &n, offset, count);
    const size_t textSize = 4 * ((static_cast<size_t>(n) + 2) / 3) + 1;
    char* text = static_cast<char*>(MemoryManager::Alloc(textSize, kSourceFile, __LINE__, false));
    Base64_Encode(range, static_cast<size_t>(n), text);
    ScriptValue_SetString(out, text);
    MemoryManager::Free(text);
    if (range) MemoryManager::Free(range);
}

int32_t IBuffer::Base64Decode(const char* text, int32_t destOffset, int32_t count) {
    if (!text) return 0;
    const int64_t blockSize = 3 * static_cast<int64_t>(strlen(text)) / 4 + 4;
    if (blockSize > kBufferMaxSize) return 1;
    auto* block = static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(blockSize), kSourceFile, __LINE__, true));
    Base64_Decode(text, static_cast<size_t>(blockSize), block, false);
    SetRange(block, static_cast<int32_t>(blockSize), 0, count, destOffset);
    MemoryManager::Free(block);
    return 1;
}

namespace {
// The range a digest covers: a wrap buffer's continues at byte 0 (at most once round), other
// buffers' is cut at the end. Calls `feed` with one or two pieces.
template <typename Feed>
void DigestRange(const IBuffer& b, int32_t offset, int32_t count, Feed feed) {
    int64_t n = count < 0 ? b.size : Min64(count, b.size);
    int64_t off = offset;
    if (b.type == buffer_wrap) {
        off = Mod(off, b.size);
    } else {
        off = off < 0 ? 0 : (off >= b.size ? b.size - 1 : off);
        n = Min64(n, b.size - off);
    }
    const int64_t first = Min64(n, b.size - off);
    if (first > 0) feed(b.data + off, static_cast<size_t>(first));
    if (n > first) feed(b.data, static_cast<size_t>(n - first));
}
}  // namespace

void IBuffer::MD5(ScriptValue* out, int32_t offset, int32_t count) {
    if (!out || size <= 0) return;
    MD5Context context;
    MD5_Init(&context);
    DigestRange(*this, offset, count, [&](const uint8_t* p, size_t n) { MD5_Update(&context, p, n); });
    MD5_Final(&context);
    HexDigest(out, context.digest, 16);
}

void IBuffer::SHA1(ScriptValue* out, int32_t offset, int32_t count) {
    if (!out || size <= 0) return;
    SHA1Context context;
    SHA1_Reset(&context);
    DigestRange(*this, offset, count, [&](const uint8_t* p, size_t n) { SHA1_Input(&context, p, n); });
    SHA1_Result(&context);
    uint8_t digest[20];
    SHA1_GetDigest(&context, digest);
    HexDigest(out, digest, 20);
}

void IBuffer::Copy(int32_t sourceOffset, int32_t count, IBuffer* destination, int32_t destOffset) {
    if (!destination) return;
    IBuffer_CopyFromMemory(destination, data, size, sourceOffset, count, destOffset,
                           destination->type == buffer_grow || destination->size == 0,
                           destination->type == buffer_wrap, type == buffer_wrap);
}

void IBuffer::Fill(int32_t offset, int32_t count, int32_t dataType, ScriptValue* value, int32_t stride,
                   bool clearGaps) {
    if (size <= 0) return;
    const Encoded e = Encode(dataType, value, false);
    if (!e.ok || e.n <= 0) return;
    int64_t off = offset;
    int64_t n = count < 0 ? size : Min64(count, size);
    if (type == buffer_wrap) {
        off = Mod(off, size);
    } else {
        if (off < 0 || off >= size) return;
        n = Min64(n, size - off);
    }
    const int64_t end = off + n;
    int64_t furthest = off;
    auto put = [&](int64_t at, const uint8_t* bytes, int64_t length) {
        for (int64_t i = 0; i < length; ++i)
            data[(at + i) % size] = bytes ? bytes[i] : 0;
        if (at + length > furthest) furthest = at + length;
    };
    int64_t pos = off;
    if (stride < 1) {
        while (pos < end) {
            if (pos % alignment == 0) {
                if (pos + e.n > end) break;  // the tail too short for an element stays as it is
                put(pos, e.bytes, e.n);
                pos += e.n;
            }
            int64_t next = (pos + alignment - 1) / alignment * alignment;
            if (next > end) next = end;
            if (clearGaps) put(pos, nullptr, next - pos);
            pos = next;
        }
    } else {
        const int64_t element = Min64(e.n, stride);
        while (pos < end) {
            const int64_t start = pos;
            if (pos + element > end) break;
            put(pos, e.bytes, element);
            pos += element;
            const int64_t next = Min64(start + stride, end);
            if (clearGaps) put(pos, nullptr, next - pos);
            pos = next;
        }
    }
    NoteWritten(furthest > size ? size : furthest);
}

void IBuffer::GetSurface(int32_t surface, int32_t /*mode*/, int32_t offset, int32_t rowGap) {
    if (!GR_Surface_Exists(surface)) return;
    const CSurface* s = GR_Surface_Get(surface);
    if (!s || s->width <= 0 || s->height <= 0 || offset < 0 || rowGap < 0) return;
    const int64_t rowBytes = static_cast<int64_t>(s->width) * 4;
    const int64_t end = offset + s->height * rowBytes + (s->height - 1) * static_cast<int64_t>(rowGap);
    if (end > size) return;
    uint32_t* pixels = GR_D3D_ReadTexturePixels(Texture_Device(s->texture), 0, 0, s->width, s->height);
    if (!pixels) return;
    const auto* from = reinterpret_cast<const uint8_t*>(pixels);
    for (int64_t r = 0; r < s->height; ++r)
        memcpy(data + offset + r * (rowBytes + rowGap), from + r * rowBytes, static_cast<size_t>(rowBytes));
    MemoryManager::Free(pixels);
    NoteWritten(end);
}

void IBuffer::SetSurface(int32_t surface, int32_t offset, int32_t /*rowGap*/) {
    if (!GR_Surface_Exists(surface)) return;
    const CSurface* s = GR_Surface_Get(surface);
    if (!s || s->width <= 0 || s->height <= 0 || offset < 0) return;
    const int64_t bytes = static_cast<int64_t>(s->width) * s->height * 4;
    if (offset + bytes > size) return;
    // The buffer's bytes need not be aligned for 32-bit pixels: hand over an aligned copy.
    auto* pixels = static_cast<uint32_t*>(MemoryManager::Alloc(static_cast<size_t>(bytes), kSourceFile, __LINE__, false));
    memcpy(pixels, data + offset, static_cast<size_t>(bytes));
    GR_D3D_WriteTexturePixels(pixels, Texture_Device(s->texture), 0, 0, s->width, s->height);
    MemoryManager::Free(pixels);
}

// ---- Raw bytes and strings ----

int32_t IBuffer::WriteBytes(const void* source, int32_t elementSize, int32_t count) {
    const int64_t want = static_cast<int64_t>(elementSize) * count;
    if (!source || elementSize <= 0 || count <= 0 || want > kBufferMaxSize) return 0;
    int64_t n = want;
    const auto* from = static_cast<const uint8_t*>(source);
    if (position < 0) position = 0;
    if (type == buffer_grow) {
        if (position + n > size && !ResizeExact(position + n)) return 0;
    } else if (type == buffer_wrap && size > 0) {
        position = static_cast<int32_t>(position % size);
        if (position + n > size) {
            int64_t done = 0;
            while (done < n) {
                const int64_t chunk = Min64(n - done, static_cast<int64_t>(size) - position);
                memcpy(data + position, from + done, static_cast<size_t>(chunk));
                done += chunk;
                NoteWritten(position + chunk);
                position = static_cast<int32_t>((position + chunk) % size);
            }
            return static_cast<int32_t>(n);
        }
    } else {
        if (position >= size) return 0;
        n = Min64(n, static_cast<int64_t>(size) - position);
    }
    memcpy(data + position, from, static_cast<size_t>(n));
    position = static_cast<int32_t>(position + n);
    NoteWritten(position);
    return static_cast<int32_t>(n);
}

int32_t IBuffer::ReadBytes(void* destination, int32_t elementSize, int32_t count) {
    const int64_t want = static_cast<int64_t>(elementSize) * count;
    if (!destination || elementSize <= 0 || count <= 0 || size <= 0) return 0;
    int64_t n = want;
    auto* to = static_cast<uint8_t*>(destination);
    if (type == buffer_wrap) {
        position = static_cast<int32_t>(Mod(position, size));
        if (position + n > size) {
            int64_t done = 0;
            while (done < n) {
                const int64_t chunk = Min64(n - done, static_cast<int64_t>(size) - position);
                memcpy(to + done, data + position, static_cast<size_t>(chunk));
                done += chunk;
                position = static_cast<int32_t>((position + chunk) % size);
            }
            return static_cast<int32_t>(n);
        }
    } else {
        if (position < 0) position = 0;
        if (position >= size) return 0;
        n = Min64(n, static_cast<int64_t>(size) - position);
    }
    memcpy(to, data + position, static_cast<size_t>(n));
    position = static_cast<int32_t>(position + n);
    return static_cast<int32_t>(n);
}

int32_t IBuffer::WriteString(const char* text) {
    static const char kNullText[2] = {4, 0};
    ScriptValue_SetString(&scratch, text ? text : kNullText);
    const int32_t result = Write(buffer_string, &scratch);
    ScriptValue_Release(&scratch);
    return result;
}

char* IBuffer::ReadString() {
    char* copy = nullptr;
    if (Read(buffer_string, &scratch) == 0 && scratch.Is(ValueKind::String)) {
        const char* text = ScriptValue_GetText(&scratch);
        const size_t length = text ? strlen(text) : 0;
        copy = static_cast<char*>(MemoryManager::Alloc(length + 1, kSourceFile, __LINE__, false));
        if (length) memcpy(copy, text, length);
        copy[length] = 0;
    }
    ScriptValue_Release(&scratch);
    return copy;
}

// ---- Buffer_Fast ----

int32_t Buffer_Fast::Write(int32_t dataType, ScriptValue* value) {
    if (dataType != buffer_u8) return -4;
    if (position < 0 || position >= size) return -2;
    data[position++] = static_cast<uint8_t>(ToI32(value));
    return 0;
}

int32_t Buffer_Fast::Read(int32_t dataType, ScriptValue* value) {
    SetOut(value, 0.0);
    if (dataType != buffer_u8) return -4;
    if (position < 0 || position >= size) return -2;
    value->real = data[position++];
    return 0;
}

void Buffer_Fast::Peek(int32_t offset, int32_t dataType, ScriptValue* value) {
    SetOut(value, 0.0);
    if (dataType == buffer_u8 && offset >= 0 && offset < size) value->real = data[offset];
}

void Buffer_Fast::Poke(int32_t offset, int32_t dataType, ScriptValue* value) {
    if (dataType == buffer_u8 && offset >= 0 && offset < size) data[offset] = static_cast<uint8_t>(ToI32(value));
}

// ---- Copies between buffer memory and plain memory ----

namespace {
// The shared clamp of both copies. False: nothing to copy (-1).
struct CopyPlan {
    int64_t sourceOffset, count, destOffset;
    bool sourceWraps, destWraps;
};

bool PlanSource(CopyPlan* plan, int32_t sourceSize) {
    if (plan->count < 0) plan->count = sourceSize;
    if (plan->sourceWraps) {
        plan->sourceOffset = Mod(plan->sourceOffset, sourceSize);
        plan->count = Min64(plan->count, sourceSize);  // once round at most
        if (plan->sourceOffset + plan->count <= sourceSize) plan->sourceWraps = false;
    } else {
        if (plan->sourceOffset < 0) plan->sourceOffset = 0;
        if (plan->sourceOffset >= sourceSize) plan->sourceOffset = sourceSize - 1;
        plan->count = Min64(plan->count, sourceSize - plan->sourceOffset);
    }
    return true;
}

bool PlanFixedDestination(CopyPlan* plan, int64_t destSize) {
    if (destSize <= 0) return false;
    if (plan->destWraps) {
        plan->destOffset = Mod(plan->destOffset, destSize);
        if (plan->destOffset + plan->count <= destSize) plan->destWraps = false;
    } else {
        if (plan->destOffset < 0) plan->destOffset = 0;
        if (plan->destOffset >= destSize) return false;
        plan->count = Min64(plan->count, destSize - plan->destOffset);
    }
    return true;
}

// Copies in one piece or in chunks that continue at byte 0 of either side; `written` sees each
// chunk's end in the destination. Answers the final destination offset.
template <typename Written>
int32_t RunCopy(const CopyPlan& plan, uint8_t* dest, int64_t destSize, const uint8_t* source, int64_t sourceSize,
                Written written) {
    if (!plan.sourceWraps && !plan.destWraps) {
        if (plan.count > 0) memmove(dest + plan.destOffset, source + plan.sourceOffset, static_cast<size_t>(plan.count));
        written(plan.destOffset + plan.count);
        return static_cast<int32_t>(plan.destOffset + plan.count);
    }
    int64_t left = plan.count, d = plan.destOffset, s = plan.sourceOffset;
    while (left > 0) {
        const int64_t chunk = Min64(left, Min64(destSize - d, sourceSize - s));
        memmove(dest + d, source + s, static_cast<size_t>(chunk));
        written(d + chunk);
        left -= chunk;
        d = (d + chunk) % destSize;
        s = (s + chunk) % sourceSize;
    }
    return static_cast<int32_t>(d);
}
}  // namespace

int32_t IBuffer_CopyFromMemory(IBuffer* destination, const uint8_t* source, int32_t sourceSize, int32_t sourceOffset,
                               int32_t count, int32_t destOffset, bool grow, bool destWraps, bool sourceWraps) {
    if (!destination || !source || sourceSize <= 0) return -1;
    CopyPlan plan{sourceOffset, count, destOffset, sourceWraps, destWraps};
    PlanSource(&plan, sourceSize);
    if (grow) {
        if (plan.destOffset < 0) plan.destOffset = 0;
        if (destination->size < plan.destOffset + plan.count &&
            !destination->ResizeExact(plan.destOffset + plan.count))
            return -1;
        // Whatever the type, the bytes now fit without wrapping.
        plan.destWraps = false;
    } else if (!PlanFixedDestination(&plan, destination->size)) {
        return -1;
    }
    if (!destination->data) return -1;
    return RunCopy(plan, destination->data, destination->size, source, sourceSize,
                   [destination](int64_t end) { destination->NoteWritten(end); });
}

int32_t IBuffer_CopyToMemory(uint8_t* destination, int32_t destSize, const uint8_t* source, int32_t sourceSize,
                             int32_t sourceOffset, int32_t count, int32_t destOffset, bool destWraps,
                             bool sourceWraps) {
    if (!destination || !source || destSize <= 0 || sourceSize <= 0) return -1;
    CopyPlan plan{sourceOffset, count, destOffset, sourceWraps, destWraps};
    PlanSource(&plan, sourceSize);
    if (!PlanFixedDestination(&plan, destSize)) return -1;
    return RunCopy(plan, destination, destSize, source, sourceSize, [](int64_t) {});
}

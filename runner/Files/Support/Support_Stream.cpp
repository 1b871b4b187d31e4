#include "Files/Support/Support_Stream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr const char* kSource = "Files/Support/Support_Stream";
constexpr int64_t kMaxInt64 = std::numeric_limits<int64_t>::max();

// The permutation behind Scramble and Descramble. The data-file writer and the runtime share
// these through CStream, so script text stored by one reads back in the other.
constexpr uint32_t kScrambleStartModulus = 61;
constexpr uint32_t kScrambleStartOffset = 5;
constexpr uint32_t kScrambleStepModulus = 37;
constexpr uint32_t kScrambleStepOffset = 11;
constexpr uint32_t kScramblePairModulus = 251;  // pair origin + modulus stays below 255
constexpr uint32_t kScramblePairOrigin = 3;
constexpr int kScrambleExchanges = 777;

void BuildPermutation(int32_t seed, uint8_t permutation[256]) {
    for (int i = 0; i < 256; ++i)
        permutation[i] = static_cast<uint8_t>(i);
    const uint32_t s = static_cast<uint32_t>(seed);
    uint32_t index = s % kScrambleStartModulus + kScrambleStartOffset;
    const uint32_t step = s % kScrambleStepModulus + kScrambleStepOffset;
    for (int k = 0; k < kScrambleExchanges; ++k) {
        const uint32_t at = index % kScramblePairModulus + kScramblePairOrigin;
        std::swap(permutation[at], permutation[at + 1]);
        index += step;
    }
}

inline uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline uint64_t LoadU64(const uint8_t* p) {
    return static_cast<uint64_t>(LoadU32(p)) | static_cast<uint64_t>(LoadU32(p + 4)) << 32;
}

inline void StoreU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline void StoreU64(uint8_t* p, uint64_t v) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

inline bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

inline uint8_t HexValue(char c) {
    return static_cast<uint8_t>((c & 0x0F) + ((c & 0x40) ? 9 : 0));
}

void* ZAlloc(void*, uInt items, uInt itemSize) {
    return MemoryManager::Alloc(static_cast<size_t>(items) * itemSize, kSource, __LINE__, true);
}

void ZFree(void*, void* p) {
    MemoryManager::Free(p);
}

// Inflates `length` zlib bytes into `out`. 0 on success; a zlib error code, -3 for data that
// needs a dictionary or ends early, -1 when the output cannot grow.
int Inflate(const uint8_t* in, int64_t length, CStream* out) {
    constexpr int64_t kChunk = 16384;
    z_stream zs;
    memset(&zs, 0, sizeof zs);
    zs.zalloc = ZAlloc;
    zs.zfree = ZFree;
    int ret = inflateInit(&zs);
    if (ret != Z_OK) return ret;
    int64_t offset = 0;
    int result = Z_DATA_ERROR;
    unsigned char output[kChunk];
    while (offset < length) {
        const int64_t chunk = std::min(kChunk, length - offset);
        zs.next_in = const_cast<Bytef*>(in + offset);
        zs.avail_in = static_cast<uInt>(chunk);
        offset += chunk;
        do {
            zs.next_out = output;
            zs.avail_out = kChunk;
            ret = inflate(&zs, Z_NO_FLUSH);
            if (ret == Z_NEED_DICT) ret = Z_DATA_ERROR;
            if (ret == Z_DATA_ERROR || ret == Z_MEM_ERROR || ret == Z_STREAM_ERROR) {
                result = ret;
                goto done;
            }
            const int64_t produced = kChunk - zs.avail_out;
            if (produced > 0 && out->Write(output, produced) != produced) {
                result = -1;
                goto done;
            }
        } while (zs.avail_out == 0);
        if (ret == Z_STREAM_END) {
            result = Z_OK;
            break;
        }
    }
done:
    inflateEnd(&zs);
    return result;
}

}  // namespace

void* CStream::operator new(size_t bytes) {
    void* p = MemoryManager::Alloc(bytes, kSource, __LINE__, true);
    if (!p) throw std::bad_alloc();
    return p;
}

void CStream::operator delete(void* p) {
    MemoryManager::Free(p);
}

CStream::CStream(int64_t initialSize) {
    if (initialSize > 0) {
        buffer = static_cast<uint8_t*>(
            MemoryManager::Alloc(static_cast<size_t>(initialSize), kSource, __LINE__, false));
        if (buffer) size = initialSize;
    }
}

CStream::~CStream() {
    FreeBuffer();
}

void CStream_Delete(CStream* stream) {
    delete stream;
}

void CStream::FreeBuffer() {
    if (!borrowed && buffer) MemoryManager::Free(buffer);
    borrowed = 0;
    buffer = nullptr;
    size = 0;
    position = 0;
}

int64_t CStream::Seek(int64_t newPosition) {
    position = std::clamp<int64_t>(newPosition, 0, size);
    return position;
}

int64_t CStream::SeekFrom(int64_t offset, int origin) {
    int64_t base;
    switch (origin) {
        case 0:
            base = 0;
            break;
        case 1:
            base = position;
            break;
        case 2:
            base = size;
            break;
        default:
            return position;
    }
    // base is within 0 .. size, so only an offset past either end needs care.
    if (offset <= -base) return Seek(0);
    if (offset >= size - base) return Seek(size);
    return Seek(base + offset);
}

bool CStream::Reserve(int64_t needed) {
    if (needed <= size) return true;
    const int64_t doubled = size > kMaxInt64 / 2 ? kMaxInt64 : size * 2;
    const int64_t newSize = std::max(doubled, needed);
    if (static_cast<uint64_t>(newSize) > std::numeric_limits<size_t>::max() / 2) return false;
    uint8_t* grown;
    if (borrowed) {
        // A borrowed view is never grown in place: it turns into an owned copy.
        grown = static_cast<uint8_t*>(
            MemoryManager::Alloc(static_cast<size_t>(newSize), kSource, __LINE__, true));
        if (grown && size > 0) memcpy(grown, buffer, static_cast<size_t>(size));
    } else {
        grown = static_cast<uint8_t*>(
            MemoryManager::Realloc(buffer, static_cast<size_t>(newSize), kSource, __LINE__));
    }
    if (!grown) return false;
    buffer = grown;
    borrowed = 0;
    size = newSize;
    return true;
}

int64_t CStream::Read(void* destination, int64_t length) {
    if (!destination || position >= size) return 0;
    const int64_t count = std::min(size - position, length);
    if (count <= 0) return 0;
    memcpy(destination, buffer + position, static_cast<size_t>(count));
    position += count;
    return count;
}

int64_t CStream::Write(const void* source, int64_t length) {
    if (length <= 0 || !source) return 0;
    if (length > kMaxInt64 - position) return 0;
    // The source may lie in this stream's own bytes (a view of them): find it again after growth.
    const uint8_t* from = static_cast<const uint8_t*>(source);
    const uintptr_t at = reinterpret_cast<uintptr_t>(from);
    const uintptr_t base = reinterpret_cast<uintptr_t>(buffer);
    const bool inside = buffer && at >= base && at - base < static_cast<uint64_t>(size);
    const int64_t offset = inside ? static_cast<int64_t>(at - base) : 0;
    if (inside && length > size - offset) return 0;
    if (!Reserve(position + length)) return 0;
    if (inside) from = buffer + offset;
    memmove(buffer + position, from, static_cast<size_t>(length));
    position += length;
    return length;
}

int32_t CStream::ReadInteger() {
    if (position >= size || size - position < 4) return 0;
    const uint32_t v = LoadU32(buffer + position);
    position += 4;
    return static_cast<int32_t>(v);
}

int64_t CStream::ReadInt64() {
    if (position >= size || size - position < 8) return 0;
    const uint64_t v = LoadU64(buffer + position);
    position += 8;
    return static_cast<int64_t>(v);
}

double CStream::ReadDouble() {
    if (position >= size || size - position < 8) return 0.0;
    const uint64_t bits = LoadU64(buffer + position);
    position += 8;
    double v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

char* CStream::ReadString() {
    uint8_t lengthBytes[4] = {0, 0, 0, 0};
    Read(lengthBytes, 4);
    const int64_t declared = LoadU32(lengthBytes);
    if (declared == 0) return nullptr;
    const int64_t count = std::min(declared, size - position);
    char* text =
        static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(count) + 1, kSource, __LINE__, true));
    Read(text, count);
    return text;
}

void CStream::WriteInteger(int32_t value) {
    uint8_t bytes[4];
    StoreU32(bytes, static_cast<uint32_t>(value));
    Write(bytes, 4);
}

void CStream::WriteInt64(int64_t value) {
    uint8_t bytes[8];
    StoreU64(bytes, static_cast<uint64_t>(value));
    Write(bytes, 8);
}

void CStream::WriteDouble(double value) {
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    uint8_t bytes[8];
    StoreU64(bytes, bits);
    Write(bytes, 8);
}

int64_t CStream::WriteString(const char* text) {
    const size_t length = text ? strlen(text) : 0;
    WriteInteger(static_cast<int32_t>(static_cast<uint32_t>(length)));
    if (length == 0) return position;
    return Write(text, static_cast<int64_t>(length));
}

char* CStream::ConvertToHex() const {
    static const char kDigits[] = "0123456789ABCDEF";
    const int64_t count = std::min(position, size);
    if (count <= 0) return nullptr;
    char* text =
        static_cast<char*>(MemoryManager::Alloc(static_cast<size_t>(count) * 2 + 1, kSource, __LINE__, true));
    for (int64_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[buffer[i] >> 4];
        text[2 * i + 1] = kDigits[buffer[i] & 0x0F];
    }
    return text;
}

void CStream::ConvertFromHex(const char* text) {
    if (!text || !*text) return;
    int64_t pairs = 0;
    for (const char* p = text; p[0] && p[1]; p += 2) {
        if (IsHexDigit(p[0]) && IsHexDigit(p[1])) ++pairs;
    }
    FreeBuffer();
    if (pairs == 0) return;
    buffer =
        static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(pairs), kSource, __LINE__, false));
    if (!buffer) return;
    for (int64_t i = 0; i < pairs; ++i) {
        buffer[i] = static_cast<uint8_t>(HexValue(text[2 * i]) << 4 | HexValue(text[2 * i + 1]));
    }
    size = pairs;
}

int64_t CStream::CopyFrom(CStream* source, int64_t length, bool borrow) {
    if (!source || source == this) return 0;
    if (length == 0) {
        source->position = 0;
        const int64_t written = Write(source->buffer, source->size);
        source->position = source->size;
        return written;
    }
    const int64_t available = source->size - std::min(source->position, source->size);
    const int64_t count = std::clamp<int64_t>(length, 0, available);
    if (borrow) {
        FreeBuffer();
        if (count > 0) {
            buffer = source->buffer + source->position;
            borrowed = 1;
            size = count;
            position = count;
        }
        source->position += count;
        return count;
    }
    const int64_t written = Write(source->buffer + source->position, count);
    source->position += written;
    return written;
}

bool CStream::LoadFile(const char* name, int64_t skip) {
    const int64_t keepPosition = position;
    FreeBuffer();
    int64_t fileSize = 0;
    uint8_t* data = nullptr;
    if (LoadSave_BundleFileExists(name)) {
        data = static_cast<uint8_t*>(LoadSave_ReadBundleFile(name, &fileSize));
    } else if (LoadSave_SaveFileExists(name)) {
        data = static_cast<uint8_t*>(LoadSave_ReadSaveFile(name, &fileSize));
    }
    if (!data) return false;
    const int64_t from = std::clamp<int64_t>(skip, 0, fileSize);
    const int64_t count = fileSize - from;
    if (count > 0) {
        buffer =
            static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(count), kSource, __LINE__, false));
        if (buffer) {
            memcpy(buffer, data + from, static_cast<size_t>(count));
            size = count;
        }
    }
    MemoryManager::Free(data);
    position = std::min(keepPosition, size);
    return true;
}

CStream* CStream::ZDecompressStream() {
    int64_t compressed = ReadInteger();
    compressed = std::clamp<int64_t>(compressed, 0, size - std::min(position, size));
    CStream view;
    if (compressed > 0) {
        view.buffer = buffer + position;
        view.borrowed = 1;
        view.size = view.position = compressed;
    }
    position += compressed;
    TraceConsole->Output("ZDecompressStream %d\n", static_cast<int>(compressed));
    CStream* out = new CStream(0);
    if (Inflate(view.buffer, view.size, out) != Z_OK) {
        CStream_Delete(out);
        return nullptr;
    }
    TraceConsole->Output("Done ZDecompressStream\n");
    out->position = 0;
    return out;
}

void CStream::Permute(int32_t seed, int64_t start, int64_t length, bool inverse) {
    if (!buffer || start < 0 || start >= size) return;
    const int64_t count = length <= 0 ? size - start : std::min(length, size - start);
    uint8_t permutation[256];
    BuildPermutation(seed, permutation);
    uint8_t table[256];
    for (int i = 0; i < 256; ++i) {
        if (inverse) {
            table[permutation[i]] = static_cast<uint8_t>(i);  // a byte's position in the permutation
        } else {
            table[i] = permutation[i];
        }
    }
    for (int64_t i = 0; i < count; ++i)
        buffer[start + i] = table[buffer[start + i]];
}

void CStream::Descramble(int32_t seed, int64_t start, int64_t length) {
    Permute(seed, start, length, true);
}

void CStream::Scramble(int32_t seed, int64_t start, int64_t length) {
    Permute(seed, start, length, false);
}

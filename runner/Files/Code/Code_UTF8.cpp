#include "Files/Code/Code_UTF8.h"

#include <cstdlib>
#include <cstring>

#include "Platform/MemoryManager.h"

namespace {

// Decodes the sequence at `p` and reports how many bytes it used. A sequence cut short by the
// terminator uses only the bytes before it (the missing ones count as 0).
uint16_t DecodeAt(const unsigned char* p, int* used) {
    const unsigned lead = p[0];
    if ((lead & 0x80) == 0) {
        *used = lead ? 1 : 0;
        return static_cast<uint16_t>(lead);
    }
    if ((lead & 0x20) == 0) {
        const unsigned b2 = p[1];
        *used = b2 ? 2 : 1;
        return static_cast<uint16_t>((lead & 0x1F) * 64 + (b2 & 0x3F));
    }
    const unsigned b2 = p[1];
    const unsigned b3 = b2 ? p[2] : 0;
    *used = !b2 ? 1 : !b3 ? 2 : 3;
    return static_cast<uint16_t>((lead * 64 + (b2 & 0x3F)) * 64 + (b3 & 0x3F));
}

inline uint16_t LowerAscii(uint16_t c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<uint16_t>(c + 32) : c;
}

}  // namespace

uint16_t UTF8_Peek(const char* text) {
    int used;
    return DecodeAt(reinterpret_cast<const unsigned char*>(text), &used);
}

uint16_t UTF8_Decode(const char** cursor) {
    int used;
    const uint16_t c = DecodeAt(reinterpret_cast<const unsigned char*>(*cursor), &used);
    *cursor += used;
    return c;
}

void UTF8_Encode(char** cursor, uint32_t codePoint) {
    const uint32_t c = codePoint & 0xFFFF;
    unsigned char* p = reinterpret_cast<unsigned char*>(*cursor);
    if (c < 0x80) {
        *p++ = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
        *p++ = static_cast<unsigned char>(0xC0 + (c >> 6));
        *p++ = static_cast<unsigned char>(0x80 + (c & 0x3F));
    } else {
        *p++ = static_cast<unsigned char>(0xE0 + (c >> 12));
        *p++ = static_cast<unsigned char>(0x80 + ((c >> 6) & 0x3F));
        *p++ = static_cast<unsigned char>(0x80 + (c & 0x3F));
    }
    *cursor = reinterpret_cast<char*>(p);
}

int UTF8_EncodedLength(uint32_t codePoint) {
    const uint32_t c = codePoint & 0xFFFF;
    return c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
}

int32_t UTF8_Length(const char* text) {
    int32_t count = 0;
    while (*text) {
        UTF8_Decode(&text);
        ++count;
    }
    return count;
}

int32_t UTF8_CompareNoCase(const char* a, const char* b) {
    while (*a && *b) {
        const char* atA = a;
        const char* atB = b;
        if (LowerAscii(UTF8_Decode(&a)) != LowerAscii(UTF8_Decode(&b))) {
            a = atA;
            b = atB;
            break;
        }
    }
    return static_cast<int32_t>(UTF8_Peek(a)) - static_cast<int32_t>(UTF8_Peek(b));
}

int32_t UTF8_CompareN(const char* a, const char* b, int32_t n) {
    while (*a && *b && n > 0) {
        const char* atA = a;
        const char* atB = b;
        if (UTF8_Decode(&a) != UTF8_Decode(&b)) {
            a = atA;
            b = atB;
            break;
        }
        --n;
    }
    if (n == 0) return 0;
    return static_cast<int32_t>(UTF8_Peek(a)) - static_cast<int32_t>(UTF8_Peek(b));
}

const char* UTF8_FindSubstring(const char* text, const char* sub) {
    // Every character position in turn, stopping at the first match (no pass to count them first).
    const int32_t subLength = UTF8_Length(sub);
    while (*text) {
        if (UTF8_CompareN(text, sub, subLength) == 0) return text;
        UTF8_Decode(&text);
    }
    return nullptr;
}

char* GetEnvironmentUtf8(const char* name) {
    // Linux keeps the environment as bytes, which the runtime reads as UTF-8 as they are.
    if (!name || !*name) return nullptr;
    const char* value = getenv(name);
    if (!value) return nullptr;
    const size_t length = strlen(value);
    char* copy = static_cast<char*>(MemoryManager::Alloc(length + 1, "Files/Code/Code_UTF8", __LINE__, true));
    memcpy(copy, value, length);
    return copy;
}

// UTF-16 views, the UTF-8 reader and the text buffers of the script-object runtime.
#include "Files/ScriptObject/ScriptObject_Text.h"

#include <algorithm>
#include <cstring>

#include "Platform/MemoryManager.h"

uint32_t UTF8_NextCodePoint(UTF8Cursor* cursor) {
    const auto* p = reinterpret_cast<const unsigned char*>(cursor->current);
    const uint32_t lead = p[0];
    if (lead == 0) return 0;
    int more;
    uint32_t cp;
    if (lead < 0x80) {
        more = 0;
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        more = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        cp = lead & 0x07;
    } else {
        more = 0;  // a stray continuation byte or an invalid lead: read by its own value
        cp = lead;
    }
    int used = 1;
    for (int i = 1; i <= more; ++i, ++used) {
        if (p[i] == 0) break;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    cursor->current += used;
    return cp;
}

C_UTF16String::C_UTF16String(const char* text) {
    if (!text) return;
    UTF8Cursor c{text, text};
    int32_t count = 0;
    while (uint32_t cp = UTF8_NextCodePoint(&c))
        count += cp > 0xFFFF ? 2 : 1;
    if (count == 0) return;
    units = static_cast<char16_t*>(MM_ALLOC(sizeof(char16_t) * static_cast<size_t>(count), true));
    length = count;
    c.current = text;
    int32_t i = 0;
    while (uint32_t cp = UTF8_NextCodePoint(&c)) {
        if (cp > 0xFFFF) {
            units[i++] = static_cast<char16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            units[i++] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        } else {
            units[i++] = static_cast<char16_t>(cp);
        }
    }
}

C_UTF16String::~C_UTF16String() {
    if (units) MM_FREE(units);
}

int32_t C_UTF16String::IndexOf(const C_UTF16String& needle, int32_t start) const {
    if (needle.length == 0) return std::min(start, length);
    if (start >= length) return -1;
    if (start < 0) start = 0;
    for (int32_t p = start; p + needle.length <= length; ++p)
        if (memcmp(units + p, needle.units, sizeof(char16_t) * static_cast<size_t>(needle.length)) == 0) return p;
    return -1;
}

void UTF16_ToStringValue(const C_UTF16String* source, ScriptValue* result, int32_t start, int32_t count) {
    if (count < 0) count = 0;
    char* text = static_cast<char*>(MM_ALLOC(6 * static_cast<size_t>(count) + 1, true));
    char* out = text;
    const int32_t end = start + count;
    for (int32_t i = start; i < end; ++i) {
        uint32_t cp = source->units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < end && source->units[i + 1] >= 0xDC00 &&
            source->units[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (source->units[i + 1] - 0xDC00u);
            ++i;
        }
        if (cp < 0x80) {
            *out++ = static_cast<char>(cp);
        } else if (cp < 0x800) {
            *out++ = static_cast<char>(0xC0 | (cp >> 6));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            *out++ = static_cast<char>(0xE0 | (cp >> 12));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (cp >> 18));
            *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    ScriptValue_SetString(result, text);
    MM_FREE(text);
}

uint32_t UTF8_CodeUnitAt(const ScriptValue* value, int32_t index) {
    const char* text = ScriptValue_GetText(value);
    if (!text || index < 0) return 0;
    UTF8Cursor c{text, text};
    int32_t at = 0;
    while (uint32_t cp = UTF8_NextCodePoint(&c)) {
        if (cp > 0xFFFF) {
            if (index == at) return 0xD800 | (((cp - 0x10000) >> 10) & 0x3FF);
            if (index == at + 1) return 0xDC00 | (cp & 0x3FF);
            at += 2;
        } else {
            if (index == at) return cp;
            ++at;
        }
    }
    return 0;
}

char* TextBuilder::Reserve(int32_t n) {
    if (size - used - 1 < n) {
        int32_t grown = (size ? size : n) * 3 / 2;
        grown = std::max(grown, (n + used) * 3 / 2);
        grown = std::max(grown, used + n + 1);
        auto* block = static_cast<char*>(Code_Alloc(static_cast<size_t>(grown)));
        if (data) {
            memcpy(block, data, static_cast<size_t>(used) + 1);
            Code_Free(data);
        } else {
            block[0] = 0;
        }
        data = block;
        size = grown;
    }
    return data + used;
}

void TextBuilder::Append(const char* text) {
    if (!text) return;
    const auto n = static_cast<int32_t>(strlen(text));
    char* at = Reserve(n + 1);
    memcpy(at, text, static_cast<size_t>(n) + 1);
    used += n;
}

void TextBuilder::Clear() {
    if (data) Code_Free(data);
    data = nullptr;
    size = used = 0;
}

FixedTextBuffer::FixedTextBuffer() : data(static_cast<char*>(MM_ALLOC(kSize, true))) {}

FixedTextBuffer::~FixedTextBuffer() {
    MM_FREE(data);
}

int32_t FixedTextBuffer::Append(const char* text) {
    const auto have = static_cast<int32_t>(strlen(data));
    const auto want = static_cast<int32_t>(strlen(text ? text : ""));
    const int32_t n = std::min(want, kSize - 1 - have);
    if (n > 0) memcpy(data + have, text, static_cast<size_t>(n));
    data[have + std::max(n, 0)] = 0;
    return std::max(n, 0) + 1;
}

int32_t FixedTextBuffer::AppendChar(char c) {
    const char text[2] = {c, 0};
    Append(text);
    return 2;
}

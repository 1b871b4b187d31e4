// Text for the script-object runtime: the UTF-16 view of a UTF-8 text that the string methods
// index by code unit, the UTF-8 reader they share, and two text buffers the built-in objects
// assemble their results in.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// A cursor over a UTF-8 text: `start` the text, `current` the next byte to read.
struct UTF8Cursor {
    const char* start;
    const char* current;
};
// Reads one UTF-8 sequence (1 to 4 bytes by the lead byte, continuation bytes not checked) and
// advances; the terminating 0 gives 0 and is never passed, nor is one inside a short sequence.
uint32_t UTF8_NextCodePoint(UTF8Cursor* cursor);

// The UTF-16 copy of a UTF-8 text (code points above U+FFFF as surrogate pairs); no terminator.
class C_UTF16String : public OwnedObject {
public:
    explicit C_UTF16String(const char* text);
    ~C_UTF16String() override;
    C_UTF16String(const C_UTF16String&) = delete;
    C_UTF16String& operator=(const C_UTF16String&) = delete;

    // The first position from `start` where `needle` lies whole, or -1; an empty needle gives
    // min(start, length).
    int32_t IndexOf(const C_UTF16String& needle, int32_t start) const;

    char16_t* units = nullptr;
    int32_t length = 0;
};

// `result` becomes a string of the UTF-8 form of units [start, start + count): surrogate pairs
// join, a lone surrogate is written as its own value (released first).
void UTF16_ToStringValue(const C_UTF16String* source, ScriptValue* result, int32_t start, int32_t count);
// The index-th UTF-16 unit of the value's text; 0 beyond the end or for a value without text.
uint32_t UTF8_CodeUnitAt(const ScriptValue* value, int32_t index);

// A growable text: grows by half again so that appends stay amortised constant.
struct TextBuilder {
    char* data = nullptr;
    int32_t size = 0;  // bytes allocated
    int32_t used = 0;  // text length, without the terminating 0

    ~TextBuilder() { Clear(); }
    // Room for `n` more bytes after the text; answers where they go.
    char* Reserve(int32_t n);
    void Append(const char* text);
    void Clear();
};

// A buffer of 32,767 characters and the terminating 0; appends past the limit are cut there.
struct FixedTextBuffer {
    static constexpr int32_t kSize = 0x8000;
    FixedTextBuffer();
    ~FixedTextBuffer();
    FixedTextBuffer(const FixedTextBuffer&) = delete;
    FixedTextBuffer& operator=(const FixedTextBuffer&) = delete;
    // Bytes appended including the terminating 0.
    int32_t Append(const char* text);
    int32_t AppendChar(char c);

    char* data;
};

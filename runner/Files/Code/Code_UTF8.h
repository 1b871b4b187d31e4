// UTF-8 text routines. Runtime texts are UTF-8 and are stepped through by 16-bit code point: a
// sequence's length comes from its lead byte alone (1 to 3 bytes; continuation bytes are not
// checked), so a 4-byte sequence reads as a 3-byte one followed by one more character.
// All routines work in place on NUL-terminated texts and never read past the terminator.
#pragma once

#include <cstdint>

// The code point at `text` (0 at the end of the text); the text is not moved.
uint16_t UTF8_Peek(const char* text);
// The code point at *cursor; advances the cursor past its sequence (never past the NUL).
uint16_t UTF8_Decode(const char** cursor);
// Writes the low 16 bits of `codePoint` as 1 to 3 bytes at *cursor and advances the cursor.
void UTF8_Encode(char** cursor, uint32_t codePoint);
// 1, 2 or 3: the number of bytes UTF8_Encode writes for the code point.
int UTF8_EncodedLength(uint32_t codePoint);
// The number of code points before the NUL.
int32_t UTF8_Length(const char* text);
// 0 when the texts are equal with A-Z read as a-z; else the difference of the (unlowered) code
// points where they first differ, 0 standing for a text's end.
int32_t UTF8_CompareNoCase(const char* a, const char* b);
// 0 when the first `n` code points are equal (always for n = 0); else the difference of the code
// points where they first differ.
int32_t UTF8_CompareN(const char* a, const char* b, int32_t n);
// The first position in `text` where `sub` starts, or null. An empty `sub` matches at the start
// of a non-empty text; an empty text matches nothing.
const char* UTF8_FindSubstring(const char* text, const char* sub);
inline char* UTF8_FindSubstring(char* text, const char* sub) {
    return const_cast<char*>(UTF8_FindSubstring(static_cast<const char*>(text), sub));
}
// The environment variable's value as a new zero-terminated memory-manager block (the caller
// frees it with MM_FREE), or null when it is not set.
char* GetEnvironmentUtf8(const char* name);

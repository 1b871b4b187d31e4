// The containers' text form: a little-endian byte stream of a header word, the counts and the
// values, spelled as upper-case hexadecimal. Writers produce the current version; readers also take
// the previous version and the legacy value layout.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class CStream;

enum class DsReadMode : int32_t {
    Current = 0,
    Legacy = 1,
    Previous = 2,
};

// Appends one value in the current encoding.
void DsValue_Write(CStream* stream, const ScriptValue* value);
// Releases the slot and reads one value into it.
void DsValue_Read(ScriptValue* value, CStream* stream, DsReadMode mode);

// The bytes written so far as a new memory-manager text (the caller frees it); never null.
char* DsStream_ToText(const CStream* stream);
// A stream holding the bytes that the hexadecimal text spells, positioned at 0.
CStream* DsStream_FromText(const char* text);
// Reads a count and checks it against what the stream can still hold (each counted item takes at
// least `minBytes` bytes). False for a negative count or one the text cannot hold.
bool DsStream_ReadCount(CStream* stream, int32_t minBytes, int32_t* count);

// The colon form of old map texts: one hex-spelled string or number, ending at ':' or ',' or the
// end of the text; the cursor is left on the terminator.
char* DsLegacyMap_ReadHexText(const char** cursor);
double DsLegacyMap_ReadHexReal(const char** cursor);

// Decodes a container text and reads its header word: a stream positioned after the header, with
// the read mode for its values (legacy when asked for, previous for the previous header), or null
// when the header is neither `current` nor `previous`. The caller deletes the stream.
CStream* DsStream_OpenForm(const char* text, int32_t current, int32_t previous, bool legacy,
                           DsReadMode* mode);
// The bytes a stream still holds after its position.
int64_t DsStream_BytesLeft(const CStream* stream);

// Published hashes and codes the runtime computes itself: CRC-32, MurmurHash3, MD5, SHA-1, Base64;
// and ShowMessage, the message box of fatal start-up and validation messages.
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 table is computed at compile time; this is kept for the start sequence, which calls
// it before any hashing. The CRC functions may be used from any thread at any time.
void CRC32_BuildTable();
// The reflected CRC-32 (polynomial 0xEDB88320) register started at 0xFFFFFFFF, without the final
// inversion: the complement of the published CRC-32. A null text gives 0xFFFFFFFF.
uint32_t CRC32_String(const char* text);
uint32_t CRC32_Buffer(const void* data, size_t length);

// MurmurHash3 x86 32-bit. The string form hashes the bytes before the NUL with seed 0.
uint32_t MurmurHash3_32(const void* data, size_t length, uint32_t seed);
uint32_t MurmurHash3_String(const char* text);

// MD5 (RFC 1321). After MD5_Final, `digest` holds the 16 digest bytes.
struct MD5Context {
    uint32_t bits[2];  // message length in bits, low word first
    uint32_t state[4];
    uint8_t in[64];
    uint8_t digest[16];
};
void MD5_Init(MD5Context* context);
void MD5_Update(MD5Context* context, const void* data, size_t length);
void MD5_Final(MD5Context* context);

// SHA-1 (RFC 3174). Input after the result has been computed, or beyond 2^64 - 1 bits, marks the
// context corrupted and is ignored. SHA1_Result pads and finishes once and returns false for a
// corrupted context; the digest is the five intermediate words, most significant byte first.
struct SHA1Context {
    uint32_t intermediate[5];
    uint32_t lengthLow;  // message length in bits
    uint32_t lengthHigh;
    int blockIndex;
    uint8_t block[64];
    bool computed;
    bool corrupted;
};
void SHA1_Reset(SHA1Context* context);
void SHA1_Input(SHA1Context* context, const void* data, size_t length);
bool SHA1_Result(SHA1Context* context);
// The 20 digest bytes of a computed context.
void SHA1_GetDigest(const SHA1Context* context, uint8_t out[20]);

// Standard-alphabet Base64 with "=" padding and a NUL. `output` holds at least
// 4 * ceil(length / 3) + 1 bytes.
void Base64_Encode(const void* data, size_t length, char* output);
// Decodes up to the first "=", the first character outside the alphabet, or the end of the text.
// Everything written, the optional NUL included, fits in outputSize - 1 bytes; the NUL is left out
// when it does not fit.
void Base64_Decode(const char* text, size_t outputSize, void* output, bool terminate);

// The low 32 bits of a 64-bit file position.
int32_t FilePosToInt(int64_t position);

// Shows a fatal or validation message to the user. Until the dialog layer installs its handler the
// text goes to stderr. A null handler restores that default.
void ShowMessage(const char* text);
void ShowMessage_SetHandler(void (*handler)(const char* text));

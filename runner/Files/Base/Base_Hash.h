// Published hashes and codes the runtime computes itself: CRC-32, MurmurHash3, MD5, SHA-1, Base64.
#pragma once

#include <cstddef>
#include <cstdint>

void CRC32_BuildTable();
// The CRC-32 register started at 0xFFFFFFFF, without the final inversion.
uint32_t CRC32_String(const char* text);
uint32_t CRC32_Buffer(const void* data, size_t length);

uint32_t MurmurHash3_32(const void* data, size_t length, uint32_t seed);
uint32_t MurmurHash3_String(const char* text);

// DDS files and their DXT1, DXT3 and DXT5 blocks: reading the header, decoding blocks into 32-bit
// pixels (0xAARRGGBB words), and encoding 32-bit pixels as DXT5 (for the runtime's own images).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Block kinds: 1 DXT1 (8 bytes, one-bit alpha), 3 DXT2/DXT3 (explicit 4-bit alpha), 5 DXT4/DXT5
// (interpolated alpha). 0 for any other device format.
int DXT_KindOfFormat(uint32_t format);
int32_t DXT_BlockBytes(int kind);

// Decodes the 4 x 4 block at `block` into out[0..15] (rows top to bottom).
void DXT_DecodeBlock(int kind, const uint8_t* block, uint32_t out[16]);
// Decodes the w x h pixels starting at block (bx, by) of a level whose block rows are `pitch`
// bytes apart; `out` gets w x h words.
void DXT_DecodeRegion(int kind, const uint8_t* blocks, int32_t pitch, int32_t bx, int32_t by, int32_t w,
                      int32_t h, uint32_t* out);
// Encodes w x h pixels (sides multiples of 4) as DXT5 blocks, row of blocks after row of blocks.
std::vector<uint8_t> DXT5_Encode(const uint32_t* pixels, int32_t w, int32_t h);

struct DDSInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLevels = 1;
    uint32_t format = 0;    // device format: a DXTn code or A8R8G8B8 / X8R8G8B8
    size_t dataOffset = 0;  // first byte of level 0 (128)
};
// Reads a DDS header; false for data that is not a DDS file this reader knows (DXT1/3/5, 32-bit
// RGB) or whose level 0 does not fit in `size`.
bool DDS_ReadInfo(const uint8_t* data, size_t size, DDSInfo* out);
// Level 0 of a DDS file as width x height words; empty on failure.
std::vector<uint32_t> DDS_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
// A DXT5 DDS file (one level) of the pixels; sides multiples of 4.
std::vector<uint8_t> DDS_EncodeDXT5(const uint32_t* pixels, int32_t w, int32_t h);

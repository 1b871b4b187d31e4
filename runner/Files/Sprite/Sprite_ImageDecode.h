// Decoding JPEG (libjpeg) and GIF (giflib) images held in memory into 32-bit pixels, and the
// recognition of image data by its first bytes.
//
// Both decoders answer a new memory-manager block of width × height words 0xAARRGGBB (the caller
// frees it) or null when the data does not decode. The data is outside input: sizes it declares
// are checked before anything is allocated (IMAGE_MAX_SIDE a side, IMAGE_MAX_PIXELS in all), and a
// cut or corrupt stream gives null, never a read beyond the data.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t IMAGE_MAX_SIDE = 16384;
constexpr uint64_t IMAGE_MAX_PIXELS = 64ull << 20;

// Opaque pixels (alpha 255).
uint32_t* JPEG_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height);
// The first image of the stream at its own size; the transparent colour index of its graphic
// control block gets alpha 0, every other pixel alpha 255.
uint32_t* GIF_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

// By the first bytes: FF D8 FF, then "GIF8", then 89 "PNG".
bool Image_IsJPEG(const uint8_t* data, size_t size);
bool Image_IsGIF(const uint8_t* data, size_t size);
bool Image_IsPNG(const uint8_t* data, size_t size);

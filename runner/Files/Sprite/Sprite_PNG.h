// Reading PNG images held in memory (files read whole, downloads, texture pages, atlases) into
// 32-bit pixels through libpng.
//
// Output: one block of width × height words 0xAARRGGBB (bytes blue, green, red, alpha), rows top
// to bottom. Every image comes out as 8-bit RGBA: grey becomes grey in all three colour channels,
// palettes are expanded (their transparency chunk gives the alpha), 16-bit channels are reduced to
// 8 bits, grey below 8 bits is widened; images without alpha are opaque.
//
// One reader is open at a time (main thread only): decode, copy or upload the pixels, then
// ReadPNG_Free before the next image. ReadPNG while an image is open returns the open image and
// ignores the new data. The data is outside input: reads stop at its size, and images wider or
// taller than PNG_MAX_SIDE, or holding more than PNG_MAX_PIXELS pixels, are refused before their
// pixels are allocated.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int32_t PNG_MAX_SIDE = 16384;
constexpr uint64_t PNG_MAX_PIXELS = 64ull << 20;

// Decodes the image; the pixels stay valid until ReadPNG_Free. On failure: null, both outputs -1,
// and "ReadPNG :: a PNG error occured" on the trace console (after "Not a PNG" when the signature
// is wrong). With `useTextureScale` the image is shrunk by half while the global texture scale
// (GR_Texture_GetGlobalScale, texture_global_scale) allows.
uint32_t* ReadPNG(const uint8_t* data, size_t size, int32_t* width, int32_t* height, bool useTextureScale);
// Reads the header only (the size divided by the scale) and closes the reader; false with both
// outputs -1 on failure.
bool ReadPNG_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height, bool useTextureScale);
// Closes the open reader and frees its pixels; nothing without one.
void ReadPNG_Free();

// Decodes into a new memory-manager block that the caller frees (the image decoders' form);
// null when the data does not decode. The shared reader is used and closed again.
uint32_t* PNG_DecodeCopy(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

// Shrinks an image of W × H words into w × h words (each output pixel the truncated mean of the
// 2 × 2 source block at its 16.16 fixed-point source position, clamped to the image). Output rows
// are written in order, so `out` may be `in`.
void Bitmap_ShrinkBox(int32_t w, int32_t h, uint32_t* out, int32_t W, int32_t H, const uint32_t* in);

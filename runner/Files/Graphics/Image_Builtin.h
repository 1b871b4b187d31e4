// The runtime's own images, independent of the game data: 15 particle shapes and a spare image
// (64 x 64 DXT5 DDS files), the debug overlay's font (a 256 x 128 DXT5 DDS file) and a 1024 x 1024
// palette PNG. They live in one table: u32 count, then per image u32 size and u32 offset from the
// table's first byte, then the files.
#pragma once

#include <cstddef>
#include <cstdint>

struct CTexture;

constexpr int32_t BUILTIN_IMAGE_COUNT = 17;
constexpr int32_t BUILTIN_IMAGE_OVERLAY_FONT = 15;

// The overlay font's glyph table: {u, v, width, height} in texture pixels, a byte each, for the
// codes 32 to 136 (105 records); the built-in default font uses it too.
constexpr int32_t BUILTIN_GLYPH_FIRST = 32;
constexpr int32_t BUILTIN_GLYPH_LAST = 136;
const uint8_t* BuiltinImages_OverlayGlyphs();

// The runtime's table (made on first use, kept for the run).
const uint8_t* BuiltinImages_Table(size_t* size);
// Remembers the table that BuiltinImages_CreateTexture reads (called first at start-up).
void BuiltinImages_Register(const uint8_t* table);
// A new device texture record of image n, made from the image file; for n at or past the count
// the file is empty, and the result is what the texture layer gives for that.
CTexture* BuiltinImages_CreateTexture(int32_t n);

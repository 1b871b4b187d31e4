// Writing 32-bit images as PNG files into the save area.
#pragma once

#include <cstdint>
#include <vector>

// Rows of 4-byte pixels in the order red, green, blue, alpha, `width` pixels a row. The name is a
// save-area name (its folders are made). False, with a line on the trace console, on failure.
bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height);

// The same image encoded in memory (the PNG file's bytes); empty on failure.
std::vector<uint8_t> encode_png(const uint8_t* pixels, int32_t width, int32_t height);

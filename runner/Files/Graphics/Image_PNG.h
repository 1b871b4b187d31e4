// Writing 32-bit images as PNG files into the save area.
#pragma once

#include <cstdint>

// Rows of 4-byte pixels in the order red, green, blue, alpha, `width` pixels a row. The name is a
// save-area name (its folders are made). False, with a line on the trace console, on failure.
bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height);

// Image files held in memory, as the device texture layer reads them: PNG, JPEG, GIF, DDS and
// BMP, recognised by their first bytes and decoded into 32-bit pixels (0xAARRGGBB words, rows top
// to bottom). The data is outside input: every size is checked against the data first.
#pragma once

#include <cstddef>
#include <cstdint>

enum : int32_t {
    IMAGE_FILE_NONE = 0,
    IMAGE_FILE_PNG = 1,
    IMAGE_FILE_JPEG = 2,
    IMAGE_FILE_GIF = 3,
    IMAGE_FILE_DDS = 4,
    IMAGE_FILE_BMP = 5,
};

int32_t Image_FileKind(const uint8_t* data, size_t size);
// The image's size from its header (JPEG and BMP are decoded to learn it); false when the data is
// no image this layer reads.
bool Image_ReadSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height, int32_t* kind);
// A new memory-manager block of width x height words (the caller frees it), or null.
uint32_t* Image_DecodeFile(const uint8_t* data, size_t size, int32_t* width, int32_t* height);

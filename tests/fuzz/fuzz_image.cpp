// Image files in memory: PNG, JPEG, GIF, DDS and BMP, recognised by their first bytes.
#include "Files/Graphics/Image_Decode.h"
#include "Platform/MemoryManager.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(image) {
    // The decoders keep no state between files.
    int32_t width = 0, height = 0, kind = 0;
    if (uint32_t* pixels = Image_DecodeFile(data, size, &width, &height)) {
        if (width <= 0 || height <= 0) __builtin_trap();
        // Every pixel the size promises is there (the sanitizer checks the reads).
        volatile uint32_t last = pixels[static_cast<size_t>(width) * static_cast<size_t>(height) - 1];
        (void)last;
        MM_FREE(pixels);
    }
    if (Image_ReadSize(data, size, &width, &height, &kind) && (width <= 0 || height <= 0)) __builtin_trap();
    return 0;
}

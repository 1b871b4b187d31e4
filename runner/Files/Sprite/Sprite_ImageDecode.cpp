#include "Files/Sprite/Sprite_ImageDecode.h"

// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on
#include <gif_lib.h>

#include <csetjmp>
#include <cstring>

#include "Platform/MemoryManager.h"

namespace {

bool SizeAllowed(uint64_t w, uint64_t h) {
    return w >= 1 && h >= 1 && w <= IMAGE_MAX_SIDE && h <= IMAGE_MAX_SIDE && w * h <= IMAGE_MAX_PIXELS;
}

// ---- JPEG ----

struct JpegError {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

void JpegErrorExit(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    longjmp(error->jump, 1);
}

void JpegSilence(j_common_ptr) {}

// Plain data only between setjmp and the last libjpeg call: the long jump skips no destructor.
bool JpegDecodeInto(jpeg_decompress_struct* info, JpegError* error, const uint8_t* data, size_t size,
                    uint32_t** out, int32_t* width, int32_t* height) {
    info->err = jpeg_std_error(&error->manager);
    error->manager.error_exit = JpegErrorExit;
    error->manager.output_message = JpegSilence;
    if (setjmp(error->jump)) return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    if (!SizeAllowed(info->image_width, info->image_height)) return false;
    info->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(info);
    if (info->output_components != 4 || !SizeAllowed(info->output_width, info->output_height)) return false;
    int32_t w = static_cast<int32_t>(info->output_width), h = static_cast<int32_t>(info->output_height);
    *out = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(w) * h * 4, true));
    while (info->output_scanline < info->output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(*out + static_cast<size_t>(info->output_scanline) * w);
        if (jpeg_read_scanlines(info, &row, 1) != 1) return false;
    }
    jpeg_finish_decompress(info);
    *width = w;
    *height = h;
    return true;
}

// ---- GIF ----

struct GifSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

int GifRead(GifFileType* gif, GifByteType* out, int count) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    if (count < 0) return 0;
    size_t n = static_cast<size_t>(count);
    if (n > source->size - source->position) n = source->size - source->position;
    memcpy(out, source->data + source->position, n);
    source->position += n;
    return static_cast<int>(n);
}

// Reads records up to the first image; its colour indices into *indices (a new block) and the
// transparent index (-1 none).
bool GifReadFirstImage(GifFileType* gif, uint8_t** indices, int32_t* transparent) {
    *transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                *transparent = (block[1] & 1) ? block[4] : -1;
            while (block) {
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
            }
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        int w = gif->Image.Width, h = gif->Image.Height;
        if (w < 1 || h < 1 || !SizeAllowed(static_cast<uint64_t>(w), static_cast<uint64_t>(h))) return false;
        *indices = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(w) * h, true));
        if (gif->Image.Interlace) {
            static const int kStart[4] = {0, 4, 2, 1};
            static const int kStep[4] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < h; y += kStep[pass])
                    if (DGifGetLine(gif, *indices + static_cast<size_t>(y) * w, w) != GIF_OK) return false;
        } else {
            for (int y = 0; y < h; ++y)
                if (DGifGetLine(gif, *indices + static_cast<size_t>(y) * w, w) != GIF_OK) return false;
        }
        return true;
    }
}

}  // namespace

uint32_t* JPEG_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    if (!data || size < 3) return nullptr;
    jpeg_decompress_struct info;
    JpegError error;
    memset(&info, 0, sizeof info);
    uint32_t* pixels = nullptr;
    bool ok = JpegDecodeInto(&info, &error, data, size, &pixels, width, height);
    jpeg_destroy_decompress(&info);
    if (!ok) {
        MM_FREE(pixels);
        return nullptr;
    }
    return pixels;
}

uint32_t* GIF_Decode(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    if (!data || size < 6) return nullptr;
    GifSource source{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, GifRead, &error);
    if (!gif) return nullptr;
    uint8_t* indices = nullptr;
    int32_t transparent = -1;
    uint32_t* pixels = nullptr;
    if (GifReadFirstImage(gif, &indices, &transparent)) {
        const ColorMapObject* map = gif->Image.ColorMap ? gif->Image.ColorMap : gif->SColorMap;
        if (map && map->Colors && map->ColorCount > 0) {
            int32_t w = gif->Image.Width, h = gif->Image.Height;
            pixels = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(w) * h * 4, true));
            for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
                int index = indices[i];
                // An index the colour map does not hold stays transparent black.
                if (index == transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                pixels[i] = 0xFF000000u | (static_cast<uint32_t>(c.Red) << 16) |
                            (static_cast<uint32_t>(c.Green) << 8) | c.Blue;
            }
            *width = w;
            *height = h;
        }
    }
    MM_FREE(indices);
    DGifCloseFile(gif, &error);
    return pixels;
}

bool Image_IsJPEG(const uint8_t* data, size_t size) {
    return data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool Image_IsGIF(const uint8_t* data, size_t size) {
    return data && size >= 4 && memcmp(data, "GIF8", 4) == 0;
}

bool Image_IsPNG(const uint8_t* data, size_t size) {
    return data && size >= 4 && data[0] == 0x89 && memcmp(data + 1, "PNG", 3) == 0;
}

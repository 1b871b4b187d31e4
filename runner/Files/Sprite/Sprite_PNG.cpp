#include "Files/Sprite/Sprite_PNG.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Platform/MemoryManager.h"

namespace {

// The one open reader.
struct PngReader {
    bool failed = false;
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
    int32_t width = 0;
    int32_t height = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    uint8_t* pixels = nullptr;  // memory manager, owned
    png_bytep* rows = nullptr;  // memory manager, owned
};

PngReader* g_reader = nullptr;

int32_t TextureScale(bool use) {
    if (!use) return 1;
    int32_t scale = GR_Texture_GetGlobalScale();
    return scale < 1 ? 1 : scale;
}

// libpng's memory reader: copies from the current position; a request past the end of the data
// is a libpng error, never a read beyond the block.
void ReadCallback(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<PngReader*>(png_get_io_ptr(png));
    if (count > reader->size - reader->position) png_error(png, "read past the end of the data");
    memcpy(out, reader->data + reader->position, count);
    reader->position += count;
}

// libpng's messages stay quiet: a failure is reported once, by the reader's own text.
void ErrorCallback(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}
void WarningCallback(png_structp, png_const_charp) {}

void DestroyStructs(PngReader* reader) {
    if (reader->png) png_destroy_read_struct(&reader->png, &reader->info, &reader->endInfo);
    reader->png = nullptr;
    reader->info = nullptr;
    reader->endInfo = nullptr;
}

void DeleteReader(PngReader* reader) {
    DestroyStructs(reader);
    MM_FREE(reader->pixels);
    MM_FREE(reader->rows);
    delete reader;
}

// Everything between setjmp and the last libpng call lives in this function and keeps only plain
// data, so a libpng error's long jump back skips no destructor.
bool ReadHeaderAndDecode(PngReader* reader, bool decode) {
    if (reader->size < 8 || png_sig_cmp(reader->data, 0, 8) != 0) {
        TraceConsole->Output("Not a PNG");
        return false;
    }
    reader->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ErrorCallback, WarningCallback);
    if (!reader->png) return false;
    reader->info = png_create_info_struct(reader->png);
    reader->endInfo = png_create_info_struct(reader->png);
    if (!reader->info || !reader->endInfo) return false;
    if (setjmp(png_jmpbuf(reader->png))) return false;

    png_set_user_limits(reader->png, PNG_MAX_SIDE, PNG_MAX_SIDE);
    reader->position = 8;
    png_set_read_fn(reader->png, reader, ReadCallback);
    png_set_sig_bytes(reader->png, 8);
    png_read_info(reader->png, reader->info);

    int bitDepth = png_get_bit_depth(reader->png, reader->info);
    int colourType = png_get_color_type(reader->png, reader->info);
    bool paletteAlpha = false;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_bytep alpha = nullptr;
        int count = 0;
        png_color_16p colour = nullptr;
        if (png_get_tRNS(reader->png, reader->info, &alpha, &count, &colour) != 0 && count > 0)
            paletteAlpha = true;
    }
    // Every image becomes 8 bits a channel.
    if (bitDepth == 16) png_set_strip_16(reader->png);
    if ((colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(reader->png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(reader->png);
    // The added alpha is opaque at the output depth (8 bits).
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_RGB ||
        (colourType == PNG_COLOR_TYPE_PALETTE && !paletteAlpha))
        png_set_add_alpha(reader->png, 0xFF, PNG_FILLER_AFTER);

    png_uint_32 w = 0, h = 0;
    png_get_IHDR(reader->png, reader->info, &w, &h, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    reader->width = static_cast<int32_t>(w);
    reader->height = static_cast<int32_t>(h);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(reader->png);
    if (colourType == PNG_COLOR_TYPE_RGB || colourType == PNG_COLOR_TYPE_PALETTE ||
        colourType == PNG_COLOR_TYPE_RGB_ALPHA)
        png_set_bgr(reader->png);
    png_set_interlace_handling(reader->png);
    png_read_update_info(reader->png, reader->info);
    if (!decode) return true;

    size_t rowBytes = png_get_rowbytes(reader->png, reader->info);
    // Callers read 4 bytes a pixel; anything else is an image these transforms did not reach.
    if (rowBytes != static_cast<size_t>(w) * 4) png_error(reader->png, "unexpected row size");
    if (static_cast<uint64_t>(w) * h > PNG_MAX_PIXELS) png_error(reader->png, "image too large");
    if (!reader->pixels) reader->pixels = static_cast<uint8_t*>(MM_ALLOC(rowBytes * h, false));
    reader->rows = static_cast<png_bytep*>(MM_ALLOC(sizeof(png_bytep) * h, false));
    if (!reader->pixels || !reader->rows) return false;
    for (png_uint_32 y = 0; y < h; ++y)
        reader->rows[y] = reader->pixels + rowBytes * y;
    png_read_image(reader->png, reader->rows);
    return true;
}

// Opens a reader over the data; null (after the message) when the header or the decode fails.
PngReader* OpenReader(const uint8_t* data, size_t size, bool decode) {
    auto* reader = new PngReader();
    reader->data = data;
    reader->size = data ? size : 0;
    if (!ReadHeaderAndDecode(reader, decode)) {
        reader->failed = true;
        TraceConsole->Output("ReadPNG :: a PNG error occured");
        DeleteReader(reader);
        return nullptr;
    }
    return reader;
}

}  // namespace

uint32_t* ReadPNG(const uint8_t* data, size_t size, int32_t* width, int32_t* height, bool useTextureScale) {
    int32_t scale = TextureScale(useTextureScale);
    if (!g_reader) {
        g_reader = OpenReader(data, size, true);
        if (!g_reader) {
            *width = -1;
            *height = -1;
            return nullptr;
        }
        auto* pixels = reinterpret_cast<uint32_t*>(g_reader->pixels);
        while (scale >= 2 && g_reader->width >= 2 && g_reader->height >= 2) {
            int32_t w = g_reader->width / 2, h = g_reader->height / 2;
            Bitmap_ShrinkBox(w, h, pixels, g_reader->width, g_reader->height, pixels);
            g_reader->width = w;
            g_reader->height = h;
            scale /= 2;
        }
    }
    *width = g_reader->width;
    *height = g_reader->height;
    return reinterpret_cast<uint32_t*>(g_reader->pixels);
}

bool ReadPNG_GetSize(const uint8_t* data, size_t size, int32_t* width, int32_t* height,
                     bool useTextureScale) {
    int32_t scale = TextureScale(useTextureScale);
    if (!g_reader) {
        g_reader = OpenReader(data, size, false);
        if (!g_reader) {
            *width = -1;
            *height = -1;
            return false;
        }
    }
    *width = g_reader->width / scale;
    *height = g_reader->height / scale;
    ReadPNG_Free();
    return true;
}

void ReadPNG_Free() {
    if (!g_reader) return;
    DeleteReader(g_reader);
    g_reader = nullptr;
}

uint32_t* PNG_DecodeCopy(const uint8_t* data, size_t size, int32_t* width, int32_t* height) {
    ReadPNG_Free();
    uint32_t* pixels = ReadPNG(data, size, width, height, false);
    uint32_t* copy = nullptr;
    if (pixels) {
        size_t bytes = static_cast<size_t>(*width) * static_cast<size_t>(*height) * 4;
        copy = static_cast<uint32_t*>(MM_ALLOC(bytes ? bytes : 4, false));
        memcpy(copy, pixels, bytes);
    }
    ReadPNG_Free();
    return copy;
}

void Bitmap_ShrinkBox(int32_t w, int32_t h, uint32_t* out, int32_t W, int32_t H, const uint32_t* in) {
    if (w < 1 || h < 1 || W < 1 || H < 1) return;
    int64_t stepX = static_cast<int64_t>(W) * 65536 / w;
    int64_t stepY = static_cast<int64_t>(H) * 65536 / h;
    for (int32_t i = 0; i < h; ++i) {
        int32_t sy = static_cast<int32_t>((i * stepY) >> 16);
        int32_t sy1 = sy + 1 < H ? sy + 1 : H - 1;
        for (int32_t j = 0; j < w; ++j) {
            int32_t sx = static_cast<int32_t>((j * stepX) >> 16);
            int32_t sx1 = sx + 1 < W ? sx + 1 : W - 1;
            uint32_t p[4] = {in[sy * W + sx], in[sy * W + sx1], in[sy1 * W + sx], in[sy1 * W + sx1]};
            uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t sum = 0;
                for (uint32_t v : p)
                    sum += (v >> shift) & 0xFF;
                result |= ((sum >> 2) & 0xFF) << shift;
            }
            out[i * w + j] = result;
        }
    }
}

#include "Files/Graphics/Image_PNG.h"

#include <png.h>

#include <csetjmp>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_LoadSave.h"

namespace {

void WriteToMemory(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

void Log(const char* text) {
    if (TraceConsole) TraceConsole->Output("%s", text);
}

// The libpng stages; each failure logs its line and ends the write.
bool WriteStages(std::vector<uint8_t>* file, const uint8_t* pixels, int32_t width, int32_t height,
                 png_bytep* rows) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) {
        Log("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info) {
        Log("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const char* volatile stage = "[write_png_file] Error during init_io\n";
    bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_write_fn(png, file, WriteToMemory, FlushNothing);
        stage = "[write_png_file] Error during writing header\n";
        png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        stage = "[write_png_file] Error during writing bytes";
        for (int32_t y = 0; y < height; ++y)
            rows[y] = const_cast<png_bytep>(pixels + static_cast<size_t>(y) * width * 4);
        png_write_image(png, rows);
        stage = "[write_png_file] Error during end of write";
        png_write_end(png, nullptr);
        ok = true;
    } else {
        Log(stage);
    }
    png_destroy_write_struct(&png, &info);
    return ok;
}

}  // namespace

bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height) {
    if (!name || !pixels || width <= 0 || height <= 0) return false;
    // The image is made in memory and saved whole, so that a refused name or a failed save is
    // reported rather than lost when the file closes.
    std::string path;
    if (!LoadSave_ResolveWrite(name, &path)) return false;
    const std::vector<uint8_t> file = encode_png(pixels, width, height);
    return !file.empty() && LoadSave_WriteSaveFile(name, file.data(), static_cast<int64_t>(file.size()));
}

std::vector<uint8_t> encode_png(const uint8_t* pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> file;
    if (!pixels || width <= 0 || height <= 0) return file;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    if (!WriteStages(&file, pixels, width, height, rows.data())) file.clear();
    return file;
}

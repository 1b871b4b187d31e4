// Encoders for test images in memory: PNG of any colour type and depth (libpng), JPEG (libjpeg) and
// GIF (giflib); and a pixel helper.
#pragma once

#include <gif_lib.h>
#include <png.h>

#include <jpeglib.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace image_test {

// 0xAARRGGBB
inline uint32_t ARGB(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return (a << 24) | (r << 16) | (g << 8) | b;
}

struct PngSpec {
    int width = 1, height = 1;
    int colourType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    std::vector<uint8_t> rows;          // packed rows as the PNG stores them
    std::vector<png_color> palette;     // palette images
    std::vector<uint8_t> paletteAlpha;  // tRNS of a palette image
};

inline void PngWrite(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
inline void PngFlush(png_structp) {}

inline std::string EncodePng(const PngSpec& image) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, PngWrite, PngFlush);
    png_set_IHDR(png, info, image.width, image.height, image.bitDepth, image.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty())
        png_set_PLTE(png, info, const_cast<png_colorp>(image.palette.data()),
                     static_cast<int>(image.palette.size()));
    if (!image.paletteAlpha.empty())
        png_set_tRNS(png, info, const_cast<png_bytep>(image.paletteAlpha.data()),
                     static_cast<int>(image.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    size_t rowBytes = image.rows.size() / image.height;
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.rows.data() + y * rowBytes));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG of 0xAARRGGBB pixels.
inline std::string PngFromPixels(int w, int h, const std::vector<uint32_t>& pixels) {
    PngSpec image;
    image.width = w;
    image.height = h;
    for (uint32_t p : pixels) {
        image.rows.push_back((p >> 16) & 0xFF);
        image.rows.push_back((p >> 8) & 0xFF);
        image.rows.push_back(p & 0xFF);
        image.rows.push_back(p >> 24);
    }
    return EncodePng(image);
}

// A baseline JPEG of a flat colour (quality 100).
inline std::string EncodeJpeg(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = w;
    info.image_height = h;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(w * 3);
    for (int x = 0; x < w; ++x) {
        row[x * 3] = r;
        row[x * 3 + 1] = g;
        row[x * 3 + 2] = b;
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&info, &p, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    jpeg_destroy_compress(&info);
    free(buffer);
    return out;
}

inline int GifWrite(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

// A GIF of colour indices over a 4-entry colour map; `transparent` (-1 none) in a graphic control
// block before the image.
inline std::string EncodeGif(int w, int h, const std::vector<uint8_t>& indices, const GifColorType colours[4],
                             int transparent, bool interlace = false) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifWrite, &error);
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifPutScreenDesc(gif, w, h, 2, 0, map);
    if (transparent >= 0) {
        GraphicsControlBlock gcb = {};
        gcb.TransparentColor = transparent;
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext);
    }
    EGifPutImageDesc(gif, 0, 0, w, h, interlace, nullptr);
    if (interlace) {
        static const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < 4; ++pass)
            for (int y = start[pass]; y < h; y += step[pass])
                EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + y * w), w);
    } else {
        for (int y = 0; y < h; ++y)
            EGifPutLine(gif, const_cast<GifPixelType*>(indices.data() + y * w), w);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return out;
}

inline const uint8_t* Bytes(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

}  // namespace image_test

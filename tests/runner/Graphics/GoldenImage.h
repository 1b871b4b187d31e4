// Comparison of a drawn frame with a reviewed image kept beside the tests of this folder.
// PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn, to review and put in place when the drawing
// changes on purpose.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Graphics/Image_Decode.h"
#include "Platform/MemoryManager.h"

namespace golden {

// The image: found beside this header, or by walking up from the working directory.
inline std::string Find(const std::string& name) {
    std::string here = __FILE__;
    std::vector<std::string> candidates = {here.substr(0, here.find_last_of('/') + 1) + name};
    std::string up;
    for (int i = 0; i < 8; ++i, up += "../")
        candidates.push_back(up + "tests/runner/Graphics/" + name);
    for (const std::string& c : candidates)
        if (std::ifstream(c).good()) return c;
    return std::string();
}

// 0xAARRGGBB words as an RGBA PNG.
inline void WritePNG(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height) {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            row[4 * x] = static_cast<png_byte>(p >> 16);
            row[4 * x + 1] = static_cast<png_byte>(p >> 8);
            row[4 * x + 2] = static_cast<png_byte>(p);
            row[4 * x + 3] = static_cast<png_byte>(p >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

// The frame matches the reviewed image `name`: within 8 of each channel at every pixel, and at
// most 1 % of the pixels off at all.
inline void ExpectMatches(const std::vector<uint32_t>& px, int width, int height, const std::string& name) {
    ASSERT_EQ(px.size(), static_cast<size_t>(width) * height);
    if (const char* out = getenv("PLOVIK_WRITE_GOLDEN")) WritePNG(out, px, width, height);
    std::string path = Find(name);
    ASSERT_FALSE(path.empty()) << "the reviewed image " << name << " was not found";
    std::ifstream file(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    int32_t gw = 0, gh = 0;
    uint32_t* image = Image_DecodeFile(bytes.data(), bytes.size(), &gw, &gh);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(gw, width);
    EXPECT_EQ(gh, height);
    if (gw == width && gh == height) {
        int off = 0, far = 0;
        for (int i = 0; i < width * height; ++i) {
            if (px[i] == image[i]) continue;
            ++off;
            for (int shift = 0; shift < 32; shift += 8) {
                int a = static_cast<int>((px[i] >> shift) & 0xFF),
                    b = static_cast<int>((image[i] >> shift) & 0xFF);
                if (std::abs(a - b) > 8) {
                    ++far;
                    break;
                }
            }
        }
        EXPECT_EQ(far, 0);
        EXPECT_LE(off, width * height / 100);
    }
    MemoryManager::Free(image);
}

}  // namespace golden

// PNG writing into the save area, and the built-in image table turned into device textures.
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <iterator>

#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Image_PNG.h"
#include "Files/Graphics_API/Device_Display.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "runner/IO/FileSandbox.h"

namespace {

struct PngRead {
    png_uint_32 width = 0, height = 0;
    int colourType = -1, bitDepth = 0;
    size_t rowBytes = 0;
    std::vector<uint8_t> pixels;
};

void ReadFromVector(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<std::pair<const std::vector<uint8_t>*, size_t>*>(png_get_io_ptr(png));
    if (source->second + length > source->first->size()) png_error(png, "short");
    memcpy(out, source->first->data() + source->second, length);
    source->second += length;
}

PngRead ReadPng(const std::vector<uint8_t>& data) {
    PngRead r;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::pair<const std::vector<uint8_t>*, size_t> source{&data, 0};
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &source, ReadFromVector);
        png_read_info(png, info);
        r.width = png_get_image_width(png, info);
        r.height = png_get_image_height(png, info);
        r.colourType = png_get_color_type(png, info);
        r.bitDepth = png_get_bit_depth(png, info);
        r.rowBytes = png_get_rowbytes(png, info);
        r.pixels.resize(r.rowBytes * r.height);
        for (png_uint_32 y = 0; y < r.height; ++y)
            png_read_row(png, r.pixels.data() + y * r.rowBytes, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return r;
}

class ImagePngTest : public file_test::FileSandbox {};

TEST_F(ImagePngTest, WritesRgbaRowsIntoTheSaveArea) {
    const uint8_t pixels[3 * 2 * 4] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,
                                       13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 255};
    ASSERT_TRUE(write_png_file("shots/a.png", pixels, 3, 2));
    std::ifstream in(save / "shots" / "a.png", std::ios::binary);
    ASSERT_TRUE(in.good());
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PngRead r = ReadPng(data);
    EXPECT_EQ(r.width, 3u);
    EXPECT_EQ(r.height, 2u);
    EXPECT_EQ(r.colourType, PNG_COLOR_TYPE_RGBA);
    EXPECT_EQ(r.bitDepth, 8);
    EXPECT_EQ(r.rowBytes, 12u);
    EXPECT_EQ(r.pixels, std::vector<uint8_t>(pixels, pixels + sizeof pixels));
    // A name the sandbox refuses writes nothing and answers false.
    EXPECT_FALSE(write_png_file("/etc/plovik-refused.png", pixels, 3, 2));
}

class BuiltinImagesTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        device.GetCaps(&g_D3D.caps);
    }
};

uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

TEST_F(BuiltinImagesTest, TheTableHoldsSeventeenImagesOfTheirSizes) {
    size_t size = 0;
    const uint8_t* table = BuiltinImages_Table(&size);
    ASSERT_GT(size, 4u);
    ASSERT_EQ(U32(table), 17u);
    EXPECT_EQ(U32(table + 8), 256u);  // offsets count from the table's first byte
    for (int i = 0; i < 17; ++i) {
        uint32_t bytes = U32(table + 4 + 8 * i), offset = U32(table + 8 + 8 * i);
        ASSERT_LE(static_cast<size_t>(offset) + bytes, size) << i;
        if (i < 15) {
            EXPECT_EQ(bytes, 4224u) << i;
        }
    }
    EXPECT_EQ(U32(table + 4 + 8 * 15), 32896u);
    PngRead palette = ReadPng(std::vector<uint8_t>(
        table + U32(table + 8 + 8 * 16), table + U32(table + 8 + 8 * 16) + U32(table + 4 + 8 * 16)));
    EXPECT_EQ(palette.width, 1024u);
    EXPECT_EQ(palette.colourType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(palette.bitDepth, 8);

    BuiltinImages_Register(table);
    struct Case {
        int32_t n, width, height;
    } cases[] = {{1, 64, 64}, {14, 64, 64}, {15, 256, 128}};
    for (const Case& c : cases) {
        CTexture* t = BuiltinImages_CreateTexture(c.n);
        ASSERT_NE(t, nullptr) << c.n;
        ASSERT_NE(t->texture, nullptr) << c.n;
        EXPECT_EQ(t->texture->width, c.width) << c.n;
        EXPECT_EQ(t->texture->height, c.height) << c.n;
        EXPECT_EQ(t->Width(), c.width) << c.n;
        CTexture_Free(t);
    }
    // Past the count the file is empty: a record without a texture.
    CTexture* none = BuiltinImages_CreateTexture(17);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->texture, nullptr);
    CTexture_Free(none);
}

}  // namespace

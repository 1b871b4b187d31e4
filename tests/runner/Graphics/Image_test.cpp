// Colour conversions, DDS blocks, bitmaps and the JPEG and GIF decoders the texture layer reads.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs FILE and size_t first.
#include <jpeglib.h>

#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_Colour.h"
#include "Files/Graphics/Image_DDS.h"
#include "Files/Graphics/Image_Decode.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"

namespace {

TEST(ImageColour, HsvConversionsAndMerging) {
    struct ToHsv {
        uint32_t colour;
        uint8_t h, s, v;
    } toHsv[] = {{0x0000FF, 0, 255, 255},    // pure red
                 {0x808080, 0, 0, 128},      // grey
                 {0x00FF00, 85, 255, 255},   // green: 120 degrees
                 {0xFF0000, 170, 255, 255},  // blue: 240 degrees
                 {0xFF00FF, 213, 255, 255},  // magenta: 300 degrees
                 {0x000000, 0, 0, 0}};
    for (const ToHsv& c : toHsv) {
        HSVTriple t = Colour_ToHSV(c.colour);
        EXPECT_EQ(t.hue, c.h) << std::hex << c.colour;
        EXPECT_EQ(t.saturation, c.s) << std::hex << c.colour;
        EXPECT_EQ(t.value, c.v) << std::hex << c.colour;
    }
    EXPECT_EQ(Colour_FromHSV({0, 0, 200}), 0xC8C8C8u);
    EXPECT_EQ(Colour_FromHSV({0, 255, 255}), 0x0000FFu);
    EXPECT_EQ(Colour_FromHSV({170, 255, 255}), 0xFF0000u);
    EXPECT_EQ(Colour_FromHSV(Colour_ToHSV(0x00FF00)), 0x00FF00u);

    EXPECT_EQ(Colour_Merge(0x000000, 0xFFFFFF, 0.5), 0x808080u);      // 127.5 rounds to 128
    EXPECT_EQ(Colour_Merge(0x000001, 0x000002, 0.5), 0x000002u);      // 1.5 rounds to even 2
    EXPECT_EQ(Colour_Merge(0x000003, 0x000002, 0.5), 0x000002u);      // 2.5 rounds to even 2
    EXPECT_EQ(Colour_Merge(0xFF102030, 0x00102030, 0.0), 0x102030u);  // the top byte is 0

    HSVTriple reversed = Colour_MakeHSVReversed(1, 2, 3);
    EXPECT_EQ(reversed.hue, 3);
    EXPECT_EQ(reversed.value, 1);
    EXPECT_EQ(Colour_PackBytes(1, 2, 3), 0x010203u);
    Vec3 v = {3, 0, 4};
    Vec3_Normalise(&v);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.z, 0.8f);
}

TEST(ImageDDS, BlocksDecodeAndTheEncoderRoundTrips) {
    // DXT1 with c0 <= c1: index 3 is transparent black, index 2 the midpoint.
    const uint8_t dxt1[8] = {0x00, 0x00, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4, 0xE4};  // indices 0,1,2,3 per row
    uint32_t out[16];
    DXT_DecodeBlock(1, dxt1, out);
    EXPECT_EQ(out[0], 0xFF000000u);
    EXPECT_EQ(out[1], 0xFFFFFFFFu);
    EXPECT_EQ(out[2], 0xFF7F7F7Fu);
    EXPECT_EQ(out[3], 0x00000000u);

    // A DXT5 file of a smooth image decodes close to it; flat colours exactly.
    std::vector<uint32_t> pixels(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[y * 8 + x] = x < 4 ? 0x80FF0000u : 0xFF00FF00u;
    std::vector<uint8_t> file = DDS_EncodeDXT5(pixels.data(), 8, 4);
    EXPECT_EQ(file.size(), 128u + 2 * 16);
    DDSInfo info;
    ASSERT_TRUE(DDS_ReadInfo(file.data(), file.size(), &info));
    EXPECT_EQ(info.format, static_cast<uint32_t>(GFX_FMT_DXT5));
    int32_t w = 0, h = 0;
    std::vector<uint32_t> decoded = DDS_Decode(file.data(), file.size(), &w, &h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(decoded, pixels);
    // A header whose level does not fit in the data is refused.
    EXPECT_FALSE(DDS_ReadInfo(file.data(), file.size() - 1, &info));
    EXPECT_EQ(Image_DecodeFile(file.data(), 100, &w, &h), nullptr);
}

TEST(ImageBitmap, RowBytesLocksAndLoaders) {
    TBitmap b;
    b.SetFormat(BITMAP_FORMAT_24BIT);
    b.SetWidth(3);
    b.SetHeight(2);
    EXPECT_EQ(b.RowBytes(), 9);  // not padded to 4
    EXPECT_EQ(b.ChangeCount(), 2);

    TBitmap* c = CreateTBitmap();
    c->SetWidth(4);
    c->SetHeight(4);
    uint8_t* row = nullptr;
    int32_t rowBytes = 0;
    uint8_t* pixels = c->Lock(2, &row, &rowBytes);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(c->BlockSize(), 4 * 4 * 4 + 52);
    EXPECT_EQ(rowBytes, 16);
    EXPECT_EQ(row, pixels + 32);
    EXPECT_EQ(pixels, c->Block() + 52);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(pixels[i], 0);
    delete c;

    const uint32_t frame[2] = {0xFF112233u, 0xFF445566u};
    IBitmapLoader* loader = CreateBitmapLoader(frame, 2, 1);
    EXPECT_EQ(loader->GetFrameCount(), 1);
    EXPECT_EQ(loader->GetFrame(1), nullptr);
    IBitmap* f = loader->GetFrame(0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->GetWidth(), 2);
    EXPECT_EQ(f->GetFormat(), BITMAP_FORMAT_32BIT);
    uint32_t word;
    memcpy(&word, f->Lock(0, nullptr, nullptr) + 4, 4);
    EXPECT_EQ(word, 0xFF445566u);
    delete f;
    delete loader;
}

// A BMP file of 2 x 2 pixels with an 8-bit palette, bottom row first.
std::vector<uint8_t> PaletteBmp() {
    std::vector<uint8_t> b(54 + 256 * 4 + 4, 0);
    auto put = [&b](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, static_cast<uint32_t>(b.size()));
    put(10, 54 + 256 * 4);
    put(14, 40);
    put(18, 2);
    put(22, 2);
    b[26] = 1;
    b[28] = 8;
    put(54 + 4 * 1, 0x00112233);  // palette entry 1: blue 0x33, green 0x22, red 0x11
    put(54 + 4 * 2, 0x00AABBCC);
    size_t rows = 54 + 256 * 4;
    b[rows + 0] = 1;  // bottom row
    b[rows + 1] = 1;
    b[rows + 2] = 2;  // top row
    b[rows + 3] = 0;
    return b;
}

TEST(ImageBitmap, PaletteBmpBecomes32BitWithTheTopRowFirst) {
    std::vector<uint8_t> file = PaletteBmp();
    CStream stream(static_cast<int64_t>(file.size()));
    stream.Write(file.data(), static_cast<int64_t>(file.size()));
    stream.Seek(0);
    TBitmap b;
    b.LoadFromStream(&stream);
    ASSERT_NE(b.Pixels(), nullptr);
    EXPECT_EQ(b.GetFormat(), BITMAP_FORMAT_32BIT);
    EXPECT_EQ(b.BlockSize(), 52 + 4 * 2 * 2);
    uint32_t p[4];
    memcpy(p, b.Pixels(), 16);
    EXPECT_EQ(p[0], 0xFFAABBCCu);
    EXPECT_EQ(p[1], 0xFF000000u);
    EXPECT_EQ(p[2], 0xFF112233u);
    EXPECT_EQ(p[3], 0xFF112233u);

    // Not "BM", or a header whose rows lie past the data: no data.
    file[0] = 'X';
    CStream wrong(static_cast<int64_t>(file.size()));
    wrong.Write(file.data(), static_cast<int64_t>(file.size()));
    wrong.Seek(0);
    b.LoadFromStream(&wrong);
    EXPECT_EQ(b.Pixels(), nullptr);
    file[0] = 'B';
    file[22] = 200;  // 200 rows
    CStream cut(static_cast<int64_t>(file.size()));
    cut.Write(file.data(), static_cast<int64_t>(file.size()));
    cut.Seek(0);
    b.LoadFromStream(&cut);
    EXPECT_EQ(b.Pixels(), nullptr);
}

// Header sizes are checked before anything is computed from them: a width whose row size
// overflows, a negative or zero side, and sides past each decoder's limit give no image.
TEST(ImageFile, HeaderSizesAreCheckedBeforeTheyAreMultiplied) {
    auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    struct Case {
        const char* name;
        int bits;  // BMP: bits a pixel; 0: DDS
        uint32_t width, height;
    } cases[] = {
        {"BMP 32-bit, row size past 2^31", 32, 0x40000000u, 1},
        {"BMP 24-bit, row size past 2^31", 24, 0x30000000u, 1},
        {"BMP 8-bit, wide", 8, 0x7FFFFFFFu, 1},
        {"BMP negative width", 32, 0xFFFFFFFFu, 1},
        {"BMP negative height", 32, 1, 0x80000000u},
        {"BMP zero width", 32, 0, 1},
        {"DDS wide", 0, 0x40000000u, 4},
        {"DDS negative height", 0, 4, 0xFFFFFFFCu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> file;
        if (c.bits) {
            file = PaletteBmp();
            put(file, 18, c.width);
            put(file, 22, c.height);
            file[28] = static_cast<uint8_t>(c.bits);
        } else {
            std::vector<uint32_t> pixels(16, 0xFF102030u);
            file = DDS_EncodeDXT5(pixels.data(), 4, 4);
            put(file, 16, c.width);
            put(file, 12, c.height);
        }
        int32_t w = -1, h = -1, kind = 0;
        EXPECT_EQ(Image_DecodeFile(file.data(), file.size(), &w, &h), nullptr);
        EXPECT_FALSE(Image_ReadSize(file.data(), file.size(), &w, &h, &kind));
        EXPECT_EQ(kind, c.bits ? IMAGE_FILE_BMP : IMAGE_FILE_DDS);
    }

    // A runtime-built block handed over whole: its sizes are checked the same way.
    std::vector<uint32_t> pixels(4, 0xFF000000u);
    IBitmapLoader* loader = CreateBitmapLoader(pixels.data(), 2, 2);
    IBitmap* frame = loader->GetFrame(0);
    ASSERT_NE(frame, nullptr);
    for (uint32_t width : {0x40000000u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        auto* block = static_cast<uint8_t*>(MM_ALLOC(BITMAP_HEAD_BYTES + 16, true));
        memcpy(block, frame->Lock(0, nullptr, nullptr) - BITMAP_HEAD_BYTES, BITMAP_HEAD_BYTES + 16);
        for (int i = 0; i < 4; ++i)
            block[16 + i] = static_cast<uint8_t>(width >> (8 * i));
        TBitmap bitmap;
        bitmap.Attach(block, BITMAP_HEAD_BYTES + 16);
        EXPECT_EQ(bitmap.Pixels(), nullptr) << width;
        EXPECT_EQ(bitmap.GetWidth(), 0) << width;
    }
    delete frame;
    delete loader;
}

std::vector<uint8_t> GreyJpeg(int w, int h, uint8_t grey) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &out, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 1;
    c.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 100, TRUE);
    jpeg_start_compress(&c, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(w), grey);
    while (c.next_scanline < c.image_height) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    std::vector<uint8_t> data(out, out + size);
    free(out);
    return data;
}

int AppendGif(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}

// A w x 1 GIF whose pixels are the indices 0..w-1, with index `transparent` marked transparent.
std::vector<uint8_t> IndexGif(int w, int transparent) {
    std::vector<uint8_t> data;
    int error = 0;
    GifFileType* gif = EGifOpen(&data, AppendGif, &error);
    GifColorType colours[8];
    for (int i = 0; i < 8; ++i)
        colours[i] = {static_cast<GifByteType>(i * 30), static_cast<GifByteType>(i * 20),
                      static_cast<GifByteType>(i)};
    ColorMapObject* map = GifMakeMapObject(8, colours);
    EGifPutScreenDesc(gif, w, 1, 3, 0, map);
    GifByteType control[4] = {1, 0, 0, static_cast<GifByteType>(transparent)};
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    EGifPutImageDesc(gif, 0, 0, w, 1, false, nullptr);
    std::vector<GifPixelType> line(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i)
        line[i] = static_cast<GifPixelType>(i);
    EGifPutLine(gif, line.data(), w);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return data;
}

TEST(ImageFile, JpegGreyAndGifTransparency) {
    std::vector<uint8_t> jpeg = GreyJpeg(8, 8, 0x80);
    EXPECT_EQ(Image_FileKind(jpeg.data(), jpeg.size()), IMAGE_FILE_JPEG);
    int32_t w = 0, h = 0;
    uint32_t* p = Image_DecodeFile(jpeg.data(), jpeg.size(), &w, &h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(p[0], 0xFF808080u);
    EXPECT_EQ(p[63], 0xFF808080u);
    MM_FREE(p);

    std::vector<uint8_t> gif = IndexGif(8, 5);
    p = Image_DecodeFile(gif.data(), gif.size(), &w, &h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(p[4], 0xFF000000u | (120u << 16) | (80u << 8) | 4u);
    EXPECT_EQ(p[5] >> 24, 0u);  // the transparent index
    EXPECT_EQ(p[6] >> 24, 255u);
    MM_FREE(p);
}

}  // namespace

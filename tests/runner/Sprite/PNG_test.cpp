#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Runner/Runner_Reset.h"
#include "Files/Sprite/Sprite_ImageDecode.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Platform/MemoryManager.h"
#include "runner/Graphics/Texture_TestSupport.h"
#include "runner/Sprite/ImageTestSupport.h"

using namespace image_test;

namespace {

struct Decoded {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
    bool ok = false;
};

Decoded DecodePng(const std::string& data) {
    Decoded d;
    uint32_t* p = ReadPNG(Bytes(data), data.size(), &d.width, &d.height, false);
    if (p) {
        d.ok = true;
        d.pixels.assign(p, p + static_cast<size_t>(d.width) * d.height);
    }
    ReadPNG_Free();
    return d;
}

int32_t g_scale = 1;
int32_t Scale() {
    return g_scale;
}

class Png : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override {
        Runtime_ResetAll();
        g_scale = 1;
    }
};

// Every colour type and depth comes out as 8-bit words 0xAARRGGBB (bytes B, G, R, A in memory).
TEST_F(Png, ColourTypesAndDepthsBecome8BitRGBA) {
    struct Case {
        const char* what;
        PngSpec image;
        std::vector<uint32_t> expected;
    };
    std::vector<png_color> palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::vector<Case> cases = {
        {"rgba 8",
         {2, 1, PNG_COLOR_TYPE_RGBA, 8, {10, 20, 30, 40, 1, 2, 3, 255}, {}, {}},
         {ARGB(40, 10, 20, 30), ARGB(255, 1, 2, 3)}},
        {"rgb 8", {1, 1, PNG_COLOR_TYPE_RGB, 8, {10, 20, 30}, {}, {}}, {ARGB(255, 10, 20, 30)}},
        {"grey 8", {1, 1, PNG_COLOR_TYPE_GRAY, 8, {77}, {}, {}}, {ARGB(255, 77, 77, 77)}},
        {"grey+alpha 8", {1, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {77, 9}, {}, {}}, {ARGB(9, 77, 77, 77)}},
        {"palette with tRNS",
         {3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}, palette, {0, 128}},
         {ARGB(0, 255, 0, 0), ARGB(128, 0, 255, 0), ARGB(255, 0, 0, 255)}},
        {"palette 8 without tRNS",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 8, {2, 0}, palette, {}},
         {ARGB(255, 0, 0, 255), ARGB(255, 255, 0, 0)}},
        // 1-bit palette: index bits 1,0 packed from the top bit; opaque although the depth is 1.
        {"palette 1 without tRNS",
         {2, 1, PNG_COLOR_TYPE_PALETTE, 1, {0x80}, {palette[0], palette[1]}, {}},
         {ARGB(255, 0, 255, 0), ARGB(255, 255, 0, 0)}},
        {"rgba 16",
         {1, 1, PNG_COLOR_TYPE_RGBA, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}, {}, {}},
         {ARGB(0xDE, 0x12, 0x56, 0x9A)}},
        {"grey 2",
         {4, 1, PNG_COLOR_TYPE_GRAY, 2, {0x1B}, {}, {}},
         {ARGB(255, 0, 0, 0), ARGB(255, 0x55, 0x55, 0x55), ARGB(255, 0xAA, 0xAA, 0xAA),
          ARGB(255, 255, 255, 255)}},
        {"grey 16", {1, 1, PNG_COLOR_TYPE_GRAY, 16, {0xAB, 0xCD}, {}, {}}, {ARGB(255, 0xAB, 0xAB, 0xAB)}},
    };
    for (const Case& c : cases) {
        Decoded d = DecodePng(EncodePng(c.image));
        ASSERT_TRUE(d.ok) << c.what;
        EXPECT_EQ(d.width, c.image.width) << c.what;
        EXPECT_EQ(d.height, c.image.height) << c.what;
        EXPECT_EQ(d.pixels, c.expected) << c.what;
    }
    // Memory order of the first case: blue, green, red, alpha.
    Decoded d = DecodePng(EncodePng(cases[0].image));
    const auto* b = reinterpret_cast<const uint8_t*>(d.pixels.data());
    EXPECT_EQ(std::vector<uint8_t>(b, b + 4), (std::vector<uint8_t>{30, 20, 10, 40}));
}

TEST_F(Png, DataThatIsNotPngFailsWithBothMessages) {
    TraceCapture trace;
    std::string jpeg = EncodeJpeg(4, 4, 1, 2, 3);
    int32_t w = 0, h = 0;
    EXPECT_EQ(ReadPNG(Bytes(jpeg), jpeg.size(), &w, &h, false), nullptr);
    EXPECT_EQ(w, -1);
    EXPECT_EQ(h, -1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"Not a PNG", "ReadPNG :: a PNG error occured"}));
    // A failed read leaves no reader open: the next image decodes.
    Decoded d = DecodePng(PngFromPixels(1, 1, {ARGB(255, 1, 2, 3)}));
    EXPECT_TRUE(d.ok);
}

TEST_F(Png, OpenImageIsReturnedUntilFreed) {
    std::string first = PngFromPixels(1, 1, {ARGB(255, 1, 1, 1)});
    std::string second = PngFromPixels(2, 1, {ARGB(255, 2, 2, 2), ARGB(255, 2, 2, 2)});
    int32_t w, h;
    uint32_t* a = ReadPNG(Bytes(first), first.size(), &w, &h, false);
    uint32_t* b = ReadPNG(Bytes(second), second.size(), &w, &h, false);
    EXPECT_EQ(a, b);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(b[0], ARGB(255, 1, 1, 1));
    ReadPNG_Free();
    uint32_t* c = ReadPNG(Bytes(second), second.size(), &w, &h, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(w, 2);
}

TEST_F(Png, TextureScaleShrinksSizeAndPixels) {
    ReadPNG_SetTextureScaleSource(Scale);
    g_scale = 4;
    PngSpec big;
    big.width = 1024;
    big.height = 512;
    big.colourType = PNG_COLOR_TYPE_GRAY;
    big.rows.assign(1024 * 512, 0);
    std::string data = EncodePng(big);
    int32_t w = 0, h = 0;
    EXPECT_TRUE(ReadPNG_GetSize(Bytes(data), data.size(), &w, &h, true));
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 128);
    EXPECT_TRUE(ReadPNG_GetSize(Bytes(data), data.size(), &w, &h, false));
    EXPECT_EQ(w, 1024);

    // A 4 x 2 image at scale 2 becomes 2 x 1, each pixel the truncated mean of its 2 x 2 block.
    g_scale = 2;
    std::string small =
        PngFromPixels(4, 2,
                      {ARGB(255, 0, 0, 0), ARGB(255, 3, 0, 0), ARGB(1, 8, 8, 8), ARGB(3, 8, 8, 8),
                       ARGB(255, 1, 0, 0), ARGB(255, 1, 0, 0), ARGB(1, 8, 8, 8), ARGB(2, 8, 8, 9)});
    uint32_t* p = ReadPNG(Bytes(small), small.size(), &w, &h, true);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(p[0], ARGB(255, 1, 0, 0));
    EXPECT_EQ(p[1], ARGB(1, 8, 8, 8));
}

// Outside input: every cut of a valid file, a corrupted file and an absurd declared size fail
// cleanly (the sanitizers watch for reads beyond the data).
TEST_F(Png, DamagedDataFailsWithoutReadingPastIt) {
    TraceCapture trace;
    std::string good = PngFromPixels(3, 2, std::vector<uint32_t>(6, ARGB(255, 9, 8, 7)));
    for (size_t n = 0; n < good.size() - 12; ++n) {  // the last 12 bytes are the IEND chunk
        std::vector<uint8_t> cut(good.begin(), good.begin() + n);
        int32_t w = 0, h = 0;
        EXPECT_EQ(ReadPNG(cut.data(), cut.size(), &w, &h, false), nullptr) << n;
        EXPECT_EQ(w, -1);
        ReadPNG_Free();
    }
    std::string corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0x5A;
    EXPECT_FALSE(DecodePng(corrupt).ok);

    PngSpec wide;
    wide.width = PNG_MAX_SIDE + 1;
    wide.height = 1;
    wide.colourType = PNG_COLOR_TYPE_GRAY;
    wide.rows.assign(PNG_MAX_SIDE + 1, 0);
    std::string tooWide = EncodePng(wide);
    int32_t w, h;
    EXPECT_FALSE(ReadPNG_GetSize(Bytes(tooWide), tooWide.size(), &w, &h, false));
    uint32_t* copy = PNG_DecodeCopy(Bytes(tooWide), tooWide.size(), &w, &h);
    EXPECT_EQ(copy, nullptr);
}

TEST(ImageDecode, JpegDecodesOpaque) {
    std::string data = EncodeJpeg(16, 8, 200, 100, 50);
    ASSERT_TRUE(Image_IsJPEG(Bytes(data), data.size()));
    int32_t w = 0, h = 0;
    uint32_t* p = JPEG_Decode(Bytes(data), data.size(), &w, &h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    for (int i = 0; i < 16 * 8; ++i) {
        EXPECT_EQ(p[i] >> 24, 255u);
        EXPECT_NEAR(static_cast<int>((p[i] >> 16) & 0xFF), 200, 2);
        EXPECT_NEAR(static_cast<int>((p[i] >> 8) & 0xFF), 100, 2);
        EXPECT_NEAR(static_cast<int>(p[i] & 0xFF), 50, 2);
    }
    MM_FREE(p);
}

TEST(ImageDecode, GifFirstImageWithTransparentIndex) {
    const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {1, 2, 3}};
    std::string data = EncodeGif(3, 2, {0, 1, 2, 3, 2, 1}, colours, 2);
    ASSERT_TRUE(Image_IsGIF(Bytes(data), data.size()));
    int32_t w = 0, h = 0;
    uint32_t* p = GIF_Decode(Bytes(data), data.size(), &w, &h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    std::vector<uint32_t> got(p, p + 6);
    EXPECT_EQ(got, (std::vector<uint32_t>{ARGB(255, 0, 0, 0), ARGB(255, 255, 0, 0), 0, ARGB(255, 1, 2, 3), 0,
                                          ARGB(255, 255, 0, 0)}));
    MM_FREE(p);

    // Interlaced rows come back in picture order.
    std::vector<uint8_t> rows(10);
    for (int y = 0; y < 10; ++y)
        rows[y] = y % 4;
    data = EncodeGif(1, 10, rows, colours, -1, true);
    p = GIF_Decode(Bytes(data), data.size(), &w, &h);
    ASSERT_NE(p, nullptr);
    for (int y = 0; y < 10; ++y) {
        const GifColorType& c = colours[y % 4];
        EXPECT_EQ(p[y], ARGB(255, c.Red, c.Green, c.Blue)) << y;
    }
    MM_FREE(p);
}

TEST(ImageDecode, DamagedJpegAndGifNeverReadPastTheData) {
    const GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    std::string gif = EncodeGif(5, 5, std::vector<uint8_t>(25, 1), colours, -1);
    std::string jpeg = EncodeJpeg(9, 9, 1, 2, 3);
    for (const std::string* data : {&gif, &jpeg}) {
        for (size_t n = 0; n < data->size(); ++n) {
            std::vector<uint8_t> cut(data->begin(), data->begin() + n);
            int32_t w = 0, h = 0;
            uint32_t* p = data == &gif ? GIF_Decode(cut.data(), cut.size(), &w, &h)
                                       : JPEG_Decode(cut.data(), cut.size(), &w, &h);
            // A cut JPEG may still decode (the missing rows are filled); it keeps its size.
            if (p) {
                EXPECT_EQ(w, data == &gif ? 5 : 9);
                MM_FREE(p);
            }
        }
    }
    // The cut GIF streams all fail: none holds a whole image.
    std::vector<uint8_t> cut(gif.begin(), gif.begin() + gif.size() / 2);
    int32_t w, h;
    EXPECT_EQ(GIF_Decode(cut.data(), cut.size(), &w, &h), nullptr);
}

}  // namespace

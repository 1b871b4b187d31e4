// 2-D drawing on the headless GL device through the whole route: shapes, quads, surfaces and text
// go through the vertex batch and the runtime's projection, and the back buffer is read back.
// Simple shapes are exact at pixel centres; one whole frame is compared with a reviewed image,
// GLPixel_frame.png beside this file (PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn, to review
// and put in its place when the drawing changes on purpose).
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Sprite/Sprite_Class.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "runner/Host/GLTestSupport.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00FF00u;

class GLPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        GL_DEVICE_OR_SKIP(implementation_);
        TraceConsole = &trace_;
    }
    // Graphics start-up with a back buffer of the size, the 2-D layer installed, a frame begun and
    // the screen cleared to opaque black.
    void Start(int32_t width, int32_t height) {
        GR_D3D_SetImplementation(implementation_.get());
        ASSERT_TRUE(GR_D3D_Init({nullptr, width, height, 0}));
        Graphics2D_Install();
        ASSERT_TRUE(Start_Frame());
        GR_D3D_Clear(kBlack, 1.0f, 0, 7);
        width_ = width;
        height_ = height;
    }
    void TearDown() override {
        if (implementation_) End_Frame(false);
        Runtime_ResetAll();
    }
    std::vector<uint32_t> Screen() {
        GraphicsFlush();
        GfxSurface* back = nullptr;
        g_GfxDevice->GetBackBuffer(&back);
        std::vector<uint32_t> pixels = GL_ReadSurface(g_GfxDevice, back);
        back->Release();
        return pixels;
    }
    uint32_t At(const std::vector<uint32_t>& px, int x, int y) const { return px[y * width_ + x]; }
    // Every pixel is `inside` where the predicate holds and black elsewhere.
    template <typename Inside>
    void ExpectPixels(const std::vector<uint32_t>& px, uint32_t inside, Inside in) {
        ASSERT_EQ(px.size(), static_cast<size_t>(width_ * height_));
        std::string seen, wanted;
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                uint32_t p = At(px, x, y);
                seen += p == inside ? '#' : p == kBlack ? '.' : '?';
                wanted += in(x, y) ? '#' : '.';
            }
            seen += '\n';
            wanted += '\n';
        }
        EXPECT_EQ(seen, wanted);
    }

    std::unique_ptr<GfxDevice> implementation_;
    CapturingConsole trace_;
    int width_ = 0, height_ = 0;
};

bool InBox(int x, int y, int x0, int y0, int x1, int y1) {
    return x >= x0 && x <= x1 && y >= y0 && y <= y1;
}

}  // namespace

TEST_F(GLPixelTest, RectanglesLightTheirPixelsInclusive) {
    Start(32, 32);
    GR_Draw_SetColour(0x00FF00);
    GR_Draw_Rectangle(10, 10, 20, 20, false);
    ExpectPixels(Screen(), kGreen, [](int x, int y) { return InBox(x, y, 10, 10, 20, 20); });

    GR_D3D_Clear(kBlack, 1.0f, 0, 7);
    GR_Draw_Rectangle(10, 10, 20, 20, true);
    ExpectPixels(Screen(), kGreen,
                 [](int x, int y) { return InBox(x, y, 10, 10, 20, 20) && !InBox(x, y, 11, 11, 19, 19); });

    // A point lights the pixel it names.
    GR_D3D_Clear(kBlack, 1.0f, 0, 7);
    GR_Draw_Point(3, 4);
    ExpectPixels(Screen(), kGreen, [](int x, int y) { return x == 3 && y == 4; });
}

TEST_F(GLPixelTest, TexturedQuadsMapTexelsToPixels) {
    Start(16, 16);
    // A 3 x 3 image (its device texture is 4 x 4): each texel its own colour.
    std::vector<uint32_t> texels(9);
    for (int i = 0; i < 9; ++i)
        texels[i] =
            0xFF000000u | static_cast<uint32_t>((i + 1) * 0x1C) << 8 | static_cast<uint32_t>(i * 0x1C);
    int32_t slot = GR_Texture_CreateFromData(3, 3, texels.data(), 9 * 4);
    ASSERT_GE(slot, 0);
    ASSERT_TRUE(GR_Texture_Draw(slot, 5, 7));
    // The same image as a texture-page entry, 2 x 2 of it from (1, 1), placed at its crop offset.
    TexturePageEntry entry{1, 1, 2, 2, 1, 0, 2, 2, 3, 3, static_cast<int16_t>(slot)};
    ASSERT_TRUE(GR_Texture_DrawEntry(&entry, 10, 1));
    std::vector<uint32_t> px = Screen();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(px, 5 + x, 7 + y), texels[y * 3 + x]) << x << "," << y;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(At(px, 11 + x, 1 + y), texels[(1 + y) * 3 + 1 + x]) << x << "," << y;
    EXPECT_EQ(At(px, 4, 7), kBlack);
    EXPECT_EQ(At(px, 8, 7), kBlack);
    EXPECT_EQ(At(px, 10, 1), kBlack);
}

TEST_F(GLPixelTest, SurfacesAreDrawnIntoAndThenDrawn) {
    Start(16, 16);
    int32_t s = GR_Surface_Create(6, 4);
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    GR_Draw_ClearAlpha(0x0000FF, 1.0f);  // red
    GR_Draw_SetColour(0x00FF00);
    GR_Draw_Rectangle(1, 1, 2, 2, false);  // surface pixels 1..2
    ASSERT_TRUE(GR_Surface_ResetTarget());
    GR_Surface_Draw(s, 8, 10);
    std::vector<uint32_t> px = Screen();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t expected = kBlack;
            if (InBox(x, y, 8, 10, 13, 13)) expected = InBox(x, y, 9, 11, 10, 12) ? kGreen : 0xFFFF0000u;
            EXPECT_EQ(At(px, x, y), expected) << x << "," << y;
        }
}

TEST_F(GLPixelTest, AFrameOfTextSpriteAndPrimitivesMatchesTheReviewedImage) {
    const int w = 96, h = 64;
    Start(w, h);
    GR_Draw_ClearAlpha(0x402010, 1.0f);
    // Primitives.
    GR_Draw_SetColour(0x00C0FF);
    GR_Draw_Rectangle(2, 2, 40, 20, false);
    GR_Draw_SetColour(0xFFFFFF);
    GR_Draw_Rectangle(2, 2, 40, 20, true);
    GR_Draw_CircleColour(70, 16, 12, 0xFFFFFF, 0xFF0000, false);
    GR_Draw_SetColour(0x00FF00);
    GR_Draw_Line(44, 4, 56, 28);
    GR_Draw_Triangle(4, 60, 20, 40, 36, 60, false);
    GR_Draw_Healthbar(44, 52, 92, 60, 70, 0x202020, 0x0000FF, 0x00FFFF, 0x00FF00, 0, true, true);
    // A sprite: a 12 x 12 ring with a transparent outside, turned a quarter and half transparent.
    std::vector<uint32_t> ring(144);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            int dx = 2 * x - 11, dy = 2 * y - 11, r2 = dx * dx + dy * dy;
            ring[y * 12 + x] = (r2 <= 121 && r2 >= 49) ? 0xFFFF00FFu : 0x00000000u;
        }
    CSprite sprite;
    ASSERT_TRUE(sprite.LoadFromPixels(ring.data(), 12, 12, 1, false, false, false, 6, 6, true));
    SpriteDraw(&sprite, 0, 30, 40, 1.5f, 1.5f, 90.0f, 0xFFFFFF, 0.75f);
    // A line of text in the built-in font, centred.
    GR_Draw_SetColour(0xFFFFFF);
    GR_Text_SetHAlign(1);
    std::string text = "PIXELS 42";
    GR_Text_Draw(48, 30, text.data(), -1, -1);
    GR_Text_SetHAlign(0);
    std::vector<uint32_t> px = Screen();
    ASSERT_EQ(px.size(), static_cast<size_t>(w * h));

    golden::ExpectMatches(px, w, h, "GLPixel_frame.png");
}

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <vector>

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/GameData/GameData_File.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

class SlotsTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        page = Slot(64, 64);
        ASSERT_GE(page, 0);
    }
    // A frame of 20 x 20 whose stored image (10 x 12) sits at (3, 4) in the frame and at (8, 16) on
    // the page.
    TexturePageEntry Entry() const {
        return TexturePageEntry{8, 16, 10, 12, 3, 4, 10, 12, 20, 20, static_cast<int16_t>(page)};
    }
    int32_t page = -1;
};

// A PNG file in memory of w x h RGBA pixels, pixel i = (i, 2i, 3i, 255).
std::vector<uint8_t> EncodePNG(int w, int h) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(w) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int i = y * w + x;
            png_byte px[4] = {static_cast<png_byte>(i), static_cast<png_byte>(2 * i),
                              static_cast<png_byte>(3 * i), 255};
            std::copy(px, px + 4, row.begin() + 4 * x);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void ExpectCorner(const SeenVertex& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
}

}  // namespace

TEST_F(SlotsTest, FreedSlotsAreReusedLowestFirstAndUVShareFollowsTheDeviceTexture) {
    // The blank texture is slot 0 and the page slot 1; three more make five.
    std::vector<uint32_t> pixels(100 * 30, 0xFF00FF00u);
    int32_t a = GR_Texture_CreateFromData(100, 30, pixels.data(), 100 * 30 * 4);
    int32_t b = Slot(4, 4), c = Slot(4, 4);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(c, 4);
    Texture_Free(a + 1);
    EXPECT_EQ(Slot(4, 4), 3);
    EXPECT_EQ(Slot(4, 4), 5);
    (void)b;

    // 100 pixels on a 128-texel texture (sizes round up to powers of two).
    EXPECT_FLOAT_EQ(GR_Texture_GetUVWidth(a), 0.78125f);
    EXPECT_FLOAT_EQ(GR_Texture_GetUVHeight(a), 30.0f / 32.0f);
    Texture_Free(a);
    EXPECT_FLOAT_EQ(GR_Texture_GetUVWidth(a), 1.0f);
    EXPECT_FLOAT_EQ(GR_Texture_GetUVWidth(9999), 1.0f);

    // Bitmaps become textures; an invalid one does not.
    CBitmap32 red(3, 2, 0x0000FF);
    int32_t fromBitmap = GR_Texture_CreateFromBitmap(&red);
    ASSERT_GE(fromBitmap, 0);
    EXPECT_EQ(Texture_Pixels(fromBitmap)[5], 0xFFFF0000u);
    CBitmap32 invalid;
    EXPECT_EQ(GR_Texture_CreateFromBitmap(&invalid), -1);
    EXPECT_EQ(GR_Texture_CreateFromBitmap(nullptr), -1);
}

TEST_F(SlotsTest, TexturePagesComeFromImageFilesShrunkByTheGlobalScale) {
    std::vector<uint8_t> png = EncodePNG(4, 2);
    int32_t page = GR_Texture_CreateFromImageFile(png.data(), static_cast<uint32_t>(png.size()), 0);
    ASSERT_GE(page, 0);
    EXPECT_EQ(Texture_GetWidth(page), 4);
    EXPECT_EQ(Texture_Pixels(page)[5], 0xFF050A0Fu);  // red 5, green 10, blue 15
    // Image data that is not raw pixels is read as a file at its own size.
    int32_t same = GR_Texture_CreateFromData(99, 99, png.data(), static_cast<int64_t>(png.size()));
    EXPECT_EQ(Texture_GetHeight(same), 2);

    GR_Texture_SetGlobalScale(2);
    int32_t half = GR_Texture_CreateFromImageFile(png.data(), static_cast<uint32_t>(png.size()), 0);
    EXPECT_EQ(Texture_GetWidth(half), 2);
    EXPECT_EQ(Texture_GetHeight(half), 1);
    GR_Texture_SetGlobalScale(1);

    const uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(GR_Texture_CreateFromImageFile(junk, sizeof junk, 0), -1);
}

TEST_F(SlotsTest, EntryDrawPlacesTheCroppedImageWithCornerIds) {
    TexturePageEntry e = Entry();
    GR_Draw_SetAlpha(0.5f);
    ASSERT_TRUE(GR_Texture_DrawEntry(&e, 100, 50));
    GR_Texture_SetCornerIds(true);
    ASSERT_TRUE(GR_Texture_DrawEntry(&e, 100, 50));
    std::vector<SeenVertex> v = Drawn(0);
    // Both quads went into one draw call on the page's texture.
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].textures[0], Texture_Device(page)->texture);
    ASSERT_EQ(v.size(), 12u);
    // TL, TR, BR, BR, BL, TL.
    const float xs[6] = {103, 113, 113, 113, 103, 103}, ys[6] = {54, 54, 66, 66, 66, 54};
    const float us[6] = {8, 18, 18, 18, 8, 8}, vs[6] = {16, 16, 28, 28, 28, 16};
    for (int i = 0; i < 6; ++i) {
        ExpectCorner(v[i], xs[i], ys[i]);
        EXPECT_FLOAT_EQ(v[i].u, us[i] / 64.0f);
        EXPECT_FLOAT_EQ(v[i].v, vs[i] / 64.0f);
        EXPECT_EQ(v[i].colour, 0x7FFFFFFFu) << i;
    }
    // With corner ids: TL (red 0, blue 0), TR (0, 1), BR (1, 0), BL (1, 1).
    const uint32_t marked[6] = {0x7FFEFFFEu, 0x7FFEFFFFu, 0x7FFFFFFEu, 0x7FFFFFFEu, 0x7FFFFFFFu, 0x7FFEFFFEu};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[6 + i].colour, marked[i]) << i;

    // A crop width of 0 draws one pixel wide.
    device.draws.clear();
    e.cropWidth = 0;
    GR_Texture_SetCornerIds(false);
    ASSERT_TRUE(GR_Texture_DrawEntry(&e, 0, 0));
    v = Drawn(0);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_FLOAT_EQ(v[1].x - v[0].x, 1.0f);

    // Nothing is drawn from a null entry, a freed page or a free slot.
    device.draws.clear();
    EXPECT_FALSE(GR_Texture_DrawEntry(nullptr, 0, 0));
    EXPECT_FALSE(GR_Texture_Draw(-1, 0, 0));
    Texture_Free(page);
    EXPECT_FALSE(GR_Texture_DrawEntryExt(&e, 0, 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1));
    EXPECT_TRUE(AllDrawn().empty());
}

TEST_F(SlotsTest, TransformedQuadsTurnAboutTheirPivot) {
    TexturePageEntry e = Entry();
    // Origin (5, 6), scale (2, 3): the image spans x (3-5)*2 .. +20, y (4-6)*3 .. +36 around (50, 60).
    ASSERT_TRUE(GR_Texture_DrawEntryExt(&e, 5, 6, 50, 60, 2, 3, 0.0f, 0x0000FF, 1.0f));
    // A quarter turn counter-clockwise: the image's right edge points up the screen.
    ASSERT_TRUE(GR_Texture_DrawEntryExt(&e, 0, 0, 50, 60, 1, 1, 1.5707964f, 0x0000FF, 1.0f));
    // Below the threshold the quad is not turned.
    ASSERT_TRUE(GR_Texture_DrawEntryExt(&e, 0, 0, 50, 60, 1, 1, 0.0009f, 0x0000FF, 1.0f));
    std::vector<SeenVertex> v = Drawn(0);
    ASSERT_EQ(v.size(), 18u);
    ExpectCorner(v[0], 46, 54);
    ExpectCorner(v[2], 66, 90);
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    // Corner offsets (3, 4) and (13, 16) turned: (px + ly, py - lx).
    ExpectCorner(v[6], 54, 57);
    ExpectCorner(v[7], 54, 47);
    ExpectCorner(v[8], 66, 47);
    ExpectCorner(v[12], 53, 64);
    ExpectCorner(v[14], 63, 76);

    // The whole-slot forms take the image size and the texture's share of it.
    int32_t s = Slot(100, 30);
    device.draws.clear();
    ASSERT_TRUE(GR_Texture_DrawExt(s, 50, 15, 200, 100, 1, 1, 0, 0xFFFFFF, 1.0f));
    ASSERT_TRUE(GR_Texture_DrawPart(s, 10, 5, 20, 10, 0, 0, 2, 2, 0, 0xFFFFFF, 1.0f));
    v = Drawn(0);
    ASSERT_EQ(v.size(), 12u);
    ExpectCorner(v[0], 150, 85);
    ExpectCorner(v[2], 250, 115);
    EXPECT_FLOAT_EQ(v[2].u, 100.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[2].v, 30.0f / 32.0f);
    ExpectCorner(v[8], 40, 20);
    EXPECT_FLOAT_EQ(v[6].u, 10.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[8].u, 30.0f / 128.0f);
    EXPECT_FLOAT_EQ(v[8].v, 15.0f / 32.0f);
}

TEST_F(SlotsTest, EntryPartsStartAtTheFirstStoredPixel) {
    TexturePageEntry e = Entry();  // stored image from frame pixel (3, 4), 10 x 12
    struct Case {
        float left, top, width, height;
        bool draws;
        float x0, y0, x1, y1;  // drawn box at (100, 100), scale 1
        float u0, v0, u1, v1;  // page texels
    };
    const Case cases[] = {
        // Inside the stored image: the part's own pixels.
        {5, 6, 4, 4, true, 100, 100, 104, 104, 10, 18, 14, 22},
        // Starting in the border: moved right and down by the cut-away pixels.
        {1, 2, 6, 6, true, 102, 102, 106, 106, 8, 16, 12, 20},
        // Past the stored image's right edge: cut to it.
        {10, 4, 8, 2, true, 100, 100, 103, 102, 15, 16, 18, 18},
        // Wholly in the border: nothing, but the call succeeds.
        {0, 0, 3, 3, false, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        device.draws.clear();
        EXPECT_TRUE(GR_Texture_DrawEntryPart(&e, c.left, c.top, c.width, c.height, 100, 100, 1, 1, 0,
                                             0xFFFFFF, 1.0f));
        std::vector<SeenVertex> v = AllDrawn();
        SCOPED_TRACE(c.left);
        if (!c.draws) {
            EXPECT_TRUE(v.empty());
            continue;
        }
        ASSERT_EQ(v.size(), 6u);
        ExpectCorner(v[0], c.x0, c.y0);
        ExpectCorner(v[2], c.x1, c.y1);
        EXPECT_FLOAT_EQ(v[0].u * 64, c.u0);
        EXPECT_FLOAT_EQ(v[0].v * 64, c.v0);
        EXPECT_FLOAT_EQ(v[2].u * 64, c.u1);
        EXPECT_FLOAT_EQ(v[2].v * 64, c.v1);
    }
}

TEST_F(SlotsTest, GeneralDrawsGiveEachCornerItsColour) {
    TexturePageEntry e = Entry();
    ASSERT_TRUE(GR_Texture_DrawEntryGeneral(&e, 3, 4, 10, 12, 0, 0, 1, 1, 0, 0x0000FF, 0x00FF00, 0xFF0000,
                                            0xFFFFFF, 0.5f));
    int32_t s = Slot(16, 16);
    ASSERT_TRUE(
        GR_Texture_DrawGeneral(s, 0, 0, 16, 16, 0, 0, 1, 1, 0, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 0.5f));
    std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 12u);
    // The entry form rounds the alpha byte (127.5 -> 128), the slot form truncates it (127).
    const uint32_t rgb[4] = {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu};
    const int corner[6] = {0, 1, 2, 2, 3, 0};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].colour, 0x80000000u | rgb[corner[i]]) << i;
        EXPECT_EQ(v[6 + i].colour, 0x7F000000u | rgb[corner[i]]) << i;
    }
}

TEST_F(SlotsTest, TiledSlotsStartAtTheColumnLeftOfTheArea) {
    int32_t s = Slot(32, 16);
    // From x = 70: 70 mod 32 = 6, so the first column starts at -26; columns every 32 while left of
    // 100; one row without vertical tiling.
    ASSERT_TRUE(GR_Texture_DrawTiled(s, 0, 0, 70, 5, 1, 1, true, false, 0, 0, 100, 50, 0xFFFFFF, 1.0f));
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 4u);  // each tile is a fan of its own
    const float lefts[4] = {-26, 6, 38, 70};
    for (size_t i = 0; i < 4; ++i) {
        std::vector<SeenVertex> v = Drawn(i);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_EQ(device.draws[i].kind, PRIM_TRIANGLEFAN);
        ExpectCorner(v[0], lefts[i], 5);
        ExpectCorner(v[2], lefts[i] + 32, 21);
    }
    // Both directions over a 64 x 32 area from (0, 0): 2 x 2 tiles... plus the column and row that
    // start left of and above it.
    device.draws.clear();
    ASSERT_TRUE(GR_Texture_DrawTiled(s, 0, 0, 8, 4, 1, 1, true, true, 0, 0, 64, 32, 0xFFFFFF, 1.0f));
    GraphicsFlush();
    EXPECT_EQ(device.draws.size(), 3u * 3u);
    // A tile smaller than a pixel is refused.
    EXPECT_FALSE(GR_Texture_DrawTiled(s, 0, 0, 0, 0, 0.01f, 1, true, true, 0, 0, 64, 32, 0xFFFFFF, 1.0f));
}

TEST_F(SlotsTest, TiledEntriesCoverTheVisibleAreaInWholeRows) {
    TexturePageEntry e = Entry();
    g_Transforms.visibleArea[0] = 0;
    g_Transforms.visibleArea[1] = 0;
    g_Transforms.visibleArea[2] = 40;
    g_Transforms.visibleArea[3] = 20;
    GR_Texture_SetCornerIds(true);
    ASSERT_TRUE(GR_Texture_DrawEntryTiled(&e, 0, 0, 25, 5, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1.0f));
    std::vector<SeenVertex> v = Drawn(0);
    ASSERT_EQ(device.draws.size(), 1u);  // all rows in one allocation
    // Period 20: columns (40 + 19) / 20 + 2 = 4, rows (20 + 19) / 20 + 2 = 3, from x = 25 mod 20 - 20
    // = -15 and y = 5 - 20 = -15.
    ASSERT_EQ(v.size(), 4u * 3u * 6u);
    // BL, TL, TR, TR, BR, BL of the first quad: the stored image at (3, 4) in each frame.
    ExpectCorner(v[0], -12, 1);
    ExpectCorner(v[1], -12, -11);
    ExpectCorner(v[2], -2, -11);
    ExpectCorner(v[4], -2, 1);
    // Corner ids by that order: BL 0, TL 1, TR 2, BR 3.
    EXPECT_EQ(v[0].colour & 0x00010001u, 0u);
    EXPECT_EQ(v[1].colour & 0x00010001u, 0x1u);
    EXPECT_EQ(v[2].colour & 0x00010001u, 0x10000u);
    EXPECT_EQ(v[4].colour & 0x00010001u, 0x10001u);
    // The next quad of the row is one frame further.
    ExpectCorner(v[6], 8, 1);
    // The last row.
    ExpectCorner(v[4 * 2 * 6 + 1], -12, 29);

    // With neither direction tiled the entry is drawn once, origin applied.
    device.draws.clear();
    ASSERT_TRUE(GR_Texture_DrawEntryTiled(&e, 3, 4, 25, 5, 1, 1, false, false, 0, 0, 0, 0, 0xFFFFFF, 1.0f));
    v = AllDrawn();
    ASSERT_EQ(v.size(), 6u);
    ExpectCorner(v[0], 25, 5);

    EXPECT_FALSE(
        GR_Texture_DrawEntryTiled(&e, 0, 0, 0, 0, 0.00005f, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1.0f));
    EXPECT_FALSE(
        GR_Texture_DrawEntryTiled(nullptr, 0, 0, 0, 0, 1, 1, true, true, 0, 0, 0, 0, 0xFFFFFF, 1.0f));
}

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Files/GameData/GameData_File.h"
#include "Files/Run/Run_PendingRoom.h"
#include "runner/Graphics/SlotsFixture.h"
#include "runner/Graphics/Texture_TestSupport.h"

namespace {

using PrimitivesTest = Draw2DTest;

void ExpectAt(const SeenVertex& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
}

}  // namespace

TEST_F(PrimitivesTest, DrawStateKeepsColourAndAlphaInStep) {
    GR_Draw_SetColour(0x0000FF);  // red
    EXPECT_EQ(GR_Draw_GetColour(), 0xFF0000FFu);
    EXPECT_EQ(GR_Draw_GetColourARGB(), 0xFFFF0000u);
    const struct {
        float alpha;
        uint32_t byte;
    } alphas[] = {{0.5f, 127}, {1.5f, 255}, {-2.0f, 0}, {1.0f, 255}, {0.999f, 254}};
    for (const auto& a : alphas) {
        GR_Draw_SetAlpha(a.alpha);
        EXPECT_EQ(GR_Draw_GetAlphaByte(), a.byte) << a.alpha;
        EXPECT_EQ(GR_Draw_GetColour() >> 24, a.byte);
        EXPECT_FLOAT_EQ(GR_Draw_GetAlpha(), a.byte / 255.0f);
    }
    // A colour set later keeps the alpha.
    GR_Draw_SetAlpha(0.5f);
    GR_Draw_SetColour(0x123456);
    EXPECT_EQ(GR_Draw_GetColour(), 0x7F123456u);
    EXPECT_EQ(GR_Draw_GetColour() & 0xFFFFFF, 0x123456u);

    const int32_t precisions[][2] = {{30, 28}, {2, 4}, {100, 64}, {24, 24}, {7, 4}};
    for (const auto& p : precisions) {
        GR_Draw_SetCirclePrecision(p[0]);
        EXPECT_EQ(GR_Draw_GetCirclePrecision(), p[1]) << p[0];
    }

    EXPECT_EQ(Colour_FromRGB(255, 128, 0x1FF), 0xFF80FFu);
    EXPECT_EQ(Colour_Lerp(0x000000, 0xFFFFFF, 0.5f), 0x808080u);
}

TEST_F(PrimitivesTest, RectanglesCoverTheirPixelsInclusive) {
    GR_Draw_SetColour(0x00FF00);
    GR_Draw_Rectangle(20, 20, 10, 10, false);  // corners are ordered
    std::vector<SeenVertex> v = Drawn(0);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(device.draws[0].kind, PRIM_TRIANGLELIST);
    EXPECT_EQ(device.draws[0].textures[0], g_D3D.blankTexture->texture);
    const float xs[6] = {10, 21, 21, 21, 10, 10}, ys[6] = {10, 10, 21, 21, 21, 10};
    for (int i = 0; i < 6; ++i) {
        ExpectAt(v[i], xs[i], ys[i]);
        EXPECT_EQ(v[i].colour, 0xFF00FF00u);
    }

    // The outline runs through the pixel centres 11..21 and lights its corners as points.
    device.draws.clear();
    GR_Draw_Rectangle(10, 10, 20, 20, true);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].kind, PRIM_LINESTRIP);
    EXPECT_EQ(device.draws[1].kind, PRIM_POINTLIST);
    v = Drawn(0);
    ASSERT_EQ(v.size(), 5u);
    ExpectAt(v[0], 11, 11);
    ExpectAt(v[1], 21, 11);
    ExpectAt(v[2], 21, 21);
    ExpectAt(v[3], 11, 21);
    ExpectAt(v[4], 11, 11);
    EXPECT_EQ(Drawn(1).size(), 4u);

    // Corner colours: the right and bottom edges move off whole numbers.
    device.draws.clear();
    GR_Draw_SetAlpha(0.5f);
    GR_Draw_RectangleColour(10, 10, 20, 20, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, false);
    v = Drawn(0);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(device.draws[0].kind, PRIM_TRIANGLEFAN);
    ExpectAt(v[0], 10, 10);
    ExpectAt(v[2], 21.01f, 21.01f);
    const uint32_t colours[5] = {0x7FFF0000u, 0x7F00FF00u, 0x7F0000FFu, 0x7FFFFFFFu, 0x7FFF0000u};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(v[i].colour, colours[i]);
}

TEST_F(PrimitivesTest, PointsLinesAndThickLines) {
    GR_Draw_SetColour(0xFFFFFF);
    GR_Draw_Point(3, 4);
    GR_Draw_Point(5, 6);  // joins the point list
    GR_Draw_LineColour(0, 0, 10, 0, 0x0000FF, 0xFF0000);
    GR_Draw_LineWidth(0, 0, 10, 0, 4);
    GR_Draw_LineWidth(5, 5, 5, 5, 4);  // no length: nothing
    GR_Draw_Arrow(0, 0, 0, 0, 5);      // no length: nothing
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 3u);
    std::vector<SeenVertex> v = Drawn(0);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(device.draws[0].stride, 16);
    ExpectAt(v[0], 4, 5);
    ExpectAt(v[1], 6, 7);
    v = Drawn(1);
    ExpectAt(v[0], 1, 1);
    ExpectAt(v[1], 11, 1);
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    EXPECT_EQ(v[1].colour, 0xFF0000FFu);
    v = Drawn(2);
    ASSERT_EQ(v.size(), 4u);
    EXPECT_EQ(device.draws[2].kind, PRIM_TRIANGLEFAN);
    ExpectAt(v[0], 1, 3);
    ExpectAt(v[1], 11, 3);
    ExpectAt(v[2], 11, -1);
    ExpectAt(v[3], 1, -1);
}

TEST_F(PrimitivesTest, CirclesEllipsesAndRoundRectangles) {
    GR_Draw_SetCirclePrecision(8);
    GR_Draw_SetColour(0x0000FF);
    GR_Draw_CircleColour(100, 50, 10, 0xFFFFFF, 0x000000, false);
    GR_Draw_Circle(100, 50, 10, true);
    GR_Draw_RoundRect(0, 0, 40, 20, 10, 10, false);
    GR_Draw_RoundRect(0, 0, 40, 20, 10, 10, true);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 4u);

    // Filled: n triangles from the centre (offset by the pixel offset) to neighbouring rim points.
    std::vector<SeenVertex> v = Drawn(0);
    ASSERT_EQ(v.size(), 24u);
    ExpectAt(v[0], 101, 51);
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    ExpectAt(v[1], 111, 51);
    ExpectAt(v[2], 101 + 10 * std::cos(0.7853982f), 51 + 10 * std::sin(0.7853982f));
    EXPECT_EQ(v[1].colour, 0xFF000000u);
    // Outline: n + 1 points, the last the first again.
    v = Drawn(1);
    ASSERT_EQ(v.size(), 9u);
    EXPECT_EQ(device.draws[1].kind, PRIM_LINESTRIP);
    ExpectAt(v[8], v[0].x, v[0].y);

    // Round rectangle: centre, four quarter arcs of n / 4 + 1 points, and the first arc point again.
    v = Drawn(2);
    ASSERT_EQ(v.size(), 8u + 6u);
    EXPECT_EQ(device.draws[2].kind, PRIM_TRIANGLEFAN);
    // Corners ordered, 40 and 20 moved to 40.01 and 20.01, then offset by 1: centre (21.005, 11.005).
    ExpectAt(v[0], 21.005f, 11.005f);
    // First arc around the inner corner (cx + hx, cy + hy) = (21.005 + 15.005, 11.005 + 5.005).
    ExpectAt(v[1], 36.01f + 5, 16.01f);
    ExpectAt(v[13], v[1].x, v[1].y);
    v = Drawn(3);
    ExpectAt(v[0], v[1].x, v[1].y);  // the outline starts on the border
}

TEST_F(PrimitivesTest, ButtonsAndHealthBars) {
    GR_Draw_SetColour(0x00FF00);
    GR_Draw_Button(0, 0, 10, 10, true);
    std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 12u);  // two bevel triangles and the inner rectangle
    EXPECT_EQ(v[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(v[3].colour, 0xFF808080u);
    ExpectAt(v[6], 2, 2);
    ExpectAt(v[8], 9, 9);
    EXPECT_EQ(v[6].colour, 0xFF00FF00u);

    // 75 %: halfway between the middle and the full colour, the bar three quarters long.
    device.draws.clear();
    GR_Draw_Healthbar(0, 0, 100, 10, 75, 0, 0x000000, 0x0000FF, 0xFF0000, 0, false, false);
    v = AllDrawn();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].colour, 0xFF800080u);
    ExpectAt(v[2], 76.01f, 11.01f);
    // At 0 only the back is drawn; direction 3 grows from the bottom.
    device.draws.clear();
    GR_Draw_Healthbar(0, 0, 10, 100, 0, 0x808080, 0, 0, 0, 3, true, false);
    EXPECT_EQ(AllDrawn().size(), 5u);
    device.draws.clear();
    GR_Draw_Healthbar(0, 0, 10, 100, 50, 0, 0x0000FF, 0x00FF00, 0, 3, false, false);
    v = AllDrawn();
    ExpectAt(v[0], 0, 50);
    EXPECT_EQ(v[0].colour, 0xFF00FF00u);
}

TEST_F(PrimitivesTest, UserPrimitivesSubmitWholePrimitivesOnly) {
    GR_Draw_SetColour(0xFFFFFF);
    // Five vertices of a triangle list make one triangle.
    GR_Draw_PrimitiveBegin(PRIM_TRIANGLELIST, -1);
    for (int i = 0; i < 5; ++i)
        GR_Draw_Vertex(static_cast<float>(i), 0);
    GR_Draw_PrimitiveEnd();
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 1u);
    EXPECT_EQ(device.draws[0].primitiveCount, 1);
    EXPECT_EQ(device.draws[0].textures[0], nullptr);

    // Too few vertices, or an unknown kind: nothing.
    device.draws.clear();
    GR_Draw_PrimitiveBegin(PRIM_LINESTRIP, -1);
    GR_Draw_Vertex(0, 0);
    GR_Draw_PrimitiveEnd();
    GR_Draw_PrimitiveBegin(9, -1);
    GR_Draw_Vertex(0, 0);
    GR_Draw_Vertex(1, 1);
    GR_Draw_PrimitiveEnd();
    GraphicsFlush();
    EXPECT_TRUE(device.draws.empty());

    // The 1002nd vertex is dropped.
    GR_Draw_PrimitiveBegin(PRIM_POINTLIST, -1);
    for (int i = 0; i < 1002; ++i)
        GR_Draw_VertexColour(0, 0, 0x0000FF, 0.5f);
    EXPECT_EQ(GR_Draw_PrimitiveVertexCount(), 1001);

    // A texture-page entry maps 0..1 into the entry's rectangle of its page.
    std::vector<uint32_t> pixels(64 * 64, 0xFFFFFFFFu);
    int32_t page = Texture_CreateFromPixels(64, 64, pixels.data());
    TexturePageEntry* e =
        TexturePage_Create(TexturePageEntry{8, 16, 10, 12, 0, 0, 10, 12, 10, 12, static_cast<int16_t>(page)});
    GR_Draw_PrimitiveBegin(PRIM_TRIANGLELIST, TextureRef::Entry(e).ToHandle());
    GR_Draw_VertexTexture(0, 0, 0, 0);
    GR_Draw_VertexTexture(1, 0, 1, 0);
    GR_Draw_VertexTextureColour(1, 1, 1, 1, 0x0000FF, 1.0f);
    GR_Draw_PrimitiveEnd();
    std::vector<SeenVertex> v = Drawn(0);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(device.draws[0].textures[0], Texture_Device(page)->texture);
    EXPECT_FLOAT_EQ(v[0].u, 8.0f / 64);
    EXPECT_FLOAT_EQ(v[2].u, 18.0f / 64);
    EXPECT_FLOAT_EQ(v[2].v, 28.0f / 64);
    EXPECT_EQ(v[2].colour, 0xFFFF0000u);
    TexturePage_Free(e);

    // A value that is neither -1, a slot nor an entry is refused (and ends the game).
    int32_t savedPending = PendingRoom;
    {
        ScriptErrorCapture errors;
        GR_Draw_PrimitiveBegin(PRIM_TRIANGLELIST, 100);
        EXPECT_TRUE(errors.Reported("Illegal texture supplied."));
        GR_Draw_PrimitiveBegin(PRIM_TRIANGLELIST, TEXTURE_PAGE_RUNTIME_BASE + 12345);
        EXPECT_TRUE(errors.Reported("Illegal texture supplied."));
    }
    PendingRoom = savedPending;
}

TEST_F(PrimitivesTest, ShapeBuiltinsReadTheirOutlineFlags) {
    // 0.3 is no bool (not above 0.5) but is a positive number: a filled rectangle, an outlined
    // triangle.
    CallDrawBuiltin("draw_rectangle", {0, 0, 10, 10, 0.3});
    CallDrawBuiltin("draw_triangle", {0, 0, 10, 0, 0, 10, 0.3});
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 2u);
    EXPECT_EQ(device.draws[0].kind, PRIM_TRIANGLELIST);
    EXPECT_EQ(device.draws[1].kind, PRIM_LINESTRIP);

    // The health bar's middle colour is the merge of the low and high colours.
    device.draws.clear();
    CallDrawBuiltin("draw_healthbar", {0, 0, 10, 10, 50, 0, 0x0000FF, 0xFF0000, 0, 0, 0});
    std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].colour, 0xFF800080u);
    CallDrawBuiltin("draw_set_circle_precision", {70});
    EXPECT_EQ(GR_Draw_GetCirclePrecision(), 64);
}

// Immediate 3-D primitives and solid shapes on the recording device.
#include <cmath>

#include "Files/Graphics_API/GPUState.h"
#include "runner/Graphics3D/Graphics3DTestSupport.h"

namespace {

using Primitives3D = Graphics3DDraw;

TEST_F(Primitives3D, LongPrimitivesGoInPiecesThatKeepStripsAndFansConnected) {
    const struct {
        int32_t kind, n;
        std::vector<int32_t> pieces;
    } cases[] = {
        {PRIM_TRIANGLELIST, 1002, {999, 3}},
        {PRIM_TRIANGLESTRIP, 1001, {1000, 3}},
        {PRIM_TRIANGLEFAN, 1001, {1000, 3}},
        {PRIM_LINESTRIP, 2000, {1000, 1000, 2}},  // each piece starts again at the last vertex
        {PRIM_POINTLIST, 1000, {1000}},
    };
    for (const auto& c : cases) {
        device.ClearLog();
        GR_D3D_PrimitiveBegin(c.kind, -1);
        for (int32_t i = 0; i < c.n; ++i)
            GR_D3D_Vertex(static_cast<float>(i), 0, 0);
        GR_D3D_PrimitiveEnd();
        GraphicsFlush();
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        std::vector<int32_t> pieces;
        for (const RecordedDraw& d : device.draws)
            pieces.push_back(d.vertexCount);
        if (c.kind == PRIM_TRIANGLELIST) {  // lists of one kind share a batch: one draw of both pieces
            int32_t total = 0;
            for (int32_t p : pieces)
                total += p;
            EXPECT_EQ(total, 1002);
            continue;
        }
        ASSERT_EQ(pieces, c.pieces);
        if (c.pieces.size() < 2) continue;
        const std::vector<Vertex3D> second = Vertices3D(1);
        std::vector<float> xs;
        for (const Vertex3D& v : second)
            xs.push_back(v.x);
        if (c.kind == PRIM_TRIANGLESTRIP) {
            EXPECT_EQ(xs, (std::vector<float>{998, 999, 1000}));
        } else if (c.kind == PRIM_TRIANGLEFAN) {
            EXPECT_EQ(xs, (std::vector<float>{0, 999, 1000}));
        } else {
            EXPECT_EQ(xs.front(), 999);
        }
    }
}

TEST_F(Primitives3D, VerticesMarkWhetherTheyTookTheDrawColour) {
    GR_Draw_SetColour(0x0000FF);  // red: ARGB 0xFFFF0000
    GR_D3D_PrimitiveBegin(PRIM_POINTLIST, -1);
    GR_D3D_Vertex(0, 0, 0);
    GR_D3D_VertexColour(0, 0, 0, 0x00FF00, 0.5f);
    GR_D3D_VertexNormalTextureColour(0, 0, 0, 1, 2, 3, 0.5f, 0.25f, 0xFF0000, 1);
    GR_D3D_PrimitiveEnd();
    const std::vector<Vertex3D> v = Vertices3D(0);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].colour, 0xFFFF0000u);
    EXPECT_EQ(v[1].colour, 0x7F01FF00u);  // the red channel's low bit set
    EXPECT_EQ(v[2].colour, 0xFF0100FFu);
    EXPECT_FLOAT_EQ(v[2].ny, 2);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].v, 0.25f);
}

TEST_F(Primitives3D, ABlockIsThirtySixVerticesInTheDrawColourWithOutwardNormals) {
    GR_Draw_SetColour(0x336699);  // ARGB 0xFF996633: bit 0 set, so it is cleared
    GR_SetTextureRepeat(false);
    GR_D3D_DrawBlock(0, 0, 0, 10, 20, 30, -1, 2, 3);
    EXPECT_FALSE(GR_GetTextureRepeat());
    const std::vector<Vertex3D> v = Vertices3D(0);
    ASSERT_EQ(v.size(), 36u);
    EXPECT_EQ(device.draws[0].kind, PRIM_TRIANGLELIST);
    const float cx = 5, cy = 10, cz = 15;
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].colour, 0xFF996632u) << i;
        // Each normal points away from the centre along one axis.
        const float out = (v[i].x - cx) * v[i].nx + (v[i].y - cy) * v[i].ny + (v[i].z - cz) * v[i].nz;
        EXPECT_GT(out, 0) << i;
        EXPECT_FLOAT_EQ(std::fabs(v[i].nx) + std::fabs(v[i].ny) + std::fabs(v[i].nz), 1) << i;
    }
    EXPECT_FLOAT_EQ(v[2].u, 2);  // bottom face: (0, 0), (0, v), (h, v), ...
    EXPECT_FLOAT_EQ(v[2].v, 3);
}

TEST_F(Primitives3D, ShapeStepsAreClampedAndRepeatIsRestored) {
    const struct {
        int32_t steps, strip;
    } cases[] = {{2, 8}, {3, 8}, {24, 50}, {128, 258}, {500, 258}};
    for (const auto& c : cases) {
        device.ClearLog();
        GR_D3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, false, c.steps);
        ASSERT_EQ(device.draws.size(), 1u);
        EXPECT_EQ(device.draws[0].vertexCount, c.strip) << c.steps;
    }
    // Closed: a top fan, the side, a bottom fan.
    device.ClearLog();
    GR_D3D_DrawCylinder(0, 0, 0, 10, 10, 10, -1, 1, 1, true, 4);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(device.draws[0].kind, PRIM_TRIANGLEFAN);
    EXPECT_EQ(device.draws[0].vertexCount, 6);
    // An ellipsoid of 6 steps: 3 bands of 14 vertices.
    device.ClearLog();
    GR_D3D_DrawEllipsoid(0, 0, 0, 10, 10, 10, -1, 1, 1, 6);
    GraphicsFlush();
    ASSERT_EQ(device.draws.size(), 3u);
    EXPECT_EQ(device.draws[2].vertexCount, 14);

    for (bool repeat : {false, true}) {
        device.ClearLog();
        GR_SetTextureRepeat(repeat);
        GR_D3D_DrawWall(5, 5, 0, 5, 5, 10, -1, 1, 1);   // equal ends: nothing
        GR_D3D_DrawFloor(1, 0, 2, 1, 9, 2, -1, 1, 1);   // equal x and z: nothing
        GraphicsFlush();
        EXPECT_TRUE(device.draws.empty());
        EXPECT_EQ(GR_GetTextureRepeat(), repeat);
        GR_D3D_DrawWall(0, 0, 0, 3, 4, 10, -1, 1, 1);
        EXPECT_EQ(GR_GetTextureRepeat(), repeat);
        const std::vector<Vertex3D> v = Vertices3D(0);
        ASSERT_EQ(v.size(), 4u);
        EXPECT_FLOAT_EQ(v[0].nx, 0.8f);
        EXPECT_FLOAT_EQ(v[0].ny, -0.6f);
    }
}

}  // namespace

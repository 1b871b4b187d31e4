#include <gtest/gtest.h>

#include <cmath>

#include "runner/Graphics_API/GraphicsFixture.h"

namespace {
class TransformsTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        GR_SetViewport(0, 0, 640, 480);
    }
    static Vec3 Through(const Matrix4& m, float x, float y, float z) {
        Matrix_TransformPoint(m, &x, &y, &z);
        return {x, y, z};
    }
    static const Matrix4& Slot(int32_t index) { return g_Transforms.matrices[index]; }
};

float Shifted(double value, double shift) {
    return static_cast<float>(value + shift);
}
}  // namespace

TEST_F(TransformsTest, ProjectionIsShiftedByHalfAPixel) {
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, MATRIX4_IDENTITY);
    EXPECT_EQ(Slot(TRANSFORM_PROJECTION).m[12], static_cast<float>(-1.0 / 640));
    EXPECT_EQ(Slot(TRANSFORM_PROJECTION).m[13], static_cast<float>(1.0 / 480));
    EXPECT_EQ(device.Transform(GFX_TS_PROJECTION).m[12], static_cast<float>(-1.0 / 640));
    EXPECT_EQ(g_Transforms.pixelOffsetX, 1.0f);

    g_Transforms.halfPixelShift = false;
    EXPECT_EQ(device.viewport.width, 640);  // from the set-up
    device.SetViewport({0, 0, 1, 1, 0.0f, 1.0f});
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, MATRIX4_IDENTITY);
    EXPECT_TRUE(Matrix_IsIdentity(Slot(TRANSFORM_PROJECTION)));
    EXPECT_EQ(device.viewport.width, 1);  // the projection sends no viewport

    // Without a device nothing is stored or sent.
    g_GfxDevice = nullptr;
    GR_World_SetTranslation(5, 5, 5);
    g_GfxDevice = &device;
    EXPECT_TRUE(Matrix_IsIdentity(Slot(TRANSFORM_WORLD)));
}

TEST_F(TransformsTest, TwoDimensionalViewMapsTheRoomOntoTheScreen) {
    GR_SetView2D(0, 0, 640, 480, 0);
    const int32_t area[4] = {0, 0, 640, 480};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_Transforms.visibleArea[i], area[i]);
    EXPECT_TRUE(g_Transforms.orthographic);
    EXPECT_TRUE(g_Transforms.viewChanged);

    const Matrix4& view = Slot(TRANSFORM_VIEW);
    EXPECT_EQ(view.m[12], -320.0f);
    EXPECT_EQ(view.m[13], -240.0f);
    EXPECT_EQ(view.m[14], 16000.0f);
    const Matrix4& projection = Slot(TRANSFORM_PROJECTION);
    EXPECT_EQ(projection.m[0], static_cast<float>(2.0 / 640));
    EXPECT_EQ(projection.m[5], static_cast<float>(-2.0 / 480));
    EXPECT_EQ(projection.m[10], static_cast<float>(1.0 / 31999));
    EXPECT_EQ(projection.m[12], static_cast<float>(-1.0 / 640));

    // Room corners reach the clip corners, y downwards, half a pixel over.
    const Matrix4& all = Slot(TRANSFORM_WORLD_VIEW_PROJECTION);
    Vec3 topLeft = Through(all, 0, 0, 0), bottomRight = Through(all, 640, 480, 0);
    EXPECT_FLOAT_EQ(topLeft.x, Shifted(-1, -1.0 / 640));
    EXPECT_FLOAT_EQ(topLeft.y, Shifted(1, 1.0 / 480));
    EXPECT_FLOAT_EQ(bottomRight.x, Shifted(1, -1.0 / 640));
    EXPECT_FLOAT_EQ(bottomRight.y, Shifted(-1, 1.0 / 480));
    EXPECT_EQ(device.Transform(GFX_TS_VIEW).m[14], 16000.0f);
}

TEST_F(TransformsTest, RotatedViewCoversItsBoundingBox) {
    // The rotated view's box is 480 x 640 around (320, 240); truncation widens it to the left.
    GR_SetView2D(0, 0, 640, 480, 90);
    const int32_t area[4] = {79, -80, 560, 560};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_Transforms.visibleArea[i], area[i]) << i;
    // Turned by 90 degrees, room +x points up the screen (clip y grows upwards).
    const Matrix4& all = Slot(TRANSFORM_WORLD_VIEW_PROJECTION);
    Vec3 centre = Through(all, 320, 240, 0), right = Through(all, 330, 240, 0);
    EXPECT_NEAR(right.x - centre.x, 0, 1e-6);
    EXPECT_NEAR(right.y - centre.y, 10 * 2.0 / 480, 1e-6);

    GR_ComputeVisibleArea(-10.5f, 5, 100, 50, 0.0005f);  // below 0.001 counts as unrotated
    const int32_t small[4] = {-11, 4, 90, 55};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_Transforms.visibleArea[i], small[i]) << i;
}

TEST_F(TransformsTest, ThreeDModeViews) {
    GR_Set3DMode(true);
    GR_SetView2D(0, 0, 640, 480, 0);
    EXPECT_FALSE(g_Transforms.orthographic);
    EXPECT_EQ(Slot(TRANSFORM_VIEW).m[14], 640.0f);
    EXPECT_FLOAT_EQ(Slot(TRANSFORM_PROJECTION).m[0], 2.0f);
    EXPECT_FLOAT_EQ(Slot(TRANSFORM_PROJECTION).m[5], 2.0f / 0.75f);
    EXPECT_EQ(Slot(TRANSFORM_PROJECTION).m[11], 1.0f);

    // Orthographic 3-D keeps y upwards.
    GR_SetPerspectiveFlag(false);
    GR_SetView2D(0, 0, 640, 480, 0);
    EXPECT_TRUE(g_Transforms.orthographic);
    EXPECT_EQ(Slot(TRANSFORM_PROJECTION).m[5], static_cast<float>(2.0 / 480));
}

TEST_F(TransformsTest, LegacyProjections) {
    GR_SetProjectionExt({0, 0, -10}, {0, 0, 0}, {0, 1, 0}, 90, 1, 2, 200);
    EXPECT_EQ(g_Transforms.zNear, 2.0f);
    EXPECT_EQ(g_Transforms.zFar, 200.0f);
    EXPECT_FALSE(g_Transforms.orthographic);
    EXPECT_NEAR(Slot(TRANSFORM_PROJECTION).m[5], 1.0f, 1e-6);
    EXPECT_FLOAT_EQ(Slot(TRANSFORM_PROJECTION).m[10], 200.0f / 198);
    EXPECT_EQ(Slot(TRANSFORM_VIEW).m[14], 10.0f);

    GR_SetProjectionOrtho(100, 50, 640, 480, 0);
    EXPECT_TRUE(g_Transforms.orthographic);
    EXPECT_TRUE(g_Transforms.legacyOrthographic);
    EXPECT_EQ(g_Transforms.zFar, 32000.0f);
    EXPECT_EQ(Slot(TRANSFORM_VIEW).m[12], -420.0f);
    EXPECT_EQ(Slot(TRANSFORM_PROJECTION).m[5], static_cast<float>(-2.0 / 480));

    GR_SetProjectionPerspective(0, 0, 640, 480, 0);
    EXPECT_FALSE(g_Transforms.legacyOrthographic);
    EXPECT_EQ(Slot(TRANSFORM_VIEW).m[14], 640.0f);
}

TEST_F(TransformsTest, WorldOperations) {
    GR_World_SetRotationX(30);
    Matrix4 byX = Slot(TRANSFORM_WORLD);
    GR_World_SetRotationAxis(1, 0, 0, 30);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(Slot(TRANSFORM_WORLD).m[i], byX.m[i], 1e-7) << i;

    // Add forms apply after what is there.
    GR_World_SetTranslation(10, 0, 0);
    GR_World_AddRotationZ(90);
    GR_World_AddScaling(2, 2, 2);
    float x = 1, y = 0, z = 0;
    GR_World_TransformPoint(&x, &y, &z);
    EXPECT_NEAR(x, 0, 1e-5);
    EXPECT_NEAR(y, -22, 1e-5);
    EXPECT_EQ(device.Transform(GFX_TS_WORLD).m[0], Slot(TRANSFORM_WORLD).m[0]);

    // world x view is kept up to date.
    GR_SetView2D(0, 0, 640, 480, 0);
    Matrix4 expected;
    Matrix_Multiply(&expected, &Slot(TRANSFORM_WORLD), &Slot(TRANSFORM_VIEW));
    EXPECT_EQ(memcmp(&expected, &Slot(TRANSFORM_WORLD_VIEW), sizeof expected), 0);
}

TEST_F(TransformsTest, WorldStackHoldsFiftyOne) {
    EXPECT_TRUE(GR_WorldStack_IsEmpty());
    EXPECT_FALSE(GR_WorldStack_Pop());
    EXPECT_FALSE(GR_WorldStack_Top());
    EXPECT_FALSE(GR_WorldStack_Discard());
    for (int i = 0; i < WORLD_STACK_SIZE; ++i) {
        GR_World_SetTranslation(static_cast<float>(i), 0.5f, 0);
        EXPECT_TRUE(GR_WorldStack_Push()) << i;
    }
    EXPECT_FALSE(GR_WorldStack_Push());
    GR_World_SetScaling(3, 3, 3);
    EXPECT_TRUE(GR_WorldStack_Top());
    EXPECT_EQ(Slot(TRANSFORM_WORLD).m[12], 50.0f);
    EXPECT_TRUE(GR_WorldStack_Discard());
    g_Transforms.viewChanged = false;
    EXPECT_TRUE(GR_WorldStack_Pop());
    EXPECT_TRUE(g_Transforms.viewChanged);
    Matrix4 t;
    Matrix_Translation(&t, 49, 0.5f, 0);
    EXPECT_EQ(memcmp(&t, &Slot(TRANSFORM_WORLD), sizeof t), 0);
    GR_WorldStack_Clear();
    EXPECT_TRUE(GR_WorldStack_IsEmpty());
}

TEST_F(TransformsTest, VisibleBoundsFollowTheInverseWorld) {
    GR_SetView2D(0, 0, 640, 480, 0);
    GR_World_SetTranslation(100, 50, 0);
    GR_UpdateVisibleBounds();
    const int32_t moved[4] = {-100, -50, 540, 430};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_Transforms.visibleBounds[i], moved[i]) << i;
    EXPECT_FALSE(g_Transforms.viewChanged);

    // Recomputed only after a change.
    g_Transforms.visibleArea[2] = 9999;
    GR_UpdateVisibleBounds();
    EXPECT_EQ(g_Transforms.visibleBounds[2], 540);

    // A singular world is used as it is.
    GR_World_SetScaling(0, 2, 1);
    GR_UpdateVisibleBounds();
    const int32_t flat[4] = {0, 0, 0, 960};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g_Transforms.visibleBounds[i], flat[i]) << i;
}

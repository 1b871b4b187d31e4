// The application-surface blit rectangle and the GUI transform.
#include <gtest/gtest.h>

#include "runner/Graphics/RoomDrawFixture.h"

namespace {

TEST(FrameAspect, LetterboxAndPillarboxAsTable) {
    struct Case {
        float sw, sh, w, h;
        bool keep;
        float left, top, right, bottom;
    };
    const Case cases[] = {
        {640, 480, 1280, 720, true, 160, 0, 1120, 720},  // 4:3 in 16:9: pillarboxed, centred
        {1280, 720, 640, 480, true, 0, 60, 640, 420},    // 16:9 in 4:3: letterboxed
        {640, 480, 1280, 960, true, 0, 0, 1280, 960},    // same shape: whole target
        {640, 480, 1280, 720, false, 0, 0, 1280, 720},   // aspect not kept: stretched
    };
    for (const Case& c : cases) {
        float l, t, r, b;
        GR_AspectRect(c.sw, c.sh, c.w, c.h, c.keep, &l, &t, &r, &b);
        EXPECT_EQ(l, c.left);
        EXPECT_EQ(t, c.top);
        EXPECT_EQ(r, c.right);
        EXPECT_EQ(b, c.bottom);
    }
}

class FrameGui : public RoomDrawTest {};

TEST_F(FrameGui, AnUnsetGuiSizeHasScaleOneWithItsOriginAtTheLetterboxTopLeft) {
    g_D3D.backBufferWidth = 1280;
    g_D3D.backBufferHeight = 720;
    g_D3D.keepAspect = true;
    g_Frame.appSurfaceWidth = 640;
    g_Frame.appSurfaceHeight = 480;
    g_Frame.appSurfaceInUse = true;
    DisplayState.clientWidth = 1280;
    DisplayState.clientHeight = 720;
    Matrix4 view, inverse;
    float xs, ys, xo, yo;
    GR_ComputeGUITransform(&view, &inverse, &xs, &ys, &xo, &yo);
    EXPECT_EQ(xs, 1.0f);
    EXPECT_EQ(ys, 1.0f);
    // GUI (0, 0) lands on window pixel (160, 0): the projection centres the back buffer on 0.
    EXPECT_EQ(1280 * 0.5f + view.m[12], 160.0f);
    EXPECT_EQ(720 * 0.5f + view.m[13], 0.0f);
    // A GUI of half the letterbox's size doubles.
    g_Frame.guiWidth = 480;
    g_Frame.guiHeight = 360;
    GR_ComputeGUITransform(&view, &inverse, &xs, &ys, &xo, &yo);
    EXPECT_EQ(xs, 2.0f);
    EXPECT_EQ(ys, 2.0f);
}

}  // namespace

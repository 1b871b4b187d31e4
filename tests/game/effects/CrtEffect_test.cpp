// obj_CRT_Windows on the headless GL device: its Create takes the application surface over, its
// draw-GUI event draws that surface through sh_CRT_Windows with its four uniforms, and its keys
// tune the effect. The match room gives view 0; the picture is a small test scene.
#include <gtest/gtest.h>

#include <memory>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Shader/Shader.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "game/match/ControllerFixture.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Host/GLTestSupport.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kWidth = 128, kHeight = 72;  // view 0, the application surface and the back buffer
constexpr uint32_t kBlack = 0xFF000000u;

class CrtEffect : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        // The room's view 0 as a small picture, and the GL device in place of the recording one.
        GL_DEVICE_OR_SKIP(gl);
        GR_D3D_SetImplementation(gl.get());
        ASSERT_TRUE(GR_D3D_Init({nullptr, kWidth, kHeight, 0}));
        Graphics2D_Install();
        ASSERT_TRUE(Start_Frame());
        ASSERT_TRUE(Shader_Compile(Shader_Get(shd::sh_CRT_Windows)));
        CInstance* ctrl = Controller();
        Slot(ctrl, bv::view_wview, 0) = kWidth;
        Slot(ctrl, bv::view_hview, 0) = kHeight;
        appSurface = GR_Surface_Create(kWidth, kHeight);
        GR_Surface_SetApplicationSurface(appSurface);
        crt = Make(obj::obj_CRT_Windows);
        ASSERT_NE(crt, nullptr);
    }
    void TearDown() override {
        if (gl) End_Frame(false);
        ControllerTest::TearDown();
    }
    // The room's picture: a grey field, its left quarter red and a white bar across the middle.
    void Picture() {
        ASSERT_TRUE(GR_Surface_SetTarget(0, appSurface));
        GR_Draw_ClearAlpha(0xA0A0A0, 1.0f);
        GR_Draw_SetColour(0x0000FF);
        GR_Draw_Rectangle(0, 0, kWidth / 4 - 1, kHeight - 1, false);
        GR_Draw_SetColour(0xFFFFFF);
        GR_Draw_Rectangle(40, 32, 100, 39, false);
        ASSERT_TRUE(GR_Surface_ResetTarget());
    }
    // One draw-GUI event on a black back buffer, read back.
    std::vector<uint32_t> Frame() {
        Picture();
        GR_D3D_Clear(kBlack, 1.0f, 0, 7);
        GR_SetViewport(0, 0, kWidth, kHeight);
        GR_SetView2D(0, 0, kWidth, kHeight, 0);
        Perform(crt, EVENT_DRAW, 64);
        GraphicsFlush();
        GfxSurface* back = nullptr;
        g_GfxDevice->GetBackBuffer(&back);
        std::vector<uint32_t> pixels = GL_ReadSurface(g_GfxDevice, back);
        back->Release();
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& px, int x, int y) { return px[y * kWidth + x]; }
    static int Red(uint32_t p) { return (p >> 16) & 0xFF; }
    static int Green(uint32_t p) { return (p >> 8) & 0xFF; }
    // The first column of row y where the red quarter gives way to the grey field.
    static int RedEdge(const std::vector<uint32_t>& px, int y) {
        for (int x = 0; x < kWidth; ++x)
            if (Green(At(px, x, y)) > Red(At(px, x, y)) / 2) return x;
        return -1;
    }
    // The last column of row y that is not black.
    static int RightEdge(const std::vector<uint32_t>& px, int y) {
        for (int x = kWidth - 1; x >= 0; --x)
            if ((At(px, x, y) & 0xFFFFFFu) != 0) return x;
        return -1;
    }

    std::unique_ptr<GfxDevice> gl;
    int32_t appSurface = -1;
    CInstance* crt = nullptr;
};

TEST_F(CrtEffect, CreateTakesTheApplicationSurfaceOverAtTheViewsSize) {
    EXPECT_FALSE(g_Frame.automaticDraw);  // the runner no longer presents it
    // The surface takes the view's size at the next frame.
    EXPECT_TRUE(g_Frame.pendingResize);
    EXPECT_EQ(g_Frame.pendingWidth, kWidth);
    EXPECT_EQ(g_Frame.pendingHeight, kHeight);
    EXPECT_NEAR(Real(crt, iv::crt_surface_width), kWidth * 0.765, 1e-9);
    EXPECT_NEAR(Real(crt, iv::crt_surface_height), kHeight * 0.765, 1e-9);
    EXPECT_EQ(Real(crt, iv::surface_width), kWidth);
    for (InstanceVar u : {iv::uni_crt_sizes, iv::distort, iv::distortion, iv::border})
        EXPECT_GE(Real(crt, u), 0);
    EXPECT_EQ(Real(crt, iv::var_distortion_ammount), 0.12);
    EXPECT_EQ(GR_Text_GetFont(), font::font0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(CrtEffect, EveryEffectOnMatchesTheReviewedFrame) {
    const std::vector<uint32_t> px = Frame();
    EXPECT_TRUE(errors.empty());
    // Outside the drawn part the screen stays black; the corners of the picture are dark.
    EXPECT_EQ(At(px, kWidth - 1, kHeight - 1), kBlack);
    EXPECT_EQ(At(px, 0, 0) & 0xFFFFFFu, 0u);
    golden::ExpectMatches(px, kWidth, kHeight, "../../game/effects/CrtEffect_golden.png");
}

TEST_F(CrtEffect, BorderAndDistortOffLeaveCornersAndEdgesAlone) {
    // Space and B come up: both off.
    Perform(crt, EVENT_KEYRELEASE, 32);
    Perform(crt, EVENT_KEYRELEASE, 66);
    EXPECT_EQ(Real(crt, iv::var_distort), 0);
    EXPECT_EQ(Real(crt, iv::var_border), 0);
    std::vector<uint32_t> px = Frame();
    // The corner of the picture shows the red quarter; the edge is one column on every row.
    EXPECT_GT(Red(At(px, 0, 0)), 64);
    const int edge = RedEdge(px, kHeight / 4);
    EXPECT_GT(edge, 0);
    for (int y : {1, 10, 30, 50})
        EXPECT_EQ(RedEdge(px, y), edge) << y;
    // The distortion strength has no effect while the curve is off.
    Perform(crt, EVENT_KEYPRESS, 36);
    EXPECT_EQ(Frame(), px);

    // Border back on: the corner goes dark. Curve back on: near the top the picture is pulled in
    // from the sides, so the red quarter reaches further right than on the middle row.
    Perform(crt, EVENT_KEYRELEASE, 66);
    EXPECT_LT(Red(At(Frame(), 0, 0)), 16);
    Perform(crt, EVENT_KEYRELEASE, 32);
    for (int i = 0; i < 75; ++i)
        Perform(crt, EVENT_KEYPRESS, 36);  // 0.125 + 75 x 0.005: a strong curve
    EXPECT_NEAR(Real(crt, iv::var_distortion_ammount), 0.5, 1e-9);
    px = Frame();
    EXPECT_GT(RedEdge(px, 5), RedEdge(px, kHeight * 765 / 2000));
}

TEST_F(CrtEffect, KeysThreeAndFourResizeThePictureButNotTheShadersOutputSize) {
    const int row = kHeight / 4;
    const int before = RightEdge(Frame(), row);
    for (int i = 0; i < 10; ++i)
        Perform(crt, EVENT_KEYPRESS, 51);  // 10 x -0.01
    EXPECT_NEAR(Real(crt, iv::crt_surface_scale), 0.665, 1e-9);
    const int smaller = RightEdge(Frame(), row);
    EXPECT_LT(smaller, before - 8);
    for (int i = 0; i < 40; ++i)
        Perform(crt, EVENT_KEYPRESS, 52);  // 40 x +0.005
    EXPECT_NEAR(Real(crt, iv::crt_surface_scale), 0.865, 1e-9);
    EXPECT_GT(RightEdge(Frame(), row), before + 8);
    EXPECT_NEAR(Real(crt, iv::crt_surface_width), kWidth * 0.765, 1e-9);
    EXPECT_NEAR(Real(crt, iv::crt_surface_height), kHeight * 0.765, 1e-9);
    // 5 and 6 set the scale; Insert and Home step the strength, unbounded.
    Perform(crt, EVENT_KEYPRESS, 53);
    EXPECT_EQ(Real(crt, iv::crt_surface_scale), 5);
    Perform(crt, EVENT_KEYPRESS, 54);
    EXPECT_EQ(Real(crt, iv::crt_surface_scale), 6);
    for (int i = 0; i < 30; ++i)
        Perform(crt, EVENT_KEYPRESS, 45);
    EXPECT_NEAR(Real(crt, iv::var_distortion_ammount), -0.03, 1e-9);
}

}  // namespace
}  // namespace match_test

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Image_Bitmap.h"
#include "runner/Graphics/SlotsFixture.h"
#include "runner/Graphics/Texture_TestSupport.h"

namespace {

class SurfaceTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        GR_SetViewport(0, 0, 640, 480);
        GR_SetView2D(0, 0, 640, 480, 0);
        device.ClearLog();
    }
    GfxSurface* Target0() const { return device.renderTargets[0]; }
    GfxSurface* SurfaceOf(int32_t id) const {
        return Texture_Device(GR_Surface_GetTexture(id))->renderSurface;
    }
};

}  // namespace

TEST_F(SurfaceTest, IdsCountUpAndAreNeverReused) {
    int32_t a = GR_Surface_Create(64, 64), b = GR_Surface_Create(100, 60);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    GR_Surface_Free(a, false);
    EXPECT_FALSE(GR_Surface_Exists(a));
    EXPECT_EQ(GR_Surface_Create(8, 8), 2);
    // A surface is a render-target texture slot of exactly its size.
    CTexture* texture = Texture_Device(GR_Surface_GetTexture(b));
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->renderTarget);
    EXPECT_EQ(texture->Width(), 100);
    EXPECT_EQ(texture->Height(), 60);
    EXPECT_FLOAT_EQ(GR_Texture_GetUVWidth(GR_Surface_GetTexture(b)), 1.0f);

    // Resizing keeps the id; unknown ids answer -1 or false.
    EXPECT_TRUE(GR_Surface_Resize(b, 30, 20));
    EXPECT_EQ(GR_Surface_GetWidth(b), 30);
    EXPECT_EQ(Texture_Device(GR_Surface_GetTexture(b))->Height(), 20);
    EXPECT_FALSE(GR_Surface_Resize(77, 30, 20));
    EXPECT_EQ(GR_Surface_GetWidth(77), -1);
    EXPECT_EQ(GR_Surface_GetTexture(77), -1);
    EXPECT_EQ(GR_Surface_Create(0, 10), -1);  // no texture of no width
    EXPECT_EQ(GR_Surface_Create(10, 10, 77), -1);

    GR_Surface_FreeAll();
    EXPECT_FALSE(GR_Surface_Exists(b));
    EXPECT_EQ(GR_Surface_Create(8, 8), 3);  // ids keep counting after a free-all
}

TEST_F(SurfaceTest, TheApplicationSurfaceIsFreedOnlyWhenForced) {
    int32_t app = GR_Surface_Create(320, 240);
    GR_Surface_SetApplicationSurface(app);
    GR_Surface_Free(app, false);
    EXPECT_TRUE(GR_Surface_Exists(app));
    // Its stored size answers while the texture is released.
    GR_Surface_ReleaseTexture(app);
    EXPECT_EQ(GR_Surface_GetTexture(app), -1);
    EXPECT_EQ(GR_Surface_GetWidth(app), 320);
    EXPECT_EQ(GR_Surface_GetHeight(app), 240);
    GR_Surface_Free(app, true);
    EXPECT_FALSE(GR_Surface_Exists(app));
    GR_Surface_FreeAll();
    EXPECT_EQ(GR_Surface_GetApplicationSurface(), SURFACE_NO_APPLICATION);
}

TEST_F(SurfaceTest, SetAndResetSaveTheViewAroundTheTarget) {
    int32_t s = GR_Surface_Create(64, 32);
    GR_SetView2D(10.75f, 20, 320, 240, 0);
    GR_SetViewport(5, 6, 320, 240);
    GfxSurface* back = Target0();
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    EXPECT_EQ(Target0(), SurfaceOf(s));
    EXPECT_EQ(GR_Surface_GetBound(0), s);
    EXPECT_EQ(GR_Surface_ViewStackWords(), 14);
    EXPECT_EQ(g_Transforms.viewport[2], 64);
    EXPECT_EQ(g_Transforms.viewport[3], 32);
    EXPECT_FLOAT_EQ(g_Transforms.view2D[0], 0);
    EXPECT_FLOAT_EQ(g_Transforms.view2D[2], 64);

    ASSERT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(Target0(), back);
    EXPECT_EQ(GR_Surface_GetBound(0), -1);
    EXPECT_EQ(GR_Surface_ViewStackWords(), 0);
    EXPECT_FLOAT_EQ(g_Transforms.view2D[0], 10);  // whole pixels
    EXPECT_FLOAT_EQ(g_Transforms.view2D[1], 20);
    EXPECT_EQ(g_Transforms.viewport[0], 5);
    EXPECT_EQ(g_Transforms.viewport[2], 320);
    EXPECT_FALSE(GR_Surface_ResetTarget());  // nothing set

    // In camera mode the view goes through the default camera.
    GR_SetCameraMode(true);
    CCamera* camera = g_CM.CreateCamera();
    g_DefaultCameraID = camera->GetID();
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    EXPECT_FLOAT_EQ(camera->GetViewWidth(), 64);
    EXPECT_FLOAT_EQ(camera->GetViewHeight(), 32);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    EXPECT_FLOAT_EQ(camera->GetViewX(), 10);
    EXPECT_FLOAT_EQ(camera->GetViewWidth(), 320);
    GR_View_ResetGlobals();
}

TEST_F(SurfaceTest, OtherIndicesSaveNoViewAndTheNinthNestedSetFails) {
    int32_t a = GR_Surface_Create(16, 16), b = GR_Surface_Create(16, 16);
    ASSERT_TRUE(GR_Surface_SetTarget(0, a));
    ASSERT_TRUE(GR_Surface_SetTarget(2, b));
    EXPECT_EQ(GR_Surface_ViewStackWords(), 14);
    EXPECT_EQ(GR_Surface_GetBound(2), b);
    EXPECT_EQ(device.renderTargets[2], SurfaceOf(b));
    EXPECT_FALSE(GR_Surface_SetTarget(4, b));
    EXPECT_FALSE(GR_Surface_SetTarget(0, 99));
    // Resetting pops the index-0 entry, whose saved ids had nothing on index 2.
    ASSERT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(GR_Surface_GetBound(2), -1);

    ScriptErrorCapture errors;
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(GR_Surface_SetTarget(0, a)) << i;
    EXPECT_FALSE(GR_Surface_SetTarget(0, a));
    EXPECT_TRUE(errors.Reported(
        "surface stack is full - ensure surface_reset_target() is called for each surface_set_target()."));
    // The view words of the refused set stay.
    EXPECT_EQ(GR_Surface_ViewStackWords(), 9 * 14);
}

TEST_F(SurfaceTest, FreeingTheBoundSurfaceResetsTheTarget) {
    int32_t s = GR_Surface_Create(16, 16);
    GfxSurface* back = Target0();
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    GR_Surface_Free(s, false);
    EXPECT_EQ(GR_Surface_GetBound(0), -1);
    EXPECT_EQ(GR_RenderTarget_Depth(), 0);
    EXPECT_EQ(Target0(), back);
    EXPECT_FALSE(GR_Surface_SetTarget(0, s));
}

TEST_F(SurfaceTest, DrawingSurfaces) {
    int32_t s = GR_Surface_Create(40, 20);
    GR_Surface_DrawStretched(s, 10, 10, 80, 10, 0xFFFFFF, 1.0f);
    GR_Surface_DrawExt(s, 0, 0, 1, 1, 90, 0xFFFFFF, 1.0f);
    std::vector<SeenVertex> v = AllDrawn();
    ASSERT_EQ(v.size(), 12u);
    EXPECT_NEAR(v[2].x, 90, 1e-4f);
    EXPECT_NEAR(v[2].y, 20, 1e-4f);
    EXPECT_NEAR(v[6 + 1].y, -40, 1e-3f);  // turned a quarter: the right edge points up
    EXPECT_EQ(device.draws[0].textures[0], Texture_Device(GR_Surface_GetTexture(s))->texture);

    ScriptErrorCapture errors;
    EXPECT_FALSE(GR_Surface_DrawPart(42, 0, 0, 1, 1, 0, 0, 1, 1, 0xFFFFFF, 1.0f));
    EXPECT_TRUE(errors.Reported("Trying to use non-existing surface."));
    errors.Forget();
    EXPECT_TRUE(GR_Surface_DrawPart(s, 0, 0, 10, 10, 0, 0, 1, 1, 0xFFFFFF, 1.0f));
    EXPECT_FALSE(errors.Reported());
    GR_Surface_Draw(42, 0, 0);  // unknown ids draw nothing, silently
    EXPECT_FALSE(errors.Reported());
}

TEST_F(SurfaceTest, ReadsASurfaceIntoABitmap) {
    int32_t s = GR_Surface_Create(8, 4);
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    ASSERT_EQ(device.Clear(GFX_CLEAR_TARGET, 0x80FF0000u, 1.0f, 0), GFX_OK);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    TBitmap* bitmap = GR_Surface_ToBitmap(s, 2, 1, 4, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 4);
    EXPECT_EQ(bitmap->GetFormat(), BITMAP_FORMAT_32BIT);
    uint32_t pixel;
    memcpy(&pixel, bitmap->Pixels() + bitmap->RowBytes() + 12, 4);
    EXPECT_EQ(pixel, 0x80FF0000u);
    delete bitmap;
    EXPECT_EQ(GR_Surface_ToBitmap(99, 0, 0, 1, 1), nullptr);
}

TEST_F(SurfaceTest, SurfaceBuiltinsCheckTheirArguments) {
    int32_t s = GR_Surface_Create(8, 8);
    int32_t app = GR_Surface_Create(16, 16);
    GR_Surface_SetApplicationSurface(app);
    const struct {
        std::vector<BuiltinArg> args;
        const char* error;
    } refused[] = {
        {{double(s), 100, 0}, "Invalid surface dimensions"},
        {{double(s), 8193, 10}, "Invalid surface dimensions"},
        {{77, 10, 10}, "Surface does not exist"},
    };
    for (const auto& r : refused) {
        BuiltinErrors().clear();
        ScriptValue v = CallDrawBuiltin("surface_resize", r.args);
        EXPECT_TRUE(v.Is(ValueKind::Undefined));
        ASSERT_EQ(BuiltinErrors().size(), 1u);
        EXPECT_EQ(BuiltinErrors()[0], r.error);
    }
    // The application surface only takes the request; the frame makes it again.
    EXPECT_EQ(CallDrawBuiltin("surface_resize", {double(app), 50, 40}).real, 1.0);
    EXPECT_TRUE(g_Frame.pendingResize);
    EXPECT_EQ(g_Frame.pendingWidth, 50);
    EXPECT_EQ(GR_Surface_GetWidth(app), 16);
    GR_Frame_ResetGlobals();

    BuiltinErrors().clear();
    EXPECT_EQ(CallDrawBuiltin("surface_create_ext", {8, 8, 0}).real, -1.0);
    EXPECT_EQ(BuiltinErrors(), std::vector<std::string>{"surface_create_ext() not supported"});
    EXPECT_EQ(CallDrawBuiltin("surface_set_target_ext", {4, double(s)}).real, 0.0);

    // An opaque red pixel reads back as 0xFF0000FF (red in the low byte).
    ASSERT_TRUE(GR_Surface_SetTarget(0, s));
    ASSERT_EQ(device.Clear(GFX_CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0), GFX_OK);
    ASSERT_TRUE(GR_Surface_ResetTarget());
    EXPECT_EQ(CallDrawBuiltin("surface_getpixel_ext", {double(s), 1, 1}).real, 4278190335.0);
    EXPECT_EQ(CallDrawBuiltin("surface_getpixel", {double(s), 1, 1}).real, 255.0);

    BuiltinErrors().clear();
    CallDrawBuiltin("draw_surface", {42, 0, 0});
    EXPECT_EQ(BuiltinErrors(), std::vector<std::string>{"Trying to use non-existing surface."});
}

// Graphics start-up, the frame, clears and screen reads on the headless GL device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Graphics/Image_Decode.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Runner/Runner_Reset.h"
#include "Host/Host_HeadlessPlatform.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "runner/Host/GLTestSupport.h"

namespace {

struct ScreenVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};

class GLFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        GL_DEVICE_OR_SKIP(implementation_);
        TraceConsole = &trace_;
        GR_D3D_SetImplementation(implementation_.get());
        ASSERT_TRUE(GR_D3D_Init({nullptr, 32, 16, 0}));
    }
    void TearDown() override { Runtime_ResetAll(); }
    // A quad over the pixel centres x0..x1-1, y0..y1-1 straight on the device, textured or not.
    void Quad(int x0, int y0, int x1, int y1, uint32_t colour, float z = 0.0f, bool textured = false) {
        GraphicsFlush();
        GfxDevice* d = g_GfxDevice;
        float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
        ScreenVertex v[4] = {{l, t, z, 1, colour, 0, 0},
                             {r, t, z, 1, colour, 1, 0},
                             {l, b, z, 1, colour, 0, 1},
                             {r, b, z, 1, colour, 1, 1}};
        d->SetFVF(GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1);
        if (!textured) d->SetTexture(0, nullptr);
        ASSERT_EQ(d->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex)), GFX_OK);
    }
    GfxSurface* BackBuffer() {
        GfxSurface* s = nullptr;
        g_GfxDevice->GetBackBuffer(&s);
        s->Release();  // the device keeps it
        return s;
    }
    GfxSurface* CurrentTarget() {
        GfxSurface* s = nullptr;
        g_GfxDevice->GetRenderTarget(0, &s);
        if (s) s->Release();
        return s;
    }

    std::unique_ptr<GfxDevice> implementation_;
    CapturingConsole trace_;
};

TEST_F(GLFrameTest, StartUpLogsTheDeviceTextsInOrderAndSetsTheScreen) {
    const std::vector<std::string> expected = {
        "Create D3D9 interface\n",
        "Enumerate Adapters\n",
        "Selected Resolution: 32x16\n",
        "Prepare to create device\n",
        "Creating D3D device - ARGB=32bit, D24S8, SwapEffect=Copy, Hardware vertex processing\n",
        "Creating screen render target\n",
        "Get Device Caps\n",
        "Graphics initialisation end...\n",
    };
    auto at = trace_.lines.begin();
    for (const std::string& line : expected) {
        at = std::find(at, trace_.lines.end(), line);
        ASSERT_NE(at, trace_.lines.end()) << "missing or out of order: " << line;
    }
    EXPECT_EQ(g_GfxDevice, implementation_.get());
    int32_t w = 0, h = 0;
    GR_D3D_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(g_D3D.staticPool, GFX_POOL_MANAGED);
    EXPECT_FALSE(g_D3D.manualVsync);
    ASSERT_NE(g_D3D.blankTexture, nullptr);
    EXPECT_EQ(g_D3D.blankTexture->Width(), 1);
    EXPECT_LE(GR_Texture_MaxSize(), 8192);
    EXPECT_TRUE(GR_D3D_ShadersSupported());
}

TEST_F(GLFrameTest, ScreenPixelAndClearFlags) {
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF0000FFu, 1.0f, 0, 1);  // pure red, script order
    EXPECT_EQ(GR_Screen_GetPixel(3, 3), 0xFF0000FFu);

    GR_D3D_Clear(0xFFFF0000u, 1.0f, 0, 0);  // nothing to clear
    EXPECT_EQ(GR_Screen_GetPixel(3, 3), 0xFF0000FFu);

    // Depth only: the colour stays and depth becomes 1.0 whatever the argument says, so a quad
    // at depth 0.5 still passes a less-or-equal test.
    GR_D3D_Clear(0xFFFF0000u, 0.0f, 0, 2);
    EXPECT_EQ(GR_Screen_GetPixel(3, 3), 0xFF0000FFu);
    g_GfxDevice->SetRenderState(GFX_RS_ZENABLE, 1);
    g_GfxDevice->SetRenderState(GFX_RS_ZFUNC, GFX_CMP_LESSEQUAL);
    Quad(2, 2, 5, 5, 0xFF00FF00u, 0.5f);
    EXPECT_EQ(GR_Screen_GetPixel(3, 3), 0xFF00FF00u);
    ASSERT_TRUE(End_Frame(false));

    // Outside a scene a clear does nothing.
    GR_D3D_Clear(0xFFFFFFFFu, 1.0f, 0, 1);
    EXPECT_EQ(GR_Screen_GetPixel(3, 3), 0xFF00FF00u);
}

TEST_F(GLFrameTest, ManualClearsDrawTheClearOverTheTarget) {
    DisplayState.manualClear[0] = DisplayState.manualClear[1] = true;
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF00FF00u, 1.0f, 0, 1);
    EXPECT_EQ(GR_Screen_GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(GR_Screen_GetPixel(31, 15), 0xFF00FF00u);
    EXPECT_TRUE(g_Transforms.halfPixelShift);
    End_Frame(false);
}

TEST_F(GLFrameTest, ResetAppliesTheRequestedSizeAndKeepsManagedTextures) {
    const uint32_t pixel = 0xFF336699u;
    CTexture* managed = CTexture_CreateFromPixels(&pixel, 1, 1, nullptr);
    ASSERT_NE(managed, nullptr);
    DisplayState.requestedWidth = 48;
    DisplayState.requestedHeight = 24;
    ASSERT_TRUE(GR_D3D_Reset());
    EXPECT_EQ(g_D3D.backBufferWidth, 48);
    EXPECT_EQ(g_D3D.backBufferHeight, 24);
    EXPECT_EQ(BackBuffer()->width, 48);
    int32_t w = 0, h = 0;
    GR_D3D_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 48);
    EXPECT_EQ(h, 24);
    EXPECT_EQ(DisplayState.requestedWidth, -1);
    uint32_t* p = GR_D3D_ReadTexturePixels(managed, 0, 0, 1, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], pixel);
    MM_FREE(p);
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF0000FFu, 1.0f, 0, 1);
    EXPECT_EQ(GR_Screen_GetPixel(47, 23), 0xFF0000FFu);
    End_Frame(false);
    CTexture_Free(managed);
}

TEST_F(GLFrameTest, FrameEndClosesOneOpenSurfaceAndBindingResolvesIt) {
    CTexture* surface = CTexture_Create(8, 8, 0, 4, TEXKIND_A8R8G8B8);
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->Width(), 8);
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 1);
    ASSERT_TRUE(PushRenderTarget());
    ASSERT_TRUE(SetRenderTarget(0, surface));
    GR_D3D_Clear(0xFF00FF00u, 1.0f, 0, 1);  // green, into the surface
    EXPECT_EQ(GR_Screen_GetPixel(1, 1), 0xFF00FF00u);
    ASSERT_TRUE(End_Frame(false));
    EXPECT_EQ(GR_RenderTarget_Depth(), 0);
    EXPECT_EQ(CurrentTarget(), BackBuffer());
    EXPECT_TRUE(surface->flags & CTEXTURE_DIRTY);

    // Two levels left open are abandoned: the frame still ends on the back buffer.
    ASSERT_TRUE(Start_Frame());
    PushRenderTarget();
    SetRenderTarget(0, surface);
    PushRenderTarget();
    ASSERT_TRUE(End_Frame(false));
    EXPECT_EQ(GR_RenderTarget_Depth(), 0);
    EXPECT_EQ(CurrentTarget(), BackBuffer());

    // The first bind copies what was drawn into the texture that drawing samples.
    ASSERT_TRUE(Start_Frame());
    DeviceTexture_Set(0, surface);
    EXPECT_FALSE(surface->flags & CTEXTURE_DIRTY);
    g_GfxDevice->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    g_GfxDevice->SetTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1);
    Quad(4, 4, 8, 8, 0xFFFFFFFFu, 0.0f, true);
    EXPECT_EQ(GR_Screen_GetPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(GR_Screen_GetPixel(9, 9), 0xFF000000u);
    End_Frame(false);
    DeviceTexture_Set(0, nullptr);
    CTexture_Free(surface);
}

TEST(Pixels, SwapRedBlueSwapsBytes0And2OfEachPixel) {
    uint32_t pixels[2] = {0x11223344u, 0xAABBCCDDu};
    Pixels_SwapRedBlue(pixels, 2, 1);
    EXPECT_EQ(pixels[0], 0x11443322u);
    EXPECT_EQ(pixels[1], 0xAADDCCBBu);
}

TEST_F(GLFrameTest, ScreenSaveWritesTheBackBufferInTheSaveArea) {
    // A save area of its own (other tests change the environment's).
    const char* previous = getenv("PLOVIK_SAVE_ROOT");
    const std::string kept = previous ? previous : "";
    char folder[] = "/tmp/screensave_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("PLOVIK_SAVE_ROOT", folder, 1);
    LoadSave_Reset();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 1);
    Quad(0, 0, 1, 1, 0xFFFF0000u);
    Quad(31, 15, 32, 16, 0xFF0080FFu);
    ASSERT_TRUE(Screen_Save("shot.png"));
    char path[4096];
    ASSERT_TRUE(LoadSave_GetSavePath(path, sizeof path, "shot.png"));
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int32_t w = 0, h = 0;
    uint32_t* p = Image_DecodeFile(file.data(), file.size(), &w, &h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 16);
    EXPECT_EQ(p[0], 0xFFFF0000u);
    EXPECT_EQ(p[1], 0xFF000000u);
    EXPECT_EQ(p[15 * 32 + 31], 0xFF0080FFu);
    MM_FREE(p);

    // Names that leave the save area, and no name, write nothing and report failure.
    EXPECT_FALSE(Screen_Save("../x.png"));
    EXPECT_FALSE(Screen_Save("/tmp/x.png"));
    EXPECT_FALSE(Screen_Save(""));
    const char* report = Error_GetLastErrorText();
    ASSERT_NE(report, nullptr);
    EXPECT_NE(std::string(report).find("\nTrying to save screen to empty image file name.\n"),
              std::string::npos);
    End_Frame(false);
    std::filesystem::remove_all(folder);
    if (previous)
        setenv("PLOVIK_SAVE_ROOT", kept.c_str(), 1);
    else
        unsetenv("PLOVIK_SAVE_ROOT");
    LoadSave_Reset();
}

TEST_F(GLFrameTest, ScreenReadsAreClippedToTheTarget) {
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 1);
    Quad(0, 0, 1, 1, 0xFFFF0000u);
    Quad(31, 0, 32, 1, 0xFF0000FFu);
    int32_t w = 10, h = 10;
    uint32_t* p = GR_D3D_ReadScreenPixels(32, 16, -5, -5, &w, &h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    EXPECT_EQ(p[0], 0xFFFF0000u);
    EXPECT_EQ(p[1], 0xFF000000u);
    MM_FREE(p);
    w = 10, h = 1;
    p = GR_D3D_ReadScreenPixels(32, 16, 28, 0, &w, &h);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(p[3], 0xFF0000FFu);
    MM_FREE(p);
    w = 10, h = 10;
    EXPECT_EQ(GR_D3D_ReadScreenPixels(32, 16, 40, 0, &w, &h), nullptr);
    End_Frame(false);
}

TEST_F(GLFrameTest, TextureReadsWritesAndCopies) {
    // A managed texture reads past its right edge as zeros.
    const uint32_t four[16] = {0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    CTexture* managed = CTexture_CreateFromPixels(four, 4, 4, nullptr);
    ASSERT_NE(managed, nullptr);
    uint32_t* p = GR_D3D_ReadTexturePixels(managed, 2, 0, 4, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<uint32_t>(p, p + 4), (std::vector<uint32_t>{0xFF000003u, 0xFF000004u, 0, 0}));
    MM_FREE(p);

    // Render targets go through a temporary target both ways.
    CTexture* source = CTexture_Create(8, 1, 0, 4, TEXKIND_A8R8G8B8);
    CTexture* destination = CTexture_Create(16, 1, 0, 4, TEXKIND_A8R8G8B8);
    ASSERT_NE(source, nullptr);
    ASSERT_NE(destination, nullptr);
    uint32_t ramp[8], zeros[16] = {};
    for (uint32_t i = 0; i < 8; ++i)
        ramp[i] = 0xFF000000u | (i + 1);
    GR_D3D_WriteTexturePixels(ramp, source, 0, 0, 8, 1);
    GR_D3D_WriteTexturePixels(zeros, destination, 0, 0, 16, 1);
    // sx = -3 and w = 10: seven columns, landing at dx + 3.
    GR_D3D_CopyTextureRect(destination, 0, 0, source, -3, 0, 10, 1);
    p = GR_D3D_ReadTexturePixels(destination, 0, 0, 16, 1);
    ASSERT_NE(p, nullptr);
    std::vector<uint32_t> row(p, p + 16), expected(16, 0);
    for (int i = 0; i < 7; ++i)
        expected[3 + i] = ramp[i];
    EXPECT_EQ(row, expected);
    MM_FREE(p);
    CTexture_Free(managed);
    CTexture_Free(source);
    CTexture_Free(destination);
}

TEST_F(GLFrameTest, ScreenSizeWindowShowAndScreenBitmaps) {
    HeadlessPlatform platform;
    platform.desktop = {40, 20, 60, 32};
    platform.hasWindow = true;
    platform.clientWidth = 32;
    platform.clientHeight = 16;
    Platform_Set(&platform);
    // A width above the screen's is cut to it.
    GR_D3D_SetScreenSize(100, 10);
    int32_t w = 0, h = 0;
    GR_D3D_GetScreenSize(&w, &h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 10);
    GR_D3D_SetScreenSize(32, 16);

    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 1);
    Quad(2, 1, 4, 2, 0xFFFF8040u);  // device colour: red 0xFF, green 0x80, blue 0x40
    End_Frame(true);
    EXPECT_TRUE(platform.visible);
    EXPECT_FALSE(Window_ShowFirstTime());  // shown once only

    TBitmap* bitmap = GR_Screen_ToBitmap(1, 1, 4, 2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetWidth(), 4);
    EXPECT_EQ(bitmap->GetHeight(), 2);
    EXPECT_EQ(bitmap->GetFormat(), BITMAP_FORMAT_32BIT);
    uint32_t row[4];
    memcpy(row, bitmap->Pixels(), 16);
    EXPECT_EQ(std::vector<uint32_t>(row, row + 4),
              (std::vector<uint32_t>{0xFF000000u, 0xFFFF8040u, 0xFFFF8040u, 0xFF000000u}));
    delete bitmap;
    EXPECT_EQ(GR_Screen_ToBitmap(40, 0, 4, 4), nullptr);  // nothing of the area is left
    Platform_Set(nullptr);
}

TEST_F(GLFrameTest, TextureSlotsGetDeviceTexturesAndTheirUpdates) {
    int32_t slot = Texture_Create(2, 2, 0xFF112233u);
    ASSERT_TRUE(Texture_Exists(slot));
    CTexture* record = Texture_Device(slot);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->texture, nullptr);
    Texture_Pixels(slot)[1] = 0xFF445566u;
    ASSERT_TRUE(Texture_UpdateRegion(slot, 1, 0, 1, 1));
    uint32_t* p = GR_D3D_ReadTexturePixels(record, 0, 0, 2, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p[0], 0xFF112233u);
    EXPECT_EQ(p[1], 0xFF445566u);
    MM_FREE(p);
    Texture_Free(slot);
}

}  // namespace

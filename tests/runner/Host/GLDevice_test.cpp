// The GL device on its own: pixel-exact drawing in the device model (pixel centres at integer
// coordinates, row 0 at the top), texture stage 0, fog, culling, locks and copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Files/Graphics/Image_DDS.h"
#include "Files/Runner/Runner_Reset.h"
#include "Host/Host_GLDevice.h"
#include "runner/Host/GLTestSupport.h"

namespace {

struct ColouredVertex {
    float x, y, z, rhw;
    uint32_t colour;
};
struct TexturedVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
constexpr uint32_t kColoured = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE;
constexpr uint32_t kTextured = GFX_FVF_XYZRHW | GFX_FVF_DIFFUSE | GFX_FVF_TEX1;
constexpr uint32_t kBackground = 0xFF102030u;

uint32_t FloatBits(float f) {
    uint32_t u;
    memcpy(&u, &f, 4);
    return u;
}

class GLDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        GL_DEVICE_OR_SKIP(device_);
        ASSERT_TRUE(device_->Open(false));
        GfxPresentParams p = {};
        p.backBufferWidth = 16;
        p.backBufferHeight = 8;
        p.backBufferFormat = GFX_FMT_A8R8G8B8;
        p.backBufferCount = 1;
        p.swapEffect = GFX_SWAPEFFECT_COPY;
        p.windowed = true;
        p.autoDepthStencil = true;
        p.depthStencilFormat = GFX_FMT_D24S8;
        ASSERT_EQ(device_->CreateDevice(0, GFX_CREATE_HARDWARE_VERTEXPROCESSING, &p), GFX_OK);
        device_->SetRenderState(GFX_RS_LIGHTING, 0);
        ASSERT_EQ(device_->Clear(GFX_CLEAR_TARGET | GFX_CLEAR_ZBUFFER, kBackground, 1.0f, 0), GFX_OK);
    }
    void TearDown() override { Runtime_ResetAll(); }
    std::vector<uint32_t> BackBuffer() {
        GfxSurface* back = nullptr;
        device_->GetBackBuffer(&back);
        std::vector<uint32_t> pixels = GL_ReadSurface(device_.get(), back);
        back->Release();
        return pixels;
    }
    // A quad covering the pixel centres x0..x1-1, y0..y1-1.
    void Quad(int x0, int y0, int x1, int y1, uint32_t colour, float z = 0.0f) {
        float l = x0 - 0.5f, t = y0 - 0.5f, r = x1 - 0.5f, b = y1 - 0.5f;
        ColouredVertex v[4] = {
            {l, t, z, 1, colour}, {r, t, z, 1, colour}, {l, b, z, 1, colour}, {r, b, z, 1, colour}};
        device_->SetFVF(kColoured);
        ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(ColouredVertex)), GFX_OK);
    }
    std::unique_ptr<GfxDevice> device_;
};

TEST_F(GLDeviceTest, ClearAndQuadAreExactAtPixelCentres) {
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    Quad(2, 1, 6, 4, 0xFFFF0000u);
    std::vector<uint32_t> px = BackBuffer();
    ASSERT_EQ(px.size(), 16u * 8u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(px[y * 16 + x], inside ? 0xFFFF0000u : kBackground) << x << "," << y;
        }
}

TEST_F(GLDeviceTest, TransformedQuadWithTheEngineHalfPixelProjectionIsExact) {
    // The engine's 2-D projection maps room pixels to clip space and moves half a pixel up-left;
    // the device moves half a pixel back, so a quad from (2, 1) to (6, 4) covers those pixels.
    Matrix4 projection = MATRIX4_IDENTITY;
    projection.m[0] = 2.0f / 16;
    projection.m[5] = -2.0f / 8;
    projection.m[12] = -1.0f - 1.0f / 16;
    projection.m[13] = 1.0f + 1.0f / 8;
    device_->SetTransform(GFX_TS_PROJECTION, projection);
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    struct V {
        float x, y, z;
        uint32_t colour;
    } v[4] = {{2, 1, 0, 0xFF00FF00u}, {6, 1, 0, 0xFF00FF00u}, {2, 4, 0, 0xFF00FF00u}, {6, 4, 0, 0xFF00FF00u}};
    device_->SetFVF(GFX_FVF_COLOURED);
    ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(V)), GFX_OK);
    std::vector<uint32_t> px = BackBuffer();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(px[y * 16 + x], inside ? 0xFF00FF00u : kBackground) << x << "," << y;
        }
}

TEST_F(GLDeviceTest, EdgesThroughPixelCentresFollowTheTopLeftRule) {
    // A quad over the whole clip space: its left and top edges run through the centres of
    // column 0 and row 0, which it covers; its right and bottom edges run through the centres of
    // the column and row past the target.
    struct V {
        float x, y, z;
        uint32_t colour;
    } v[4] = {{-1, -1, 0.5f, 0xFF00FF00u},
              {-1, 1, 0.5f, 0xFF00FF00u},
              {1, -1, 0.5f, 0xFF00FF00u},
              {1, 1, 0.5f, 0xFF00FF00u}};
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device_->SetFVF(GFX_FVF_COLOURED);
    ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(V)), GFX_OK);
    std::vector<uint32_t> px = BackBuffer();
    EXPECT_EQ(std::count(px.begin(), px.end(), 0xFF00FF00u), 16 * 8);
    // Pre-transformed: a quad from (2, 1) to (6, 4) through pixel centres covers columns 2..5 and
    // rows 1..3.
    device_->Clear(GFX_CLEAR_TARGET, kBackground, 1.0f, 0);
    ColouredVertex q[4] = {{2, 1, 0, 1, 0xFFFF0000u},
                           {6, 1, 0, 1, 0xFFFF0000u},
                           {2, 4, 0, 1, 0xFFFF0000u},
                           {6, 4, 0, 1, 0xFFFF0000u}};
    device_->SetFVF(kColoured);
    ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, q, sizeof(ColouredVertex)), GFX_OK);
    px = BackBuffer();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 6 && y >= 1 && y < 4;
            EXPECT_EQ(px[y * 16 + x], inside ? 0xFFFF0000u : kBackground) << x << "," << y;
        }
}

TEST_F(GLDeviceTest, TextureRowsAndStageOperations) {
    // A 2 x 2 managed texture, row 0 on top, drawn point-sampled over 4 x 4 pixels.
    GfxTexture* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture), GFX_OK);
    GfxLockedRect locked;
    ASSERT_EQ(device_->LockRect(texture, 0, nullptr, 0, &locked), GFX_OK);
    const uint32_t texels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu};
    memcpy(locked.bits, texels, 8);
    memcpy(static_cast<uint8_t*>(locked.bits) + locked.pitch, texels + 2, 8);
    ASSERT_EQ(device_->UnlockRect(texture, 0), GFX_OK);
    device_->SetTexture(0, texture);
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    auto draw = [&](uint32_t diffuse) {
        TexturedVertex v[4] = {{-0.5f, -0.5f, 0, 1, diffuse, 0, 0},
                               {3.5f, -0.5f, 0, 1, diffuse, 1, 0},
                               {-0.5f, 3.5f, 0, 1, diffuse, 0, 1},
                               {3.5f, 3.5f, 0, 1, diffuse, 1, 1}};
        device_->SetFVF(kTextured);
        ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(TexturedVertex)), GFX_OK);
    };
    struct Case {
        const char* name;
        uint32_t colourOp, alphaOp, diffuse;
        uint32_t expected[4];
    } cases[] = {
        {"modulate",
         GFX_TOP_MODULATE,
         GFX_TOP_MODULATE,
         0xFF808080u,
         {0xFF800000u, 0xFF008000u, 0xFF000080u, 0x80808080u}},
        {"select texture",
         GFX_TOP_SELECTARG1,
         GFX_TOP_SELECTARG1,
         0xFF808080u,
         {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0x80FFFFFFu}},
        {"disabled: the diffuse colour",
         GFX_TOP_DISABLE,
         GFX_TOP_DISABLE,
         0xFF123456u,
         {0xFF123456u, 0xFF123456u, 0xFF123456u, 0xFF123456u}},
        {"a value off the list acts as the default",
         99,
         99,
         0xFF808080u,
         {0xFF800000u, 0xFF008000u, 0xFF000080u, 0x80808080u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device_->SetTextureStageState(0, GFX_TSS_COLOROP, c.colourOp);
        device_->SetTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
        device_->SetTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
        device_->SetTextureStageState(0, GFX_TSS_ALPHAOP, c.alphaOp);
        device_->SetTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
        device_->SetTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
        draw(c.diffuse);
        std::vector<uint32_t> px = BackBuffer();
        const int centres[4][2] = {{0, 0}, {3, 0}, {0, 3}, {3, 3}};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(px[centres[i][1] * 16 + centres[i][0]], c.expected[i]) << i;
        EXPECT_EQ(px[4], kBackground);
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GLDeviceTest, TheCommonStatesDrawTheFullEmulationsPixels) {
    // The common states draw with small programs; an alpha test that passes everything sends the
    // same draw through the full emulation. Linear filtering, a gradient and a quad off the pixel
    // grid make every pixel depend on the arithmetic.
    GfxTexture* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture), GFX_OK);
    GfxLockedRect locked;
    ASSERT_EQ(device_->LockRect(texture, 0, nullptr, 0, &locked), GFX_OK);
    const uint32_t texels[4] = {0xFFFF8000u, 0x8000FF40u, 0x40306090u, 0xC0FFFFFFu};
    memcpy(locked.bits, texels, 8);
    memcpy(static_cast<uint8_t*>(locked.bits) + locked.pitch, texels + 2, 8);
    ASSERT_EQ(device_->UnlockRect(texture, 0), GFX_OK);
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device_->SetRenderState(GFX_RS_ALPHABLENDENABLE, 1);
    device_->SetRenderState(GFX_RS_SRCBLEND, GFX_BLEND_SRCALPHA);
    device_->SetRenderState(GFX_RS_DESTBLEND, GFX_BLEND_INVSRCALPHA);
    device_->SetRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_ALWAYS);
    device_->SetSamplerState(0, GFX_SAMP_MAGFILTER, GFX_TEXF_LINEAR);
    device_->SetSamplerState(0, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    device_->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
    device_->SetTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
    device_->SetTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
    device_->SetTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
    device_->SetTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    device_->SetTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
    Matrix4 projection = MATRIX4_IDENTITY;
    projection.m[0] = 2.0f / 16;
    projection.m[5] = -2.0f / 8;
    projection.m[12] = -1.0f;
    projection.m[13] = 1.0f;
    device_->SetTransform(GFX_TS_PROJECTION, projection);
    struct V {
        float x, y, z;
        uint32_t colour;
        float u, v;
    } strip[4] = {{0.3f, 0.6f, 0, 0xFFFFFFFFu, 0, 0},
                  {13.7f, 0.2f, 0, 0x80FF2040u, 1, 0},
                  {1.1f, 7.4f, 0, 0xC0104080u, 0, 1},
                  {15.2f, 7.9f, 0, 0x40A0F0C0u, 1, 1}};
    ColouredVertex screen[4] = {{0.3f, 0.6f, 0, 1, 0xFFFFFFFFu},
                                {13.7f, 0.2f, 0, 1, 0x80FF2040u},
                                {1.1f, 7.4f, 0, 1, 0xC0104080u},
                                {15.2f, 7.9f, 0, 1, 0x40A0F0C0u}};
    for (bool textured : {true, false}) {
        SCOPED_TRACE(textured ? "textured, transformed" : "untextured, pre-transformed");
        device_->SetTexture(0, textured ? texture : nullptr);
        std::vector<uint32_t> drawn[2];
        for (int full = 0; full < 2; ++full) {
            device_->Clear(GFX_CLEAR_TARGET, kBackground, 1.0f, 0);
            device_->SetRenderState(GFX_RS_ALPHATESTENABLE, full);
            if (textured) {
                device_->SetFVF(GFX_FVF_TEXTURED);
                ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, strip, sizeof(V)), GFX_OK);
            } else {
                device_->SetFVF(kColoured);
                ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, screen, sizeof(ColouredVertex)),
                          GFX_OK);
            }
            drawn[full] = BackBuffer();
        }
        EXPECT_EQ(drawn[0], drawn[1]);
        EXPECT_GT(std::count(drawn[0].begin(), drawn[0].end(), kBackground), 0);
        EXPECT_LT(std::count(drawn[0].begin(), drawn[0].end(), kBackground), 16 * 8 / 2);
    }
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GLDeviceTest, BlockCompressedTexturesLockInBlocksAndDrawDecoded) {
    GfxTexture* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(8, 4, 1, 0, GFX_FMT_DXT5, GFX_POOL_MANAGED, &texture), GFX_OK);
    std::vector<uint32_t> pixels(8 * 4);
    for (int i = 0; i < 32; ++i)
        pixels[i] = (i % 8) < 4 ? 0xFFFF0000u : 0xFF0000FFu;
    std::vector<uint8_t> blocks = DXT5_Encode(pixels.data(), 8, 4);
    GfxLockedRect locked;
    ASSERT_EQ(device_->LockRect(texture, 0, nullptr, 0, &locked), GFX_OK);
    EXPECT_EQ(locked.pitch, 32);  // two 16-byte blocks a row of blocks
    memcpy(locked.bits, blocks.data(), blocks.size());
    ASSERT_EQ(device_->UnlockRect(texture, 0), GFX_OK);
    device_->SetTexture(0, texture);
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    TexturedVertex v[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                           {7.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                           {-0.5f, 3.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                           {7.5f, 3.5f, 0, 1, 0xFFFFFFFFu, 1, 1}};
    device_->SetFVF(kTextured);
    ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(TexturedVertex)), GFX_OK);
    std::vector<uint32_t> px = BackBuffer();
    EXPECT_EQ(px[0], 0xFFFF0000u);
    EXPECT_EQ(px[3 * 16 + 7], 0xFF0000FFu);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GLDeviceTest, FogWithStartEqualToEndDrawsTheFogColourWithTheSpriteAlpha) {
    GfxTexture* texture = nullptr;
    ASSERT_EQ(device_->CreateTexture(1, 1, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture), GFX_OK);
    GfxLockedRect locked;
    ASSERT_EQ(device_->LockRect(texture, 0, nullptr, 0, &locked), GFX_OK);
    const uint32_t texel = 0x80FFFF00u;  // yellow, half transparent
    memcpy(locked.bits, &texel, 4);
    device_->UnlockRect(texture, 0);
    device_->SetTexture(0, texture);
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device_->SetRenderState(GFX_RS_FOGENABLE, 1);
    device_->SetRenderState(GFX_RS_FOGTABLEMODE, GFX_FOG_LINEAR);
    device_->SetRenderState(GFX_RS_FOGCOLOR, 0xFF0000FFu);
    device_->SetRenderState(GFX_RS_FOGSTART, FloatBits(0.5f));
    device_->SetRenderState(GFX_RS_FOGEND, FloatBits(0.5f));
    TexturedVertex v[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 0, 0},
                           {1.5f, -0.5f, 0, 1, 0xFFFFFFFFu, 1, 0},
                           {-0.5f, 1.5f, 0, 1, 0xFFFFFFFFu, 0, 1},
                           {1.5f, 1.5f, 0, 1, 0xFFFFFFFFu, 1, 1}};
    device_->SetFVF(kTextured);
    ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLESTRIP, 2, v, sizeof(TexturedVertex)), GFX_OK);
    std::vector<uint32_t> px = BackBuffer();
    EXPECT_EQ(px[0], 0x800000FFu);
    EXPECT_EQ(px[16 + 1], 0x800000FFu);
    EXPECT_EQ(px[2], kBackground);
    device_->SetTexture(0, nullptr);
    texture->Release();
}

TEST_F(GLDeviceTest, CullingFollowsTheScreenWinding) {
    // Clockwise on the screen (y down): (0,0) -> (8,0) -> (0,8).
    ColouredVertex clockwise[3] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFFu},
                                   {7.5f, -0.5f, 0, 1, 0xFFFFFFFFu},
                                   {-0.5f, 7.5f, 0, 1, 0xFFFFFFFFu}};
    device_->SetFVF(kColoured);
    for (uint32_t cull : {uint32_t{GFX_CULL_CCW}, uint32_t{GFX_CULL_CW}, uint32_t{GFX_CULL_NONE}, 0u}) {
        device_->Clear(GFX_CLEAR_TARGET, kBackground, 1.0f, 0);
        device_->SetRenderState(GFX_RS_CULLMODE, cull);
        ASSERT_EQ(device_->DrawPrimitiveUP(PRIM_TRIANGLELIST, 1, clockwise, sizeof(ColouredVertex)), GFX_OK);
        EXPECT_EQ(BackBuffer()[16 + 1], cull == GFX_CULL_CW ? kBackground : 0xFFFFFFFFu) << cull;
    }
}

TEST_F(GLDeviceTest, AlphaTestAndDepthTest) {
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device_->SetTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG2);
    device_->SetTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
    device_->SetRenderState(GFX_RS_ALPHATESTENABLE, 1);
    device_->SetRenderState(GFX_RS_ALPHAFUNC, GFX_CMP_GREATER);
    device_->SetRenderState(GFX_RS_ALPHAREF, 0x80);
    Quad(0, 0, 2, 2, 0x80FF0000u);  // alpha 128 is not greater than 128
    Quad(2, 0, 4, 2, 0x81FF0000u);
    device_->SetRenderState(GFX_RS_ALPHATESTENABLE, 0);
    device_->SetRenderState(GFX_RS_ZENABLE, 1);
    Quad(4, 0, 6, 2, 0xFF00FF00u, 0.25f);
    Quad(4, 0, 6, 2, 0xFF0000FFu, 0.5f);  // behind: hidden
    std::vector<uint32_t> px = BackBuffer();
    EXPECT_EQ(px[0], kBackground);
    EXPECT_EQ(px[2], 0x81FF0000u);
    EXPECT_EQ(px[4], 0xFF00FF00u);
}

TEST_F(GLDeviceTest, ClearCoversTheViewportOnlyAndTargetZeroResetsIt) {
    GfxViewport viewport = {4, 2, 3, 2, 0.0f, 1.0f};
    device_->SetViewport(viewport);
    device_->Clear(GFX_CLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
    std::vector<uint32_t> px = BackBuffer();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 4 && x < 7 && y >= 2 && y < 4;
            EXPECT_EQ(px[y * 16 + x], inside ? 0xFFFFFFFFu : kBackground) << x << "," << y;
        }
    GfxSurface* back = nullptr;
    device_->GetBackBuffer(&back);
    device_->SetRenderTarget(0, back);
    back->Release();
    GfxViewport whole;
    device_->GetViewport(&whole);
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.width, 16);
    EXPECT_EQ(whole.height, 8);
}

TEST_F(GLDeviceTest, VertexBufferLocksAndStretchCopies) {
    GfxVertexBuffer* buffer = nullptr;
    ASSERT_EQ(
        device_->CreateVertexBuffer(4 * sizeof(ColouredVertex), GFX_USAGE_DYNAMIC, GFX_POOL_DEFAULT, &buffer),
        GFX_OK);
    void* memory = nullptr;
    ASSERT_EQ(device_->LockVertexBuffer(buffer, 0, 0, GFX_LOCK_DISCARD, &memory), GFX_OK);  // 0 bytes: all
    ColouredVertex v[4] = {{-0.5f, -0.5f, 0, 1, 0xFF00FFFFu},
                           {1.5f, -0.5f, 0, 1, 0xFF00FFFFu},
                           {-0.5f, 1.5f, 0, 1, 0xFF00FFFFu},
                           {1.5f, 1.5f, 0, 1, 0xFF00FFFFu}};
    memcpy(memory, v, sizeof v);
    device_->UnlockVertexBuffer(buffer);
    device_->SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device_->SetFVF(kColoured);
    device_->SetStreamSource(0, buffer, 0, sizeof(ColouredVertex));
    ASSERT_EQ(device_->DrawPrimitive(PRIM_TRIANGLESTRIP, 0, 2), GFX_OK);
    // A second write with no-overwrite reaches the next draw.
    ASSERT_EQ(device_->LockVertexBuffer(buffer, 0, sizeof v, GFX_LOCK_NOOVERWRITE, &memory), GFX_OK);
    for (ColouredVertex& c : v)
        c.x += 2;
    memcpy(memory, v, sizeof v);
    device_->UnlockVertexBuffer(buffer);
    ASSERT_EQ(device_->DrawPrimitive(PRIM_TRIANGLESTRIP, 0, 2), GFX_OK);
    buffer->Release();

    // Copy the 4 x 2 block into a render target at (1, 1), then back onto the back buffer.
    GfxSurface* target = nullptr;
    ASSERT_EQ(device_->CreateRenderTarget(8, 8, GFX_FMT_A8R8G8B8, 0, true, &target), GFX_OK);
    GfxSurface* back = nullptr;
    device_->GetBackBuffer(&back);
    GfxRect from = {0, 0, 4, 2}, to = {1, 1, 5, 3};
    ASSERT_EQ(device_->StretchRect(back, &from, target, &to, GFX_TEXF_POINT), GFX_OK);
    std::vector<uint32_t> copied = GL_ReadSurface(device_.get(), target);
    EXPECT_EQ(copied[1 * 8 + 1], 0xFF00FFFFu);
    EXPECT_EQ(copied[2 * 8 + 4], 0xFF00FFFFu);
    EXPECT_EQ(copied[1 * 8 + 5], 0u);
    back->Release();
    target->Release();
}

TEST_F(GLDeviceTest, ShadersFailOnAnyMessageAndReportTheirConstants) {
    const char* vertex =
        "#version 330\nin vec3 in_Position;\nuniform mat4 u_Matrix;\nuniform vec4 u_Tint;\n"
        "void main() { gl_Position = u_Matrix * vec4(in_Position, 1.0); }\n";
    const char* pixel =
        "#version 330\nuniform vec4 u_Tint;\nuniform sampler2D s_Base;\nout vec4 colour;\n"
        "void main() { colour = u_Tint * texture(s_Base, vec2(0.5)); }\n";
    const char* attributes[] = {"in_Position"};
    GfxShaderSource source = {vertex,     static_cast<int32_t>(strlen(vertex)),
                              pixel,      static_cast<int32_t>(strlen(pixel)),
                              attributes, 1};
    GfxShader* shader = nullptr;
    int32_t stage = -1;
    char* messages = nullptr;
    ASSERT_EQ(device_->CreateShader(source, &shader, &stage, &messages), GFX_OK);
    ASSERT_EQ(device_->GetShaderConstantCount(shader), 3);
    bool sawMatrix = false, sawSampler = false;
    for (int i = 0; i < 3; ++i) {
        GfxShaderConstant c;
        ASSERT_TRUE(device_->GetShaderConstant(shader, i, &c));
        if (std::string(c.name) == "u_Matrix") {
            sawMatrix = true;
            EXPECT_EQ(c.registerCount, 4);
            EXPECT_TRUE(c.vertex);
        }
        if (std::string(c.name) == "s_Base") {
            sawSampler = true;
            EXPECT_EQ(c.parameterType, GFX_PT_SAMPLER2D);
            EXPECT_EQ(c.registerIndex, 0);
        }
    }
    EXPECT_TRUE(sawMatrix);
    EXPECT_TRUE(sawSampler);
    shader->Release();

    const char* broken = "#version 330\nvoid main() { gl_Position = vec4(undefinedName); }\n";
    source.vertex = broken;
    source.vertexLength = static_cast<int32_t>(strlen(broken));
    EXPECT_NE(device_->CreateShader(source, &shader, &stage, &messages), GFX_OK);
    EXPECT_EQ(stage, GFX_SHADER_VERTEX);
    ASSERT_NE(messages, nullptr);
    EXPECT_NE(std::string(messages).find("undefinedName"), std::string::npos);
    MM_FREE(messages);
}

}  // namespace

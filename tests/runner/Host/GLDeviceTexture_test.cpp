// Device texture records and the render-target stack on the recording device, where capabilities
// and failures can be chosen.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/Graphics/Image_Builtin.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "runner/Graphics_API/GraphicsFixture.h"

namespace {

class DeviceTextureTest : public GraphicsTest {
protected:
    void SetUp() override {
        GraphicsTest::SetUp();
        device.GetCaps(&g_D3D.caps);
        g_D3D.renderTargetCount = 4;
    }
    // The texture's level-0 word at (x, y).
    static uint32_t Texel(GfxTexture* t, int32_t x, int32_t y) {
        GfxSurface* level = nullptr;
        if (Gfx_Failed(g_GfxDevice->GetSurfaceLevel(t, 0, &level))) return 0;
        uint32_t p = RecordingDevice::Pixel(level, x, y);
        level->Release();
        return p;
    }
};

TEST_F(DeviceTextureTest, SizesRoundToPowersOfTwoWithinTheLimit) {
    struct Case {
        int32_t limit, width, height, expectedWidth, expectedHeight;
    } cases[] = {{8192, 100, 60, 128, 64}, {4096, 5000, 10, 4096, 16}, {8192, 64, 1, 64, 1}};
    for (const Case& c : cases) {
        g_D3D.caps.maxTextureWidth = g_D3D.caps.maxTextureHeight = c.limit;
        device.caps.maxTextureWidth = device.caps.maxTextureHeight = c.limit;
        EXPECT_EQ(GR_Texture_MaxSize(), c.limit);
        CTexture* t = CTexture_Create(c.width, c.height, 0, 0, TEXKIND_A8R8G8B8);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Width(), c.expectedWidth);
        EXPECT_EQ(t->Height(), c.expectedHeight);
        ASSERT_NE(t->texture, nullptr);
        EXPECT_EQ(t->texture->width, c.expectedWidth);
        EXPECT_EQ(t->texture->pool, GFX_POOL_MANAGED);
        EXPECT_EQ(t->flags & CTEXTURE_MANAGED_POOL, CTEXTURE_MANAGED_POOL);
        CTexture_Free(t);
    }
    // Render targets keep their size and live in the default pool with their own surfaces.
    CTexture* target = CTexture_Create(100, 60, 0, 4, TEXKIND_A8R8G8B8);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 100);
    EXPECT_EQ(target->flags & CTEXTURE_DEFAULT_POOL, CTEXTURE_DEFAULT_POOL);
    ASSERT_NE(target->depthSurface, nullptr);
    EXPECT_EQ(target->renderSurface->usage, static_cast<uint32_t>(GFX_USAGE_RENDERTARGET));
    CTexture_Free(target);
    // A failed creation logs and gives none.
    device.failTextureCreates = true;
    EXPECT_EQ(CTexture_Create(8, 8, 0, 0, TEXKIND_A8R8G8B8), nullptr);
    EXPECT_EQ(trace.lines.back().rfind("CreateTexture failed - ", 0), 0u);
}

TEST_F(DeviceTextureTest, RawBlobsConvertTheirPixels) {
    auto blob = [](uint32_t format, std::vector<uint8_t> pixels) {
        std::vector<uint8_t> b = {'R', 'A', 'W', ' ', 2, 0, 0, 0, 1, 0, 0, 0, static_cast<uint8_t>(format),
                                  0,   0,   0};
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    };
    // 32-bit RGBA becomes BGRA.
    std::vector<uint8_t> rgba = blob(0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88});
    TextureImageInfo info;
    CTexture* t = CTexture_CreateFromData(rgba.data(), static_cast<int32_t>(rgba.size()), &info, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(info.kind, TEXKIND_A8R8G8B8);
    EXPECT_EQ(info.bitsPerPixel, 32);
    EXPECT_EQ(info.width, 2);
    EXPECT_EQ(Texel(t->texture, 0, 0), 0x44112233u);
    EXPECT_EQ(Texel(t->texture, 1, 0), 0x88556677u);
    CTexture_Free(t);
    // 16-bit 4-4-4-4 has its nibbles reversed (0x1234 -> 0x4321).
    std::vector<uint8_t> nibbles = blob(1, {0x34, 0x12, 0xCD, 0xAB});
    t = CTexture_CreateFromData(nibbles.data(), static_cast<int32_t>(nibbles.size()), &info, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(info.kind, TEXKIND_A4R4G4B4);
    EXPECT_EQ(info.bitsPerPixel, 16);
    EXPECT_EQ(t->texture->format, static_cast<uint32_t>(GFX_FMT_A4R4G4B4));
    EXPECT_EQ(nibbles[16] | (nibbles[17] << 8), 0x4321);
    EXPECT_EQ(nibbles[18] | (nibbles[19] << 8), 0xDCBA);
    CTexture_Free(t);
    // Any other pixel format, or a blob shorter than its pixels, gives none.
    std::vector<uint8_t> other = blob(2, {0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(CTexture_CreateFromData(other.data(), static_cast<int32_t>(other.size()), &info, 0), nullptr);
    std::vector<uint8_t> cut = blob(0, {1, 2, 3});
    EXPECT_EQ(CTexture_CreateFromData(cut.data(), static_cast<int32_t>(cut.size()), &info, 0), nullptr);
}

TEST_F(DeviceTextureTest, TheStackHoldsEightLevels) {
    CTexture* target = CTexture_Create(16, 16, 0, 4, TEXKIND_A8R8G8B8);
    ASSERT_NE(target, nullptr);
    EXPECT_FALSE(PopRenderTarget());
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(PushRenderTarget()) << i;
    EXPECT_FALSE(PushRenderTarget());
    EXPECT_EQ(GR_RenderTarget_Depth(), 8);
    ASSERT_TRUE(SetRenderTarget(0, target));
    EXPECT_EQ(device.renderTargets[0], target->renderSurface);
    EXPECT_EQ(device.depthStencil, target->depthSurface);
    EXPECT_EQ(GR_RenderTarget_Bound(0), target);
    EXPECT_FALSE(SetRenderTarget(4, target));
    PopAllRenderTargets();
    EXPECT_EQ(GR_RenderTarget_Depth(), 0);
    EXPECT_EQ(device.renderTargets[0], device.backBuffer);
    EXPECT_EQ(GR_RenderTarget_Bound(0), nullptr);
    CTexture_Free(target);
}

TEST_F(DeviceTextureTest, OnDemandTexturesAreMadeAtFirstBindAndAgainAfterAFlush) {
    g_DeviceTextureOptions.onDemand = true;
    std::vector<uint8_t> blob = {'R', 'A', 'W', ' ', 3, 0, 0, 0, 1, 0, 0, 0,  0,  0,
                                 0,   0,   1,   2,   3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    TextureImageInfo info;
    CTexture* t = CTexture_CreateFromData(blob.data(), static_cast<int32_t>(blob.size()), &info, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Width(), 3);  // not rounded on demand
    EXPECT_EQ(t->texture, nullptr);
    SetD3DTexture(0, t);
    ASSERT_NE(t->texture, nullptr);
    EXPECT_EQ(device.boundTextures[0], t->texture);
    EXPECT_EQ(Texel(t->texture, 2, 0), 0x0C090A0Bu);
    FreeD3DTexture(t);
    EXPECT_EQ(t->texture, nullptr);
    SetD3DTexture(0, t);
    ASSERT_NE(t->texture, nullptr);
    EXPECT_EQ(Texel(t->texture, 2, 0), 0x0C090A0Bu);
    SetD3DTexture(0, nullptr);
    CTexture_Free(t);
}

TEST_F(DeviceTextureTest, ImageFilesFollowTheScaleAndCompressionOptions) {
    size_t size = 0;
    const uint8_t* table = BuiltinImages_Table(&size);
    auto* dds = const_cast<uint8_t*>(table + 256);  // image 0: a 64 x 64 DDS file
    struct Case {
        bool compress;
        float scale;
        int32_t width;
        uint32_t format;
    } cases[] = {
        {false, 1, 64, GFX_FMT_A8R8G8B8}, {false, 4, 16, GFX_FMT_A8R8G8B8}, {true, 4, 64, GFX_FMT_DXT5}};
    for (const Case& c : cases) {
        g_DeviceTextureOptions.compressTextures = c.compress;
        g_DeviceTextureOptions.textureGlobalScale = c.scale;
        TextureImageInfo info;
        CTexture* t = CTexture_CreateFromData(dds, 4224, &info, 0);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(t->texture, nullptr);
        EXPECT_EQ(info.width, 64);
        EXPECT_EQ(info.fileFormat, 4);
        EXPECT_EQ(t->texture->width, c.width);
        EXPECT_EQ(t->texture->format, c.format);
        CTexture_Free(t);
    }
    // Data that is no image still gives a record, without a texture.
    uint8_t junk[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    TextureImageInfo info;
    CTexture* t = CTexture_CreateFromData(junk, 8, &info, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->texture, nullptr);
    CTexture_Free(t);
}

TEST_F(DeviceTextureTest, UploadsCopyIntoTheBlockAndTheTexture) {
    CTexture* t = CTexture_Create(4, 4, 0, 0, TEXKIND_A8R8G8B8);
    ASSERT_NE(t, nullptr);
    const uint32_t rows[6] = {0xA, 0xB, 0xC, 0xD, 0xE, 0xF};
    ASSERT_TRUE(CTexture_Upload(t, 0, 3, 2, rows));
    EXPECT_EQ(t->pixels[4 + 2], 0xFu);
    EXPECT_EQ(Texel(t->texture, 2, 1), 0xFu);
    t->pixels[3 * 4 + 3] = 0x77;
    EXPECT_TRUE(CTexture_UploadRect(t, 3, 3, 5, 5));  // clipped to the texture
    EXPECT_EQ(Texel(t->texture, 3, 3), 0x77u);
    EXPECT_TRUE(CTexture_UploadRect(t, 9, 9, 2, 2));  // nothing left: still true
    CTexture_Free(t);
}

TEST_F(DeviceTextureTest, TableSlotsTakeTheirTextureCoordinatesFromThePaddedDeviceTexture) {
    DeviceTexture_InstallTableHooks();
    int32_t slot = Texture_Create(100, 60, 0xFFFFFFFFu);
    ASSERT_GE(slot, 0);
    TextureSlot* s = Texture_Get(slot);
    ASSERT_NE(s->device, nullptr);
    EXPECT_EQ(s->device->Width(), 128);
    EXPECT_FLOAT_EQ(100 * s->uScale, 0.78125f);
    EXPECT_FLOAT_EQ(s->vScale, 1.0f / 64);
    Texture_Free(slot);
    Texture_SetDeviceHooks({});
}

}  // namespace

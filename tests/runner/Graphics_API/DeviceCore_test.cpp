// The device core on the recording backend: resets and pools, locks, lifetimes past the device, and
// the one record a draw leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "runner/Graphics_API/GraphicsFixture.h"

namespace {

class DeviceCoreTest : public GraphicsTest {
protected:
    GfxTexture* Texture(int32_t size, uint32_t usage, uint32_t format, GfxPool pool) {
        GfxTexture* t = nullptr;
        EXPECT_EQ(device.CreateTexture(size, size, 1, usage, format, pool, &t), GFX_OK);
        return t;
    }
    static uint32_t Level0(GfxTexture* t, int32_t x, int32_t y) {
        GfxSurface* level = nullptr;
        if (Gfx_Failed(g_GfxDevice->GetSurfaceLevel(t, 0, &level))) return 0;
        uint32_t p = RecordingDevice::Pixel(level, x, y);
        level->Release();
        return p;
    }
    static void Write(GfxTexture* t, uint32_t word) {
        GfxLockedRect locked;
        ASSERT_EQ(g_GfxDevice->LockRect(t, 0, nullptr, 0, &locked), GFX_OK);
        memcpy(locked.bits, &word, 4);
        ASSERT_EQ(g_GfxDevice->UnlockRect(t, 0), GFX_OK);
    }
};

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

}  // namespace

TEST_F(DeviceCoreTest, ResetWaitsForDefaultPoolObjectsAndRestoresTheDefaults) {
    GfxTexture* managed = Texture(2, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED);
    Write(managed, 0x11223344u);
    GfxVertexBuffer* buffer = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(64, GFX_USAGE_DYNAMIC, GFX_POOL_DEFAULT, &buffer), GFX_OK);
    device.SetRenderState(GFX_RS_CULLMODE, GFX_CULL_NONE);
    device.SetSamplerState(2, GFX_SAMP_ADDRESSU, GFX_TADDRESS_CLAMP);
    device.SetTexture(0, managed);

    GfxPresentParams p = device.params();
    p.backBufferWidth = 320;
    p.backBufferHeight = 200;
    EXPECT_EQ(device.Reset(&p), GFX_E_INVALIDCALL);  // the dynamic buffer still lives
    EXPECT_EQ(device.backBuffer->width, 640);
    EXPECT_EQ(device.RenderState(GFX_RS_CULLMODE), GFX_CULL_NONE);

    buffer->Release();
    ASSERT_EQ(device.Reset(&p), GFX_OK);
    EXPECT_EQ(device.backBuffer->width, 320);
    EXPECT_EQ(device.renderTargets[0], device.backBuffer);
    EXPECT_EQ(device.viewport.width, 320);
    EXPECT_EQ(device.viewport.height, 200);
    EXPECT_EQ(device.RenderState(GFX_RS_CULLMODE), GFX_CULL_CCW);
    EXPECT_EQ(device.SamplerStateValue(2, GFX_SAMP_ADDRESSU), GFX_TADDRESS_WRAP);
    EXPECT_EQ(device.boundTextures[0], nullptr);
    // Managed textures survive with their pixels.
    EXPECT_EQ(Level0(managed, 0, 0), 0x11223344u);
    managed->Release();
}

TEST_F(DeviceCoreTest, LocksFollowThePoolsAndTheTargets) {
    struct Case {
        const char* name;
        uint32_t usage;
        GfxPool pool;
        bool lockable;
    } cases[] = {
        {"default pool", 0, GFX_POOL_DEFAULT, false},
        {"dynamic", GFX_USAGE_DYNAMIC, GFX_POOL_DEFAULT, true},
        {"managed", 0, GFX_POOL_MANAGED, true},
        {"system memory", 0, GFX_POOL_SYSTEMMEM, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GfxTexture* t = Texture(4, c.usage, GFX_FMT_A8R8G8B8, c.pool);
        GfxLockedRect locked;
        EXPECT_EQ(device.LockRect(t, 0, nullptr, 0, &locked) == GFX_OK, c.lockable);
        if (c.lockable) {
            EXPECT_EQ(locked.pitch, 16);
            EXPECT_NE(device.LockRect(t, 0, nullptr, 0, &locked), GFX_OK);  // locked already
            EXPECT_EQ(device.UnlockRect(t, 0), GFX_OK);
        }
        EXPECT_NE(device.UnlockRect(t, 0), GFX_OK);
        t->Release();
    }

    // Block-compressed levels lock in whole blocks.
    GfxTexture* blocks = Texture(8, 0, GFX_FMT_DXT5, GFX_POOL_MANAGED);
    GfxLockedRect locked;
    GfxRect inside = {4, 4, 8, 8}, across = {2, 0, 6, 4};
    EXPECT_NE(device.LockRect(blocks, 0, &across, 0, &locked), GFX_OK);
    ASSERT_EQ(device.LockRect(blocks, 0, &inside, 0, &locked), GFX_OK);
    EXPECT_EQ(locked.pitch, 32);
    device.UnlockRect(blocks, 0);
    blocks->Release();

    // A lockable target reads its pixels back when locked; another one cannot be locked.
    GfxSurface* target = nullptr;
    GfxSurface* plain = nullptr;
    ASSERT_EQ(device.CreateRenderTarget(8, 8, GFX_FMT_A8R8G8B8, 0, true, &target), GFX_OK);
    ASSERT_EQ(device.CreateRenderTarget(8, 8, GFX_FMT_A8R8G8B8, 0, false, &plain), GFX_OK);
    ASSERT_EQ(device.SetRenderTarget(0, target), GFX_OK);
    device.Clear(GFX_CLEAR_TARGET, 0xFF336699u, 1.0f, 0);
    GfxRect corner = {6, 6, 8, 8};
    ASSERT_EQ(device.LockSurface(target, &corner, GFX_LOCK_READONLY, &locked), GFX_OK);
    uint32_t word;
    memcpy(&word, locked.bits, 4);
    EXPECT_EQ(word, 0xFF336699u);
    device.UnlockSurface(target);
    EXPECT_NE(device.LockSurface(plain, nullptr, 0, &locked), GFX_OK);
    device.SetRenderTarget(0, device.backBuffer);
    target->Release();
    plain->Release();
}

TEST_F(DeviceCoreTest, SystemMemoryTexturesReachDefaultPoolOnesOnlyByUpdate) {
    GfxTexture* staging = Texture(4, 0, GFX_FMT_A8R8G8B8, GFX_POOL_SYSTEMMEM);
    GfxTexture* drawn = Texture(4, 0, GFX_FMT_A8R8G8B8, GFX_POOL_DEFAULT);
    Write(staging, 0xFFABCDEFu);
    EXPECT_NE(device.SetTexture(0, staging), GFX_OK);  // system memory cannot be drawn
    EXPECT_EQ(Level0(drawn, 0, 0), 0u);
    ASSERT_EQ(device.UpdateTexture(staging, drawn), GFX_OK);
    EXPECT_EQ(Level0(drawn, 0, 0), 0xFFABCDEFu);
    EXPECT_NE(device.UpdateTexture(drawn, staging), GFX_OK);
    staging->Release();
    drawn->Release();
}

TEST(DeviceCoreLifetime, ObjectsOutliveTheirDevice) {
    auto device = std::make_unique<RecordingDevice>();
    GfxPresentParams p = {};
    p.backBufferWidth = 16;
    p.backBufferHeight = 16;
    p.autoDepthStencil = true;
    p.depthStencilFormat = GFX_FMT_D24S8;
    ASSERT_EQ(device->CreateDevice(0, 0, &p), GFX_OK);
    GfxTexture* managed = nullptr;
    GfxSurface* back = nullptr;
    ASSERT_EQ(device->CreateTexture(4, 4, 0, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &managed), GFX_OK);
    EXPECT_EQ(managed->levels, 3);
    device->GetBackBuffer(&back);
    EXPECT_EQ(device->LiveObjectCount(), 3);  // the texture, the back buffer, the automatic depth buffer
    device->ReleaseDevice();
    EXPECT_EQ(device->LiveObjectCount(), 0);
    // A managed texture keeps its memory: it still locks.
    GfxLockedRect locked;
    EXPECT_EQ(device->LockRect(managed, 1, nullptr, 0, &locked), GFX_OK);
    EXPECT_EQ(device->UnlockRect(managed, 1), GFX_OK);
    device.reset();
    EXPECT_EQ(managed->Release(), 0);
    EXPECT_EQ(back->Release(), 0);
}

TEST_F(DeviceCoreTest, EachDrawIsOneRecordWithTheStateItWasDrawnUnder) {
    GfxTexture* texture = Texture(4, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED);
    Matrix4 world = MATRIX4_IDENTITY;
    world.m[12] = 5.0f;
    device.SetTransform(GFX_TS_WORLD, world);
    device.SetRenderState(GFX_RS_ALPHABLENDENABLE, 1);
    device.SetSamplerState(3, GFX_SAMP_MINFILTER, GFX_TEXF_LINEAR);
    device.SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
    device.LightEnable(2, true);
    device.SetTexture(1, texture);
    Vertex v[3] = {{0, 0, 0, 0xFFFF0000u, 0, 0}, {1, 0, 0, 0xFF00FF00u, 1, 0}, {0, 1, 0, 0xFF0000FFu, 0, 1}};
    device.SetFVF(GFX_FVF_TEXTURED);
    ASSERT_EQ(device.DrawPrimitiveUP(PRIM_TRIANGLELIST, 1, v, sizeof(Vertex)), GFX_OK);
    // Later changes leave the record as it was drawn.
    device.SetRenderState(GFX_RS_ALPHABLENDENABLE, 0);
    device.SetTexture(1, nullptr);

    ASSERT_EQ(device.draws.size(), 1u);
    const RecordedDraw& d = device.draws[0];
    EXPECT_EQ(d.RenderState(GFX_RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(d.state.sampler[3][GFX_SAMP_MINFILTER], GFX_TEXF_LINEAR);
    EXPECT_EQ(d.state.stage[0][GFX_TSS_COLOROP], GFX_TOP_SELECTARG1);
    EXPECT_EQ(d.state.world.m[12], 5.0f);
    EXPECT_TRUE(d.state.lightEnabled[2]);
    EXPECT_EQ(d.textures[1], texture);
    EXPECT_TRUE(d.userPointer);
    EXPECT_EQ(d.Word(2, 12), 0xFF0000FFu);
    EXPECT_EQ(device.RenderState(GFX_RS_ALPHABLENDENABLE), 0u);

    // A draw past the end of its buffer is refused, counted and not recorded.
    GfxVertexBuffer* buffer = nullptr;
    ASSERT_EQ(device.CreateVertexBuffer(2 * sizeof(Vertex), 0, GFX_POOL_MANAGED, &buffer), GFX_OK);
    device.SetStreamSource(0, buffer, 0, sizeof(Vertex));
    EXPECT_EQ(device.DrawPrimitive(PRIM_TRIANGLELIST, 0, 1), GFX_E_INVALIDCALL);
    EXPECT_EQ(device.refusedDraws, 1);
    EXPECT_EQ(device.draws.size(), 1u);
    device.refusedDraws = 0;
    device.SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
    texture->Release();
}

TEST_F(DeviceCoreTest, RecordsKeepTheirStorageFromOneFrameToTheNext) {
    std::vector<Vertex> quads(600, Vertex{1, 2, 3, 0xFFFFFFFFu, 0, 0});
    device.SetFVF(GFX_FVF_TEXTURED);
    auto frame = [&] {
        device.ClearLog();
        for (int i = 0; i < 3; ++i)
            device.DrawPrimitiveUP(PRIM_TRIANGLELIST, 200, quads.data(), sizeof(Vertex));
    };
    frame();
    std::set<const uint8_t*> first;
    for (const RecordedDraw& d : device.draws)
        first.insert(d.vertices.data());
    frame();
    ASSERT_EQ(device.draws.size(), 3u);
    for (const RecordedDraw& d : device.draws) {
        EXPECT_TRUE(first.count(d.vertices.data())) << "fresh vertex storage";
        EXPECT_EQ(d.Float(599, 8), 3.0f);
    }
}

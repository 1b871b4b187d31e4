#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <set>

#include "Files/Buffer/IBuffer.h"
#include "Files/GameData/GameData_File.h"
#include "runner/Graphics_API/GraphicsFixture.h"

namespace {
class GPUStateTest : public GraphicsTest {
protected:
    // Sends everything once, as graphics start-up does, and forgets the calls.
    void StartUp() {
        GR_D3D_RestoreStates();
        device.ClearLog();
    }
};

uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}
}  // namespace

TEST_F(GPUStateTest, ValuesReachTheDeviceTranslated) {
    StartUp();
    struct Case {
        int32_t index;
        uint32_t value;
        uint32_t state;
        uint32_t sent;
    };
    const Case cases[] = {
        {GPU_SRCBLEND, 0, GFX_RS_SRCBLEND, GFX_BLEND_ZERO},
        {GPU_SRCBLEND, 18, GFX_RS_SRCBLEND, GFX_BLEND_ZERO},
        {GPU_SRCBLEND, 17, GFX_RS_SRCBLEND, 17},
        {GPU_DESTBLEND, 1, GFX_RS_DESTBLEND, GFX_BLEND_ZERO},
        {GPU_COLORWRITEENABLE, 0x1F, GFX_RS_COLORWRITEENABLE, 0xF},
        {GPU_CULLMODE, 1, GFX_RS_CULLMODE, GFX_CULL_CW},
        {GPU_CULLMODE, 2, GFX_RS_CULLMODE, GFX_CULL_CCW},
        {GPU_CULLMODE, 7, GFX_RS_CULLMODE, GFX_CULL_NONE},
        {GPU_FILLMODE, 1, GFX_RS_FILLMODE, GFX_FILL_POINT},
        {GPU_FILLMODE, 0, GFX_RS_FILLMODE, GFX_FILL_SOLID},
        {GPU_SHADEMODE, 1, GFX_RS_SHADEMODE, GFX_SHADE_FLAT},
        {GPU_SHADEMODE, 0, GFX_RS_SHADEMODE, GFX_SHADE_GOURAUD},
        {GPU_ZFUNC, 0, GFX_RS_ZFUNC, GFX_CMP_ALWAYS},
        {GPU_ALPHATESTFUNC, 7, GFX_RS_ALPHAFUNC, GFX_CMP_GREATEREQUAL},
        {GPU_FOGTABLEMODE, 0, GFX_RS_FOGTABLEMODE, GFX_FOG_NONE},
        {GPU_FOGVERTEXMODE, 9, GFX_RS_FOGVERTEXMODE, GFX_FOG_LINEAR},
        {GPU_STENCILFAIL, 9, GFX_RS_STENCILFAIL, GFX_STENCILOP_KEEP},
        {GPU_STENCILPASS, 8, GFX_RS_STENCILPASS, GFX_STENCILOP_DECR},
        {GPU_STENCILMASK, 0x1234, GFX_RS_STENCILMASK, 0x1234},
    };
    for (const Case& c : cases) {
        g_GPUState.SetRenderState(c.index, c.value);
        GraphicsFlush();
        EXPECT_EQ(device.RenderState(c.state), c.sent) << "index " << c.index << " value " << c.value;
    }

    // Unlisted and separate-alpha indices are kept but never sent.
    MarkDeviceStates();
    for (int32_t index : {0, 14, 19, 22, 33, 34, 35})
        g_GPUState.SetRenderState(index, 77);
    GraphicsFlush();
    for (uint32_t state = 0; state < GFX_RENDER_STATE_COUNT; ++state)
        EXPECT_EQ(device.RenderState(state), kUnsent) << "render state " << state << " sent";
    EXPECT_EQ(g_GPUState.GetRenderState(34), 77u);
    EXPECT_EQ(g_GPUState.GetRenderState(36), 0u);
    EXPECT_EQ(g_GPUState.GetSamplerState(8, 0), 0u);
}

TEST_F(GPUStateTest, BlendModesAndColourMask) {
    StartUp();
    struct Case {
        int32_t mode;
        uint32_t source, destination;
    };
    const Case cases[] = {{BM_ADD, 5, 2},    {BM_MAX, 5, 4}, {BM_SUBTRACT, 1, 4},
                          {BM_NORMAL, 5, 6}, {BM_ADD, 5, 2}, {7, 5, 6}};
    for (const Case& c : cases) {
        GR_SetBlendMode(c.mode);
        GraphicsFlush();
        EXPECT_EQ(device.RenderState(GFX_RS_SRCBLEND), c.source) << "mode " << c.mode;
        EXPECT_EQ(device.RenderState(GFX_RS_DESTBLEND), c.destination) << "mode " << c.mode;
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_SRCBLENDALPHA), c.source);
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_DESTBLENDALPHA), c.destination);
    }
    GR_SetColourWriteEnable(true, false, true, false);
    GraphicsFlush();
    EXPECT_EQ(device.RenderState(GFX_RS_COLORWRITEENABLE), 5u);
}

TEST_F(GPUStateTest, ChangeAndChangeBackCostsNothing) {
    StartUp();
    g_GPUState.SetRenderState(GPU_ALPHATESTREF, 40);
    g_GPUState.SetSamplerState(3, GPU_SAMPLER_ADDRESSV, 0);  // clamped since start-up: now wrap
    EXPECT_NE(g_GPUState.anyDirty, 0u);
    g_GPUState.SetRenderState(GPU_ALPHATESTREF, 0);
    EXPECT_NE(g_GPUState.anyDirty, 0u);
    g_GPUState.SetSamplerState(3, GPU_SAMPLER_ADDRESSV, g_GPUState.deviceSampler[3][GPU_SAMPLER_ADDRESSV]);
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
    MarkDeviceStates();
    GraphicsFlush();
    for (uint32_t state = 0; state < GFX_RENDER_STATE_COUNT; ++state)
        EXPECT_EQ(device.RenderState(state), kUnsent) << "render state " << state << " sent";
    for (int32_t sampler = 0; sampler < GFX_MAX_SAMPLERS; ++sampler)
        for (uint32_t state = 0; state < GFX_SAMPLER_STATE_COUNT; ++state)
            EXPECT_EQ(device.SamplerStateValue(sampler, state), kUnsent) << sampler << " " << state;
}

TEST_F(GPUStateTest, SaveStackHoldsThirtyTwo) {
    StartUp();
    for (uint32_t i = 0; i < 32; ++i) {
        g_GPUState.SetRenderState(GPU_ALPHATESTREF, i);
        g_GPUState.SetSamplerState(2, GPU_SAMPLER_MINFILTER, i);
        g_GPUState.Push();
    }
    EXPECT_TRUE(trace.lines.empty());
    g_GPUState.SetRenderState(GPU_ALPHATESTREF, 99);
    g_GPUState.Push();
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0], "GPU state stack has run out of space\n");
    EXPECT_EQ(g_GPUState.stackDepth, 32);
    EXPECT_EQ(g_GPUState.stack[31].render[GPU_ALPHATESTREF], 31u);

    g_GPUState.Pop();
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ALPHATESTREF), 31u);
    for (int i = 0; i < 31; ++i)
        g_GPUState.Pop();
    EXPECT_EQ(g_GPUState.stackDepth, 0);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ALPHATESTREF), 0u);
    EXPECT_EQ(g_GPUState.GetSamplerState(2, GPU_SAMPLER_MINFILTER), 0u);
    GraphicsFlush();

    // Below the bottom: logged, and entry 0 applied again through the setters (so restoring the
    // device's own values leaves nothing dirty).
    g_GPUState.SetRenderState(GPU_ALPHATESTREF, 55);
    g_GPUState.Pop();
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[1], "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(g_GPUState.stackDepth, 0);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ALPHATESTREF), 0u);
    EXPECT_EQ(g_GPUState.anyDirty, 0u);
}

TEST_F(GPUStateTest, RestoreSendsEveryStateAgain) {
    StartUp();
    GR_SetTextureRepeatExt(5, true);
    GraphicsFlush();
    // A device reset: the states come back from the cache. Textures on stages 0 and 1 show that
    // only stage 0 is unbound.
    MarkDeviceStates();
    GfxTexture* texture = nullptr;
    ASSERT_EQ(device.CreateTexture(4, 4, 1, 0, GFX_FMT_A8R8G8B8, GFX_POOL_MANAGED, &texture), GFX_OK);
    device.SetTexture(0, texture);
    device.SetTexture(1, texture);
    GR_D3D_RestoreStates();

    std::set<std::pair<int32_t, uint32_t>> samplers;
    for (int32_t sampler = 0; sampler < GFX_MAX_SAMPLERS; ++sampler)
        for (uint32_t state = 0; state < GFX_SAMPLER_STATE_COUNT; ++state)
            if (device.SamplerStateValue(sampler, state) != kUnsent) samplers.insert({sampler, state});
    EXPECT_EQ(samplers.size(), 32u);
    for (int32_t stage = 0; stage < 8; ++stage) {
        EXPECT_EQ(device.SamplerStateValue(stage, GFX_SAMP_MAGFILTER), GFX_TEXF_POINT);  // interpolation off
        // The stage-0 repeat flag is applied to every stage again.
        EXPECT_EQ(device.SamplerStateValue(stage, GFX_SAMP_ADDRESSU), GFX_TADDRESS_CLAMP);
    }
    for (int32_t index = 0; index < GPU_RENDER_STATE_COUNT; ++index) {
        uint32_t state, value;
        if (GPUState_TranslateRenderState(index, 0, &state, &value)) {
            EXPECT_NE(device.RenderState(state), kUnsent) << "render state " << state << " not sent";
        }
    }
    EXPECT_EQ(device.RenderState(GFX_RS_NORMALIZENORMALS), 1u);
    EXPECT_EQ(device.RenderState(GFX_RS_ALPHABLENDENABLE), 1u);
    EXPECT_EQ(device.TextureStageStateValue(0, GFX_TSS_COLOROP), GFX_TOP_MODULATE);
    EXPECT_EQ(device.TextureStageStateValue(0, GFX_TSS_ALPHAARG2), GFX_TA_DIFFUSE);
    EXPECT_EQ(device.boundTextures[0], nullptr);
    EXPECT_EQ(device.boundTextures[1], texture);
    device.SetTexture(1, nullptr);
    texture->Release();
}

TEST_F(GPUStateTest, FogFollowsTheDeviceCapability) {
    struct Case {
        uint32_t caps;
        bool on;
        uint32_t tableMode, vertexMode, rangeFog;
    };
    const Case cases[] = {
        {GFX_PRASTERCAPS_FOGTABLE | GFX_PRASTERCAPS_FOGVERTEX, true, GFX_FOG_LINEAR, 3, 0},
        {GFX_PRASTERCAPS_FOGVERTEX, true, 1, GFX_FOG_LINEAR, 1},
        {0, false, 1, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caps);
        GPUState_ResetGlobals();
        device.caps.rasterCaps = c.caps;
        GR_SetFog(true, 0x0000FF, 70000, 100);
        EXPECT_EQ(g_GPUSettings.fogOn, c.on);
        EXPECT_EQ(g_GPUSettings.fogStart, 4464.0f);  // the low 16 bits of 70000
        EXPECT_EQ(g_GPUSettings.fogEnd, 100.0f);
        EXPECT_EQ(g_GPUSettings.fogColour, 0xFFFF0000u);
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGENABLE), c.on ? 1u : 0u);
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGTABLEMODE), c.tableMode);
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGVERTEXMODE), c.vertexMode);
        EXPECT_EQ(g_GPUState.GetRenderState(GPU_RANGEFOGENABLE), c.rangeFog);
    }
    // Low 16 bits taken as signed.
    GR_SetFog(false, 0, 0x1FFFF, -5);
    EXPECT_EQ(g_GPUSettings.fogStart, -1.0f);
    EXPECT_EQ(g_GPUSettings.fogEnd, -5.0f);
}

TEST_F(GPUStateTest, FogRangeFollowsTheProjection) {
    GR_SetFog(true, 0x00FF00, 101, 16001);
    // The start-up projection is orthographic from 1 to 32000: the range maps to 0..1.
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGSTART), Bits(static_cast<float>(100.0 / 31999.0)));
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGEND), Bits(static_cast<float>(16000.0 / 31999.0)));
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGCOLOR), 0xFF00FF00u);

    g_Transforms.orthographic = false;
    GR_UpdateFogRange();
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGSTART), Bits(101.0f));
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_FOGEND), Bits(16001.0f));

    // A restore applies the stored request again without converting the colour a second time.
    GR_D3D_RestoreStates();
    EXPECT_EQ(device.RenderState(GFX_RS_FOGCOLOR), 0xFF00FF00u);
    EXPECT_EQ(device.RenderState(GFX_RS_FOGENABLE), 1u);
    EXPECT_EQ(device.RenderState(GFX_RS_FOGSTART), Bits(101.0f));
}

TEST_F(GPUStateTest, DepthAndThreeDMode) {
    GR_SetDepth(20000);
    EXPECT_EQ(GR_GetDepth(), 0.0f);  // 2-D drawing of version-1 game data writes no depth
    GameVersion2 = true;
    GR_SetDepth(-20000);
    EXPECT_EQ(GR_GetDepth(), -16000.0f);
    GameVersion2 = false;

    GR_Set3DMode(true);
    EXPECT_TRUE(g_GPUSettings.perspective);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ZTESTENABLE), 1u);
    GR_SetDepth(20000);
    EXPECT_EQ(GR_GetDepth(), 16000.0f);
    GR_SetHiddenSurface(false);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ZTESTENABLE), 0u);
    GR_SetHiddenSurface(true);

    GR_Set3DMode(false);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ZTESTENABLE), 0u);
    EXPECT_FALSE(g_GPUSettings.hiddenSurface);
    EXPECT_FALSE(g_GPUSettings.perspective);
}

TEST_F(GPUStateTest, SwitchesWriteTheirStates) {
    GR_SetCulling(true);
    GR_SetShading(false);
    GR_SetLighting(true);
    GR_SetZWriteEnable(false);
    GR_SetAlphaTestRef(128);
    GR_SetTextureInterpolationExt(3, false);
    GR_SetTextureInterpolationExt(8, false);  // ignored
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_CULLMODE), 2u);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_SHADEMODE), 1u);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_LIGHTING), 1u);
    EXPECT_EQ(g_GPUState.GetRenderState(GPU_ZWRITEENABLE), 0u);
    EXPECT_EQ(GR_GetAlphaTestRef(), 128u);
    EXPECT_EQ(g_GPUState.GetSamplerState(3, GPU_SAMPLER_MINFILTER), 1u);
    EXPECT_FALSE(g_GPUSettings.interpolation[3]);
    EXPECT_TRUE(GR_GetTextureInterpolation());

    // The alpha test switch is ignored while no device exists.
    g_GfxDevice = nullptr;
    GR_SetAlphaTestEnable(true);
    g_GfxDevice = &device;
    EXPECT_FALSE(GR_GetAlphaTestEnable());
    GR_SetAlphaTestEnable(true);
    EXPECT_TRUE(GR_GetAlphaTestEnable());

    EXPECT_STREQ(GPUState_RenderStateKey(GPU_ALPHATESTREF), "alphatestref");
    EXPECT_EQ(GPUState_RenderStateKey(GPU_FILLMODE), nullptr);
    EXPECT_TRUE(GPUState_RenderStateIsFloat(GPU_FOGEND));
    EXPECT_STREQ(GPUState_SamplerKeyPrefix(GPU_SAMPLER_ADDRESSV), "addressv");
}

TEST_F(GPUStateTest, WritesRequestedValuesToABuffer) {
    Buffer_Standard buffer(16, buffer_grow, 1);
    g_GPUState.WriteToBuffer(&buffer);
    ASSERT_EQ(buffer.usedSize, 35 * 4);
    auto word = [&](int32_t index) {
        uint32_t w;
        memcpy(&w, buffer.data + (index - 1) * 4, 4);
        return w;
    };
    EXPECT_EQ(word(GPU_FILLMODE), 3u);
    EXPECT_EQ(word(GPU_FOGEND), Bits(1.0f));
    EXPECT_EQ(word(GPU_STENCILMASK), 0xFFFFFFFFu);
    EXPECT_EQ(word(GPU_DESTBLENDALPHA), 6u);
}

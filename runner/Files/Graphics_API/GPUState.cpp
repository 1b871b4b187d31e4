#include "Files/Graphics_API/GPUState.h"

#include <bit>
#include <cstring>

#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/GameData/GameData_File.h"

GPUState g_GPUState;
GPUSettings g_GPUSettings;

namespace {
constexpr uint64_t ALL_RENDER_BITS = (uint64_t{1} << GPU_RENDER_STATE_COUNT) - 1;
constexpr uint64_t ALL_SAMPLER_BITS = (uint64_t{1} << GPU_SAMPLER_STATE_COUNT) - 1;

constexpr uint32_t FloatBits(float f) {
    return std::bit_cast<uint32_t>(f);
}

// Default requested and device values by engine index.
constexpr uint32_t kRenderDefaults[GPU_RENDER_STATE_COUNT] = {
    0,                // 0 (unused)
    0,                // 1 ztestenable
    3,                // 2 fill mode
    2,                // 3 shade mode
    1,                // 4 zwriteenable
    0,                // 5 alphatestenable
    5,                // 6 srcblend
    6,                // 7 destblend
    0,                // 8 cullmode
    4,                // 9 zfunc
    0,                // 10 alphatestref
    5,                // 11 alphatestfunc
    1,                // 12 blendenable
    0,                // 13 fogenable
    0,                // 14 (unused)
    0,                // 15 fogcolor
    1,                // 16 fog table mode
    FloatBits(0.0f),  // 17 fogstart
    FloatBits(1.0f),  // 18 fogend
    0,                // 19 (unused)
    0,                // 20 range fog
    0,                // 21 lighting
    0,                // 22 (unused)
    3,                // 23 fog vertex mode
    15,               // 24 colorwriteenable
    0,                // 25 stencil enable
    1,                // 26 stencil fail op
    1,                // 27 stencil depth-fail op
    1,                // 28 stencil pass op
    8,                // 29 stencil function
    0,                // 30 stencil reference
    0xFFFFFFFFu,      // 31 stencil mask
    0xFFFFFFFFu,      // 32 stencil write mask
    0,                // 33 sepalphaenable
    5,                // 34 srcblendalpha
    6,                // 35 destblendalpha
};

const char* const kRenderKeys[GPU_RENDER_STATE_COUNT] = {
    nullptr,           "ztestenable",   nullptr,       nullptr,          "zwriteenable",
    "alphatestenable", "srcblend",      "destblend",   "cullmode",       "zfunc",
    "alphatestref",    "alphatestfunc", "blendenable", "fogenable",      nullptr,
    "fogcolor",        nullptr,         "fogstart",    "fogend",         nullptr,
    nullptr,           nullptr,         nullptr,       nullptr,          "colorwriteenable",
    nullptr,           nullptr,         nullptr,       nullptr,          nullptr,
    nullptr,           nullptr,         nullptr,       "sepalphaenable", "srcblendalpha",
    "destblendalpha",
};

const char* const kSamplerKeys[GPU_SAMPLER_KINDS] = {"magfilter", "minfilter", "addressu", "addressv"};

uint32_t FogMode(uint32_t v) {
    return v <= 2 ? v : GFX_FOG_LINEAR;
}

// Script colour 0x00BBGGRR to a device colour 0xAARRGGBB with the given alpha byte.
uint32_t ScriptColourToARGB(int32_t colour, uint32_t alpha) {
    uint32_t c = static_cast<uint32_t>(colour);
    return (alpha << 24) | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

bool BothOrNeither(bool a, bool b) {
    return a && b;
}
}  // namespace

// ---- GPUState ----

void GPUState::SetRenderState(int32_t index, uint32_t value) {
    if (index < 0 || index >= GPU_RENDER_STATE_COUNT) return;
    if (requestedRender[index] == value) return;
    uint64_t bit = uint64_t{1} << index;
    if (deviceRender[index] == value)
        renderDirty &= ~bit;
    else
        renderDirty |= bit;
    requestedRender[index] = value;
    UpdateAnyDirty();
}

void GPUState::SetSamplerState(int32_t stage, int32_t kind, uint32_t value) {
    if (stage < 0 || stage >= GPU_SAMPLER_STAGES || kind < 0 || kind >= GPU_SAMPLER_KINDS) return;
    if (requestedSampler[stage][kind] == value) return;
    uint64_t bit = uint64_t{1} << (stage * GPU_SAMPLER_KINDS + kind);
    if (deviceSampler[stage][kind] == value)
        samplerDirty &= ~bit;
    else
        samplerDirty |= bit;
    requestedSampler[stage][kind] = value;
    UpdateAnyDirty();
}

uint32_t GPUState::GetRenderState(int32_t index) const {
    if (index < 0 || index >= GPU_RENDER_STATE_COUNT) return 0;
    return requestedRender[index];
}

uint32_t GPUState::GetSamplerState(int32_t stage, int32_t kind) const {
    if (stage < 0 || stage >= GPU_SAMPLER_STAGES || kind < 0 || kind >= GPU_SAMPLER_KINDS) return 0;
    return requestedSampler[stage][kind];
}

void GPUState::Push() {
    if (stackDepth >= GPU_STATE_STACK_DEPTH) {
        TraceConsole->Output("GPU state stack has run out of space\n");
        return;
    }
    memcpy(stack[stackDepth].render, requestedRender, sizeof requestedRender);
    memcpy(stack[stackDepth].sampler, requestedSampler, sizeof requestedSampler);
    ++stackDepth;
}

void GPUState::Pop() {
    if (stackDepth > 0)
        --stackDepth;
    else
        TraceConsole->Output("Attempting to drop below bottom of GPU state stack\n");
    const SavedStates& saved = stack[stackDepth];
    for (int32_t i = 0; i < GPU_RENDER_STATE_COUNT; ++i)
        SetRenderState(i, saved.render[i]);
    for (int32_t s = 0; s < GPU_SAMPLER_STAGES; ++s)
        for (int32_t k = 0; k < GPU_SAMPLER_KINDS; ++k)
            SetSamplerState(s, k, saved.sampler[s][k]);
}

void GPUState::Apply() {
    for (uint64_t bits = renderDirty; bits != 0; bits &= bits - 1) {
        int32_t i = __builtin_ctzll(bits);
        if (i >= GPU_RENDER_STATE_COUNT) break;
        GR_D3D_SendRenderState(i, requestedRender[i]);
        deviceRender[i] = requestedRender[i];
    }
    renderDirty = 0;
    for (uint64_t bits = samplerDirty; bits != 0; bits &= bits - 1) {
        int32_t e = __builtin_ctzll(bits);
        if (e >= GPU_SAMPLER_STATE_COUNT) break;
        int32_t stage = e / GPU_SAMPLER_KINDS, kind = e % GPU_SAMPLER_KINDS;
        GR_D3D_SendSamplerState(stage, kind, requestedSampler[stage][kind]);
        deviceSampler[stage][kind] = requestedSampler[stage][kind];
    }
    samplerDirty = 0;
    anyDirty = 0;
}

void GPUState::ApplyAll() {
    renderDirty = ALL_RENDER_BITS;
    samplerDirty = ALL_SAMPLER_BITS;
    UpdateAnyDirty();
    Apply();
}

void GPUState::Reset() {
    memcpy(requestedRender, kRenderDefaults, sizeof requestedRender);
    memcpy(deviceRender, kRenderDefaults, sizeof deviceRender);
    memset(deviceSampler, 0, sizeof deviceSampler);
    memset(requestedSampler[0], 0, sizeof requestedSampler[0]);
    renderDirty = ALL_RENDER_BITS;
    UpdateAnyDirty();
    stackDepth = 0;

    GPUSettings& s = g_GPUSettings;
    s.fogOn = false;
    s.fogColour = 0;
    s.fogStart = 0.0f;
    s.fogEnd = 1.0f;
    for (int32_t i = 0; i < GPU_SAMPLER_STAGES; ++i) {
        s.interpolation[i] = true;
        s.repeat[i] = false;
    }
    s.hiddenSurface = true;
    s.perspective = true;
}

void GPUState::WriteToBuffer(IBuffer* buffer) const {
    if (!buffer) return;
    for (int32_t i = 1; i < GPU_RENDER_STATE_COUNT; ++i) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, static_cast<double>(requestedRender[i]));
        buffer->Write(buffer_u32, &v);
    }
}

void GPUState_ResetGlobals() {
    g_GPUState = GPUState();
    g_GPUSettings = GPUSettings();
    g_GPUState.Reset();
}

// ---- Translation ----

uint32_t GPUState_TranslateBlend(uint32_t f) {
    return (f >= 2 && f <= 17) ? f : GFX_BLEND_ZERO;
}
uint32_t GPUState_TranslateComparison(uint32_t c) {
    return (c >= 1 && c <= 7) ? c : GFX_CMP_ALWAYS;
}
uint32_t GPUState_TranslateStencilOp(uint32_t op) {
    return (op >= 2 && op <= 8) ? op : GFX_STENCILOP_KEEP;
}

bool GPUState_TranslateRenderState(int32_t index, uint32_t v, uint32_t* state, uint32_t* value) {
    uint32_t s = 0, out = v;
    switch (index) {
        case GPU_ZTESTENABLE:
            s = GFX_RS_ZENABLE;
            break;
        case GPU_FILLMODE:
            s = GFX_RS_FILLMODE;
            out = v == 1 ? GFX_FILL_POINT : v == 2 ? GFX_FILL_WIREFRAME : GFX_FILL_SOLID;
            break;
        case GPU_SHADEMODE:
            s = GFX_RS_SHADEMODE;
            out = v == 1 ? GFX_SHADE_FLAT : GFX_SHADE_GOURAUD;
            break;
        case GPU_ZWRITEENABLE:
            s = GFX_RS_ZWRITEENABLE;
            break;
        case GPU_ALPHATESTENABLE:
            s = GFX_RS_ALPHATESTENABLE;
            break;
        case GPU_SRCBLEND:
            s = GFX_RS_SRCBLEND;
            out = GPUState_TranslateBlend(v);
            break;
        case GPU_DESTBLEND:
            s = GFX_RS_DESTBLEND;
            out = GPUState_TranslateBlend(v);
            break;
        case GPU_CULLMODE:
            s = GFX_RS_CULLMODE;
            out = v == 1 ? GFX_CULL_CW : v == 2 ? GFX_CULL_CCW : GFX_CULL_NONE;
            break;
        case GPU_ZFUNC:
            s = GFX_RS_ZFUNC;
            out = GPUState_TranslateComparison(v);
            break;
        case GPU_ALPHATESTREF:
            s = GFX_RS_ALPHAREF;
            break;
        case GPU_ALPHATESTFUNC:
            s = GFX_RS_ALPHAFUNC;
            out = GPUState_TranslateComparison(v);
            break;
        case GPU_BLENDENABLE:
            s = GFX_RS_ALPHABLENDENABLE;
            break;
        case GPU_FOGENABLE:
            s = GFX_RS_FOGENABLE;
            break;
        case GPU_FOGCOLOR:
            s = GFX_RS_FOGCOLOR;
            break;
        case GPU_FOGTABLEMODE:
            s = GFX_RS_FOGTABLEMODE;
            out = FogMode(v);
            break;
        case GPU_FOGSTART:
            s = GFX_RS_FOGSTART;
            break;
        case GPU_FOGEND:
            s = GFX_RS_FOGEND;
            break;
        case GPU_RANGEFOGENABLE:
            s = GFX_RS_RANGEFOGENABLE;
            break;
        case GPU_LIGHTING:
            s = GFX_RS_LIGHTING;
            break;
        case GPU_FOGVERTEXMODE:
            s = GFX_RS_FOGVERTEXMODE;
            out = FogMode(v);
            break;
        case GPU_COLORWRITEENABLE:
            s = GFX_RS_COLORWRITEENABLE;
            out = v & 0xFu;
            break;
        case GPU_STENCILENABLE:
            s = GFX_RS_STENCILENABLE;
            break;
        case GPU_STENCILFAIL:
            s = GFX_RS_STENCILFAIL;
            out = GPUState_TranslateStencilOp(v);
            break;
        case GPU_STENCILZFAIL:
            s = GFX_RS_STENCILZFAIL;
            out = GPUState_TranslateStencilOp(v);
            break;
        case GPU_STENCILPASS:
            s = GFX_RS_STENCILPASS;
            out = GPUState_TranslateStencilOp(v);
            break;
        case GPU_STENCILFUNC:
            s = GFX_RS_STENCILFUNC;
            out = GPUState_TranslateComparison(v);
            break;
        case GPU_STENCILREF:
            s = GFX_RS_STENCILREF;
            break;
        case GPU_STENCILMASK:
            s = GFX_RS_STENCILMASK;
            break;
        case GPU_STENCILWRITEMASK:
            s = GFX_RS_STENCILWRITEMASK;
            break;
        default:
            return false;
    }
    *state = s;
    *value = out;
    return true;
}

bool GPUState_TranslateSamplerState(int32_t kind, uint32_t v, uint32_t* state, uint32_t* value) {
    switch (kind) {
        case GPU_SAMPLER_MAGFILTER:
            *state = GFX_SAMP_MAGFILTER;
            *value = v == 0 ? GFX_TEXF_LINEAR : GFX_TEXF_POINT;
            return true;
        case GPU_SAMPLER_MINFILTER:
            *state = GFX_SAMP_MINFILTER;
            *value = v == 0 ? GFX_TEXF_LINEAR : GFX_TEXF_POINT;
            return true;
        case GPU_SAMPLER_ADDRESSU:
            *state = GFX_SAMP_ADDRESSU;
            *value = v == 0 ? GFX_TADDRESS_WRAP : GFX_TADDRESS_CLAMP;
            return true;
        case GPU_SAMPLER_ADDRESSV:
            *state = GFX_SAMP_ADDRESSV;
            *value = v == 0 ? GFX_TADDRESS_WRAP : GFX_TADDRESS_CLAMP;
            return true;
        default:
            return false;
    }
}

void GR_D3D_SendRenderState(int32_t index, uint32_t value) {
    GfxDevice* device = GR_Device();
    uint32_t state, out;
    if (device && GPUState_TranslateRenderState(index, value, &state, &out))
        device->SetRenderState(state, out);
}

void GR_D3D_SendSamplerState(int32_t stage, int32_t kind, uint32_t value) {
    GfxDevice* device = GR_Device();
    uint32_t state, out;
    if (!device || stage < 0 || stage >= GPU_SAMPLER_STAGES) return;
    if (GPUState_TranslateSamplerState(kind, value, &state, &out)) device->SetSamplerState(stage, state, out);
}

void GR_D3D_EnableNormalizeNormals() {
    if (GfxDevice* device = GR_Device()) device->SetRenderState(GFX_RS_NORMALIZENORMALS, 1);
}

void GR_D3D_SetTextureBlendStage(bool on) {
    GfxDevice* device = GR_Device();
    if (!device) return;
    if (on) {
        device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_MODULATE);
        device->SetTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
        device->SetTextureStageState(0, GFX_TSS_COLORARG2, GFX_TA_DIFFUSE);
        device->SetTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_MODULATE);
        device->SetTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
        device->SetTextureStageState(0, GFX_TSS_ALPHAARG2, GFX_TA_DIFFUSE);
    } else {
        device->SetTextureStageState(0, GFX_TSS_COLOROP, GFX_TOP_SELECTARG1);
        device->SetTextureStageState(0, GFX_TSS_COLORARG1, GFX_TA_TEXTURE);
        device->SetTextureStageState(0, GFX_TSS_ALPHAOP, GFX_TOP_SELECTARG1);
        device->SetTextureStageState(0, GFX_TSS_ALPHAARG1, GFX_TA_TEXTURE);
    }
}

// ---- Keys ----

const char* GPUState_RenderStateKey(int32_t index) {
    return (index >= 0 && index < GPU_RENDER_STATE_COUNT) ? kRenderKeys[index] : nullptr;
}

bool GPUState_RenderStateIsFloat(int32_t index) {
    return index == GPU_FOGSTART || index == GPU_FOGEND;
}

const char* GPUState_SamplerKeyPrefix(int32_t kind) {
    return (kind >= 0 && kind < GPU_SAMPLER_KINDS) ? kSamplerKeys[kind] : nullptr;
}

// ---- Engine switches ----

void GR_SetBlendModeExt(uint32_t source, uint32_t destination) {
    g_GPUState.SetRenderState(GPU_SRCBLEND, source);
    g_GPUState.SetRenderState(GPU_DESTBLEND, destination);
    g_GPUState.SetRenderState(GPU_SRCBLENDALPHA, source);
    g_GPUState.SetRenderState(GPU_DESTBLENDALPHA, destination);
}

void GR_SetBlendMode(int32_t mode) {
    switch (mode) {
        case BM_ADD:
            GR_SetBlendModeExt(GFX_BLEND_SRCALPHA, GFX_BLEND_ONE);
            break;
        case BM_MAX:
            GR_SetBlendModeExt(GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCCOLOR);
            break;
        case BM_SUBTRACT:
            GR_SetBlendModeExt(GFX_BLEND_ZERO, GFX_BLEND_INVSRCCOLOR);
            break;
        default:
            GR_SetBlendModeExt(GFX_BLEND_SRCALPHA, GFX_BLEND_INVSRCALPHA);
            break;
    }
}

void GR_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha) {
    g_GPUState.SetRenderState(GPU_COLORWRITEENABLE,
                              (red ? 1u : 0u) | (green ? 2u : 0u) | (blue ? 4u : 0u) | (alpha ? 8u : 0u));
}

void GR_SetAlphaTestEnable(bool on) {
    if (!GR_Device()) return;
    g_GPUState.SetRenderState(GPU_ALPHATESTENABLE, on ? 1 : 0);
}

bool GR_GetAlphaTestEnable() {
    return g_GPUState.GetRenderState(GPU_ALPHATESTENABLE) != 0;
}
void GR_SetAlphaTestRef(uint32_t value) {
    g_GPUState.SetRenderState(GPU_ALPHATESTREF, value);
}
uint32_t GR_GetAlphaTestRef() {
    return g_GPUState.GetRenderState(GPU_ALPHATESTREF);
}

void GR_Set3DMode(bool on) {
    if (on == g_GPUSettings.mode3D) return;
    GraphicsFlush();
    g_GPUSettings.mode3D = on;
    g_GPUSettings.perspective = on;
    GR_SetHiddenSurface(on);
}

bool GR_Get3DMode() {
    return g_GPUSettings.mode3D;
}

void GR_SetHiddenSurface(bool on) {
    g_GPUSettings.hiddenSurface = on;
    g_GPUState.SetRenderState(GPU_ZTESTENABLE, BothOrNeither(g_GPUSettings.mode3D, on) ? 1 : 0);
}

void GR_SetPerspectiveFlag(bool on) {
    g_GPUSettings.perspective = on;
}

void GR_SetDepth(float z) {
    // Outside 3-D mode only games with room layers draw at depths.
    if (!g_GPUSettings.mode3D && !GameVersion2) {
        g_GPUSettings.drawDepth = 0.0f;
        return;
    }
    // Written as comparisons so that a NaN depth stays NaN rather than picking a bound.
    if (z < -16000.0f) z = -16000.0f;
    if (z > 16000.0f) z = 16000.0f;
    g_GPUSettings.drawDepth = z;
}

float GR_GetDepth() {
    return g_GPUSettings.drawDepth;
}

void GR_SetZWriteEnable(bool on) {
    g_GPUState.SetRenderState(GPU_ZWRITEENABLE, on ? 1 : 0);
}
void GR_SetCulling(bool on) {
    g_GPUState.SetRenderState(GPU_CULLMODE, on ? 2 : 0);
}
void GR_SetShading(bool smooth) {
    g_GPUState.SetRenderState(GPU_SHADEMODE, smooth ? 2 : 1);
}
void GR_SetLighting(bool on) {
    g_GPUState.SetRenderState(GPU_LIGHTING, on ? 1 : 0);
}

int32_t GR_FogCapability() {
    GfxDevice* device = GR_Device();
    GfxCaps caps;
    if (!device || Gfx_Failed(device->GetCaps(&caps))) return 0;
    if (caps.rasterCaps & GFX_PRASTERCAPS_FOGTABLE) return 1;
    if (caps.rasterCaps & GFX_PRASTERCAPS_FOGVERTEX) return 2;
    return 0;
}

namespace {
// The fog request with its colour already a device colour.
void ApplyFog(bool on, uint32_t argb, int32_t start, int32_t end) {
    GPUSettings& s = g_GPUSettings;
    s.fogOn = on;
    s.fogColour = argb;
    s.fogStart = static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(start) & 0xFFFFu));
    s.fogEnd = static_cast<float>(static_cast<int16_t>(static_cast<uint32_t>(end) & 0xFFFFu));
    int32_t capability = GR_FogCapability();
    if (!s.fogOn) {
        g_GPUState.SetRenderState(GPU_FOGENABLE, 0);
        return;
    }
    g_GPUState.SetRenderState(GPU_FOGENABLE, 1);
    if (capability == 1) {
        g_GPUState.SetRenderState(GPU_FOGTABLEMODE, GFX_FOG_LINEAR);
    } else if (capability == 2) {
        g_GPUState.SetRenderState(GPU_FOGVERTEXMODE, GFX_FOG_LINEAR);
        g_GPUState.SetRenderState(GPU_RANGEFOGENABLE, 1);
    } else {
        // Without fog support the request ends as fog off.
        ApplyFog(false, argb, start, end);
        return;
    }
    g_GPUState.SetRenderState(GPU_FOGCOLOR, s.fogColour);
    GR_UpdateFogRange();
}
}  // namespace

void GR_SetFog(bool on, int32_t colour, int32_t start, int32_t end) {
    ApplyFog(on, ScriptColourToARGB(colour, 255), start, end);
}

void GR_UpdateFogRange() {
    const GPUSettings& s = g_GPUSettings;
    if (g_Transforms.orthographic) {
        double n = g_Transforms.zNear, f = g_Transforms.zFar;
        g_GPUState.SetRenderState(GPU_FOGSTART, FloatBits(static_cast<float>((s.fogStart - n) / (f - n))));
        g_GPUState.SetRenderState(GPU_FOGEND, FloatBits(static_cast<float>((s.fogEnd - n) / (f - n))));
    } else {
        g_GPUState.SetRenderState(GPU_FOGSTART, FloatBits(s.fogStart));
        g_GPUState.SetRenderState(GPU_FOGEND, FloatBits(s.fogEnd));
    }
}

void GR_SetTextureInterpolation(bool on) {
    for (int32_t stage = 0; stage < GPU_SAMPLER_STAGES; ++stage) {
        g_GPUSettings.interpolation[stage] = on;
        g_GPUState.SetSamplerState(stage, GPU_SAMPLER_MAGFILTER, on ? 0 : 1);
        g_GPUState.SetSamplerState(stage, GPU_SAMPLER_MINFILTER, on ? 0 : 1);
    }
}

void GR_SetTextureInterpolationExt(int32_t stage, bool on) {
    if (stage < 0 || stage >= GPU_SAMPLER_STAGES) return;
    g_GPUSettings.interpolation[stage] = on;
    g_GPUState.SetSamplerState(stage, GPU_SAMPLER_MAGFILTER, on ? 0 : 1);
    g_GPUState.SetSamplerState(stage, GPU_SAMPLER_MINFILTER, on ? 0 : 1);
}

void GR_SetTextureRepeat(bool on) {
    for (int32_t stage = 0; stage < GPU_SAMPLER_STAGES; ++stage) {
        g_GPUSettings.repeat[stage] = on;
        g_GPUState.SetSamplerState(stage, GPU_SAMPLER_ADDRESSU, on ? 0 : 1);
        g_GPUState.SetSamplerState(stage, GPU_SAMPLER_ADDRESSV, on ? 0 : 1);
    }
}

void GR_SetTextureRepeatExt(int32_t stage, bool on) {
    if (stage < 0 || stage >= GPU_SAMPLER_STAGES) return;
    g_GPUSettings.repeat[stage] = on;
    g_GPUState.SetSamplerState(stage, GPU_SAMPLER_ADDRESSU, on ? 0 : 1);
    g_GPUState.SetSamplerState(stage, GPU_SAMPLER_ADDRESSV, on ? 0 : 1);
}

bool GR_GetTextureInterpolation() {
    return g_GPUSettings.interpolation[0];
}
bool GR_GetTextureRepeat() {
    return g_GPUSettings.repeat[0];
}

void GR_SetTextureBlending(bool on) {
    GraphicsFlush();
    GR_D3D_SetTextureBlendStage(on);
}

void GR_D3D_RestoreStates() {
    if (!GR_Device()) return;
    GR_Batch_SetTextureStage(0);
    GR_D3D_EnableNormalizeNormals();
    g_GPUState.SetRenderState(GPU_BLENDENABLE, 1);
    g_GPUState.SetRenderState(GPU_ZTESTENABLE,
                              BothOrNeither(g_GPUSettings.mode3D, g_GPUSettings.hiddenSurface) ? 1 : 0);
    const GPUSettings& s = g_GPUSettings;
    ApplyFog(s.fogOn, s.fogColour, static_cast<int32_t>(s.fogStart), static_cast<int32_t>(s.fogEnd));
    DeviceTexture_Set(0, nullptr);
    GR_SetTextureInterpolation(g_GPUSettings.defaultInterpolation);
    GraphicsFlush();
    GR_D3D_SetTextureBlendStage(true);
    GR_SetTextureRepeat(g_GPUSettings.repeat[0]);
    g_GPUState.ApplyAll();
}

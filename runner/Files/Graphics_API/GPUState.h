// The one cache of render and sampler states. Drawing code and built-ins write the states they
// want; nothing reaches the device until the vertex batcher flushes, and then only what differs
// from what the device holds, translated from the engine's numbering to the device's values.
// Because the batcher will not append to an open batch while a state is pending, a state change
// always ends the current batch.
//
// Around the cache: the engine's switches (blend modes, alpha test, colour mask, depth and 3-D
// mode, fog, culling, shading, lighting, texture filtering, wrapping and blending), a 32-deep
// save/restore stack, and the routine that sends everything again after the device is created or
// reset.
#pragma once

#include <cstdint>

class IBuffer;

constexpr int GPU_RENDER_STATE_COUNT = 36;
constexpr int GPU_SAMPLER_STAGES = 8;
constexpr int GPU_SAMPLER_KINDS = 4;
constexpr int GPU_SAMPLER_STATE_COUNT = GPU_SAMPLER_STAGES * GPU_SAMPLER_KINDS;
constexpr int GPU_STATE_STACK_DEPTH = 32;

// Engine render-state indices (GPUStateIndex). 0, 14, 19 and 22 are stored but never sent; the
// separate-alpha states 33..35 are stored, saved and reported but never sent.
enum GPUStateIndex : int32_t {
    GPU_ZTESTENABLE = 1,
    GPU_FILLMODE = 2,
    GPU_SHADEMODE = 3,
    GPU_ZWRITEENABLE = 4,
    GPU_ALPHATESTENABLE = 5,
    GPU_SRCBLEND = 6,
    GPU_DESTBLEND = 7,
    GPU_CULLMODE = 8,
    GPU_ZFUNC = 9,
    GPU_ALPHATESTREF = 10,
    GPU_ALPHATESTFUNC = 11,
    GPU_BLENDENABLE = 12,
    GPU_FOGENABLE = 13,
    GPU_FOGCOLOR = 15,
    GPU_FOGTABLEMODE = 16,
    GPU_FOGSTART = 17,  // float bits
    GPU_FOGEND = 18,    // float bits
    GPU_RANGEFOGENABLE = 20,
    GPU_LIGHTING = 21,
    GPU_FOGVERTEXMODE = 23,
    GPU_COLORWRITEENABLE = 24,
    GPU_STENCILENABLE = 25,
    GPU_STENCILFAIL = 26,
    GPU_STENCILZFAIL = 27,
    GPU_STENCILPASS = 28,
    GPU_STENCILFUNC = 29,
    GPU_STENCILREF = 30,
    GPU_STENCILMASK = 31,
    GPU_STENCILWRITEMASK = 32,
    GPU_SEPALPHAENABLE = 33,
    GPU_SRCBLENDALPHA = 34,
    GPU_DESTBLENDALPHA = 35,
};

enum GPUSamplerKind : int32_t {
    GPU_SAMPLER_MAGFILTER = 0,  // 0 linear, nonzero point
    GPU_SAMPLER_MINFILTER = 1,
    GPU_SAMPLER_ADDRESSU = 2,  // 0 wrap, nonzero clamp
    GPU_SAMPLER_ADDRESSV = 3,
};

// Script blend modes.
enum : int32_t { BM_NORMAL = 0, BM_ADD = 1, BM_MAX = 2, BM_SUBTRACT = 3 };

class GPUState {
public:
    uint64_t renderDirty = 0;
    uint64_t samplerDirty = 0;  // bit stage * 4 + kind
    uint64_t anyDirty = 0;      // renderDirty | samplerDirty; the batcher tests it
    uint32_t deviceRender[GPU_RENDER_STATE_COUNT] = {};
    uint32_t deviceSampler[GPU_SAMPLER_STAGES][GPU_SAMPLER_KINDS] = {};
    uint32_t requestedRender[GPU_RENDER_STATE_COUNT] = {};
    uint32_t requestedSampler[GPU_SAMPLER_STAGES][GPU_SAMPLER_KINDS] = {};
    struct SavedStates {
        uint32_t render[GPU_RENDER_STATE_COUNT];
        uint32_t sampler[GPU_SAMPLER_STAGES][GPU_SAMPLER_KINDS];
    };
    SavedStates stack[GPU_STATE_STACK_DEPTH] = {};
    int32_t stackDepth = 0;

    // A value equal to the requested one changes nothing; one equal to the device's clears the
    // dirty bit. Indices 0..35, stages 0..7, kinds 0..3 only.
    void SetRenderState(int32_t index, uint32_t value);
    void SetSamplerState(int32_t stage, int32_t kind, uint32_t value);
    // The requested value; 0 out of range.
    uint32_t GetRenderState(int32_t index) const;
    uint32_t GetSamplerState(int32_t stage, int32_t kind) const;

    // Saves the requested states; logs and changes nothing when 32 are saved already.
    void Push();
    // Restores (through the setters) the entry below the top, or entry 0 with a log line at depth 0.
    void Pop();
    // Sends every dirty state to the device and clears the masks (the batcher calls it).
    void Apply();
    // Marks everything dirty and sends it.
    void ApplyAll();
    // Defaults, and the companion settings' defaults (see GR_ResetGPUSettings below).
    void Reset();
    // Requested render values 1..35 as 35 little-endian 32-bit words.
    void WriteToBuffer(IBuffer* buffer) const;

private:
    void UpdateAnyDirty() { anyDirty = renderDirty | samplerDirty; }
};

extern GPUState g_GPUState;

// Settings kept beside the cache.
struct GPUSettings {
    bool mode3D = false;
    bool hiddenSurface = true;  // depth testing wanted in 3-D mode
    bool perspective = true;    // 3-D mode uses a perspective view
    float drawDepth = 0.0f;     // z written into every 2-D vertex
    bool interpolation[GPU_SAMPLER_STAGES] = {};
    bool repeat[GPU_SAMPLER_STAGES] = {};
    bool fogOn = false;
    uint32_t fogColour = 0;  // 0xAARRGGBB
    float fogStart = 0.0f;
    float fogEnd = 1.0f;
    bool defaultInterpolation = false;  // from the device creation flags
};
extern GPUSettings g_GPUSettings;

// Back to the state of a fresh process: cache, stack and every setting. For start-up and tests.
void GPUState_ResetGlobals();

// ---- Device translation -----------------------------------------------------------------------
// The device state and value for an engine render state; false for indices never sent.
bool GPUState_TranslateRenderState(int32_t index, uint32_t value, uint32_t* deviceState,
                                   uint32_t* deviceValue);
bool GPUState_TranslateSamplerState(int32_t kind, uint32_t value, uint32_t* deviceState,
                                    uint32_t* deviceValue);
uint32_t GPUState_TranslateBlend(uint32_t factor);
uint32_t GPUState_TranslateComparison(uint32_t comparison);
uint32_t GPUState_TranslateStencilOp(uint32_t op);
// One device call each; nothing for untranslated indices or without a device.
void GR_D3D_SendRenderState(int32_t index, uint32_t value);
void GR_D3D_SendSamplerState(int32_t stage, int32_t kind, uint32_t value);
void GR_D3D_EnableNormalizeNormals();
// Texture stage 0 modulates texture and vertex colour (on) or takes the texture alone (off).
void GR_D3D_SetTextureBlendStage(bool on);

// ---- State-map keys (for the gpu_get_state / gpu_set_state built-ins) ---------------------------
// The key of a render state, or null for indices without one.
const char* GPUState_RenderStateKey(int32_t index);
// True for "fogstart" and "fogend", whose map values are reals stored as float bits.
bool GPUState_RenderStateIsFloat(int32_t index);
// "magfilter", "minfilter", "addressu", "addressv"; the stage number follows in a key ("%s%d").
const char* GPUState_SamplerKeyPrefix(int32_t kind);

// ---- Engine switches: each writes requested states ----------------------------------------------
void GR_SetBlendModeExt(uint32_t source, uint32_t destination);
void GR_SetBlendMode(int32_t mode);
void GR_SetColourWriteEnable(bool red, bool green, bool blue, bool alpha);
void GR_SetAlphaTestEnable(bool on);  // ignored while no device exists
bool GR_GetAlphaTestEnable();
void GR_SetAlphaTestRef(uint32_t value);
uint32_t GR_GetAlphaTestRef();
void GR_Set3DMode(bool on);
bool GR_Get3DMode();
void GR_SetHiddenSurface(bool on);
void GR_SetPerspectiveFlag(bool on);
void GR_SetDepth(float z);
float GR_GetDepth();
void GR_SetZWriteEnable(bool on);
void GR_SetCulling(bool on);
void GR_SetShading(bool smooth);
void GR_SetLighting(bool on);
// Colour 0x00BBGGRR; start and end are taken as their low 16 bits, signed.
void GR_SetFog(bool on, int32_t colour, int32_t start, int32_t end);
// Fog start and end for the current projection (orthographic projections map them to 0..1).
void GR_UpdateFogRange();
void GR_SetTextureInterpolation(bool on);
void GR_SetTextureInterpolationExt(int32_t stage, bool on);
void GR_SetTextureRepeat(bool on);
void GR_SetTextureRepeatExt(int32_t stage, bool on);
bool GR_GetTextureInterpolation();
bool GR_GetTextureRepeat();
void GR_SetTextureBlending(bool on);
// After device creation and every reset: sends every state again.
void GR_D3D_RestoreStates();
// Fog support of the device: 1 table fog, 2 vertex fog, 0 none (or no device).
int32_t GR_FogCapability();

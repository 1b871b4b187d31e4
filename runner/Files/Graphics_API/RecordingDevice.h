// A GfxDevice that draws nothing and remembers everything: every state call in order, every draw
// with a copy of its vertices and the state it was drawn under, and the current value of each
// state. Textures, surfaces and vertex buffers hold real memory, so locks, uploads, clears (of
// 32-bit targets) and copies between surfaces behave; tests can make chosen calls fail.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Files/Graphics_API/GfxDevice.h"

struct RecordingLink;

enum class GfxOp {
    Open,
    CreateDevice,
    ReleaseDevice,
    Reset,
    BeginScene,
    EndScene,
    Present,
    Clear,
    RenderState,
    SamplerState,
    TextureStageState,
    Transform,
    Viewport,
    Material,
    Light,
    LightEnable,
    CreateVertexBuffer,
    LockVertexBuffer,
    UnlockVertexBuffer,
    CreateVertexDeclaration,
    SetFVF,
    SetVertexDeclaration,
    SetStreamSource,
    Draw,
    CreateTexture,
    CreateRenderTarget,
    CreateDepthStencil,
    LockRect,
    UnlockRect,
    UpdateTexture,
    StretchRect,
    SetTexture,
    SetRenderTarget,
    SetDepthStencil,
    CreateShader,
    SetShader,
    ShaderConstant,
};

// One recorded call. The meaning of a..d depends on the operation:
//   RenderState (state, value), SamplerState (sampler, state, value), TextureStageState (stage,
//   state, value), Transform (kind), Viewport (x, y, w, h), Clear (flags, colour, stencil),
//   LockVertexBuffer (offset, bytes, flags), SetFVF (fvf), SetStreamSource (stream, offset, stride),
//   Draw (index into draws), SetTexture (stage), SetRenderTarget (index), LockRect (level, flags),
//   CreateVertexBuffer (bytes, usage, pool), ShaderConstant (stage, start register, count, kind).
// `object` is the object the call named, if any (compare only; it may be gone).
struct GfxCall {
    GfxOp op;
    int64_t a, b, c, d;
    const void* object;
};

struct RecordedDraw {
    int32_t kind;
    int32_t primitiveCount;
    int32_t vertexCount;
    bool userPointer;  // DrawPrimitiveUP
    uint32_t fvf;      // 0 while a declaration is in force
    const GfxVertexDeclaration* declaration;
    const GfxVertexBuffer* buffer;
    int32_t streamOffset;
    int32_t stride;
    int32_t startVertex;
    const GfxTexture* textures[GFX_MAX_TEXTURE_STAGES];
    const GfxShader* shader;
    bool bufferLocked;  // the source buffer was still locked (a fault in the caller)
    bool outOfRange;    // the vertices ran past the end of the source buffer
    std::vector<uint8_t> vertices;

    // Vertex i's 32-bit float or word at byte offset `at` (0 when outside the copy).
    float Float(int32_t i, int32_t at) const;
    uint32_t Word(int32_t i, int32_t at) const;
};

class RecordingDevice : public GfxDevice {
public:
    RecordingDevice();
    ~RecordingDevice() override;

    // Test set-up: capabilities, adapters, failures.
    GfxCaps caps;
    std::vector<GfxDisplayMode> modes;
    GfxAdapterInfo adapter;
    int32_t failVertexBufferCreates = 0;  // this many coming CreateVertexBuffer calls fail
    bool failTextureCreates = false;
    bool failDeclarations = false;
    GfxResult cooperativeLevel = GFX_OK;
    GfxResult nextResetResult = GFX_OK;
    // Constants that the next compiled shaders report, and a compile failure to report instead.
    std::vector<GfxShaderConstant> shaderConstants;
    int32_t failShaderStage = -1;
    std::string failShaderMessage;

    // What happened.
    std::vector<GfxCall> calls;
    std::vector<RecordedDraw> draws;
    void ClearLog();
    // Calls of one kind, in order.
    std::vector<GfxCall> CallsOf(GfxOp op) const;
    size_t CountOf(GfxOp op) const;

    // Current device state.
    uint32_t RenderState(uint32_t state) const;  // 0 when never set
    bool HasRenderState(uint32_t state) const;
    uint32_t SamplerStateValue(int32_t sampler, uint32_t state) const;
    uint32_t TextureStageStateValue(int32_t stage, uint32_t state) const;
    const Matrix4& Transform(uint32_t kind) const;
    GfxViewport viewport = {};
    GfxTexture* boundTextures[GFX_MAX_TEXTURE_STAGES] = {};
    GfxSurface* renderTargets[4] = {};
    GfxSurface* depthStencil = nullptr;
    GfxShader* shader = nullptr;
    uint32_t fvf = 0;
    GfxVertexDeclaration* declaration = nullptr;
    GfxMaterial material = {};
    GfxLight lights[8] = {};
    bool lightEnabled[8] = {};
    int32_t sceneDepth = 0;
    int32_t presents = 0;
    bool created = false;
    GfxPresentParams params = {};
    GfxSurface* backBuffer = nullptr;

    // Device objects alive now (textures, surfaces, buffers, declarations, shaders), including the
    // back buffer and the automatic depth buffer while the device exists.
    int32_t LiveObjectCount() const { return static_cast<int32_t>(live_.size()); }
    // The same for default-pool resources other than the back buffer and its depth buffer.
    int32_t LiveDefaultPoolCount() const;
    // The pixels of a surface (4 bytes each for 32-bit formats), row by row.
    static uint32_t Pixel(GfxSurface* surface, int32_t x, int32_t y);
    // Source text of a compiled shader.
    static std::string ShaderVertexSource(GfxShader* shader);

    // GfxDevice
    bool Open(bool extended) override;
    int32_t GetAdapterCount() override;
    bool GetAdapterInfo(int32_t adapter, GfxAdapterInfo* out) override;
    int32_t GetAdapterModeCount(int32_t adapter) override;
    bool GetAdapterMode(int32_t adapter, int32_t index, GfxDisplayMode* out) override;
    bool GetAdapterDisplayMode(int32_t adapter, GfxDisplayMode* out) override;
    bool CheckDeviceMultiSampleType(int32_t adapter, uint32_t format, bool windowed,
                                    int32_t samples) override;
    GfxResult CreateDevice(int32_t adapter, uint32_t behaviourFlags, GfxPresentParams* params) override;
    void ReleaseDevice() override;
    bool HasDevice() override { return created; }
    GfxResult GetCaps(GfxCaps* out) override;
    GfxResult TestCooperativeLevel() override { return cooperativeLevel; }
    GfxResult Reset(GfxPresentParams* params) override;
    GfxResult GetDisplayMode(GfxDisplayMode* out) override;
    bool GetRasterStatus(bool* inVBlank) override;
    GfxResult BeginScene() override;
    GfxResult EndScene() override;
    GfxResult Present() override;
    GfxResult Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) override;
    GfxResult SetRenderState(uint32_t state, uint32_t value) override;
    GfxResult SetSamplerState(int32_t sampler, uint32_t state, uint32_t value) override;
    GfxResult SetTextureStageState(int32_t stage, uint32_t state, uint32_t value) override;
    GfxResult SetTransform(uint32_t kind, const Matrix4& matrix) override;
    GfxResult SetViewport(const GfxViewport& viewport) override;
    GfxResult GetViewport(GfxViewport* out) override;
    GfxResult SetMaterial(const GfxMaterial& material) override;
    GfxResult SetLight(int32_t index, const GfxLight& light) override;
    GfxResult LightEnable(int32_t index, bool enable) override;
    GfxResult CreateVertexBuffer(int32_t bytes, uint32_t usage, GfxPool pool, GfxVertexBuffer** out) override;
    GfxResult LockVertexBuffer(GfxVertexBuffer* buffer, int32_t offset, int32_t bytes, uint32_t flags,
                               void** out) override;
    GfxResult UnlockVertexBuffer(GfxVertexBuffer* buffer) override;
    GfxResult CreateVertexDeclaration(const GfxVertexElement* elements, GfxVertexDeclaration** out) override;
    GfxResult SetFVF(uint32_t fvf) override;
    GfxResult SetVertexDeclaration(GfxVertexDeclaration* declaration) override;
    GfxResult SetStreamSource(int32_t stream, GfxVertexBuffer* buffer, int32_t offsetBytes,
                              int32_t stride) override;
    GfxResult DrawPrimitive(int32_t kind, int32_t startVertex, int32_t primitiveCount) override;
    GfxResult DrawPrimitiveUP(int32_t kind, int32_t primitiveCount, const void* vertices,
                              int32_t stride) override;
    GfxResult CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage, uint32_t format,
                            GfxPool pool, GfxTexture** out) override;
    GfxResult CreateRenderTarget(int32_t width, int32_t height, uint32_t format, int32_t multiSampleType,
                                 bool lockable, GfxSurface** out) override;
    GfxResult CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format,
                                        int32_t multiSampleType, bool discard, GfxSurface** out) override;
    GfxResult GetSurfaceLevel(GfxTexture* texture, int32_t level, GfxSurface** out) override;
    GfxResult GetBackBuffer(GfxSurface** out) override;
    GfxResult LockRect(GfxTexture* texture, int32_t level, const GfxRect* rect, uint32_t flags,
                       GfxLockedRect* out) override;
    GfxResult UnlockRect(GfxTexture* texture, int32_t level) override;
    GfxResult LockSurface(GfxSurface* surface, const GfxRect* rect, uint32_t flags,
                          GfxLockedRect* out) override;
    GfxResult UnlockSurface(GfxSurface* surface) override;
    GfxResult AddDirtyRect(GfxTexture* texture, const GfxRect* rect) override;
    GfxResult UpdateTexture(GfxTexture* source, GfxTexture* destination) override;
    GfxResult StretchRect(GfxSurface* source, const GfxRect* sourceRect, GfxSurface* destination,
                          const GfxRect* destinationRect, uint32_t filter) override;
    GfxResult SetTexture(int32_t stage, GfxTexture* texture) override;
    void PreLoad(GfxTexture* texture) override;
    uint32_t SetPriority(GfxTexture* texture, uint32_t priority) override;
    GfxResult GetRenderTarget(int32_t index, GfxSurface** out) override;
    GfxResult SetRenderTarget(int32_t index, GfxSurface* surface) override;
    GfxResult GetDepthStencilSurface(GfxSurface** out) override;
    GfxResult SetDepthStencilSurface(GfxSurface* surface) override;
    GfxResult CreateShader(const GfxShaderSource& source, GfxShader** out, int32_t* failedStage,
                           char** messages) override;
    int32_t GetShaderConstantCount(GfxShader* shader) override;
    bool GetShaderConstant(GfxShader* shader, int32_t index, GfxShaderConstant* out) override;
    GfxResult SetShader(GfxShader* shader) override;
    GfxResult SetShaderConstantF(GfxShaderStage stage, int32_t startRegister, const float* values,
                                 int32_t vectorCount) override;
    GfxResult SetShaderConstantI(GfxShaderStage stage, int32_t startRegister, const int32_t* values,
                                 int32_t vectorCount) override;
    GfxResult SetShaderConstantB(GfxShaderStage stage, int32_t startRegister, const int32_t* values,
                                 int32_t count) override;

    // Values written to the shader constant files: (stage, register) -> four floats.
    std::map<std::pair<int32_t, int32_t>, std::vector<float>> shaderFloatRegisters;

private:
    friend struct RecordingLink;
    void Record(GfxOp op, int64_t a = 0, int64_t b = 0, int64_t c = 0, int64_t d = 0,
                const void* object = nullptr);
    GfxSurface* NewSurface(int32_t width, int32_t height, uint32_t format, uint32_t usage, GfxPool pool,
                           int32_t samples, bool lockable);
    void SetBoundSurface(GfxSurface** slot, GfxSurface* surface);
    void RecordDraw(int32_t kind, int32_t primitives, bool userPointer, const uint8_t* source,
                    int64_t sourceBytes, int32_t stride, int32_t startVertex);
    void ReleaseDeviceObjects();

    std::map<uint32_t, uint32_t> renderStates_;
    std::map<std::pair<int32_t, uint32_t>, uint32_t> samplerStates_;
    std::map<std::pair<int32_t, uint32_t>, uint32_t> stageStates_;
    std::map<uint32_t, Matrix4> transforms_;
    GfxVertexBuffer* stream_ = nullptr;
    int32_t streamOffset_ = 0;
    int32_t streamStride_ = 0;
    GfxSurface* autoDepth_ = nullptr;
    std::set<RecordingLink*> live_;
};

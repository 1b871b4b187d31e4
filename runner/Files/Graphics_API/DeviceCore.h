// The device written once: every GfxDevice method over a narrow backend.
//
// DeviceCore keeps what the graphics code relies on and what any device must do the same way:
// adapters and modes, the cooperative level, scenes, render/sampler/stage states with their
// defaults, transforms, the viewport, lights and material, pools and locks (with the memory behind
// lockable textures, surfaces and vertex buffers), render targets, the bound textures and shader,
// and the lifetimes and reference counts of every device object. It checks every call against the
// contracts of GfxDevice.h before the backend sees it.
//
// GfxBackend is what is left for an implementation: make and free images (textures with their
// levels, render targets, depth-stencil buffers), write and read their pixels, copy between them,
// bind the targets, clear, draw, compile shaders and set their constants, present. A draw carries
// everything it depends on (GfxDrawState, the primitive, the vertex layout and the vertices), in
// the numbering of GfxDevice.h; a backend translates those numbers to its own API in one place.
// Implementations: the OpenGL backend (runner/Host) and the recording backend (RecordingDevice.h).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Files/Graphics_API/GfxDevice.h"

constexpr int GFX_RENDER_STATE_COUNT = 256;
constexpr int GFX_SAMPLER_STATE_COUNT = 8;
constexpr int GFX_STAGE_STATE_COUNT = 8;
constexpr int GFX_MAX_LIGHTS = 8;
constexpr int GFX_MAX_TARGETS = 4;

// How a format lies in memory: bytes a pixel, or bytes a 4 x 4 block for block-compressed formats.
// Formats no table knows take 4 bytes a pixel (a backend may still refuse to make them).
struct GfxFormatLayout {
    int32_t bytesPerPixel;
    int32_t blockBytes;  // 8 or 16 for DXT blocks, else 0
    bool depth;
    bool stencil;
};
GfxFormatLayout Gfx_FormatLayout(uint32_t format);
int32_t Gfx_RowPitch(const GfxFormatLayout& layout, int32_t width);
int64_t Gfx_LevelBytes(const GfxFormatLayout& layout, int32_t width, int32_t height);

// What a backend makes and the core holds: storage for an image, a compiled program.
struct GfxBackendImage {
    virtual ~GfxBackendImage() = default;
};
struct GfxBackendProgram {
    virtual ~GfxBackendProgram() = default;
};

class DeviceCore;

// Every object of the core knows its device while both live; the device keeps a set of them so
// that it can take their backend storage away when it ends.
struct CoreResource {
    DeviceCore* device = nullptr;
    bool defaultPool = false;
    virtual void FreeBackend() = 0;
    void Track(DeviceCore* d, bool isDefaultPool);
    void Untrack();
    virtual ~CoreResource() = default;
};

struct CoreTexture;

// A surface: a level of a texture (its image is the texture's), or a render target or depth-stencil
// buffer with an image of its own (the back buffer is one of these).
struct CoreSurface : GfxSurface, CoreResource {
    CoreTexture* owner = nullptr;  // levels: the texture (not held; it clears this when it goes)
    int32_t level = 0;
    GfxBackendImage* ownImage = nullptr;
    GfxFormatLayout layout = {};
    std::vector<uint8_t> memory;    // lockable memory
    bool memoryIsContents = false;  // system-memory and managed levels: the memory is the pixels
    int32_t lockCount = 0;
    GfxRect lockRect = {};
    uint32_t lockFlags = 0;

    GfxBackendImage* Image() const;
    void FreeBackend() override;
    ~CoreSurface() override;
};

struct CoreTexture : GfxTexture, CoreResource {
    GfxBackendImage* image = nullptr;  // null for system-memory textures
    GfxFormatLayout layout = {};
    std::vector<CoreSurface*> levelSurfaces;  // one reference each

    void FreeBackend() override;
    ~CoreTexture() override;
};

struct CoreVertexBuffer : GfxVertexBuffer, CoreResource {
    std::vector<uint8_t> bytes;
    int32_t lockCount = 0;
    int32_t lastLockOffset = 0;  // the latest lock, as the draws that follow it report it
    uint32_t lastLockFlags = 0;
    void FreeBackend() override {}
    ~CoreVertexBuffer() override { Untrack(); }
};

struct CoreDeclaration : GfxVertexDeclaration, CoreResource {
    void FreeBackend() override {}
    ~CoreDeclaration() override { Untrack(); }
};

struct CoreShader : GfxShader, CoreResource {
    GfxBackendProgram* program = nullptr;
    std::vector<GfxShaderConstant> constants;
    std::vector<std::string> names;
    std::string vertexSource, pixelSource;
    void FreeBackend() override;
    ~CoreShader() override;
};

// Everything a draw depends on besides its vertices, in the numbering of GfxDevice.h. Values are
// kept as they were set (a value off a state's list acts as the state's default; the backend
// decides what that means for it).
struct GfxDrawState {
    uint32_t render[GFX_RENDER_STATE_COUNT];
    uint32_t sampler[GFX_MAX_SAMPLERS][GFX_SAMPLER_STATE_COUNT];
    uint32_t stage[GFX_MAX_TEXTURE_STAGES][GFX_STAGE_STATE_COUNT];
    Matrix4 world, view, projection;
    GfxViewport viewport;
    GfxMaterial material;
    GfxLight lights[GFX_MAX_LIGHTS];
    bool lightEnabled[GFX_MAX_LIGHTS];
    CoreTexture* textures[GFX_MAX_TEXTURE_STAGES];
    CoreShader* shader;  // null: the fixed-function stage
};

// One draw: the state, the primitive, the layout and the vertices (read before the call returns).
struct GfxDraw {
    const GfxDrawState* state;
    int32_t kind;
    int32_t primitiveCount;
    int32_t vertexCount;
    uint32_t fvf;  // 0 while a declaration is in force
    const CoreDeclaration* declaration;
    int32_t stride;
    const uint8_t* vertices;
    // Where the vertices came from: a vertex buffer at a byte offset and vertex, or memory.
    const CoreVertexBuffer* buffer;
    int32_t streamOffset;
    int32_t startVertex;
    bool sourceLocked;  // the buffer was still locked (a fault in the caller)
};

struct GfxImageDesc {
    enum Kind { TEXTURE, TARGET, DEPTH } kind;
    int32_t width, height, levels;
    uint32_t format;
    int32_t samples;
};

// The adapter as the backend describes it when the device interface opens.
struct GfxAdapterDesc {
    GfxAdapterInfo info = {};  // caps included
    std::vector<GfxDisplayMode> modes;
    GfxDisplayMode desktop = {};
    uint32_t sampleCounts = 1;  // bit n: n samples can be made (bit 0: none)
    bool knowsVBlank = false;   // GetRasterStatus can answer
};

class GfxBackend {
public:
    virtual ~GfxBackend() = default;
    // Fills the adapter's description; false when there is no usable graphics.
    virtual bool Open(GfxAdapterDesc* adapter) = 0;
    // Starts drawing with the presentation parameters (again after a reset); a width or height of
    // 0 takes the window's. The core then makes the back buffer and binds it.
    virtual GfxResult Start(GfxPresentParams* params) = 0;
    virtual void Stop() = 0;
    virtual GfxResult CreateImage(const GfxImageDesc& desc, GfxBackendImage** out) = 0;
    virtual void FreeImage(GfxBackendImage* image) = 0;
    // Pixels of a level, rows `pitch` bytes apart (the format's own bytes, blocks for DXT).
    virtual bool WritePixels(GfxBackendImage* image, int32_t level, uint32_t format, const GfxRect& rect,
                             const uint8_t* bits, int32_t pitch) = 0;
    virtual bool ReadPixels(GfxBackendImage* image, int32_t level, const GfxRect& rect, uint8_t* bits,
                            int32_t pitch) = 0;
    virtual bool CopyRect(GfxBackendImage* source, int32_t sourceLevel, const GfxRect& sourceRect,
                          GfxBackendImage* destination, int32_t destinationLevel,
                          const GfxRect& destinationRect, uint32_t filter) = 0;
    // The colour targets (image and level; null images are unbound) and the depth-stencil buffer.
    virtual void BindTargets(GfxBackendImage* const colour[GFX_MAX_TARGETS],
                             const int32_t levels[GFX_MAX_TARGETS], GfxBackendImage* depth) = 0;
    // Clears the rectangle of the bound targets.
    virtual GfxResult Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil,
                            const GfxRect& rect) = 0;
    virtual GfxResult Draw(const GfxDraw& draw) = 0;
    // The compiler's status decides. On failure `stage` names the failing stage and `log` holds the
    // compiler's text; on success `log` holds any notes it printed for the good program.
    virtual GfxResult CompileShader(const GfxShaderSource& source, GfxBackendProgram** out,
                                    std::vector<GfxShaderConstant>* constants,
                                    std::vector<std::string>* names, int32_t* stage, std::string* log) = 0;
    virtual void FreeShader(GfxBackendProgram* program) = 0;
    // `space` 0 float registers (4 values each), 1 integer registers (4 each), 2 booleans (1 each).
    virtual void SetShaderConstants(GfxBackendProgram* program, GfxShaderStage stage, int32_t space,
                                    int32_t start, const void* values, int32_t count) = 0;
    virtual GfxResult Present(GfxBackendImage* backBuffer) = 0;
};

class DeviceCore : public GfxDevice {
public:
    explicit DeviceCore(GfxBackend* backend);
    DeviceCore(const DeviceCore&) = delete;
    DeviceCore& operator=(const DeviceCore&) = delete;
    ~DeviceCore() override;

    // The adapter the interface reports (the backend fills it at Open; a test may change it).
    GfxAdapterDesc adapter;
    GfxCaps& caps = adapter.info.caps;
    // The cooperative level until the next reset.
    GfxResult cooperativeLevel = GFX_OK;
    // Draws refused because their vertices ran past the end of their buffer.
    int32_t refusedDraws = 0;

    // Current state, for those who look (tests, diagnostics).
    const GfxDrawState& State() const { return state_; }
    uint32_t RenderState(uint32_t state) const { return state < 256 ? state_.render[state] : 0; }
    uint32_t SamplerStateValue(int32_t sampler, uint32_t state) const;
    uint32_t TextureStageStateValue(int32_t stage, uint32_t state) const;
    const Matrix4& Transform(uint32_t kind) const;
    const GfxViewport& viewport = state_.viewport;
    CoreTexture* const (&boundTextures)[GFX_MAX_TEXTURE_STAGES] = state_.textures;
    CoreSurface* const (&renderTargets)[GFX_MAX_TARGETS] = targets_;
    CoreSurface* const& depthStencil = depthStencil_;
    CoreSurface* const& backBuffer = backBuffer_;
    bool created() const { return created_; }
    const GfxPresentParams& params() const { return params_; }
    int32_t sceneDepth() const { return sceneDepth_; }
    // Device objects alive now, including the back buffer and its depth buffer.
    int32_t LiveObjectCount() const { return static_cast<int32_t>(live_.size()); }
    // Default-pool objects other than the back buffer and its depth buffer.
    int32_t LiveDefaultPoolCount() const;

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
    bool HasDevice() override { return created_; }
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
    void PreLoad(GfxTexture*) override {}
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

    // The backend, for the objects that free their storage through it.
    GfxBackend* Backend() const { return backend_; }

protected:
    // Ends the device and makes every object still held forget it (implementations whose backend
    // dies with them call this from their destructor).
    void Shutdown();

private:
    friend struct CoreResource;
    void SetDefaultStates();
    bool MakeBackBuffer();
    void DropDeviceState();
    void BindTargets();
    GfxResult Draw(int32_t kind, int32_t primitives, const uint8_t* vertices, int64_t available,
                   const CoreVertexBuffer* buffer, int32_t streamOffset, int32_t startVertex, int32_t stride);
    GfxResult ShaderConstants(GfxShaderStage stage, int32_t space, int32_t start, const void* values,
                              int32_t count);

    GfxBackend* backend_;
    std::set<CoreResource*> live_;  // every tracked object of the device
    bool opened_ = false;
    bool created_ = false;
    GfxPresentParams params_ = {};
    int32_t sceneDepth_ = 0;
    GfxDrawState state_ = {};
    uint32_t fvf_ = 0;
    CoreDeclaration* declaration_ = nullptr;
    CoreVertexBuffer* stream_ = nullptr;
    int32_t streamOffset_ = 0, streamStride_ = 0;
    CoreSurface* backBuffer_ = nullptr;
    CoreSurface* autoDepth_ = nullptr;
    CoreSurface* targets_[GFX_MAX_TARGETS] = {};
    CoreSurface* depthStencil_ = nullptr;
};

// The GL device's classes, shared by its source files (Host_GLDevice.cpp: lifetime, state and
// drawing; Host_GLResources.cpp: textures, surfaces, vertex buffers and copies; Host_GLShaders.cpp:
// the fixed-function program and the game's shaders). Only those files include this header.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Files/Graphics_API/GfxDevice.h"
#include "Host/Host_GLContext.h"

class GLDevice;

// What every GL-backed object does when the device goes: give its GL names back.
struct GLResource {
    GLDevice* device = nullptr;
    virtual void ReleaseGL() = 0;
    void Track(GLDevice* d);
    void Untrack();
    virtual ~GLResource() = default;
};

// How a device format is stored in GL.
struct GLFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    int32_t bytesPerPixel;  // 0 for block formats
    int32_t blockBytes;     // 8 or 16 for DXT blocks, else 0
    bool alphaOne;          // X8R8G8B8: alpha reads as 1
    bool redOnly;           // R16F, R32F: green, blue and alpha read as 1
    bool depth;
    bool stencil;
};
// False for formats the device cannot make.
bool GL_FormatInfo(uint32_t format, GLFormatInfo* out);
// Bytes of one row of a level `width` wide, and of the whole level.
int32_t GL_RowPitch(const GLFormatInfo& f, int32_t width);
int64_t GL_LevelBytes(const GLFormatInfo& f, int32_t width, int32_t height);

struct GLTextureObject;

struct GLSurfaceObject : GfxSurface, GLResource {
    enum Kind { LEVEL, TEXTURE, RENDERBUFFER };
    Kind kind = TEXTURE;
    GLuint name = 0;                   // TEXTURE: a texture of its own; RENDERBUFFER: the renderbuffer
    GLTextureObject* owner = nullptr;  // LEVEL: the texture (not held; it clears this when it goes)
    int32_t level = 0;
    GLFormatInfo info = {};
    std::vector<uint8_t> shadow;  // lockable memory (levels of lockable textures: the pixels themselves)
    bool keepsShadow = false;     // the shadow is the surface's contents (system memory, managed)
    int32_t lockCount = 0;
    GfxRect lockRect = {};
    uint32_t lockFlags = 0;

    void ReleaseGL() override;
    ~GLSurfaceObject() override;
    // The GL texture and level to attach, or 0.
    GLuint TextureName() const;
};

struct GLTextureObject : GfxTexture, GLResource {
    GLuint name = 0;  // 0 for system-memory textures
    GLFormatInfo info = {};
    std::vector<GLSurfaceObject*> levelSurfaces;  // one reference each

    void ReleaseGL() override;
    ~GLTextureObject() override;
};

struct GLVertexBufferObject : GfxVertexBuffer, GLResource {
    std::vector<uint8_t> bytes;
    GLuint name = 0;
    int64_t dirtyStart = 0, dirtyEnd = 0;  // bytes changed since the last upload
    int32_t lockCount = 0;

    void ReleaseGL() override;
    ~GLVertexBufferObject() override;
};

struct GLDeclarationObject : GfxVertexDeclaration {};

struct GLShaderConstantSlot {
    std::string name;
    GfxShaderConstant desc = {};
    GLint location = -1;
    GLenum type = 0;
    int32_t arraySize = 1;
    int32_t space = 0;          // 0 float registers, 1 integer registers, 2 boolean registers, 3 sampler
    std::vector<float> floats;  // registerCount x 4
    std::vector<int32_t> ints;
    bool dirty = false;
};

struct GLShaderObject : GfxShader, GLResource {
    GLuint program = 0;
    GLint halfPixelLocation = -1;
    std::vector<GLShaderConstantSlot> constants;
    bool anyDirty = false;

    void ReleaseGL() override;
    ~GLShaderObject() override;
};

// The fixed-function program and its uniform locations.
struct GLFixedFunctionProgram {
    GLuint program = 0;
    GLint world = -1, view = -1, projection = -1;
    GLint pretransformed = -1, viewport = -1, halfPixel = -1;
    GLint lighting = -1, hasDiffuse = -1, normalize = -1, ambient = -1;
    GLint matDiffuse = -1, matAmbient = -1, matEmissive = -1;
    GLint lightCount = -1, lightType = -1, lightDiffuse = -1, lightAmbient = -1, lightPosition = -1,
          lightDirection = -1, lightAttenuation = -1;
    GLint perspectiveFog = -1;
    GLint hasTexture = -1, texture0 = -1;
    GLint colourOp = -1, colourArg1 = -1, colourArg2 = -1, alphaOp = -1, alphaArg1 = -1, alphaArg2 = -1;
    GLint flatShading = -1, alphaTest = -1, alphaFunc = -1, alphaRef = -1;
    GLint fogMode = -1, fogColour = -1, fogStart = -1, fogEnd = -1;
};
// Compiles and links the fixed-function program; false (with the log) on failure.
bool GL_BuildFixedFunctionProgram(GLFixedFunctionProgram* out, std::string* log);

// One vertex attribute as the draw sets it up.
struct GLAttribute {
    GLuint location;
    GLint size;
    GLenum type;
    GLboolean normalised;
    int32_t offset;
    uint8_t usage;
    uint8_t usageIndex;
};

constexpr int GL_TARGETS = 4;

class GLDevice : public GfxDevice {
public:
    explicit GLDevice(std::unique_ptr<GLContext> context);
    ~GLDevice() override;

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
    GfxResult TestCooperativeLevel() override { return GFX_OK; }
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

    // ---- Shared with the objects ----
    std::set<GLResource*> resources;
    bool IsCurrent() const { return opened_; }
    // Attaches a colour surface to the scratch read or draw framebuffer (binds it); false when it
    // cannot be attached.
    bool BindScratch(GLenum target, GLSurfaceObject* surface);
    // Reads a rectangle of a surface with GL storage into rows of `pitch` bytes.
    bool ReadSurface(GLSurfaceObject* surface, const GfxRect& rect, uint8_t* bits, int32_t pitch);
    // Writes rows into a surface with GL storage.
    bool WriteSurface(GLSurfaceObject* surface, const GfxRect& rect, const uint8_t* bits, int32_t pitch);

private:
    void SetDefaultStates();
    void ApplyRenderState(uint32_t state);
    void ApplyBlend();
    void ApplyStencil();
    void ApplyViewportToGL();
    bool BindDrawTargets();
    bool CreateBackBuffer(const GfxPresentParams& p);
    void ReleaseBackBuffer();
    bool PrepareDraw(int32_t stride, const std::vector<GLAttribute>& attributes, GLintptr baseOffset);
    void HalfPixel(float* x, float* y) const;
    void UploadFixedFunction(bool pretransformed, bool hasDiffuse);
    void UploadShaderConstants(GLShaderObject* shader);
    std::vector<GLAttribute> CurrentAttributes(int32_t* stride, bool* pretransformed, bool* hasDiffuse);
    GfxResult Draw(int32_t kind, int32_t primitiveCount, const uint8_t* vertices, int64_t available,
                   GLVertexBufferObject* buffer, int64_t offset, int32_t stride);

    std::unique_ptr<GLContext> context_;
    bool opened_ = false;
    bool created_ = false;
    GfxCaps caps_ = {};
    std::string renderer_;
    int32_t maxSamples_ = 0;
    GfxPresentParams params_ = {};
    int32_t sceneDepth_ = 0;

    GLSurfaceObject* backBuffer_ = nullptr;
    GLSurfaceObject* autoDepth_ = nullptr;
    GLSurfaceObject* targets_[GL_TARGETS] = {};
    GLSurfaceObject* depthStencil_ = nullptr;
    bool targetsDirty_ = true;
    GLuint drawFbo_ = 0, readScratch_ = 0, drawScratch_ = 0, vao_ = 0, streamVbo_ = 0;
    GLuint samplers_[GFX_MAX_SAMPLERS] = {};
    GLTextureObject* textures_[GFX_MAX_TEXTURE_STAGES] = {};

    uint32_t renderStates_[256] = {};
    uint32_t samplerStates_[GFX_MAX_SAMPLERS][8] = {};
    uint32_t stageStates_[8] = {};
    Matrix4 world_ = MATRIX4_IDENTITY, view_ = MATRIX4_IDENTITY, projection_ = MATRIX4_IDENTITY;
    GfxViewport viewport_ = {};
    GfxMaterial material_ = {};
    GfxLight lights_[8] = {};
    bool lightEnabled_[8] = {};

    uint32_t fvf_ = 0;
    GLDeclarationObject* declaration_ = nullptr;
    GLVertexBufferObject* stream_ = nullptr;
    int32_t streamOffset_ = 0, streamStride_ = 0;
    GLShaderObject* shader_ = nullptr;
    GLFixedFunctionProgram ff_;
    GLuint boundProgram_ = 0;
};

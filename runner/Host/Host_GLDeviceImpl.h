// The GL backend's classes, shared by its source files (Host_GLDevice.cpp: start, targets, clears,
// state and drawing; Host_GLResources.cpp: images, pixels and copies; Host_GLShaders.cpp: the
// fixed-function programs and the game's shaders). Only those files include this header.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <memory>
#include <string>
#include <vector>

#include "Files/Graphics_API/DeviceCore.h"
#include "Host/Host_GLContext.h"

// How a device format is stored in GL.
struct GLFormatInfo {
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    bool alphaOne;  // X8R8G8B8: alpha reads as 1
    bool redOnly;   // R16F, R32F: green, blue and alpha read as 1
};
// False for formats GL cannot make.
bool GL_FormatInfo(uint32_t format, GLFormatInfo* out);

// A texture (every level), a render target (a texture, or a renderbuffer when multisampled) or a
// depth-stencil renderbuffer.
struct GLImage : GfxBackendImage {
    bool renderbuffer = false;
    GLuint name = 0;
    uint32_t format = 0;
    GLFormatInfo info = {};
    GfxFormatLayout layout = {};
    int32_t width = 0, height = 0;
};

struct GLShaderConstantSlot {
    GLint location = -1;
    GLenum type = 0;
    int32_t arraySize = 1;
    int32_t space = 0;  // 0 float registers, 1 integer registers, 2 boolean registers, 3 sampler
    GfxShaderConstant desc = {};
    std::vector<float> floats;  // registerCount x 4
    std::vector<int32_t> ints;
    bool dirty = false;
};

// What a game shader's vertex attribute reads: a usage and its index ("in_TextureCoord1" is texture
// coordinate 1); usage -1 for a name that names none.
struct GLAttributeUsage {
    int32_t usage;
    int32_t index;
};
bool GL_AttributeUsage(const char* name, GLAttributeUsage* out);

struct GLProgram : GfxBackendProgram {
    GLuint program = 0;
    std::vector<GLAttributeUsage> attributes;  // by location
    GLint halfPixelLocation = -1;
    std::vector<GLShaderConstantSlot> constants;
    bool anyDirty = false;
};

// The programs that stand in for the fixed-function stage: the full emulation, and small ones for
// the common states (chosen from the draw state).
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
enum GLProgramKind { GL_PROGRAM_FULL, GL_PROGRAM_TEXTURED, GL_PROGRAM_PLAIN, GL_PROGRAM_KINDS };
// Compiles and links the program of the kind; false (with the log) on failure. The small kinds
// have only the transform and texture uniforms.
bool GL_BuildFixedFunctionProgram(GLProgramKind kind, GLFixedFunctionProgram* out, std::string* log);

// The half-pixel move after projection for a viewport, in clip units per unit of w.
void GL_HalfPixel(const GfxViewport& viewport, float* x, float* y);

// One vertex attribute as the draw sets it up.
struct GLAttribute {
    GLint size;
    GLenum type;
    GLboolean normalised;
    int32_t offset;
    uint8_t usage;
    uint8_t usageIndex;
};

class GLBackend : public GfxBackend {
public:
    explicit GLBackend(std::unique_ptr<GLContext> context) : context_(std::move(context)) {}
    ~GLBackend() override;

    bool Open(GfxAdapterDesc* adapter) override;
    GfxResult Start(GfxPresentParams* params) override;
    void Stop() override;
    GfxResult CreateImage(const GfxImageDesc& desc, GfxBackendImage** out) override;
    void FreeImage(GfxBackendImage* image) override;
    bool WritePixels(GfxBackendImage* image, int32_t level, uint32_t format, const GfxRect& rect,
                     const uint8_t* bits, int32_t pitch) override;
    bool ReadPixels(GfxBackendImage* image, int32_t level, const GfxRect& rect, uint8_t* bits,
                    int32_t pitch) override;
    bool CopyRect(GfxBackendImage* source, int32_t sourceLevel, const GfxRect& sourceRect,
                  GfxBackendImage* destination, int32_t destinationLevel, const GfxRect& destinationRect,
                  uint32_t filter) override;
    void BindTargets(GfxBackendImage* const colour[GFX_MAX_TARGETS], const int32_t levels[GFX_MAX_TARGETS],
                     GfxBackendImage* depth) override;
    GfxResult Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil, const GfxRect& rect) override;
    GfxResult Draw(const GfxDraw& draw) override;
    GfxResult CompileShader(const GfxShaderSource& source, GfxBackendProgram** out,
                            std::vector<GfxShaderConstant>* constants, std::vector<std::string>* names,
                            int32_t* stage, std::string* log) override;
    void FreeShader(GfxBackendProgram* program) override;
    void SetShaderConstants(GfxBackendProgram* program, GfxShaderStage stage, int32_t space, int32_t start,
                            const void* values, int32_t count) override;
    GfxResult Present(GfxBackendImage* backBuffer) override;

    GLContext* Context() const { return context_.get(); }
    // Draws since the device started (for benchmarks and the overlay).
    int64_t drawCalls = 0;

private:
    // Attaches one image to the scratch read or draw framebuffer (binds it); false when it cannot be.
    bool BindScratch(GLenum target, GLImage* image, int32_t level);
    bool BindDrawTargets();
    void RestoreDrawFramebuffer();
    void ApplyState(const GfxDrawState& s);
    void ApplyTextures(const GfxDrawState& s);
    void UseProgram(GLuint program);
    void UploadFixedFunction(const GLFixedFunctionProgram& p, GLProgramKind kind, const GfxDrawState& s,
                             bool pretransformed, bool hasDiffuse);
    void UploadShaderConstants(GLProgram* program, const GfxViewport& viewport);
    // Forgets what GL holds, so the next draw sets every state again.
    void Invalidate() { stateKnown_ = false; }

    std::unique_ptr<GLContext> context_;
    bool opened_ = false, started_ = false;
    int32_t maxSamples_ = 0;
    GLuint drawFbo_ = 0, readScratch_ = 0, drawScratch_ = 0, vao_ = 0, streamVbo_ = 0;
    GLuint samplers_[GFX_MAX_SAMPLERS] = {};
    GLFixedFunctionProgram programs_[GL_PROGRAM_KINDS];
    GLuint boundProgram_ = 0;

    GLImage* targets_[GFX_MAX_TARGETS] = {};
    int32_t targetLevels_[GFX_MAX_TARGETS] = {};
    GLImage* depth_ = nullptr;
    bool targetsDirty_ = true;

    // What GL holds now, to change only what a draw changes.
    bool stateKnown_ = false;
    uint32_t render_[GFX_RENDER_STATE_COUNT] = {};
    uint32_t sampler_[GFX_MAX_SAMPLERS][GFX_SAMPLER_STATE_COUNT] = {};
    GfxViewport viewport_ = {};
    GLuint textures_[GFX_MAX_TEXTURE_STAGES] = {};
    bool depthBound_ = false, stencilBound_ = false;
};

// The device core over a backend that draws nothing and remembers everything: each draw as one
// record with the full state it was drawn under and a copy of its vertices, each clear, each
// present. Images hold real memory, so locks, uploads, clears (of 32-bit targets) and copies
// between surfaces behave; tests can make chosen calls fail. The records' storage is kept from one
// ClearLog to the next, so a benchmark through this device measures the runtime, not the recorder.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Graphics_API/DeviceCore.h"

struct RecordedDraw {
    int32_t kind;
    int32_t primitiveCount;
    int32_t vertexCount;
    bool userPointer;  // DrawPrimitiveUP
    uint32_t fvf;      // 0 while a declaration is in force
    const GfxVertexDeclaration* declaration;
    // The vertex buffer drawn from (compare only; it may be gone), what it was made as, and its
    // latest lock before the draw.
    const GfxVertexBuffer* buffer;
    int32_t bufferBytes;
    uint32_t bufferUsage;
    GfxPool bufferPool;
    int32_t lockOffset;
    uint32_t lockFlags;
    int32_t streamOffset;
    int32_t stride;
    int32_t startVertex;
    const GfxTexture* textures[GFX_MAX_TEXTURE_STAGES];
    const GfxShader* shader;
    bool bufferLocked;  // the source buffer was still locked (a fault in the caller)
    GfxDrawState state;
    std::vector<uint8_t> vertices;

    uint32_t RenderState(uint32_t s) const { return s < GFX_RENDER_STATE_COUNT ? state.render[s] : 0; }
    // Vertex i's 32-bit float or word at byte offset `at` (0 when outside the copy).
    float Float(int32_t i, int32_t at) const;
    uint32_t Word(int32_t i, int32_t at) const;
};

struct RecordedClear {
    uint32_t flags;
    uint32_t colour;
    float z;
    uint32_t stencil;
    GfxRect rect;
};

// One write of shader constants: the register file (0 floats, 1 integers, 2 booleans), the first
// register and the values (four a register; one for booleans), integers widened to floats.
struct RecordedConstants {
    int32_t stage;
    int32_t space;
    int32_t start;
    std::vector<float> values;
};

class RecordingBackend : public GfxBackend {
public:
    std::vector<RecordedDraw> draws;
    std::vector<RecordedClear> clears;
    int32_t presents = 0;
    bool failImages = false;

    // Forgets the records, keeping their storage for the next ones.
    void Forget();

    bool Open(GfxAdapterDesc* adapter) override;
    GfxResult Start(GfxPresentParams* params) override;
    void Stop() override {}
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

    // Every constant write since the device was made (or the test cleared it). Shaders compile
    // with the uniforms their GLSL text declares; "#error <text>" fails a stage with the text and
    // "#pragma note <text>" compiles with the text as a note.
    std::vector<RecordedConstants> constantWrites;

private:
    GfxBackendImage* targets_[GFX_MAX_TARGETS] = {};
    int32_t targetLevels_[GFX_MAX_TARGETS] = {};
    std::vector<std::vector<uint8_t>> spareVertices_;
};

// The recorder comes before the core, which keeps a pointer to it.
struct RecordingBackendHolder {
    RecordingBackend recorder;
};

class RecordingDevice : private RecordingBackendHolder, public DeviceCore {
public:
    RecordingDevice();
    ~RecordingDevice() override;

    // What happened since the last ClearLog.
    std::vector<RecordedDraw>& draws = recorder.draws;
    std::vector<RecordedConstants>& constantWrites = recorder.constantWrites;
    std::vector<RecordedClear>& clears = recorder.clears;
    int32_t& presents = recorder.presents;
    void ClearLog() { recorder.Forget(); }

    // Failures on demand.
    int32_t failVertexBufferCreates = 0;             // this many coming CreateVertexBuffer calls fail
    bool& failTextureCreates = recorder.failImages;  // textures, targets and depth buffers

    // The word of a surface at (x, y) (32-bit formats; 0 elsewhere).
    static uint32_t Pixel(GfxSurface* surface, int32_t x, int32_t y);

    GfxResult CreateVertexBuffer(int32_t bytes, uint32_t usage, GfxPool pool, GfxVertexBuffer** out) override;
};

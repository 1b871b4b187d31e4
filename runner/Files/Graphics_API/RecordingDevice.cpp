#include "Files/Graphics_API/RecordingDevice.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace {

struct RecImage : GfxBackendImage {
    int32_t width = 0, height = 0;
    GfxFormatLayout layout = {};
    std::vector<std::vector<uint8_t>> levels;

    int32_t Width(int32_t level) const { return std::max(1, width >> level); }
    int32_t Height(int32_t level) const { return std::max(1, height >> level); }
    int32_t Pitch(int32_t level) const { return Gfx_RowPitch(layout, Width(level)); }
    bool Has(int32_t level) const { return level >= 0 && level < static_cast<int32_t>(levels.size()); }
};

struct RecProgram : GfxBackendProgram {
    std::map<std::pair<int32_t, int32_t>, std::vector<float>> floatRegisters;  // (stage, register)
};

RecImage* AsImage(GfxBackendImage* i) {
    return static_cast<RecImage*>(i);
}

// Rows of a rectangle in memory: the offset of its first byte, bytes a row and rows (block rows
// for block-compressed formats).
void Span(const GfxFormatLayout& f, int32_t pitch, const GfxRect& r, size_t* offset, size_t* rowBytes,
          int32_t* rows) {
    if (f.blockBytes) {
        *offset = static_cast<size_t>(r.top / 4) * pitch + static_cast<size_t>(r.left / 4) * f.blockBytes;
        *rowBytes = static_cast<size_t>((r.right - r.left + 3) / 4) * f.blockBytes;
        *rows = (r.bottom - r.top + 3) / 4;
    } else {
        *offset = static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * f.bytesPerPixel;
        *rowBytes = static_cast<size_t>(r.right - r.left) * f.bytesPerPixel;
        *rows = r.bottom - r.top;
    }
}

}  // namespace

float RecordedDraw::Float(int32_t i, int32_t at) const {
    float f = 0.0f;
    int64_t offset = static_cast<int64_t>(i) * stride + at;
    if (offset >= 0 && offset + 4 <= static_cast<int64_t>(vertices.size()))
        memcpy(&f, vertices.data() + offset, 4);
    return f;
}

uint32_t RecordedDraw::Word(int32_t i, int32_t at) const {
    uint32_t w = 0;
    int64_t offset = static_cast<int64_t>(i) * stride + at;
    if (offset >= 0 && offset + 4 <= static_cast<int64_t>(vertices.size()))
        memcpy(&w, vertices.data() + offset, 4);
    return w;
}

// ---- The backend ---------------------------------------------------------------------------------

void RecordingBackend::Forget() {
    for (RecordedDraw& d : draws) {
        d.vertices.clear();
        spareVertices_.push_back(std::move(d.vertices));
    }
    draws.clear();
    clears.clear();
}

bool RecordingBackend::Open(GfxAdapterDesc*) {
    return true;  // the device describes its adapter itself
}

GfxResult RecordingBackend::Start(GfxPresentParams* p) {
    if (p->backBufferWidth <= 0) p->backBufferWidth = 1;
    if (p->backBufferHeight <= 0) p->backBufferHeight = 1;
    return GFX_OK;
}

GfxResult RecordingBackend::CreateImage(const GfxImageDesc& desc, GfxBackendImage** out) {
    if (failImages) return GFX_E_OUTOFVIDEOMEMORY;
    auto* image = new RecImage;
    image->width = desc.width;
    image->height = desc.height;
    image->layout = Gfx_FormatLayout(desc.format);
    for (int32_t i = 0; i < desc.levels; ++i)
        image->levels.emplace_back(
            static_cast<size_t>(Gfx_LevelBytes(image->layout, image->Width(i), image->Height(i))), 0);
    *out = image;
    return GFX_OK;
}

void RecordingBackend::FreeImage(GfxBackendImage* image) {
    for (int i = 0; i < GFX_MAX_TARGETS; ++i)
        if (targets_[i] == image) targets_[i] = nullptr;
    delete image;
}

bool RecordingBackend::WritePixels(GfxBackendImage* image, int32_t level, uint32_t, const GfxRect& r,
                                   const uint8_t* bits, int32_t pitch) {
    RecImage* i = AsImage(image);
    if (!i || !i->Has(level)) return false;
    size_t offset, rowBytes;
    int32_t rows;
    Span(i->layout, i->Pitch(level), r, &offset, &rowBytes, &rows);
    for (int32_t y = 0; y < rows; ++y)
        memcpy(i->levels[level].data() + offset + static_cast<size_t>(y) * i->Pitch(level),
               bits + static_cast<size_t>(y) * pitch, rowBytes);
    return true;
}

bool RecordingBackend::ReadPixels(GfxBackendImage* image, int32_t level, const GfxRect& r, uint8_t* bits,
                                  int32_t pitch) {
    RecImage* i = AsImage(image);
    if (!i || !i->Has(level) || i->layout.depth) return false;
    size_t offset, rowBytes;
    int32_t rows;
    Span(i->layout, i->Pitch(level), r, &offset, &rowBytes, &rows);
    for (int32_t y = 0; y < rows; ++y)
        memcpy(bits + static_cast<size_t>(y) * pitch,
               i->levels[level].data() + offset + static_cast<size_t>(y) * i->Pitch(level), rowBytes);
    return true;
}

bool RecordingBackend::CopyRect(GfxBackendImage* source, int32_t sourceLevel, const GfxRect& sr,
                                GfxBackendImage* destination, int32_t destinationLevel, const GfxRect& dr,
                                uint32_t) {
    RecImage* s = AsImage(source);
    RecImage* d = AsImage(destination);
    if (!s || !d || !s->Has(sourceLevel) || !d->Has(destinationLevel) || s->layout.blockBytes ||
        s->layout.bytesPerPixel != d->layout.bytesPerPixel)
        return false;
    const int32_t bpp = d->layout.bytesPerPixel;
    int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    std::vector<uint8_t> copy = s->levels[sourceLevel];  // source and destination may be one image
    std::vector<uint8_t>& to = d->levels[destinationLevel];
    for (int32_t y = 0; y < dh; ++y) {
        int32_t sy = sr.top + static_cast<int32_t>(static_cast<int64_t>(y) * sh / dh);
        for (int32_t x = 0; x < dw; ++x) {
            int32_t sx = sr.left + static_cast<int32_t>(static_cast<int64_t>(x) * sw / dw);
            memcpy(
                to.data() + static_cast<size_t>(dr.top + y) * d->Pitch(destinationLevel) +
                    static_cast<size_t>(dr.left + x) * bpp,
                copy.data() + static_cast<size_t>(sy) * s->Pitch(sourceLevel) + static_cast<size_t>(sx) * bpp,
                bpp);
        }
    }
    return true;
}

void RecordingBackend::BindTargets(GfxBackendImage* const colour[GFX_MAX_TARGETS],
                                   const int32_t levels[GFX_MAX_TARGETS], GfxBackendImage*) {
    for (int i = 0; i < GFX_MAX_TARGETS; ++i) {
        targets_[i] = colour[i];
        targetLevels_[i] = levels[i];
    }
}

GfxResult RecordingBackend::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil,
                                  const GfxRect& r) {
    clears.push_back({flags, colour, z, stencil, r});
    if (!(flags & GFX_CLEAR_TARGET)) return GFX_OK;
    for (int t = 0; t < GFX_MAX_TARGETS; ++t) {
        RecImage* i = AsImage(targets_[t]);
        int32_t level = targetLevels_[t];
        if (!i || !i->Has(level) || i->layout.bytesPerPixel != 4) continue;
        int32_t x0 = std::max(r.left, 0), y0 = std::max(r.top, 0);
        int32_t x1 = std::min(r.right, i->Width(level)), y1 = std::min(r.bottom, i->Height(level));
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                memcpy(i->levels[level].data() + static_cast<size_t>(y) * i->Pitch(level) +
                           static_cast<size_t>(x) * 4,
                       &colour, 4);
    }
    return GFX_OK;
}

GfxResult RecordingBackend::Draw(const GfxDraw& draw) {
    draws.emplace_back();
    RecordedDraw& d = draws.back();
    d.kind = draw.kind;
    d.primitiveCount = draw.primitiveCount;
    d.vertexCount = draw.vertexCount;
    d.userPointer = draw.buffer == nullptr;
    d.fvf = draw.fvf;
    d.declaration = draw.declaration;
    d.buffer = draw.buffer;
    d.bufferBytes = draw.buffer ? draw.buffer->sizeBytes : 0;
    d.bufferUsage = draw.buffer ? draw.buffer->usage : 0;
    d.bufferPool = draw.buffer ? draw.buffer->pool : GFX_POOL_DEFAULT;
    d.lockOffset = draw.buffer ? draw.buffer->lastLockOffset : 0;
    d.lockFlags = draw.buffer ? draw.buffer->lastLockFlags : 0;
    d.streamOffset = draw.streamOffset;
    d.stride = draw.stride;
    d.startVertex = draw.startVertex;
    for (int i = 0; i < GFX_MAX_TEXTURE_STAGES; ++i)
        d.textures[i] = draw.state->textures[i];
    d.shader = draw.state->shader;
    d.bufferLocked = draw.sourceLocked;
    d.state = *draw.state;
    if (!spareVertices_.empty()) {
        d.vertices = std::move(spareVertices_.back());
        spareVertices_.pop_back();
    }
    d.vertices.assign(draw.vertices, draw.vertices + static_cast<size_t>(draw.vertexCount) * draw.stride);
    return GFX_OK;
}

namespace {

// The uniforms a GLSL text declares ("uniform <type> <name>[<n>];"), with registers given out per
// register file in order, as a device without registers would.
void ParseUniforms(const std::string& text, bool vertex, int32_t next[4], std::vector<GfxShaderConstant>* constants,
                   std::vector<std::string>* names) {
    struct Shape {
        const char* type;
        int32_t columns, rows, parameterClass, parameterType, space;
    };
    static const Shape kShapes[] = {
        {"float", 1, 1, GFX_PC_SCALAR, GFX_PT_FLOAT, 0},    {"vec2", 2, 1, GFX_PC_VECTOR, GFX_PT_FLOAT, 0},
        {"vec3", 3, 1, GFX_PC_VECTOR, GFX_PT_FLOAT, 0},     {"vec4", 4, 1, GFX_PC_VECTOR, GFX_PT_FLOAT, 0},
        {"mat2", 2, 2, GFX_PC_MATRIX_COLUMNS, GFX_PT_FLOAT, 0}, {"mat3", 3, 3, GFX_PC_MATRIX_COLUMNS, GFX_PT_FLOAT, 0},
        {"mat4", 4, 4, GFX_PC_MATRIX_COLUMNS, GFX_PT_FLOAT, 0}, {"int", 1, 1, GFX_PC_SCALAR, GFX_PT_INT, 1},
        {"ivec2", 2, 1, GFX_PC_VECTOR, GFX_PT_INT, 1},      {"ivec4", 4, 1, GFX_PC_VECTOR, GFX_PT_INT, 1},
        {"bool", 1, 1, GFX_PC_SCALAR, GFX_PT_BOOL, 2},      {"sampler2D", 1, 1, GFX_PC_OBJECT, GFX_PT_SAMPLER2D, 3},
    };
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
        if (word != "uniform") continue;
        std::string type, name;
        if (!(in >> type >> name)) break;
        if (type == "lowp" || type == "mediump" || type == "highp") {
            type = name;
            if (!(in >> name)) break;
        }
        while (!name.empty() && name.back() == ';')
            name.pop_back();
        int32_t count = 1;
        size_t bracket = name.find('[');
        if (bracket != std::string::npos) {
            count = std::max(1, atoi(name.c_str() + bracket + 1));
            name.resize(bracket);
        }
        bool known = false;
        for (const std::string& n : *names)
            known |= n == name;
        for (const Shape& shape : kShapes) {
            if (type != shape.type || known) continue;
            GfxShaderConstant c = {};
            c.vertex = vertex;
            c.registerIndex = next[shape.space];
            c.registerCount = (shape.parameterClass == GFX_PC_MATRIX_COLUMNS ? shape.columns : 1) * count;
            c.parameterClass = shape.parameterClass;
            c.parameterType = shape.parameterType;
            c.columns = shape.columns;
            c.rows = shape.rows;
            c.elements = count;
            c.bytes = 4 * shape.columns * shape.rows * count;
            next[shape.space] += c.registerCount;
            constants->push_back(c);
            names->push_back(name);
        }
    }
}

// "#error <text>" in a stage fails it with the text; "#pragma note <text>" is a note on success.
bool Directive(const std::string& text, const char* directive, std::string* out) {
    size_t at = text.find(directive);
    if (at == std::string::npos) return false;
    size_t end = text.find('\n', at);
    *out = text.substr(at + strlen(directive), end == std::string::npos ? std::string::npos : end - at - strlen(directive));
    return true;
}

}  // namespace

GfxResult RecordingBackend::CompileShader(const GfxShaderSource& source, GfxBackendProgram** out,
                                          std::vector<GfxShaderConstant>* constants, std::vector<std::string>* names,
                                          int32_t* stage, std::string* log) {
    std::string vertex(source.vertex, static_cast<size_t>(std::max(0, source.vertexLength)));
    std::string pixel(source.pixel, static_cast<size_t>(std::max(0, source.pixelLength)));
    if (Directive(vertex, "#error ", log)) {
        *stage = GFX_SHADER_VERTEX;
        return GFX_E_FAIL;
    }
    if (Directive(pixel, "#error ", log)) {
        *stage = GFX_SHADER_PIXEL;
        return GFX_E_FAIL;
    }
    std::string note;
    if (Directive(vertex, "#pragma note ", &note) || Directive(pixel, "#pragma note ", &note)) *log = note;
    int32_t next[4] = {0, 0, 0, 0};
    ParseUniforms(vertex, true, next, constants, names);
    ParseUniforms(pixel, false, next, constants, names);
    *out = new RecProgram;
    return GFX_OK;
}

void RecordingBackend::FreeShader(GfxBackendProgram* program) {
    delete program;
}

void RecordingBackend::SetShaderConstants(GfxBackendProgram* program, GfxShaderStage stage, int32_t space,
                                          int32_t start, const void* values, int32_t count) {
    RecordedConstants w = {stage, space, start, {}};
    const int32_t width = space == 2 ? 1 : 4;
    for (int32_t i = 0; i < count * width; ++i)
        w.values.push_back(space == 0 ? static_cast<const float*>(values)[i]
                                      : static_cast<float>(static_cast<const int32_t*>(values)[i]));
    constantWrites.push_back(std::move(w));
    if (space != 0) return;
    auto* p = static_cast<RecProgram*>(program);
    const auto* v = static_cast<const float*>(values);
    for (int32_t i = 0; i < count; ++i)
        p->floatRegisters[{stage, start + i}] = std::vector<float>(v + i * 4, v + i * 4 + 4);
}

GfxResult RecordingBackend::Present(GfxBackendImage*) {
    ++presents;
    return GFX_OK;
}

// ---- The device ----------------------------------------------------------------------------------

RecordingDevice::RecordingDevice() : DeviceCore(&recorder) {
    caps = {};
    caps.rasterCaps = GFX_PRASTERCAPS_FOGTABLE | GFX_PRASTERCAPS_FOGVERTEX;
    caps.maxTextureWidth = 8192;
    caps.maxTextureHeight = 8192;
    caps.numSimultaneousRTs = 4;
    caps.maxActiveLights = 8;
    caps.vertexShaderVersion = 0xFFFE0300u;
    caps.pixelShaderVersion = 0xFFFF0300u;
    caps.numberOfAdaptersInGroup = 1;
    adapter.modes = {{640, 480, 60, 32, GFX_FMT_X8R8G8B8},
                     {800, 600, 60, 32, GFX_FMT_X8R8G8B8},
                     {1024, 768, 60, 32, GFX_FMT_X8R8G8B8},
                     {1920, 1080, 60, 32, GFX_FMT_X8R8G8B8}};
    adapter.desktop = {1920, 1080, 60, 32, GFX_FMT_X8R8G8B8};
    adapter.sampleCounts = (1u << 0) | (1u << 2) | (1u << 4);
    adapter.knowsVBlank = true;
    GfxAdapterInfo& info = adapter.info;
    info.hardware = true;
    strcpy(info.description, "Recording adapter");
    strcpy(info.deviceName, "RECORDING0");
    info.desktopWidth = 1920;
    info.desktopHeight = 1080;
    info.bitsPerPixel = 32;
    info.refreshRate = 60;
}

RecordingDevice::~RecordingDevice() {
    Shutdown();
}

uint32_t RecordingDevice::Pixel(GfxSurface* surface, int32_t x, int32_t y) {
    auto* s = static_cast<CoreSurface*>(surface);
    RecImage* i = s ? AsImage(s->Image()) : nullptr;
    if (!i || !i->Has(s->level) || i->layout.bytesPerPixel != 4 || x < 0 || y < 0 || x >= s->width ||
        y >= s->height)
        return 0;
    uint32_t p;
    memcpy(
        &p,
        i->levels[s->level].data() + static_cast<size_t>(y) * i->Pitch(s->level) + static_cast<size_t>(x) * 4,
        4);
    return p;
}

GfxResult RecordingDevice::CreateVertexBuffer(int32_t bytes, uint32_t usage, GfxPool pool,
                                              GfxVertexBuffer** out) {
    if (out) *out = nullptr;
    if (failVertexBufferCreates > 0) {
        --failVertexBufferCreates;
        return GFX_E_OUTOFVIDEOMEMORY;
    }
    return DeviceCore::CreateVertexBuffer(bytes, usage, pool, out);
}

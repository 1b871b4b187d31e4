// The GL backend: start, targets, clears, state and drawing; and the device made of it.
#include "Host/Host_GLDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Host/Host_GLDeviceImpl.h"

namespace {

// ---- The one translation from the device's numbers to GL's ---------------------------------------
// Indexed by the values of GfxDevice.h; a value off the list takes the entry the state defaults to.
struct Translation {
    uint32_t value;
    GLenum gl;
};
template <size_t N>
GLenum Translate(const Translation (&table)[N], uint32_t value, GLenum fallback) {
    for (const Translation& t : table)
        if (t.value == value) return t.gl;
    return fallback;
}
constexpr Translation kComparison[] = {{GFX_CMP_NEVER, GL_NEVER},         {GFX_CMP_LESS, GL_LESS},
                                       {GFX_CMP_EQUAL, GL_EQUAL},         {GFX_CMP_LESSEQUAL, GL_LEQUAL},
                                       {GFX_CMP_GREATER, GL_GREATER},     {GFX_CMP_NOTEQUAL, GL_NOTEQUAL},
                                       {GFX_CMP_GREATEREQUAL, GL_GEQUAL}, {GFX_CMP_ALWAYS, GL_ALWAYS}};
constexpr Translation kStencilOp[] = {
    {GFX_STENCILOP_KEEP, GL_KEEP},       {GFX_STENCILOP_ZERO, GL_ZERO},
    {GFX_STENCILOP_REPLACE, GL_REPLACE}, {GFX_STENCILOP_INCRSAT, GL_INCR},
    {GFX_STENCILOP_DECRSAT, GL_DECR},    {GFX_STENCILOP_INVERT, GL_INVERT},
    {GFX_STENCILOP_INCR, GL_INCR_WRAP},  {GFX_STENCILOP_DECR, GL_DECR_WRAP}};
constexpr Translation kBlend[] = {{GFX_BLEND_ZERO, GL_ZERO},
                                  {GFX_BLEND_ONE, GL_ONE},
                                  {GFX_BLEND_SRCCOLOR, GL_SRC_COLOR},
                                  {GFX_BLEND_INVSRCCOLOR, GL_ONE_MINUS_SRC_COLOR},
                                  {GFX_BLEND_SRCALPHA, GL_SRC_ALPHA},
                                  {GFX_BLEND_INVSRCALPHA, GL_ONE_MINUS_SRC_ALPHA},
                                  {GFX_BLEND_DESTALPHA, GL_DST_ALPHA},
                                  {GFX_BLEND_INVDESTALPHA, GL_ONE_MINUS_DST_ALPHA},
                                  {GFX_BLEND_DESTCOLOR, GL_DST_COLOR},
                                  {GFX_BLEND_INVDESTCOLOR, GL_ONE_MINUS_DST_COLOR},
                                  {GFX_BLEND_SRCALPHASAT, GL_SRC_ALPHA_SATURATE},
                                  {GFX_BLEND_BLENDFACTOR, GL_CONSTANT_COLOR},
                                  {GFX_BLEND_INVBLENDFACTOR, GL_ONE_MINUS_CONSTANT_COLOR},
                                  {GFX_BLEND_SRCCOLOR2, GL_SRC1_COLOR},
                                  {GFX_BLEND_INVSRCCOLOR2, GL_ONE_MINUS_SRC1_COLOR}};
constexpr Translation kFill[] = {
    {GFX_FILL_POINT, GL_POINT}, {GFX_FILL_WIREFRAME, GL_LINE}, {GFX_FILL_SOLID, GL_FILL}};
constexpr Translation kWrap[] = {{GFX_TADDRESS_WRAP, GL_REPEAT},
                                 {GFX_TADDRESS_MIRROR, GL_MIRRORED_REPEAT},
                                 {GFX_TADDRESS_CLAMP, GL_CLAMP_TO_EDGE}};
constexpr Translation kPrimitive[] = {{PRIM_POINTLIST, GL_POINTS},
                                      {PRIM_LINELIST, GL_LINES},
                                      {PRIM_LINESTRIP, GL_LINE_STRIP},
                                      {PRIM_TRIANGLELIST, GL_TRIANGLES},
                                      {PRIM_TRIANGLESTRIP, GL_TRIANGLE_STRIP},
                                      {PRIM_TRIANGLEFAN, GL_TRIANGLE_FAN}};

// The pair of blend factors, with the two "both" forms that set the destination too.
void BlendPair(uint32_t src, uint32_t dst, GLenum* s, GLenum* d) {
    if (src == GFX_BLEND_BOTHSRCALPHA || src == GFX_BLEND_BOTHINVSRCALPHA) {
        bool inverse = src == GFX_BLEND_BOTHINVSRCALPHA;
        *s = inverse ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
        *d = inverse ? GL_SRC_ALPHA : GL_ONE_MINUS_SRC_ALPHA;
        return;
    }
    *s = Translate(kBlend, src, GL_ONE);
    *d = Translate(kBlend, dst, GL_ZERO);
}

// Minification with the mip filter.
GLenum MinFilter(uint32_t min, uint32_t mip) {
    bool linear = min == GFX_TEXF_LINEAR;
    if (mip == GFX_TEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    if (mip == GFX_TEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    return linear ? GL_LINEAR : GL_NEAREST;
}

float UnitByte(uint32_t colour, int shift) {
    return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

float FloatOf(uint32_t bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

void Enable(GLenum what, bool on) {
    if (on)
        glEnable(what);
    else
        glDisable(what);
}

// The attributes of a draw's layout; `pretransformed` and `hasDiffuse` describe it.
int32_t Attributes(const GfxDraw& d, GLAttribute* out, bool* pretransformed, bool* hasDiffuse) {
    int32_t n = 0;
    *pretransformed = false;
    *hasDiffuse = false;
    if (d.declaration) {
        for (int32_t i = 0; i < d.declaration->elementCount && n < 16; ++i) {
            const GfxVertexElement& e = d.declaration->elements[i];
            if (e.stream != 0) continue;
            GLAttribute a = {4, GL_FLOAT, GL_FALSE, e.offset, e.usage, e.usageIndex};
            if (e.type <= GFX_DECLTYPE_FLOAT4) {
                a.size = e.type + 1;
            } else if (e.type == GFX_DECLTYPE_COLOR) {
                a = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, e.offset, e.usage, e.usageIndex};
            } else {
                a.type = GL_UNSIGNED_BYTE;
            }
            if (e.usage == GFX_DECLUSAGE_COLOR && e.usageIndex == 0) *hasDiffuse = true;
            if (e.usage == GFX_DECLUSAGE_POSITIONT) *pretransformed = true;
            out[n++] = a;
        }
        return n;
    }
    uint32_t f = d.fvf;
    int32_t offset = 0;
    if (f & GFX_FVF_XYZRHW) {
        out[n++] = {4, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_POSITIONT, 0};
        offset += 16;
        *pretransformed = true;
    } else if (f & GFX_FVF_XYZ) {
        out[n++] = {3, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_POSITION, 0};
        offset += 12;
    }
    if (f & GFX_FVF_NORMAL) {
        out[n++] = {3, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_NORMAL, 0};
        offset += 12;
    }
    if (f & GFX_FVF_DIFFUSE) {
        out[n++] = {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset, GFX_DECLUSAGE_COLOR, 0};
        offset += 4;
        *hasDiffuse = true;
    }
    if (f & GFX_FVF_TEX1) out[n++] = {2, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_TEXCOORD, 0};
    return n;
}

// The fixed-function location of an attribute (position 0, normal 1, colour 2, texture
// coordinates 3), or -1 for one the stage does not read.
int FixedLocation(const GLAttribute& a) {
    switch (a.usage) {
        case GFX_DECLUSAGE_POSITION:
        case GFX_DECLUSAGE_POSITIONT:
            return 0;
        case GFX_DECLUSAGE_NORMAL:
            return 1;
        case GFX_DECLUSAGE_COLOR:
            return a.usageIndex == 0 ? 2 : -1;
        case GFX_DECLUSAGE_TEXCOORD:
            return a.usageIndex == 0 ? 3 : -1;
        default:
            return -1;
    }
}

// The location of a game shader's input that reads the attribute (element `position` of the
// layout), or -1 when none does.
int ShaderLocation(const GLProgram& p, const GLAttribute& a, int32_t position) {
    bool anyUsage = false;
    int32_t usage = a.usage == GFX_DECLUSAGE_POSITIONT ? static_cast<int32_t>(GFX_DECLUSAGE_POSITION) : a.usage;
    for (size_t i = 0; i < p.attributes.size(); ++i) {
        if (p.attributes[i].usage < 0) continue;
        anyUsage = true;
        if (p.attributes[i].usage == usage && p.attributes[i].index == a.usageIndex) return static_cast<int>(i);
    }
    return anyUsage ? -1 : position;
}

// The texture-stage argument as the emulation reads it: 2 the texel, anything else the diffuse.
uint32_t StageArg(uint32_t v, uint32_t fallback) {
    return v <= GFX_TA_TEXTURE ? v : fallback;
}
uint32_t StageOp(uint32_t v, uint32_t fallback) {
    return v >= GFX_TOP_DISABLE && v <= GFX_TOP_MODULATE ? v : fallback;
}

// Which program stands in for the fixed-function stage: the small ones when the stage only
// modulates the texture by the diffuse colour (or shows the diffuse colour without a texture),
// unlit, unfogged, without alpha test or flat shading.
GLProgramKind ChooseProgram(const GfxDrawState& s, bool pretransformed, bool textured) {
    const uint32_t* r = s.render;
    bool lit = r[GFX_RS_LIGHTING] != 0 && !pretransformed;
    bool fogged = r[GFX_RS_FOGENABLE] != 0 &&
                  ((r[GFX_RS_FOGTABLEMODE] >= GFX_FOG_EXP && r[GFX_RS_FOGTABLEMODE] <= GFX_FOG_LINEAR) ||
                   (r[GFX_RS_FOGVERTEXMODE] >= GFX_FOG_EXP && r[GFX_RS_FOGVERTEXMODE] <= GFX_FOG_LINEAR));
    if (lit || fogged || r[GFX_RS_ALPHATESTENABLE] || r[GFX_RS_SHADEMODE] == GFX_SHADE_FLAT)
        return GL_PROGRAM_FULL;
    const uint32_t* st = s.stage[0];
    auto modulates = [](uint32_t op, uint32_t a1, uint32_t a2) {
        return op == GFX_TOP_MODULATE && ((a1 == GFX_TA_TEXTURE) != (a2 == GFX_TA_TEXTURE));
    };
    uint32_t colourOp = StageOp(st[GFX_TSS_COLOROP], GFX_TOP_MODULATE);
    uint32_t alphaOp = StageOp(st[GFX_TSS_ALPHAOP], GFX_TOP_SELECTARG1);
    bool colour = modulates(colourOp, StageArg(st[GFX_TSS_COLORARG1], GFX_TA_TEXTURE),
                            StageArg(st[GFX_TSS_COLORARG2], GFX_TA_CURRENT));
    bool alpha = modulates(alphaOp, StageArg(st[GFX_TSS_ALPHAARG1], GFX_TA_TEXTURE),
                           StageArg(st[GFX_TSS_ALPHAARG2], GFX_TA_CURRENT));
    if (!colour || !alpha) return GL_PROGRAM_FULL;
    // Without a texture the texel reads as white: modulating gives the diffuse colour.
    return textured ? GL_PROGRAM_TEXTURED : GL_PROGRAM_PLAIN;
}

GLImage* AsImage(GfxBackendImage* i) {
    return static_cast<GLImage*>(i);
}

// The device a GL backend sits under; the backend is made first and ends last.
struct GLBackendHolder {
    explicit GLBackendHolder(std::unique_ptr<GLContext> context) : backend(std::move(context)) {}
    GLBackend backend;
};

class GLDevice : private GLBackendHolder, public DeviceCore {
public:
    explicit GLDevice(std::unique_ptr<GLContext> context)
        : GLBackendHolder(std::move(context)), DeviceCore(&backend) {}
    ~GLDevice() override {
        backend.Context()->MakeCurrent();
        Shutdown();
    }
    // The objects' GL names go back to this device's context.
    void ReleaseDevice() override {
        backend.Context()->MakeCurrent();
        DeviceCore::ReleaseDevice();
    }
    int64_t DrawCalls() const { return backend.drawCalls; }
};

}  // namespace

// The move after projection, in clip units per unit of w: half a pixel right and down, less one
// 1/256 of a pixel. An edge through a pixel centre of the device model then lies just before
// the GL centre, so left and top edges take their pixels and right and bottom edges do not, as
// in the device model, whatever rule the GL rasteriser uses for edges through centres.
void GL_HalfPixel(const GfxViewport& v, float* x, float* y) {
    const float shift = 1.0f - 2.0f / 256.0f;  // twice (0.5 - 1/256) pixel
    *x = shift / static_cast<float>(v.width);
    *y = -shift / static_cast<float>(v.height);
}

// ---- Construction --------------------------------------------------------------------------------

std::unique_ptr<GfxDevice> GLDevice_Create(std::unique_ptr<GLContext> context) {
    if (!context) return nullptr;
    return std::make_unique<GLDevice>(std::move(context));
}

std::unique_ptr<GfxDevice> GLDevice_CreateHeadless(std::string* error) {
    std::unique_ptr<GLContext> context = GLContext_CreateSurfaceless(error);
    if (!context) return nullptr;
    return GLDevice_Create(std::move(context));
}

std::unique_ptr<GfxDevice> GLDevice_CreateForWindow(void* sdlWindow, std::string* error) {
    std::unique_ptr<GLContext> context = GLContext_CreateForSDLWindow(sdlWindow, error);
    if (!context) return nullptr;
    return GLDevice_Create(std::move(context));
}

int64_t GLDevice_DrawCalls(GfxDevice* device) {
    auto* d = dynamic_cast<GLDevice*>(device);
    return d ? d->DrawCalls() : 0;
}

GLBackend::~GLBackend() {
    if (context_) context_->MakeCurrent();
    for (GLFixedFunctionProgram& p : programs_)
        if (p.program) glDeleteProgram(p.program);
}

// ---- Adapter and start ---------------------------------------------------------------------------

bool GLBackend::Open(GfxAdapterDesc* adapter) {
    if (!context_ || !context_->MakeCurrent()) return false;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    GLint maxTexture = 0, maxBuffers = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &maxBuffers);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = maxSamples;
    GfxAdapterInfo& info = adapter->info;
    info = {};
    info.hardware = true;
    snprintf(info.description, sizeof info.description, "%s", renderer);
    snprintf(info.deviceName, sizeof info.deviceName, "%s", context_->HasWindow() ? "DISPLAY1" : "HEADLESS1");
    DisplayModeInfo desktop = context_->DesktopMode();
    info.desktopWidth = desktop.width;
    info.desktopHeight = desktop.height;
    info.bitsPerPixel = desktop.bitsPerPixel;
    info.refreshRate = desktop.refreshRate;
    GfxCaps& caps = info.caps;
    caps.rasterCaps = GFX_PRASTERCAPS_FOGTABLE | GFX_PRASTERCAPS_FOGVERTEX;
    caps.maxTextureWidth = caps.maxTextureHeight = std::min(maxTexture, 8192);
    caps.numSimultaneousRTs = std::min(maxBuffers, GFX_MAX_TARGETS);
    caps.maxActiveLights = GFX_MAX_LIGHTS;
    caps.vertexShaderVersion = 0xFFFE0300u;
    caps.pixelShaderVersion = 0xFFFF0300u;
    caps.numberOfAdaptersInGroup = 1;
    adapter->desktop = {desktop.width, desktop.height, desktop.refreshRate, desktop.bitsPerPixel,
                        GFX_FMT_X8R8G8B8};
    adapter->modes.clear();
    for (const DisplayModeInfo& m : context_->DisplayModes())
        adapter->modes.push_back({m.width, m.height, m.refreshRate, m.bitsPerPixel, GFX_FMT_X8R8G8B8});
    adapter->sampleCounts = 0;
    for (int n = 0; n <= std::min(maxSamples, 31); ++n)
        adapter->sampleCounts |= 1u << n;
    adapter->knowsVBlank = false;  // GL cannot tell where the scan-out is
    opened_ = true;
    return true;
}

GfxResult GLBackend::Start(GfxPresentParams* p) {
    if (!context_->MakeCurrent()) return GFX_E_NOTAVAILABLE;
    if (p->backBufferWidth <= 0 || p->backBufferHeight <= 0) {
        int w = 0, h = 0;
        context_->GetDrawableSize(&w, &h);
        if (p->backBufferWidth <= 0) p->backBufferWidth = std::max(1, w);
        if (p->backBufferHeight <= 0) p->backBufferHeight = std::max(1, h);
    }
    for (int k = 0; k < GL_PROGRAM_KINDS; ++k) {
        std::string log;
        if (!programs_[k].program &&
            !GL_BuildFixedFunctionProgram(static_cast<GLProgramKind>(k), &programs_[k], &log))
            return GFX_E_NOTAVAILABLE;
    }
    if (!started_) {
        glGenFramebuffers(1, &drawFbo_);
        glGenFramebuffers(1, &readScratch_);
        glGenFramebuffers(1, &drawScratch_);
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &streamVbo_);
        glGenSamplers(GFX_MAX_SAMPLERS, samplers_);
        for (int i = 0; i < GFX_MAX_SAMPLERS; ++i)
            glBindSampler(static_cast<GLuint>(i), samplers_[i]);
        glBindVertexArray(vao_);
        glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
        glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        started_ = true;
    }
    context_->SetSwapInterval(p->presentationInterval == GFX_PRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    Invalidate();
    return GFX_OK;
}

void GLBackend::Stop() {
    if (!started_) return;
    context_->MakeCurrent();
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteFramebuffers(1, &readScratch_);
    glDeleteFramebuffers(1, &drawScratch_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteSamplers(GFX_MAX_SAMPLERS, samplers_);
    drawFbo_ = readScratch_ = drawScratch_ = vao_ = streamVbo_ = 0;
    glUseProgram(0);
    boundProgram_ = 0;
    for (auto& t : targets_)
        t = nullptr;
    depth_ = nullptr;
    targetsDirty_ = true;
    started_ = false;
    Invalidate();
}

// ---- Targets, clears, present --------------------------------------------------------------------

void GLBackend::BindTargets(GfxBackendImage* const colour[GFX_MAX_TARGETS],
                            const int32_t levels[GFX_MAX_TARGETS], GfxBackendImage* depth) {
    for (int i = 0; i < GFX_MAX_TARGETS; ++i) {
        targets_[i] = AsImage(colour[i]);
        targetLevels_[i] = levels[i];
    }
    depth_ = AsImage(depth);
    targetsDirty_ = true;
}

bool GLBackend::BindDrawTargets() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (!targetsDirty_) return true;
    GLenum buffers[GFX_MAX_TARGETS];
    int count = 0;
    for (int i = 0; i < GFX_MAX_TARGETS; ++i) {
        GLImage* s = targets_[i];
        GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, 0);
        if (s && s->renderbuffer)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, s->name);
        else if (s)
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, s->name, targetLevels_[i]);
        buffers[i] = s ? attachment : GL_NONE;
        if (s) count = i + 1;
    }
    glDrawBuffers(std::max(count, 1), buffers);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depth_) {
        GLenum attachment = depth_->layout.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depth_->name);
    }
    targetsDirty_ = false;
    // Depth and stencil tests follow what is attached.
    bool depthBound = depth_ != nullptr, stencilBound = depth_ && depth_->layout.stencil;
    if (depthBound != depthBound_ || stencilBound != stencilBound_) Invalidate();
    depthBound_ = depthBound;
    stencilBound_ = stencilBound;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void GLBackend::RestoreDrawFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
}

GfxResult GLBackend::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil, const GfxRect& r) {
    if (!started_ || !BindDrawTargets()) return GFX_E_INVALIDCALL;
    GLbitfield mask = 0;
    if (flags & GFX_CLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(UnitByte(colour, 16), UnitByte(colour, 8), UnitByte(colour, 0), UnitByte(colour, 24));
    }
    if (flags & GFX_CLEAR_ZBUFFER) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
    }
    if (flags & GFX_CLEAR_STENCIL) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFFFFFFFFu);
        glClearStencil(static_cast<GLint>(stencil));
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (mask) glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    Invalidate();
    return GFX_OK;
}

GfxResult GLBackend::Present(GfxBackendImage* backBuffer) {
    if (!started_) return GFX_E_INVALIDCALL;
    if (!context_->HasWindow()) {
        glFlush();
        return GFX_OK;
    }
    GLImage* back = AsImage(backBuffer);
    int w = 0, h = 0;
    context_->GetDrawableSize(&w, &h);
    if (back && w > 0 && h > 0 && BindScratch(GL_READ_FRAMEBUFFER, back, 0)) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bool same = w == back->width && h == back->height;
        // The window's row 0 is its bottom row: flip while copying.
        glBlitFramebuffer(0, 0, back->width, back->height, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
    }
    context_->SwapBuffers();
    RestoreDrawFramebuffer();
    targetsDirty_ = true;
    Invalidate();
    return GFX_OK;
}

// ---- State ---------------------------------------------------------------------------------------

void GLBackend::ApplyState(const GfxDrawState& s) {
    const uint32_t* r = s.render;
    uint32_t* was = render_;
    const bool all = !stateKnown_;
    auto changed = [&](std::initializer_list<uint32_t> states) {
        bool any = all;
        for (uint32_t i : states)
            if (r[i] != was[i]) {
                any = true;
                was[i] = r[i];
            }
        if (all)
            for (uint32_t i : states)
                was[i] = r[i];
        return any;
    };
    if (changed({GFX_RS_ZENABLE})) Enable(GL_DEPTH_TEST, r[GFX_RS_ZENABLE] && depthBound_);
    if (changed({GFX_RS_ZWRITEENABLE})) glDepthMask(r[GFX_RS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
    if (changed({GFX_RS_ZFUNC})) glDepthFunc(Translate(kComparison, r[GFX_RS_ZFUNC], GL_ALWAYS));
    if (changed({GFX_RS_FILLMODE}))
        glPolygonMode(GL_FRONT_AND_BACK, Translate(kFill, r[GFX_RS_FILLMODE], GL_FILL));
    if (changed({GFX_RS_CULLMODE})) {
        // With the upper-left origin GL takes the screen's clockwise triangles as its
        // counter-clockwise (front) ones.
        uint32_t v = r[GFX_RS_CULLMODE];
        Enable(GL_CULL_FACE, v == GFX_CULL_CW || v == GFX_CULL_CCW);
        glFrontFace(GL_CCW);
        glCullFace(v == GFX_CULL_CW ? GL_BACK : GL_FRONT);
    }
    if (changed({GFX_RS_ALPHABLENDENABLE})) Enable(GL_BLEND, r[GFX_RS_ALPHABLENDENABLE] != 0);
    if (changed({GFX_RS_SRCBLEND, GFX_RS_DESTBLEND, GFX_RS_SEPARATEALPHABLENDENABLE, GFX_RS_SRCBLENDALPHA,
                 GFX_RS_DESTBLENDALPHA})) {
        GLenum sc, dc, sa, da;
        BlendPair(r[GFX_RS_SRCBLEND], r[GFX_RS_DESTBLEND], &sc, &dc);
        if (r[GFX_RS_SEPARATEALPHABLENDENABLE])
            BlendPair(r[GFX_RS_SRCBLENDALPHA], r[GFX_RS_DESTBLENDALPHA], &sa, &da);
        else
            sa = sc, da = dc;
        glBlendFuncSeparate(sc, dc, sa, da);
        glBlendEquation(GL_FUNC_ADD);
    }
    if (changed({GFX_RS_COLORWRITEENABLE})) {
        uint32_t v = r[GFX_RS_COLORWRITEENABLE];
        glColorMask((v & 1) != 0, (v & 2) != 0, (v & 4) != 0, (v & 8) != 0);
    }
    if (changed({GFX_RS_STENCILENABLE})) Enable(GL_STENCIL_TEST, r[GFX_RS_STENCILENABLE] && stencilBound_);
    if (changed({GFX_RS_STENCILFAIL, GFX_RS_STENCILZFAIL, GFX_RS_STENCILPASS, GFX_RS_STENCILFUNC,
                 GFX_RS_STENCILREF, GFX_RS_STENCILMASK, GFX_RS_STENCILWRITEMASK})) {
        glStencilFunc(Translate(kComparison, r[GFX_RS_STENCILFUNC], GL_ALWAYS),
                      static_cast<GLint>(r[GFX_RS_STENCILREF]), r[GFX_RS_STENCILMASK]);
        glStencilOp(Translate(kStencilOp, r[GFX_RS_STENCILFAIL], GL_KEEP),
                    Translate(kStencilOp, r[GFX_RS_STENCILZFAIL], GL_KEEP),
                    Translate(kStencilOp, r[GFX_RS_STENCILPASS], GL_KEEP));
        glStencilMask(r[GFX_RS_STENCILWRITEMASK]);
    }
    const GfxViewport& v = s.viewport;
    if (all || memcmp(&v, &viewport_, sizeof v) != 0) {
        glViewport(v.x, v.y, v.width, v.height);
        glDepthRange(v.minZ, v.maxZ);
        viewport_ = v;
    }
    for (int i = 0; i < GFX_MAX_SAMPLERS; ++i) {
        const uint32_t* st = s.sampler[i];
        uint32_t* had = sampler_[i];
        GLuint sampler = samplers_[i];
        if (all || st[GFX_SAMP_ADDRESSU] != had[GFX_SAMP_ADDRESSU])
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S,
                                static_cast<GLint>(Translate(kWrap, st[GFX_SAMP_ADDRESSU], GL_REPEAT)));
        if (all || st[GFX_SAMP_ADDRESSV] != had[GFX_SAMP_ADDRESSV])
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T,
                                static_cast<GLint>(Translate(kWrap, st[GFX_SAMP_ADDRESSV], GL_REPEAT)));
        if (all || st[GFX_SAMP_MAGFILTER] != had[GFX_SAMP_MAGFILTER])
            glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER,
                                st[GFX_SAMP_MAGFILTER] == GFX_TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
        if (all || st[GFX_SAMP_MINFILTER] != had[GFX_SAMP_MINFILTER] ||
            st[GFX_SAMP_MIPFILTER] != had[GFX_SAMP_MIPFILTER])
            glSamplerParameteri(
                sampler, GL_TEXTURE_MIN_FILTER,
                static_cast<GLint>(MinFilter(st[GFX_SAMP_MINFILTER], st[GFX_SAMP_MIPFILTER])));
        memcpy(had, st, sizeof sampler_[i]);
    }
    if (all) {
        glDisable(GL_SCISSOR_TEST);
        for (GLuint& t : textures_)
            t = ~0u;
    }
    stateKnown_ = true;
}

void GLBackend::ApplyTextures(const GfxDrawState& s) {
    for (int i = 0; i < GFX_MAX_TEXTURE_STAGES; ++i) {
        GLImage* image = s.textures[i] ? AsImage(s.textures[i]->image) : nullptr;
        GLuint name = image ? image->name : 0;
        if (textures_[i] == name) continue;
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
        glBindTexture(GL_TEXTURE_2D, name);
        textures_[i] = name;
    }
    glActiveTexture(GL_TEXTURE0);
}

void GLBackend::UseProgram(GLuint program) {
    if (boundProgram_ == program) return;
    glUseProgram(program);
    boundProgram_ = program;
}

// ---- Drawing -------------------------------------------------------------------------------------

GfxResult GLBackend::Draw(const GfxDraw& d) {
    if (!started_) return GFX_E_INVALIDCALL;
    GLAttribute attributes[16];
    bool pretransformed = false, hasDiffuse = false;
    int32_t count = Attributes(d, attributes, &pretransformed, &hasDiffuse);
    if (count == 0 || !BindDrawTargets()) return GFX_E_INVALIDCALL;
    const GfxDrawState& s = *d.state;
    ApplyState(s);
    ApplyTextures(s);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertexCount) * d.stride, d.vertices,
                 GL_STREAM_DRAW);
    // Attribute locations: a game shader's inputs take the element of their usage (by position in
    // the layout when no input names a usage); the fixed-function programs take position 0,
    // normal 1, colour 2 and texture coordinates 3.
    GLProgram* shader = s.shader ? static_cast<GLProgram*>(s.shader->program) : nullptr;
    uint32_t enabled = 0;
    for (int32_t i = 0; i < count; ++i) {
        const GLAttribute& a = attributes[i];
        int location = shader ? ShaderLocation(*shader, a, i) : FixedLocation(a);
        if (location < 0) continue;
        enabled |= 1u << location;
        glEnableVertexAttribArray(static_cast<GLuint>(location));
        glVertexAttribPointer(static_cast<GLuint>(location), a.size, a.type, a.normalised, d.stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(a.offset)));
    }
    for (GLuint i = 0; i < 16; ++i)
        if (!(enabled & (1u << i))) glDisableVertexAttribArray(i);
    if (shader) {
        UseProgram(shader->program);
        UploadShaderConstants(shader, s.viewport);
    } else {
        glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
        glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 1.0f);
        glVertexAttrib4f(1, 0.0f, 0.0f, 0.0f, 0.0f);
        bool textured = textures_[0] != 0;
        GLProgramKind kind = ChooseProgram(s, pretransformed, textured);
        UseProgram(programs_[kind].program);
        UploadFixedFunction(programs_[kind], kind, s, pretransformed, hasDiffuse);
    }
    glDrawArrays(Translate(kPrimitive, static_cast<uint32_t>(d.kind), GL_TRIANGLE_FAN), 0, d.vertexCount);
    ++drawCalls;
    return GFX_OK;
}

void GLBackend::UploadFixedFunction(const GLFixedFunctionProgram& p, GLProgramKind kind,
                                    const GfxDrawState& s, bool pretransformed, bool hasDiffuse) {
    glUniformMatrix4fv(p.world, 1, GL_FALSE, s.world.m);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, s.view.m);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, s.projection.m);
    glUniform1i(p.pretransformed, pretransformed);
    glUniform4f(p.viewport, static_cast<float>(s.viewport.x), static_cast<float>(s.viewport.y),
                static_cast<float>(s.viewport.width), static_cast<float>(s.viewport.height));
    float hx, hy;
    GL_HalfPixel(s.viewport, &hx, &hy);
    glUniform2f(p.halfPixel, hx, hy);
    glUniform1i(p.texture0, 0);
    if (kind != GL_PROGRAM_FULL) return;
    const uint32_t* r = s.render;
    bool lighting = r[GFX_RS_LIGHTING] != 0 && !pretransformed;
    glUniform1i(p.lighting, lighting);
    glUniform1i(p.hasDiffuse, hasDiffuse);
    glUniform1i(p.normalize, r[GFX_RS_NORMALIZENORMALS] != 0);
    uint32_t ambient = r[GFX_RS_AMBIENT];
    glUniform4f(p.ambient, UnitByte(ambient, 16), UnitByte(ambient, 8), UnitByte(ambient, 0),
                UnitByte(ambient, 24));
    if (lighting) {
        glUniform4fv(p.matDiffuse, 1, &s.material.diffuse.r);
        glUniform4fv(p.matAmbient, 1, &s.material.ambient.r);
        glUniform4fv(p.matEmissive, 1, &s.material.emissive.r);
        GLint types[GFX_MAX_LIGHTS] = {};
        float diffuse[32] = {}, ambientL[32] = {}, position[24] = {}, direction[24] = {},
              attenuation[32] = {};
        int count = 0;
        for (int i = 0; i < GFX_MAX_LIGHTS; ++i) {
            if (!s.lightEnabled[i]) continue;
            const GfxLight& l = s.lights[i];
            types[count] = static_cast<GLint>(l.type);
            memcpy(&diffuse[count * 4], &l.diffuse.r, 16);
            memcpy(&ambientL[count * 4], &l.ambient.r, 16);
            memcpy(&position[count * 3], &l.position.x, 12);
            memcpy(&direction[count * 3], &l.direction.x, 12);
            attenuation[count * 4] = l.attenuation0;
            attenuation[count * 4 + 1] = l.attenuation1;
            attenuation[count * 4 + 2] = l.attenuation2;
            attenuation[count * 4 + 3] = l.range;
            ++count;
        }
        glUniform1i(p.lightCount, count);
        if (count) {
            glUniform1iv(p.lightType, count, types);
            glUniform4fv(p.lightDiffuse, count, diffuse);
            glUniform4fv(p.lightAmbient, count, ambientL);
            glUniform3fv(p.lightPosition, count, position);
            glUniform3fv(p.lightDirection, count, direction);
            glUniform4fv(p.lightAttenuation, count, attenuation);
        }
    }
    glUniform1i(p.perspectiveFog, s.projection.m[11] != 0.0f);
    glUniform1i(p.hasTexture, textures_[0] != 0);
    const uint32_t* st = s.stage[0];
    glUniform1i(p.colourOp, static_cast<GLint>(StageOp(st[GFX_TSS_COLOROP], GFX_TOP_MODULATE)));
    glUniform1i(p.colourArg1, static_cast<GLint>(StageArg(st[GFX_TSS_COLORARG1], GFX_TA_TEXTURE)));
    glUniform1i(p.colourArg2, static_cast<GLint>(StageArg(st[GFX_TSS_COLORARG2], GFX_TA_CURRENT)));
    glUniform1i(p.alphaOp, static_cast<GLint>(StageOp(st[GFX_TSS_ALPHAOP], GFX_TOP_SELECTARG1)));
    glUniform1i(p.alphaArg1, static_cast<GLint>(StageArg(st[GFX_TSS_ALPHAARG1], GFX_TA_TEXTURE)));
    glUniform1i(p.alphaArg2, static_cast<GLint>(StageArg(st[GFX_TSS_ALPHAARG2], GFX_TA_CURRENT)));
    glUniform1i(p.flatShading, r[GFX_RS_SHADEMODE] == GFX_SHADE_FLAT);
    glUniform1i(p.alphaTest, r[GFX_RS_ALPHATESTENABLE] != 0);
    uint32_t func = r[GFX_RS_ALPHAFUNC];
    glUniform1i(p.alphaFunc,
                static_cast<GLint>(func >= GFX_CMP_NEVER && func <= GFX_CMP_ALWAYS ? func : GFX_CMP_ALWAYS));
    glUniform1f(p.alphaRef, static_cast<float>(r[GFX_RS_ALPHAREF] & 0xFFu));
    GLint fogMode = 0;
    if (r[GFX_RS_FOGENABLE]) {
        uint32_t table = r[GFX_RS_FOGTABLEMODE], vertex = r[GFX_RS_FOGVERTEXMODE];
        uint32_t mode = (table >= GFX_FOG_EXP && table <= GFX_FOG_LINEAR) ? table : vertex;
        if (mode >= GFX_FOG_EXP && mode <= GFX_FOG_LINEAR) fogMode = static_cast<GLint>(mode);
    }
    glUniform1i(p.fogMode, fogMode);
    uint32_t fog = r[GFX_RS_FOGCOLOR];
    glUniform4f(p.fogColour, UnitByte(fog, 16), UnitByte(fog, 8), UnitByte(fog, 0), 1.0f);
    glUniform1f(p.fogStart, FloatOf(r[GFX_RS_FOGSTART]));
    glUniform1f(p.fogEnd, FloatOf(r[GFX_RS_FOGEND]));
}

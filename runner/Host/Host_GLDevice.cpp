// The GL device: lifetime, frame, fixed-function state and drawing.
#include "Host/Host_GLDevice.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Host/Host_GLDeviceImpl.h"

namespace {

template <typename T>
void Hold(T** slot, T* object) {
    if (object) object->AddRef();
    if (*slot) (*slot)->Release();
    *slot = object;
}

GLenum Comparison(uint32_t v) {
    switch (v) {
        case GFX_CMP_NEVER:
            return GL_NEVER;
        case GFX_CMP_LESS:
            return GL_LESS;
        case GFX_CMP_EQUAL:
            return GL_EQUAL;
        case GFX_CMP_LESSEQUAL:
            return GL_LEQUAL;
        case GFX_CMP_GREATER:
            return GL_GREATER;
        case GFX_CMP_NOTEQUAL:
            return GL_NOTEQUAL;
        case GFX_CMP_GREATEREQUAL:
            return GL_GEQUAL;
        default:
            return GL_ALWAYS;
    }
}

GLenum StencilOp(uint32_t v) {
    switch (v) {
        case GFX_STENCILOP_ZERO:
            return GL_ZERO;
        case GFX_STENCILOP_REPLACE:
            return GL_REPLACE;
        case GFX_STENCILOP_INCRSAT:
            return GL_INCR;
        case GFX_STENCILOP_DECRSAT:
            return GL_DECR;
        case GFX_STENCILOP_INVERT:
            return GL_INVERT;
        case GFX_STENCILOP_INCR:
            return GL_INCR_WRAP;
        case GFX_STENCILOP_DECR:
            return GL_DECR_WRAP;
        default:
            return GL_KEEP;
    }
}

GLenum BlendFactor(uint32_t v, GLenum fallback) {
    switch (v) {
        case GFX_BLEND_ZERO:
            return GL_ZERO;
        case GFX_BLEND_ONE:
            return GL_ONE;
        case GFX_BLEND_SRCCOLOR:
            return GL_SRC_COLOR;
        case GFX_BLEND_INVSRCCOLOR:
            return GL_ONE_MINUS_SRC_COLOR;
        case GFX_BLEND_SRCALPHA:
            return GL_SRC_ALPHA;
        case GFX_BLEND_INVSRCALPHA:
            return GL_ONE_MINUS_SRC_ALPHA;
        case GFX_BLEND_DESTALPHA:
            return GL_DST_ALPHA;
        case GFX_BLEND_INVDESTALPHA:
            return GL_ONE_MINUS_DST_ALPHA;
        case GFX_BLEND_DESTCOLOR:
            return GL_DST_COLOR;
        case GFX_BLEND_INVDESTCOLOR:
            return GL_ONE_MINUS_DST_COLOR;
        case GFX_BLEND_SRCALPHASAT:
            return GL_SRC_ALPHA_SATURATE;
        case GFX_BLEND_BLENDFACTOR:
            return GL_CONSTANT_COLOR;
        case GFX_BLEND_INVBLENDFACTOR:
            return GL_ONE_MINUS_CONSTANT_COLOR;
        case GFX_BLEND_SRCCOLOR2:
            return GL_SRC1_COLOR;
        case GFX_BLEND_INVSRCCOLOR2:
            return GL_ONE_MINUS_SRC1_COLOR;
        default:
            return fallback;
    }
}

// The pair of factors, with the two "both" forms that set the destination too.
void BlendPair(uint32_t src, uint32_t dst, GLenum* s, GLenum* d) {
    if (src == GFX_BLEND_BOTHSRCALPHA) {
        *s = GL_SRC_ALPHA;
        *d = GL_ONE_MINUS_SRC_ALPHA;
        return;
    }
    if (src == GFX_BLEND_BOTHINVSRCALPHA) {
        *s = GL_ONE_MINUS_SRC_ALPHA;
        *d = GL_SRC_ALPHA;
        return;
    }
    *s = BlendFactor(src, GL_ONE);
    *d = BlendFactor(dst, GL_ZERO);
}

GLenum PrimitiveMode(int32_t kind) {
    switch (kind) {
        case PRIM_POINTLIST:
            return GL_POINTS;
        case PRIM_LINELIST:
            return GL_LINES;
        case PRIM_LINESTRIP:
            return GL_LINE_STRIP;
        case PRIM_TRIANGLELIST:
            return GL_TRIANGLES;
        case PRIM_TRIANGLESTRIP:
            return GL_TRIANGLE_STRIP;
        default:
            return GL_TRIANGLE_FAN;
    }
}

float UnitByte(uint32_t colour, int shift) {
    return static_cast<float>((colour >> shift) & 0xFFu) / 255.0f;
}

float FloatOf(uint32_t bits) {
    float f;
    memcpy(&f, &bits, 4);
    return f;
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------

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

GLDevice::GLDevice(std::unique_ptr<GLContext> context) : context_(std::move(context)) {}

GLDevice::~GLDevice() {
    if (context_) context_->MakeCurrent();
    ReleaseDevice();
    // Objects the runtime still holds outlive the device: they forget it.
    for (GLResource* r : std::set<GLResource*>(resources))
        r->Untrack();
    if (ff_.program) glDeleteProgram(ff_.program);
}

// ---- Interface object ---------------------------------------------------------------------------

bool GLDevice::Open(bool) {
    if (!context_ || !context_->MakeCurrent()) return false;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    renderer_ = renderer;
    GLint maxTexture = 0, maxBuffers = 0, maxSamples = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
    glGetIntegerv(GL_MAX_DRAW_BUFFERS, &maxBuffers);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    maxSamples_ = maxSamples;
    caps_ = {};
    caps_.rasterCaps = GFX_PRASTERCAPS_FOGTABLE | GFX_PRASTERCAPS_FOGVERTEX;
    caps_.maxTextureWidth = caps_.maxTextureHeight = std::min(maxTexture, 8192);
    caps_.numSimultaneousRTs = std::min(maxBuffers, GL_TARGETS);
    caps_.maxActiveLights = 8;
    caps_.vertexShaderVersion = 0xFFFE0300u;
    caps_.pixelShaderVersion = 0xFFFF0300u;
    caps_.numberOfAdaptersInGroup = 1;
    caps_.masterAdapterOrdinal = 0;
    opened_ = true;
    return true;
}

int32_t GLDevice::GetAdapterCount() {
    return opened_ ? 1 : 0;
}

bool GLDevice::GetAdapterInfo(int32_t adapter, GfxAdapterInfo* out) {
    if (!opened_ || adapter != 0 || !out) return false;
    *out = {};
    out->hardware = true;
    snprintf(out->description, sizeof out->description, "%s", renderer_.c_str());
    snprintf(out->deviceName, sizeof out->deviceName, "%s", context_->HasWindow() ? "DISPLAY1" : "HEADLESS1");
    DisplayModeInfo mode = context_->DesktopMode();
    out->desktopWidth = mode.width;
    out->desktopHeight = mode.height;
    out->bitsPerPixel = mode.bitsPerPixel;
    out->refreshRate = mode.refreshRate;
    out->caps = caps_;
    return true;
}

int32_t GLDevice::GetAdapterModeCount(int32_t adapter) {
    return (opened_ && adapter == 0) ? static_cast<int32_t>(context_->DisplayModes().size()) : 0;
}

bool GLDevice::GetAdapterMode(int32_t adapter, int32_t index, GfxDisplayMode* out) {
    if (!opened_ || adapter != 0 || !out) return false;
    std::vector<DisplayModeInfo> modes = context_->DisplayModes();
    if (index < 0 || index >= static_cast<int32_t>(modes.size())) return false;
    const DisplayModeInfo& m = modes[index];
    *out = {m.width, m.height, m.refreshRate, m.bitsPerPixel, GFX_FMT_X8R8G8B8};
    return true;
}

bool GLDevice::GetAdapterDisplayMode(int32_t adapter, GfxDisplayMode* out) {
    if (!opened_ || adapter != 0 || !out) return false;
    DisplayModeInfo m = context_->DesktopMode();
    *out = {m.width, m.height, m.refreshRate, m.bitsPerPixel, GFX_FMT_X8R8G8B8};
    return true;
}

bool GLDevice::CheckDeviceMultiSampleType(int32_t adapter, uint32_t, bool, int32_t samples) {
    return opened_ && adapter == 0 && samples >= 0 && samples <= maxSamples_;
}

// ---- Device lifetime ------------------------------------------------------------------------

bool GLDevice::CreateBackBuffer(const GfxPresentParams& p) {
    GfxSurface* colour = nullptr;
    if (Gfx_Failed(CreateRenderTarget(p.backBufferWidth, p.backBufferHeight, GFX_FMT_A8R8G8B8,
                                      p.multiSampleType, false, &colour)))
        return false;
    backBuffer_ = static_cast<GLSurfaceObject*>(colour);
    if (p.autoDepthStencil) {
        GfxSurface* depth = nullptr;
        uint32_t format = p.depthStencilFormat ? p.depthStencilFormat : GFX_FMT_D24S8;
        if (Gfx_Failed(CreateDepthStencilSurface(p.backBufferWidth, p.backBufferHeight, format,
                                                 p.multiSampleType, true, &depth)))
            return false;
        autoDepth_ = static_cast<GLSurfaceObject*>(depth);
    }
    Hold<GLSurfaceObject>(&targets_[0], backBuffer_);
    for (int i = 1; i < GL_TARGETS; ++i)
        Hold<GLSurfaceObject>(&targets_[i], nullptr);
    Hold<GLSurfaceObject>(&depthStencil_, autoDepth_);
    targetsDirty_ = true;
    viewport_ = {0, 0, p.backBufferWidth, p.backBufferHeight, 0.0f, 1.0f};
    ApplyViewportToGL();
    return true;
}

void GLDevice::ReleaseBackBuffer() {
    for (auto& t : targets_)
        Hold<GLSurfaceObject>(&t, nullptr);
    Hold<GLSurfaceObject>(&depthStencil_, nullptr);
    Hold<GLSurfaceObject>(&backBuffer_, nullptr);
    Hold<GLSurfaceObject>(&autoDepth_, nullptr);
}

GfxResult GLDevice::CreateDevice(int32_t adapter, uint32_t, GfxPresentParams* p) {
    if (!p || adapter != 0 || created_) return GFX_E_INVALIDCALL;
    if (!opened_ && !Open(false)) return GFX_E_NOTAVAILABLE;
    if (!context_->MakeCurrent()) return GFX_E_NOTAVAILABLE;
    if (p->multiSampleType > maxSamples_) return GFX_E_NOTAVAILABLE;
    if (p->backBufferWidth <= 0 || p->backBufferHeight <= 0) {
        int w = 0, h = 0;
        context_->GetDrawableSize(&w, &h);
        if (p->backBufferWidth <= 0) p->backBufferWidth = std::max(1, w);
        if (p->backBufferHeight <= 0) p->backBufferHeight = std::max(1, h);
    }
    if (!ff_.program) {
        std::string log;
        if (!GL_BuildFixedFunctionProgram(&ff_, &log)) return GFX_E_NOTAVAILABLE;
    }
    params_ = *p;
    created_ = true;
    glGenFramebuffers(1, &drawFbo_);
    glGenFramebuffers(1, &readScratch_);
    glGenFramebuffers(1, &drawScratch_);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &streamVbo_);
    glGenSamplers(GFX_MAX_SAMPLERS, samplers_);
    glBindVertexArray(vao_);
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    glProvokingVertex(GL_FIRST_VERTEX_CONVENTION);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (!CreateBackBuffer(params_)) {
        ReleaseDevice();
        return GFX_E_OUTOFVIDEOMEMORY;
    }
    SetDefaultStates();
    context_->SetSwapInterval(params_.presentationInterval == GFX_PRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return GFX_OK;
}

void GLDevice::ReleaseDevice() {
    if (!created_) return;
    context_->MakeCurrent();
    ReleaseBackBuffer();
    for (auto& t : textures_)
        Hold<GLTextureObject>(&t, nullptr);
    Hold<GLVertexBufferObject>(&stream_, nullptr);
    Hold<GLDeclarationObject>(&declaration_, nullptr);
    Hold<GLShaderObject>(&shader_, nullptr);
    // What the runtime still holds loses its GL storage.
    for (GLResource* r : std::set<GLResource*>(resources)) {
        r->ReleaseGL();
        r->Untrack();
    }
    glDeleteFramebuffers(1, &drawFbo_);
    glDeleteFramebuffers(1, &readScratch_);
    glDeleteFramebuffers(1, &drawScratch_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &streamVbo_);
    glDeleteSamplers(GFX_MAX_SAMPLERS, samplers_);
    drawFbo_ = readScratch_ = drawScratch_ = vao_ = streamVbo_ = 0;
    boundProgram_ = 0;
    glUseProgram(0);
    created_ = false;
    sceneDepth_ = 0;
}

GfxResult GLDevice::GetCaps(GfxCaps* out) {
    if (!created_ || !out) return GFX_E_INVALIDCALL;
    *out = caps_;
    return GFX_OK;
}

GfxResult GLDevice::Reset(GfxPresentParams* p) {
    if (!created_ || !p) return GFX_E_INVALIDCALL;
    if (p->multiSampleType > maxSamples_) return GFX_E_NOTAVAILABLE;
    if (p->backBufferWidth <= 0 || p->backBufferHeight <= 0) {
        int w = 0, h = 0;
        context_->GetDrawableSize(&w, &h);
        if (p->backBufferWidth <= 0) p->backBufferWidth = std::max(1, w);
        if (p->backBufferHeight <= 0) p->backBufferHeight = std::max(1, h);
    }
    ReleaseBackBuffer();
    for (auto& t : textures_)
        Hold<GLTextureObject>(&t, nullptr);
    Hold<GLVertexBufferObject>(&stream_, nullptr);
    Hold<GLDeclarationObject>(&declaration_, nullptr);
    Hold<GLShaderObject>(&shader_, nullptr);
    params_ = *p;
    if (!CreateBackBuffer(params_)) return GFX_E_OUTOFVIDEOMEMORY;
    SetDefaultStates();
    sceneDepth_ = 0;
    context_->SetSwapInterval(params_.presentationInterval == GFX_PRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
    return GFX_OK;
}

GfxResult GLDevice::GetDisplayMode(GfxDisplayMode* out) {
    if (!created_ || !out) return GFX_E_INVALIDCALL;
    DisplayModeInfo m = context_->DesktopMode();
    *out = {m.width, m.height, m.refreshRate, 32, GFX_FMT_X8R8G8B8};
    return GFX_OK;
}

bool GLDevice::GetRasterStatus(bool* inVBlank) {
    // GL cannot tell where the scan-out is.
    if (inVBlank) *inVBlank = false;
    return false;
}

// ---- Frame ------------------------------------------------------------------------------------

GfxResult GLDevice::BeginScene() {
    if (!created_ || sceneDepth_ != 0) return GFX_E_INVALIDCALL;
    sceneDepth_ = 1;
    return GFX_OK;
}

GfxResult GLDevice::EndScene() {
    if (!created_ || sceneDepth_ != 1) return GFX_E_INVALIDCALL;
    sceneDepth_ = 0;
    return GFX_OK;
}

GfxResult GLDevice::Present() {
    if (!created_) return GFX_E_INVALIDCALL;
    if (!context_->HasWindow()) {
        glFlush();
        return GFX_OK;
    }
    int w = 0, h = 0;
    context_->GetDrawableSize(&w, &h);
    if (backBuffer_ && w > 0 && h > 0 && BindScratch(GL_READ_FRAMEBUFFER, backBuffer_)) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glDrawBuffer(GL_BACK);
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        bool same = w == backBuffer_->width && h == backBuffer_->height;
        // The window's row 0 is its bottom row: flip while copying.
        glBlitFramebuffer(0, 0, backBuffer_->width, backBuffer_->height, 0, h, w, 0, GL_COLOR_BUFFER_BIT,
                          same ? GL_NEAREST : GL_LINEAR);
        ApplyRenderState(GFX_RS_COLORWRITEENABLE);
    }
    context_->SwapBuffers();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    targetsDirty_ = true;
    return GFX_OK;
}

GfxResult GLDevice::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    if (!created_) return GFX_E_INVALIDCALL;
    if (!BindDrawTargets()) return GFX_E_INVALIDCALL;
    GLbitfield mask = 0;
    if (flags & GFX_CLEAR_TARGET) {
        mask |= GL_COLOR_BUFFER_BIT;
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(UnitByte(colour, 16), UnitByte(colour, 8), UnitByte(colour, 0), UnitByte(colour, 24));
    }
    if ((flags & GFX_CLEAR_ZBUFFER) && depthStencil_) {
        mask |= GL_DEPTH_BUFFER_BIT;
        glDepthMask(GL_TRUE);
        glClearDepth(std::clamp(z, 0.0f, 1.0f));
    }
    if ((flags & GFX_CLEAR_STENCIL) && depthStencil_ && depthStencil_->info.stencil) {
        mask |= GL_STENCIL_BUFFER_BIT;
        glStencilMask(0xFFFFFFFFu);
        glClearStencil(static_cast<GLint>(stencil));
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    if (mask) glClear(mask);
    glDisable(GL_SCISSOR_TEST);
    ApplyRenderState(GFX_RS_COLORWRITEENABLE);
    ApplyRenderState(GFX_RS_ZWRITEENABLE);
    ApplyStencil();
    return GFX_OK;
}

// ---- State ----------------------------------------------------------------------------------

void GLDevice::SetDefaultStates() {
    memset(renderStates_, 0, sizeof renderStates_);
    renderStates_[GFX_RS_ZENABLE] = params_.autoDepthStencil ? 1 : 0;
    renderStates_[GFX_RS_FILLMODE] = GFX_FILL_SOLID;
    renderStates_[GFX_RS_SHADEMODE] = GFX_SHADE_GOURAUD;
    renderStates_[GFX_RS_ZWRITEENABLE] = 1;
    renderStates_[GFX_RS_SRCBLEND] = GFX_BLEND_ONE;
    renderStates_[GFX_RS_DESTBLEND] = GFX_BLEND_ZERO;
    renderStates_[GFX_RS_CULLMODE] = GFX_CULL_CCW;
    renderStates_[GFX_RS_ZFUNC] = GFX_CMP_LESSEQUAL;
    renderStates_[GFX_RS_ALPHAFUNC] = GFX_CMP_ALWAYS;
    renderStates_[GFX_RS_FOGEND] = 0x3F800000u;
    renderStates_[GFX_RS_STENCILFAIL] = GFX_STENCILOP_KEEP;
    renderStates_[GFX_RS_STENCILZFAIL] = GFX_STENCILOP_KEEP;
    renderStates_[GFX_RS_STENCILPASS] = GFX_STENCILOP_KEEP;
    renderStates_[GFX_RS_STENCILFUNC] = GFX_CMP_ALWAYS;
    renderStates_[GFX_RS_STENCILMASK] = 0xFFFFFFFFu;
    renderStates_[GFX_RS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    renderStates_[GFX_RS_LIGHTING] = 1;
    renderStates_[GFX_RS_COLORWRITEENABLE] = 0xF;
    renderStates_[GFX_RS_SRCBLENDALPHA] = GFX_BLEND_ONE;
    renderStates_[GFX_RS_DESTBLENDALPHA] = GFX_BLEND_ZERO;
    for (uint32_t s : {GFX_RS_ZENABLE, GFX_RS_FILLMODE, GFX_RS_ZWRITEENABLE, GFX_RS_CULLMODE, GFX_RS_ZFUNC,
                       GFX_RS_ALPHABLENDENABLE, GFX_RS_COLORWRITEENABLE, GFX_RS_STENCILENABLE})
        ApplyRenderState(s);
    ApplyBlend();
    ApplyStencil();
    for (int i = 0; i < GFX_MAX_SAMPLERS; ++i) {
        samplerStates_[i][GFX_SAMP_ADDRESSU] = GFX_TADDRESS_WRAP;
        samplerStates_[i][GFX_SAMP_ADDRESSV] = GFX_TADDRESS_WRAP;
        samplerStates_[i][GFX_SAMP_MAGFILTER] = GFX_TEXF_POINT;
        samplerStates_[i][GFX_SAMP_MINFILTER] = GFX_TEXF_POINT;
        samplerStates_[i][GFX_SAMP_MIPFILTER] = GFX_TEXF_NONE;
        for (uint32_t s : {GFX_SAMP_ADDRESSU, GFX_SAMP_ADDRESSV, GFX_SAMP_MAGFILTER, GFX_SAMP_MINFILTER})
            SetSamplerState(i, s, samplerStates_[i][s]);
        glBindSampler(static_cast<GLuint>(i), samplers_[i]);
    }
    stageStates_[GFX_TSS_COLOROP] = GFX_TOP_MODULATE;
    stageStates_[GFX_TSS_COLORARG1] = GFX_TA_TEXTURE;
    stageStates_[GFX_TSS_COLORARG2] = GFX_TA_CURRENT;
    stageStates_[GFX_TSS_ALPHAOP] = GFX_TOP_SELECTARG1;
    stageStates_[GFX_TSS_ALPHAARG1] = GFX_TA_TEXTURE;
    stageStates_[GFX_TSS_ALPHAARG2] = GFX_TA_CURRENT;
    world_ = view_ = projection_ = MATRIX4_IDENTITY;
    material_ = {};
    for (auto& l : lights_)
        l = {};
    for (bool& e : lightEnabled_)
        e = false;
    fvf_ = 0;
}

void GLDevice::ApplyRenderState(uint32_t state) {
    const uint32_t v = renderStates_[state];
    switch (state) {
        case GFX_RS_ZENABLE:
            if (v && depthStencil_)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
            break;
        case GFX_RS_FILLMODE:
            glPolygonMode(GL_FRONT_AND_BACK, v == GFX_FILL_POINT       ? GL_POINT
                                             : v == GFX_FILL_WIREFRAME ? GL_LINE
                                                                       : GL_FILL);
            break;
        case GFX_RS_ZWRITEENABLE:
            glDepthMask(v ? GL_TRUE : GL_FALSE);
            break;
        case GFX_RS_CULLMODE:
            // With the upper-left origin GL takes the screen's clockwise triangles as its
            // counter-clockwise (front) ones.
            if (v == GFX_CULL_CW || v == GFX_CULL_CCW) {
                glEnable(GL_CULL_FACE);
                glFrontFace(GL_CCW);
                glCullFace(v == GFX_CULL_CW ? GL_BACK : GL_FRONT);
            } else {
                glDisable(GL_CULL_FACE);
            }
            break;
        case GFX_RS_ZFUNC:
            glDepthFunc(Comparison(v));
            break;
        case GFX_RS_ALPHABLENDENABLE:
            if (v)
                glEnable(GL_BLEND);
            else
                glDisable(GL_BLEND);
            break;
        case GFX_RS_COLORWRITEENABLE:
            glColorMask((v & 1) != 0, (v & 2) != 0, (v & 4) != 0, (v & 8) != 0);
            break;
        case GFX_RS_STENCILENABLE:
            if (v && depthStencil_ && depthStencil_->info.stencil)
                glEnable(GL_STENCIL_TEST);
            else
                glDisable(GL_STENCIL_TEST);
            break;
        default:
            break;
    }
}

void GLDevice::ApplyBlend() {
    GLenum s, d, sa, da;
    BlendPair(renderStates_[GFX_RS_SRCBLEND], renderStates_[GFX_RS_DESTBLEND], &s, &d);
    if (renderStates_[GFX_RS_SEPARATEALPHABLENDENABLE])
        BlendPair(renderStates_[GFX_RS_SRCBLENDALPHA], renderStates_[GFX_RS_DESTBLENDALPHA], &sa, &da);
    else {
        sa = s;
        da = d;
    }
    glBlendFuncSeparate(s, d, sa, da);
    glBlendEquation(GL_FUNC_ADD);
}

void GLDevice::ApplyStencil() {
    glStencilFunc(Comparison(renderStates_[GFX_RS_STENCILFUNC]),
                  static_cast<GLint>(renderStates_[GFX_RS_STENCILREF]), renderStates_[GFX_RS_STENCILMASK]);
    glStencilOp(StencilOp(renderStates_[GFX_RS_STENCILFAIL]), StencilOp(renderStates_[GFX_RS_STENCILZFAIL]),
                StencilOp(renderStates_[GFX_RS_STENCILPASS]));
    glStencilMask(renderStates_[GFX_RS_STENCILWRITEMASK]);
}

GfxResult GLDevice::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= 256) return GFX_E_INVALIDCALL;
    renderStates_[state] = value;
    if (!created_) return GFX_OK;
    switch (state) {
        case GFX_RS_SRCBLEND:
        case GFX_RS_DESTBLEND:
        case GFX_RS_SEPARATEALPHABLENDENABLE:
        case GFX_RS_SRCBLENDALPHA:
        case GFX_RS_DESTBLENDALPHA:
            ApplyBlend();
            break;
        case GFX_RS_STENCILFAIL:
        case GFX_RS_STENCILZFAIL:
        case GFX_RS_STENCILPASS:
        case GFX_RS_STENCILFUNC:
        case GFX_RS_STENCILREF:
        case GFX_RS_STENCILMASK:
        case GFX_RS_STENCILWRITEMASK:
            ApplyStencil();
            break;
        default:
            ApplyRenderState(state);
    }
    return GFX_OK;
}

GfxResult GLDevice::SetSamplerState(int32_t sampler, uint32_t state, uint32_t value) {
    if (sampler < 0 || sampler >= GFX_MAX_SAMPLERS || state >= 8) return GFX_E_INVALIDCALL;
    samplerStates_[sampler][state] = value;
    if (!created_) return GFX_OK;
    GLuint s = samplers_[sampler];
    auto wrap = [](uint32_t v) {
        return v == GFX_TADDRESS_MIRROR  ? GL_MIRRORED_REPEAT
               : v == GFX_TADDRESS_CLAMP ? GL_CLAMP_TO_EDGE
                                         : GL_REPEAT;
    };
    const uint32_t* st = samplerStates_[sampler];
    switch (state) {
        case GFX_SAMP_ADDRESSU:
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap(value));
            break;
        case GFX_SAMP_ADDRESSV:
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap(value));
            break;
        case GFX_SAMP_MAGFILTER:
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, value == GFX_TEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
            break;
        case GFX_SAMP_MINFILTER:
        case GFX_SAMP_MIPFILTER: {
            bool linear = st[GFX_SAMP_MINFILTER] == GFX_TEXF_LINEAR;
            GLenum f = linear ? GL_LINEAR : GL_NEAREST;
            if (st[GFX_SAMP_MIPFILTER] == GFX_TEXF_POINT)
                f = linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
            else if (st[GFX_SAMP_MIPFILTER] == GFX_TEXF_LINEAR)
                f = linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(f));
            break;
        }
        default:
            break;
    }
    return GFX_OK;
}

GfxResult GLDevice::SetTextureStageState(int32_t stage, uint32_t state, uint32_t value) {
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES || state >= 8) return GFX_E_INVALIDCALL;
    // Only stage 0 takes part in the emulated texture blending.
    if (stage == 0) stageStates_[state] = value;
    return GFX_OK;
}

GfxResult GLDevice::SetTransform(uint32_t kind, const Matrix4& matrix) {
    switch (kind) {
        case GFX_TS_WORLD:
            world_ = matrix;
            return GFX_OK;
        case GFX_TS_VIEW:
            view_ = matrix;
            return GFX_OK;
        case GFX_TS_PROJECTION:
            projection_ = matrix;
            return GFX_OK;
        default:
            return GFX_E_INVALIDCALL;
    }
}

void GLDevice::ApplyViewportToGL() {
    glViewport(viewport_.x, viewport_.y, viewport_.width, viewport_.height);
    glDepthRange(viewport_.minZ, viewport_.maxZ);
}

GfxResult GLDevice::SetViewport(const GfxViewport& v) {
    if (v.width <= 0 || v.height <= 0) return GFX_E_INVALIDCALL;
    viewport_ = v;
    if (created_) ApplyViewportToGL();
    return GFX_OK;
}

GfxResult GLDevice::GetViewport(GfxViewport* out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = viewport_;
    return GFX_OK;
}

GfxResult GLDevice::SetMaterial(const GfxMaterial& m) {
    material_ = m;
    return GFX_OK;
}

GfxResult GLDevice::SetLight(int32_t index, const GfxLight& light) {
    if (index < 0 || index >= 8) return GFX_E_INVALIDCALL;
    lights_[index] = light;
    return GFX_OK;
}

GfxResult GLDevice::LightEnable(int32_t index, bool enable) {
    if (index < 0 || index >= 8) return GFX_E_INVALIDCALL;
    lightEnabled_[index] = enable;
    return GFX_OK;
}

// ---- Render targets -----------------------------------------------------------------------

GfxResult GLDevice::GetRenderTarget(int32_t index, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (index < 0 || index >= GL_TARGETS) return GFX_E_INVALIDCALL;
    if (!targets_[index]) return GFX_E_NOTAVAILABLE;
    targets_[index]->AddRef();
    *out = targets_[index];
    return GFX_OK;
}

GfxResult GLDevice::SetRenderTarget(int32_t index, GfxSurface* surface) {
    if (!created_ || index < 0 || index >= caps_.numSimultaneousRTs) return GFX_E_INVALIDCALL;
    auto* s = static_cast<GLSurfaceObject*>(surface);
    if (index == 0 && !s) return GFX_E_INVALIDCALL;
    if (s && (!(s->usage & GFX_USAGE_RENDERTARGET) || s->info.depth)) return GFX_E_INVALIDCALL;
    Hold(&targets_[index], s);
    targetsDirty_ = true;
    if (index == 0) {
        viewport_ = {0, 0, s->width, s->height, 0.0f, 1.0f};
        ApplyViewportToGL();
    }
    return GFX_OK;
}

GfxResult GLDevice::GetDepthStencilSurface(GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = depthStencil_;
    if (!depthStencil_) return GFX_E_NOTAVAILABLE;
    depthStencil_->AddRef();
    return GFX_OK;
}

GfxResult GLDevice::SetDepthStencilSurface(GfxSurface* surface) {
    auto* s = static_cast<GLSurfaceObject*>(surface);
    if (s && !s->info.depth) return GFX_E_INVALIDCALL;
    Hold(&depthStencil_, s);
    targetsDirty_ = true;
    if (created_) {
        ApplyRenderState(GFX_RS_ZENABLE);
        ApplyRenderState(GFX_RS_STENCILENABLE);
    }
    return GFX_OK;
}

bool GLDevice::BindDrawTargets() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    if (!targetsDirty_) return true;
    GLenum buffers[GL_TARGETS];
    int count = 0;
    for (int i = 0; i < GL_TARGETS; ++i) {
        GLSurfaceObject* s = targets_[i];
        GLenum attachment = GL_COLOR_ATTACHMENT0 + i;
        glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, 0, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, 0);
        if (s && s->kind == GLSurfaceObject::RENDERBUFFER)
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, s->name);
        else if (s)
            glFramebufferTexture2D(GL_FRAMEBUFFER, attachment, GL_TEXTURE_2D, s->TextureName(), s->level);
        buffers[i] = s ? attachment : GL_NONE;
        if (s) count = i + 1;
    }
    glDrawBuffers(std::max(count, 1), buffers);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depthStencil_) {
        GLenum attachment = depthStencil_->info.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, depthStencil_->name);
    }
    targetsDirty_ = false;
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// ---- Textures -------------------------------------------------------------------------------

GfxResult GLDevice::SetTexture(int32_t stage, GfxTexture* texture) {
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES) return GFX_E_INVALIDCALL;
    auto* t = static_cast<GLTextureObject*>(texture);
    if (t && t->pool == GFX_POOL_SYSTEMMEM) return GFX_E_INVALIDCALL;
    Hold(&textures_[stage], t);
    if (created_) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(stage));
        glBindTexture(GL_TEXTURE_2D, t ? t->name : 0);
        glActiveTexture(GL_TEXTURE0);
    }
    return GFX_OK;
}

// ---- Vertices and drawing -----------------------------------------------------------------

GfxResult GLDevice::SetFVF(uint32_t fvf) {
    fvf_ = fvf;
    if (fvf) Hold<GLDeclarationObject>(&declaration_, nullptr);
    return GFX_OK;
}

GfxResult GLDevice::SetVertexDeclaration(GfxVertexDeclaration* declaration) {
    Hold(&declaration_, static_cast<GLDeclarationObject*>(declaration));
    if (declaration) fvf_ = 0;
    return GFX_OK;
}

GfxResult GLDevice::SetStreamSource(int32_t stream, GfxVertexBuffer* buffer, int32_t offsetBytes,
                                    int32_t stride) {
    if (stream != 0 || offsetBytes < 0 || stride < 0) return GFX_E_INVALIDCALL;
    Hold(&stream_, static_cast<GLVertexBufferObject*>(buffer));
    streamOffset_ = offsetBytes;
    streamStride_ = stride;
    return GFX_OK;
}

std::vector<GLAttribute> GLDevice::CurrentAttributes(int32_t* stride, bool* pretransformed,
                                                     bool* hasDiffuse) {
    std::vector<GLAttribute> out;
    *pretransformed = false;
    *hasDiffuse = false;
    int32_t offset = 0;
    if (declaration_) {
        for (int32_t i = 0; i < declaration_->elementCount; ++i) {
            const GfxVertexElement& e = declaration_->elements[i];
            if (e.stream != 0) continue;
            GLAttribute a = {0, 4, GL_FLOAT, GL_FALSE, e.offset, e.usage, e.usageIndex};
            switch (e.type) {
                case GFX_DECLTYPE_FLOAT1:
                case GFX_DECLTYPE_FLOAT2:
                case GFX_DECLTYPE_FLOAT3:
                case GFX_DECLTYPE_FLOAT4:
                    a.size = e.type + 1;
                    break;
                case GFX_DECLTYPE_COLOR:
                    a.size = GL_BGRA;
                    a.type = GL_UNSIGNED_BYTE;
                    a.normalised = GL_TRUE;
                    break;
                default:
                    a.size = 4;
                    a.type = GL_UNSIGNED_BYTE;
                    break;
            }
            if (e.usage == GFX_DECLUSAGE_COLOR && e.usageIndex == 0) *hasDiffuse = true;
            if (e.usage == GFX_DECLUSAGE_POSITIONT) *pretransformed = true;
            out.push_back(a);
        }
        *stride = 0;
        return out;
    }
    uint32_t f = fvf_;
    if (f & GFX_FVF_XYZRHW) {
        out.push_back({0, 4, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_POSITIONT, 0});
        offset += 16;
        *pretransformed = true;
    } else if (f & GFX_FVF_XYZ) {
        out.push_back({0, 3, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_POSITION, 0});
        offset += 12;
    }
    if (f & GFX_FVF_NORMAL) {
        out.push_back({0, 3, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_NORMAL, 0});
        offset += 12;
    }
    if (f & GFX_FVF_DIFFUSE) {
        out.push_back({0, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, offset, GFX_DECLUSAGE_COLOR, 0});
        offset += 4;
        *hasDiffuse = true;
    }
    if (f & GFX_FVF_TEX1) {
        out.push_back({0, 2, GL_FLOAT, GL_FALSE, offset, GFX_DECLUSAGE_TEXCOORD, 0});
        offset += 8;
    }
    *stride = offset;
    return out;
}

GfxResult GLDevice::DrawPrimitive(int32_t kind, int32_t startVertex, int32_t primitiveCount) {
    if (!created_ || !stream_ || startVertex < 0 || streamStride_ <= 0) return GFX_E_INVALIDCALL;
    int64_t start = static_cast<int64_t>(streamOffset_) + static_cast<int64_t>(startVertex) * streamStride_;
    if (start > stream_->sizeBytes) return GFX_E_INVALIDCALL;
    return Draw(kind, primitiveCount, nullptr, stream_->sizeBytes - start, stream_, start, streamStride_);
}

GfxResult GLDevice::DrawPrimitiveUP(int32_t kind, int32_t primitiveCount, const void* vertices,
                                    int32_t stride) {
    if (!created_ || !vertices || stride <= 0) return GFX_E_INVALIDCALL;
    Hold<GLVertexBufferObject>(&stream_, nullptr);
    int64_t n = Gfx_VertexCount(kind, primitiveCount);
    return Draw(kind, primitiveCount, static_cast<const uint8_t*>(vertices), n * stride, nullptr, 0, stride);
}

GfxResult GLDevice::Draw(int32_t kind, int32_t primitiveCount, const uint8_t* vertices, int64_t available,
                         GLVertexBufferObject* buffer, int64_t offset, int32_t stride) {
    int32_t n = Gfx_VertexCount(kind, primitiveCount);
    if (n == 0 || static_cast<int64_t>(n) * stride > available) return GFX_E_INVALIDCALL;
    int64_t bytes = static_cast<int64_t>(n) * stride;
    if (buffer) {
        if (!buffer->name) {
            glGenBuffers(1, &buffer->name);
            glBindBuffer(GL_ARRAY_BUFFER, buffer->name);
            glBufferData(GL_ARRAY_BUFFER, buffer->sizeBytes, buffer->bytes.data(), GL_DYNAMIC_DRAW);
            buffer->dirtyStart = buffer->dirtyEnd = 0;
        } else {
            glBindBuffer(GL_ARRAY_BUFFER, buffer->name);
            if (buffer->dirtyEnd > buffer->dirtyStart) {
                glBufferSubData(GL_ARRAY_BUFFER, buffer->dirtyStart, buffer->dirtyEnd - buffer->dirtyStart,
                                buffer->bytes.data() + buffer->dirtyStart);
                buffer->dirtyStart = buffer->dirtyEnd = 0;
            }
        }
    } else {
        glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
        glBufferData(GL_ARRAY_BUFFER, bytes, vertices, GL_STREAM_DRAW);
        offset = 0;
    }
    int32_t layoutStride = 0;
    bool pretransformed = false, hasDiffuse = false;
    std::vector<GLAttribute> attributes = CurrentAttributes(&layoutStride, &pretransformed, &hasDiffuse);
    if (attributes.empty() || !BindDrawTargets()) return GFX_E_INVALIDCALL;
    // Attribute locations: element i feeds input i of a game shader; the fixed-function program
    // takes position 0, normal 1, colour 2 and texture coordinates 3.
    for (GLuint i = 0; i < 16; ++i)
        glDisableVertexAttribArray(i);
    for (size_t i = 0; i < attributes.size(); ++i) {
        GLAttribute& a = attributes[i];
        if (shader_) {
            a.location = static_cast<GLuint>(i);
        } else {
            switch (a.usage) {
                case GFX_DECLUSAGE_POSITION:
                case GFX_DECLUSAGE_POSITIONT:
                    a.location = 0;
                    break;
                case GFX_DECLUSAGE_NORMAL:
                    a.location = 1;
                    break;
                case GFX_DECLUSAGE_COLOR:
                    if (a.usageIndex != 0) continue;
                    a.location = 2;
                    break;
                case GFX_DECLUSAGE_TEXCOORD:
                    if (a.usageIndex != 0) continue;
                    a.location = 3;
                    break;
                default:
                    continue;
            }
        }
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.size, a.type, a.normalised, stride,
                              reinterpret_cast<const void*>(static_cast<uintptr_t>(offset + a.offset)));
    }
    if (!shader_) {
        glVertexAttrib4f(2, 1.0f, 1.0f, 1.0f, 1.0f);
        glVertexAttrib4f(3, 0.0f, 0.0f, 0.0f, 1.0f);
        glVertexAttrib4f(1, 0.0f, 0.0f, 0.0f, 0.0f);
        if (boundProgram_ != ff_.program) {
            glUseProgram(ff_.program);
            boundProgram_ = ff_.program;
        }
        UploadFixedFunction(pretransformed, hasDiffuse);
    } else {
        if (boundProgram_ != shader_->program) {
            glUseProgram(shader_->program);
            boundProgram_ = shader_->program;
        }
        UploadShaderConstants(shader_);
    }
    glDrawArrays(PrimitiveMode(kind), 0, n);
    return GFX_OK;
}

// The move after projection, in clip units per unit of w: half a pixel right and down, less one
// 1/256 of a pixel. An edge through a pixel centre of the device model then lies just before
// the GL centre, so left and top edges take their pixels and right and bottom edges do not, as
// in the device model, whatever rule the GL rasteriser uses for edges through centres.
void GLDevice::HalfPixel(float* x, float* y) const {
    const float shift = 1.0f - 2.0f / 256.0f;  // twice (0.5 - 1/256) pixel
    *x = shift / static_cast<float>(viewport_.width);
    *y = -shift / static_cast<float>(viewport_.height);
}

void GLDevice::UploadFixedFunction(bool pretransformed, bool hasDiffuse) {
    const GLFixedFunctionProgram& p = ff_;
    glUniformMatrix4fv(p.world, 1, GL_FALSE, world_.m);
    glUniformMatrix4fv(p.view, 1, GL_FALSE, view_.m);
    glUniformMatrix4fv(p.projection, 1, GL_FALSE, projection_.m);
    glUniform1i(p.pretransformed, pretransformed);
    glUniform4f(p.viewport, static_cast<float>(viewport_.x), static_cast<float>(viewport_.y),
                static_cast<float>(viewport_.width), static_cast<float>(viewport_.height));
    float hx, hy;
    HalfPixel(&hx, &hy);
    glUniform2f(p.halfPixel, hx, hy);
    bool lighting = renderStates_[GFX_RS_LIGHTING] != 0 && !pretransformed;
    glUniform1i(p.lighting, lighting);
    glUniform1i(p.hasDiffuse, hasDiffuse);
    glUniform1i(p.normalize, renderStates_[GFX_RS_NORMALIZENORMALS] != 0);
    uint32_t ambient = renderStates_[GFX_RS_AMBIENT];
    glUniform4f(p.ambient, UnitByte(ambient, 16), UnitByte(ambient, 8), UnitByte(ambient, 0),
                UnitByte(ambient, 24));
    if (lighting) {
        glUniform4fv(p.matDiffuse, 1, &material_.diffuse.r);
        glUniform4fv(p.matAmbient, 1, &material_.ambient.r);
        glUniform4fv(p.matEmissive, 1, &material_.emissive.r);
        GLint types[8] = {};
        float diffuse[32] = {}, ambientL[32] = {}, position[24] = {}, direction[24] = {},
              attenuation[32] = {};
        int count = 0;
        for (int i = 0; i < 8; ++i) {
            if (!lightEnabled_[i]) continue;
            const GfxLight& l = lights_[i];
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
    glUniform1i(p.perspectiveFog, projection_.m[11] != 0.0f);
    bool hasTexture = textures_[0] && textures_[0]->name;
    glUniform1i(p.hasTexture, hasTexture);
    glUniform1i(p.texture0, 0);
    auto op = [](uint32_t v, uint32_t fallback) {
        return (v >= GFX_TOP_DISABLE && v <= GFX_TOP_MODULATE) ? static_cast<GLint>(v)
                                                               : static_cast<GLint>(fallback);
    };
    auto arg = [](uint32_t v, uint32_t fallback) {
        return v <= GFX_TA_TEXTURE ? static_cast<GLint>(v) : static_cast<GLint>(fallback);
    };
    glUniform1i(p.colourOp, op(stageStates_[GFX_TSS_COLOROP], GFX_TOP_MODULATE));
    glUniform1i(p.colourArg1, arg(stageStates_[GFX_TSS_COLORARG1], GFX_TA_TEXTURE));
    glUniform1i(p.colourArg2, arg(stageStates_[GFX_TSS_COLORARG2], GFX_TA_CURRENT));
    glUniform1i(p.alphaOp, op(stageStates_[GFX_TSS_ALPHAOP], GFX_TOP_SELECTARG1));
    glUniform1i(p.alphaArg1, arg(stageStates_[GFX_TSS_ALPHAARG1], GFX_TA_TEXTURE));
    glUniform1i(p.alphaArg2, arg(stageStates_[GFX_TSS_ALPHAARG2], GFX_TA_CURRENT));
    glUniform1i(p.flatShading, renderStates_[GFX_RS_SHADEMODE] == GFX_SHADE_FLAT);
    glUniform1i(p.alphaTest, renderStates_[GFX_RS_ALPHATESTENABLE] != 0);
    uint32_t func = renderStates_[GFX_RS_ALPHAFUNC];
    glUniform1i(p.alphaFunc, (func >= GFX_CMP_NEVER && func <= GFX_CMP_ALWAYS) ? static_cast<GLint>(func)
                                                                               : static_cast<GLint>(GFX_CMP_ALWAYS));
    glUniform1f(p.alphaRef, static_cast<float>(renderStates_[GFX_RS_ALPHAREF] & 0xFFu));
    GLint fogMode = 0;
    if (renderStates_[GFX_RS_FOGENABLE]) {
        uint32_t table = renderStates_[GFX_RS_FOGTABLEMODE];
        uint32_t vertex = renderStates_[GFX_RS_FOGVERTEXMODE];
        uint32_t mode = (table >= GFX_FOG_EXP && table <= GFX_FOG_LINEAR) ? table : vertex;
        if (mode >= GFX_FOG_EXP && mode <= GFX_FOG_LINEAR) fogMode = static_cast<GLint>(mode);
    }
    glUniform1i(p.fogMode, fogMode);
    uint32_t fog = renderStates_[GFX_RS_FOGCOLOR];
    glUniform4f(p.fogColour, UnitByte(fog, 16), UnitByte(fog, 8), UnitByte(fog, 0), 1.0f);
    glUniform1f(p.fogStart, FloatOf(renderStates_[GFX_RS_FOGSTART]));
    glUniform1f(p.fogEnd, FloatOf(renderStates_[GFX_RS_FOGEND]));
}

#include "Files/Graphics_API/DeviceCore.h"

#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Value.h"

// ---- Formats -------------------------------------------------------------------------------------

GfxFormatLayout Gfx_FormatLayout(uint32_t format) {
    switch (format) {
        case GFX_FMT_D24S8:
            return {4, 0, true, true};
        case GFX_FMT_D32:
            return {4, 0, true, false};
        case GFX_FMT_D16:
            return {2, 0, true, false};
        case GFX_FMT_DXT1:
            return {0, 8, false, false};
        case GFX_FMT_DXT2:
        case GFX_FMT_DXT3:
        case GFX_FMT_DXT4:
        case GFX_FMT_DXT5:
            return {0, 16, false, false};
        default: {
            int32_t bpp = Gfx_FormatBytesPerPixel(format);
            return {bpp > 0 ? bpp : 4, 0, false, false};
        }
    }
}

int32_t Gfx_RowPitch(const GfxFormatLayout& f, int32_t width) {
    if (f.blockBytes) return ((width + 3) / 4) * f.blockBytes;
    return width * f.bytesPerPixel;
}

int64_t Gfx_LevelBytes(const GfxFormatLayout& f, int32_t width, int32_t height) {
    int64_t rows = f.blockBytes ? (height + 3) / 4 : height;
    return rows * Gfx_RowPitch(f, width);
}

// ---- Objects -------------------------------------------------------------------------------------

void CoreResource::Track(DeviceCore* d, bool isDefaultPool) {
    device = d;
    defaultPool = isDefaultPool;
    d->live_.insert(this);
}

void CoreResource::Untrack() {
    if (device) device->live_.erase(this);
    device = nullptr;
}

GfxBackendImage* CoreSurface::Image() const {
    if (owner) return owner->image;
    return ownImage;
}

void CoreSurface::FreeBackend() {
    if (ownImage && device) device->Backend()->FreeImage(ownImage);
    ownImage = nullptr;
}

CoreSurface::~CoreSurface() {
    FreeBackend();
    Untrack();
}

void CoreTexture::FreeBackend() {
    if (image && device) device->Backend()->FreeImage(image);
    image = nullptr;
}

CoreTexture::~CoreTexture() {
    for (CoreSurface* s : levelSurfaces) {
        s->owner = nullptr;
        s->Release();
    }
    FreeBackend();
    Untrack();
}

void CoreShader::FreeBackend() {
    if (program && device) device->Backend()->FreeShader(program);
    program = nullptr;
}

CoreShader::~CoreShader() {
    FreeBackend();
    Untrack();
}

namespace {

// Replaces a held reference.
template <typename T>
void Hold(T** slot, T* object) {
    if (object) object->AddRef();
    if (*slot) (*slot)->Release();
    *slot = object;
}

bool RectInside(const GfxRect& r, int32_t width, int32_t height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

CoreSurface* AsSurface(GfxSurface* s) {
    return static_cast<CoreSurface*>(s);
}
CoreTexture* AsTexture(GfxTexture* t) {
    return static_cast<CoreTexture*>(t);
}
CoreVertexBuffer* AsBuffer(GfxVertexBuffer* b) {
    return static_cast<CoreVertexBuffer*>(b);
}

// Whether a surface's storage still belongs to a live device (levels go by their texture).
bool Alive(const CoreSurface* s) {
    return s->owner ? s->owner->device != nullptr : s->device != nullptr;
}

size_t ByteOffset(const GfxFormatLayout& f, int32_t pitch, int32_t x, int32_t y) {
    if (f.blockBytes) return static_cast<size_t>(y / 4) * pitch + static_cast<size_t>(x / 4) * f.blockBytes;
    return static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * f.bytesPerPixel;
}

}  // namespace

// ---- The device ----------------------------------------------------------------------------------

DeviceCore::DeviceCore(GfxBackend* backend) : backend_(backend) {}

DeviceCore::~DeviceCore() {
    // Objects the runtime still holds outlive the device: they forget it.
    for (CoreResource* r : std::set<CoreResource*>(live_))
        r->device = nullptr;
    live_.clear();
}

void DeviceCore::Shutdown() {
    ReleaseDevice();
    for (CoreResource* r : std::set<CoreResource*>(live_)) {
        r->FreeBackend();
        r->device = nullptr;
    }
    live_.clear();
}

int32_t DeviceCore::LiveDefaultPoolCount() const {
    int32_t n = 0;
    for (CoreResource* r : live_)
        if (r->defaultPool && r != static_cast<CoreResource*>(backBuffer_) &&
            r != static_cast<CoreResource*>(autoDepth_))
            ++n;
    return n;
}

uint32_t DeviceCore::SamplerStateValue(int32_t sampler, uint32_t state) const {
    if (sampler < 0 || sampler >= GFX_MAX_SAMPLERS || state >= GFX_SAMPLER_STATE_COUNT) return 0;
    return state_.sampler[sampler][state];
}

uint32_t DeviceCore::TextureStageStateValue(int32_t stage, uint32_t state) const {
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES || state >= GFX_STAGE_STATE_COUNT) return 0;
    return state_.stage[stage][state];
}

const Matrix4& DeviceCore::Transform(uint32_t kind) const {
    if (kind == GFX_TS_VIEW) return state_.view;
    if (kind == GFX_TS_PROJECTION) return state_.projection;
    return state_.world;
}

// ---- Interface object ----------------------------------------------------------------------------

bool DeviceCore::Open(bool) {
    opened_ = backend_->Open(&adapter);
    return opened_;
}

int32_t DeviceCore::GetAdapterCount() {
    return 1;
}

bool DeviceCore::GetAdapterInfo(int32_t index, GfxAdapterInfo* out) {
    if (index != 0 || !out) return false;
    *out = adapter.info;
    return true;
}

int32_t DeviceCore::GetAdapterModeCount(int32_t index) {
    return index == 0 ? static_cast<int32_t>(adapter.modes.size()) : 0;
}

bool DeviceCore::GetAdapterMode(int32_t index, int32_t mode, GfxDisplayMode* out) {
    if (index != 0 || !out || mode < 0 || mode >= static_cast<int32_t>(adapter.modes.size())) return false;
    *out = adapter.modes[mode];
    return true;
}

bool DeviceCore::GetAdapterDisplayMode(int32_t index, GfxDisplayMode* out) {
    if (index != 0 || !out) return false;
    *out = adapter.desktop;
    return true;
}

bool DeviceCore::CheckDeviceMultiSampleType(int32_t index, uint32_t, bool, int32_t samples) {
    return index == 0 && samples >= 0 && samples < 32 && ((adapter.sampleCounts >> samples) & 1u);
}

// ---- Device lifetime -----------------------------------------------------------------------------

bool DeviceCore::MakeBackBuffer() {
    GfxSurface* colour = nullptr;
    if (Gfx_Failed(CreateRenderTarget(params_.backBufferWidth, params_.backBufferHeight, GFX_FMT_A8R8G8B8,
                                      params_.multiSampleType, false, &colour)))
        return false;
    backBuffer_ = AsSurface(colour);
    if (params_.autoDepthStencil) {
        GfxSurface* depth = nullptr;
        uint32_t format = params_.depthStencilFormat ? params_.depthStencilFormat : GFX_FMT_D24S8;
        if (Gfx_Failed(CreateDepthStencilSurface(params_.backBufferWidth, params_.backBufferHeight, format,
                                                 params_.multiSampleType, true, &depth)))
            return false;
        autoDepth_ = AsSurface(depth);
    }
    Hold(&targets_[0], backBuffer_);
    for (int i = 1; i < GFX_MAX_TARGETS; ++i)
        Hold<CoreSurface>(&targets_[i], nullptr);
    Hold(&depthStencil_, autoDepth_);
    state_.viewport = {0, 0, params_.backBufferWidth, params_.backBufferHeight, 0.0f, 1.0f};
    BindTargets();
    return true;
}

// Lets go of everything the device holds for drawing, back buffer included.
void DeviceCore::DropDeviceState() {
    for (auto& t : targets_)
        Hold<CoreSurface>(&t, nullptr);
    Hold<CoreSurface>(&depthStencil_, nullptr);
    Hold<CoreSurface>(&backBuffer_, nullptr);
    Hold<CoreSurface>(&autoDepth_, nullptr);
    for (auto& t : state_.textures)
        Hold<CoreTexture>(&t, nullptr);
    Hold<CoreVertexBuffer>(&stream_, nullptr);
    Hold<CoreDeclaration>(&declaration_, nullptr);
    Hold<CoreShader>(&state_.shader, nullptr);
    sceneDepth_ = 0;
}

void DeviceCore::SetDefaultStates() {
    uint32_t* r = state_.render;
    std::fill(r, r + GFX_RENDER_STATE_COUNT, 0u);
    r[GFX_RS_ZENABLE] = params_.autoDepthStencil ? 1 : 0;
    r[GFX_RS_FILLMODE] = GFX_FILL_SOLID;
    r[GFX_RS_SHADEMODE] = GFX_SHADE_GOURAUD;
    r[GFX_RS_ZWRITEENABLE] = 1;
    r[GFX_RS_SRCBLEND] = GFX_BLEND_ONE;
    r[GFX_RS_DESTBLEND] = GFX_BLEND_ZERO;
    r[GFX_RS_CULLMODE] = GFX_CULL_CCW;
    r[GFX_RS_ZFUNC] = GFX_CMP_LESSEQUAL;
    r[GFX_RS_ALPHAFUNC] = GFX_CMP_ALWAYS;
    r[GFX_RS_FOGEND] = 0x3F800000u;  // 1.0
    r[GFX_RS_STENCILFAIL] = r[GFX_RS_STENCILZFAIL] = r[GFX_RS_STENCILPASS] = GFX_STENCILOP_KEEP;
    r[GFX_RS_STENCILFUNC] = GFX_CMP_ALWAYS;
    r[GFX_RS_STENCILMASK] = r[GFX_RS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    r[GFX_RS_LIGHTING] = 1;
    r[GFX_RS_COLORWRITEENABLE] = 0xF;
    r[GFX_RS_SRCBLENDALPHA] = GFX_BLEND_ONE;
    r[GFX_RS_DESTBLENDALPHA] = GFX_BLEND_ZERO;
    for (auto& s : state_.sampler) {
        std::fill(s, s + GFX_SAMPLER_STATE_COUNT, 0u);
        s[GFX_SAMP_ADDRESSU] = s[GFX_SAMP_ADDRESSV] = GFX_TADDRESS_WRAP;
        s[GFX_SAMP_MAGFILTER] = s[GFX_SAMP_MINFILTER] = GFX_TEXF_POINT;
        s[GFX_SAMP_MIPFILTER] = GFX_TEXF_NONE;
    }
    for (int i = 0; i < GFX_MAX_TEXTURE_STAGES; ++i) {
        uint32_t* s = state_.stage[i];
        std::fill(s, s + GFX_STAGE_STATE_COUNT, 0u);
        s[GFX_TSS_COLOROP] = i == 0 ? GFX_TOP_MODULATE : GFX_TOP_DISABLE;
        s[GFX_TSS_COLORARG1] = GFX_TA_TEXTURE;
        s[GFX_TSS_COLORARG2] = GFX_TA_CURRENT;
        s[GFX_TSS_ALPHAOP] = i == 0 ? GFX_TOP_SELECTARG1 : GFX_TOP_DISABLE;
        s[GFX_TSS_ALPHAARG1] = GFX_TA_TEXTURE;
        s[GFX_TSS_ALPHAARG2] = GFX_TA_CURRENT;
    }
    state_.world = state_.view = state_.projection = MATRIX4_IDENTITY;
    state_.material = {};
    for (int i = 0; i < GFX_MAX_LIGHTS; ++i) {
        state_.lights[i] = {};
        state_.lightEnabled[i] = false;
    }
    fvf_ = 0;
}

GfxResult DeviceCore::CreateDevice(int32_t index, uint32_t, GfxPresentParams* p) {
    if (!p || index != 0 || created_) return GFX_E_INVALIDCALL;
    if (!opened_ && !Open(false)) return GFX_E_NOTAVAILABLE;
    if (!CheckDeviceMultiSampleType(0, p->backBufferFormat, p->windowed, p->multiSampleType))
        return GFX_E_NOTAVAILABLE;
    GfxResult r = backend_->Start(p);
    if (Gfx_Failed(r)) return r;
    params_ = *p;
    created_ = true;
    if (!MakeBackBuffer()) {
        ReleaseDevice();
        return GFX_E_OUTOFVIDEOMEMORY;
    }
    SetDefaultStates();
    cooperativeLevel = GFX_OK;
    return GFX_OK;
}

void DeviceCore::ReleaseDevice() {
    if (!created_) return;
    DropDeviceState();
    // What the runtime still holds loses its backend storage.
    for (CoreResource* r : std::set<CoreResource*>(live_)) {
        r->FreeBackend();
        r->Untrack();
    }
    backend_->Stop();
    created_ = false;
}

GfxResult DeviceCore::GetCaps(GfxCaps* out) {
    if (!created_ || !out) return GFX_E_INVALIDCALL;
    *out = caps;
    return GFX_OK;
}

GfxResult DeviceCore::Reset(GfxPresentParams* p) {
    if (!created_ || !p) return GFX_E_INVALIDCALL;
    if (!CheckDeviceMultiSampleType(0, p->backBufferFormat, p->windowed, p->multiSampleType))
        return GFX_E_NOTAVAILABLE;
    // Default-pool resources must be gone before a reset.
    if (LiveDefaultPoolCount() > 0) return GFX_E_INVALIDCALL;
    DropDeviceState();
    GfxResult r = backend_->Start(p);
    if (Gfx_Failed(r)) return r;
    params_ = *p;
    if (!MakeBackBuffer()) return GFX_E_OUTOFVIDEOMEMORY;
    SetDefaultStates();
    cooperativeLevel = GFX_OK;
    return GFX_OK;
}

GfxResult DeviceCore::GetDisplayMode(GfxDisplayMode* out) {
    if (!created_ || !out) return GFX_E_INVALIDCALL;
    *out = adapter.desktop;
    out->bitsPerPixel = 32;
    out->format = GFX_FMT_X8R8G8B8;
    return GFX_OK;
}

bool DeviceCore::GetRasterStatus(bool* inVBlank) {
    if (inVBlank) *inVBlank = adapter.knowsVBlank;
    return created_ && adapter.knowsVBlank;
}

// ---- Frame -----------------------------------------------------------------------------------------

GfxResult DeviceCore::BeginScene() {
    if (!created_ || sceneDepth_ != 0) return GFX_E_INVALIDCALL;
    sceneDepth_ = 1;
    return GFX_OK;
}

GfxResult DeviceCore::EndScene() {
    if (!created_ || sceneDepth_ != 1) return GFX_E_INVALIDCALL;
    sceneDepth_ = 0;
    return GFX_OK;
}

GfxResult DeviceCore::Present() {
    if (!created_) return GFX_E_INVALIDCALL;
    return backend_->Present(backBuffer_ ? backBuffer_->Image() : nullptr);
}

GfxResult DeviceCore::Clear(uint32_t flags, uint32_t colour, float z, uint32_t stencil) {
    if (!created_) return GFX_E_INVALIDCALL;
    if (!depthStencil_) flags &= ~(GFX_CLEAR_ZBUFFER | GFX_CLEAR_STENCIL);
    if (depthStencil_ && !depthStencil_->layout.stencil) flags &= ~GFX_CLEAR_STENCIL;
    const GfxViewport& v = state_.viewport;
    return backend_->Clear(flags, colour, z, stencil, {v.x, v.y, v.x + v.width, v.y + v.height});
}

// ---- State -----------------------------------------------------------------------------------------

GfxResult DeviceCore::SetRenderState(uint32_t state, uint32_t value) {
    if (state >= GFX_RENDER_STATE_COUNT) return GFX_E_INVALIDCALL;
    state_.render[state] = value;
    return GFX_OK;
}

GfxResult DeviceCore::SetSamplerState(int32_t sampler, uint32_t state, uint32_t value) {
    if (sampler < 0 || sampler >= GFX_MAX_SAMPLERS || state >= GFX_SAMPLER_STATE_COUNT)
        return GFX_E_INVALIDCALL;
    state_.sampler[sampler][state] = value;
    return GFX_OK;
}

GfxResult DeviceCore::SetTextureStageState(int32_t stage, uint32_t state, uint32_t value) {
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES || state >= GFX_STAGE_STATE_COUNT)
        return GFX_E_INVALIDCALL;
    state_.stage[stage][state] = value;
    return GFX_OK;
}

GfxResult DeviceCore::SetTransform(uint32_t kind, const Matrix4& matrix) {
    switch (kind) {
        case GFX_TS_WORLD:
            state_.world = matrix;
            return GFX_OK;
        case GFX_TS_VIEW:
            state_.view = matrix;
            return GFX_OK;
        case GFX_TS_PROJECTION:
            state_.projection = matrix;
            return GFX_OK;
        default:
            return GFX_E_INVALIDCALL;
    }
}

GfxResult DeviceCore::SetViewport(const GfxViewport& v) {
    if (v.width <= 0 || v.height <= 0) return GFX_E_INVALIDCALL;
    state_.viewport = v;
    return GFX_OK;
}

GfxResult DeviceCore::GetViewport(GfxViewport* out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = state_.viewport;
    return GFX_OK;
}

GfxResult DeviceCore::SetMaterial(const GfxMaterial& m) {
    state_.material = m;
    return GFX_OK;
}

GfxResult DeviceCore::SetLight(int32_t index, const GfxLight& light) {
    if (index < 0 || index >= GFX_MAX_LIGHTS) return GFX_E_INVALIDCALL;
    state_.lights[index] = light;
    return GFX_OK;
}

GfxResult DeviceCore::LightEnable(int32_t index, bool enable) {
    if (index < 0 || index >= GFX_MAX_LIGHTS) return GFX_E_INVALIDCALL;
    state_.lightEnabled[index] = enable;
    return GFX_OK;
}

// ---- Vertices and drawing ------------------------------------------------------------------------

GfxResult DeviceCore::CreateVertexBuffer(int32_t bytes, uint32_t usage, GfxPool pool, GfxVertexBuffer** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!created_ || bytes <= 0) return GFX_E_INVALIDCALL;
    auto* b = new CoreVertexBuffer;
    b->sizeBytes = bytes;
    b->usage = usage;
    b->pool = pool;
    b->bytes.assign(static_cast<size_t>(bytes), 0);
    b->Track(this, pool == GFX_POOL_DEFAULT);
    *out = b;
    return GFX_OK;
}

GfxResult DeviceCore::LockVertexBuffer(GfxVertexBuffer* buffer, int32_t offset, int32_t bytes, uint32_t flags,
                                       void** out) {
    CoreVertexBuffer* b = AsBuffer(buffer);
    if (!b || !out || offset < 0 || bytes < 0 || offset > b->sizeBytes) return GFX_E_INVALIDCALL;
    if (bytes == 0) bytes = b->sizeBytes - offset;
    if (static_cast<int64_t>(offset) + bytes > b->sizeBytes) return GFX_E_INVALIDCALL;
    ++b->lockCount;
    b->lastLockOffset = offset;
    b->lastLockFlags = flags;
    *out = b->bytes.data() + offset;
    return GFX_OK;
}

GfxResult DeviceCore::UnlockVertexBuffer(GfxVertexBuffer* buffer) {
    CoreVertexBuffer* b = AsBuffer(buffer);
    if (!b || b->lockCount == 0) return GFX_E_INVALIDCALL;
    --b->lockCount;
    return GFX_OK;
}

GfxResult DeviceCore::CreateVertexDeclaration(const GfxVertexElement* elements, GfxVertexDeclaration** out) {
    if (!out || !elements) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!created_) return GFX_E_FAIL;
    auto* d = new CoreDeclaration;
    for (int32_t i = 0; i < 64 && elements[i].stream != 0xFF; ++i) {
        if (elements[i].type > GFX_DECLTYPE_UBYTE4) {
            d->Release();
            return GFX_E_INVALIDCALL;
        }
        d->elements[d->elementCount++] = elements[i];
    }
    d->Track(this, false);
    *out = d;
    return GFX_OK;
}

GfxResult DeviceCore::SetFVF(uint32_t fvf) {
    fvf_ = fvf;
    if (fvf) Hold<CoreDeclaration>(&declaration_, nullptr);
    return GFX_OK;
}

GfxResult DeviceCore::SetVertexDeclaration(GfxVertexDeclaration* declaration) {
    Hold(&declaration_, static_cast<CoreDeclaration*>(declaration));
    if (declaration) fvf_ = 0;
    return GFX_OK;
}

GfxResult DeviceCore::SetStreamSource(int32_t stream, GfxVertexBuffer* buffer, int32_t offsetBytes,
                                      int32_t stride) {
    if (stream != 0 || offsetBytes < 0 || stride < 0) return GFX_E_INVALIDCALL;
    Hold(&stream_, AsBuffer(buffer));
    streamOffset_ = offsetBytes;
    streamStride_ = stride;
    return GFX_OK;
}

GfxResult DeviceCore::Draw(int32_t kind, int32_t primitives, const uint8_t* vertices, int64_t available,
                           const CoreVertexBuffer* buffer, int32_t streamOffset, int32_t startVertex,
                           int32_t stride) {
    int32_t n = Gfx_VertexCount(kind, primitives);
    if (n == 0) return GFX_E_INVALIDCALL;
    if (static_cast<int64_t>(n) * stride > available) {
        ++refusedDraws;
        return GFX_E_INVALIDCALL;
    }
    if (!fvf_ && !declaration_) return GFX_E_INVALIDCALL;
    GfxDraw d;
    d.state = &state_;
    d.kind = kind;
    d.primitiveCount = primitives;
    d.vertexCount = n;
    d.fvf = declaration_ ? 0 : fvf_;
    d.declaration = declaration_;
    d.stride = stride;
    d.vertices = vertices;
    d.buffer = buffer;
    d.streamOffset = streamOffset;
    d.startVertex = startVertex;
    d.sourceLocked = buffer && buffer->lockCount > 0;
    return backend_->Draw(d);
}

GfxResult DeviceCore::DrawPrimitive(int32_t kind, int32_t startVertex, int32_t primitiveCount) {
    if (!created_ || !stream_ || startVertex < 0 || streamStride_ <= 0) return GFX_E_INVALIDCALL;
    int64_t start = static_cast<int64_t>(streamOffset_) + static_cast<int64_t>(startVertex) * streamStride_;
    int64_t available = start <= stream_->sizeBytes ? stream_->sizeBytes - start : -1;
    return Draw(kind, primitiveCount, available >= 0 ? stream_->bytes.data() + start : nullptr, available,
                stream_, streamOffset_, startVertex, streamStride_);
}

GfxResult DeviceCore::DrawPrimitiveUP(int32_t kind, int32_t primitiveCount, const void* vertices,
                                      int32_t stride) {
    if (!created_ || !vertices || stride <= 0) return GFX_E_INVALIDCALL;
    // A user-pointer draw has no stream: the stream source is unset afterwards.
    Hold<CoreVertexBuffer>(&stream_, nullptr);
    int64_t n = Gfx_VertexCount(kind, primitiveCount);
    return Draw(kind, primitiveCount, static_cast<const uint8_t*>(vertices), n * stride, nullptr, 0, 0,
                stride);
}

// ---- Textures and surfaces -----------------------------------------------------------------------

GfxResult DeviceCore::CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage,
                                    uint32_t format, GfxPool pool, GfxTexture** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    GfxFormatLayout layout = Gfx_FormatLayout(format);
    if (!created_ || width <= 0 || height <= 0 || levels < 0 || width > caps.maxTextureWidth ||
        height > caps.maxTextureHeight)
        return GFX_E_INVALIDCALL;
    bool target = (usage & GFX_USAGE_RENDERTARGET) != 0;
    if (target && (pool != GFX_POOL_DEFAULT || layout.blockBytes || layout.depth)) return GFX_E_INVALIDCALL;
    int32_t full = 1;
    for (int32_t m = std::max(width, height); m > 1; m >>= 1)
        ++full;
    levels = target ? 1 : (levels == 0 ? full : std::min(levels, full));
    GfxBackendImage* image = nullptr;
    bool systemMemory = pool == GFX_POOL_SYSTEMMEM || pool == GFX_POOL_SCRATCH;
    if (!systemMemory) {
        GfxResult r =
            backend_->CreateImage({GfxImageDesc::TEXTURE, width, height, levels, format, 0}, &image);
        if (Gfx_Failed(r)) return r;
    }
    auto* t = new CoreTexture;
    t->width = width;
    t->height = height;
    t->levels = levels;
    t->usage = usage;
    t->format = format;
    t->pool = pool;
    t->layout = layout;
    t->image = image;
    t->Track(this, pool == GFX_POOL_DEFAULT);
    bool lockable = pool != GFX_POOL_DEFAULT || (usage & GFX_USAGE_DYNAMIC);
    for (int32_t i = 0; i < levels; ++i) {
        auto* s = new CoreSurface;
        s->owner = t;
        s->level = i;
        s->layout = layout;
        s->width = std::max(1, width >> i);
        s->height = std::max(1, height >> i);
        s->format = format;
        s->usage = usage;
        s->pool = pool;
        s->lockable = lockable;
        if (lockable) {
            s->memoryIsContents = true;
            s->memory.assign(static_cast<size_t>(Gfx_LevelBytes(layout, s->width, s->height)), 0);
            if (image && !layout.depth)
                backend_->WritePixels(image, i, format, {0, 0, s->width, s->height}, s->memory.data(),
                                      Gfx_RowPitch(layout, s->width));
        }
        t->levelSurfaces.push_back(s);
    }
    *out = t;
    return GFX_OK;
}

GfxResult DeviceCore::CreateRenderTarget(int32_t width, int32_t height, uint32_t format, int32_t samples,
                                         bool lockable, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    GfxFormatLayout layout = Gfx_FormatLayout(format);
    if (!created_ || width <= 0 || height <= 0 || layout.depth || layout.blockBytes) return GFX_E_INVALIDCALL;
    if (!CheckDeviceMultiSampleType(0, format, true, samples)) return GFX_E_NOTAVAILABLE;
    GfxBackendImage* image = nullptr;
    GfxResult r = backend_->CreateImage({GfxImageDesc::TARGET, width, height, 1, format, samples}, &image);
    if (Gfx_Failed(r)) return r;
    auto* s = new CoreSurface;
    s->width = width;
    s->height = height;
    s->format = format;
    s->usage = GFX_USAGE_RENDERTARGET;
    s->pool = GFX_POOL_DEFAULT;
    s->multiSampleType = samples;
    s->lockable = lockable && samples == 0;
    s->layout = layout;
    s->ownImage = image;
    s->Track(this, true);
    *out = s;
    return GFX_OK;
}

GfxResult DeviceCore::CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format,
                                                int32_t samples, bool, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    GfxFormatLayout layout = Gfx_FormatLayout(format);
    if (!created_ || width <= 0 || height <= 0 || !layout.depth) return GFX_E_INVALIDCALL;
    if (!CheckDeviceMultiSampleType(0, format, true, samples)) return GFX_E_NOTAVAILABLE;
    GfxBackendImage* image = nullptr;
    GfxResult r = backend_->CreateImage({GfxImageDesc::DEPTH, width, height, 1, format, samples}, &image);
    if (Gfx_Failed(r)) return r;
    auto* s = new CoreSurface;
    s->width = width;
    s->height = height;
    s->format = format;
    s->usage = GFX_USAGE_DEPTHSTENCIL;
    s->pool = GFX_POOL_DEFAULT;
    s->multiSampleType = samples;
    s->layout = layout;
    s->ownImage = image;
    s->Track(this, true);
    *out = s;
    return GFX_OK;
}

GfxResult DeviceCore::GetSurfaceLevel(GfxTexture* texture, int32_t level, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    CoreTexture* t = AsTexture(texture);
    if (!t || level < 0 || level >= static_cast<int32_t>(t->levelSurfaces.size())) return GFX_E_INVALIDCALL;
    t->levelSurfaces[level]->AddRef();
    *out = t->levelSurfaces[level];
    return GFX_OK;
}

GfxResult DeviceCore::GetBackBuffer(GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = backBuffer_;
    if (!backBuffer_) return GFX_E_INVALIDCALL;
    backBuffer_->AddRef();
    return GFX_OK;
}

GfxResult DeviceCore::LockRect(GfxTexture* texture, int32_t level, const GfxRect* rect, uint32_t flags,
                               GfxLockedRect* out) {
    CoreTexture* t = AsTexture(texture);
    if (!t || level < 0 || level >= static_cast<int32_t>(t->levelSurfaces.size())) return GFX_E_INVALIDCALL;
    return LockSurface(t->levelSurfaces[level], rect, flags, out);
}

GfxResult DeviceCore::UnlockRect(GfxTexture* texture, int32_t level) {
    CoreTexture* t = AsTexture(texture);
    if (!t || level < 0 || level >= static_cast<int32_t>(t->levelSurfaces.size())) return GFX_E_INVALIDCALL;
    return UnlockSurface(t->levelSurfaces[level]);
}

GfxResult DeviceCore::LockSurface(GfxSurface* surface, const GfxRect* rect, uint32_t flags,
                                  GfxLockedRect* out) {
    CoreSurface* s = AsSurface(surface);
    if (!s || !out || !s->lockable || s->lockCount > 0) return GFX_E_INVALIDCALL;
    GfxRect r = rect ? *rect : GfxRect{0, 0, s->width, s->height};
    if (!RectInside(r, s->width, s->height)) return GFX_E_INVALIDCALL;
    if (s->layout.blockBytes && ((r.left | r.top) & 3)) return GFX_E_INVALIDCALL;
    int32_t pitch = Gfx_RowPitch(s->layout, s->width);
    if (!s->memoryIsContents) {
        // A lockable render target: its pixels come back from the backend now.
        GfxBackendImage* image = s->Image();
        s->memory.resize(static_cast<size_t>(Gfx_LevelBytes(s->layout, s->width, s->height)));
        if (!image || !Alive(s) ||
            !backend_->ReadPixels(image, s->level, r,
                                  s->memory.data() + ByteOffset(s->layout, pitch, r.left, r.top), pitch))
            return GFX_E_INVALIDCALL;
    }
    s->lockCount = 1;
    s->lockRect = r;
    s->lockFlags = flags;
    out->pitch = pitch;
    out->bits = s->memory.data() + ByteOffset(s->layout, pitch, r.left, r.top);
    return GFX_OK;
}

GfxResult DeviceCore::UnlockSurface(GfxSurface* surface) {
    CoreSurface* s = AsSurface(surface);
    if (!s || s->lockCount == 0) return GFX_E_INVALIDCALL;
    s->lockCount = 0;
    if (s->lockFlags & GFX_LOCK_READONLY) return GFX_OK;
    GfxBackendImage* image = s->Image();
    if (!image || !Alive(s) || s->layout.depth) return s->memoryIsContents ? GFX_OK : GFX_E_INVALIDCALL;
    int32_t pitch = Gfx_RowPitch(s->layout, s->width);
    const GfxRect& r = s->lockRect;
    bool ok = backend_->WritePixels(image, s->level, s->format, r,
                                    s->memory.data() + ByteOffset(s->layout, pitch, r.left, r.top), pitch);
    return ok || s->memoryIsContents ? GFX_OK : GFX_E_INVALIDCALL;
}

GfxResult DeviceCore::AddDirtyRect(GfxTexture* texture, const GfxRect*) {
    return texture ? GFX_OK : GFX_E_INVALIDCALL;
}

GfxResult DeviceCore::UpdateTexture(GfxTexture* source, GfxTexture* destination) {
    CoreTexture* s = AsTexture(source);
    CoreTexture* d = AsTexture(destination);
    if (!s || !d || s->pool != GFX_POOL_SYSTEMMEM || d->pool != GFX_POOL_DEFAULT || s->width != d->width ||
        s->height != d->height || s->format != d->format || !d->image)
        return GFX_E_INVALIDCALL;
    size_t levels = std::min(s->levelSurfaces.size(), d->levelSurfaces.size());
    for (size_t i = 0; i < levels; ++i) {
        CoreSurface* from = s->levelSurfaces[i];
        CoreSurface* to = d->levelSurfaces[i];
        backend_->WritePixels(d->image, static_cast<int32_t>(i), d->format, {0, 0, from->width, from->height},
                              from->memory.data(), Gfx_RowPitch(from->layout, from->width));
        if (to->memoryIsContents && to->memory.size() == from->memory.size()) to->memory = from->memory;
    }
    return GFX_OK;
}

GfxResult DeviceCore::StretchRect(GfxSurface* source, const GfxRect* sourceRect, GfxSurface* destination,
                                  const GfxRect* destinationRect, uint32_t filter) {
    CoreSurface* s = AsSurface(source);
    CoreSurface* d = AsSurface(destination);
    if (!created_ || !s || !d || s->layout.depth != d->layout.depth) return GFX_E_INVALIDCALL;
    GfxRect sr = sourceRect ? *sourceRect : GfxRect{0, 0, s->width, s->height};
    GfxRect dr = destinationRect ? *destinationRect : GfxRect{0, 0, d->width, d->height};
    if (!RectInside(sr, s->width, s->height) || !RectInside(dr, d->width, d->height))
        return GFX_E_INVALIDCALL;
    bool sameSize = sr.right - sr.left == dr.right - dr.left && sr.bottom - sr.top == dr.bottom - dr.top;
    if ((s->multiSampleType > 0 || d->multiSampleType > 0) && !sameSize) return GFX_E_INVALIDCALL;
    GfxBackendImage* from = s->Image();
    GfxBackendImage* to = d->Image();
    if (!from || !to) return GFX_E_INVALIDCALL;
    if (!backend_->CopyRect(from, s->level, sr, to, d->level, dr, filter)) return GFX_E_INVALIDCALL;
    // A destination whose memory is its contents takes the copied pixels too.
    if (d->memoryIsContents && !d->layout.blockBytes && !d->layout.depth) {
        int32_t pitch = Gfx_RowPitch(d->layout, d->width);
        backend_->ReadPixels(to, d->level, dr,
                             d->memory.data() + ByteOffset(d->layout, pitch, dr.left, dr.top), pitch);
    }
    return GFX_OK;
}

GfxResult DeviceCore::SetTexture(int32_t stage, GfxTexture* texture) {
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES) return GFX_E_INVALIDCALL;
    CoreTexture* t = AsTexture(texture);
    if (t && t->pool == GFX_POOL_SYSTEMMEM) return GFX_E_INVALIDCALL;
    Hold(&state_.textures[stage], t);
    return GFX_OK;
}

uint32_t DeviceCore::SetPriority(GfxTexture* texture, uint32_t priority) {
    if (!texture) return 0;
    uint32_t old = texture->priority;
    texture->priority = priority;
    return old;
}

// ---- Render targets ------------------------------------------------------------------------------

void DeviceCore::BindTargets() {
    GfxBackendImage* colour[GFX_MAX_TARGETS];
    int32_t levels[GFX_MAX_TARGETS];
    for (int i = 0; i < GFX_MAX_TARGETS; ++i) {
        colour[i] = targets_[i] ? targets_[i]->Image() : nullptr;
        levels[i] = targets_[i] ? targets_[i]->level : 0;
    }
    backend_->BindTargets(colour, levels, depthStencil_ ? depthStencil_->Image() : nullptr);
}

GfxResult DeviceCore::GetRenderTarget(int32_t index, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (index < 0 || index >= GFX_MAX_TARGETS) return GFX_E_INVALIDCALL;
    if (!targets_[index]) return GFX_E_NOTAVAILABLE;
    targets_[index]->AddRef();
    *out = targets_[index];
    return GFX_OK;
}

GfxResult DeviceCore::SetRenderTarget(int32_t index, GfxSurface* surface) {
    if (!created_ || index < 0 || index >= std::min(caps.numSimultaneousRTs, GFX_MAX_TARGETS))
        return GFX_E_INVALIDCALL;
    CoreSurface* s = AsSurface(surface);
    if (index == 0 && !s) return GFX_E_INVALIDCALL;
    if (s && (!(s->usage & GFX_USAGE_RENDERTARGET) || s->layout.depth)) return GFX_E_INVALIDCALL;
    Hold(&targets_[index], s);
    if (index == 0) state_.viewport = {0, 0, s->width, s->height, 0.0f, 1.0f};
    BindTargets();
    return GFX_OK;
}

GfxResult DeviceCore::GetDepthStencilSurface(GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = depthStencil_;
    if (!depthStencil_) return GFX_E_NOTAVAILABLE;
    depthStencil_->AddRef();
    return GFX_OK;
}

GfxResult DeviceCore::SetDepthStencilSurface(GfxSurface* surface) {
    CoreSurface* s = AsSurface(surface);
    if (s && !s->layout.depth) return GFX_E_INVALIDCALL;
    Hold(&depthStencil_, s);
    if (created_) BindTargets();
    return GFX_OK;
}

// ---- Shaders -------------------------------------------------------------------------------------

GfxResult DeviceCore::CreateShader(const GfxShaderSource& source, GfxShader** out, int32_t* failedStage,
                                   char** messages) {
    if (out) *out = nullptr;
    if (messages) *messages = nullptr;
    if (!out || !created_ || !source.vertex || !source.pixel) return GFX_E_INVALIDCALL;
    auto* s = new CoreShader;
    int32_t stage = GFX_SHADER_PIXEL;
    std::string log;
    GfxResult r = backend_->CompileShader(source, &s->program, &s->constants, &s->names, &stage, &log);
    if (Gfx_Failed(r)) {
        s->Release();
        if (failedStage) *failedStage = stage;
        if (messages && !log.empty()) *messages = String_Duplicate(log.c_str());
        return r;
    }
    if (messages && !log.empty()) *messages = String_Duplicate(log.c_str());
    for (size_t i = 0; i < s->constants.size(); ++i)
        s->constants[i].name = s->names[i].c_str();
    s->vertexSource.assign(source.vertex, static_cast<size_t>(std::max(0, source.vertexLength)));
    s->pixelSource.assign(source.pixel, static_cast<size_t>(std::max(0, source.pixelLength)));
    s->Track(this, false);
    *out = s;
    return GFX_OK;
}

int32_t DeviceCore::GetShaderConstantCount(GfxShader* shader) {
    return shader ? static_cast<int32_t>(static_cast<CoreShader*>(shader)->constants.size()) : 0;
}

bool DeviceCore::GetShaderConstant(GfxShader* shader, int32_t index, GfxShaderConstant* out) {
    auto* s = static_cast<CoreShader*>(shader);
    if (!s || !out || index < 0 || index >= static_cast<int32_t>(s->constants.size())) return false;
    *out = s->constants[index];
    return true;
}

GfxResult DeviceCore::SetShader(GfxShader* shader) {
    Hold(&state_.shader, static_cast<CoreShader*>(shader));
    return GFX_OK;
}

GfxResult DeviceCore::ShaderConstants(GfxShaderStage stage, int32_t space, int32_t start, const void* values,
                                      int32_t count) {
    if (!values || count < 0 || start < 0) return GFX_E_INVALIDCALL;
    if (state_.shader && state_.shader->program && state_.shader->device)
        backend_->SetShaderConstants(state_.shader->program, stage, space, start, values, count);
    return GFX_OK;
}

GfxResult DeviceCore::SetShaderConstantF(GfxShaderStage stage, int32_t start, const float* values,
                                         int32_t count) {
    return ShaderConstants(stage, 0, start, values, count);
}

GfxResult DeviceCore::SetShaderConstantI(GfxShaderStage stage, int32_t start, const int32_t* values,
                                         int32_t count) {
    return ShaderConstants(stage, 1, start, values, count);
}

GfxResult DeviceCore::SetShaderConstantB(GfxShaderStage stage, int32_t start, const int32_t* values,
                                         int32_t count) {
    return ShaderConstants(stage, 2, start, values, count);
}

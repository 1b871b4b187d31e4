#include "Files/Graphics_API/RecordingDevice.h"

#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Value.h"

// Every object of the recording device knows its device while both live, so that it can leave
// the device's list of live objects when it ends.
struct RecordingLink {
    RecordingDevice* device = nullptr;
    bool defaultPool = false;
    bool tracked = false;
    void Attach(RecordingDevice* d, bool isDefaultPool) {
        device = d;
        defaultPool = isDefaultPool;
        tracked = true;
        d->live_.insert(this);
    }
    void Detach() {
        if (device && tracked) device->live_.erase(this);
        device = nullptr;
    }
};

namespace {
struct RecSurface : GfxSurface, RecordingLink {
    std::vector<uint8_t> bytes;
    int32_t bpp = 4;
    int32_t lockCount = 0;
    ~RecSurface() override { Detach(); }
};

struct RecTexture : GfxTexture, RecordingLink {
    std::vector<RecSurface*> surfaces;
    int32_t dirtyRects = 0;
    ~RecTexture() override {
        for (RecSurface* s : surfaces)
            s->Release();
        Detach();
    }
};

struct RecVertexBuffer : GfxVertexBuffer, RecordingLink {
    std::vector<uint8_t> bytes;
    int32_t lockCount = 0;
    ~RecVertexBuffer() override { Detach(); }
};

struct RecDeclaration : GfxVertexDeclaration, RecordingLink {
    ~RecDeclaration() override { Detach(); }
};

struct RecShader : GfxShader, RecordingLink {
    std::string vertexSource, pixelSource;
    std::vector<std::string> names;
    std::vector<GfxShaderConstant> constants;
    ~RecShader() override { Detach(); }
};

RecSurface* AsSurface(GfxSurface* s) {
    return static_cast<RecSurface*>(s);
}
RecTexture* AsTexture(GfxTexture* t) {
    return static_cast<RecTexture*>(t);
}
RecVertexBuffer* AsBuffer(GfxVertexBuffer* b) {
    return static_cast<RecVertexBuffer*>(b);
}

// Replaces a held reference.
template <typename T>
void Hold(T** slot, T* object) {
    if (object) object->AddRef();
    if (*slot) (*slot)->Release();
    *slot = object;
}

bool LockableTexture(const GfxTexture* t) {
    return t->pool != GFX_POOL_DEFAULT || (t->usage & GFX_USAGE_DYNAMIC);
}

GfxRect WholeRect(const GfxSurface* s) {
    return {0, 0, s->width, s->height};
}

bool RectInside(const GfxRect& r, const GfxSurface* s) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= s->width &&
           r.bottom <= s->height;
}

const Matrix4& IdentityMatrix() {
    static Matrix4 identity = [] {
        Matrix4 m;
        Matrix_Identity(&m);
        return m;
    }();
    return identity;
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

RecordingDevice::RecordingDevice() {
    caps = {};
    caps.rasterCaps = GFX_PRASTERCAPS_FOGTABLE | GFX_PRASTERCAPS_FOGVERTEX;
    caps.maxTextureWidth = 8192;
    caps.maxTextureHeight = 8192;
    caps.numSimultaneousRTs = 4;
    caps.maxActiveLights = 8;
    caps.vertexShaderVersion = 0xFFFE0300u;
    caps.pixelShaderVersion = 0xFFFF0300u;
    caps.numberOfAdaptersInGroup = 1;
    modes = {{640, 480, 60, 32, GFX_FMT_X8R8G8B8},
             {800, 600, 60, 32, GFX_FMT_X8R8G8B8},
             {1024, 768, 60, 32, GFX_FMT_X8R8G8B8},
             {1920, 1080, 60, 32, GFX_FMT_X8R8G8B8}};
    adapter = {};
    adapter.hardware = true;
    strcpy(adapter.description, "Recording adapter");
    strcpy(adapter.deviceName, "RECORDING0");
    adapter.desktopWidth = 1920;
    adapter.desktopHeight = 1080;
    adapter.bitsPerPixel = 32;
    adapter.refreshRate = 60;
}

RecordingDevice::~RecordingDevice() {
    ReleaseDeviceObjects();
    for (RecordingLink* link : live_)
        link->device = nullptr;
    live_.clear();
}

void RecordingDevice::Record(GfxOp op, int64_t a, int64_t b, int64_t c, int64_t d, const void* object) {
    calls.push_back({op, a, b, c, d, object});
}

void RecordingDevice::ClearLog() {
    calls.clear();
    draws.clear();
}

std::vector<GfxCall> RecordingDevice::CallsOf(GfxOp op) const {
    std::vector<GfxCall> out;
    for (const GfxCall& c : calls)
        if (c.op == op) out.push_back(c);
    return out;
}

size_t RecordingDevice::CountOf(GfxOp op) const {
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [op](const GfxCall& c) { return c.op == op; }));
}

uint32_t RecordingDevice::RenderState(uint32_t state) const {
    auto it = renderStates_.find(state);
    return it == renderStates_.end() ? 0 : it->second;
}

bool RecordingDevice::HasRenderState(uint32_t state) const {
    return renderStates_.count(state) != 0;
}

uint32_t RecordingDevice::SamplerStateValue(int32_t sampler, uint32_t state) const {
    auto it = samplerStates_.find({sampler, state});
    return it == samplerStates_.end() ? 0 : it->second;
}

uint32_t RecordingDevice::TextureStageStateValue(int32_t stage, uint32_t state) const {
    auto it = stageStates_.find({stage, state});
    return it == stageStates_.end() ? 0 : it->second;
}

const Matrix4& RecordingDevice::Transform(uint32_t kind) const {
    auto it = transforms_.find(kind);
    return it == transforms_.end() ? IdentityMatrix() : it->second;
}

int32_t RecordingDevice::LiveDefaultPoolCount() const {
    int32_t n = 0;
    for (RecordingLink* link : live_) {
        if (!link->defaultPool) continue;
        if (link == static_cast<RecSurface*>(backBuffer) || link == static_cast<RecSurface*>(autoDepth_))
            continue;
        ++n;
    }
    return n;
}

uint32_t RecordingDevice::Pixel(GfxSurface* surface, int32_t x, int32_t y) {
    RecSurface* s = AsSurface(surface);
    if (!s || s->bpp != 4 || x < 0 || y < 0 || x >= s->width || y >= s->height) return 0;
    uint32_t p;
    memcpy(&p, s->bytes.data() + (static_cast<size_t>(y) * s->width + x) * 4, 4);
    return p;
}

std::string RecordingDevice::ShaderVertexSource(GfxShader* shader) {
    return shader ? static_cast<RecShader*>(shader)->vertexSource : std::string();
}

GfxSurface* RecordingDevice::NewSurface(int32_t width, int32_t height, uint32_t format, uint32_t usage,
                                        GfxPool pool, int32_t samples, bool lockable) {
    auto* s = new RecSurface;
    s->width = width;
    s->height = height;
    s->format = format;
    s->usage = usage;
    s->pool = pool;
    s->multiSampleType = samples;
    s->lockable = lockable;
    int32_t bpp = Gfx_FormatBytesPerPixel(format);
    s->bpp = bpp > 0 ? bpp : 4;
    s->bytes.assign(static_cast<size_t>(width) * height * s->bpp, 0);
    return s;
}

void RecordingDevice::SetBoundSurface(GfxSurface** slot, GfxSurface* surface) {
    Hold(slot, surface);
}

// ---- Interface object ----

bool RecordingDevice::Open(bool extended) {
    Record(GfxOp::Open, extended);
    return true;
}

int32_t RecordingDevice::GetAdapterCount() {
    return 1;
}

bool RecordingDevice::GetAdapterInfo(int32_t index, GfxAdapterInfo* out) {
    if (index != 0 || !out) return false;
    *out = adapter;
    out->caps = caps;
    return true;
}

int32_t RecordingDevice::GetAdapterModeCount(int32_t index) {
    return index == 0 ? static_cast<int32_t>(modes.size()) : 0;
}

bool RecordingDevice::GetAdapterMode(int32_t index, int32_t mode, GfxDisplayMode* out) {
    if (index != 0 || mode < 0 || mode >= static_cast<int32_t>(modes.size()) || !out) return false;
    *out = modes[mode];
    return true;
}

bool RecordingDevice::GetAdapterDisplayMode(int32_t index, GfxDisplayMode* out) {
    if (index != 0 || !out) return false;
    *out = {adapter.desktopWidth, adapter.desktopHeight, adapter.refreshRate, adapter.bitsPerPixel,
            GFX_FMT_X8R8G8B8};
    return true;
}

bool RecordingDevice::CheckDeviceMultiSampleType(int32_t, uint32_t, bool, int32_t samples) {
    return samples == 0 || samples == 2 || samples == 4;
}

// ---- Device lifetime ----

GfxResult RecordingDevice::CreateDevice(int32_t index, uint32_t behaviourFlags, GfxPresentParams* p) {
    Record(GfxOp::CreateDevice, index, behaviourFlags);
    if (!p || index != 0 || created) return GFX_E_INVALIDCALL;
    params = *p;
    if (params.backBufferWidth <= 0) params.backBufferWidth = 1;
    if (params.backBufferHeight <= 0) params.backBufferHeight = 1;
    *p = params;
    ReleaseDeviceObjects();
    created = true;
    backBuffer = NewSurface(params.backBufferWidth, params.backBufferHeight, GFX_FMT_A8R8G8B8,
                            GFX_USAGE_RENDERTARGET, GFX_POOL_DEFAULT, params.multiSampleType, false);
    static_cast<RecSurface*>(backBuffer)->Attach(this, true);
    if (params.autoDepthStencil) {
        autoDepth_ = NewSurface(params.backBufferWidth, params.backBufferHeight, params.depthStencilFormat,
                                GFX_USAGE_DEPTHSTENCIL, GFX_POOL_DEFAULT, params.multiSampleType, false);
        static_cast<RecSurface*>(autoDepth_)->Attach(this, true);
    }
    SetBoundSurface(&renderTargets[0], backBuffer);
    SetBoundSurface(&depthStencil, autoDepth_);
    viewport = {0, 0, params.backBufferWidth, params.backBufferHeight, 0.0f, 1.0f};
    return GFX_OK;
}

void RecordingDevice::ReleaseDeviceObjects() {
    for (auto& t : boundTextures)
        Hold<GfxTexture>(&t, nullptr);
    for (auto& r : renderTargets)
        Hold<GfxSurface>(&r, nullptr);
    Hold<GfxSurface>(&depthStencil, nullptr);
    Hold<GfxVertexBuffer>(&stream_, nullptr);
    Hold<GfxVertexDeclaration>(&declaration, nullptr);
    Hold<GfxShader>(&shader, nullptr);
    Hold<GfxSurface>(&backBuffer, nullptr);
    Hold<GfxSurface>(&autoDepth_, nullptr);
    renderStates_.clear();
    samplerStates_.clear();
    stageStates_.clear();
    transforms_.clear();
    fvf = 0;
    sceneDepth = 0;
}

void RecordingDevice::ReleaseDevice() {
    Record(GfxOp::ReleaseDevice);
    ReleaseDeviceObjects();
    created = false;
}

GfxResult RecordingDevice::GetCaps(GfxCaps* out) {
    if (!created || !out) return GFX_E_INVALIDCALL;
    *out = caps;
    return GFX_OK;
}

GfxResult RecordingDevice::Reset(GfxPresentParams* p) {
    Record(GfxOp::Reset);
    if (!created || !p) return GFX_E_INVALIDCALL;
    if (Gfx_Failed(nextResetResult)) return nextResetResult;
    // Default-pool resources must be gone before a reset.
    if (LiveDefaultPoolCount() > 0) return GFX_E_INVALIDCALL;
    GfxPresentParams saved = *p;
    ReleaseDeviceObjects();
    created = false;
    GfxResult r = CreateDevice(0, 0, &saved);
    calls.pop_back();  // the CreateDevice entry of the re-creation
    *p = saved;
    cooperativeLevel = GFX_OK;
    return r;
}

GfxResult RecordingDevice::GetDisplayMode(GfxDisplayMode* out) {
    if (!created || !out) return GFX_E_INVALIDCALL;
    *out = {params.backBufferWidth, params.backBufferHeight, adapter.refreshRate, 32, GFX_FMT_X8R8G8B8};
    return GFX_OK;
}

bool RecordingDevice::GetRasterStatus(bool* inVBlank) {
    if (inVBlank) *inVBlank = true;
    return created;
}

// ---- Frame ----

GfxResult RecordingDevice::BeginScene() {
    Record(GfxOp::BeginScene);
    if (sceneDepth != 0) return GFX_E_INVALIDCALL;
    sceneDepth = 1;
    return GFX_OK;
}

GfxResult RecordingDevice::EndScene() {
    Record(GfxOp::EndScene);
    if (sceneDepth != 1) return GFX_E_INVALIDCALL;
    sceneDepth = 0;
    return GFX_OK;
}

GfxResult RecordingDevice::Present() {
    Record(GfxOp::Present);
    if (!created) return GFX_E_INVALIDCALL;
    ++presents;
    return GFX_OK;
}

GfxResult RecordingDevice::Clear(uint32_t flags, uint32_t colour, float, uint32_t stencil) {
    Record(GfxOp::Clear, flags, colour, stencil);
    if (!created) return GFX_E_INVALIDCALL;
    if (!(flags & GFX_CLEAR_TARGET)) return GFX_OK;
    for (GfxSurface* target : renderTargets) {
        RecSurface* s = AsSurface(target);
        if (!s || s->bpp != 4) continue;
        int32_t x0 = std::max(viewport.x, 0), y0 = std::max(viewport.y, 0);
        int32_t x1 = std::min(viewport.x + viewport.width, s->width);
        int32_t y1 = std::min(viewport.y + viewport.height, s->height);
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                memcpy(s->bytes.data() + (static_cast<size_t>(y) * s->width + x) * 4, &colour, 4);
    }
    return GFX_OK;
}

// ---- Fixed-function state ----

GfxResult RecordingDevice::SetRenderState(uint32_t state, uint32_t value) {
    Record(GfxOp::RenderState, state, value);
    renderStates_[state] = value;
    return GFX_OK;
}

GfxResult RecordingDevice::SetSamplerState(int32_t sampler, uint32_t state, uint32_t value) {
    Record(GfxOp::SamplerState, sampler, state, value);
    if (sampler < 0 || sampler >= GFX_MAX_TEXTURE_STAGES) return GFX_E_INVALIDCALL;
    samplerStates_[{sampler, state}] = value;
    return GFX_OK;
}

GfxResult RecordingDevice::SetTextureStageState(int32_t stage, uint32_t state, uint32_t value) {
    Record(GfxOp::TextureStageState, stage, state, value);
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES) return GFX_E_INVALIDCALL;
    stageStates_[{stage, state}] = value;
    return GFX_OK;
}

GfxResult RecordingDevice::SetTransform(uint32_t kind, const Matrix4& matrix) {
    Record(GfxOp::Transform, kind);
    transforms_[kind] = matrix;
    return GFX_OK;
}

GfxResult RecordingDevice::SetViewport(const GfxViewport& v) {
    Record(GfxOp::Viewport, v.x, v.y, v.width, v.height);
    viewport = v;
    return GFX_OK;
}

GfxResult RecordingDevice::GetViewport(GfxViewport* out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = viewport;
    return GFX_OK;
}

GfxResult RecordingDevice::SetMaterial(const GfxMaterial& m) {
    Record(GfxOp::Material);
    material = m;
    return GFX_OK;
}

GfxResult RecordingDevice::SetLight(int32_t index, const GfxLight& light) {
    Record(GfxOp::Light, index);
    if (index < 0 || index >= 8) return GFX_E_INVALIDCALL;
    lights[index] = light;
    return GFX_OK;
}

GfxResult RecordingDevice::LightEnable(int32_t index, bool enable) {
    Record(GfxOp::LightEnable, index, enable);
    if (index < 0 || index >= 8) return GFX_E_INVALIDCALL;
    lightEnabled[index] = enable;
    return GFX_OK;
}

// ---- Vertices and drawing ----

GfxResult RecordingDevice::CreateVertexBuffer(int32_t bytes, uint32_t usage, GfxPool pool,
                                              GfxVertexBuffer** out) {
    Record(GfxOp::CreateVertexBuffer, bytes, usage, pool);
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (failVertexBufferCreates > 0) {
        --failVertexBufferCreates;
        return GFX_E_OUTOFVIDEOMEMORY;
    }
    if (!created || bytes <= 0) return GFX_E_INVALIDCALL;
    auto* b = new RecVertexBuffer;
    b->sizeBytes = bytes;
    b->usage = usage;
    b->pool = pool;
    b->bytes.assign(static_cast<size_t>(bytes), 0);
    b->Attach(this, pool == GFX_POOL_DEFAULT);
    *out = b;
    return GFX_OK;
}

GfxResult RecordingDevice::LockVertexBuffer(GfxVertexBuffer* buffer, int32_t offset, int32_t bytes,
                                            uint32_t flags, void** out) {
    Record(GfxOp::LockVertexBuffer, offset, bytes, flags, 0, buffer);
    RecVertexBuffer* b = AsBuffer(buffer);
    if (!b || !out || offset < 0 || bytes < 0 || offset > b->sizeBytes ||
        static_cast<int64_t>(offset) + bytes > b->sizeBytes)
        return GFX_E_INVALIDCALL;
    ++b->lockCount;
    *out = b->bytes.data() + offset;
    return GFX_OK;
}

GfxResult RecordingDevice::UnlockVertexBuffer(GfxVertexBuffer* buffer) {
    Record(GfxOp::UnlockVertexBuffer, 0, 0, 0, 0, buffer);
    RecVertexBuffer* b = AsBuffer(buffer);
    if (!b || b->lockCount == 0) return GFX_E_INVALIDCALL;
    --b->lockCount;
    return GFX_OK;
}

GfxResult RecordingDevice::CreateVertexDeclaration(const GfxVertexElement* elements,
                                                   GfxVertexDeclaration** out) {
    Record(GfxOp::CreateVertexDeclaration);
    if (!out || !elements) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (failDeclarations || !created) return GFX_E_FAIL;
    auto* d = new RecDeclaration;
    int32_t n = 0;
    while (elements[n].stream != 0xFF && n < 64) {
        d->elements[n] = elements[n];
        ++n;
    }
    d->elementCount = n;
    d->Attach(this, false);
    *out = d;
    return GFX_OK;
}

GfxResult RecordingDevice::SetFVF(uint32_t value) {
    Record(GfxOp::SetFVF, value);
    fvf = value;
    if (value != 0) Hold<GfxVertexDeclaration>(&declaration, nullptr);
    return GFX_OK;
}

GfxResult RecordingDevice::SetVertexDeclaration(GfxVertexDeclaration* d) {
    Record(GfxOp::SetVertexDeclaration, 0, 0, 0, 0, d);
    Hold(&declaration, d);
    if (d) fvf = 0;
    return GFX_OK;
}

GfxResult RecordingDevice::SetStreamSource(int32_t stream, GfxVertexBuffer* buffer, int32_t offsetBytes,
                                           int32_t stride) {
    Record(GfxOp::SetStreamSource, stream, offsetBytes, stride, 0, buffer);
    if (stream != 0) return GFX_E_INVALIDCALL;
    Hold(&stream_, buffer);
    streamOffset_ = offsetBytes;
    streamStride_ = stride;
    return GFX_OK;
}

void RecordingDevice::RecordDraw(int32_t kind, int32_t primitives, bool userPointer, const uint8_t* source,
                                 int64_t sourceBytes, int32_t stride, int32_t startVertex) {
    RecordedDraw d{};
    d.kind = kind;
    d.primitiveCount = primitives;
    d.vertexCount = Gfx_VertexCount(kind, primitives);
    d.userPointer = userPointer;
    d.fvf = fvf;
    d.declaration = declaration;
    d.buffer = userPointer ? nullptr : stream_;
    d.streamOffset = userPointer ? 0 : streamOffset_;
    d.stride = stride;
    d.startVertex = startVertex;
    for (int i = 0; i < GFX_MAX_TEXTURE_STAGES; ++i)
        d.textures[i] = boundTextures[i];
    d.shader = shader;
    d.bufferLocked = !userPointer && stream_ && AsBuffer(stream_)->lockCount > 0;
    int64_t want = static_cast<int64_t>(d.vertexCount) * stride;
    int64_t have = std::max<int64_t>(0, sourceBytes);
    d.outOfRange = want > have;
    if (source && want > 0) d.vertices.assign(source, source + std::min(want, have));
    draws.push_back(std::move(d));
    Record(GfxOp::Draw, static_cast<int64_t>(draws.size()) - 1, kind, primitives);
}

GfxResult RecordingDevice::DrawPrimitive(int32_t kind, int32_t startVertex, int32_t primitiveCount) {
    if (!created || Gfx_VertexCount(kind, primitiveCount) == 0 || startVertex < 0) {
        Record(GfxOp::Draw, -1, kind, primitiveCount);
        return GFX_E_INVALIDCALL;
    }
    RecVertexBuffer* b = AsBuffer(stream_);
    const uint8_t* source = nullptr;
    int64_t available = 0;
    int64_t start = static_cast<int64_t>(streamOffset_) + static_cast<int64_t>(startVertex) * streamStride_;
    if (b && start >= 0 && start <= b->sizeBytes) {
        source = b->bytes.data() + start;
        available = b->sizeBytes - start;
    }
    RecordDraw(kind, primitiveCount, false, source, available, streamStride_, startVertex);
    return b ? GFX_OK : GFX_E_INVALIDCALL;
}

GfxResult RecordingDevice::DrawPrimitiveUP(int32_t kind, int32_t primitiveCount, const void* vertices,
                                           int32_t stride) {
    int32_t n = Gfx_VertexCount(kind, primitiveCount);
    if (!created || n == 0 || !vertices || stride <= 0) {
        Record(GfxOp::Draw, -1, kind, primitiveCount);
        return GFX_E_INVALIDCALL;
    }
    // A user-pointer draw has no stream: the stream source is unset afterwards.
    Hold<GfxVertexBuffer>(&stream_, nullptr);
    RecordDraw(kind, primitiveCount, true, static_cast<const uint8_t*>(vertices),
               static_cast<int64_t>(n) * stride, stride, 0);
    return GFX_OK;
}

// ---- Textures and surfaces ----

GfxResult RecordingDevice::CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage,
                                         uint32_t format, GfxPool pool, GfxTexture** out) {
    Record(GfxOp::CreateTexture, width, height, usage, format);
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!created || width <= 0 || height <= 0 || levels < 0 || width > caps.maxTextureWidth ||
        height > caps.maxTextureHeight)
        return GFX_E_INVALIDCALL;
    if ((usage & GFX_USAGE_RENDERTARGET) && pool != GFX_POOL_DEFAULT) return GFX_E_INVALIDCALL;
    if (failTextureCreates) return GFX_E_OUTOFVIDEOMEMORY;
    if (levels == 0) {
        levels = 1;
        for (int32_t m = std::max(width, height); m > 1; m >>= 1)
            ++levels;
    }
    auto* t = new RecTexture;
    t->width = width;
    t->height = height;
    t->levels = levels;
    t->usage = usage;
    t->format = format;
    t->pool = pool;
    bool lockable = LockableTexture(t);
    for (int32_t i = 0; i < levels; ++i) {
        GfxSurface* s =
            NewSurface(std::max(1, width >> i), std::max(1, height >> i), format, usage, pool, 0, lockable);
        t->surfaces.push_back(AsSurface(s));
    }
    t->Attach(this, pool == GFX_POOL_DEFAULT);
    *out = t;
    return GFX_OK;
}

GfxResult RecordingDevice::CreateRenderTarget(int32_t width, int32_t height, uint32_t format, int32_t samples,
                                              bool lockable, GfxSurface** out) {
    Record(GfxOp::CreateRenderTarget, width, height, format, samples);
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!created || width <= 0 || height <= 0) return GFX_E_INVALIDCALL;
    if (failTextureCreates) return GFX_E_OUTOFVIDEOMEMORY;
    GfxSurface* s =
        NewSurface(width, height, format, GFX_USAGE_RENDERTARGET, GFX_POOL_DEFAULT, samples, lockable);
    AsSurface(s)->Attach(this, true);
    *out = s;
    return GFX_OK;
}

GfxResult RecordingDevice::CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format,
                                                     int32_t samples, bool, GfxSurface** out) {
    Record(GfxOp::CreateDepthStencil, width, height, format, samples);
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!created || width <= 0 || height <= 0) return GFX_E_INVALIDCALL;
    if (failTextureCreates) return GFX_E_OUTOFVIDEOMEMORY;
    GfxSurface* s =
        NewSurface(width, height, format, GFX_USAGE_DEPTHSTENCIL, GFX_POOL_DEFAULT, samples, false);
    AsSurface(s)->Attach(this, true);
    *out = s;
    return GFX_OK;
}

GfxResult RecordingDevice::GetSurfaceLevel(GfxTexture* texture, int32_t level, GfxSurface** out) {
    RecTexture* t = AsTexture(texture);
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!t || level < 0 || level >= static_cast<int32_t>(t->surfaces.size())) return GFX_E_INVALIDCALL;
    t->surfaces[level]->AddRef();
    *out = t->surfaces[level];
    return GFX_OK;
}

GfxResult RecordingDevice::GetBackBuffer(GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = backBuffer;
    if (!backBuffer) return GFX_E_INVALIDCALL;
    backBuffer->AddRef();
    return GFX_OK;
}

GfxResult RecordingDevice::LockRect(GfxTexture* texture, int32_t level, const GfxRect* rect, uint32_t flags,
                                    GfxLockedRect* out) {
    Record(GfxOp::LockRect, level, flags, 0, 0, texture);
    RecTexture* t = AsTexture(texture);
    if (!t || !out || level < 0 || level >= static_cast<int32_t>(t->surfaces.size()) || !LockableTexture(t))
        return GFX_E_INVALIDCALL;
    return LockSurface(t->surfaces[level], rect, flags, out);
}

GfxResult RecordingDevice::UnlockRect(GfxTexture* texture, int32_t level) {
    Record(GfxOp::UnlockRect, level, 0, 0, 0, texture);
    RecTexture* t = AsTexture(texture);
    if (!t || level < 0 || level >= static_cast<int32_t>(t->surfaces.size())) return GFX_E_INVALIDCALL;
    return UnlockSurface(t->surfaces[level]);
}

GfxResult RecordingDevice::LockSurface(GfxSurface* surface, const GfxRect* rect, uint32_t,
                                       GfxLockedRect* out) {
    RecSurface* s = AsSurface(surface);
    if (!s || !out) return GFX_E_INVALIDCALL;
    bool lockable = s->lockable || s->pool == GFX_POOL_SYSTEMMEM || s->pool == GFX_POOL_MANAGED;
    if (!lockable) return GFX_E_INVALIDCALL;
    GfxRect r = rect ? *rect : WholeRect(s);
    if (!RectInside(r, s)) return GFX_E_INVALIDCALL;
    ++s->lockCount;
    out->pitch = s->width * s->bpp;
    out->bits =
        s->bytes.data() + static_cast<size_t>(r.top) * out->pitch + static_cast<size_t>(r.left) * s->bpp;
    return GFX_OK;
}

GfxResult RecordingDevice::UnlockSurface(GfxSurface* surface) {
    RecSurface* s = AsSurface(surface);
    if (!s || s->lockCount == 0) return GFX_E_INVALIDCALL;
    --s->lockCount;
    return GFX_OK;
}

GfxResult RecordingDevice::AddDirtyRect(GfxTexture* texture, const GfxRect*) {
    RecTexture* t = AsTexture(texture);
    if (!t) return GFX_E_INVALIDCALL;
    ++t->dirtyRects;
    return GFX_OK;
}

GfxResult RecordingDevice::UpdateTexture(GfxTexture* source, GfxTexture* destination) {
    Record(GfxOp::UpdateTexture, 0, 0, 0, 0, destination);
    RecTexture* s = AsTexture(source);
    RecTexture* d = AsTexture(destination);
    if (!s || !d || s->pool != GFX_POOL_SYSTEMMEM || d->pool != GFX_POOL_DEFAULT || s->width != d->width ||
        s->height != d->height)
        return GFX_E_INVALIDCALL;
    size_t levels = std::min(s->surfaces.size(), d->surfaces.size());
    for (size_t i = 0; i < levels; ++i)
        if (s->surfaces[i]->bytes.size() == d->surfaces[i]->bytes.size())
            d->surfaces[i]->bytes = s->surfaces[i]->bytes;
    s->dirtyRects = 0;
    return GFX_OK;
}

GfxResult RecordingDevice::StretchRect(GfxSurface* source, const GfxRect* sourceRect, GfxSurface* destination,
                                       const GfxRect* destinationRect, uint32_t filter) {
    Record(GfxOp::StretchRect, filter, 0, 0, 0, destination);
    RecSurface* s = AsSurface(source);
    RecSurface* d = AsSurface(destination);
    if (!s || !d || s->bpp != d->bpp) return GFX_E_INVALIDCALL;
    GfxRect sr = sourceRect ? *sourceRect : WholeRect(s);
    GfxRect dr = destinationRect ? *destinationRect : WholeRect(d);
    if (!RectInside(sr, s) || !RectInside(dr, d)) return GFX_E_INVALIDCALL;
    int32_t sw = sr.right - sr.left, sh = sr.bottom - sr.top;
    int32_t dw = dr.right - dr.left, dh = dr.bottom - dr.top;
    std::vector<uint8_t> copy = s->bytes;  // source and destination may be one surface
    for (int32_t y = 0; y < dh; ++y) {
        int32_t sy = sr.top + static_cast<int32_t>(static_cast<int64_t>(y) * sh / dh);
        for (int32_t x = 0; x < dw; ++x) {
            int32_t sx = sr.left + static_cast<int32_t>(static_cast<int64_t>(x) * sw / dw);
            memcpy(d->bytes.data() + (static_cast<size_t>(dr.top + y) * d->width + dr.left + x) * d->bpp,
                   copy.data() + (static_cast<size_t>(sy) * s->width + sx) * s->bpp, d->bpp);
        }
    }
    return GFX_OK;
}

GfxResult RecordingDevice::SetTexture(int32_t stage, GfxTexture* texture) {
    Record(GfxOp::SetTexture, stage, 0, 0, 0, texture);
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES) return GFX_E_INVALIDCALL;
    Hold(&boundTextures[stage], texture);
    return GFX_OK;
}

void RecordingDevice::PreLoad(GfxTexture*) {}

uint32_t RecordingDevice::SetPriority(GfxTexture* texture, uint32_t priority) {
    if (!texture) return 0;
    uint32_t old = texture->priority;
    texture->priority = priority;
    return old;
}

// ---- Render targets ----

GfxResult RecordingDevice::GetRenderTarget(int32_t index, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (index < 0 || index >= 4) return GFX_E_INVALIDCALL;
    if (!renderTargets[index]) return GFX_E_NOTAVAILABLE;
    renderTargets[index]->AddRef();
    *out = renderTargets[index];
    return GFX_OK;
}

GfxResult RecordingDevice::SetRenderTarget(int32_t index, GfxSurface* surface) {
    Record(GfxOp::SetRenderTarget, index, 0, 0, 0, surface);
    if (index < 0 || index >= caps.numSimultaneousRTs || index >= 4) return GFX_E_INVALIDCALL;
    if (index == 0 && !surface) return GFX_E_INVALIDCALL;
    if (surface && !(surface->usage & GFX_USAGE_RENDERTARGET)) return GFX_E_INVALIDCALL;
    SetBoundSurface(&renderTargets[index], surface);
    if (index == 0) viewport = {0, 0, surface->width, surface->height, 0.0f, 1.0f};
    return GFX_OK;
}

GfxResult RecordingDevice::GetDepthStencilSurface(GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = depthStencil;
    if (!depthStencil) return GFX_E_NOTAVAILABLE;
    depthStencil->AddRef();
    return GFX_OK;
}

GfxResult RecordingDevice::SetDepthStencilSurface(GfxSurface* surface) {
    Record(GfxOp::SetDepthStencil, 0, 0, 0, 0, surface);
    SetBoundSurface(&depthStencil, surface);
    return GFX_OK;
}

// ---- Shaders ----

GfxResult RecordingDevice::CreateShader(const GfxShaderSource& source, GfxShader** out, int32_t* failedStage,
                                        char** messages) {
    Record(GfxOp::CreateShader);
    if (out) *out = nullptr;
    if (messages) *messages = nullptr;
    if (!out || !created) return GFX_E_INVALIDCALL;
    if (failShaderStage >= 0) {
        if (failedStage) *failedStage = failShaderStage;
        if (messages && !failShaderMessage.empty()) *messages = String_Duplicate(failShaderMessage.c_str());
        failShaderStage = -1;
        return GFX_E_FAIL;
    }
    auto* s = new RecShader;
    if (source.vertex)
        s->vertexSource.assign(source.vertex, static_cast<size_t>(std::max(0, source.vertexLength)));
    if (source.pixel)
        s->pixelSource.assign(source.pixel, static_cast<size_t>(std::max(0, source.pixelLength)));
    s->constants = shaderConstants;
    for (const GfxShaderConstant& c : shaderConstants)
        s->names.emplace_back(c.name ? c.name : "");
    s->Attach(this, false);
    *out = s;
    return GFX_OK;
}

int32_t RecordingDevice::GetShaderConstantCount(GfxShader* shader) {
    return shader ? static_cast<int32_t>(static_cast<RecShader*>(shader)->constants.size()) : 0;
}

bool RecordingDevice::GetShaderConstant(GfxShader* shader, int32_t index, GfxShaderConstant* out) {
    auto* s = static_cast<RecShader*>(shader);
    if (!s || !out || index < 0 || index >= static_cast<int32_t>(s->constants.size())) return false;
    *out = s->constants[index];
    out->name = s->names[index].c_str();
    return true;
}

GfxResult RecordingDevice::SetShader(GfxShader* s) {
    Record(GfxOp::SetShader, 0, 0, 0, 0, s);
    Hold(&shader, s);
    return GFX_OK;
}

GfxResult RecordingDevice::SetShaderConstantF(GfxShaderStage stage, int32_t start, const float* values,
                                              int32_t count) {
    Record(GfxOp::ShaderConstant, stage, start, count, 'F');
    if (!values || count < 0) return GFX_E_INVALIDCALL;
    for (int32_t i = 0; i < count; ++i)
        shaderFloatRegisters[{stage, start + i}] = std::vector<float>(values + i * 4, values + i * 4 + 4);
    return GFX_OK;
}

GfxResult RecordingDevice::SetShaderConstantI(GfxShaderStage stage, int32_t start, const int32_t* values,
                                              int32_t count) {
    Record(GfxOp::ShaderConstant, stage, start, count, 'I');
    return values && count >= 0 ? GFX_OK : GFX_E_INVALIDCALL;
}

GfxResult RecordingDevice::SetShaderConstantB(GfxShaderStage stage, int32_t start, const int32_t* values,
                                              int32_t count) {
    Record(GfxOp::ShaderConstant, stage, start, count, 'B');
    return values && count >= 0 ? GFX_OK : GFX_E_INVALIDCALL;
}

// The GL device's textures, surfaces, vertex buffers, locks and copies.
#include <algorithm>
#include <cstring>

#include "Files/Graphics/Image_DDS.h"
#include "Host/Host_GLDeviceImpl.h"

// ---- Formats ---------------------------------------------------------------------------------

bool GL_FormatInfo(uint32_t format, GLFormatInfo* out) {
    GLFormatInfo f = {};
    switch (format) {
        case GFX_FMT_A8R8G8B8:
            f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, 0, false, false, false, false};
            break;
        case GFX_FMT_X8R8G8B8:
            f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 4, 0, true, false, false, false};
            break;
        case GFX_FMT_A4R4G4B4:
            f = {GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, 0, false, false, false, false};
            break;
        case GFX_FMT_R16F:
            f = {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, 0, false, true, false, false};
            break;
        case GFX_FMT_R32F:
            f = {GL_R32F, GL_RED, GL_FLOAT, 4, 0, false, true, false, false};
            break;
        case GFX_FMT_D16:
            f = {
                GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, 2, 0, false, false, true, false};
            break;
        case GFX_FMT_D32:
            f = {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, 4, 0, false, false, true, false};
            break;
        case GFX_FMT_D24S8:
            f = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, 4, 0, false, false, true, true};
            break;
        case GFX_FMT_DXT1:
            f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 0, 8, false, false, false, false};
            break;
        case GFX_FMT_DXT2:
        case GFX_FMT_DXT3:
        case GFX_FMT_DXT4:
        case GFX_FMT_DXT5:
            f = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, 0, 16, false, false, false, false};
            break;
        default:
            return false;
    }
    *out = f;
    return true;
}

int32_t GL_RowPitch(const GLFormatInfo& f, int32_t width) {
    if (f.blockBytes) return ((width + 3) / 4) * f.blockBytes;
    return width * f.bytesPerPixel;
}

int64_t GL_LevelBytes(const GLFormatInfo& f, int32_t width, int32_t height) {
    int64_t rows = f.blockBytes ? (height + 3) / 4 : height;
    return rows * GL_RowPitch(f, width);
}

// ---- Objects ---------------------------------------------------------------------------------

void GLResource::Track(GLDevice* d) {
    device = d;
    d->resources.insert(this);
}

void GLResource::Untrack() {
    if (device) device->resources.erase(this);
    device = nullptr;
}

GLuint GLSurfaceObject::TextureName() const {
    if (kind == LEVEL) return owner ? owner->name : 0;
    return kind == TEXTURE ? name : 0;
}

void GLSurfaceObject::ReleaseGL() {
    if (name) {
        if (kind == RENDERBUFFER)
            glDeleteRenderbuffers(1, &name);
        else if (kind == TEXTURE)
            glDeleteTextures(1, &name);
    }
    name = 0;
}

GLSurfaceObject::~GLSurfaceObject() {
    if (device) ReleaseGL();
    Untrack();
}

void GLTextureObject::ReleaseGL() {
    if (name) glDeleteTextures(1, &name);
    name = 0;
}

GLTextureObject::~GLTextureObject() {
    for (GLSurfaceObject* s : levelSurfaces) {
        s->owner = nullptr;
        s->Release();
    }
    if (device) ReleaseGL();
    Untrack();
}

void GLVertexBufferObject::ReleaseGL() {
    if (name) glDeleteBuffers(1, &name);
    name = 0;
}

GLVertexBufferObject::~GLVertexBufferObject() {
    if (device) ReleaseGL();
    Untrack();
}

namespace {

// Texture updates bind on a unit no stage uses, so the stages' bindings stay.
void BindForUpdate(GLuint name) {
    glActiveTexture(GL_TEXTURE15);
    glBindTexture(GL_TEXTURE_2D, name);
}

GLSurfaceObject* AsSurface(GfxSurface* s) {
    return static_cast<GLSurfaceObject*>(s);
}
GLTextureObject* AsTexture(GfxTexture* t) {
    return static_cast<GLTextureObject*>(t);
}
GLVertexBufferObject* AsBuffer(GfxVertexBuffer* b) {
    return static_cast<GLVertexBufferObject*>(b);
}

bool RectInside(const GfxRect& r, int32_t width, int32_t height) {
    return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom && r.right <= width &&
           r.bottom <= height;
}

// Sets up a texture name's storage for every level, filled from `levels` when given.
void AllocateTextureStorage(GLuint name, const GLFormatInfo& info, int32_t width, int32_t height,
                            int32_t levels) {
    BindForUpdate(name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int32_t i = 0; i < levels; ++i) {
        int32_t w = std::max(1, width >> i), h = std::max(1, height >> i);
        glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(info.internalFormat), w, h, 0, info.format,
                     info.type, nullptr);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (info.alphaOne) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    if (info.redOnly) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
    }
}

// Uploads a rectangle of shadow memory (rows `pitch` bytes apart) into a texture level.
void UploadRect(GLuint name, int32_t level, const GLFormatInfo& info, const GfxRect& r, const uint8_t* shadow,
                int32_t pitch, int32_t levelWidth, int32_t levelHeight, uint32_t format) {
    if (!name) return;
    BindForUpdate(name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (info.blockBytes) {
        // Decode whole blocks covering the rectangle into 32-bit pixels.
        int32_t bx0 = r.left / 4, by0 = r.top / 4;
        int32_t bx1 = (r.right + 3) / 4, by1 = (r.bottom + 3) / 4;
        int32_t x0 = bx0 * 4, y0 = by0 * 4;
        int32_t w = std::min(bx1 * 4, levelWidth) - x0, h = std::min(by1 * 4, levelHeight) - y0;
        if (w <= 0 || h <= 0) return;
        std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
        DXT_DecodeRegion(DXT_KindOfFormat(format), shadow, pitch, bx0, by0, w, h, pixels.data());
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glTexSubImage2D(GL_TEXTURE_2D, level, x0, y0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        pixels.data());
        return;
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / info.bytesPerPixel);
    const uint8_t* first =
        shadow + static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * info.bytesPerPixel;
    glTexSubImage2D(GL_TEXTURE_2D, level, r.left, r.top, r.right - r.left, r.bottom - r.top, info.format,
                    info.type, first);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

}  // namespace

// ---- Textures and surfaces -----------------------------------------------------------------

GfxResult GLDevice::CreateTexture(int32_t width, int32_t height, int32_t levels, uint32_t usage,
                                  uint32_t format, GfxPool pool, GfxTexture** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    GLFormatInfo info;
    if (!created_ || width <= 0 || height <= 0 || levels < 0 || width > caps_.maxTextureWidth ||
        height > caps_.maxTextureHeight || !GL_FormatInfo(format, &info))
        return GFX_E_INVALIDCALL;
    if ((usage & GFX_USAGE_RENDERTARGET) && (pool != GFX_POOL_DEFAULT || info.blockBytes))
        return GFX_E_INVALIDCALL;
    if (levels == 0 || (usage & GFX_USAGE_RENDERTARGET)) {
        int32_t full = 1;
        for (int32_t m = std::max(width, height); m > 1; m >>= 1)
            ++full;
        levels = (usage & GFX_USAGE_RENDERTARGET) ? 1 : (levels == 0 ? full : std::min(levels, full));
    }
    auto* t = new GLTextureObject;
    t->width = width;
    t->height = height;
    t->levels = levels;
    t->usage = usage;
    t->format = format;
    t->pool = pool;
    t->info = info;
    t->Track(this);
    bool systemMemory = pool == GFX_POOL_SYSTEMMEM || pool == GFX_POOL_SCRATCH;
    bool lockable = pool != GFX_POOL_DEFAULT || (usage & GFX_USAGE_DYNAMIC);
    if (!systemMemory) {
        glGenTextures(1, &t->name);
        AllocateTextureStorage(t->name, info, width, height, levels);
    }
    for (int32_t i = 0; i < levels; ++i) {
        auto* s = new GLSurfaceObject;
        s->kind = GLSurfaceObject::LEVEL;
        s->owner = t;
        s->level = i;
        s->info = info;
        s->width = std::max(1, width >> i);
        s->height = std::max(1, height >> i);
        s->format = format;
        s->usage = usage;
        s->pool = pool;
        s->lockable = lockable;
        s->Track(this);
        if (lockable) {
            s->keepsShadow = true;
            s->shadow.assign(static_cast<size_t>(GL_LevelBytes(info, s->width, s->height)), 0);
            GfxRect whole = {0, 0, s->width, s->height};
            if (!info.depth)
                UploadRect(t->name, i, info, whole, s->shadow.data(), GL_RowPitch(info, s->width), s->width,
                           s->height, format);
        }
        t->levelSurfaces.push_back(s);
    }
    *out = t;
    return GFX_OK;
}

GfxResult GLDevice::CreateRenderTarget(int32_t width, int32_t height, uint32_t format, int32_t samples,
                                       bool lockable, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    GLFormatInfo info;
    if (!created_ || width <= 0 || height <= 0 || !GL_FormatInfo(format, &info) || info.depth ||
        info.blockBytes)
        return GFX_E_INVALIDCALL;
    if (samples > maxSamples_) return GFX_E_NOTAVAILABLE;
    auto* s = new GLSurfaceObject;
    s->width = width;
    s->height = height;
    s->format = format;
    s->usage = GFX_USAGE_RENDERTARGET;
    s->pool = GFX_POOL_DEFAULT;
    s->multiSampleType = samples;
    s->lockable = lockable && samples == 0;
    s->info = info;
    s->Track(this);
    if (samples > 0) {
        s->kind = GLSurfaceObject::RENDERBUFFER;
        glGenRenderbuffers(1, &s->name);
        glBindRenderbuffer(GL_RENDERBUFFER, s->name);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, info.internalFormat, width, height);
    } else {
        s->kind = GLSurfaceObject::TEXTURE;
        glGenTextures(1, &s->name);
        AllocateTextureStorage(s->name, info, width, height, 1);
    }
    *out = s;
    return GFX_OK;
}

GfxResult GLDevice::CreateDepthStencilSurface(int32_t width, int32_t height, uint32_t format, int32_t samples,
                                              bool, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    GLFormatInfo info;
    if (!created_ || width <= 0 || height <= 0 || !GL_FormatInfo(format, &info) || !info.depth)
        return GFX_E_INVALIDCALL;
    if (samples > maxSamples_) return GFX_E_NOTAVAILABLE;
    auto* s = new GLSurfaceObject;
    s->kind = GLSurfaceObject::RENDERBUFFER;
    s->width = width;
    s->height = height;
    s->format = format;
    s->usage = GFX_USAGE_DEPTHSTENCIL;
    s->pool = GFX_POOL_DEFAULT;
    s->multiSampleType = samples;
    s->info = info;
    s->Track(this);
    glGenRenderbuffers(1, &s->name);
    glBindRenderbuffer(GL_RENDERBUFFER, s->name);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, info.internalFormat, width, height);
    *out = s;
    return GFX_OK;
}

GfxResult GLDevice::GetSurfaceLevel(GfxTexture* texture, int32_t level, GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    GLTextureObject* t = AsTexture(texture);
    if (!t || level < 0 || level >= static_cast<int32_t>(t->levelSurfaces.size())) return GFX_E_INVALIDCALL;
    t->levelSurfaces[level]->AddRef();
    *out = t->levelSurfaces[level];
    return GFX_OK;
}

GfxResult GLDevice::GetBackBuffer(GfxSurface** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = backBuffer_;
    if (!backBuffer_) return GFX_E_INVALIDCALL;
    backBuffer_->AddRef();
    return GFX_OK;
}

GfxResult GLDevice::LockRect(GfxTexture* texture, int32_t level, const GfxRect* rect, uint32_t flags,
                             GfxLockedRect* out) {
    GLTextureObject* t = AsTexture(texture);
    if (!t || level < 0 || level >= static_cast<int32_t>(t->levelSurfaces.size())) return GFX_E_INVALIDCALL;
    return LockSurface(t->levelSurfaces[level], rect, flags, out);
}

GfxResult GLDevice::UnlockRect(GfxTexture* texture, int32_t level) {
    GLTextureObject* t = AsTexture(texture);
    if (!t || level < 0 || level >= static_cast<int32_t>(t->levelSurfaces.size())) return GFX_E_INVALIDCALL;
    return UnlockSurface(t->levelSurfaces[level]);
}

GfxResult GLDevice::LockSurface(GfxSurface* surface, const GfxRect* rect, uint32_t flags,
                                GfxLockedRect* out) {
    GLSurfaceObject* s = AsSurface(surface);
    if (!s || !out || !s->lockable || s->lockCount > 0) return GFX_E_INVALIDCALL;
    GfxRect r = rect ? *rect : GfxRect{0, 0, s->width, s->height};
    if (!RectInside(r, s->width, s->height)) return GFX_E_INVALIDCALL;
    if (s->info.blockBytes && ((r.left | r.top) & 3)) return GFX_E_INVALIDCALL;
    int32_t pitch = GL_RowPitch(s->info, s->width);
    if (!s->keepsShadow) {
        // A lockable render target: its pixels come back from GL now.
        s->shadow.resize(static_cast<size_t>(GL_LevelBytes(s->info, s->width, s->height)));
        if (!ReadSurface(
                s, r, s->shadow.data() + static_cast<size_t>(r.top) * pitch + r.left * s->info.bytesPerPixel,
                pitch))
            return GFX_E_INVALIDCALL;
    }
    s->lockCount = 1;
    s->lockRect = r;
    s->lockFlags = flags;
    out->pitch = pitch;
    size_t offset =
        s->info.blockBytes
            ? static_cast<size_t>(r.top / 4) * pitch + static_cast<size_t>(r.left / 4) * s->info.blockBytes
            : static_cast<size_t>(r.top) * pitch + static_cast<size_t>(r.left) * s->info.bytesPerPixel;
    out->bits = s->shadow.data() + offset;
    return GFX_OK;
}

GfxResult GLDevice::UnlockSurface(GfxSurface* surface) {
    GLSurfaceObject* s = AsSurface(surface);
    if (!s || s->lockCount == 0) return GFX_E_INVALIDCALL;
    s->lockCount = 0;
    if (s->lockFlags & GFX_LOCK_READONLY) return GFX_OK;
    int32_t pitch = GL_RowPitch(s->info, s->width);
    if (s->keepsShadow) {
        if (s->kind == GLSurfaceObject::LEVEL && s->owner && s->owner->name && s->device)
            UploadRect(s->owner->name, s->level, s->info, s->lockRect, s->shadow.data(), pitch, s->width,
                       s->height, s->format);
        return GFX_OK;
    }
    const GfxRect& r = s->lockRect;
    if (!WriteSurface(s, r,
                      s->shadow.data() + static_cast<size_t>(r.top) * pitch + r.left * s->info.bytesPerPixel,
                      pitch))
        return GFX_E_INVALIDCALL;
    return GFX_OK;
}

GfxResult GLDevice::AddDirtyRect(GfxTexture* texture, const GfxRect*) {
    return texture ? GFX_OK : GFX_E_INVALIDCALL;
}

GfxResult GLDevice::UpdateTexture(GfxTexture* source, GfxTexture* destination) {
    GLTextureObject* s = AsTexture(source);
    GLTextureObject* d = AsTexture(destination);
    if (!s || !d || s->pool != GFX_POOL_SYSTEMMEM || d->pool != GFX_POOL_DEFAULT || s->width != d->width ||
        s->height != d->height || s->format != d->format || !d->name)
        return GFX_E_INVALIDCALL;
    size_t levels = std::min(s->levelSurfaces.size(), d->levelSurfaces.size());
    for (size_t i = 0; i < levels; ++i) {
        GLSurfaceObject* from = s->levelSurfaces[i];
        GLSurfaceObject* to = d->levelSurfaces[i];
        GfxRect whole = {0, 0, from->width, from->height};
        UploadRect(d->name, static_cast<int32_t>(i), d->info, whole, from->shadow.data(),
                   GL_RowPitch(from->info, from->width), from->width, from->height, d->format);
        if (to->keepsShadow && to->shadow.size() == from->shadow.size()) to->shadow = from->shadow;
    }
    return GFX_OK;
}

bool GLDevice::BindScratch(GLenum target, GLSurfaceObject* s) {
    GLuint fbo = target == GL_READ_FRAMEBUFFER ? readScratch_ : drawScratch_;
    glBindFramebuffer(target, fbo);
    GLenum attachment = GL_COLOR_ATTACHMENT0;
    if (s->info.depth) attachment = s->info.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    // Only one attachment at a time.
    glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(target, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (s->kind == GLSurfaceObject::RENDERBUFFER) {
        if (!s->name) return false;
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, s->name);
    } else {
        GLuint name = s->TextureName();
        if (!name) return false;
        glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, name, s->level);
    }
    if (target == GL_READ_FRAMEBUFFER)
        glReadBuffer(s->info.depth ? GL_NONE : GL_COLOR_ATTACHMENT0);
    else {
        GLenum buffer = s->info.depth ? GL_NONE : GL_COLOR_ATTACHMENT0;
        glDrawBuffers(1, &buffer);
    }
    return glCheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
}

bool GLDevice::ReadSurface(GLSurfaceObject* s, const GfxRect& r, uint8_t* bits, int32_t pitch) {
    if (s->info.depth || s->info.blockBytes || s->multiSampleType > 0) return false;
    if (s->keepsShadow) {
        for (int32_t y = r.top; y < r.bottom; ++y)
            memcpy(bits + static_cast<size_t>(y - r.top) * pitch,
                   s->shadow.data() + static_cast<size_t>(y) * GL_RowPitch(s->info, s->width) +
                       static_cast<size_t>(r.left) * s->info.bytesPerPixel,
                   static_cast<size_t>(r.right - r.left) * s->info.bytesPerPixel);
        return true;
    }
    if (!BindScratch(GL_READ_FRAMEBUFFER, s)) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / s->info.bytesPerPixel);
    glReadPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, s->info.format, s->info.type, bits);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
    return glGetError() == GL_NO_ERROR;
}

bool GLDevice::WriteSurface(GLSurfaceObject* s, const GfxRect& r, const uint8_t* bits, int32_t pitch) {
    GLuint name = s->TextureName();
    if (!name || s->info.depth || s->info.blockBytes) return false;
    BindForUpdate(name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / s->info.bytesPerPixel);
    glTexSubImage2D(GL_TEXTURE_2D, s->level, r.left, r.top, r.right - r.left, r.bottom - r.top,
                    s->info.format, s->info.type, bits);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return true;
}

GfxResult GLDevice::StretchRect(GfxSurface* source, const GfxRect* sourceRect, GfxSurface* destination,
                                const GfxRect* destinationRect, uint32_t filter) {
    GLSurfaceObject* s = AsSurface(source);
    GLSurfaceObject* d = AsSurface(destination);
    if (!created_ || !s || !d || s->info.depth != d->info.depth) return GFX_E_INVALIDCALL;
    GfxRect sr = sourceRect ? *sourceRect : GfxRect{0, 0, s->width, s->height};
    GfxRect dr = destinationRect ? *destinationRect : GfxRect{0, 0, d->width, d->height};
    if (!RectInside(sr, s->width, s->height) || !RectInside(dr, d->width, d->height))
        return GFX_E_INVALIDCALL;
    bool sameSize = sr.right - sr.left == dr.right - dr.left && sr.bottom - sr.top == dr.bottom - dr.top;
    if ((s->multiSampleType > 0 || d->multiSampleType > 0) && !sameSize) return GFX_E_INVALIDCALL;
    // A source that only lives in memory goes up first.
    if (s->keepsShadow && s->kind == GLSurfaceObject::LEVEL && (!s->owner || !s->owner->name))
        return GFX_E_INVALIDCALL;
    if (!BindScratch(GL_READ_FRAMEBUFFER, s) || !BindScratch(GL_DRAW_FRAMEBUFFER, d)) {
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        targetsDirty_ = true;
        return GFX_E_INVALIDCALL;
    }
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield mask =
        s->info.depth
            ? (GL_DEPTH_BUFFER_BIT | (s->info.stencil && d->info.stencil ? GL_STENCIL_BUFFER_BIT : 0))
            : GL_COLOR_BUFFER_BIT;
    GLenum glFilter = (filter == GFX_TEXF_LINEAR && !sameSize && !s->info.depth) ? GL_LINEAR : GL_NEAREST;
    glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom, mask,
                      glFilter);
    GLenum error = glGetError();
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
    ApplyRenderState(GFX_RS_COLORWRITEENABLE);
    // A destination whose memory copy is its contents takes the copied pixels too.
    if (d->keepsShadow && error == GL_NO_ERROR && !d->info.blockBytes && !d->info.depth) {
        int32_t pitch = GL_RowPitch(d->info, d->width);
        if (BindScratch(GL_READ_FRAMEBUFFER, d)) {
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glPixelStorei(GL_PACK_ROW_LENGTH, d->width);
            glReadPixels(
                dr.left, dr.top, dr.right - dr.left, dr.bottom - dr.top, d->info.format, d->info.type,
                d->shadow.data() + static_cast<size_t>(dr.top) * pitch + dr.left * d->info.bytesPerPixel);
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
        }
    }
    return error == GL_NO_ERROR ? GFX_OK : GFX_E_INVALIDCALL;
}

uint32_t GLDevice::SetPriority(GfxTexture* texture, uint32_t priority) {
    if (!texture) return 0;
    uint32_t old = texture->priority;
    texture->priority = priority;
    return old;
}

// ---- Vertex buffers ----------------------------------------------------------------------------

GfxResult GLDevice::CreateVertexBuffer(int32_t bytes, uint32_t usage, GfxPool pool, GfxVertexBuffer** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!created_ || bytes <= 0) return GFX_E_INVALIDCALL;
    auto* b = new GLVertexBufferObject;
    b->sizeBytes = bytes;
    b->usage = usage;
    b->pool = pool;
    b->bytes.assign(static_cast<size_t>(bytes), 0);
    b->Track(this);
    *out = b;
    return GFX_OK;
}

GfxResult GLDevice::LockVertexBuffer(GfxVertexBuffer* buffer, int32_t offset, int32_t bytes, uint32_t flags,
                                     void** out) {
    GLVertexBufferObject* b = AsBuffer(buffer);
    if (!b || !out || offset < 0 || bytes < 0 || offset > b->sizeBytes) return GFX_E_INVALIDCALL;
    if (bytes == 0) bytes = b->sizeBytes - offset;
    if (static_cast<int64_t>(offset) + bytes > b->sizeBytes) return GFX_E_INVALIDCALL;
    ++b->lockCount;
    if (!(flags & GFX_LOCK_READONLY) && bytes > 0) {
        if (b->dirtyEnd <= b->dirtyStart) {
            b->dirtyStart = offset;
            b->dirtyEnd = static_cast<int64_t>(offset) + bytes;
        } else {
            b->dirtyStart = std::min<int64_t>(b->dirtyStart, offset);
            b->dirtyEnd = std::max<int64_t>(b->dirtyEnd, static_cast<int64_t>(offset) + bytes);
        }
    }
    *out = b->bytes.data() + offset;
    return GFX_OK;
}

GfxResult GLDevice::UnlockVertexBuffer(GfxVertexBuffer* buffer) {
    GLVertexBufferObject* b = AsBuffer(buffer);
    if (!b || b->lockCount == 0) return GFX_E_INVALIDCALL;
    --b->lockCount;
    return GFX_OK;
}

GfxResult GLDevice::CreateVertexDeclaration(const GfxVertexElement* elements, GfxVertexDeclaration** out) {
    if (!out) return GFX_E_INVALIDCALL;
    *out = nullptr;
    if (!elements) return GFX_E_INVALIDCALL;
    auto* d = new GLDeclarationObject;
    for (int32_t i = 0; i < 64 && elements[i].stream != 0xFF; ++i) {
        if (elements[i].type > GFX_DECLTYPE_UBYTE4) {
            d->Release();
            return GFX_E_INVALIDCALL;
        }
        d->elements[d->elementCount++] = elements[i];
    }
    *out = d;
    return GFX_OK;
}

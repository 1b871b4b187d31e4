// The GL backend's images: storage, pixel uploads and reads, and copies between images.
#include <algorithm>
#include <cstring>

#include "Files/Graphics/Image_DDS.h"
#include "Host/Host_GLDeviceImpl.h"

// ---- Formats -------------------------------------------------------------------------------------

bool GL_FormatInfo(uint32_t format, GLFormatInfo* out) {
    const GLenum bgra = GL_BGRA, argb32 = GL_UNSIGNED_INT_8_8_8_8_REV;
    switch (format) {
        case GFX_FMT_A8R8G8B8:
            *out = {GL_RGBA8, bgra, argb32, false, false};
            return true;
        case GFX_FMT_X8R8G8B8:
            *out = {GL_RGBA8, bgra, argb32, true, false};
            return true;
        case GFX_FMT_A4R4G4B4:
            *out = {GL_RGBA4, bgra, GL_UNSIGNED_SHORT_4_4_4_4_REV, false, false};
            return true;
        case GFX_FMT_R16F:
            *out = {GL_R16F, GL_RED, GL_HALF_FLOAT, false, true};
            return true;
        case GFX_FMT_R32F:
            *out = {GL_R32F, GL_RED, GL_FLOAT, false, true};
            return true;
        case GFX_FMT_D16:
            *out = {GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, false, false};
            return true;
        case GFX_FMT_D32:
            *out = {GL_DEPTH_COMPONENT32, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, false, false};
            return true;
        case GFX_FMT_D24S8:
            *out = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, false, false};
            return true;
        case GFX_FMT_DXT1:
        case GFX_FMT_DXT2:
        case GFX_FMT_DXT3:
        case GFX_FMT_DXT4:
        case GFX_FMT_DXT5:
            // Decoded to 32-bit pixels when written.
            *out = {GL_RGBA8, bgra, argb32, false, false};
            return true;
        default:
            return false;
    }
}

namespace {

GLImage* AsImage(GfxBackendImage* i) {
    return static_cast<GLImage*>(i);
}

// Texture updates bind on a unit no stage uses, so the stages' bindings stay.
void BindForUpdate(GLuint name) {
    glActiveTexture(GL_TEXTURE15);
    glBindTexture(GL_TEXTURE_2D, name);
}

void AllocateTextureStorage(const GLImage& image, int32_t levels) {
    const GLFormatInfo& info = image.info;
    BindForUpdate(image.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int32_t i = 0; i < levels; ++i) {
        int32_t w = std::max(1, image.width >> i), h = std::max(1, image.height >> i);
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
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace

// ---- Images --------------------------------------------------------------------------------------

GfxResult GLBackend::CreateImage(const GfxImageDesc& desc, GfxBackendImage** out) {
    GLFormatInfo info;
    if (!started_ || !GL_FormatInfo(desc.format, &info)) return GFX_E_INVALIDCALL;
    if (desc.samples > maxSamples_) return GFX_E_NOTAVAILABLE;
    auto* image = new GLImage;
    image->format = desc.format;
    image->info = info;
    image->layout = Gfx_FormatLayout(desc.format);
    image->width = desc.width;
    image->height = desc.height;
    if (desc.kind == GfxImageDesc::DEPTH || desc.samples > 0) {
        image->renderbuffer = true;
        glGenRenderbuffers(1, &image->name);
        glBindRenderbuffer(GL_RENDERBUFFER, image->name);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, desc.samples, info.internalFormat, desc.width,
                                         desc.height);
    } else {
        glGenTextures(1, &image->name);
        AllocateTextureStorage(*image, desc.levels);
    }
    *out = image;
    return GFX_OK;
}

void GLBackend::FreeImage(GfxBackendImage* image) {
    GLImage* i = AsImage(image);
    if (!i) return;
    if (i->name) {
        if (i->renderbuffer) {
            glDeleteRenderbuffers(1, &i->name);
        } else {
            glDeleteTextures(1, &i->name);
            // GL unbinds a deleted texture; a new one may take the name.
            for (GLuint& t : textures_)
                if (t == i->name) t = ~0u;
        }
    }
    for (auto& t : targets_)
        if (t == i) {
            t = nullptr;
            targetsDirty_ = true;
        }
    if (depth_ == i) {
        depth_ = nullptr;
        targetsDirty_ = true;
    }
    delete i;
}

bool GLBackend::WritePixels(GfxBackendImage* image, int32_t level, uint32_t format, const GfxRect& r,
                            const uint8_t* bits, int32_t pitch) {
    GLImage* i = AsImage(image);
    if (!i || !i->name || i->renderbuffer || i->layout.depth) return false;
    int32_t levelWidth = std::max(1, i->width >> level), levelHeight = std::max(1, i->height >> level);
    BindForUpdate(i->name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (i->layout.blockBytes) {
        // Whole blocks covering the rectangle, decoded into 32-bit pixels; `bits` is the first block.
        int32_t bx0 = r.left / 4, by0 = r.top / 4;
        int32_t x0 = bx0 * 4, y0 = by0 * 4;
        int32_t w = std::min(((r.right + 3) / 4) * 4, levelWidth) - x0;
        int32_t h = std::min(((r.bottom + 3) / 4) * 4, levelHeight) - y0;
        if (w > 0 && h > 0) {
            std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
            DXT_DecodeRegion(DXT_KindOfFormat(format), bits, pitch, 0, 0, w, h, pixels.data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glTexSubImage2D(GL_TEXTURE_2D, level, x0, y0, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                            pixels.data());
        }
    } else {
        glPixelStorei(GL_UNPACK_ROW_LENGTH, pitch / i->layout.bytesPerPixel);
        glTexSubImage2D(GL_TEXTURE_2D, level, r.left, r.top, r.right - r.left, r.bottom - r.top,
                        i->info.format, i->info.type, bits);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    return true;
}

bool GLBackend::BindScratch(GLenum target, GLImage* image, int32_t level) {
    GLuint fbo = target == GL_READ_FRAMEBUFFER ? readScratch_ : drawScratch_;
    glBindFramebuffer(target, fbo);
    bool depth = image->layout.depth;
    GLenum attachment = GL_COLOR_ATTACHMENT0;
    if (depth) attachment = image->layout.stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT;
    // Only one attachment at a time.
    glFramebufferTexture2D(target, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(target, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    glFramebufferTexture2D(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
    glFramebufferRenderbuffer(target, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (!image->name) return false;
    if (image->renderbuffer)
        glFramebufferRenderbuffer(target, attachment, GL_RENDERBUFFER, image->name);
    else
        glFramebufferTexture2D(target, attachment, GL_TEXTURE_2D, image->name, level);
    GLenum buffer = depth ? GL_NONE : GL_COLOR_ATTACHMENT0;
    if (target == GL_READ_FRAMEBUFFER)
        glReadBuffer(buffer);
    else
        glDrawBuffers(1, &buffer);
    return glCheckFramebufferStatus(target) == GL_FRAMEBUFFER_COMPLETE;
}

bool GLBackend::ReadPixels(GfxBackendImage* image, int32_t level, const GfxRect& r, uint8_t* bits,
                           int32_t pitch) {
    GLImage* i = AsImage(image);
    // Multisampled colour is a renderbuffer, which cannot be read.
    if (!i || i->layout.depth || i->layout.blockBytes || i->renderbuffer) return false;
    if (!BindScratch(GL_READ_FRAMEBUFFER, i, level)) {
        RestoreDrawFramebuffer();
        return false;
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, pitch / i->layout.bytesPerPixel);
    glReadPixels(r.left, r.top, r.right - r.left, r.bottom - r.top, i->info.format, i->info.type, bits);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    RestoreDrawFramebuffer();
    return glGetError() == GL_NO_ERROR;
}

bool GLBackend::CopyRect(GfxBackendImage* source, int32_t sourceLevel, const GfxRect& sr,
                         GfxBackendImage* destination, int32_t destinationLevel, const GfxRect& dr,
                         uint32_t filter) {
    GLImage* s = AsImage(source);
    GLImage* d = AsImage(destination);
    if (!started_ || !s || !d) return false;
    bool ok = BindScratch(GL_READ_FRAMEBUFFER, s, sourceLevel) &&
              BindScratch(GL_DRAW_FRAMEBUFFER, d, destinationLevel);
    if (ok) {
        bool sameSize = sr.right - sr.left == dr.right - dr.left && sr.bottom - sr.top == dr.bottom - dr.top;
        glDisable(GL_SCISSOR_TEST);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        GLbitfield mask =
            s->layout.depth
                ? (GL_DEPTH_BUFFER_BIT | (s->layout.stencil && d->layout.stencil ? GL_STENCIL_BUFFER_BIT : 0))
                : GL_COLOR_BUFFER_BIT;
        GLenum glFilter =
            (filter == GFX_TEXF_LINEAR && !sameSize && !s->layout.depth) ? GL_LINEAR : GL_NEAREST;
        glBlitFramebuffer(sr.left, sr.top, sr.right, sr.bottom, dr.left, dr.top, dr.right, dr.bottom, mask,
                          glFilter);
        ok = glGetError() == GL_NO_ERROR;
    }
    RestoreDrawFramebuffer();
    targetsDirty_ = true;
    Invalidate();
    return ok;
}

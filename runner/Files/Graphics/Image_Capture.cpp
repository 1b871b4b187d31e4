#include "Files/Graphics/Image_Capture.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Files/Code/Code_ErrorReport.h"
#include "Files/Graphics/Image_PNG.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Platform/MemoryManager.h"

namespace {

bool DisplayModeReadable(GfxDevice* d) {
    GfxDisplayMode mode;
    return !Gfx_Failed(d->GetDisplayMode(&mode));
}

// A temporary lockable 32-bit render target.
GfxSurface* TemporaryTarget(GfxDevice* d, int32_t w, int32_t h) {
    GfxSurface* s = nullptr;
    if (Gfx_Failed(d->CreateRenderTarget(w, h, GFX_FMT_A8R8G8B8, 0, true, &s))) return nullptr;
    return s;
}

// Copies `rows` rows of `columns` pixels out of a locked target into rows `stride` pixels apart.
bool CopyOut(GfxDevice* d, GfxSurface* s, uint32_t* out, int32_t columns, int32_t rows, int32_t stride) {
    GfxLockedRect locked;
    if (Gfx_Failed(d->LockSurface(s, nullptr, GFX_LOCK_READONLY, &locked))) return false;
    for (int32_t y = 0; y < rows; ++y)
        memcpy(out + static_cast<size_t>(y) * stride,
               static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
               static_cast<size_t>(columns) * 4);
    d->UnlockSurface(s);
    return true;
}

// The surface whose pixels a record's texture shows (a render target's own surface, else level 0).
GfxSurface* SurfaceOf(CTexture* t) {
    return t ? t->renderSurface : nullptr;
}

bool Lockable(const CTexture* t) {
    return !t->renderTarget && (t->flags & CTEXTURE_MANAGED_POOL) && t->texture;
}

}  // namespace

uint32_t* GR_D3D_ReadScreenPixels(int32_t limitW, int32_t limitH, int32_t x, int32_t y, int32_t* w,
                                  int32_t* h) {
    GfxDevice* d = GR_Device();
    GraphicsFlush();
    if (!d || !w || !h) return nullptr;
    x = std::max(x, 0);
    y = std::max(y, 0);
    *w = std::min(*w, limitW - x);
    *h = std::min(*h, limitH - y);
    if (*w <= 0 || *h <= 0) return nullptr;
    if (!DisplayModeReadable(d)) return nullptr;
    GfxSurface* source = nullptr;
    CTexture* bound = GR_RenderTarget_Bound(0);
    if (bound) {
        CTexture_EnsureCreated(bound);
        source = SurfaceOf(bound);
        if (source) source->AddRef();
    } else if (Gfx_Failed(d->GetBackBuffer(&source))) {
        source = nullptr;
    }
    if (!source) return nullptr;
    *w = std::min(*w, source->width - x);
    *h = std::min(*h, source->height - y);
    if (*w <= 0 || *h <= 0) {
        source->Release();
        return nullptr;
    }
    GfxSurface* temp = TemporaryTarget(d, (*w + 7) & ~7, (*h + 7) & ~7);
    uint32_t* out = nullptr;
    if (temp) {
        GfxRect from = {x, y, x + *w, y + *h}, to = {0, 0, *w, *h};
        if (!Gfx_Failed(d->StretchRect(source, &from, temp, &to, GFX_TEXF_LINEAR))) {
            out = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(*w) * *h * 4, false));
            if (!CopyOut(d, temp, out, *w, *h, *w)) {
                MM_FREE(out);
                out = nullptr;
            }
        }
        temp->Release();
    }
    source->Release();
    return out;
}

uint32_t* GR_D3D_ReadTexturePixels(CTexture* t, int32_t x, int32_t y, int32_t w, int32_t h) {
    GfxDevice* d = GR_Device();
    GraphicsFlush();
    if (!d || !t) return nullptr;
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (w <= 0 || h <= 0 || !DisplayModeReadable(d)) return nullptr;
    CTexture_EnsureCreated(t);
    if (!t->texture) return nullptr;
    int32_t cw = std::min(w, t->Width() - x), ch = std::min(h, t->Height() - y);
    if (cw <= 0 || ch <= 0) return nullptr;
    auto* out = static_cast<uint32_t*>(MM_ALLOC(static_cast<size_t>(w) * h * 4, true));
    if (Lockable(t)) {
        GfxRect rect = {x, y, x + cw, y + ch};
        GfxLockedRect locked;
        if (Gfx_Failed(d->LockRect(t->texture, 0, &rect, GFX_LOCK_READONLY, &locked))) {
            MM_FREE(out);
            return nullptr;
        }
        for (int32_t row = 0; row < ch; ++row)
            memcpy(out + static_cast<size_t>(row) * w,
                   static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch,
                   static_cast<size_t>(cw) * 4);
        d->UnlockRect(t->texture, 0);
        return out;
    }
    GfxSurface* temp = TemporaryTarget(d, w, h);
    bool ok = temp != nullptr;
    if (ok) {
        GfxRect from = {x, y, x + cw, y + ch}, to = {0, 0, cw, ch};
        ok = !Gfx_Failed(d->StretchRect(SurfaceOf(t), &from, temp, &to, GFX_TEXF_LINEAR)) &&
             CopyOut(d, temp, out, w, h, w);
        temp->Release();
    }
    if (!ok) {
        MM_FREE(out);
        return nullptr;
    }
    return out;
}

uint32_t* GR_Texture_ReadPixels(CTexture* t, int32_t x, int32_t y, int32_t w, int32_t h) {
    return GR_D3D_ReadTexturePixels(t, x, y, w, h);
}

void GR_D3D_WriteTexturePixels(const uint32_t* pixels, CTexture* t, int32_t x, int32_t y, int32_t w,
                               int32_t h) {
    GfxDevice* d = GR_Device();
    GraphicsFlush();
    if (!d || !t || !pixels) return;
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (w <= 0 || h <= 0 || !DisplayModeReadable(d)) return;
    CTexture_EnsureCreated(t);
    if (!t->texture) return;
    int32_t cw = std::min(w, t->Width() - x), ch = std::min(h, t->Height() - y);
    if (cw <= 0 || ch <= 0) return;
    if (Lockable(t)) {
        GfxRect rect = {x, y, x + cw, y + ch};
        GfxLockedRect locked;
        if (Gfx_Failed(d->LockRect(t->texture, 0, &rect, 0, &locked))) return;
        for (int32_t row = 0; row < ch; ++row)
            memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch,
                   pixels + static_cast<size_t>(row) * w, static_cast<size_t>(cw) * 4);
        d->UnlockRect(t->texture, 0);
        return;
    }
    GfxSurface* temp = TemporaryTarget(d, w, h);
    if (!temp) return;
    GfxLockedRect locked;
    if (!Gfx_Failed(d->LockSurface(temp, nullptr, 0, &locked))) {
        for (int32_t row = 0; row < h; ++row)
            memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(row) * locked.pitch,
                   pixels + static_cast<size_t>(row) * w, static_cast<size_t>(w) * 4);
        d->UnlockSurface(temp);
        GfxRect from = {0, 0, cw, ch}, to = {x, y, x + cw, y + ch};
        d->StretchRect(temp, &from, SurfaceOf(t), &to, GFX_TEXF_LINEAR);
        t->flags |= CTEXTURE_DIRTY;
    }
    temp->Release();
}

void GR_D3D_CopyTextureRect(CTexture* dst, int32_t dx, int32_t dy, CTexture* src, int32_t sx, int32_t sy,
                            int32_t w, int32_t h) {
    GfxDevice* d = GR_Device();
    if (!d || !dst || !src) return;
    CTexture_EnsureCreated(dst);
    CTexture_EnsureCreated(src);
    GraphicsFlush();
    if (sx < 0) {
        w += sx;
        dx -= sx;
        sx = 0;
    }
    if (sy < 0) {
        h += sy;
        dy -= sy;
        sy = 0;
    }
    if (dx < 0) {
        w += dx;
        sx -= dx;
        dx = 0;
    }
    if (dy < 0) {
        h += dy;
        sy -= dy;
        dy = 0;
    }
    w = std::min({w, dst->Width() - dx, src->Width() - sx});
    h = std::min({h, dst->Height() - dy, src->Height() - sy});
    if (w <= 0 || h <= 0 || !SurfaceOf(src) || !SurfaceOf(dst)) return;
    GfxRect from = {sx, sy, sx + w, sy + h}, to = {dx, dy, dx + w, dy + h};
    d->StretchRect(SurfaceOf(src), &from, SurfaceOf(dst), &to, GFX_TEXF_LINEAR);
    dst->flags |= CTEXTURE_DIRTY;
}

void Pixels_SwapRedBlue(uint32_t* pixels, int32_t width, int32_t rows) {
    if (!pixels || width <= 0 || rows <= 0) return;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(pixels);
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(rows);
    for (size_t i = 0; i < count; ++i)
        std::swap(bytes[4 * i], bytes[4 * i + 2]);
}

bool Screen_Save(const char* name) {
    if (!name || !*name) {
        Error_ReportScriptError("Trying to save screen to empty image file name.", false);
        return false;
    }
    int32_t width = 0x7FFFFFFF, height = 0x7FFFFFFF;
    uint32_t* pixels = GR_D3D_ReadScreenPixels(0x7FFFFFFF, 0x7FFFFFFF, 0, 0, &width, &height);
    if (!pixels) return false;
    Pixels_SwapRedBlue(pixels, width, height);
    // A saved screen is opaque whatever the back buffer's alpha holds.
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
        pixels[i] |= 0xFF000000u;
    const bool written = write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), width, height);
    MM_FREE(pixels);
    return written;
}

bool Screen_CaptureFile(const std::string& path, int32_t divisor) {
    if (divisor < 1) divisor = 1;
    int32_t width = 0x7FFFFFFF, height = 0x7FFFFFFF;
    uint32_t* pixels = GR_D3D_ReadScreenPixels(0x7FFFFFFF, 0x7FFFFFFF, 0, 0, &width, &height);
    if (!pixels) return false;
    Pixels_SwapRedBlue(pixels, width, height);
    const int32_t w = width / divisor, h = height / divisor;
    std::vector<uint8_t> small(static_cast<size_t>(std::max(w, 0)) * std::max(h, 0) * 4);
    const auto* bytes = reinterpret_cast<const uint8_t*>(pixels);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            for (int32_t c = 0; c < 3; ++c) {
                uint32_t sum = 0;
                for (int32_t dy = 0; dy < divisor; ++dy)
                    for (int32_t dx = 0; dx < divisor; ++dx)
                        sum +=
                            bytes[(static_cast<size_t>(y * divisor + dy) * width + x * divisor + dx) * 4 + c];
                small[(static_cast<size_t>(y) * w + x) * 4 + c] =
                    static_cast<uint8_t>((sum + divisor * divisor / 2) / (divisor * divisor));
            }
    for (size_t i = 3; i < small.size(); i += 4)
        small[i] = 255;
    MM_FREE(pixels);
    const std::vector<uint8_t> file = encode_png(small.data(), w, h);
    if (file.empty()) return false;
    FILE* out = fopen(path.c_str(), "wb");
    if (!out) return false;
    const bool written = fwrite(file.data(), 1, file.size(), out) == file.size();
    return fclose(out) == 0 && written;
}

#include "Files/Graphics_API/DeviceTexture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Graphics/Image_DDS.h"
#include "Files/Graphics/Image_Decode.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Platform/MemoryManager.h"

DeviceTextureOptions g_DeviceTextureOptions;

namespace {

const GfxTexture* g_lastBound = nullptr;
CTexture* g_records = nullptr;

struct TargetStackEntry {
    GfxSurface* surfaces[4];
    GfxSurface* depth;
    CTexture* textures[4];
};
TargetStackEntry g_stack[RENDER_TARGET_STACK_DEPTH] = {};
int32_t g_stackDepth = 0;
CTexture* g_bound[4] = {};

void Log(const char* format, uint32_t value) {
    if (TraceConsole) TraceConsole->Output(format, value);
}

void Link(CTexture* record) {
    record->next = g_records;
    g_records = record;
}

void Unlink(CTexture* record) {
    for (CTexture** p = &g_records; *p; p = &(*p)->next) {
        if (*p == record) {
            *p = record->next;
            return;
        }
    }
}

int32_t RenderTargetCount() {
    return std::clamp(g_D3D.renderTargetCount, 1, 4);
}

bool IsRawBlob(const uint8_t* data, int32_t size) {
    return data && size >= 16 && memcmp(data, "RAW ", 4) == 0;
}

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

int32_t BytesPerPixel(int32_t kind) {
    return kind == TEXKIND_A4R4G4B4 ? 2 : 4;
}

bool AllocatePixels(CTexture* r, int32_t width, int32_t height) {
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    r->pixelBlock = MM_ALLOC(bytes + 16, true);
    if (!r->pixelBlock) return false;
    uintptr_t p = (reinterpret_cast<uintptr_t>(r->pixelBlock) + 15) & ~static_cast<uintptr_t>(15);
    r->pixels = reinterpret_cast<uint32_t*>(p);
    return true;
}

// Copies rows of pixels into a locked level.
void CopyRows(const GfxLockedRect& locked, const uint8_t* source, int32_t rowBytes, int32_t rows,
              int32_t sourcePitch) {
    for (int32_t y = 0; y < rows; ++y)
        memcpy(static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
               source + static_cast<size_t>(y) * sourcePitch, static_cast<size_t>(rowBytes));
}

// Sends `rows` rows of tightly packed pixels into level `level` of the record's texture: a lock on
// the managed pool, a system-memory staging texture otherwise. False when a lock or the staging
// texture fails.
bool SendPixels(CTexture* r, int32_t level, const uint8_t* source, int32_t width, int32_t height,
                int32_t sourcePitch) {
    GfxDevice* device = GR_Device();
    if (!device || !r->texture) return false;
    int32_t rowBytes = width * BytesPerPixel(r->kind);
    if (r->flags & CTEXTURE_MANAGED_POOL) {
        GfxLockedRect locked;
        if (Gfx_Failed(device->LockRect(r->texture, level, nullptr, 0, &locked))) return false;
        CopyRows(locked, source, rowBytes, height, sourcePitch);
        device->UnlockRect(r->texture, level);
        return true;
    }
    GfxTexture* staging = nullptr;
    int32_t levelWidth = std::max(1, r->texture->width >> level),
            levelHeight = std::max(1, r->texture->height >> level);
    if (Gfx_Failed(device->CreateTexture(r->texture->width, r->texture->height, r->texture->levels, 0,
                                         r->texture->format, GFX_POOL_SYSTEMMEM, &staging))) {
        if (TraceConsole) TraceConsole->Output("Failed CreateTexture on SystemMem");
        return false;
    }
    GfxLockedRect locked;
    bool ok = !Gfx_Failed(device->LockRect(staging, level, nullptr, 0, &locked));
    if (ok) {
        CopyRows(locked, source, std::min(rowBytes, levelWidth * BytesPerPixel(r->kind)),
                 std::min(height, levelHeight), sourcePitch);
        device->UnlockRect(staging, level);
        device->AddDirtyRect(staging, nullptr);
        ok = !Gfx_Failed(device->UpdateTexture(staging, r->texture));
    }
    staging->Release();
    return ok;
}

// The three device objects of a render target.
bool CreateTargetObjects(CTexture* r, int32_t width, int32_t height, uint32_t format) {
    GfxDevice* device = GR_Device();
    if (!device) return false;
    GfxResult result = device->CreateTexture(width, height, 1, GFX_USAGE_RENDERTARGET, format,
                                             GFX_POOL_DEFAULT, &r->texture);
    if (!Gfx_Failed(result))
        result = device->CreateRenderTarget(width, height, format, g_D3D.multisampleType, false,
                                            &r->renderSurface);
    if (!Gfx_Failed(result)) {
        uint32_t depthFormat =
            g_D3D.params.depthStencilFormat ? g_D3D.params.depthStencilFormat : GFX_FMT_D24S8;
        result = device->CreateDepthStencilSurface(width, height, depthFormat, g_D3D.multisampleType, true,
                                                   &r->depthSurface);
    }
    if (Gfx_Failed(result)) {
        Log("CreateTexture failed - %08x\n", static_cast<uint32_t>(result));
        return false;
    }
    return true;
}

void ReleaseDeviceObjects(CTexture* r) {
    if (r->renderSurface) r->renderSurface->Release();
    if (r->depthSurface) r->depthSurface->Release();
    if (r->texture) r->texture->Release();
    r->renderSurface = r->depthSurface = nullptr;
    r->texture = nullptr;
}

// Clears every reference the stack and the bound array hold to the record.
void ForgetReferences(CTexture* r) {
    GraphicsFlush();
    for (int32_t e = 0; e < RENDER_TARGET_STACK_DEPTH; ++e)
        for (CTexture*& t : g_stack[e].textures)
            if (t == r) t = nullptr;
    for (CTexture*& t : g_bound)
        if (t == r) t = nullptr;
    if (r->texture == g_lastBound) g_lastBound = nullptr;
}

// A DXT5 texture of the pixels (edges repeated to whole blocks), filled by a lock.
void CreateCompressed(CTexture* r, const uint32_t* pixels, int32_t w, int32_t h) {
    GfxDevice* device = GR_Device();
    if (Gfx_Failed(device->CreateTexture(w, h, 1, 0, GFX_FMT_DXT5, g_D3D.staticPool, &r->texture))) return;
    int32_t pw = (w + 3) & ~3, ph = (h + 3) & ~3;
    std::vector<uint32_t> padded(static_cast<size_t>(pw) * ph);
    for (int32_t y = 0; y < ph; ++y)
        for (int32_t x = 0; x < pw; ++x)
            padded[static_cast<size_t>(y) * pw + x] =
                pixels[static_cast<size_t>(std::min(y, h - 1)) * w + std::min(x, w - 1)];
    std::vector<uint8_t> blocks = DXT5_Encode(padded.data(), pw, ph);
    GfxLockedRect locked;
    if (Gfx_Failed(device->LockRect(r->texture, 0, nullptr, 0, &locked))) return;
    CopyRows(locked, blocks.data(), (pw / 4) * 16, ph / 4, (pw / 4) * 16);
    device->UnlockRect(r->texture, 0);
}

}  // namespace

void CTexture::SetSize(int32_t width, int32_t height, int32_t levels) {
    uint32_t w = static_cast<uint32_t>(std::clamp(width, 1, 8192) - 1);
    uint32_t h = static_cast<uint32_t>(std::clamp(height, 1, 8192) - 1);
    uint32_t m = static_cast<uint32_t>(std::clamp(levels, 1, 64) - 1);
    packedSize = w | (h << 13) | (m << 26);
}

uint32_t CTexture_KindFormat(int32_t kind) {
    switch (kind) {
        case 0:
            return 0xFFFFFFFFu;
        case 1:
            return GFX_FMT_DXT1;
        case 2:
            return GFX_FMT_DXT2;
        case 3:
            return GFX_FMT_DXT3;
        case 4:
            return GFX_FMT_DXT4;
        case 5:
            return GFX_FMT_DXT5;
        case 6:
            return GFX_FMT_A8R8G8B8;
        case 7:
            return GFX_FMT_D32;
        case 8:
            return GFX_FMT_D24S8;
        case 9:
            return GFX_FMT_R16F;
        case 10:
            return GFX_FMT_R32F;
        case 11:
            return GFX_FMT_A4R4G4B4;
        default:
            return static_cast<uint32_t>(kind);
    }
}

int32_t CTexture_RoundSize(int32_t size, int32_t limit) {
    int64_t p = 1;
    while (p < size)
        p <<= 1;
    return p > limit ? limit : static_cast<int32_t>(p);
}

int32_t GR_Texture_MaxSize() {
    GfxCaps caps = g_D3D.caps;
    if (caps.maxTextureWidth > 0 && caps.maxTextureHeight > 0)
        return std::min(caps.maxTextureWidth, caps.maxTextureHeight);
    return 8192;
}

CTexture* CTexture_First() {
    return g_records;
}

CTexture* CTexture_Create(int32_t width, int32_t height, int32_t, uint32_t flags, int32_t kind) {
    bool target = (flags & 4) != 0;
    bool onDemand = g_DeviceTextureOptions.onDemand;
    if (width < 1 || height < 1) return nullptr;
    if (!onDemand && !target) {
        int32_t limit = GR_Texture_MaxSize();
        width = CTexture_RoundSize(width, limit);
        height = CTexture_RoundSize(height, limit);
    }
    auto* r = new CTexture;
    r->kind = kind;
    r->renderTarget = target;
    r->SetSize(width, height, 1);
    if (!(target && onDemand) && !AllocatePixels(r, width, height)) {
        delete r;
        return nullptr;
    }
    bool defaultPool = target || g_D3D.staticPool == GFX_POOL_DEFAULT;
    r->flags = defaultPool ? CTEXTURE_DEFAULT_POOL : CTEXTURE_MANAGED_POOL;
    if (!onDemand) {
        GfxDevice* device = GR_Device();
        bool ok = device != nullptr;
        if (ok && target) {
            ok = CreateTargetObjects(r, width, height, CTexture_KindFormat(kind));
        } else if (ok) {
            GfxResult result =
                device->CreateTexture(width, height, 1, 0, CTexture_KindFormat(kind),
                                      defaultPool ? GFX_POOL_DEFAULT : g_D3D.staticPool, &r->texture);
            if (Gfx_Failed(result)) {
                Log("CreateTexture failed - %08x\n", static_cast<uint32_t>(result));
                ok = false;
            }
        }
        if (!ok) {
            ReleaseDeviceObjects(r);
            MM_FREE(r->pixelBlock);
            delete r;
            return nullptr;
        }
        if (!r->renderSurface) device->GetSurfaceLevel(r->texture, 0, &r->renderSurface);
    }
    Link(r);
    return r;
}

bool CTexture_Upload(CTexture* r, int32_t level, int32_t width, int32_t height, const void* pixels) {
    if (!r || !pixels || width < 1 || height < 1) return false;
    if (r->pixels) {
        if (r->kind == TEXKIND_A4R4G4B4) {
            size_t bytes = std::min(static_cast<size_t>(width) * height * 2,
                                    static_cast<size_t>(r->Width()) * r->Height() * 4);
            memcpy(r->pixels, pixels, bytes);
        } else {
            int32_t rows = std::min(height, r->Height()), columns = std::min(width, r->Width());
            for (int32_t y = 0; y < rows; ++y)
                memcpy(r->pixels + static_cast<size_t>(y) * r->Width(),
                       static_cast<const uint32_t*>(pixels) + static_cast<size_t>(y) * width,
                       static_cast<size_t>(columns) * 4);
        }
    }
    if (g_DeviceTextureOptions.onDemand && !r->texture) {
        DeviceTexture_Setup(r);
        return r->texture != nullptr;
    }
    if (!r->texture || !r->pixels) return false;
    int32_t w = std::max(1, r->Width() >> level), h = std::max(1, r->Height() >> level);
    int32_t pitch = r->Width() * BytesPerPixel(r->kind);
    return SendPixels(r, level, reinterpret_cast<const uint8_t*>(r->pixels), w, h, pitch);
}

bool CTexture_UploadRect(CTexture* r, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!r || !r->pixels) return false;
    if (!r->texture) return true;
    GfxDevice* device = GR_Device();
    if (!device) return true;
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    w = std::min(w, r->Width() - x);
    h = std::min(h, r->Height() - y);
    if (w <= 0 || h <= 0) return true;
    int32_t bpp = BytesPerPixel(r->kind);
    int32_t pitch = r->Width() * bpp;
    const uint8_t* source = reinterpret_cast<const uint8_t*>(r->pixels);
    if (r->flags & CTEXTURE_MANAGED_POOL) {
        GfxRect rect = {x, y, x + w, y + h};
        GfxLockedRect locked;
        if (Gfx_Failed(device->LockRect(r->texture, 0, &rect, 0, &locked))) return false;
        CopyRows(locked, source + static_cast<size_t>(y) * pitch + static_cast<size_t>(x) * bpp, w * bpp, h,
                 pitch);
        device->UnlockRect(r->texture, 0);
        return true;
    }
    return SendPixels(r, 0, source, r->Width(), r->Height(), pitch);
}

void DeviceTexture_Setup(CTexture* r) {
    GfxDevice* device = GR_Device();
    if (!r || !device || r->texture) return;
    int32_t width = r->Width(), height = r->Height();
    GfxPool pool =
        (r->flags & CTEXTURE_DEFAULT_POOL) && !r->renderTarget ? GFX_POOL_DEFAULT : g_D3D.staticPool;
    if (r->renderTarget && !r->imageData && !r->pixels) {
        CreateTargetObjects(r, width, height, CTexture_KindFormat(r->kind));
    } else if (IsRawBlob(r->imageData, r->imageSize) || (!r->imageData && r->pixels)) {
        GfxResult result = device->CreateTexture(width, height, r->MipLevels(), 0,
                                                 CTexture_KindFormat(r->kind), pool, &r->texture);
        if (Gfx_Failed(result)) {
            Log("SetupD3DTexture failed - %08x\n", static_cast<uint32_t>(result));
            return;
        }
        const uint8_t* source =
            r->imageData ? r->imageData + 16 : reinterpret_cast<const uint8_t*>(r->pixels);
        int32_t bpp = BytesPerPixel(r->kind);
        int32_t pitch = r->imageData ? width * bpp : r->Width() * bpp;
        if (r->imageData && static_cast<int64_t>(r->imageSize) - 16 < static_cast<int64_t>(pitch) * height)
            return;
        SendPixels(r, 0, source, width, height, pitch);
    } else if (r->imageData) {
        // An image file: decoded now; shrunk by the global scale, or compressed to DXT5 with
        // -compresstextures (which keeps the file's size).
        int32_t w = 0, h = 0;
        uint32_t* pixels =
            Image_DecodeFile(r->imageData, static_cast<size_t>(std::max(0, r->imageSize)), &w, &h);
        if (!pixels) return;
        if (g_DeviceTextureOptions.compressTextures) {
            CreateCompressed(r, pixels, w, h);
        } else {
            for (int32_t scale = static_cast<int32_t>(g_DeviceTextureOptions.textureGlobalScale);
                 scale > 1 && (w > 1 || h > 1); scale >>= 1) {
                int32_t nw = std::max(1, w / 2), nh = std::max(1, h / 2);
                Bitmap_ShrinkBox(nw, nh, pixels, w, h, pixels);
                w = nw;
                h = nh;
            }
            GfxResult result =
                device->CreateTexture(w, h, 1, 0, GFX_FMT_A8R8G8B8, g_D3D.staticPool, &r->texture);
            if (!Gfx_Failed(result)) {
                int32_t savedKind = r->kind;
                r->kind = TEXKIND_A8R8G8B8;
                SendPixels(r, 0, reinterpret_cast<const uint8_t*>(pixels), w, h, w * 4);
                r->kind = savedKind;
            }
        }
        r->flags = (r->flags & ~(CTEXTURE_DEFAULT_POOL | CTEXTURE_MANAGED_POOL)) |
                   (g_D3D.staticPool == GFX_POOL_DEFAULT ? CTEXTURE_DEFAULT_POOL : CTEXTURE_MANAGED_POOL);
        MM_FREE(pixels);
    }
    if (r->texture && !r->renderSurface) device->GetSurfaceLevel(r->texture, 0, &r->renderSurface);
}

void CTexture_EnsureCreated(CTexture* r) {
    if (r && !r->texture) DeviceTexture_Setup(r);
}

void DeviceTexture_Prefetch(CTexture* r) {
    if (g_DeviceTextureOptions.onDemand) CTexture_EnsureCreated(r);
}

void DeviceTexture_Free(CTexture* r) {
    if (!r || !g_DeviceTextureOptions.onDemand) return;
    ForgetReferences(r);
    ReleaseDeviceObjects(r);
}

void CTexture_Free(CTexture* r) {
    if (!r) return;
    ForgetReferences(r);
    ReleaseDeviceObjects(r);
    MM_FREE(r->pixelBlock);
    Unlink(r);
    delete r;
}

CTexture* CTexture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height,
                                    TextureImageInfo* info) {
    if (!pixels || width < 1 || height < 1) return nullptr;
    int32_t w = width, h = height;
    if (!g_DeviceTextureOptions.onDemand) {
        int32_t limit = GR_Texture_MaxSize();
        w = CTexture_RoundSize(width, limit);
        h = CTexture_RoundSize(height, limit);
    }
    if (info) {
        *info = {};
        info->width = w;
        info->height = h;
        info->bitsPerPixel = 32;
        info->kind = TEXKIND_A8R8G8B8;
    }
    CTexture* r = CTexture_Create(w, h, 0, 0, TEXKIND_A8R8G8B8);
    if (r) CTexture_Upload(r, 0, width, height, pixels);
    return r;
}

CTexture* CTexture_CreateFromData(uint8_t* data, int32_t size, TextureImageInfo* info, int32_t kind) {
    TextureImageInfo local;
    if (!info) info = &local;
    *info = {};
    bool onDemand = g_DeviceTextureOptions.onDemand;
    if (IsRawBlob(data, size)) {
        uint32_t w = ReadU32(data + 4), h = ReadU32(data + 8), format = ReadU32(data + 12);
        if (w < 1 || h < 1 || w > 8192 || h > 8192 || format > 1) return nullptr;
        int32_t bpp = format == 0 ? 4 : 2;
        if (static_cast<int64_t>(size) - 16 < static_cast<int64_t>(w) * h * bpp) return nullptr;
        info->width = static_cast<int32_t>(w);
        info->height = static_cast<int32_t>(h);
        uint8_t* p = data + 16;
        size_t n = static_cast<size_t>(w) * h;
        if (format == 0) {
            info->bitsPerPixel = 32;
            kind = TEXKIND_A8R8G8B8;
            for (size_t i = 0; i < n; ++i)
                std::swap(p[i * 4], p[i * 4 + 2]);
        } else {
            info->bitsPerPixel = 16;
            kind = TEXKIND_A4R4G4B4;
            for (size_t i = 0; i < n; ++i) {
                uint16_t v = static_cast<uint16_t>(p[i * 2] | (p[i * 2 + 1] << 8));
                v = static_cast<uint16_t>(((v & 0xF) << 12) | ((v & 0xF0) << 4) | ((v >> 4) & 0xF0) |
                                          (v >> 12));
                p[i * 2] = static_cast<uint8_t>(v);
                p[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
            }
        }
        info->kind = kind;
        if (onDemand) {
            auto* r = new CTexture;
            r->kind = kind;
            r->SetSize(info->width, info->height, 1);
            r->imageData = data;
            r->imageSize = size;
            r->flags = g_D3D.staticPool == GFX_POOL_DEFAULT ? CTEXTURE_DEFAULT_POOL : CTEXTURE_MANAGED_POOL;
            Link(r);
            return r;
        }
        CTexture* r = CTexture_Create(info->width, info->height, 0, 0, kind);
        if (r) CTexture_Upload(r, 0, info->width, info->height, p);
        return r;
    }
    int32_t w = 0, h = 0, fileFormat = 0;
    bool known = Image_ReadSize(data, static_cast<size_t>(std::max(0, size)), &w, &h, &fileFormat);
    if (onDemand) {
        if (fileFormat == IMAGE_FILE_PNG) {
            float scale =
                g_DeviceTextureOptions.textureGlobalScale > 0 ? g_DeviceTextureOptions.textureGlobalScale : 1;
            if (!known) {
                if (TraceConsole) TraceConsole->Output("an error occured");
                return nullptr;
            }
            w = std::max(1, static_cast<int32_t>(w / scale));
            h = std::max(1, static_cast<int32_t>(h / scale));
            kind = TEXKIND_A8R8G8B8;
        } else if (!known) {
            return nullptr;
        }
        auto* r = new CTexture;
        r->kind = kind;
        r->SetSize(w, h, 1);
        r->imageData = data;
        r->imageSize = size;
        r->flags = g_D3D.staticPool == GFX_POOL_DEFAULT ? CTEXTURE_DEFAULT_POOL : CTEXTURE_MANAGED_POOL;
        info->width = w;
        info->height = h;
        info->kind = kind;
        info->bitsPerPixel = kind == TEXKIND_A8R8G8B8 ? 32 : 16;
        info->fileFormat = fileFormat;
        Link(r);
        return r;
    }
    // Decoded now; a file that does not decode still gives a record, without a texture.
    auto* r = new CTexture;
    r->kind = kind;
    r->imageData = data;
    r->imageSize = size;
    r->flags = g_D3D.staticPool == GFX_POOL_DEFAULT ? CTEXTURE_DEFAULT_POOL : CTEXTURE_MANAGED_POOL;
    r->SetSize(known ? w : 1, known ? h : 1, 1);
    DeviceTexture_Setup(r);
    info->width = known ? w : 0;
    info->height = known ? h : 0;
    info->kind = kind;
    info->bitsPerPixel = 32;
    info->fileFormat = fileFormat;
    Link(r);
    return r;
}

void CTexture_Resolve(CTexture* r) {
    if (!r) return;
    if (g_DeviceTextureOptions.onDemand && !r->texture) return;
    r->flags &= ~CTEXTURE_DIRTY;
    GfxDevice* device = GR_Device();
    if (!device || !r->texture || !r->renderSurface) return;
    GfxSurface* level0 = nullptr;
    if (Gfx_Failed(device->GetSurfaceLevel(r->texture, 0, &level0))) return;
    if (level0 != r->renderSurface)
        device->StretchRect(r->renderSurface, nullptr, level0, nullptr, GFX_TEXF_LINEAR);
    level0->Release();
}

void DeviceTexture_Set(int32_t stage, CTexture* record) {
    GfxDevice* device = GR_Device();
    if (stage < 0 || stage >= GFX_MAX_TEXTURE_STAGES || !device) return;
    if (!record) {
        device->SetTexture(stage, nullptr);
        return;
    }
    if (g_DeviceTextureOptions.onDemand && !record->texture) DeviceTexture_Setup(record);
    if (record->flags & CTEXTURE_DIRTY) CTexture_Resolve(record);
    device->SetTexture(stage, record->texture);
    if (record->texture != g_lastBound) {
        g_lastBound = record->texture;
        DebugOverlay_CountTextureSwitch();
    }
}

// ---- Render targets ----------------------------------------------------------------------------

bool PushRenderTarget() {
    GfxDevice* device = GR_Device();
    if (g_stackDepth >= RENDER_TARGET_STACK_DEPTH) return false;
    TargetStackEntry& e = g_stack[g_stackDepth];
    e = {};
    if (device) {
        for (int32_t i = 0; i < RenderTargetCount(); ++i) {
            if (Gfx_Failed(device->GetRenderTarget(i, &e.surfaces[i]))) e.surfaces[i] = nullptr;
            e.textures[i] = g_bound[i];
        }
        if (Gfx_Failed(device->GetDepthStencilSurface(&e.depth))) e.depth = nullptr;
    }
    ++g_stackDepth;
    return true;
}

bool SetRenderTarget(int32_t index, CTexture* r) {
    GfxDevice* device = GR_Device();
    if (!device || !r) return false;
    GraphicsFlush();
    if (g_DeviceTextureOptions.onDemand && !r->texture) DeviceTexture_Setup(r);
    if (index < 0 || index >= RenderTargetCount()) return false;
    GfxResult result = device->SetRenderTarget(index, r->renderSurface);
    if (index == 0) result = device->SetDepthStencilSurface(r->depthSurface);
    g_bound[index] = r;
    r->flags |= CTEXTURE_DIRTY;
    return !Gfx_Failed(result);
}

bool PopRenderTarget() {
    GfxDevice* device = GR_Device();
    if (!device || g_stackDepth == 0) return false;
    GraphicsFlush();
    --g_stackDepth;
    TargetStackEntry& e = g_stack[g_stackDepth];
    auto releaseRest = [&e]() {
        for (GfxSurface*& s : e.surfaces)
            if (s) {
                s->Release();
                s = nullptr;
            }
        if (e.depth) e.depth->Release();
        e.depth = nullptr;
    };
    for (int32_t i = 0; i < RenderTargetCount(); ++i) {
        GfxSurface* saved = e.surfaces[i];
        e.surfaces[i] = nullptr;
        GfxResult result = (saved || i > 0) ? device->SetRenderTarget(i, saved) : GFX_E_INVALIDCALL;
        if (saved) saved->Release();
        if (Gfx_Failed(result)) {
            releaseRest();
            return false;
        }
        g_bound[i] = e.textures[i];
        if (CTexture* t = e.textures[i]) {
            if (g_DeviceTextureOptions.onDemand && !t->texture) DeviceTexture_Setup(t);
            t->flags |= CTEXTURE_DIRTY;
        }
    }
    GfxResult result = device->SetDepthStencilSurface(e.depth);
    releaseRest();
    return !Gfx_Failed(result);
}

void PopAllRenderTargets() {
    while (g_stackDepth > 0)
        if (!PopRenderTarget()) break;
    // Without a device the entries are only forgotten.
    while (g_stackDepth > 0) {
        TargetStackEntry& e = g_stack[--g_stackDepth];
        for (GfxSurface*& s : e.surfaces)
            if (s) {
                s->Release();
                s = nullptr;
            }
        if (e.depth) e.depth->Release();
        e.depth = nullptr;
    }
}

int32_t GR_RenderTarget_Depth() {
    return g_stackDepth;
}

CTexture* GR_RenderTarget_Bound(int32_t index) {
    return (index >= 0 && index < 4) ? g_bound[index] : nullptr;
}

// ---- The texture table --------------------------------------------------------------------

namespace {
bool g_servingTable = false;
}  // namespace

void DeviceTexture_SlotCreated(int32_t slot) {
    if (!g_servingTable) return;
    TextureSlot* s = Texture_Get(slot);
    if (!s || s->device || !s->pixels) return;
    if (!GR_Device() && !g_DeviceTextureOptions.onDemand) return;  // made when the device starts
    CTexture* r = CTexture_CreateFromPixels(s->pixels, s->width, s->height, nullptr);
    if (!r) return;
    Texture_AttachDevice(slot, r);
    // The device texture may be padded to a power of two: texture coordinates follow its size.
    s->uScale = 1.0f / static_cast<float>(r->Width());
    s->vScale = 1.0f / static_cast<float>(r->Height());
}

void DeviceTexture_SlotUpdated(int32_t slot, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!g_servingTable) return;
    TextureSlot* s = Texture_Get(slot);
    if (!s) return;
    CTexture* r = s->device;
    if (!r) {
        DeviceTexture_SlotCreated(slot);
        return;
    }
    if (!r->pixels) return;
    x = std::max(0, x);
    y = std::max(0, y);
    int32_t columns = std::min({w, s->width - x, r->Width() - x});
    int32_t rows = std::min({h, s->height - y, r->Height() - y});
    for (int32_t row = 0; row < rows; ++row)
        memcpy(r->pixels + static_cast<size_t>(y + row) * r->Width() + x,
               s->pixels + static_cast<size_t>(y + row) * s->width + x,
               static_cast<size_t>(std::max(0, columns)) * 4);
    CTexture_UploadRect(r, x, y, columns, rows);
}

void DeviceTexture_SlotPreload(int32_t slot) {
    if (!g_servingTable) return;
    if (CTexture* r = Texture_Device(slot)) DeviceTexture_Prefetch(r);
}

void DeviceTexture_SlotFreed(CTexture* device) {
    if (g_servingTable) CTexture_Free(device);
}

void DeviceTexture_ServeTable() {
    g_servingTable = true;
    for (int32_t i = 0; i < Texture_SlotCount(); ++i)
        DeviceTexture_SlotCreated(i);
}

void DeviceTexture_ResetGlobals() {
    PopAllRenderTargets();
    while (g_records)
        CTexture_Free(g_records);
    for (CTexture*& t : g_bound)
        t = nullptr;
    g_lastBound = nullptr;
    g_DeviceTextureOptions = {};
    g_servingTable = false;
}

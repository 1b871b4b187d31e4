#include "Files/Graphics_API/GfxDevice.h"

GfxDevice* g_GfxDevice = nullptr;

int32_t GfxObject::Release() {
    int32_t left = --refCount_;
    if (left == 0) delete this;
    return left;
}

int32_t Gfx_PrimitiveCount(int32_t kind, int32_t n) {
    if (n <= 0) return 0;
    switch (kind) {
        case PRIM_POINTLIST:
            return n;
        case PRIM_LINELIST:
            return n / 2;
        case PRIM_LINESTRIP:
            return n - 1;
        case PRIM_TRIANGLELIST:
            return n / 3;
        case PRIM_TRIANGLESTRIP:
        case PRIM_TRIANGLEFAN:
            return n - 2;
        default:
            return 0;
    }
}

int32_t Gfx_VertexCount(int32_t kind, int32_t primitives) {
    if (primitives < 1) return 0;
    switch (kind) {
        case PRIM_POINTLIST:
            return primitives;
        case PRIM_LINELIST:
            return primitives * 2;
        case PRIM_LINESTRIP:
            return primitives + 1;
        case PRIM_TRIANGLELIST:
            return primitives * 3;
        case PRIM_TRIANGLESTRIP:
        case PRIM_TRIANGLEFAN:
            return primitives + 2;
        default:
            return 0;
    }
}

int32_t Gfx_FormatBytesPerPixel(uint32_t format) {
    switch (format) {
        case GFX_FMT_A8R8G8B8:
        case GFX_FMT_X8R8G8B8:
        case GFX_FMT_D32:
        case GFX_FMT_D24S8:
        case GFX_FMT_R32F:
            return 4;
        case GFX_FMT_A4R4G4B4:
        case GFX_FMT_D16:
        case GFX_FMT_R16F:
            return 2;
        default:
            return 0;
    }
}

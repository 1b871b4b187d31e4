// A headless GL device for pixel tests: EGL surfaceless on Mesa. Tests skip with the reason when
// the machine has no EGL (CI installs Mesa, so they run there).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Files/Graphics_API/GfxDevice.h"
#include "Host/Host_GLDevice.h"
#include "Platform/MemoryManager.h"

#define GL_DEVICE_OR_SKIP(holder)                \
    std::string glError_;                        \
    holder = GLDevice_CreateHeadless(&glError_); \
    if (!holder) GTEST_SKIP() << "no headless OpenGL (EGL surfaceless): " << glError_

// Every pixel of a surface as 0xAARRGGBB words, read through a lockable render target.
inline std::vector<uint32_t> GL_ReadSurface(GfxDevice* device, GfxSurface* surface) {
    std::vector<uint32_t> out;
    GfxSurface* copy = nullptr;
    if (Gfx_Failed(
            device->CreateRenderTarget(surface->width, surface->height, GFX_FMT_A8R8G8B8, 0, true, &copy)))
        return out;
    if (!Gfx_Failed(device->StretchRect(surface, nullptr, copy, nullptr, GFX_TEXF_POINT))) {
        GfxLockedRect locked;
        if (!Gfx_Failed(device->LockSurface(copy, nullptr, GFX_LOCK_READONLY, &locked))) {
            out.resize(static_cast<size_t>(surface->width) * surface->height);
            for (int32_t y = 0; y < surface->height; ++y)
                memcpy(out.data() + static_cast<size_t>(y) * surface->width,
                       static_cast<uint8_t*>(locked.bits) + static_cast<size_t>(y) * locked.pitch,
                       static_cast<size_t>(surface->width) * 4);
            device->UnlockSurface(copy);
        }
    }
    copy->Release();
    return out;
}

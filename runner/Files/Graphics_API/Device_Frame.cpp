// The device's frame: scene begin and end, present with the hand-made vertical-sync wait, clears,
// the first show of the window, and reading screen pixels.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Base/Base_Common.h"
#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Image_Bitmap.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Window.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Shader/Shader.h"
#include "Platform/MemoryManager.h"

namespace {

// Frame statistics at every scene end.
void CountFrame() {
    int64_t now = Timing_Now();
    g_D3D.frameTicks = now - g_D3D.lastTick;
    g_D3D.lastTick = now;
    ++g_D3D.framesThisSecond;
    g_D3D.ticksThisSecond += g_D3D.frameTicks;
    if (g_D3D.ticksThisSecond >= g_D3D.tickFrequency) {
        g_D3D.frameRate = g_D3D.framesThisSecond;
        g_D3D.framesThisSecond = 0;
        g_D3D.ticksThisSecond = 0;
    }
}

void ManualSyncWait() {
    int64_t previous = g_D3D.lastVBlank;
    double period = 16666.666;
    if (!g_D3D.adapters.empty() && g_D3D.adapters[0].currentRefresh > 0) {
        period = 1000000.0 / g_D3D.adapters[0].currentRefresh;
        if (g_D3D.adapters[0].interlaced) period *= 0.5;
    }
    int64_t now = Timing_Now();
    if (g_D3D.lastVBlank == -1) g_D3D.lastVBlank = now;
    int32_t speed = Run_CurrentSpeed;
    if (speed <= 0) speed = 1;
    int64_t frame = static_cast<int64_t>(1000000.0 / speed);
    double wait = static_cast<double>(frame) - period * 0.9 - static_cast<double>(now - g_D3D.lastVBlank) +
                  static_cast<double>(g_D3D.drift);
    Timing_Sleep(std::clamp<int64_t>(static_cast<int64_t>(wait), 0, 1000000));
    bool inBlank = false;
    while (g_GfxDevice && g_GfxDevice->GetRasterStatus(&inBlank) && !inBlank) {
    }
    g_D3D.lastVBlank = Timing_Now();
    if (previous != -1) {
        g_D3D.drift += frame - (g_D3D.lastVBlank - previous);
        int64_t bound = static_cast<int64_t>(period);
        g_D3D.drift = std::clamp(g_D3D.drift, -bound, bound);
    }
}

}  // namespace

bool Window_ShowFirstTime() {
    PlatformBackend* platform = Platform_Get();
    if (g_D3D.windowShown || !platform || !platform->HasWindow()) return false;
    int times = (Window_Options.flags & OPTION_BORDERLESS) ? 1 : 10;
    for (int i = 0; i < times; ++i) {
        platform->ShowWindow();
        Window_PumpMessages();
    }
    g_D3D.windowShown = true;
    return true;
}

bool Start_Frame() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_Start_Frame);
    GfxDevice* d = g_GfxDevice;
    if (!d) return false;
    if (g_D3D.sceneDepth == 0) {
        GfxResult level = d->TestCooperativeLevel();
        if (level == GFX_E_DEVICENOTRESET || (level == GFX_E_DEVICELOST && !g_D3D.plainD3D9)) GR_D3D_Reset();
        d->BeginScene();
        PopAllRenderTargets();
        int w = Window_GetClientWidth(), h = Window_GetClientHeight();
        if (w > 0 && h > 0) {
            DisplayState.clientWidth = w;
            DisplayState.clientHeight = h;
        }
        DebugOverlay_BeginFrame();
        g_D3D.sceneDepth = 1;
    }
    return true;
}

bool End_Frame(bool present) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_End_Frame);
    GfxDevice* d = g_GfxDevice;
    if (!d) return false;
    if (g_D3D.sceneDepth == 1) {
        GraphicsFlush();
        Debug_OverlayEndFrame();
        CountFrame();
        g_D3D.sceneDepth = 0;
        GraphicsFlush();
        // One surface target left open is closed; deeper stacks are abandoned below.
        if (GR_RenderTarget_Depth() == 1) PopRenderTarget();
        GraphicsFlush();
        GR_Batch_FrameReset();
        d->EndScene();
        PopAllRenderTargets();
    }
    g_D3D.presentTime = 0;
    if (present) {
        int64_t start = Timing_Now();
        GR_D3D_Present();
        g_D3D.presentTime = Timing_Now() - start;
    }
    return true;
}

bool GR_D3D_Present() {
    Window_ShowFirstTime();
    if (g_D3D.manualVsync && g_D3D.vsync && DisplayState.resetCountdown != 1) ManualSyncWait();
    return g_GfxDevice && !Gfx_Failed(g_GfxDevice->Present());
}

GfxResult GR_D3D_Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t which) {
    GfxDevice* d = g_GfxDevice;
    if (!d || which == 0 || g_D3D.sceneDepth == 0) return GFX_OK;
    GraphicsFlush();
    uint32_t argb = (colour & 0xFF00FF00u) | ((colour & 0xFFu) << 16) | ((colour >> 16) & 0xFFu);
    if (!DisplayState.manualClear[0]) {
        uint32_t flags = 0;
        if (which & 1) flags |= GFX_CLEAR_TARGET;
        if (which & 2) flags |= GFX_CLEAR_ZBUFFER;
        if (which & 4) flags |= GFX_CLEAR_STENCIL;
        return d->Clear(flags, argb, 1.0f, 0);
    }
    // Manual clears: the clear is drawn as a quad over every bound target.
    (void)stencil;
    GfxSurface* saved[4] = {};
    int32_t count = 0;
    for (int32_t i = 0; i < g_D3D.renderTargetCount; ++i)
        if (!Gfx_Failed(d->GetRenderTarget(i, &saved[i])) && saved[i]) count = i + 1;
    GfxSurface* savedDepth = nullptr;
    if (Gfx_Failed(d->GetDepthStencilSurface(&savedDepth))) savedDepth = nullptr;
    Matrix4 transforms[3];
    for (int32_t i = 0; i < 3; ++i)
        GR_D3D_GetTransform(i, &transforms[i]);
    g_GPUState.Push();
    Shader_SuspendForClear();
    g_GPUState.SetRenderState(GPU_ZTESTENABLE, 1);
    g_GPUState.SetRenderState(GPU_ZFUNC, 8);
    g_GPUState.SetRenderState(GPU_BLENDENABLE, 0);
    g_GPUState.SetRenderState(GPU_ALPHATESTENABLE, 0);
    g_GPUState.SetRenderState(GPU_LIGHTING, 0);
    g_GPUState.SetRenderState(GPU_CULLMODE, 0);
    g_GPUState.SetRenderState(GPU_COLORWRITEENABLE, (which & 1) ? 15 : 0);
    g_GPUState.SetRenderState(GPU_ZWRITEENABLE, (which & 2) ? 1 : 0);
    g_Transforms.halfPixelShift = false;
    for (int32_t i = 0; i < 3; ++i)
        GR_D3D_SetTransform(i, MATRIX4_IDENTITY);
    if (count > 1) {
        PushRenderTarget();
        for (int32_t i = 1; i < count; ++i)
            d->SetRenderTarget(i, nullptr);
    }
    for (int32_t j = 0; j < std::max(count, 1); ++j) {
        if (count > 1) {
            d->SetRenderTarget(0, saved[j]);
            d->SetDepthStencilSurface(j == 0 ? savedDepth : nullptr);
        }
        struct V {
            float x, y, z;
            uint32_t c;
        };
        auto* v = static_cast<V*>(GR_Batch_AllocVertices(PRIM_TRIANGLESTRIP, nullptr, 16, 4));
        const float corners[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (int k = 0; k < 4; ++k)
            v[k] = {corners[k][0], corners[k][1], depth, argb};
        GraphicsFlush();
    }
    if (count > 1) PopRenderTarget();
    for (GfxSurface* s : saved)
        if (s) s->Release();
    if (savedDepth) savedDepth->Release();
    g_GPUState.Pop();
    for (int32_t i = 0; i < 3; ++i)
        GR_D3D_SetTransform(i, transforms[i]);
    Shader_ResumeAfterClear();
    g_Transforms.halfPixelShift = true;
    return GFX_OK;
}

void Window_PrepareForDialog() {
    Window_ShowFirstTime();
    if (!DisplayState.fullscreen) return;
    DisplayState.fullscreen = false;
    bool ended = false;
    if (g_D3D.sceneDepth != 0) {
        End_Frame(false);
        ended = true;
    }
    GR_D3D_ResetDevice();
    if (ended) Start_Frame();
}

uint32_t GR_Screen_GetPixel(int32_t x, int32_t y) {
    int32_t w = 1, h = 1;
    uint32_t* p = GR_D3D_ReadScreenPixels(g_D3D.screenWidth, g_D3D.screenHeight, x, y, &w, &h);
    if (!p) return 0;
    uint32_t c = p[0];
    MM_FREE(p);
    return (c & 0xFF00FF00u) | ((c & 0xFFu) << 16) | ((c >> 16) & 0xFFu);
}

TBitmap* GR_Screen_ToBitmap(int32_t x, int32_t y, int32_t w, int32_t h) {
    x = std::max(x, 0);
    y = std::max(y, 0);
    const int32_t* area = g_Transforms.visibleArea;
    int32_t areaW = area[2] - area[0], areaH = area[3] - area[1];
    w = std::min(w, areaW - x);
    h = std::min(h, areaH - y);
    if (w < 1 || h < 1) return nullptr;
    int32_t rw = w, rh = h;
    uint32_t* pixels = GR_D3D_ReadScreenPixels(areaW, areaH, x, y, &rw, &rh);
    if (!pixels) return nullptr;
    TBitmap* bitmap = CreateTBitmap();
    bitmap->SetFormat(BITMAP_FORMAT_32BIT);
    bitmap->SetWidth(w);
    bitmap->SetHeight(h);
    for (int32_t row = 0; row < h; ++row) {
        uint8_t* line = nullptr;
        bitmap->Lock(row, &line, nullptr);
        if (row < rh)
            memcpy(line, pixels + static_cast<size_t>(row) * rw, static_cast<size_t>(std::min(w, rw)) * 4);
    }
    MM_FREE(pixels);
    return bitmap;
}

// The device's creation, adapters, resets, screen size and shut-down.
#include "Files/Graphics_API/Device_Display.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Files/Base/Base_Hash.h"
#include "Files/Code/Code_Console.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Window.h"
#include "Files/Run/Run_Timing.h"

D3DDeviceState g_D3D;
GraphicsStartOptions g_GraphicsOptions;

namespace {

GfxDevice* g_implementation = nullptr;

void Log(const char* text) {
    if (TraceConsole) TraceConsole->Output("%s", text);
}

uint32_t IntervalFor(bool manual, bool vsync) {
    if (manual) return GFX_PRESENT_INTERVAL_ONE;
    return vsync ? GFX_PRESENT_INTERVAL_DEFAULT : GFX_PRESENT_INTERVAL_IMMEDIATE;
}

std::vector<DisplayModeInfo> FirstAdapterModes() {
    std::vector<DisplayModeInfo> modes;
    if (g_D3D.adapters.empty()) return modes;
    for (const DisplayModeEntry& m : g_D3D.adapters[0].modes)
        modes.push_back({m.width, m.height, m.refreshRate, m.bitsPerPixel});
    return modes;
}

void ReadCaps() {
    g_D3D.caps = {};
    if (g_GfxDevice) g_GfxDevice->GetCaps(&g_D3D.caps);
}

}  // namespace

void GR_D3D_SetImplementation(GfxDevice* implementation) {
    g_implementation = implementation;
}

GfxDevice* GR_D3D_GetImplementation() {
    return g_implementation;
}

void Display_ClearAdapterRecord(AdapterRecord* record) {
    if (record) *record = AdapterRecord{};
}

void GR_D3D_EnumerateAdapters() {
    g_D3D.adapters.clear();
    GfxDevice* d = g_implementation;
    if (!d) return;
    int32_t count = d->GetAdapterCount();
    for (int32_t i = 0; i < count; ++i) {
        GfxAdapterInfo info;
        if (!d->GetAdapterInfo(i, &info) || !info.hardware) continue;
        AdapterRecord r;
        Display_ClearAdapterRecord(&r);
        r.caps = info.caps;
        r.ordinal = i;
        r.headsInGroup = info.caps.numberOfAdaptersInGroup;
        snprintf(r.description, sizeof r.description, "%s", info.description);
        snprintf(r.deviceName, sizeof r.deviceName, "%s", info.deviceName);
        for (size_t k = 0; k < sizeof r.deviceName && r.deviceName[k]; ++k)
            r.deviceNameWide[k] = static_cast<unsigned char>(r.deviceName[k]);
        r.currentX = info.desktopX;
        r.currentY = info.desktopY;
        r.currentWidth = info.desktopWidth;
        r.currentHeight = info.desktopHeight;
        r.currentBits = info.bitsPerPixel;
        r.currentRefresh = info.refreshRate;
        r.interlaced = info.interlaced;
        r.monitor = info.monitor;
        int32_t modes = d->GetAdapterModeCount(i);
        for (int32_t m = 0; m < modes; ++m) {
            GfxDisplayMode mode;
            if (!d->GetAdapterMode(i, m, &mode) || (mode.bitsPerPixel != 16 && mode.bitsPerPixel != 32))
                continue;
            r.modes.push_back({static_cast<int16_t>(mode.width), static_cast<int16_t>(mode.height),
                               static_cast<uint8_t>(mode.bitsPerPixel),
                               static_cast<uint8_t>(mode.refreshRate), static_cast<int16_t>(m), i});
        }
        r.modeCount = static_cast<int32_t>(r.modes.size());
        if (r.currentWidth < r.currentHeight) r.flags |= 1;
        if (r.headsInGroup == 0) {
            r.flags |= 2;
            r.masterOrdinal = info.caps.masterAdapterOrdinal;
        }
        g_D3D.adapters.push_back(std::move(r));
    }
    for (AdapterRecord& r : g_D3D.adapters) {
        if (!(r.flags & 2)) continue;
        for (AdapterRecord& m : g_D3D.adapters) {
            if (m.ordinal != r.masterOrdinal || &m == &r) continue;
            r.master = &m;
            r.nextSecondary = m.nextSecondary;
            m.nextSecondary = &r;
            break;
        }
    }
}

bool GR_D3D_CreateDevice(void* window, int32_t w, int32_t h, uint32_t flags) {
    GfxDevice* d = g_implementation;
    g_D3D.window = window;
    // No compositor library on this platform: the plain device, without manual vertical sync.
    g_D3D.plainD3D9 = true;
    g_D3D.manualVsync = false;
    g_D3D.vsync = (flags & GR_CREATE_VSYNC) != 0;
    g_GPUSettings.defaultInterpolation = (flags & GR_CREATE_INTERPOLATION) != 0;
    for (bool& on : g_GPUSettings.interpolation)
        on = g_GPUSettings.defaultInterpolation;
    g_D3D.softwareVertexProcessing = (flags & GR_CREATE_SOFTWARE_VP) || g_GraphicsOptions.software;
    uint32_t behaviour = (g_D3D.softwareVertexProcessing ? GFX_CREATE_SOFTWARE_VERTEXPROCESSING
                                                         : GFX_CREATE_HARDWARE_VERTEXPROCESSING) |
                         GFX_CREATE_FPU_PRESERVE;
    g_D3D.keepAspect = (flags & GR_CREATE_KEEP_ASPECT) != 0;
    if (g_GraphicsOptions.intel) DisplayState.manualClear[0] = DisplayState.manualClear[1] = true;

    Log("Create D3D9 interface\n");
    if (!d || !d->Open(false)) {
        Display_MessageBox("Failed to create Direct3D 9 device");
        return false;
    }
    g_D3D.staticPool = GFX_POOL_MANAGED;

    Log("Enumerate Adapters\n");
    GR_D3D_EnumerateAdapters();
    Display_CheckAdapterWorkarounds(g_D3D.adapters.empty() ? nullptr : g_D3D.adapters[0].description);

    int32_t adapter = 0;
    int chosen = Display_ChooseFullscreenMode(FirstAdapterModes(), w, h);
    if (chosen >= 0) adapter = g_D3D.adapters[0].modes[static_cast<size_t>(chosen)].adapterOrdinal;
    bool fullscreen = (flags & GR_CREATE_FULLSCREEN) != 0;
    if (fullscreen && !g_D3D.adapters.empty()) {
        w = g_D3D.adapters[0].currentWidth;
        h = g_D3D.adapters[0].currentHeight;
    }
    if (TraceConsole) TraceConsole->Output("Selected Resolution: %dx%d\n", w, h);
    Log("Prepare to create device\n");

    GfxPresentParams& p = g_D3D.params;
    p = {};
    p.window = window;
    p.backBufferWidth = w;
    p.backBufferHeight = h;
    p.backBufferFormat = GFX_FMT_A8R8G8B8;
    p.backBufferCount = g_D3D.manualVsync ? 2 : 1;
    p.swapEffect = g_D3D.manualVsync ? GFX_SWAPEFFECT_FLIPEX : GFX_SWAPEFFECT_COPY;
    g_D3D.defaultSwapEffect = GFX_SWAPEFFECT_COPY;
    p.multiSampleType = 0;
    g_D3D.multisampleType = 0;
    p.windowed = !fullscreen;
    DisplayState.fullscreen = fullscreen;
    p.autoDepthStencil = true;
    p.depthStencilFormat = GFX_FMT_D24S8;
    p.presentationInterval = IntervalFor(g_D3D.manualVsync, g_D3D.vsync);

    if (TraceConsole)
        TraceConsole->Output(
            "Creating D3D device - ARGB=32bit, D24S8, SwapEffect=Copy, %s\n",
            g_D3D.softwareVertexProcessing ? "Software vertex processing" : "Hardware vertex processing");
    GfxPresentParams attempt = p;
    GfxResult result = d->CreateDevice(adapter, behaviour, &attempt);
    if (Gfx_Failed(result) && g_D3D.manualVsync) {
        g_D3D.manualVsync = false;
        p.presentationInterval = IntervalFor(false, g_D3D.vsync);
        p.backBufferCount = 1;
        p.swapEffect = GFX_SWAPEFFECT_COPY;
        attempt = p;
        result = d->CreateDevice(adapter, behaviour, &attempt);
    }
    if (Gfx_Failed(result)) {
        p.depthStencilFormat = GFX_FMT_D16;
        p.swapEffect = GFX_SWAPEFFECT_DISCARD;
        Log("Creating D3D device - ARGB=32bit, D16, SwapEffect=Discard, Software Vertex Processing\n");
        attempt = p;
        result = d->CreateDevice(adapter, GFX_CREATE_SOFTWARE_VERTEXPROCESSING | GFX_CREATE_FPU_PRESERVE,
                                 &attempt);
        if (Gfx_Failed(result)) {
            Display_MessageBox(
                "Failed to create Direct3D Device. Please check that your drivers are up-to-date. "
                "Alternatively try "
                "switching your computer to a lower resolution to reduce graphics memory requirements.");
            exit(-1);
        }
    }
    p = attempt;
    g_GfxDevice = d;

    Log("Creating screen render target\n");
    g_D3D.backBufferWidth = p.backBufferWidth;
    g_D3D.backBufferHeight = p.backBufferHeight;
    Log("Get Device Caps\n");
    ReadCaps();
    g_D3D.multisampleSupport = 0;
    for (int32_t n : {2, 4, 8, 16})
        if (d->CheckDeviceMultiSampleType(0, p.backBufferFormat, true, n))
            g_D3D.multisampleSupport |= static_cast<uint32_t>(n);
    g_D3D.renderTargetCount = std::clamp(g_D3D.caps.numSimultaneousRTs, 1, 4);
    DisplayState.requestedWidth = DisplayState.requestedHeight = -1;
    Log("Graphics initialisation end...\n");
    return true;
}

bool GR_D3D_Init(const GraphicsInitParams& init) {
    int32_t clientW = Window_GetClientWidth(), clientH = Window_GetClientHeight();
    // Without a window (headless) the requested size stands.
    g_D3D.screenWidth = clientW > 0 ? std::min(init.width, clientW) : init.width;
    g_D3D.screenHeight = clientH > 0 ? std::min(init.height, clientH) : init.height;
    int depth = Display_GetColourDepth();
    if (depth > 0 && depth != 16 && depth != 32) {
        ShowMessage(
            "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in "
            "your "
            "display properties and run again.");
        return false;
    }
    bool created = GR_D3D_CreateDevice(init.window, g_D3D.screenWidth, g_D3D.screenHeight, init.flags);
    if (created) {
        GR_Batch_SetMethod(g_GraphicsOptions.vertexBufferMethod);
        GR_Batch_SetStaticPool(g_D3D.staticPool);
        Texture_SetMaxSize(GR_Texture_MaxSize());
    }
    GR_D3D_SetTransform(TRANSFORM_WORLD, MATRIX4_IDENTITY);
    g_GPUState.Reset();
    GR_D3D_RestoreStates();
    GR_D3D_Clear(0, 1.0f, 0, 7);
    if (g_GfxDevice) {
        GraphicsFlush();
        GR_SetViewport(0, 0, g_D3D.backBufferWidth, g_D3D.backBufferHeight);
        GR_SetView2D(0, 0, static_cast<float>(g_D3D.backBufferWidth),
                     static_cast<float>(g_D3D.backBufferHeight), 0);
    }
    // Frame timer start.
    g_D3D.tickFrequency = 1000000;
    g_D3D.lastTick = Timing_Now();
    g_D3D.framesThisSecond = 0;
    g_D3D.ticksThisSecond = 0;
    if (created) {
        // Texture slots get device textures from now on (and those made before, now).
        DeviceTexture_ServeTable();
        if (g_D3D.blankSlot < 0) {
            const uint32_t white = 0xFFFFFFFFu;
            int32_t slot = Texture_CreateFromPixels(1, 1, &white);
            if (Texture_Exists(slot)) {
                g_D3D.blankSlot = slot;
                g_D3D.blankTexture = Texture_Device(slot);
            }
        }
    }
    return created;
}

bool GR_D3D_ResetDevice() {
    DisplayStateRecord& ds = DisplayState;
    if (!ds.fullscreen && ds.windowedWidth > 0 && ds.windowedHeight > 0) {
        if (ds.requestedWidth <= 0 || ds.requestedHeight <= 0) {
            ds.requestedWidth = ds.windowedWidth;
            ds.requestedHeight = ds.windowedHeight;
        }
        ds.windowedWidth = ds.windowedHeight = 0;
    }
    PopAllRenderTargets();
    GfxDevice* d = g_GfxDevice;
    if (!d) return false;
    GfxDisplayMode desktop;
    if (!d->GetAdapterDisplayMode(0, &desktop)) return false;
    g_D3D.multisampleType = ds.multisample;
    if (!d->CheckDeviceMultiSampleType(0, desktop.format, true, g_D3D.multisampleType)) {
        g_D3D.multisampleType = 0;
        g_D3D.defaultSwapEffect = GFX_SWAPEFFECT_COPY;
    } else if (g_D3D.multisampleType > 0) {
        g_D3D.defaultSwapEffect = GFX_SWAPEFFECT_DISCARD;
    }
    g_D3D.vsync = ds.vsync;
    GfxPresentParams& p = g_D3D.params;
    p.presentationInterval = IntervalFor(g_D3D.manualVsync, g_D3D.vsync);
    bool requested = ds.requestedWidth > 0 && ds.requestedHeight > 0;
    int32_t w = requested ? ds.requestedWidth : g_D3D.backBufferWidth;
    int32_t h = requested ? ds.requestedHeight : g_D3D.backBufferHeight;
    PlatformBackend* platform = Platform_Get();
    if (!ds.fullscreen) {
        p.windowed = true;
        if (platform) {
            platform->SetFullscreen(false);
            platform->SetWindowStyle(MainWindow.windowedStyle == WS_POPUP,
                                     (MainWindow.windowedStyle & WS_THICKFRAME) != 0);
        }
        if (!requested && ds.clientWidth > 0 && ds.clientHeight > 0) {
            w = ds.clientWidth;
            h = ds.clientHeight;
            if (platform) platform->SetClientSize(w, h);
        }
    } else {
        p.windowed = false;
        if (platform) platform->SetFullscreen(true);
        if (!g_D3D.adapters.empty()) {
            w = g_D3D.adapters[0].currentWidth;
            h = g_D3D.adapters[0].currentHeight;
        }
        g_D3D.backBufferWidth = w;
        g_D3D.backBufferHeight = h;
    }
    p.backBufferWidth = w;
    p.backBufferHeight = h;
    p.backBufferCount = g_D3D.manualVsync ? 2 : 1;
    p.swapEffect = g_D3D.manualVsync ? GFX_SWAPEFFECT_FLIPEX : g_D3D.defaultSwapEffect;
    p.multiSampleType = g_D3D.multisampleType;
    GfxPresentParams attempt = p;
    GfxResult result = d->Reset(&attempt);
    if (Gfx_Failed(result)) {
        if (TraceConsole) TraceConsole->Output("Reset() Failed: %X\n", static_cast<uint32_t>(result));
        if (g_D3D.manualVsync) {
            g_D3D.manualVsync = false;
            p.presentationInterval = IntervalFor(false, g_D3D.vsync);
            p.swapEffect = g_D3D.defaultSwapEffect;
            p.backBufferCount = 1;
            attempt = p;
            result = d->Reset(&attempt);
        }
        if (Gfx_Failed(result)) {
            g_D3D.multisampleType = 0;
            g_D3D.defaultSwapEffect = GFX_SWAPEFFECT_DISCARD;
            p.multiSampleType = 0;
            p.swapEffect = GFX_SWAPEFFECT_DISCARD;
            Log("Change SWAP+Multisample type effect, try Reset() again\n");
            attempt = p;
            result = d->Reset(&attempt);
            if (Gfx_Failed(result)) return false;
        }
    }
    p = attempt;
    if (requested) {
        if (!ds.fullscreen) {
            g_D3D.backBufferWidth = ds.requestedWidth;
            g_D3D.backBufferHeight = ds.requestedHeight;
        }
        GR_D3D_SetScreenSize(g_D3D.backBufferWidth, g_D3D.backBufferHeight);
    }
    if (!ds.fullscreen) {
        int32_t cw = requested ? ds.requestedWidth : ds.clientWidth;
        int32_t ch = requested ? ds.requestedHeight : ds.clientHeight;
        if (cw > 0 && ch > 0) {
            ds.clientWidth = cw;
            ds.clientHeight = ch;
            g_D3D.backBufferWidth = cw;
            g_D3D.backBufferHeight = ch;
            if (platform) platform->SetClientSize(cw, ch);
        }
        if (!ds.windowPlaced && platform) {
            int sw = 0, sh = 0;
            platform->GetScreenSize(&sw, &sh);
            platform->SetClientOrigin((sw - g_D3D.backBufferWidth) / 2, (sh - g_D3D.backBufferHeight) / 2);
        }
        GR_D3D_SetScreenSize(g_D3D.backBufferWidth, g_D3D.backBufferHeight);
    } else if (requested) {
        ds.windowedWidth = ds.requestedWidth;
        ds.windowedHeight = ds.requestedHeight;
    }
    ds.windowPlaced = false;
    GR_D3D_Clear(0, 1.0f, 0, 7);
    ds.requestedWidth = ds.requestedHeight = -1;
    GR_D3D_RestoreStates();
    return true;
}

bool GR_D3D_Reset() {
    GR_Surface_FreeAll();
    bool ok = GR_D3D_ResetDevice();
    g_GPUState.Reset();
    GR_D3D_Clear(0, 1.0f, 0, 7);
    GR_D3D_RestoreStates();
    return ok;
}

void GR_D3D_SetScreenSize(int32_t w, int32_t h) {
    int sw = Display_GetWidth(), sh = Display_GetHeight();
    if (sw > 0) w = std::min(w, sw);
    if (sh > 0) h = std::min(h, sh);
    if (w == g_D3D.screenWidth && h == g_D3D.screenHeight) return;
    g_D3D.screenWidth = w;
    g_D3D.screenHeight = h;
    if (g_GfxDevice) {
        GraphicsFlush();
        GR_SetViewport(0, 0, w, h);
    }
    GR_SetView2D(0, 0, static_cast<float>(w), static_cast<float>(h), 0);
}

void GR_D3D_GetScreenSize(int32_t* w, int32_t* h) {
    if (w) *w = g_D3D.screenWidth;
    if (h) *h = g_D3D.screenHeight;
}

void GR_ApplyPendingWindowSize() {
    DisplayStateRecord& ds = DisplayState;
    PlatformBackend* platform = Platform_Get();
    if (ds.fullscreen || ds.requestedWidth <= 0 || ds.requestedHeight <= 0 || !platform ||
        !platform->HasWindow())
        return;
    // The window keeps its top-left corner and takes the requested client size.
    platform->SetClientSize(ds.requestedWidth, ds.requestedHeight);
    GR_D3D_SetScreenSize(ds.requestedWidth, ds.requestedHeight);
}

bool GR_D3D_ShadersSupported() {
    return (g_D3D.caps.vertexShaderVersion & 0xFFFFu) >= 0x200 &&
           (g_D3D.caps.pixelShaderVersion & 0xFFFFu) >= 0x200;
}

void GR_D3D_End() {
    if (g_D3D.blankSlot >= 0) Texture_Free(g_D3D.blankSlot);
    g_D3D.blankSlot = -1;
    g_D3D.blankTexture = nullptr;
    GR_Surface_FreeAll();
    Graphics3D_ReleaseVertexBuffers();
    DynamicVB_FreeAll();
    VertexFormat_FreeAll();
    GR_D3D_Release();
}

void GR_D3D_Release() {
    PopAllRenderTargets();
    if (g_GfxDevice) g_GfxDevice->ReleaseDevice();
    g_GfxDevice = nullptr;
    DisplayState.windowedWidth = DisplayState.windowedHeight = 0;
}

void GR_D3D_ResetGlobals() {
    g_D3D = D3DDeviceState{};
    g_GraphicsOptions = GraphicsStartOptions{};
}

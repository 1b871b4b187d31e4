// The one graphics device of the runtime: adapters, creation with its fallbacks, resets when the
// window changes or the device is lost, the frame (Start_Frame / End_Frame), clears, present with
// an optional hand-made vertical-sync wait, the screen size and viewport, screen pixel reads, and
// shut-down. The device itself is a GfxDevice implementation that the start sequence hands over;
// g_GfxDevice is set only once that implementation has created its device.
//
// This platform has no desktop-compositor library, so the device is always the plain flavour:
// managed static pool, manual vertical sync off.
#pragma once

#include <cstdint>
#include <vector>

#include "Files/Graphics_API/GfxDevice.h"

struct CTexture;
class TBitmap;

struct DisplayModeEntry {
    int16_t width;
    int16_t height;
    uint8_t bitsPerPixel;
    uint8_t refreshRate;
    int16_t modeNumber;
    int32_t adapterOrdinal;
};

struct AdapterRecord {
    int32_t flags = 0;  // bit 0 portrait, bit 1 secondary head of a group
    int32_t headsInGroup = 0;
    int32_t modeCount = 0;
    GfxCaps caps = {};
    char description[512] = {};
    char deviceName[512] = {};
    char16_t deviceNameWide[512] = {};
    std::vector<DisplayModeEntry> modes;
    int32_t currentX = 0, currentY = 0, currentWidth = 640, currentHeight = 480, currentBits = 8,
            currentRefresh = 60;
    bool interlaced = false;
    uintptr_t monitor = 0;
    int32_t ordinal = 0;
    int32_t masterOrdinal = 0;
    AdapterRecord* master = nullptr;
    AdapterRecord* nextSecondary = nullptr;
};

// Zeroes one adapter record before the enumeration fills it.
void Display_ClearAdapterRecord(AdapterRecord* record);

// Creation-flag bits.
enum : uint32_t {
    GR_CREATE_FULLSCREEN = 0x1,
    GR_CREATE_VSYNC = 0x2,
    GR_CREATE_SOFTWARE_VP = 0x4,
    GR_CREATE_INTERPOLATION = 0x8,
    GR_CREATE_KEEP_ASPECT = 0x10,
};

struct D3DDeviceState {
    bool plainD3D9 = true;
    GfxCaps caps = {};
    GfxPresentParams params = {};
    int32_t multisampleType = 0;
    uint32_t defaultSwapEffect = GFX_SWAPEFFECT_COPY;
    bool vsync = false;
    bool manualVsync = false;
    uint32_t multisampleSupport = 0;
    int32_t renderTargetCount = 1;
    GfxPool staticPool = GFX_POOL_MANAGED;
    int32_t backBufferWidth = 0, backBufferHeight = 0;
    int32_t screenWidth = 0, screenHeight = 0;
    int32_t sceneDepth = 0;
    int32_t blankSlot = -1;
    CTexture* blankTexture = nullptr;
    bool keepAspect = false;
    bool softwareVertexProcessing = false;
    int64_t presentTime = 0;
    int64_t lastVBlank = -1, previousVBlank = -1, drift = 0;
    void* window = nullptr;
    bool windowShown = false;  // the first show of the window has happened
    std::vector<AdapterRecord> adapters;
    // Frame statistics.
    int64_t frameTicks = 0, lastTick = 0, tickFrequency = 1000000, ticksThisSecond = 0;
    int32_t framesThisSecond = 0, frameRate = 0;
};
extern D3DDeviceState g_D3D;

// Options of the start sequence (command line and options.ini).
struct GraphicsStartOptions {
    bool software = false;           // -software
    bool intel = false;              // -intel
    bool manualVsync = false;        // -manualvsync or AlternateSyncMethod
    int32_t vertexBufferMethod = 0;  // VertexBufferMethod
};
extern GraphicsStartOptions g_GraphicsOptions;

// The implementation the device is created on (not owned). Null: graphics start-up fails.
void GR_D3D_SetImplementation(GfxDevice* implementation);
GfxDevice* GR_D3D_GetImplementation();

struct GraphicsInitParams {
    void* window;
    int32_t width;
    int32_t height;
    uint32_t flags;
};
bool GR_D3D_Init(const GraphicsInitParams& params);
bool GR_D3D_CreateDevice(void* window, int32_t width, int32_t height, uint32_t flags);
void GR_D3D_EnumerateAdapters();
bool GR_D3D_ResetDevice();
bool GR_D3D_Reset();
bool Start_Frame();
bool End_Frame(bool present);
bool GR_D3D_Present();
GfxResult GR_D3D_Clear(uint32_t colour, float depth, uint32_t stencil, uint32_t which);
void GR_D3D_SetScreenSize(int32_t width, int32_t height);
void GR_D3D_GetScreenSize(int32_t* width, int32_t* height);
void GR_ApplyPendingWindowSize();
void Window_PrepareForDialog();
bool Window_ShowFirstTime();
bool GR_D3D_ShadersSupported();
void GR_D3D_End();
void GR_D3D_Release();
// One pixel of the current target as 0xAABBGGRR; 0 on failure.
uint32_t GR_Screen_GetPixel(int32_t x, int32_t y);
// A new 32-bit bitmap of a rectangle of the visible area, or null.
TBitmap* GR_Screen_ToBitmap(int32_t x, int32_t y, int32_t width, int32_t height);

// Back to a fresh process (tests, restart): forgets the device without touching it.
void GR_D3D_ResetGlobals();

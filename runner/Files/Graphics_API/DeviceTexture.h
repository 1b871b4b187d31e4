// CTexture, the runtime's record of one device texture: texture pages, surfaces (render targets),
// glyph caches, run-time images and the blank texture all live in one. This layer creates them
// from 32-bit pixels, from "RAW " image blobs, from image files in memory, or empty as render
// targets; uploads pixels; binds them to texture stages; switches render targets with an 8-deep
// stack; and frees them. With textures made on demand, records exist without device objects until
// their first use and can give them back again.
//
// It also serves the texture table (Texture_Table.h): a slot's pixels become a device texture when
// the slot is made, and the table reports its updates and release here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Graphics_API/GfxDevice.h"

// Engine format kinds.
enum : int32_t {
    TEXKIND_DEFAULT = 0,  // left to the creator
    TEXKIND_DXT1 = 1,
    TEXKIND_DXT5 = 5,
    TEXKIND_A8R8G8B8 = 6,
    TEXKIND_D32 = 7,
    TEXKIND_D24S8 = 8,
    TEXKIND_R16F = 9,
    TEXKIND_R32F = 10,
    TEXKIND_A4R4G4B4 = 11,
};

// Record flags.
enum : uint32_t {
    CTEXTURE_DIRTY = 0x1,  // the render surface holds newer pixels than the texture
    CTEXTURE_DEFAULT_POOL = 0x10000,
    CTEXTURE_MANAGED_POOL = 0x20000,
};

struct CTexture {
    int32_t kind = 0;
    uint32_t packedSize = 0;  // bits 0-12 width - 1, 13-25 height - 1, 26-31 mip levels - 1
    uint32_t flags = 0;
    GfxTexture* texture = nullptr;        // owned reference; null while not created
    GfxSurface* renderSurface = nullptr;  // render targets: their own surface; others: level 0
    GfxSurface* depthSurface = nullptr;   // render targets only
    uint32_t* pixels = nullptr;           // width x height words, 16-byte aligned; may be absent
    void* pixelBlock = nullptr;           // the allocation `pixels` lies in
    const uint8_t* imageData = nullptr;   // borrowed file bytes or "RAW " blob
    int32_t imageSize = 0;
    bool renderTarget = false;
    CTexture* next = nullptr;  // every record, newest first

    int32_t Width() const { return static_cast<int32_t>(packedSize & 0x1FFFu) + 1; }
    int32_t Height() const { return static_cast<int32_t>((packedSize >> 13) & 0x1FFFu) + 1; }
    int32_t MipLevels() const { return static_cast<int32_t>(packedSize >> 26) + 1; }
    void SetSize(int32_t width, int32_t height, int32_t levels);
};

// What a created texture turned out to be.
struct TextureImageInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t depth = 1;
    int32_t mipLevels = 1;
    int32_t kind = 0;
    int32_t resourceType = 3;  // a texture
    int32_t fileFormat = 0;    // 0 none, 1 PNG, 2 JPEG, 3 GIF, 4 DDS, 5 BMP
};

// Options of the start sequence.
struct DeviceTextureOptions {
    bool onDemand = false;            // CreateTexturesOnDemand
    bool compressTextures = false;    // -compresstextures: image files become DXT5
    float textureGlobalScale = 1.0f;  // texture_global_scale
};
extern DeviceTextureOptions g_DeviceTextureOptions;

// The device format of a kind (-1 for kind 0).
uint32_t CTexture_KindFormat(int32_t kind);
// The smallest power of two at least `size`, or `limit` when that power is above it.
int32_t CTexture_RoundSize(int32_t size, int32_t limit);

// flags bit 2 (4): render target. None when the device cannot make it.
CTexture* CTexture_Create(int32_t width, int32_t height, int32_t ignored, uint32_t flags, int32_t kind);
CTexture* CTexture_CreateFromPixels(const uint32_t* pixels, int32_t width, int32_t height,
                                    TextureImageInfo* info);
// From a "RAW " blob, a PNG, or another image file (JPEG, GIF, DDS, BMP). The data is borrowed and
// must outlive the record; a "RAW " blob is converted in place.
CTexture* CTexture_CreateFromData(uint8_t* data, int32_t size, TextureImageInfo* info, int32_t kind);
void DeviceTexture_Setup(CTexture* record);
void CTexture_EnsureCreated(CTexture* record);
void DeviceTexture_Prefetch(CTexture* record);
void DeviceTexture_Free(CTexture* record);
void CTexture_Free(CTexture* record);
bool CTexture_Upload(CTexture* record, int32_t level, int32_t width, int32_t height, const void* pixels);
bool CTexture_UploadRect(CTexture* record, int32_t x, int32_t y, int32_t width, int32_t height);
void CTexture_Resolve(CTexture* record);
// The newest record (the global list's head).
CTexture* CTexture_First();

// Binds the record's texture (or none) to a stage 0..8 for the next draws; nothing for other
// stages or without a device. Makes an on-demand texture, resolves a drawn-into target, and counts
// a texture switch when the texture differs from the last one bound.
void DeviceTexture_Set(int32_t stage, CTexture* record);

// min(caps max width, caps max height) when both are known, else 8192.
int32_t GR_Texture_MaxSize();

// ---- Render targets ----
constexpr int32_t RENDER_TARGET_STACK_DEPTH = 8;
bool PushRenderTarget();
bool SetRenderTarget(int32_t index, CTexture* record);
bool PopRenderTarget();
void PopAllRenderTargets();
int32_t GR_RenderTarget_Depth();
// The record bound at a render-target index 0..3 (none for the back buffer).
CTexture* GR_RenderTarget_Bound(int32_t index);

// ---- The texture table's device side ----
// From graphics start on, texture slots get device textures: slots made before get theirs now, and
// every later creation, upload, preload and release the table reports reaches the device. Before
// (and again after DeviceTexture_ResetGlobals) the table's reports below do nothing.
void DeviceTexture_ServeTable();
// What the texture table reports (Texture_Table.h).
void DeviceTexture_SlotCreated(int32_t slot);
void DeviceTexture_SlotUpdated(int32_t slot, int32_t x, int32_t y, int32_t width, int32_t height);
void DeviceTexture_SlotPreload(int32_t slot);
// The slot's pixels are gone; `device` is the record that was attached to it (or null).
void DeviceTexture_SlotFreed(CTexture* device);

// Frees every record, empties the stack, forgets the last bound texture and the options, and stops
// serving the texture table (tests, restart).
void DeviceTexture_ResetGlobals();

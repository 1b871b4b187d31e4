// The one route by which vertices reach the device. Drawing code asks for room for n vertices of
// a primitive kind, texture and layout, writes them straight into the memory it gets, and goes on;
// consecutive compatible requests share one draw call. The open batch is drawn (flushed) when an
// incompatible request comes, when any state is pending in the GPU state cache, when the caller
// changes render target, transform, viewport or texture binding (they call GraphicsFlush), and at
// frame end.
//
// Memory comes from one of three vertex-buffer methods fixed at start-up: a single shared ring
// buffer (byte-addressed, appended with no-overwrite locks, discarded only on wrap), a pool of
// vertex-addressed buffers (one per batch, rested four frames after use), or plain memory drawn
// straight from memory. With the second adapter workaround of the display state on, pool buffers
// are taken as full after each draw and new ones get 4,096 vertices after the first frame end.
// Each draw counts one batch of the frame statistics.
//
// A layout argument (`type`) is a stride of a fixed layout (16, 24 or 36 bytes), a flexible vertex
// format code, or a vertex-format id (bit 0x1000000). Fixed layouts, little-endian, colour
// 0xAARRGGBB: 16 = x, y, z, colour; 24 = x, y, z, colour, u, v; 36 = x, y, z, nx, ny, nz, colour,
// u, v.
#pragma once

#include <cstdint>

#include "Files/Graphics_API/GfxDevice.h"

struct CTexture;

enum VertexBufferMethod : int32_t {
    VB_METHOD_SINGLE = 0,  // the default
    VB_METHOD_POOL = 1,    // "-multivb"
    VB_METHOD_NONE = 2,    // "-novb"
};

// Flags of a DynamicVertexBuffer.
enum : uint32_t {
    DVB_LOCKED = 1,
    DVB_DYNAMIC = 2,
    DVB_USED_THIS_FRAME = 4,
    DVB_BYTE_ADDRESSED = 8,  // positions and capacity count bytes, not vertices
};

// One device vertex buffer of the pool, or the static buffer of a frozen user buffer.
struct DynamicVertexBuffer {
    DynamicVertexBuffer* prev;
    DynamicVertexBuffer* next;
    uint32_t flags;
    GfxVertexBuffer* buffer;  // owned reference
    int32_t fvf;              // flexible format or format id of its vertices (0: the shared buffer)
    int32_t stride;
    int32_t lockStart;
    int32_t writePos;
    int32_t capacity;
    uint8_t* lockedMemory;
    uint64_t lastUsedFrame;
};

// Room for n vertices of the layout, to be filled before the next batcher call. Never null: without
// a device, or after a buffer could not be made, the memory is scratch that is never drawn.
void* GR_Batch_AllocVertices(int32_t kind, CTexture* texture, int32_t type, int32_t n);
// Draws the open batch, then sends the pending GPU states.
void GraphicsFlush();
// The last allocation used n vertices fewer than it asked for.
void GR_Batch_GiveBack(int32_t n);
// End of every frame (after the last flush): buffers used in the frame start their rest.
void GR_Batch_FrameReset();
// Shut-down: releases every pool buffer (the shared one included) and the plain memory.
void DynamicVB_FreeAll();

// Limits that callers split their vertices by.
inline int32_t GR_Batch_MaxVertices() {
    return 65536;
}
inline int32_t GR_Batch_MaxBytes() {
    return 0x240000;
}
inline bool GR_Batch_CanFreeze() {
    return true;
}
inline bool GR_Batch_StaticBufferValid() {
    return true;
}

// Static buffers of frozen user vertex buffers. `flags`: DVB_BYTE_ADDRESSED and DVB_DYNAMIC; the
// capacity counts bytes or vertices accordingly. False when no buffer could be made (after the
// fatal report).
bool DynamicVB_Create(DynamicVertexBuffer* record, int32_t format, int32_t capacity, uint32_t flags);
void DynamicVB_Upload(DynamicVertexBuffer* record, const void* data, int32_t size);
void GR_D3D_DrawStaticBuffer(int32_t kind, int32_t vertexCount, CTexture* texture,
                             DynamicVertexBuffer* record);
void DynamicVB_Release(DynamicVertexBuffer* record);

// Bytes per vertex of a layout: a format id gives the format's stride, anything else the sum over
// the flexible-format bits (XYZ 12, XYZRHW 16, NORMAL 12, DIFFUSE 4, TEX1 8).
int32_t FVF_Stride(int32_t fvf);
// 16, 24 and 36 become their flexible formats; anything else is returned unchanged.
int32_t StrideToFVF(int32_t type);

// ---- Configuration (start-up) ----
void GR_Batch_SetMethod(int32_t method);
int32_t GR_Batch_GetMethod();
// The pool of static buffers (managed unless the device wants the default pool).
void GR_Batch_SetStaticPool(GfxPool pool);
// The texture stage the batch binds its texture to (the current shader's base-texture sampler).
void GR_Batch_SetTextureStage(int32_t stage);
int32_t GR_Batch_GetTextureStage();

// ---- Inspection ----
uint64_t GR_Batch_FrameNumber();
// The open batch's kind (-1: none).
int32_t GR_Batch_OpenKind();
// Capacity in bytes of the shared ring buffer (the next one made, if none exists).
int32_t GR_Batch_SharedCapacity();
int32_t GR_Batch_BuffersCreated();
// The pool list, head first.
DynamicVertexBuffer* GR_Batch_PoolHead();

// Back to a fresh process: releases everything and restores the defaults (method included).
void GR_Batch_ResetGlobals();

#include "Files/Graphics_API/VertexBatcher.h"

#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Platform/MemoryManager.h"

namespace {
constexpr int32_t START_CAPACITY_BYTES = 294912;
constexpr int32_t POOL_MIN_VERTICES = 16384;
constexpr int32_t POOL_MIN_VERTICES_INTEL = 4096;
constexpr uint64_t FIRST_FRAME = 10;
constexpr int64_t LARGEST_BUFFER = 0x40000000;  // no single buffer grows past 1 GiB

// The batch texture while no batch is open: an address no texture has.
char g_noTextureMark;
const void* const NO_TEXTURE = &g_noTextureMark;

struct Batcher {
    int32_t method = VB_METHOD_SINGLE;
    int32_t kind = -1;
    const void* texture = NO_TEXTURE;
    int32_t type = 0;
    int32_t stride = 0;
    bool notAppendable = true;
    DynamicVertexBuffer* current = nullptr;
    int32_t count = 0;  // vertices in the plain block
    uint8_t* block = nullptr;
    int32_t blockCapacity = START_CAPACITY_BYTES;
    DynamicVertexBuffer* shared = nullptr;
    int32_t sharedCapacity = START_CAPACITY_BYTES;
    int32_t poolMinVertices = POOL_MIN_VERTICES;
    uint64_t frame = FIRST_FRAME;
    DynamicVertexBuffer* head = nullptr;
    DynamicVertexBuffer* tail = nullptr;
    int32_t buffersCreated = 0;
    int64_t bytesCreated = 0;
    int32_t textureStage = 0;
    GfxPool staticPool = GFX_POOL_MANAGED;
    // Scratch memory handed out when nothing can be drawn.
    uint8_t* scratch = nullptr;
    int64_t scratchCapacity = 0;
};
Batcher g_batch;

// The adapter workaround that takes pool buffers as full after each draw.
bool PoolBuffersFullAfterDraw() {
    return DisplayState.manualClear[1];
}

void Link(DynamicVertexBuffer* r) {
    r->prev = g_batch.tail;
    r->next = nullptr;
    if (g_batch.tail)
        g_batch.tail->next = r;
    else
        g_batch.head = r;
    g_batch.tail = r;
}

void Unlink(DynamicVertexBuffer* r) {
    if (r->prev)
        r->prev->next = r->next;
    else if (g_batch.head == r)
        g_batch.head = r->next;
    if (r->next)
        r->next->prev = r->prev;
    else if (g_batch.tail == r)
        g_batch.tail = r->prev;
    r->prev = r->next = nullptr;
}

void Unlock(DynamicVertexBuffer* r) {
    if (!(r->flags & DVB_LOCKED)) return;
    if (GfxDevice* device = GR_Device(); device && r->buffer) device->UnlockVertexBuffer(r->buffer);
    r->flags &= ~DVB_LOCKED;
    r->lockedMemory = nullptr;
}

void ReleaseRecord(DynamicVertexBuffer* r) {
    Unlock(r);
    if (r->buffer) r->buffer->Release();
    r->buffer = nullptr;
    MM_FREE(r);
}

bool IsFormatId(int32_t fvf) {
    return fvf >= 0 && (fvf & VERTEX_FORMAT_ID_BIT);
}

// Scratch memory of at least `bytes` that nothing draws.
void* Scratch(int64_t bytes) {
    if (bytes < 16) bytes = 16;
    if (g_batch.scratchCapacity < bytes) {
        MM_FREE(g_batch.scratch);
        g_batch.scratch = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(bytes), true));
        g_batch.scratchCapacity = bytes;
    }
    return g_batch.scratch;
}

// Closes the batch without drawing (its memory could not be had).
void* Abandon(int64_t bytes) {
    g_batch.kind = -1;
    g_batch.texture = NO_TEXTURE;
    g_batch.type = 0;
    g_batch.notAppendable = true;
    g_batch.current = nullptr;
    return Scratch(bytes);
}

// Creates the record's device buffer of `bytes`: the wanted kind first, then a write-only buffer
// in the default pool, then the fatal report.
bool CreateDeviceBuffer(DynamicVertexBuffer* r, int64_t bytes, bool dynamic, GfxPool staticPool) {
    GfxDevice* device = GR_Device();
    GfxVertexBuffer* buffer = nullptr;
    bool ok = false;
    if (device && bytes > 0 && bytes <= LARGEST_BUFFER) {
        int32_t size = static_cast<int32_t>(bytes);
        if (dynamic)
            ok =
                !Gfx_Failed(device->CreateVertexBuffer(size, GFX_USAGE_DYNAMIC, GFX_POOL_SYSTEMMEM, &buffer));
        else
            ok = !Gfx_Failed(device->CreateVertexBuffer(size, GFX_USAGE_WRITEONLY, staticPool, &buffer));
        if (ok) {
            if (dynamic) r->flags |= DVB_DYNAMIC;
        } else {
            ok =
                !Gfx_Failed(device->CreateVertexBuffer(size, GFX_USAGE_WRITEONLY, GFX_POOL_DEFAULT, &buffer));
            r->flags &= ~DVB_DYNAMIC;
        }
    }
    if (!ok || !buffer) {
        Error_Fatal(
            "Fatal Error: Can not create vertex buffer of size %d bytes\n%d vertex buffers allocated with "
            "total "
            "size of %d KB\n",
            static_cast<int32_t>(bytes > INT32_MAX ? INT32_MAX : bytes), g_batch.buffersCreated,
            static_cast<int32_t>(g_batch.bytesCreated / 1024));
        return false;
    }
    r->buffer = buffer;
    ++g_batch.buffersCreated;
    g_batch.bytesCreated += bytes;
    return true;
}

DynamicVertexBuffer* NewRecord() {
    return static_cast<DynamicVertexBuffer*>(MM_ALLOC(sizeof(DynamicVertexBuffer), true));
}

// Locks the record from its write position to its end (a lock still covering the write position
// is kept). False when the device refuses.
bool Lock(DynamicVertexBuffer* r) {
    if (r->flags & DVB_LOCKED) {
        if (r->writePos >= r->lockStart) return true;
        Unlock(r);
    }
    GfxDevice* device = GR_Device();
    if (!device || !r->buffer) return false;
    bool byteAddressed = (r->flags & DVB_BYTE_ADDRESSED) != 0;
    bool dynamic = (r->flags & DVB_DYNAMIC) != 0;
    int64_t unit = byteAddressed ? 1 : r->stride;
    int64_t offset = static_cast<int64_t>(r->writePos) * unit;
    int64_t size = static_cast<int64_t>(r->capacity - r->writePos) * unit;
    uint32_t lockFlags = 0;
    if (!byteAddressed && !(r->flags & DVB_USED_THIS_FRAME)) {
        r->flags |= DVB_USED_THIS_FRAME;
        lockFlags = dynamic ? static_cast<uint32_t>(GFX_LOCK_DISCARD) : 0u;
    } else if (dynamic) {
        lockFlags = offset == 0 ? GFX_LOCK_DISCARD : GFX_LOCK_NOOVERWRITE;
    }
    void* memory = nullptr;
    if (Gfx_Failed(device->LockVertexBuffer(r->buffer, static_cast<int32_t>(offset),
                                            static_cast<int32_t>(size), lockFlags, &memory)) ||
        !memory)
        return false;
    r->lockedMemory = static_cast<uint8_t*>(memory);
    r->lockStart = r->writePos;
    r->flags |= DVB_LOCKED;
    return true;
}

void SetLayout(GfxDevice* device, int32_t fvf) {
    if (IsFormatId(fvf)) {
        device->SetFVF(0);
        VertexFormat* format = VertexFormat_Lookup(fvf);
        if (format && format->declaration) device->SetVertexDeclaration(format->declaration);
    } else {
        device->SetFVF(static_cast<uint32_t>(fvf));
    }
}

// Draws the open batch of n vertices.
void Draw(int32_t n) {
    GfxDevice* device = GR_Device();
    Batcher& b = g_batch;
    int32_t primitives = Gfx_PrimitiveCount(b.kind, n);
    if (!device || primitives < 1) return;
    if (b.method == VB_METHOD_NONE) {
        int32_t fvf = StrideToFVF(b.type);
        int32_t stride = FVF_Stride(fvf);
        if (stride <= 0) return;
        SetLayout(device, fvf);
        device->DrawPrimitiveUP(b.kind, primitives, b.block, stride);
    } else {
        DynamicVertexBuffer* r = b.current;
        if (!r) return;
        Unlock(r);
        int32_t fvf, stride, offset;
        if (r == b.shared) {
            fvf = StrideToFVF(b.type);
            stride = FVF_Stride(fvf);
            offset = r->lockStart;
        } else {
            fvf = r->fvf;
            stride = r->stride;
            offset = r->lockStart * r->stride;
        }
        if (stride <= 0) return;
        device->SetStreamSource(0, r->buffer, offset, stride);
        SetLayout(device, fvf);
        device->DrawPrimitive(b.kind, 0, primitives);
    }
    DebugOverlay_CountBatch();
}

// True when n more vertices fit in the open batch's memory.
bool HasRoom(int32_t n) {
    const Batcher& b = g_batch;
    int64_t bytes = static_cast<int64_t>(n) * b.stride;
    if (b.method == VB_METHOD_NONE)
        return static_cast<int64_t>(b.count) * b.stride + bytes <= b.blockCapacity;
    const DynamicVertexBuffer* r = b.current;
    if (!r || !(r->flags & DVB_LOCKED)) return false;
    if (r->flags & DVB_BYTE_ADDRESSED) return r->writePos + bytes <= r->capacity;
    return static_cast<int64_t>(r->writePos) + n <= r->capacity;
}

int64_t Doubled(int64_t capacity, int64_t need) {
    if (capacity < 1) capacity = 1;
    while (capacity < need)
        capacity *= 2;
    return capacity;
}

// The plain-memory method's block for `need` bytes.
bool PreparePlain(int64_t need) {
    Batcher& b = g_batch;
    if (b.blockCapacity < need) {
        MM_FREE(b.block);
        b.block = nullptr;
        int64_t capacity = Doubled(b.blockCapacity, need);
        if (capacity > LARGEST_BUFFER) return false;
        b.blockCapacity = static_cast<int32_t>(capacity);
    }
    if (!b.block) b.block = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(b.blockCapacity), false));
    b.count = 0;
    return true;
}

// The single shared ring buffer with room for `need` bytes at its write position.
bool PrepareShared(int64_t need) {
    Batcher& b = g_batch;
    if (b.sharedCapacity < need) {
        if (b.shared) {
            Unlink(b.shared);
            ReleaseRecord(b.shared);
            b.shared = nullptr;
        }
        int64_t capacity = Doubled(b.sharedCapacity, need);
        if (capacity > LARGEST_BUFFER) return false;
        b.sharedCapacity = static_cast<int32_t>(capacity);
    }
    if (!b.shared) {
        DynamicVertexBuffer* r = NewRecord();
        if (!DynamicVB_Create(r, 0, b.sharedCapacity, DVB_BYTE_ADDRESSED | DVB_DYNAMIC)) {
            MM_FREE(r);
            return false;
        }
        Link(r);
        r->lastUsedFrame = b.frame - 7;
        b.shared = r;
    }
    DynamicVertexBuffer* r = b.shared;
    if (r->writePos + need > r->capacity) r->writePos = 0;
    b.current = r;
    return Lock(r);
}

// A pool buffer of this layout with room for n vertices that has rested long enough.
bool PreparePool(int32_t fvf, int32_t n) {
    Batcher& b = g_batch;
    DynamicVertexBuffer* r = b.head;
    for (; r; r = r->next) {
        if (r->fvf == fvf && !(r->flags & DVB_BYTE_ADDRESSED) && r->capacity - r->writePos >= n &&
            r->lastUsedFrame + 4 < b.frame)
            break;
    }
    if (!r) {
        r = NewRecord();
        int32_t capacity = n > b.poolMinVertices ? n : b.poolMinVertices;
        r->fvf = fvf;
        r->stride = b.stride;
        r->capacity = capacity;
        if (!CreateDeviceBuffer(r, static_cast<int64_t>(capacity) * b.stride, true, b.staticPool)) {
            MM_FREE(r);
            return false;
        }
        Link(r);
        r->lastUsedFrame = b.frame - 7;
    }
    b.current = r;
    return Lock(r);
}
}  // namespace

int32_t FVF_Stride(int32_t fvf) {
    if (IsFormatId(fvf)) {
        VertexFormat* format = VertexFormat_Lookup(fvf);
        return format ? format->stride : 0;
    }
    uint32_t bits = static_cast<uint32_t>(fvf);
    int32_t stride = 0;
    if (bits & GFX_FVF_XYZ) stride += 12;
    if (bits & GFX_FVF_XYZRHW) stride += 16;
    if (bits & GFX_FVF_NORMAL) stride += 12;
    if (bits & GFX_FVF_DIFFUSE) stride += 4;
    if (bits & GFX_FVF_TEX1) stride += 8;
    return stride;
}

int32_t StrideToFVF(int32_t type) {
    switch (type) {
        case 16:
            return GFX_FVF_COLOURED;
        case 24:
            return GFX_FVF_TEXTURED;
        case 36:
            return GFX_FVF_NORMAL_TEXTURED;
        default:
            return type;
    }
}

void* GR_Batch_AllocVertices(int32_t kind, CTexture* texture, int32_t type, int32_t n) {
    Batcher& b = g_batch;
    if (n < 0) n = 0;
    if (!GR_Device()) return Scratch(static_cast<int64_t>(n) * FVF_Stride(StrideToFVF(type)));

    bool append = texture == b.texture && kind == b.kind && type == b.type && g_GPUState.anyDirty == 0 &&
                  !b.notAppendable && HasRoom(n);
    if (!append) {
        GraphicsFlush();
        b.kind = kind;
        b.texture = texture;
        b.type = type;
        int32_t fvf = StrideToFVF(type);
        b.stride = FVF_Stride(fvf);
        int64_t need = static_cast<int64_t>(n) * b.stride;
        bool ready;
        switch (b.method) {
            case VB_METHOD_NONE:
                ready = PreparePlain(need);
                break;
            case VB_METHOD_POOL:
                ready = PreparePool(fvf, n);
                break;
            default:
                ready = PrepareShared(need);
                break;
        }
        if (!ready) return Abandon(need);
        b.notAppendable = kind == PRIM_LINESTRIP || kind == PRIM_TRIANGLESTRIP || kind == PRIM_TRIANGLEFAN;
    }

    if (b.method == VB_METHOD_NONE) {
        uint8_t* p = b.block + static_cast<int64_t>(b.count) * b.stride;
        b.count += n;
        return p;
    }
    DynamicVertexBuffer* r = b.current;
    if (r->flags & DVB_BYTE_ADDRESSED) {
        uint8_t* p = r->lockedMemory + (r->writePos - r->lockStart);
        r->writePos += n * b.stride;
        return p;
    }
    uint8_t* p = r->lockedMemory + static_cast<int64_t>(r->writePos - r->lockStart) * r->stride;
    r->writePos += n;
    return p;
}

void GraphicsFlush() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_GraphicsFlush);
    Batcher& b = g_batch;
    if (b.kind != -1) {
        DeviceTexture_Set(b.textureStage, static_cast<CTexture*>(const_cast<void*>(b.texture)));
        if (b.method == VB_METHOD_NONE) {
            Draw(b.count);
            b.count = 0;
        } else if (DynamicVertexBuffer* r = b.current) {
            if (r->flags & DVB_BYTE_ADDRESSED) {
                Draw(b.stride > 0 ? (r->writePos - r->lockStart) / b.stride : 0);
            } else {
                Draw(r->writePos - r->lockStart);
                if (PoolBuffersFullAfterDraw()) r->writePos = r->capacity;
            }
        }
        b.kind = -1;
        b.notAppendable = true;
        b.texture = NO_TEXTURE;
        b.type = 0;
    }
    g_GPUState.Apply();
}

void GR_Batch_GiveBack(int32_t n) {
    Batcher& b = g_batch;
    if (b.kind == -1 || n <= 0) return;
    if (b.method == VB_METHOD_NONE) {
        b.count = n < b.count ? b.count - n : 0;
        return;
    }
    DynamicVertexBuffer* r = b.current;
    if (!r) return;
    int64_t back = (r->flags & DVB_BYTE_ADDRESSED) ? static_cast<int64_t>(n) * b.stride : n;
    int64_t pos = r->writePos - back;
    r->writePos = static_cast<int32_t>(pos < r->lockStart ? r->lockStart : pos);
}

void GR_Batch_FrameReset() {
    Batcher& b = g_batch;
    for (DynamicVertexBuffer* r = b.head; r; r = r->next) {
        Unlock(r);
        if (r->flags & DVB_USED_THIS_FRAME) {
            if (!(r->flags & DVB_BYTE_ADDRESSED)) r->writePos = 0;
            r->lastUsedFrame = b.frame;
            r->flags &= ~DVB_USED_THIS_FRAME;
        }
    }
    ++b.frame;
    b.current = nullptr;
    b.kind = -1;
    b.notAppendable = true;
    if (PoolBuffersFullAfterDraw()) b.poolMinVertices = POOL_MIN_VERTICES_INTEL;
}

void DynamicVB_FreeAll() {
    Batcher& b = g_batch;
    while (DynamicVertexBuffer* r = b.head) {
        Unlink(r);
        ReleaseRecord(r);
    }
    b.shared = nullptr;
    b.current = nullptr;
    b.kind = -1;
    b.texture = NO_TEXTURE;
    b.notAppendable = true;
    MM_FREE(b.block);
    b.block = nullptr;
    b.count = 0;
}

bool DynamicVB_Create(DynamicVertexBuffer* r, int32_t format, int32_t capacity, uint32_t flags) {
    if (!r) return false;
    r->fvf = format;
    r->stride = FVF_Stride(format);
    r->capacity = capacity;
    r->flags = flags & DVB_BYTE_ADDRESSED;
    int64_t bytes = (flags & DVB_BYTE_ADDRESSED) ? capacity : static_cast<int64_t>(capacity) * r->stride;
    return CreateDeviceBuffer(r, bytes, (flags & DVB_DYNAMIC) != 0, g_batch.staticPool);
}

void DynamicVB_Upload(DynamicVertexBuffer* r, const void* data, int32_t size) {
    GfxDevice* device = GR_Device();
    if (!r || !data || !r->buffer || !device || (r->flags & DVB_LOCKED) || size <= 0) return;
    if (size > r->buffer->sizeBytes) size = r->buffer->sizeBytes;
    void* memory = nullptr;
    uint32_t lockFlags = (r->flags & DVB_DYNAMIC) ? static_cast<uint32_t>(GFX_LOCK_DISCARD) : 0u;
    if (Gfx_Failed(device->LockVertexBuffer(r->buffer, 0, size, lockFlags, &memory)) || !memory) {
        Builtin_ReportError("Error: Could not update vertex buffer");
        return;
    }
    memcpy(memory, data, static_cast<size_t>(size));
    if (Gfx_Failed(device->UnlockVertexBuffer(r->buffer)))
        Builtin_ReportError("Error: Could not unlock vertex buffer");
}

void GR_D3D_DrawStaticBuffer(int32_t kind, int32_t n, CTexture* texture, DynamicVertexBuffer* r) {
    if (!r || n <= 0) return;
    GraphicsFlush();
    GfxDevice* device = GR_Device();
    if (!device || !r->buffer) return;
    DeviceTexture_Set(g_batch.textureStage, texture);
    int32_t primitives = Gfx_PrimitiveCount(kind, n);
    if (primitives < 1 || r->stride <= 0) return;
    Unlock(r);
    SetLayout(device, r->fvf);
    device->SetStreamSource(0, r->buffer, r->lockStart * r->stride, r->stride);
    device->DrawPrimitive(kind, 0, primitives);
    DebugOverlay_CountBatch();
}

void DynamicVB_Release(DynamicVertexBuffer* r) {
    if (!r) return;
    Unlock(r);
    if (r->buffer) r->buffer->Release();
    r->buffer = nullptr;
}

void GR_Batch_SetMethod(int32_t method) {
    g_batch.method =
        (method == VB_METHOD_POOL || method == VB_METHOD_NONE) ? method : int32_t{VB_METHOD_SINGLE};
}
int32_t GR_Batch_GetMethod() {
    return g_batch.method;
}
void GR_Batch_SetStaticPool(GfxPool pool) {
    g_batch.staticPool = pool;
}
void GR_Batch_SetTextureStage(int32_t stage) {
    g_batch.textureStage = stage;
}
int32_t GR_Batch_GetTextureStage() {
    return g_batch.textureStage;
}
uint64_t GR_Batch_FrameNumber() {
    return g_batch.frame;
}
int32_t GR_Batch_OpenKind() {
    return g_batch.kind;
}
int32_t GR_Batch_SharedCapacity() {
    return g_batch.shared ? g_batch.shared->capacity : g_batch.sharedCapacity;
}
int32_t GR_Batch_BuffersCreated() {
    return g_batch.buffersCreated;
}
DynamicVertexBuffer* GR_Batch_PoolHead() {
    return g_batch.head;
}

void GR_Batch_ResetGlobals() {
    DynamicVB_FreeAll();
    MM_FREE(g_batch.scratch);
    g_batch = Batcher();
}

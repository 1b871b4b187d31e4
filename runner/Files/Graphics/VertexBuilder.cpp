#include "Files/Graphics/VertexBuilder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_VertexSource.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics_API/VertexFormat.h"
#include "Platform/MemoryManager.h"

namespace {

std::vector<VertexBuffer*> g_buffers;

void ReleaseDevice(VertexBuffer* b) {
    if (!b->device) return;
    DynamicVB_Release(b->device);
    delete b->device;
    b->device = nullptr;
}

}  // namespace

int32_t VertexBuffer_Create(uint32_t capacity) {
    if (capacity > VERTEX_BUFFER_MAX_BYTES) return -1;
    size_t slot = 0;
    while (slot < g_buffers.size() && g_buffers[slot])
        ++slot;
    if (slot == g_buffers.size()) g_buffers.resize(g_buffers.empty() ? 32 : g_buffers.size() * 2, nullptr);
    auto* b = new VertexBuffer;
    b->capacity = capacity;
    b->data = static_cast<uint8_t*>(MM_ALLOC(std::max<uint32_t>(capacity, 1), true));
    g_buffers[slot] = b;
    return static_cast<int32_t>(slot);
}

VertexBuffer* VertexBuffer_Get(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= g_buffers.size()) return nullptr;
    return g_buffers[static_cast<size_t>(index)];
}

bool VertexBuffer_Delete(int32_t index) {
    VertexBuffer* b = VertexBuffer_Get(index);
    if (!b) return false;
    ReleaseDevice(b);
    MemoryManager::Free(b->data);
    delete b;
    g_buffers[static_cast<size_t>(index)] = nullptr;
    return true;
}

bool VertexBuffer_Reserve(VertexBuffer* b, uint32_t bytes, uint32_t stride) {
    uint64_t need = static_cast<uint64_t>(b->length) + bytes;
    if (need <= b->capacity) return true;
    uint64_t grown = static_cast<uint64_t>(b->capacity) + b->capacity / 2 + stride;
    grown = std::max(grown, need);
    if (grown > VERTEX_BUFFER_MAX_BYTES) return false;
    auto* data = static_cast<uint8_t*>(MM_ALLOC(static_cast<size_t>(grown), true));
    if (b->data) memcpy(data, b->data, b->length);
    MemoryManager::Free(b->data);
    b->data = data;
    b->capacity = static_cast<uint32_t>(grown);
    return true;
}

void VertexBuffer_Freeze(VertexBuffer* b) {
    if (!b || b->frozen || !b->finished || b->vertexCount <= 0) return;
    auto* record = new DynamicVertexBuffer{};
    if (!DynamicVB_Create(record, b->finished->id, b->vertexCount, 0)) {
        DynamicVB_Release(record);
        delete record;
        return;
    }
    DynamicVB_Upload(record, b->data, static_cast<int32_t>(b->length));
    MemoryManager::Free(b->data);
    b->data = nullptr;
    b->device = record;
    b->frozen = true;
}

void VertexBuffer_Submit(VertexBuffer* b, int32_t primitive, CTexture* texture) {
    if (!b || !b->finished || b->vertexCount <= 0) return;
    if (b->frozen) {
        GR_D3D_DrawStaticBuffer(primitive, b->vertexCount, texture, b->device);
        return;
    }
    const int32_t stride = b->finished->stride;
    if (stride <= 0) return;
    const int32_t format = b->finished->id;
    int64_t bytes = static_cast<int64_t>(stride) * b->vertexCount;
    if (bytes < GR_Batch_MaxBytes() && b->vertexCount < GR_Batch_MaxVertices()) {
        void* memory = GR_Batch_AllocVertices(primitive, texture, format, b->vertexCount);
        memcpy(memory, b->data, static_cast<size_t>(bytes));
        return;
    }
    // Only lists can be split without changing what is drawn.
    int32_t group = primitive == 1 ? 1 : primitive == 2 ? 2 : primitive == 4 ? 3 : 0;
    if (group == 0) return;
    int32_t chunk = group * (std::min(GR_Batch_MaxBytes() / stride, GR_Batch_MaxVertices()) / group);
    if (chunk <= 0) return;
    for (int32_t first = 0; first < b->vertexCount; first += chunk) {
        int32_t n = std::min(chunk, b->vertexCount - first);
        void* memory = GR_Batch_AllocVertices(primitive, texture, format, n);
        memcpy(memory, b->data + static_cast<size_t>(first) * stride, static_cast<size_t>(n) * stride);
        // Each chunk is its own draw: the batch would otherwise join them past the limits.
        GraphicsFlush();
    }
}

void VertexBuffer_ReleaseAllDevice() {
    for (VertexBuffer* b : g_buffers)
        if (b) ReleaseDevice(b);
}

void VertexBuffer_FreeAll() {
    for (size_t i = 0; i < g_buffers.size(); ++i)
        VertexBuffer_Delete(static_cast<int32_t>(i));
    g_buffers.clear();
}

int32_t VertexBuffer_TableSize() {
    return static_cast<int32_t>(g_buffers.size());
}

void Graphics3D_ReleaseVertexBuffers() {
    VertexBuffer_ReleaseAllDevice();
}

bool VertexBuffer_GetBytes(int32_t index, VertexBufferBytes* out) {
    const VertexBuffer* b = VertexBuffer_Get(index);
    if (!b) return false;
    out->data = b->data;
    out->vertexCount = b->vertexCount;
    out->bytesPerVertex = b->finished ? b->finished->stride : 0;
    out->frozen = b->frozen;
    return true;
}

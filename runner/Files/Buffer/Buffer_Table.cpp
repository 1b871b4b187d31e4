#include "Files/Buffer/Buffer_Table.h"

#include <vector>

#include "Files/Buffer/IBuffer.h"

namespace {
std::vector<IBuffer*> g_buffers;
}  // namespace

int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment) {
    auto* buffer = new Buffer_Standard(size, type, alignment);
    for (size_t i = 0; i < g_buffers.size(); ++i)
        if (!g_buffers[i]) {
            g_buffers[i] = buffer;
            return static_cast<int32_t>(i);
        }
    g_buffers.push_back(buffer);
    return static_cast<int32_t>(g_buffers.size() - 1);
}

IBuffer* Buffer_Get(int32_t index) {
    return (index >= 0 && index < static_cast<int32_t>(g_buffers.size())) ? g_buffers[index] : nullptr;
}

void Buffer_Delete(int32_t index) {
    if (!Buffer_Get(index)) return;
    delete g_buffers[index];
    g_buffers[index] = nullptr;
}

int32_t Buffer_Count() {
    return static_cast<int32_t>(g_buffers.size());
}

void Buffer_DeleteAll() {
    for (IBuffer* buffer : g_buffers)
        delete buffer;
    g_buffers.clear();
}

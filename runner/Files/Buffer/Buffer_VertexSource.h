// What the three vertex-buffer rows of the buffer library need from the vertex builder: a vertex
// buffer's bytes and shape by its index (defined by the vertex builder).
#pragma once

#include <cstdint>

struct VertexBufferBytes {
    uint8_t* data = nullptr;   // vertexCount * bytesPerVertex bytes, host byte order
    int32_t vertexCount = 0;
    int32_t bytesPerVertex = 0;  // 0: no format
    bool frozen = false;
};

// False when the index names no vertex buffer.
bool VertexBuffer_GetBytes(int32_t index, VertexBufferBytes* out);

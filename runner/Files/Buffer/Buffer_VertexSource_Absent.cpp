// Replaced by the vertex builder: no vertex buffers exist yet.
#include "Files/Buffer/Buffer_VertexSource.h"

bool VertexBuffer_GetBytes(int32_t, VertexBufferBytes*) {
    return false;
}

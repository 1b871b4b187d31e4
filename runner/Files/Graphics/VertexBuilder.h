// User vertex buffers: a script begins a buffer with a vertex format, writes each vertex's
// elements (in any order with the checked writers, in format order with the unchecked ones of
// release mode), ends it, and submits it to be drawn; a finished buffer can be frozen into a
// device buffer that is drawn without copying. Buffers live in one table by index; creation takes
// the lowest empty slot and the table doubles (32 slots at first) when none is empty.
#pragma once

#include <cstdint>

#include "Files/Graphics_API/VertexBatcher.h"

struct VertexFormat;
struct CTexture;

struct VertexBuffer {
    uint8_t* data = nullptr;  // the data being written (freed when frozen)
    uint32_t capacity = 0;
    uint32_t length = 0;       // bytes written (checked writers: whole vertices only)
    uint32_t elementsWritten = 0;
    uint32_t elementsPerVertex = 0;
    uint32_t writtenMask = 0;  // elements of the current vertex already written (checked writers)
    int32_t vertexCount = 0;
    bool frozen = false;
    VertexFormat* building = nullptr;
    VertexFormat* finished = nullptr;
    DynamicVertexBuffer* device = nullptr;  // set by freezing
};

// The largest capacity a buffer may grow to (bytes); growth past it is refused.
constexpr uint32_t VERTEX_BUFFER_MAX_BYTES = 0x40000000u;

// A new buffer of the capacity (zero-filled); its index, or -1 when it could not be made.
int32_t VertexBuffer_Create(uint32_t capacity);
// Null outside the table or for an empty slot.
VertexBuffer* VertexBuffer_Get(int32_t index);
bool VertexBuffer_Delete(int32_t index);
// Freezes finished contents into a static device buffer; nothing without finished contents.
void VertexBuffer_Freeze(VertexBuffer* buffer);
// Draws the buffer: a frozen one from the device, else copied into the batch in chunks of at most
// 65536 vertices or 0x240000 bytes (point, line and triangle lists only when it must be split).
void VertexBuffer_Submit(VertexBuffer* buffer, int32_t primitive, CTexture* texture);
// Room for `bytes` more at the end (grown by half its capacity plus a stride); false when the
// capacity would pass the limit.
bool VertexBuffer_Reserve(VertexBuffer* buffer, uint32_t bytes, uint32_t stride);
// At graphics shut-down: every device buffer is released.
void VertexBuffer_ReleaseAllDevice();
// Deletes every buffer and empties the table.
void VertexBuffer_FreeAll();
int32_t VertexBuffer_TableSize();

// Binds the writers, vertex_submit and vertex_freeze to their checked or unchecked routines.
void VertexBuiltins_Rebind(bool checked);

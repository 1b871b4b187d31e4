// The table of byte buffers that scripts hold by index: a new buffer takes the lowest free slot, a
// deleted one leaves its slot empty (null) for the next. The buffer built-ins and the saved game
// share it.
#pragma once

#include <cstdint>

class IBuffer;

// A new buffer (Buffer_Standard) of the size, type and alignment; its index.
int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment);
// The buffer at the index; null out of range or deleted.
IBuffer* Buffer_Get(int32_t index);
// Destroys the buffer and empties its slot; nothing for an empty slot.
void Buffer_Delete(int32_t index);
int32_t Buffer_Count();
// Destroys every buffer (game end, tests).
void Buffer_DeleteAll();

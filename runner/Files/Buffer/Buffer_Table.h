// The table of byte buffers that scripts hold by index. A new buffer takes the lowest empty slot;
// a full table doubles (32 slots at first) and never shrinks. Everything here runs on the game
// thread.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

class IBuffer;

// The lowest empty slot, growing the table when every slot is in use. Not reserved: store a
// buffer there before the next call.
int32_t Buffer_NewIndex();
// A new buffer of the size, type and alignment at Buffer_NewIndex: a Buffer_Fast for buffer_fast,
// else a Buffer_Standard; its index. A type outside 0..4 is a fatal error ("Unknown buffer type,
// ..."): the index comes back with its slot empty. Size and alignment are not checked here.
int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment);
// A fixed buffer of alignment 1 over the memory (freed with the buffer when `owns`); its index.
int32_t Buffer_CreateOverMemory(void* memory, int32_t size, bool owns);
// Stores a buffer made elsewhere at Buffer_NewIndex; its index.
int32_t Buffer_Store(IBuffer* buffer);
// The buffer at the index; null out of range or for an empty slot.
IBuffer* Buffer_Get(int32_t index);
// Destroys the buffer and empties its slot; nothing for an empty slot or an index outside.
void Buffer_Delete(int32_t index);
// The table's slot count (used and empty).
int32_t Buffer_Count();
// Destroys every buffer and empties the table (game end, tests).
void Buffer_DeleteAll();
// The buffer area back to its start: the table, the pending asynchronous groups and their options.
void Buffer_Reset();

// The direct entry compiled code writes typed values with: IBuffer::Write on the buffer, its
// result (0, -1, -2; -4 for a fast buffer). A bad index reports "Illegal Buffer Index" and
// answers -1.
int32_t Buffer_WriteValue(int32_t index, int32_t dataType, ScriptValue* value);

// The report of a bad buffer index.
extern const char* const BufferIllegalIndexText;

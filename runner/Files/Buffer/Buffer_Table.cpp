#include "Files/Buffer/Buffer_Table.h"

#include <cstdlib>

#include "Files/Buffer/Buffer_Async.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Frame.h"

const char* const BufferIllegalIndexText = "Illegal Buffer Index";

namespace {
struct BufferTable {
    int32_t count = 0;
    IBuffer** slots = nullptr;
};
BufferTable g_table;
}  // namespace

int32_t Buffer_NewIndex() {
    for (int32_t i = 0; i < g_table.count; ++i)
        if (!g_table.slots[i]) return i;
    const int32_t old = g_table.count;
    const int32_t grown = old == 0 ? 32 : old * 2;
    auto** slots = static_cast<IBuffer**>(realloc(g_table.slots, sizeof(IBuffer*) * static_cast<size_t>(grown)));
    if (!slots) abort();
    for (int32_t i = old; i < grown; ++i)
        slots[i] = nullptr;
    g_table.slots = slots;
    g_table.count = grown;
    return old;
}

int32_t Buffer_Create(int32_t size, int32_t type, int32_t alignment) {
    const int32_t index = Buffer_NewIndex();
    if (type < buffer_fixed || type > buffer_vbuffer) {
        Error_Fatal("Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
                    "buffer_vbuffer");
        return index;
    }
    IBuffer* buffer = type == buffer_fast ? static_cast<IBuffer*>(new Buffer_Fast(size, type, alignment))
                                          : new Buffer_Standard(size, type, alignment);
    g_table.slots[index] = buffer;
    return index;
}

int32_t Buffer_CreateOverMemory(void* memory, int32_t size, bool owns) {
    return Buffer_Store(new Buffer_Standard(memory, size, buffer_fixed, 1, owns));
}

int32_t Buffer_Store(IBuffer* buffer) {
    const int32_t index = Buffer_NewIndex();
    g_table.slots[index] = buffer;
    return index;
}

IBuffer* Buffer_Get(int32_t index) {
    return (index >= 0 && index < g_table.count) ? g_table.slots[index] : nullptr;
}

void Buffer_Delete(int32_t index) {
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) return;
    g_table.slots[index] = nullptr;
    delete buffer;
}

int32_t Buffer_Count() {
    return g_table.count;
}

void Buffer_DeleteAll() {
    for (int32_t i = 0; i < g_table.count; ++i)
        delete g_table.slots[i];
    free(g_table.slots);
    g_table = BufferTable{};
}

void Buffer_Reset() {
    Buffer_AsyncReset();
    Buffer_DeleteAll();
}

int32_t Buffer_WriteValue(int32_t index, int32_t dataType, ScriptValue* value) {
    IBuffer* buffer = Buffer_Get(index);
    if (!buffer) {
        Builtin_ReportError(BufferIllegalIndexText);
        return -1;
    }
    return buffer->Write(dataType, value);
}

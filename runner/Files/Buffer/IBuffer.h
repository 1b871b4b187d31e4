// Byte buffers: a block of memory written and read with typed values at a seek position.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

enum BufferType : int32_t {
    buffer_fixed = 0,
    buffer_grow = 1,
    buffer_wrap = 2,
    buffer_fast = 3,
    buffer_vbuffer = 4,
};

enum BufferDataType : int32_t {
    buffer_u8 = 1,
    buffer_s8 = 2,
    buffer_u16 = 3,
    buffer_s16 = 4,
    buffer_u32 = 5,
    buffer_s32 = 6,
    buffer_f16 = 7,
    buffer_f32 = 8,
    buffer_f64 = 9,
    buffer_bool = 10,
    buffer_string = 11,
    buffer_u64 = 12,
    buffer_text = 13,
};

// Stored size of a fixed-size data type; 0 for texts and unknown types.
int32_t BufferDataType_Size(int32_t dataType);

class IBuffer {
public:
    IBuffer();
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    IBuffer(void* memory, int32_t size, int32_t type, int32_t alignment, bool owns);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // 0 written; -1 type not supported or no text; -2 no room.
    virtual int32_t Write(int32_t dataType, ScriptValue* value);
    // 0 read; -1 failed.
    virtual int32_t Read(int32_t dataType, ScriptValue* value);
    // Base 0 start, 1 relative, 2 end; returns the new position.
    virtual int32_t Seek(int32_t base, int32_t offset);

    int32_t WriteString(const char* text);
    // A new memory-manager copy of the text at the position (caller frees), or null.
    char* ReadString();
    uint8_t* Data() const { return data; }

    uint8_t* rawData = nullptr;
    int32_t allocSize = 0;
    uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t alignment = 1;
    int32_t type = buffer_grow;
    int32_t position = 0;
    int32_t usedSize = 0;
    int32_t alignPhase = 0;
    int32_t useCount = 0;
    ScriptValue scratch;
    bool ownsData = true;

protected:
    // Makes room for `bytes` at the aligned position; false when a fixed buffer has none.
    bool Reserve(int32_t bytes);
    void Grow(int32_t newSize);
    void AlignPosition();
};

class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
};

// Byte buffers: a block of memory written and read with typed values at a seek position or at
// explicit offsets, copied, filled, resized, saved to and loaded from files, Base64-encoded and
// hashed. Scripts hold them by index (Buffer_Table.h); saved games, the GPU state, file handles and
// the network layer use the classes directly.
//
// Every type but buffer_fast is a Buffer_Standard; buffer_fast is a Buffer_Fast, which reads and
// writes single unsigned bytes only. Offsets, sizes and positions are int32; all arithmetic on them
// is done in 64 bits, and a buffer never grows past kBufferMaxSize.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

enum BufferType : int32_t {
    buffer_fixed = 0,
    buffer_grow = 1,
    buffer_wrap = 2,
    buffer_fast = 3,
    buffer_vbuffer = 4,  // behaves as buffer_fixed
};

enum BufferDataType : int32_t {
    buffer_u8 = 1,
    buffer_s8 = 2,
    buffer_u16 = 3,
    buffer_s16 = 4,
    buffer_u32 = 5,
    buffer_s32 = 6,
    buffer_f16 = 7,  // sized, never stored or read
    buffer_f32 = 8,
    buffer_f64 = 9,
    buffer_bool = 10,
    buffer_string = 11,
    buffer_u64 = 12,
    buffer_text = 13,
};

// The largest size a buffer takes: its block (size + alignment) must stay an int32.
constexpr int32_t kBufferMaxSize = INT32_MAX - 1024;

// Stored size of a fixed-size data type; 0 for texts and unknown types.
int32_t BufferDataType_Size(int32_t dataType);
// A requested alignment as buffers use it: the low 9 bits rounded up to a power of two (0 and 1
// give 1, 3 gives 4, 300 gives 512, 512 and 1024 give 1).
int32_t Buffer_NormaliseAlignment(int32_t requested);

class IBuffer {
public:
    // An empty grow buffer of alignment 1 (what a load or a Base64 decode then fills).
    IBuffer();
    // A zero-filled block of `size` bytes, `data` aligned inside it.
    IBuffer(int32_t size, int32_t type, int32_t alignment);
    // Over existing memory (not re-aligned); `owns`: the destructor frees it (memory manager).
    IBuffer(void* memory, int32_t size, int32_t type, int32_t alignment, bool owns);
    virtual ~IBuffer();
    IBuffer(const IBuffer&) = delete;
    IBuffer& operator=(const IBuffer&) = delete;

    // At the aligned position: 0 written; -1 type not supported or no text; -2 no room (nothing
    // is stored, the position keeps its aligned value).
    virtual int32_t Write(int32_t dataType, ScriptValue* value);
    // At the aligned position: 0 read; -1 failed with `value` real -3 when the bytes are not there
    // (the case scripts hear about), real 0 for an unsupported type.
    virtual int32_t Read(int32_t dataType, ScriptValue* value);
    // Base 0 start, 1 relative, 2 end; the new position. There is no upper clamp except for wrap
    // buffers, which keep their position inside the block.
    virtual int32_t Seek(int32_t base, int32_t offset);
    // At an explicit offset, without alignment, position unchanged; silent on any failure (peek
    // leaves real 0). Texts and u64 are not peeked; u64 is not poked.
    virtual void Peek(int32_t offset, int32_t dataType, ScriptValue* value);
    virtual void Poke(int32_t offset, int32_t dataType, ScriptValue* value);
    // The range (offset clamped into the buffer, count < 0: all, cut to the end) as the whole
    // save-area file; true when written.
    virtual bool Save(const char* fileName, int32_t offset, int32_t count);
    // The file (save area, else bundle; never a URL) through SetRange; 1 when a file was read.
    virtual int32_t Load(const char* fileName, int32_t sourceOffset, int32_t count, int32_t destOffset);
    // The range as standard Base64 text in `out`.
    virtual void Base64Encode(ScriptValue* out, int32_t offset, int32_t count);
    // Decodes into a zero-filled block of 3 * length / 4 + 4 bytes and copies it with SetRange;
    // 0 for a null text, else 1.
    virtual int32_t Base64Decode(const char* text, int32_t destOffset, int32_t count);
    // The digest of the range as lower-case hexadecimal in `out`; a wrap buffer's range continues
    // at byte 0. A count below 0 means the whole buffer; the count never exceeds the size.
    virtual void MD5(ScriptValue* out, int32_t offset, int32_t count);
    virtual void SHA1(ScriptValue* out, int32_t offset, int32_t count);
    // A new size (old bytes kept, new ones zero); nothing for a size <= 0 or above
    // kBufferMaxSize. A position at or past the new end goes back to 0.
    virtual void Resize(int32_t newSize);
    // Through IBuffer_CopyFromMemory into `destination` (grows when it is a grow buffer or empty).
    virtual void Copy(int32_t sourceOffset, int32_t count, IBuffer* destination, int32_t destOffset);
    // Repeats one element over the range: stride < 1 places elements on aligned offsets, else
    // every `stride` bytes (cut to the stride); gaps are zeroed when `clearGaps`.
    virtual void Fill(int32_t offset, int32_t count, int32_t dataType, ScriptValue* value, int32_t stride,
                      bool clearGaps);
    // The surface's pixels into the buffer, row r at offset + r * (width * 4 + rowGap), when they
    // fit; nothing for a missing surface. `mode` is not used.
    virtual void GetSurface(int32_t surface, int32_t mode, int32_t offset, int32_t rowGap);
    // width * height * 4 bytes from `offset` into the surface at 0,0, when they lie inside.
    virtual void SetSurface(int32_t surface, int32_t offset, int32_t rowGap);

    uint8_t* Data() const { return data; }
    // Raw copies of elementSize * count bytes at the position, no alignment; the bytes copied.
    // Used by file handles, zip access and the network layer.
    int32_t WriteBytes(const void* source, int32_t elementSize, int32_t count);
    int32_t ReadBytes(void* destination, int32_t elementSize, int32_t count);
    // Writes the text as buffer_string (a null text writes "\x04"); Write's result.
    int32_t WriteString(const char* text);
    // A new memory-manager copy of the buffer_string at the position (caller frees), or null.
    char* ReadString();
    // A new zero-filled memory-manager copy of the clamped range (caller frees; null and 0 for an
    // empty range).
    void GetRange(uint8_t** outData, int32_t* outSize, int32_t offset, int32_t count);
    // IBuffer_CopyFromMemory into this buffer (grows when a grow buffer or empty); 1 when data was
    // passed, else 0.
    int32_t SetRange(const uint8_t* source, int32_t sourceSize, int32_t sourceOffset, int32_t count,
                     int32_t destOffset);
    // The size needed for `needed` bytes under the growth rule (max(needed, 2 * size)), made;
    // false (nothing changed) beyond kBufferMaxSize.
    bool GrowTo(int64_t needed);
    // Exactly the new size (old bytes kept, new ones zero); false, nothing changed, when it
    // cannot be made.
    bool ResizeExact(int64_t newSize);
    // usedSize = min(max(usedSize, end), size).
    void NoteWritten(int64_t end) {
        if (end > usedSize) usedSize = static_cast<int32_t>(end < size ? end : size);
    }

    uint8_t* rawData = nullptr;
    int32_t allocSize = 0;
    uint8_t* data = nullptr;
    int32_t size = 0;
    int32_t alignment = 1;
    int32_t type = buffer_grow;
    int32_t position = 0;
    int32_t usedSize = 0;
    int32_t alignPhase = 0;
    int32_t useCount = 0;  // users that keep the buffer alive (buffer sounds, queued loads)
    ScriptValue scratch;
    bool ownsData = true;

protected:
    // Rounds the position up to the alignment of the stream (alignPhase) and wraps a wrap buffer's
    // position back into the block.
    void AlignPosition();
};

// Buffer types 0, 1, 2 and 4.
class Buffer_Standard : public IBuffer {
public:
    using IBuffer::IBuffer;
    ~Buffer_Standard() override;
};

// Buffer type 3: typed access of single unsigned bytes only, no alignment. Write and Read answer
// -4 for another type and -2 at the end; usedSize is not kept by Write.
class Buffer_Fast : public IBuffer {
public:
    using IBuffer::IBuffer;
    ~Buffer_Fast() override;
    int32_t Write(int32_t dataType, ScriptValue* value) override;
    int32_t Read(int32_t dataType, ScriptValue* value) override;
    void Peek(int32_t offset, int32_t dataType, ScriptValue* value) override;
    void Poke(int32_t offset, int32_t dataType, ScriptValue* value) override;
};

// Copies `count` bytes (< 0: the whole source) from source + sourceOffset into the destination at
// destOffset. `grow`: the destination is resized to exactly what it needs; otherwise the count is
// cut to what fits (a wrapping destination continues at byte 0). A wrapping source continues at
// byte 0 too. Answers the end offset in the destination, or -1 (null pointers, an empty source, a
// destination offset past a fixed destination, a size that cannot be made).
int32_t IBuffer_CopyFromMemory(IBuffer* destination, const uint8_t* source, int32_t sourceSize, int32_t sourceOffset,
                               int32_t count, int32_t destOffset, bool grow, bool destWraps, bool sourceWraps);
// The mirror image into plain memory of destSize bytes.
int32_t IBuffer_CopyToMemory(uint8_t* destination, int32_t destSize, const uint8_t* source, int32_t sourceSize,
                             int32_t sourceOffset, int32_t count, int32_t destOffset, bool destWraps,
                             bool sourceWraps);

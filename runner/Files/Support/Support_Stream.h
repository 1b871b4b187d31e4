// The runtime's growable in-memory byte stream: a buffer with its size and a read/write position.
// Values are little-endian; memory comes from the memory manager. Lengths and offsets taken from
// data are clamped to what the stream holds, so no sequence of calls reads or writes outside it.
#pragma once

#include <cstddef>
#include <cstdint>

class CStream {
public:
    explicit CStream(int64_t size = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    static void* operator new(size_t size);
    static void operator delete(void* p);

    uint8_t* GetBuffer() const { return buffer; }
    int64_t GetSize() const { return size; }
    int64_t GetPosition() const { return position; }
    bool IsBorrowed() const { return borrowed != 0; }

    // Both clamp the position to 0 .. size. SeekFrom's origin: 0 start, 1 position, 2 size; any
    // other origin leaves the position. Both return the new position.
    int64_t Seek(int64_t newPosition);
    int64_t SeekFrom(int64_t offset, int origin);

    // Copies up to `length` bytes from the position; returns how many (0 for a null destination).
    int64_t Read(void* destination, int64_t length);
    // Writes at the position, growing to max(2 x size, position + length) when needed. Returns the
    // bytes written: 0 for length <= 0, a null source or a failed growth.
    int64_t Write(const void* source, int64_t length);

    // The value at the position; 0 without moving when fewer bytes than its width remain.
    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadDouble();
    // A 4-byte length n, then n bytes as a new NUL-terminated memory-manager text (the caller
    // frees it); n = 0 gives null. An n beyond the data takes only the bytes that remain.
    char* ReadString();

    void WriteInteger(int32_t value);
    void WriteInt64(int64_t value);
    void WriteDouble(double value);
    // The byte length as 4 bytes, then the bytes without a NUL. Returns the text bytes written,
    // or the new position for an empty or null text.
    int64_t WriteString(const char* text);

    // The bytes before the position as upper-case hex pairs (a new memory-manager text), or null
    // when the position is 0.
    char* ConvertToHex() const;
    // Replaces the contents by the bytes that the text's hex pairs spell (as many bytes as the
    // text has pairs of two hex digits); position 0. An empty text changes nothing.
    void ConvertFromHex(const char* text);

    // Length 0: writes the whole of `source` at this position and leaves the source at its end.
    // Otherwise takes min(length, bytes left in source) from the source's position: with `borrow`
    // this stream becomes a view of them (size and position = that count; the source must outlive
    // it), without it they are written at this position. Returns the byte count taken.
    int64_t CopyFrom(CStream* source, int64_t length, bool borrow);

    // Replaces the buffer by the named file's bytes after the first `skip` (bundle first, then
    // the save area). False, and an empty stream, when neither opens.
    bool LoadFile(const char* name, int64_t skip);
    // Frees the buffer unless borrowed; the stream is left empty.
    void FreeBuffer();

    // Reads a 4-byte compressed length at the position and inflates that many zlib bytes into a
    // new stream positioned at 0 (null on failure). This stream ends after the compressed bytes.
    CStream* ZDecompressStream();

    // Byte permutation over buffer[start .. start + length - 1] (length <= 0: to the end).
    // Descramble undoes Scramble for the same seed.
    void Descramble(int32_t seed, int64_t start, int64_t length);
    void Scramble(int32_t seed, int64_t start, int64_t length);

    uint8_t borrowed = 0;
    int64_t size = 0;
    int64_t position = 0;
    uint8_t* buffer = nullptr;

private:
    bool Reserve(int64_t needed);
    void Permute(int32_t seed, int64_t start, int64_t length, bool inverse);
};

// Frees the stream's buffer (unless borrowed) and the stream; null is ignored.
void CStream_Delete(CStream* stream);

// The seed with which script source text is scrambled in the game data and descrambled on load.
constexpr int32_t Stream_ScriptTextSeed = 0x3B1A6D;

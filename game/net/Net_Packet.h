// The game's network messages as bytes: a reader and a writer of the message frame (u32 sender
// kind, u32 id, then the id's fields: u32, s32 or a NUL-terminated text, least significant byte
// first, each value starting at the next multiple of 4 bytes, at most 4096 bytes in all). Both ends
// of a match use them: the client's decoder and senders here, the server's beside them.
//
//   PacketReader r(bytes, size);
//   if (!r.need(8)) return;               // the frame is there
//   uint32_t kind = r.u32(), id = r.u32();
//   std::string_view name = r.text();     // up to its NUL; false ok() when there is none
//   if (!r.ok() || !r.atEnd()) ...        // a read past the end, or bytes left over
//
//   PacketWriter w(1, 3000);              // sender kind 1 (a player's game), message 3000
//   w.u32(side).text("gg");               // w.bytes(): 01 00 00 00 B8 0B 00 00 ... 67 67 00
//
// Nothing here touches the runtime: net/Net_Send.h writes a PacketWriter into a script buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace net {

// The largest message: the size of the fixed send buffers of both ends.
inline constexpr size_t kMaxMessage = 4096;
// Sender kinds.
inline constexpr uint32_t kFromClient = 1, kFromServer = 2;

class PacketReader {
public:
    PacketReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    // Whether `bytes` more bytes are there, from the next 4-byte boundary.
    bool need(size_t bytes) const;
    // Each read starts at the next 4-byte boundary. A read past the end gives 0 (or the empty
    // text), reads nothing and makes ok() false for good.
    uint32_t u32();
    int32_t s32();
    // The bytes up to the next NUL; the position moves past the NUL.
    std::string_view text();

    bool ok() const { return ok_; }
    // Nothing is left behind the last read (the trailing padding of a text is not counted).
    bool atEnd() const { return ok_ && position_ == size_; }
    size_t position() const { return position_; }

private:
    size_t Aligned() const { return (position_ + 3) & ~size_t(3); }
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
    bool ok_ = true;
};

class PacketWriter {
public:
    // Buffer data types of the fields.
    enum class Type : uint8_t { U32 = 5, S32 = 6, Text = 11 };
    struct Field {
        Type type;
        double number;
        std::string text;
    };

    PacketWriter(uint32_t kind, uint32_t id);

    // A number truncated toward zero: u32 kept modulo 2^32 (-1 is FF FF FF FF), s32 in two's
    // complement. A value that would end past kMaxMessage is refused, as the fixed buffer refuses
    // it, and so is every value after it.
    PacketWriter& u32(double value);
    PacketWriter& s32(double value);
    PacketWriter& text(std::string_view value);

    const std::vector<uint8_t>& bytes() const { return bytes_; }
    const std::vector<Field>& fields() const { return fields_; }
    // False once a value was refused.
    bool complete() const { return complete_; }

    // The encodings, for readers that compare.
    static uint32_t EncodeU32(double value);
    static int32_t EncodeS32(double value);

private:
    bool Room(size_t bytes);
    void Word(uint32_t word);
    std::vector<uint8_t> bytes_;
    std::vector<Field> fields_;
    bool complete_ = true;
};

}  // namespace net

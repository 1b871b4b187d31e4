#include "net/Net_Packet.h"

#include <cmath>
#include <cstring>

namespace net {

bool PacketReader::need(size_t bytes) const {
    const size_t at = Aligned();
    return ok_ && at <= size_ && bytes <= size_ - at;
}

uint32_t PacketReader::u32() {
    if (!need(4)) {
        ok_ = false;
        return 0;
    }
    const uint8_t* p = data_ + Aligned();
    position_ = Aligned() + 4;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

int32_t PacketReader::s32() {
    return static_cast<int32_t>(u32());
}

std::string_view PacketReader::text() {
    const size_t at = Aligned();
    if (!ok_ || at >= size_) {
        ok_ = false;
        return {};
    }
    const void* end = std::memchr(data_ + at, 0, size_ - at);
    if (!end) {
        ok_ = false;
        return {};
    }
    const size_t length = static_cast<const uint8_t*>(end) - (data_ + at);
    position_ = at + length + 1;
    return {reinterpret_cast<const char*>(data_ + at), length};
}

PacketWriter::PacketWriter(uint32_t kind, uint32_t id) {
    bytes_.reserve(64);
    u32(kind).u32(id);
}

uint32_t PacketWriter::EncodeU32(double value) {
    if (!std::isfinite(value)) return 0;
    double t = std::fmod(std::trunc(value), 4294967296.0);
    if (t < 0) t += 4294967296.0;
    return static_cast<uint32_t>(t);
}

int32_t PacketWriter::EncodeS32(double value) {
    return static_cast<int32_t>(EncodeU32(value));
}

bool PacketWriter::Room(size_t bytes) {
    const size_t at = (bytes_.size() + 3) & ~size_t(3);
    if (!complete_ || at + bytes > kMaxMessage) {
        complete_ = false;
        return false;
    }
    bytes_.resize(at, 0);
    return true;
}

void PacketWriter::Word(uint32_t word) {
    for (int i = 0; i < 4; ++i)
        bytes_.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

PacketWriter& PacketWriter::u32(double value) {
    if (Room(4)) {
        Word(EncodeU32(value));
        fields_.push_back({Type::U32, value, {}});
    }
    return *this;
}

PacketWriter& PacketWriter::s32(double value) {
    if (Room(4)) {
        Word(static_cast<uint32_t>(EncodeS32(value)));
        fields_.push_back({Type::S32, value, {}});
    }
    return *this;
}

PacketWriter& PacketWriter::text(std::string_view value) {
    // A text ends at its first NUL, as the buffer writes it.
    value = value.substr(0, value.find('\0'));
    if (Room(value.size() + 1)) {
        bytes_.insert(bytes_.end(), value.begin(), value.end());
        bytes_.push_back(0);
        fields_.push_back({Type::Text, 0, std::string(value)});
    }
    return *this;
}

}  // namespace net

#include "Files/Networking/Networking_Protocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "Files/Base/Base_Hash.h"

namespace net {

static_assert(sizeof(kGreetingText) == kGreetingSize, "the greeting is its text and a NUL");
static_assert(sizeof(kDebuggerGreetingText) == kDebuggerGreetingSize, "the greeting is its text and a NUL");

void PutU32(uint8_t* at, uint32_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
    at[2] = static_cast<uint8_t>(value >> 16);
    at[3] = static_cast<uint8_t>(value >> 24);
}

uint32_t GetU32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

void MakeGreeting(uint8_t out[kGreetingSize]) {
    memcpy(out, kGreetingText, kGreetingSize);
}

void MakeReply(uint8_t out[kReplySize]) {
    PutU32(out, kReplyWord1);
    PutU32(out + 4, kReplyWord2);
    PutU32(out + 8, kReplySize);
    PutU32(out + 12, 0);
}

void MakeConfirm(uint8_t out[kConfirmSize]) {
    PutU32(out, kConfirmWord1);
    PutU32(out + 4, kConfirmWord2);
    PutU32(out + 8, kConfirmSize);
}

bool IsGreeting(const uint8_t* data, size_t size) {
    // Compared as a NUL-terminated text.
    return size == kGreetingSize && memchr(data, 0, size) != nullptr &&
           strcmp(reinterpret_cast<const char*>(data), kGreetingText) == 0;
}

bool IsConfirm(const uint8_t* data, size_t size) {
    return size == kConfirmSize && GetU32(data) == kConfirmWord1 && GetU32(data + 4) == kConfirmWord2 &&
           GetU32(data + 8) == kConfirmSize;
}

bool IsReply(const uint8_t* data, size_t size) {
    return size == kReplySize && GetU32(data) == kReplyWord1 && GetU32(data + 4) == kReplyWord2 &&
           GetU32(data + 8) == kReplySize;
}

bool IsReplyPrefix(const uint8_t* data, size_t size) {
    uint8_t reply[kReplySize];
    MakeReply(reply);
    // The last word is not checked: any value completes a reply.
    return size < kReplySize && memcmp(data, reply, std::min<size_t>(size, 12)) == 0;
}

void MakeHeader(uint8_t out[kHeaderSize], uint32_t payloadSize) {
    PutU32(out, kPacketMagic);
    PutU32(out + 4, kHeaderSize);
    PutU32(out + 8, payloadSize);
}

namespace {

// Whether `size` held bytes are the first bytes of the 8 that open a header of this kind.
bool BeginsHeader(const uint8_t* data, size_t size, uint32_t magic, uint32_t tag) {
    uint8_t opening[8];
    PutU32(opening, magic);
    PutU32(opening + 4, tag);
    return memcmp(data, opening, std::min<size_t>(size, 8)) == 0;
}

}  // namespace

void StreamReader::Append(const uint8_t* data, size_t size) {
    if (size == 0) return;
    if (start_ > 0 && start_ == bytes_.size()) Clear();
    bytes_.insert(bytes_.end(), data, data + size);
}

void StreamReader::Consume(size_t size) {
    start_ += std::min(size, Held());
    if (start_ == bytes_.size()) {
        Clear();
    } else if (start_ > 65536 && start_ * 2 > bytes_.size()) {
        bytes_.erase(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(start_));
        start_ = 0;
    }
}

void StreamReader::Clear() {
    bytes_.clear();
    start_ = 0;
}

StreamReader::Cut StreamReader::Next(std::vector<uint8_t>* packet) {
    const size_t held = Held();
    if (held == 0) return Cut::None;
    const uint8_t* data = Data();
    const bool framed = BeginsHeader(data, held, kPacketMagic, kHeaderSize);
    const bool debugger = !framed && debuggerLink_ && BeginsHeader(data, held, kDebuggerMagic, kDebuggerTag);
    if (framed || debugger) {
        if (held < kHeaderSize) return Cut::None;
        const uint32_t length = GetU32(data + 8);
        if (length > maxPacket_ || (debugger && length < kHeaderSize)) return Cut::Malformed;
        const size_t whole = framed ? static_cast<size_t>(length) + kHeaderSize : length;
        if (held < whole) return Cut::None;
        const size_t from = framed ? kHeaderSize : 0;
        packet->assign(data + from, data + whole);
        Consume(whole);
        return framed ? Cut::Framed : Cut::Debugger;
    }
    packet->assign(data, data + held);
    Consume(held);
    return Cut::Unframed;
}

Span DatagramPayload(const uint8_t* data, size_t size) {
    if (size >= kHeaderSize && GetU32(data) == kPacketMagic && GetU32(data + 4) == kHeaderSize) {
        const size_t announced = GetU32(data + 8);
        return {data + kHeaderSize, std::min(announced, size - kHeaderSize)};
    }
    return {data, size};
}

std::vector<uint8_t> MakeRelyDatagram(uint32_t type, uint32_t sequence, const uint8_t* payload, size_t size) {
    std::vector<uint8_t> out(kRelyHeaderSize + size);
    PutU32(out.data() + 4, type);
    PutU32(out.data() + 8, sequence);
    if (size > 0) memcpy(out.data() + kRelyHeaderSize, payload, size);
    PutU32(out.data(), CRC32_Buffer(out.data() + 4, out.size() - 4));
    return out;
}

bool RelyCrcMatches(const uint8_t* data, size_t size) {
    return size >= 4 && CRC32_Buffer(data + 4, size - 4) == GetU32(data);
}

void HexDump(void (*out)(const char* line, void* context), void* context, const uint8_t* data, size_t size) {
    for (size_t offset = 0; offset < size; offset += 16) {
        const size_t n = std::min<size_t>(16, size - offset);
        char line[16 * 3 + 16 * 2 + 32];
        int at = snprintf(line, sizeof line, "%08x :: ", static_cast<unsigned>(offset));
        for (size_t i = 0; i < n; ++i)
            at += snprintf(line + at, sizeof line - static_cast<size_t>(at), " %02x", data[offset + i]);
        line[at++] = '\t';
        for (size_t i = 0; i < n; ++i) {
            const unsigned char c = data[offset + i];
            at += snprintf(line + at, sizeof line - static_cast<size_t>(at), " %c", isalnum(c) ? c : '.');
        }
        line[at++] = '\n';
        line[at] = '\0';
        out(line, context);
    }
}

}  // namespace net

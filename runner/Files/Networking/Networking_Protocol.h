// The engine's wire formats, kept free of sockets so that the readers can be tested and fuzzed on
// their own: the packet header, the connection handshake's records, the stream reader that cuts a
// TCP byte stream into packets, the datagram reader, and the reliable-datagram header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace net {

// Every framed packet starts with 12 little-endian bytes: magic, 12 (the header's own length) and
// the payload length.
constexpr uint32_t kPacketMagic = 0xDEADC0DEu;
constexpr uint32_t kHeaderSize = 12;
// The remote debugger's header (magic, 44, the whole packet's length); recognised only on sockets
// of the debugger link.
constexpr uint32_t kDebuggerMagic = 0xBE11C0DEu;
constexpr uint32_t kDebuggerTag = 44;
// The largest payload (or debugger packet) a peer may announce: a longer one ends that connection.
constexpr uint32_t kMaxPacket = 16u * 1024u * 1024u;

// The handshake on a fresh TCP connection: the server greets, the client replies, the server
// confirms. Both ends of every build that must talk to each other use these same values.
constexpr char kGreetingText[] = "Wq:PlovikServer01";  // 17 characters and the NUL: 18 bytes
constexpr uint32_t kGreetingSize = 18;
constexpr uint32_t kReplyWord1 = 0xCAFE2501u;
constexpr uint32_t kReplyWord2 = 0x15F0C11Eu;
constexpr uint32_t kReplySize = 16;
constexpr uint32_t kConfirmWord1 = 0xBEEF0A0Cu;
constexpr uint32_t kConfirmWord2 = 0x0C0FF1E5u;
constexpr uint32_t kConfirmSize = 12;
// The remote debugger's login, shared with the debugger: the runner greets with its 18-byte text,
// the debugger answers with two words and 16, the runner confirms with two other words and 12.
constexpr char kDebuggerGreetingText[] = "Wq:PlovikDebugger";  // 17 characters and the NUL
constexpr uint32_t kDebuggerGreetingSize = 18;
constexpr uint32_t kDebuggerLoginWord1 = 0xD3B6A0C1u;
constexpr uint32_t kDebuggerLoginWord2 = 0x0B5E4F17u;
constexpr uint32_t kDebuggerLoginSize = 12;
constexpr uint32_t kDebuggerAcceptWord1 = 0x5AFEC0DEu;
constexpr uint32_t kDebuggerAcceptWord2 = 0x1D0C4B17u;
constexpr uint32_t kDebuggerAcceptSize = 12;
// The largest debugger packet: a longer one ends the debugger's connection.
constexpr uint32_t kDebuggerMaxPacket = 1u << 20;

// What a server sends a connection it refuses (6 bytes, no NUL).
constexpr char kRefusal[] = "Wq:BYE";
constexpr uint32_t kRefusalSize = 6;

void PutU32(uint8_t* at, uint32_t value);
uint32_t GetU32(const uint8_t* at);

// The records of the handshake, as they go on the wire.
void MakeGreeting(uint8_t out[kGreetingSize]);
void MakeReply(uint8_t out[kReplySize]);
void MakeConfirm(uint8_t out[kConfirmSize]);
bool IsGreeting(const uint8_t* data, size_t size);
bool IsConfirm(const uint8_t* data, size_t size);
// Whole reply: exactly the 16 bytes. Prefix: the first `size` bytes (< 16) could still become one.
bool IsReply(const uint8_t* data, size_t size);
bool IsReplyPrefix(const uint8_t* data, size_t size);

// A header for `payloadSize` bytes.
void MakeHeader(uint8_t out[kHeaderSize], uint32_t payloadSize);

// The TCP stream reader: bytes are appended as they arrive, and Next cuts whole packets off the
// front. A framed packet is handed on once it is complete, however the stream split it (a header
// whose first bytes have arrived waits for the rest); bytes that do not begin a header are handed
// on together, as they came.
class StreamReader {
public:
    enum class Cut {
        None,      // nothing to hand on yet
        Framed,    // a framed packet's payload (header removed)
        Debugger,  // a debugger packet, whole (header included)
        Unframed,  // every byte held, as it came
        Malformed, // a header announcing more than the reader's limit (or a debugger length under 12)
    };

    // `maxPacket`: the longest packet a header may announce (at most kMaxPacket).
    explicit StreamReader(bool debuggerLink = false, uint32_t maxPacket = kMaxPacket)
        : debuggerLink_(debuggerLink), maxPacket_(maxPacket) {}
    void Append(const uint8_t* data, size_t size);
    // Moves the next packet's bytes into *packet (replacing its contents) and drops them here.
    Cut Next(std::vector<uint8_t>* packet);
    size_t Held() const { return bytes_.size() - start_; }
    const uint8_t* Data() const { return bytes_.data() + start_; }
    void Consume(size_t size);
    void Clear();

private:
    std::vector<uint8_t> bytes_;
    size_t start_ = 0;
    bool debuggerLink_;
    uint32_t maxPacket_;
};

// A received datagram's payload: behind the header, of the smaller of the announced length and
// what arrived, when it begins with a packet header; else the whole datagram.
struct Span {
    const uint8_t* data;
    size_t size;
};
Span DatagramPayload(const uint8_t* data, size_t size);

// Reliable datagrams: CRC-32 of bytes 4 onward, type (0 plain, 1 reliable, 2 acknowledgements; the
// low byte counts), sequence number; the payload follows at 8 (type 0) or 12.
constexpr uint32_t kRelyPlain = 0, kRelyReliable = 1, kRelyAcks = 2;
constexpr uint32_t kRelyHeaderSize = 12;
// A whole datagram of the type and sequence around the payload, its CRC filled in.
std::vector<uint8_t> MakeRelyDatagram(uint32_t type, uint32_t sequence, const uint8_t* payload, size_t size);
bool RelyCrcMatches(const uint8_t* data, size_t size);

// The trace dump of `-networkdebug`: per 16 bytes "%08x :: ", " %02x" each, a tab, " %c" each
// (anything but a letter or digit as '.'), and a line break.
void HexDump(void (*out)(const char* line, void* context), void* context, const uint8_t* data, size_t size);

}  // namespace net

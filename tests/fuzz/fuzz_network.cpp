// What peers send: the TCP stream reader (framed packets, unframed bytes, the debugger header on
// its link) fed in arbitrary splits, the datagram reader, and the reliable-datagram receiver.
//
// Input: a flags byte (bit 0: a debugger link), a count of splits (low 4 bits), that many piece
// sizes, then the bytes. The same bytes also go to the datagram readers whole.
#include <cstring>
#include <vector>

#include "Files/Networking/Networking_Protocol.h"
#include "Files/Networking/Networking_Socket.h"
#include "fuzz/FuzzTarget.h"

namespace {

void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
}

// The reader never hands on more than it was given, and keeps every byte it does not.
void Stream(const uint8_t* bytes, size_t size, const uint8_t* pieces, size_t pieceCount, bool debuggerLink) {
    net::StreamReader reader(debuggerLink);
    std::vector<uint8_t> packet;
    size_t fed = 0, cutBytes = 0;
    for (size_t i = 0; i <= pieceCount && fed < size; ++i) {
        const size_t n = i < pieceCount ? std::min<size_t>(pieces[i] + 1u, size - fed) : size - fed;
        reader.Append(bytes + fed, n);
        fed += n;
        for (;;) {
            const net::StreamReader::Cut cut = reader.Next(&packet);
            if (cut == net::StreamReader::Cut::None) break;
            if (cut == net::StreamReader::Cut::Malformed) return;
            if (cut == net::StreamReader::Cut::Framed) {
                cutBytes += packet.size() + net::kHeaderSize;
            } else {
                if (packet.empty()) __builtin_trap();  // unframed and debugger packets hold bytes
                cutBytes += packet.size();
            }
            if (packet.size() > net::kMaxPacket) __builtin_trap();
        }
        if (cutBytes + reader.Held() != fed) __builtin_trap();
    }
}

void Datagram(const uint8_t* bytes, size_t size) {
    const net::Span payload = net::DatagramPayload(bytes, size);
    if (payload.data < bytes || payload.data + payload.size > bytes + size) __builtin_trap();
    // Twice: the second time every reliable datagram is a duplicate.
    for (int round = 0; round < 2; ++round) {
        const net::Span rely = Rely_Receive(0, bytes, size, "127.0.0.1", 8500);
        if (rely.data && (rely.data < bytes || rely.data + rely.size > bytes + size)) __builtin_trap();
        if (round == 1 && rely.data && size >= 12 && (bytes[4] == 1)) __builtin_trap();
    }
}

}  // namespace

FUZZ_TARGET(network) {
    if (size < 2 || size > (1u << 20)) return 0;
    ResetForInput();
    const bool debuggerLink = data[0] & 1;
    const size_t pieceCount = std::min<size_t>(data[1] & 15, size - 2);
    const uint8_t* pieces = data + 2;
    const uint8_t* bytes = pieces + pieceCount;
    const size_t n = size - 2 - pieceCount;
    Stream(bytes, n, pieces, pieceCount, debuggerLink);
    Datagram(bytes, n);
    ResetForInput();
    return 0;
}

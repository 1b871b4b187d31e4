// Reliable datagrams: a checksum and a sequence number on every datagram, duplicates dropped,
// acknowledgements gathered per peer and sent about once a second, and each datagram sent again
// every 3 seconds until acknowledged (at most 10 times).
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Networking/Networking_Socket.h"

namespace {

constexpr int64_t kResendMicros = 3000000;
constexpr int64_t kAckMicros = 1000000;
constexpr int32_t kRing = 255;
constexpr int32_t kMaxResends = 10;
constexpr size_t kMaxPeers = 256;

struct Pending {
    uint32_t sequence;
    std::vector<uint8_t> datagram;
    std::string address;
    int32_t port;
    int32_t socket;
    int64_t time;
    int32_t resends;
};

struct Peer {
    std::string address;
    int32_t port;
    int32_t socket;
    uint32_t received[kRing];
    int32_t read;
    int32_t write;
    int64_t lastFlush;
    int64_t lastHeard;
};

struct State {
    uint32_t sequence = 1;
    std::deque<Pending> pending;  // oldest (re)send first
    std::vector<Peer> peers;      // in order of creation
};
State g;

uint32_t NextSequence() {
    const uint32_t s = g.sequence++;
    if (g.sequence == 0) g.sequence = 1;
    return s;
}

int32_t SendRaw(int32_t socket, const std::string& address, int32_t port, const std::vector<uint8_t>& datagram) {
    return Network_SendUDP(socket, address.c_str(), port, datagram.data(), static_cast<int32_t>(datagram.size()),
                           false);
}

void Queue(int32_t socket, const char* address, int32_t port, std::vector<uint8_t> datagram, uint32_t sequence) {
    g.pending.push_back({sequence, std::move(datagram), address, port, socket, Network_Now(), 0});
}

Peer* FindPeer(const char* address, int32_t port, int32_t socket) {
    for (Peer& p : g.peers)
        if (p.port == port && p.socket == socket && p.address == address) return &p;
    return nullptr;
}

void FlushAcks(Peer* peer) {
    int32_t count = peer->write - peer->read;
    if (count < 0) count += kRing;
    if (count == 0) return;
    std::vector<uint8_t> ids(static_cast<size_t>(count) * 4);
    for (int32_t i = 0, at = peer->read; i < count; ++i, at = (at + 1) % kRing)
        net::PutU32(ids.data() + static_cast<size_t>(i) * 4, peer->received[at]);
    const uint32_t sequence = NextSequence();
    std::vector<uint8_t> datagram = net::MakeRelyDatagram(net::kRelyAcks, sequence, ids.data(), ids.size());
    SendRaw(peer->socket, peer->address, peer->port, datagram);
    Queue(peer->socket, peer->address.c_str(), peer->port, std::move(datagram), sequence);
    peer->read = peer->write;
    peer->lastFlush = Network_Now();
}

// Records the sequence from the peer; false for one already received.
bool NoteReceived(int32_t socket, const char* address, int32_t port, uint32_t sequence) {
    const int64_t now = Network_Now();
    Peer* peer = FindPeer(address, port, socket);
    if (peer) {
        for (uint32_t seen : peer->received)
            if (seen == sequence) {
                TraceConsole->Output("Already received packet %d from %s:%d\n", static_cast<int>(sequence), address,
                                     port);
                return false;
            }
    } else {
        if (g.peers.size() >= kMaxPeers) {
            // The peer heard from least recently makes room.
            auto oldest = std::min_element(g.peers.begin(), g.peers.end(),
                                           [](const Peer& a, const Peer& b) { return a.lastHeard < b.lastHeard; });
            g.peers.erase(oldest);
        }
        Peer fresh{};
        fresh.address = address;
        fresh.port = port;
        fresh.socket = socket;
        fresh.lastFlush = now;
        g.peers.push_back(std::move(fresh));
        peer = &g.peers.back();
    }
    peer->lastHeard = now;
    peer->received[peer->write] = sequence;
    peer->write = (peer->write + 1) % kRing;
    // Acknowledge before the ring wraps onto numbers not yet acknowledged.
    int32_t count = peer->write - peer->read;
    if (count < 0) count += kRing;
    if (count >= kRing - 1) FlushAcks(peer);
    return true;
}

}  // namespace

int32_t Rely_Send(int32_t socketId, const char* address, int32_t port, const uint8_t* data, int32_t size) {
    const uint32_t sequence = NextSequence();
    std::vector<uint8_t> datagram =
        net::MakeRelyDatagram(net::kRelyReliable, sequence, data, static_cast<size_t>(std::max(size, 0)));
    const int32_t sent = Network_SendUDP(socketId, address, port, datagram.data(),
                                         static_cast<int32_t>(datagram.size()), false);
    Queue(socketId, address ? address : "", port, std::move(datagram), sequence);
    if (sent > static_cast<int32_t>(net::kRelyHeaderSize)) return sent - static_cast<int32_t>(net::kRelyHeaderSize);
    if (sent >= 0) return -4;
    return sent;
}

net::Span Rely_Receive(int32_t socketId, const uint8_t* data, size_t size, const char* address, int32_t port) {
    const net::Span none{nullptr, 0};
    if (size < 8) {
        TraceConsole->Output("RELY: short packet from %s:%d, discarding!\n", address, port);
        return none;
    }
    if (!net::RelyCrcMatches(data, size)) {
        TraceConsole->Output("RELY: crc on incoming packet from %s:%d does not match, discarding!\n", address, port);
        return none;
    }
    const uint32_t type = net::GetU32(data + 4) & 0xFF;
    if (type == net::kRelyPlain) return {data + 8, size - 8};
    if (type != net::kRelyReliable && type != net::kRelyAcks) {
        TraceConsole->Output("RELY: malformed packet from %s:%d (unknown type).  discarding!\n", address, port);
        return none;
    }
    if (size < net::kRelyHeaderSize) {
        TraceConsole->Output("RELY: short packet from %s:%d, discarding!\n", address, port);
        return none;
    }
    const uint32_t sequence = net::GetU32(data + 8);
    if (!NoteReceived(socketId, address, port, sequence)) return none;
    if (type == net::kRelyReliable) return {data + net::kRelyHeaderSize, size - net::kRelyHeaderSize};
    for (size_t at = net::kRelyHeaderSize; at + 4 <= size; at += 4)
        Rely_Acknowledge(net::GetU32(data + at));
    return none;
}

bool Rely_Acknowledge(uint32_t sequence) {
    auto at = std::find_if(g.pending.begin(), g.pending.end(), [&](const Pending& p) { return p.sequence == sequence; });
    if (at == g.pending.end()) return false;
    g.pending.erase(at);
    return true;
}

void Rely_Tick() {
    const int64_t now = Network_Now();
    for (size_t i = 0; i < g.peers.size(); ++i)
        if (now - g.peers[i].lastFlush > kAckMicros) FlushAcks(&g.peers[i]);
    if (g.pending.empty() || now - g.pending.front().time <= kResendMicros) return;
    Pending entry = std::move(g.pending.front());
    g.pending.pop_front();
    if (entry.resends >= kMaxResends) {
        TraceConsole->Output("RELY: packet %u to %s:%d not acknowledged after %d resends, dropped\n", entry.sequence,
                             entry.address.c_str(), entry.port, kMaxResends);
        return;
    }
    SendRaw(entry.socket, entry.address, entry.port, entry.datagram);
    entry.time = now;
    ++entry.resends;
    g.pending.push_back(std::move(entry));
}

void Rely_DropSocket(int32_t socketId) {
    std::erase_if(g.pending, [&](const Pending& p) { return p.socket == socketId; });
    std::erase_if(g.peers, [&](const Peer& p) { return p.socket == socketId; });
}

void Rely_Reset() {
    g.pending.clear();
    g.peers.clear();
    g.sequence = 1;
}

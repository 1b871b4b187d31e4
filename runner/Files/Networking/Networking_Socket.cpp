// One socket: creation, connecting with the client side of the handshake, sending (framed or raw,
// stream or datagram) and reading what arrived.
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Files/Code/Code_Console.h"
#include "Files/Networking/Networking_Socket.h"

namespace {

// Stream sends that the system did not take wait here; a queue beyond this ends the connection.
constexpr size_t kMaxSendQueue = 16u * 1024u * 1024u;
// The handshake records each get this long.
constexpr int32_t kHandshakeMs = 5000;

void CloseHandle(int* fd) {
    if (*fd < 0) return;
    shutdown(*fd, SHUT_RDWR);
    close(*fd);
    *fd = -1;
}

sockaddr_in Address(uint32_t address, int32_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = address;
    a.sin_port = htons(static_cast<uint16_t>(port));
    return a;
}

int32_t Waiting(int fd) {
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

void SetNonBlocking(int fd) {
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        TraceConsole->Output("ioctlsocket failed with error: %ld\n", static_cast<long>(errno));
}

}  // namespace

qzSocket::~qzSocket() {
    Close();
}

bool qzSocket::CreateHandle() {
    if (fd >= 0) return true;
    const int kind = (type == NETWORK_UDP ? SOCK_DGRAM : SOCK_STREAM) | SOCK_NONBLOCK | SOCK_CLOEXEC;
    fd = socket(AF_INET, kind, 0);
    return fd >= 0;
}

int32_t qzSocket::Open() {
    if (type != NETWORK_TCP && type != NETWORK_UDP) return -1;
    if (!CreateHandle()) {
        TraceConsole->Output("Error: Can't create socket\n");
        return -1;
    }
    if (type == NETWORK_TCP) {
        const int on = 1;
        if (setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
            TraceConsole->Output("Error (0x%8x): Could not set socket option\n", errno);
            return -1;
        }
        const linger off{0, 0};
        if (setsockopt(fd, SOL_SOCKET, SO_LINGER, &off, sizeof off) != 0) {
            TraceConsole->Output("Error (0x%08x): Could not set socket option\n", errno);
            return -1;
        }
    }
    return SetTimeouts(readTimeout, writeTimeout);
}

int32_t qzSocket::Bind(uint32_t address, int32_t port) {
    const sockaddr_in a = Address(address, port);
    int result = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (result == 0) return 0;
    TraceConsole->Output("Error (0x%8x): Can't bind port\n", errno);
    TraceConsole->Output("Setting SO_REUSEADDR and retrying...");
    const int on = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    result = bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (result != 0) TraceConsole->Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", errno);
    return result;
}

int32_t qzSocket::SetTimeouts(int32_t readMs, int32_t writeMs) {
    readTimeout = readMs;
    writeTimeout = writeMs;
    if (fd < 0) return 0;
    auto set = [&](int option, int32_t ms) {
        const timeval t{ms / 1000, (ms % 1000) * 1000};
        return setsockopt(fd, SOL_SOCKET, option, &t, sizeof t);
    };
    if (int result = set(SO_RCVTIMEO, readMs < 0 ? 0 : readMs)) return result;
    return set(SO_SNDTIMEO, writeMs < 0 ? 0 : writeMs);
}

void qzSocket::Close() {
    CloseHandle(&fd);
    CloseHandle(&broadcastFd);
    connectPending = handshakeRunning = false;
}

int32_t qzSocket::LocalPort() const {
    sockaddr_in a{};
    socklen_t n = sizeof a;
    if (fd < 0 || getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n) != 0) return -1;
    return ntohs(a.sin_port);
}

int32_t qzSocket::ConnectRaw(const char* address, int32_t toPort) {
    uint32_t resolved = 0;
    if (!Network_ResolveAddress(address, &resolved)) return -1;
    inet_ntop(AF_INET, &resolved, ip, sizeof ip);
    port = toPort;
    if (fd < 0) {
        const int kind = SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC;
        fd = socket(AF_INET, kind, 0);
        if (fd < 0) return -1;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    SetNonBlocking(fd);
    const sockaddr_in a = Address(resolved, toPort);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 && errno != EINPROGRESS) {
        TraceConsole->Output("Error (0x%8x): Could not set socket option\n", errno);
        CloseHandle(&fd);
        return -1;
    }
    if (NetworkNonBlockingConnect) {
        connectPending = true;
        connectStart = Network_Now();
        return 0;
    }
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, NetworkConnectTimeout < 0 ? 0 : NetworkConnectTimeout) <= 0) {
        TraceConsole->Output("Socket timeout connecting\n");
        CloseHandle(&fd);
        return -1;
    }
    // A refused connect reports failure.
    int error = 0;
    socklen_t n = sizeof error;
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n) != 0 || error != 0) {
        Network_ReportLastError(error);
        CloseHandle(&fd);
        return -1;
    }
    return 0;
}

size_t qzSocket::ReadRecord(size_t want) {
    while (fd >= 0 && handshakeBytes.size() < want) {
        uint8_t chunk[32];
        const ssize_t n = recv(fd, chunk, want - handshakeBytes.size(), 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            // The server closed (a full one says why first): no record will come.
            Close();
            break;
        }
        if (n < 0) break;
        handshakeBytes.insert(handshakeBytes.end(), chunk, chunk + n);
    }
    return handshakeBytes.size();
}

bool qzSocket::WaitRecord(size_t want, int32_t ms) {
    handshakeBytes.clear();
    const int64_t start = Network_Now();
    while (ReadRecord(want) < want) {
        if (fd < 0 || (Network_Now() - start) / 1000 > ms) return false;
        Network_TickServers();
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 1);
    }
    return true;
}

int32_t qzSocket::Connect(const char* address, int32_t toPort) {
    if (int32_t result = ConnectRaw(address, toPort)) return result;
    if (NetworkNonBlockingConnect) {
        handshakeWanted = true;
        return 0;
    }
    if (!WaitRecord(net::kGreetingSize, kHandshakeMs) ||
        !net::IsGreeting(handshakeBytes.data(), handshakeBytes.size())) {
        Close();
        return -1;
    }
    uint8_t reply[net::kReplySize];
    net::MakeReply(reply);
    SendStream(reply, sizeof reply, false);
    // Exactly the confirmation is read: a packet the server sends behind it stays in the stream.
    if (!WaitRecord(net::kConfirmSize, kHandshakeMs) ||
        !net::IsConfirm(handshakeBytes.data(), handshakeBytes.size())) {
        Close();
        return -1;
    }
    handshakeBytes.clear();
    state = SOCKET_CONNECTED;
    connectedOnce = true;
    TraceConsole->Output("Socket Connected.\n");
    return 0;
}

void qzSocket::PollConnect() {
    if (connectPending) {
        pollfd p{fd, POLLOUT, 0};
        if (fd >= 0 && poll(&p, 1, 0) > 0) {
            int error = 0;
            socklen_t n = sizeof error;
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &n);
            if (error == 0) {
                connectStart = 0;
                connectPending = false;
                if (handshakeWanted) {
                    handshakeStep = 0;
                    handshakeRunning = true;
                } else {
                    state = SOCKET_CONNECTED;
                    Network_PostConnectResult(id, true);
                }
            } else {
                // A refused connect reports failure.
                connectStart = 0;
                connectPending = false;
                CloseHandle(&fd);
                Network_PostConnectResult(id, false);
            }
        } else if ((Network_Now() - connectStart) / 1000 > NetworkConnectTimeout) {
            connectStart = 0;
            connectPending = false;
            CloseHandle(&fd);
            Network_PostConnectResult(id, false);
        }
        return;
    }
    if (!handshakeRunning) return;
    switch (HandshakeStep()) {
        case 0:
            connectStart = 0;
            connectPending = false;
            CloseHandle(&fd);
            handshakeRunning = false;
            Network_PostConnectResult(id, false);
            break;
        case 2:
            handshakeRunning = false;
            state = SOCKET_CONNECTED;
            connectedOnce = true;
            Network_PostConnectResult(id, true);
            break;
        default:
            break;
    }
}

int32_t qzSocket::HandshakeStep() {
    const int64_t now = Network_Now();
    const bool expired = (now - stepStart) / 1000 > NetworkConnectTimeout;
    switch (handshakeStep) {
        case 0:
            stepStart = now;
            handshakeBytes.clear();
            TraceConsole->Output("handshake start %lld\n", static_cast<long long>(stepStart));
            handshakeStep = 1;
            return 1;
        case 1: {
            const size_t held = ReadRecord(net::kGreetingSize);
            TraceConsole->Output("handshake wait1 peek %d\n", static_cast<int>(held));
            if (held < net::kGreetingSize) {
                if (!expired && fd >= 0) {
                    TraceConsole->Output("handshake wait1 %d < %d\n", static_cast<int>(held), net::kGreetingSize);
                    return 1;
                }
                TraceConsole->Output("handshake wait1 time_expired %lld %lld\n", static_cast<long long>(stepStart),
                                     static_cast<long long>(now));
                Close();
                return 0;
            }
            TraceConsole->Output("handshake wait1 read %d\n", static_cast<int>(held));
            if (!net::IsGreeting(handshakeBytes.data(), held)) {
                Close();
                return 0;
            }
            uint8_t reply[net::kReplySize];
            net::MakeReply(reply);
            SendStream(reply, sizeof reply, false);
            handshakeBytes.clear();
            stepStart = now;
            handshakeStep = 3;
            return 1;
        }
        case 3: {
            const size_t held = ReadRecord(net::kConfirmSize);
            TraceConsole->Output("handshake wait2 peek %d\n", static_cast<int>(held));
            if (held < net::kConfirmSize) {
                if (!expired && fd >= 0) return 1;
                Close();
                return 0;
            }
            const bool confirmed = net::IsConfirm(handshakeBytes.data(), held);
            handshakeBytes.clear();
            if (!confirmed) {
                Close();
                return 0;
            }
            TraceConsole->Output("Socket Connected.\n");
            return 2;
        }
        default:
            return 1;
    }
}

bool qzSocket::FlushQueue() {
    while (fd >= 0 && sendQueueStart < sendQueue.size()) {
        const ssize_t n = send(fd, sendQueue.data() + sendQueueStart, sendQueue.size() - sendQueueStart, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
            Network_ReportLastError(errno);
            return false;
        }
        sendQueueStart += static_cast<size_t>(n);
    }
    if (sendQueueStart == sendQueue.size()) {
        sendQueue.clear();
        sendQueueStart = 0;
    } else if (sendQueueStart > 65536) {
        sendQueue.erase(sendQueue.begin(), sendQueue.begin() + static_cast<std::ptrdiff_t>(sendQueueStart));
        sendQueueStart = 0;
    }
    return sendQueue.size() - sendQueueStart <= kMaxSendQueue;
}

int32_t qzSocket::SendStream(const uint8_t* data, int32_t size, bool framed) {
    if (fd < 0) return -1;
    if (framed && NetworkTrace) Network_Trace("WRI : ", data, static_cast<size_t>(size));
    uint8_t header[net::kHeaderSize];
    net::MakeHeader(header, static_cast<uint32_t>(size));
    const size_t headerSize = framed ? net::kHeaderSize : 0;
    const size_t total = headerSize + static_cast<size_t>(size);
    size_t sent = 0;
    if (sendQueue.size() == sendQueueStart) {
        // Header and payload in one call.
        iovec parts[2] = {{header, headerSize}, {const_cast<uint8_t*>(data), static_cast<size_t>(size)}};
        msghdr m{};
        m.msg_iov = framed ? parts : parts + 1;
        m.msg_iovlen = framed ? 2 : 1;
        const ssize_t n = sendmsg(fd, &m, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
                Network_ReportLastError(errno);
                return -1;
            }
        } else {
            sent = static_cast<size_t>(n);
        }
    }
    if (sent < total) {
        // The rest keeps its place behind what is already queued, so packets stay whole.
        for (size_t i = sent; i < total; ++i)
            sendQueue.push_back(i < headerSize ? header[i] : data[i - headerSize]);
        if (!FlushQueue()) {
            TraceConsole->Output("send queue over %u bytes: closing socket %d\n", static_cast<unsigned>(kMaxSendQueue),
                                 id);
            Close();
            state = SOCKET_CLOSED;
            return -1;
        }
    }
    return static_cast<int32_t>(total);
}

int32_t qzSocket::SendTo(const char* address, int32_t toPort, const uint8_t* data, int32_t size, bool framed) {
    uint32_t resolved = 0;
    if (!Network_ResolveAddress(address, &resolved)) return -1;
    if (!CreateHandle()) return -2;
    std::vector<uint8_t> datagram(static_cast<size_t>(size) + (framed ? net::kHeaderSize : 0));
    size_t at = 0;
    if (framed) {
        net::MakeHeader(datagram.data(), static_cast<uint32_t>(size));
        at = net::kHeaderSize;
    }
    if (size > 0) memcpy(datagram.data() + at, data, static_cast<size_t>(size));
    const sockaddr_in a = Address(resolved, toPort);
    const ssize_t n =
        sendto(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (n < 0) return -2;
    if (static_cast<size_t>(n) < datagram.size()) return -3;
    return static_cast<int32_t>(n);
}

int32_t qzSocket::Broadcast(int32_t toPort, const uint8_t* data, int32_t size) {
    if (broadcastFd < 0) {
        broadcastFd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (broadcastFd < 0) return -1;
        const int on = 1;
        setsockopt(broadcastFd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
    }
    const sockaddr_in a = Address(htonl(INADDR_BROADCAST), toPort);
    const ssize_t n = sendto(broadcastFd, data, static_cast<size_t>(size), MSG_NOSIGNAL,
                             reinterpret_cast<const sockaddr*>(&a), sizeof a);
    if (n < 0) return -2;
    if (n < size) return -3;
    return 0;
}

int32_t qzSocket::ReadStream() {
    if (fd < 0) return -1;
    int32_t total = 0;
    // At most a few megabytes per poll, so one busy peer cannot hold the step.
    for (int round = 0; round < 64; ++round) {
        uint8_t chunk[65536];
        const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n == 0) return total > 0 ? total : 0;
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) break;
            Network_ReportLastError(errno);
            return total > 0 ? total : 0;
        }
        reader.Append(chunk, static_cast<size_t>(n));
        total += static_cast<int32_t>(n);
        if (static_cast<size_t>(n) < sizeof chunk) break;
    }
    return total > 0 ? total : -1;
}

void qzSocket::ReadTCP() {
    if (busy) return;
    busy = true;
    const int32_t got = ReadStream();
    std::vector<uint8_t> packet;
    for (;;) {
        const net::StreamReader::Cut cut = reader.Next(&packet);
        if (cut == net::StreamReader::Cut::None) break;
        if (cut == net::StreamReader::Cut::Malformed) {
            TraceConsole->Output("Socket %d: packet too large, closing\n", id);
            reader.Clear();
            Close();
            state = SOCKET_CLOSED;
            break;
        }
        Deliver(packet.data(), packet.size());
        if (fd < 0) break;  // the event closed it
    }
    if (got == 0 && fd >= 0) {
        // The peer closed: nothing more will arrive.
        Close();
        state = SOCKET_CLOSED;
    }
    busy = false;
}

void qzSocket::ReceiveUDP() {
    if (busy || fd < 0) return;
    busy = true;
    std::vector<uint8_t> datagram(65536);
    for (int count = 0; count < 4096 && fd >= 0; ++count) {
        const int32_t waiting = Waiting(fd);
        if (static_cast<size_t>(waiting) > datagram.size()) datagram.resize(static_cast<size_t>(waiting) + 32768);
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const ssize_t got = recvfrom(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &n);
        if (got < 0) break;
        inet_ntop(AF_INET, &from.sin_addr, ip, sizeof ip);
        port = ntohs(from.sin_port);
        if (reliable) {
            const net::Span payload = Rely_Receive(id, datagram.data(), static_cast<size_t>(got), ip, port);
            if (payload.data) Deliver(payload.data, payload.size);
        } else {
            const net::Span payload = net::DatagramPayload(datagram.data(), static_cast<size_t>(got));
            Deliver(payload.data, payload.size);
        }
    }
    busy = false;
}

void qzSocket::Deliver(const uint8_t* data, size_t size) {
    if (NetworkTrace) Network_Trace("RCV : ", data, size);
    Network_PostDataEvent(id, data, size);
}

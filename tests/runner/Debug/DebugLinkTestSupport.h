// A debugger client for the link's tests: a plain POSIX socket on 127.0.0.1 that logs in, sends
// requests and reads answers byte for byte, serving the link (Debug_Update) while it waits. Every
// wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "Files/Debug/Debug.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Networking/Networking_Protocol.h"

namespace debugtest {

using Bytes = std::vector<uint8_t>;

// Little-endian fields as the packets hold them.
class Writer {
public:
    Writer& U32(uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    Writer& S32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    Writer& U64(uint64_t v) { return U32(static_cast<uint32_t>(v)).U32(static_cast<uint32_t>(v >> 32)); }
    Writer& F64(double d) {
        uint64_t bits;
        memcpy(&bits, &d, sizeof bits);
        return U64(bits);
    }
    // The text form: u32 length with the NUL, the bytes, the NUL.
    Writer& Text(const std::string& t) {
        U32(static_cast<uint32_t>(t.size() + 1));
        bytes.insert(bytes.end(), t.begin(), t.end());
        bytes.push_back(0);
        return *this;
    }
    // A real value as the value writer puts it: kind 0, then the double.
    Writer& Real(double d) { return U32(0).F64(d); }
    Writer& Raw(const Bytes& b) {
        bytes.insert(bytes.end(), b.begin(), b.end());
        return *this;
    }
    Bytes bytes;
};

// A request: magic, 44, the whole length, the command, then the payload.
inline Bytes Request(int32_t command, const Bytes& payload = {}) {
    Writer w;
    w.U32(0xBE11C0DEu).U32(0x2C).U32(static_cast<uint32_t>(16 + payload.size())).S32(command).Raw(payload);
    return w.bytes;
}

// An answer: magic, the whole length, the command, then the data.
inline Bytes Answer(int32_t command, const Bytes& data) {
    Writer w;
    w.U32(0xBE11C0DEu).U32(static_cast<uint32_t>(12 + data.size())).S32(command).Raw(data);
    return w.bytes;
}

inline Bytes LoginWords(uint32_t first = net::kDebuggerLoginWord1, uint32_t second = net::kDebuggerLoginWord2,
                        uint32_t size = 16) {
    return Writer().U32(first).U32(second).U32(size).bytes;
}

class Client {
public:
    explicit Client(int32_t port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&to), sizeof to) == 0;
        fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return connected_; }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }
    void Send(const Bytes& b) {
        size_t at = 0;
        while (at < b.size()) {
            const ssize_t n = send(fd_, b.data() + at, b.size() - at, MSG_NOSIGNAL);
            if (n <= 0) return;
            at += static_cast<size_t>(n);
        }
    }
    // Exactly n bytes (fewer when the link closed or two seconds passed), serving the link
    // meanwhile unless `serve` is off (another thread serves it).
    Bytes Read(size_t n, bool serve = true) {
        Bytes out;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (out.size() < n && std::chrono::steady_clock::now() < until) {
            uint8_t chunk[65536];
            const ssize_t got = recv(fd_, chunk, std::min(sizeof chunk, n - out.size()), 0);
            if (got == 0) break;
            if (got > 0) {
                out.insert(out.end(), chunk, chunk + got);
                continue;
            }
            if (serve)
                Debug_Update();
            else
                usleep(1000);
        }
        return out;
    }
    // One whole answer: its header, then the rest its length gives.
    Bytes ReadAnswer(bool serve = true) {
        Bytes head = Read(12, serve);
        if (head.size() < 12) return head;
        const uint32_t length = net::GetU32(head.data() + 4);
        Bytes rest = Read(length > 12 ? length - 12 : 0, serve);
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    }
    // True once the link closed the connection (what was still sent is skipped).
    bool WaitClosed() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (std::chrono::steady_clock::now() < until) {
            uint8_t chunk[4096];
            const ssize_t got = recv(fd_, chunk, sizeof chunk, 0);
            if (got == 0) return true;
            if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return true;
            if (got < 0) Debug_Update();
        }
        return false;
    }
    // Reads the greeting, answers with the login and reads the link's confirmation.
    bool LogIn() {
        greeting = Read(net::kDebuggerGreetingSize);
        Send(LoginWords());
        confirmation = Read(net::kDebuggerAcceptSize);
        return confirmation.size() == net::kDebuggerAcceptSize;
    }

    Bytes greeting, confirmation;

private:
    int fd_ = -1;
    bool connected_ = false;
};

}  // namespace debugtest

// Networking tests: a loaded world with one instance of an object whose Networking event (Other
// 68) records what async_load holds, the network_* rows called by name, servers on 127.0.0.1 at
// ephemeral ports, and plain POSIX peers that send and read exact bytes. Every wait is bounded.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Network.h"
#include "Files/Function/Function_Table.h"
#include "Files/Networking/Networking.h"
#include "Files/Networking/Networking_Protocol.h"
#include "Files/Object/Object_Class.h"
#include "Files/Run/Run_Phases.h"
#include "runner/World/WorldTestSupport.h"
#include "support/OwnedValue.h"

namespace nettest {

using Val = testsupport::Val;
using Bytes = std::vector<uint8_t>;

// One delivered networking event: the map's entries, the map's index, and for data events the
// bytes of the event's buffer from position 0.
struct Event {
    int32_t map = -1;
    std::map<std::string, Val> keys;
    Bytes bytes;
    int32_t bufferPosition = -1;
    double Num(const char* key) const {
        auto at = keys.find(key);
        return at == keys.end() ? -999 : at->second.real();
    }
    std::string Text(const char* key) const {
        auto at = keys.find(key);
        return at == keys.end() ? "<none>" : at->second.text();
    }
    int Type() const { return static_cast<int>(Num("type")); }
};

inline std::vector<Event>& Events() {
    static std::vector<Event> events;
    return events;
}
// Runs after an event is recorded (inside the event).
inline std::function<void(const Event&)>& OnEvent() {
    static std::function<void(const Event&)> hook;
    return hook;
}
inline std::vector<std::string>& Reports() {
    static std::vector<std::string> reports;
    return reports;
}

inline Bytes Message11() {
    return {0x02, 0, 0, 0, 0x0B, 0, 0, 0, 0x01, 0, 0, 0};
}
inline Bytes Framed(const Bytes& payload) {
    Bytes out(net::kHeaderSize);
    net::MakeHeader(out.data(), static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}
inline Bytes Text(const char* s) {
    return Bytes(s, s + strlen(s));
}

// A plain TCP or UDP socket of the test's own on 127.0.0.1: blocking sends, reads with a time-out.
class Peer {
public:
    explicit Peer(bool udp = false) {
        fd = socket(AF_INET, (udp ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC, 0);
        if (!udp) {
            const int on = 1;
            setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        }
    }
    ~Peer() { Close(); }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;
    static sockaddr_in Loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return a;
    }
    bool Connect(int port) {
        const sockaddr_in a = Loopback(port);
        return connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    // A listener on an ephemeral port; its number.
    int Listen() {
        sockaddr_in a = Loopback(0);
        bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        listen(fd, 4);
        return Port();
    }
    int Bind() {
        sockaddr_in a = Loopback(0);
        bind(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a);
        return Port();
    }
    int Port() const {
        sockaddr_in a{};
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        return ntohs(a.sin_port);
    }
    // Waits (while polling the runtime's sockets) for a connection on the listener.
    bool Accept(int ms = 3000) {
        for (int waited = 0; waited < ms; ++waited) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                const int c = accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
                close(fd);
                fd = c;
                return fd >= 0;
            }
            Networking_Poll();
        }
        return false;
    }
    void Send(const Bytes& b) const { ASSERT_EQ(send(fd, b.data(), b.size(), MSG_NOSIGNAL), static_cast<ssize_t>(b.size())); }
    void SendTo(const Bytes& b, int port) const {
        const sockaddr_in a = Loopback(port);
        sendto(fd, b.data(), b.size(), 0, reinterpret_cast<const sockaddr*>(&a), sizeof a);
    }
    // Reads exactly n bytes, polling the runtime meanwhile; fewer when the stream ends or the time
    // runs out.
    Bytes Read(size_t n, int ms = 3000) const {
        Bytes out;
        for (int waited = 0; out.size() < n && waited < ms; ++waited) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                uint8_t chunk[65536];
                const ssize_t got = recv(fd, chunk, std::min(sizeof chunk, n - out.size()), 0);
                if (got <= 0) break;
                out.insert(out.end(), chunk, chunk + got);
            } else {
                Networking_Poll();
            }
        }
        return out;
    }
    // One datagram (empty when none arrives in time).
    Bytes ReadDatagram(int ms = 3000) const {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return {};
        uint8_t chunk[65536];
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        return got > 0 ? Bytes(chunk, chunk + got) : Bytes{};
    }
    // True when the peer closed the connection (read returns 0 or fails) within the time.
    bool SeesClose(int ms = 3000) const {
        for (int waited = 0; waited < ms; ++waited) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 1) > 0) {
                uint8_t c;
                const ssize_t got = recv(fd, &c, 1, 0);
                if (got <= 0) return true;
            } else {
                Networking_Poll();
            }
        }
        return false;
    }
    void Close() {
        if (fd >= 0) close(fd);
        fd = -1;
    }
    int fd = -1;
};

class NetTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Events().clear();
        Reports().clear();
        OnEvent() = nullptr;
        // Handlers 1 and 2 (begin step, step) do nothing unless a test sets them.
        game.objects = {world::MakeObject("net", -1, {{EVENT_OTHER, 68, {0}}, {EVENT_STEP, 1, {1}}, {EVENT_STEP, 0, {2}}})};
        game.rooms = {world::MakeRoom("rm", {{0, 0, 0, 100001}})};
        world::Handlers()[0] = [](CInstance*, CInstance*) { Record(); };
        StartGame();
        NetworkFunctions_Register();
        Builtin_SetErrorReporter([](const char* text) { Reports().push_back(text); });
        Network_SetListenAddress("127.0.0.1");
    }
    void TearDown() override {
        OnEvent() = nullptr;
        results.clear();
        WorldTest::TearDown();
        Events().clear();
    }

    static void Record() {
        Event e;
        e.map = AsyncLoadMap;
        if (CDS_Map* map = DsMap_Get(AsyncLoadMap))
            map->ForEach([&](const CDS_MapEntry* entry) {
                e.keys[ScriptValue_GetText(&entry->key)] = Val::Of(&entry->value);
            });
        if (e.Type() == 3) {
            if (IBuffer* b = Buffer_Get(static_cast<int32_t>(e.Num("buffer")))) {
                e.bytes.assign(b->Data(), b->Data() + b->size);
                e.bufferPosition = b->position;
            }
        }
        Events().push_back(e);
        if (OnEvent()) OnEvent()(Events().back());
    }

    const Val& Call(const char* name, std::vector<Val> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        // Event code may call built-ins while this call runs: keep this call's own result.
        Val& result = results.emplace_back();
        std::vector<ScriptValue> raw;
        for (Val& a : args)
            raw.push_back(a.v);
        Function_CallByIndexArray(nullptr, nullptr, &result.v, static_cast<int>(raw.size()), id, raw.data());
        return result;
    }
    int Num(const char* name, std::vector<Val> args = {}) { return static_cast<int>(Call(name, std::move(args)).real()); }

    static int32_t MakeBuffer(const Bytes& bytes) {
        const int32_t index = Buffer_Create(static_cast<int32_t>(bytes.size()), buffer_fixed, 1);
        if (!bytes.empty()) memcpy(Buffer_Get(index)->Data(), bytes.data(), bytes.size());
        return index;
    }
    int SendPacket(int socket, const Bytes& payload) {
        return Num("network_send_packet", {socket, MakeBuffer(payload), static_cast<int>(payload.size())});
    }

    // A TCP server on an ephemeral port: its id (port in *port).
    int Server(int maxClients = 8, bool raw = false, int* port = nullptr) {
        const int id = Num(raw ? "network_create_server_raw" : "network_create_server", {0, 0, maxClients});
        EXPECT_GE(id, 0);
        if (port) *port = Network_ServerPort(id);
        return id;
    }
    // A peer that completes the handshake with the server on the port (polling meanwhile).
    void Handshake(Peer& peer, int port) {
        ASSERT_TRUE(peer.Connect(port));
        const Bytes greeting = peer.Read(net::kGreetingSize);
        ASSERT_TRUE(net::IsGreeting(greeting.data(), greeting.size()));
        Bytes reply(net::kReplySize);
        net::MakeReply(reply.data());
        peer.Send(reply);
        const Bytes confirm = peer.Read(net::kConfirmSize);
        ASSERT_TRUE(net::IsConfirm(confirm.data(), confirm.size()));
    }

    // Polls until the predicate holds (true) or about 3 seconds pass (false).
    static bool PollUntil(const std::function<bool()>& done, int ms = 3000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Networking_Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return false;
    }
    static std::vector<Event> OfType(int type) {
        std::vector<Event> out;
        for (const Event& e : Events())
            if (e.Type() == type) out.push_back(e);
        return out;
    }
    static size_t CountType(int type) { return OfType(type).size(); }
    // Polls a few more times for anything late, then answers the events of the type.
    static std::vector<Event> Settle(int type, int ms = 50) {
        PollUntil([] { return false; }, ms);
        return OfType(type);
    }

    std::deque<Val> results;
};

}  // namespace nettest

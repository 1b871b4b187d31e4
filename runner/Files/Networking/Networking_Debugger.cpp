// The remote debugger's server: its listener, the one debugger's login, and the cut of its stream
// into debugger packets that the link answers.
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Debug/DebugLink.h"
#include "Files/Networking/Networking_Socket.h"

namespace {

struct DebugServer {
    qzSocket* listener = nullptr;
    qzSocket* client = nullptr;
    bool loggedIn = false;
    bool busy = false;
};
DebugServer g_server;

void CloseClient() {
    if (!g_server.client) return;
    g_server.client->Close();
    delete g_server.client;
    g_server.client = nullptr;
    g_server.loggedIn = false;
}

// The debugger went away or broke the protocol: the link forgets it.
void DropClient(const char* why) {
    TraceConsole->Output("Debugger client dropped: %s\n", why);
    const bool wasLoggedIn = g_server.loggedIn;
    CloseClient();
    if (wasLoggedIn) {
        Debug_ClearBreakpoints();
        Debug_SetPaused(false);
        Debug_SetConnected(false);
    }
}

void Accept() {
    pollfd p{g_server.listener->fd, POLLIN, 0};
    if (poll(&p, 1, 0) <= 0) return;
    for (int round = 0; round < 8; ++round) {
        const int handle = accept4(g_server.listener->fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (handle < 0) return;
        if (g_server.client) {
            // One debugger at a time.
            TraceConsole->Output("Debugger refused: one is already connected\n");
            close(handle);
            continue;
        }
        auto* client = new qzSocket(NETWORK_TCP);
        client->fd = handle;
        client->readable = true;
        client->state = SOCKET_ACCEPTED;
        client->reader = net::StreamReader(true, net::kDebuggerMaxPacket);
        g_server.client = client;
        g_server.loggedIn = false;
        if (client->SendStream(reinterpret_cast<const uint8_t*>(net::kDebuggerGreetingText), net::kDebuggerGreetingSize,
                               false) != static_cast<int32_t>(net::kDebuggerGreetingSize))
            DropClient("greeting not sent");
    }
}

bool IsLogin(const uint8_t* data) {
    return net::GetU32(data) == net::kDebuggerLoginWord1 && net::GetU32(data + 4) == net::kDebuggerLoginWord2 &&
           net::GetU32(data + 8) == 16;
}

// The login's first `size` bytes (< 12) could still be a good one.
bool IsLoginPrefix(const uint8_t* data, size_t size) {
    uint8_t login[net::kDebuggerLoginSize];
    net::PutU32(login, net::kDebuggerLoginWord1);
    net::PutU32(login + 4, net::kDebuggerLoginWord2);
    net::PutU32(login + 8, 16);
    return memcmp(data, login, size) == 0;
}

// False when the login failed (the client is gone) or is still incomplete.
bool LogIn() {
    qzSocket* c = g_server.client;
    const size_t held = c->reader.Held();
    if (held < net::kDebuggerLoginSize) {
        if (held > 0 && !IsLoginPrefix(c->reader.Data(), held)) {
            TraceConsole->Output("ERROR: login failed\n");
            CloseClient();
        }
        return false;
    }
    if (!IsLogin(c->reader.Data())) {
        TraceConsole->Output("ERROR: login failed\n");
        CloseClient();
        return false;
    }
    c->reader.Consume(net::kDebuggerLoginSize);
    uint8_t accept[net::kDebuggerAcceptSize];
    net::PutU32(accept, net::kDebuggerAcceptWord1);
    net::PutU32(accept + 4, net::kDebuggerAcceptWord2);
    net::PutU32(accept + 8, net::kDebuggerAcceptSize);
    c->SendStream(accept, sizeof accept, false);
    c->state = SOCKET_CONNECTED;
    g_server.loggedIn = true;
    Debug_DestroySocket();
    Debug_SetConnected(true);
    return true;
}

void ReadClient() {
    qzSocket* c = g_server.client;
    // A send that failed closed the socket.
    if (c->fd < 0 || !c->FlushQueue()) return DropClient("send failed");
    const int32_t got = c->ReadStream();
    if (!g_server.loggedIn && !LogIn()) {
        if (got == 0 && g_server.client) CloseClient();
        return;
    }
    std::vector<uint8_t> packet;
    while (g_server.client == c) {
        const net::StreamReader::Cut cut = c->reader.Next(&packet);
        if (cut == net::StreamReader::Cut::None) break;
        if (cut != net::StreamReader::Cut::Debugger) return DropClient("not a debugger packet");
        if (!Debug_ProcessPacket(packet.data(), packet.size())) return DropClient("malformed packet");
    }
    if (g_server.client == c && (got == 0 || c->fd < 0)) DropClient(got == 0 ? "connection closed" : "send failed");
}

}  // namespace

bool Network_DebugServerStart(const char* address, int32_t port) {
    Network_DebugServerStop();
    uint32_t where = 0;
    if (!Network_ResolveAddress(address, &where)) return false;
    auto* listener = new qzSocket(NETWORK_TCP);
    if (listener->Open() != 0 || listener->Bind(where, port) != 0 || listen(listener->fd, 1) != 0) {
        listener->Close();
        delete listener;
        return false;
    }
    listener->port = port != 0 ? port : listener->LocalPort();
    g_server.listener = listener;
    return true;
}

int32_t Network_DebugServerPort() {
    return g_server.listener ? g_server.listener->port : -1;
}

void Network_DebugServerTick() {
    if (!g_server.listener || g_server.busy) return;
    g_server.busy = true;
    Accept();
    if (g_server.client) ReadClient();
    g_server.busy = false;
}

int32_t Network_DebugServerSend(const uint8_t* data, int32_t size) {
    if (!g_server.client || !g_server.loggedIn) return -1;
    return g_server.client->SendStream(data, size, false);
}

void Network_DebugServerStop() {
    CloseClient();
    if (g_server.listener) {
        g_server.listener->Close();
        delete g_server.listener;
    }
    g_server = DebugServer{};
}

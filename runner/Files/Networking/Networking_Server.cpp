// A server: its listener, accepting (and refusing) clients, the server side of the handshake,
// reading its clients and raising their connect, disconnect and data events.
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Files/Code/Code_Console.h"
#include "Files/Networking/Networking_Socket.h"

qzServer::~qzServer() {
    Destroy();
}

int32_t qzServer::Start(int32_t serverType, int32_t port, int32_t max) {
    maxClients = max;
    type = serverType;
    if (type != NETWORK_TCP && type != NETWORK_UDP) return -1;
    auto* socket = new qzSocket(type);
    if (socket->Open() != 0 || socket->fd < 0) {
        TraceConsole->Output("Error: Can't open main server socket\n");
        delete socket;
        return -1;
    }
    if (int32_t result = socket->Bind(Network_ListenAddress(), port)) {
        TraceConsole->Output("cannot bind port ");
        delete socket;
        return result;
    }
    if (type == NETWORK_TCP && listen(socket->fd, 5) != 0) {
        TraceConsole->Output("Error: Can't listen to socket\n");
        TraceConsole->Output("cannot listen on selected port");
        delete socket;
        return -1;
    }
    listener = socket;
    // Port 0 asks for an ephemeral port: the events report the one it got.
    listener->port = port != 0 ? port : listener->LocalPort();
    listener->readable = true;
    return 0;
}

bool qzServer::HasClient(const qzSocket* client) const {
    return std::find(clients.begin(), clients.end(), client) != clients.end();
}

bool qzServer::RemoveClient(qzSocket* client) {
    auto at = std::find(clients.begin(), clients.end(), client);
    if (at == clients.end()) return false;
    clients.erase(at);
    --clientCount;
    if (client->server == this) client->server = nullptr;
    return true;
}

void qzServer::Destroy() {
    for (qzSocket* client : clients)
        if (client->server == this) client->server = nullptr;
    clients.clear();
    clientCount = 0;
    if (listener) {
        Network_Bury(listener);
        listener->Close();
        listener = nullptr;
    }
    destroyed = true;
}

void qzServer::Tick() {
    if (!listener || destroyed) return;
    if (type == NETWORK_UDP) {
        TickUDP();
    } else {
        TickTCP();
    }
}

void qzServer::TickTCP() {
    // The clients as they are now: event code may add, destroy or drop any of them meanwhile.
    const std::vector<qzSocket*> work = clients;
    if (listener && !listener->busy) {
        pollfd p{listener->fd, POLLIN, 0};
        if (poll(&p, 1, 0) > 0) Accept();
    }
    for (qzSocket* client : work) {
        if (destroyed) return;
        if (HasClient(client) && !client->busy) ReadClient(client);
    }
}

void qzServer::Accept() {
    listener->busy = true;
    for (int round = 0; round < 64 && !destroyed; ++round) {
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const int handle = accept4(listener->fd, reinterpret_cast<sockaddr*>(&from), &n, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (handle < 0) {
            if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Network_ReportLastError(errno);
            break;
        }
        auto* client = new qzSocket(type);
        client->fd = handle;
        client->readable = true;
        inet_ntop(AF_INET, &from.sin_addr, client->ip, sizeof client->ip);
        const int32_t slot = clientCount >= maxClients ? -1 : Network_AllocSocketSlot();
        if (slot < 0) {
            TraceConsole->Output("Client Refused: %s\n", client->ip);
            if (send(handle, net::kRefusal, net::kRefusalSize, MSG_NOSIGNAL) != static_cast<ssize_t>(net::kRefusalSize))
                TraceConsole->Output("send error");
            delete client;
            continue;
        }
        NetworkSlot* s = Network_Slot(slot);
        s->serverClient = true;
        s->socket = client;
        ++clientCount;
        clients.push_back(client);
        client->server = this;
        TraceConsole->Output("Client(%d) Connected: %s\n", slot, client->ip);
        client->port = listener->port;
        client->id = slot;
        if (!raw) {
            client->state = SOCKET_ACCEPTED;
            uint8_t greeting[net::kGreetingSize];
            net::MakeGreeting(greeting);
            if (client->SendStream(greeting, sizeof greeting, false) != static_cast<int32_t>(net::kGreetingSize)) {
                TraceConsole->Output("send error");
                DropClient(client);
            }
        } else {
            client->state = SOCKET_CONNECTED;
            client->connectedOnce = true;
            Network_PostConnectEvent(id, slot, client->port, client->ip, true);
        }
    }
    if (listener) listener->busy = false;
}

void qzServer::DropClient(qzSocket* client) {
    TraceConsole->Output("Client(%d) Disconnected: %s\n", client->id, client->ip);
    const bool hadConnected = client->connectedOnce;
    const int32_t port = client->port;
    char ip[16];
    std::copy(client->ip, client->ip + sizeof ip, ip);
    RemoveClient(client);
    client->Close();
    client->state = SOCKET_CLOSED;
    const int32_t slot = Network_RemoveClient(client);
    if (hadConnected) Network_PostConnectEvent(id, slot, port, ip, false);
}

void qzServer::ReadClient(qzSocket* client) {
    if (!client->FlushQueue()) {
        DropClient(client);
        return;
    }
    client->busy = true;
    const int32_t got = client->ReadStream();
    std::vector<uint8_t> packet;
    bool failed = false;
    while (HasClient(client) && client->fd >= 0 && !destroyed) {
        if (client->state == SOCKET_ACCEPTED) {
            // The reply is exactly 16 bytes; what follows it stays in the stream.
            const size_t held = client->reader.Held();
            if (held >= net::kReplySize && net::IsReply(client->reader.Data(), net::kReplySize)) {
                client->reader.Consume(net::kReplySize);
                uint8_t confirm[net::kConfirmSize];
                net::MakeConfirm(confirm);
                client->SendStream(confirm, sizeof confirm, false);
                client->state = SOCKET_CONNECTED;
                client->connectedOnce = true;
                Network_PostConnectEvent(id, client->id, client->port, client->ip, true);
                continue;
            }
            if (held > 0 && (held >= net::kReplySize || !net::IsReplyPrefix(client->reader.Data(), held))) {
                TraceConsole->Output("ERROR: login failed\n");
                RemoveClient(client);
                client->Close();
                Network_RemoveClient(client);
                client->busy = false;
                return;
            }
            break;
        }
        const net::StreamReader::Cut cut = client->reader.Next(&packet);
        if (cut == net::StreamReader::Cut::None) break;
        if (cut == net::StreamReader::Cut::Malformed) {
            TraceConsole->Output("Client(%d): packet too large, closing\n", client->id);
            failed = true;
            break;
        }
        if (client->state == SOCKET_CONNECTED) client->Deliver(packet.data(), packet.size());
    }
    client->busy = false;
    if ((failed || got == 0) && HasClient(client)) DropClient(client);
}

void qzServer::TickUDP() {
    qzSocket* socket = listener;
    if (socket->busy) return;
    socket->busy = true;
    std::vector<uint8_t> datagram(65536);
    for (int count = 0; count < 4096 && !destroyed && socket->fd >= 0; ++count) {
        int waiting = 0;
        if (ioctl(socket->fd, FIONREAD, &waiting) == 0 && static_cast<size_t>(waiting) > datagram.size())
            datagram.resize(static_cast<size_t>(waiting) + 32768);
        sockaddr_in from{};
        socklen_t n = sizeof from;
        const ssize_t got =
            recvfrom(socket->fd, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &n);
        if (got < 0) break;
        inet_ntop(AF_INET, &from.sin_addr, socket->ip, sizeof socket->ip);
        socket->port = ntohs(from.sin_port);
        HandlePacket(socket, datagram.data(), static_cast<size_t>(got));
    }
    socket->busy = false;
}

void qzServer::HandlePacket(qzSocket* client, const uint8_t* data, size_t size) {
    const net::Span payload = net::DatagramPayload(data, size);
    client->Deliver(payload.data, payload.size);
}

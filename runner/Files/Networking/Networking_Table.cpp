// The socket table: slots, creating and destroying sockets and servers, the networking events and
// the per-step poll.
#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DataStructures.h"
#include "Files/Networking/Networking_Socket.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Option/Option_Run.h"
#include "Files/Run/Run_Phases.h"
#include "Files/Run/Run_Timing.h"

bool NetworkTrace = false;
int32_t NetworkConnectTimeout = 50000;
bool NetworkNonBlockingConnect = false;

namespace {

constexpr int32_t kNetworkingEvent = 68;
constexpr int32_t kDefaultConnectTimeout = 50000;

struct State {
    NetworkSlot slots[NETWORK_SLOTS];
    int32_t eventMap = -1;
    bool started = false;
    int32_t pollDepth = 0;
    // Destroyed objects wait here until no poll is running, so that code that destroyed a socket
    // from inside its own event returns into live memory.
    std::vector<qzSocket*> deadSockets;
    std::vector<qzServer*> deadServers;
    NetworkClockFn clock = nullptr;
    uint32_t listenAddress = htonl(INADDR_ANY);
};
State g;

void FreeGraveyard() {
    // A server's destruction buries its listener: free servers first.
    while (!g.deadServers.empty()) {
        qzServer* server = g.deadServers.back();
        g.deadServers.pop_back();
        delete server;
    }
    for (qzSocket* socket : g.deadSockets)
        delete socket;
    g.deadSockets.clear();
}

// The socket a slot sends and is configured through: its own, or its server's listener.
qzSocket* SocketOf(int32_t id) {
    NetworkSlot* slot = Network_Slot(id);
    if (!slot || !slot->inUse) return nullptr;
    if (slot->socket) return slot->socket;
    return slot->server ? slot->server->listener : nullptr;
}

// The keys of each event type, in the order they are added.
const char* const kConnectKeys[] = {"type", "id", "socket", "port", "ip"};
const char* const kDataKeys[] = {"type", "id", "buffer", "size", "ip", "port"};
const char* const kResultKeys[] = {"type", "socket", "id", "succeeded", "ip", "port"};

struct EventValue {
    double number;
    const char* text;  // non-null: a text
};

// Fills the one event map (remade when a script destroyed it) and runs every Other 68 event.
void Post(int32_t type, const EventValue* values) {
    if (!DsMap_Get(g.eventMap)) g.eventMap = DsMap_Create();
    CDS_Map* map = DsMap_Get(g.eventMap);
    map->Clear();
    int32_t count = 0;
    const char* const* keys = Network_EventKeys(type, &count);
    for (int32_t i = 0; i < count; ++i)
        map->AddRealOrString(keys[i], values[i].number, values[i].text);

    // A blocking connect delivers a server's events from inside another event: async_load is
    // that event's again afterwards.
    const int32_t saved = AsyncLoadMap;
    AsyncLoadMap = g.eventMap;
    int32_t listed = 0;
    const int32_t* objects = Event_ListedObjects(EVENT_OTHER, kNetworkingEvent, &listed);
    const std::vector<int32_t> order(objects, objects + std::max(listed, 0));
    for (int32_t object : order) {
        InstanceList* list = Object_Instances(object);
        if (!list) continue;
        for (InstanceListNode* node = list->head; node;) {
            InstanceListNode* next = node->next;
            CInstance* instance = node->instance;
            if (!instance->marked && !instance->deactivated) {
                if (type == 3) {
                    PerformEvent(instance, instance, instance->object_index, EVENT_OTHER, kNetworkingEvent);
                } else {
                    PerformInstanceEvent(instance, instance, EVENT_OTHER, kNetworkingEvent);
                }
            }
            node = next;
        }
    }
    AsyncLoadMap = saved;
}

}  // namespace

const char* const* Network_EventKeys(int32_t type, int32_t* count) {
    switch (type) {
        case 1:
        case 2:
            *count = static_cast<int32_t>(std::size(kConnectKeys));
            return kConnectKeys;
        case 3:
            *count = static_cast<int32_t>(std::size(kDataKeys));
            return kDataKeys;
        case 4:
            *count = static_cast<int32_t>(std::size(kResultKeys));
            return kResultKeys;
        default:
            *count = 0;
            return nullptr;
    }
}

NetworkSlot* Network_Slot(int32_t id) {
    return (id >= 0 && id < NETWORK_SLOTS) ? &g.slots[id] : nullptr;
}

int32_t Network_AllocSocketSlot() {
    for (int32_t i = 0; i < NETWORK_SLOTS; ++i) {
        NetworkSlot& slot = g.slots[i];
        if (slot.inUse) continue;
        slot = NetworkSlot{};
        slot.inUse = true;
        return i;
    }
    return -1;
}

void Network_Bury(qzSocket* socket) {
    if (socket && std::find(g.deadSockets.begin(), g.deadSockets.end(), socket) == g.deadSockets.end())
        g.deadSockets.push_back(socket);
}

void Network_Bury(qzServer* server) {
    if (server && std::find(g.deadServers.begin(), g.deadServers.end(), server) == g.deadServers.end())
        g.deadServers.push_back(server);
}

int32_t Network_RemoveClient(qzSocket* socket) {
    for (int32_t i = 0; i < NETWORK_SLOTS; ++i) {
        NetworkSlot& slot = g.slots[i];
        if (!slot.inUse || slot.socket != socket) continue;
        slot.socket->Close();
        Rely_DropSocket(i);
        Network_Bury(slot.socket);
        if (slot.server) {
            slot.server->Destroy();
            Network_Bury(slot.server);
        }
        slot = NetworkSlot{};
        return i;
    }
    return -1;
}

void Network_StartSockets() {
    if (g.started) return;
    g.started = true;
    if (RunConfig.networkDebug) NetworkTrace = true;
    // A peer that closes mid-send must not end the process.
    signal(SIGPIPE, SIG_IGN);
}

int64_t Network_Now() {
    return g.clock ? g.clock() : Timing_Now();
}

void Network_SetClock(NetworkClockFn clock) {
    g.clock = clock;
}

uint32_t Network_ListenAddress() {
    return g.listenAddress;
}

void Network_SetListenAddress(const char* address) {
    in_addr a{};
    g.listenAddress = (address && inet_pton(AF_INET, address, &a) == 1) ? a.s_addr : htonl(INADDR_ANY);
}

bool Network_ResolveAddress(const char* address, uint32_t* out) {
    if (!address) return false;
    if (strcmp(address, "localhost") == 0) address = "127.0.0.1";
    in_addr a{};
    if (inet_pton(AF_INET, address, &a) == 1) {
        *out = a.s_addr;
        return true;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(address, nullptr, &hints, &found) != 0 || !found) {
        if (found) freeaddrinfo(found);
        return false;
    }
    *out = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

bool Network_Resolve(const char* address, char out[16]) {
    Network_StartSockets();
    uint32_t a = 0;
    if (!Network_ResolveAddress(address, &a)) return false;
    inet_ntop(AF_INET, &a, out, 16);
    return true;
}

void Network_ReportLastError(int error) {
    const char* text = nullptr;
    switch (error) {
        case EINTR: text = "Error (WSAEINTR): interrupted system call\n"; break;
        case EBADF: text = "Error (WSAEBADF): bad file number\n"; break;
        case EACCES: text = "Error (WSAEACCES): permission denied\n"; break;
        case EFAULT: text = "Error (WSAEFAULT): bad address\n"; break;
        case EINVAL: text = "Error (WSAEINVAL): invalid argument\n"; break;
        case EMFILE: text = "Error (WSAEMFILE): too many open files\n"; break;
        case EWOULDBLOCK: text = "Error (WSAEWOULDBLOCK): operation would block\n"; break;
        case EINPROGRESS: text = "Error (WSAEINPROGRESS): operation now in progress\n"; break;
        case EALREADY: text = "Error (WSAEALREADY): operation already in progress\n"; break;
        case ENOTSOCK: text = "Error (WSAENOTSOCK): socket operation on non-socket\n"; break;
        case EDESTADDRREQ: text = "Error (WSAEDESTADDRREQ): destination address required\n"; break;
        case EPROTOTYPE: text = "Error (WSAEPROTOTYPE): protocol wrong type for socket\n"; break;
        case EPROTONOSUPPORT: text = "Error (WSAEPROTONOSUPPORT): protocol not suppported\n"; break;
        case EOPNOTSUPP: text = "Error (WSAEOPNOTSUPP): operation not supported on socket\n"; break;
        case ETIMEDOUT: text = "Error (WSAETIMEDOUT): Connection timed out.\n"; break;
        case ECONNREFUSED: text = "Error (WSAECONNREFUSED): Connection refused.\n"; break;
        default: break;
    }
    if (text) TraceConsole->Output("%s", text);
}

void Network_Trace(const char* label, const uint8_t* data, size_t size) {
    TraceConsole->Output("%s", label);
    net::HexDump([](const char* line, void*) { TraceConsole->Output("%s", line); }, nullptr, data, size);
}

// ---- Events ----

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, const char* ip, bool connected) {
    const EventValue values[] = {{connected ? 1.0 : 2.0, nullptr},
                                 {static_cast<double>(serverId), nullptr},
                                 {static_cast<double>(clientId), nullptr},
                                 {static_cast<double>(port), nullptr},
                                 {0, ip}};
    Post(connected ? 1 : 2, values);
}

void Network_PostConnectResult(int32_t socketId, bool succeeded) {
    qzSocket* socket = SocketOf(socketId);
    const EventValue values[] = {{4, nullptr},
                                 {static_cast<double>(socketId), nullptr},
                                 {static_cast<double>(socketId), nullptr},
                                 {succeeded ? 1.0 : 0.0, nullptr},
                                 {0, socket ? socket->ip : ""},
                                 {static_cast<double>(socket ? socket->port : 0), nullptr}};
    Post(4, values);
}

void Network_PostDataEvent(int32_t socketId, const uint8_t* data, size_t size) {
    qzSocket* socket = SocketOf(socketId);
    // Copies of what the event shows: its code may destroy the socket.
    char ip[16] = {};
    if (socket) memcpy(ip, socket->ip, sizeof ip);
    const int32_t port = socket ? socket->port : 0;
    IBuffer* buffer = nullptr;
    const int32_t index = Network_MakeEventBuffer(data, size, &buffer);
    const EventValue values[] = {{3, nullptr},
                                 {static_cast<double>(socketId), nullptr},
                                 {static_cast<double>(index), nullptr},
                                 {static_cast<double>(size), nullptr},
                                 {0, ip},
                                 {static_cast<double>(port), nullptr}};
    Post(3, values);
    Network_DropEventBuffer(index, buffer);
}

int32_t Network_EventMap() {
    return g.eventMap;
}

// ---- Creating and destroying ----

NetworkCreate Network_CreateSocket(int32_t type, int32_t bindPort, int32_t* id) {
    Network_StartSockets();
    const int32_t index = Network_AllocSocketSlot();
    if (index < 0) return NetworkCreate::NoSlot;
    auto* socket = new qzSocket(type);
    socket->id = index;
    socket->readable = true;
    g.slots[index].socket = socket;
    if (bindPort >= 0) {
        if (!socket->CreateHandle() || socket->Bind(g.listenAddress, bindPort) != 0) {
            Network_DestroySocket(index);
            return NetworkCreate::Failed;
        }
    } else if (type == NETWORK_UDP) {
        socket->CreateHandle();
    }
    *id = index;
    return NetworkCreate::Ok;
}

NetworkCreate Network_CreateServer(int32_t type, int32_t port, int32_t maxClients, bool raw, int32_t* id) {
    Network_StartSockets();
    const int32_t index = Network_AllocSocketSlot();
    if (index < 0) return NetworkCreate::NoSlot;
    auto* server = new qzServer(raw);
    g.slots[index].server = server;
    if (server->Start(type, port, maxClients) != 0) {
        delete server;
        g.slots[index] = NetworkSlot{};
        return NetworkCreate::Failed;
    }
    server->id = index;
    server->listener->id = index;
    *id = index;
    return NetworkCreate::Ok;
}

bool Network_InUse(int32_t id) {
    NetworkSlot* slot = Network_Slot(id);
    return slot && slot->inUse;
}

bool Network_IsSocket(int32_t id) {
    NetworkSlot* slot = Network_Slot(id);
    return slot && slot->inUse && slot->socket;
}

void Network_DestroySocket(int32_t id) {
    NetworkSlot* slot = Network_Slot(id);
    if (!slot || !slot->inUse) return;
    slot->inUse = false;
    slot->serverClient = false;
    if (qzServer* server = slot->server) {
        // Its accepted clients stay in their slots as plain sockets.
        for (NetworkSlot& other : g.slots)
            if (other.serverClient && other.socket && server->RemoveClient(other.socket)) other.serverClient = false;
        server->Destroy();
        Network_Bury(server);
    }
    if (qzSocket* socket = slot->socket) {
        for (NetworkSlot& other : g.slots)
            if (other.server) other.server->RemoveClient(socket);
        socket->Close();
        socket->state = SOCKET_CLOSED;
        Rely_DropSocket(id);
        Network_Bury(socket);
    }
    *slot = NetworkSlot{};
    if (g.pollDepth == 0) FreeGraveyard();
}

void Network_DestroyAll() {
    for (int32_t id = 0; id < NETWORK_SLOTS; ++id)
        Network_DestroySocket(id);
    if (g.pollDepth == 0) FreeGraveyard();
}

// ---- Connecting and sending ----

int32_t Network_Connect(int32_t id, const char* address, int32_t port, bool raw) {
    Network_StartSockets();
    if (!Network_IsSocket(id)) return -1;
    qzSocket* socket = g.slots[id].socket;
    // A blocking connect runs servers' events: the socket lives until the outermost poll ends.
    ++g.pollDepth;
    const int32_t result = raw ? socket->ConnectRaw(address, port) : socket->Connect(address, port);
    if (raw && result == 0 && !NetworkNonBlockingConnect) socket->state = SOCKET_CONNECTED;
    if (--g.pollDepth == 0) FreeGraveyard();
    return result;
}

int32_t Network_Send(int32_t id, const uint8_t* data, int32_t size, bool framed) {
    qzSocket* socket = SocketOf(id);
    if (!socket) return -1;
    return socket->SendStream(data, size, framed);
}

int32_t Network_SendUDP(int32_t id, const char* address, int32_t port, const uint8_t* data, int32_t size,
                        bool framed) {
    NetworkSlot* slot = Network_Slot(id);
    qzSocket* socket = SocketOf(id);
    if (!socket) return -1;
    if (framed && slot->socket && socket->reliable) return Rely_Send(id, address, port, data, size);
    return socket->SendTo(address, port, data, size, framed);
}

int32_t Network_Broadcast(int32_t id, int32_t port, const uint8_t* data, int32_t size) {
    Network_StartSockets();
    qzSocket* socket = SocketOf(id);
    if (!socket) return -1;
    const int32_t result = socket->Broadcast(port, data, size);
    return result == 0 ? size : result;
}

int32_t Network_SetTimeouts(int32_t id, int32_t readMs, int32_t writeMs) {
    qzSocket* socket = SocketOf(id);
    return socket ? socket->SetTimeouts(readMs, writeMs) : 0;
}

bool Network_SetConfig(int32_t parameter, double value) {
    switch (parameter) {
        case 0:
            NetworkConnectTimeout = static_cast<int32_t>(value);
            return true;
        case 1:
            NetworkNonBlockingConnect = value > 0.5;
            return true;
        case 2:
        case 3: {
            const int32_t id = static_cast<int32_t>(value);
            if (Network_IsSocket(id)) g.slots[id].socket->reliable = parameter == 2;
            return true;
        }
        default:
            return false;
    }
}

int32_t Network_ServerPort(int32_t id) {
    NetworkSlot* slot = Network_Slot(id);
    return (slot && slot->inUse && slot->server && slot->server->listener) ? slot->server->listener->LocalPort() : -1;
}

int32_t Network_LocalPort(int32_t id) {
    qzSocket* socket = SocketOf(id);
    return socket ? socket->LocalPort() : -1;
}

// ---- The poll ----

void Network_TickServers() {
    ++g.pollDepth;
    for (int32_t id = 0; id < NETWORK_SLOTS; ++id)
        if (g.slots[id].inUse && g.slots[id].server) g.slots[id].server->Tick();
    --g.pollDepth;
}

void Networking_Poll() {
    ++g.pollDepth;
    for (int32_t id = 0; id < NETWORK_SLOTS; ++id) {
        NetworkSlot& slot = g.slots[id];
        if (!slot.inUse) continue;
        if (slot.socket) slot.socket->PollConnect();
        if (!slot.inUse) continue;
        if (slot.server) {
            slot.server->Tick();
            continue;
        }
        qzSocket* socket = slot.socket;
        if (!socket || !socket->readable || slot.serverClient || socket->connectPending || socket->handshakeRunning)
            continue;
        if (socket->type == NETWORK_TCP) {
            if (!socket->FlushQueue()) {
                socket->Close();
                socket->state = SOCKET_CLOSED;
                continue;
            }
            socket->ReadTCP();
        } else if (socket->type == NETWORK_UDP) {
            socket->ReceiveUDP();
        }
    }
    Rely_Tick();
    if (--g.pollDepth == 0) FreeGraveyard();
}

void Networking_Reset() {
    Network_DestroyAll();
    FreeGraveyard();
    Rely_Reset();
    g.eventMap = -1;
    g.started = false;
    g.pollDepth = 0;
    g.clock = nullptr;
    g.listenAddress = htonl(INADDR_ANY);
    NetworkTrace = false;
    NetworkConnectTimeout = kDefaultConnectTimeout;
    NetworkNonBlockingConnect = false;
}

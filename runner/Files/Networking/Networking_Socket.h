// The networking area's own classes: a socket (one TCP or UDP endpoint on a POSIX socket, always
// non-blocking) and a server (a listener and its accepted clients), with the table's internal
// operations they share. Only the files of this folder include it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Files/Networking/Networking.h"
#include "Files/Networking/Networking_Protocol.h"

class qzServer;

enum SocketState : int32_t { SOCKET_NEW = 0, SOCKET_ACCEPTED = 1, SOCKET_CONNECTED = 2, SOCKET_CLOSED = 3 };

class qzSocket {
public:
    explicit qzSocket(int32_t type) : type(type) {}
    ~qzSocket();
    qzSocket(const qzSocket&) = delete;
    qzSocket& operator=(const qzSocket&) = delete;

    bool CreateHandle();                      // a UDP or TCP system socket (non-blocking, close-on-exec)
    int32_t Open();                           // a server's listener: 0 or negative
    int32_t Bind(uint32_t address, int32_t port);  // with one retry allowing address reuse
    int32_t SetTimeouts(int32_t readMs, int32_t writeMs);
    void Close();                             // shut down and close the handles
    int32_t LocalPort() const;

    int32_t ConnectRaw(const char* address, int32_t port);
    int32_t Connect(const char* address, int32_t port);
    void PollConnect();

    // Framed (header and payload) or raw bytes on the stream, whole: what the system does not take
    // at once waits in the send queue, which the poll flushes. Returns the bytes accepted.
    int32_t SendStream(const uint8_t* data, int32_t size, bool framed);
    // Sends what the queue holds; false when the connection failed or the queue outgrew its cap.
    bool FlushQueue();
    int32_t SendTo(const char* address, int32_t port, const uint8_t* data, int32_t size, bool framed);
    int32_t Broadcast(int32_t port, const uint8_t* data, int32_t size);

    // Reads whatever has arrived on the stream into the reader: the bytes read, 0 when the peer
    // closed, -1 when nothing was waiting (or a failure that leaves the connection open).
    int32_t ReadStream();
    // Reads and delivers every packet of a plain TCP socket.
    void ReadTCP();
    // Receives and delivers every waiting datagram.
    void ReceiveUDP();
    // One received packet becomes a data event on this socket.
    void Deliver(const uint8_t* data, size_t size);

    int fd = -1;
    int broadcastFd = -1;
    int32_t type;
    int32_t state = SOCKET_NEW;
    bool connectPending = false;
    bool handshakeWanted = false;
    bool handshakeRunning = false;
    bool reliable = false;
    bool readable = false;      // has a receive buffer: the poll reads it
    bool busy = false;          // being read now: a nested poll leaves it alone
    bool connectedOnce = false; // reached the connected state: its end raises a disconnect
    int32_t handshakeStep = 0;
    int64_t stepStart = 0;
    int64_t connectStart = 0;
    int32_t id = -1;
    char ip[16] = {};
    int32_t port = 0;
    int32_t readTimeout = 120;
    int32_t writeTimeout = 120;
    net::StreamReader reader;
    std::vector<uint8_t> handshakeBytes;  // the greeting or confirmation so far (non-blocking)
    std::vector<uint8_t> sendQueue;
    size_t sendQueueStart = 0;
    qzServer* server = nullptr;  // the server that accepted it, while it does

private:
    // Reads up to `want` bytes of a handshake record into handshakeBytes; the count held.
    size_t ReadRecord(size_t want);
    // Waits up to `ms` for `want` bytes of a record, servicing this process's servers meanwhile.
    bool WaitRecord(size_t want, int32_t ms);
    int32_t HandshakeStep();
};

class qzServer {
public:
    explicit qzServer(bool raw) : raw(raw) {}
    ~qzServer();
    int32_t Start(int32_t type, int32_t port, int32_t maxClients);
    void Tick();
    // Forgets the client; false when it was not one of this server's.
    bool RemoveClient(qzSocket* client);
    bool HasClient(const qzSocket* client) const;
    void Destroy();

    qzSocket* listener = nullptr;
    std::vector<qzSocket*> clients;
    int32_t id = -1;
    bool raw;
    int32_t type = NETWORK_TCP;
    int32_t maxClients = NETWORK_MAX_CLIENTS;
    int32_t clientCount = 0;
    bool destroyed = false;

private:
    void TickTCP();
    void TickUDP();
    void Accept();
    void ReadClient(qzSocket* client);
    void HandlePacket(qzSocket* client, const uint8_t* data, size_t size);
    // The client's connection ended (closed, failed, or malformed input): it leaves the server
    // and its slot, with a disconnect event when it had connected.
    void DropClient(qzSocket* client);
};

// ---- The table and the area's shared state (Networking_Table.cpp) ----
struct NetworkSlot {
    bool inUse = false;
    bool serverClient = false;
    qzSocket* socket = nullptr;
    qzServer* server = nullptr;
};
NetworkSlot* Network_Slot(int32_t id);  // null out of range
// The lowest free slot, marked in use; -1 when all are taken.
int32_t Network_AllocSocketSlot();
// Frees the slot that holds this socket and the socket itself; the slot index or -1.
int32_t Network_RemoveClient(qzSocket* socket);
// Hands an object to the table's graveyard: freed after the outermost poll.
void Network_Bury(qzSocket* socket);
void Network_Bury(qzServer* server);
void Network_TickServers();
void Network_StartSockets();

extern int32_t NetworkConnectTimeout;
extern bool NetworkNonBlockingConnect;
int64_t Network_Now();
// The address servers listen on, in network order.
uint32_t Network_ListenAddress();
// Resolves the address (IPv4); false when it cannot.
bool Network_ResolveAddress(const char* address, uint32_t* out);
void Network_ReportLastError(int error);
void Network_Trace(const char* label, const uint8_t* data, size_t size);

// The buffer a data event hands the game (a fixed buffer holding the bytes), and its deletion once
// the event is over, unless its slot no longer holds it (event code deleted it).
class IBuffer;
int32_t Network_MakeEventBuffer(const uint8_t* data, size_t size, IBuffer** buffer);
void Network_DropEventBuffer(int32_t index, IBuffer* buffer);

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, const char* ip, bool connected);
void Network_PostConnectResult(int32_t socketId, bool succeeded);
void Network_PostDataEvent(int32_t socketId, const uint8_t* data, size_t size);

// ---- Reliable datagrams (Networking_Rely.cpp) ----
int32_t Rely_Send(int32_t socketId, const char* address, int32_t port, const uint8_t* data, int32_t size);
// The payload to deliver, or none (size 0 with data null).
net::Span Rely_Receive(int32_t socketId, const uint8_t* data, size_t size, const char* address, int32_t port);
void Rely_Tick();
bool Rely_Acknowledge(uint32_t sequence);
// Forgets what a destroyed socket had pending and the peers it heard from.
void Rely_DropSocket(int32_t socketId);
void Rely_Reset();

// Sockets and servers: the process-wide table of 1024 socket slots that scripts name by index,
// what the network built-ins do with them, and the poll that reads them once per step and hands
// what arrived to the game as the Networking event (Other 68) with async_load.
//
// A slot holds a client socket or a listening server. Everything runs on the main thread; event
// code runs inside the poll (or inside a blocking connect, which services this process's servers
// while it waits) and may destroy any socket, its own included: the objects are freed after the
// outermost poll.
#pragma once

#include <cstdint>

constexpr int32_t NETWORK_SLOTS = 1024;
// The largest client limit of a server.
constexpr int32_t NETWORK_MAX_CLIENTS = 1014;

// NetworkSocketType
enum : int32_t { NETWORK_TCP = 0, NETWORK_UDP = 1, NETWORK_BLUETOOTH = 2 };

// Once per step, after the begin step: every socket is read and its events are delivered.
void Networking_Poll();
// Closes and frees every socket and server (game end).
void Network_DestroyAll();
// Back to the process-start state: no socket, settings and test overrides at their defaults.
void Networking_Reset();

// ---- What the built-ins call (Function_Network.cpp) ----
// Results as the built-ins answer them; the texts of errors they report are theirs.
enum class NetworkCreate { Ok, NoSlot, Failed };
// A socket of the type in the lowest free slot (*id): with `bindPort` >= 0 a system socket bound
// to that port on every address, else one only for UDP (TCP makes its own at connect).
NetworkCreate Network_CreateSocket(int32_t type, int32_t bindPort, int32_t* id);
NetworkCreate Network_CreateServer(int32_t type, int32_t port, int32_t maxClients, bool raw, int32_t* id);
// Whether the id names a slot in use that holds a socket (not a server).
bool Network_IsSocket(int32_t id);
bool Network_InUse(int32_t id);
// A TCP connect with the handshake (or without it, raw); 0, or negative when it failed.
int32_t Network_Connect(int32_t id, const char* address, int32_t port, bool raw);
// Sends `size` bytes on the slot's socket (a server's: its listener), framed or not; the bytes
// handed to the system (size + 12 framed) or a negative result. -1 for a slot not in use.
int32_t Network_Send(int32_t id, const uint8_t* data, int32_t size, bool framed);
// One datagram to the address (framed: with a header, or through the reliable layer when the
// socket has its flag); see network_send_udp.
int32_t Network_SendUDP(int32_t id, const char* address, int32_t port, const uint8_t* data, int32_t size,
                        bool framed);
// One datagram to the IPv4 broadcast address: 0, -1 (no broadcast socket), -2 (failed), -3 (partial).
int32_t Network_Broadcast(int32_t id, int32_t port, const uint8_t* data, int32_t size);
// The dotted-decimal form of an address ("localhost" is 127.0.0.1); false when it cannot resolve.
bool Network_Resolve(const char* address, char out[16]);
// Closes the slot's socket or server; a server's accepted clients stay as plain sockets.
void Network_DestroySocket(int32_t id);
int32_t Network_SetTimeouts(int32_t id, int32_t readMs, int32_t writeMs);
// network_set_config: parameter 0 connect time-out (ms), 1 non-blocking connect, 2 and 3 the
// reliable flag of socket `value` on and off. False for an unknown parameter.
bool Network_SetConfig(int32_t parameter, double value);

// The first `size` bytes of a script's buffer to send: false when no buffer has the index; the
// size is clamped to 0..the buffer's size.
bool Network_BufferBytes(int32_t buffer, int32_t size, const uint8_t** data, int32_t* clamped);

// ---- Settings and overrides ----
// "-networkdebug": every framed send and delivered packet is dumped to the trace console.
extern bool NetworkTrace;
// Microseconds on a fixed origin (the handshake, connect and resend timers); null: Timing_Now.
using NetworkClockFn = int64_t (*)();
void Network_SetClock(NetworkClockFn clock);
// The address servers and bound sockets listen on: every interface (LAN play), or for tests
// "127.0.0.1". Null restores every interface.
void Network_SetListenAddress(const char* address);
// The port a server's listener is bound to (a server asked for port 0 gets an ephemeral one); -1
// for a slot that holds no server.
int32_t Network_ServerPort(int32_t id);
// The local port of a slot's socket, -1 without a system socket.
int32_t Network_LocalPort(int32_t id);
// The keys of a networking event of the type (1 connect, 2 disconnect, 3 data, 4 connect result),
// in the order they are added.
const char* const* Network_EventKeys(int32_t type, int32_t* count);
// The index of the one map that carries every networking event (-1 before the first).
int32_t Network_EventMap();

// ---- The remote debugger's server (Networking_Debugger.cpp) ----
// Made only when the runner is asked for a debugger link (DebugLink.h): one listener outside the
// scripts' slot table and at most one debugger. It greets, checks the debugger's login (a wrong
// one logs "ERROR: login failed" and drops it), then cuts the stream into debugger packets for
// Debug_ProcessPacket. Anything else on the stream, a packet over 1 MiB or one the link refuses
// drops the debugger; its leaving clears the breakpoints and unpauses the game.
// False when it cannot listen on the address and port (0: an ephemeral port).
bool Network_DebugServerStart(const char* address, int32_t port);
int32_t Network_DebugServerPort();
// Accepts, logs in, reads and dispatches, once; nothing without a server or inside a service.
void Network_DebugServerTick();
// Bytes to the logged-in debugger, kept whole; the bytes accepted, or -1 with none.
int32_t Network_DebugServerSend(const uint8_t* data, int32_t size);
// Closes the listener and the debugger's connection without telling the link.
void Network_DebugServerStop();

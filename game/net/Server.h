// The match server temps (object 31): one instance on the hosting player's machine. It binds each
// connection of its own listening socket to a side (accept order, the host's client first), takes a
// connection into the match only after its hello (172 "Isofront v001"), checks every client
// message whole before anything changes, stamps and broadcasts the queued unit orders once every
// client has confirmed its tick, runs the 32 production queues against the active ruleset's
// compiled sidebar file, and relays the shared editor's edits to every player.
//
// The second server object temps_new (object 40), which nothing in the game creates, runs the same
// code on its own state; Server_TempsNew.cpp holds its entries and says what differs.
//
// The events: Server_Events.cpp (create, destroy, step, game end, draw and the user events that
// send), Server_Network.cpp (the networking event: connections, admission, dispatch, relay),
// Server_Production.cpp (the user events of the production queues and the sidebar look-ups).
//
// What a client may send, and what is dropped (a violation, counted per connection): what
// net::DecodeFromClient drops on the bytes alone (Server_Decode.h), then orders or functions for
// another side's units, items outside the sidebar file, placements off the map or on blocked
// cells of the host's path grid, a production building that is not the side's of that kind, an
// editor unit of no record or with no script.
// A connection is closed at its ninth violation, at its 65th message in one step, for a message
// over 4096 bytes, and when its first message is not the hello.
#pragma once

#include <cstdint>
#include <optional>

#include "kit/Kit.h"
#include "net/Server_Decode.h"

namespace net {

// Limits a client connection lives with.
inline constexpr int kMaxViolations = 8;        // the next one closes the connection
inline constexpr int kMaxMessagesPerStep = 64;  // the next one in the same step closes it
inline constexpr int kGoneSteps = 600;          // before the match starts: a seat gone this long is given up

// The match seed that message 1799 carries: drawn once per match from the system's entropy, or
// this value when it is set (tests, replays). Nothing else draws it.
void SetMatchSeed(std::optional<uint32_t> seed);

// The side a connection of the server instance is bound to, 0 for none (or not yet greeted).
int32_t ServerSideOf(int32_t instanceId, int32_t socket);
// Whether the server instance has sent message 1799.
bool ServerStarted(int32_t instanceId);
// Forgets every server's connection table (a fresh process).
void Server_Reset();

}  // namespace net

// What the server's event files share: the names of the 32 queues and 16 placement lists, sending
// from server_buffer, the execution tick, the sidebar file's look-up, and the bodies of the events
// that the two server objects (temps and temps_new) run alike. The server is self in all of them.
#pragma once

#include <array>
#include <cstdint>

#include "kit/Kit.h"
#include "net/Net_Packet.h"
#include "resources/Resources.h"

namespace net::server {

inline constexpr int kQueues = 32;

// Queue k (1..32) at [k - 1]: item list, cost list, earliest start tick.
struct Queue {
    wq::InstanceVar items, costs, start;
};
const std::array<Queue, kQueues>& Queues();
// Placement list of side p (1..8), category c (1, 2) at [2 * (p - 1) + c - 1].
const std::array<wq::InstanceVar, 16>& PlacementLists();

inline int SideOfQueue(int k) {
    return (k + 3) / 4;
}
inline int CategoryOfQueue(int k) {
    return k - 4 * (SideOfQueue(k) - 1);
}

// tick.tick_k + obj_console.tick_stretch.
wq::Value ExecutionTick(wq::Scope& s);

// The message written into server_buffer from position 0 (nothing else is sent).
void Compose(wq::Scope& s, const PacketWriter& message);
// server_buffer up to its write position to every socket of socketlist, in order.
void Broadcast(wq::Scope& s);
// server_buffer up to its write position to one socket.
void SendTo(wq::Scope& s, const wq::Value& socket);

// A record of the compiled sidebar file: its numbers 1 to 12 (number[0] unused); all 0 when no
// record carries the id or the file cannot be opened.
struct Record {
    bool found = false;
    double number[13] = {};
};
Record Lookup(wq::Scope& s, const wq::Value& id);
// The number of records of a compiled ruleset file, the sidebar's by default (0 without the file).
int32_t RecordCount(wq::Scope& s, const char* stem = "sidebar_default");

}  // namespace net::server

namespace net::server {

// The connection table of a server instance, kept beside its variables.
// A new instance's table, emptied; its seed drawn.
void TableCreated(wq::Scope& s);
// The instance's connections closed and its table forgotten.
void TableDestroyed(wq::Scope& s);
// Once per step, before production: the per-step message counts start again, and before the match
// starts a seat left empty for kGoneSteps steps lowers obj_console.exp_players.
void TableStep(wq::Scope& s);

}  // namespace net::server

namespace net::server {

// What tells the two server objects apart; every other step of their events is shared.
struct Variant {
    int32_t object;       // the object itself
    bool setUpEvery;      // the create event sets up every instance of the object, not self alone
    bool extraLists;      // the bookkeeping lists only the second server keeps (made and reset empty)
    uint32_t finishedId;  // the production-finished message of the step
    int statsRows;        // rows of ds_security the status display shows, from row 1
};
extern const Variant kTemps, kTempsNew;

// The events, on self.
void CreateEvent(wq::Scope& s, const Variant& v);
void DestroyEvent(wq::Scope& s);
void StepEvent(wq::Scope& s, const Variant& v);
void GameEndEvent(wq::Scope& s);
void NetworkEvent(wq::Scope& s);
void ClientNumbers(wq::Scope& s);                 // user event 1
void SideMessage(wq::Scope& s);                   // user event 2
void Admit(wq::Scope& s);                         // user event 4
void CostLookup(wq::Scope& s);                    // user event 5
void TimeLookup(wq::Scope& s);                    // user event 6
void QueueLength(wq::Scope& s);                   // user event 7
void Cancel(wq::Scope& s);                        // user event 8
void Deliver(wq::Scope& s);                       // user event 9
void Placed(wq::Scope& s);                        // user event 10
void ResetState(wq::Scope& s, const Variant& v);  // user event 11
void OrderBroadcast(wq::Scope& s);                // user event 12
void DrawStatus(wq::Scope& s, const Variant& v);

}  // namespace net::server

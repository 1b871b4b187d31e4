// The options that let a test drive a networked match head-less, in place of the main menu:
//
//   -seed N          seeds the simulation and cosmetic generators at start and again at the match
//                    hand-over; a hosting server's message 1799 carries N
//   -inputscript F   input fed at the input latch, keyed by step, simulation tick or the loading
//                    screen's wait (Net_InputScript.h)
//   -digest          at each lockstep barrier a line to the -debugoutput file:
//                    "tick <t> draws <n> units <per side> structures <per side> funds <per side>
//                    hash <h>", and "order <u_id> <tick>" for each order or function applied,
//                    "chat <side> <text>" for each chat line received, and the lobby's side and
//                    player count when the main menu takes a match start; at each barrier also
//                    "pos <u_id> <x> <y>" for side 1's units (not structures) and, when a side's
//                    set of structure kinds changed, "kinds <side> <c_c_id ...>"; and
//                    "trigger <u_id> <tick>", "hud <text>", "console <text>" as each happens
//   -netrole host|join, -netport P, -netside S, -netplayers N, -nethost ADDR
//                    the match hand-over: the host makes the server (expecting N players) and its
//                    client, the joiner only its client, connected to ADDR:P. The side comes from
//                    the server's welcome; -netside is checked against it. Without -netrole,
//                    -netport and -netside still apply to a match the menu's lobby starts.
//
// The hand-over takes the place of the main menu: where the intro would go on to the menu, the game
// goes to the match room with the network objects made.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/Kit.h"

namespace net::test {

enum class Role { None, Host, Join };

struct Options {
    std::optional<int32_t> seed;
    std::string inputScript;
    bool digest = false;
    Role role = Role::None;
    int32_t port = 0;     // 0: the default match port
    int32_t side = 0;     // 0: not checked
    int32_t players = 0;  // 0: 2 for a host
    std::string host;     // "": this machine
};

// The options among the words of a command line (the program first). A bad value is reported into
// *error (the first one) and leaves the option unset.
Options Parse(const std::vector<std::string>& words, std::string* error);

// The process's options, set once at start (main) and read by the game's hooks below.
void Configure(const Options& options);
const Options& Current();

// In place of the menu's match hand-over, where the intro goes on to the menu (alarm 3 of the intro,
// self): with -netrole, the seeds, the port, the server (host) and the client are set up, and the
// alarm runs again each step until the server's welcome has named the side; then the game goes to
// the match room (whose tick object reports at once, with that side). True with -netrole (the caller
// then leaves the room change alone).
bool HandOver(wq::Scope& s);

// The server's welcome named `side` for this client; with -netside a different side ends the process
// with exit code 2 and a message on the trace console.
void Welcomed(const wq::Value& side);

// -digest lines: a barrier's state (self is the tick object, after the barrier's orders ran), an
// order or function applied to a unit at a tick, and a chat line received.
void Barrier(wq::Scope& s);
void OrderApplied(const wq::Value& unitId, const wq::Value& tick);
void ChatReceived(const wq::Value& side, const wq::Value& text);
// A trigger fired (self the trigger), a message added to the HUD, a line added to the console.
void TriggerFired(const wq::Value& unitId, const wq::Value& tick);
void HudMessage(const wq::Value& text);
void ConsoleLine(const wq::Value& text);
// A lobby's match start taken by the main menu: "lobby start side <iam> players <roster rows>".
void LobbyStarted(size_t players, const wq::Value& side);

// Whether the hosting menu's end (alarm 5, self the menu) waits another step. A head-less run of a
// fixed length steps back to back, so the host would reach the match room's start, one long step,
// a few milliseconds after the match start, while a member's client may still be in its connect to
// the match server, which waits only 5 s for the greeting: a loaded machine then loses the member.
// There the host's menu stays until every lobby member's client has said hello, at most 60 s.
bool HoldLobbyEnd();

// The digest line of a barrier from the units' records (sorted by u_id for the hash) and the funds
// of the computer players' sides, both indexed by side 1..8 (exposed for tests).
struct UnitRecord {
    double uId, side, x, y, hp;
    bool structure;
};
std::string DigestLine(double tick, uint64_t draws, std::vector<UnitRecord> units, const double funds[9]);

}  // namespace net::test

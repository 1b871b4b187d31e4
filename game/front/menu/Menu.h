// The main menu (obj_menu, room main): what its event files share. The object's events are split
// by topic: Menu_Object.cpp (state, set-up, teardown, quick start, lists, the address lookup, the
// statistics and faction pages), Menu_Lobby.cpp (lobby messages, the master-server link, the
// per-step traffic, hosting, joining and the match hand-over), Menu_Input.cpp (pointer input and
// the dropdown) and Menu_Draw.cpp (drawing).
//
// Lobby messages are a byte sender kind (3 to the master server, 4 otherwise), a byte id, then byte
// and zero-terminated text fields, sent as one packet of the networking layer through menu_buffer.
// What arrives is checked whole before anything is stored: a message shorter than its fields, or
// with a field outside its range, changes nothing.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace menu {

// Sender kinds and message ids.
inline constexpr int kToMaster = 3, kToMenu = 4;
inline constexpr int kListRequest = 1, kAdvert = 2;                   // kind 3
inline constexpr int kAddressList = 1, kPing = 2, kLobbyDetails = 3;  // kind 4
inline constexpr int kJoinRequest = 4, kRoster = 5, kMemberSocket = 6;
inline constexpr int kChangeRequest = 7, kRosterChange = 8, kMatchStart = 100;

inline constexpr int32_t kMasterPort = 9000;
inline constexpr double kConnectTimeoutMs = 4000;
// Bounds of what the menu takes in.
inline constexpr size_t kMaxMasterEntries = 64;
inline constexpr size_t kMaxPingAnswers = 16;
inline constexpr int64_t kPingRecordLifeUs = 1000000;
inline constexpr int32_t kLowestPort = 8000, kHighestPort = 8998;
inline constexpr size_t kMaxNameBytes = 32;
// Steps after which a member whose lobby connection closed leaves the roster.
inline constexpr int kGoneMemberSteps = 600;
// Steps a member waits after a match start before its client connects to the host's server.
inline constexpr int kMemberHandOverSteps = 30;
inline constexpr const char* kLoopback = "127.0.0.1";

// One outgoing message.
class LobbyMessage {
public:
    LobbyMessage(int kind, int id) { Byte(kind).Byte(id); }
    LobbyMessage& Byte(double value);
    LobbyMessage& Text(std::string_view text);
    struct Field {
        bool text;
        double number;
        std::string chars;
    };
    const std::vector<Field>& Fields() const { return fields_; }
    // The bytes as they go on the wire (without the networking layer's frame).
    std::vector<uint8_t> Bytes() const;

private:
    std::vector<Field> fields_;
};

// Reads a message's bytes; any read past the end makes ok() false for good.
class LobbyReader {
public:
    LobbyReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int Byte();
    std::string Text();
    bool ok() const { return ok_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    bool ok_ = true;
};

// Writes the message into menu_buffer from its start and sends what was written on `socket`.
void Send(wq::Scope& s, const wq::Value& socket, const LobbyMessage& message);
// The same message to every socket of socket_c_list, in order.
void SendToMembers(wq::Scope& s, const LobbyMessage& message);

// At most 32 bytes of valid UTF-8 without control characters.
bool IsPlayerName(std::string_view text, size_t limit = kMaxNameBytes);
// The longest prefix of `text` that is a player name, control characters dropped.
std::string ToPlayerName(std::string_view text);
// A dotted-quad IPv4 literal.
bool IsIPv4(const std::string& text);
// A port text within kLowestPort..kHighestPort (whole number, decimal digits only).
bool ParsePort(const std::string& text, int32_t* port);

// Monotonic microseconds: the ping records' clock.
int64_t NowUs();

// What the menu keeps beside its instance variables: which connections are its own and how far
// their connects are, the ping answers' rate table, the hand-over latch. One per menu instance.
struct MenuNet {
    bool menuConnected = false;  // menu_socket reached the master server
    bool lobbyPending = false;   // lobby_socket's connect is in flight
    bool lobbyConnected = false;
    bool joinPending = false;      // the join request goes out once lobby_socket connects
    bool hostSelfPending = false;  // the host's own connection to its lobby server is expected
    int tempKind = 0;              // what temp_socket's connect carries: 0 none, 1 answer, 2 ping
    LobbyMessage tempMessage{kToMenu, 0};
    std::string tempAddress;                  // the address pinged
    std::set<int32_t> pingClients;            // accepted by server_id
    std::set<int32_t> lobbyClients;           // accepted by lobby_server
    std::map<std::string, int64_t> lastPing;  // source address -> when its last ping was taken
    std::map<int32_t, int> goneMembers;       // closed member socket -> steps left in the roster
    bool handOver = false;                    // a match start was taken
};
MenuNet& Net(const wq::Scope& s);
MenuNet& NetOf(int32_t instanceId);
void ForgetNet(const wq::Scope& s);

// Lists of self.
wq::Value NewList(wq::Scope& s);
void Add(wq::Scope& s, wq::InstanceVar list, const wq::Value& value);
int32_t Size(const wq::Scope& s, wq::InstanceVar list);
wq::Value At(const wq::Scope& s, wq::InstanceVar list, int32_t index);
void Clear(wq::Scope& s, wq::InstanceVar list);
void Delete(wq::Scope& s, wq::InstanceVar list, int32_t index);
void Replace(wq::Scope& s, wq::InstanceVar list, int32_t index, const wq::Value& value);
int32_t Find(const wq::Scope& s, wq::InstanceVar list, const wq::Value& value);
std::vector<double> Numbers(const wq::Scope& s, wq::InstanceVar list);

// The master server: the word after "-master" (HOST, or HOST:PORT), on port 9000 unless it names
// one; a test in the same process may name another.
void SetMasterForTests(const std::string& host, int32_t port);
std::string MasterHost(const wq::Scope& s);
int32_t MasterPort(const wq::Scope& s);
// "HOST:PORT" (a port 1-65535) as host and port; any other word is the host, on port 9000.
std::pair<std::string, int32_t> SplitMasterAddress(const std::string& word);

// The word after `option` on the command line ("" when absent), or whether the option is there.
std::string OptionValue(const wq::Scope& s, const char* option);
bool HasOption(const wq::Scope& s, const char* option);

// The roster's six columns, host side and member side.
inline const wq::InstanceVar* HostRoster() {
    static const wq::InstanceVar lists[] = {wq::iv::s_name_list,   wq::iv::s_faction_list,
                                            wq::iv::s_colour_list, wq::iv::s_team_list,
                                            wq::iv::s_ping_list,   wq::iv::s_start_list};
    return lists;
}
inline const wq::InstanceVar* MemberRoster() {
    static const wq::InstanceVar lists[] = {wq::iv::c_name_list,   wq::iv::c_faction_list,
                                            wq::iv::c_colour_list, wq::iv::c_team_list,
                                            wq::iv::c_ping_list,   wq::iv::c_start_list};
    return lists;
}
// The roster message of the host's current roster.
LobbyMessage RosterMessage(wq::Scope& s);

// The hosting step of the lobby form (Menu_Lobby.cpp).
void HostLobby(wq::Scope& s);

// Colour names and values of the player colours 1 to 8.
inline constexpr const char* kColourNames[] = {"Red",    "Blue",    "Lime",   "Purple",
                                               "Orange", "Fuchsia", "Yellow", "Olive"};
inline constexpr double kColourValues[] = {255, 16711680, 65280, 8388736, 4235519, 16711935, 65535, 32896};

}  // namespace menu

// The match server's first look at a client packet, on bytes alone: whether the connection's side
// and state let it pass to the handlers, be dropped as a violation, or end the connection. The
// checks that need the match (units, the sidebar file, the path grid) follow in the networking
// event. Nothing here touches the runtime, so the fuzz target and the tests call it directly.
//
//   net::ServerDecoded d = net::DecodeFromClient(bytes, size, {.side = 2, .greeted = true});
//   if (d.verdict == net::ServerVerdict::Take) Handle(*d.message);
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "net/Net_Catalogue.h"

namespace net {

inline constexpr int kSides = 8;
inline constexpr uint32_t kMaxProduction = 128;  // items one production request may ask for
inline constexpr size_t kMaxChat = 255;          // bytes of one chat line

// What the server knows of the connection a packet came on.
struct ServerPeerView {
    int side = 0;          // 1..8
    bool greeted = false;  // its hello came
    bool editing = false;  // the host's map editor is on
};

enum class ServerVerdict { Take, Drop, Close };
struct ServerDecoded {
    ServerVerdict verdict = ServerVerdict::Drop;
    // With Take: the message, a chat text already cleaned.
    std::optional<Message> message;
};

// - over 4096 bytes: Close; before the hello: Take for the exact hello, Close for anything else;
// - Drop: not exactly its layout, an id no client sends (ids 1, 101-110, 120, 128, 129, 131, 132,
//   172, 250, 430, 700, 703, 705, 800, 2000, 2001, 2400, 2401, 2555, 2556, 3000 pass), a side field
//   that is not the connection's, an editor id while the editor is off, a brush outside 1..32 cells
//   or off the map (101, 120), colours outside 0..255 or a drop-off under 1 (2000), a production
//   count outside 1..128 (700), a chat that is not UTF-8;
// - a chat that ends after its side field is taken as an empty chat.
ServerDecoded DecodeFromClient(const uint8_t* data, size_t size, const ServerPeerView& peer);

// The chat text as it is relayed: cut to kMaxChat bytes at a character boundary, control
// characters turned into blanks; nothing when the text is not valid UTF-8.
std::optional<std::string> CleanChat(std::string_view text);

// The ids a client may send.
bool ClientMaySend(uint32_t id);

}  // namespace net

// The catalogue of the game's network messages: one row per message id with its layout in each
// direction, the match port, and the check that a received message has exactly its layout. Both
// ends of a match read this table. Message 2001 carries trigger rows with the parameter counts of
// triggers/TriggerTables.h.
//
//   std::optional<net::Message> m = net::Parse(bytes, size, net::kFromServer);
//   if (m && m->id == 3000) Chat(m->words[0], m->text);
//
// Layout letters: u a u32, s an s32, t a text (NUL-terminated; only as the last field). A layout
// may end in a repeated entry: the head's field at `countAt` is the number of entries (at most
// `maxCount`), each entry the fields of `entry`. Message 2001 has a shape of its own (Trigger).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "net/Net_Packet.h"
#include "triggers/TriggerTables.h"

namespace net {

enum class Shape : uint8_t { Plain, Trigger };

struct Layout {
    const char* head = nullptr;  // null: the message does not travel this way
    int8_t countAt = -1;
    const char* entry = "";
    uint32_t maxCount = 0;
    Shape shape = Shape::Plain;
    bool Travels() const { return head != nullptr; }
};

struct MessageRow {
    uint32_t id;
    Layout toServer;   // sender kind 1
    Layout toClients;  // sender kind 2
    // The client decodes it (a message to clients that no client reads is dropped as dead).
    bool clientReads;
    // A shared-editor message: it acts only while the map editor is on.
    bool editor;
};

// The whole table, in id order.
std::span<const MessageRow> Catalogue();
// The row of an id, or null.
const MessageRow* FindMessage(uint32_t id);

// A received message, checked against its layout: every number after the id in wire order (u32
// as unsigned, s32 as signed), the text when the layout has one (message 10 to the server: both).
struct Message {
    uint32_t kind = 0;
    uint32_t id = 0;
    std::vector<double> words;
    std::vector<std::string> texts;
};

// The message when the bytes hold exactly one message of the sender kind given whose id the
// catalogue lists for that way, within kMaxMessage; nothing otherwise.
std::optional<Message> Parse(const uint8_t* data, size_t size, uint32_t kind);

// The message written back in its layout: for a message Parse gave, the same bytes. The server's
// relays are built so.
PacketWriter Encode(const Message& m);

// The most conditions, and the most actions, one pasted trigger may carry.
inline constexpr uint32_t kMaxTriggerEntries = 128;

// The brush of a shared terrain or elevation stroke (101, 120): width and height 1..32 cells.
inline constexpr uint32_t kMaxBrush = 32;
// The map's cells: 380 x 380.
inline constexpr int32_t kMapCells = 380;
// The map cell under room point (x, y), as the grid scripts compute it: column, row.
void MapCellOf(double x, double y, double* column, double* row);
bool CellOnMap(double x, double y);

// The first message a client sends on its connection, and the protocol version its text ends with.
inline constexpr uint32_t kHelloId = 172;
inline constexpr const char* kHelloText = "Isofront v001";

// The match port: TCP 8500 unless an option sets another; the client connects to it and the
// server listens on it.
inline constexpr int32_t kDefaultMatchPort = 8500;
int32_t MatchPort();
void SetMatchPort(int32_t port);

}  // namespace net

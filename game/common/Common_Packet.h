// Messages to the match server: every field an unsigned 32-bit integer, little-endian, written from
// the start of the client's send buffer and sent whole.
#pragma once

#include <initializer_list>

#include "kit/Kit.h"

namespace common {

// Through every client (client_main, a match has at most one): seek client_buffer to its start,
// write each field as buffer type 5 (u32), and send buffer_tell bytes over its socket. Nothing is
// sent while there is no client; the send's result is not looked at.
void SendU32Packet(wq::Scope& s, std::initializer_list<wq::Value> fields);

}  // namespace common

// Sending a game message from a script buffer: seek the buffer to its start, write each field with
// buffer_write in its type, and send buffer_tell bytes on the socket as one packet. The result of
// the send is not looked at: a message on a connection that is gone is lost without notice.
#pragma once

#include "kit/Kit.h"
#include "net/Net_Packet.h"

namespace net {

void SendThrough(wq::Scope& s, const wq::Value& buffer, const wq::Value& socket, const PacketWriter& message);
// Through client_buffer and socket of every client_main (with the client as self): how every
// sender of a player's game sends. Nothing is sent while there is no client.
void SendFromClients(wq::Scope& s, const PacketWriter& message);

}  // namespace net

// The client object client_main (object 30): one TCP connection to the match server and one
// 4096-byte send buffer that every sender of the player's game shares; its networking event
// decodes what the server sends (ReceivedPacket_Client) and applies it; its right press sends
// orders; its user events send and apply structure and production messages.
//
// What the server sends is checked whole before anything changes: a message whose bytes are not
// exactly its layout (net/Net_Catalogue.h), from another sender kind than the server's, over 4096
// bytes, of an id no client reads (6, 8, 9, 152, 170, 171, 702, 1090, ...), or an editor message
// while the map editor is off, is dropped with no effect at all.
#pragma once

#include <cstdint>

#include "kit/Kit.h"
#include "net/Net_Catalogue.h"

namespace net {

// The shared-editor action of a decoded editor message, with the client as self (the fields are
// in the client's variables).
void ApplyEditorAction(wq::Scope& s, uint32_t id);

// Whether a decoded editor message may act: the editor is on, and the strokes 101 and 120 have a
// brush of 1..32 cells on a point of the map.
bool EditorMessageAllowed(const Message& m);

}  // namespace net

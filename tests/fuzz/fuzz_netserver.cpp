// The match server's decoder (net::DecodeFromClient) on one packet of a connection: the first byte
// of the input says what the server knows of the connection (low three bits the bound side less
// one, 0x40 no hello yet, 0x80 the host's editor on), the rest is the packet.
//
// What must hold: only a packet of at most 4096 bytes is taken; before the hello only the exact
// hello; afterwards only ids a client sends, exactly in their layout (a chat that ends after its
// side reads as empty), with the connection's side, editor ids only while the editor is on,
// production counts of 1..128, a chat text that is clean UTF-8 of at most 255 bytes without
// control characters; the server's relay of a taken message
// is as long as the message.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "net/Server_Decode.h"

FUZZ_TARGET(netserver) {
    if (size < 1 || size > (1u << 20)) return 0;
    net::ServerPeerView peer;
    peer.side = 1 + (data[0] & 7);
    peer.greeted = (data[0] & 0x40) == 0;
    peer.editing = (data[0] & 0x80) != 0;
    const uint8_t* packet = data + 1;
    const size_t length = size - 1;
    const net::ServerDecoded d = net::DecodeFromClient(packet, length, peer);
    if (d.verdict == net::ServerVerdict::Close) {
        if (peer.greeted && length <= net::kMaxMessage) __builtin_trap();
        return 0;
    }
    if (d.verdict == net::ServerVerdict::Drop) {
        if (!peer.greeted || length > net::kMaxMessage) __builtin_trap();
        return 0;
    }
    if (!d.message || length > net::kMaxMessage) __builtin_trap();
    const net::Message& m = *d.message;
    if (m.kind != net::kFromClient) __builtin_trap();
    if (!peer.greeted) {
        if (m.id != net::kHelloId || m.texts.size() != 1 || m.texts[0] != net::kHelloText) __builtin_trap();
        return 0;
    }
    if (!net::ClientMaySend(m.id)) __builtin_trap();
    const net::MessageRow* row = net::FindMessage(m.id);
    if (!row || (row->editor && !peer.editing)) __builtin_trap();
    if (m.id != 1 && m.id != net::kHelloId && (m.words.empty() || m.words[0] != peer.side)) __builtin_trap();
    if (m.id == 700 && !(m.words[2] >= 1 && m.words[2] <= net::kMaxProduction)) __builtin_trap();
    if (m.id == 3000) {
        const std::string& text = m.texts[0];
        if (text.size() > net::kMaxChat || net::CleanChat(text) != text) __builtin_trap();
        for (unsigned char c : text)
            if (c < 0x20 || c == 0x7F) __builtin_trap();
        return 0;
    }
    if (row->editor && m.id != 2401 && m.id != 110 && m.id != 109) {
        net::Message relay = m;
        relay.kind = net::kFromServer;
        const net::PacketWriter back = net::Encode(relay);
        if (!back.complete() || back.bytes().size() != length) __builtin_trap();
    }
    return 0;
}

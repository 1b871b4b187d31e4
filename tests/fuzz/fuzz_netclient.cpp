// The game's network messages as the client receives them: the layout check of every message id
// (net::Parse) on arbitrary bytes, as one packet from the server and as one from a client.
//
// What must hold: a message taken is exactly its layout, so writing it back gives as many bytes
// and reads back as the same message (the padding behind a text is the only freedom); nothing over
// 4096 bytes is taken; counts stay within their bounds.
#include "fuzz/FuzzTarget.h"
#include "net/Net_Catalogue.h"

namespace {

void Check(const uint8_t* data, size_t size, uint32_t kind) {
    const std::optional<net::Message> m = net::Parse(data, size, kind);
    if (!m) return;
    if (size > net::kMaxMessage || m->kind != kind) __builtin_trap();
    const net::PacketWriter back = net::Encode(*m);
    if (!back.complete() || back.bytes().size() != size) __builtin_trap();
    const std::optional<net::Message> again = net::Parse(back.bytes().data(), back.bytes().size(), kind);
    if (!again || again->id != m->id || again->words != m->words || again->texts != m->texts) __builtin_trap();
    if (kind == net::kFromServer && (m->id == 1 || m->id == 430) && m->words[1] > 50) __builtin_trap();
}

}  // namespace

FUZZ_TARGET(netclient) {
    if (size > (1u << 20)) return 0;
    Check(data, size, net::kFromServer);
    Check(data, size, net::kFromClient);
    return 0;
}

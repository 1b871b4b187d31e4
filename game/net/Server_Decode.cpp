#include "net/Server_Decode.h"

#include <algorithm>
#include <iterator>

#include "net/Net_Packet.h"

namespace net {

namespace {

bool InRange(double v, double low, double high) {
    return v >= low && v <= high;
}

// A brush of 1..32 cells on a point of the map (101: width at field 8, 120: at field 6).
bool BrushAllowed(const Message& m) {
    const size_t w = m.id == 101 ? 8 : 6;
    return InRange(m.words[w], 1, kMaxBrush) && InRange(m.words[w + 1], 1, kMaxBrush) &&
           CellOnMap(m.words[1], m.words[2]);
}

bool ValuesAllowed(const Message& m, const ServerPeerView& peer) {
    const std::vector<double>& w = m.words;
    if (m.id != 1 && m.id != kHelloId && (w.empty() || w[0] != peer.side)) return false;
    const MessageRow* row = FindMessage(m.id);
    if (row->editor && !peer.editing) return false;
    switch (m.id) {
        case 101:
        case 120:
            return BrushAllowed(m);
        case 103:
            return InRange(w[5], 0, kSides);
        case 2000:
            return InRange(w[3], 0, 255) && InRange(w[4], 0, 255) && InRange(w[5], 0, 255) && w[6] >= 1;
        case 700:
            return InRange(w[2], 1, kMaxProduction);
        case 3000:
            return CleanChat(m.texts[0]).has_value();
        default:
            return true;
    }
}

}  // namespace

bool ClientMaySend(uint32_t id) {
    static constexpr uint32_t kIds[] = {1,   101, 102, 103,  104,  105,  106,  107,  108,  109,
                                        110, 120, 128, 129,  131,  132,  172,  250,  430,  700,
                                        703, 705, 800, 2000, 2001, 2400, 2401, 2555, 2556, 3000};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

ServerDecoded DecodeFromClient(const uint8_t* data, size_t size, const ServerPeerView& peer) {
    ServerDecoded d;
    if (size > kMaxMessage) {
        d.verdict = ServerVerdict::Close;
        return d;
    }
    std::optional<Message> m = Parse(data, size, kFromClient);
    if (!m && size == 12) {
        // A chat line that ends after its side field counts as an empty line.
        PacketReader r(data, size);
        const uint32_t kind = r.u32(), id = r.u32(), side = r.u32();
        if (kind == kFromClient && id == 3000)
            m = Message{kind, id, {static_cast<double>(side)}, {std::string()}};
    }
    if (!peer.greeted) {
        const bool hello = m && m->id == kHelloId && m->texts[0] == kHelloText;
        d.verdict = hello ? ServerVerdict::Take : ServerVerdict::Close;
        if (hello) d.message = std::move(m);
        return d;
    }
    if (!m || !ClientMaySend(m->id) || !ValuesAllowed(*m, peer)) return d;
    if (m->id == 3000) m->texts[0] = *CleanChat(m->texts[0]);
    d.verdict = ServerVerdict::Take;
    d.message = std::move(m);
    return d;
}

std::optional<std::string> CleanChat(std::string_view text) {
    static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
    std::string out;
    bool full = false;
    for (size_t at = 0; at < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[at]);
        const size_t length = c < 0x80           ? 1
                              : (c >> 5) == 0x6  ? 2
                              : (c >> 4) == 0xE  ? 3
                              : (c >> 3) == 0x1E ? 4
                                                 : 0;
        if (length == 0 || at + length > text.size()) return std::nullopt;
        uint32_t code = length == 1 ? c : c & (0xFFu >> (length + 1));
        for (size_t k = 1; k < length; ++k) {
            const unsigned char n = static_cast<unsigned char>(text[at + k]);
            if ((n & 0xC0) != 0x80) return std::nullopt;
            code = code << 6 | (n & 0x3F);
        }
        if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        const bool control = code < 0x20 || (code >= 0x7F && code < 0xA0);
        full = full || out.size() + (control ? 1 : length) > kMaxChat;
        if (!full) {
            if (control)
                out += ' ';
            else
                out.append(text.substr(at, length));
        }
        at += length;
    }
    return out;
}

}  // namespace net

// The message bytes and the catalogue's layout check, without a runtime.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/Net_Catalogue.h"
#include "net/Net_Packet.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Words(std::initializer_list<uint32_t> words) {
    Bytes b;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<uint8_t>(w >> (8 * i)));
    return b;
}

std::optional<net::Message> ParseBytes(const Bytes& b, uint32_t kind = net::kFromServer) {
    return net::Parse(b.data(), b.size(), kind);
}

TEST(NetPacket, WriterBytesMatchTheWireForm) {
    // A move order of the client at tick 1200 for units 17 and 23 to (640, 352), no target.
    net::PacketWriter order(1, 1);
    order.s32(1200).s32(2).s32(0).s32(640).s32(352).s32(17).s32(23);
    EXPECT_EQ(order.bytes(), Words({1, 1, 1200, 2, 0, 640, 352, 17, 23}));
    EXPECT_EQ(order.bytes().size(), 36u);

    net::PacketWriter chat(1, 3000);
    chat.u32(3).text("gg");
    EXPECT_EQ(chat.bytes(), (Bytes{1, 0, 0, 0, 0xB8, 0x0B, 0, 0, 3, 0, 0, 0, 0x67, 0x67, 0}));

    net::PacketWriter minus(2, 1);
    minus.u32(-1).u32(4294967296.0 + 5).u32(2.9).s32(-2.9);
    EXPECT_EQ(minus.bytes(), Words({2, 1, 0xFFFFFFFF, 5, 2, 0xFFFFFFFE}));

    // A value behind a text starts on the next 4-byte boundary.
    net::PacketWriter mixed(1, 10);
    mixed.text("abcde").u32(7);
    EXPECT_EQ(mixed.bytes().size(), 8u + 8u + 4u);
    EXPECT_EQ(mixed.bytes()[16], 7);
}

TEST(NetPacket, WriterRefusesWhatWouldPassTheBufferAndEverythingAfter) {
    net::PacketWriter w(1, 1);
    for (int i = 0; i < 1022; ++i)
        w.u32(i);
    EXPECT_TRUE(w.complete());
    EXPECT_EQ(w.bytes().size(), 4096u);
    w.u32(1).text("");
    EXPECT_FALSE(w.complete());
    EXPECT_EQ(w.bytes().size(), 4096u);
    EXPECT_EQ(w.fields().size(), 1024u);
}

TEST(NetPacket, ReaderNeedsTheBytesItReads) {
    const Bytes b = {5, 0, 0, 0, 'h', 'i', 0, 0, 9, 0, 0, 0, 1, 2};
    net::PacketReader r(b.data(), b.size());
    EXPECT_TRUE(r.need(14));
    EXPECT_FALSE(r.need(15));
    EXPECT_EQ(r.u32(), 5u);
    EXPECT_EQ(r.text(), "hi");
    EXPECT_EQ(r.position(), 7u);
    EXPECT_TRUE(r.need(4));  // from the next boundary, offset 8
    EXPECT_EQ(r.s32(), 9);
    EXPECT_FALSE(r.need(4));
    EXPECT_EQ(r.u32(), 0u);  // past the end: 0, and the reader stays failed
    EXPECT_FALSE(r.ok());
    EXPECT_FALSE(r.atEnd());

    const Bytes unterminated = {'a', 'b'};
    net::PacketReader t(unterminated.data(), unterminated.size());
    EXPECT_EQ(t.text(), "");
    EXPECT_FALSE(t.ok());
}

TEST(NetCatalogue, EveryRowIsInIdOrderAndFindable) {
    uint32_t last = 0;
    for (const net::MessageRow& row : net::Catalogue()) {
        EXPECT_GT(row.id, last);
        last = row.id;
        EXPECT_EQ(net::FindMessage(row.id), &row);
        EXPECT_TRUE(row.toServer.Travels() || row.toClients.Travels()) << row.id;
    }
    EXPECT_EQ(net::FindMessage(5), nullptr);
    EXPECT_EQ(triggers::kConditionParameters[5], 5);
    EXPECT_EQ(triggers::kActionParameters[1], 8);
    EXPECT_EQ(triggers::kActionParameters[16], 4);
}

// A trigger paste: side, x, y, once, disabled, then the conditions and the actions.
Bytes Trigger(uint32_t kind, std::vector<uint32_t> body) {
    net::PacketWriter w(kind, 2001);
    for (uint32_t v : {2u, 640u, 320u, 1u, 0u})
        w.u32(v);
    for (uint32_t v : body)
        w.u32(v);
    return w.bytes();
}

TEST(NetCatalogue, ParseTakesExactlyTheLayout) {
    const Bytes chat = net::PacketWriter(2, 3000).u32(3).text("gg").bytes();
    struct Case {
        const char* name;
        Bytes bytes;
        uint32_t kind;
        bool taken;
    };
    Bytes truncated = Words({2, 1, 300, 1, 17, 0, 5});
    truncated.push_back(6);
    Bytes chatLonger = chat;
    chatLonger.push_back('x');
    Bytes huge = Words({2, 3000, 1});
    huge.resize(4097, 'a');
    huge.back() = 0;
    const Case cases[] = {
        {"orders, two entries", Words({2, 1, 300, 2, 17, 0, 5, 6, 23, 0, 7, 8}), 2, true},
        {"orders, none", Words({2, 1, 300, 0}), 2, true},
        {"orders, count 2^31", Words({2, 1, 300, 0x80000000}), 2, false},
        {"orders, 51 entries", Words({2, 1, 300, 51}), 2, false},
        {"orders, one byte short", truncated, 2, false},
        {"orders, an entry too many", Words({2, 1, 300, 0, 17, 0, 5, 6}), 2, false},
        {"functions", Words({2, 430, 300, 1, 17, 1, 0}), 2, true},
        {"client's order", Words({1, 1, 1200, 2, 0, 640, 352, 17, 23}), 1, true},
        {"client's order, negative count", Words({1, 1, 1200, 0xFFFFFFFF, 0, 640, 352}), 1, false},
        {"server kind read as client", Words({2, 140, 2, 0}), 1, false},
        {"tick release", Words({2, 140, 2, 0}), 2, true},
        {"tick release, short", Words({2, 140, 2}), 2, false},
        {"seed", Words({2, 1799, 12345}), 2, true},
        {"seed missing", Words({2, 1799}), 2, false},
        {"chat", chat, 2, true},
        {"chat, byte behind the text", chatLonger, 2, false},
        {"chat over 4096 bytes", huge, 2, false},
        {"unknown id", Words({2, 5}), 2, false},
        {"only to the server", Words({2, 250, 1, 1}), 2, false},
        {"frame cut", Bytes{2, 0, 0, 0, 1}, 2, false},
        {"trigger, empty", Trigger(2, {0, 0}), 2, true},
        {"trigger, condition 5 and action 2", Trigger(2, {1, 5, 1, 2, 3, 4, 5, 1, 2, 9}), 2, true},
        {"trigger, condition type 0", Trigger(2, {1, 0, 0}), 2, false},
        {"trigger, action type 29", Trigger(2, {0, 1, 29, 1, 1, 1}), 2, false},
        {"trigger, 10^9 conditions", Trigger(2, {1000000000, 5}), 2, false},
        {"trigger, 129 actions", Trigger(2, {0, 129}), 2, false},
        {"trigger, short body", Trigger(2, {1, 5, 1, 2, 3, 4}), 2, false},
        {"trigger, a word behind", Trigger(2, {0, 0, 0}), 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseBytes(c.bytes, c.kind).has_value(), c.taken) << c.name;

    std::optional<net::Message> orders = ParseBytes(Words({2, 1, 300, 1, 17, 0xFFFFFFFF, 0xFFFFFFFB, 6}));
    ASSERT_TRUE(orders);
    // Unit and target ids are unsigned, the point signed.
    EXPECT_EQ(orders->words, (std::vector<double>{300, 1, 17, 4294967295.0, -5, 6}));
    std::optional<net::Message> c = ParseBytes(chat);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->texts, std::vector<std::string>{"gg"});
}

TEST(NetCatalogue, MapCellsOfRoomPoints) {
    double column = 0, row = 0;
    // The room point of the centre of cell (10, 20): iso_x/iso_y of grid (336, 656).
    net::MapCellOf(5888 + 336 - 656, -1952 + 336 / 2.0 + 656 / 2.0 - 16, &column, &row);
    EXPECT_EQ(column, 10);
    EXPECT_EQ(row, 20);
    EXPECT_TRUE(net::CellOnMap(5888, 0));
    EXPECT_FALSE(net::CellOnMap(0, 0));
    EXPECT_FALSE(net::CellOnMap(5888, 100000));
}

}  // namespace

namespace {

// Every id, each way it travels: a message of its layout is taken and writes back byte for byte;
// one word more or one byte less is not.
TEST(NetCatalogue, EveryLayoutParsesAndWritesBack) {
    auto fill = [](net::PacketWriter& w, const char* fields) {
        for (const char* f = fields; *f; ++f) {
            if (*f == 't')
                w.text("gg");
            else if (*f == 's')
                w.s32(7);
            else
                w.u32(7);
        }
    };
    for (const net::MessageRow& row : net::Catalogue()) {
        for (uint32_t kind : {net::kFromClient, net::kFromServer}) {
            const net::Layout& layout = kind == net::kFromClient ? row.toServer : row.toClients;
            if (!layout.Travels()) continue;
            SCOPED_TRACE(std::to_string(row.id) + " kind " + std::to_string(kind));
            net::PacketWriter w(kind, row.id);
            fill(w, layout.head);
            if (layout.shape == net::Shape::Trigger) {
                for (double v : {1, 5, 1, 2, 3, 4, 5, 1, 2, 9})
                    w.u32(v);
            } else if (layout.countAt >= 0) {
                // The count field was written as 7: seven entries.
                for (int i = 0; i < 7; ++i)
                    fill(w, layout.entry);
            }
            const Bytes& bytes = w.bytes();
            std::optional<net::Message> m = net::Parse(bytes.data(), bytes.size(), kind);
            ASSERT_TRUE(m);
            EXPECT_EQ(net::Encode(*m).bytes(), bytes);
            Bytes longer = bytes;
            longer.insert(longer.end(), 4, 0);
            EXPECT_FALSE(net::Parse(longer.data(), longer.size(), kind));
            EXPECT_FALSE(net::Parse(bytes.data(), bytes.size() - 1, kind));
        }
    }
}

}  // namespace

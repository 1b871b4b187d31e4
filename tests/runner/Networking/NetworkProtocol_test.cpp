// The wire formats on their own: the handshake's fixed values, the stream reader's cuts however
// the bytes are split, and the datagram reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Files/Networking/Networking_Protocol.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Cut = net::StreamReader::Cut;

Bytes Framed(const Bytes& payload) {
    Bytes out(net::kHeaderSize);
    net::MakeHeader(out.data(), static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

// Every build that talks to another must agree on these: a change here breaks the protocol.
TEST(NetworkProtocol, TheHandshakeValuesArePinned) {
    EXPECT_STREQ(net::kGreetingText, "Wq:PlovikServer01");
    EXPECT_EQ(strlen(net::kGreetingText), 17u);
    EXPECT_EQ(net::kReplyWord1, 0xCAFE2501u);
    EXPECT_EQ(net::kReplyWord2, 0x15F0C11Eu);
    EXPECT_EQ(net::kConfirmWord1, 0xBEEF0A0Cu);
    EXPECT_EQ(net::kConfirmWord2, 0x0C0FF1E5u);

    uint8_t greeting[18], reply[16], confirm[12];
    net::MakeGreeting(greeting);
    net::MakeReply(reply);
    net::MakeConfirm(confirm);
    EXPECT_EQ(Bytes(greeting, greeting + 18),
              (Bytes{'W', 'q', ':', 'P', 'l', 'o', 'v', 'i', 'k', 'S', 'e', 'r', 'v', 'e', 'r', '0', '1', 0}));
    EXPECT_EQ(Bytes(reply, reply + 16),
              (Bytes{0x01, 0x25, 0xFE, 0xCA, 0x1E, 0xC1, 0xF0, 0x15, 16, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Bytes(confirm, confirm + 12), (Bytes{0x0C, 0x0A, 0xEF, 0xBE, 0xE5, 0xF1, 0x0F, 0x0C, 12, 0, 0, 0}));
    EXPECT_TRUE(net::IsGreeting(greeting, 18));
    EXPECT_TRUE(net::IsReply(reply, 16));
    EXPECT_TRUE(net::IsConfirm(confirm, 12));
    EXPECT_EQ(std::string(net::kRefusal, net::kRefusalSize), "Wq:BYE");

    // A record must be whole and exact: one wrong word, one byte short or a wrong length word fails.
    reply[4] ^= 1;
    confirm[8] = 16;
    EXPECT_FALSE(net::IsReply(reply, 16));
    EXPECT_FALSE(net::IsConfirm(confirm, 12));
    EXPECT_FALSE(net::IsGreeting(greeting, 17));
    EXPECT_TRUE(net::IsReplyPrefix(reply, 4));
    EXPECT_FALSE(net::IsReplyPrefix(reply, 8));
}

TEST(NetworkProtocol, TheHeaderOfMessage11) {
    const Bytes framed = Framed({0x02, 0, 0, 0, 0x0B, 0, 0, 0, 0x01, 0, 0, 0});
    EXPECT_EQ(Bytes(framed.begin(), framed.begin() + 12),
              (Bytes{0xDE, 0xC0, 0xAD, 0xDE, 0x0C, 0, 0, 0, 0x0C, 0, 0, 0}));
}

// Feeds the stream in the given piece sizes (the rest in one piece), cutting after every piece as
// the poll does; answers each cut as "F:<size>", "U:<size>", "D:<size>" or "X".
std::vector<std::string> Cuts(const Bytes& stream, std::vector<size_t> pieces, bool debuggerLink = false) {
    net::StreamReader reader(debuggerLink);
    std::vector<std::string> out;
    size_t at = 0;
    pieces.push_back(stream.size());
    for (size_t piece : pieces) {
        const size_t n = std::min(piece, stream.size() - at);
        reader.Append(stream.data() + at, n);
        at += n;
        Bytes packet;
        for (Cut cut; (cut = reader.Next(&packet)) != Cut::None;) {
            if (cut == Cut::Malformed) {
                out.push_back("X");
                return out;
            }
            const char* tag = cut == Cut::Framed ? "F:" : cut == Cut::Unframed ? "U:" : "D:";
            out.push_back(tag + std::to_string(packet.size()));
        }
        if (at == stream.size()) break;
    }
    return out;
}

TEST(NetworkProtocol, TheStreamReaderCutsPacketsHoweverTheStreamIsSplit) {
    const Bytes a = Framed(Bytes(5, 'a')), b = Framed(Bytes(100000, 'b')), empty = Framed({});
    Bytes two = a;
    two.insert(two.end(), a.begin(), a.end());
    Bytes huge(12);
    net::MakeHeader(huge.data(), net::kMaxPacket + 1);
    Bytes debugger(20, 'd');
    net::PutU32(debugger.data(), net::kDebuggerMagic);
    net::PutU32(debugger.data() + 4, net::kDebuggerTag);
    net::PutU32(debugger.data() + 8, 20);
    Bytes unframedThenFramed = {'h', 'i'};
    unframedThenFramed.insert(unframedThenFramed.end(), a.begin(), a.end());

    struct Case {
        const char* name;
        Bytes stream;
        std::vector<size_t> pieces;
        std::vector<std::string> cuts;
        bool debuggerLink = false;
    } cases[] = {
        {"two packets in one read", two, {}, {"F:5", "F:5"}},
        {"a header split across reads waits for the rest", a, {5, 4}, {"F:5"}},
        {"byte by byte", a, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {"F:5"}},
        {"a 100 KB packet in pieces", b, {4096, 65536}, {"F:100000"}},
        {"an empty payload", empty, {}, {"F:0"}},
        {"unframed bytes come as they came", Bytes{'h', 'e', 'l', 'l', 'o'}, {2}, {"U:2", "U:3"}},
        {"unframed bytes carry what follows in the same read", unframedThenFramed, {}, {"U:19"}},
        {"an announced length over the cap", huge, {}, {"X"}},
        {"the debugger header is data elsewhere", debugger, {}, {"U:20"}},
        {"the debugger header on its link", debugger, {}, {"D:20"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Cuts(c.stream, c.pieces, c.debuggerLink), c.cuts);
    }
}

TEST(NetworkProtocol, TheDatagramReaderTakesTheSmallerLength) {
    Bytes framed = Framed({'x', 'y', 'z'});
    struct Case {
        const char* name;
        Bytes datagram;
        uint32_t announced;  // 0: as written
        size_t offset, size;
    } cases[] = {
        {"a framed datagram", framed, 0, 12, 3},
        {"announcing more than arrived", framed, 1000, 12, 3},
        {"announcing less", framed, 1, 12, 1},
        {"no header", Bytes{'a', 'b'}, 0, 0, 2},
        {"a header alone", Framed({}), 0, 12, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.announced) net::PutU32(c.datagram.data() + 8, c.announced);
        const net::Span span = net::DatagramPayload(c.datagram.data(), c.datagram.size());
        EXPECT_EQ(span.data - c.datagram.data(), static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(span.size, c.size);
    }
}

TEST(NetworkProtocol, AReliableDatagramOfHi) {
    const uint8_t hi[] = {'h', 'i'};
    const Bytes datagram = net::MakeRelyDatagram(net::kRelyReliable, 1, hi, 2);
    EXPECT_EQ(datagram, (Bytes{0x41, 0x17, 0xA1, 0xA1, 1, 0, 0, 0, 1, 0, 0, 0, 0x68, 0x69}));
    EXPECT_TRUE(net::RelyCrcMatches(datagram.data(), datagram.size()));
    Bytes flipped = datagram;
    flipped[13] ^= 0x10;
    EXPECT_FALSE(net::RelyCrcMatches(flipped.data(), flipped.size()));
}

TEST(NetworkProtocol, TheHexDumpLines) {
    std::string out;
    const uint8_t bytes[] = {'A', 'b', '1', ' ', 0xFF};
    net::HexDump([](const char* line, void* to) { *static_cast<std::string*>(to) += line; }, &out, bytes, 5);
    EXPECT_EQ(out, "00000000 ::  41 62 31 20 ff\t A b 1 . .\n");
}

}  // namespace

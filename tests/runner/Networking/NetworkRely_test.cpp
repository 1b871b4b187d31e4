// Reliable datagrams between two UDP sockets of this process: the wire form, checksums,
// duplicates, acknowledgements and resends on a clock the test moves.
#include <gtest/gtest.h>

#include <memory>

#include "runner/Networking/NetTestSupport.h"

namespace {

using namespace nettest;

int64_t g_now = 0;
int64_t Clock() {
    return g_now;
}

class RelyTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        g_now = 1000000;
        Network_SetClock(Clock);
    }
    // A UDP socket bound on loopback with the reliable flag; its id (port in *port).
    int Reliable(int* port) {
        const int id = Num("network_create_socket_ext", {1, 0});
        EXPECT_EQ(Num("network_set_config", {2, id}), 0);
        *port = Network_LocalPort(id);
        return id;
    }
};

TEST_F(RelyTest, AReliableDatagramOnTheWire) {
    int port = 0;
    const int sender = Reliable(&port);
    Peer receiver(true);
    const int to = receiver.Bind();
    const int hi = MakeBuffer(Text("hi"));
    EXPECT_EQ(Num("network_send_udp", {sender, "127.0.0.1", to, hi, 2}), 2);
    EXPECT_EQ(receiver.ReadDatagram(), (Bytes{0x41, 0x17, 0xA1, 0xA1, 1, 0, 0, 0, 1, 0, 0, 0, 0x68, 0x69}));
    // Without the flag the datagram is framed, and the answer counts the header.
    EXPECT_EQ(Num("network_set_config", {3, sender}), 0);
    EXPECT_EQ(Num("network_send_udp", {sender, "127.0.0.1", to, hi, 2}), 14);
    EXPECT_EQ(receiver.ReadDatagram(), Framed(Text("hi")));
}

TEST_F(RelyTest, DamagedAndRepeatedDatagramsAreDropped) {
    int port = 0;
    Reliable(&port);
    Peer sender(true);
    const int from = sender.Bind();
    const uint8_t hi[] = {'h', 'i'};
    const Bytes good = net::MakeRelyDatagram(net::kRelyReliable, 1, hi, 2);
    Bytes flipped = good;
    flipped[12] ^= 0x04;
    Bytes unknown = net::MakeRelyDatagram(7, 2, hi, 2);
    const std::string at = "127.0.0.1:" + std::to_string(from);

    sender.SendTo(flipped, port);
    sender.SendTo(good, port);
    sender.SendTo(good, port);
    sender.SendTo(unknown, port);
    sender.SendTo(Bytes{1, 2, 3}, port);  // under 8 bytes
    sender.SendTo(net::MakeRelyDatagram(net::kRelyPlain, 0, hi, 2), port);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(Settle(3).size(), 2u);
    EXPECT_EQ(OfType(3)[0].bytes, Text("hi"));
    EXPECT_EQ(OfType(3)[0].Num("port"), from);
    EXPECT_NE(trace.out.find("RELY: crc on incoming packet from " + at + " does not match, discarding!\n"),
              std::string::npos);
    EXPECT_NE(trace.out.find("Already received packet 1 from " + at + "\n"), std::string::npos);
    EXPECT_NE(trace.out.find("RELY: malformed packet from " + at + " (unknown type).  discarding!\n"),
              std::string::npos);
}

TEST_F(RelyTest, UnacknowledgedDatagramsComeAgainUntilAcknowledged) {
    int aPort = 0, bPort = 0;
    const int a = Reliable(&aPort);
    Reliable(&bPort);
    const int buffer = MakeBuffer(Text("order"));
    EXPECT_EQ(Num("network_send_udp", {a, "127.0.0.1", bPort, buffer, 5}), 5);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    // Within the second no acknowledgement goes back; after it, one does, and no resend comes.
    g_now += 1100000;
    Networking_Poll();
    g_now += 2100000;
    EXPECT_EQ(Settle(3).size(), 1u) << "acknowledged: never delivered again";
    EXPECT_EQ(trace.out.find("Already received packet 1"), std::string::npos);
}

TEST_F(RelyTest, ALostDatagramIsResentTenTimesAtMost) {
    int port = 0;
    const int sender = Reliable(&port);
    Peer sink(true);  // never acknowledges
    const int to = sink.Bind();
    const int buffer = MakeBuffer(Text("x"));
    EXPECT_EQ(Num("network_send_udp", {sender, "127.0.0.1", to, buffer, 1}), 1);
    EXPECT_EQ(sink.ReadDatagram().size(), 13u);
    Networking_Poll();
    EXPECT_TRUE(sink.ReadDatagram(20).empty()) << "not before 3 seconds";
    for (int resend = 0; resend < 10; ++resend) {
        g_now += 3000001;
        Networking_Poll();
        EXPECT_EQ(sink.ReadDatagram().size(), 13u) << resend;
    }
    g_now += 3000001;
    Networking_Poll();
    EXPECT_TRUE(sink.ReadDatagram(20).empty());
    EXPECT_NE(trace.out.find("not acknowledged after 10 resends, dropped"), std::string::npos);
}

TEST_F(RelyTest, ADestroyedSocketsPendingDatagramsAreDropped) {
    int port = 0;
    const int sender = Reliable(&port);
    Peer sink(true);
    const int to = sink.Bind();
    EXPECT_EQ(Num("network_send_udp", {sender, "127.0.0.1", to, MakeBuffer(Text("x")), 1}), 1);
    EXPECT_EQ(sink.ReadDatagram().size(), 13u);
    Call("network_destroy", {sender});
    // A new socket takes the slot: nothing goes out for the old one.
    int again = 0;
    Reliable(&again);
    g_now += 3000001;
    Networking_Poll();
    EXPECT_TRUE(sink.ReadDatagram(20).empty());
}

}  // namespace

namespace {

using namespace nettest;

class RelyLimits : public RelyTest {};

TEST_F(RelyLimits, AcknowledgementsGoOutBeforeTheRingFills) {
    int port = 0;
    Reliable(&port);
    Peer sender(true);
    sender.Bind();
    const uint8_t x[] = {'x'};
    for (uint32_t sequence = 1; sequence <= 254; ++sequence)
        sender.SendTo(net::MakeRelyDatagram(net::kRelyReliable, sequence, x, 1), port);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 254; }));
    // Within the same second: one acknowledgement of all 254.
    const Bytes ack = sender.ReadDatagram();
    ASSERT_EQ(ack.size(), 12u + 254u * 4u);
    EXPECT_TRUE(net::RelyCrcMatches(ack.data(), ack.size()));
    EXPECT_EQ(net::GetU32(ack.data() + 4), net::kRelyAcks);
    EXPECT_EQ(net::GetU32(ack.data() + 12), 1u);
    EXPECT_EQ(net::GetU32(ack.data() + ack.size() - 4), 254u);
}

TEST_F(RelyLimits, TheOldestIdlePeerMakesRoomForThe257th) {
    int port = 0;
    Reliable(&port);
    const uint8_t x[] = {'x'};
    const Bytes first = net::MakeRelyDatagram(net::kRelyReliable, 1, x, 1);
    Peer oldest(true);
    oldest.Bind();
    oldest.SendTo(first, port);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    std::vector<std::unique_ptr<Peer>> others;
    for (int i = 0; i < 256; ++i) {
        g_now += 10;
        others.push_back(std::make_unique<Peer>(true));
        others.back()->Bind();
        others.back()->SendTo(first, port);
        if (i % 32 == 31) {
            ASSERT_TRUE(PollUntil([&] { return CountType(3) == static_cast<size_t>(i + 2); }));
        }
    }
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 257; }));
    // Forgotten: its repeat is new again.
    oldest.SendTo(first, port);
    EXPECT_TRUE(PollUntil([] { return CountType(3) == 258; }));
}

}  // namespace

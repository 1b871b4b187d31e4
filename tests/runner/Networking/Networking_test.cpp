// Sockets, servers and their events over loopback: framing, the handshake from both ends, the
// events' maps, the host's own blocking connect, the built-ins' reports, and malformed input.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "Files/Networking/Networking_Socket.h"
#include "Files/Option/Option_Run.h"
#include "Files/Run/Run_Main.h"
#include "runner/Networking/NetTestSupport.h"

namespace {

using namespace nettest;

int ClientCount(int server) {
    NetworkSlot* slot = Network_Slot(server);
    return slot && slot->server ? slot->server->clientCount : -1;
}

TEST_F(NetTest, APacketIsFramedAndSentWhole) {
    Peer listener;
    const int port = listener.Listen();
    const int socket = Num("network_create_socket", {0});
    ASSERT_EQ(Num("network_connect_raw", {socket, "127.0.0.1", port}), 0);
    ASSERT_TRUE(listener.Accept());
    EXPECT_EQ(SendPacket(socket, Message11()), 24);
    const Bytes wire = listener.Read(24);
    EXPECT_EQ(wire, (Bytes{0xDE, 0xC0, 0xAD, 0xDE, 0x0C, 0, 0, 0, 0x0C, 0, 0, 0, 0x02, 0, 0, 0, 0x0B, 0, 0, 0, 0x01, 0,
                           0, 0}));
    // A size beyond the buffer is clamped to it; a negative one to nothing.
    const int buffer = MakeBuffer({1, 2, 3});
    EXPECT_EQ(Num("network_send_packet", {socket, buffer, 1000}), 15);
    EXPECT_EQ(Num("network_send_packet", {socket, buffer, -5}), 12);
    EXPECT_EQ(Num("network_send_raw", {socket, buffer, 2}), 2);
    EXPECT_EQ(listener.Read(15 + 12 + 2).size(), 29u);
    // A slot not in use or a buffer that does not exist: -1, silently.
    EXPECT_EQ(Num("network_send_packet", {socket + 1, buffer, 3}), -1);
    EXPECT_EQ(Num("network_send_packet", {socket, 999, 3}), -1);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(NetTest, TheHandshakeFromTheServersSide) {
    int port = 0;
    const int server = Server(8, false, &port);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    const Bytes greeting = peer.Read(18, 3000);
    ASSERT_EQ(greeting.size(), 18u);
    EXPECT_TRUE(net::IsGreeting(greeting.data(), greeting.size()));
    EXPECT_TRUE(Events().empty()) << "no event before the reply";
    Bytes reply(16);
    net::MakeReply(reply.data());
    // The reply and a packet right behind it, in one send: the packet stays in the stream.
    Bytes both = reply;
    const Bytes packet = Framed(Text("behind"));
    both.insert(both.end(), packet.begin(), packet.end());
    peer.Send(both);
    const Bytes confirm = peer.Read(12);
    EXPECT_TRUE(net::IsConfirm(confirm.data(), confirm.size()));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    const std::vector<Event> connects = OfType(1);
    ASSERT_EQ(connects.size(), 1u);
    const Event& c = connects[0];
    EXPECT_EQ(c.Num("id"), server);
    EXPECT_EQ(c.Num("port"), port);
    EXPECT_EQ(c.Text("ip"), "127.0.0.1");
    const int client = static_cast<int>(c.Num("socket"));
    EXPECT_NE(client, server);
    const Event data = OfType(3)[0];
    EXPECT_EQ(data.Num("id"), client);
    EXPECT_EQ(data.bytes, Text("behind"));
    EXPECT_EQ(ClientCount(server), 1);

    // The type 1 keys are these, in this order; every event of the run uses the one map.
    int32_t count = 0;
    const char* const* keys = Network_EventKeys(1, &count);
    EXPECT_EQ(std::vector<std::string>(keys, keys + count),
              (std::vector<std::string>{"type", "id", "socket", "port", "ip"}));
    EXPECT_EQ(c.keys.size(), 5u);
    EXPECT_EQ(c.map, data.map);
    EXPECT_EQ(c.map, Network_EventMap());
    EXPECT_EQ(AsyncLoadMap, -1);

    // The peer leaves: one disconnect with the client's former id.
    peer.Close();
    ASSERT_TRUE(PollUntil([] { return CountType(2) == 1; }));
    const Event gone = OfType(2)[0];
    EXPECT_EQ(gone.Num("id"), server);
    EXPECT_EQ(gone.Num("socket"), client);
    EXPECT_EQ(gone.Num("port"), port);
    EXPECT_EQ(gone.Text("ip"), "127.0.0.1");
    EXPECT_FALSE(Network_InUse(client));
    EXPECT_EQ(ClientCount(server), 0);
    EXPECT_NE(trace.out.find("Client(" + std::to_string(client) + ") Disconnected: 127.0.0.1\n"), std::string::npos);
}

TEST_F(NetTest, AWrongReplyOrSilenceNeverConnects) {
    int port = 0;
    Server(8, false, &port);
    // A reply with a wrong word: logged, its slot freed, no event.
    Peer wrong;
    ASSERT_TRUE(wrong.Connect(port));
    ASSERT_EQ(wrong.Read(18).size(), 18u);
    const int slot = 1;  // the first client takes the slot after the server's
    EXPECT_TRUE(Network_InUse(slot));
    Bytes reply(16);
    net::MakeReply(reply.data());
    reply[5] ^= 0x40;
    wrong.Send(reply);
    EXPECT_TRUE(wrong.SeesClose());
    EXPECT_NE(trace.out.find("ERROR: login failed\n"), std::string::npos);
    EXPECT_FALSE(Network_InUse(slot));

    // A client that never answers the greeting and then leaves raises nothing either.
    Peer silent;
    ASSERT_TRUE(silent.Connect(port));
    ASSERT_EQ(silent.Read(18).size(), 18u);
    silent.Close();
    EXPECT_TRUE(Settle(1, 100).empty());
    EXPECT_TRUE(Events().empty());
}

TEST_F(NetTest, AFullServerRefusesTheNextClient) {
    int port = 0;
    const int server = Server(2, false, &port);
    Peer a, b, c;
    Handshake(a, port);
    Handshake(b, port);
    ASSERT_TRUE(PollUntil([] { return CountType(1) == 2; }));
    ASSERT_TRUE(c.Connect(port));
    EXPECT_EQ(c.Read(100), Text("Wq:BYE")) << "exactly the six bytes, then the end";
    EXPECT_NE(trace.out.find("Client Refused: 127.0.0.1\n"), std::string::npos);
    EXPECT_EQ(ClientCount(server), 2);
    EXPECT_EQ(Settle(1).size(), 2u);
    // This process's own client is refused the same way: its connect fails.
    const int socket = Num("network_create_socket", {0});
    EXPECT_EQ(Num("network_connect", {socket, "127.0.0.1", port}), -1);
    EXPECT_EQ(ClientCount(server), 2);
}

TEST_F(NetTest, TheHostConnectsToItsOwnServer) {
    const int server = Server();
    const int port = Network_ServerPort(server);
    // The server greets the new client with a packet right behind the confirmation, from inside
    // its connect event.
    OnEvent() = [this](const Event& e) {
        if (e.Type() == 1) SendPacket(static_cast<int>(e.Num("socket")), Message11());
    };
    const int client = Num("network_create_socket", {0});
    EXPECT_EQ(Num("network_connect", {client, "127.0.0.1", port}), 0);
    ASSERT_EQ(CountType(1), 1u) << "the server's connect event comes during the call";
    EXPECT_EQ(CountType(3), 0u);
    EXPECT_NE(trace.out.find("Socket Connected.\n"), std::string::npos);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    const Event data = OfType(3)[0];
    EXPECT_EQ(data.Num("id"), client);
    EXPECT_EQ(data.bytes, Message11());
    EXPECT_EQ(data.Num("size"), 12);
    EXPECT_EQ(data.bufferPosition, 0);
    EXPECT_EQ(data.Text("ip"), "127.0.0.1");
    EXPECT_EQ(data.Num("port"), port);
    // The event's buffer is gone once the event is over.
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(data.Num("buffer"))), nullptr);

    // And back: the client's packet reaches the server's side of it.
    const int accepted = static_cast<int>(OfType(1)[0].Num("socket"));
    EXPECT_EQ(SendPacket(client, Text("pong")), 16);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(OfType(3)[1].Num("id"), accepted);
    EXPECT_EQ(OfType(3)[1].bytes, Text("pong"));
}

TEST_F(NetTest, PacketsArriveWholeAndInOrder) {
    int port = 0;
    const int server = Server(8, false, &port);
    Peer peer;
    Handshake(peer, port);
    ASSERT_TRUE(PollUntil([] { return CountType(1) == 1; }));
    Events().clear();

    // Two packets in one read: two events sharing the one map.
    Bytes two = Framed(Text("one"));
    const Bytes second = Framed(Text("two"));
    two.insert(two.end(), second.begin(), second.end());
    peer.Send(two);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(OfType(3)[0].bytes, Text("one"));
    EXPECT_EQ(OfType(3)[1].bytes, Text("two"));
    EXPECT_EQ(OfType(3)[0].map, OfType(3)[1].map);

    // A header split across two polls: one event.
    Events().clear();
    const Bytes split = Framed(Text("split"));
    peer.Send(Bytes(split.begin(), split.begin() + 5));
    EXPECT_TRUE(Settle(3).empty());
    peer.Send(Bytes(split.begin() + 5, split.end()));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(OfType(3)[0].bytes, Text("split"));

    // 100 KB in one packet.
    Events().clear();
    Bytes big(100 * 1024);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = static_cast<uint8_t>(i * 7);
    peer.Send(Framed(big));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(OfType(3)[0].bytes, big);

    // An empty payload: size 0 and no script error.
    Events().clear();
    peer.Send(Framed({}));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(OfType(3)[0].Num("size"), 0);
    EXPECT_TRUE(errors.messages().empty());
    EXPECT_EQ(ClientCount(server), 1);
}

TEST_F(NetTest, ARawServerConnectsAtOnceAndPassesBytesAsTheyCame) {
    int port = 0;
    const int server = Server(8, true, &port);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(PollUntil([] { return CountType(1) == 1; }));
    EXPECT_EQ(OfType(1)[0].Num("id"), server);
    peer.Send(Text("GET / HTTP/1.0\r\n"));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(OfType(3)[0].bytes, Text("GET / HTTP/1.0\r\n"));
    // A raw client was connected from the start: its leaving is a disconnect.
    peer.Close();
    EXPECT_TRUE(PollUntil([] { return CountType(2) == 1; }));
}

// Bad input from one peer ends that peer's connection only; the other goes on.
TEST_F(NetTest, MalformedInputEndsOnlyThatConnection) {
    Bytes huge(12);
    net::MakeHeader(huge.data(), net::kMaxPacket + 1);
    Bytes cut = Framed(Bytes(100, 'c'));
    cut.resize(40);
    struct Case {
        const char* name;
        Bytes bytes;
        bool closeAfter;
        bool endsConnection;  // the server closes it (the peer sees the end)
        size_t dataEvents;
    } cases[] = {
        {"a length over 16 MiB", huge, false, true, 0},
        {"a huge length word", Bytes{0xDE, 0xC0, 0xAD, 0xDE, 0x0C, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false, true, 0},
        {"bad magic is unframed data", Bytes{0xDF, 0xC0, 0xAD, 0xDE, 0x0C, 0, 0, 0, 4, 0, 0, 0}, false, false, 1},
        {"a close in the middle of a packet", cut, true, true, 0},
    };
    int port = 0;
    const int server = Server(8, false, &port);
    Peer steady;
    Handshake(steady, port);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Peer bad;
        Handshake(bad, port);
        ASSERT_TRUE(PollUntil([] { return !OfType(1).empty(); }));
        const int badId = static_cast<int>(OfType(1).back().Num("socket"));
        Events().clear();
        bad.Send(c.bytes);
        if (c.closeAfter) bad.Close();
        if (c.endsConnection) {
            if (!c.closeAfter) {
                EXPECT_TRUE(bad.SeesClose());
            }
            EXPECT_TRUE(PollUntil([] { return CountType(2) == 1; }));
            EXPECT_FALSE(Network_InUse(badId));
        }
        EXPECT_EQ(Settle(3).size(), c.dataEvents);
        // The steady client still gets through.
        Events().clear();
        steady.Send(Framed(Text("ok")));
        ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
        EXPECT_EQ(OfType(3)[0].bytes, Text("ok"));
        Events().clear();
    }
    EXPECT_GE(ClientCount(server), 1);
}

TEST_F(NetTest, SocketsDestroyedInTheirOwnEventsAndServersThatLeaveTheirClients) {
    int port = 0;
    const int server = Server(8, false, &port);
    Peer a, b;
    Handshake(a, port);
    Handshake(b, port);
    ASSERT_TRUE(PollUntil([] { return CountType(1) == 2; }));
    const int first = static_cast<int>(OfType(1)[0].Num("socket"));
    const int second = static_cast<int>(OfType(1)[1].Num("socket"));
    Events().clear();

    // The first client's data event destroys its own socket, and deletes its buffer: a buffer of
    // the script's that takes the freed index outlives the event.
    int32_t kept = -1;
    OnEvent() = [&](const Event& e) {
        if (e.Type() == 3) {
            Buffer_Delete(static_cast<int32_t>(e.Num("buffer")));
            kept = MakeBuffer(Text("mine"));
            EXPECT_EQ(kept, static_cast<int32_t>(e.Num("buffer")));
            Call("network_destroy", {static_cast<int>(e.Num("id"))});
        }
    };
    a.Send(Framed(Text("bye")));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_NE(Buffer_Get(kept), nullptr);
    EXPECT_FALSE(Network_InUse(first));
    EXPECT_TRUE(a.SeesClose());
    OnEvent() = nullptr;

    // Destroying the server raises nothing; its client stays in its slot as a plain socket.
    Events().clear();
    Call("network_destroy", {server});
    EXPECT_FALSE(Network_InUse(server));
    EXPECT_TRUE(Network_IsSocket(second));
    b.Send(Framed(Text("still here")));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(OfType(3)[0].Num("id"), second);
    EXPECT_EQ(OfType(3)[0].bytes, Text("still here"));
    EXPECT_EQ(CountType(2), 0u);
    // An index outside the table is ignored.
    Call("network_destroy", {5000});
    Call("network_destroy", {-1});
}

TEST_F(NetTest, TheBuiltinsReportTheirMisuse) {
    // 1024 sockets fill the table (TCP sockets make no system socket before they connect).
    for (int i = 0; i < NETWORK_SLOTS; ++i)
        ASSERT_EQ(Num("network_create_socket", {0}), i);
    EXPECT_EQ(Num("network_create_socket", {0}), -1);
    EXPECT_EQ(Num("network_create_server", {0, 0, 4}), -1);
    EXPECT_EQ(Reports(), (std::vector<std::string>{"Cannot allocate any more sockets", "Cannot allocate anymore sockets"}));
    // The lowest free slot is handed out next.
    Call("network_destroy", {700});
    Call("network_destroy", {3});
    EXPECT_EQ(Num("network_create_socket", {1}), 3);
    Network_DestroyAll();

    Reports().clear();
    EXPECT_EQ(Num("network_create_server", {0, 0, 1015}), -1);
    EXPECT_EQ(Num("network_create_server", {0, 0, 0}), -1);
    const int server = Num("network_create_server", {0, 0, 1014});
    EXPECT_GE(server, 0);
    const int socket = Num("network_create_socket", {0});
    EXPECT_EQ(Num("network_connect", {socket, "127.0.0.1"}), 0);
    EXPECT_EQ(Num("network_connect", {"x", "127.0.0.1", 1}), 0);
    EXPECT_EQ(Num("network_connect", {Val::Int32(socket), "127.0.0.1", 1}), 0);
    EXPECT_EQ(Num("network_connect", {server, "127.0.0.1", 1}), 0);
    EXPECT_EQ(Num("network_set_config", {7, 0}), -1);
    EXPECT_EQ(Num("network_set_config", {0, 5000}), 0);
    EXPECT_EQ(Num("network_create_socket", {2}), 2);
    EXPECT_EQ(Reports(), (std::vector<std::string>{
                             "Maximum number of clients for server must be less than 1014 on this platform",
                             "Maximum number of clients for server cannot be less than 1",
                             "Illegal argument count",
                             "Illegal argument type",
                             "Illegal argument type",
                             "Illegal socket index",
                             "network_set_config : unknown parameter",
                             "Error: Bluetooth not yet implemented",
                         }));
    EXPECT_EQ(Call("network_resolve", {"localhost"}).text(), "127.0.0.1");
    EXPECT_EQ(Call("network_resolve", {"10.1.2.3"}).text(), "10.1.2.3");
    EXPECT_EQ(Call("network_resolve", {"no.such.host.invalid"}).text(), "");
}

TEST_F(NetTest, ConnectsThatFail) {
    // A closed port: the blocking connect reports failure; the non-blocking one raises one type 4
    // event with succeeded 0.
    Peer closed;
    const int port = closed.Bind();  // bound, not listening: the connect is refused
    const int socket = Num("network_create_socket", {0});
    EXPECT_LT(Num("network_connect", {socket, "127.0.0.1", port}), 0);
    const int other = Num("network_create_socket", {0});
    EXPECT_EQ(Num("network_set_config", {1, 1}), 0);
    EXPECT_EQ(Num("network_connect", {other, "127.0.0.1", port}), 0);
    ASSERT_TRUE(PollUntil([] { return CountType(4) == 1; }));
    const Event result = OfType(4)[0];
    EXPECT_EQ(result.Num("succeeded"), 0);
    EXPECT_EQ(result.Num("socket"), other);
    EXPECT_EQ(result.Num("id"), other);
    EXPECT_EQ(result.Num("port"), port);
    EXPECT_EQ(result.Text("ip"), "127.0.0.1");
    EXPECT_EQ(Settle(4).size(), 1u);
}

// The clock the handshake reads: each reading moves it on by 100 ms.
int64_t g_fakeNow = 0;
int64_t FakeClock() {
    return g_fakeNow += 100000;
}

TEST_F(NetTest, AServerThatNeverGreetsFailsTheConnectAfterFiveSeconds) {
    Peer mute;
    const int port = mute.Listen();
    Network_SetClock(FakeClock);
    g_fakeNow = 0;
    const int socket = Num("network_create_socket", {0});
    EXPECT_EQ(Num("network_connect", {socket, "127.0.0.1", port}), -1);
    EXPECT_GT(g_fakeNow, 5000000);
    EXPECT_LT(g_fakeNow, 5500000);
}

TEST_F(NetTest, ANonBlockingConnectRunsTheHandshakeInThePoll) {
    int port = 0;
    const int server = Server(8, false, &port);
    Num("network_set_config", {1, 1});
    const int socket = Num("network_create_socket", {0});
    EXPECT_EQ(Num("network_connect", {socket, "localhost", port}), 0);
    EXPECT_TRUE(Events().empty());
    ASSERT_TRUE(PollUntil([] { return CountType(4) == 1 && CountType(1) == 1; }));
    EXPECT_EQ(OfType(4)[0].Num("succeeded"), 1);
    EXPECT_EQ(OfType(1)[0].Num("id"), server);
    EXPECT_EQ(SendPacket(socket, Text("after")), 17);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(OfType(3)[0].bytes, Text("after"));
}

TEST_F(NetTest, UdpDatagramsFramedAndRaw) {
    const int receiver = Num("network_create_socket_ext", {1, 0});
    ASSERT_GE(receiver, 0);
    const int port = Network_LocalPort(receiver);
    const int sender = Num("network_create_socket", {1});
    const int buffer = MakeBuffer(Text("datagram"));
    EXPECT_EQ(Num("network_send_udp", {sender, "127.0.0.1", port, buffer, 8}), 20);
    EXPECT_EQ(Num("network_send_udp_raw", {sender, "127.0.0.1", port, buffer, 4}), 4);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(OfType(3)[0].bytes, Text("datagram"));
    EXPECT_EQ(OfType(3)[1].bytes, Text("data"));
    EXPECT_EQ(OfType(3)[0].Num("id"), receiver);
    EXPECT_EQ(OfType(3)[0].Num("port"), Network_LocalPort(sender));

    // A UDP server's data events carry each sender.
    Events().clear();
    const int server = Num("network_create_server", {1, 0, 4});
    const int serverPort = Network_ServerPort(server);
    Peer one(true), two(true);
    one.Bind();
    two.Bind();
    one.SendTo(Framed(Text("1")), serverPort);
    two.SendTo(Text("2"), serverPort);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    EXPECT_EQ(OfType(3)[0].Num("id"), server);
    EXPECT_EQ(OfType(3)[0].bytes, Text("1"));
    EXPECT_EQ(OfType(3)[0].Num("port"), one.Port());
    EXPECT_EQ(OfType(3)[1].Num("port"), two.Port());
    EXPECT_EQ(OfType(3)[1].bytes, Text("2"));
}

TEST_F(NetTest, TheStepPollsRightAfterTheBeginStep) {
    int port = 0;
    Server(8, true, &port);
    Peer peer;
    ASSERT_TRUE(peer.Connect(port));
    ASSERT_TRUE(PollUntil([] { return CountType(1) == 1; }));
    peer.Send(Text("x"));
    std::vector<std::string> order;
    world::Handlers()[1] = [&](CInstance*, CInstance*) { order.push_back("begin step"); };
    world::Handlers()[2] = [&](CInstance*, CInstance*) { order.push_back("step"); };
    OnEvent() = [&](const Event& e) { order.push_back("network " + std::to_string(e.Type())); };
    for (int step = 0; step < 2000 && CountType(3) == 0; ++step) {
        order.clear();
        Run_DoAStep();
        usleep(500);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"begin step", "network 3", "step"}));
}

// Event code connects to this process's own server: the server's connect event runs nested in
// the data event, and async_load is the data event's map again afterwards. A script that destroys
// the event map gets a new one with the next event.
TEST_F(NetTest, EventCodeConnectsToItsOwnServer) {
    const int server = Server();
    const int serverPort = Network_ServerPort(server);
    int rawPort = 0;
    Server(8, true, &rawPort);
    Peer peer;
    ASSERT_TRUE(peer.Connect(rawPort));
    ASSERT_TRUE(PollUntil([] { return CountType(1) == 1; }));
    Events().clear();
    int connected = -5, client = -1;
    int32_t mapAfter = -2, outerMap = -3;
    bool once = false;
    OnEvent() = [&](const Event& e) {
        if (e.Type() != 3 || once) return;
        once = true;
        outerMap = e.map;
        client = Num("network_create_socket", {0});
        connected = Num("network_connect", {client, "127.0.0.1", serverPort});
        mapAfter = AsyncLoadMap;
        DsMap_Delete(AsyncLoadMap);
    };
    peer.Send(Text("go"));
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_EQ(connected, 0);
    ASSERT_EQ(CountType(1), 1u);
    EXPECT_EQ(OfType(1)[0].Num("id"), server);
    EXPECT_EQ(mapAfter, outerMap);
    EXPECT_EQ(AsyncLoadMap, -1);

    // The map was destroyed: the next event makes a new one.
    EXPECT_EQ(SendPacket(client, Text("again")), 17);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 2; }));
    EXPECT_NE(DsMap_Get(OfType(3)[1].map), nullptr);
    EXPECT_EQ(OfType(3)[1].bytes, Text("again"));
}

TEST_F(NetTest, TheDebugOptionDumpsWhatIsSentAndReceived) {
    RunConfig.networkDebug = true;
    int port = 0;
    Server(8, true, &port);
    const int socket = Num("network_create_socket", {0});
    ASSERT_EQ(Num("network_connect_raw", {socket, "127.0.0.1", port}), 0);
    EXPECT_EQ(SendPacket(socket, Message11()), 24);
    ASSERT_TRUE(PollUntil([] { return CountType(3) == 1; }));
    EXPECT_NE(trace.out.find("WRI : 00000000 ::  02 00 00 00 0b 00 00 00 01 00 00 00\t . . . . . . . . . . . .\n"),
              std::string::npos);
    EXPECT_NE(trace.out.find("RCV : 00000000 ::  02 00 00 00 0b"), std::string::npos);
}

// The host in another process: the test starts a second copy of itself (fork) that hosts on
// loopback, answers "ping" with "pong" and reports by its exit code that it saw the connect, the
// ping and the disconnect.
TEST_F(NetTest, TwoProcessesExchangePacketsAndTheHostSeesTheDisconnect) {
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(channel[0]);
        Events().clear();
        int port = 0;
        const int server = Server(8, false, &port);
        bool pinged = false;
        OnEvent() = [&](const Event& e) {
            if (e.Type() == 3 && e.bytes == Text("ping")) {
                pinged = true;
                SendPacket(static_cast<int>(e.Num("id")), Text("pong"));
            }
        };
        (void)!write(channel[1], &port, sizeof port);
        const bool done = PollUntil([] { return CountType(2) == 1; }, 10000);
        const bool ok = done && pinged && CountType(1) == 1 && OfType(1)[0].Num("id") == server;
        _exit(ok ? 0 : 3);
    }
    close(channel[1]);
    int port = 0;
    pollfd p{channel[0], POLLIN, 0};
    ASSERT_GT(poll(&p, 1, 10000), 0);
    ASSERT_EQ(read(channel[0], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    close(channel[0]);

    const int socket = Num("network_create_socket", {0});
    EXPECT_EQ(Num("network_connect", {socket, "127.0.0.1", port}), 0);
    EXPECT_EQ(SendPacket(socket, Text("ping")), 16);
    EXPECT_TRUE(PollUntil([] { return CountType(3) == 1; }, 10000));
    if (CountType(3) == 1) {
        EXPECT_EQ(OfType(3)[0].bytes, Text("pong"));
    }
    Call("network_destroy", {socket});

    int status = -1;
    for (int waited = 0; waited < 10000; waited += 5) {
        if (waitpid(child, &status, WNOHANG) == child) break;
        usleep(5000);
    }
    if (!WIFEXITED(status)) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        FAIL() << "the hosting process did not finish";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace

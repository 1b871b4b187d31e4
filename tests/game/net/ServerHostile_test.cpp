// Hostile peers against the match server (and the second server object): one table of what a
// client may try, each row on a fresh server with two players in one match, and after every row
// the match still runs (a confirmation cycle of the honest players releases their order). Then the
// stranger and the hello on real loopback connections.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Networking/Networking.h"
#include "Files/Networking/Networking_Protocol.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "game/net/ServerFixture.h"
#include "net/Net_Catalogue.h"
#include "net/Server.h"

using namespace wq;

namespace net_test {
namespace {

using U = std::vector<uint32_t>;

class ServerHostile : public ServerTest {
protected:
    // A new server with the two players 201 (side 1) and 202 (side 2).
    void Fresh() {
        if (server) Instance_Destroy(server);
        server = Make(serverObject);
        ASSERT_NE(server, nullptr);
        nextSocket = 201;
        Join(2);
        Take();
    }
    size_t Queued() {
        size_t n = List(iv::l_real_list).size() + List(iv::function_uid).size();
        for (InstanceVar v : {iv::ds_1_1, iv::ds_1_2, iv::ds_1_3, iv::ds_1_4, iv::ds_2_1, iv::ds_2_2})
            n += List(v).size();
        return n;
    }
    // The honest players still play: an order of side 1 goes out when both have confirmed.
    void MatchRunsOn(const std::string& row) {
        Take();
        Send(201, W(1, 1).s32(0).s32(1).s32(3).s32(4).s32(5).s32(60));
        Send(201, W(1, 250).u32(1).u32(0));
        Send(202, W(1, 250).u32(2).u32(0));
        std::vector<std::vector<uint8_t>> sent = Take();
        ASSERT_FALSE(sent.empty()) << row;
        EXPECT_EQ(U32s(sent.back()), (U{2, 1, 205, 1, 60, 3, 4, 5})) << row;
    }
    std::vector<uint8_t> Chat(double side, const std::string& text) {
        return W(1, 3000).u32(side).text(text).bytes();
    }
    // The table below, against serverObject.
    void EveryRow();
};

struct Row {
    const char* name;
    std::function<void()> act;
    std::function<void()> check;
};

void ServerHostile::EveryRow() {
    StartServer(2);
    WriteSidebar({Item(10, 1, 5), Item(10, 1, 5)});
    CInstance* theirs = Unit(50, 2);
    ASSERT_NE(theirs, nullptr);
    const std::vector<uint8_t> big(5000, 1);
    const auto nothing = [this] {
        EXPECT_TRUE(Take().empty());
        EXPECT_EQ(Queued(), 0u);
    };
    const Row rows[] = {
        {"a stranger on another listener and one without hello",
         [this] {
             Send(0, W(1, 250).u32(0).u32(0));  // data from a socket of nobody's
             Deliver(DsMap_CreateFromPairs(
                 {{"type", 1, nullptr}, {"id", 999, nullptr}, {"socket", 230, nullptr}}));
             Send(230, W(1, 250).u32(3).u32(0));
             Connect(231);
             Send(231, W(1, 250).u32(3).u32(0));
         },
         [this] {
             EXPECT_FALSE(Listed(230));
             EXPECT_FALSE(Listed(231));
             EXPECT_EQ(List(iv::socketlist).size(), 2u);
             EXPECT_TRUE(Take().empty());
         }},
        {"a double 250 of one client",
         [this] {
             Send(202, W(1, 1).s32(0).s32(1).s32(3).s32(4).s32(5).s32(61));
             Send(202, W(1, 250).u32(2).u32(0));
             Send(202, W(1, 250).u32(2).u32(0));
         },
         [this] {
             std::vector<std::vector<uint8_t>> sent = Take();
             ASSERT_EQ(sent.size(), 4u);
             EXPECT_EQ(U32s(sent[3]), (U{2, 140, 1, 0}));
             EXPECT_EQ(List(iv::l_real_list).size(), 1u);
             // The other client is gone: it leaves the count, the waiting one is released and the
             // cycle completes.
             Lose(201);
             sent = Take();
             ASSERT_EQ(sent.size(), 3u);
             EXPECT_EQ(sentTo, (std::vector<double>{202, 202, 202}));
             EXPECT_EQ(net::PacketWriter(2, 3000).u32(0).text("Player 1 disconnected.").bytes(), sent[0]);
             EXPECT_EQ(U32s(sent[1]), (U{2, 140, 2, 0}));
             EXPECT_EQ(U32s(sent[2]), (U{2, 1, 205, 1, 61, 3, 4, 5}));
             Fresh();
         }},
        {"an order for another side's unit",
         [this] { Send(201, W(1, 1).s32(0).s32(1).s32(3).s32(4).s32(5).s32(50)); }, nothing},
        {"a function of another side's unit", [this] { Send(201, W(1, 430).u32(1).u32(50).u32(2)); },
         nothing},
        {"an order of 2^31 units",
         [this] { Send(201, W(1, 1).s32(0).u32(2147483648.0).s32(3).s32(4).s32(5).s32(60)); }, nothing},
        {"an order past its body", [this] { Send(201, W(1, 1).s32(0).s32(3).s32(3).s32(4).s32(5).s32(60)); },
         nothing},
        {"a function for the wrong side", [this] { Send(201, W(1, 430).u32(2).u32(60).u32(2)); }, nothing},
        {"production counts and items out of range",
         [this] {
             for (double count : {0.0, 129.0, 4e9})
                 Send(201, W(1, 700).u32(1).u32(1).u32(count));
             for (double item : {0.0, 1e6, 3.0})
                 Send(201, W(1, 700).u32(1).u32(item).u32(1));
         },
         nothing},
        {"a placement on a blocked site",
         [this] {
             Call(fn::ds_list_add, {Var(server, iv::s_queue_1_1), 1});
             Call(fn::mp_grid_add_cell, {Of(obj::grid_handle, iv::grid), 10, 10});
             Send(201, W(1, 705).u32(1).u32(1).u32(320).u32(320));
             Send(201, W(1, 705).u32(1).u32(1).u32(0xFFFFFF00u).u32(320));
         },
         [this] {
             EXPECT_TRUE(Take().empty());
             EXPECT_EQ(List(iv::s_queue_1_1), std::vector<double>({1}));
             Call(fn::ds_list_clear, {Var(server, iv::s_queue_1_1)});
         }},
        {"ids no client sends",
         [this] {
             Send(201, W(1, 2).u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).u32(1));
             Send(201, W(1, 3).u32(1).u32(2).u32(3).u32(4).u32(5).u32(1));
             Send(201, W(1, 4).u32(1).u32(1).u32(2));
             Send(201, W(1, 10).text("a").text("b"));
             Send(201, W(1, 150).u32(1));
             Send(201, W(1, 170));
         },
         nothing},
        {"a chat of 4 KB and one with control bytes",
         [this] {
             SendBytes(201, Chat(1, std::string(4070, 'x')));
             SendBytes(201, Chat(1, "a\x01\x1b[2Jb\x7f"));
             SendBytes(201, Chat(1, "\xc3"));  // not UTF-8
             SendBytes(201, Chat(2, "hi"));    // not the sender's side
         },
         [this] {
             std::vector<std::vector<uint8_t>> sent = Take();
             ASSERT_EQ(sent.size(), 4u);
             EXPECT_EQ(sent[0], net::PacketWriter(2, 3000).u32(1).text(std::string(255, 'x')).bytes());
             EXPECT_EQ(sent[2], net::PacketWriter(2, 3000).u32(1).text("a  [2Jb ").bytes());
         }},
        {"editor ids out of the editor and out of range",
         [this] {
             Send(201, W(1, 110).u32(1).u32(2).u32(3).u32(4));
             Of(obj::ingame_sys, iv::editing) = 1;
             Send(201, W(1, 101)
                           .u32(1)
                           .u32(6000)
                           .u32(0)
                           .u32(0)
                           .u32(0)
                           .u32(1)
                           .u32(1)
                           .u32(0)
                           .u32(4294967295.0)
                           .u32(1)
                           .u32(0));
             Send(201, W(1, 2000).u32(1).u32(1).u32(1).u32(256).u32(0).u32(0).u32(5).u32(0));
             Send(201, W(1, 2001).u32(1).u32(2).u32(3).u32(0).u32(0).u32(1e9).u32(0));
             Send(201, W(1, 103).u32(1).u32(1).u32(1).u32(99).u32(0).u32(1).u32(0));
         },
         [this] {
             EXPECT_TRUE(Take().empty());
             Of(obj::ingame_sys, iv::editing) = 0;
         }},
        {"a message of 5000 bytes", [this, &big] { SendBytes(202, big); },
         [this] {
             EXPECT_FALSE(Listed(202));
             Fresh();
         }},
        {"nine violations",
         [this] {
             for (int i = 0; i < net::kMaxViolations; ++i)
                 Send(202, W(1, 170));
             EXPECT_TRUE(Listed(202));
             Send(202, W(1, 170));
         },
         [this] {
             EXPECT_FALSE(Listed(202));
             Fresh();
         }},
        {"65 messages in one step",
         [this] {
             Step();  // the hello counted in the step it came
             for (int i = 0; i < net::kMaxMessagesPerStep; ++i)
                 Send(202, W(1, 1).s32(0).s32(0).s32(0).s32(0).s32(0));
             Step();
             for (int i = 0; i < net::kMaxMessagesPerStep; ++i)
                 Send(202, W(1, 1).s32(0).s32(0).s32(0).s32(0).s32(0));
             EXPECT_TRUE(Listed(202));
             Send(202, W(1, 1).s32(0).s32(0).s32(0).s32(0).s32(0));
         },
         [this] {
             EXPECT_FALSE(Listed(202));
             Fresh();
         }},
    };
    for (const Row& row : rows) {
        Fresh();
        row.act();
        row.check();
        MatchRunsOn(row.name);
        EXPECT_TRUE(errors.empty()) << row.name;
    }
}

TEST_F(ServerHostile, EveryRowIsDroppedAndTheMatchRunsOn) {
    EveryRow();
}

// The second server object runs the same code on its own state: the same rows, the same answers.
TEST_F(ServerHostile, EveryRowIsDroppedOnTheSecondServerToo) {
    serverObject = obj::temps_new;
    EveryRow();
}

// A plain loopback client that speaks the runtime's handshake and framing.
class Peer {
public:
    explicit Peer(int port) {
        fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ok_ = connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0;
    }
    ~Peer() {
        if (fd_ >= 0) close(fd_);
    }
    // The greeting read (the server's poll answers it), the reply sent, the confirmation read.
    bool Handshake(const std::function<void()>& poll) {
        uint8_t greeting[net::kGreetingSize];
        if (!Read(greeting, sizeof greeting, poll)) return false;
        uint8_t reply[net::kReplySize];
        net::MakeReply(reply);
        if (write(fd_, reply, sizeof reply) != static_cast<ssize_t>(sizeof reply)) return false;
        uint8_t confirm[net::kConfirmSize];
        return Read(confirm, sizeof confirm, poll);
    }
    void Send(const std::vector<uint8_t>& payload) {
        std::vector<uint8_t> framed(net::kHeaderSize);
        net::MakeHeader(framed.data(), static_cast<uint32_t>(payload.size()));
        framed.insert(framed.end(), payload.begin(), payload.end());
        ASSERT_EQ(write(fd_, framed.data(), framed.size()), static_cast<ssize_t>(framed.size()));
    }
    // One framed payload, or nothing once the connection is closed or nothing came.
    std::vector<uint8_t> Packet(const std::function<void()>& poll) {
        uint8_t header[net::kHeaderSize];
        if (!Read(header, sizeof header, poll)) return {};
        std::vector<uint8_t> payload(net::GetU32(header + 8));
        if (!Read(payload.data(), payload.size(), poll)) return {};
        return payload;
    }
    bool Closed(const std::function<void()>& poll) {
        uint8_t byte;
        for (int i = 0; i < 200; ++i) {
            poll();
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5) > 0) return recv(fd_, &byte, 1, 0) <= 0;
        }
        return false;
    }
    bool ok() const { return ok_; }

private:
    bool Read(uint8_t* out, size_t size, const std::function<void()>& poll) {
        size_t got = 0;
        for (int i = 0; i < 400 && got < size; ++i) {
            poll();
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 5) <= 0) continue;
            const ssize_t n = recv(fd_, out + got, size - got, 0);
            if (n <= 0) return false;
            got += static_cast<size_t>(n);
        }
        return got == size;
    }
    int fd_ = -1;
    bool ok_ = false;
};

TEST_F(ServerHostile, RealConnectionsTakeASeatOnlyWithTheirHello) {
    StartServer(3);
    Take();
    const int port = Network_ServerPort(Var(server, iv::server_id).Int());
    ASSERT_GT(port, 0);
    const auto poll = [] { Networking_Poll(); };
    Peer honest(port), stranger(port);
    ASSERT_TRUE(honest.ok());
    ASSERT_TRUE(honest.Handshake(poll));
    ASSERT_TRUE(stranger.Handshake(poll));
    honest.Send(W(1, 172).text("Isofront v001").bytes());
    EXPECT_EQ(U32s(honest.Packet(poll)), (U{2, 11, 1}));
    stranger.Send(W(1, 250).u32(2).u32(0).bytes());
    EXPECT_TRUE(stranger.Closed(poll));
    EXPECT_EQ(List(iv::socketlist).size(), 1u);
    // A message over 4096 bytes ends the connection.
    honest.Send(std::vector<uint8_t>(5000, 1));
    EXPECT_TRUE(honest.Closed(poll));
    EXPECT_TRUE(List(iv::socketlist).empty());
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace net_test

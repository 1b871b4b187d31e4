// The client's networking event and its object: which occurrences it handles, the sidebar and chat
// lists it feeds, the unit of message 3, the hello on a real loopback connection, the start
// without a server and the two-step start of hosting.
#include "Files/Function/Function_Instance.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Instance.h"
#include "game/net/NetFixture.h"
#include "net/Net_Catalogue.h"

using namespace wq;

namespace net_test {
namespace {

using W = net::PacketWriter;

class ClientEvent : public NetTest {};

TEST_F(ClientEvent, OnlyDataOnItsOwnSocketIsHandled) {
    StartNet();
    Receive(W(2, 140).u32(1).u32(0), kSocket + 1);
    EXPECT_EQ(Real(client, iv::msgid), 0);
    for (double type : {1, 2, 4}) {
        Notice(type);
        EXPECT_EQ(Real(client, iv::one), 0);
    }
    EXPECT_EQ(Real(client, iv::msgid), 0);
    // A run already under way turns the event away.
    Var(client, iv::one) = 1;
    Receive(W(2, 140).u32(1).u32(0));
    EXPECT_EQ(Real(client, iv::msgid), 0);
    Var(client, iv::one) = 0;
    Receive(W(2, 140).u32(1).u32(0));
    EXPECT_EQ(Real(client, iv::msgid), 140);
}

TEST_F(ClientEvent, ChatAndSidebarReplies) {
    StartNet();
    CInstance* ctrl = Controller();
    for (int i = 1; i <= 6; ++i)
        Receive(W(2, 3000).u32(i % 3).text(("line " + std::to_string(i)).c_str()));
    EXPECT_EQ(Texts(Var(ctrl, iv::chat_string)),
              (std::vector<std::string>{"line 2", "line 3", "line 4", "line 5", "line 6"}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_player)), (std::vector<double>{2, 0, 1, 2, 0}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::chat_life)).back(), 600);

    CInstance* sidebar = Instance_FindById(IdsOf(obj::sidebar).front());
    for (InstanceVar v : {iv::id_read, iv::timestamp_read, iv::multi_read, iv::s_side_get, iv::s_id_get,
                          iv::s_x_get, iv::s_y_get, iv::s_timestamp_get, iv::side_receive_list,
                          iv::id_receive_list, iv::timestamp_receive_list})
        Var(sidebar, v) = Call(fn::ds_list_create);
    Receive(W(2, 701).u32(2).u32(5).u32(140).u32(3).u32(9));  // another side
    EXPECT_TRUE(Numbers(Var(sidebar, iv::id_read)).empty());
    Receive(W(2, 701).u32(1).u32(5).u32(140).u32(3).u32(9));
    EXPECT_EQ(Numbers(Var(sidebar, iv::multi_read)), std::vector<double>{3});
    Receive(W(2, 706).u32(2).u32(6).u32(10).u32(11).u32(160));  // any side
    EXPECT_EQ(Numbers(Var(sidebar, iv::s_y_get)), std::vector<double>{11});

    Receive(W(2, 3702).u32(1).u32(7).u32(180));
    Receive(W(2, 3702).u32(1).u32(7).u32(200));
    EXPECT_EQ(Numbers(Var(sidebar, iv::id_receive_list)), std::vector<double>{7});
    EXPECT_EQ(Numbers(Var(sidebar, iv::timestamp_receive_list)), std::vector<double>{180});
    EXPECT_EQ(Real(client, iv::id_read_real), 0);
    EXPECT_EQ(Real(client, iv::timestamp_client), 0);
    Receive(W(2, 3702).u32(2).u32(8).u32(220));
    EXPECT_EQ(Real(client, iv::id_read_real), 8);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ClientEvent, MessageThreeMakesTheUnit) {
    StartNet();
    Receive(W(2, 3).u32(4).u32(640).u32(320).u32(700).u32(1).u32(2));
    const std::vector<int32_t> units = IdsOf(obj::test_u);
    ASSERT_EQ(units.size(), 1u);
    CInstance* u = Instance_FindById(units.front());
    EXPECT_EQ(Real(client, iv::inst4), u->id);
    EXPECT_EQ(Real(u, iv::c_c_id), 4);
    EXPECT_EQ(Real(u, iv::costamount), 700);
    EXPECT_EQ(Real(u, iv::vehicle), 1);
    EXPECT_EQ(Real(u, iv::side), 2);
    // A side outside 1-8 (it indexes the per-side lists when the unit dies) makes no unit.
    for (double side : {0.0, 9.0, 1090531328.0})
        Receive(W(2, 3).u32(4).u32(640).u32(320).u32(700).u32(1).u32(side));
    EXPECT_EQ(IdsOf(obj::test_u).size(), 1u);
}

TEST_F(ClientEvent, ConnectingSendsTheHelloAndNoServerIsQuiet) {
    StartNet();
    // No server: Create completes and sending fails quietly.
    CInstance* lonely = Make(obj::client_main);
    ASSERT_NE(lonely, nullptr);
    EXPECT_TRUE(Call(fn::ds_list_empty, {Var(lonely, iv::tos)}).Truth());
    EXPECT_EQ(Real(lonely, iv::get_c), 1);
    EXPECT_EQ(Var(lonely, iv::x_s_t_e).At(5).Real(), 5);
    EXPECT_EQ(Var(lonely, iv::x_s_t_a).At(1).Real(), 8);
    EXPECT_EQ(Var(lonely, iv::x_s_t_a).At(0).Real(), 0);
    packets.clear();
    Instance_Destroy(lonely);
    // The console's newest line, in green.
    EXPECT_EQ(Texts(Var(Console(), iv::print_string)).front(), "A client has been destroyed!");
    EXPECT_EQ(Numbers(Var(Console(), iv::colour_string)).front(), 65280);
    Instance_Destroy(client);

    int32_t server = -1;
    ASSERT_EQ(Network_CreateServer(NETWORK_TCP, 0, 8, false, &server), NetworkCreate::Ok);
    net::SetMatchPort(Network_ServerPort(server));
    CInstance* joined = Make(obj::client_main);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packetSockets[0], Real(joined, iv::socket));
    const std::vector<uint8_t> hello = W(1, 172).text("Isofront v001").bytes();
    EXPECT_EQ(packets[0], hello);
    EXPECT_EQ(packets[0].size(), 22u);
    Network_DestroySocket(server);
}

// A lobby's member takes the match start in the same step as its host, whose server may not listen
// yet: a refused member tries again, on a fresh socket; the host, whose server comes first, does not.
TEST_F(ClientEvent, AMemberRefusedAtTheStartTriesAgain) {
    StartNet();
    Instance_Destroy(client);
    const int32_t port = ClosedPort();
    net::SetMatchPort(port);
    Of(obj::obj_console, iv::hosting_server) = 0;
    CInstance* member = Make(obj::client_main);
    ASSERT_NE(member, nullptr);
    EXPECT_GT(Slot(member, bv::alarm, 10).Get().Real(), 0) << "a retry is due";

    int32_t server = -1;
    ASSERT_EQ(Network_CreateServer(NETWORK_TCP, port, 8, false, &server), NetworkCreate::Ok);
    packets.clear();
    Perform(member, EVENT_ALARM, 10);
    ASSERT_EQ(packets.size(), 1u) << "the hello once connected";
    EXPECT_EQ(packetSockets[0], Real(member, iv::socket));
    EXPECT_EQ(packets[0], W(1, 172).text("Isofront v001").bytes());
    // Connected: no further attempt.
    packets.clear();
    Perform(member, EVENT_ALARM, 10);
    EXPECT_TRUE(packets.empty());
    Instance_Destroy(member);
    Network_DestroySocket(server);

    Of(obj::obj_console, iv::hosting_server) = 1;
    net::SetMatchPort(ClosedPort());
    CInstance* host = Make(obj::client_main);
    EXPECT_LE(Slot(host, bv::alarm, 10).Get().Real(), 0) << "the host's own server is up before its client";
}

TEST_F(ClientEvent, StartOfHosting) {
    StartNet();
    Instance_Destroy(client);
    Var(Console(), iv::hosting_server) = 1;
    Make(obj::obj_start_network);
    EXPECT_EQ(IdsOf(obj::temps).size(), 1u);
    EXPECT_TRUE(IdsOf(obj::client_main).empty());
    Step(5);
    EXPECT_EQ(IdsOf(obj::client_main).size(), 1u);
}

}  // namespace
}  // namespace net_test

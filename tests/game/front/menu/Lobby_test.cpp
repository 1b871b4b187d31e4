// The lobby: messages as each menu takes them (by the connection they came on, checked whole
// before anything is stored), the ping exchange, and two menus on loopback from hosting to the
// match hand-over.
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "front/menu/Menu.h"
#include "game/front/menu/MenuFixture.h"

namespace {

using namespace wq;
using menu::LobbyMessage;
using menu_test::MenuTest;

constexpr double kHostLink = 301, kMember = 302, kPingPeer = 303;

class Lobby : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        menu = OnlineMenu();
        ASSERT_NE(menu, nullptr);
        menu::NetOf(menu->id).pingClients.insert(static_cast<int32_t>(kPingPeer));
    }
    // A hosting menu with two rows: its own connection (row 0) and one member (row 1).
    void Host() {
        Var(menu, iv::i_host) = 1;
        menu::MenuNet& net = menu::NetOf(menu->id);
        for (double socket : {kHostLink, kMember}) {
            net.lobbyClients.insert(static_cast<int32_t>(socket));
            Append(menu, iv::socket_c_list, socket);
            Append(menu, iv::s_name_list, socket == kHostLink ? "host" : "member");
            for (InstanceVar v : {iv::s_faction_list, iv::s_ping_list})
                Append(menu, v, 0);
            Append(menu, iv::s_colour_list, socket == kHostLink ? 1 : 2);
            Append(menu, iv::s_team_list, 2);
            Append(menu, iv::s_start_list, 2);
        }
    }
    void MemberRows(int n) {
        for (int i = 0; i < n; ++i) {
            Append(menu, iv::c_name_list, "p");
            for (InstanceVar v : {iv::c_faction_list, iv::c_colour_list, iv::c_ping_list})
                Append(menu, v, 0);
            Append(menu, iv::c_team_list, 2);
            Append(menu, iv::c_start_list, 2);
        }
    }
    void Receive(double socket, const LobbyMessage& m, const char* ip = "127.0.0.1") {
        Deliver(menu, Data(socket, m.Bytes(), ip));
    }
    double HostSocket() const { return Real(menu, iv::lobby_socket); }
    CInstance* menu = nullptr;
};

TEST_F(Lobby, AnAddressListIsPingedOneEntryAStepInOrder) {
    Receive(Real(menu, iv::menu_socket), LobbyMessage(4, 1)
                                             .Byte(3)
                                             .Text("127.0.0.2")
                                             .Text("8001")
                                             .Text("127.0.0.3")
                                             .Text("8001")
                                             .Text("127.0.0.4")
                                             .Text("8001"));
    std::vector<std::string> pinged;
    for (int step = 0; step < 3; ++step) {
        Step();
        const menu::MenuNet& net = menu::NetOf(menu->id);
        std::vector<std::string> now = TextList(menu, iv::ping_list);
        if (net.tempKind == 2) now.push_back(net.tempAddress);
        pinged = now;
        EXPECT_EQ(pinged.size(), static_cast<size_t>(step + 1));
    }
    EXPECT_EQ(pinged, (std::vector<std::string>{"127.0.0.2", "127.0.0.3", "127.0.0.4"}));
}

TEST_F(Lobby, AnEmptyOrShortAddressListQueuesNothing) {
    Receive(Real(menu, iv::menu_socket), LobbyMessage(4, 1).Byte(0));
    Receive(Real(menu, iv::menu_socket),
            LobbyMessage(4, 1).Byte(2).Text("127.0.0.2").Text("8001").Text("127.0.0.3"));
    Receive(kPingPeer, LobbyMessage(4, 1).Byte(1).Text("127.0.0.2").Text("8001"));
    EXPECT_TRUE(TextList(menu, iv::client_to_ping_ip).empty());
}

TEST_F(Lobby, LobbyDetailsAddARowOnlyForAnAddressThatWasPinged) {
    Append(menu, iv::ping_list, "127.0.0.5");
    Append(menu, iv::time_list, static_cast<double>(menu::NowUs()));
    auto details = [](const char* address) {
        return LobbyMessage(4, 3).Text(address).Text("ann's Game").Text("Map1").Byte(2).Byte(8).Text("8123");
    };
    Receive(kPingPeer, details("127.0.0.6"), "127.0.0.6");
    Receive(kPingPeer, details("127.0.0.5"), "127.0.0.9");
    Receive(kPingPeer, LobbyMessage(4, 3).Text("127.0.0.5").Text("ann's Game").Text("Map1").Byte(2),
            "127.0.0.5");
    Receive(Real(menu, iv::menu_socket), details("127.0.0.5"), "127.0.0.5");
    EXPECT_TRUE(TextList(menu, iv::lobby_name_list).empty())
        << "unpinged, another sender, short, another link";
    Receive(kPingPeer, details(""), "127.0.0.5");
    EXPECT_EQ(TextList(menu, iv::lobby_name_list), std::vector<std::string>{"ann's Game"})
        << "a host without a looked-up address is listed by its connection's";
    EXPECT_EQ(TextList(menu, iv::lobby_ip_list), std::vector<std::string>{"127.0.0.5"});
    EXPECT_EQ(List(menu, iv::lobby_port_list), std::vector<double>{8123});
    EXPECT_EQ(List(menu, iv::lobby_player_list), std::vector<double>{2});
    ASSERT_EQ(List(menu, iv::lobby_ping_list).size(), 1u);
    EXPECT_GE(List(menu, iv::lobby_ping_list)[0], 1);
    EXPECT_TRUE(TextList(menu, iv::ping_list).empty());
    Receive(kPingPeer, details("127.0.0.5"), "127.0.0.5");
    EXPECT_EQ(TextList(menu, iv::lobby_name_list).size(), 1u) << "the record was used up";
}

TEST_F(Lobby, PingAnswersAreQueuedOncePerAddressAndAtMostSixteen) {
    for (int i = 0; i < 3; ++i)
        Receive(kPingPeer, LobbyMessage(4, 2).Text("8100"), "127.0.0.7");
    Receive(kPingPeer, LobbyMessage(4, 2).Text("80"), "127.0.0.8");
    EXPECT_EQ(TextList(menu, iv::send_to_ip), std::vector<std::string>{"127.0.0.7"});
    for (int i = 0; i < 20; ++i)
        Receive(kPingPeer, LobbyMessage(4, 2).Text("8100"), ("10.1.0." + std::to_string(i)).c_str());
    EXPECT_EQ(TextList(menu, iv::send_to_ip).size(), 16u);
}

TEST_F(Lobby, ARosterSetsTheJoinersSideOnce) {
    Var(menu, iv::get_p_pos) = 0;
    Global(gv::iam) = 5;
    Receive(HostSocket(), LobbyMessage(4, 5).Byte(0));
    EXPECT_EQ(Global(gv::iam).Real(), 0);
    EXPECT_TRUE(TextList(menu, iv::c_name_list).empty());
    Receive(HostSocket(), LobbyMessage(4, 5).Byte(1).Text("ann").Byte(0).Byte(1).Byte(0).Byte(0).Byte(0));
    EXPECT_EQ(Global(gv::iam).Real(), 0) << "only the first roster after the join";
    EXPECT_EQ(TextList(menu, iv::c_name_list), std::vector<std::string>{"ann"});
}

TEST_F(Lobby, ARosterThatIsShortBadlyNamedOrFromElsewhereChangesNothing) {
    Var(menu, iv::get_p_pos) = 0;
    const std::string longName(33, 'a');
    Receive(HostSocket(), LobbyMessage(4, 5).Byte(2).Text("ann").Byte(0).Byte(1).Byte(0).Byte(0).Byte(0));
    Receive(HostSocket(), LobbyMessage(4, 5).Byte(1).Text(longName).Byte(0).Byte(1).Byte(0).Byte(0).Byte(0));
    Receive(HostSocket(), LobbyMessage(4, 5).Byte(1).Text("a\x01").Byte(0).Byte(1).Byte(0).Byte(0).Byte(0));
    Receive(kPingPeer, LobbyMessage(4, 5).Byte(1).Text("ann").Byte(0).Byte(1).Byte(0).Byte(0).Byte(0));
    EXPECT_TRUE(TextList(menu, iv::c_name_list).empty());
    EXPECT_EQ(Real(menu, iv::get_p_pos), 0);
    // Bytes past the choice lists are held to their last entry.
    Receive(HostSocket(), LobbyMessage(4, 5).Byte(1).Text("ann").Byte(200).Byte(1).Byte(9).Byte(0).Byte(30));
    EXPECT_EQ(List(menu, iv::c_team_list), std::vector<double>{4});
    EXPECT_EQ(List(menu, iv::c_start_list), std::vector<double>{8});
}

TEST_F(Lobby, ChangesStoreTeamAndStartCountedFromOneAndIgnoreOtherColumns) {
    Host();
    Receive(kHostLink, LobbyMessage(4, 7).Byte(3).Byte(1).Byte(1));
    Receive(kHostLink, LobbyMessage(4, 7).Byte(4).Byte(1).Byte(1));
    EXPECT_EQ(List(menu, iv::s_team_list), (std::vector<double>{2, 0}));
    EXPECT_EQ(List(menu, iv::s_start_list), (std::vector<double>{2, 0}));
    Receive(kHostLink, LobbyMessage(4, 7).Byte(5).Byte(1).Byte(3));
    Receive(kHostLink, LobbyMessage(4, 7).Byte(3).Byte(1).Byte(6));  // no team 6
    Receive(kHostLink, LobbyMessage(4, 7).Byte(3).Byte(2).Byte(2));  // no row 2
    Receive(kHostLink, LobbyMessage(4, 7).Byte(3).Byte(1));          // short
    EXPECT_EQ(List(menu, iv::s_team_list), (std::vector<double>{2, 0}));
    EXPECT_EQ(List(menu, iv::s_colour_list), (std::vector<double>{1, 2}));

    MemberRows(2);
    Receive(HostSocket(), LobbyMessage(4, 8).Byte(3).Byte(1).Byte(1));
    Receive(HostSocket(), LobbyMessage(4, 8).Byte(4).Byte(0).Byte(1));
    Receive(HostSocket(), LobbyMessage(4, 8).Byte(5).Byte(0).Byte(1));
    EXPECT_EQ(List(menu, iv::c_team_list), (std::vector<double>{2, 0}));
    EXPECT_EQ(List(menu, iv::c_start_list), (std::vector<double>{0, 2}));
}

TEST_F(Lobby, AMemberChangesOnlyItsOwnRow) {
    Host();
    Receive(kMember, LobbyMessage(4, 7).Byte(3).Byte(0).Byte(4));
    EXPECT_EQ(List(menu, iv::s_team_list), (std::vector<double>{2, 2}));
    Receive(kMember, LobbyMessage(4, 7).Byte(3).Byte(1).Byte(4));
    Receive(kHostLink, LobbyMessage(4, 7).Byte(0).Byte(1).Byte(5));
    EXPECT_EQ(List(menu, iv::s_team_list), (std::vector<double>{2, 3}));
    EXPECT_EQ(List(menu, iv::s_colour_list), (std::vector<double>{1, 5})) << "the host may change every row";
}

TEST_F(Lobby, JoinRequestsNeedTheLobbyServerAndAName) {
    Receive(kMember, LobbyMessage(4, 4).Text("bob"));
    EXPECT_TRUE(TextList(menu, iv::s_name_list).empty()) << "not hosting";
    Host();
    const double newcomer = 304;
    Receive(newcomer, LobbyMessage(4, 4).Text("carl"));
    EXPECT_EQ(TextList(menu, iv::s_name_list).size(), 2u) << "not a lobby-server connection";
    menu::NetOf(menu->id).lobbyClients.insert(static_cast<int32_t>(newcomer));
    Receive(newcomer, LobbyMessage(4, 4).Text(std::string(33, 'c')));
    Receive(newcomer, LobbyMessage(4, 4).Text("carl"));
    Receive(newcomer, LobbyMessage(4, 4).Text("carl again"));
    EXPECT_EQ(TextList(menu, iv::s_name_list), (std::vector<std::string>{"host", "member", "carl"}));
    EXPECT_EQ(List(menu, iv::s_colour_list), (std::vector<double>{1, 2, 3}));
}

TEST_F(Lobby, AMemberWhoseConnectionStaysClosedLeavesTheRosterAfter600Steps) {
    Host();
    const double server = 350;
    Var(menu, iv::lobby_server) = server;
    Deliver(menu, Event(2, server, kMember));
    Step(599);
    EXPECT_EQ(TextList(menu, iv::s_name_list).size(), 2u);
    Step();
    EXPECT_EQ(TextList(menu, iv::s_name_list), std::vector<std::string>{"host"});
    EXPECT_EQ(List(menu, iv::socket_c_list), std::vector<double>{kHostLink});
    Var(menu, iv::lobby_server) = -1;
}

TEST_F(Lobby, TheMatchStartIsTakenOnceAndOnlyFromTheHost) {
    Receive(kPingPeer, LobbyMessage(4, 100));
    Receive(Real(menu, iv::menu_socket), LobbyMessage(4, 100));
    EXPECT_LT(Slot(menu, bv::alarm, 4).Get().Real(), 0);
    Receive(HostSocket(), LobbyMessage(4, 100));
    // A member: its client connects once the host's server has had time to listen.
    EXPECT_EQ(Slot(menu, bv::alarm, 4).Get().Real(), menu::kMemberHandOverSteps);
    Step(menu::kMemberHandOverSteps - 1);
    EXPECT_EQ(CountOf(obj::client_main), 0u);
    Step();
    EXPECT_EQ(CountOf(obj::client_main), 1u);
    Receive(HostSocket(), LobbyMessage(4, 100));
    Step(3);
    EXPECT_EQ(CountOf(obj::client_main), 1u);
    EXPECT_EQ(CountOf(obj::temps), 0u) << "not a host";
}

TEST_F(Lobby, TeardownClosesEveryEndpointItOpened) {
    const double sockets[] = {Real(menu, iv::menu_socket), Real(menu, iv::temp_socket),
                              Real(menu, iv::lobby_socket), Real(menu, iv::server_id)};
    for (double s : sockets)
        ASSERT_GE(s, 0);
    Perform(menu, EVENT_ALARM, 5);  // the menu destroys itself
    Step();
    EXPECT_EQ(RoomIndex(), room::offline);
    for (double s : sockets)
        EXPECT_EQ(Call(fn::network_destroy, {s}).Kind(),
                  ValueKind::Undefined);  // free slots: nothing to close
}

// Head-less runs of a fixed length step back to back: there the hosting menu's end waits each step
// until the match server holds every lobby member's client; a paced run (or a member) ends at once.
TEST_F(Lobby, ABackToBackHostKeepsItsMenuUntilEveryMembersClientSaidHello) {
    const bool headless = HeadlessMode;
    const int64_t maxSteps = MaxSteps;
    Var(Console(), iv::hosting_server) = 1;
    Var(Console(), iv::exp_players) = 2;
    CInstance* server = Make(obj::temps);
    ASSERT_NE(server, nullptr);
    const double clients = Real(server, iv::socketlist);
    Call(fn::ds_list_add, {clients, 7});

    HeadlessMode = true;
    MaxSteps = 1000;
    Perform(menu, EVENT_ALARM, 5);
    EXPECT_EQ(CountOf(obj::obj_menu), 1u) << "one client of two";
    EXPECT_EQ(Slot(menu, bv::alarm, 5).Get().Real(), 1) << "asks again next step";
    Call(fn::ds_list_add, {clients, 8});
    Perform(menu, EVENT_ALARM, 5);
    EXPECT_EQ(CountOf(obj::obj_menu), 0u) << "every client said hello";
    HeadlessMode = headless;
    MaxSteps = maxSteps;
}

TEST_F(Lobby, APacedHostEndsItsMenuWithoutWaiting) {
    const int64_t maxSteps = MaxSteps;
    MaxSteps = 0;
    Var(Console(), iv::hosting_server) = 1;
    Var(Console(), iv::exp_players) = 2;
    ASSERT_NE(Make(obj::temps), nullptr);
    Perform(menu, EVENT_ALARM, 5);
    EXPECT_EQ(CountOf(obj::obj_menu), 0u);
    MaxSteps = maxSteps;
}

// Two menus of one process over loopback: the host's lobby, a member that joins it, a roster
// change that reaches both, and the match start that hands both over.
TEST_F(Lobby, TwoMenusReachTheSameRosterAndStartTheMatchTogether) {
    CInstance* host = menu;
    CInstance* joiner = AnotherMenu();
    ASSERT_NE(joiner, nullptr);
    Var(Console(), iv::ipv4) = "127.0.0.1";

    Var(host, iv::display_tab) = 4;
    PointAt(1320, 112);
    Perform(host, EVENT_MOUSE, 53);
    ASSERT_EQ(Real(host, iv::i_host), 1);
    ASSERT_TRUE(StepUntil([&] { return menu::NetOf(host->id).lobbyConnected; }));
    EXPECT_EQ(List(host, iv::socket_c_list).size(), 1u);

    Append(joiner, iv::lobby_ip_list, "127.0.0.1");
    Append(joiner, iv::lobby_port_list, Var(host, iv::my_port).Get());
    Var(joiner, iv::lobby_select) = 0;
    UserEvent(joiner, 5);
    ASSERT_TRUE(StepUntil([&] {
        return TextList(joiner, iv::c_name_list).size() == 2 && TextList(host, iv::c_name_list).size() == 2;
    }));
    for (CInstance* m : {host, joiner})
        EXPECT_EQ(List(m, iv::c_colour_list), (std::vector<double>{1, 2}));
    EXPECT_EQ(Global(gv::iam).Real(), 2) << "the joiner's side is its place in the roster";

    Var(joiner, iv::x_select_lobby) = 3;
    Var(joiner, iv::y_select_lobby) = 1;
    Var(joiner, iv::sub_sel) = 3;
    UserEvent(joiner, 7);
    ASSERT_TRUE(StepUntil([&] {
        return List(host, iv::c_team_list) == std::vector<double>{0, 2} &&
               List(joiner, iv::c_team_list) == std::vector<double>{0, 2};
    }));

    Slot(Console(), bv::visible) = 1;
    Perform(host, EVENT_KEYPRESS, 79);
    Step(10);
    EXPECT_EQ(CountOf(obj::client_main), 0u) << "key O belongs to the console while it is open";
    Slot(Console(), bv::visible) = 0;

    Perform(host, EVENT_KEYPRESS, 79);
    // The member waits for the host's server; in one process the host's room change would end
    // that wait with the member's room, so the test cuts it short once it has begun.
    ASSERT_TRUE(StepUntil([&] { return Slot(joiner, bv::alarm, 4).Get().Real() > 0; }));
    EXPECT_GT(Slot(joiner, bv::alarm, 4).Get().Real(), 1);
    Slot(joiner, bv::alarm, 4) = 1;
    ASSERT_TRUE(StepUntil([&] { return CountOf(obj::client_main) == 2; }));
    EXPECT_EQ(CountOf(obj::temps), 1u);
    EXPECT_EQ(Real(Console(), iv::exp_players), 2);
    EXPECT_EQ(Real(Console(), iv::hosting_server), 1);
    EXPECT_TRUE(StepUntil([&] { return RoomIndex() == room::offline; }, 20));
}

}  // namespace

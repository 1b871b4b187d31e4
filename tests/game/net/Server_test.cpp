// The match server temps: its state after creation and on a busy port, the destroy line, the
// confirmation cycle and the order batches, message 1799, the editor relays, the production step,
// admission, cancellation with refund, the reset, and the real hello on a loopback connection.
#include "net/Server.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "game/net/ServerFixture.h"
#include "net/Net_Catalogue.h"

using namespace wq;

namespace net_test {
namespace {

using U = std::vector<uint32_t>;
constexpr uint32_t kMinus1 = 4294967295u;

class Server : public ServerTest {
protected:
    // Every packet of a broadcast went to the listed sockets in order, with the same bytes; the
    // fields of each broadcast.
    std::vector<U> Broadcasts(const std::vector<double>& sockets) {
        std::vector<std::vector<uint8_t>> sent = Take();
        std::vector<U> out;
        EXPECT_EQ(sent.size() % sockets.size(), 0u);
        for (size_t at = 0; at + sockets.size() <= sent.size(); at += sockets.size()) {
            for (size_t i = 0; i < sockets.size(); ++i) {
                EXPECT_EQ(sentTo[at + i], sockets[i]);
                EXPECT_EQ(sent[at + i], sent[at]);
            }
            out.push_back(U32s(sent[at]));
        }
        return out;
    }
    void Fill(std::initializer_list<std::pair<InstanceVar, std::vector<double>>> lists) {
        for (const auto& [v, values] : lists)
            for (double x : values)
                Call(fn::ds_list_add, {Var(server, v), x});
    }
    void Funds(int side, double v) { Var(server, iv::player_funds).Set(side, v); }
    double Funds(int side) { return Var(server, iv::player_funds).At(side).Real(); }
    void Building(int column, int side, double id) {
        Call(fn::ds_grid_set, {Of(obj::sidebar, iv::primaries), column, side, id});
    }
};

TEST_F(Server, CreateSetsTheStateAndABusyPortStillBuildsIt) {
    StartServer();
    for (int p = 0; p <= 8; ++p)
        EXPECT_EQ(Var(server, iv::player_funds).At(p).Real(), 10000) << p;
    const Value grid = Var(server, iv::ds_security);
    EXPECT_STREQ(Call(fn::ds_grid_get, {grid, 0, 0}).Text(), "ID");
    EXPECT_STREQ(Call(fn::ds_grid_get, {grid, 1, 0}).Text(), "TIME");
    EXPECT_STREQ(Call(fn::ds_grid_get, {grid, 2, 0}).Text(), "STAT");
    for (int r = 1; r <= 32; ++r)
        EXPECT_EQ(std::vector<double>({Cell(0, r), Cell(1, r), Cell(2, r)}), std::vector<double>({0, -1, 0}))
            << r;
    EXPECT_EQ(Var(server, iv::x_s_t_e).At(0).Real(), 0);
    EXPECT_EQ(Var(server, iv::x_s_t_e).At(5).Real(), 5);
    EXPECT_EQ(Var(server, iv::x_s_t_a).At(1).Real(), 8);
    EXPECT_TRUE(List(iv::ds_8_4_c).empty());
    EXPECT_TRUE(List(iv::s_queue_8_2).empty());

    // The port is taken: no listener, everything else as usual.
    int32_t busy = -1;
    ASSERT_EQ(Network_CreateServer(NETWORK_TCP, 0, 1, false, &busy), NetworkCreate::Ok);
    net::SetMatchPort(Network_ServerPort(busy));
    Instance_Destroy(server);
    server = Make(obj::temps);
    EXPECT_EQ(Real(server, iv::server_id), -1);
    EXPECT_EQ(Call(fn::ds_list_size, {Var(server, iv::socketlist)}).Real(), 0);
    EXPECT_EQ(Call(fn::buffer_tell, {Var(server, iv::server_buffer)}).Real(), 0);
    EXPECT_EQ(Cell(1, 32), -1);
    Network_DestroySocket(busy);

    Instance_Destroy(server);
    EXPECT_EQ(Texts(Var(Console(), iv::print_string)).front(), "A server has been destroyed!");
    EXPECT_EQ(Numbers(Var(Console(), iv::colour_string)).front(), 65280);
    EXPECT_TRUE(errors.empty());
}

TEST_F(Server, DistinctConfirmationsReleaseTheStampedOrders) {
    StartServer(3);
    Join(3);
    const std::vector<double> all = {201, 202, 203};
    Send(201, W(1, 1).s32(90).s32(1).s32(-1).s32(400).s32(250).s32(17));
    Send(202, W(1, 430).u32(2).u32(18).u32(3));
    EXPECT_TRUE(Take().empty());
    Send(201, W(1, 250).u32(1).u32(90));
    Send(201, W(1, 250).u32(1).u32(90));  // the same client again: still one of three
    Send(202, W(1, 250).u32(2).u32(90));
    EXPECT_EQ(Broadcasts(all), (std::vector<U>{{2, 140, 1, 0}, {2, 140, 1, 0}, {2, 140, 1, 0}}));
    Send(203, W(1, 250).u32(3).u32(90));
    EXPECT_EQ(
        Broadcasts(all),
        (std::vector<U>{{2, 140, 2, 0}, {2, 1, 205, 1, 17, kMinus1, 400, 250}, {2, 430, 205, 1, 18, 2, 3}}));
    EXPECT_EQ(Real(server, iv::player_get), 0);
    // The next cycle starts from nothing and sends no empty batch.
    Send(203, W(1, 250).u32(3).u32(91));
    EXPECT_EQ(Broadcasts(all), (std::vector<U>{{2, 140, 1, 0}}));
}

// A player lost after the others have reported: they are released at once, with the orders.
TEST_F(Server, APlayerLostMidCycleReleasesTheOthers) {
    StartServer(3);
    Join(3);
    auto lost = [](const char* text) { return U32s(W(2, 3000).u32(0).text(text).bytes()); };
    Send(201, W(1, 1).s32(90).s32(1).s32(-1).s32(400).s32(250).s32(17));
    Send(201, W(1, 250).u32(1).u32(90));
    Send(202, W(1, 250).u32(2).u32(90));
    EXPECT_EQ(Broadcasts({201, 202, 203}), (std::vector<U>{{2, 140, 1, 0}, {2, 140, 1, 0}}));
    Lose(203);
    EXPECT_EQ(Broadcasts({201, 202}), (std::vector<U>{lost("Player 3 disconnected."), {2, 140, 2, 0},
                                                     {2, 1, 205, 1, 17, kMinus1, 400, 250}}));
    // Lost before anyone reported in the new cycle: nobody is released early.
    Lose(202);
    EXPECT_EQ(Broadcasts({201}), (std::vector<U>{lost("Player 2 disconnected.")}));
}

TEST_F(Server, OrdersGoInBatchesOfFifty) {
    StartServer(1);
    Join(1);
    for (int i = 0; i < 60; ++i)
        Fill({{iv::l_real_list, {double(i)}},
              {iv::l_send_target, {-1}},
              {iv::l_send_x, {-5}},
              {iv::l_send_y, {7}}});
    for (int i = 0; i < 120; ++i)
        Fill({{iv::function_uid, {double(i)}}, {iv::function_side, {1}}, {iv::function_type, {4}}});
    Perform(server, EVENT_OTHER, 22);
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 816u);
    const U orders = U32s(sent[0]);
    EXPECT_EQ(U(orders.begin(), orders.begin() + 8), (U{2, 1, 205, 50, 0, kMinus1, uint32_t(-5), 7}));
    EXPECT_EQ(U32s(sent[1])[3], 50u);
    Perform(server, EVENT_OTHER, 22);
    sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(U32s(sent[0])[3], 10u);
    EXPECT_EQ(U32s(sent[0])[4], 50u);
    EXPECT_EQ(U32s(sent[1])[3], 50u);
    Perform(server, EVENT_OTHER, 22);
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32s(sent[0]).size(), 4u + 3 * 20);
    EXPECT_EQ(U32s(sent[0])[3], 20u);
    Perform(server, EVENT_OTHER, 22);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Server, HelloBindsSidesAndTheFullMatchGetsItsSeedOnce) {
    StartServer(3);
    for (double socket : {201, 202, 203}) {
        Connect(socket);
        EXPECT_FALSE(Listed(socket));
        Send(socket, W(1, 172).text("Isofront v001"));
        EXPECT_TRUE(Listed(socket));
    }
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), 6u);
    EXPECT_EQ(sentTo, (std::vector<double>{201, 202, 203, 201, 202, 203}));
    EXPECT_EQ(U32s(sent[0]), (U{2, 11, 1}));
    EXPECT_EQ(U32s(sent[1]), (U{2, 11, 2}));
    EXPECT_EQ(U32s(sent[2]), (U{2, 11, 3}));
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(sent[i].size(), 12u);
        EXPECT_EQ(U32s(sent[i]), (U{2, 1799, 0x12345678u}));
    }
    EXPECT_TRUE(net::ServerStarted(server->id));
    Connect(204);
    Send(204, W(1, 172).text("Isofront v001"));
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32s(sent[0]), (U{2, 11, 4}));
    // A wrong hello closes the connection before it takes a seat.
    Connect(205);
    Send(205, W(1, 172).text("Isofront v000"));
    EXPECT_FALSE(Listed(205));
    EXPECT_TRUE(Take().empty());
}

TEST_F(Server, TheEditorsEditsReachEveryPlayer) {
    StartServer(2);
    Join(2);
    Of(obj::ingame_sys, iv::editing) = 1;
    const std::vector<double> both = {201, 202};
    Send(202, W(1, 110).u32(2).u32(14).u32(9).u32(3));
    Send(201, W(1, 109).u32(1).u32(5).u32(6).u32(7));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 109, 2, 14, 9, 3}, {2, 106, 1, 5, 6, 7}}));
    Send(201, W(1, 2001).u32(1).u32(2).u32(3).u32(0).u32(1).u32(0).u32(0));
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 36u);
    net::PacketWriter paste = W(1, 2001).u32(1).u32(2).u32(3).u32(1).u32(0).u32(1).u32(5);
    for (int p = 0; p < 5; ++p)
        paste.u32(10 + p);
    paste.u32(1).u32(1);
    for (int p = 0; p < 8; ++p)
        paste.u32(20 + p);
    Send(201, paste);
    sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 96u);
    EXPECT_EQ(U32s(sent[0])[9], 10u);
    EXPECT_EQ(Var(server, iv::get_t_a).At(7, 0).Real(), 27);
    EXPECT_EQ(Real(server, iv::get_size_e), 1);
    // Placed objects moved, orders and a second hello: nothing goes out.
    Send(201, W(1, 2401).u32(1).u32(5).u32(6).u32(7));
    Send(201, W(1, 1).s32(0).s32(0).s32(0).s32(0).s32(0));
    Send(201, W(1, 172).text("Isofront v001"));
    EXPECT_TRUE(Take().empty());
    // The cursor goes on once per step.
    Send(201, W(1, 102).u32(1).u32(5).u32(6));
    Send(201, W(1, 102).u32(1).u32(8).u32(9));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 102, 1, 5, 6}}));
    Step();
    Send(201, W(1, 102).u32(1).u32(8).u32(9));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 102, 1, 8, 9}}));
}

// The server outlives the match room: outside it, no queue starts and no count moves.
TEST_F(Server, OutsideTheMatchRoomNothingMoves) {
    StartServer(1);
    Join(1);
    WriteSidebar({Item(80, 1, 3)});
    Building(0, 1, 77);
    Funds(1, 100);
    Fill({{iv::ds_1_1, {1}}, {iv::ds_1_1_c, {80}}});
    Step();
    EXPECT_EQ(Cell(1, 1), 2);
    const int32_t id = server->id;
    Room_Switch(room::save_warn);
    server = Instance_FindById(id);  // carried into the new room
    ASSERT_NE(server, nullptr);
    ASSERT_EQ(Slot(server, bv::room).Real(), room::save_warn);
    // A sidebar with the building again, so that only the room holds the count.
    ASSERT_NE(Make(obj::sidebar), nullptr);
    Building(0, 1, 77);
    Step(3);
    EXPECT_EQ(Cell(1, 1), 2);
    EXPECT_EQ(Funds(1), 20);
}

TEST_F(Server, TheStepStartsCountsDownAndCompletesProduction) {
    StartServer(1);
    Join(1);
    WriteSidebar({Item(80, 1, 3), Item(50, 2, 1)});
    Building(0, 1, 77);
    Funds(1, 100);
    Fill({{iv::ds_1_1, {1}}, {iv::ds_1_1_c, {80}}, {iv::ds_1_2, {2}}, {iv::ds_1_2_c, {50}}});
    Step();
    EXPECT_EQ(Funds(1), 20);
    EXPECT_EQ(Cell(0, 1), 1);
    EXPECT_EQ(Cell(1, 1), 2);   // 3 entered, counted once in the start step
    EXPECT_EQ(Cell(1, 2), -1);  // category 2 waits for its funds
    EXPECT_EQ(List(iv::ds_1_2), std::vector<double>({2}));
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Cell(1, 1), 1);
    // Paused, or the building lost: nothing moves.
    Of(obj::ingame_sys, iv::paused) = 1;
    Step(3);
    EXPECT_EQ(Cell(1, 1), 1);
    Of(obj::ingame_sys, iv::paused) = 0;
    Building(0, 1, 0);
    Step(3);
    EXPECT_EQ(Cell(1, 1), 1);
    Building(0, 1, 77);
    Step();
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 20u);
    EXPECT_EQ(U32s(sent[0]), (U{2, 3702, 1, 1, 205}));
    EXPECT_EQ(Cell(1, 1), -1);
    EXPECT_EQ(Real(server, iv::b_ds_1_1), 205);
    EXPECT_EQ(List(iv::s_queue_1_1), std::vector<double>({1}));

    // Time 1 completes in its start step; a queue waits for its earliest start tick.
    Funds(1, 1000);
    Global(gv::tickrate2) = 204;
    Fill({{iv::ds_1_1, {2}}, {iv::ds_1_1_c, {50}}});
    Step();
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);  // queue 2's item, started and finished
    EXPECT_EQ(U32s(sent[0]), (U{2, 3702, 1, 2, 205}));
    EXPECT_EQ(List(iv::ds_1_1), std::vector<double>({2}));
    Global(gv::tickrate2) = 205;
    Step();
    sent = Take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(U32s(sent[0]), (U{2, 3702, 1, 2, 205}));
    EXPECT_EQ(List(iv::s_queue_1_2), std::vector<double>({2, 2}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Server, AdmissionCancellationRefundAndReset) {
    StartServer(2);
    Join(2);
    std::vector<SidebarItem> items(7, Item(10, 2, 5));
    items[6] = Item(500, 1, 5);
    items[5] = Item(0, 3, 5, "1.5e+03");
    WriteSidebar(items);
    const Value limits = Of(obj::sidebar, iv::reg_bl_2);
    Call(fn::ds_list_clear, {limits});
    for (double v : {0, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 3})
        Call(fn::ds_list_add, {limits, v});
    const std::vector<double> both = {201, 202};

    Send(202, W(1, 700).u32(2).u32(7).u32(5));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 701, 2, 7, 205, 3, 0}}));
    EXPECT_EQ(Numbers(limits)[7], 0);
    EXPECT_EQ(List(iv::ds_2_1), std::vector<double>({7, 7, 7}));
    EXPECT_EQ(List(iv::ds_2_1_c), std::vector<double>({500, 500, 500}));
    Send(202, W(1, 700).u32(2).u32(6).u32(5));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 701, 2, 6, 205, 5, 0}}));
    EXPECT_EQ(Numbers(limits)[6], 1000000);
    EXPECT_EQ(List(iv::ds_2_3_c), std::vector<double>(5, 1500));  // the exponent form read right
    // The last field counts the queues longer than the item id: [7, 7, 7] and [6 x 5] for id 2.
    Send(202, W(1, 700).u32(2).u32(2).u32(1));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 701, 2, 2, 205, 1, 2}}));
    EXPECT_EQ(List(iv::ds_2_2), std::vector<double>({2}));

    // [7, 7, 3]: cancel one, then all.
    Call(fn::ds_list_clear, {Var(server, iv::ds_2_1)});
    Call(fn::ds_list_clear, {Var(server, iv::ds_2_1_c)});
    Fill({{iv::ds_2_1, {7, 7, 3}}, {iv::ds_2_1_c, {500, 500, 800}}});
    Send(202, W(1, 703).u32(2).u32(7).u32(0));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 704, 2, 7, 0, 205}}));
    EXPECT_EQ(List(iv::ds_2_1), std::vector<double>({7, 3}));
    EXPECT_EQ(List(iv::ds_2_1_c), std::vector<double>({500, 800}));
    Send(202, W(1, 703).u32(2).u32(7).u32(1));
    EXPECT_EQ(List(iv::ds_2_1), std::vector<double>({3}));
    EXPECT_EQ(List(iv::ds_2_1_c), std::vector<double>({800}));
    EXPECT_EQ(Funds(2), 10000);

    // A running row is refunded once.
    Call(fn::ds_grid_set, {Var(server, iv::ds_security), 0, 5, 7});
    Call(fn::ds_grid_set, {Var(server, iv::ds_security), 1, 5, 4});
    Send(202, W(1, 703).u32(2).u32(7).u32(0));
    Send(202, W(1, 703).u32(2).u32(7).u32(0));
    EXPECT_EQ(Funds(2), 10500);
    EXPECT_EQ(Cell(1, 5), -1);

    // The reset empties production and keeps funds and move orders.
    Fill({{iv::l_real_list, {9}}, {iv::function_uid, {4}}, {iv::s_queue_3_1, {2}}});
    Var(server, iv::b_ds_2_1) = 205;
    Perform(server, EVENT_OTHER, 21);
    EXPECT_TRUE(List(iv::ds_2_1).empty());
    EXPECT_TRUE(List(iv::ds_2_3_c).empty());
    EXPECT_TRUE(List(iv::s_queue_3_1).empty());
    EXPECT_TRUE(List(iv::function_uid).empty());
    EXPECT_EQ(List(iv::l_real_list), std::vector<double>({9}));
    EXPECT_EQ(Funds(2), 10500);
    EXPECT_EQ(Real(server, iv::b_ds_2_1), 0);
    EXPECT_EQ(std::vector<double>({Cell(0, 0), Cell(1, 0), Cell(2, 0)}), std::vector<double>({0, -1, 0}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(Server, PlacementsAndProductionBuildingsAnswerOnlyWhenTheyHold) {
    StartServer(2);
    Join(2);
    WriteSidebar({Item(10, 1, 5)});
    const std::vector<double> both = {201, 202};
    Fill({{iv::s_queue_1_1, {1}}});
    Send(201, W(1, 705).u32(1).u32(1).u32(320).u32(320));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 706, 1, 1, 320, 320, 205}}));
    EXPECT_TRUE(List(iv::s_queue_1_1).empty());
    Send(201, W(1, 705).u32(1).u32(1).u32(320).u32(320));  // nothing left to place
    EXPECT_TRUE(Take().empty());

    CInstance* yard = Unit(40, 1);
    Var(yard, iv::conyard) = 1;
    Send(201, W(1, 800).u32(1).u32(1).u32(40));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 801, 1, 1, 40, 205}}));
    Send(201, W(1, 800).u32(1).u32(2).u32(40));  // not a barracks
    Send(202, W(1, 800).u32(2).u32(1).u32(40));  // not side 2's
    EXPECT_TRUE(Take().empty());
}

TEST_F(Server, SeatsLeftBeforeTheStartNumbersSoundAndTheStatusDisplay) {
    StartServer(3);
    Join(2);
    Lose(202);
    EXPECT_EQ(Take(),
              (std::vector<std::vector<uint8_t>>{W(2, 3000).u32(0).text("Player 2 disconnected.").bytes()}));
    Step(599);
    EXPECT_EQ(Real(Console(), iv::exp_players), 3);
    Step();
    EXPECT_EQ(Real(Console(), iv::exp_players), 2);
    EXPECT_TRUE(Take().empty());  // one of two expected: no start yet
    Join(1);
    EXPECT_TRUE(net::ServerStarted(server->id));
    Lose(201);
    Step(700);
    EXPECT_EQ(Real(Console(), iv::exp_players), 2);  // after the start a seat stays expected
    Take();

    // User event 1: each client its own side; user event 2: the sound and message 100.
    Join(1);
    Perform(server, EVENT_OTHER, 11);
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sentTo, (std::vector<double>{203, 204}));
    EXPECT_EQ(U32s(sent[0]), (U{2, 11, 2}));
    EXPECT_EQ(U32s(sent[1]), (U{2, 11, 1}));
    RecordCalls({"audio_play_sound", "draw_text", "draw_set_colour"});
    Var(server, iv::side) = 3;
    Perform(server, EVENT_OTHER, 12);
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 1u);
    EXPECT_EQ(Broadcasts({203, 204}), (std::vector<U>{{2, 100, 3}}));

    // The status display: only while stats is 1, 96 grid cells and the entries of side 1's lists.
    Perform(server, EVENT_DRAW, 0);
    EXPECT_TRUE(CallsOf("draw_text").empty());
    EXPECT_EQ(CallsOf("draw_set_colour").size(), 1u);
    Var(server, iv::stats) = 1;
    Fill({{iv::ds_1_3, {4, 5}}});
    Perform(server, EVENT_DRAW, 0);
    const std::vector<std::string> texts = CallsOf("draw_text");
    ASSERT_EQ(texts.size(), 98u);
    EXPECT_EQ(texts.back().substr(0, 7), "576 80 ");  // entry 1 of category 3
}

}  // namespace
}  // namespace net_test

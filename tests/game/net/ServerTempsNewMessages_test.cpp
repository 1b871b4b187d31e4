// The second server object's networking event and its queue events: the editor relays, a chat
// without its text, the confirmation cycle as clients come and go, the order batches, the sidebar
// queues with cancellation and refund, the queue length, and the reset.
#include <functional>
#include <string>

#include "Files/Object/Object_Class.h"
#include "game/net/ServerTempsNewFixture.h"
#include "net/Net_Catalogue.h"
#include "net/Server.h"
#include "net/Server_Internal.h"

using namespace wq;

namespace net_test {
namespace {

constexpr uint32_t kMinus1 = 4294967295u;

class ServerTempsNewMessages : public ServerTempsNewTest {};

TEST_F(ServerTempsNewMessages, EditsAreRelayedAtTheirExactLength) {
    StartServer(2);
    Join(2);
    Of(obj::ingame_sys, iv::editing) = 1;
    const std::vector<double> both = {201, 202};
    // A brush of 2 x 2 cells on the map: 52 bytes to every player, the sender included.
    Send(201, W(1, 101).u32(1).u32(5888).u32(0).u32(0).u32(0).u32(1).u32(0).u32(0).u32(2).u32(2).u32(0));
    std::vector<std::vector<uint8_t>> sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sentTo, both);
    EXPECT_EQ(sent[0].size(), 52u);
    EXPECT_EQ(U32s(sent[1]), (U{2, 101, 1, 5888, 0, 0, 0, 1, 0, 0, 2, 2, 0}));

    // A trigger with one condition of kind 5 and one action of kind 1.
    const auto paste = [](double conditionKind, int conditionFields) {
        net::PacketWriter w = W(1, 2001).u32(1).u32(2).u32(3).u32(1).u32(0).u32(1).u32(conditionKind);
        for (int p = 0; p < conditionFields; ++p)
            w.u32(10 + p);
        w.u32(1).u32(1);
        for (int p = 0; p < 8; ++p)
            w.u32(20 + p);
        return w;
    };
    Send(201, paste(5, 5).u32(0).u32(0));  // bytes past the body: not its layout
    EXPECT_TRUE(Take().empty());
    Send(201, paste(5, 5));
    sent = Take();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].size(), 96u);
    EXPECT_EQ(Var(server, iv::get_t_a).At(7, 0).Real(), 27);
    Send(201, paste(14, 0));  // no condition kind 14
    EXPECT_TRUE(Take().empty());

    // Placed objects moved, an id no client sends, an order: nothing goes out.
    Send(201, W(1, 2401).u32(1).u32(5).u32(6).u32(7));
    Send(201, W(1, 2).u32(1).u32(2).u32(3).u32(4).u32(5).u32(6).u32(1));
    Send(201, W(1, 1).s32(0).s32(0).s32(0).s32(0).s32(0));
    EXPECT_TRUE(Take().empty());

    // A chat that ends after its side counts as empty: nothing relayed, no violation charged, and
    // the server goes on.
    for (int i = 0; i <= net::kMaxViolations; ++i)
        Send(201, W(1, 3000).u32(1));
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Listed(201));
    Send(201, W(1, 3000).u32(1).text("hi"));
    EXPECT_EQ(Take(), (std::vector<std::vector<uint8_t>>(2, W(2, 3000).u32(1).text("hi").bytes())));
    EXPECT_TRUE(errors.empty());
}

TEST_F(ServerTempsNewMessages, TheCycleCountsDistinctClientsAsTheyComeAndGo) {
    StartServer(3);
    Join(3);
    const auto confirm = [this](double socket) { Send(socket, W(1, 250).u32(socket - 200).u32(90)); };
    auto lost = [](const char* text) { return U32s(W(2, 3000).u32(0).text(text).bytes()); };
    Send(201, W(1, 1).s32(90).s32(1).s32(-1).s32(400).s32(250).s32(17));
    confirm(201);
    confirm(201);
    confirm(202);
    EXPECT_EQ(Broadcasts({201, 202, 203}), (std::vector<U>{{2, 140, 1, 0}, {2, 140, 1, 0}, {2, 140, 1, 0}}));
    confirm(203);
    EXPECT_EQ(Broadcasts({201, 202, 203}),
              (std::vector<U>{{2, 140, 2, 0}, {2, 1, 205, 1, 17, kMinus1, 400, 250}}));

    // Two clients left: a double confirmation does not complete their cycle; the other one lost
    // is removed, and the cycle completes.
    Lose(203);
    Take();
    confirm(201);
    confirm(201);
    EXPECT_EQ(Broadcasts({201, 202}), (std::vector<U>{{2, 140, 1, 0}, {2, 140, 1, 0}}));
    Lose(202);
    EXPECT_FALSE(Listed(202));
    EXPECT_EQ(Broadcasts({201}), (std::vector<U>{lost("Player 2 disconnected."), {2, 140, 2, 0}}));
    // One client: every confirmation completes.
    confirm(201);
    EXPECT_EQ(Broadcasts({201}), (std::vector<U>{{2, 140, 2, 0}}));
    EXPECT_EQ(Real(server, iv::player_get), 0);
}

TEST_F(ServerTempsNewMessages, FiftyOneOrdersGoAsFiftyThenOne) {
    StartServer(1);
    Join(1);
    net::PacketWriter order = W(1, 1).s32(90).s32(51).s32(-1).s32(-8).s32(250);
    for (int i = 0; i < 51; ++i)
        order.s32(1000 + i);
    Send(201, order);
    for (int cycle = 0; cycle < 3; ++cycle) {
        Send(201, W(1, 250).u32(1).u32(90));
        std::vector<std::vector<uint8_t>> sent = Take();
        if (cycle == 2) {
            ASSERT_EQ(sent.size(), 1u);  // the answer alone: no empty batch
            continue;
        }
        ASSERT_EQ(sent.size(), 2u) << cycle;
        const U orders = U32s(sent[1]);
        EXPECT_EQ(orders[1], 1u);
        EXPECT_EQ(orders[3], cycle == 0 ? 50u : 1u);
        EXPECT_EQ(orders.size(), 4u + 4 * orders[3]);
        EXPECT_EQ(U(orders.begin() + 4, orders.begin() + 8),
                  (U{cycle == 0 ? 1000u : 1050u, kMinus1, static_cast<uint32_t>(-8), 250}));
    }
}

TEST_F(ServerTempsNewMessages, QueuesByCategoryCancellationRefundAndLength) {
    StartServer(2);
    Join(2);
    std::vector<SidebarItem> items(7, Item(10, 2, 5));
    items[0] = Item(10, 1, 5);
    items[2] = Item(10, 3, 5);
    items[6] = Item(500, 1, 5);
    WriteSidebar(items);
    const std::vector<double> both = {201, 202};

    // Finished items onto the placement list of their slot's side and category; category 3 nowhere.
    struct Finished {
        double item, slot;
        InstanceVar list;
        std::vector<double> after;
    };
    for (const Finished& f : {Finished{1, 1, iv::s_queue_1_1, {1}}, Finished{2, 6, iv::s_queue_2_2, {2}},
                              Finished{7, 32, iv::s_queue_8_1, {7}}, Finished{2, 8, iv::s_queue_2_2, {2, 2}},
                              Finished{3, 5, iv::s_queue_2_1, {}}}) {
        Var(server, iv::value_compare) = f.item;
        Var(server, iv::value_compare_i) = f.slot;
        Perform(server, EVENT_OTHER, 19);
        EXPECT_EQ(List(f.list), f.after) << f.item << " " << f.slot;
    }
    // Taken off one at a time, only from the sender's side.
    struct Placed {
        double side, item;
        double confirmed;
        std::vector<double> left;
    };
    for (const Placed& p :
         {Placed{1, 2, 0, {2, 2}}, Placed{2, 2, 1, {2}}, Placed{2, 2, 1, {}}, Placed{2, 2, 0, {}}}) {
        Var(server, iv::side_receive) = p.side;
        Var(server, iv::id_receive) = p.item;
        Perform(server, EVENT_OTHER, 20);
        EXPECT_EQ(Real(server, iv::confirm_redistribute_s), p.confirmed);
        EXPECT_EQ(List(iv::s_queue_2_2), p.left);
    }

    // Cancellation of [7, 7, 3]: one, or every waiting 7, with their costs.
    struct Cancel {
        double action;
        std::vector<double> items, costs;
    };
    for (const Cancel& c : {Cancel{0, {7, 3}, {500, 800}}, Cancel{1, {3}, {800}}}) {
        Call(fn::ds_list_clear, {Var(server, iv::ds_2_1)});
        Call(fn::ds_list_clear, {Var(server, iv::ds_2_1_c)});
        Fill(iv::ds_2_1, {7, 7, 3});
        Fill(iv::ds_2_1_c, {500, 500, 800});
        Send(202, W(1, 703).u32(2).u32(7).u32(c.action));
        EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 704, 2, 7, static_cast<uint32_t>(c.action), 205}}));
        EXPECT_EQ(List(iv::ds_2_1), c.items);
        EXPECT_EQ(List(iv::ds_2_1_c), c.costs);
    }
    EXPECT_EQ(Funds(2), 10000);
    // A running row of side 2 is refunded once; another side's running row is not touched.
    SetCell(0, 5, 7);
    SetCell(1, 5, 4);
    SetCell(0, 1, 7);
    SetCell(1, 1, 4);
    Send(202, W(1, 703).u32(2).u32(7).u32(0));
    Send(202, W(1, 703).u32(2).u32(7).u32(0));
    EXPECT_EQ(Broadcasts(both), (std::vector<U>{{2, 704, 2, 7, 0, 205}, {2, 704, 2, 7, 0, 205}}));
    EXPECT_EQ(Funds(2), 10500);
    EXPECT_EQ(Cell(1, 5), -1);
    EXPECT_EQ(Cell(1, 1), 4);
    EXPECT_EQ(Funds(1), 10000);

    // The queue length: the queues of any side longer than the id.
    Perform(server, EVENT_OTHER, 21);
    Fill(iv::ds_5_1, {9, 9, 9});
    Fill(iv::ds_1_4, {2, 2});
    Fill(iv::ds_8_4, {1, 1, 1, 1});
    struct Length {
        double id, count;
    };
    Var(server, iv::side_receive) = 1;
    for (const Length& l : {Length{0, 3}, Length{2, 2}, Length{3, 1}, Length{4, 0}}) {
        Var(server, iv::send_queue) = 7;
        Var(server, iv::id_receive) = l.id;
        Perform(server, EVENT_OTHER, 17);
        EXPECT_EQ(Real(server, iv::send_queue), l.count) << l.id;
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(ServerTempsNewMessages, ResetEmptiesTheProductionStateOnce) {
    StartServer(1);
    Join(1);
    const std::vector<InstanceVar> emptied = {iv::ds_3_2,       iv::ds_3_2_c,      iv::s_queue_4_2,
                                              iv::function_uid, iv::function_side, iv::function_type,
                                              iv::b_l_id_1,     iv::b_l_owner_4,   iv::s_queue_1,
                                              iv::s_queue_2,    iv::debug_list};
    for (InstanceVar v : emptied)
        Fill(v, {5, 6});
    Fill(iv::l_real_list, {9});
    SetCell(0, 7, 3);
    SetCell(1, 7, 12);
    Var(server, iv::b_ds_2_1) = 205;
    Funds(1, 321);
    for (int pass = 0; pass < 2; ++pass) {
        Perform(server, EVENT_OTHER, 21);
        for (InstanceVar v : emptied)
            EXPECT_TRUE(List(v).empty()) << pass;
        for (int r = 0; r <= 32; ++r)
            EXPECT_EQ(std::vector<double>({Cell(0, r), Cell(1, r), Cell(2, r)}),
                      std::vector<double>({0, -1, 0}))
                << pass << " " << r;
        EXPECT_EQ(Real(server, iv::b_ds_2_1), 0);
        EXPECT_EQ(List(iv::l_real_list), std::vector<double>({9}));
        EXPECT_EQ(Funds(1), 321);
        EXPECT_TRUE(Listed(201));
    }
    EXPECT_TRUE(errors.empty());
}

}  // namespace
}  // namespace net_test

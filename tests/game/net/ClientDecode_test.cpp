// The client's decoder: every message is checked whole before anything changes, and what it takes
// lands in the client's variables and on the units, the tick, the console and the controller.
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_PendingRoom.h"
#include "game/net/NetFixture.h"

using namespace wq;

namespace net_test {
namespace {

using W = net::PacketWriter;

class ClientDecode : public NetTest {};

W Orders(double stamp, std::vector<std::array<double, 4>> entries, double count = -1) {
    W w(2, 1);
    w.u32(stamp).u32(count < 0 ? static_cast<double>(entries.size()) : count);
    for (const auto& e : entries)
        w.u32(e[0]).u32(e[1]).s32(e[2]).s32(e[3]);
    return w;
}

TEST_F(ClientDecode, OrdersAreTakenWholeOrNotAtAll) {
    StartNet();
    CInstance* a = Unit(17, 1);
    CInstance* b = Unit(23, 2);
    Var(a, iv::timestamp) = 0;
    Var(b, iv::timestamp) = 0;

    // Dropped: nothing on the units or the client changes.
    std::vector<uint8_t> cut = Orders(120, {{17, 0, 5, 6}}).bytes();
    cut.pop_back();
    std::vector<uint8_t> longer = Orders(120, {{17, 0, 5, 6}}).bytes();
    longer.insert(longer.end(), 4, 0);
    W fromClient(1, 1);
    fromClient.u32(120).u32(1).u32(17).u32(0).s32(5).s32(6);
    const std::vector<std::vector<uint8_t>> dropped = {cut, longer, Orders(120, {}, 2147483648.0).bytes(),
                                                       fromClient.bytes(), Orders(120, {}, 51).bytes()};
    for (const auto& bytes : dropped) {
        ReceiveBytes(bytes);
        EXPECT_EQ(Real(a, iv::timestamp), 0);
        EXPECT_EQ(Real(client, iv::msgid), 0);
        EXPECT_EQ(Real(client, iv::sent_for), 0);
    }
    // None: taken, and no unit changes.
    Receive(Orders(120, {}));
    EXPECT_EQ(Real(client, iv::msgid), 1);
    EXPECT_EQ(Real(client, iv::size_get), 0);
    EXPECT_EQ(Real(a, iv::timestamp), 0);

    // An unknown id's entry is passed over; the next is read from its own place. The point is
    // signed, the target unsigned.
    Receive(Orders(120, {{99, 5, 1, 1}, {17, 4294967295.0, -5, 352}, {23, 0, 640, 96}}));
    EXPECT_EQ(Real(a, iv::timestamp), 120);
    EXPECT_EQ(Real(a, iv::attack_target), 4294967295.0);
    EXPECT_EQ(Real(a, iv::mouse_x_x), -5);
    EXPECT_EQ(Real(a, iv::mouse_y_y), 352);
    EXPECT_EQ(Real(a, iv::target), -4);
    EXPECT_EQ(Real(b, iv::mouse_x_x), 640);
    EXPECT_EQ(Real(client, iv::l_get_u), 23);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// A machine that waits at a barrier has its units deactivated until the release comes; the orders
// that come with the release must still reach them, or only that machine would miss them.
TEST_F(ClientDecode, OrdersReachTheUnitsWhileTheLockstepHasThemFrozen) {
    StartNet();
    CInstance* a = Unit(17, 1);
    Var(a, iv::timestamp) = 0;
    Var(a, iv::function_timestamp) = 0;
    if (IdsOf(obj::tick).empty()) Make(obj::tick);
    Global(gv::tickrate2) = 100;
    Of(obj::tick, iv::must_freeze) = 1;
    const auto run = [](CompiledCodeRoutine script) {
        Value result;
        script(nullptr, nullptr, result.Raw(), 0, nullptr);
    };
    run(wql_Script_deactivate_lag);
    ASSERT_TRUE(a->deactivated);

    Receive(Orders(120, {{17, 0, 5, 6}}));
    W functions(2, 430);
    functions.u32(140).u32(1).u32(17).u32(1).u32(0);
    Receive(functions);
    EXPECT_TRUE(a->deactivated) << "the freeze holds until its release";
    run(wql_Script_reactivate_lag);
    EXPECT_EQ(Real(a, iv::timestamp), 120);
    EXPECT_EQ(Real(a, iv::mouse_x_x), 5);
    EXPECT_EQ(Real(a, iv::function_timestamp), 140);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ClientDecode, AnOrderTheLockstepCannotKeepEndsTheMatch) {
    struct Case {
        double stamp;
        bool ends;
    };
    // tickrate2 100, barriers at 60 + 20k.
    StartNet();
    CInstance* a = Unit(17, 1);
    for (Case c : {Case{120, false}, Case{100, true}, Case{80, true}, Case{130, true}}) {
        SCOPED_TRACE(c.stamp);
        Var(a, iv::timestamp) = 0;
        PendingRoom = -1;
        trace.lines.clear();
        message.lines.clear();
        Receive(Orders(c.stamp, {{17, 0, 5, 6}}));
        EXPECT_EQ(Real(a, iv::timestamp), c.ends ? 0 : c.stamp);
        EXPECT_EQ(PendingRoom == room::main, c.ends);
        size_t errorLines = 0;
        for (const auto* console : {&trace, &message})
            for (const std::string& l : console->lines)
                errorLines += l.rfind("ERROR:", 0) == 0;
        EXPECT_EQ(errorLines, c.ends ? 1u : 0u);
    }
    PendingRoom = -1;
}

TEST_F(ClientDecode, UnitFunctionsApplyOnlyToTheirSide) {
    StartNet();
    CInstance* a = Unit(17, 1);
    Var(a, iv::function_timestamp) = 0;
    W other(2, 430);
    other.u32(120).u32(1).u32(17).u32(2).u32(1);
    Receive(other);
    EXPECT_EQ(Real(a, iv::function_timestamp), 0);
    W own(2, 430);
    own.u32(140).u32(2).u32(5).u32(1).u32(1).u32(17).u32(1).u32(0);
    Receive(own);
    EXPECT_EQ(Real(a, iv::function_timestamp), 140);
    EXPECT_EQ(Real(a, iv::function_side), 1);
    EXPECT_EQ(Real(a, iv::function_type), 0);
}

TEST_F(ClientDecode, MatchMessagesTable) {
    StartNet();
    CInstance* tick = Instance_FindById(IdsOf(obj::tick).front());
    CInstance* ctrl = Controller();
    Var(tick, iv::will_unfreeze) = 0;
    Var(tick, iv::start) = 0;
    Global(gv::iam) = 1;

    Receive(W(2, 140).u32(1).u32(0));
    EXPECT_EQ(Real(tick, iv::will_unfreeze), 0);
    EXPECT_EQ(Real(client, iv::tempread), 1);
    Receive(W(2, 140).u32(2).u32(0));
    EXPECT_EQ(Real(tick, iv::will_unfreeze), 1);

    Receive(W(2, 151));
    EXPECT_EQ(Var(tick, iv::will_unfreeze).Real(), 1);
    EXPECT_EQ(Slot(tick, bv::alarm, 0).Real(), 1);

    // Dead ids: nothing at all, not even the frame.
    const double before = Real(client, iv::msgid);
    Receive(W(2, 170).u32(3));
    Receive(W(2, 171).text("name"));
    Receive(W(2, 6));
    Receive(W(2, 1090));
    EXPECT_EQ(Global(gv::iam).Real(), 1);
    EXPECT_EQ(Real(client, iv::msgid), before);
    EXPECT_TRUE(IdsOf(obj::trigger).empty());
    EXPECT_TRUE(packets.empty()) << "170 is not answered";

    // The welcome binds the side while no match runs, and is ignored once it does.
    Receive(W(2, 11).u32(3));
    EXPECT_EQ(Global(gv::iam).Real(), 3);
    Var(tick, iv::start) = 1;
    Receive(W(2, 11).u32(4));
    EXPECT_EQ(Global(gv::iam).Real(), 3);
    Global(gv::iam) = 1;

    // The seed reaches the simulation generator before the map may load.
    Var(Console(), iv::proceed_load) = 0;
    Receive(W(2, 1799).u32(3000000000.0));
    EXPECT_EQ(CallByName("random_get_seed").Real(), 3000000000.0);
    EXPECT_EQ(Real(Console(), iv::proceed_load), 1);

    // Primary buildings go to the controller's lists.
    Receive(W(2, 801).u32(2).u32(3).u32(55).u32(140));
    EXPECT_EQ(Numbers(Var(ctrl, iv::prime_side)), std::vector<double>{2});
    EXPECT_EQ(Numbers(Var(ctrl, iv::prime_type)), std::vector<double>{3});
    EXPECT_EQ(Numbers(Var(ctrl, iv::prime_id)), std::vector<double>{55});
    EXPECT_EQ(Numbers(Var(ctrl, iv::prime_timestamp)), std::vector<double>{140});

    // A 3 after a 2 leaves what only 2 carries.
    Receive(W(2, 2).u32(7).u32(11).u32(12).u32(2).u32(2).u32(900).u32(1));
    Receive(W(2, 3).u32(8).u32(640).u32(320).u32(500).u32(1).u32(2));
    EXPECT_EQ(Real(client, iv::write_x), 11);
    EXPECT_EQ(Real(client, iv::c_c_id), 8);
    EXPECT_EQ(Real(client, iv::side), 2);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Side, x, y, once, disabled, then the conditions and actions.
W Paste(std::vector<double> body) {
    W w(2, 2001);
    for (double v : {2.0, 640.0, 320.0, 1.0, 0.0})
        w.u32(v);
    for (double v : body)
        w.u32(v);
    return w;
}

TEST_F(ClientDecode, PastedTriggers) {
    StartNet();
    // Only while the editor is on.
    Var(Controller(), iv::editing) = 0;
    Receive(Paste({1, 5, 1, 2, 3, 4, 5, 1, 2, 9}));
    EXPECT_TRUE(IdsOf(obj::trigger).empty());

    Var(Controller(), iv::editing) = 1;
    Receive(Paste({1000000000, 5}));
    Receive(Paste({1, 0, 0}));
    Receive(Paste({1, 5, 1, 2, 3, 4}));
    EXPECT_TRUE(IdsOf(obj::trigger).empty());

    // Condition 5 with five values, action 2 with one: 15 words after the id.
    W good = Paste({1, 5, 11, 12, 13, 14, 15, 1, 2, 9});
    ASSERT_EQ(good.bytes().size(), 8u + 15 * 4);
    Receive(good);
    ASSERT_EQ(IdsOf(obj::trigger).size(), 1u);
    CInstance* t = Instance_FindById(IdsOf(obj::trigger).front());
    EXPECT_EQ(Real(client, iv::var_inst_t), t->id);
    EXPECT_EQ(Real(t, iv::fireonce), 1);
    EXPECT_EQ(Real(t, iv::disabled), 0);
    EXPECT_EQ(Slot(t, bv::x).Real(), 640);
    EXPECT_EQ(Numbers(Var(t, iv::table_y_event)), std::vector<double>{5});
    EXPECT_EQ(Var(t, iv::table_x_event).At(0, 4).Real(), 15);
    EXPECT_EQ(Numbers(Var(t, iv::table_y_action)), std::vector<double>{2});
    EXPECT_EQ(Var(t, iv::table_x_action).At(0, 0).Real(), 9);
    EXPECT_EQ(Real(client, iv::get_size_t), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace net_test

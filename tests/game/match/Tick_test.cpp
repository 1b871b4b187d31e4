// The lockstep tick: barriers, the freeze without the server's confirmation and the thaw with it,
// the report (message 250) and the orders due at a barrier.
#include <gtest/gtest.h>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int32_t kBufferFixed = 0, kBufferU32 = 5;

class Tick : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        tick = Instance_FindById(IdsOf(obj::tick).front());
        ASSERT_NE(tick, nullptr);
    }
    // A client whose send buffer the report is written into; its socket is not connected.
    void Client() {
        CInstance* client = Make(obj::client_main);
        buffer = Call(fn::buffer_create, {64, kBufferFixed, 1}).Int();
        Var(client, iv::client_buffer) = buffer;
        Var(client, iv::socket) = 77;
        // Something else in the buffer first: the report writes from its start.
        for (int i = 0; i < 8; ++i)
            Call(fn::buffer_write, {buffer, kBufferU32, 0xEEEE});
    }
    uint32_t U32At(int offset) {
        return static_cast<uint32_t>(CallByName("buffer_peek", {buffer, offset, kBufferU32}).Real());
    }
    // A unit with no order pending.
    CInstance* Unit(int side = 1) {
        UnitSetup u;
        u.x = 640;
        u.y = 640;
        u.side = side;
        CInstance* unit = Place(u);
        for (InstanceVar v : {iv::timestamp, iv::function_timestamp, iv::attack_target, iv::flying, iv::aa,
                              iv::ag, iv::conyard, iv::barracks, iv::warfac, iv::isrepairing})
            Var(unit, v) = 0;
        Var(unit, iv::function_type) = 5;
        return unit;
    }
    void TickStep(int count = 1) {
        for (int i = 0; i < count; ++i)
            Perform(tick, EVENT_STEP, 0);
    }
    void Start(double at) {
        Var(tick, iv::start) = 1;
        Global(gv::tickrate2) = at;
    }
    double Now() { return Global(gv::tickrate2).Real(); }

    CInstance* tick = nullptr;
    int32_t buffer = -1;
};

TEST_F(Tick, CreationSetsTheStartValues) {
    EXPECT_EQ(Real(tick, iv::start), 0);
    EXPECT_EQ(Real(tick, iv::tick_k), 60);
    EXPECT_EQ(Real(tick, iv::tick_confirm_get), 0);
    EXPECT_EQ(Real(tick, iv::will_unfreeze), 0);
    EXPECT_EQ(Real(tick, iv::must_freeze), 0);
    EXPECT_EQ(Real(tick, iv::alternate), 1);
    EXPECT_EQ(Real(tick, iv::tick_h), 0);
    EXPECT_EQ(Now(), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Tick, ATickCreatedBesideAClientReportsAtOnce) {
    Client();
    RecordCalls({"network_send_packet"});
    Make(obj::tick);
    EXPECT_EQ(CallsOf("network_send_packet"), std::vector<std::string>{"77 " + std::to_string(buffer) + " 16"});
}

TEST_F(Tick, NothingCountsBeforeTheStartOrWhilePaused) {
    Global(gv::tickrate2) = 10;
    TickStep(3);
    EXPECT_EQ(Now(), 10);
    Var(tick, iv::start) = 1;
    Var(Controller(), iv::paused) = 1;
    TickStep(3);
    EXPECT_EQ(Now(), 10);
    Var(Controller(), iv::paused) = 0;
    TickStep(3);
    EXPECT_EQ(Now(), 13);
}

TEST_F(Tick, WithoutConfirmationTheBarrierFreezesAndTheConfirmationThawsIt) {
    Global(gv::iam) = 3;
    Client();
    CInstance* unit = Unit();
    const int32_t unitId = unit->id;
    Var(unit, iv::function_timestamp) = 60;
    Var(unit, iv::function_type) = 0;  // the repair switch: shows that the orders ran
    RecordCalls({"network_send_packet"});
    Start(59);

    TickStep();
    EXPECT_EQ(Now(), 60);
    EXPECT_EQ(Real(tick, iv::must_freeze), 0);
    for (int i = 0; i < 3; ++i) {
        TickStep();
        EXPECT_EQ(Now(), 60);
        EXPECT_EQ(Real(tick, iv::must_freeze), 1);
        EXPECT_EQ(Real(tick, iv::tick_k), 60);
        EXPECT_TRUE(IdsOf(obj::test_u).empty());  // deactivated
        EXPECT_EQ(IdsOf(obj::test_f).size(), 1u);  // its still copy stands in
    }
    EXPECT_TRUE(CallsOf("network_send_packet").empty());
    EXPECT_EQ(U32At(0), 0xEEEEu);
    EXPECT_EQ(Real(unit, iv::isrepairing), 0);

    Var(tick, iv::will_unfreeze) = 1;  // message 140 with first field 2
    TickStep();
    // The thaw is a step of its own: the units are back, the barrier waits for the next step (the
    // units rejoin the step lists only after this one), so the tick stands.
    EXPECT_EQ(Real(tick, iv::must_freeze), 0);
    EXPECT_EQ(Real(tick, iv::will_unfreeze), 0);
    EXPECT_EQ(Real(tick, iv::tick_confirm_get), 1);
    EXPECT_EQ(IdsOf(obj::test_u), std::vector<int32_t>{unitId});
    EXPECT_TRUE(IdsOf(obj::test_f).empty());
    EXPECT_EQ(Now(), 60);
    EXPECT_TRUE(CallsOf("network_send_packet").empty());
    EXPECT_EQ(Real(unit, iv::isrepairing), 0);

    TickStep();
    EXPECT_EQ(Real(tick, iv::tick_confirm_get), 0);
    EXPECT_EQ(Real(unit, iv::isrepairing), 1);
    EXPECT_EQ(Real(tick, iv::tick_k), 65);
    EXPECT_EQ(Now(), 61);
    // Message 250: exactly 16 bytes, u32 little-endian 1, 250, iam, alternate.
    EXPECT_EQ(CallsOf("network_send_packet"), std::vector<std::string>{"77 " + std::to_string(buffer) + " 16"});
    EXPECT_EQ(U32At(0), 1u);
    EXPECT_EQ(U32At(4), 250u);
    EXPECT_EQ(U32At(8), 3u);
    EXPECT_EQ(U32At(12), 1u);
    EXPECT_EQ(CallByName("buffer_peek", {buffer, 4, 1}).Real(), 250);  // low byte first
    EXPECT_EQ(U32At(16), 0xEEEEu);                                     // nothing written beyond
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Tick, AConfirmationBeforeTheBarrierLetsItPassOnce) {
    Client();
    Start(60);
    Var(tick, iv::will_unfreeze) = 1;
    TickStep();  // the barrier at 60 passes: the confirmation was there
    EXPECT_EQ(Now(), 61);
    TickStep();  // 62
    Var(tick, iv::will_unfreeze) = 1;
    TickStep();
    EXPECT_EQ(Real(tick, iv::tick_confirm_get), 1);
    Var(tick, iv::will_unfreeze) = 1;  // a second confirmation changes nothing more
    TickStep(2);
    EXPECT_EQ(Now(), 65);
    RecordCalls({"network_send_packet"});
    TickStep();  // the barrier at 65
    EXPECT_EQ(Real(tick, iv::must_freeze), 0);
    EXPECT_EQ(Now(), 66);
    EXPECT_EQ(Real(tick, iv::tick_k), 70);
    EXPECT_EQ(CallsOf("network_send_packet").size(), 1u);
    TickStep(5);  // the barrier at 70 needs a confirmation of its own
    EXPECT_EQ(Now(), 70);
    EXPECT_EQ(Real(tick, iv::must_freeze), 1);
    EXPECT_EQ(CallsOf("network_send_packet").size(), 1u);
}

TEST_F(Tick, APauseHoldsTheFreeze) {
    Unit();
    Start(60);
    TickStep();
    ASSERT_EQ(Real(tick, iv::must_freeze), 1);
    Var(Controller(), iv::paused) = 1;
    Var(tick, iv::will_unfreeze) = 1;
    TickStep(3);
    EXPECT_EQ(Real(tick, iv::must_freeze), 1);
    EXPECT_EQ(Real(tick, iv::will_unfreeze), 1);  // not taken over during the pause
    EXPECT_EQ(Real(tick, iv::tick_confirm_get), 0);
    EXPECT_TRUE(IdsOf(obj::test_u).empty());
    EXPECT_EQ(Now(), 60);
    Var(Controller(), iv::paused) = 0;
    TickStep();
    EXPECT_EQ(Real(tick, iv::must_freeze), 0);
    EXPECT_EQ(IdsOf(obj::test_u).size(), 1u);
    EXPECT_EQ(Now(), 60);
    TickStep();
    EXPECT_EQ(Now(), 61);
}

// Lockstep: a machine that waits at a barrier must step its units exactly as one that did not.
// The units' step draws from the shared generator, so the draws up to a tick tell.
TEST_F(Tick, AFrozenBarrierCostsTheUnitsNoStep) {
    Unit();
    Unit(2);
    auto drawsUntil = [&](double until, bool confirmed) {
        Start(57);
        Var(tick, iv::tick_k) = 60;
        Var(tick, iv::tick_confirm_get) = confirmed ? 1 : 0;
        Var(tick, iv::must_freeze) = 0;
        const uint64_t before = Random_Draws(RandomStream::Simulation);
        int frozen = 0;
        for (int steps = 0; Now() < until && steps < 50; ++steps) {
            Step();
            if (Real(tick, iv::must_freeze) == 1 && ++frozen == 3) Var(tick, iv::will_unfreeze) = 1;
        }
        EXPECT_EQ(Now(), until);
        EXPECT_EQ(frozen, confirmed ? 0 : 3);
        return Random_Draws(RandomStream::Simulation) - before;
    };
    const uint64_t straight = drawsUntil(63, true);
    const uint64_t frozen = drawsUntil(63, false);
    EXPECT_GT(straight, 0u);
    EXPECT_EQ(frozen, straight);
}

TEST_F(Tick, TheWholeGameStepDrivesIt) {
    Start(0);
    Step(60);
    EXPECT_EQ(Now(), 60);
    Step(2);
    EXPECT_EQ(Now(), 60);
    EXPECT_EQ(Real(tick, iv::must_freeze), 1);
}

TEST_F(Tick, AlarmZeroReportsAgain) {
    Client();
    RecordCalls({"network_send_packet"});
    Perform(tick, EVENT_ALARM, 0);
    EXPECT_EQ(CallsOf("network_send_packet").size(), 1u);
    EXPECT_EQ(U32At(4), 250u);
}

class TickOrders : public Tick {
protected:
    void RunOrders(double at) {
        Global(gv::tickrate2) = at;
        Perform(tick, EVENT_OTHER, 11);
    }
};

TEST_F(TickOrders, SellingDestroysTheUnitAndPaysOnlyItsOwner) {
    Global(gv::iam) = 1;
    Var(Controller(), iv::my_money) = 1000;
    CInstance* theirs = Unit(2);
    CInstance* mine = Unit(1);
    const int32_t theirsId = theirs->id, mineId = mine->id;
    for (CInstance* u : {theirs, mine}) {
        Var(u, iv::function_timestamp) = 70;
        Var(u, iv::function_type) = 1.7;  // cut to 1
        Var(u, iv::worth) = 400;
    }
    RunOrders(70);
    EXPECT_FALSE(Call(fn::instance_exists, {theirsId}).Truth());
    EXPECT_FALSE(Call(fn::instance_exists, {mineId}).Truth());
    EXPECT_EQ(Real(Controller(), iv::my_money), 1200);  // half the worth of the local unit only
}

TEST_F(TickOrders, TheRepairSwitchFlipsAndOtherTicksOrTypesDoNothing) {
    struct Case {
        double type, stamp, before, after;
    };
    for (const Case& c : {Case{0, 70, 0, 1}, Case{0, 70, 1, 0}, Case{0, 70, 0.5, 1}, Case{0, 70, 0.6, 0},
                          Case{0.9, 70, 0, 1}, Case{0, 71, 0, 0}, Case{2, 70, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.stamp << " " << c.before);
        CInstance* u = Unit();
        Var(u, iv::function_timestamp) = c.stamp;
        Var(u, iv::function_type) = c.type;
        Var(u, iv::isrepairing) = c.before;
        RunOrders(70);
        EXPECT_EQ(Real(u, iv::isrepairing), c.after);
        Instance_Destroy(u);
    }
}

TEST_F(TickOrders, AnAttackOnAnUnknownIdKeepsTheTarget) {
    CInstance* u = Unit();
    Var(u, iv::timestamp) = 70;
    Var(u, iv::attack_target) = 99;
    Var(u, iv::ag) = 1;
    Var(u, iv::target) = -4;
    Var(u, iv::att_x) = 5;
    Var(u, iv::att_y) = 6;
    Var(u, iv::chase) = 0;
    CInstance* other = Unit(2);
    Var(other, iv::u_id) = 12;
    RunOrders(70);
    EXPECT_EQ(Real(u, iv::attack_order), 1);
    EXPECT_EQ(Real(u, iv::timestamp), 0);
    EXPECT_EQ(Real(u, iv::target), -4);
    EXPECT_EQ(Real(u, iv::att_x), 5);
    EXPECT_EQ(Real(u, iv::att_y), 6);
    EXPECT_EQ(Real(u, iv::chase), 0);
}

TEST_F(TickOrders, AnAttackTakesTheLastTargetItsWeaponsReach) {
    CInstance* u = Unit();
    Var(u, iv::timestamp) = 70;
    Var(u, iv::attack_target) = 12;
    Var(u, iv::ag) = 1;  // ground only
    auto candidate = [&](double x, double flying) {
        CInstance* c = Unit(2);
        Slot(c, bv::x) = x;
        Slot(c, bv::y) = 300;
        Var(c, iv::tar_x) = 10;
        Var(c, iv::tar_y) = 20;
        Var(c, iv::u_id) = 12;
        Var(c, iv::flying) = flying;
        return c;
    };
    const int32_t a = candidate(100, 0)->id, b = candidate(200, 0)->id;
    candidate(400, 1);  // in the air: out of reach
    Var(Unit(2), iv::u_id) = 13;  // another id
    // The last of the two in the order a with block visits them wins.
    int32_t last = -1;
    {
        Scope s("order", tick, tick);
        for (With with(s, obj::test_u); with.Next();)
            if (s.self->id == a || s.self->id == b) last = s.self->id;
    }
    RunOrders(70);
    EXPECT_EQ(Real(u, iv::target), last);
    EXPECT_EQ(Real(u, iv::att_x), (last == a ? 100 : 200) - 10);
    EXPECT_EQ(Real(u, iv::att_y), 280);
    EXPECT_EQ(Real(u, iv::chase), 1);
    EXPECT_EQ(Real(u, iv::attack_order), 1);
}

TEST_F(TickOrders, AProducingStructureTakesTheOrderPointAsRallyPoint) {
    struct Case {
        int str, conyard, barracks, warfac;
        bool rally;
    };
    for (const Case& c : {Case{1, 1, 0, 0, true}, Case{1, 0, 1, 0, true}, Case{1, 0, 0, 1, true},
                          Case{1, 0, 0, 0, false}, Case{0, 1, 1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.str << c.conyard << c.barracks << c.warfac);
        CInstance* u = Unit();
        Var(u, iv::timestamp) = 70;
        Var(u, iv::str) = c.str;
        Var(u, iv::conyard) = c.conyard;
        Var(u, iv::barracks) = c.barracks;
        Var(u, iv::warfac) = c.warfac;
        // The order point on the view plane; the unit's user event 7 makes it the destination
        // (336, 656), the centre of the cell whose diamond holds it.
        Var(u, iv::mouse_x_x) = -320;
        Var(u, iv::mouse_y_y) = 496;
        Var(u, iv::rally_x) = 1;
        Var(u, iv::rally_y) = 2;
        RunOrders(70);
        EXPECT_EQ(Real(u, iv::rally_x), c.rally ? 336 : 1);
        EXPECT_EQ(Real(u, iv::rally_y), c.rally ? 656 : 2);
        Instance_Destroy(u);
    }
}

}  // namespace
}  // namespace match_test

// User event 2, once per turn: order replies join the queues, due completions give their cue,
// voice line, free tab and ready-list place (and their unit), due cancellations leave the queues
// with the head's refund, and due placements become structures.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/sidebar/RulesFixture.h"

using namespace wq;

namespace match_test {
namespace {

using Numbers_ = std::vector<double>;

constexpr double kMe = 2, kRefund = 300, kMoney = 1000;

class SidebarProduction : public SidebarRules {
protected:
    void SetUp() override {
        SidebarRules::SetUp();
        scriptAnswers = {
            {scr::scr_refund_server, kRefund}, {scr::scr_find_spawn_x, 704}, {scr::scr_find_spawn_y, 384}};
        Var(Controller(), iv::my_money) = kMoney;
    }
    void Order(double record, double count) {
        Append(iv::id_read, record);
        Append(iv::timestamp_read, 0);
        Append(iv::multi_read, count);
    }
    void Receive(double record, double tick, double side = kMe) {
        Append(iv::id_receive_list, record);
        Append(iv::timestamp_receive_list, tick);
        Append(iv::side_receive_list, side);
    }
    void Cancel(double record, double tick, double action = 0) {
        Append(iv::id_receive_list_cancel, record);
        Append(iv::timestamp_receive_list_cancel, tick);
        Append(iv::action_receive_list_cancel, action);
    }
    void Placed(double side, double record, double x, double y, double tick) {
        Append(iv::s_side_get, side);
        Append(iv::s_id_get, record);
        Append(iv::s_x_get, x);
        Append(iv::s_y_get, y);
        Append(iv::s_timestamp_get, tick);
    }
    void Turn(double tick) {
        Global(gv::tickrate2) = tick;
        UserEvent(2);
    }
    static std::vector<std::pair<double, double>> Cues(int32_t object) {
        std::vector<std::pair<double, double>> out;
        for (int32_t id : IdsOf(object))
            if (CInstance* c = Instance_FindById(id)) out.emplace_back(c->x, c->y);
        return out;
    }
    std::vector<CInstance*> UnitsOf(double kind) {
        std::vector<CInstance*> out;
        for (int32_t id : IdsOf(obj::test_u))
            if (CInstance* u = Instance_FindById(id); u && Real(u, iv::c_c_id) == kind) out.push_back(u);
        return out;
    }
    double Money() { return Real(Controller(), iv::my_money); }
};

TEST_F(SidebarProduction, OrderRepliesAppendTheirCountOnceAndLeave) {
    AddItem(1, 4);
    AddItem(3, 9);
    AddItem(3, 5);
    const struct {
        double record, count;
        Numbers_ queue3;
    } kCases[] = {
        {5, 2, {1, 5, 5}},
        {5, 2.7, {1, 5, 5}},
        {5, 0, {1}},
        {5, -3, {1}},
        {77, 2, {1}},                         // in no catalogue: dropped
        {5, 4000000000.0, Numbers_(129, 5)},  // more than a request can ask: 128
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.count);
        Fill(iv::queue_3, {1});
        Order(c.record, c.count);
        Turn(0);
        Numbers_ expected = c.queue3;
        if (c.count > 128) expected[0] = 1;
        EXPECT_EQ(List(iv::queue_3), expected);
        for (InstanceVar list : {iv::id_read, iv::timestamp_read, iv::multi_read})
            EXPECT_EQ(List(list), Numbers_{});
    }
    // Several replies in one run, whatever their ticks.
    Fill(iv::queue_3, {});
    Order(4, 1);
    Order(5, 1);
    Order(9, 2);
    Turn(0);
    EXPECT_EQ(List(iv::queue_1), (Numbers_{4}));
    EXPECT_EQ(List(iv::queue_3), (Numbers_{5, 9, 9}));
}

TEST_F(SidebarProduction, ALocalCompletionCuesItsButtonAndJoinsTheReadyList) {
    AddItem(1, 11);
    AddItem(1, 12);
    AddItem(1, 13);
    Set(iv::re_1) = 0;
    Receive(13, 121);
    Turn(120);
    EXPECT_TRUE(Cues(obj::obj_created).empty());
    EXPECT_EQ(List(iv::id_receive_list), (Numbers_{13}));

    Turn(121);
    EXPECT_EQ(Cues(obj::obj_created), (std::vector<std::pair<double, double>>{{kStrip + 32, 548}}));
    EXPECT_EQ(VoiceLines(), (Numbers_{11}));
    EXPECT_EQ(Get(iv::re_1), 1);
    EXPECT_EQ(List(iv::s_queue_1), (Numbers_{13}));
    for (InstanceVar list : {iv::id_receive_list, iv::timestamp_receive_list, iv::side_receive_list})
        EXPECT_EQ(List(list), Numbers_{});
}

TEST_F(SidebarProduction, EveryDueCompletionIsHandledExactlyOnce) {
    // Record 1 a structure of tab 1, record 2 a rifleman of tab 3 (kind 21).
    WriteSidebar({Entry("hq", {{5, 20}, {6, 7}, {12, 1}}), Entry("rifleman", {{5, 21}, {6, 7}, {12, 3}})});
    Unlock(7);
    CInstance* barracks =
        NewUnit({.x = 640, .y = 320, .kind = 20, .side = kMe, .str = 1, .fixedId = true, .uId = 9});
    Var(barracks, iv::c_w) = 3;
    Var(barracks, iv::c_h) = 3;
    Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), 1, kMe, 9});
    Set(iv::re_3) = 0;
    scriptCalls.clear();
    // The infantry first, then the structure: both due in the same turn.
    Receive(2, 10);
    Receive(1, 10);
    Turn(10);
    EXPECT_EQ(Cues(obj::obj_created).size(), 2u);
    EXPECT_EQ(VoiceLines(), (Numbers_{34, 11}));
    EXPECT_EQ(Get(iv::re_3), 1);
    EXPECT_EQ(List(iv::s_queue_1), (Numbers_{1}));
    EXPECT_EQ(UnitsOf(21).size(), 1u);
    EXPECT_EQ(List(iv::built_3), (Numbers_{1}));
    EXPECT_EQ(List(iv::id_receive_list), Numbers_{});

    // Another side's infantry: no cue, no voice, no flag, but its unit.
    Set(iv::re_3) = 0;
    Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), 1, 3, 9});
    Receive(2, 10, 3);
    Turn(10);
    EXPECT_EQ(Cues(obj::obj_created).size(), 2u);
    EXPECT_EQ(VoiceLines().size(), 2u);
    EXPECT_EQ(Get(iv::re_3), 0);
    EXPECT_EQ(UnitsOf(21).size(), 2u);
}

TEST_F(SidebarProduction, DueCancellationsCueEachButtonAndSpeakOnce) {
    AddItem(3, 5);
    AddItem(3, 6);
    Fill(iv::queue_3, {5, 6});
    Set(iv::right_t_var) = 20;
    Cancel(5, 200);
    Cancel(6, 150);
    Cancel(6, 300);
    Turn(200);
    EXPECT_EQ(Cues(obj::obj_cancelled).size(), 2u);
    EXPECT_EQ(VoiceLines(), (Numbers_{28}));
    // The one missed at 150 is applied late; the one for 300 waits untouched.
    EXPECT_EQ(List(iv::id_receive_list_cancel), (Numbers_{6}));
    EXPECT_EQ(List(iv::timestamp_receive_list_cancel), (Numbers_{300}));
    EXPECT_EQ(List(iv::queue_3), Numbers_{});
    EXPECT_EQ(Get(iv::right_t_var), 0);
    // Its cue is not given again in later turns before it is due.
    Turn(250);
    EXPECT_EQ(Cues(obj::obj_cancelled).size(), 2u);
}

TEST_F(SidebarProduction, ACancelledHeadIsRefundedWhenADifferentEntryFollows) {
    AddItem(2, 7);
    AddItem(2, 9);
    AddItem(4, 3);
    AddItem(4, 4);
    const struct {
        const char* what;
        InstanceVar queue, building, re;
        Numbers_ before;
        double building0, record, action;
        Numbers_ after;
        double money, building1, re1;
    } kCases[] = {
        {"same entry follows",
         iv::queue_2,
         iv::building_2,
         iv::re_2,
         {7, 7, 9},
         1,
         7,
         0,
         {7, 9},
         kMoney,
         1,
         0},
        {"another follows",
         iv::queue_2,
         iv::building_2,
         iv::re_2,
         {7, 9},
         1,
         7,
         0,
         {9},
         kMoney + kRefund,
         0,
         1},
        {"nothing follows", iv::queue_2, iv::building_2, iv::re_2, {7}, 1, 7, 0, {}, kMoney + kRefund, 0, 1},
        {"every copy",
         iv::queue_4,
         iv::building_4,
         iv::re_4,
         {3, 4, 3, 3},
         1,
         3,
         1,
         {4},
         kMoney + kRefund,
         0,
         1},
        {"one copy",
         iv::queue_4,
         iv::building_4,
         iv::re_4,
         {3, 4, 3, 3},
         1,
         3,
         0,
         {4, 3, 3},
         kMoney + kRefund,
         0,
         1},
        {"not the head", iv::queue_4, iv::building_4, iv::re_4, {3, 4}, 1, 4, 0, {3}, kMoney, 1, 0},
        {"in no queue", iv::queue_4, iv::building_4, iv::re_4, {3}, 1, 9, 0, {3}, kMoney, 1, 0},
        // A head that never started was never paid: the tab is freed without a refund.
        {"unpaid head", iv::queue_2, iv::building_2, iv::re_2, {7, 9}, 0, 7, 0, {9}, kMoney, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        Var(Controller(), iv::my_money) = kMoney;
        Fill(c.queue, {});
        for (double v : c.before)
            Append(c.queue, v);
        Set(c.building) = c.building0;
        Set(c.re) = 0;
        Cancel(c.record, 40, c.action);
        Turn(40);
        EXPECT_EQ(List(c.queue), c.after);
        EXPECT_EQ(Money(), c.money);
        EXPECT_EQ(Get(c.building), c.building1);
        EXPECT_EQ(Get(c.re), c.re1);
        EXPECT_EQ(List(iv::id_receive_list_cancel), Numbers_{});
    }
    // The refund asks for the price of the cancelled entry.
    Numbers_ refunded;
    for (const ScriptCall& c : CallsOf(scr::scr_refund_server))
        refunded.insert(refunded.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(refunded, (Numbers_{7, 7, 3, 3}));
}

class SidebarStructurePlacement : public SidebarProduction {
protected:
    void SetUp() override {
        SidebarProduction::SetUp();
        // Record 4 builds kind 12 for 1500 in tab 1; record 5 needs kind 12; record 6 is a wall of
        // tab 2 with limit 2.
        WriteSidebar({Entry("a", {{6, 99}}), Entry("b", {{6, 99}}), Entry("c", {{6, 99}}),
                      Entry("factory", {{5, 12}, {6, 7}, {11, 1500}, {12, 1}}),
                      Entry("refinery", {{5, 13}, {6, 12}, {12, 1}}),
                      Entry("wall", {{5, 30}, {6, 7}, {12, 2}, {13, 2}, {21, 30}, {23, 1}, {24, 3}})});
        Unlock(7);
        Fill(iv::s_queue_1, {4, 4});
    }
};

TEST_F(SidebarStructurePlacement, TheLocalPlacementBuildsCountsUnlocksAndLeavesTheReadyList) {
    Placed(kMe, 4, 640, 960, 301);
    Turn(300);
    EXPECT_TRUE(UnitsOf(12).empty());
    EXPECT_EQ(List(iv::s_id_get), (Numbers_{4}));

    Turn(301);
    ASSERT_EQ(UnitsOf(12).size(), 1u);
    CInstance* factory = UnitsOf(12).front();
    EXPECT_EQ(factory->x, 640);
    EXPECT_EQ(factory->y, 960);
    EXPECT_EQ(Real(factory, iv::side), kMe);
    EXPECT_EQ(Real(factory, iv::str), 1);
    EXPECT_EQ(Real(factory, iv::worth), 1500);
    EXPECT_EQ(Real(factory, iv::tickcheck), 301);
    EXPECT_EQ(List(iv::built_1), (Numbers_{1, 0}));
    EXPECT_EQ(List(iv::real_1), (Numbers_{4, 5})) << "the unlock ran with kind 12";
    EXPECT_EQ(List(iv::s_queue_1), (Numbers_{4}));
    for (InstanceVar list : {iv::s_side_get, iv::s_id_get, iv::s_x_get, iv::s_y_get, iv::s_timestamp_get})
        EXPECT_EQ(List(list), Numbers_{});
}

TEST_F(SidebarStructurePlacement, AnotherSidesPlacementOnlyBuilds) {
    Placed(3, 4, 640, 960, 0);
    Placed(3, 6, 320, 320, 0);
    Placed(3, 6, 320, 640, 0);
    Turn(0);
    ASSERT_EQ(UnitsOf(12).size(), 1u);
    EXPECT_EQ(Real(UnitsOf(12).front(), iv::side), 3);
    EXPECT_EQ(UnitsOf(30).size(), 2u);
    EXPECT_EQ(Get(iv::receive_id), 30);
    EXPECT_EQ(List(iv::s_queue_1), (Numbers_{4, 4}));
    EXPECT_EQ(List(iv::real_1), (Numbers_{4})) << "no unlock";
    EXPECT_EQ(List(iv::built_1), (Numbers_{0}));
    EXPECT_EQ(List(iv::real_2), (Numbers_{6})) << "another side's walls leave our catalogue alone";
    // Its upgrades are recorded for its side.
    EXPECT_EQ(List(iv::upgrade_owner_1), (Numbers_{3, 3}));
}

TEST_F(SidebarStructurePlacement, TheBuildLimitRemovesTheEntryAndAnUnknownRecordIsDropped) {
    Call(fn::ds_list_replace, {Var(Bar(), iv::built_2), 0, 1});
    Fill(iv::s_queue_2, {6});
    Placed(kMe, 6, 320, 320, 0);
    Placed(kMe, 99, 320, 640, 0);
    Set(iv::receive_id) = 55;
    Turn(0);
    EXPECT_EQ(List(iv::real_2), Numbers_{});
    EXPECT_EQ(List(iv::cameo_2), Numbers_{});
    EXPECT_EQ(List(iv::s_queue_2), Numbers_{});
    EXPECT_EQ(UnitsOf(30).size(), 1u);
    // Record 99 is not in the file: deleted, nothing else.
    EXPECT_EQ(List(iv::s_side_get), Numbers_{});
    EXPECT_EQ(Get(iv::receive_id), 30);
}

}  // namespace
}  // namespace match_test

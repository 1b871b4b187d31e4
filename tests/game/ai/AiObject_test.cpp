// The ai object (clocks, the hand-over of the side's units, its lists) and its production tables
// read from the compiled sidebar and unit files.
#include <algorithm>

#include "game/ai/AiFixture.h"

using namespace wq;

namespace match_test {
namespace {

class AiObject : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        StartAiMatch();
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        AiTest::TearDown();
    }
    static void Queue(CInstance* ai, std::initializer_list<double> types) {
        for (double t : types)
            Call(fn::ds_list_add, {Var(ai, iv::check_list).Get(), t});
    }
    static void TakeIn(CInstance* ai) { Perform(ai, EVENT_OTHER, 10); }
};

TEST_F(AiObject, UserEventZeroComesWithTheTickerAndThenEverySixtyTicks) {
    struct Case {
        double ticker;
        std::vector<int> raised;
    };
    for (const Case& c : {Case{0.5, {1, 61, 121}}, Case{59.5, {60, 120}}}) {
        SCOPED_TRACE(c.ticker);
        CInstance* ai = NewAi();
        Var(ai, iv::ticker) = c.ticker;
        std::vector<int> raised;
        for (int t = 1; t <= 130; ++t) {
            Var(ai, iv::prod_id) = 99;  // user event 0 sets it back to 0
            Tick(ai);
            if (Real(ai, iv::prod_id) == 0) raised.push_back(t);
        }
        EXPECT_EQ(raised, c.raised);
        // A step in which tickrate2 stands still (a paused or frozen match) runs nothing.
        const double ticker = Real(ai, iv::ticker), shuffle = Real(ai, iv::shuffle_timer);
        Var(ai, iv::ai_patrol) = 1;
        Perform(ai, EVENT_STEP, 0);
        EXPECT_EQ(Real(ai, iv::ticker), ticker);
        EXPECT_EQ(Real(ai, iv::shuffle_timer), shuffle);
    }
}

TEST_F(AiObject, TheCreateEventDrawsItsClocksInRange) {
    CInstance* ai = NewAi();
    EXPECT_GE(Real(ai, iv::ticker), 0);
    EXPECT_LT(Real(ai, iv::ticker), 60);
    EXPECT_GE(Real(ai, iv::mins_tick), 8000);
    EXPECT_LT(Real(ai, iv::mins_tick), 10000);
    EXPECT_GE(Real(ai, iv::shuffle_timer), 600);
    EXPECT_LT(Real(ai, iv::shuffle_timer), 1200);
    const double mission = Real(ai, iv::task_send_timer);
    EXPECT_EQ(mission, std::floor(mission));
    EXPECT_GE(mission, 1800);
    EXPECT_LE(mission, 7200);
    EXPECT_EQ(Var(ai, iv::squad_ids).At(128, 128).Real(), 0);
    // The minute counter: when its timer runs out it grows, and the next wait is longer.
    Var(ai, iv::mins_tick) = 1;
    Var(ai, iv::mins) = 2;
    Tick(ai);
    EXPECT_EQ(Real(ai, iv::mins), 3);
    EXPECT_GE(Real(ai, iv::mins_tick), 12000);
    EXPECT_LT(Real(ai, iv::mins_tick), 14000);
}

TEST_F(AiObject, TheSideUnitsOfTheThirtiethTickGoToUserEventTwoOnce) {
    CInstance* ai = NewAi();
    Call(fn::ds_list_add, {Var(ai, iv::base_cords_x).Get(), 3000});
    Call(fn::ds_list_add, {Var(ai, iv::base_cords_y).Get(), 3000});
    const int32_t early = NewUnit({.x = 3000, .y = 3100, .side = kSide})->id;
    NewUnit({.x = 3100, .y = 3100, .side = 3});
    Tick(ai, 29);
    EXPECT_EQ(Var(ai, iv::squad_ids).At(0, 0).Real(), 0);
    const int32_t late = NewUnit({.x = 3200, .y = 3100, .side = kSide})->id;
    Tick(ai);
    std::vector<int32_t> members = {Var(ai, iv::squad_ids).At(0, 0).Int(), Var(ai, iv::squad_ids).At(1, 0).Int()};
    std::sort(members.begin(), members.end());
    EXPECT_EQ(members, (std::vector<int32_t>{early, late}));
    EXPECT_EQ(Var(ai, iv::squad_ids).At(2, 0).Real(), 0);
    NewUnit({.x = 3300, .y = 3100, .side = kSide});
    Tick(ai, 100);
    EXPECT_EQ(Var(ai, iv::squad_ids).At(2, 0).Real(), 0);
}

TEST_F(AiObject, DestroyFreesEveryList) {
    CInstance* ai = NewAi();
    const InstanceVar lists[] = {iv::grab_id,           iv::base_cords_x,       iv::base_cords_y,
                                 iv::my_list,           iv::check_list,         iv::process_list,
                                 iv::prod_list,         iv::prod_conyard_list,  iv::prod_barracks_list,
                                 iv::prod_warfac_list,  iv::prod_refinery_list, iv::prod_can_att_list,
                                 iv::prod_category_list, iv::prod_harvest_list, iv::prod_cost_list,
                                 iv::prod_time_list,    iv::prod_w_list,        iv::prod_h_list,
                                 iv::prod_dont_list};
    std::vector<double> made;
    for (InstanceVar v : lists) {
        made.push_back(Real(ai, v));
        EXPECT_TRUE(Call(fn::ds_exists, {made.back(), 2}).Truth());
    }
    std::sort(made.begin(), made.end());
    EXPECT_EQ(std::unique(made.begin(), made.end()), made.end());
    Perform(ai, EVENT_DESTROY, 0);
    for (double list : made)
        EXPECT_FALSE(Call(fn::ds_exists, {list, 2}).Truth()) << list;
}

TEST_F(AiObject, AnEmptyQueueOpensNoFile) {
    RecordCalls({"file_text_open_read"});
    CInstance* ai = NewAi();
    TakeIn(ai);
    EXPECT_TRUE(CallsOf("file_text_open_read").empty());
    EXPECT_TRUE(Column(ai, iv::prod_list).empty());
}

TEST_F(AiObject, QueuedTypesAddTheEntriesTheyUnlockInFileOrder) {
    // Entries 1 and 3 are unlocked by types 10 and 12; type 99 unlocks nothing.
    WriteSidebar({{2, 10, 100, 1000, 1}, {3, 11, 200, 500, 1}, {6, 12, 50, 100, 3}});
    CInstance* ai = NewAi();
    Queue(ai, {12, 10, 99});
    TakeIn(ai);
    EXPECT_EQ(Column(ai, iv::prod_list), (std::vector<double>{2, 6}));
    EXPECT_EQ(Column(ai, iv::prod_refinery_list), (std::vector<double>{1, 0}));
    EXPECT_EQ(Column(ai, iv::prod_can_att_list), (std::vector<double>{0, 1}));
    EXPECT_EQ(Column(ai, iv::prod_category_list), (std::vector<double>{1, 3}));
    EXPECT_EQ(Column(ai, iv::prod_cost_list), (std::vector<double>{1000, 100}));
    EXPECT_EQ(Column(ai, iv::prod_time_list), (std::vector<double>{100, 50}));
    EXPECT_EQ(Column(ai, iv::prod_w_list), (std::vector<double>{3, 1}));
    EXPECT_EQ(Column(ai, iv::prod_dont_list), (std::vector<double>{0, 0}));
    EXPECT_TRUE(Column(ai, iv::check_list).empty());
    EXPECT_EQ(Column(ai, iv::process_list), (std::vector<double>{12, 10, 99}));
}

TEST_F(AiObject, FootprintsComeFromTheArtAndUnknownBuildIdsGiveZeroColumns) {
    WriteProduction({Record("a13", {{kArt, 13}}), Record("a0", {{kArt, 0}, {kCanAttack, 1}}),
                     Record("a25", {{kArt, 25}}), Record("a1", {{kArt, 1}}), Record("a19", {{kArt, 19.7}}),
                     Record("a4", {{kArt, 4}, {kDontBuild, 1}, {kHarvester, 1}, {kWarfac, 1}, {kBarracks, 1},
                                   {kConyard, 1}, {kRefinery, 1}})});
    WriteSidebar({{1, 10, 1, 1, 1}, {2, 10, 1, 1, 1}, {3, 10, 1, 1, 1}, {4, 10, 1, 1, 1}, {5, 10, 1, 1, 1},
                  {6, 10, 1, 1, 1}, {50, 10, 70, 80, 4}});
    CInstance* ai = NewAi();
    Queue(ai, {10});
    TakeIn(ai);
    EXPECT_EQ(Column(ai, iv::prod_w_list), (std::vector<double>{3, 1, 1, 4, 4, 1, 1}));
    EXPECT_EQ(Column(ai, iv::prod_h_list), (std::vector<double>{3, 1, 1, 4, 4, 1, 1}));
    EXPECT_EQ(Column(ai, iv::prod_can_att_list), (std::vector<double>{0, 1, 0, 0, 0, 0, 0}));
    // Every flag of record 6 lands in its own column.
    for (InstanceVar v : {iv::prod_dont_list, iv::prod_harvest_list, iv::prod_warfac_list, iv::prod_barracks_list,
                          iv::prod_conyard_list, iv::prod_refinery_list})
        EXPECT_EQ(Column(ai, v), (std::vector<double>{0, 0, 0, 0, 0, 1, 0}));
    // Build ID 50 is past the last record: the entry's own values, zero unit columns.
    EXPECT_EQ(Column(ai, iv::prod_list).back(), 50);
    EXPECT_EQ(Column(ai, iv::prod_time_list).back(), 70);
    EXPECT_EQ(Column(ai, iv::prod_cost_list).back(), 80);
    EXPECT_EQ(Column(ai, iv::prod_category_list).back(), 4);
}

TEST_F(AiObject, EachEntryBecomesARowOnceOverTheInstancesLife) {
    CInstance* ai = NewAi();
    // The side's units queue each type once, however many of it are set up.
    auto setUp = [&](double kind) {
        EXPECT_TRUE(RunAlarm10(NewUnit({.x = 3000, .y = 3000, .kind = kind, .side = kSide, .prebuild = 1})));
    };
    setUp(1);
    setUp(1);
    TakeIn(ai);
    EXPECT_EQ(Column(ai, iv::prod_list), (std::vector<double>{2, 3, 4, 8}));
    setUp(3);
    setUp(1);
    TakeIn(ai);
    setUp(3);
    TakeIn(ai);
    EXPECT_EQ(Column(ai, iv::prod_list), (std::vector<double>{2, 3, 4, 8, 6}));
    EXPECT_EQ(Column(ai, iv::process_list), (std::vector<double>{1, 3}));
    EXPECT_EQ(Real(ai, iv::num_conyard), 3);
    EXPECT_EQ(Real(ai, iv::num_barracks), 2);
}

TEST_F(AiObject, AFileThatDoesNotOpenLeavesTheTypesQueued) {
    WriteSidebar(Entries(), "nounits");  // a sidebar file without its unit file
    for (const char* ruleset : {"missing", "nounits"}) {
        SCOPED_TRACE(ruleset);
        Of(obj::obj_console, iv::ruleset) = ruleset;
        CInstance* ai = NewAi();
        Queue(ai, {1});
        TakeIn(ai);
        EXPECT_EQ(Column(ai, iv::check_list), (std::vector<double>{1}));
        EXPECT_TRUE(Column(ai, iv::process_list).empty());
        EXPECT_TRUE(Column(ai, iv::prod_list).empty());
    }
}

}  // namespace
}  // namespace match_test

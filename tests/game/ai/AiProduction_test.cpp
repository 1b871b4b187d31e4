// The production cycle of the computer player: countdown and cycle timing, cancellation with its
// refund, the choice rules of the four slots, the placement test, the site search and the delivery
// of finished units.
#include <cmath>
#include <functional>

#include "game/ai/AiFixture.h"

using namespace wq;

namespace match_test {
namespace {

class AiProduction : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        StartAiMatch();
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        AiTest::TearDown();
    }
    // The production script in a tick in which the cycle is due.
    static void Cycle(CInstance* ai) {
        Var(ai, iv::tick_time) = 1;
        Run(ai, wql_Script_scr_ai_build);
    }
    static void SetSlot(CInstance* ai, int k, double id, double time) {
        Var(ai, iv::produce_id).Set(k, id);
        Var(ai, iv::produce_time).Set(k, time);
    }
    static void AddBase(CInstance* ai, double x, double y) {
        Call(fn::ds_list_add, {Var(ai, iv::base_cords_x).Get(), x});
        Call(fn::ds_list_add, {Var(ai, iv::base_cords_y).Get(), y});
    }
    static CInstance* Server(double funds) {
        CInstance* temps = Make(obj::temps);
        Var(temps, iv::player_funds).Set(static_cast<int32_t>(kSide), funds);
        return temps;
    }
    static double ServerFunds(CInstance* temps) { return Var(temps, iv::player_funds).At(2).Real(); }
    static double Check(CInstance* ai, double x, double y, double w, double h) {
        return Run(ai, wql_Script_scr_check_grid, {x, y, w, h, 1}).Real();
    }
    static void SetBounds(double x1, double x2, double y1, double y2) {
        CInstance* ctrl = Controller();
        Var(ctrl, iv::bound_x1) = x1;
        Var(ctrl, iv::bound_x2) = x2;
        Var(ctrl, iv::bound_y1) = y1;
        Var(ctrl, iv::bound_y2) = y2;
    }
    // The test_u instances made since `before` was taken.
    static std::vector<CInstance*> MadeSince(const std::vector<int32_t>& before) {
        std::vector<CInstance*> made;
        for (int32_t id : IdsOf(obj::test_u))
            if (std::find(before.begin(), before.end(), id) == before.end()) made.push_back(Instance_FindById(id));
        return made;
    }

    static const Row kRefinery, kBarracks, kTurret, kInfantry, kHarvester, kTank;
};

const AiTest::Row AiProduction::kRefinery{.id = 2, .refinery = 1, .category = 1, .cost = 1000, .time = 600, .w = 3, .h = 3};
const AiTest::Row AiProduction::kBarracks{.id = 3, .barracks = 1, .category = 1, .cost = 500, .time = 600, .w = 3, .h = 3};
const AiTest::Row AiProduction::kTurret{.id = 8, .canAttack = 1, .category = 2, .cost = 600, .time = 600};
const AiTest::Row AiProduction::kInfantry{.id = 6, .canAttack = 1, .category = 3, .cost = 100, .time = 600};
const AiTest::Row AiProduction::kHarvester{.id = 5, .category = 4, .harvester = 1, .cost = 1400, .time = 600};
const AiTest::Row AiProduction::kTank{.id = 7, .canAttack = 1, .category = 4, .cost = 800, .time = 600};

TEST_F(AiProduction, APausedMatchKeepsEveryCountdown) {
    CInstance* ai = NewAi();
    Var(ai, iv::tick_time) = 5;
    SetSlot(ai, 2, 6, 10);
    Var(Controller(), iv::paused) = 1;
    Run(ai, wql_Script_scr_ai_build);
    EXPECT_EQ(Real(ai, iv::tick_time), 5);
    EXPECT_EQ(Produce(ai, iv::produce_time, 2), 10);
    Var(Controller(), iv::paused) = 0;
    Run(ai, wql_Script_scr_ai_build);
    EXPECT_EQ(Real(ai, iv::tick_time), 4);
    EXPECT_EQ(Produce(ai, iv::produce_time, 2), 9);
}

TEST_F(AiProduction, TheCycleComesEveryResponseTimeTicks) {
    struct Case {
        double response;
        std::vector<int> cycles;
    };
    for (const Case& c : {Case{3, {3, 6, 9}}, Case{2.5, {3, 6, 9}}, Case{1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                          Case{0, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{-2, {1, 2, 3, 4, 5, 6, 7, 8, 9}}}) {
        SCOPED_TRACE(c.response);
        CInstance* ai = NewAi();
        Var(ai, iv::response_time) = c.response;
        Var(ai, iv::tick_time) = c.response;
        std::vector<int> cycles;
        for (int t = 1; t <= 9; ++t) {
            Call(fn::ds_list_add, {Var(ai, iv::grab_id).Get(), 1});  // the decision pass empties it
            Run(ai, wql_Script_scr_ai_build);
            if (Column(ai, iv::grab_id).empty()) cycles.push_back(t);
        }
        EXPECT_EQ(cycles, c.cycles);
    }
}

TEST_F(AiProduction, LosingTheLastBuildingCancelsItsSlotsWithARefundOnTheServer) {
    struct Case {
        InstanceVar lost;
        std::vector<int> cancelled;
        double refund;
    };
    CInstance* temps = Server(5000);
    for (const Case& c : {Case{iv::num_conyard, {0, 1}, 1600}, Case{iv::num_barracks, {2}, 100},
                          Case{iv::num_warfac, {3}, 800}}) {
        SCOPED_TRACE(c.refund);
        CInstance* ai = NewAi(0);
        Var(temps, iv::player_funds).Set(2, 5000);
        for (const Row& r : {kRefinery, kTurret, kInfantry, kTank})
            AddRow(ai, r);
        const double ids[4] = {2, 8, 6, 7};
        for (int k = 0; k < 4; ++k)
            SetSlot(ai, k, ids[k], 50);
        for (InstanceVar v : {iv::num_conyard, iv::num_barracks, iv::num_warfac})
            Var(ai, v) = 1;
        Var(ai, c.lost) = 0;
        Cycle(ai);
        for (int k = 0; k < 4; ++k) {
            const bool cancelled = std::find(c.cancelled.begin(), c.cancelled.end(), k) != c.cancelled.end();
            EXPECT_EQ(Produce(ai, iv::produce_id, k), cancelled ? 0 : ids[k]) << k;
            EXPECT_EQ(Produce(ai, iv::produce_time, k), cancelled ? 0 : 49) << k;
        }
        EXPECT_EQ(ServerFunds(temps), 5000 + c.refund);
        EXPECT_EQ(Real(ai, iv::funds), 0);
    }
}

TEST_F(AiProduction, TheRulesChooseWhatEachSlotMakes) {
    struct Case {
        const char* name;
        std::function<void(CInstance*)> setUp;
        int slot;
        double id, time, funds;
    };
    auto base = [](CInstance* ai, double yards) {
        Var(ai, iv::ai_expand) = 1;
        Var(ai, iv::num_conyard) = yards;
    };
    auto units = [](CInstance* ai) {
        Var(ai, iv::ai_army) = 1;
        Var(ai, iv::ai_harvester) = 1;
        Var(ai, iv::num_warfac) = 1;
        AddRow(ai, kTank);
        AddRow(ai, kHarvester);
    };
    const Case cases[] = {
        {"a row costing exactly the funds", [&](CInstance* ai) { base(ai, 1); AddRow(ai, kBarracks); Var(ai, iv::funds) = 500; }, 0, 3, 600, 0},
        {"a row costing more", [&](CInstance* ai) { base(ai, 1); AddRow(ai, kBarracks); Var(ai, iv::funds) = 499.5; }, 0, 0, 0, 499.5},
        {"two yards", [&](CInstance* ai) { base(ai, 2); AddRow(ai, kRefinery); }, 0, 2, 500, 9000},
        {"three yards", [&](CInstance* ai) { base(ai, 3); AddRow(ai, kRefinery); }, 0, 2, 600 / 1.4, 9000},
        {"ai_expand 2", [&](CInstance* ai) { base(ai, 1); Var(ai, iv::ai_expand) = 2; AddRow(ai, kRefinery); }, 0, 0, 0, 10000},
        {"ai_expand 0, infantry still", [&](CInstance* ai) { base(ai, 1); Var(ai, iv::ai_expand) = 0; AddRow(ai, kRefinery); AddRow(ai, kInfantry); Var(ai, iv::ai_army) = 1; Var(ai, iv::num_barracks) = 2; }, 2, 6, 500, 9900},
        {"a barracks once a refinery is there", [&](CInstance* ai) { base(ai, 1); Var(ai, iv::num_refinery) = 1; AddRow(ai, kRefinery); AddRow(ai, kBarracks); }, 0, 3, 600, 9500},
        {"the fourth defence at mins 1", [&](CInstance* ai) { Var(ai, iv::ai_defence) = 1; Var(ai, iv::num_conyard) = 3; Var(ai, iv::mins) = 1; Var(ai, iv::num_str_defence) = 3; AddRow(ai, kTurret); }, 1, 8, 600 / 1.4, 9400},
        {"a fifth defence at mins 1", [&](CInstance* ai) { Var(ai, iv::ai_defence) = 1; Var(ai, iv::num_conyard) = 1; Var(ai, iv::mins) = 1; Var(ai, iv::num_str_defence) = 4; AddRow(ai, kTurret); }, 1, 0, 0, 10000},
        {"a defence without a yard", [&](CInstance* ai) { Var(ai, iv::ai_defence) = 1; AddRow(ai, kTurret); }, 1, 0, 0, 10000},
        {"a sixth harvester at mins 0", [&](CInstance* ai) { units(ai); Var(ai, iv::num_harvester) = 5; }, 3, 5, 600, 8600},
        {"a seventh harvester at mins 0: a tank", [&](CInstance* ai) { units(ai); Var(ai, iv::num_harvester) = 6; }, 3, 7, 600, 9200},
        {"a barred row", [&](CInstance* ai) { Var(ai, iv::ai_army) = 1; Var(ai, iv::num_barracks) = 1; Row r = kInfantry; r.dont = 1; AddRow(ai, r); }, 2, 0, 0, 10000},
        {"a category-3 row that cannot attack", [&](CInstance* ai) { Var(ai, iv::ai_army) = 1; Var(ai, iv::num_barracks) = 1; Row r = kInfantry; r.canAttack = 0; AddRow(ai, r); }, 2, 0, 0, 10000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstance* ai = NewAi();
        c.setUp(ai);
        Cycle(ai);
        EXPECT_EQ(Produce(ai, iv::produce_id, c.slot), c.id);
        EXPECT_DOUBLE_EQ(Produce(ai, iv::produce_time, c.slot), c.time);
        EXPECT_EQ(Real(ai, iv::funds), c.funds);
        for (int k = 0; k < 4; ++k)
            if (k != c.slot) {
                EXPECT_EQ(Produce(ai, iv::produce_id, k), 0) << k;
            }
    }
}

TEST_F(AiProduction, AStartIsPaidOnTheServerToo) {
    CInstance* temps = Server(300);
    CInstance* ai = NewAi(600);
    Var(ai, iv::ai_defence) = 1;
    Var(ai, iv::num_conyard) = 1;
    AddRow(ai, kTurret);
    Cycle(ai);
    EXPECT_EQ(Produce(ai, iv::produce_id, 1), 8);
    EXPECT_EQ(Real(ai, iv::funds), 0);
    EXPECT_EQ(ServerFunds(temps), -300);
}

TEST_F(AiProduction, ThePlacementTestKeepsTheMarginsOfTheBounds) {
    // The site (1000, 1000) lies at room (5888, -968).
    struct Case {
        double x1, x2, y1, y2;
        double rejected;
    };
    const double far = 100000;
    for (const Case& c : {Case{5888 - 320, far, -far, far, 0}, Case{5889 - 320, far, -far, far, 1},
                          Case{-far, 5888 + 512, -far, far, 0}, Case{-far, 5887 + 512, -far, far, 1},
                          Case{-far, far, -968 - 160, far, 0}, Case{-far, far, -967 - 160, far, 1},
                          Case{-far, far, -far, -968 + 160, 0}, Case{-far, far, -far, -969 + 160, 1}}) {
        SCOPED_TRACE(testing::Message() << c.x1 << " " << c.x2 << " " << c.y1 << " " << c.y2);
        SetBounds(c.x1, c.x2, c.y1, c.y2);
        CInstance* ai = NewAi();
        EXPECT_EQ(Check(ai, 1000, 1000, 1, 1), c.rejected);
        EXPECT_EQ(Real(ai, iv::breaker_scr), c.rejected);
        EXPECT_EQ(Real(ai, iv::t_x), 31);
    }
}

TEST_F(AiProduction, ThePlacementTestReadsTheFootprintWithItsRing) {
    SetBounds(-100000, 100000, -100000, 100000);
    CInstance* ai = NewAi();
    const Value grid = Of(obj::grid_handle, iv::grid);
    const double x = 100 * 32 + 16, y = 50 * 32 + 16;
    for (int column = 96; column <= 103; ++column)
        for (int row = 45; row <= 53; ++row) {
            Call(fn::mp_grid_add_cell, {grid, column, row});
            const bool inside = column >= 98 && column <= 101 && row >= 47 && row <= 51;
            EXPECT_EQ(Check(ai, x, y, 2, 3), inside ? 1 : 0) << column << "," << row;
            Call(fn::mp_grid_clear_cell, {grid, column, row});
        }
    EXPECT_EQ(Real(ai, iv::t_x), 100);
    EXPECT_EQ(Real(ai, iv::t_y), 50);
    // A resource that has gone (-4) or an empty cell passes; a standing one rejects.
    const Value resources = Of(obj::ingame_sys, iv::resource_grid_0);
    for (double value : {-4.0, 0.0, 123456.0}) {
        Call(fn::ds_grid_set, {resources, 99, 49, value});
        EXPECT_EQ(Check(ai, x, y, 2, 3), value > 0 ? 1 : 0) << value;
    }
    Call(fn::ds_grid_set, {resources, 99, 49, 0});
    // Units: only a ground unit exactly on the site rejects it.
    CInstance* near = NewUnit({.x = x - 32, .y = y});
    EXPECT_EQ(Check(ai, x, y, 2, 3), 0);
    CInstance* onSite = NewUnit({.x = x, .y = y});
    Var(onSite, iv::flying) = 1;
    EXPECT_EQ(Check(ai, x, y, 2, 3), 0);
    Var(onSite, iv::flying) = 0;
    EXPECT_EQ(Check(ai, x, y, 2, 3), 1);
    (void)near;
}

TEST_F(AiProduction, AFinishedStructureGoesToTheFirstSiteThatPasses) {
    SetBounds(-100000, 100000, -100000, 100000);
    for (int k : {0, 1}) {
        SCOPED_TRACE(k);
        CInstance* ai = NewAi();
        AddRow(ai, k == 0 ? kRefinery : kTurret);
        AddBase(ai, 1008, 3000);
        Var(ai, iv::num_conyard) = 1;
        SetSlot(ai, k, k == 0 ? 2 : 8, 0);
        // The first attempt's distance is 2.4 cells: expand scaled to the generator's next draw.
        CallByName("random_set_seed", {Value(7)});
        const double unit = Call(fn::random, {1}).Real();
        CallByName("random_set_seed", {Value(7)});
        Var(ai, iv::expand) = 2.4 / unit;
        Var(ai, iv::ranreal) = 0;
        Global(gv::tickrate2) = 321;
        const std::vector<int32_t> before = IdsOf(obj::test_u);
        Cycle(ai);
        const std::vector<CInstance*> made = MadeSince(before);
        ASSERT_EQ(made.size(), 1u);
        // floor(1008 / 32 + 2.4) = 33, floor(3000 / 32) = 93: the centres of cells 33 and 93.
        CInstance* u = made[0];
        EXPECT_EQ(Slot(u, bv::x).Real(), 1072);
        EXPECT_EQ(Slot(u, bv::y).Real(), 2992);
        for (const auto& [v, value] : {std::pair{iv::side, kSide}, {iv::c_c_id, k == 0 ? 2.0 : 8.0}, {iv::str, 1.0},
                                       {iv::c_w, 4.0}, {iv::c_h, 4.0}, {iv::tickcheck, 321.0},
                                       {iv::isdefence, k == 1 ? 1.0 : 0.0}})
            EXPECT_EQ(Real(u, v), value);
        EXPECT_EQ(Produce(ai, iv::produce_id, k), 0);
        EXPECT_EQ(Real(ai, iv::num_refinery), k == 0 ? 1 : 0);
        EXPECT_EQ(Real(ai, iv::num_str_defence), k == 1 ? 1 : 0);
        u->marked = true;  // out of the next case's search
    }
}

TEST_F(AiProduction, ASearchWithoutASiteGivesUpAndTheSlotWaits) {
    SetBounds(100000, 100000, 100000, 100000);  // no site passes
    CInstance* ai = NewAi(0);
    AddRow(ai, kRefinery);
    AddBase(ai, 3000, 3000);
    Var(ai, iv::num_conyard) = 1;
    SetSlot(ai, 0, 2, 0);
    const std::vector<int32_t> before = IdsOf(obj::test_u);
    Cycle(ai);
    // 200 rejections: the radius grew at every sixth.
    EXPECT_EQ(Real(ai, iv::expand), 8 + 33);
    EXPECT_EQ(Produce(ai, iv::produce_id, 0), 2);
    Cycle(ai);
    EXPECT_EQ(Real(ai, iv::expand), 8 + 66);
    EXPECT_TRUE(MadeSince(before).empty());
    // With no base point the item waits without a search.
    Call(fn::ds_list_clear, {Var(ai, iv::base_cords_x).Get()});
    Cycle(ai);
    EXPECT_EQ(Real(ai, iv::expand), 8 + 66);
    EXPECT_EQ(Produce(ai, iv::produce_id, 0), 2);
}

TEST_F(AiProduction, FinishedUnitsComeOutBesideThePrimaryBuildings) {
    CInstance* barracks = NewUnit({.x = 640, .y = 320, .kind = 3, .side = kSide, .str = 1, .fixedId = true, .uId = 77});
    CInstance* factory = NewUnit({.x = 960, .y = 320, .kind = 4, .side = kSide, .str = 1, .fixedId = true, .uId = 78});
    const Value primaries = Of(obj::sidebar, iv::primaries);
    Call(fn::ds_grid_set, {primaries, 1, 2, 77});
    Call(fn::ds_grid_set, {primaries, 2, 2, 78});
    CInstance* ai = NewAi(0);
    for (const Row& r : {kInfantry, kHarvester})
        AddRow(ai, r);
    AddBase(ai, 3000, 3000);
    Var(ai, iv::num_barracks) = 1;
    Var(ai, iv::num_warfac) = 1;
    SetSlot(ai, 2, 6, 0);
    SetSlot(ai, 3, 5, -0.5);
    Global(gv::tickrate2) = 500;
    Cycle(ai);
    // Infantry first: it took the first squad place.
    CInstance* infantry = Instance_FindById(Var(ai, iv::squad_ids).At(0, 0).Int());
    CInstance* harvester = Instance_FindById(Var(ai, iv::squad_ids).At(1, 0).Int());
    ASSERT_TRUE(infantry && harvester);
    EXPECT_EQ(Slot(infantry, bv::x).Real(), 672);
    EXPECT_EQ(Slot(infantry, bv::y).Real(), 352);
    EXPECT_EQ(Slot(harvester, bv::x).Real(), 992);
    EXPECT_EQ(Slot(harvester, bv::y).Real(), 352);
    EXPECT_EQ(Real(infantry, iv::vehicle), 0);
    EXPECT_EQ(Real(harvester, iv::vehicle), 1);
    for (CInstance* u : {infantry, harvester}) {
        EXPECT_EQ(Real(u, iv::side), kSide);
        EXPECT_EQ(Real(u, iv::tickcheck), 500);
        EXPECT_EQ(Real(u, iv::c_w), 4);
    }
    // Each unit taken in draws a rally point; the last one is the harvester's.
    EXPECT_EQ(Real(harvester, iv::exec_x_plan), Real(ai, iv::send_defence_x));
    EXPECT_EQ(Real(infantry, iv::c_c_id), 6);
    EXPECT_EQ(Real(harvester, iv::c_c_id), 5);
    EXPECT_EQ(Real(ai, iv::num_harvester), 1);
    EXPECT_EQ(Produce(ai, iv::produce_id, 2), 0);
    EXPECT_EQ(Produce(ai, iv::produce_time, 3), -0.5);
    EXPECT_EQ(Real(ai, iv::pri_temp), factory->id);
    // Without a primary barracks the last building found serves.
    Call(fn::ds_grid_set, {primaries, 1, 2, 0});
    SetSlot(ai, 2, 6, 0);
    Cycle(ai);
    CInstance* next = Instance_FindById(Var(ai, iv::squad_ids).At(2, 0).Int());
    ASSERT_TRUE(next);
    EXPECT_EQ(Slot(next, bv::x).Real(), 992);
    (void)barracks;
}

}  // namespace
}  // namespace match_test

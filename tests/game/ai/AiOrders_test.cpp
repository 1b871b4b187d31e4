// The computer player's orders: squad places and the rally point of user event 2, the defence
// response and the missions.
#include <cmath>

#include "game/ai/AiFixture.h"

using namespace wq;

namespace match_test {
namespace {

class AiOrders : public AiTest {
protected:
    void SetUp() override {
        AiTest::SetUp();
        StartAiMatch();
        ai = NewAi();
        Call(fn::ds_list_add, {Var(ai, iv::base_cords_x).Get(), 3000});
        Call(fn::ds_list_add, {Var(ai, iv::base_cords_y).Get(), 3000});
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        AiTest::TearDown();
    }
    void TakeIn(CInstance* unit) {
        Var(ai, iv::inst_create) = unit->id;
        Perform(ai, EVENT_OTHER, 12);
    }
    double Member(int j, int i) { return Var(ai, iv::squad_ids).At(j, i).Real(); }
    static std::vector<double> Script(CInstance* u) {
        std::vector<double> commands = Numbers(Var(u, iv::script_type).Get());
        for (double v : Numbers(Var(u, iv::script_value).Get()))
            commands.push_back(v);
        return commands;
    }

    CInstance* ai = nullptr;
};

TEST_F(AiOrders, UnitsFillTheSquadsInOrderAndMoveToTheRallyPoint) {
    std::vector<CInstance*> units;
    for (int n = 0; n < 34; ++n)
        units.push_back(NewUnit({.x = 3000, .y = 3200, .side = kSide}));
    for (CInstance* u : units) {
        TakeIn(u);
        EXPECT_EQ(Real(u, iv::exec_x_plan), Real(ai, iv::send_defence_x));
        EXPECT_EQ(Real(u, iv::exec_y_plan), Real(ai, iv::send_defence_y));
        EXPECT_EQ(Slot(u, bv::alarm, 4).Real(), 2);
    }
    for (int j = 0; j < 33; ++j)
        EXPECT_EQ(Member(j, 0), units[j]->id) << j;
    EXPECT_EQ(Member(0, 1), units[33]->id);
    EXPECT_EQ(Member(1, 1), 0);
}

TEST_F(AiOrders, TheRallyPointLiesOnTheRingAroundTheBase) {
    CInstance* u = NewUnit({.x = 3000, .y = 3200, .side = kSide});
    const double ranreal = Real(ai, iv::ranreal);
    for (int n = 0; n < 200; ++n) {
        TakeIn(u);
        const double x = Real(ai, iv::send_defence_x), y = Real(ai, iv::send_defence_y);
        EXPECT_EQ(std::fmod(x - 16, 32), 0);
        EXPECT_EQ(std::fmod(y - 16, 32), 0);
        // 176 to under 352 pixels before the snap, which moves each coordinate by at most 16.
        const double distance = std::hypot(x - 3000, y - 3000), snap = 16 * std::sqrt(2.0);
        EXPECT_GE(distance, 176 - snap);
        EXPECT_LT(distance, 352 + snap);
    }
    EXPECT_EQ(Real(ai, iv::ranreal), ranreal);  // the rally point keeps no direction
}

TEST_F(AiOrders, WithoutABasePointAUnitIsNeitherEnteredNorSent) {
    Call(fn::ds_list_clear, {Var(ai, iv::base_cords_x).Get()});
    CInstance* u = NewUnit({.x = 3000, .y = 3200, .side = kSide});
    CallByName("random_set_seed", {Value(5)});
    TakeIn(u);
    const double next = Call(fn::random, {1}).Real();
    CallByName("random_set_seed", {Value(5)});
    EXPECT_EQ(Call(fn::random, {1}).Real(), next);  // no draw
    EXPECT_EQ(Member(0, 0), 0);
    EXPECT_EQ(Real(ai, iv::send_defence_x), 0);
}

TEST_F(AiOrders, ARallyPointOutsideTheBoundsKeepsTheOldPoint) {
    CInstance* ctrl = Controller();
    Var(ctrl, iv::bound_x1) = 100000;
    Var(ai, iv::send_defence_x) = 48;
    Var(ai, iv::send_defence_y) = 80;
    CInstance* u = NewUnit({.x = 3000, .y = 3200, .side = kSide});
    TakeIn(u);
    EXPECT_EQ(Real(ai, iv::send_defence_x), 48);
    EXPECT_EQ(Real(ai, iv::send_defence_y), 80);
    EXPECT_EQ(Member(0, 0), u->id);
}

TEST_F(AiOrders, TheDefenceResponseSendsIdleUnitsAndDropsTheGone) {
    struct Case {
        const char* name;
        InstanceVar flag;
        bool sent;
    };
    const Case cases[] = {{"idle", iv::i, true}, {"flying", iv::flying, true}, {"attacking", iv::attack_order, false},
                          {"structure", iv::str, false}, {"harvester", iv::harvester, false}};
    std::vector<CInstance*> units;
    const Value mine = Var(ai, iv::my_list);
    for (const Case& c : cases) {
        CInstance* u = NewUnit({.x = 3000, .y = 3200, .side = kSide});
        Var(u, c.flag) = 1;
        Var(u, iv::exec_x) = -5;
        Var(u, iv::recalculate) = 0;
        Call(fn::ds_list_add, {mine, u->id});
        Call(fn::ds_list_add, {mine, 999999});  // a unit that is gone
        units.push_back(u);
    }
    Var(ai, iv::shuffle_timer) = 1;
    Run(ai, wql_Script_scr_ai_defences);
    const double shuffle = Real(ai, iv::shuffle_timer);
    EXPECT_GE(shuffle, 600);
    EXPECT_LT(shuffle, 1200);
    for (size_t n = 0; n < units.size(); ++n) {
        SCOPED_TRACE(cases[n].name);
        EXPECT_EQ(Real(units[n], iv::exec_x), cases[n].sent ? Real(ai, iv::send_defence_x) : -5);
        EXPECT_EQ(Real(units[n], iv::recalculate), cases[n].sent ? 1 : 0);  // user event 11 ran
    }
    std::vector<double> kept;
    for (CInstance* u : units)
        kept.push_back(u->id);
    EXPECT_EQ(Numbers(mine), kept);
    // Between two points only the timer moves.
    const double x = Real(ai, iv::send_defence_x);
    Run(ai, wql_Script_scr_ai_defences);
    EXPECT_EQ(Real(ai, iv::shuffle_timer), shuffle - 1);
    EXPECT_EQ(Real(ai, iv::send_defence_x), x);
}

TEST_F(AiOrders, AMissionSendsTheIdleMembersOfSquadsZeroToThirtyTwo) {
    struct Case {
        const char* name;
        int member, squad;
        double attack, str, superweapon, rof;
        std::vector<double> script;
    };
    const std::vector<double> hunt = {3, 16, 0, 0}, strike = {17, 16, 0, 0}, old = {5, 0};
    const Case cases[] = {{"idle", 0, 0, 0, 0, 0, 0, hunt},
                          {"attacking", 1, 0, 1, 0, 0, 0, old},
                          {"ready superweapon", 2, 0, 0, 1, 1, 0, strike},
                          {"superweapon reloading", 3, 0, 0, 1, 1, 5, old},
                          {"plain structure", 4, 0, 0, 1, 0, 0, old},
                          {"squad 32", 32, 32, 0, 0, 0, 0, hunt},
                          {"squad 33", 0, 33, 0, 0, 0, 0, old}};
    std::vector<CInstance*> units;
    for (const Case& c : cases) {
        CInstance* u = NewUnit({.x = 3000, .y = 3200, .side = kSide});
        Var(u, iv::attack_order) = c.attack;
        Var(u, iv::str) = c.str;
        Var(u, iv::superweapon_enable) = c.superweapon;
        Var(u, iv::rof_i) = c.rof;
        Var(u, iv::script_start) = 0;
        Call(fn::ds_list_add, {Var(u, iv::script_type).Get(), 5});
        Call(fn::ds_list_add, {Var(u, iv::script_value).Get(), 0});
        Var(ai, iv::squad_ids).Set(c.member, c.squad, u->id);
        units.push_back(u);
    }
    Var(ai, iv::squad_ids).Set(5, 0, 999999);  // a member that died
    Var(ai, iv::task_send_timer) = 2;
    Run(ai, wql_Script_scr_ai_missions);
    EXPECT_EQ(Script(units[0]), old);  // not yet
    Run(ai, wql_Script_scr_ai_missions);
    for (size_t n = 0; n < units.size(); ++n) {
        SCOPED_TRACE(cases[n].name);
        EXPECT_EQ(Script(units[n]), cases[n].script);
        EXPECT_EQ(Real(units[n], iv::script_start), cases[n].script == old ? 0 : 1);
    }
}

TEST_F(AiOrders, TheMissionTimerIsAWholeNumberFrom1800To7200) {
    for (int n = 0; n < 300; ++n) {
        Var(ai, iv::task_send_timer) = 1;
        Run(ai, wql_Script_scr_ai_missions);
        const double t = Real(ai, iv::task_send_timer);
        ASSERT_EQ(t, std::floor(t));
        ASSERT_GE(t, 1800);
        ASSERT_LE(t, 7200);
    }
}

}  // namespace
}  // namespace match_test

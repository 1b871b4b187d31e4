// The harvester cycle: the choice of a resource, harvesting, the trip to a refinery and delivery.
#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::HarvesterCycle;

namespace match_test {
namespace {

class StepHarvesterTest : public UnitStepTest {
protected:
    CInstance* Harvester(double x, double y, const Fields& fields = {}, double side = 1) {
        CInstance* h = Unit(x, y,
                            {{iv::harvester, 1},
                             {iv::harvester_ai, 1},
                             {iv::harvester_tick, 1},
                             {iv::harvester_tank_max, 600},
                             {iv::harvester_tank, 600},
                             {iv::harvester_have_r_target, 0}},
                            side);
        Set(h, fields);
        return h;
    }
    // A resource field, also entered in the harvester's three lists.
    CInstance* Resource(CInstance* h, double x, double y) {
        CInstance* r = Make(obj::obj_resource, x, y);
        Call(fn::ds_list_add, {Var(h, iv::res_list), r->id});
        Call(fn::ds_list_add, {Var(h, iv::res_x), x});
        Call(fn::ds_list_add, {Var(h, iv::res_y), y});
        return r;
    }
    static void Occupy(double x, double y) {
        Call(fn::mp_grid_add_cell, {Of(obj::grid_handle, iv::grid), int(x / 32), int(y / 32)});
    }
    static double Score(double side) {
        return Call(fn::ds_list_find_value, {Of(obj::ingame_sys, iv::score_list), side}).Real();
    }
};

TEST_F(StepHarvesterTest, TheNearestFreeResourceWinsAndATieGoesToTheEarlierEntry) {
    CInstance* h = Harvester(112, 112);
    CInstance* blocked = Resource(h, 112, 144);  // nearest, but its cell is taken
    Occupy(112, 144);
    CInstance* farther = Resource(h, 112, 336);
    CInstance* left = Resource(h, 48, 112);  // 64 away, listed before the other one at 64
    CInstance* right = Resource(h, 176, 112);
    RunPhase(h, HarvesterCycle);
    EXPECT_EQ(Real(h, iv::harvester_r), left->id);
    EXPECT_EQ(Real(h, iv::exec_x), 48);
    EXPECT_EQ(Real(h, iv::exec_y), 112);
    EXPECT_EQ(Real(h, iv::harvester_have_r_target), 1);
    EXPECT_EQ(Real(h, iv::harvester_tick), 60);
    (void)blocked, (void)farther, (void)right;

    // Standing on it: harvesting starts.
    SetXY(h, 48, 112);
    RunPhase(h, HarvesterCycle);
    EXPECT_EQ(Real(h, iv::harvester_ai), 2);
}

TEST_F(StepHarvesterTest, TheLastUnitDestroysTheResourceAndTheHarvesterSeeksAgain) {
    CInstance* h = Harvester(48, 112, {{iv::harvester_ai, 2}, {iv::harvester_have_r_target, 1}, {iv::harvester_tank, 10}});
    CInstance* r = Resource(h, 48, 112);
    Var(r, iv::amount) = 1;
    const int32_t id = r->id;
    Var(h, iv::harvester_r) = id;
    RunPhase(h, HarvesterCycle);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Real(h, iv::harvester_tank), 9);
    EXPECT_EQ(Real(h, iv::harvester_ai), 2);  // it leaves the state in the next step
    RunPhase(h, HarvesterCycle);
    EXPECT_EQ(Real(h, iv::harvester_ai), 1);
    EXPECT_EQ(Real(h, iv::harvester_have_r_target), 0);
}

TEST_F(StepHarvesterTest, ADeliveryScoresEverywhereAndPaysOnlyTheLocalSide) {
    Global(gv::iam) = 1;
    Var(Controller(), iv::my_money) = 1000;
    const double score1 = Score(1), score2 = Score(2);
    const Fields docked = {{iv::harvester_ai, 3}, {iv::go_x, 208}, {iv::go_y, 240}, {iv::exec_x, 208},
                           {iv::exec_y, 240}, {iv::harvester_tank, 100}};
    CInstance* mine = Harvester(208, 240, docked, 1);
    CInstance* theirs = Harvester(208, 240, docked, 2);
    RunPhase(mine, HarvesterCycle);
    RunPhase(theirs, HarvesterCycle);
    EXPECT_EQ(Score(1), score1 + 500);
    EXPECT_EQ(Score(2), score2 + 500);
    EXPECT_EQ(Real(Controller(), iv::my_money), 1500);
    for (CInstance* h : {mine, theirs}) {
        EXPECT_EQ(Real(h, iv::harvester_tank), 600);
        EXPECT_EQ(Real(h, iv::harvester_ai), 1);
    }
}

TEST_F(StepHarvesterTest, AnEmptyTankWithNoResourceLeftStillDeliversNothing) {
    // No obj_resource on the map: the refinery search runs although the tank is empty.
    CInstance* h = Harvester(112, 112, {{iv::harvester_have_r_target, 1}, {iv::harvester_r, -4}});
    CInstance* refinery = Unit(400, 400, {{iv::refinery, 1}});
    Unit(150, 150, {{iv::refinery, 1}}, 2);  // another side's
    RunPhase(h, HarvesterCycle);
    EXPECT_EQ(Real(h, iv::harvester_ai), 3);
    EXPECT_EQ(Numbers(Var(h, iv::refi)), (std::vector<double>{double(refinery->id)}));
    EXPECT_EQ(Real(h, iv::exec_x), 400);
    EXPECT_EQ(Real(h, iv::exec_y), 432);

    const double score = Score(1);
    SetXY(h, 400, 432);
    RunPhase(h, HarvesterCycle);
    EXPECT_EQ(Score(1), score);
    EXPECT_EQ(Real(h, iv::harvester_ai), 1);
}

}  // namespace
}  // namespace match_test

// test_u's upgrades (user event 12, run by alarm 10 after the property read) and its alarm 4.
#include "Files/Object/Object_Event.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class UnitUpgradesTest : public MatchTest {
protected:
    // No script error and no built-in report in any test.
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        // Kind 1: 300 hp, sight 5, speeds 4 / 6 / 2, weapon 1, range 8; kind 2 the same.
        const std::map<int, double> values = {{3, 2},  {4, 300}, {7, 5},  {9, 10},  {18, 4},
                                              {21, 2}, {25, 1},  {27, 8}, {31, 20}, {62, 6}};
        WriteProduction({Record("tank", values), Record("other tank", values)});
    }
    CInstance* SetUpUnit(double side, double kind) {
        CInstance* u = NewUnit({.x = 96, .y = 96, .kind = kind, .side = side});
        EXPECT_TRUE(RunAlarm10(u));
        return u;
    }
};

TEST_F(UnitUpgradesTest, EntriesApplyInOrder) {
    struct Case {
        const char* what;
        std::vector<std::array<double, 6>> upgrades;  // side, kind, modifier, invert, property, relative
        InstanceVar var;
        double hp, value;
    };
    const Case cases[] = {
        {"none", {}, iv::sight, 300, 5},
        {"absolute hp", {{1, 1, 500, 0, 2, 0}}, iv::hpmax, 500, 500},
        {"relative hp", {{1, 1, 100, 0, 2, 1}}, iv::hpmax, 400, 400},
        {"inverted relative", {{1, 1, 2, 1, 1, 1}}, iv::sight, 300, 3},
        {"later absolute wins", {{1, 1, 700, 0, 2, 0}, {1, 1, 600, 0, 2, 0}}, iv::hpmax, 600, 600},
        {"relatives add up", {{1, 1, 1, 0, 1, 1}, {1, 1, 2, 0, 1, 1}}, iv::sight, 300, 8},
        {"code 11 changes nothing", {{1, 1, 9, 0, 11, 0}}, iv::sight, 300, 5},
        {"relative flag 2 changes nothing", {{1, 1, 9, 0, 1, 2}}, iv::sight, 300, 5},
        {"code 2.7 acts as 2", {{1, 1, 50, 0, 2.7, 1}}, iv::hpmax, 350, 350},
        {"property 6 is weapon 1", {{1, 1, 4, 0, 6, 0}}, iv::weapon_1_id, 300, 4},
        {"property 0 is the art", {{1, 1, 3, 0, 0, 0}}, iv::c_c_art, 300, 3},
        {"another side", {{2, 1, 500, 0, 2, 0}}, iv::hpmax, 300, 300},
        {"another kind", {{1, 2, 500, 0, 2, 0}}, iv::hpmax, 300, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (InstanceVar v : UpgradeLists())
            Call(fn::ds_list_clear, {Of(obj::sidebar, v)});
        for (const auto& u : c.upgrades)
            AddUpgrade(u[0], u[1], u[2], u[3], u[4], u[5]);
        CInstance* unit = SetUpUnit(1, 1);
        EXPECT_EQ(Real(unit, iv::hp), c.hp);
        EXPECT_EQ(Real(unit, c.var), c.value);
        EXPECT_EQ(Real(unit, iv::prop), 0);
    }
}

TEST_F(UnitUpgradesTest, SpeedCodeChangesAllThreeSpeeds) {
    AddUpgrade(1, 1, 1, 0, 4, 1);
    CInstance* unit = SetUpUnit(1, 1);
    EXPECT_EQ(Real(unit, iv::speed_normal), 5);
    EXPECT_EQ(Real(unit, iv::speed_flying), 7);
    EXPECT_EQ(Real(unit, iv::speed_damage), 3);
    EXPECT_EQ(Real(unit, iv::val2), 1);
}

TEST_F(UnitUpgradesTest, Alarm4MakesThePlannedGoalTheGoal) {
    CInstance* unit = NewUnit({.x = 96, .y = 96, .kind = 1});
    Slot(unit, iv::exec_x_plan) = 640;
    Slot(unit, iv::exec_y_plan) = 480;
    Perform(unit, EVENT_ALARM, 4);
    EXPECT_EQ(Real(unit, iv::exec_x), 640);
    EXPECT_EQ(Real(unit, iv::exec_y), 480);
}

TEST_F(UnitUpgradesTest, SetUpDerivesMaximaAndStartsAHarvester) {
    WriteProduction({Record("harvester", {{4, 250}, {35, 6}, {36, 40}, {86, 1}, {87, 900}})});
    CInstance* unit = SetUpUnit(1, 1);
    EXPECT_EQ(Real(unit, iv::hpmax), 250);
    EXPECT_EQ(Real(unit, iv::ammo_max), 6);
    EXPECT_EQ(Real(unit, iv::reloadrate_max), 40);
    EXPECT_EQ(Real(unit, iv::preset), 1);
    EXPECT_EQ(Real(unit, iv::exec_x), 96);
    EXPECT_EQ(Real(unit, iv::harvester_tank), 900);
    EXPECT_EQ(Real(unit, iv::harvester_ai), 1);
}

}  // namespace
}  // namespace match_test

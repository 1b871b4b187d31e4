// The unit's script: the dispatch of the front order, the attack orders and the waypoint orders.
#include <string>

#include "common/Common_Iso.h"
#include "game/units/step/StepFixture.h"

using namespace wq;
using units::step::ScriptedOrders;

namespace match_test {
namespace {

using Orders = std::vector<std::pair<double, double>>;

class StepScriptTest : public UnitStepTest {
protected:
    void SetUp() override {
        UnitStepTest::SetUp();
        SetAlly(1, 1, 1);
        SetAlly(2, 2, 1);
    }
    // A unit whose set-up has run, with its script started.
    CInstance* Scripted(double x, double y, const Orders& orders, const Fields& fields = {}, double side = 1) {
        CInstance* u = Unit(x, y, {{iv::iamready, 1}, {iv::script_start, 1}, {iv::flying, 0}}, side);
        Set(u, fields);
        Give(u, orders);
        return u;
    }
    static void Give(CInstance* u, const Orders& orders) {
        Call(fn::ds_list_clear, {Var(u, iv::script_type)});
        Call(fn::ds_list_clear, {Var(u, iv::script_value)});
        for (const auto& [type, value] : orders) {
            Call(fn::ds_list_add, {Var(u, iv::script_type), type});
            Call(fn::ds_list_add, {Var(u, iv::script_value), value});
        }
    }
    static Orders Script(CInstance* u) {
        std::vector<double> types = Numbers(Var(u, iv::script_type)), values = Numbers(Var(u, iv::script_value));
        Orders orders;
        for (size_t i = 0; i < types.size() && i < values.size(); ++i)
            orders.emplace_back(types[i], values[i]);
        EXPECT_EQ(types.size(), values.size());
        return orders;
    }
    // A unit others may attack: set up, targetable, of a side.
    CInstance* Enemy(double x, double y, double side = 2, const Fields& fields = {}) {
        CInstance* u = Unit(x, y, {{iv::iamready, 1}, {iv::targetable, 1}}, side);
        Set(u, fields);
        return u;
    }
    static CInstance* Waypoint(double x, double y, double tag) {
        CInstance* w = Make(obj::waypoint, x, y);
        Var(w, iv::u_id) = tag;
        return w;
    }
    // The compiled script file with one record: 20 rows of (0, 0, 0, type, value).
    void WriteScript(double number, const Orders& rows) {
        std::string text = "[Script Default]\r\n\r\nscript\r\n" + std::to_string(int(number));
        for (int row = 0; row < 20; ++row) {
            const auto [type, value] = row < int(rows.size()) ? rows[row] : std::pair<double, double>{0, 0};
            text += " 0 0 0 " + std::to_string(type) + " " + std::to_string(value);
        }
        WriteFile("user/ruled/test/compiled/script_default.txt", text + "\r\n\r\n");
    }
};

TEST_F(StepScriptTest, TheNextOrderRunsInTheStepTheMoveArrives) {
    Waypoint(5952, -1906, 7);  // cell centre (112, 48)
    CInstance* target = Enemy(300, 300, 2);
    Var(target, iv::u_id) = 42;
    CInstance* u = Scripted(16, 16, {{1, 7}, {2, 42}}, {{iv::ag, 1}});
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(Real(u, iv::script_pass), 1);
    EXPECT_EQ(Real(u, iv::exec_x), 112);
    EXPECT_EQ(Real(u, iv::exec_y), 48);
    EXPECT_EQ(Script(u), (Orders{{2, 42}}));
    RunPhase(u, ScriptedOrders);  // still driving
    EXPECT_EQ(Script(u), (Orders{{2, 42}}));

    SetXY(u, 112, 48);
    RunPhase(u, ScriptedOrders);
    EXPECT_TRUE(Script(u).empty());
    EXPECT_EQ(Real(u, iv::target), target->id);
    EXPECT_EQ(Real(u, iv::attack_target), 42);
    EXPECT_EQ(Real(u, iv::script_pass), 2);
}

TEST_F(StepScriptTest, TheFrontTypeIsTruncatedAndUnknownTypesBlock) {
    CInstance* blocked = Scripted(100, 100, {{18, 0}, {3, 0}});
    CInstance* half = Scripted(100, 100, {{0.5, 0}, {16, 0}});
    CInstance* labelled = Scripted(100, 100, {{5, 0}, {16, 0}});
    for (CInstance* u : {blocked, half, labelled})
        RunPhase(u, ScriptedOrders, 3);
    EXPECT_EQ(Script(blocked), (Orders{{18, 0}, {3, 0}}));
    EXPECT_EQ(Script(half), (Orders{{0.5, 0}, {16, 0}}));
    EXPECT_EQ(Script(labelled), (Orders{{5, 0}, {16, 0}}));

    // 2.9 is an attack on u_id 42.
    CInstance* named = Enemy(300, 300, 1);  // allied or not, a named unit is attacked
    Var(named, iv::u_id) = 42;
    CInstance* u = Scripted(100, 100, {{2.9, 42}, {16, 0}}, {{iv::ag, 1}});
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(Real(u, iv::target), named->id);
    EXPECT_EQ(Script(u), (Orders{{16, 0}}));
}

TEST_F(StepScriptTest, TheComputerPlayersScriptTurnsIntoTheHuntLoop) {
    CInstance* u = Scripted(100, 100, {{17, 0}, {16, 0}}, {{iv::ag, 1}});
    RunPhase(u, ScriptedOrders);  // no enemy: order 17 finds nothing and goes
    EXPECT_EQ(Real(u, iv::target), -4);
    EXPECT_EQ(Real(u, iv::script_pass), 0);
    EXPECT_EQ(Script(u), (Orders{{16, 0}}));
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(Script(u), (Orders{{3, 0}, {16, 0}}));
    EXPECT_EQ(Real(u, iv::script_start), 1);
}

TEST_F(StepScriptTest, JumpsReloadTheScriptAndAJumpPastItsEndFinishesIt) {
    WriteScript(5, {{10, 1}, {11, 2}, {11, 3}});
    struct Case {
        double line;
        Orders left;
    } cases[] = {
        {2, {{11, 2}, {11, 3}}},
        {0, {{10, 1}, {11, 2}, {11, 3}}},
        {5, {}},  // more than the record's 3 orders + 1
    };
    for (const Case& c : cases) {
        CInstance* u = Scripted(100, 100, {{15, c.line}}, {{iv::script_number, 5}, {iv::canattack, 1}, {iv::canmove, 1}});
        RunPhase(u, ScriptedOrders);
        EXPECT_EQ(Script(u), c.left) << "line " << c.line;
    }
}

TEST_F(StepScriptTest, TriggerOrdersSwitchTheTaggedTriggers) {
    CInstance* t = Make(obj::trigger);
    Set(t, {{iv::u_id, 4}, {iv::dis_ingame, 1}, {iv::disabled, 1}});
    CInstance* u = Scripted(100, 100, {{10, 4}, {14, 4}, {16, 0}, {11, 9}});
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(Real(t, iv::dis_ingame), 0);
    // Order 14 reads the map's setting: still disabled, so the hunt loop after it goes too.
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(Script(u), (Orders{{11, 9}}));
    RunPhase(u, ScriptedOrders);  // no trigger 9
    EXPECT_TRUE(Script(u).empty());
    EXPECT_EQ(Real(t, iv::dis_ingame), 0);
}

TEST_F(StepScriptTest, SuicideDestroysTheUnitWithTheOrdersWeaponType) {
    const Value xs = Of(obj::ingame_sys, iv::part_x);
    const size_t before = Numbers(xs).size();
    CInstance* u = Scripted(100, 100, {{8, 2}, {3, 0}}, {{iv::deathtype3, 5}, {iv::deathtype1, 2}});
    Slot(u, bv::visible) = 1;
    const int32_t id = u->id;
    RunPhase(u, ScriptedOrders);
    EXPECT_FALSE(Alive(id));
    EXPECT_EQ(Real(u, iv::typerec), 2);
    EXPECT_EQ(Numbers(xs).size(), before + 32);  // variant 5: 32 entries
    // The rest of the step runs with the script gone.
    RunPhase(u, ScriptedOrders);
}

TEST_F(StepScriptTest, TheApproachKeepsTheMinimumRange) {
    CInstance* target = Enemy(400, 300);
    CInstance* close = Scripted(410, 300, {{3, 0}}, {{iv::ag, 1}, {iv::minrange, 64}});
    RunPhase(close, ScriptedOrders);
    EXPECT_EQ(Real(close, iv::target), target->id);
    EXPECT_EQ(Real(close, iv::exec_x), 496);
    EXPECT_EQ(Real(close, iv::exec_y), 304);
    EXPECT_EQ(Real(close, iv::att_x), 400);
    EXPECT_EQ(Real(close, iv::attack_order), 1);
    EXPECT_EQ(Real(close, iv::chase), 1);

    // Farther out: to where the target is heading.
    Set(target, {{iv::dir_x, 464}, {iv::dir_y, 336}});
    CInstance* far = Scripted(100, 300, {{3, 0}}, {{iv::ag, 1}, {iv::minrange, 64}});
    RunPhase(far, ScriptedOrders);
    EXPECT_EQ(Real(far, iv::exec_x), 464);
    EXPECT_EQ(Real(far, iv::exec_y), 336);
}

TEST_F(StepScriptTest, TheSearchesPickByKindAndDistance) {
    CInstance* infantry = Enemy(200, 100);
    CInstance* vehicle = Enemy(300, 100, 2, {{iv::vehicle, 1}});
    CInstance* structure = Enemy(500, 100, 2, {{iv::str, 1}});
    CInstance* onTop = Enemy(100, 100);  // distance 0
    Enemy(150, 100, 2, {{iv::targetable, 0}});
    Enemy(120, 100, 2, {{iv::flying, 1}});  // out of reach: no anti-air
    struct Case {
        double type;
        CInstance* expected;
    } cases[] = {{3, onTop}, {4, structure}, {6, onTop}, {7, vehicle}, {17, structure}};
    for (const Case& c : cases) {
        CInstance* u = Scripted(100, 100, {{c.type, 0}}, {{iv::ag, 1}});
        RunPhase(u, ScriptedOrders);
        EXPECT_EQ(Real(u, iv::target), c.expected->id) << "type " << c.type;
    }
    (void)infantry;

    // Type 17 never takes a candidate at distance 0.
    for (CInstance* e : {infantry, vehicle, structure})
        Var(e, iv::targetable) = 0;
    CInstance* u = Scripted(100, 100, {{17, 0}}, {{iv::ag, 1}});
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(Real(u, iv::target), -4);
    EXPECT_EQ(Real(u, iv::script_pass), 0);
}

// ---- Waypoints ----

TEST_F(StepScriptTest, AWaypointsScreenPointGivesTheCellCentreUnderIt) {
    struct Case {
        double wx, wy, cx, cy;
    } cases[] = {{5888, -1970, 16, 16}, {5952, -1906, 112, 48}, {6000, -1500, 528, 400}};
    double tag = 0;
    for (const Case& c : cases) {
        Waypoint(c.wx, c.wy, ++tag);
        CInstance* u = Scripted(0, 0, {{1, tag}});
        RunPhase(u, ScriptedOrders);
        EXPECT_EQ(Real(u, iv::exec_x), c.cx);
        EXPECT_EQ(Real(u, iv::exec_y), c.cy);
    }
}

TEST_F(StepScriptTest, TwoWaypointsOfOneTagLeaveTheLastVisited) {
    Waypoint(5888, -1970, 3);
    Waypoint(6000, -1500, 3);
    std::vector<int32_t> order;
    {
        Scope s("waypoint_test", Controller(), Controller());
        for (With with(s, obj::waypoint); with.Next();)
            order.push_back(s.self->id);
    }
    CInstance* last = Instance_FindById(order.back());
    const Value cx = common::GridIsoX(Slot(last, bv::x).Get(), Slot(last, bv::y).Get());
    CInstance* u = Scripted(0, 0, {{12, 3}});
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(X(u), cx.Real());
}

TEST_F(StepScriptTest, ATeleportFreesTheOldCellAndBlocksTheNewOne) {
    const Value grid = Of(obj::grid_handle, iv::grid);
    Waypoint(5952, -1906, 5);  // (112, 48): cell (3, 1)
    CInstance* u = Scripted(80, 80, {{12, 5}}, {{iv::mygrid, grid.Real()}, {iv::path_max, 4}});
    Call(fn::mp_grid_add_cell, {grid, 2, 2});
    RunPhase(u, ScriptedOrders);
    EXPECT_EQ(Call(fn::mp_grid_get_cell, {grid, 2, 2}).Real(), 0);
    EXPECT_EQ(Call(fn::mp_grid_get_cell, {grid, 3, 1}).Real(), -1);
    EXPECT_EQ(X(u), 112);
    EXPECT_EQ(Y(u), 48);
    EXPECT_EQ(Real(u, iv::check_x), 112);
    EXPECT_EQ(Real(u, iv::dir_y), 48);
    EXPECT_EQ(Real(u, iv::recalculate), 1);
    EXPECT_EQ(Real(u, iv::script_pass), 0);
    EXPECT_TRUE(Script(u).empty());
}

}  // namespace
}  // namespace match_test

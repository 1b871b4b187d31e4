// The condition scripts, kinds 1 to 13, as one table of cases over one small world.
#include <gtest/gtest.h>

#include "game/triggers/TriggerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class Conditions : public TriggerTest {};

TEST_F(Conditions, EachKindAnswersAsItsRowSays) {
    // Two units tagged 4, one of them destroyed; unit 7 on cell (3, 2), a structure of side 1 at
    // 45 of 100 hit points and set up for side 1; waypoint 2 over cell (5, 5), whose centre is (176, 176);
    // unit 8 on that centre and unit 9 two cells from it.
    TaggedUnit(4, 50, 50);
    CInstance* gone = TaggedUnit(4, 60, 60);
    {
        Scope s("conditions_test", gone, gone);
        s.Call(fn::instance_destroy);
    }
    CInstance* seven = TaggedUnit(7, 100, 68, 1, 1);
    Var(seven, iv::hp) = 45;
    Var(seven, iv::hpmax) = 100;
    Var(seven, iv::o_side) = 1;  // as its set-up leaves it
    WaypointOnCell(2, 5, 5);
    TaggedUnit(8, 176, 176, 2);
    TaggedUnit(9, 176, 176 + 64, 2, 0, 1);
    GridSet(Of(obj::ingame_sys, iv::s_grid_3).Get().Int(), 3, 2, 1);
    CInstance* t = NewTrigger();

    struct Case {
        const char* what;
        CompiledCodeRoutine script;
        std::vector<Value> args;
        double frames;
        double expected;  // -99: undefined
    };
    const Case cases[] = {
        {"time 10.5 at 10", wql_Script_exec_time_elapse, {0, 10.5}, 10, 0},
        {"time 10.5 at 11", wql_Script_exec_time_elapse, {0, 10.5}, 11, 1},
        {"time not 0 never", wql_Script_exec_time_elapse, {1, 0}, 0, 0},
        {"time flag 2", wql_Script_exec_time_elapse, {2, 0}, 0, -99},
        {"one of two destroyed", wql_Script_exec_o_destroyed, {0, 4}, 0, 1},
        {"not destroyed", wql_Script_exec_o_destroyed, {1, 4}, 0, 0},
        {"never destroyed", wql_Script_exec_o_destroyed, {1, 7}, 0, 1},
        {"discovered by 3", wql_Script_exec_o_discovered, {0, 7, 3}, 0, 1},
        {"not by 2", wql_Script_exec_o_discovered, {0, 7, 2}, 0, 0},
        {"2.7 is side 2", wql_Script_exec_o_discovered, {0, 7, 2.7}, 0, 0},
        {"3.9 is side 3", wql_Script_exec_o_discovered, {0, 7, 3.9}, 0, 1},
        {"side 9", wql_Script_exec_o_discovered, {1, 7, 9}, 0, 1},
        {"not stolen", wql_Script_exec_o_stolen, {0, 7}, 0, 0},
        {"side 2, set up as 0", wql_Script_exec_o_stolen, {0, 8}, 0, 1},
        {"on the centre, proximity 0", wql_Script_exec_proximity, {0, 8, 2, 0, 0}, 0, 1},
        {"not on it", wql_Script_exec_proximity, {1, 8, 2, 0, 0}, 0, 0},
        {"exactly 2 cells", wql_Script_exec_proximity, {0, 9, 2, 2, 0}, 0, 1},
        {"just beyond", wql_Script_exec_proximity, {0, 9, 2, 1.99, 0}, 0, 0},
        {"no such waypoint", wql_Script_exec_proximity, {0, 9, 3, 2, 0}, 0, -1},
        {"45 % is 4 tenths", wql_Script_exec_health, {0, 7, 4}, 0, 1},
        {"above 3 tenths", wql_Script_exec_health, {1, 7, 3}, 0, 1},
        {"not at most 3", wql_Script_exec_health, {0, 7, 3}, 0, 0},
        {"state", wql_Script_exec_state, {0}, 0, 0},
        {"exists", wql_Script_exec_exists, {0, 7, 0}, 0, 1},
        {"negation 0.9 is 0", wql_Script_exec_exists, {0.9, 7, 0}, 0, 1},
        {"no unit 5", wql_Script_exec_exists, {1, 5, 0}, 0, 1},
        {"not selected", wql_Script_exec_is_selected, {0, 7, 0}, 0, 0},
        {"owned by 1", wql_Script_exec_ownership, {0, 7, 1}, 0, 1},
        {"not by 2", wql_Script_exec_ownership, {1, 7, 2}, 0, 1},
        {"ruleset text", wql_Script_exec_ruleset, {0, "test"}, 0, 1},
        {"ruleset number", wql_Script_exec_ruleset, {0, 5}, 0, 0},
        {"not that number", wql_Script_exec_ruleset, {1, 5}, 0, 1},
        {"a structure of 1", wql_Script_exec_type_exists, {0, 1, 1, 0}, 0, 1},
        {"type 2 is type 1", wql_Script_exec_type_exists, {0, 1, 2, 0}, 0, 1},
        {"a vehicle of 2", wql_Script_exec_type_exists, {0, 2, 4, 0}, 0, 1},
        {"type 5 matches none", wql_Script_exec_type_exists, {0, 1, 5, 0}, 0, 0},
        {"not type 5", wql_Script_exec_type_exists, {1, 1, 5, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Var(t, iv::frame_count) = c.frames;
        Scope s("conditions_test", t, t);
        Value result;
        switch (c.args.size()) {
            case 1:
                result = s.Script(c.script, {c.args[0]});
                break;
            case 2:
                result = s.Script(c.script, {c.args[0], c.args[1]});
                break;
            case 3:
                result = s.Script(c.script, {c.args[0], c.args[1], c.args[2]});
                break;
            case 4:
                result = s.Script(c.script, {c.args[0], c.args[1], c.args[2], c.args[3]});
                break;
            default:
                result = s.Script(c.script, {c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]});
                break;
        }
        if (c.expected == -99)
            EXPECT_TRUE(result.Is(ValueKind::Undefined));
        else
            EXPECT_EQ(result.Real(), c.expected);
    }
    // A flag other than 0 or 1 leaves what the last condition of the trigger left.
    Var(t, iv::verify) = 0.25;
    EXPECT_EQ(RunScript(t, wql_Script_exec_exists, {2, 7, 0}).Real(), 0.25);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test

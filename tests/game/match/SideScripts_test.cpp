// The end-of-match check, the side clean-up, the refund lookup, the digit-key test and the spawn
// cell search.
#include <gtest/gtest.h>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class SideScripts : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        ctrl = Controller();
        mixer = Instance_FindById(IdsOf(obj::audio_engine).front());
        // The interface queue the voice lines go to.
        Var(mixer, iv::ui_list) = Call(fn::ds_list_create);
        Var(mixer, iv::ui_volume) = Call(fn::ds_list_create);
        Var(mixer, iv::ui_max) = 10;
        Var(mixer, iv::ui_kick) = 0;
    }
    static Value Run(CompiledCodeRoutine entry, std::initializer_list<double> args) {
        Scope s("side_test", Controller(), Controller());
        switch (args.size()) {
            case 0:
                return s.Script(entry);
            case 1:
                return s.Script(entry, {args.begin()[0]});
            case 2:
                return s.Script(entry, {args.begin()[0], args.begin()[1]});
            default:
                return s.Script(entry, {args.begin()[0], args.begin()[1], args.begin()[2], args.begin()[3]});
        }
    }
    void States(std::initializer_list<double> states) {
        const Value list = Var(ctrl, iv::player_state);
        Call(fn::ds_list_clear, {list});
        for (double v : states)
            Call(fn::ds_list_add, {list, v});
    }
    std::vector<double> Spoken() { return Numbers(Var(mixer, iv::ui_list)); }
    CInstance* ctrl = nullptr;
    CInstance* mixer = nullptr;
};

TEST_F(SideScripts, ASingleSideWinsAtOnceAndSpeaksOnlyWhenTheOutcomeChanges) {
    Global(gv::iam) = 0;
    States({0});
    Var(ctrl, iv::my_state) = 0;
    Run(wql_Script_scr_over, {});
    EXPECT_EQ(Real(ctrl, iv::my_state), 2);
    EXPECT_EQ(Spoken(), std::vector<double>{snd::you_won_1});
    Run(wql_Script_scr_over, {});
    EXPECT_EQ(Spoken(), std::vector<double>{snd::you_won_1});  // no second line
}

TEST_F(SideScripts, TheOutcomeOfTheLocalSide) {
    struct Case {
        std::vector<double> states;
        double iam;
        double myState;
        std::vector<double> spoken;
    };
    const std::vector<Case> cases = {
        {{1, 0, 1, 1}, 1, 2, {snd::you_won_1}},   // every other side defeated
        {{1, 0, 2, 1}, 1, 0, {}},                 // a side that is neither 0 nor 1 keeps it going
        {{1, 1, 1, 1}, 1, 1, {snd::you_lost_1}},  // defeat wins over victory
        {{1, 0, 0}, 1, 0, {}},                    // still playing
        {{1, 0}, 5, 2, {snd::you_won_1}},         // a side beyond the list reads as in the match
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "iam " << c.iam << " over " << c.states.size() << " sides");
        Call(fn::ds_list_clear, {Var(mixer, iv::ui_list)});
        Var(ctrl, iv::my_state) = 0;
        Global(gv::iam) = c.iam;
        const Value list = Var(ctrl, iv::player_state);
        Call(fn::ds_list_clear, {list});
        for (double v : c.states)
            Call(fn::ds_list_add, {list, v});
        Run(wql_Script_scr_over, {});
        EXPECT_EQ(Real(ctrl, iv::my_state), c.myState);
        EXPECT_EQ(Spoken(), c.spoken);
    }
}

TEST_F(SideScripts, OnceOverTheLocalUnitsAreDeselectedAndTheTickIsPrinted) {
    Global(gv::iam) = 1;
    States({1, 1, 0});
    UnitSetup mine{.x = 640, .y = 640, .side = 1, .selected = 1};
    UnitSetup theirs{.x = 704, .y = 640, .side = 2, .selected = 1};
    CInstance* a = Place(mine);
    CInstance* b = Place(theirs);
    Global(gv::tickrate2) = 321;
    Of(obj::obj_console, iv::print_debug) = 1;
    CInstance* console = Console();
    const Value lines = Var(console, iv::print_string);
    const double before = Call(fn::ds_list_size, {lines}).Real();
    Run(wql_Script_scr_over, {});
    EXPECT_EQ(Real(ctrl, iv::my_state), 1);
    EXPECT_EQ(Real(a, iv::selected), 0);
    EXPECT_EQ(Real(b, iv::selected), 1);
    ASSERT_EQ(Call(fn::ds_list_size, {lines}).Real(), before + 1);
    EXPECT_EQ(Texts(lines).front(), "The game has ended @ tick: 321");
    Of(obj::obj_console, iv::print_debug) = 0;
    Var(a, iv::selected) = 1;
    Run(wql_Script_scr_over, {});
    EXPECT_EQ(Real(a, iv::selected), 0);  // deselected again, nothing printed
    EXPECT_EQ(Call(fn::ds_list_size, {lines}).Real(), before + 1);
}

TEST_F(SideScripts, DestroyingASideWithModeZeroSkipsTheDeathEffects) {
    for (double mode : {0.0, 1.0}) {
        SCOPED_TRACE(mode);
        UnitSetup u{.x = 640, .y = 640, .side = 3};
        CInstance* unit = Place(u);
        Var(unit, iv::deathboom) = 0;
        const int32_t id = unit->id;
        UnitSetup other{.x = 704, .y = 640, .side = 4};
        CInstance* survivor = Place(other);
        double boomAtDeath = -1;
        // The unit's flag as its destroy event finds it.
        RecordCalls({"instance_destroy"});
        calls.clear();
        callers.clear();
        Run(wql_Script_scr_destroy_side, {3, mode});
        if (CInstance* gone = Instance_FindById(id)) boomAtDeath = Real(gone, iv::deathboom);
        EXPECT_FALSE(Alive(id));
        EXPECT_TRUE(Alive(survivor->id));
        EXPECT_EQ(CallsBy("instance_destroy", id).size(), 1u);
        if (boomAtDeath >= 0) {
            EXPECT_EQ(boomAtDeath, mode == 0 ? 1 : 0);
        }
        Instance_Destroy(survivor);
    }
}

TEST_F(SideScripts, RiddingASideOfItsComputerPlayer) {
    CInstance* first = Make(obj::ai);
    CInstance* second = Make(obj::ai);
    Var(first, iv::slot) = 2;
    Var(second, iv::slot) = 3;
    const int32_t a = first->id, b = second->id;
    Run(wql_Script_scr_rid_ai, {2});
    EXPECT_FALSE(Alive(a));
    EXPECT_TRUE(Alive(b));
}

TEST_F(SideScripts, TheRefundIsTheCostOfTheFirstRecordWithTheId) {
    // Records: two skipped lines, the name line, then 17 numbers; number 11 is the cost.
    auto record = [](const char* name, int id, int cost) {
        std::string numbers = std::to_string(id);
        for (int n = 2; n <= 17; ++n)
            numbers += " " + std::to_string(n == 11 ? cost : n * 100);
        return name + std::string("\r\n") + numbers + "\r\n\r\n";
    };
    WriteFile("user/ruled/test/compiled/sidebar_default.txt",
              "[Sidebar Default]\r\n\r\n" + record("barracks", 4, 300) + record("refinery", 7, 2000) +
                  record("copy", 7, 999) + record("last", 9, 1500));
    struct Case {
        double id, cost;
    };
    for (const Case& c : {Case{4, 300}, Case{7, 2000}, Case{9, 1500}, Case{5, 0}})
        EXPECT_EQ(Run(wql_Script_scr_refund_server, {c.id}).Real(), c.cost) << c.id;
    // A missing file, or a ruleset name that is more than one component.
    Of(obj::obj_console, iv::ruleset) = "missing";
    EXPECT_EQ(Run(wql_Script_scr_refund_server, {4}).Real(), 0);
    Of(obj::obj_console, iv::ruleset) = "../test";
    EXPECT_EQ(Run(wql_Script_scr_refund_server, {4}).Real(), 0);
}

TEST_F(SideScripts, OnlyBackspaceAndTheMainDigitsCount) {
    struct Case {
        int key;
        bool counts;
    };
    for (const Case& c : {Case{8, true}, Case{48, true}, Case{57, true}, Case{96, false}, Case{105, false},
                          Case{65, false}}) {
        SCOPED_TRACE(c.key);
        HoldKey(c.key, true);
        Step();  // the key goes down in this step
        const Value v = Run(wql_Script_scr_num_only, {});
        EXPECT_EQ(v.Is(ValueKind::Real) && v.Real() == 1, c.counts);
        Step();  // held since an earlier step: no longer pressed
        EXPECT_FALSE(Run(wql_Script_scr_num_only, {}).Is(ValueKind::Real));
        HoldKey(c.key, false);
        Step();
    }
    EXPECT_EQ(Run(wql_Script_scr_hold, {}).Real(), 1);
}

class SpawnSearch : public SideScripts {
protected:
    void Block(int column, int row) {
        Call(fn::mp_grid_add_cell, {Of(obj::grid_handle, iv::grid), column, row});
    }
    std::pair<double, double> Find(double x, double y, double w, double h) {
        return {Run(wql_Script_scr_find_spawn_x, {x, y, w, h}).Real(),
                Run(wql_Script_scr_find_spawn_y, {x, y, w, h}).Real()};
    }
};

TEST_F(SpawnSearch, AFreeStartCellGivesTheStartPointBack) {
    EXPECT_EQ(Find(330, 341, 2, 2), std::make_pair(330.0, 341.0));
}

TEST_F(SpawnSearch, TheRowOfAStageComesBeforeItsColumn) {
    // Start cell (10, 10) with a 2 x 2 footprint: stage 0 tests row 10 from column 10 back to 8, then
    // column 10 from row 10 back to 8.
    Block(10, 10);
    EXPECT_EQ(Find(330, 330, 2, 2), std::make_pair(330.0 - 32, 330.0));  // (9, 10) in the row
    Block(9, 10);
    Block(8, 10);
    EXPECT_EQ(Find(330, 330, 2, 2), std::make_pair(330.0, 330.0 - 32));  // (10, 9) in the column
    Block(10, 9);
    Block(10, 8);
    // Stage 1: corner (11, 11), row 11 back to column 8 first.
    EXPECT_EQ(Find(330, 330, 2, 2), std::make_pair(330.0 + 32, 330.0 + 32));
}

TEST_F(SpawnSearch, WithoutAFootprintTheStartCellIsTestedTwiceThenTheRings) {
    RecordCalls({"mp_grid_get_cell"});
    Block(10, 10);
    Block(11, 11);
    calls.clear();
    callers.clear();
    EXPECT_EQ(Find(330, 330, 0, 0), std::make_pair(330.0, 330.0 + 32));  // (10, 11), stage 1's row
    const std::vector<std::string> tested = CallsOf("mp_grid_get_cell");
    ASSERT_GE(tested.size(), 4u);
    auto cell = [](const std::string& call) { return call.substr(call.find(' ') + 1); };
    EXPECT_EQ(cell(tested[0]), "10 10");
    EXPECT_EQ(cell(tested[1]), "10 10");
    EXPECT_EQ(cell(tested[2]), "11 11");
    EXPECT_EQ(cell(tested[3]), "10 11");
}

TEST_F(SpawnSearch, NoFreeCellGivesNoCell) {
    Perform(Instance_FindById(IdsOf(obj::grid_handle).front()), EVENT_OTHER, 20);  // every cell blocked
    EXPECT_EQ(Find(12000, 12000, 1, 1), std::make_pair(-1.0, -1.0));
    // Left of and above the grid the search walks in until it finds a cell.
    Call(fn::mp_grid_clear_cell, {Of(obj::grid_handle, iv::grid), 2, 2});
    EXPECT_EQ(Find(-80, -80, 0, 0), std::make_pair(-80.0 + 5 * 32 - 32 * 0, -80.0 + 5 * 32));
}

}  // namespace
}  // namespace match_test

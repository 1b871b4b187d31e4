// The action scripts: on units and triggers, the stage (sound and music), the match state and the
// revealed zone. Production is in Production_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Object/Object_Instance.h"
#include "game/triggers/TriggerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class Actions : public TriggerTest {
protected:
    void SetUp() override {
        TriggerTest::SetUp();
        trigger = NewTrigger();
    }
    Value Run(CompiledCodeRoutine script, std::initializer_list<Value> args) {
        return RunScript(trigger, script, args);
    }
    static std::vector<CInstance*> UnitsTagged(double tag) {
        std::vector<CInstance*> out;
        for (int32_t id : IdsOf(obj::test_u))
            if (CInstance* u = Instance_FindById(id); u && !u->marked && Real(u, iv::u_id) == tag)
                out.push_back(u);
        return out;
    }
    CInstance* trigger = nullptr;
};

TEST_F(Actions, SpawnMakesTheWholeAmountAtTheWaypointUpToSixtyFour) {
    WriteProduction({Record("tank", {{3, 1}, {4, 500}})});
    WaypointOnCell(6, 5, 5);
    const size_t before = IdsOf(obj::test_u).size();
    Run(wql_Script_exec_create, {1, 2, 100, 2.9, 0, 6, 4, 0});
    EXPECT_EQ(IdsOf(obj::test_u).size(), before + 2);
    CInstance* last = Instance_FindById(Var(trigger, iv::inst).Int());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Slot(last, bv::x).Real(), 176);
    EXPECT_EQ(Slot(last, bv::y).Real(), 176);
    EXPECT_EQ(Real(last, iv::side), 2);
    EXPECT_EQ(Real(last, iv::vehicle), 1);
    EXPECT_EQ(Real(last, iv::prebuild), 1);

    // From ID 50: the set-up gives 50, 51 and 52.
    const std::vector<int32_t> old = IdsOf(obj::test_u);
    Run(wql_Script_exec_create, {1, 2, 100, 3, 0, 6, 3, 50});
    std::vector<double> tags;
    for (int32_t id : IdsOf(obj::test_u))
        if (std::find(old.begin(), old.end(), id) == old.end()) {
            CInstance* u = Instance_FindById(id);
            ASSERT_TRUE(RunAlarm10(u));
            tags.push_back(Real(u, iv::u_id));
        }
    std::sort(tags.begin(), tags.end());
    EXPECT_EQ(tags, (std::vector<double>{50, 51, 52}));

    const size_t now = IdsOf(obj::test_u).size();
    Run(wql_Script_exec_create, {1, 2, 100, 1e9, 0, 6, 3, 0});
    EXPECT_EQ(IdsOf(obj::test_u).size(), now + 64);
}

TEST_F(Actions, UnitActionsActOnEveryUnitWithTheTag) {
    CInstance* a = TaggedUnit(7, 100, 100);
    CInstance* b = TaggedUnit(7, 200, 200);
    for (CInstance* u : {a, b}) {
        Var(u, iv::hpmax) = 400;
        Var(u, iv::hp) = 400;
    }
    Run(wql_Script_exec_sethp, {7, 50});
    EXPECT_EQ(Real(a, iv::hp), 200);
    EXPECT_EQ(Real(b, iv::hp), 200);
    Run(wql_Script_exec_changeproperty, {7, 2, 1000});
    EXPECT_EQ(Real(b, iv::hpmax), 1000);
    EXPECT_EQ(Real(b, iv::hp), 200) << "hp is not recomputed";
    for (double code : {0.0, 87.0})
        Run(wql_Script_exec_changeproperty, {7, code, 5});
    EXPECT_EQ(Real(b, iv::hpmax), 1000);
    Run(wql_Script_exec_flash, {7, 6});
    EXPECT_EQ(Real(a, iv::flash_me), 6);

    const size_t blasts = IdsOf(obj::warhead_main).size();
    const int32_t ids[] = {a->id, b->id};
    Run(wql_Script_exec_destroy, {7});
    for (int32_t id : ids)
        EXPECT_FALSE(Alive(id));
    EXPECT_EQ(IdsOf(obj::warhead_main).size(), blasts) << "no death effects";
    EXPECT_EQ(Numbers(Of(obj::ingame_sys, iv::list_destroyed)), (std::vector<double>{7, 7}));
}

TEST_F(Actions, TheTriggerSwitchActsOnTheTaggedTriggersOnly) {
    Var(trigger, iv::u_id) = 4;
    CInstance* other = NewTrigger();
    Var(other, iv::u_id) = 5;
    Run(wql_Script_exec_modtrigger, {4, 0});
    EXPECT_EQ(Real(trigger, iv::dis_ingame), 0);
    EXPECT_EQ(Real(other, iv::dis_ingame), 1);
    Run(wql_Script_exec_modtrigger, {4, 2});
    EXPECT_EQ(Real(trigger, iv::dis_ingame), 0);
    Run(wql_Script_exec_modtrigger, {4, 1});
    EXPECT_EQ(Real(trigger, iv::dis_ingame), 1);
}

TEST_F(Actions, SoundEntriesQueueTheirSoundAndTheSoundtrackRestarts) {
    CInstance* mixer = Instance_FindById(IdsOf(obj::audio_engine).front());
    Var(mixer, iv::ui_max) = 10;
    for (double entry : {22.0, 10.0, 0.0, 103.0, 24.0})
        Run(wql_Script_exec_playsound, {entry, 0, 0});
    EXPECT_EQ(
        Numbers(Var(mixer, iv::ui_list)),
        (std::vector<double>{snd::air_enemy_detected_1, snd::air_enemy_detected_1, snd::enemy_defeated_1}));

    RecordCalls({"audio_play_sound", "audio_stop_sound"});
    Run(wql_Script_exec_soundtrack, {2});
    const Value first = Var(mixer, iv::soundtrack);
    Run(wql_Script_exec_soundtrack, {2});
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 2u);
    EXPECT_EQ(CallsOf("audio_play_sound").front(), std::to_string(snd::soundtrack_2) + " 5 1");
    ASSERT_EQ(CallsOf("audio_stop_sound").size(), 1u) << "the playing track stops first";
    EXPECT_EQ(CallsOf("audio_stop_sound").front(), std::to_string(first.Int()));
}

TEST_F(Actions, WarheadsViewAndTextsActOnTheirObjects) {
    WaypointOnCell(6, 5, 5);
    WaypointOnCell(6, 7, 7);
    CInstance* view = WaypointOnCell(8, 20, 20);
    const size_t blasts = IdsOf(obj::warhead_main).size();
    Run(wql_Script_exec_spawnwarhead, {99, 6});
    std::vector<double> at;
    for (int32_t id : IdsOf(obj::warhead_main)) {
        CInstance* w = Instance_FindById(id);
        at.push_back(Slot(w, bv::x).Real() * 1000 + Slot(w, bv::y).Real());
    }
    std::sort(at.begin(), at.end());
    ASSERT_EQ(at.size(), blasts + 2);
    EXPECT_EQ(at, (std::vector<double>{176 * 1000 + 176, 240 * 1000 + 240}));

    CInstance* camera = Instance_FindById(IdsOf(obj::obj_scroll).front());
    Run(wql_Script_exec_changeview, {2, 8, 12, 1});  // another side's view
    EXPECT_EQ(Real(camera, iv::locked), 0);
    Run(wql_Script_exec_changeview, {1, 8, 12, 0});
    EXPECT_EQ(Real(camera, iv::movetox), Slot(view, bv::x).Real() - 960);
    EXPECT_EQ(Real(camera, iv::movetoy), Slot(view, bv::y).Real() - 540);
    EXPECT_EQ(Real(camera, iv::locked), 1);
    EXPECT_EQ(Real(camera, iv::moving), 1);
    EXPECT_EQ(Real(camera, iv::movespeed), 12);

    WriteFile("user/ruled/test/compiled/string_default.txt",
              "[String Default]\r\n\r\nfirst\r\n1 Hold the bridge\r\n\r\n");
    Run(wql_Script_exec_displaystring, {1, 1, 30});
    CInstance* ctrl = Controller();
    EXPECT_EQ(Numbers(Var(ctrl, iv::ui_display_type)).back(), 1);
    EXPECT_EQ(Numbers(Var(ctrl, iv::ui_display_life)).back(), 30);
    EXPECT_EQ(Texts(Var(ctrl, iv::ui_display_string)).back(), " Hold the bridge");
}

// ---- The match state ----

TEST_F(Actions, ADefeatMarksTheSideAndHandsItsUnitsToSideZero) {
    Debug(true);
    CInstance* ctrl = Controller();
    Call(fn::ds_list_clear, {Var(ctrl, iv::player_state)});
    for (int side = 0; side <= 8; ++side)
        Call(fn::ds_list_add, {Var(ctrl, iv::player_state), 0});
    CInstance* bot = Make(obj::ai);
    Var(bot, iv::slot) = 3;
    CInstance* unit = TaggedUnit(5, 100, 100, 3);
    Global(gv::tickrate2) = 120;
    Run(wql_Script_exec_endgame, {3, 0, 0});
    EXPECT_EQ(Numbers(Var(ctrl, iv::player_state)), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(IdsOf(obj::ai).empty());
    for (int j = 0; j <= 8; ++j)
        EXPECT_EQ(Var(ctrl, iv::ally).At(j, 3).Real(), 1) << j;
    EXPECT_EQ(Real(unit, iv::side), 0);
    const std::vector<std::string> lines = ConsoleLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Player: 3 has been defeated @ tick: 120"), lines.end());

    // A side outside 0 to 8 and an end type other than 0 and 1 do nothing.
    const size_t count = ConsoleLines().size();
    Run(wql_Script_exec_endgame, {12, 0, 0});
    Run(wql_Script_exec_endgame, {4, 2, 0});
    EXPECT_EQ(ConsoleLines().size(), count);
    EXPECT_EQ(Numbers(Var(ctrl, iv::player_state)), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 0}));
}

TEST_F(Actions, ObjectivesBuildZonesCreditsDiplomacyAndBotProperties) {
    CInstance* ctrl = Controller();
    // Objectives 4, 4, 7, 4: removing 4 leaves 7.
    for (double n : {4.0, 4.0, 7.0, 4.0})
        for (InstanceVar v : {iv::obj_x, iv::obj_y, iv::obj_num, iv::obj_type})
            Call(fn::ds_list_add, {Var(ctrl, v), v.row == iv::obj_num.row ? n : 0});
    Run(wql_Script_exec_remove_objective, {4});
    EXPECT_EQ(Numbers(Var(ctrl, iv::obj_num)), (std::vector<double>{7}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::obj_x)).size(), 1u);

    // Build zones on side 1's machine.
    const int32_t grid = Of(obj::grid_handle, iv::build_grid).Get().Int();
    Run(wql_Script_exec_add_bz, {1, 10, 10, 12, 11});
    Run(wql_Script_exec_add_bz, {1, 10, 10, 12, 11});
    Run(wql_Script_exec_remove_bz, {1, 10, 10, 12, 11});
    Run(wql_Script_exec_remove_bz, {1, 20, 20, 20, 20});
    Run(wql_Script_exec_add_bz, {4, 30, 30, 30, 30});     // another side's zone
    Run(wql_Script_exec_add_bz, {1, -5, 378, 1e9, 1e9});  // off the grid where it leaves it
    EXPECT_EQ(GridGet(grid, 12, 11).Real(), 1);
    EXPECT_EQ(GridGet(grid, 13, 11).Real(), 0);
    EXPECT_EQ(GridGet(grid, 20, 20).Real(), -1);
    EXPECT_EQ(GridGet(grid, 30, 30).Real(), 0);
    EXPECT_EQ(GridGet(grid, 0, 379).Real(), 1);
    EXPECT_EQ(GridGet(grid, 379, 378).Real(), 1);

    // Credits: the local money, and the host's funds where a temps exists.
    CInstance* host = Make(obj::temps);
    Var(host, iv::player_funds).Set(1, 1000);
    Var(host, iv::player_funds).Set(2, 0);
    Of(obj::ingame_sys, iv::my_money) = 300;
    Run(wql_Script_exec_remove_funds, {1, 500});
    EXPECT_EQ(Real(ctrl, iv::my_money), -200);
    EXPECT_EQ(Var(host, iv::player_funds).At(1).Real(), 500);
    Run(wql_Script_exec_add_funds, {2, 50});  // side 2 is not this machine's
    EXPECT_EQ(Real(ctrl, iv::my_money), -200);
    EXPECT_EQ(Var(host, iv::player_funds).At(2).Real(), 50);
    Run(wql_Script_exec_set_funds, {12, 7});
    EXPECT_EQ(Real(ctrl, iv::my_money), -200);

    // Stances and bot properties are clamped to 0 to 1; sides outside 0 to 8 change nothing.
    Run(wql_Script_exec_set_diplomacy, {2, 5, 7});
    EXPECT_EQ(Var(ctrl, iv::ally).At(2, 5).Real(), 1);
    Run(wql_Script_exec_set_diplomacy, {6, 5, -3});
    EXPECT_EQ(Var(ctrl, iv::ally).At(6, 5).Real(), 0);
    Run(wql_Script_exec_set_diplomacy, {12, 5, 1});
    Run(wql_Script_exec_set_bot_prop, {3, 1.5, 1.5});
    EXPECT_EQ(Var(ctrl, iv::bot_prop).At(3, 1).Real(), 1);
    Run(wql_Script_exec_set_bot_prop, {3, 7, 1});
    Run(wql_Script_exec_set_bot_prop, {9, 1, 1});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// ---- The revealed zone ----

TEST_F(Actions, ARevealUncoversOnlyWaitingCellsAndStaysOnTheGrid) {
    CInstance* ctrl = Controller();
    const int32_t fog = Var(ctrl, iv::fog_grid).Int(), reveal = Var(ctrl, iv::reveal_grid).Int();
    const int32_t sight = Var(ctrl, iv::s_grid_1).Int();
    Call(fn::ds_grid_clear, {fog, 0});
    Call(fn::ds_grid_clear, {reveal, 0});
    Call(fn::ds_grid_clear, {Var(ctrl, iv::resource_grid_0), -4});  // no resource fields, as a map leaves it
    for (auto [c, r] : {std::pair{9, 9}, {11, 11}, {12, 12}})
        GridSet(reveal, c, r, 1);
    WaypointOnCell(3, 10, 10);
    Run(wql_Script_exec_reveal_zone, {1, 3, 0});
    EXPECT_EQ(GridGet(sight, 10, 10).Real(), 1);
    EXPECT_EQ(GridGet(sight, 11, 10).Real(), 0);
    for (auto [c, r] : {std::pair{9, 9}, {10, 10}, {11, 11}}) {
        EXPECT_EQ(GridGet(fog, c, r).Real(), 1) << c;
        EXPECT_EQ(GridGet(reveal, c, r).Real(), 0) << c;
    }
    EXPECT_EQ(GridGet(fog, 12, 12).Real(), 0) << "outside the 3 x 3";
    EXPECT_EQ(GridGet(fog, 9, 10).Real(), 0) << "not waiting";

    // Another side's row does nothing here; a huge radius at the corner stops at 380 cells.
    WaypointOnCell(4, 0, 0);
    Run(wql_Script_exec_reveal_zone, {2, 4, 1e6});
    EXPECT_EQ(GridGet(reveal, 0, 0).Real(), 0);
    GridSet(reveal, 379, 5, 1);
    Run(wql_Script_exec_reveal_zone, {1, 4, 1e6});
    EXPECT_EQ(GridGet(sight, 379, 0).Real(), 1);
    EXPECT_EQ(GridGet(sight, 379, 379).Real(), 0);
    EXPECT_EQ(GridGet(fog, 379, 5).Real(), 1);
    EXPECT_EQ(GridGet(fog, 0, 0).Real(), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_FALSE(trace.Has("out of bounds"));
}

}  // namespace
}  // namespace match_test

// The editor-mode switch: on tears the match down to the editable map, off starts a fresh match.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/front/escmenu/EscMenuFixture.h"

using namespace wq;

namespace escmenu_test {
namespace {

class EditorSwitch : public EscMenuTest {
protected:
    void SetUp() override {
        EscMenuTest::SetUp();
        menu = Open();  // the match paused: the units stand deactivated, with still copies
        ASSERT_NE(menu, nullptr);
    }
    void Switch() { Perform(menu, EVENT_OTHER, 17); }
    static CInstance* Tick() { return Instance_FindById(IdsOf(obj::tick).front()); }
    CInstance* menu = nullptr;
};

TEST_F(EditorSwitch, OnClearsTheMatchWithoutEffectsAndOffStartsAFreshOne) {
    Var(ctrl, iv::paused) = 0;
    Perform(ctrl, EVENT_OTHER, 25);
    for (int side : {1, 2})
        Place({.x = 400.0 + 64 * side, .y = 400, .side = side});
    const int32_t projectile = Make(obj::obj_proj, 450, 420)->id;
    Var(ctrl, iv::paused) = 1;
    Perform(ctrl, EVENT_OTHER, 25);  // frozen again: still copies stand in for the units
    ASSERT_EQ(IdsOf(obj::test_f).size(), 2u);
    Call(fn::ds_list_add, {Var(ctrl, iv::part_col), 255});
    RecordCalls({"instance_create"});

    Switch();
    EXPECT_EQ(Real(ctrl, iv::editing), 1);
    EXPECT_EQ(Real(ctrl, iv::paused), 0);
    EXPECT_TRUE(IdsOf(obj::test_u).empty());
    EXPECT_TRUE(IdsOf(obj::test_f).empty());
    EXPECT_TRUE(Instance_FindById(projectile) == nullptr || Instance_FindById(projectile)->marked);
    EXPECT_TRUE(Numbers(Var(ctrl, iv::part_col)).empty());
    EXPECT_EQ(Numbers(Var(ctrl, iv::status_list)), (std::vector<double>{0, 3, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::player_state)), std::vector<double>{1});
    EXPECT_TRUE(Numbers(Var(ctrl, iv::player_name_list)).empty());
    EXPECT_EQ(IdsOf(obj::editor_ui).size(), 1u);
    EXPECT_EQ(Page(iv::menu_1)[5], "6. Editor Mode: True");
    // The removed units made no death effects (nothing was created but the editor).
    for (const std::string& c : CallsOf("instance_create"))
        EXPECT_EQ(c, "0 0 " + std::to_string(obj::editor_ui));

    Global(gv::tickrate2) = 500;
    Var(Tick(), iv::tick_k) = 560;
    Switch();
    EXPECT_EQ(Real(ctrl, iv::editing), 0);
    EXPECT_EQ(Page(iv::menu_1)[5], "6. Editor Mode: False");
    EXPECT_EQ(Global(gv::tickrate2).Real(), 0);
    const std::vector<double> tick = {Real(Tick(), iv::tick_i), Real(Tick(), iv::tick_j),
                                      Real(Tick(), iv::tick_h), Real(Tick(), iv::tick_k),
                                      Real(Tick(), iv::cantick)};
    EXPECT_EQ(tick, (std::vector<double>{30, 30, 0, 60, 1}));
    EXPECT_TRUE(IdsOf(obj::editor_ui).empty());
    EXPECT_EQ(Slot(console, bv::view_visible, 1).Real(), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EditorSwitch, PlacedUnitsTakeTheFirstIds) {
    Var(ctrl, iv::editing) = 1;
    Switch();
    EXPECT_EQ(Global(gv::un_id_1).Real(), 1);
    for (int i = 0; i < 12; ++i)
        Make(obj::unit_ed_placehold);
    Var(ctrl, iv::editing) = 1;
    Switch();
    EXPECT_EQ(Global(gv::un_id_1).Real(), 13);
}

TEST_F(EditorSwitch, TheFlagTurnsOverAtAHalf) {
    for (double editing : {0.3, 0.7}) {
        Var(ctrl, iv::editing) = editing;
        Switch();
        EXPECT_EQ(Real(ctrl, iv::editing), editing < 0.5 ? 1 : 0);
    }
}

TEST_F(EditorSwitch, AnAllianceMadeInTheEditorComesBackAtTheNextSwitchOn) {
    Switch();  // on
    Var(ctrl, iv::ally).Set(1, 2, 1);
    Switch();  // off: stored
    EXPECT_EQ(Var(ctrl, iv::temp_ally).At(1, 2).Real(), 1);
    Var(ctrl, iv::ally).Set(1, 2, 0);  // diplomacy during play
    Switch();                          // on: back
    EXPECT_EQ(Var(ctrl, iv::ally).At(1, 2).Real(), 1);
}

TEST_F(EditorSwitch, TriggersStopInTheEditorAndStartAfreshInPlay) {
    CInstance* on = Make(obj::trigger);
    CInstance* off = Make(obj::trigger);
    Var(off, iv::disabled) = 1;
    for (CInstance* t : {on, off}) {
        Call(fn::ds_list_add, {Var(t, iv::table_y_event), 3});
        Call(fn::ds_list_add, {Var(t, iv::table_y_event), 4});
        Var(t, iv::frame_count) = 9;
        Var(t, iv::to_fire) = 1;
    }
    Switch();
    EXPECT_EQ(Real(on, iv::dis_ingame), 1);
    Switch();
    EXPECT_EQ(Real(on, iv::dis_ingame), 0);
    EXPECT_EQ(Real(off, iv::dis_ingame), 1);
    for (CInstance* t : {on, off}) {
        EXPECT_EQ(Numbers(Var(t, iv::conditions)), (std::vector<double>{0, 0}));
        EXPECT_EQ(Real(t, iv::frame_count), 0);
        EXPECT_EQ(Real(t, iv::to_fire), 0);
    }
}

TEST_F(EditorSwitch, TheMainPageItemSwitchesWithAClick) {
    RecordCalls({"audio_play_sound"});
    Choose(iv::menu_1, 5);
    EXPECT_EQ(Real(ctrl, iv::editing), 1);
    EXPECT_EQ(CallsOf("audio_play_sound").size(), 1u);
    EXPECT_TRUE(Showing(iv::menu_1));
    // Closed in editor mode: the match stays as the switch left it.
    Perform(menu, EVENT_KEYPRESS, 27);
    EXPECT_EQ(Real(ctrl, iv::paused), 0);
    EXPECT_EQ(Slot(console, bv::view_visible, 1).Real(), 0);
}

}  // namespace
}  // namespace escmenu_test

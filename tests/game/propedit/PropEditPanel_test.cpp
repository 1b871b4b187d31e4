// The property panel's lifecycle (creation, closing by itself, wheel scrolling, slider drags,
// Accept and Cancel), its opening selection, the pickers' opening and the removal of rows.
#include <gtest/gtest.h>

#include <map>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/propedit/PropEditFixture.h"
#include "propedit/PropEdit_Catalogue.h"

using namespace wq;

namespace propedit_test {
namespace {

using Strings = std::vector<std::string>;
using Reals = std::vector<double>;

TEST_F(PropEditTest, ATriggerPanelLocksTheEditorAndSelectsTheFirstRowOfEachListThatHasOne) {
    for (InstanceVar v : {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
        Var(editor, v) = 40;
    CInstance* t = PlaceObject(obj::trigger);
    AddActions(t, {24, 3, 9});
    CInstance* p = Open(t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Ed(iv::lock), 1);
    for (InstanceVar v : {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
        EXPECT_EQ(Ed(v), 0);
    EXPECT_EQ(Real(p, iv::win_type), 2);
    EXPECT_EQ(Real(p, iv::xspace), 544);
    EXPECT_EQ(Real(p, iv::child), Var(t, bv::id).Real());
    // No conditions: nothing selected, no labels.
    EXPECT_EQ(Real(p, iv::y_event_select), -1);
    EXPECT_EQ(Real(p, iv::event_display), 0);
    EXPECT_TRUE(Labels(p, iv::event_list).empty());
    EXPECT_EQ(Real(p, iv::y_action_select), 0);
    EXPECT_EQ(Real(p, iv::y_action_sub_select), 0);
    EXPECT_EQ(Real(p, iv::action_display), 24);
    EXPECT_EQ(Labels(p, iv::action_list), (Strings{"Side", "Amount"}));
}

TEST_F(PropEditTest, TheCatalogueAgreesWithTheTriggerTablesAndLoadsNoLabelsForAnUnknownType) {
    EXPECT_EQ(propedit::ConditionRow(12).LabelCount(), 4);
    EXPECT_EQ(propedit::ActionRow(1).LabelCount(), 8);
    EXPECT_STREQ(propedit::ActionRow(26).name, "Set Diplomacy!");
    EXPECT_STREQ(propedit::ActionRow(26).picker, "Set Diplomacy");
    for (double bad : {0.0, -1.0, 14.0, 2.5})
        EXPECT_EQ(propedit::ConditionType(bad), nullptr) << bad;
    EXPECT_EQ(propedit::ConditionType(Value()), nullptr);
    EXPECT_EQ(propedit::ActionType(Value("3")), nullptr);
    EXPECT_EQ(propedit::ActionType(28.00000000001), &propedit::ActionRow(28));

    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, {{40}});
    CInstance* p = Open(t);
    EXPECT_EQ(Real(p, iv::event_display), 40);
    EXPECT_TRUE(Labels(p, iv::event_list).empty());
}

TEST_F(PropEditTest, TheWheelScrollsATriggerListWithinItsRowsAndOnlyInsideItsBox) {
    struct Case {
        int rows;
        int downs, expectedDown;
    };
    for (const Case c : {Case{18, 3, 0}, Case{25, 10, 7}}) {
        CInstance* t = PlaceObject(obj::trigger);
        AddConditions(t, std::vector<Condition>(c.rows, Condition{1}));
        AddActions(t, std::vector<double>(c.rows, 2));
        CInstance* p = Open(t);
        for (int k = 0; k < c.downs; ++k) {
            PointerAt(500, 500);
            Input({.wheelDown = true});
            StepPanel(p);
            PointerAt(1000, 500);
            StepPanel(p);
        }
        EXPECT_EQ(Real(p, iv::event_start_i), c.expectedDown) << c.rows;
        EXPECT_EQ(Real(p, iv::action_start_i), c.expectedDown) << c.rows;
        for (int k = 0; k < 10; ++k) {
            PointerAt(500, 500);
            Input({.wheelUp = true});
            StepPanel(p);
        }
        EXPECT_EQ(Real(p, iv::event_start_i), 0);
        EXPECT_EQ(Real(p, iv::action_start_i), c.expectedDown);
        Input({});
        DestroyAll(obj::unit_ed_prop);
        DestroyAll(obj::trigger);
    }
    // On the box's border, or over the boxes of a soundscape's panel: nothing.
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, std::vector<Condition>(25, Condition{1}));
    CInstance* p = Open(t);
    PointerAt(380, 500);
    Input({.wheelDown = true});
    StepPanel(p);
    EXPECT_EQ(Real(p, iv::event_start_i), 0);
    Var(p, iv::win_type) = 5;
    PointerAt(500, 500);
    StepPanel(p);
    EXPECT_EQ(Real(p, iv::event_start_i), 0);
    Input({});
}

TEST_F(PropEditTest, ALightIsWrittenOnlyOnAcceptWithItsValuesKeptWithinRange) {
    CInstance* l = PlaceObject(obj::light);
    Var(l, iv::u_id) = 7;
    Var(l, iv::red) = 10;
    Var(l, iv::green) = 20;
    Var(l, iv::blue) = 30;
    Var(l, iv::l_dropoff) = 40;
    Var(l, iv::l_multi) = 300;
    CInstance* p = Open(l);
    StepPanel(p);
    EXPECT_EQ(Real(p, iv::multi), 255);
    // The red slider held: 567 less the pointer's height in the view.
    Var(p, iv::rgb_press) = 1;
    Var(p, iv::rgb_press_type) = 0;
    PointerAt(428, 500);
    StepPanel(p);
    EXPECT_EQ(Real(p, iv::rgb_red), 67);
    PointerAt(428, 700);
    StepPanel(p);
    EXPECT_EQ(Real(p, iv::rgb_red), 0);
    Var(p, iv::dropoff) = 0;
    // Cancel: the light keeps its values; the editor unlocks one step later.
    ReleaseAt(p, 1456, 792);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Real(l, iv::red), 10);
    EXPECT_EQ(Real(l, iv::l_multi), 300);
    EXPECT_EQ(Slot(editor, bv::alarm, 0).Real(), 1);

    p = Open(l);
    StepPanel(p);
    Var(p, iv::dropoff) = 0;
    Var(p, iv::rgb_red) = 99;
    CInstance* other = PlaceObject(obj::light);
    Var(other, iv::u_id) = 8;
    ReleaseAt(p, 1584, 792);
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Real(l, iv::red), 99);
    EXPECT_EQ(Real(l, iv::green), 20);
    EXPECT_EQ(Real(l, iv::l_multi), 255);
    EXPECT_EQ(Real(l, iv::l_dropoff), 1);
    EXPECT_NE(Real(other, iv::red), 99);
}

TEST_F(PropEditTest, APanelWhoseObjectIsGoneClosesTheNextStepAndTheEditorUnlocksTheStepAfter) {
    CInstance* w = PlaceObject(obj::waypoint);
    CInstance* p = Open(w);
    ASSERT_NE(p, nullptr);
    const double events = Call(fn::ds_list_size, {Var(p, iv::event_list)}).Real();
    EXPECT_EQ(events, 0);
    const Value lists[] = {Var(p, iv::event_list), Var(p, iv::action_list)};
    for (const Value& l : lists)
        EXPECT_TRUE(Call(fn::ds_exists, {l, 2}).Truth());
    Instance_Destroy(w);
    Step();
    EXPECT_FALSE(PanelOpen());
    EXPECT_EQ(Ed(iv::lock), 1);
    Step();
    EXPECT_EQ(Ed(iv::lock), 0);
    // The label lists went with it.
    for (const Value& l : lists)
        EXPECT_FALSE(Call(fn::ds_exists, {l, 2}).Truth());
}

TEST_F(PropEditTest, TheRulesEditorShownClosesThePanel) {
    CInstance* p = Open(PlaceObject(obj::soundscape));
    StepPanel(p);
    EXPECT_TRUE(PanelOpen());
    if (IdsOf(obj::obj_ruled).empty()) Make(obj::obj_ruled);
    Of(obj::obj_ruled, bv::visible) = 1;
    StepPanel(p);
    EXPECT_FALSE(PanelOpen());
}

TEST_F(PropEditTest, ThePickersStandInColumnsOf21OverTheirListAndOneReleaseOpensOneSet) {
    // The buttons' top-left corners in the room, by their texts.
    auto Pickers = [](int32_t object) {
        std::map<std::string, std::pair<double, double>> out;
        for (const int32_t id : IdsOf(object)) {
            CInstance* i = Instance_FindById(id);
            const Value text = Slot(i, iv::string_get);
            out[text.Text()] = {Slot(i, bv::x).Real(), Slot(i, bv::y).Real()};
        }
        return out;
    };
    PlaceView(100, 50);
    CInstance* t = PlaceObject(obj::trigger);
    CInstance* p = Open(t);
    ReleaseAt(p, 1000, 341);  // "Add Action"
    auto actions = Pickers(obj::action_ed_s);
    ASSERT_EQ(actions.size(), 28u);
    EXPECT_EQ(actions["Set Credits!"], std::make_pair(1230.0, 470.0));
    EXPECT_EQ(actions["Flash Unit!"], std::make_pair(1230.0, 598.0));
    EXPECT_EQ(actions["Spawn object!"], std::make_pair(1026.0, 406.0));
    EXPECT_EQ(actions["Add Credits!"], std::make_pair(1230.0, 406.0));
    EXPECT_EQ(Real(p, iv::lock), 1);
    // A press anywhere closes them one step later; the second release opens nothing.
    PressAt(p, 300, 600);
    ReleaseAt(p, 1000, 341);
    ReleaseAt(p, 444, 341);
    EXPECT_EQ(IdsOf(obj::action_ed_s).size(), 28u);
    EXPECT_TRUE(IdsOf(obj::event_ed_s).empty());
    Step();
    EXPECT_TRUE(IdsOf(obj::action_ed_s).empty());
    EXPECT_EQ(Real(p, iv::lock), 0);
    EXPECT_TRUE(Types(t, iv::table_y_action).empty());

    PlaceView(100, 50);      // the step moved view 0
    ReleaseAt(p, 444, 341);  // "Add Event"
    auto conditions = Pickers(obj::event_ed_s);
    ASSERT_EQ(conditions.size(), 13u);
    EXPECT_EQ(conditions["time expired..."], std::make_pair(482.0, 406.0));
    EXPECT_EQ(conditions["unit type exists..."], std::make_pair(482.0, 790.0));
    ReleaseAt(p, 444, 341);  // "Add Event" again: still the one set
    EXPECT_EQ(IdsOf(obj::event_ed_s).size(), 13u);
}

TEST_F(PropEditTest, RemovingARowMovesTheLaterRowsWithTheirFlagsAndParameters) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, {{1, 0}, {5, 1}, {8, 0}});
    Var(t, iv::table_x_event).Set(1, 0, 11);
    Var(t, iv::table_x_event).Set(1, 1, 21);
    Var(t, iv::table_x_event).Set(3, 1, 23);
    Var(t, iv::table_x_event).Set(1, 2, 31);
    AddActions(t, {2, 3, 9});
    Var(t, iv::table_x_action).Set(1, 2, 92);
    CInstance* p = Open(t);

    // The first condition: the selection stays at 0, now on the former second row.
    ReleaseAt(p, 572, 341);
    EXPECT_EQ(Types(t, iv::table_y_event), (Reals{5, 8}));
    EXPECT_EQ(Real(p, iv::y_event_select), 0);
    EXPECT_EQ(Real(p, iv::event_display), 5);
    EXPECT_EQ(Labels(p, iv::event_list), (Strings{"Object Tag", "Waypoint", "Proximity"}));
    EXPECT_EQ(Param(t, iv::table_x_event, 0, 0).Real(), 1);
    EXPECT_EQ(Param(t, iv::table_x_event, 1, 0).Real(), 21);
    EXPECT_EQ(Param(t, iv::table_x_event, 3, 0).Real(), 23);
    EXPECT_EQ(Param(t, iv::table_x_event, 1, 1).Real(), 31);
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(Param(t, iv::table_x_event, k, 2).Real(), 0) << k;

    // The last of three actions: row 1 is selected with its type and labels.
    Var(p, iv::y_action_select) = 2;
    ReleaseAt(p, 1116, 341);
    EXPECT_EQ(Types(t, iv::table_y_action), (Reals{2, 3}));
    EXPECT_EQ(Real(p, iv::y_action_select), 1);
    EXPECT_EQ(Real(p, iv::action_display), 3);
    EXPECT_EQ(Labels(p, iv::action_list), (Strings{"Object Tag", "Percentage"}));
    EXPECT_EQ(Param(t, iv::table_x_action, 1, 2).Real(), 0);

    // A selection on no row removes nothing.
    for (double sel : {-2.0, 2.0}) {
        Var(p, iv::y_event_select) = sel;
        ReleaseAt(p, 572, 341);
        EXPECT_EQ(Types(t, iv::table_y_event), (Reals{5, 8})) << sel;
    }
    // The only row left: the list is empty, nothing is selected.
    Var(p, iv::y_event_select) = 1;
    ReleaseAt(p, 572, 341);
    Var(p, iv::y_event_select) = 0;
    ReleaseAt(p, 572, 341);
    EXPECT_TRUE(Types(t, iv::table_y_event).empty());
    EXPECT_EQ(Real(p, iv::y_event_select), -1);
    EXPECT_EQ(Real(p, iv::event_display), -1);
    EXPECT_TRUE(Labels(p, iv::event_list).empty());
}

}  // namespace
}  // namespace propedit_test

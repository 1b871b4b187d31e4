// The property panel's keys, left press and release, and the condition and action pickers.
#include <gtest/gtest.h>

#include "game/propedit/PropEditFixture.h"

using namespace wq;

namespace propedit_test {
namespace {

using Strings = std::vector<std::string>;
using Reals = std::vector<double>;

constexpr int kEnter = 13, kUp = 38, kDown = 40, kBackspace = 8, kLetterA = 65;

TEST_F(PropEditTest, DigitsAreTypedIntoTheUnitsScriptAndTheSoundscapesVolumeAndRadiusInPlace) {
    CInstance* u = PlaceObject(obj::unit_ed_placehold);
    CInstance* p = Open(u);
    ASSERT_NE(p, nullptr);
    Var(u, iv::my_script) = 0;
    PressAt(p, 500, 316);  // the Script box
    EXPECT_EQ(Real(p, iv::enter_script), 1);
    Key(p, '4', "4");
    EXPECT_EQ(Real(u, iv::my_script), 4);
    EXPECT_EQ(KeyboardString(), "");
    Key(p, '2', "2");
    EXPECT_EQ(Real(u, iv::my_script), 42);
    Key(p, kBackspace);
    EXPECT_EQ(Real(u, iv::my_script), 4);
    Key(p, kBackspace);
    EXPECT_EQ(Real(u, iv::my_script), 0);
    // A letter waits in keyboard_string and goes in with the next digit: "12a5" reads as 12.
    Var(u, iv::my_script) = 12;
    Key(p, kLetterA, "a");
    EXPECT_EQ(KeyboardString(), "a");
    Key(p, '5', "5");
    EXPECT_EQ(Real(u, iv::my_script), 12);
    // A press outside the box ends the typing; the box's edge neither starts nor ends it.
    PressAt(p, 428, 316);
    EXPECT_EQ(Real(p, iv::enter_script), 1);
    PressAt(p, 700, 316);
    EXPECT_EQ(Real(p, iv::enter_script), 0);
    Key(p, '7', "7");
    EXPECT_EQ(Real(u, iv::my_script), 12);

    DestroyAll(obj::unit_ed_prop);
    CInstance* sc = PlaceObject(obj::soundscape);
    p = Open(sc);
    Var(sc, iv::my_volume) = 35;
    PressAt(p, 576, 352);  // Volume
    Key(p, '7', "7");
    EXPECT_EQ(Real(sc, iv::my_volume), 100);
    Key(p, '5', "5");
    EXPECT_EQ(Real(sc, iv::my_volume), 100);
    Key(p, kBackspace);
    EXPECT_EQ(Real(sc, iv::my_volume), 10);
    PressAt(p, 576, 384);  // Radius: the volume is no longer typed
    EXPECT_EQ(Var(p, iv::scape_edit).At(1).Real(), 0);
    EXPECT_EQ(Var(p, iv::scape_edit).At(2).Real(), 1);
    Var(sc, iv::my_radius) = 999999;
    Key(p, '5', "5");
    EXPECT_EQ(Real(sc, iv::my_radius), 999999);
    EXPECT_EQ(Real(sc, iv::my_volume), 10);
    // With the console shown no digit goes in.
    ShowConsole(true);
    Key(p, kBackspace);
    EXPECT_EQ(Real(sc, iv::my_radius), 999999);
}

TEST_F(PropEditTest, EnterStoresTheTypedNumberIntoTheSelectedParameterOfARow) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, {{5}, {2}});
    AddActions(t, {1});
    CInstance* p = Open(t);
    Var(p, iv::y_event_sub_select) = 2;
    PressAt(p, 780, 748);  // the condition value box
    EXPECT_EQ(Real(p, iv::event_sub_input), 1);
    // The console shown: nothing stored, the typing goes on.
    ShowConsole(true);
    Key(p, kEnter, "12.5");
    EXPECT_EQ(Param(t, iv::table_x_event, 3, 0).Real(), 0);
    EXPECT_EQ(Real(p, iv::event_sub_input), 1);
    ShowConsole(false);
    Key(p, kEnter);
    EXPECT_EQ(Param(t, iv::table_x_event, 3, 0).Real(), 12.5);
    EXPECT_TRUE(Param(t, iv::table_x_event, 3, 0).Is(ValueKind::Real));
    EXPECT_EQ(Real(p, iv::event_sub_input), 0);
    EXPECT_EQ(KeyboardString(), "");
    // Nothing typed stores 0.
    Var(t, iv::table_x_action).Set(4, 0, 9);
    Var(p, iv::y_action_sub_select) = 4;
    PressAt(p, 1324, 748);
    Key(p, kEnter);
    EXPECT_EQ(Param(t, iv::table_x_action, 4, 0).Real(), 0);
    EXPECT_EQ(Real(p, iv::action_sub_input), 0);
    // Up from the first row leaves the rows: Enter stores nothing there, nor one past the end.
    PressAt(p, 780, 748);
    Key(p, kUp);
    EXPECT_EQ(Real(p, iv::y_event_select), -1);
    Key(p, kEnter, "7");
    EXPECT_EQ(Real(p, iv::event_sub_input), 1);
    for (int k = 0; k < 3; ++k)
        Key(p, kDown);
    EXPECT_EQ(Real(p, iv::y_event_select), 2);
    Key(p, kEnter);
    EXPECT_EQ(Param(t, iv::table_x_event, 3, 2).Real(), 0);
    EXPECT_EQ(Param(t, iv::table_x_event, 3, 1).Real(), 0);
    Key(p, kUp);
    Key(p, kEnter);
    EXPECT_EQ(Param(t, iv::table_x_event, 3, 1).Real(), 7);
}

TEST_F(PropEditTest, AReleaseRunsTheButtonItIsStrictlyInside) {
    struct Case {
        int32_t object;
        double dx, dy;
        bool closes;
        size_t eventPickers;
    };
    const Case cases[] = {
        {obj::trigger, 1520, 792, false, 0},  // the edge between Cancel and Accept
        {obj::trigger, 1584, 808, false, 0},  // Accept's lower edge
        {obj::trigger, 1584, 792, true, 0},   {obj::trigger, 1393, 777, true, 0},
        {obj::trigger, 444, 341, false, 13},  {obj::soundscape, 444, 341, false, 0},
        {obj::waypoint, 1000, 341, false, 0},
    };
    for (const Case& c : cases) {
        CInstance* p = Open(PlaceObject(c.object));
        ReleaseAt(p, c.dx, c.dy);
        EXPECT_EQ(PanelOpen(), !c.closes) << c.dx << " " << c.dy;
        EXPECT_EQ(IdsOf(obj::event_ed_s).size(), c.eventPickers) << c.dx << " " << c.dy;
        EXPECT_TRUE(IdsOf(obj::action_ed_s).empty());
        DestroyAll(obj::unit_ed_prop);
        DestroyAll(obj::event_ed_s);
        DestroyAll(c.object);
    }
    // A slider drag ends with a release, but not while the console is shown.
    CInstance* p = Open(PlaceObject(obj::light));
    Var(p, iv::rgb_press) = 1;
    ShowConsole(true);
    ReleaseAt(p, 100, 100);
    EXPECT_EQ(Real(p, iv::rgb_press), 1);
    ShowConsole(false);
    ReleaseAt(p, 100, 100);
    EXPECT_EQ(Real(p, iv::rgb_press), 0);
}

TEST_F(PropEditTest, PressesStepTheSoundscapeAndUnitFieldsAndGrabTheLightsSliderHandles) {
    CInstance* sc = PlaceObject(obj::soundscape);
    CInstance* p = Open(sc);
    for (int k = 0; k < 11; ++k) {
        PressAt(p, 512, 320);  // the box's edge
        PressAt(p, 576, 320);
    }
    EXPECT_EQ(Real(sc, iv::my_sound), 0);
    Var(sc, iv::my_sound) = 10;
    PressAt(p, 576, 320);
    EXPECT_EQ(Real(sc, iv::my_sound), 0);
    PressAt(p, 576, 416);
    PressAt(p, 576, 448);
    EXPECT_EQ(Real(sc, iv::my_global), 1);
    EXPECT_EQ(Real(sc, iv::my_disabled), 1);
    // The lock guards only the trigger lists; the console guards everything.
    Var(p, iv::lock) = 1;
    PressAt(p, 576, 416);
    EXPECT_EQ(Real(sc, iv::my_global), 0);
    ShowConsole(true);
    PressAt(p, 576, 416);
    EXPECT_EQ(Real(sc, iv::my_global), 0);
    ShowConsole(false);
    DestroyAll(obj::unit_ed_prop);

    CInstance* u = PlaceObject(obj::unit_ed_placehold);
    Var(u, iv::spawn_state) = 0;
    p = Open(u);
    for (int k = 0; k < 5; ++k)
        PressAt(p, 536, 348);
    EXPECT_EQ(Real(u, iv::spawn_state), 0);
    for (double from : {5.0, 3.0}) {
        Var(u, iv::spawn_state) = from;
        PressAt(p, 536, 348);
        EXPECT_EQ(Real(u, iv::spawn_state), from == 5 ? 0 : 4);
    }
    DestroyAll(obj::unit_ed_prop);

    CInstance* l = PlaceObject(obj::light);
    Var(l, iv::red) = 0;
    p = Open(l);
    PressAt(p, 428, 467);
    EXPECT_EQ(Real(p, iv::rgb_press), 0);
    Var(p, iv::rgb_red) = 100;
    PressAt(p, 428, 467);
    EXPECT_EQ(Real(p, iv::rgb_press), 1);
    EXPECT_EQ(Real(p, iv::rgb_press_type), 0);
    Var(p, iv::rgb_press) = 0;
    Var(p, iv::multi) = 255;
    PressAt(p, 940, 312);
    EXPECT_EQ(Real(p, iv::rgb_press_type), 4);
    DestroyAll(obj::unit_ed_prop);

    // A waypoint's panel takes no press: nothing of the unit form starts.
    CInstance* w = PlaceObject(obj::waypoint);
    p = Open(w);
    PressAt(p, 500, 316);
    EXPECT_EQ(Real(p, iv::enter_script), 0);
}

TEST_F(PropEditTest, PressesOnTheTriggerListsSelectRowsAndParametersAndToggleFlags) {
    CInstance* t = PlaceObject(obj::trigger);
    std::vector<Condition> rows(8, Condition{1});
    rows[5] = {3};
    AddConditions(t, rows);
    CInstance* p = Open(t);
    // Visible row 2 from offset 3 is list position 5.
    Var(p, iv::event_start_i) = 3;
    PressAt(p, 500, 360 + 24 * 2 + 12);
    EXPECT_EQ(Real(p, iv::y_event_select), 5);
    EXPECT_EQ(Real(p, iv::y_event_sub_select), 0);
    EXPECT_EQ(Real(p, iv::event_display), 3);
    EXPECT_EQ(Labels(p, iv::event_list), (Strings{"Object Tag", "Side"}));
    PressAt(p, 780, 340);
    EXPECT_EQ(Real(p, iv::y_event_sub_select), 1);
    PressAt(p, 780, 388);  // parameter row 3 of two labels
    EXPECT_EQ(Real(p, iv::y_event_sub_select), 1);
    // The NOT box: 1 becomes 0, unset becomes 1.
    Var(t, iv::table_x_event).Set(0, 5, 1);
    PressAt(p, 668, 784);
    EXPECT_EQ(Param(t, iv::table_x_event, 0, 5).Real(), 0);
    Var(t, iv::table_x_event).Set(0, 5, Value());
    PressAt(p, 668, 784);
    EXPECT_EQ(Param(t, iv::table_x_event, 0, 5).Real(), 1);
    // A selection past the last row or above the first has no row to flip: the column after the
    // rows, which the next new row takes, stays clear.
    for (double sel : {8.0, -2.0}) {
        Var(p, iv::y_event_select) = sel;
        PressAt(p, 668, 784);
        EXPECT_EQ(Param(t, iv::table_x_event, 0, 8).Real(), 0) << sel;
    }
    // The options toggle whatever is selected, and not while the pickers are open.
    Var(p, iv::y_event_select) = -1;
    const double fireOnce = Real(t, iv::fireonce);
    PressAt(p, 1212, 784);
    EXPECT_EQ(Real(t, iv::fireonce), fireOnce > 0.5 ? 0 : 1);
    PressAt(p, 756, 784);
    EXPECT_EQ(Real(t, iv::disabled), 1);
    Var(p, iv::lock) = 1;
    PressAt(p, 756, 784);
    EXPECT_EQ(Real(t, iv::disabled), 1);
}

TEST_F(PropEditTest, APressOutsideAValueBoxStoresTheTypedTextWhereItWasTyped) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, {{5}, {8}});
    AddActions(t, {1, 2});
    CInstance* p = Open(t);
    // Nothing typed, then a press elsewhere: the text "0".
    Var(p, iv::y_action_sub_select) = 3;
    PressAt(p, 1324, 748);
    PressAt(p, 1000, 600);
    EXPECT_EQ(Real(p, iv::action_sub_input), 0);
    const Value stored = Param(t, iv::table_x_action, 3, 0);
    ASSERT_TRUE(stored.Is(ValueKind::String));
    EXPECT_STREQ(stored.Text(), "0");
    // A condition parameter typed, then a press on the other condition row: the text goes into
    // the parameter it was typed for, and the new row is selected.
    Var(p, iv::y_event_sub_select) = 2;
    PressAt(p, 780, 748);
    KeyboardString("42");
    PressAt(p, 500, 396);
    EXPECT_EQ(Real(p, iv::y_event_select), 1);
    EXPECT_STREQ(Param(t, iv::table_x_event, 3, 0).Text(), "42");
    EXPECT_EQ(Param(t, iv::table_x_event, 1, 1).Real(), 0);
    EXPECT_EQ(Real(p, iv::event_sub_input), 0);
    // An action typed, then a press on the condition value box: the action keeps its text.
    Var(p, iv::y_action_sub_select) = 0;
    PressAt(p, 1324, 748);
    KeyboardString("9");
    PressAt(p, 780, 748);
    EXPECT_STREQ(Param(t, iv::table_x_action, 0, 0).Text(), "9");
    EXPECT_EQ(Real(p, iv::event_sub_input), 1);
    EXPECT_EQ(Real(p, iv::action_sub_input), 0);
    // Without an action row, a condition's typing is not stored by a press.
    CInstance* lone = PlaceObject(obj::trigger);
    AddConditions(lone, {{1}});
    DestroyAll(obj::unit_ed_prop);
    p = Open(lone);
    PressAt(p, 780, 748);
    KeyboardString("5");
    PressAt(p, 1000, 600);
    EXPECT_EQ(Real(p, iv::event_sub_input), 1);
    EXPECT_EQ(Param(lone, iv::table_x_event, 1, 0).Real(), 0);
}

TEST_F(PropEditTest, APickerAddsARowOfItsTypeSelectsItAndEveryPressClosesThePickers) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, {{1}, {2}, {3}});
    Var(t, iv::table_x_event).Set(7, 4, 5);  // a stale value in the column after the new row
    CInstance* p = Open(t);
    ReleaseAt(p, 444, 341);
    ASSERT_EQ(IdsOf(obj::event_ed_s).size(), 13u);
    PressAt(p, 382 + 102, 356 + 32 * 4 + 16);  // "If proximity..."
    EXPECT_EQ(Types(t, iv::table_y_event), (Reals{1, 2, 3, 5}));
    for (int k = 0; k < 10; ++k)
        EXPECT_EQ(Param(t, iv::table_x_event, k, 4).Real(), 0) << k;
    EXPECT_EQ(Real(p, iv::y_event_select), 3);
    EXPECT_EQ(Real(p, iv::y_event_sub_select), 0);
    EXPECT_EQ(Labels(p, iv::event_list), (Strings{"Object Tag", "Waypoint", "Proximity"}));
    // The panel's own press did nothing: it was locked.
    EXPECT_EQ(Real(p, iv::lock), 1);
    Step();
    EXPECT_TRUE(IdsOf(obj::event_ed_s).empty());
    EXPECT_EQ(Real(p, iv::lock), 0);

    // The first action, type 1; then a press on the line between two buttons adds nothing.
    ReleaseAt(p, 1000, 341);
    PressAt(p, 926 + 102, 356 + 16);
    EXPECT_EQ(Types(t, iv::table_y_action), (Reals{1}));
    EXPECT_EQ(Real(p, iv::y_action_select), 0);
    EXPECT_EQ(Labels(p, iv::action_list).size(), 8u);
    Step();
    ReleaseAt(p, 1000, 341);
    PressAt(p, 926 + 102, 356 + 32);
    EXPECT_EQ(Types(t, iv::table_y_action), (Reals{1}));
    Step();
    EXPECT_TRUE(IdsOf(obj::action_ed_s).empty());

    // With the console shown a press neither adds nor closes.
    ReleaseAt(p, 1000, 341);
    ShowConsole(true);
    PressAt(p, 926 + 102, 356 + 16);
    Step();
    EXPECT_EQ(IdsOf(obj::action_ed_s).size(), 28u);
    EXPECT_EQ(Types(t, iv::table_y_action), (Reals{1}));
    ShowConsole(false);
    Step();
}

TEST_F(PropEditTest, AListOf128RowsTakesNoMoreButThePickersStillClose) {
    CInstance* t = PlaceObject(obj::trigger);
    AddConditions(t, std::vector<Condition>(128, Condition{1}));
    CInstance* p = Open(t);
    ReleaseAt(p, 444, 341);
    PressAt(p, 382 + 102, 356 + 16);
    EXPECT_EQ(Types(t, iv::table_y_event).size(), 128u);
    EXPECT_EQ(Real(p, iv::y_event_select), 0);
    Step();
    EXPECT_TRUE(IdsOf(obj::event_ed_s).empty());
    EXPECT_EQ(Real(p, iv::lock), 0);
}

}  // namespace
}  // namespace propedit_test

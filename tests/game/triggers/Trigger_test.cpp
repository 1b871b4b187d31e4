// The trigger object, its step (latching, firing, lockstep) and the action runner.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Object/Object_Instance.h"
#include "game/triggers/TriggerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class Triggers : public TriggerTest {
protected:
    static int Count(const std::string& part) {
        const std::vector<std::string> lines = ConsoleLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    static int Firings() { return Count("fulfilled all conditions - firing action list!"); }
    static void Destroy(CInstance* instance) {
        Scope s("trigger_test", instance, instance);
        s.Call(fn::instance_destroy);
    }
    static bool ListExists(const Value& list) { return Call(fn::ds_exists, {list, 2}).Truth(); }
};

TEST_F(Triggers, ANewTriggerTakesAFreeTagAndStaysSuspendedWithEmptyRows) {
    Global(gv::trigger_uid) = 0;
    CInstance* first = NewTrigger();
    EXPECT_EQ(Real(first, iv::u_id), 0);
    Var(first, iv::u_id) = 1;  // as the map reader sets a stored tag
    CInstance* second = NewTrigger();
    EXPECT_EQ(Real(second, iv::u_id), 2) << "1 is held";
    EXPECT_EQ(Global(gv::trigger_uid).Real(), 3);

    EXPECT_EQ(Real(second, iv::dis_ingame), 1);
    EXPECT_EQ(Real(second, iv::fireonce), 1);
    EXPECT_TRUE(Numbers(Var(second, iv::table_y_event)).empty());
    EXPECT_TRUE(Numbers(Var(second, iv::conditions)).empty());
    EXPECT_EQ(Var(second, iv::table_x_action).At(127, 127).Real(), 0);
    Debug(true);
    for (int t = 0; t < 3; ++t)
        NextTick(second);
    EXPECT_EQ(Firings(), 0) << "suspended";

    const Value firstLists[] = {Var(first, iv::conditions), Var(first, iv::table_y_event),
                                Var(first, iv::table_y_action)};
    const Value secondLists[] = {Var(second, iv::conditions), Var(second, iv::table_y_event),
                                 Var(second, iv::table_y_action)};
    Destroy(first);
    for (const Value& list : firstLists)
        EXPECT_FALSE(ListExists(list));
    for (const Value& list : secondLists)
        EXPECT_TRUE(ListExists(list));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Triggers, WithoutConditionsATriggerFiresAtItsFirstLiveTickOnceOrEveryTick) {
    Debug(true);
    CInstance* once = NewTrigger();
    CInstance* repeating = NewTrigger();
    Var(repeating, iv::fireonce) = 0;
    GoLive(once);
    GoLive(repeating);
    // A step without a new tick looks at nothing.
    Perform(once, EVENT_STEP, 0);
    Perform(repeating, EVENT_STEP, 0);
    EXPECT_EQ(Firings(), 0);
    NextTick(once);
    EXPECT_EQ(Firings(), 1);
    EXPECT_EQ(Real(once, iv::to_fire), 1);
    for (int t = 0; t < 3; ++t)
        NextTick(once);
    EXPECT_EQ(Firings(), 1) << "fire once";
    for (int t = 0; t < 3; ++t) {
        NextTick(repeating);
        Perform(repeating, EVENT_STEP, 0);  // the same tick again: nothing more
    }
    EXPECT_EQ(Firings(), 4);
    EXPECT_EQ(Real(repeating, iv::to_fire), 0);
    EXPECT_EQ(ConsoleColours().front(), 32768);
}

TEST_F(Triggers, RowsLatchWhenTheyHoldAndTheTriggerFiresAtTheLaterOne) {
    Debug(true);
    CInstance* unit = TaggedUnit(7, 100, 100);
    CInstance* t = NewTrigger();
    Var(t, iv::u_id) = 3;
    AddCondition(t, 1, {0, 4});  // 4 live ticks
    AddCondition(t, 8, {0, 7});  // unit 7 exists
    GoLive(t);
    NextTick(t);
    EXPECT_EQ(Numbers(Var(t, iv::conditions)), (std::vector<double>{0, 1}));
    EXPECT_EQ(ConsoleLines().front(), "Trigger[ 3 ] fulfilled condition [ 1 ] ( exec_exists ) @ tick [ 1 ]!");
    Destroy(unit);  // row 1 stays held
    for (int t2 = 0; t2 < 2; ++t2)
        NextTick(t);
    EXPECT_EQ(Firings(), 0);
    NextTick(t);
    EXPECT_EQ(Firings(), 1);
    EXPECT_EQ(ConsoleLines()[1], "Trigger[ 3 ] fulfilled condition [ 0 ] ( exec_time_elapse ) @ tick [ 4 ]!");
    EXPECT_EQ(Count("fulfilled condition [ 1 ]"), 1) << "a held row is not looked at again";
}

TEST_F(Triggers, AKind12RowOrAnOpenEditorKeepsATriggerFromFiring) {
    Debug(true);
    CInstance* looking = NewTrigger();
    AddCondition(looking, 1, {0, 0});
    AddCondition(looking, 12, {0, 1, 2, 3});
    GoLive(looking);
    CInstance* edited = NewTrigger();
    AddCondition(edited, 1, {0, 0});
    GoLive(edited);
    NextTick(looking);
    Make(obj::editor_ui);
    for (int t = 0; t < 3; ++t) {
        NextTick(looking);
        NextTick(edited);
    }
    EXPECT_EQ(Numbers(Var(looking, iv::conditions)), (std::vector<double>{1, 0}));
    EXPECT_EQ(Numbers(Var(edited, iv::conditions)), (std::vector<double>{0})) << "nothing evaluated";
    EXPECT_EQ(Firings(), 0);
}

TEST_F(Triggers, AMatchFrozenAtABarrierCountsAndFiresNothing) {
    Debug(true);
    CInstance* repeating = NewTrigger();
    Var(repeating, iv::fireonce) = 0;
    CInstance* waiting = NewTrigger();
    AddCondition(waiting, 1, {0, 1e9});
    GoLive(repeating);
    GoLive(waiting);
    CInstance* tick = Instance_FindById(IdsOf(obj::tick).front());
    Var(tick, iv::start) = 1;
    Var(tick, iv::tick_k) = 1e9;
    Step(3);
    EXPECT_EQ(Firings(), 3);
    EXPECT_EQ(Real(waiting, iv::frame_count), 3);
    // The barrier is now, and no confirmation comes.
    Var(tick, iv::tick_k) = Global(gv::tickrate2).Get();
    Var(tick, iv::tick_confirm_get) = 0;
    Step(100);
    EXPECT_EQ(Firings(), 3);
    EXPECT_EQ(Real(waiting, iv::frame_count), 3);
}

TEST_F(Triggers, InEditModeADraggedMarkerIsReportedUntilItStandsUnderTheCursor) {
    StartClient();
    Of(obj::ingame_sys, iv::editing) = 1;
    CInstance* editor = Make(obj::editor_ui);
    Var(editor, iv::view_setting).Set(5, 1);
    Var(editor, iv::mouse_xx_z) = 640;
    Var(editor, iv::mouse_yy_z) = 320;
    Of(obj::mouse_pos, iv::place_x) = 1000;
    Of(obj::mouse_pos, iv::place_y) = 1000;
    CInstance* t = NewTrigger();
    Var(t, iv::u_id) = 9;
    Var(t, iv::move) = 1;
    Var(t, iv::selected) = 1;
    Var(t, iv::p_open) = 5;
    Var(t, iv::depth_offset) = 10;
    Perform(t, EVENT_STEP, 0);
    EXPECT_EQ(Slot(t, bv::visible).Real(), 1);
    EXPECT_EQ(Real(t, iv::p_open), 4);
    EXPECT_EQ(Slot(t, bv::depth).Real(), 5 - 1892);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(U32s(packets[0]), (std::vector<uint32_t>{1, 108, 1, 9, 640, 320}));

    // Standing under the cursor, or with another trigger where it would go: nothing is sent.
    Of(obj::mouse_pos, iv::place_x) = 0;
    Of(obj::mouse_pos, iv::place_y) = 0;
    Perform(t, EVENT_STEP, 0);
    Of(obj::mouse_pos, iv::place_x) = 1000;
    Make(obj::trigger, 640, 320);
    Perform(t, EVENT_STEP, 0);
    EXPECT_EQ(packets.size(), 1u);

    Of(obj::ingame_sys, iv::editing) = 0;
    Perform(t, EVENT_STEP, 0);
    EXPECT_EQ(Slot(t, bv::visible).Real(), 0);
    EXPECT_EQ(Real(t, iv::current_angle), 4);
}

// ---- The action runner ----

TEST_F(Triggers, TheRunnerRunsEachRowsScriptAndWritesItsLineAfter) {
    Debug(true);
    CInstance* t = NewTrigger();
    Var(t, iv::u_id) = 5;
    const int32_t doomed = TaggedUnit(9, 100, 100)->id;
    AddAction(t, 2, {9});
    Perform(t, EVENT_OTHER, 13);
    EXPECT_FALSE(Alive(doomed));
    EXPECT_EQ(ConsoleLines(),
              (std::vector<std::string>{"Trigger[ 5 ] Successfully fired action ID [ 0 ] [ exec_destroy )"}));
    EXPECT_EQ(ConsoleColours(), (std::vector<double>{32768}));
}

TEST_F(Triggers, TheRunnerSkipsKindsWithoutAScriptAndTruncatesTheKind) {
    Debug(true);
    CInstance* unit = TaggedUnit(7, 100, 100);
    Var(unit, iv::hpmax) = 100;
    Var(unit, iv::hp) = 100;
    CInstance* t = NewTrigger();
    Var(t, iv::u_id) = 2.5;
    AddAction(t, 13, {7});
    AddAction(t, 3, {7, 40});
    AddAction(t, 5.9, {7, 4});  // 5.9 runs kind 5
    AddAction(t, Value("5"), {7, Value("6")});
    for (double kind : {0.0, 29.0, -1.0})
        AddAction(t, kind, {7, 8});
    Perform(t, EVENT_OTHER, 13);
    EXPECT_EQ(Real(unit, iv::hp), 40);
    EXPECT_EQ(Real(unit, iv::side), 6);
    EXPECT_EQ(ConsoleLines(),
              (std::vector<std::string>{
                  "Trigger[ 2.50 ] Successfully fired action ID [ 3 ] [ exec_changeownership )",
                  "Trigger[ 2.50 ] Successfully fired action ID [ 2 ] [ exec_changeownership )",
                  "Trigger[ 2.50 ] Successfully fired action ID [ 1 ] [ exec_sethp )",
              }));
}

TEST_F(Triggers, DebugOtherThanOneAndEditModeWriteOrRunNothing) {
    CInstance* unit = TaggedUnit(7, 100, 100);
    CInstance* t = NewTrigger();
    AddAction(t, 5, {7, 3});
    for (double debug : {0.0, 0.5, 2.0}) {
        Of(obj::obj_console, iv::print_debug) = debug;
        Perform(t, EVENT_OTHER, 13);
    }
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_EQ(Real(unit, iv::side), 3);
    Debug(true);
    Var(unit, iv::side) = 1;
    Of(obj::ingame_sys, iv::editing) = 1;
    Perform(t, EVENT_OTHER, 13);
    EXPECT_EQ(Real(unit, iv::side), 1);
    EXPECT_TRUE(ConsoleLines().empty());
}

TEST_F(Triggers, EveryStoredRowRunsAndAParameterNeverStoredReadsZero) {
    Debug(true);
    CInstance* unit = TaggedUnit(7, 100, 100);
    CInstance* t = NewTrigger();
    for (int i = 0; i < 299; ++i)
        AddAction(t, 5, {7, i});
    AddAction(t, 5, {7});  // row 299: its side was never stored
    Perform(t, EVENT_OTHER, 13);
    EXPECT_EQ(ConsoleLines().size(), 300u);
    EXPECT_EQ(ConsoleLines().front(),
              "Trigger[ 0 ] Successfully fired action ID [ 299 ] [ exec_changeownership )");
    EXPECT_EQ(Real(unit, iv::side), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test

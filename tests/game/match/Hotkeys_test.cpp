// The controller's housekeeping (user event 13) for the player's keys: the Tab key with the tab bar
// and the number-key control groups.
#include <gtest/gtest.h>

#include <cstring>

#include "Files/IO/IO_Input.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"
#include "game/match/ScriptStandIns.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kTab = 9, kBackspace = 8, kControl = 17;
constexpr int Digit(int d) {
    return 48 + d;
}

class Hotkeys : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        ScriptStandIns::Install();
        Global(gv::iam) = 1;
        StartMatch();
        ctrl = Controller();
        for (int32_t id : IdsOf(obj::load_bar_draw))
            Instance_Destroy(Instance_FindById(id));
        Slot(Console(), bv::visible) = 0;
        Var(ctrl, iv::my_state) = 0;
        Var(ctrl, iv::message_on) = 0;
        Var(ctrl, iv::editing) = 0;
        Var(ctrl, iv::paused) = 0;
        RecordCalls({"event_perform"});
    }
    void TearDown() override {
        std::memset(&IO_KeyTables, 0, sizeof IO_KeyTables);
        ControllerTest::TearDown();
    }
    // One run of the housekeeping with these keys gone down this step (and held), Ctrl held or not.
    void Keys(std::initializer_list<int> pressed, bool control = false) {
        for (int k : pressed)
            IO_KeyTables.pressed[k] = 1;
        IO_KeyTables.down[kControl] = control ? 1 : 0;
        Perform(ctrl, EVENT_OTHER, 23);
        for (int k : pressed)
            IO_KeyTables.pressed[k] = 0;
        IO_KeyTables.down[kControl] = 0;
    }
    CInstance* Unit(int side, double uid, bool selected) {
        UnitSetup setup;
        setup.side = side;
        setup.selected = selected ? 1 : 0;
        CInstance* unit = Place(setup);
        Var(unit, iv::u_id) = uid;
        return unit;
    }
    double Grouping(int row, int column) { return Var(ctrl, iv::grouping).At(row, column).Real(); }
    std::vector<double> Selected(const std::vector<CInstance*>& units) {
        std::vector<double> out;
        for (CInstance* u : units)
            out.push_back(Real(u, iv::selected));
        return out;
    }
    std::vector<std::string> VoiceAsked(CInstance* unit) { return CallsBy("event_perform", unit->id); }
    // The u_id of the units in the order a with block visits them, the runtime's instance order.
    static std::vector<double> VisitOrder() {
        std::vector<double> ids;
        Scope s("hotkeys_test", Controller(), Controller());
        for (With with(s, obj::test_u); with.Next();)
            ids.push_back(s.Self(iv::u_id).Real());
        return ids;
    }
    CInstance* ctrl = nullptr;
};

TEST_F(Hotkeys, CtrlAndADigitMakeTheSelectionThatGroupInInstanceOrder) {
    std::vector<CInstance*> units = {Unit(1, 101, true), Unit(1, 102, true), Unit(2, 103, true),
                                     Unit(1, 104, true), Unit(1, 105, false)};
    std::vector<double> members;  // the selected ones, in instance order
    for (double id : VisitOrder())
        if (id != 105) members.push_back(id);
    Keys({Digit(3)}, true);
    EXPECT_EQ(Real(ctrl, iv::numpress), 3);
    EXPECT_EQ(Grouping(0, 3), 4);
    EXPECT_EQ(Real(ctrl, iv::getinst), 4);
    for (int row = 1; row <= 4; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(Grouping(row, 3), members[row - 1]);  // another side's selected unit (103) joins too
        CInstance* unit = units[static_cast<size_t>(members[row - 1]) - 101];
        EXPECT_EQ(Real(unit, iv::group), 3);
        EXPECT_EQ(Real(unit, iv::group_x), row);
    }
    EXPECT_EQ(Real(units[4], iv::group), -1);
    EXPECT_EQ(Real(units[4], iv::group_x), -1);
    EXPECT_TRUE(calls.empty());  // an assignment asks for no voice
}

TEST_F(Hotkeys, MovingAUnitVacatesItsRowAndARecallSelectsOnlyTheLocalMembers) {
    std::vector<CInstance*> units = {Unit(1, 101, true), Unit(1, 102, true), Unit(2, 103, true),
                                     Unit(1, 104, true), Unit(1, 105, false)};
    Keys({Digit(3)}, true);
    // Unit 102 alone moves to group 5.
    for (CInstance* u : units)
        Var(u, iv::selected) = 0;
    Var(units[1], iv::selected) = 1;
    const int oldRow = Var(units[1], iv::group_x).Int();
    Keys({Digit(5)}, true);
    EXPECT_EQ(Grouping(oldRow, 3), 0);
    EXPECT_EQ(Grouping(0, 3), 4);
    EXPECT_EQ(Grouping(0, 5), 1);
    EXPECT_EQ(Grouping(1, 5), 102);
    EXPECT_EQ(Real(units[1], iv::group), 5);
    EXPECT_EQ(Real(units[1], iv::group_x), 1);

    // Recalling group 3 deselects everything, then selects the local members left in it, each asked
    // once for its selection line.
    Var(units[4], iv::selected) = 1;
    calls.clear();
    callers.clear();
    Keys({Digit(3)});
    EXPECT_EQ(Selected(units), (std::vector<double>{1, 0, 0, 1, 0}));
    for (int i : {0, 3}) {
        EXPECT_EQ(Real(units[i], iv::voice_type), 0);
        EXPECT_EQ(VoiceAsked(units[i]), std::vector<std::string>{"7 24"});
    }
    for (int i : {1, 2, 4})
        EXPECT_TRUE(VoiceAsked(units[i]).empty()) << i;
    EXPECT_EQ(Real(ctrl, iv::group_range), 5);  // one past the count, vacated row included

    // A member that no longer exists is skipped.
    Instance_Destroy(units[0]);
    Keys({Digit(3)});
    EXPECT_EQ(Real(units[3], iv::selected), 1);
}

TEST_F(Hotkeys, TheHighestDigitOfAStepWinsAndBackspaceRepeatsIt) {
    std::vector<CInstance*> units = {Unit(1, 201, true), Unit(1, 202, false)};
    Keys({Digit(2)}, true);  // 201 is group 2
    Var(units[0], iv::selected) = 0;
    Var(units[1], iv::selected) = 1;
    Keys({Digit(1)}, true);  // 202 is group 1

    Keys({Digit(1), Digit(2)});
    EXPECT_EQ(Real(ctrl, iv::numpress), 2);
    EXPECT_EQ(Selected(units), (std::vector<double>{1, 0}));

    // Backspace changes no group number: it recalls group 2 again, or with Ctrl re-assigns it.
    Var(units[0], iv::selected) = 0;
    Var(units[1], iv::selected) = 1;
    Keys({kBackspace});
    EXPECT_EQ(Real(ctrl, iv::numpress), 2);
    EXPECT_EQ(Selected(units), (std::vector<double>{1, 0}));
    Var(units[0], iv::selected) = 0;
    Var(units[1], iv::selected) = 1;
    Keys({kBackspace}, true);
    EXPECT_EQ(Grouping(0, 2), 1);
    EXPECT_EQ(Grouping(1, 2), 202);
    EXPECT_EQ(Real(units[0], iv::group), -1);

    // Without a digit or Backspace nothing is assigned or recalled.
    Var(units[0], iv::selected) = 1;
    Keys({'K'});
    EXPECT_EQ(Selected(units), (std::vector<double>{1, 1}));
}

TEST_F(Hotkeys, DigitsDoNothingWhileTheConsoleOrChatIsOpenTheCameraIsLockedOrThePlayerIsOut) {
    CInstance* unit = Unit(1, 301, true);
    CInstance* scroll = Instance_FindById(IdsOf(obj::obj_scroll).front());
    struct Case {
        const char* what;
        double console, message, locked, state;
    };
    for (const Case& c : {Case{"console", 1, 0, 0, 0}, Case{"chat", 0, 1, 0, 0}, Case{"camera", 0, 0, 1, 0},
                          Case{"out", 0, 0, 0, 2}}) {
        SCOPED_TRACE(c.what);
        Slot(Console(), bv::visible) = c.console;
        Var(ctrl, iv::message_on) = c.message;
        Var(scroll, iv::locked) = c.locked;
        Var(ctrl, iv::my_state) = c.state;
        Var(ctrl, iv::numpress) = 7;
        Keys({Digit(4)}, true);
        Keys({Digit(4)});
        EXPECT_EQ(Real(ctrl, iv::numpress), 7);
        EXPECT_EQ(Grouping(0, 4), 0);
        EXPECT_EQ(Real(unit, iv::selected), 1);
    }
}

class TabBar : public Hotkeys {
protected:
    void Run(bool tab) {
        IO_KeyTables.down[kTab] = tab ? 1 : 0;
        Perform(ctrl, EVENT_OTHER, 23);
        IO_KeyTables.down[kTab] = 0;
    }
    void SideViews(double shown) {
        Slot(ctrl, bv::view_visible, 1) = shown;
        Slot(ctrl, bv::view_visible, 2) = shown;
    }
    double View(int v) { return Slot(ctrl, bv::view_visible, v).Real(); }
};

TEST_F(TabBar, HoldingTabHidesTheSideViewsAndTheBarEasesAwayInSixteenSteps) {
    SideViews(1);
    std::vector<double> bar;
    for (int i = 0; i < 16; ++i) {
        Run(true);
        bar.push_back(Real(ctrl, iv::tab_bar_real));
    }
    EXPECT_EQ(std::vector<double>(bar.begin(), bar.begin() + 4), (std::vector<double>{24, 18, 13.5, 10.125}));
    EXPECT_GT(bar[14], 0);
    EXPECT_EQ(bar[15], 0);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_target), 0);
    EXPECT_EQ(View(1), 0);
    EXPECT_EQ(View(2), 0);

    Run(false);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_target), 32);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_real), 8);
    EXPECT_EQ(View(1), 1);
    EXPECT_EQ(View(2), 1);
}

TEST_F(TabBar, PausedTheBarMovesButTheViewsStayAndEditingKeepsTheBarOut) {
    SideViews(1);
    Var(ctrl, iv::paused) = 1;
    Run(true);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_real), 24);
    EXPECT_EQ(View(1), 1);

    Var(ctrl, iv::paused) = 0;
    Var(ctrl, iv::editing) = 1;
    Run(true);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_real), 32);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_target), 32);
    EXPECT_EQ(View(1), 1);

    // A map without Tab keeps the bar out in play as well.
    Var(ctrl, iv::editing) = 0;
    Var(ctrl, iv::allow_tab) = 0;
    Run(true);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_real), 32);
    EXPECT_EQ(View(1), 1);

    // So does a snapshot, which leaves the bar where it is.
    Var(ctrl, iv::allow_tab) = 1;
    Var(ctrl, iv::disable_tab_temp) = 1;
    Var(ctrl, iv::tab_bar_real) = 20;
    Run(true);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_real), 20);
}

TEST_F(TabBar, OutOfTheMatchTheViewsHideAndTheBarSlidesAwayByTwentieths) {
    SideViews(1);
    Var(ctrl, iv::my_state) = 3;
    int steps = 0;
    while (Real(ctrl, iv::tab_bar_real) != 0 && steps < 1000) {
        Run(false);
        ++steps;
        EXPECT_EQ(View(1), 0);
        EXPECT_EQ(View(2), 0);
    }
    EXPECT_EQ(steps, 83);
}

}  // namespace
}  // namespace match_test

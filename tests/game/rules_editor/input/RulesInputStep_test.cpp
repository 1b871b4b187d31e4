// The rules editor's step event: typing into a field, the two wheels, the double-press countdown
// and the pick list's hover with its sound preview.
#include "game/rules_editor/input/RulesInputFixture.h"

using namespace wq;

namespace rules_input_test {
namespace {

constexpr int kBackspace = 8, kAny = 1, kMinus = 189, kStop = 190, kPad1 = 97;

int Digit(char c) {
    return c;
}

TEST_F(RulesInputTest, NumberEntryAppendsToTheValuesTextAndBackspaceCutsIt) {
    StartInput();
    const int32_t c = ShowTab(ruled::kUnit);
    PressRow(4);  // "Hit Points"
    ASSERT_EQ(Real(rules, iv::input_val), 1);
    const struct {
        double before;
        std::vector<int> keys;
        std::string typed;
        double after;
    } cases[] = {
        {12, {Digit('5'), kAny}, "5", 125},
        {125, {kBackspace, kAny}, "", 12},
        {7, {kBackspace, kAny}, "", 0},
        {0.5, {Digit('1'), kAny}, "1", 0.501},
        {0.501, {Digit('2'), kAny}, "2", 0.502},  // only two decimals of the old value survive
        {0.25, {kBackspace, kAny}, "", 0.2},
        {0.5, {kBackspace, kAny}, "", 0.5},
        {12, {kMinus, kAny}, "-", 12},
        {12, {kStop, kAny}, ".", 12},
        {12, {kPad1, kAny}, "1", 12},
        {12, {Digit('3'), kAny}, "3x", 123},  // a letter typed in the same step is read past
    };
    for (const auto& t : cases) {
        SetEntry(4, c, t.before);
        StepKeys(t.keys, t.typed);
        EXPECT_DOUBLE_EQ(Entry(4, c).Real(), t.after) << t.before << " + \"" << t.typed << "\"";
        EXPECT_STREQ(Slot(rules, bv::keyboard_string).Get().Text(), "");
    }
}

TEST_F(RulesInputTest, NameEntryRenamesTheTabAndTheTreeLineAtEachKey) {
    StartInput();
    OpenFolder(ruled::kUnit, {"jeep", "tank"});
    const int32_t c = ShowTab(ruled::kUnit, "tank");
    Call(fn::ds_list_set, {Var(rules, iv::tab_list_asso).Get(), 0, 1});
    PressRow(0);
    ASSERT_EQ(Real(rules, iv::input_val_string), 1);
    StepRules({.keys = {'X', kAny}}, "x");
    EXPECT_EQ(EntryText(0, c), "tankx");
    EXPECT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"tankx"}));
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"jeep", "tankx"}));
    StepRules({.keys = {kBackspace, kAny}}, "");
    StepRules({.keys = {kBackspace, kAny}}, "");
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"jeep", "tan"}));
    // Shift alone adds nothing.
    StepRules({.keys = {kAny}}, "");
    EXPECT_EQ(EntryText(0, c), "tan");

    // A list position the kind's list no longer has renames only the tab.
    Call(fn::ds_list_set, {Var(rules, iv::tab_list_asso).Get(), 0, 5});
    StepRules({.keys = {'K', kAny}}, "k");
    EXPECT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"tank"}));
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"jeep", "tan"}));
}

TEST_F(RulesInputTest, CustomTextEntryAddsWhatWasTyped) {
    StartInput();
    const int32_t c = ShowTab(ruled::kString);
    PressRow(1);
    ASSERT_EQ(Real(rules, iv::input_val_string_custom), 1);
    SetEntry(1, c, 0);
    StepRules({.keys = {'A', kAny}}, "a");  // the letter reads as the number 0
    EXPECT_EQ(EntryText(1, c), "0");
    StepRules({.keys = {'B', kAny}}, "b");
    StepRules({.keys = {'E', kAny}}, "é");
    EXPECT_EQ(EntryText(1, c), "0bé");
    StepRules({.keys = {kBackspace, kAny}}, "");
    EXPECT_EQ(EntryText(1, c), "0b");
}

TEST_F(RulesInputTest, KeysChangeNothingWithTheConsoleOpenOrWithoutTheTab) {
    StartInput();
    const int32_t a = ShowTab(ruled::kUnit, "A");
    const int32_t b = ShowTab(ruled::kUnit, "B");
    PressRow(4);
    SetConsoleOpen(true);
    StepRules({.keys = {Digit('5'), kAny}}, "5");
    EXPECT_EQ(Entry(4, b).Real(), 0);
    EXPECT_STREQ(Slot(rules, bv::keyboard_string).Get().Text(), "5");  // left for the console
    SetConsoleOpen(false);

    // Closing the edited tab ends the entry: the keys reach neither the tab now shown nor a
    // column of no tab.
    Slot(rules, bv::keyboard_string) = "typed";
    RightPress(328 + 128 + 64, 110);
    ASSERT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Real(rules, iv::input_val), 0);
    EXPECT_STREQ(Slot(rules, bv::keyboard_string).Get().Text(), "");
    StepRules({.keys = {Digit('5'), kAny}}, "5");
    EXPECT_EQ(Entry(4, a).Real(), 0);

    // With no tab left, a mode set by hand still writes nothing.
    RightPress(328 + 64, 110);
    ASSERT_TRUE(ListOf(iv::tab_list).empty());
    Var(rules, iv::input_val) = 1;
    StepRules({.keys = {Digit('5'), kAny}}, "5");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Entry(4, 0).Real(), 0);
}

TEST_F(RulesInputTest, TheTreeWheelStopsAtItsEndsAndOnlyInsideTheTree) {
    StartInput();
    std::vector<std::string> names;
    for (int i = 0; i < 40; ++i)
        names.push_back("U" + std::to_string(i));
    OpenFolder(ruled::kUnit, names);  // n = 6 + 40
    Var(rules, iv::side_select_index) = 3;
    At(400, 300);
    for (int i = 0; i < 15; ++i)
        StepRules({.wheelDown = true});
    EXPECT_EQ(Real(rules, iv::y_sort_start), -10);
    EXPECT_EQ(Real(rules, iv::side_select_index), -7);
    // Hidden, the tree still scrolls; up stops at 0.
    Slot(rules, bv::visible) = 0;
    for (int i = 0; i < 15; ++i)
        StepRules({.wheelUp = true});
    EXPECT_EQ(Real(rules, iv::y_sort_start), 0);
    EXPECT_EQ(Real(rules, iv::side_select_index), 3);
    Slot(rules, bv::visible) = 1;

    // Up, then down, in one step.
    StepRules({.wheelUp = true, .wheelDown = true});
    EXPECT_EQ(Real(rules, iv::y_sort_start), -1);

    for (double x : {336.0, 640.0, 644.0}) {
        At(x, 300);
        StepRules({.wheelDown = true});
        EXPECT_EQ(Real(rules, iv::y_sort_start), -1) << x;
    }

    // n = 30: no scrolling down.
    Call(fn::ds_list_clear, {Var(rules, iv::l_units).Get()});
    OpenFolder(ruled::kUnit, std::vector<std::string>(24, "U"));
    Var(rules, iv::y_sort_start) = 0;
    At(400, 300);
    StepRules({.wheelDown = true});
    EXPECT_EQ(Real(rules, iv::y_sort_start), 0);
}

TEST_F(RulesInputTest, TheFormWheelStopsWithTheLastRowsShown) {
    StartInput();
    ShowTab(ruled::kUnit);
    for (double x : {648.0, 1216.0}) {
        Var(rules, iv::rule_start_a) = 0;
        At(x, 300);
        StepRules({.wheelDown = true});
        EXPECT_EQ(Real(rules, iv::rule_start_a), 1) << x;
    }
    for (double x : {640.0, 644.0, 1217.0}) {
        At(x, 300);
        StepRules({.wheelDown = true});
        EXPECT_EQ(Real(rules, iv::rule_start_a), 1) << x;
    }
    At(1000, 300);
    for (int i = 0; i < 200; ++i)
        StepRules({.wheelDown = true});
    EXPECT_EQ(Real(rules, iv::rule_start_a), 126);  // 153 rows
    StepRules({.wheelUp = true, .wheelDown = true});
    EXPECT_EQ(Real(rules, iv::rule_start_a), 126);
    for (int i = 0; i < 200; ++i)
        StepRules({.wheelUp = true});
    EXPECT_EQ(Real(rules, iv::rule_start_a), 0);
    // The console open: nothing.
    SetConsoleOpen(true);
    StepRules({.wheelDown = true});
    EXPECT_EQ(Real(rules, iv::rule_start_a), 0);
}

TEST_F(RulesInputTest, TheCountdownFallsEveryStep) {
    StartInput();
    Slot(rules, bv::visible) = 0;
    StepRules();
    EXPECT_EQ(Real(rules, iv::side_select_index_time), -2);
    Var(rules, iv::side_select_index_time) = 30;
    for (int i = 0; i < 30; ++i)
        StepRules();
    EXPECT_EQ(Real(rules, iv::side_select_index_time), 0);
}

TEST_F(RulesInputTest, TheSoundListPlaysEachCellEnteredOnce) {
    StartInput();
    ShowTab(ruled::kUnit);
    Var(Console(), iv::s_voice) = 0.5;
    Var(Console(), iv::s_master) = 0.8;
    Var(rules, iv::rule_start_a) = 100;
    Var(rules, iv::select_panel_prev) = 3;  // the press makes the first cell new again
    PressRow(108);
    ASSERT_EQ(Real(rules, iv::panel_type), 14);
    RecordCalls({"audio_play_sound", "audio_sound_gain"});

    const auto cell = [](int k) {
        return std::pair<double, double>{1264 + 64 * (k % 5), 304 + 64 * (k / 5)};
    };
    At(cell(3).first + 20, cell(3).second - 20);
    StepRules();
    At(cell(3).first, cell(3).second);
    StepRules();
    EXPECT_EQ(CallsOf("audio_play_sound"), (std::vector<std::string>{"33 5 0"}));  // agreed_1
    ASSERT_EQ(CallsOf("audio_sound_gain").size(), 1u);
    EXPECT_NE(CallsOf("audio_sound_gain")[0].find(" 0.4 0"), std::string::npos)
        << CallsOf("audio_sound_gain")[0];

    calls.clear();
    At(cell(8).first, cell(8).second);
    StepRules();
    At(cell(3).first, cell(3).second);
    StepRules();
    EXPECT_EQ(CallsOf("audio_play_sound"), (std::vector<std::string>{"38 5 0", "33 5 0"}));  // inf_1_attack_2

    calls.clear();
    At(cell(0).first, cell(0).second);
    StepRules();
    EXPECT_EQ(Real(rules, iv::select_panel), 0);
    At(1296, 304);  // the border of cells 0 and 1
    StepRules();
    EXPECT_EQ(Real(rules, iv::select_panel), 0);
    SetConsoleOpen(true);
    At(cell(4).first, cell(4).second);
    StepRules();
    EXPECT_EQ(Real(rules, iv::select_panel), 0);
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());

    // The icon list keeps the hovered cell and plays nothing.
    SetConsoleOpen(false);
    Var(rules, iv::rule_start_a) = 0;
    const int32_t c = ShowTab(ruled::kSidebar);
    Var(rules, iv::rule_start_a) = 16;
    PressRow(16);
    ASSERT_EQ(Real(rules, iv::panel_type), 3);
    (void)c;
    At(cell(4).first, cell(4).second);
    StepRules();
    EXPECT_EQ(Real(rules, iv::select_panel), 4);
    EXPECT_TRUE(CallsOf("audio_play_sound").empty());
}

}  // namespace
}  // namespace rules_input_test

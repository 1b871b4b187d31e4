// Closing tabs with the right press, the copy name of Duplicate, and dropping a held definition
// with the left release.
#include "game/rules_editor/input/RulesInputFixture.h"

using namespace wq;

namespace rules_input_test {
namespace {

// View X of the middle of tab i.
double TabX(int i) {
    return 328 + 128 * i + 64;
}

TEST_F(RulesInputTest, ClosingTheLastTabShowsTheOneBeforeItFromRowZero) {
    StartInput();
    AddName(ruled::kUnit, "A");
    AddName(ruled::kFaction, "B");
    ShowTab(ruled::kUnit, "A");
    const int32_t b = ShowTab(ruled::kFaction, "B");
    SetEntry(4, b, 2.5);
    Var(rules, iv::rule_start_a) = 7;
    RightPress(456, 110);  // the border between the tabs
    EXPECT_EQ(ListOf(iv::tab_list).size(), 2u);

    RightPress(TabX(1), 110);
    EXPECT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"A"}));
    EXPECT_EQ(Real(rules, iv::active_tab), 0);
    EXPECT_EQ(Real(rules, iv::active_tab_int), 1);
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kUnit);
    EXPECT_EQ(Real(rules, iv::rule_start_a), 0);
    EXPECT_EQ(Saved("faction/B.txt"), "B\r\n" + Line(Fields({0, 0, 0, 2.5})));

    RightPress(TabX(0), 110);
    EXPECT_TRUE(ListOf(iv::tab_list).empty());
    for (InstanceVar v : {iv::active_tab, iv::active_tab_int, iv::active_tab_type})
        EXPECT_EQ(Real(rules, v), -1);
    EXPECT_EQ(Real(rules, iv::rule_start_a), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RulesInputTest, ClosingAnEarlierTabShiftsTheColumnsAndKeepsTheShownDefinition) {
    StartInput();
    for (const char* n : {"A", "B", "C"})
        AddName(ruled::kUnit, n);
    AddTab(ruled::kUnit, "A", {1});
    AddTab(ruled::kWeapon, "B", {2});
    ShowTab(ruled::kUnit, "C");
    SetEntry(1, 3, 3);
    Var(rules, iv::rule_start_a) = 4;
    RightPress(TabX(0), 110);
    EXPECT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Numbers(Var(rules, iv::tab_type).Get()), (std::vector<double>{ruled::kWeapon, ruled::kUnit}));
    EXPECT_EQ(Entry(1, 1).Real(), 2);
    EXPECT_EQ(Entry(1, 2).Real(), 3);
    EXPECT_EQ(Entry(1, 3).Real(), 3);  // the former last column keeps its values
    EXPECT_EQ(EntryText(0, 1), "B");
    // C stays shown, in its new column, with its kind and scroll position.
    EXPECT_EQ(Real(rules, iv::active_tab), 1);
    EXPECT_EQ(Real(rules, iv::active_tab_int), 2);
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kUnit);
    EXPECT_EQ(Real(rules, iv::rule_start_a), 4);

    // Closing the shown tab with a tab after it: that tab moves into its place and is shown.
    AddTab(ruled::kFaction, "D");
    RightPress(TabX(1), 110);
    EXPECT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(Real(rules, iv::active_tab), 1);
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kFaction);
}

TEST_F(RulesInputTest, ARenamedTabLeavesOnlyTheFileOfItsNewName) {
    StartInput();
    WriteSaved("unit/A.txt", "A\r\n1 ");
    AddName(ruled::kUnit, "B");
    AddTab(ruled::kUnit, "B", {4}, "A");
    ShowTab(ruled::kUnit, "Other");
    RightPress(TabX(0), 110);
    EXPECT_FALSE(SavedExists("unit/A.txt"));
    EXPECT_EQ(Saved("unit/B.txt"), "B\r\n" + Line(Fields({4})));

    // A name the save refuses keeps the tab, its values and its old file.
    WriteSaved("unit/C.txt", "C\r\n1 ");
    AddName(ruled::kUnit, "a/b");
    AddTab(ruled::kUnit, "a/b", {9}, "C");
    RightPress(TabX(1), 110);
    EXPECT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"Other", "a/b"}));
    EXPECT_EQ(Entry(1, 2).Real(), 9);
    EXPECT_TRUE(SavedExists("unit/C.txt"));
}

TEST_F(RulesInputTest, ACopyNameTakesTheFirstFreeNumber) {
    StartInput();
    const struct {
        std::vector<std::string> list;
        std::string base;
        std::string added;
    } cases[] = {
        {{"Tank"}, "Tank", "Tank0"},           {{"Tank", "Tank1", "Tank0"}, "Tank", "Tank2"},
        {{"Tank1", "Tank0"}, "Tank", "Tank2"}, {{"Tank", "tank0"}, "Tank", "Tank0"},
        {{"Tank0"}, "Tank0", "Tank00"},
    };
    for (const auto& t : cases) {
        Call(fn::ds_list_clear, {Var(rules, iv::l_units).Get()});
        for (const std::string& n : t.list)
            AddName(ruled::kUnit, n);
        Var(rules, iv::index_list) = ruled::kUnit;
        Var(rules, iv::side_select_string_r) = t.base.c_str();
        RulesEvent(3);
        EXPECT_EQ(Names(ruled::kUnit).back(), t.added) << t.base;
        EXPECT_TRUE(Names(ruled::kWeapon).empty());
    }

    // A number whose file is still on disk is passed over, so the copy never overwrites it.
    Call(fn::ds_list_clear, {Var(rules, iv::l_units).Get()});
    AddName(ruled::kUnit, "Tank");
    WriteSaved("unit/Tank0.txt", "Tank0\r\n1 ");
    Var(rules, iv::side_select_string_r) = "Tank";
    RulesEvent(3);
    EXPECT_EQ(Names(ruled::kUnit).back(), "Tank1");
}

TEST_F(RulesInputTest, AHeldDefinitionIsTakenOnlyByRowsOfItsKind) {
    StartInput();
    OpenFolder(ruled::kUnit, {"U1", "U2", "U3"});  // lines 2 to 4
    const int32_t c = ShowTab(ruled::kSidebar);
    Press(400, 136 + 24 * 4 + 12);
    ASSERT_EQ(Real(rules, iv::hold_uid), 3);
    Release(1000, RowY(4));  // "Build ID"
    EXPECT_EQ(Entry(4, c).Real(), 3);
    EXPECT_EQ(Real(rules, iv::hold_uid), -1);
    EXPECT_EQ(Real(rules, iv::hold_type), -1);
    EXPECT_EQ(files::TextOf(Var(rules, iv::hold_string).Get()), "U3");

    // The kind held, the form, its row, and whether the row takes it.
    const struct {
        int32_t held, form, row;
        bool taken;
    } drops[] = {
        {ruled::kUnit, ruled::kSidebar, 64, false},    // "Weapon ID"
        {ruled::kWeapon, ruled::kSidebar, 64, true},   //
        {ruled::kSidebar, ruled::kSidebar, 42, true},  // "Sidebar ID"
        {ruled::kSidebar, ruled::kSidebar, 4, false},  //
        {ruled::kString, ruled::kSidebar, 86, true},   // "Description"
        {ruled::kString, ruled::kSidebar, 87, true},   // "Cameo"
        {ruled::kString, ruled::kUnit, 152, true},     // "Cameo"
        {ruled::kWeapon, ruled::kUnit, 26, true},      // "Weapon 2 ID"
        {ruled::kUnit, ruled::kUnit, 147, true},       // "Deployes into..."
        {ruled::kUnit, ruled::kFaction, 5, true},      // "Starting Structure"
        {ruled::kSidebar, ruled::kFaction, 5, false}, {ruled::kUnit, ruled::kUnit, 4, false},  // a number row
    };
    for (const auto& d : drops) {
        const int32_t col = ShowTab(d.form);
        Var(rules, iv::rule_start_a) = d.row > 20 ? d.row - 20 : 0;
        Var(rules, iv::hold_type) = d.held;
        Var(rules, iv::hold_uid) = 2;
        Release(1000, RowY(d.row));
        EXPECT_EQ(Entry(d.row, col).Real(), d.taken ? 2 : 0) << d.held << " on " << d.form << "/" << d.row;
        EXPECT_EQ(Real(rules, iv::hold_uid), -1);
    }

    // Borders, the console and a release with no tab take nothing.
    const int32_t col = ShowTab(ruled::kSidebar);
    Var(rules, iv::rule_start_a) = 0;
    for (double x : {904.0, 1200.0}) {
        Var(rules, iv::hold_type) = ruled::kUnit;
        Var(rules, iv::hold_uid) = 2;
        Release(x, RowY(4));
    }
    Var(rules, iv::hold_type) = ruled::kUnit;
    Var(rules, iv::hold_uid) = 2;
    Release(1000, 168);
    SetConsoleOpen(true);
    Var(rules, iv::hold_type) = ruled::kUnit;
    Var(rules, iv::hold_uid) = 2;
    Release(1000, RowY(4));
    EXPECT_EQ(Entry(4, col).Real(), 0);
    EXPECT_EQ(Entry(5, col).Real(), 0);
    EXPECT_EQ(Real(rules, iv::hold_type), -1);
}

}  // namespace
}  // namespace rules_input_test

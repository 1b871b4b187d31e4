// The rules editor's left press: the folder tree, the tree menu, the tab strip, the pick list, the
// form rows by field code, and Save & Compile.
#include "game/rules_editor/input/RulesInputFixture.h"

using namespace wq;

namespace rules_input_test {
namespace {

// View Y of the middle of tree line y (tree unscrolled).
double LineY(int y) {
    return 148 + 24 * y;
}

TEST_F(RulesInputTest, TreeLinesOwnTheirBordersAsGivenAndADoublePressOpens) {
    StartInput();
    WriteRuleset("unit/Tank.txt", "Tank\r\n7 ");
    OpenFolder(ruled::kUnit, {"Tank", "Jeep"});  // lines: 0 Sidebar, 1 Units, 2 Tank, 3 Jeep, 4 Weapons

    Press(400, 160 + 24 * 2);  // the bottom border of Tank's line
    EXPECT_EQ(Real(rules, iv::side_select_index), 2);
    EXPECT_EQ(files::TextOf(Var(rules, iv::side_select_string).Get()), "Tank");
    EXPECT_EQ(Real(rules, iv::hold_uid), 1);
    EXPECT_EQ(Real(rules, iv::hold_type), ruled::kUnit);
    EXPECT_EQ(Real(rules, iv::hold_x), kVx + 400);
    EXPECT_EQ(Real(rules, iv::index_list), ruled::kUnit);

    Press(400, LineY(3));
    EXPECT_EQ(Real(rules, iv::hold_uid), 2);
    Var(rules, iv::side_select_index) = 9;
    Press(400, 160);  // the border below the Sidebar folder line: no line
    Press(336, LineY(1));
    Press(640, LineY(1));
    EXPECT_EQ(Real(rules, iv::side_select_index), 9);
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(1).Real(), 1);

    // Two presses further apart than the window open nothing; within it they open.
    Press(400, LineY(2));
    for (int i = 0; i < 30; ++i)
        StepRules();
    Press(400, LineY(2));
    EXPECT_TRUE(ListOf(iv::tab_list).empty());
    for (int i = 0; i < 29; ++i)
        StepRules();
    Press(400, LineY(2));
    EXPECT_EQ(ListOf(iv::tab_list), (std::vector<std::string>{"Tank"}));
    EXPECT_EQ(Entry(1, 1).Real(), 7);

    // The selected kind's folder line clears the line number; an empty folder stays closed.
    Press(400, LineY(1));
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(1).Real(), 0);
    EXPECT_EQ(Real(rules, iv::side_select_index), -1);
    EXPECT_EQ(files::TextOf(Var(rules, iv::side_select_string).Get()), "Tank");
    Press(400, LineY(2));  // now the Weapons folder line
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(2).Real(), 0);
    Press(400, LineY(1));
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(1).Real(), 1);

    // Scrolled by one, the first line lies above the tree and is still hit; the menu open, the
    // tree takes nothing.
    Var(rules, iv::y_sort_start) = -1;
    Press(400, LineY(0));  // line 1 of the tree: Units
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(1).Real(), 0);
    Var(rules, iv::main_lock) = 1;
    Press(400, LineY(0));
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(1).Real(), 0);
}

TEST_F(RulesInputTest, TheTreeMenuIsBuiltByTheRightPressAndChosenByTheLeft) {
    StartInput();
    OpenFolder(ruled::kUnit, {"Tank", "Jeep"});
    const auto width = [&](const char* text) { return Call(fn::string_width, {text}).Real(); };

    RightPress(400, LineY(1));
    EXPECT_EQ(ListOf(iv::sub_menu), (std::vector<std::string>{"Create Unit"}));
    EXPECT_EQ(Real(rules, iv::s_width), width("Create Unit"));
    EXPECT_EQ(Real(rules, iv::sub_menu_x), kVx + 400);
    EXPECT_EQ(Real(rules, iv::sub_menu_y), kVy + LineY(1));
    EXPECT_EQ(Real(rules, iv::main_lock), 1);
    EXPECT_EQ(Real(rules, iv::sub_menu_on), 1);
    // A second right press builds no menu over it.
    RightPress(400, LineY(3));
    EXPECT_EQ(ListOf(iv::sub_menu), (std::vector<std::string>{"Create Unit"}));

    Var(rules, iv::main_lock) = 0;
    RightPress(450, LineY(3));
    EXPECT_EQ(ListOf(iv::sub_menu), (std::vector<std::string>{"Open", "Duplicate", "Spawn in", "Delete"}));
    EXPECT_EQ(Real(rules, iv::s_width),
              std::max({width("Open"), width("Duplicate"), width("Spawn in"), width("Delete")}));
    EXPECT_EQ(files::TextOf(Var(rules, iv::side_select_string_r).Get()), "Jeep");
    EXPECT_EQ(Real(rules, iv::side_select_index), 3);
    EXPECT_EQ(Real(rules, iv::index_list), ruled::kUnit);

    // The menu's left edge and an item border choose nothing; item 3 deletes Jeep and closes it.
    const double mx = Real(rules, iv::sub_menu_x) - kVx, my = Real(rules, iv::sub_menu_y) - kVy;
    Press(mx, my + 24 * 3 + 12);
    Press(mx + 10, my + 24 * 3);
    EXPECT_EQ(Names(ruled::kUnit).size(), 2u);
    EXPECT_EQ(Real(rules, iv::sub_menu_on), 1);
    Press(mx + 10, my + 24 * 3 + 12);
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"Tank"}));
    EXPECT_EQ(Real(rules, iv::sub_menu_on), 0);
    EXPECT_EQ(Real(rules, iv::main_lock), 0);
}

TEST_F(RulesInputTest, TabsAreChosenInsideTheirBorders) {
    StartInput();
    ShowTab(ruled::kUnit, "A");
    ShowTab(ruled::kFaction, "B");
    Var(rules, iv::active_tab) = 0;
    Var(rules, iv::active_tab_int) = 1;
    Var(rules, iv::active_tab_type) = ruled::kUnit;
    Var(rules, iv::rule_start_a) = 9;
    Var(rules, iv::sub_menu_on) = 1;
    Press(456, 110);
    EXPECT_EQ(Real(rules, iv::active_tab), 0);
    Press(520, 110);
    EXPECT_EQ(Real(rules, iv::active_tab), 1);
    EXPECT_EQ(Real(rules, iv::active_tab_int), 2);
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kFaction);
    EXPECT_EQ(Real(rules, iv::rule_start_a), 0);
    EXPECT_EQ(Real(rules, iv::sub_menu_on), 1);
}

// One press on form row `row` (scrolled to show it at the top) of a tab of `kind` holding `before`.
struct FieldCase {
    int32_t kind;
    int32_t row;
    double before;
    double after;
};

TEST_F(RulesInputTest, EachFieldCodeActsAsItsTableSays) {
    StartInput();
    const FieldCase cases[] = {
        {ruled::kSidebar, 11, 4, 1},  {ruled::kSidebar, 11, 0, 1}, {ruled::kSidebar, 11, 1, 2},
        {ruled::kSidebar, 23, 35, 0}, {ruled::kSidebar, 45, 3, 0}, {ruled::kSidebar, 67, 16, 0},
        {ruled::kSidebar, 4, 7, 0},   {ruled::kSidebar, 42, 3, 0}, {ruled::kSidebar, 64, 2, 0},
        {ruled::kSidebar, 22, 0, 1},  {ruled::kUnit, 8, 4, 0},     {ruled::kUnit, 17, 3, 0},
        {ruled::kUnit, 10, 13, 0},    {ruled::kUnit, 73, 8, 0},    {ruled::kUnit, 127, 9, 0},
        {ruled::kUnit, 123, 4, 0},    {ruled::kUnit, 25, 5, 0},    {ruled::kUnit, 5, 0.7, 0},
        {ruled::kUnit, 5, 0.3, 1},    {ruled::kUnit, 8, 7, 8},  // above its wrap: only grows
        {ruled::kWeapon, 26, 0, 1},   {ruled::kWeapon, 26, 1, 2},  {ruled::kWeapon, 26, 2, 0},
        {ruled::kWeapon, 54, 0, 1},   {ruled::kWeapon, 54, 1, 0},  {ruled::kWeapon, 18, 3, 4},
        {ruled::kWeapon, 18, 4, 0},   {ruled::kWeapon, 17, 6, 0},  {ruled::kWeapon, 32, 10, 0},
        {ruled::kWeapon, 28, 1, 0},   {ruled::kScript, 99, 15, 0}, {ruled::kFaction, 11, 0, 1},
        {ruled::kFaction, 11, 1, 0},  {ruled::kFaction, 9, 4, 0},  {ruled::kFaction, 10, 5, 0},
        {ruled::kFaction, 15, 7, 0},  {ruled::kFaction, 5, 2, 0},
    };
    for (const FieldCase& t : cases) {
        const int32_t c = ShowTab(t.kind);
        Var(rules, iv::rule_start_a) = t.row;
        SetEntry(t.row, c, t.before);
        PressRow(t.row);
        EXPECT_EQ(Real(rules, iv::input_pos), t.row);
        EXPECT_DOUBLE_EQ(Entry(t.row, c).Real(), t.after) << "kind " << t.kind << " row " << t.row;
    }
}

TEST_F(RulesInputTest, ARowPressChoosesTheEntryModeAndEveryPressEndsIt) {
    StartInput();
    const struct {
        int32_t kind, row;
        InstanceVar mode;
    } modes[] = {{ruled::kSidebar, 0, iv::input_val_string},
                 {ruled::kScript, 15, iv::input_val},
                 {ruled::kString, 1, iv::input_val_string_custom},
                 {ruled::kUnit, 4, iv::input_val}};
    for (const auto& m : modes) {
        ShowTab(m.kind);
        Var(rules, iv::rule_start_a) = 0;
        PressRow(m.row);
        EXPECT_EQ(Real(rules, m.mode), 1) << m.kind << " " << m.row;
        EXPECT_EQ(Real(rules, iv::input_pos), m.row);
    }
    // A press on a row border, or past the rows shown, hits no row and still ends the entry.
    Press(1000, 168);
    EXPECT_EQ(Real(rules, iv::input_val), 0);
    EXPECT_EQ(Real(rules, iv::input_pos), 4);
    Var(rules, iv::rule_start_a) = 5;
    PressRow(31);
    EXPECT_EQ(Real(rules, iv::input_pos), 31);
    Press(1000, 1016);  // row 32 lies there but is not shown
    EXPECT_EQ(Real(rules, iv::input_pos), 31);
    Press(904, RowY(6));
    Press(1200, RowY(6));
    EXPECT_EQ(Real(rules, iv::input_pos), 31);
    // No tab: nothing but the end of the entry.
    Var(rules, iv::active_tab_type) = -1;
    Var(rules, iv::input_val) = 1;
    PressRow(6);
    EXPECT_EQ(Real(rules, iv::input_val), 0);
    EXPECT_EQ(Real(rules, iv::input_pos), 31);
}

TEST_F(RulesInputTest, PickListsOpenWithTheirCountsAndACellWritesItsNumber) {
    StartInput();
    const int32_t s = ShowTab(ruled::kSidebar);
    Var(rules, iv::rule_start_a) = 10;
    PressRow(16);  // "Icon"
    EXPECT_EQ(Real(rules, iv::panel_type), 3);
    EXPECT_EQ(Numbers(Var(rules, iv::panel_list).Get()), (std::vector<double>{0, 1, 2, 3, 4, 5, 6, 7}));
    Press(1328, 304);
    EXPECT_EQ(Entry(16, s).Real(), 1);
    EXPECT_EQ(Real(rules, iv::panel_type), -1);
    EXPECT_TRUE(Numbers(Var(rules, iv::panel_list).Get()).empty());

    const int32_t u = ShowTab(ruled::kUnit);
    Var(rules, iv::rule_start_a) = 100;
    Var(rules, iv::select_panel) = 7;
    PressRow(108);  // "Select Voice 2"
    EXPECT_EQ(Real(rules, iv::panel_type), 14);
    EXPECT_EQ(Numbers(Var(rules, iv::panel_list).Get()).size(), 46u);
    EXPECT_EQ(Real(rules, iv::select_panel), -1);
    Press(1264 + 128, 304 + 128);  // item 12
    EXPECT_EQ(Entry(108, u).Real(), 12);

    // Grid row 9 holds item 45 alone: its column 1 writes nothing and the list closes.
    SetEntry(108, u, 3);
    PressRow(108);
    Press(1328, 304 + 64 * 9);
    EXPECT_EQ(Entry(108, u).Real(), 3);
    EXPECT_EQ(Real(rules, iv::panel_type), -1);
    EXPECT_EQ(Numbers(Var(rules, iv::panel_list).Get()).size(), 46u);

    Var(rules, iv::rule_start_a) = 0;
    PressRow(3);  // "Unit Art (Obselete)"
    EXPECT_EQ(Real(rules, iv::panel_type), 15);
    EXPECT_EQ(Numbers(Var(rules, iv::panel_list).Get()).size(), 21u);

    // The weapon form's sound picker leaves the hovered cell as it was.
    Var(rules, iv::select_panel) = 7;
    Var(rules, iv::active_tab_type) = ruled::kWeapon;  // its rows have no picker: none opens
    PressRow(3);
    EXPECT_EQ(Real(rules, iv::panel_type), -1);
    EXPECT_EQ(Real(rules, iv::select_panel), 7);
}

TEST_F(RulesInputTest, SaveAndCompileRunsInsideTheButtonOnly) {
    StartInput();
    for (const auto& [x, y] :
         std::vector<std::pair<double, double>>{{1224, 980}, {1584, 980}, {1300, 966}, {1300, 998}}) {
        Press(x, y);
        EXPECT_EQ(Slot(rules, bv::visible).Real(), 1) << x << " " << y;
    }
    SetConsoleOpen(true);
    Press(1225, 967);
    EXPECT_EQ(Slot(rules, bv::visible).Real(), 1);
    SetConsoleOpen(false);
    // With no tab open it still compiles and hides the editor.
    Press(1225, 967);
    EXPECT_EQ(Slot(rules, bv::visible).Real(), 0);
    EXPECT_TRUE(SavedExists("compiled/prod_default.txt"));
}

TEST_F(RulesInputTest, PressesDoNothingHiddenOrUnderTheConsole) {
    StartInput();
    OpenFolder(ruled::kUnit, {"Tank"});
    const int32_t c = ShowTab(ruled::kUnit);
    SetConsoleOpen(true);
    Press(400, LineY(1));
    PressRow(5);
    SetConsoleOpen(false);
    Slot(rules, bv::visible) = 0;
    Press(400, LineY(1));
    PressRow(5);
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(1).Real(), 1);
    EXPECT_EQ(Entry(5, c).Real(), 0);
}

}  // namespace
}  // namespace rules_input_test

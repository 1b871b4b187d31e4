// Opening a definition on a double press, and the tree menu's create, open, duplicate, spawn in
// and delete.
#include "game/rules_editor/RuledFixture.h"

using namespace wq;

namespace ruled_test {
namespace {

class RuledOpenTest : public RuledTest {
protected:
    // A press on tree line `line` showing definition `name` of kind `kind`, as the tree's press
    // leaves it before raising user event 4.
    void PressLine(int line, int32_t kind, const std::string& name) {
        Var(rules, iv::side_select_index) = line;
        Var(rules, iv::side_select_string) = name.c_str();
        Var(rules, iv::index_list) = kind;
        RulesEvent(4);
    }
    // Menu item `item` of a definition line.
    void Choose(int item, int32_t kind, const std::string& name) {
        Var(rules, iv::side_select_type) = 1;
        Var(rules, iv::index_list) = kind;
        Var(rules, iv::side_select_string_r) = name.c_str();
        Var(rules, iv::sub_select) = item;
        Var(rules, iv::main_lock) = 1;
        Var(rules, iv::sub_menu_on) = 1;
        RulesEvent(2);
    }
    void Create(int32_t kind) {
        Var(rules, iv::side_select_type) = 0;
        Var(rules, iv::side_select_index_r) = kind;
        RulesEvent(2);
    }
    std::vector<std::string> Tabs() const { return Texts(Var(rules, iv::tab_list).Get()); }
};

TEST_F(RuledOpenTest, ADoublePressOpensOnceAndThenOnlySwitches) {
    StartRuled();
    WriteRuleset("unit/Tank.txt", "Tank\r\n1 2.5 word 9 ");
    WriteRuleset("string/Hello.txt", "Hello\r\nHi there\r\nrest");
    AddName(ruled::kUnit, "Jeep");
    AddName(ruled::kUnit, "Tank");
    AddName(ruled::kString, "Hello");

    PressLine(3, ruled::kUnit, "Tank");  // one press arms the window
    EXPECT_TRUE(Tabs().empty());
    EXPECT_EQ(Real(rules, iv::side_select_index_time), 30);
    PressLine(4, ruled::kUnit, "Jeep");  // another line re-arms it
    EXPECT_TRUE(Tabs().empty());
    PressLine(3, ruled::kUnit, "Tank");
    PressLine(3, ruled::kUnit, "Tank");
    ASSERT_EQ(Tabs(), (std::vector<std::string>{"Tank"}));
    EXPECT_EQ(Real(rules, iv::active_tab), 0);
    EXPECT_EQ(Real(rules, iv::active_tab_int), 1);
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kUnit);
    EXPECT_EQ(Numbers(Var(rules, iv::tab_list_asso).Get()), (std::vector<double>{1}));
    EXPECT_EQ(EntryText(0, 1), "Tank");
    // Reading stops at the word: every later field is 0.
    EXPECT_EQ(Column(1), Fields({1, 2.5}));

    PressLine(5, ruled::kString, "Hello");
    PressLine(5, ruled::kString, "Hello");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Tank", "Hello"}));
    EXPECT_EQ(EntryText(1, 2), "Hi there");
    EXPECT_EQ(Real(rules, iv::active_tab_int), 2);

    // An edited open tab: a second double press switches back and keeps the edit.
    Var(rules, iv::entry).Set(1, 1, 42);
    Var(rules, iv::rule_start_a) = 12;
    PressLine(3, ruled::kUnit, "Tank");
    PressLine(3, ruled::kUnit, "Tank");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Tank", "Hello"}));
    EXPECT_EQ(Real(rules, iv::active_tab), 0);
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kUnit);
    EXPECT_EQ(Real(rules, iv::rule_start_a), 0);
    EXPECT_EQ(Column(1)[0], 42);

    // A sidebar entry of the unit's name opens a tab of its own.
    WriteRuleset("sidebar/Tank.txt", "Tank\r\n8 ");
    AddName(ruled::kSidebar, "Tank");
    PressLine(1, ruled::kSidebar, "Tank");
    PressLine(1, ruled::kSidebar, "Tank");
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Tank", "Hello", "Tank"}));
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kSidebar);
    EXPECT_EQ(Column(3), Fields({8}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RuledOpenTest, AMissingFileOrA256thTabOpensNothing) {
    StartRuled();
    AddName(ruled::kUnit, "Ghost");
    Choose(0, ruled::kUnit, "Ghost");
    EXPECT_TRUE(Tabs().empty());
    EXPECT_TRUE(Logged("ERROR: definition file missing: Ghost"));
    EXPECT_EQ(Real(rules, iv::main_lock), 0);
    EXPECT_EQ(Real(rules, iv::sub_menu_on), 0);

    WriteRuleset("unit/Tank.txt", "Tank\r\n1 ");
    AddName(ruled::kUnit, "Tank");
    for (int i = 0; i < files::kMaxTabs; ++i)
        Call(fn::ds_list_add, {Var(rules, iv::tab_list).Get(), ("T" + std::to_string(i)).c_str()});
    Choose(0, ruled::kUnit, "Tank");
    EXPECT_EQ(Tabs().size(), 255u);
    EXPECT_TRUE(Logged("ERROR: at most 255 definitions can be open"));
    Create(ruled::kUnit);
    EXPECT_EQ(Tabs().size(), 255u);
    EXPECT_FALSE(SavedExists("unit/New Unit0.txt"));
}

TEST_F(RuledOpenTest, CreateTakesTheFirstFreeNumberAndAClearedColumn) {
    StartRuled();
    // A column left by a closed tab.
    Var(rules, iv::entry).Set(7, 1, 99);
    Create(ruled::kSidebar);
    EXPECT_EQ(Names(ruled::kSidebar), (std::vector<std::string>{"New Sidebar0"}));
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"New Sidebar0"}));
    EXPECT_EQ(Texts(Var(rules, iv::tab_list_static).Get()), (std::vector<std::string>{"New Sidebar0"}));
    EXPECT_EQ(Numbers(Var(rules, iv::tab_type).Get()), (std::vector<double>{0}));
    EXPECT_EQ(Numbers(Var(rules, iv::tab_list_asso).Get()), (std::vector<double>{0}));
    EXPECT_EQ(Real(rules, iv::active_tab), 0);
    EXPECT_EQ(Real(rules, iv::active_tab_int), 1);
    EXPECT_EQ(EntryText(0, 1), "New Sidebar0");
    EXPECT_EQ(Column(1), Fields({}));
    EXPECT_EQ(Var(rules, iv::expand_array).Get().At(0).Real(), 1);

    // New Sidebar1 listed after 0, a case-different name that blocks nothing, and a file on disk
    // under the next number.
    AddName(ruled::kSidebar, "New Sidebar1");
    AddName(ruled::kSidebar, "new sidebar3");
    Create(ruled::kSidebar);
    EXPECT_EQ(Names(ruled::kSidebar).back(), "New Sidebar2");
    WriteSaved("sidebar/New Sidebar3.txt", "kept");
    Create(ruled::kSidebar);
    EXPECT_EQ(Names(ruled::kSidebar).back(), "New Sidebar4");
    EXPECT_EQ(Saved("sidebar/New Sidebar3.txt"), "kept");

    Create(ruled::kString);
    EXPECT_EQ(EntryText(1, 4), "Enter String Here");
    EXPECT_EQ(Real(rules, iv::active_tab_type), ruled::kString);
    EXPECT_EQ(Real(rules, iv::active_tab), 3);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RuledOpenTest, DuplicateCopiesTheFileUnderANewName) {
    StartRuled();
    WriteRuleset("unit/Tank.txt", "Tank\r\n3 4.5 " + std::string(2, '0'));
    AddName(ruled::kUnit, "Tank");
    Choose(1, ruled::kUnit, "Tank");
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"Tank", "Tank0"}));
    EXPECT_EQ(Saved("unit/Tank0.txt"), "Tank0\r\n3 4.5 00");
    EXPECT_TRUE(Tabs().empty());
    EXPECT_EQ(Real(rules, iv::sub_menu_on), 0);
    RulesEvent(5);
    EXPECT_EQ(Saved("compiled/prod_default.txt"),
              "[Prod Default]\r\n\r\nTank\r\n1 3 4.5 00\r\n\r\nTank0\r\n2 3 4.5 00\r\n\r\n");

    // The copy name: Tank1 and Tank0 listed give Tank2; tank0 does not block Tank0 elsewhere.
    Call(fn::ds_list_clear, {Var(rules, iv::l_units).Get()});
    for (const char* name : {"Tank", "Tank1", "Tank0"})
        AddName(ruled::kUnit, name);
    Choose(1, ruled::kUnit, "Tank");
    EXPECT_EQ(Names(ruled::kUnit).back(), "Tank2");
    AddName(ruled::kWeapon, "tank0");
    WriteRuleset("weapon/Gun.txt", "Gun\r\n1 ");
    AddName(ruled::kWeapon, "Gun");
    Choose(1, ruled::kWeapon, "Gun");
    EXPECT_EQ(Names(ruled::kWeapon).back(), "Gun0");
    EXPECT_EQ(Names(ruled::kUnit).back(), "Tank2");
}

TEST_F(RuledOpenTest, DeleteAndSpawnInLeaveTabsAndFiles) {
    StartRuled();
    WriteRuleset("unit/Tank.txt", "Tank\r\n1 ");
    AddName(ruled::kUnit, "Jeep");
    AddName(ruled::kUnit, "Tank");
    Choose(0, ruled::kUnit, "Tank");
    ASSERT_EQ(Tabs(), (std::vector<std::string>{"Tank"}));
    Choose(2, ruled::kUnit, "Tank");
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"Jeep", "Tank"}));
    Var(rules, iv::side_select_index) = 4;
    WriteSaved("unit/Tank.txt", "Tank\r\n2 ");  // a saved copy, which Delete leaves too
    Choose(3, ruled::kUnit, "Tank");
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"Jeep"}));
    EXPECT_EQ(Saved("unit/Tank.txt"), "Tank\r\n2 ");
    EXPECT_EQ(Real(rules, iv::side_select_index), -1);
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Tank"}));
    EXPECT_EQ(Real(rules, iv::main_lock), 0);
    EXPECT_EQ(Real(rules, iv::sub_menu_on), 0);
    // Deleting a name that is not listed changes nothing.
    Choose(3, ruled::kUnit, "Nobody");
    EXPECT_EQ(Names(ruled::kUnit), (std::vector<std::string>{"Jeep"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace ruled_test

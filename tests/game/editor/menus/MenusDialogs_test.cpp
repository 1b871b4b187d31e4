// The save-as, open map, New Rules and Open Rules dialogs, and the names they refuse.
#include "Files/Object/Object_Instance.h"
#include "game/editor/menus/MenusFixture.h"

using namespace wq;

namespace editor_test {
namespace {

using Names = std::vector<std::string>;

TEST_F(MenusTest, NameChecks) {
    for (const char* name : {"dunes", "My Map_2.v-1", "configs", "a.b"})
        EXPECT_TRUE(menus::MapNameAccepted(name)) << name;
    for (const char* name : {"", ".", "..", "a/b", "a\\b", "config", "CONFIG", "MapList", "rulelist",
                             "build_id_default", "newdev", "News_Home", "caf\xC3\xA9"})
        EXPECT_FALSE(menus::MapNameAccepted(name)) << name;
    EXPECT_TRUE(menus::RulesetNameAccepted("config"));
    EXPECT_FALSE(menus::RulesetNameAccepted("../x"));
}

TEST_F(MenusTest, SaveAsWritesTheMapAndListsItOnce) {
    StartMenus();
    Choose(0, 3);
    Slot(editor, bv::keyboard_string) = "dunes";
    Press(1180, 674);  // between the buttons
    EXPECT_FALSE(SavedExists("dunes.txt"));
    Press(1220, 674);
    EXPECT_TRUE(SavedExists("dunes.txt"));
    EXPECT_EQ(Saved("maplist.txt"), "dunes\r\n");
    EXPECT_STREQ(Var(Console(), iv::load_map).Get().Text(), "dunes");
    EXPECT_STREQ(Var(Console(), iv::save_map).Get().Text(), "dunes");
    EXPECT_EQ(Ed(iv::saveas), 1);  // open until Cancel
    EXPECT_EQ(Ed(iv::lock), 1);
    EXPECT_EQ(Controller(), nullptr);  // the writer took the match down

    ASSERT_TRUE(errors.empty()) << errors.front();
}

// The match restarts after a save; saving there again under a listed name lists it once.
TEST_F(MenusTest, SavingUnderAListedNameWritesWithoutListingAgain) {
    StartMenus();
    WriteFile("maplist.txt", "dunes\r\nriver\r\n");
    Choose(0, 3);
    Slot(editor, bv::keyboard_string) = "river";
    Press(1220, 674);
    EXPECT_TRUE(SavedExists("river.txt"));
    EXPECT_FALSE(SavedExists("maplist.txt"));  // nothing appended
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, SaveAsRefusesNamesThatAreNotPlainOrAreTheGamesFiles) {
    StartMenus();
    Var(Console(), iv::load_map) = "before";
    Choose(0, 3);
    for (const char* name : {"config", "..", "a/b", ""}) {
        SCOPED_TRACE(name);
        Slot(editor, bv::keyboard_string) = name;
        Press(1220, 674);
        EXPECT_TRUE(Logged(std::string("ERROR: name refused: ") + name));
        EXPECT_FALSE(SavedExists(std::string(name) + ".txt"));
        EXPECT_FALSE(SavedExists("maplist.txt"));
        EXPECT_EQ(Ed(iv::saveas), 1);
        EXPECT_STREQ(Var(Console(), iv::load_map).Get().Text(), "before");
        ASSERT_NE(Controller(), nullptr);
    }
    // "Save" under a stored name is checked the same way.
    Var(Console(), iv::load_map) = "Config";
    Var(editor, iv::saveas) = 0;
    Var(editor, iv::lock) = 0;
    Choose(0, 2);
    EXPECT_TRUE(Logged("ERROR: name refused: Config"));
    EXPECT_FALSE(SavedExists("Config.txt"));
    ASSERT_NE(Controller(), nullptr);

    Choose(0, 3);
    Press(1140, 674);  // Cancel
    EXPECT_EQ(Ed(iv::saveas), 0);
    EXPECT_EQ(Ed(iv::lock), 0);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, AFailedSaveKeepsTheMatchAndListsNothing) {
    StartMenus();
    std::filesystem::create_directories(SavePath("") + "/stuck.txt");  // nothing can replace it
    const std::string before = Var(Console(), iv::load_map).Get().Text();
    Choose(0, 3);
    Slot(editor, bv::keyboard_string) = "stuck";
    Press(1220, 674);
    EXPECT_TRUE(Logged("ERROR: save failed"));
    EXPECT_FALSE(SavedExists("maplist.txt"));
    EXPECT_EQ(Var(Console(), iv::load_map).Get().Text(), before);
    EXPECT_NE(Controller(), nullptr);
    EXPECT_EQ(Ed(iv::saveas), 1);
}

TEST_F(MenusTest, OpenMapPicksARowAndRestartsOnIt) {
    StartMenus();
    WriteFile("maplist.txt", "dunes\r\nriver\r\ncoast\r\n");
    Choose(0, 1);
    Press(1220, 904);  // Accept with no row picked
    EXPECT_EQ(Ed(iv::open), 1);
    ASSERT_NE(Controller(), nullptr);
    Press(700, 152 + 32);  // row 2
    Press(700, 152);       // row 0
    EXPECT_EQ(Ed(iv::open_select), 0);
    Press(700, 160);  // between rows 0 and 1
    EXPECT_EQ(Ed(iv::open_select), 0);
    Var(editor, iv::open_select) = -1;
    Press(700, 160);
    EXPECT_EQ(Ed(iv::open_select), -1);
    Press(700, 168);  // row 1
    Var(Console(), iv::mem_ed) = 0;
    Press(1220, 904);
    EXPECT_STREQ(Var(Console(), iv::load_map).Get().Text(), "river");
    EXPECT_EQ(Real(Console(), iv::mem_ed), 1);
    EXPECT_EQ(Real(Console(), iv::mem_pos), 1);
    EXPECT_EQ(Controller(), nullptr);
    EXPECT_TRUE(IdsOf(obj::obj_ruled).empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, RulesDialogsSwitchTheRulesetAndRestartTheRulesEditor) {
    StartMenus();
    Choose(2, 1);  // New Rules
    Slot(editor, bv::keyboard_string) = "desert";
    Press(1180, 674);
    EXPECT_EQ(Ed(iv::saverule), 1);
    Slot(editor, bv::keyboard_string) = "../up";
    Press(1220, 674);
    EXPECT_TRUE(Logged("ERROR: name refused: ../up"));
    EXPECT_EQ(Ed(iv::saverule), 1);
    Slot(editor, bv::keyboard_string) = "desert";
    Press(1220, 674);
    EXPECT_STREQ(Var(Console(), iv::ruleset).Get().Text(), "desert");
    EXPECT_TRUE(IdsOf(obj::obj_ruled).empty());
    EXPECT_EQ(Slot(editor, bv::alarm, 2).Get().Real(), 1);
    EXPECT_EQ(Ed(iv::saverule), 0);
    EXPECT_EQ(Ed(iv::lock), 0);
    EXPECT_EQ(Saved("rulelist.txt"), "desert\r\n");

    Perform(editor, EVENT_ALARM, 2);  // the new rules editor
    ASSERT_EQ(IdsOf(obj::obj_ruled).size(), 1u);
    Slot(Instance_FindById(IdsOf(obj::obj_ruled).front()), bv::visible) = 0;
    WriteFile("rulelist.txt", "test\r\narctic\r\n");
    std::filesystem::remove(SavePath("rulelist.txt"));
    Choose(2, 2);  // Open Rules
    EXPECT_EQ(List(iv::rulelist), (Names{"test", "arctic"}));
    Press(1220, 904);  // before a pick
    EXPECT_EQ(Ed(iv::openrule), 1);
    EXPECT_EQ(Ed(iv::lock), 1);
    Press(700, 168);
    Press(1220, 904);
    EXPECT_STREQ(Var(Console(), iv::ruleset).Get().Text(), "arctic");
    EXPECT_EQ(Ed(iv::openrule), 0);
    EXPECT_EQ(Ed(iv::lock), 0);
    EXPECT_TRUE(IdsOf(obj::obj_ruled).empty());
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test

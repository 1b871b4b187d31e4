// The map and ruleset list files, and the faction list of the current ruleset.
#include "game/editor/menus/MenusFixture.h"

using namespace wq;

namespace editor_test {
namespace {

using Names = std::vector<std::string>;

TEST_F(MenusTest, ListFilesReadIntoMaplistAndRulelist) {
    struct Case {
        const char* text;  // nullptr: no file
        Names maps, rules;
    };
    const Case cases[] = {
        {"A\r\n\r\nB\r\n", {"A", "B"}, {"A", "", "B"}},
        {"A\n\nB\n", {"A", "B"}, {"A", "", "B"}},
        {"", {}, {""}},
        {"A\r\nB", {"A", "B"}, {"A", "B"}},
        {"\xEF\xBB\xBFna me\r\n", {"na me"}, {"na me"}},
        {nullptr, {}, {}},
    };
    StartMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        if (c.text) {
            WriteFile("maplist.txt", c.text);
            WriteFile("rulelist.txt", c.text);
        } else {
            std::filesystem::remove(bundleRoot + "/maplist.txt");
            std::filesystem::remove(bundleRoot + "/rulelist.txt");
        }
        UserEvent(11);
        UserEvent(13);
        EXPECT_EQ(List(iv::maplist), c.maps);
        EXPECT_EQ(List(iv::rulelist), c.rules);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, AddingANameKeepsItOnceAndEndsAnOpenLastLine) {
    StartMenus();
    // No file yet: adding makes it.
    Var(Console(), iv::ruleset) = "desert";
    UserEvent(12);
    EXPECT_EQ(Saved("rulelist.txt"), "desert\r\n");

    WriteFile("maplist.txt", "A\r\nB");  // the game's copy, its last line open
    for (const char* name : {"A", "B", "b", "B", "b"}) {
        Var(Console(), iv::load_map) = name;
        UserEvent(10);
    }
    EXPECT_EQ(Saved("maplist.txt"), "A\r\nB\r\nb\r\n");
    UserEvent(11);
    EXPECT_EQ(List(iv::maplist), (Names{"A", "B", "b"}));
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, FactionListIsRandomThenEachRecordsName) {
    struct Case {
        const char* text;  // nullptr: no file
        Names factions;
    };
    const Case cases[] = {
        {"[Faction Default]\r\n\r\nNorth\r\n1\r\n2\r\nSouth\r\n3\r\n4\r\n", {"Random", "North", "South"}},
        {"[Faction Default]\n\nNorth\n1\n2\nSouth\n3", {"Random", "North", "South"}},
        {"[Faction Default]\r\n\r\nNorth\r\n1\r\n2\r\nNorth\r\n3\r\n4\r\n", {"Random", "North", "North"}},
        {nullptr, {"Random"}},
    };
    StartMenus();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(no file)");
        const std::string file = "user/ruled/test/compiled/faction_default.txt";
        if (c.text)
            WriteFile(file, c.text);
        else
            std::filesystem::remove(bundleRoot + "/" + file);
        UserEvent(14);
        UserEvent(14);
        EXPECT_EQ(List(iv::faction_list), c.factions);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test

// Definition files and saving the open tabs.
#include "game/rules_editor/RuledFixture.h"

using namespace wq;

namespace ruled_test {
namespace {

std::string Zeros(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "0 ";
    return text;
}

TEST_F(RuledTest, ASavedTabWritesItsValuesInTheNumberForm) {
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<Value> fields;
        std::string line2;
    };
    StartRuled();
    const Case cases[] = {
        {"all zeros", ruled::kUnit, {}, Zeros(255)},
        {"2.5 and two thirds", ruled::kWeapon, {2.5, 2.0 / 3}, "2.5 0.666667 " + Zeros(253)},
        {"large and small",
         ruled::kSidebar,
         {100000, 1e6, 1234567, 0.00001, -2},
         "100000 1e+06 1.23457e+06 1e-05 -2 " + Zeros(250)},
        {"typed text", ruled::kFaction, {Value("12ab"), Value("ab"), Value("")}, "12 0 0 " + Zeros(252)},
        {"string text", ruled::kString, {Value("Cost %d")}, "Cost %d"},
        {"empty string", ruled::kString, {Value("")}, ""},
        {"string on two lines", ruled::kString, {Value("one\ntwo")}, "one\r\ntwo"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Def" + std::to_string(n++);
        AddName(c.kind, name);
        const int32_t column = AddTab(c.kind, name, c.fields);
        Scope s("test", rules, rules);
        EXPECT_TRUE(files::SaveTab(s, column - 1)) << c.what;
        const std::string file = std::string(ruled::kKinds[c.kind].word) + "/" + name + ".txt";
        EXPECT_EQ(Saved(file), name + "\r\n" + c.line2) << c.what;
        EXPECT_FALSE(SavedExists(file + ".tmp")) << c.what;
    }
    EXPECT_EQ(Zeros(255).size(), 510u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RuledTest, ARefusedNameWritesNothingAndKeepsTheOldFile) {
    const std::string refused[] = {"a\\b", "..", ".", "", "a/b", "c:d", "tab\there", "Twice"};
    StartRuled();
    AddName(ruled::kUnit, "Twice");
    AddName(ruled::kUnit, "Twice");
    for (const std::string& name : refused) {
        WriteSaved("unit/Old.txt", "Old\r\n7 ");
        if (name != "Twice") AddName(ruled::kUnit, name);
        const int32_t column = AddTab(ruled::kUnit, name, {1}, "Old");
        Scope s("test", rules, rules);
        EXPECT_FALSE(files::SaveTab(s, column - 1)) << name;
        EXPECT_TRUE(Logged("ERROR: definition name refused: " + name)) << name;
        EXPECT_EQ(Saved("unit/Old.txt"), "Old\r\n7 ") << name;
        EXPECT_EQ(Texts(Var(rules, iv::tab_list).Get()).back(), name);  // the tab stays
    }
    EXPECT_FALSE(SavedExists("unit/a"));
    EXPECT_FALSE(SavedExists("unit/Twice.txt"));
    EXPECT_FALSE(SavedExists("a/b.txt"));
}

TEST_F(RuledTest, RenamingLeavesTheNewFileOnlyAndAFailedWriteKeepsTheOld) {
    StartRuled();
    WriteSaved("unit/A.txt", "A\r\n1 ");
    AddName(ruled::kUnit, "B");
    AddTab(ruled::kUnit, "B", {5}, "A");
    RulesEvent(5);
    EXPECT_EQ(Saved("unit/B.txt"), "B\r\n5 " + Zeros(254));
    EXPECT_FALSE(SavedExists("unit/A.txt"));
    // The next save replaces B.txt, the file it wrote.
    EXPECT_EQ(Texts(Var(rules, iv::tab_list_static).Get()), (std::vector<std::string>{"B"}));

    // C cannot be written (a folder stands in its place): A2 stays as it was.
    WriteSaved("unit/A2.txt", "A2\r\n1 ");
    std::filesystem::create_directories(SavePath("user/ruled/test/unit/C.txt"));
    AddName(ruled::kUnit, "C");
    const int32_t column = AddTab(ruled::kUnit, "C", {6}, "A2");
    Scope s("test", rules, rules);
    EXPECT_FALSE(files::SaveTab(s, column - 1));
    EXPECT_TRUE(Logged("ERROR: definition save failed: C"));
    EXPECT_EQ(Saved("unit/A2.txt"), "A2\r\n1 ");
    EXPECT_FALSE(SavedExists("unit/C.txt.tmp"));

    // A renamed tab whose old name another listed definition now has leaves that file alone.
    WriteSaved("unit/D.txt", "D\r\n9 ");
    AddName(ruled::kUnit, "D");
    AddName(ruled::kUnit, "E");
    const int32_t renamed = AddTab(ruled::kUnit, "E", {}, "D");
    EXPECT_TRUE(files::SaveTab(s, renamed - 1));
    EXPECT_EQ(Saved("unit/D.txt"), "D\r\n9 ");
}

TEST_F(RuledTest, SaveAndCompileWithNoTabWritesOnlyTheCompiledFiles) {
    StartRuled();
    RulesEvent(5);
    for (const ruled::Kind& k : ruled::kKinds) {
        EXPECT_EQ(Saved(std::string("compiled/") + k.compiled + ".txt"), std::string(k.header) + "\r\n\r\n");
        EXPECT_FALSE(SavedExists(k.word)) << k.word;
    }
}

TEST_F(RuledTest, ANewDefinitionHas256ValuesUntilItsFirstSave) {
    StartRuled();
    Var(rules, iv::side_select_type) = 0;
    Var(rules, iv::side_select_index_r) = ruled::kUnit;
    RulesEvent(2);
    EXPECT_EQ(Saved("unit/New Unit0.txt"), "New Unit0\r\n" + Zeros(256));
    Var(rules, iv::side_select_index_r) = ruled::kString;
    RulesEvent(2);
    EXPECT_EQ(Saved("string/New String0.txt"), "New String0\r\nEnter String Here");
    RulesEvent(5);
    EXPECT_EQ(Saved("unit/New Unit0.txt"), "New Unit0\r\n" + Zeros(255));
    EXPECT_EQ(Saved("string/New String0.txt"), "New String0\r\nEnter String Here");
}

}  // namespace
}  // namespace ruled_test

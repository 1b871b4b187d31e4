// The compile into the six compiled files, and the editor's end after it.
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

TEST_F(RuledTest, RecordsTakeTheListOrderAndTheFilesText) {
    StartRuled();
    WriteRuleset("sidebar/A.txt", "A\r\n" + Zeros(255));
    WriteRuleset("sidebar/B.txt", "B\r\n" + Zeros(255));
    AddName(ruled::kSidebar, "A");
    AddName(ruled::kSidebar, "B");
    // Created and never saved: 256 values.
    WriteRuleset("unit/Fresh.txt", files::NewDefinitionText(ruled::kUnit, "Fresh"));
    AddName(ruled::kUnit, "Fresh");
    // Opened, edited and saved by the compile: step 3 is action 1 with value 7.
    AddName(ruled::kScript, "Patrol");
    AddTab(ruled::kScript, "Patrol", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7});
    AddName(ruled::kFaction, "North");
    AddTab(ruled::kFaction, "North", {0, 0, 0, 5000, 3, 0, 0, 0, 0, 0, 1});
    WriteRuleset("string/Cost.txt", "Cost\r\nCost %d credits");
    AddName(ruled::kString, "Cost");
    WriteRuleset("string/Fresh.txt", files::NewDefinitionText(ruled::kString, "Fresh"));
    AddName(ruled::kString, "Fresh");
    RulesEvent(5);

    EXPECT_EQ(Saved("compiled/sidebar_default.txt"),
              "[Sidebar Default]\r\n\r\nA\r\n1 " + Zeros(255) + "\r\n\r\nB\r\n2 " + Zeros(255) + "\r\n\r\n");
    EXPECT_EQ(Saved("compiled/prod_default.txt"),
              "[Prod Default]\r\n\r\nFresh\r\n1 " + Zeros(256) + "\r\n\r\n");
    EXPECT_EQ(Saved("compiled/weapon_default.txt"), "[Weapon Default]\r\n\r\n");
    EXPECT_EQ(Saved("compiled/script_default.txt"),
              "[Script Default]\r\n\r\nPatrol\r\n1 " + Zeros(13) + "1 7 " + Zeros(240) + "\r\n\r\n");
    EXPECT_EQ(Saved("compiled/faction_default.txt"),
              "[Faction Default]\r\n\r\nNorth\r\n1 0 0 0 5000 3 0 0 0 0 0 1 " + Zeros(244) + "\r\n\r\n");
    EXPECT_EQ(
        Saved("compiled/string_default.txt"),
        "[String Default]\r\n\r\nCost\r\n1 Cost %d credits\r\n\r\nFresh\r\n2 Enter String Here\r\n\r\n");

    // B listed first takes id 1.
    Call(fn::ds_list_clear, {Var(rules, iv::l_sidebar).Get()});
    AddName(ruled::kSidebar, "B");
    AddName(ruled::kSidebar, "A");
    RulesEvent(5);
    EXPECT_EQ(Saved("compiled/sidebar_default.txt"),
              "[Sidebar Default]\r\n\r\nB\r\n1 " + Zeros(255) + "\r\n\r\nA\r\n2 " + Zeros(255) + "\r\n\r\n");
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RuledTest, AListedDefinitionWithoutAFileKeepsItsId) {
    StartRuled();
    WriteRuleset("string/One.txt", "One\r\nfirst");
    WriteRuleset("string/Three.txt", "Three\r\nthird");
    WriteRuleset("weapon/Gun.txt", "Gun\r\n4 ");
    for (const char* name : {"One", "Gone", "Three"})
        AddName(ruled::kString, name);
    AddName(ruled::kWeapon, "Lost");
    AddName(ruled::kWeapon, "Gun");
    RulesEvent(5);
    EXPECT_EQ(Saved("compiled/string_default.txt"),
              "[String Default]\r\n\r\nOne\r\n1 first\r\n\r\nGone\r\n2 \r\n\r\nThree\r\n3 third\r\n\r\n");
    EXPECT_EQ(Saved("compiled/weapon_default.txt"),
              "[Weapon Default]\r\n\r\nLost\r\n1 \r\n\r\nGun\r\n2 4 \r\n\r\n");
    // The two boxes of a missing string: its position, then its name; nothing waits for them.
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"1", "Gone"}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(RuledTest, AFailedCompiledFileKeepsTheOldOneAndSaysSo) {
    StartRuled();
    Var(Console(), iv::print_debug) = 1;
    WriteSaved("compiled/prod_default.txt", "[Prod Default]\r\n\r\nOld\r\n1 2 \r\n\r\n");
    std::filesystem::create_directories(SavePath("user/ruled/test/compiled/prod_default.txt.tmp"));
    RulesEvent(5);
    EXPECT_EQ(Saved("compiled/prod_default.txt"), "[Prod Default]\r\n\r\nOld\r\n1 2 \r\n\r\n");
    EXPECT_TRUE(Logged("ERROR: compile failed: prod_default.txt"));
    // Only the kinds that compiled say so, newest first, in green.
    EXPECT_EQ(Texts(Of(obj::obj_console, iv::print_string).Get()),
              (std::vector<std::string>{"Successfully compiled Factions", "Successfully compiled Scripts",
                                        "Successfully compiled Strings", "Successfully compiled Weapons",
                                        "Successfully compiled Sidebar"}));
    EXPECT_EQ(Numbers(Of(obj::obj_console, iv::colour_string).Get()), std::vector<double>(5, 32768));

    Var(Console(), iv::print_debug) = 0;
    Call(fn::ds_list_clear, {Of(obj::obj_console, iv::print_string).Get()});
    RulesEvent(5);
    EXPECT_TRUE(Texts(Of(obj::obj_console, iv::print_string).Get()).empty());
}

TEST_F(RuledTest, AfterTheCompileTheMapEditorReadsTheNewFactions) {
    StartRuled();
    Slot(rules, bv::visible) = 1;
    Var(editor, iv::lock) = 1;
    WriteRuleset("faction/North.txt", "North\r\n" + Zeros(255));
    AddName(ruled::kFaction, "North");
    // A faction made in the editor.
    Var(rules, iv::side_select_type) = 0;
    Var(rules, iv::side_select_index_r) = ruled::kFaction;
    RulesEvent(2);
    RulesEvent(5);
    EXPECT_EQ(Texts(Var(editor, iv::faction_list).Get()),
              (std::vector<std::string>{"Random", "North", "New Faction0"}));
    EXPECT_EQ(Slot(rules, bv::visible).Real(), 0);
    EXPECT_EQ(Real(editor, iv::lock), 0);
    // The tabs stay open for the next time the editor is shown.
    EXPECT_EQ(Texts(Var(rules, iv::tab_list).Get()), (std::vector<std::string>{"New Faction0"}));
    EXPECT_EQ(Real(rules, iv::active_tab_int), 1);
}

TEST_F(RuledTest, NewRulesSavesUnderTheChosenRulesetOnly) {
    StartRuled();
    const std::string shipped = "[Prod Default]\r\n\r\nTank\r\n1 5 \r\n\r\n";
    WriteRuleset("compiled/prod_default.txt", shipped, "tasty5");
    WriteRuleset("unit/Tank.txt", "Tank\r\n5 ", "tasty5");
    // New Rules "r2": the console names it, the map editor's alarm 2 makes the new editor.
    Var(Console(), iv::ruleset) = "r2";
    DestroyAll(obj::obj_ruled);
    Slot(editor, bv::alarm, 2) = 1;
    Step();
    ASSERT_EQ(IdsOf(obj::obj_ruled).size(), 1u);
    rules = Instance_FindById(IdsOf(obj::obj_ruled).front());
    Step();
    EXPECT_EQ(files::TextOf(Var(rules, iv::ruleset_name).Get()), "r2");
    Var(rules, iv::side_select_type) = 0;
    Var(rules, iv::side_select_index_r) = ruled::kUnit;
    RulesEvent(2);
    RulesEvent(5);
    EXPECT_EQ(Saved("compiled/prod_default.txt", "r2"),
              "[Prod Default]\r\n\r\nNew Unit0\r\n1 " + Zeros(255) + "\r\n\r\n");
    EXPECT_FALSE(SavedExists("", "tasty5"));
    std::ifstream in(bundleRoot + "/user/ruled/tasty5/compiled/prod_default.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), shipped);
}

}  // namespace
}  // namespace ruled_test

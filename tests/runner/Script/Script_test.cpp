#include <cstring>

#include "Files/Script/Script_Class.h"
#include "Files/Support/Support_Stream.h"
#include "Platform/MemoryManager.h"
#include "runner/Runner/GameDataTestSupport.h"

using ScriptTest = GameDataTest;

TEST_F(ScriptTest, TheLaterOfTwoEqualNamesIsFound) {
    gamedata::GameData g = SampleGame();
    g.scripts = {{true, "scr_twin", 0}, {true, "scr_other", 1}, {true, "scr_twin", 1}};
    ASSERT_TRUE(Load(g));
    EXPECT_EQ(Script_FindByName("scr_twin"), 2);
    EXPECT_EQ(Script_FindByName("scr_Twin"), -1);
    EXPECT_EQ(Script_FindByName("nothing"), -1);
    EXPECT_EQ(Script_Get(3), nullptr);
    EXPECT_EQ(Script_Get(-1), nullptr);
}

TEST_F(ScriptTest, PerformCallsTheCompiledEntryAndReleasesTheArguments) {
    ASSERT_TRUE(Load(SampleGame()));
    ASSERT_TRUE(Script_Prepare());
    ScriptValue outer[1];
    ScriptValue_MakeReal(&outer[0], 1);
    ScriptArguments = outer;
    ScriptArgumentCount = 1;

    ScriptValue args[2];
    ScriptValue_MakeReal(&args[0], 7.5);
    ScriptValue_MakeString(&args[1], "text");
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    testgame::LastCall() = {};
    ASSERT_TRUE(Script_Perform(2, nullptr, nullptr, 2, &result, args));
    EXPECT_EQ(testgame::LastCall().entry, 1);
    EXPECT_EQ(testgame::LastCall().argc, 2);
    EXPECT_EQ(testgame::LastCall().firstArgument, 7.5);
    EXPECT_EQ(ScriptValue_ToReal(&result), 101.0);
    for (ScriptValue& a : args)
        EXPECT_EQ(a.Kind(), ValueKind::Undefined);
    EXPECT_EQ(ScriptArguments, outer);  // the caller's arguments again
    EXPECT_EQ(ScriptArgumentCount, 1);
    ScriptArguments = nullptr;
    ScriptArgumentCount = 0;

    EXPECT_FALSE(Script_Perform(1, nullptr, nullptr, 0, &result, nullptr));  // empty slot
    EXPECT_FALSE(Script_Perform(9, nullptr, nullptr, 0, &result, nullptr));
}

TEST_F(ScriptTest, PrepareRunsTheGlobalInitialisationCode) {
    gamedata::GameData g = SampleGame();
    g.globalInit = {5};
    ASSERT_TRUE(Load(g));
    testgame::LastCall() = {};
    ASSERT_TRUE(Script_Prepare());
    EXPECT_EQ(testgame::LastCall().entry, 5);
}

TEST_F(ScriptTest, AScriptWithoutCodeStopsThePreparation) {
    GameData_SetCompiledGame(nullptr);  // no compiled code and no CODE chunk
    gamedata::GameData g = SampleGame();
    g.scripts = {{true, "scr_lonely", 0}};
    ASSERT_TRUE(Load(g));
    EXPECT_FALSE(Script_Prepare());
    const char* last = Error_GetLastErrorText();
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::string(last).rfind("COMPILATION ERROR in Script: scr_lonely\n", 0), 0u);
}

TEST_F(ScriptTest, CodeOutsideTheTableFailsTheLoad) {
    gamedata::GameData g = SampleGame();
    g.scripts = {{true, "scr_far", 99}};
    EXPECT_FALSE(Load(g));
    EXPECT_NE(std::string(GameData_LastError()).find("script scr_far names code 99"), std::string::npos);
    g.scripts = {};
    g.globalInit = {-1};
    EXPECT_FALSE(Load(g));
}

TEST_F(ScriptTest, StoredTextIsUnscrambled) {
    const char* source = "show_message(\"hi\");";
    CScript script("scr");
    int64_t n = static_cast<int64_t>(strlen(source));
    script.textStream = new CStream(n);
    script.textStream->Write(source, n);
    script.textStream->Scramble(Stream_ScriptTextSeed, 0, n);
    ASSERT_NE(memcmp(script.textStream->GetBuffer(), source, static_cast<size_t>(n)), 0);
    char* text = script.GetText();
    EXPECT_STREQ(text, source);
    MemoryManager::Free(text);

    CScript empty("none");
    text = empty.GetText();
    EXPECT_STREQ(text, "");
    MemoryManager::Free(text);
}

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Process.h"
#include "Files/IO/IO_Window.h"
#include "Files/Option/Option_Run.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"
#include "Platform/MemoryManager.h"
#include "runner/Runner/GameDataTestSupport.h"

namespace {

struct Recorded {
    int exitCode = -1;
    int terminateCode = -1;
};
Recorded& Seen() {
    static Recorded r;
    return r;
}

class RunnerLoadTest : public GameDataTest {
protected:
    void SetUp() override {
        GameDataTest::SetUp();
        Seen() = {};
        char pattern[] = "/tmp/runnerload_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        Process_SetExitRoutine([](int code) { Seen().exitCode = code; });
        Window_ResetState();  // no quit left in the queue stops the run this test starts
        RunConfig.debugMode = true;
        RunConfig.trace = false;
        Running = false;
        ErrorHandlers handlers = Error_GetHandlers();
        handlers.terminate = [](int code) { Seen().terminateCode = code; };
        Error_SetHandlers(handlers);
    }
    void TearDown() override {
        GameDataTest::TearDown();
        std::string command = "rm -rf '" + folder + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    void WriteText(const std::string& name, const std::string& text) {
        FILE* f = fopen((folder + "/" + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
    }
    void WriteGame(const std::string& name, const gamedata::GameData& g) {
        std::string error;
        ASSERT_TRUE(gamedata::WriteFile(g, folder + "/" + name, &error)) << error;
    }
    void SetGameFile(const std::string& name) {
        MemoryManager::Free(GameFileName);
        GameFileName = String_Duplicate((folder + "/" + name).c_str());
    }
    std::string folder;
};

}  // namespace

TEST_F(RunnerLoadTest, IniAndDebugFilesSitBesideTheGame) {
    struct Case {
        const char* game;
        const char* ini;
        const char* debug;
    };
    const Case cases[] = {
        {"/g/x.win", "/g/options.ini", "/g/x.qzdebug"},
        {"C:\\g\\x.win", "C:\\g/options.ini", "C:\\g\\x.qzdebug"},
        {"/g.d/data", "/g.d/options.ini", "/g.d/data.qzdebug"},
        {"x.win", "", "x.qzdebug"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.game);
        char path[256];
        RunnerLoad_IniPath(c.game, path, sizeof path);
        EXPECT_STREQ(path, c.ini);
        RunnerLoad_DebugPath(c.game, path, sizeof path);
        EXPECT_STREQ(path, c.debug);
    }
}

TEST_F(RunnerLoadTest, LoadsTheFileItsOptionsAndItsDebugFileThenStartsTheGame) {
    WriteGame("x.win", SampleGame());
    WriteText("options.ini", "[DEFAULT]\nDebug=0\nOrientPortrait=0\nTrace=1\n");
    // A debug side file with the three chunks it keeps.
    auto word = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    std::string debug = "FORM" + word(0) + "DBGI" + word(8) + "abcdefgh" + "SCPT" + word(4) + "wxyz" +
                        "INST" + word(8) + word(3) + "name";
    uint32_t length = static_cast<uint32_t>(debug.size() - 8);
    memcpy(&debug[4], &length, 4);
    WriteText("x.qzdebug", debug);
    SetGameFile("x.win");

    RunnerLoadGame();
    EXPECT_EQ(Seen().exitCode, -1);
    EXPECT_NE(trace.out.find("IFF wad found\n"), std::string::npos);
    EXPECT_FALSE(RunConfig.debugMode);  // Debug=0 turns debug mode off
    EXPECT_TRUE(RunConfig.trace);
    EXPECT_FALSE(OrientPortrait);
    EXPECT_TRUE(OrientLandscape);
    ASSERT_NE(DebugFile_Info(), nullptr);
    EXPECT_EQ(memcmp(DebugFile_Info(), "efgh", 4), 0);  // past the chunk's first word
    EXPECT_NE(DebugFile_Sources(), nullptr);
    EXPECT_EQ(DebugFile_InstanceCount(), 3);
    EXPECT_EQ(memcmp(DebugFile_InstanceNames(), "name", 4), 0);
    EXPECT_STREQ(LoadSave_GetBundleRoot(), folder.c_str());
    EXPECT_NE(FirstGameFileName, nullptr);

    ASSERT_TRUE(RunnerLoad_PrePass());
    ASSERT_TRUE(PrepareGame()) << GameData_LastError();
    EXPECT_TRUE(Running) << "the run started";
    EXPECT_EQ(Object_GetCount(), 2);
    EXPECT_NE(trace.out.find("Object_Prepare() \nPreparing 2 objects:"), std::string::npos);
    EXPECT_NE(trace.out.find("Finished PrepareGame() \n"), std::string::npos);
}

TEST_F(RunnerLoadTest, AMalformedFileIsReportedAndEndsTheProcess) {
    WriteGame("x.win", SampleGame());
    SetGameFile("x.win");
    RunnerLoadGame();
    ASSERT_TRUE(RunnerLoad_PrePass());
    // Break the object chunk's first offset after the pre-pass.
    uint8_t* d = RunnerLoad_Data();
    for (uint32_t at = 8; at + 8 <= RunnerLoad_Size(); at += 8 + *reinterpret_cast<uint32_t*>(d + at + 4))
        if (memcmp(d + at, "OBJT", 4) == 0) memset(d + at + 12, 0xFF, 4);
    EXPECT_FALSE(PrepareGame());
    EXPECT_FALSE(Running) << "no run started";
    EXPECT_EQ(Seen().terminateCode, 1);
    EXPECT_NE(trace.out.find("Failed to load the game\n"), std::string::npos);
    ASSERT_NE(Error_GetLastErrorText(), nullptr);
    EXPECT_EQ(std::string(Error_GetLastErrorText()).rfind("Error on load\n", 0), 0u);
    EXPECT_TRUE(TablesEmpty());
}

TEST_F(RunnerLoadTest, AFailingPreparationStepStopsTheStart) {
    GameData_SetCompiledGame(nullptr);  // scripts without code cannot be compiled
    gamedata::GameData g = SampleGame();
    g.scripts = {{true, "scr", 0}};  // no code: the code field is a (missing) source text
    WriteGame("x.win", g);
    SetGameFile("x.win");
    RunnerLoadGame();
    ASSERT_TRUE(RunnerLoad_PrePass());
    EXPECT_FALSE(PrepareGame());
    EXPECT_FALSE(Running) << "no run started";
    EXPECT_NE(trace.out.find("Script_Prepare() \nFailed to compile the scripts.\n"), std::string::npos);
}

TEST_F(RunnerLoadTest, NoGameEndsTheProcessOrTheChainedGame) {
    SetGameFile("missing.win");
    RunnerLoadGame();
    EXPECT_EQ(Seen().exitCode, 1);
    EXPECT_NE(trace.out.find("FAILED to load File"), std::string::npos);
    EXPECT_NE(trace.out.find("Unable to find game!!: "), std::string::npos);

    Seen() = {};
    MemoryManager::Free(GameFileName);
    GameFileName = nullptr;
    RunnerLoadGame();  // headless: no dialog to ask
    EXPECT_EQ(Seen().exitCode, 1);

    Seen() = {};
    ChainedGameRunning = true;
    PendingRoom = ROOM_NONE;
    RunnerLoadGame();
    EXPECT_EQ(Seen().exitCode, -1);
    EXPECT_EQ(PendingRoom, ROOM_END_GAME);
}

TEST_F(RunnerLoadTest, AnEmbeddedGameIgnoresTheGameFileButReadsOptionsBesideTheExecutable) {
    std::vector<uint8_t> bytes = gamedata::Write(SampleGame());
    info.form = bytes.data();
    info.formSize = static_cast<int32_t>(bytes.size());
    SetGameFile("other.win");  // as "-game" would give
    RunnerLoadGame();
    EXPECT_EQ(Seen().exitCode, -1);
    EXPECT_STREQ(GameFileName, GetExecutablePath());
    ASSERT_EQ(RunnerLoad_Size(), bytes.size());
    EXPECT_NE(RunnerLoad_Data(), bytes.data());  // a private copy: loading patches code words
    EXPECT_EQ(memcmp(RunnerLoad_Data(), bytes.data(), bytes.size()), 0);
    ASSERT_TRUE(RunnerLoad_PrePass());
    EXPECT_TRUE(PrepareGame());
    info.form = nullptr;
    info.formSize = 0;
}

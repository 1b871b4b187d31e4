// The command line and the [Windows] section of options.ini.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Files/Code/Code_CodeObject.h"
#include "Files/Code/Code_Console.h"
#include "Files/IO/IO_Ini.h"
#include "Files/Run/Run_Timing.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Option/Option_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "Platform/MemoryManager.h"

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }
    static void Parse(std::vector<std::string> words) {
        words.insert(words.begin(), "isofront");
        CommandLine_Parse(words);
    }
    static void ReadIni(const char* text) {
        IniFile ini;
        ini.LoadFromText(text);
        Options_ReadWindowsSection(&ini);
    }
    static std::string GameFile() { return GameFileName ? GameFileName : "<none>"; }
};

TEST_F(CommandLineTest, GameFileIsOneWordWhateverItHolds) {
    // What the shell made of -game "a b/c.win" and of -game a b/c.win.
    Parse({"-game", "a b/c.win"});
    EXPECT_EQ(GameFile(), "a b/c.win");
    Parse({"-game", "a", "b/c.win"});
    EXPECT_EQ(GameFile(), "a");
    // The stray word is ignored but counted; the program is the first word.
    ASSERT_EQ(ParameterList.size(), 4u);
    EXPECT_EQ(ParameterList[0], "isofront");
    EXPECT_EQ(ParameterList[3], "b/c.win");
}

TEST_F(CommandLineTest, DebugOnlyBeforeAGameFileIsKnown) {
    Parse({"-debug", "-game", "x.win"});
    EXPECT_TRUE(RunConfig.debugMode);
    EXPECT_EQ(RunConfig.debugFlags, 2);
    EXPECT_TRUE(AssertHookInstalled);

    CommandLine_Reset();
    MemoryManager::Free(GameFileName);
    GameFileName = nullptr;
    Parse({"-game", "x.win", "-debug"});
    EXPECT_FALSE(RunConfig.debugMode);
    EXPECT_FALSE(AssertHookInstalled);

    // A data.win beside the executable was found before the parse.
    CommandLine_Reset();
    Parse({"-debug", "-audiodebug"});  // GameFileName still holds x.win
    EXPECT_FALSE(RunConfig.debugMode);
    EXPECT_EQ(RunConfig.debugFlags, 16);
}

TEST_F(CommandLineTest, SwitchesAndTheirEffects) {
    Parse({"-noerrors",         "-oldexec",       "-noaudio",      "-inawindow",
           "-headless",         "-trace",         "-ext",          "-steam",
           "-software",         "-intel",         "-networkdebug", "-vanillaGFX",
           "-compresstextures", "-nodirectinput", "-manualvsync",  "-dir",
           "somewhere",         "-exit",          "next.win",      "-output",
           "out.txt",           "-debugoutput",   "dbg.txt",       "-record",
           "input.rec",         "-profiledump",   "prof.dat",      "120"});
    const RunConfiguration& c = RunConfig;
    EXPECT_FALSE(Option_ShowErrors);
    EXPECT_TRUE(Code_OldExecution && c.oldExecution);
    EXPECT_TRUE(c.audioDisabled);
    EXPECT_TRUE(c.windowed && GameData_ForceWindowed);
    EXPECT_TRUE(HeadlessMode);
    EXPECT_TRUE(c.trace && c.extensionCallsDisabled && c.steamBuild && c.softwareVertexProcessing);
    EXPECT_TRUE(c.manualClears && c.adapterWorkaround && c.networkDebug && c.vanillaGraphics);
    EXPECT_TRUE(c.compressTextures && c.noDirectInput && c.alternateSync);
    EXPECT_EQ(c.directory, "somewhere");
    EXPECT_TRUE(c.hasExitGame);
    EXPECT_EQ(c.exitGameFile, "next.win");
    EXPECT_STREQ(ConsoleOutputFile, "out.txt");
    EXPECT_STREQ(ConsoleDebugOutputFile, "dbg.txt");
    EXPECT_TRUE(c.recordInput && !c.playbackInput);
    EXPECT_EQ(c.inputFile, "input.rec");
    EXPECT_TRUE(c.profileDump);
    EXPECT_EQ(c.profileDumpFile, "prof.dat");
    EXPECT_EQ(c.profileDumpFrames, 120);

    // These start over at every parse; the rest stay.
    Parse({});
    EXPECT_FALSE(c.oldExecution || Code_OldExecution || c.audioDisabled || c.windowed ||
                 GameData_ForceWindowed);
    EXPECT_FALSE(c.recordInput || c.extensionCallsDisabled);
    EXPECT_TRUE(HeadlessMode && c.trace && c.steamBuild);
    EXPECT_FALSE(Option_ShowErrors);
}

TEST_F(CommandLineTest, OptionsAreWholeCaseSensitiveWords) {
    Parse({"-HEADLESS", "-headlessly", "headless", "-noaudio"});
    EXPECT_FALSE(HeadlessMode);
    EXPECT_TRUE(RunConfig.audioDisabled);
    EXPECT_EQ(ParameterList.size(), 5u);
}

TEST_F(CommandLineTest, AnOptionWithoutItsArgumentChangesNothing) {
    Parse({"-sleepmargin"});
    EXPECT_EQ(SleepMargin, 10);
    EXPECT_FALSE(RunConfig.sleepMarginOverride);
    Parse({"-game"});
    EXPECT_EQ(GameFile(), "<none>");
    Parse({"-profiledump", "file"});
    EXPECT_FALSE(RunConfig.profileDump);
    Parse({"-maxsteps"});
    EXPECT_EQ(MaxSteps, 0);
}

TEST_F(CommandLineTest, StepLimit) {
    Parse({"-maxsteps", "600"});
    EXPECT_EQ(MaxSteps, 600);
    Parse({"-maxsteps", "-3"});
    EXPECT_EQ(MaxSteps, 0) << "a negative limit is no limit";
}

TEST_F(CommandLineTest, PlayerUrlArguments) {
    struct Case {
        const char* word;
        const char* args;
    };
    const Case cases[] = {
        {"dedadeve://level/3/", "level/3"},
        {"dedadeve:level", "level"},
        {"dedadeve://", ""},
        {"dedadeve:a//", "a/"},
    };
    for (const Case& c : cases) {
        CommandLine_Reset();
        Parse({c.word});
        EXPECT_TRUE(RunConfig.hasLaunchArguments) << c.word;
        EXPECT_EQ(RunConfig.launchArguments, c.args) << c.word;
    }
}

TEST_F(CommandLineTest, SleepMarginFromTheCommandLineBeatsOptionsIni) {
    Parse({"-sleepmargin", "-5"});
    EXPECT_EQ(SleepMargin, -5);
    ReadIni("[Windows]\nSleepMargin=3\n");
    EXPECT_EQ(SleepMargin, -5);

    CommandLine_Reset();
    Timing_ResetState();
    ReadIni("[Windows]\nSleepMargin=-5\n");
    EXPECT_EQ(SleepMargin, 0);
    ReadIni("[Windows]\nSleepMargin=4\n");
    EXPECT_EQ(SleepMargin, 4);
    // An empty or absent key is skipped.
    ReadIni("[Windows]\nSleepMargin=\n");
    EXPECT_EQ(SleepMargin, 4);
}

TEST_F(CommandLineTest, VertexBufferMethod) {
    struct Case {
        const char* ini;
        bool single, none;
    };
    const Case cases[] = {
        {"[Windows]\nVertexBufferMethod=0\n", true, false},
        {"[Windows]\nVertexBufferMethod=1\n", false, false},
        {"[Windows]\nVertexBufferMethod=2\n", false, true},
        {"[Windows]\nVertexBufferMethod=7\n", true, false},  // unchanged defaults
    };
    for (const Case& c : cases) {
        CommandLine_Reset();
        ReadIni(c.ini);
        EXPECT_EQ(RunConfig.singleVertexBuffer, c.single) << c.ini;
        EXPECT_EQ(RunConfig.noVertexBuffer, c.none) << c.ini;
    }
    // "-novb" keeps the single buffer on and the ini method is ignored.
    CommandLine_Reset();
    Parse({"-novb"});
    ReadIni("[Windows]\nVertexBufferMethod=1\n");
    EXPECT_TRUE(RunConfig.singleVertexBuffer);
    EXPECT_TRUE(RunConfig.noVertexBuffer);
    CommandLine_Reset();
    Parse({"-multivb"});
    ReadIni("[Windows]\nVertexBufferMethod=0\n");
    EXPECT_FALSE(RunConfig.singleVertexBuffer);
}

TEST_F(CommandLineTest, SyncAndTextureKeys) {
    ReadIni("[Windows]\nAlternateSyncMethod=1\nCreateTexturesOnDemand=1\n");
    EXPECT_TRUE(RunConfig.alternateSync);
    EXPECT_TRUE(RunConfig.createTexturesOnDemand);
    // A zero never clears what is set.
    ReadIni("[Windows]\nAlternateSyncMethod=0\n");
    EXPECT_TRUE(RunConfig.alternateSync);
}

TEST_F(CommandLineTest, WordsAndListAreBounded) {
    std::vector<std::string> words(150, "-x");
    words[0] = std::string(5000, 'g');
    Parse(words);
    ASSERT_EQ(ParameterList.size(), static_cast<size_t>(PARAMETER_LIST_MAX));
    EXPECT_EQ(ParameterList[1].size(), COMMAND_LINE_WORD_MAX);
    // Options beyond the kept words still count.
    words[149] = "-headless";
    Parse(words);
    EXPECT_TRUE(HeadlessMode);
}

}  // namespace

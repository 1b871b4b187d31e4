// The whole road: a game written with the writer into a file, started the way the executable
// starts it, with the events of its three objects in a test code table. A head-less start ends the
// process with 0 at the first room start; a harness with a head-less window runs ticks on a test
// clock and counts what happened.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Instance.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_Window.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_Phases.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Runner/Runner_Load.h"
#include "Files/Runner/Runner_Main.h"
#include "Files/Runner/Runner_Reset.h"
#include "Files/Code/Code_Numeric.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Event.h"
#include "Files/Option/Option_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Variable/Variable_Builtin.h"
#include "GameDataWriter.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Host/Host_ScriptedDialog.h"
#include "runner/Run/Run_TestClock.h"

namespace {

namespace fs = std::filesystem;

// Code ids of the test game.
enum Code {
    kMoverCreate,
    kMoverStep,
    kMoverDraw,
    kSwitcherCreate,
    kSwitcherStep,
    kOtherCreate,
    kOtherRoomStart,
    kCodeCount
};
const char* const kLabels[] = {"mover create",  "mover step",   "mover draw",      "switcher create",
                               "switcher step", "other create", "other room start"};

std::array<std::function<void(CInstance*)>, kCodeCount>& Actions() {
    static std::array<std::function<void(CInstance*)>, kCodeCount> actions;
    return actions;
}
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

template <int N>
void Entry(CInstance* self, CInstance*, ScriptValue*, int, ScriptValue**) {
    Events().push_back(kLabels[N]);
    if (Actions()[N]) Actions()[N](self);
}
const CompiledCodeEntry kCodeTable[] = {
    {"wql_Object_mover_Create_0", Entry<kMoverCreate>},
    {"wql_Object_mover_Step_0", Entry<kMoverStep>},
    {"wql_Object_mover_Draw_0", Entry<kMoverDraw>},
    {"wql_Object_switcher_Create_0", Entry<kSwitcherCreate>},
    {"wql_Object_switcher_Step_0", Entry<kSwitcherStep>},
    {"wql_Object_other_Create_0", Entry<kOtherCreate>},
    {"wql_Object_other_Other_4", Entry<kOtherRoomStart>},
};

// Two rooms and three objects: two movers and a switcher first, then a mover and an "other".
gamedata::GameData TestGame() {
    gamedata::GameData g;
    g.header.displayName = "End to end";
    g.header.fileName = "end_to_end";
    gamedata::Object mover;
    mover.name = "mover";
    mover.events = {{0, 0, {kMoverCreate}}, {3, 0, {kMoverStep}}, {8, 0, {kMoverDraw}}};
    gamedata::Object switcher;
    switcher.name = "switcher";
    switcher.events = {{0, 0, {kSwitcherCreate}}, {3, 0, {kSwitcherStep}}};
    gamedata::Object other;
    other.name = "other";
    other.events = {{0, 0, {kOtherCreate}}, {7, 4, {kOtherRoomStart}}};
    g.objects = {mover, switcher, other};
    gamedata::Room first;
    first.name = "first";
    first.instances = {{10, 10, 0}, {20, 20, 0}, {0, 0, 1}};
    gamedata::Room second;
    second.name = "second";
    second.instances = {{0, 0, 2}, {30, 30, 0}};
    g.rooms = {first, second};
    return g;
}

int Count(const std::vector<std::string>& events, const std::string& label) {
    int n = 0;
    for (const std::string& e : events)
        n += e == label;
    return n;
}

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        char pattern[] = "/tmp/endtoend_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        fs::create_directory(folder / "save");
        const char* previous = getenv("PLOVIK_SAVE_ROOT");
        previousSave = previous ? std::optional<std::string>(previous) : std::nullopt;
        setenv("PLOVIK_SAVE_ROOT", (folder / "save").c_str(), 1);
        gameFile = (folder / "game.win").string();
        std::string error;
        ASSERT_TRUE(gamedata::WriteFile(TestGame(), gameFile, &error)) << error;
        info.codeTable = kCodeTable;
        info.codeCount = kCodeCount;
        Events().clear();
        for (auto& a : Actions())
            a = nullptr;
    }
    void TearDown() override {
        Runtime_ResetAll();
        for (auto& a : Actions())
            a = nullptr;
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        // The save root the run had (later tests of the process may rely on it).
        if (previousSave)
            setenv("PLOVIK_SAVE_ROOT", previousSave->c_str(), 1);
        else
            unsetenv("PLOVIK_SAVE_ROOT");
    }
    std::optional<std::string> previousSave;

public:
    const fs::path& Folder() const { return folder; }
    void InstallCode() { GameData_SetCompiledGame(&info); }

protected:
    // Starts the game as the executable does, in the harness's head-less window on the test clock.
    void Begin(std::vector<std::string> extra = {}) {
        testclock::Install();
        Runner_SetHost(&platform, &dialogs);
        GameData_SetCompiledGame(&info);
        CommandLineArguments = {"isofront", "-game", gameFile, "-sleepmargin", "0"};
        CommandLineArguments.insert(CommandLineArguments.end(), extra.begin(), extra.end());
        ASSERT_TRUE(Runner_BeginRun());
    }

    fs::path folder;
    std::string gameFile;
    CompiledGameInfo info;
    HeadlessPlatform platform;
    ScriptedDialogs dialogs;
};

// Runs the executable's main in a child process with `arguments` after the program name. The
// marks its events wrote as they happened go in `marks`; answers its exit status.
int RunInChild(EndToEnd* test, std::vector<std::string> arguments, std::string* marks) {
    const std::string markFile = (test->Folder() / "marks").string();
    fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int fd = open(markFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        auto mark = [fd](const char* text) {
            if (write(fd, text, strlen(text)) < 0) _exit(90);
        };
        Actions()[kMoverCreate] = [mark](CInstance*) { mark("create\n"); };
        Actions()[kMoverStep] = [mark](CInstance*) { mark("step\n"); };
        Actions()[kOtherRoomStart] = [mark](CInstance*) { mark("room start\n"); };
        test->InstallCode();
        arguments.insert(arguments.begin(), "isofront");
        std::vector<char*> argv;
        for (std::string& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int code = Runner_Main(static_cast<int>(arguments.size()), argv.data());
        _exit(100 + code);  // the run ended by returning, not by leaving at once
    }
    int status = 0;
    // A bound, not a timing: the child ends in well under a second.
    for (int i = 0; i < 3000 && waitpid(child, &status, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
        ADD_FAILURE() << "the head-less run did not end";
        return -1;
    }
    std::ifstream in(markFile);
    std::stringstream text;
    text << in.rdbuf();
    *marks = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(EndToEnd, HeadlessEndsWithZeroAtTheFirstRoomStart) {
    std::string marks;
    EXPECT_EQ(RunInChild(this, {"-headless", "-game", gameFile}, &marks), 0);
    EXPECT_EQ(marks, "create\ncreate\n") << "the Create events ran, the room start did not";
}

TEST_F(EndToEnd, HeadlessWithAStepLimitRunsThatManyStepsThenEndsWithZero) {
    std::string marks;
    // The main loop returns 0 after the last step: the child's exit is 100 + 0.
    EXPECT_EQ(RunInChild(this, {"-headless", "-maxsteps", "4", "-game", gameFile}, &marks), 100);
    // Two movers step in each of the 4 steps; nothing waited for the frame time (the bound above).
    std::string expected = "create\ncreate\n";
    for (int i = 0; i < 8; ++i)
        expected += "step\n";
    EXPECT_EQ(marks, expected);
}

TEST_F(EndToEnd, TicksRunTheStepsAndDrawsAndChangeRooms) {
    int switcherSteps = 0;
    Actions()[kSwitcherStep] = [&](CInstance*) {
        if (++switcherSteps == 3) Room_GotoNext();
    };
    Begin();
    ASSERT_TRUE(Running);
    EXPECT_EQ(CurrentRoomIndex, 0);
    EXPECT_EQ(Count(Events(), "mover create"), 2);
    EXPECT_EQ(Count(Events(), "switcher create"), 1);

    for (int tick = 0; tick < 10; ++tick)
        Runner_Frame();
    // Ticks 1-3 in the first room (the third ends after its step phase), 4-10 in the second.
    EXPECT_EQ(CurrentRoomIndex, 1);
    EXPECT_EQ(Count(Events(), "mover create"), 3);
    EXPECT_EQ(Count(Events(), "mover step"), 2 * 3 + 7);
    EXPECT_EQ(Count(Events(), "mover draw"), 2 * 2 + 7);
    EXPECT_EQ(Count(Events(), "switcher step"), 3);
    EXPECT_EQ(Count(Events(), "other create"), 1);
    EXPECT_EQ(Count(Events(), "other room start"), 1);
    EXPECT_EQ(StepCounter, 2 + 7);
    // The clock was never waited on for real: every frame waited 1/30 s of test time.
    EXPECT_GE(Timing_Now(), 10 * 33333);

    // Closing the window ends the loop; the teardown leaves no room behind.
    Window_PostQuit();
    Runner_Frame();
    EXPECT_FALSE(Running);
    Runner_EndRun();
    EXPECT_EQ(CurrentRoom, nullptr);
    EXPECT_FALSE(RelaunchRequested);
    EXPECT_FALSE(FirstRun);
}

TEST_F(EndToEnd, AProfileDumpOfABareNameIsWrittenToTheSaveAreaAtTheEnd) {
    Begin({"-profiledump", "profile.txt", "0"});
    char path[1024];
    ASSERT_TRUE(LoadSave_GetSavePath(path, sizeof path, "profile.txt"));
    for (int tick = 0; tick < 3; ++tick)
        Runner_Frame();
    EXPECT_FALSE(fs::exists(path)) << "interval 0: only the game's end dumps";
    Window_PostQuit();
    Runner_Frame();
    Runner_EndRun();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind(gameFile + " (Linux)\n\nFrame Count:                   3\n", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("\n[DoAStep] "), std::string::npos);
    fs::remove(path);
}

TEST_F(EndToEnd, AChainedGameRestartsTheOuterLoopWithItsFileAsOneWord) {
    // A name that would add options if it were pasted into a command text.
    const std::string next = (folder / "next\" -headless \"x.win").string();
    fs::copy_file(gameFile, next);
    Actions()[kSwitcherStep] = [&](CInstance*) { Run_RequestChainedGame(next.c_str(), "", "saves/"); };
    Begin();
    Runner_Frame();
    EXPECT_FALSE(Running);
    Runner_EndRun();
    EXPECT_TRUE(RelaunchRequested);
    EXPECT_FALSE(FirstRun);
    EXPECT_EQ(CommandLineArguments, (std::vector<std::string>{"isofront", "-game", next}));
    EXPECT_EQ(Runner_SavePrefix(), "saves/");

    Events().clear();
    Actions()[kSwitcherStep] = nullptr;
    ASSERT_TRUE(Runner_BeginRun());
    EXPECT_FALSE(HeadlessMode);
    EXPECT_STREQ(GameFileName, next.c_str());
    EXPECT_EQ(Count(Events(), "mover create"), 2);
    // The quit message the first run posted at its end does not stop the second.
    EXPECT_TRUE(Running);
    Runner_Frame();
    EXPECT_TRUE(Running);
    EXPECT_EQ(Count(Events(), "mover step"), 2);
    Runner_EndRun();
    EXPECT_FALSE(RelaunchRequested);
}

TEST_F(EndToEnd, AnExitGameRunsWhenTheFirstEnds) {
    Actions()[kSwitcherStep] = [](CInstance*) { PendingRoom = ROOM_END_GAME; };
    Begin({"-exit", gameFile});
    Runner_Frame();
    Runner_EndRun();
    EXPECT_TRUE(RelaunchRequested);
    EXPECT_EQ(CommandLineArguments, (std::vector<std::string>{"isofront", "-game", gameFile}));
    EXPECT_FALSE(RunConfig.hasExitGame);
}

}  // namespace

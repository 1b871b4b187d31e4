// The profiler on a clock the test moves: the zone tree, the dump's file, place and lines, the
// debugger mode's samples, and what a frame costs when nothing is profiled.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Value.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Graphics_API/GraphicsFixture.h"

namespace {

int64_t g_now = 0;
int64_t Clock() {
    return g_now;
}
void NoSleep(int64_t) {}

void Noop(ScriptValue*, CInstance*, CInstance*, int, ScriptValue*) {}

void CallBuiltin(int id) {
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    Function_CallByIndexArray(nullptr, nullptr, &result, 0, id, nullptr);
}

class Profiler : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        TraceConsole = &trace;
        Timing_SetClock(Clock, NoSleep);
        g_now = 0;
        Timing_Init();
        Function_Add("first_builtin", Noop, 0, 0);
        Function_Add("second_builtin", Noop, 0, 0);
        char pattern[] = "/tmp/profiler_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        Runtime_ResetAll();
        std::remove((folder + "/dump.txt").c_str());
        std::remove(folder.c_str());
    }
    // A zone that lasts `micros`, holding what `inside` opens.
    template <typename F>
    void Zone(int32_t category, int32_t id, int64_t micros, F inside) {
        Profiler_BeginZone(category, id);
        inside();
        g_now += micros;
        Profiler_EndZone();
    }
    void Zone(int32_t category, int32_t id, int64_t micros) {
        Zone(category, id, micros, [] {});
    }
    static std::string Read(const std::string& path) {
        std::ifstream f(path);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    CapturingConsole trace;
    std::string folder;
};

TEST_F(Profiler, AZoneUnderTwoParentsIsTwoNodesAndOneDumpRow) {
    const std::string path = folder + "/dump.txt";
    Profiler_Init(path.c_str(), 0, "/games/isofront/data.win");
    EXPECT_EQ(Profiler_DumpPath(), path) << "a name with a folder is used as given";
    for (int frame = 0; frame < 2; ++frame) {
        Profiler_BeginFrame();
        ASSERT_TRUE(Profiler_Active);
        Profiler_BeginStep();
        Zone(PROFILE_ENGINE, PZ_HandleStep, 1000, [this] { Zone(PROFILE_BUILTIN, 1, 500); });
        Zone(PROFILE_ENGINE, PZ_DrawRoom, 2000, [this] {
            Zone(PROFILE_BUILTIN, 1, 250);
            Zone(PROFILE_BUILTIN, 0, 100);
            Zone(PROFILE_BUILTIN, 1, 250);
        });
        Profiler_EndStep();
        g_now += 6000;
        Profiler_EndFrame();
    }
    // root, [DoAStep], [HandleStep], second_builtin, [DrawRoom], second_builtin, first_builtin
    ASSERT_EQ(Profiler_NodeCount(), 7);
    struct Node {
        uint32_t key;
        uint64_t calls, time;
        int32_t child, sibling;
    } nodes[] = {
        {0, 0, 0, 1, -1},        {(6u << 28) | 21, 2, 2 * 4100, 2, -1}, {(6u << 28) | 4, 2, 2 * 1500, 3, 4},
        {1, 2, 2 * 500, -1, -1}, {(6u << 28) | 12, 2, 2 * 2600, 5, -1}, {1, 4, 4 * 250, -1, 6},
        {0, 2, 2 * 100, -1, -1},
    };
    for (int i = 0; i < 7; ++i) {
        const ProfilerNodeView n = Profiler_Node(i);
        EXPECT_EQ(n.key, nodes[i].key) << i;
        EXPECT_EQ(n.calls, nodes[i].calls) << i;
        EXPECT_EQ(n.time, nodes[i].time) << i;
        EXPECT_EQ(n.firstChild, nodes[i].child) << i;
        EXPECT_EQ(n.nextSibling, nodes[i].sibling) << i;
    }
    EXPECT_EQ(Read(path), "") << "interval 0: no dump before the game ends";
    Profiler_Dump();
    EXPECT_EQ(Read(path),
              "/games/isofront/data.win (Linux)\n"
              "\n"
              "Frame Count:                   2\n"
              "Frame total ms:                20\n"
              "Average frame time(ms):        10.10\n"
              "Average step time(ms):         4.10\n"
              "\n"
              "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME\n"
              "[DoAStep]                                          4.100        4.100        1.000\n"
              "[DrawRoom]                                         2.600        2.600        1.000\n"
              "[HandleStep]                                       1.500        1.500        1.000\n"
              "second_builtin                                     1.000        0.333        3.000\n"
              "first_builtin                                      0.100        0.100        1.000\n");
    EXPECT_EQ(trace.lines.back(), "Dumping profile data to " + path + "\n");
}

TEST_F(Profiler, NamesBeyondTheTablesAndOtherCategoriesPrintUnknown) {
    const std::string path = folder + "/dump.txt";
    Profiler_Init(path.c_str(), 0, "g");
    Profiler_BeginFrame();
    Zone(PROFILE_BUILTIN, Function_Count(), 4000);
    Zone(PROFILE_CODE, 12345, 3000);
    Zone(5, 1, 2000);
    Zone(PROFILE_ENGINE, PZ_COUNT, 1000);
    Zone(PROFILE_ENGINE, PZ_End_Frame, 500);
    Profiler_EndFrame();
    Profiler_Dump();
    const std::string dump = Read(path);
    const std::string rows = dump.substr(dump.find("CALLS/FRAME\n") + 12);
    EXPECT_EQ(rows,
              "<?>                                                4.000        4.000        1.000\n"
              "<?>                                                3.000        3.000        1.000\n"
              "<?>                                                2.000        2.000        1.000\n"
              "<?>                                                1.000        1.000        1.000\n"
              "[End_Frame]                                        0.500        0.500        1.000\n");
}

TEST_F(Profiler, DumpsComeOnTheIntervalToTheSaveAreaOrFailWithALine) {
    // A bare name lands in the save area.
    Profiler_Init("bare_dump.txt", 1, "g");
    char expected[1024];
    ASSERT_TRUE(LoadSave_GetSavePath(expected, sizeof expected, "bare_dump.txt"));
    EXPECT_STREQ(Profiler_DumpPath(), expected);
    std::remove(expected);
    for (int frame = 0; frame < 30; ++frame) {  // 30 frames of 50 ms: one dump after a second
        Profiler_BeginFrame();
        g_now += 50000;
        Profiler_EndFrame();
    }
    const std::string dump = Read(expected);
    EXPECT_NE(dump.find("Frame Count:                   22\n"), std::string::npos) << dump;
    std::remove(expected);

    // A folder that does not exist: the line, and the next interval tries again.
    const std::string missing = folder + "/no/such/dump.txt";
    Profiler_Init(missing.c_str(), 0, "g");
    trace.lines.clear();
    Profiler_Dump();
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"Dumping profile data to " + missing + "\n",
                                                     "...FAILED to open file\n"}));
}

TEST_F(Profiler, BuiltinCallsAreZonesOfTheirIndex) {
    int id = -1;
    ASSERT_TRUE(Function_Find("second_builtin", &id));
    CallBuiltin(id);  // not profiled: nothing
    Profiler_Init((folder + "/dump.txt").c_str(), 0, "g");
    Profiler_BeginFrame();
    CallBuiltin(id);
    CallBuiltin(id);
    Profiler_EndFrame();
    ASSERT_EQ(Profiler_NodeCount(), 2);
    EXPECT_EQ(Profiler_Node(1).key, static_cast<uint32_t>(id));
    EXPECT_EQ(Profiler_Node(1).calls, 2u);
}

TEST_F(Profiler, ZoneTimesAreThirtyTwoBitSums) {
    Profiler_Init((folder + "/dump.txt").c_str(), 0, "g");
    Profiler_BeginFrame();
    Zone(PROFILE_ENGINE, PZ_SoundTick, (int64_t{1} << 32) + 5);
    Zone(PROFILE_ENGINE, PZ_SoundTick, 7);
    Profiler_EndFrame();
    EXPECT_EQ(Profiler_Node(1).time, 12u);
    EXPECT_EQ(Profiler_Node(1).calls, 2u);
}

TEST_F(Profiler, UnprofiledFramesMeasureNothing) {
    // Not initialised: every frame clears the flag the instrumented sites test.
    Profiler_Active = true;
    Profiler_BeginFrame();
    EXPECT_FALSE(Profiler_Active);
    { ProfileZone zone(PROFILE_ENGINE, PZ_GraphicsFlush); }
    Profiler_EndFrame();
    EXPECT_EQ(Profiler_NodeCount(), 0);
    EXPECT_EQ(Profiler_FrameCount(), 0u);

    // Debugger mode waits to be enabled; suspending stops the frames being profiled.
    Profiler_Init(nullptr, 0, "g");
    Profiler_BeginFrame();
    EXPECT_FALSE(Profiler_Active);
    Profiler_SetEnabled(true);
    Profiler_BeginFrame();
    EXPECT_TRUE(Profiler_Active);
    {
        ProfileZone zone(PROFILE_ENGINE, PZ_GraphicsFlush);
        g_now += 40;
    }
    Profiler_SetSuspended(true);
    EXPECT_FALSE(Profiler_Active);
    { ProfileZone zone(PROFILE_ENGINE, PZ_SpriteDraw); }
    Profiler_EndFrame();
    EXPECT_EQ(Profiler_NodeCount(), 2) << "only the zone opened while active";
    EXPECT_EQ(Profiler_FrameCount(), 0u);
    Profiler_SetSuspended(false);
    Profiler_BeginFrame();
    g_now += 1000;
    Profiler_EndFrame();
    EXPECT_EQ(Profiler_FrameCount(), 1u);
}

TEST_F(Profiler, SamplesForTheDebuggerAndTheirReset) {
    Profiler_Init(nullptr, 0, "g");
    Profiler_SetEnabled(true);
    Profiler_BeginFrame();
    Zone(PROFILE_BUILTIN, 1, 300);
    g_now += 700;
    Profiler_EndFrame();
    Buffer_Standard buffer(64, buffer_grow, 1);
    Profiler_WriteSamples(&buffer);
    struct Field {
        int32_t at;
        uint32_t word;
    } fields[] = {
        {0, 1},   // frames
        {16, 2},  // nodes
        {20, 0},
        {24, 0},
        {28, 0},
        {32, 1},
        {36, 0xFFFFFFFFu},  // root
        {40, 1},
        {44, 1},
        {48, 300},
        {52, 0xFFFFFFFFu},
        {56, 0xFFFFFFFFu},  // second_builtin
        {60, 1},            // the stream follows
        {64, 1000},
        {68, 0},
        {72, 2},  // frame time, step time, nodes
        {76, 0},
        {80, 0},
        {84, 0xFFFF0000u | 1},
        {88, 1},
        {92, 300},
        {96, 0xFFFFFFFFu},
    };
    ASSERT_GE(buffer.usedSize, 100);
    for (const Field& f : fields) {
        uint32_t w = 0;
        memcpy(&w, buffer.data + f.at, 4);
        EXPECT_EQ(w, f.word) << f.at;
    }
    float ms = 0;
    memcpy(&ms, buffer.data + 4, 4);
    EXPECT_FLOAT_EQ(ms, 1.0f);
    EXPECT_EQ(Profiler_FrameCount(), 0u) << "writing the samples resets the totals";
    EXPECT_EQ(Profiler_NodeCount(), 1);
    Buffer_Standard empty(1, buffer_grow, 1);
    Profiler_WriteSamples(&empty);
    EXPECT_EQ(empty.usedSize, 4) << "no frame counted: a zero alone";
}

}  // namespace

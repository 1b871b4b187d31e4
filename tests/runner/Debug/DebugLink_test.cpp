// The remote-debugger link, driven by a debugger client over loopback: the login, pausing,
// stepping and breakpoints, errors a linked debugger takes, leaving, malformed packets, and the
// exact bytes of the answers.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "DebugLinkTestSupport.h"
#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/DataStructures/DS_Grid.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Priority.h"
#include "Files/DataStructures/DS_Stack.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Function/Function_Table.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_ErrorDialog.h"
#include "Files/IO/IO_Window.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Option/Option_Main.h"
#include "Files/Option/Option_Run.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Host/Host_HeadlessPlatform.h"
#include "Host/Host_ScriptedDialog.h"
#include "runner/Code/BytecodeTestSupport.h"
#include "runner/Run/Run_TestClock.h"
#include "runner/Run/Run_TestSupport.h"

namespace {

using debugtest::Answer;
using debugtest::Bytes;
using debugtest::Client;
using debugtest::Request;
using debugtest::Writer;

// Open sockets of this process.
int SocketCount() {
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    if (!d) return -1;
    while (dirent* e = readdir(d)) {
        struct stat s;
        const std::string path = std::string("/proc/self/fd/") + e->d_name;
        if (stat(path.c_str(), &s) == 0 && S_ISSOCK(s.st_mode)) ++n;
    }
    closedir(d);
    return n;
}

// An object whose step event is handler 0.
gamedata::Object MakeObjectWithStep() {
    return world::MakeObject("o", -1, {{EVENT_STEP, 0, {0}}});
}

// The window's raises, counted.
class CountingPlatform : public HeadlessPlatform {
public:
    void RaiseWindow() override { ++raises; }
    int raises = 0;
};

// What a value writer puts into a scratch buffer.
template <typename F>
Bytes Written(F write) {
    IBuffer b;
    write(&b);
    return Bytes(b.Data(), b.Data() + b.position);
}

// The 4 bytes at `at` (the memory figure) are the process's: the tests compare the rest.
void MaskMemory(Bytes* answer, size_t at) {
    ASSERT_GE(answer->size(), at + 4);
    std::fill(answer->begin() + static_cast<std::ptrdiff_t>(at), answer->begin() + static_cast<std::ptrdiff_t>(at + 4), 0);
}

class DebugLink : public BytecodeTest {
protected:
    void SetUp() override {
        BytecodeTest::SetUp();
        RunConfig.debugMode = true;
        RunConfig.debugPort = 0;
    }
    // Listens, then connects a debugger and logs it in.
    std::unique_ptr<Client> Link() {
        if (Debug_ServerPort() < 0) {
            EXPECT_TRUE(Debug_InitRemoteInterface());
        }
        auto client = std::make_unique<Client>(Debug_ServerPort());
        EXPECT_TRUE(client->Connected());
        EXPECT_TRUE(client->LogIn());
        EXPECT_TRUE(Debug_IsConnected());
        return client;
    }
    // Sends a request and serves the link until `done` holds (at most two seconds).
    static void Serve(Client& c, const Bytes& request, const std::function<bool()>& done) {
        c.Send(request);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (!done() && std::chrono::steady_clock::now() < until) {
            Debug_Update();
            usleep(1000);
        }
    }
    // The header and the status answer's fields up to the profiler's data (none here), for
    // token `token`, with no console output.
    static Bytes StatusData(int32_t token, uint32_t fps, bool paused = false) {
        return Writer().S32(paused ? 1 : 0).S32(token).U32(fps).S32(0).U64(0).Text("").U32(0).bytes;
    }
};

TEST_F(DebugLink, WithoutTheDebugOptionNothingListens) {
    RunConfig.debugMode = false;
    const int sockets = SocketCount();
    EXPECT_FALSE(Debug_InitRemoteInterface());
    for (int i = 0; i < 3; ++i)
        Debug_Update();
    EXPECT_EQ(Debug_ServerPort(), -1);
    EXPECT_EQ(SocketCount(), sockets);
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_EQ(Debug_WaitWhilePaused(), 0) << "no debugger: no wait";
    EXPECT_FALSE(Debug_DebuggerTakesError("boom"));
    Debug_RequestPause();
    EXPECT_FALSE(DebuggerPaused);
}

TEST_F(DebugLink, TheLinkListensOnLoopbackOnly) {
    ASSERT_TRUE(Debug_InitRemoteInterface());
    sockaddr_in where{};
    socklen_t n = sizeof where;
    // The listener is the only socket bound to the port: find it through a second bind, which the
    // loopback address refuses and another local address would not.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    where.sin_family = AF_INET;
    where.sin_port = htons(static_cast<uint16_t>(Debug_ServerPort()));
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_NE(bind(probe, reinterpret_cast<sockaddr*>(&where), n), 0) << "127.0.0.1 is taken by the link";
    close(probe);
    EXPECT_GT(Debug_ServerPort(), 0);
}

TEST_F(DebugLink, LoginGreetsAndConfirms) {
    auto c = Link();
    EXPECT_EQ(c->greeting, Bytes(net::kDebuggerGreetingText, net::kDebuggerGreetingText + 18));
    EXPECT_EQ(c->greeting.back(), 0);
    EXPECT_EQ(c->confirmation, Writer().U32(net::kDebuggerAcceptWord1).U32(net::kDebuggerAcceptWord2).U32(12).bytes);
    EXPECT_NE(message.out.find("Debugger connected\n"), std::string::npos);
    EXPECT_TRUE(VM_StepState().connected) << "the interpreter serves the link in long loops";
}

TEST_F(DebugLink, AWrongLoginIsDroppedAndTheNextDebuggerMayTry) {
    ASSERT_TRUE(Debug_InitRemoteInterface());
    const Bytes wrong[] = {
        debugtest::LoginWords(net::kDebuggerLoginWord1 ^ 1),
        debugtest::LoginWords(net::kDebuggerLoginWord1, net::kDebuggerLoginWord2, 12),
        Writer().U32(0xDEADC0DEu).bytes,  // not even the first word
    };
    for (const Bytes& login : wrong) {
        trace.out.clear();
        Client c(Debug_ServerPort());
        EXPECT_EQ(c.Read(18).size(), 18u);
        c.Send(login);
        EXPECT_TRUE(c.WaitClosed());
        EXPECT_NE(trace.out.find("ERROR: login failed\n"), std::string::npos);
        EXPECT_FALSE(Debug_IsConnected());
    }
    EXPECT_EQ(message.out.find("Debugger connected"), std::string::npos);
    auto c = Link();
    EXPECT_TRUE(Debug_IsConnected());
}

TEST_F(DebugLink, OneDebuggerAtATime) {
    auto first = Link();
    Client second(Debug_ServerPort());
    EXPECT_TRUE(second.WaitClosed());
    EXPECT_TRUE(Debug_IsConnected());
    first->Send(Request(DEBUG_CMD_PICKED));
    EXPECT_EQ(first->ReadAnswer(), Answer(DEBUG_CMD_PICKED, Writer().S32(-1).bytes));
}

TEST_F(DebugLink, ABatchOfStatusAndInstancesIsOneAnswerInOrder) {
    Start();
    CInstance* a = CurrentRoom->CreateInstance(10, 20, 0);
    FpsReal = 30.0f;
    auto c = Link();
    Debug_AppendOutputText("first line\n");
    Debug_AppendOutputText("second\n");
    const Bytes status = Writer().S32(77).U32(0).bytes;
    const Bytes instances = Writer().S32(2).S32(a->id).S32(999999).bytes;
    c->Send(Request(DEBUG_CMD_BATCH, Writer().U32(2).U32(DEBUG_CMD_STATUS).U32(DEBUG_CMD_INSTANCES).Raw(status).Raw(instances).bytes));
    Bytes answer = c->ReadAnswer();
    MaskMemory(&answer, 12 + 8 + 12);  // header, n and the first word, paused, token, fps

    Writer expected;
    expected.U32(2).U32(DEBUG_CMD_STATUS);
    expected.S32(0).S32(77).U32(30).S32(0).U64(0).Text("first line\nsecond\n").U32(0);
    expected.U32(DEBUG_CMD_INSTANCES).S32(2);
    expected.S32(a->id).S32(1).Raw(Written([&](IBuffer* b) { Debug_WriteInstance(b, a); }));
    expected.S32(999999).S32(0);
    EXPECT_EQ(answer, Answer(DEBUG_CMD_BATCH, expected.bytes));

    // The output went out with that answer. (The frame rate is over the frames served since,
    // however many the wait for the answer took.)
    c->Send(Request(DEBUG_CMD_STATUS, status));
    answer = c->ReadAnswer();
    MaskMemory(&answer, 20);
    MaskMemory(&answer, 24);
    EXPECT_EQ(answer, Answer(DEBUG_CMD_STATUS, StatusData(77, 0)));
}

TEST_F(DebugLink, TheStatusFlagsSetProfilingAndTheFrameWait) {
    auto c = Link();
    Profiler_Init(nullptr, 0, "");
    c->Send(Request(DEBUG_CMD_STATUS, Writer().S32(1).U32(3).bytes));
    c->ReadAnswer();
    EXPECT_FALSE(TimingWaitEnabled) << "bit 1: run without waiting for the room speed";
    Profiler_BeginFrame();
    EXPECT_TRUE(Profiler_Active) << "bit 0: profiling";
    Profiler_EndFrame();
    c->Send(Request(DEBUG_CMD_STATUS, Writer().S32(2).U32(0).bytes));
    c->ReadAnswer();
    EXPECT_TRUE(TimingWaitEnabled);
    Profiler_BeginFrame();
    EXPECT_FALSE(Profiler_Active);
    Profiler_EndFrame();
}

TEST_F(DebugLink, PauseSuspendsTheProfilerAndResumeBringsTheWindowForward) {
    CountingPlatform platform;
    Platform_Set(&platform);
    Window_CreateMain(320, 240);
    Profiler_Init(nullptr, 0, "");
    auto c = Link();
    Profiler_SetEnabled(true);

    Serve(*c, Request(DEBUG_CMD_PAUSE), [] { return DebuggerPaused; });
    EXPECT_TRUE(DebuggerPaused);
    Profiler_BeginFrame();
    EXPECT_FALSE(Profiler_Active) << "suspended while paused";
    Profiler_EndFrame();
    EXPECT_EQ(platform.raises, 0);

    Serve(*c, Request(DEBUG_CMD_RESUME), [] { return !DebuggerPaused; });
    EXPECT_FALSE(DebuggerPaused);
    EXPECT_EQ(platform.raises, 1);
    Profiler_BeginFrame();
    EXPECT_TRUE(Profiler_Active);
    Profiler_EndFrame();

    // Losing the focus to another application pauses a linked game.
    Debug_RequestPause();
    EXPECT_TRUE(DebuggerPaused);
    Window_Destroy();
    Platform_Set(nullptr);
}

TEST_F(DebugLink, AWorkerServesTheLinkWhileAModalDialogBlocks) {
    CountingPlatform platform;
    Platform_Set(&platform);
    Window_CreateMain(320, 240);
    auto c = Link();
    Serve(*c, Request(DEBUG_CMD_PAUSE), [] { return DebuggerPaused; });
    Debug_StartDialogThread();
    // Nothing on this thread serves the link now.
    c->Send(Request(DEBUG_CMD_PICKED));
    EXPECT_EQ(c->ReadAnswer(false), Answer(DEBUG_CMD_PICKED, Writer().S32(-1).bytes));
    c->Send(Request(DEBUG_CMD_RESUME));
    for (int i = 0; i < 2000 && DebuggerPaused; ++i)
        usleep(1000);
    EXPECT_FALSE(DebuggerPaused);
    EXPECT_EQ(platform.raises, 0) << "the window is raised by its own thread, once the dialog is closed";
    Debug_StopDialogThread();
    EXPECT_EQ(platform.raises, 1);
    Window_Destroy();
    Platform_Set(nullptr);
}

TEST_F(DebugLink, AStepRequestEndsTheWaitWithOneAResumeWithZero) {
    auto c = Link();
    c->Send(Request(DEBUG_CMD_STEP, Writer().U32(VM_STEP_OVER).bytes));
    EXPECT_EQ(Debug_WaitWhilePaused(), 1);
    EXPECT_EQ(VM_StepState().kind, VM_STEP_OVER);
    EXPECT_TRUE(DebuggerPaused) << "no frame to step in: the game stays paused";

    c->Send(Request(DEBUG_CMD_RESUME));
    EXPECT_EQ(Debug_WaitWhilePaused(), 0);
    EXPECT_FALSE(DebuggerPaused);
    EXPECT_EQ(VM_StepState().kind, VM_STEP_NONE);
}

TEST_F(DebugLink, ABreakpointStopsTheScriptWhileTheDebuggerReadsItsFrame) {
    const int32_t s = AddScript("three", "push.d 1\nconv.d.v\npush.d 2\nadd.d.v\nret.v");
    Start();
    AttachDebugInfo(s);
    const CCode* code = Script_Get(s)->GetCode();
    const uint64_t handle = Debug_CodeHandle(code->index);
    auto c = Link();
    Serve(*c, Request(DEBUG_CMD_BREAKPOINTS, Writer().U32(0).U32(1).U64(handle + 28).S32(1).bytes),
          [] { return VM_BreakpointCount() == 1; });
    EXPECT_EQ(VM_BreakpointCount(), 1);

    // Waiting for the stop: a snapshot of the paused frame, then resume.
    c->Send(Request(DEBUG_CMD_SNAPSHOT, Writer().U32(0).bytes));
    c->Send(Request(DEBUG_CMD_RESUME));
    EXPECT_EQ(Run(s).real, 3.0);
    EXPECT_EQ(VM_LastStop().count, 1u);
    EXPECT_EQ(VM_LastStop().offset, 28);

    Bytes answer = c->ReadAnswer();
    MaskMemory(&answer, 16);
    Writer frame;
    frame.S32(1).S32(0).U64(0);                      // paused, memory, 0
    frame.U64(handle + 28).U32(28).U32(0).U32(0);  // where, no self or other
    frame.U32(0).S32(0).U32(0xFFFFFFFFu);           // locals, self and call stack left out
    ASSERT_GE(answer.size(), 12 + frame.bytes.size());
    EXPECT_EQ(Bytes(answer.begin() + 12, answer.begin() + 12 + static_cast<std::ptrdiff_t>(frame.bytes.size())), frame.bytes);

    // Removing it: the next run does not stop.
    Serve(*c, Request(DEBUG_CMD_BREAKPOINTS, Writer().U32(0).U32(1).U64(handle + 28).S32(0).bytes),
          [] { return VM_BreakpointCount() == 0; });
    EXPECT_EQ(VM_BreakpointCount(), 0);
    EXPECT_EQ(Run(s).real, 3.0);
    EXPECT_EQ(VM_LastStop().count, 1u);
}

TEST_F(DebugLink, AScriptErrorWhileLinkedWaitsForTheDebuggerInsteadOfTheDialog) {
    ScriptedDialogs dialog;
    Dialog_Set(&dialog);
    ErrorDialog_SetSettleDelay(0);
    HeadlessMode = false;
    Option_ShowErrors = true;
    auto c = Link();
    c->Send(Request(DEBUG_CMD_RESUME));
    EXPECT_FALSE(Error_ShowMessage("boom", false)) << "taken as ignored";
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_STREQ(Debug_PendingMessage(), "boom");
    EXPECT_FALSE(DebuggerPaused);

    // The next snapshot of the paused game carries it, the one after does not.
    Serve(*c, Request(DEBUG_CMD_PAUSE), [] { return DebuggerPaused; });
    const Writer paused = Writer().S32(1).S32(0).U64(0).U64(UINT64_MAX).U32(0).Text("");
    const Bytes tail = Writer().U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).U32(0).S32(0).bytes;
    for (const char* carried : {"boom", ""}) {
        c->Send(Request(DEBUG_CMD_SNAPSHOT, Writer().U32(0).bytes));
        Bytes answer = c->ReadAnswer();
        MaskMemory(&answer, 16);
        EXPECT_EQ(answer, Answer(DEBUG_CMD_SNAPSHOT, Writer(paused).Raw(tail).Text(carried).bytes)) << carried;
    }
    Dialog_Set(nullptr);
}

TEST_F(DebugLink, LeavingClearsBreakpointsAndUnpauses) {
    const int32_t s = AddScript("three", "push.d 1\nconv.d.v\npush.d 2\nadd.d.v\nret.v");
    Start();
    const uint64_t handle = Debug_CodeHandle(Script_Get(s)->GetCode()->index);
    auto c = Link();
    Serve(*c, Request(DEBUG_CMD_BREAKPOINTS, Writer().U32(0).U32(2).U64(handle + 28).S32(1).U64(handle + 12).S32(1).bytes),
          [] { return VM_BreakpointCount() == 2; });
    Serve(*c, Request(DEBUG_CMD_PAUSE), [] { return DebuggerPaused; });
    ASSERT_EQ(VM_BreakpointCount(), 2);
    ASSERT_TRUE(DebuggerPaused);
    c->Close();
    for (int i = 0; i < 20 && Debug_IsConnected(); ++i)
        Debug_Update();
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_EQ(VM_BreakpointCount(), 0);
    EXPECT_FALSE(DebuggerPaused);
    EXPECT_NE(message.out.find("Debugger disconnected\n"), std::string::npos);
    EXPECT_FALSE(VM_StepState().connected);
}

TEST_F(DebugLink, AMalformedPacketDropsTheLinkChangesNothingAndTheGameRunsOn) {
    const int32_t s = AddScript("three", "push.d 1\nconv.d.v\npush.d 2\nadd.d.v\nret.v");
    Start();
    const uint64_t handle = Debug_CodeHandle(Script_Get(s)->GetCode()->index);
    const int32_t grid = DsGrid_Create(2, 2);
    Bytes oversized = Request(DEBUG_CMD_STATUS);
    net::PutU32(oversized.data() + 8, (1u << 20) + 1);
    const struct {
        const char* what;
        Bytes packet;
    } cases[] = {
        {"over 1 MiB", oversized},
        {"a count past the end", Request(DEBUG_CMD_BREAKPOINTS, Writer().U32(0).U32(3).U64(handle + 28).S32(1).bytes)},
        {"an edit cut short", Request(DEBUG_CMD_EDIT, Writer().S32(5).S32(grid).S32(0).S32(0).S32(0).U32(0).bytes)},
        {"a text longer than the packet", Request(DEBUG_CMD_EDIT, Writer().S32(5).S32(grid).S32(0).S32(0).S32(1).U32(99).bytes)},
        {"an unknown command", Request(99)},
        {"an unknown command in a batch", Request(DEBUG_CMD_BATCH, Writer().U32(2).U32(DEBUG_CMD_PICKED).U32(3).bytes)},
        {"a batch of more than 64 commands", Request(DEBUG_CMD_BATCH, [] {
             Writer w;
             w.U32(65);
             for (int i = 0; i < 65; ++i)
                 w.U32(DEBUG_CMD_PICKED);
             return w.bytes;
         }())},
        {"more than 4 textures", Request(DEBUG_CMD_TEXTURES, Writer().U32(5).U64(0).U64(0).U64(0).U64(0).U64(0).bytes)},
        {"a batch whose second request is cut", Request(DEBUG_CMD_BATCH, Writer().U32(2).U32(DEBUG_CMD_PICKED).U32(DEBUG_CMD_EDIT).S32(5).bytes)},
        {"an unknown step", Request(DEBUG_CMD_STEP, Writer().U32(7).bytes)},
        {"a data-structure kind that does not exist", Request(DEBUG_CMD_STRUCTURES, Writer().U32(1).U32(6).U32(0).S32(0).bytes)},
        {"a packet of the game's own framing", Writer().U32(0xDEADC0DEu).U32(12).U32(4).U32(1).bytes},
        {"bytes that are no packet", Writer().U32(0x01020304u).bytes},
    };
    for (const auto& k : cases) {
        auto c = Link();
        Serve(*c, Request(DEBUG_CMD_PAUSE), [] { return DebuggerPaused; });
        c->Send(k.packet);
        EXPECT_TRUE(c->WaitClosed()) << k.what;
        EXPECT_FALSE(Debug_IsConnected()) << k.what;
        EXPECT_FALSE(DebuggerPaused) << k.what;
        EXPECT_EQ(VM_BreakpointCount(), 0) << k.what;
        EXPECT_EQ(DsGrid_Get(grid)->Cell(0, 0)->real, 0.0) << k.what;
        EXPECT_EQ(Run(s).real, 3.0) << k.what;
    }
    // A truncated packet: the debugger leaves in the middle of one.
    auto c = Link();
    const Bytes picked = Request(DEBUG_CMD_PICKED);
    c->Send(Bytes(picked.begin(), picked.begin() + 10));
    c->Close();
    for (int i = 0; i < 20 && Debug_IsConnected(); ++i)
        Debug_Update();
    EXPECT_FALSE(Debug_IsConnected());
    auto again = Link();
    again->Send(Request(DEBUG_CMD_PICKED));
    EXPECT_EQ(again->ReadAnswer(), Answer(DEBUG_CMD_PICKED, Writer().S32(-1).bytes));
}

// The main loop with a linked debugger: each tick serves the link at its end, and a tick of a
// paused game runs no step.
class DebugLinkTick : public PhaseTest {
protected:
    void SetUp() override {
        PhaseTest::SetUp();
        testclock::Install();
        Timing_SetWaitHook([](int64_t) {});
        RunConfig.debugMode = true;
        RunConfig.debugPort = 0;
    }
};

TEST_F(DebugLinkTick, APausedGameRunsNoStepUntilResumed) {
    game.objects = {MakeObjectWithStep()};
    game.rooms = {world::MakeRoom("rm", {{0, 0, 0, 100001}})};
    Record(0, "step");
    StartGame();
    Running = true;
    Run_EnterMainLoop();
    ASSERT_TRUE(Debug_InitRemoteInterface());
    Client c(Debug_ServerPort());
    ASSERT_TRUE(c.LogIn());

    Run_Tick();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"step 100001"});
    c.Send(Request(DEBUG_CMD_PAUSE));
    for (int i = 0; i < 2000 && !DebuggerPaused; ++i) {
        Run_Tick();
        TakeLog();
        usleep(500);
    }
    ASSERT_TRUE(DebuggerPaused) << "the tick's end served the pause";
    const int64_t steps = StepCounter;
    for (int i = 0; i < 3; ++i)
        Run_Tick();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(StepCounter, steps);

    c.Send(Request(DEBUG_CMD_RESUME));
    for (int i = 0; i < 2000 && DebuggerPaused; ++i) {
        Run_Tick();
        usleep(500);
    }
    Run_Tick();
    EXPECT_FALSE(TakeLog().empty());
}

// ---- Packets ----

TEST_F(DebugLink, TheCodeSectionPadsBytecodeToWholeWords) {
    AddScript("three", "push.d 1\nconv.d.v\npush.d 2\nadd.d.v\nret.v");
    Start();
    const uint8_t five[] = {1, 2, 3, 4, 5};
    const int32_t position = Code_Add(Code_Count(), 0);
    CCode* code = Code_Get(position);
    ASSERT_NE(code, nullptr);
    code->name = "five_bytes";
    code->code = VMBuffer_Create(five, 5, 0, 0, true);
    auto c = Link();
    c->Send(Request(DEBUG_CMD_GAME_STRUCTURE));
    const Bytes answer = c->ReadAnswer();
    VMBuffer_Destroy(code->code);
    code->code = nullptr;

    const Bytes header = Writer().U32(0x5645525F).U32(4).U32(0).U32(0x434F4445).U32(static_cast<uint32_t>(Code_Count())).bytes;
    ASSERT_GT(answer.size(), 12 + header.size());
    EXPECT_EQ(Bytes(answer.begin() + 12, answer.begin() + 12 + static_cast<std::ptrdiff_t>(header.size())), header);
    // The last code object: its index and name, 5 bytes and 3 zeros, then the objects' section.
    const Bytes last = Writer().U32(static_cast<uint32_t>(code->index)).Text("five_bytes").U32(5)
                           .Raw({1, 2, 3, 4, 5, 0, 0, 0}).U32(0x4F424A5F).bytes;
    auto at = std::search(answer.begin(), answer.end(), last.begin(), last.end());
    EXPECT_NE(at, answer.end());
    EXPECT_EQ(net::GetU32(answer.data() + 4), answer.size());
    EXPECT_NE(trace.out.find("Debug_SendGameStructure: packet size " + std::to_string(answer.size())), std::string::npos);
}

TEST_F(DebugLink, ABufferIsSentAKilobyteBlockAtATime) {
    const int32_t index = Buffer_Create(1500, buffer_fixed, 1);
    IBuffer* buffer = Buffer_Get(index);
    for (int32_t i = 0; i < 1500; ++i)
        buffer->Data()[i] = static_cast<uint8_t>(i * 7);
    buffer->Seek(0, 9);
    auto c = Link();
    c->Send(Request(DEBUG_CMD_BUFFERS, Writer().U32(3).U32(index).S32(3).U32(index).S32(0).U32(77).S32(0).bytes));
    const auto Block = [&](int32_t offset, int32_t count) {
        Writer w;
        w.U32(index).U32(1500).U32(buffer_fixed).U32(1).U32(9).U32(offset).U32(count);
        return w.Raw(Bytes(buffer->Data() + offset, buffer->Data() + offset + count)).bytes;
    };
    Writer expected;
    expected.U32(3).Raw(Block(1024, 476)).Raw(Block(0, 1024)).U32(77).U32(0xFFFFFFFFu);
    EXPECT_EQ(c->ReadAnswer(), Answer(DEBUG_CMD_BUFFERS, expected.bytes));
}

TEST_F(DebugLink, ArraysAreFoundAmongLiveValuesAndSentTenRowsAtATime) {
    Start();
    ScriptValue* cell = GlobalObject->VariableRef(0);
    for (int32_t row = 0; row < 12; ++row) {
        ScriptValue v;
        ScriptValue_MakeReal(&v, row * 10);
        ScriptValue_SetIndexed(cell, &v, row * ARRAY_ROW_STRIDE);
    }
    ASSERT_TRUE(cell->Is(ValueKind::Array));
    const uint64_t ref = reinterpret_cast<uintptr_t>(cell->arr);
    auto c = Link();
    c->Send(Request(DEBUG_CMD_ARRAYS, Writer().U32(3).U64(ref).S32(-3).U64(ref).S32(5).U64(ref + 16).S32(0).bytes));
    const auto Rows = [](int32_t first, int32_t n) {
        Writer w;
        for (int32_t r = first; r < first + n; ++r)
            w.U32(1).Real(r * 10);
        return w.bytes;
    };
    Writer expected;
    expected.U32(3);
    expected.U64(ref).U32(12).U32(0).U32(10).Raw(Rows(0, 10));  // from row 0, cut to 10 rows
    expected.U64(ref).U32(12).U32(5).U32(7).Raw(Rows(5, 7));
    expected.U64(ref + 16).U32(0xFFFFFFFFu);  // no live array there: not found
    EXPECT_EQ(c->ReadAnswer(), Answer(DEBUG_CMD_ARRAYS, expected.bytes));
}

TEST_F(DebugLink, ObjectReferencesAreLookedUpNotFollowed) {
    Start();
    GlobalObject->AddReal("speed", 4.5, VALUE_FLAG_ENUMERABLE);
    const uint64_t global = reinterpret_cast<uintptr_t>(GlobalObject);
    auto c = Link();
    c->Send(Request(DEBUG_CMD_OBJECTS, Writer().S32(3).U64(global).U64(0x1000).U64(0).bytes));
    Writer expected;
    expected.S32(3);
    expected.U64(global).S32(1).Raw(Written([](IBuffer* b) { Debug_WriteObjectProperties(b, GlobalObject, true); }));
    expected.U64(0x1000).S32(0);
    expected.U64(0).S32(0);
    EXPECT_EQ(c->ReadAnswer(), Answer(DEBUG_CMD_OBJECTS, expected.bytes));
}

TEST_F(DebugLink, DataStructureEditsStayInsideTheirStructures) {
    Start();
    const int32_t grid = DsGrid_Create(3, 2);
    const int32_t list = DsList_NewIndex();
    DsListTable.slots[list] = new CDS_List();
    auto c = Link();
    const struct {
        int32_t kind, index, x, y;
        int32_t answer;
    } cases[] = {
        {5, grid, 3, 0, 0},   // x equal to the width
        {5, grid, 0, 2, 0},   // y equal to the height
        {5, grid, -1, 0, 0},
        {5, grid, 2, 1, 1},
        {5, grid + 1, 0, 0, 0},  // no such grid
        {0, list, 0, 0, 0},      // an empty list has no position 0
        {9, grid, 0, 0, 0},      // no such kind
    };
    for (const auto& k : cases) {
        c->Send(Request(DEBUG_CMD_EDIT, Writer().S32(k.kind).S32(k.index).S32(k.x).S32(k.y).S32(0).F64(8.5).bytes));
        EXPECT_EQ(c->ReadAnswer(), Answer(DEBUG_CMD_EDIT, Writer().S32(k.answer).bytes)) << k.kind << " " << k.x << "," << k.y;
    }
    CDS_Grid* g = DsGrid_Get(grid);
    for (int32_t x = 0; x < 3; ++x)
        for (int32_t y = 0; y < 2; ++y)
            EXPECT_EQ(g->Cell(x, y)->real, (x == 2 && y == 1) ? 8.5 : 0.0) << x << "," << y;
    // A text value.
    c->Send(Request(DEBUG_CMD_EDIT, Writer().S32(5).S32(grid).S32(1).S32(1).S32(1).Text("hi").bytes));
    EXPECT_EQ(c->ReadAnswer(), Answer(DEBUG_CMD_EDIT, Writer().S32(1).bytes));
    EXPECT_STREQ(ScriptValue_GetText(g->Cell(1, 1)), "hi");
}

TEST_F(DebugLink, StackAndQueuePositionsCountFromTheTopAndTheHead) {
    const auto Reals = [](std::initializer_list<double> values) {
        std::vector<ScriptValue> out;
        for (double d : values) {
            ScriptValue v;
            ScriptValue_MakeReal(&v, d);
            out.push_back(v);
        }
        return out;
    };
    auto* stack = new CDS_Stack();
    auto* queue = new CDS_Queue();
    for (ScriptValue& v : Reals({1, 2, 3})) {
        stack->Push(&v);
        queue->Enqueue(&v);
    }
    const int32_t s = DsIndexTable_NewIndex(&DsStackTable);
    DsStackTable.slots[s] = stack;
    const int32_t q = DsIndexTable_NewIndex(&DsQueueTable);
    DsQueueTable.slots[q] = queue;
    ScriptValue nine;
    ScriptValue_MakeReal(&nine, 9);
    EXPECT_TRUE(Debug_SetStackValue(s, 0, &nine));
    EXPECT_EQ(stack->ItemAt(2)->real, 9.0) << "position 0 is the top";
    EXPECT_TRUE(Debug_SetQueueValue(q, 0, &nine));
    EXPECT_EQ(queue->Slot(queue->HeadSlot())->real, 9.0) << "position 0 is the head";
    EXPECT_FALSE(Debug_SetStackValue(s, 3, &nine));
    EXPECT_FALSE(Debug_SetQueueValue(q, -1, &nine));
    EXPECT_FALSE(Debug_SetMapValue(0, 0, &nine)) << "no map";
}

// A watch request of one expression: its code and the four fix-up tables.
struct WatchRequest {
    std::string text;  // the assembler's notation
    std::vector<std::pair<std::string, std::vector<uint32_t>>> variables, functions;
    std::vector<uint32_t> stringPushes;
};

TEST_F(DebugLink, WatchesRunInTheInterpreterAndAFailureIsUnableToEvaluate) {
    Start();
    // A built-in the watch names: twice its argument.
    Function_Add("twice", [](ScriptValue* result, CInstance*, CInstance*, int argc, ScriptValue* args) {
        ScriptValue_MakeReal(result, argc > 0 ? 2 * ScriptValue_ToReal(&args[0]) : 0);
    }, 1, 0);
    auto c = Link();
    const std::string unable = "Unable to evaluate";
    const struct {
        WatchRequest watch;
        bool evaluates;
        double value;
    } cases[] = {
        {{"push.d 1\nconv.d.v\npush.d 2\nadd.d.v\nret.v", {}, {}, {}}, true, 3},
        // The call's function word (4 bytes after offset 16) is the fix-up's: twice(-5).
        {{"push.d -5\nconv.d.v\ncall.i any(1)\nret.v", {}, {{"twice", {16}}}, {}}, true, -10},
        {{"push.d 1\nconv.d.v\nret.v", {}, {{"no_such_builtin", {0}}}, {}}, false, 0},  // unknown name
        {{"push.d 1\nconv.d.v\nret.v", {{"hp", {64}}}, {}, {}}, false, 0},              // past the code
        {{"push.d 1\nconv.d.v\nret.v", {}, {}, {2}}, false, 0},                         // not on a word
        {{"push.d 1\nconv.d.v\npush.d 0\nmod.d.v\nret.v", {}, {}, {}}, false, 0},  // an error as it runs
    };
    for (const auto& k : cases) {
        // Names the debugger has not resolved assemble as a word the fix-ups must replace.
        gamedata::AssemblyResolver placeholders;
        placeholders.function = [](const std::string&) { return 0x7FFFFF; };
        gamedata::Assembly a;
        ASSERT_TRUE(gamedata::Assemble(k.watch.text, &a, &placeholders)) << a.error;
        Writer w;
        w.U32(1).U32(41).Text("watch").U32(static_cast<uint32_t>(a.bytecode.size())).Raw(a.bytecode);
        for (const auto* table : {&k.watch.variables, &k.watch.functions}) {
            w.U32(static_cast<uint32_t>(table->size()));
            for (const auto& [name, offsets] : *table) {
                w.Text(name).U32(static_cast<uint32_t>(offsets.size()));
                for (uint32_t o : offsets)
                    w.U32(o);
            }
        }
        w.U32(0).U32(static_cast<uint32_t>(k.watch.stringPushes.size()));
        for (uint32_t o : k.watch.stringPushes)
            w.U32(o);
        c->Send(Request(DEBUG_CMD_WATCHES, w.bytes));
        Writer expected;
        expected.S32(1).U32(41);
        if (k.evaluates)
            expected.Real(k.value);
        else
            expected.U32(1).Text(unable);
        EXPECT_EQ(c->ReadAnswer(), Answer(DEBUG_CMD_WATCHES, expected.bytes)) << k.watch.text;
    }
    EXPECT_TRUE(ExitCodes().empty()) << "a failed watch never ends the game";
    EXPECT_FALSE(ScriptErrorPending);
    EXPECT_TRUE(Debug_IsConnected());
}

TEST_F(DebugLink, CodeAddressesNameACodeObjectAndAnOffset) {
    int32_t index = -1, offset = -1;
    EXPECT_TRUE(Debug_SplitCodeAddress(Debug_CodeHandle(4) + 28, &index, &offset));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(offset, 28);
    EXPECT_FALSE(Debug_SplitCodeAddress(28, &index, &offset)) << "no code object's handle";
    EXPECT_FALSE(Debug_SplitCodeAddress(Debug_CodeHandle(0) + 0x80000000u, &index, &offset));
    EXPECT_FALSE(Debug_SplitCodeAddress(0xFFFFFFFF00000000ull, &index, &offset));
}

TEST_F(DebugLink, ConsoleOutputIsKeptUpToItsCapacity) {
    auto c = Link();
    const std::string line(1000, 'x');
    for (int i = 0; i < 40; ++i)
        Debug_AppendOutputText((line + "\n").c_str());
    c->Send(Request(DEBUG_CMD_STATUS, Writer().S32(0).U32(0).bytes));
    const Bytes answer = c->ReadAnswer();
    // paused, token, fps, memory, u64: then the text's length with its terminator.
    ASSERT_GT(answer.size(), 12u + 28u);
    const uint32_t length = net::GetU32(answer.data() + 12 + 24);
    EXPECT_EQ(length, 32u * 1001u + 1u) << "32 whole lines fit below 32,767 bytes";
}

}  // namespace

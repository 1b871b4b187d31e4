// The remote-debugger link's state: listening, login and disconnection, the per-frame service,
// the paused loop, the error a linked debugger takes, captured console output, the instance
// picked with the mouse, and the worker that serves the link while a modal dialog blocks.
#include "Files/Debug/DebugLink.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Files/Base/Thread.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug.h"
#include "Files/Debug/DebugLink_Internal.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/IO/IO_Window.h"
#include "Files/Interpreter/VM_Debug.h"
#include "Files/Networking/Networking.h"
#include "Files/Networking/Networking_Protocol.h"
#include "Files/Object/Object_Collision.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Option/Option_Run.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"

namespace {

DebugLinkState g_link;
// Held while the link is served, so the dialog worker and the main thread never serve at once.
std::recursive_mutex g_serviceLock;
// Console lines come from any thread.
std::mutex g_outputLock;
// Set on the dialog worker: the window is the main thread's, a resume there raises it later.
thread_local bool t_dialogWorker = false;

void ClearStep() {
    VMStepState& s = VM_StepState();
    s.kind = VM_STEP_NONE;
    s.source = nullptr;
    s.line = -1;
    VM_StepStateChanged();
}

void Serve() {
    std::lock_guard<std::recursive_mutex> hold(g_serviceLock);
    Network_DebugServerTick();
}

// A new press of the left button while paused picks the first active instance under the mouse.
void PickInstance() {
    const bool down = IO_WindowSide.buttonDown[0] != 0;
    if (down == g_link.mouseWasDown) return;
    g_link.mouseWasDown = down;
    if (!down) return;
    g_link.picked = -1;
    if (!CurrentRoom) return;
    int32_t x = 0, y = 0;
    Mouse_WindowToRoom(IO_WindowSide.mouseX, IO_WindowSide.mouseY, &x, &y);
    for (CInstance* i = CurrentRoom->activeList.head; i; i = i->depthNext) {
        if (!i->IsActive()) continue;
        if (Instance_CollisionPoint(i, static_cast<float>(x), static_cast<float>(y), true)) {
            g_link.picked = i->id;
            return;
        }
    }
}

int32_t DialogServiceRoutine(CThread* thread) {
    t_dialogWorker = true;
    while (!thread->StopRequested()) {
        Serve();
        Thread_Sleep(16);
    }
    return 0;
}

}  // namespace

DebugLinkState& DebugLink_State() {
    return g_link;
}

bool Debug_InitRemoteInterface() {
    if (!RunConfig.debugMode || g_link.listening) return g_link.listening;
    if (!Network_DebugServerStart(RunConfig.debugAddress.c_str(), RunConfig.debugPort)) {
        TraceConsole->Output("Debugger: cannot listen on %s port %d\n", RunConfig.debugAddress.c_str(), RunConfig.debugPort);
        return false;
    }
    g_link.listening = true;
    TraceConsole->Output("Debugger: listening on %s port %d\n", RunConfig.debugAddress.c_str(), Network_DebugServerPort());
    return true;
}

int32_t Debug_ServerPort() {
    return g_link.listening ? Network_DebugServerPort() : -1;
}

bool Debug_IsConnected() {
    return g_link.connected;
}

void Debug_SetConnected(bool connected) {
    g_link.connected = connected;
    MessageConsole->Output(connected ? "Debugger connected\n" : "Debugger disconnected\n");
    TimingWaitEnabled = true;
    Profiler_SetEnabled(false);
    ConsoleDebuggerSink = connected ? Debug_AppendOutputText : nullptr;
    VMStepState& s = VM_StepState();
    s.connected = connected;
    VM_StepStateChanged();
}

void Debug_SetPaused(bool paused) {
    Profiler_SetSuspended(paused);
    DebuggerPaused = paused;
    ClearStep();
    if (paused) return;
    if (t_dialogWorker)
        g_link.raiseAfterDialog = true;
    else
        Window_BringToFront();
}

void Debug_ClearBreakpoints() {
    VM_ClearBreakpoints();
}

void Debug_DestroySocket() {
    // The announcement ping is not sent by this runtime: there is no ping socket to close.
}

void Debug_Update() {
    if (!g_link.listening) return;
    VM_UnpatchBreakpoints();
    Serve();
    VM_PatchBreakpoints();
    if (DebuggerPaused) {
        PickInstance();
        if (DebuggerPaused) return;
    }
    g_link.fpsSum += FpsReal;
    ++g_link.fpsFrames;
}

void Debug_RequestPause() {
    if (g_link.connected && !DebuggerPaused) Debug_SetPaused(true);
}

int32_t Debug_WaitWhilePaused() {
    if (!g_link.connected) return 0;
    VMStepState& s = VM_StepState();
    s.kind = VM_STEP_NONE;
    VM_StepStateChanged();
    if (!DebuggerPaused) Debug_SetPaused(true);
    for (;;) {
        PickInstance();
        Window_PumpMessages();
        Serve();
        if (s.kind >= 0) return 1;
        if (!DebuggerPaused || !g_link.connected || Window_QuitReceived()) return 0;
        Thread_Sleep(1);
    }
}

bool Debug_DebuggerTakesError(const char* text) {
    if (!g_link.connected) return false;
    g_link.pending = text ? text : "";
    g_link.hasPending = true;
    Debug_WaitWhilePaused();
    return true;
}

void Debug_AppendOutputText(const char* text) {
    if (!text) return;
    std::lock_guard<std::mutex> hold(g_outputLock);
    g_link.outputAllocated = true;
    // The text and its terminator must fit: later text waits for room.
    const size_t n = strlen(text);
    if (g_link.output.size() + n >= kDebugOutputCapacity - 1) return;
    g_link.output.append(text, n);
}

int32_t Debug_PickedInstance() {
    return g_link.picked;
}

const char* Debug_PendingMessage() {
    return g_link.hasPending ? g_link.pending.c_str() : "";
}

void Debug_StartDialogThread() {
    Profiler_SetSuspended(true);
    if (!g_link.connected || g_link.dialogThread) return;
    VM_StepState().kind = VM_STEP_NONE;
    VM_StepStateChanged();
    auto* thread = new CThread();
    if (!thread->Start(DialogServiceRoutine, nullptr, "debugger dialog service")) {
        delete thread;
        return;
    }
    g_link.dialogThread = thread;
}

void Debug_StopDialogThread() {
    Profiler_SetSuspended(false);
    if (!g_link.dialogThread) return;
    g_link.dialogThread->RequestStop();
    g_link.dialogThread->Wait();
    delete g_link.dialogThread;
    g_link.dialogThread = nullptr;
    if (g_link.raiseAfterDialog) Window_BringToFront();
    g_link.raiseAfterDialog = false;
}

IBuffer* DebugLink_BeginAnswer(int32_t command) {
    if (!g_link.answer) g_link.answer = new IBuffer();
    IBuffer* b = g_link.answer;
    b->Seek(0, 0);
    ScriptValue v;
    for (double word : {static_cast<double>(kDebugMagic), 0.0, static_cast<double>(command)}) {
        ScriptValue_MakeReal(&v, word);
        b->Write(5 /* u32 */, &v);
    }
    return b;
}

void DebugLink_SendAnswer() {
    IBuffer* b = g_link.answer;
    const int32_t length = b->position;
    net::PutU32(b->Data() + 4, static_cast<uint32_t>(length));
    Network_DebugServerSend(b->Data(), length);
    // A large answer (the game's structure, pixels) does not keep its memory until the next.
    if (b->size > (4 << 20)) {
        delete b;
        g_link.answer = nullptr;
    }
}

std::string DebugLink_TakeOutput() {
    std::lock_guard<std::mutex> hold(g_outputLock);
    std::string text;
    text.swap(g_link.output);
    return text;
}

int64_t DebugLink_OwnBytes() {
    int64_t n = g_link.outputAllocated ? static_cast<int64_t>(kDebugOutputCapacity) : 0;
    if (g_link.answer) n += g_link.answer->size;
    return n;
}

bool Debug_ProcessPacket(const uint8_t* packet, size_t size) {
    if (size < kDebugRequestHeader || net::GetU32(packet) != kDebugMagic || net::GetU32(packet + 4) != kDebugRequestTag)
        return false;
    if (net::GetU32(packet + 8) != size) return false;
    const int32_t command = static_cast<int32_t>(net::GetU32(packet + 12));
    // Command 6 reads its argument from word 4, command 9 its payload after it.
    int32_t argument = 0;
    size_t from = kDebugRequestHeader;
    if (command == DEBUG_CMD_STEP || command == DEBUG_CMD_BREAKPOINTS) {
        if (size < kDebugRequestHeader + 4) return false;
        argument = static_cast<int32_t>(net::GetU32(packet + 16));
        from += 4;
    }
    return DebugPackets_Run(command, argument, packet + from, size - from);
}

void Debug_ResetLink() {
    if (g_link.dialogThread) {
        g_link.dialogThread->RequestStop();
        g_link.dialogThread->Wait();
        delete g_link.dialogThread;
    }
    Network_DebugServerStop();
    if (g_link.connected) ConsoleDebuggerSink = nullptr;
    delete g_link.answer;
    delete g_link.watchInstance;
    g_link = DebugLinkState{};
}

#include "Files/Run/Run_Main.h"

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "Files/Async/Async.h"
#include "Files/Base/Base_Common.h"
#include "Files/Code/Code_Console.h"
#include "Files/Debug/Debug.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_FrameTiming.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_Window.h"
#include "Files/Layer/Layer.h"
#include "Files/Networking/Networking.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Option/Option_Main.h"
#include "Files/Particles/Particles.h"
#include "Files/Path/Path_Following.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Phases.h"
#include "Files/Run/Run_Save.h"
#include "Files/Run/Run_Timing.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Option/Option_Run.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Script/TimeLine_Run.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Interpreter/VM_Collect.h"
#include "Files/Sound/Sound.h"
#include "Files/Sprite/Sprite_Shape.h"
#include "Files/Steam/Steam.h"
#include "Files/View/View.h"
#include "Files/VirtualKey/VirtualKey.h"
#include "Platform/MemoryManager.h"

bool Running = false;
ChainedGameRequest Run_ChainedGame;

void Run_Stop() {
    Running = false;
}

void Run_RequestChainedGame(const char* game, const char* exitGame, const char* savePrefix) {
    Run_ChainedGame.requested = true;
    Run_ChainedGame.game = game ? game : "";
    Run_ChainedGame.exitGame = exitGame ? exitGame : "";
    Run_ChainedGame.savePrefix = savePrefix ? savePrefix : "";
}
bool DebuggerPaused = false;
bool TimingWaitEnabled = true;
bool DrawEventEnabled = true;
FrameTimesRecord FrameTimes;
int64_t DeltaTime = 0;
float FpsReal = 0.0f;
int64_t TickCalendarTime = 0;
int32_t Run_CurrentSpeed = 60;
int64_t StepCounter = 0;

namespace {

int64_t g_previousStepStart = 0;
// Ticks that ran a step, against the "-maxsteps" limit.
int64_t g_stepsRun = 0;

// Keeps a timing bar open for a scope (a step that ends early still closes it).
class TimingBarScope {
public:
    TimingBarScope(uint32_t colour, const char* label) { DebugOverlay_BeginBar(colour, label); }
    ~TimingBarScope() { DebugOverlay_EndBar(); }
    TimingBarScope(const TimingBarScope&) = delete;
    TimingBarScope& operator=(const TimingBarScope&) = delete;
};

// Brings the deferred lists up to date; true when a room change is pending and the step must end.
bool Sync() {
    UpdateActiveLists();
    return PendingRoom != ROOM_NONE;
}

// The frame rate of the room or, for version-2 games, of the master clock.
int64_t NextFrameRate() {
    if (GameVersion2) return MasterTimingSource.fps > 0.0 ? static_cast<int64_t>(MasterTimingSource.fps) : 60;
    if (CurrentRoom) return CurrentRoom->speed;
    return 60;
}

void ApplyDisplayResetCountdown() {
    if (DisplayState.resetCountdown > 1) {
        GR_ApplyPendingWindowSize();
        --DisplayState.resetCountdown;
    } else if (DisplayState.resetCountdown == 1) {
        GR_D3D_Reset();
        DisplayState.resetCountdown = 0;
    }
}

}  // namespace

int64_t Run_Tick() {
    MemoryManager::NextFrame();
    Profiler_BeginFrame();

    const int64_t tickStart = Timing_Now();
    FrameTimes.tickStart = tickStart;
    if (tickStart < FrameTimes.frameStart) FrameTimes.frameStart = tickStart;

    // The frame rate: the master clock's for version-2 games, else the room's speed.
    int64_t speed = 60;
    bool waits = true;
    if (GameVersion2) {
        MasterTimingSource.Tick();
        if (MasterTimingSource.fps > 0.0)
            speed = static_cast<int64_t>(MasterTimingSource.fps);
        else
            waits = false;
    } else if (CurrentRoom) {
        if (CurrentRoom->speed <= 0) CurrentRoom->speed = 1;
        speed = CurrentRoom->speed;
    }
    Run_CurrentSpeed = static_cast<int32_t>(speed);
    TickCalendarTime = static_cast<int64_t>(time(nullptr));

    const int64_t elapsed = tickStart - FrameTimes.frameStart;
    int64_t wait = 0;
    if (waits) {
        double w = 1000000.0 / static_cast<double>(speed) - static_cast<double>(elapsed);
        if (w < 0.0) w = 0.0;
        wait = static_cast<int64_t>(w);
        if (wait > 1000000) wait = 1000000;
    }
    // A head-less run of a fixed length shows no frame: it runs its steps back to back.
    if (TimingWaitEnabled && !(HeadlessMode && MaxSteps > 0)) {
        if (RunConfig.alternateSync) wait = 0;
        TimingBarScope bar(0xFF804040u, "TimingWait");
        ProfileZone profileZone(PROFILE_ENGINE, PZ_RoomSpeedSync);
        Timing_Sleep(wait);
    }
    if (!Running) return 60;

    // Frames per second over whole seconds.
    const int64_t now = Timing_Now();
    if (now > FrameTimes.frameStart)
        FpsReal = static_cast<float>(1000000.0 / static_cast<double>(now - FrameTimes.frameStart));
    FrameTimes.frameStart = now;
    if (now < FrameTimes.fpsWindowStart) FrameTimes.fpsWindowStart = now;
    if (now / 1000000 > FrameTimes.fpsWindowStart / 1000000) {
        FrameTimes.fps = FrameTimes.framesCounted;
        FrameTimes.framesCounted = 0;
        FrameTimes.fpsWindowStart = now;
    }
    ++FrameTimes.framesCounted;

    Sound_Update();

    if (!DebuggerPaused) {
        ApplyDisplayResetCountdown();
        Start_Frame();
        if (Profiler_Active) Profiler_BeginStep();
        Run_DoAStep();
        if (Profiler_Active) Profiler_EndStep();
        VirtualKey_Draw();
        End_Frame(PendingRoom < 0 && DrawEventEnabled);
        Profiler_EndFrame();
        if (Run_ChainedGame.requested) PendingRoom = ROOM_ABORT;
        switch (PendingRoom) {
            case ROOM_END_GAME:
            case ROOM_ABORT:
                Running = false;
                return 60;
            case ROOM_RESTART:
                Room_EndGame();
                Gamepad_AnnounceConnected();
                StepCounter = 0;
                Room_StartFirst();
                srand(2101988);
                break;
            case ROOM_LOAD_GAME:
                Run_LoadPendingGame();
                break;
            case ROOM_NONE:
                break;
            default:
                // Only a room index can be gone to; nothing sets another value.
                if (PendingRoom >= 0)
                    Room_Switch(PendingRoom);
                else
                    PendingRoom = ROOM_NONE;
                break;
        }
        if (MaxSteps > 0 && ++g_stepsRun >= MaxSteps) Running = false;
    }
    {
        ProfileZone profileZone(PROFILE_ENGINE, PZ_TickDebugger);
        Debug_Update();
    }
    return NextFrameRate();
}

void Instance_StepAnimation(CInstance* instance) {
    if (GameVersion2) {
        float playback = 0.0f;
        const float fps = static_cast<float>(MasterTimingSource.fps);
        if (fps != 0.0f && Sprite_PlaybackSpeed(instance->sprite_index, &playback))
            instance->image_index += playback / fps * instance->image_speed;
    } else {
        instance->image_index += instance->image_speed;
    }
    const float n = static_cast<float>(instance->GetImageNumber());
    if (std::trunc(instance->image_index) >= n) {
        instance->image_index -= n;
        PerformInstanceEvent(instance, instance, EVENT_OTHER, 7);
    } else if (instance->image_index < 0.0f) {
        instance->image_index += n;
        PerformInstanceEvent(instance, instance, EVENT_OTHER, 7);
    }
}

bool HandleInstanceMovement(bool anyPath) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_HandleInstanceMovement);
    CLiveRoom* room = CurrentRoom;
    if (!room) return false;
    if (room->physicsWorld && Physics_Step(room, Run_CurrentSpeed, anyPath)) return true;
    const int64_t phase = PhaseCounter++;
    for (CInstance* instance = room->activeList.head; instance;) {
        CInstance* next = instance->depthNext;
        if (instance->IsActive()) {
            instance->ApplyFrictionAndGravity();
            if (instance->path_index >= 0 && Path_AdvanceInstance(instance) &&
                instance->createdStamp <= phase)
                PerformInstanceEvent(instance, instance, EVENT_OTHER, 8);
            if (instance->hspeed != 0.0f || instance->vspeed != 0.0f)
                instance->SetPosition(
                    static_cast<float>(static_cast<double>(instance->x) + instance->hspeed),
                    static_cast<float>(static_cast<double>(instance->y) + instance->vspeed));
        }
        instance = next;
    }
    return false;
}

void Run_DoAStep() {
    const int64_t stepStart = Timing_Now();
    DeltaTime = stepStart - g_previousStepStart;
    g_previousStepStart = stepStart;
    {
        TimingBarScope bar(0xFF808080u, "Garbage Collector");
        GarbageCollect(nullptr);
    }
    ExecuteQueuedLoad();
    {
        TimingBarScope bar(0xFF00FF00u, "IO&Quexo");
        Input_Update();
        Async_ServicesTick();
    }
    if (Option_FreezeWhenInactive && !Window_HasFocus()) return;

    {
        TimingBarScope bar(0xFF0000FFu, "Update");
        bool anyTimeline = false, anyPath = false;
        if (CLiveRoom* room = CurrentRoom) {
            for (CInstance* instance = room->activeList.head; instance;) {
                CInstance* next = instance->depthNext;
                if (instance->IsActive()) {
                    instance->xprevious = instance->x;
                    instance->yprevious = instance->y;
                    instance->path_positionprevious = instance->path_position;
                    Instance_StepAnimation(instance);
                    anyTimeline = anyTimeline || instance->timeline_running;
                    anyPath = anyPath || instance->path_index >= 0;
                }
                instance = next;
            }
            if (GameVersion2) Layer_Animate(room);
        }

        Phase_Step(1);
        if (Sync()) return;
        Networking_Poll();
        Steam_Tick();
        if (Sync()) return;
        if (anyTimeline) Phase_Timelines();
        if (Sync()) return;
        Phase_Alarms();
        if (Sync()) return;
        Phase_Keyboard();
        if (Sync()) return;
        Phase_Joystick();
        if (Sync()) return;
        Phase_Mouse();
        if (Sync()) return;
        Phase_Step(0);
        if (Sync()) return;
        const bool physicsStepped = HandleInstanceMovement(anyPath);
        if (Sync()) return;
        Phase_Other();
        if (Sync()) return;
        HandleAsync();
        if (Sync()) return;
        if (!physicsStepped) HandleCollision();
        if (Sync()) return;
        Phase_Step(2);
        if (Sync()) return;
        Particles_Update();
    }
    {
        TimingBarScope bar(0xFF00FFFFu, "Draw");
        if (CurrentRoom) CurrentRoom->RemoveMarkedInstances();
        if (DrawEventEnabled) {
            DrawRoom();
            UpdateActiveLists();
        }
    }
    {
        TimingBarScope bar(0xFF008080u, "Scroll");
        if (CLiveRoom* room = CurrentRoom) {
            View_ScrollRoom(room);
        }
        UpdateActiveLists();
        ++StepCounter;
    }
}

void Run_EnterMainLoop() {
    const int64_t now = Timing_Now();
    FrameTimes = FrameTimesRecord();
    FrameTimes.frameStart = now;
    FrameTimes.tickStart = now;
    FrameTimes.fpsWindowStart = now;
    g_previousStepStart = now;
    Window_PumpMessages();
    TraceConsole->Output("**********************************.\n");
    TraceConsole->Output("Entering main loop.\n");
    TraceConsole->Output("**********************************.\n");
    MemoryManager::EnterMainLoop();
    FrameTimes.mainLoopStart = now;
}

void Run_Start() {
    if (!Running) {
        Running = true;
        StepCounter = 0;
        Room_StartFirst();
    }
    Running = true;
    DebuggerPaused = false;
    Run_EnterMainLoop();
}

void Run_LoadPendingGame() {
    PendingRoom = ROOM_NONE;
    Input_Clear();
    SaveGame_LoadPending();
}

void Run_ResetState() {
    Running = false;
    DebuggerPaused = false;
    TimingWaitEnabled = true;
    DrawEventEnabled = true;
    FrameTimes = FrameTimesRecord();
    DeltaTime = 0;
    FpsReal = 0.0f;
    TickCalendarTime = 0;
    Run_CurrentSpeed = 60;
    StepCounter = 0;
    g_previousStepStart = 0;
    g_stepsRun = 0;
}

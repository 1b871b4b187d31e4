// The profiler: each profiled frame builds a call tree of timed zones (engine phases, built-in calls,
// code entries) and totals calls and microseconds per tree node, then either writes a readable
// summary to a file every few seconds ("-profiledump <file> <seconds>") or keeps per-frame samples
// for a remote debugger. Main thread only.
//
// Instrumented sites test Profiler_Active before calling Profiler_BeginZone/EndZone, so a frame
// that is not profiled costs one flag test per site.
#pragma once

#include <cstdint>

class IBuffer;

// Zone categories (top 4 bits of a zone key).
enum : int32_t {
    PROFILE_BUILTIN = 0,  // id: index in the built-in function table
    PROFILE_CODE = 1,     // id: index of a code object
    PROFILE_ENGINE = 6,   // id: one of the engine zones below
};

// Engine zones (category 6).
enum : int32_t {
    PZ_HandleCollision = 0,
    PZ_Collision_Instance = 1,
    PZ_Compute_BoundingBox = 2,
    PZ_PreciseCollision = 3,
    PZ_HandleStep = 4,
    PZ_HandleInstanceMovement = 5,
    PZ_PhysicsWorldUpdate = 6,
    PZ_UpdateActiveLists = 7,
    PZ_HandleAlarm = 8,
    PZ_HandleMouse = 9,
    PZ_HandleOther = 10,
    PZ_ParticleSystem_UpdateAll = 11,
    PZ_DrawRoom = 12,
    PZ_DrawTheRoom = 13,
    PZ_GraphicsFlush = 14,
    PZ_SpriteDraw = 15,
    PZ_SpriteDrawSimple = 16,
    PZ_SoundTick = 17,
    PZ_ProcessMessages = 18,
    PZ_Mainloop_Process = 19,
    PZ_RoomSpeedSync = 20,
    PZ_DoAStep = 21,
    PZ_RoundTrip = 22,
    PZ_ProfileCode = 23,
    PZ_TickDebugger = 24,
    PZ_Start_Frame = 25,
    PZ_End_Frame = 26,
    PZ_COUNT = 27,
};

// True while the current frame is being profiled.
extern bool Profiler_Active;
// The profiler's own bookkeeping time in the previous frame (µs), for the frame statistics.
extern uint64_t Profiler_PreviousBookkeeping;

// With a dump file: profiling on, dumps every `intervalSeconds` (0: only at game end); a name
// without a folder goes to the save area. Without a file: debugger mode, off until enabled.
// `gamePath` is the game-data file named on the dump's first line.
void Profiler_Init(const char* dumpFile, int32_t intervalSeconds, const char* gamePath);
void Profiler_BeginFrame();
void Profiler_EndFrame();
void Profiler_BeginStep();
void Profiler_EndStep();
void Profiler_BeginZone(int32_t category, int32_t id);
void Profiler_EndZone();
void Profiler_SetSuspended(bool suspended);
void Profiler_SetEnabled(bool enabled);
// Writes the summary file (on the interval, and once at game end when a dump file was given).
void Profiler_Dump();
// The debugger mode's output and reset.
void Profiler_WriteSamples(IBuffer* buffer);
void Profiler_ResetTotals();
// Frees everything; back to the uninitialised state (also the reset of a run).
void Profiler_Shutdown();

// True when a dump file was given (the game end writes one more dump).
bool Profiler_HasDumpFile();
// The dump file's path as resolved at start.
const char* Profiler_DumpPath();

// Inspection: the tree's nodes, in array order (index 0 the root).
struct ProfilerNodeView {
    uint32_t key;
    uint64_t calls;
    uint64_t time;
    int32_t firstChild;
    int32_t nextSibling;
};
int32_t Profiler_NodeCount();
ProfilerNodeView Profiler_Node(int32_t index);
uint32_t Profiler_FrameCount();

// Brackets a zone for a scope; nothing unless the frame is profiled.
class ProfileZone {
public:
    ProfileZone(int32_t category, int32_t id) : open_(Profiler_Active) {
        if (open_) Profiler_BeginZone(category, id);
    }
    ~ProfileZone() {
        if (open_) Profiler_EndZone();
    }
    ProfileZone(const ProfileZone&) = delete;
    ProfileZone& operator=(const ProfileZone&) = delete;

private:
    bool open_;
};

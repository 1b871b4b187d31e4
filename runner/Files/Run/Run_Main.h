// The main loop: one call of Run_Tick is one frame. It decides the frame rate, waits out the rest
// of the frame, runs one game step (Run_DoAStep) between the graphics frame's begin and end, and then
// carries out a pending room change. Run_DoAStep runs the event phases in their fixed order and keeps
// the room's instance lists up to date between them; a pending room change ends the step early.
#pragma once

#include <cstdint>
#include <string>

class CInstance;

// A request to end this game and start another data file (qzg_player_run): the main loop aborts the
// room and the start sequence relaunches with it.
struct ChainedGameRequest {
    bool requested = false;
    std::string game, exitGame, savePrefix;
};
extern ChainedGameRequest Run_ChainedGame;
void Run_RequestChainedGame(const char* game, const char* exitGame, const char* savePrefix);

// The loop runs while this is set (Run_Start sets it; the window's quit and the end of the game
// clear it).
extern bool Running;
// The run stops after the current tick (WM_QUIT reached the window's pump).
void Run_Stop();
// Set while a remote debugger holds the game; Run_Tick then runs no step.
extern bool DebuggerPaused;
// Cleared by the debugger link: Run_Tick then never waits.
extern bool TimingWaitEnabled;
// draw_enable_drawevent: the room is drawn and the frame presented.
extern bool DrawEventEnabled;

struct FrameTimesRecord {
    int64_t frameStart = 0;      // µs
    int64_t tickStart = 0;       // µs
    int64_t fpsWindowStart = 0;  // µs: start of the second being counted
    int32_t framesCounted = 0;
    int32_t fps = 0;  // frames of the last whole second (the fps variable)
    int64_t mainLoopStart = 0;
};
extern FrameTimesRecord FrameTimes;
// Microseconds between the starts of the last two steps (delta_time).
extern int64_t DeltaTime;
// 1,000,000 / the last frame's length in microseconds (fps_real).
extern float FpsReal;
// The tick's calendar time (seconds).
extern int64_t TickCalendarTime;
// The frame rate of the tick being run (read by the graphics code).
extern int32_t Run_CurrentSpeed;
// Steps run since the first room started.
extern int64_t StepCounter;

// One frame. Answers the frame rate the next frame runs at (the caller ignores it).
int64_t Run_Tick();
void Run_DoAStep();
// Motion of every active instance, or the physics step of a room with a world (then true).
bool HandleInstanceMovement(bool anyPath);
// Advances image_index by the speed and raises Animation End when it wraps.
void Instance_StepAnimation(CInstance* instance);

// Enters the first room (when not yet running) and the main loop.
void Run_Start();
void Run_EnterMainLoop();
// Loads the saved game a script asked for (game_load).
void Run_LoadPendingGame();

// The loop's globals back to their start values (a new run, tests).
void Run_ResetState();

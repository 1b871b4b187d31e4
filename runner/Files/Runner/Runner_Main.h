// The process's spine: the entry point, the one-time set-up of every area, the logged start
// sequence that loads the game and opens the window, the outer loop that can run a chained game
// in the same process, and the teardown after each run.
//
// This is the one place that chooses the Host implementations: the SDL2 window and dialogs, or,
// with "-headless", the head-less window and scripted dialogs. Tests and harnesses may hand over
// their own backends first (Runner_SetHost).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class PlatformBackend;
class DialogBackend;

// The process's command line as words, the program first; a chained game replaces it.
extern std::vector<std::string> CommandLineArguments;
// Another pass of the outer loop is wanted (a chained game); cleared at the top of every pass.
extern bool RelaunchRequested;
// True until the first run has ended (qzg_player_restarted answers the opposite).
extern bool FirstRun;
// Calendar seconds at which the game was loaded.
extern int64_t GameStartTime;

// The entry: runs the game (and any chained games) and answers the process's exit code: 0, or 1
// when the window system could not be started.
int Runner_Main(int argc, char** argv);

// Backends to use instead of the ones the start sequence would choose (null: choose). Not owned.
void Runner_SetHost(PlatformBackend* platform, DialogBackend* dialogs);
// With no window (head-less), draw anyway on a surfaceless OpenGL device, so that frames can be
// captured; without one, or when it cannot be had, head-less runs draw nothing.
void Runner_SetHeadlessRendering(bool on);

// ---- One pass of the outer loop, in pieces ----
// Parses the command line, sets up every area and runs the start sequence (which enters the first
// room and sets Running). False when the window system could not be started.
bool Runner_BeginRun();
// One frame of the main loop: the input tables' copy, a tick and the message pump.
void Runner_Frame();
// Ends the game and tears the run down; prepares a chained game when one was asked for.
void Runner_EndRun();

// ---- The steps of a pass ----
bool Runner_InitSubsystems();
void Runner_StartSequence();
void Runner_StopServices();
// Releases what the run holds, every area through the reset list (Runner_Reset.h).
void Runner_Shutdown();
void Runner_PrepareChainedGame();
void Run_InitGlobals();
// Graphics start (RunnerLoad_InitGraphics): an OpenGL device in the window; true without a window (head-less
// runs draw nothing unless head-less rendering was asked for), false when the window has no OpenGL.
bool Runner_InitDevice(int32_t width, int32_t height, uint32_t infoFlags);

// ---- Chained games (qzg_player_run) ----
// Requested through Run_RequestChainedGame (Run_Main.h).
// The save-path prefix a chained game was given ("" otherwise).
const std::string& Runner_SavePrefix();

// ---- The start sequence's rows of the reset list (Runner_Reset.h) ----
// Its wiring and host back to the process-start state: the areas' hooks, the backends, the chained
// request, the command line.
void Runner_ResetState();
// The graphics device it chose, let go after the graphics area has ended it.
void Runner_ReleaseDevice();

// The runner's diagnostics as the main loop, the window, the frame and the error report call them:
// the remote-debugger link (DebugLink.h) and the debug overlay's frame end (Debug_Overlay.cpp).
// The overlay's drawing is Debug_Overlay.h, the profiler Debug_Profiler.h.
#pragma once

#include <cstdint>

// Once per tick, at its end: the debugger's messages are handled.
void Debug_Update();
// The window lost the focus to another application: a connected debugger pauses the game.
void Debug_RequestPause();

// The debug overlay's part of a frame's end (its bars and texts), drawn before the frame is shown.
void Debug_OverlayEndFrame();

// Bytecode stopped at a breakpoint or a step: pauses and waits while a linked debugger keeps the
// game paused (serving its commands). 1 when the debugger asked for a step, 0 when it resumed,
// went away or the window is closing; 0 at once when none is linked.
int32_t Debug_WaitWhilePaused();

// While a remote debugger is linked: hands it the error text, waits while it keeps the game paused
// and answers true. False when none is linked.
bool Debug_DebuggerTakesError(const char* text);

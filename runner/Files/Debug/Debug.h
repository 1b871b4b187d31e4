// The runner's diagnostics as the main loop, the window, the frame and the error report call them:
// the remote-debugger link (DebugLink_Absent.cpp until it is built) and the debug overlay's frame
// end (Debug_Overlay.cpp). The overlay's drawing is Debug_Overlay.h, the profiler Debug_Profiler.h.
#pragma once

// Once per tick, at its end: the debugger's messages are handled.
void Debug_Update();
// The window lost the focus to another application: a connected debugger pauses the game.
void Debug_RequestPause();

// The debug overlay's part of a frame's end (its bars and texts), drawn before the frame is shown.
void Debug_OverlayEndFrame();

// Bytecode stopped at a breakpoint or a step: waits while a linked debugger keeps the game paused
// (serving its commands); returns at once when none is linked.
void Debug_WaitWhilePaused();

// While a remote debugger is linked: hands it the error text, waits while it keeps the game paused
// and answers true. False when none is linked.
bool Debug_DebuggerTakesError(const char* text);

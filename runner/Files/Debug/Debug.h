// The debug overlay and the remote debugger: what the frame and the error report ask of them.
#pragma once

// The debug overlay's part of a frame's end (its bars and texts), drawn before the frame is shown.
void Debug_OverlayEndFrame();

// While a remote debugger is linked: hands it the error text, waits while it keeps the game paused
// and answers true. False when none is linked.
bool Debug_DebuggerTakesError(const char* text);

// The remote debugger as the main loop and the window call it.
#pragma once

// Once per tick, at its end: the debugger's messages are handled.
void Debug_Update();
// The window lost the focus to another application: a connected debugger pauses the game.
void Debug_RequestPause();

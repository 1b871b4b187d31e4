// Extension packages (native libraries and their functions) as the load and the game start and
// end call them.
#pragma once

// At start, before the constants: every package is loaded; false stops the start ("Failed to
// prepare extension packages.").
bool Extension_Prepare();
// Before the first room: the packages' init functions; false leaves the game without a room.
bool Extension_RunInitFunctions();
// After the game's last room: the packages' final functions.
void Extension_RunFinalFunctions();

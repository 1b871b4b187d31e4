// Extensions: the extension table (EXTN chunk), the functions of extension libraries that the game
// calls by name, and the packages' loading and init and final functions.
#pragma once

#include <cstdint>

class GameDataView;

// Empties the extension table (before the chunks of every load).
void Extension_Init();
// The EXTN chunk; false, with the view's error set, when malformed.
bool EXTN_Load(GameDataView& file, uint32_t offset, uint32_t length);

// The index of the extension function with exactly that name, or -1.
int32_t Extension_FindFunction(const char* name);

// At start, before the constants: every package is loaded; false stops the start ("Failed to
// prepare extension packages.").
bool Extension_Prepare();
// Before the first room: the packages' init functions; false leaves the game without a room.
bool Extension_RunInitFunctions();
// After the game's last room: the packages' final functions.
void Extension_RunFinalFunctions();

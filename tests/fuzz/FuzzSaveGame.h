// The small game the saved-game target runs and its seed saves come from: two objects, a
// persistent room with two instances, another room with one, and a few variables.
#pragma once

#include <cstdint>
#include <vector>

// Loads the game (from a clean runtime) and enters its first room, with the save area in the
// scratch folder. False when it does not load.
bool Fuzz_StartSaveGame();

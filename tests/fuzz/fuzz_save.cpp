// Saved games (game_load_buffer): a small game is loaded and started, then the input is queued as
// a saved game and applied as the next step would.
#include <cstring>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Run/Run_Save.h"
#include "fuzz/FuzzSaveGame.h"
#include "fuzz/FuzzTarget.h"

namespace {
// A clean runtime, then the saved-game tests' world: the game loaded and its first room entered.
bool ResetForInput() {
    Fuzz_ResetRuntime();
    return Fuzz_StartSaveGame();
}
}  // namespace

FUZZ_TARGET(save) {
    if (size > (1u << 20)) return 0;
    if (!ResetForInput()) __builtin_trap();  // the game itself must load
    const int32_t index = Buffer_Create(static_cast<int32_t>(size ? size : 1), buffer_fixed, 1);
    if (size) memcpy(Buffer_Get(index)->Data(), data, size);
    if (QueueLoad(index)) ExecuteQueuedLoad();
    Fuzz_ResetRuntime();
    return 0;
}

// The room drawing that stands in until rooms are drawn for real: it performs the draw events of
// the visible instances in drawing order (deepest first) and draws nothing itself. Pre-Draw,
// Draw Begin, Draw, Draw End and Post-Draw run in that order, then the GUI events (Draw GUI
// Begin, Draw GUI, Draw GUI End).
#pragma once

#include <cstdint>

// Draw event numbers.
enum : int32_t {
    DRAW_NORMAL = 0,
    DRAW_GUI = 64,
    DRAW_BEGIN = 72,
    DRAW_END = 73,
    DRAW_GUI_BEGIN = 74,
    DRAW_GUI_END = 75,
    DRAW_PRE = 76,
    DRAW_POST = 77,
};

void Run_DrawRoomEvents();
// One draw event over every drawable instance (visible, not marked, not deactivated) whose object
// or an ancestor has it, deepest first.
void Run_DrawEventPass(int32_t number);

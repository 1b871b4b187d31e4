// The objective markers of the HUD (lines 185 to 396): the marker pass itself is a row of kPasses;
// this header adds the letter step the pass runs for each marker, and its table of labels.
#pragma once

#include "hud/Hud_Frame.h"

namespace hud {

// The label of each objective number 0 to 26: nothing to read for 0, then "A" to "Z".
inline constexpr const char* kObjectiveLabels[27] = {"",  "A", "B", "C", "D", "E", "F", "G", "H",
                                                     "I", "J", "K", "L", "M", "N", "O", "P", "Q",
                                                     "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};

// Line 233: the letter of objective `loop_index` (its obj_num entry, truncated toward zero) in
// white glow text at (objective_x, objective_y). Case k runs under line 238 + 6k and leaves the
// event at 240 + 6k; a number without a case draws nothing and leaves colour and alpha alone.
void DrawObjectiveLabel(HudCtx& h);

}  // namespace hud

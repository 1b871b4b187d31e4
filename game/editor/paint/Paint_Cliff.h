// The map editor's cliff painting: the relayed cliff stroke (editor_ui user event 8,
// Paint_Cliff.cpp) and the brush-area event (user event 7, Paint_CliffArea.cpp) with its cliff-edge
// pass, which stands here so that it can be run on its own:
//
//   paint::CliffEdgePass(s, cellHeight, cellRaised);  // after a cell of the brush area
//
// Both events read the received brush state of the editor (self) and paint the match's room and
// grids; every comparison is the game's, with its epsilon.
#pragma once

#include <cstdint>

#include "kit/Kit.h"

namespace paint {

inline constexpr int32_t kCliffEdgeBackground = 15;  // cliff_2_b

// The cliff-edge pass around the stroke point (mouse_xx_c, mouse_yy_c) of cell (cx0, cy0): the nine
// cells (cx0 + i, cy0 + j), i and j from -2 to 0, j fastest. While the stroke's own cell stands
// above the ground, a cell whose four diagonal neighbours hold exactly one height below cellHeight
// gets one 64 x 32 edge piece of cliff_2_b (a region per neighbour), lifted by cellHeight levels,
// at depth -(y + 64 cellRaised). mouse_set_x/y are left at the stroke's own cell.
void CliffEdgePass(wq::Scope& s, double cellHeight, double cellRaised);

}  // namespace paint

// ds_grid: two-dimensional grids of values, by index. What other areas ask of them.
#pragma once

#include <cstdint>

// The grid's width and height; false when the index names no grid.
bool DsGrid_Size(int32_t index, int32_t* width, int32_t* height);
// Sets cell (x, y) to a real; nothing for a missing grid or a cell outside it.
void DsGrid_SetReal(int32_t index, int32_t x, int32_t y, double value);

// ds_grid: two-dimensional grids of values, by index. What other areas ask of them.
#pragma once

#include <cstdint>

// The grid's width and height; false when the index names no grid.
bool DsGrid_Size(int32_t index, int32_t* width, int32_t* height);
// Sets cell (x, y) to a real; nothing for a missing grid or a cell outside it.
void DsGrid_SetReal(int32_t index, int32_t x, int32_t y, double value);
// A new width × height grid in the lowest free slot, every cell 0; its index, or -1 when no grid
// can be made.
int32_t DsGrid_Create(int32_t width, int32_t height);
// Sets cell (x, y) to a copy of the string; nothing for a missing grid or a cell outside it.
void DsGrid_SetString(int32_t index, int32_t x, int32_t y, const char* text);

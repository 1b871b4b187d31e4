// The controller's per-level terrain grids, one of each kind for the base level 0 and the raised
// levels 1 to 8: the tile lists and the colour, left and top grids a level's tiles are recorded in.
#pragma once

#include "resources/Resources.h"

namespace common {

inline constexpr int kTerrainLevels = 9;

inline constexpr wq::InstanceVar kLayerLists[kTerrainLevels] = {
    wq::iv::layer_0, wq::iv::layer_1, wq::iv::layer_2, wq::iv::layer_3, wq::iv::layer_4,
    wq::iv::layer_5, wq::iv::layer_6, wq::iv::layer_7, wq::iv::layer_8};
inline constexpr wq::InstanceVar kColourGrids[kTerrainLevels] = {
    wq::iv::col_grid_0, wq::iv::col_grid_1, wq::iv::col_grid_2, wq::iv::col_grid_3, wq::iv::col_grid_4,
    wq::iv::col_grid_5, wq::iv::col_grid_6, wq::iv::col_grid_7, wq::iv::col_grid_8};
inline constexpr wq::InstanceVar kLeftGrids[kTerrainLevels] = {
    wq::iv::left_grid_0, wq::iv::left_grid_1, wq::iv::left_grid_2, wq::iv::left_grid_3, wq::iv::left_grid_4,
    wq::iv::left_grid_5, wq::iv::left_grid_6, wq::iv::left_grid_7, wq::iv::left_grid_8};
inline constexpr wq::InstanceVar kTopGrids[kTerrainLevels] = {
    wq::iv::top_grid_0, wq::iv::top_grid_1, wq::iv::top_grid_2, wq::iv::top_grid_3, wq::iv::top_grid_4,
    wq::iv::top_grid_5, wq::iv::top_grid_6, wq::iv::top_grid_7, wq::iv::top_grid_8};

}  // namespace common

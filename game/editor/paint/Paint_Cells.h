// The map editor's terrain painting: the cell kit that the terrain brush (editor_ui user event 4)
// and the selection paste (user event 5) walk their rectangles with, and the tables and formulas
// other painters share (the palette's tile sets, the tile geometry of a cell, its light colour).
//
//   paint::Walk w{paint::Event::Brush};            // the run's values, all 0
//   paint::BeginCell(s, w);                        // after mouse_set_x/y: screen y, level, raised
//   paint::RemoveLevelTiles(s, w);                 // the cliff pieces of the cell, bottom up
//   if (paint::FindBaseTile(s, w, &tile)) ...      // the surface piece at the cell's elevation
//   paint::LevelPass(s, w, i);                     // one cliff piece, lit and recorded
//   paint::PathAndWater(s, w);                     // grid, grid1, grid2 and water_grid
//   paint::BaseTile(s, w, {background, left, top, elevation, code});
//
// Every grid access addresses the cell of the walk position (mouse_set_x, mouse_set_y of the
// editor, which is self), worked out afresh each time; every comparison is the game's, with its
// epsilon.
#pragma once

#include <cstdint>

#include "editor/Editor_Kit.h"
#include "kit/Kit.h"

namespace paint {

// ---- The palette's tile sets ----

inline constexpr int32_t kTileSets = 11;
inline constexpr int32_t kElevationTileSet = 5;  // the palette code that paints elevation
inline constexpr int32_t kGrassBackground = 8;   // default_grass
inline constexpr int32_t kCliffBackground = 14;  // cliff_1_b: every level piece
// The background of palette codes 1 to 11 (tileset_main_1 to _5, then _6 to _11).
inline constexpr int32_t kTileSetBackground[kTileSets] = {9, 10, 11, 12, 13, 16, 17, 18, 19, 20, 21};

// The background of palette code `code`, compared with each of 1 to 11 under the epsilon; -1 for
// any other code.
int32_t BackgroundOfTileSet(double code);
// The palette code of a background: 9-13 give 1-5 and 16-21 give 6-11; default_grass, the cliff
// sheets and anything else give 0. What back_grid_0 holds in every writer.
int32_t TileSetOfBackground(double background);

// ---- Tile geometry of a cell at screen position (x, y) ----

inline constexpr double kPieceWidth = 64, kSurfaceHeight = 32, kCliffHeight = 96, kLevelHeight = 64;

// The depth of every piece of the cell: -(y + 64) when raised, else -y.
inline double CellDepth(double screenY, int32_t raised) {
    return -(screenY + kLevelHeight * raised);
}
inline double PieceLeft(double x) {
    return x - 32;
}
// The top of the surface piece at elevation e, and of the cliff piece of pass i (level i + 1).
inline double SurfaceTop(double y, double elevation) {
    return y - 16 - kLevelHeight * elevation;
}
inline double CliffTop(double y, double pass) {
    return y - 80 - kLevelHeight * pass;
}

// The cell of the walk position: grid_iso_x / grid_iso_y of mouse_set_x, mouse_set_y over 32, cut
// toward zero (column -1 becomes 0).
editor::CellIndex WalkCell(wq::Scope& s);

// ---- Light ----

// One channel: below -epsilon gives 0, above 255 + epsilon gives 255, then cut toward zero.
int32_t LightChannel(double sum);
// The light colour of the cell under (x, y) at a level: per channel the console's base colour +
// level * blend_multiplier + the cell's light in grid_light, clamped; red + 256 green + 65536 blue.
// Inputs are read afresh at every call.
int32_t CellLightColour(wq::Scope& s, double x, double y, double level);

// ---- The per-cell steps ----

// The events that walk cells: the terrain brush (4), the paste (5), the cliff stroke (8) and the
// brush-area event (7).
enum class Event : uint8_t { Brush, Paste, Cliff, Area };

// The values of one run of an event: set to 0 before the first cell, the captures never reset
// between cells (a cell with nothing to capture sees the last capture of the run).
struct Walk {
    Event event;
    double captured_left = 0, captured_top = 0, captured_background = 0;
    double base_depth = 0, base_x = 0, base_y = 0;
    double cursor_level = 0;   // the brush: the elevation under the brush centre before the stroke
    double cell_screen_y = 0;  // mouse_set_y when the cell began
    double cell_level = 0;     // the cell's elevation: before the steps, then as written
    int32_t cell_raised = 0;   // 1 when cell_level is above 0
};

// The start of a cell once mouse_set_x/y are set: cell_screen_y, cell_level (ds_cords) and
// cell_raised.
void BeginCell(wq::Scope& s, Walk& w);
// Reads cell_level back (ds_cords) and sets cell_raised from it.
void ReadLevel(wq::Scope& s, Walk& w);
// The cliff pieces stacked on the cell, from the bottom up: for l from -1 while below cell_level,
// a piece of cliff_1_b found at that level's corner is deleted. l and tile are the editor's. With
// noteRegions, each piece's left and top in its sheet are first appended to the editor's
// cliff_store and cliff_store_y.
void RemoveLevelTiles(wq::Scope& s, Walk& w, bool noteRegions = false);
// The piece at the corner of the surface at the cell's elevation, in the editor's `tile`; false
// when there is none.
bool FindBaseTile(wq::Scope& s, Walk& w, wq::Value* tile);
// Keeps the piece's region (and, but for the paste, its background) in the captures, then deletes
// it.
void CaptureBaseTile(wq::Scope& s, Walk& w, const wq::Value& tile);
// The elevation into ingame_sys.ds_grid at the cell.
void WriteElevation(wq::Scope& s, Walk& w, const wq::Value& level);
// One pass of the level loop: the cliff piece of level i + 1 (region s_x_c * 64, s_y_c * 32 of
// cliff_1_b) into the editor's tile_set, its colour, layer_k and col_grid_k, the blend, then
// left_grid_k and top_grid_k (k = i + 1, levels 1 to 8 only).
void LevelPass(wq::Scope& s, Walk& w, double i);
// The path grids of grid_handle (grid, grid1, grid2) and water_grid at the cell, from cell_level,
// the captures and tile_set_c.
void PathAndWater(wq::Scope& s, Walk& w);

struct Surface {
    double background, left, top;
    double elevation;  // e of the piece's top
    wq::Value code;    // the tile-set number recorded in back_grid_0
};
// The cell's surface piece, lit with cell_level, recorded at level 0 (layer_0, col_grid_0,
// left_grid_0, top_grid_0, back_grid_0).
void BaseTile(wq::Scope& s, Walk& w, const Surface& surface);

// receive_tile_set from tile_set_c: all eleven tests run; no match keeps the old value.
void SelectTileSet(wq::Scope& s, int32_t firstLine);

// ---- Shared with the cliff stroke and the brush-area event ----

// The light colour of a level without the cell's light: per channel the console's base colour +
// level * blend_multiplier, clamped.
int32_t BaseLightColour(double level);
// A grid of the controller (ingame_sys) at the walk cell; off the grid the runtime's message and
// no write.
void SetAtWalkCell(wq::Scope& s, wq::InstanceVar grid, const wq::Value& value);
// The walk cell blocked in path grid `grid` of grid_handle (the grid's real quotients, cut by the
// built-in).
void BlockWalkCell(wq::Scope& s, wq::InstanceVar grid);

}  // namespace paint

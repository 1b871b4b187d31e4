// The map editor's palettes: the tile buttons (tile_s), the unit buttons (unit_s), the seven object
// tool buttons (waypoint_s ... soundscape_s), the two category lists (tile_ed_s, unit_ed_s) and the
// other players' cursor markers (client_cursor_pos).
//
// Every palette button follows one routine, run with the button as self:
//
//   const palettes::Grid& g = palettes::kToolGrid;           // where the button's tile stands
//   if (palettes::OnTile(s, g, editor::Edges::Strict))        // a press picks on the tile only
//       palettes::TakePick(s, kResets, true);                 // others dropped, selected 1, c_1 once
//   palettes::KeepPreSelected(s);                             // the end of every press
//   palettes::Hover(s, g, editor::Edges::Inclusive);          // draw: outline, sound on entry
//
// A pick plays its sound only when the button was not picked at the end of its previous press
// (`pre_selected`), so re-pressing a picked button is silent.
#pragma once

#include <cstdint>
#include <span>

#include "editor/Editor_Kit.h"

namespace palettes {

// ---- Where a button stands ----

// A button's 64 x 32 tile from view 0's corner: left = x0 + 68 * xxx, top = y0 + (32 + rowGap) * yyy,
// where rowGap is `fixedRowGap`, or the button's own y_space when that is negative.
struct Grid {
    double x0, y0;
    double fixedRowGap;
};
inline constexpr Grid kTileGrid{0, 96, 8};      // tile_s: 48 buttons at the left edge
inline constexpr Grid kToolGrid{1712, 96, -1};  // unit_s and the seven tools: right, y_space rows
inline constexpr double kTileWidth = 64, kTileHeight = 32;

// The tile of self in view 0's pixels.
editor::ViewRect TileOf(wq::Scope& s, const Grid& g);
// The pointer on self's tile; `edges` says whether its edges count as on it.
bool OnTile(wq::Scope& s, const Grid& g, editor::Edges edges);
// The pointer over the map, outside the palette column (x from 1712 on, y from 64 to 952, edges in).
bool OutsidePaletteColumn(wq::Scope& s);

// ---- The pick ----

// selected := 0 on every instance of each object in `resets`, in order; then selected := 1 on self,
// and the pick sound c_1 when pre_selected is 0 and `sound` holds.
void TakePick(wq::Scope& s, std::span<const int32_t> resets, bool sound);
// The last step of every press of a button: pre_selected := selected.
void KeepPreSelected(wq::Scope& s);
// editor_ui's selection rectangle set back to 0 (select_tool_x1, y1, x2, y2).
void ClearSelectionRect(wq::Scope& s);
// An esc_menu, unit_ed_s or tile_ed_s exists.
bool ListOrMenuOpen(wq::Scope& s);
// A unit_ed_s or tile_ed_s exists (a category list is open).
bool ListOpen(wq::Scope& s);

// ---- Drawing ----

// The hover mark: with the pointer on the tile (by `edges`), selected 0, the editor unlocked and no
// Escape menu or category list, the tile's white outline, and drag_win_create when hover was 0;
// hover := 1. With the pointer off the tile (edges counting as on it), hover := 0.
void Hover(wq::Scope& s, const Grid& g, editor::Edges edges);
// The tile's outline (the pick mark) in the current colour.
void Outline(wq::Scope& s, const Grid& g);

// The icon fit of a button with a sprite of its own (both sides above 32): scales down by 0.01 a
// pass, yoffset up by 0.25, at least once, until the drawn size is 64 or less both ways.
void FitIcon(wq::Scope& s);

// ---- The cursor markers ----

// Message 102 on a client (self the client, its side_receive, mouse_x_r and mouse_y_r read):
// every client_cursor_pos of that side, unless it is the local side, moves to the point.
void MoveCursorMarkers(wq::Scope& s);

}  // namespace palettes

// The brush's marks on the map around the cursor cell: the tile brush's footprint (step 1) and
// where a held area would be pasted (step 2). Every outline stands at the cursor cell's level.
#include <cmath>

#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {

constexpr double kGridLow = 32, kGridHigh = 12160;  // cursor cells in columns and rows 1 to 379
constexpr int32_t kCliffGroup = 5;

// The cursor cell's centre on the grid, or false when the cursor stands on the grid's edge or off it.
bool CursorCell(Scope& s, double* gx, double* gy) {
    *gx = GridX(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z));
    *gy = GridY(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z));
    return Gt(*gx, kGridLow) && Lt(*gx, kGridHigh) && Gt(*gy, kGridLow) && Lt(*gy, kGridHigh);
}

double CursorLevel(Scope& s) {
    return editor::CellLevel(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z)).Real();
}

// Frame `frame` of the cell outline on the cell (gx + 32i, gy + 32j), lifted to the cursor's level.
void Outline(Scope& s, int32_t frame, double gx, double gy, double i, double j) {
    const double x = IsoX(s, gx + kCellSize * i, gy + kCellSize * j);
    const double y = IsoY(s, gx + kCellSize * i, gy + kCellSize * j) - kLevelPixels * CursorLevel(s);
    s.Call(fn::draw_sprite, {spr::spr_edit_bounds, frame, x, y});
}

double Floor(double v) {
    return std::floor(v);
}

}  // namespace

void BrushFootprint(Scope& s) {
    const double c = CursorLevel(s);
    if (!Is(s, iv::select_type, 1) || !Is(s, iv::tile_selected, 1) || !Is(s, iv::cliff_select_x, -1)) return;
    SetColour(s, kWhite);
    SetAlpha(s, 1);
    for (double i = 1 - s.Self(iv::send_w).Real(); Lt(i, s.Self(iv::send_w).Real()); i += 1) {
        for (double j = 1 - s.Self(iv::send_h).Real(); Lt(j, s.Self(iv::send_h).Real()); j += 1) {
            double gx = 0, gy = 0;
            if (!CursorCell(s, &gx, &gy)) continue;
            // The index is truncated toward zero: a column of -0.5 reads column 0.
            const auto column = static_cast<int32_t>(std::trunc(gx / kCellSize + i));
            const auto row = static_cast<int32_t>(std::trunc(gy / kCellSize + j));
            if (Eq(GridLevel(column, row), c)) Outline(s, 0, gx, gy, i, j);
            if (Lt(GridLevel(column, row), c) && Is(s, iv::tile_type_list, kCliffGroup))
                Outline(s, 1, gx, gy, i, j);
        }
    }
}

void PastePreview(Scope& s) {
    SetColour(s, kWhite);
    SetAlpha(s, 1);
    // paste_w + 1 columns, the extra one of an even count on the negative side.
    for (double i = -Floor((s.Self(iv::paste_w).Real() + 1) / 2);
         Lt(i, Floor((s.Self(iv::paste_w).Real() + 2) / 2)); i += 1) {
        for (double j = -Floor((s.Self(iv::paste_h).Real() + 1) / 2);
             Lt(j, Floor((s.Self(iv::paste_h).Real() + 2) / 2)); j += 1) {
            double gx = 0, gy = 0;
            if (!CursorCell(s, &gx, &gy)) continue;
            Outline(s, 0, gx, gy, i, j);
        }
    }
}

}  // namespace editor::draw

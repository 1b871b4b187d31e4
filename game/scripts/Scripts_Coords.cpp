// Room and grid positions of the isometric map. A map cell is 32 x 32 grid units and is drawn as a
// 64 x 32 diamond; the grid's origin (0, 0) sits at room (5888, -1952). The way into the room shifts
// y by 16, the way back by 18, so a round trip moves a position by 2 grid units along both axes.
#include "scripts/Scripts_Library.h"

using namespace wq;

namespace {
// The readings of a room point on the grid, in cells (before snapping).
Value CellsAlongX(const Value& x, const Value& y) {
    return (y + 1952 + 18) / 32 + (x - 5888) / 64;
}
Value CellsAlongY(const Value& x, const Value& y) {
    return (x - 5888) * -0.015625 + (y + 1952 + 18) / 32;
}
}  // namespace

WQ_SCRIPT(wql_Script_iso_x) {
    s.Line(2);
    return s.Return(5888 + (s.Arg(0) - s.Arg(1)));
}

WQ_SCRIPT(wql_Script_iso_y) {
    s.Line(2);
    return s.Return(((-1952 + s.Arg(0) / 2) + s.Arg(1) / 2) - 16);
}

// The centre of the cell under the room point.
WQ_SCRIPT(wql_Script_grid_iso_x) {
    s.Line(4);
    return s.Return(s.Call(fn::floor, {CellsAlongX(s.Arg(0), s.Arg(1))}) * 32 + 16);
}

WQ_SCRIPT(wql_Script_grid_iso_y) {
    s.Line(4);
    return s.Return(s.Call(fn::floor, {CellsAlongY(s.Arg(0), s.Arg(1))}) * 32 + 16);
}

// The exact grid position, for drawing and for comparing positions finer than a cell.
WQ_SCRIPT(wql_Script_grid_iso_x_noround) {
    s.Line(4);
    return s.Return(CellsAlongX(s.Arg(0), s.Arg(1)) * 32);
}

WQ_SCRIPT(wql_Script_grid_iso_y_noround) {
    s.Line(4);
    return s.Return(CellsAlongY(s.Arg(0), s.Arg(1)) * 32);
}

namespace {
// The controller's map grid (its index read as a real and truncated: no controller reads grid 0).
int32_t MapGrid() {
    return Value(Of(obj::ingame_sys, iv::ds_grid).Get().Real()).Int();
}
// Cell (column, row) of the map grid through the direct read; truncation toward zero makes a
// negative half cell read column or row 0.
Value MapCell(int32_t grid, const Value& gx, const Value& gy) {
    int32_t row = (gy / 32).Int();
    int32_t column = (gx / 32).Int();
    return GridGet(grid, column, row);
}
}  // namespace

WQ_SCRIPT(wql_Script_ds_cords) {
    s.Line(2);
    int32_t grid = MapGrid();
    Value x = s.Arg(0), y = s.Arg(1);
    Value gy = s.Script(wql_Script_grid_iso_y, {x, y});
    Value gx = s.Script(wql_Script_grid_iso_x, {x, y});
    return s.Return(MapCell(grid, gx, gy));
}

WQ_SCRIPT(wql_Script_ds_cords_ongrid) {
    s.Line(2);
    return s.Return(MapCell(MapGrid(), s.Arg(0), s.Arg(1)));
}

// The mouse relative to the grid origin held by grid_handle (0 when there is none).
#define WQ_MOUSE_SCRIPT(name, mouse, offset)                                                     \
    WQ_SCRIPT(name) {                                                                            \
        s.Line(2);                                                                               \
        return s.Return(Value(s.Self(bv::mouse)) - Of(obj::grid_handle, iv::offset).Get() + 16); \
    }
WQ_MOUSE_SCRIPT(wql_Script_m_x, mouse_x, offset_x)
WQ_MOUSE_SCRIPT(wql_Script_m_y, mouse_y, offset_y)
WQ_MOUSE_SCRIPT(wql_Script_mouse_iso_x, mouse_x, offset_x)
WQ_MOUSE_SCRIPT(wql_Script_mouse_iso_y, mouse_y, offset_y)
#undef WQ_MOUSE_SCRIPT

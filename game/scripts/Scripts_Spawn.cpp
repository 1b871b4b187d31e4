// The spawn cell search: a free cell of the ground path grid near a production structure. Stage k
// tests the bottom row and the right column of a rectangle whose top-left cell is (cx - w, cy - h)
// and whose bottom-right corner is (cx + k, cy + k), the row first (right to left), then the column
// (bottom to top). The point returned keeps the start point's offset inside its cell.
#include "scripts/Scripts_Library.h"

using namespace wq;

namespace {

constexpr int32_t kLastCell = 379;

// The point found, or -1 on both axes once the stages have passed the grid's last cell on both
// axes without a free cell.
void FindSpawn(ScriptScope& s, bool wantX) {
    Value x = s.Arg(0), y = s.Arg(1);
    Value w = s.Arg(2) + 1, h = s.Arg(3) + 1;
    Value r = 0;
    bool found = false;
    const Value grid = Of(obj::grid_handle, iv::grid);
    auto cellFree = [&](const Value& column, const Value& row) {
        return Eq(s.Call(fn::mp_grid_get_cell, {grid, column, row}), 0);
    };
    while (!found) {
        s.Line(3);
        for (Value i = 0; Lt(i, w) && !found; i++) {
            if (cellFree(s.Call(fn::floor, {x / 32}) - i, s.Call(fn::floor, {y / 32}))) {
                found = true;
                r = wantX ? i * 32 : Value(0);
            }
        }
        s.Line(9);
        for (Value j = 0; Lt(j, h) && !found; j++) {
            if (cellFree(s.Call(fn::floor, {x / 32}), s.Call(fn::floor, {y / 32}) - j)) {
                found = true;
                r = wantX ? Value(0) : j * 32;
            }
        }
        if (found) break;
        // Past the last cell on both axes every tested cell is outside the grid.
        if (Gt(s.Call(fn::floor, {x / 32}), kLastCell) && Gt(s.Call(fn::floor, {y / 32}), kLastCell)) {
            s.Return(-1);
            return;
        }
        s.Line(15);
        x += Value(32);
        y += Value(32);
        w += Value(1);
        h += Value(1);
    }
    s.Line(20);
    s.Return(wantX ? x - r : y - r);
}

}  // namespace

WQ_SCRIPT(wql_Script_scr_find_spawn_x) {
    FindSpawn(s, true);
}

WQ_SCRIPT(wql_Script_scr_find_spawn_y) {
    FindSpawn(s, false);
}

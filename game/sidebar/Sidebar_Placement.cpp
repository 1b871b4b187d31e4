// sidebar global right release: structure placement. A right click on the button of a finished
// structure of tab 1 or 2 turns placement on with its footprint; a right release over the map tests
// the footprint under the pointer against the path grid and the build zone and, when every cell is
// free, asks the match server to place it (message 705). Shift keeps placement on after a send.
#include <cmath>

#include "common/Common_Grid.h"
#include "sidebar/Sidebar.h"

using namespace wq;

namespace {

constexpr int32_t kPlace = 705, kShift = 16, kCell = 32, kBlocked = -1;

// A right click on a waiting structure's button: one cue over the button and the footprint, for
// every ready entry of that item.
void StartPlacement(Scope& s) {
    const int32_t t = s.Self(iv::right_x_var_press).Int();
    if (t != 1 && t != 2) return;
    const sidebar::Tab& tab = sidebar::Tabs()[t - 1];
    Value row = s.Self(iv::right_y_var_press);
    Value ready = t == 1 ? s.Self(iv::s_queue_1).Get() : s.Self(iv::s_queue_2).Get();
    const int32_t n = s.Call(fn::ds_list_size, {ready}).Int();
    for (int32_t k = 0; k < n; ++k) {
        if (!Eq(s.Call(fn::ds_list_find_value, {ready, k}), s.Call(fn::ds_list_find_value, {s.Self(tab.real), row})))
            continue;
        s.Call(fn::instance_create,
               {s.Self(bv::view_xview, 1) + 32 + sidebar::kButton * (t - 1),
                s.Self(bv::view_yview, 1) + 420 + sidebar::kButton * row, obj::obj_placemode});
        s.Self(iv::place_mode) = 1;
        s.Self(iv::place_width) = s.Call(fn::ds_list_find_value, {s.Self(tab.cw), row});
        s.Self(iv::place_height) = s.Call(fn::ds_list_find_value, {s.Self(tab.ch), row});
    }
}

// The footprint's offsets along one side: -floor(size / 2) up to floor(size / 2 + 0.5) - 1.
int32_t FirstOffset(double size) {
    return -static_cast<int32_t>(std::floor(size / 2));
}
int32_t LastOffset(double size) {
    return static_cast<int32_t>(std::floor(size / 2 + 0.5)) - 1;
}

// A cell may be built on: inside the grid, free on the path grid and inside a build zone. The
// index is floored, so a footprint hanging off the left or top edge fails there.
bool Buildable(Scope& s, const Value& grid, const Value& buildGrid, double x, double y) {
    const double column = std::floor(x / kCell), row = std::floor(y / kCell);
    if (column < 0 || row < 0) return false;
    if (Eq(s.Call(fn::mp_grid_get_cell, {grid, column, row}), kBlocked)) return false;
    return Gt(GridGet(buildGrid.Int(), static_cast<int32_t>(column), static_cast<int32_t>(row)), 0);
}

}  // namespace

WQ_EVENT(wql_Object_sidebar_Mouse_57) {
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y), left = s.Self(bv::view_xview, 1);
    s.Line(1);
    if (Gt(mx, left) && sidebar::PlayerMayAct()) StartPlacement(s);

    s.Line(2);
    s.Self(iv::right_t_var) = -8;

    s.Line(3);
    if (!sidebar::PlayerMayAct()) return;
    s.Self(iv::get_elig) = 1;
    if (Eq(s.Self(iv::place_mode), 1)) {
        const double width = s.Self(iv::place_width).Real(), height = s.Self(iv::place_height).Real();
        const double gx = s.Script(wql_Script_grid_iso_x, {mx, my}).Real();
        const double gy = s.Script(wql_Script_grid_iso_y, {mx, my}).Real();
        const double h = common::OrZero(Of(obj::ingame_sys, iv::game_height_offset)).Real();
        Value grid = Of(obj::grid_handle, iv::grid), buildGrid = Of(obj::grid_handle, iv::build_grid);
        for (int32_t i = FirstOffset(width); i <= LastOffset(width); ++i)
            for (int32_t j = FirstOffset(height); j <= LastOffset(height); ++j)
                if (!Buildable(s, grid, buildGrid, gx + kCell * i + h, gy + kCell * j + h)) s.Self(iv::get_elig) = 0;

        s.Line(4);
        if (Eq(s.Self(iv::get_elig), 1) && Lt(mx, left)) {
            // The point of the footprint's last cell.
            const double x = gx + kCell * std::floor(width / 2 + 0.5) - kCell + h;
            const double y = gy + kCell * std::floor(height / 2 + 0.5) - kCell + h;
            std::optional<Value> item =
                sidebar::ItemOf(s, s.Self(iv::right_x_var_press), s.Self(iv::right_y_var_press));
            if (item) sidebar::SendToServer(s, kPlace, {Global(gv::iam), *item, x, y});
        }
    }

    s.Line(5);
    if (Eq(s.Self(iv::place_mode), 1) && Eq(s.Self(iv::get_elig), 1) &&
        !s.Call(fn::keyboard_check, {kShift}).Truth())
        s.Self(iv::place_mode) = 0;
}

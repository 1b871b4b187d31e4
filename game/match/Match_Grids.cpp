// The match's per-cell state: grid_handle (the four path grids, the build-zone grid, the grid origin
// and the cell under the mouse), grid_light (the three light grids) and dummy_unit (a projectile's
// owner fields, never created by the game).
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {
constexpr int kCells = 380;
}  // namespace

// ---- grid_handle: "Create_0 Destroy_0 Step_0 Other_10 Other_20" ----

WQ_EVENT(wql_Object_grid_handle_Create_0) {
    s.Line(2);
    // Locomotives 0 to 3: ground, water, ground and water, unbound.
    for (InstanceVar v : {iv::grid, iv::grid1, iv::grid2, iv::grid3})
        s.Self(v) = s.Call(fn::mp_grid_create, {0, 0, kCells, kCells, 32, 32});
    s.Line(7);
    // The x origin takes offset_y_y and the y origin offset_x_x; both globals stay 0.
    s.Self(iv::offset_x) = Value(s.Self(bv::x)) + Global(gv::offset_y_y).Get();
    s.Self(iv::offset_y) = Value(s.Self(bv::y)) + Global(gv::offset_x_x).Get();
    s.Line(9);
    s.Self(iv::mouse_x_x) = Value(s.Self(bv::mouse_x)) - s.Self(iv::offset_x).Get();
    s.Self(iv::mouse_y_y) = Value(s.Self(bv::mouse_y)) - s.Self(iv::offset_y).Get();
    s.Line(11);
    s.Self(iv::exec_x) = 0;
    s.Self(iv::exec_y) = 0;
    s.Self(iv::tempoffset) = 0;
    s.Line(14);
    InstanceCreate(0, 0, obj::grid_light);
    s.Line(15);
    s.Self(iv::build_grid) = s.Call(fn::ds_grid_create, {kCells, kCells});
    s.Line(16);
    InstanceCreate(0, 0, obj::mouse_pos);
    s.Line(17);
    s.UserEvent(0);
}

WQ_EVENT(wql_Object_grid_handle_Destroy_0) {
    s.Line(1);
    s.Call(fn::ds_grid_destroy, {s.Self(iv::build_grid)});
    s.Line(2);
    for (InstanceVar v : {iv::grid, iv::grid1, iv::grid2, iv::grid3})
        s.Call(fn::mp_grid_destroy, {s.Self(v)});
}

// The cell under the mouse: its centre in grid units (cell * 32 + 16), nothing clamped.
WQ_EVENT(wql_Object_grid_handle_Step_0) {
    s.Line(1);
    s.Self(iv::mouse_x_x) = Value(s.Self(bv::mouse_x)) - Of(obj::grid_handle, iv::offset_x).Get();
    s.Line(2);
    s.Self(iv::mouse_y_y) = Value(s.Self(bv::mouse_y)) - Of(obj::grid_handle, iv::offset_y).Get() + 18;
    s.Line(3);
    Value mx = s.Self(iv::mouse_x_x), my = s.Self(iv::mouse_y_y);
    s.Self(iv::exec_x) = s.Call(fn::floor, {mx / 64 + my / 32}) * 32 + 16;
    s.Line(4);
    s.Self(iv::exec_y) = s.Call(fn::floor, {my / 32 - mx / 64}) * 32 + 16;
}

// User event 0: no cell lies in a build zone.
WQ_EVENT(wql_Object_grid_handle_Other_10) {
    s.Line(1);
    const int32_t grid = s.Self(iv::build_grid).Int();
    const Value zero = 0;
    for (int32_t i = 0; i < kCells; ++i)
        for (int32_t j = 0; j < kCells; ++j)
            GridSet(grid, i, j, zero);
}

// User event 10: every cell of the ground grid blocked.
WQ_EVENT(wql_Object_grid_handle_Other_20) {
    s.Line(1);
    const Value grid = s.Self(iv::grid);
    for (int32_t i = 0; i < kCells; ++i)
        for (int32_t j = 0; j < kCells; ++j)
            s.Call(fn::mp_grid_add_cell, {grid, i, j});
}

// ---- dummy_unit: "Create_0" ----

WQ_EVENT(wql_Object_dummy_unit_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::weapon_side, iv::proj_owner, iv::weapon_id, iv::target_x, iv::target_y,
                          iv::target_id, iv::my_height, iv::height, iv::offset_x, iv::offset_y, iv::offset_d})
        s.Self(v) = 0;
}

// ---- grid_light: "Create_0 Destroy_0" ----

WQ_EVENT(wql_Object_grid_light_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::grid_red, iv::grid_green, iv::grid_blue})
        s.Self(v) = s.Call(fn::ds_grid_create, {kCells, kCells});
    s.Line(4);
    InstanceCreate(0, 0, obj::back_draw);
}

WQ_EVENT(wql_Object_grid_light_Destroy_0) {
    s.Line(1);
    for (InstanceVar v : {iv::grid_red, iv::grid_green, iv::grid_blue})
        s.Call(fn::ds_grid_destroy, {s.Self(v)});
}

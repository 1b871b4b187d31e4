// obj_debris: one tree or piece of debris on a map cell. It draws a frame of spr_debris lifted by
// the cell's level and tinted with the cell's light, blocks its cell of the ground path grid at the
// base level, claims its cell of tree_grid_0, sways by the tree quality option, and waits hidden
// under the shroud until a reveal shows it. Only trees in the view window (200 pixels around the
// main view) sway and draw.
#include "match/Match_MapObject.h"

using namespace wq;
using match::CellOf;
using match::Clipped;

namespace {

Value IsoY(Scope& s) {
    return s.Script(wql_Script_iso_y, {s.Self(bv::x), s.Self(bv::y)});
}

// The level of the tree's cell; a cell off the grid reads its nearest cell.
Value CellLevel(Scope& s) {
    return match::Level(Clipped(CellOf(s.Self(bv::x))), Clipped(CellOf(s.Self(bv::y))));
}

// The cell is blocked and freed only at the map's base level.
bool AtPathLevel(Scope& s) {
    return Eq(CellLevel(s), Of(obj::ingame_sys, iv::game_height_offset).Get() / 64);
}

bool InViewWindow(Scope& s) {
    const Value isx = s.Self(iv::isx), isy = s.Self(iv::isy);
    const Value vx = s.Self(iv::get_xview), vy = s.Self(iv::get_yview), offset = s.Self(iv::my_offset);
    return Gt(isx, vx - 200) && Lt(isx, vx + 2120) && Gt(isy, vy - 200 + offset) &&
           Lt(isy, vy + 1280 + offset);
}

void ForPathCell(Scope& s, Builtin routine) {
    s.Call(routine, {Of(obj::grid_handle, iv::grid), Value(s.Self(bv::x)) / 32, Value(s.Self(bv::y)) / 32});
}

}  // namespace

// ---- obj_debris: "Create_0 Destroy_0 Alarm_1 Step_0 Draw_0" ----

WQ_EVENT(wql_Object_obj_debris_Create_0) {
    s.Line(1);
    s.Self(iv::c_depth) = 0;
    s.Self(iv::isx) = 0;
    s.Self(iv::isy) = 0;
    s.Self(iv::spr) = spr::spr_debris;
    s.Line(5);
    s.Self(iv::tree_state) = Of(obj::obj_console, iv::g_tree).Get();
    s.Self(iv::get_xview) = 0;
    s.Self(iv::get_yview) = 0;
    s.Self(iv::my_offset) = Of(obj::ingame_sys, iv::game_height_offset).Get();
    s.Self(iv::d_type) = 0;
    s.Self(iv::outline_me) = Of(obj::obj_console, iv::g_outline).Get();
    s.Line(11);
    s.Self(iv::rot_bound) = 3;
    s.Self(iv::rot_speed) = 0.5;
    s.Self(iv::x_length) = s.Call(fn::round, {s.Call(fn::random, {359})});
    s.Self(iv::rot) = 0;
    s.Line(15);
    s.Self(iv::get_height) = 0;
    s.Self(iv::set_depth) = -48;
    s.Self(iv::col) = 0;
    s.Line(18);
    s.Self(bv::depth) = s.Self(iv::set_depth).Get() - (IsoY(s) - s.Self(iv::c_depth).Get());
    s.Self(bv::alarm, 1) = 1;
    s.Line(20);
    s.Self(iv::my_bound_x1) = Of(obj::ingame_sys, iv::bound_x1).Get();
    s.Self(iv::my_bound_x2) = Of(obj::ingame_sys, iv::bound_x2).Get();
    s.Self(iv::my_bound_y1) = Of(obj::ingame_sys, iv::bound_y1).Get();
    s.Self(iv::my_bound_y2) = Of(obj::ingame_sys, iv::bound_y2).Get();
}

WQ_EVENT(wql_Object_obj_debris_Destroy_0) {
    s.Line(1);
    if (AtPathLevel(s)) ForPathCell(s, fn::mp_grid_clear_cell);
}

WQ_EVENT(wql_Object_obj_debris_Alarm_1) {
    s.Line(1);
    const match::Tint tint = match::LightTint(Clipped(match::FlooredCellOf(s, s.Self(bv::x))),
                                              Clipped(match::FlooredCellOf(s, s.Self(bv::y))));
    s.Self(iv::red) = tint.red;
    s.Self(iv::green) = tint.green;
    s.Self(iv::blue) = tint.blue;
    s.Self(iv::col) = match::Colour(s, tint);
    s.Line(8);
    s.Self(iv::isx) = s.Script(wql_Script_iso_x, {s.Self(bv::x), s.Self(bv::y)});
    s.Self(iv::isy) = IsoY(s);
    s.Line(10);
    s.Self(iv::get_height) = 64 * CellLevel(s);
    if (Gt(s.Self(iv::get_height), 0)) s.Self(iv::c_depth) = 64;
    s.Line(12);
    s.Self(bv::depth) = -60 - (IsoY(s) + s.Self(iv::c_depth).Get());
    s.Line(13);
    if (AtPathLevel(s)) ForPathCell(s, fn::mp_grid_add_cell);
    s.Line(14);
    s.Call(fn::ds_grid_set, {Of(obj::ingame_sys, iv::tree_grid_0), Value(s.Self(bv::x)) / 32,
                             Value(s.Self(bv::y)) / 32, s.Self(bv::id)});
    s.Line(15);
    const Value shroud = Of(obj::sidebar, iv::draw_shroud);
    if (Eq(shroud, 1)) s.Self(bv::visible) = 0;
    if (Eq(shroud, 0)) s.Self(bv::visible) = 1;
}

WQ_EVENT(wql_Object_obj_debris_Step_0) {
    s.Line(1);
    if (!Eq(s.Self(bv::visible), 1)) return;
    s.Line(2);
    s.Self(iv::get_xview) = s.Self(bv::view_xview, 0).Get();
    s.Self(iv::get_yview) = s.Self(bv::view_yview, 0).Get();
    s.Line(4);
    if (!InViewWindow(s)) return;
    s.Line(5);
    const Value quality = s.Self(iv::tree_state);
    if (Eq(quality, 3)) {
        // A speed raised by units and projectiles eases back to 0.5.
        if (Gt(s.Self(iv::rot_speed), 0.5)) s.Self(iv::rot_speed) -= Value(0.08);
        if (Lt(s.Self(iv::rot_speed), 0.5)) s.Self(iv::rot_speed) = 0.5;
    }
    s.Line(9);
    if (Ge(quality, 2)) {
        s.Self(iv::x_length) += s.Self(iv::rot_speed).Get();
        s.Self(iv::rot) = s.Call(fn::lengthdir_y, {s.Self(iv::rot_bound), s.Self(iv::x_length)});
    }
}

WQ_EVENT(wql_Object_obj_debris_Draw_0) {
    s.Line(1);
    Value rotation = s.Self(iv::rot);
    if (!InViewWindow(s)) return;
    s.Line(3);
    if (!Eq(s.Self(bv::view_current), 0)) return;
    s.Line(4);
    if (Eq(s.Self(iv::tree_state), 1)) rotation = Of(obj::ingame_sys, iv::glob_xrot).Get();
    if (Eq(s.Self(iv::tree_state), 0)) rotation = 0;
    const Value sprite = s.Self(iv::spr), frame = s.Self(iv::d_type);
    const Value isx = s.Self(iv::isx), y = s.Self(iv::isy).Get() - s.Self(iv::get_height).Get();
    s.Line(7);
    if (s.Self(iv::outline_me).Truth()) {
        s.Call(fn::draw_sprite_ext, {sprite, frame, isx - 2, y, 1, 1, rotation, 0, 1});
        s.Call(fn::draw_sprite_ext, {sprite, frame, isx + 2, y, 1, 1, rotation, 0, 1});
    }
    s.Line(11);
    s.Call(fn::draw_sprite_ext, {sprite, frame, isx, y, 1, 1, rotation, s.Self(iv::col), 1});
}

// Resource fields: obj_resource, a harvestable field on one map cell, shown as three static tiles
// (two black copies 2 pixels to either side, then the light-tinted picture) and registered in the
// controller's r_list once seen; obj_resource_fake, a placeholder near the map bounds that looks like
// a field, draws itself as a sprite and is never harvested.
#include "match/Match_MapObject.h"

using namespace wq;
using match::CellOf;
using match::FlooredCellOf;

namespace {

Value IsoX(Scope& s) {
    return s.Script(wql_Script_iso_x, {s.Self(bv::x), s.Self(bv::y)});
}
Value IsoY(Scope& s) {
    return s.Script(wql_Script_iso_y, {s.Self(bv::x), s.Self(bv::y)});
}
// The level under the screen point, as the map editor's placement reads it.
Value LevelAtScreenPoint(Scope& s) {
    return s.Script(wql_Script_ds_cords, {IsoX(s), IsoY(s)});
}
match::Tint TintHere(Scope& s) {
    return match::LightTint(FlooredCellOf(s, s.Self(bv::x)), FlooredCellOf(s, s.Self(bv::y)));
}
void SetTint(Scope& s, const match::Tint& t) {
    s.Self(iv::red) = t.red;
    s.Self(iv::green) = t.green;
    s.Self(iv::blue) = t.blue;
    s.Self(iv::col) = match::Colour(s, t);
}
Value DepthRule(Scope& s) {
    return s.Self(iv::set_depth).Get() - (IsoY(s) - s.Self(iv::c_depth).Get());
}

void ShowTiles(Scope& s, int shown) {
    for (InstanceVar tile : {iv::tile1, iv::tile2, iv::tile3})
        s.Call(fn::tile_set_visible, {s.Self(tile), shown});
}
void Register(Scope& s) {
    const Value list = Of(obj::ingame_sys, iv::r_list);
    s.Call(fn::ds_list_add, {list, s.Self(bv::id)});
    s.Self(iv::ds_place) = s.Call(fn::ds_list_size, {list}) - 1;
}
void SetResourceCell(Scope& s, const Value& value) {
    s.Call(fn::ds_grid_set, {Of(obj::ingame_sys, iv::resource_grid_0), Value(s.Self(bv::x)) / 32,
                             Value(s.Self(bv::y)) / 32, value});
}

}  // namespace

// ---- obj_resource: "Create_0 Destroy_0 Alarm_1 Step_0 Other_10" ----

WQ_EVENT(wql_Object_obj_resource_Create_0) {
    s.Line(1);
    s.Self(iv::c_depth) = 0;
    if (Gt(LevelAtScreenPoint(s), 0)) s.Self(iv::c_depth) = 64;
    s.Line(3);
    s.Self(iv::amount) = Of(obj::ingame_sys, iv::resource_worth).Get();
    s.Self(iv::outline_me) = Of(obj::obj_console, iv::g_outline).Get();
    s.Self(iv::draw_me) = Of(obj::sidebar, iv::draw_shroud).Get();
    s.Line(6);
    for (InstanceVar v : {iv::see_me, iv::i_x, iv::i_y})
        s.Self(v) = 0;
    s.Self(iv::set_depth) = -48;
    s.Self(iv::col) = 0;
    // An older field at the same position goes now, releasing the shared cell first.
    s.Line(11);
    for (With with(s, obj::obj_resource); with.Next();) {
        if (Eq(s.Self(bv::x), s.Other(bv::x)) && Eq(s.Self(bv::y), s.Other(bv::y)) &&
            Ne(s.Self(bv::id), s.Other(bv::id)))
            s.Call(fn::instance_destroy);
    }
    s.Line(15);
    s.Self(bv::depth) = DepthRule(s);
    s.Self(iv::ds_place) = 0;
    s.Self(bv::alarm, 1) = 1;
    s.Line(18);
    s.Self(iv::my_bound_x1) = Of(obj::ingame_sys, iv::bound_x1).Get();
    s.Self(iv::my_bound_x2) = Of(obj::ingame_sys, iv::bound_x2).Get();
    s.Self(iv::my_bound_y1) = Of(obj::ingame_sys, iv::bound_y1).Get();
    s.Self(iv::my_bound_y2) = Of(obj::ingame_sys, iv::bound_y2).Get();
    s.Line(22);
    SetResourceCell(s, s.Self(bv::id));
    s.Line(23);
    s.Self(iv::isx) = IsoX(s);
    s.Self(iv::isy) = IsoY(s);
    const Value isx = s.Self(iv::isx), isy = s.Self(iv::isy);
    s.Line(25);
    s.Self(iv::tile1) =
        s.Call(fn::tile_add, {bg::back_resource, 0, 0, 64, 32, isx - 34, isy - 16, DepthRule(s)});
    s.Call(fn::tile_set_blend, {s.Self(iv::tile1), 0});
    s.Line(27);
    s.Self(iv::tile2) =
        s.Call(fn::tile_add, {bg::back_resource, 0, 0, 64, 32, isx - 30, isy - 16, DepthRule(s)});
    s.Call(fn::tile_set_blend, {s.Self(iv::tile2), 0});
    s.Line(29);
    const match::Tint tint = TintHere(s);
    s.Line(36);
    s.Self(iv::tile3) =
        s.Call(fn::tile_add, {bg::back_resource, 0, 0, 64, 32, isx - 32, isy - 16, DepthRule(s)});
    s.Call(fn::tile_set_blend, {s.Self(iv::tile3), match::Colour(s, tint)});
    s.Line(38);
    if (Eq(s.Self(iv::draw_me), 1)) ShowTiles(s, 0);
}

// Its own entries leave r_list by value, every one of them, so that a field registered several
// times leaves none behind.
WQ_EVENT(wql_Object_obj_resource_Destroy_0) {
    s.Line(1);
    if (Eq(s.Self(iv::see_me), 1)) {
        const Value list = Of(obj::ingame_sys, iv::r_list);
        for (;;) {
            Value at = s.Call(fn::ds_list_find_index, {list, s.Self(bv::id)});
            if (Lt(at, 0)) break;
            s.Call(fn::ds_list_delete, {list, at});
        }
    }
    s.Line(2);
    SetResourceCell(s, -4);
    s.Line(3);
    for (InstanceVar tile : {iv::tile1, iv::tile2, iv::tile3})
        s.Call(fn::tile_delete, {s.Self(tile)});
}

WQ_EVENT(wql_Object_obj_resource_Alarm_1) {
    s.Line(1);
    SetTint(s, TintHere(s));
    s.Line(9);
    s.Self(iv::i_x) = IsoX(s) - 32;
    const Value level = match::Level(FlooredCellOf(s, s.Self(bv::x)), FlooredCellOf(s, s.Self(bv::y)));
    s.Self(iv::i_y) = IsoY(s) - 16 - 64 * level;
    s.Line(11);
    if (Eq(Of(obj::sidebar, iv::draw_shroud).Get(), 0)) {
        s.Self(bv::visible) = 1;
        s.Self(iv::see_me) = 1;
        Register(s);
        ShowTiles(s, 1);
    }
}

WQ_EVENT(wql_Object_obj_resource_Step_0) {}

// User event 0: the field's cell was revealed.
WQ_EVENT(wql_Object_obj_resource_Other_10) {
    s.Line(1);
    s.Self(iv::see_me) = 1;
    Register(s);
    ShowTiles(s, 1);
}

// ---- obj_resource_fake: "Create_0 Alarm_1 Step_0 Draw_0 KeyPress_46" ----

WQ_EVENT(wql_Object_obj_resource_fake_Create_0) {
    s.Line(1);
    s.Self(iv::c_depth) = 0;
    if (Gt(LevelAtScreenPoint(s), 0)) s.Self(iv::c_depth) = 64;
    s.Line(3);
    s.Self(iv::set_depth) = -160;
    s.Self(iv::found) = 0;
    s.Line(5);
    SetTint(s, TintHere(s));
    s.Line(12);
    s.Self(bv::alarm, 1) = 1;
    s.Line(13);
    s.Self(bv::depth) = DepthRule(s);
}

WQ_EVENT(wql_Object_obj_resource_fake_Alarm_1) {
    s.Line(1);
    SetTint(s, TintHere(s));
    s.Line(9);
    if (Eq(Of(obj::sidebar, iv::draw_shroud).Get(), 1)) {
        s.Self(bv::visible) = 1;
        s.Call(fn::ds_list_add, {Of(obj::ingame_sys, iv::r_list), s.Self(bv::id)});
    }
}

// Under the shroud the placeholder shows by the fog of its cell; the first sighting registers it.
WQ_EVENT(wql_Object_obj_resource_fake_Step_0) {
    s.Line(1);
    if (!Eq(Of(obj::sidebar, iv::draw_shroud).Get(), 1)) return;
    s.Line(2);
    s.Self(bv::visible) =
        GridGet(Of(obj::ingame_sys, iv::fog_grid).Get().Int(), CellOf(s.Self(bv::x)), CellOf(s.Self(bv::y)));
    s.Line(3);
    if (Eq(s.Self(bv::visible), 1) && Eq(s.Self(iv::found), 0)) {
        s.Self(iv::found) = 1;
        s.Call(fn::ds_list_add, {Of(obj::ingame_sys, iv::r_list), s.Self(bv::id)});
    }
}

WQ_EVENT(wql_Object_obj_resource_fake_Draw_0) {
    s.Line(1);
    const Value level = LevelAtScreenPoint(s);
    s.Line(2);
    s.Call(fn::draw_sprite_ext,
           {spr::spr_resource_2, 0, IsoX(s), IsoY(s) - 64 * level, 1, 1, 0, s.Self(iv::col), 1});
}

// Delete: every placeholder goes; the ids they put into r_list stay there.
WQ_EVENT(wql_Object_obj_resource_fake_KeyPress_46) {
    s.Line(1);
    s.Call(fn::instance_destroy);
}

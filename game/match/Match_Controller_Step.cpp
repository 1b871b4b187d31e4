// ingame_sys step: the cursor from the unit under the pointer, the controller's hotkeys (user event
// 13), the view copy, and the ageing of flashes, chat lines, craters, points of interest and the
// screen fade. It runs after the mouse events of the same step, so it sees this step's selection.
#include "match/Match_Controller.h"

using namespace wq;

namespace {
// The instance under the pointer shows as a target: a structure outside the fog, or a visible unit.
bool Showable(const Value& target) {
    if (Eq(Of(target, iv::str), 1) && Eq(Of(target, iv::fogged), 0)) return true;
    return Eq(Of(target, iv::str), 0) && Eq(Of(target, bv::visible), 1);
}

// Deletes index i from every list.
void DeleteAt(Scope& s, std::initializer_list<InstanceVar> lists, const Value& i) {
    for (InstanceVar list : lists)
        s.Call(fn::ds_list_delete, {s.Self(list), i});
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Step_0) {
    s.Line(1);
    Value anySelected = 0, allied = 0;
    s.Line(2);
    s.Self(iv::mouse_over_inst) = -4;
    s.Self(bv::cursor_sprite) = spr::mouse_1;

    // The last unit visited whose footprint holds the pointer.
    s.Line(3);
    for (With with(s, obj::test_u); with.Next();)
        if (match::PointerOverUnit(s)) s.Other(iv::mouse_over_inst) = s.Self(bv::id);

    s.Line(4);
    if (Eq(s.Self(iv::editing), 0)) {
        Value units = s.Self(iv::my_unit_list);
        for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {units})); i++) {
            Value unit = s.Call(fn::ds_list_find_value, {units, i});
            if (InstanceExists(s, unit.Int()) && Eq(Of(unit, iv::selected), 1)) anySelected = 1;
        }
        Value over = s.Self(iv::mouse_over_inst);
        s.Line(5);
        if (InstanceExists(s, over.Int()) && Showable(over)) s.Self(bv::cursor_sprite) = spr::mouse_1_select;
        s.Line(6);
        if (Eq(anySelected, 1) && InstanceExists(s, over.Int())) {
            allied = s.Script(wql_Script_scr_ally, {Global(gv::iam), Of(over, iv::side)});
            if (Eq(allied, 0) && Showable(over)) s.Self(bv::cursor_sprite) = spr::mouse_1_attack;
        }
    }

    s.Line(7);
    s.UserEvent(13);
    s.Line(8);
    s.Self(iv::get_xview) = s.Self(bv::view_xview, 0);
    s.Self(iv::get_yview) = s.Self(bv::view_yview, 0);

    // Superweapon flashes fade; an entry is never removed here.
    s.Line(9);
    Value flashes = s.Self(iv::x_flash_alpha);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {flashes})); i++) {
        Value alpha = s.Call(fn::ds_list_find_value, {flashes, i});
        if (Gt(alpha, 0)) s.Call(fn::ds_list_replace, {flashes, i, alpha - 0.02});
    }

    // Chat lines age by one step; an expired line goes and the same index is visited again.
    s.Line(10);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::chat_player)})); i++) {
        Value life = s.Call(fn::ds_list_find_value, {s.Self(iv::chat_life), i}) - 1;
        s.Call(fn::ds_list_replace, {s.Self(iv::chat_life), i, life});
        if (Le(life, 0)) {
            DeleteAt(s, {iv::chat_player, iv::chat_string, iv::chat_life}, i);
            i--;
        }
    }

    // At most 512 craters stay on the map: the oldest goes, one a step.
    s.Line(11);
    Value craters = s.Self(iv::crater_list);
    if (Gt(s.Call(fn::ds_list_size, {craters}), 512)) {
        s.Call(fn::tile_delete, {s.Call(fn::ds_list_find_value, {craters, 0})});
        s.Call(fn::ds_list_delete, {craters, 0});
    }

    // Points of interest play 17 frames and go.
    s.Line(12);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::poi_x)})); i++) {
        Value frame = s.Call(fn::ds_list_find_value, {s.Self(iv::poi_frame), i}) + 1;
        s.Call(fn::ds_list_replace, {s.Self(iv::poi_frame), i, frame});
        if (Ge(frame, 17)) {
            DeleteAt(s, {iv::poi_x, iv::poi_y, iv::poi_frame, iv::poi_col}, i);
            i--;
        }
    }

    s.Line(13);
    s.Self(iv::fade_in) = s.Script(wql_Script_scr_inc, {s.Self(iv::fade_in), 0, 10, 1});
}

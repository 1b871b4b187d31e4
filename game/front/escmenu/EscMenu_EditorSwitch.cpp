// esc_menu user event 7, the editor-mode switch: switching on tears the match down to the editable
// map (no units, computer players or projectiles; triggers off; the map editor open); switching
// off starts a fresh match from the map as it now stands, with the tick counter at 0. It is not an
// undo. Runs with the menu as self, from the main page's editor item and from the loading screen.
#include "common/Common_Particles.h"
#include "front/escmenu/EscMenu.h"

using namespace wq;

namespace {

constexpr int32_t kSides = 9, kBotProperties = 7;
constexpr int32_t kNoone = -4;

void Clear(Scope& s, InstanceVar list) {
    s.Call(fn::ds_list_clear, {s.Self(list)});
}

// Every instance of the object destroyed, in a with block over it.
void DestroyAll(Scope& s, int32_t object) {
    for (With with(s, object); with.Next();)
        InstanceDestroy(s);
}

// Every instance of the object performs its user event n.
void EachPerforms(Scope& s, int32_t object, int n) {
    for (With with(s, object); with.Next();)
        s.UserEvent(n);
}

// table[i, j] = from[i, j] on the controller, sides outer.
void CopyTable(Scope& s, InstanceVar table, InstanceVar from, int32_t columns) {
    for (int32_t i = 0; i < kSides; ++i)
        for (int32_t j = 0; j < columns; ++j)
            s.Self(table).Set(i, j, s.Self(from).At(i, j));
}

// The controller (self) to editor mode; other is the menu.
void SwitchOn(Scope& s) {
    s.Line(3);
    for (InstanceVar list : common::kParticleLists)
        Clear(s, list);
    s.Line(25);
    s.Call(fn::instance_activate_object, {obj::resource});
    for (With with(s, obj::resource); with.Next();)
        s.Self(bv::visible) = 1;
    s.Line(27);
    for (With with(s, obj::soundscape); with.Next();) {
        s.Self(bv::visible) = 1;
        s.UserEvent(2);  // its ambient sound stops
    }
    s.Line(30);
    for (With with(s, obj::sidebar); with.Next();)
        s.Call(fn::ds_grid_clear, {s.Self(iv::primaries), 0});
    // Thawed first: with skips the units and projectiles that the menu's pause deactivated.
    s.Line(32);
    Of(obj::ingame_sys, iv::paused) = 0;
    s.UserEvent(15);
    s.Line(34);
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {s.Self(iv::crater_list)})); ++i) {
        const Value tile = s.Call(fn::ds_list_find_value, {s.Self(iv::crater_list), i});
        if (s.Call(fn::tile_exists, {tile}).Truth()) s.Call(fn::tile_delete, {tile});
    }
    Clear(s, iv::crater_list);
    s.Line(40);
    for (With with(s, obj::trigger); with.Next();)
        s.Self(iv::dis_ingame) = 1;
    s.Line(42);
    DestroyAll(s, obj::ai);
    // Gone without their death effects.
    s.Line(44);
    for (With with(s, obj::test_u); with.Next();) {
        s.Self(iv::deathboom) = 1;
        InstanceDestroy(s);
    }
    s.Line(48);
    for (InstanceVar list :
         {iv::player_name_list, iv::destroyed_list, iv::loss_list, iv::score_list, iv::ping_list,
          iv::credit_list, iv::status_list, iv::obj_x, iv::obj_y, iv::obj_num, iv::obj_type})
        Clear(s, list);
    // Each side's stance towards the local player, and its stance towards them.
    s.Line(60);
    const int32_t iam = Global(gv::iam).Int();
    for (int32_t i = 0; i < kSides; ++i) {
        const Value a = s.Self(iv::ally).At(iam, i), b = s.Self(iv::ally).At(i, iam);
        if (Eq(a, 0) && Eq(b, 0)) s.Call(fn::ds_list_set, {s.Self(iv::status_list), i, 0});
        if (Eq(a, 0) && Eq(b, 1)) s.Call(fn::ds_list_set, {s.Self(iv::status_list), i, 1});
        if (Eq(a, 1) && Eq(b, 0)) s.Call(fn::ds_list_set, {s.Self(iv::status_list), i, 2});
        if (Eq(a, 1) && Eq(b, 1)) s.Call(fn::ds_list_set, {s.Self(iv::status_list), i, 3});
    }
    s.Line(70);
    Clear(s, iv::player_state);
    s.Call(fn::ds_list_set, {s.Self(iv::player_state), 0, 1});
    s.Self(iv::my_state) = 0;
    s.Line(73);
    CopyTable(s, iv::ally, iv::temp_ally, kSides);
    CopyTable(s, iv::bot_prop, iv::bot_prop_temp, kBotProperties);
    s.Line(80);
    for (int32_t object : {obj::obj_debris, obj::test_f, obj::obj_resource, obj::obj_resource_fake})
        DestroyAll(s, object);
    s.Line(85);
    s.Self(bv::view_visible, 1) = 0;
    s.Self(bv::view_visible, 2) = 0;
    s.Line(87);
    InstanceCreate(0, 0, obj::editor_ui);
    s.Line(88);
    s.Call(fn::ds_list_replace, {s.Other(iv::menu_1), 5, "6. Editor Mode: True"});
    s.Line(89);
    for (int32_t i = 0; i < 128; ++i)
        for (int32_t j = 0; j < 64; ++j)
            s.Self(iv::grouping).Set(i, j, 0);
    s.Line(92);
    for (int32_t object :
         {obj::obj_float, obj::obj_lightdust, obj::obj_heavydust, obj::obj_shortghost, obj::obj_longghost})
        DestroyAll(s, object);
    s.Line(97);
    s.UserEvent(14);
    s.Line(98);
    EachPerforms(s, obj::grid_handle, 0);
    // Gone without impact effects or screen shake.
    s.Line(99);
    for (With with(s, obj::obj_proj); with.Next();) {
        s.Self(iv::noshake) = 1;
        s.Self(iv::rid) = 1;
        InstanceDestroy(s);
    }
    s.Line(104);
    EachPerforms(s, obj::sidebar, 6);
    s.Line(105);
    EachPerforms(s, obj::temps, 11);  // the server's queues emptied (host only)
    s.Line(106);
    for (With with(s, obj::obj_scroll); with.Next();) {
        s.Self(iv::xview) = s.Self(bv::view_xview, 0).Get();
        s.Self(iv::yview) = s.Self(bv::view_yview, 0).Get();
        s.Self(iv::moving) = 0;
        s.Self(iv::locked) = 0;
    }
}

// The controller (self) to play: a fresh match from the map; other is the menu.
void SwitchOff(Scope& s) {
    s.Line(120);
    CopyTable(s, iv::temp_ally, iv::ally, kSides);
    CopyTable(s, iv::bot_prop_temp, iv::bot_prop, kBotProperties);
    s.Line(127);
    Clear(s, iv::process_list);
    s.Self(bv::view_visible, 1) = 1;
    s.Self(bv::view_visible, 2) = 1;
    // The placed units take the first ids; the start units follow.
    s.Line(130);
    s.Self(iv::count_inst) = 1;
    for (With with(s, obj::unit_ed_placehold); with.Next();)
        s.Other(iv::count_inst) += 1;
    Global(gv::un_id_1) = s.Self(iv::count_inst).Get();
    s.Line(135);
    for (int32_t object : {obj::editor_ui, obj::tile_s, obj::unit_s, obj::waypoint_s, obj::trigger_s,
                           obj::resource_s, obj::deb_s, obj::light_s})
        DestroyAll(s, object);
    s.Line(145);
    for (With with(s, obj::ingame_sys); with.Next();) {
        Clear(s, iv::list_destroyed);
        Clear(s, iv::r_list);
        s.Self(iv::my_state) = 0;
        s.UserEvent(11);  // the match start
        s.Call(fn::ds_grid_clear, {Of(obj::ingame_sys, iv::tree_grid_0), kNoone});
        s.Call(fn::ds_grid_clear, {Of(obj::ingame_sys, iv::resource_grid_0), kNoone});
        EachPerforms(s, obj::obj_convert_create, 0);
        s.UserEvent(9);  // fog and lighting
        for (InstanceVar list : {iv::dest_x, iv::dest_y, iv::inst_line_list, iv::alpha_line, iv::dest_colour})
            Clear(s, list);
    }
    s.Line(170);
    for (With with(s, obj::trigger); with.Next();) {
        s.UserEvent(2);  // every condition unmet
        s.Self(iv::frame_count) = 0;
        s.Self(iv::to_fire) = 0;
        if (Eq(s.Self(iv::disabled), 0)) s.Self(iv::dis_ingame) = 0;
    }
    s.Line(176);
    EachPerforms(s, obj::sidebar, 6);
    s.Line(177);
    s.Call(fn::ds_grid_clear, {Of(obj::ingame_sys, iv::tree_grid_0), kNoone});
    s.Call(fn::ds_grid_clear, {Of(obj::ingame_sys, iv::force_grid_0), kNoone});
    s.Line(179);
    Of(obj::sidebar, iv::side_bound_x1) = Of(obj::ingame_sys, iv::bound_x1).Get();
    Of(obj::sidebar, iv::side_bound_x2) = Of(obj::ingame_sys, iv::bound_x2).Get();
    Of(obj::sidebar, iv::side_bound_y1) = Of(obj::ingame_sys, iv::bound_y1).Get();
    Of(obj::sidebar, iv::side_bound_y2) = Of(obj::ingame_sys, iv::bound_y2).Get();
    s.Line(183);
    EachPerforms(s, obj::sidebar, 5);
    s.Line(184);
    EachPerforms(s, obj::obj_convert_create, 1);
    s.Line(185);
    EachPerforms(s, obj::temps, 11);
    s.Line(186);
    s.Call(fn::instance_deactivate_object, {obj::resource});
    s.Line(187);
    for (With with(s, obj::tick); with.Next();) {
        s.Self(iv::tick_i) = 30;
        s.Self(iv::tick_j) = 30;
        s.Self(iv::tick_h) = 0;
        s.Self(iv::tick_k) = 60;
        s.Self(iv::cantick) = 1;
    }
    s.Line(193);
    Global(gv::tickrate2) = 0;
    s.Line(194);
    for (With with(s, obj::sidebar); with.Next();)
        s.Call(fn::ds_list_clear, {s.Self(iv::s_side_get)});
    s.Line(196);
    for (With with(s, obj::soundscape); with.Next();) {
        s.Self(bv::visible) = 0;
        s.UserEvent(1);  // its ambient sound starts unless disabled
    }
    s.Line(200);
    s.Call(fn::ds_list_replace, {s.Other(iv::menu_1), 5, "6. Editor Mode: False"});
}

}  // namespace

WQ_EVENT(wql_Object_esc_menu_Other_17) {  // user event 7: the editor-mode switch
    s.Line(1);
    for (With with(s, obj::ingame_sys); with.Next();) {
        s.Line(2);
        s.Self(iv::editing) = Le(s.Self(iv::editing), 0.5) ? 1 : 0;
        if (Eq(s.Self(iv::editing), 1))
            SwitchOn(s);
        else
            SwitchOff(s);
    }
}

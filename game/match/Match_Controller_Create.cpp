// ingame_sys Create: builds the match state. Each new list or grid takes the lowest free index of
// its kind, and the objects made on the way make structures of their own, so the order of the steps
// below decides every index: keep it.
#include "match/Match_Controller.h"
#include "triggers/TriggerTables.h"

using namespace wq;

namespace {

void NewList(Scope& s, InstanceVar var) {
    s.Self(var) = s.Call(fn::ds_list_create);
}
void NewLists(Scope& s, std::initializer_list<InstanceVar> vars) {
    for (InstanceVar v : vars)
        NewList(s, v);
}
void NewGrid(Scope& s, InstanceVar var) {
    s.Self(var) = s.Call(fn::ds_grid_create, {380, 380});
}
void NewGrids(Scope& s, std::initializer_list<InstanceVar> vars) {
    for (InstanceVar v : vars)
        NewGrid(s, v);
}
// Several variables to one value, in order.
void SetAll(Scope& s, std::initializer_list<InstanceVar> vars, const Value& value) {
    for (InstanceVar v : vars)
        s.Self(v) = value;
}

const InstanceVar kLayers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                               iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};

}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Create_0) {
    // Terrain layers: no tile anywhere.
    s.Line(1);
    for (InstanceVar v : kLayers)
        NewGrid(s, v);
    for (InstanceVar v : kLayers)
        s.Call(fn::ds_grid_clear, {s.Self(v), -1});

    s.Line(2);
    NewGrids(s, {iv::fog_grid,     iv::reveal_grid,    iv::col_grid_0,   iv::col_grid_1,    iv::col_grid_2,
                 iv::col_grid_3,   iv::col_grid_4,     iv::col_grid_5,   iv::col_grid_6,    iv::col_grid_7,
                 iv::col_grid_8,   iv::left_grid_0,    iv::left_grid_1,  iv::left_grid_2,   iv::left_grid_3,
                 iv::left_grid_4,  iv::left_grid_5,    iv::left_grid_6,  iv::left_grid_7,   iv::left_grid_8,
                 iv::top_grid_0,   iv::top_grid_1,     iv::top_grid_2,   iv::top_grid_3,    iv::top_grid_4,
                 iv::top_grid_5,   iv::top_grid_6,     iv::top_grid_7,   iv::top_grid_8,    iv::x_grid_0,
                 iv::y_grid_0,     iv::back_grid_0,    iv::depth_grid_0, iv::height_grid_0, iv::tree_grid_0,
                 iv::force_grid_0, iv::resource_grid_0});
    s.Call(fn::ds_grid_clear, {s.Self(iv::tree_grid_0), -4});  // noone: no foliage

    s.Line(3);
    NewList(s, iv::cliff_hide);
    s.Self(iv::disable_tab_temp) = 0;
    NewLists(s, {iv::c_a, iv::c_b});
    s.Self(iv::select_breaker) = 0;
    NewLists(s, {iv::chat_player, iv::chat_string, iv::chat_life});
    SetAll(s, {iv::bug_1, iv::bug_2, iv::bug_3, iv::vo_type, iv::fade_in}, 0);
    NewList(s, iv::crater_list);
    SetAll(s, {iv::tab_bar_target, iv::tab_bar_real}, 32);
    s.Self(iv::append_message) = 0;
    s.Self(bv::alarm, 0) = 30;
    SetAll(s, {iv::message_on, iv::message_target, iv::message_real}, 0);
    s.Self(iv::message_string) = "";
    SetAll(s,
           {iv::xfar, iv::chance_1, iv::chance_2, iv::val11, iv::val22, iv::val33, iv::val44, iv::val55,
            iv::do_load_soundscape},
           0);
    s.Self(iv::part_state) = Of(obj::obj_console, iv::g_particle).Get();
    NewList(s, iv::x_flash_alpha);
    for (int32_t i = 0; i <= 8; ++i)
        s.Self(iv::ai_response).Set(i, 60);
    NewList(s, iv::superweapon_selected);
    s.Self(iv::x_flash) = 0;
    s.Self(iv::line_state) = Of(obj::obj_console, iv::o_linedraw).Get();
    NewLists(s, {iv::superweapon_list, iv::superweapon_cameo, iv::superweapon_ico});
    SetAll(s, {iv::money, iv::get_xview, iv::get_yview}, 0);
    s.Self(iv::resource_worth) = 1200;
    s.Self(iv::test_ext_draw) = 0;
    s.Self(iv::mouse_over_inst) = -4;
    SetAll(s, {iv::allow_ally, iv::allow_tab}, 1);
    s.Self(iv::my_state) = 0;
    NewLists(s, {iv::my_unit_list, iv::player_name_list, iv::destroyed_list, iv::loss_list, iv::score_list,
                 iv::ping_list, iv::credit_list, iv::status_list});

    s.Line(4);
    for (int32_t i = 0; i <= 8; ++i) {
        s.Call(fn::ds_list_add, {s.Self(iv::player_name_list), "Player " + s.Call(fn::string, {i})});
        for (InstanceVar v : {iv::destroyed_list, iv::loss_list, iv::score_list, iv::ping_list,
                              iv::credit_list, iv::status_list})
            s.Call(fn::ds_list_add, {s.Self(v), 0});
    }

    s.Line(5);
    SetAll(s, {iv::alt_bar_target, iv::alt_bar_real, iv::mouse_x1, iv::mouse_x2, iv::mouse_y1, iv::mouse_y2},
           0);
    Global(gv::controltype) = 0;

    // Alliances: each side allies only itself. bot_prop is 9 x 9, all on.
    s.Line(6);
    for (int32_t i = 0; i <= 8; ++i)
        for (int32_t j = 0; j <= 8; ++j) {
            s.Self(iv::ally).Set(i, j, 0);
            if (i == j) s.Self(iv::ally).Set(i, j, 1);
        }
    for (int32_t i = 0; i <= 8; ++i)
        for (int32_t j = 0; j <= 8; ++j) {
            s.Self(iv::bot_prop).Set(i, j, 1);
            s.Self(iv::bot_prop_temp).Set(i, j, 1);
        }
    for (int32_t i = 0; i <= 8; ++i)
        for (int32_t j = 0; j <= 8; ++j) {
            s.Self(iv::temp_ally).Set(i, j, 0);
            if (i == j) s.Self(iv::temp_ally).Set(i, j, 1);
        }

    // Each side's status toward the local side.
    s.Line(7);
    for (int32_t k = 0; k <= 8; ++k) {
        int32_t iam = Global(gv::iam).Int();
        Value mine = s.Self(iv::ally).At(iam, k), theirs = s.Self(iv::ally).At(k, iam);
        Value list = s.Self(iv::status_list);
        if (Eq(mine, 0) && Eq(theirs, 0)) s.Call(fn::ds_list_set, {list, k, 0});
        if (Eq(mine, 0) && Eq(theirs, 1)) s.Call(fn::ds_list_set, {list, k, 1});
        if (Eq(mine, 1) && Eq(theirs, 0)) s.Call(fn::ds_list_set, {list, k, 2});
        if (Eq(mine, 1) && Eq(theirs, 1)) s.Call(fn::ds_list_set, {list, k, 3});
    }

    s.Line(8);
    SetAll(s, {iv::surf, iv::money, iv::paused}, 0);
    NewLists(s, {iv::poi_x, iv::poi_y, iv::poi_frame, iv::poi_col});
    SetAll(s,
           {iv::getinst, iv::numpress, iv::read_type, iv::glob_xlen, iv::glob_xrot, iv::rec_type,
            iv::group_range, iv::var_off},
           0);

    // Side 0 starts out of the match.
    s.Line(9);
    NewList(s, iv::player_state);
    for (Value n = 0; Lt(n, s.Call(fn::ds_list_size, {s.Self(iv::player_name_list)})); n++)
        s.Call(fn::ds_list_add, {s.Self(iv::player_state), 0});
    s.Call(fn::ds_list_set, {s.Self(iv::player_state), 0, 1});

    s.Line(10);
    NewLists(s, {iv::obj_x, iv::obj_y, iv::obj_num, iv::obj_type});
    s.Self(iv::sa) = 0;
    for (int32_t i = 0; i <= 127; ++i)
        for (int32_t j = 0; j <= 63; ++j)
            s.Self(iv::grouping).Set(i, j, 0);
    s.Self(iv::part_gov) = 3;
    SetAll(s, {iv::screen_x, iv::screen_y, iv::screen_num, iv::to_take, iv::take_bigscreen}, 0);
    NewLists(s, {iv::ui_display_type, iv::ui_display_string, iv::ui_display_life, iv::ui_display_catch,
                 iv::player_fac_list, iv::bot_list, iv::spawn_list});
    s.Self(iv::map_note) = "";
    SetAll(s, {iv::z_off, iv::instid}, 0);

    s.Line(11);
    InstanceCreate(0, 0, obj::o_main);
    s.Self(iv::fx) = 0;
    SetAll(s, {iv::col_r, iv::col_g, iv::col_b}, 128);
    s.Self(iv::col_c) = 16;

    // Map slots: computer players on slots 1 and 2.
    s.Line(12);
    for (int32_t i = 0; i <= 8; ++i)
        for (InstanceVar v : {iv::player_fac_list, iv::bot_list, iv::spawn_list})
            s.Call(fn::ds_list_add, {s.Self(v), 0});
    s.Call(fn::ds_list_set, {s.Self(iv::bot_list), 1, 1});
    s.Call(fn::ds_list_set, {s.Self(iv::bot_list), 2, 1});

    s.Line(13);
    SetAll(s, {iv::draw_rect, iv::getstring}, 0);
    NewGrid(s, iv::water_grid);
    SetAll(s, {iv::gather_side, iv::give_script}, 0);

    // The grid origin the coordinate scripts subtract; the rules editor waits hidden.
    s.Line(14);
    InstanceCreate(5888, -1952, obj::grid_handle);
    Value ruled = InstanceCreate(0, 0, obj::obj_ruled);
    Of(ruled, bv::visible) = 0;

    s.Line(15);
    NewList(s, iv::process_list);
    SetAll(s,
           {iv::process_set, iv::hold_i, iv::var_i_x, iv::var_i_y, iv::var_o_x, iv::var_o_y, iv::id_get,
            iv::c_angle, iv::t_angle, iv::u_cat, iv::u_side},
           0);
    NewList(s, iv::r_list);
    s.Self(iv::marker_var) = 1;
    s.Self(iv::r_inc) = 0;
    NewLists(s, {iv::marker_x, iv::marker_y, iv::marker_type, iv::marker_frame});
    SetAll(s,
           {iv::temp_grid_ex, iv::temp_a, iv::temp_b, iv::bound_state, iv::v_1, iv::v_2, iv::v_3, iv::v_4,
            iv::v_5, iv::u_get, iv::file, iv::save_count},
           0);
    NewList(s, iv::list_destroyed);
    SetAll(
        s,
        {iv::draw_s_grid, iv::game_height_offset, iv::my_money, iv::set_a, iv::set_b, iv::confirm_create_id},
        0);
    NewLists(s, {iv::prime_side, iv::prime_type, iv::prime_id, iv::prime_timestamp});
    s.Self(iv::grid_debug) = 128;
    s.Self(iv::network_mode) = 1;
    // The playable rectangle: the room less a 640-pixel margin.
    s.Self(iv::bound_x1) = 640;
    s.Self(iv::bound_x2) = s.Self(bv::room_width) - 640;
    s.Self(iv::bound_y1) = 640;
    s.Self(iv::bound_y2) = s.Self(bv::room_height) - 640;
    s.Self(iv::bound_set) = 0;
    s.Self(iv::bound_est) = 1;
    NewList(s, iv::light_list);
    s.Self(iv::r_dropoff) = 1;
    s.Self(iv::r_multi) = 14;
    SetAll(s,
           {iv::find_grid_x, iv::find_grid_y, iv::set_ty, iv::cheat_god, iv::cheat_del, iv::bound_resize,
            iv::editing},
           0);

    // Fresh id counters for placed map objects.
    s.Line(16);
    Global(gv::un_id_1) = 1;
    Global(gv::placehold_uid) = 1;
    for (GlobalVar v : {gv::waypoint_uid, gv::trigger_uid, gv::light_uid, gv::resource_uid, gv::debris_uid,
                        gv::foliage_uid, gv::soundscape_uid})
        Global(v) = 0;

    s.Line(17);
    SetAll(s, {iv::inst_get, iv::process_id, iv::force_attack}, 0);
    s.Self(iv::zoom) = 1;
    NewGrid(s, iv::ds_grid);
    InstanceCreate(0, 0, obj::obj_convert_create);

    s.Line(18);
    NewGrids(s, {iv::s_grid_1, iv::s_grid_2, iv::s_grid_3, iv::s_grid_4, iv::s_grid_5, iv::s_grid_6,
                 iv::s_grid_7, iv::s_grid_8});

    // No production building yet on any side.
    s.Line(19);
    SetAll(s, {iv::p_1_conyard,  iv::p_2_conyard,  iv::p_3_conyard,  iv::p_4_conyard,  iv::p_5_conyard,
               iv::p_6_conyard,  iv::p_7_conyard,  iv::p_8_conyard,  iv::p_1_helipad,  iv::p_2_helipad,
               iv::p_3_helipad,  iv::p_4_helipad,  iv::p_5_helipad,  iv::p_6_helipad,  iv::p_7_helipad,
               iv::p_8_helipad,  iv::p_1_barracks, iv::p_2_barracks, iv::p_3_barracks, iv::p_4_barracks,
               iv::p_5_barracks, iv::p_6_barracks, iv::p_7_barracks, iv::p_8_barracks, iv::p_1_warfac,
               iv::p_2_warfac,   iv::p_3_warfac,   iv::p_4_warfac,   iv::p_5_warfac,   iv::p_6_warfac,
               iv::p_7_warfac,   iv::p_8_warfac},
           -1);
    s.Self(iv::max_voice) = 3;

    s.Line(20);
    NewLists(s, {iv::dest_x, iv::dest_y, iv::alpha_line, iv::inst_line_list, iv::mm_dest_x, iv::mm_dest_y,
                 iv::dest_colour, iv::refinery_x, iv::refinery_y, iv::refinery_id, iv::refinery_side,
                 iv::r_part_x, iv::r_part_y, iv::r_part_alpha, iv::r_part_switch, iv::r_part_col});
    SetAll(s, {iv::ran_x, iv::ran_y}, 0);
    s.Self(iv::r_count) = 8;

    // Parameter counts of the trigger condition and action types, for the map's trigger rows.
    s.Line(21);
    for (int32_t t = 1; t <= triggers::kConditionKinds; ++t)
        s.Self(iv::x_s_t_e).Set(t, triggers::kConditionParameters[t]);
    for (int32_t t = 1; t <= triggers::kActionKinds; ++t)
        s.Self(iv::x_s_t_a).Set(t, triggers::kActionParameters[t]);
    SetAll(s, {iv::get_e_size, iv::get_a_size}, 0);

    s.Line(22);
    NewLists(s, {iv::part_col,         iv::part_x,           iv::part_y,         iv::part_sprite,
                 iv::part_frame,       iv::part_frame_var,   iv::part_scale_x,   iv::part_scale_y,
                 iv::part_scale_x_var, iv::part_scale_y_var, iv::part_bounce,    iv::part_rot,
                 iv::part_rot_var,     iv::part_alpha,       iv::part_alpha_var, iv::part_height,
                 iv::part_x_speed,     iv::part_y_speed,     iv::part_z_speed,   iv::part_g_speed,
                 iv::part_time});

    // The sidebar keeps its own copy of the bounds.
    s.Line(23);
    for (With with(s, obj::sidebar); with.Next();) {
        s.Self(iv::side_bound_x1) = s.Other(iv::bound_x1);
        s.Self(iv::side_bound_x2) = s.Other(iv::bound_x2);
        s.Self(iv::side_bound_y1) = s.Other(iv::bound_y1);
        s.Self(iv::side_bound_y2) = s.Other(iv::bound_y2);
    }
}

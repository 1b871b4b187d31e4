// test_u Create: every unit variable at its starting value, the unit's eighteen lists, its start-up
// alarms (0, 4 and 10) and its entry in the controller's process_list. The creator writes the
// unit's kind and side right after this; alarm 10 turns it into a unit of its kind.
#include "common/Common_Grid.h"

using namespace wq;

namespace {

void SetAll(Scope& s, std::initializer_list<InstanceVar> vars, const Value& value) {
    for (InstanceVar v : vars)
        s.Self(v) = value;
}
void NewLists(Scope& s, std::initializer_list<InstanceVar> vars) {
    for (InstanceVar v : vars)
        s.Self(v) = s.Call(fn::ds_list_create);
}

}  // namespace

WQ_EVENT(wql_Object_test_u_Create_0) {
    // The constant starting values. ani_speed starts at 1: the walk cycle advances one frame per
    // step.
    s.Line(1);
    SetAll(s,
           {iv::c_c_id,
            iv::side,
            iv::u_id,
            iv::uni,
            iv::str,
            iv::vehicle,
            iv::prebuild,
            iv::c_w,
            iv::c_h,
            iv::o_side,
            iv::c_c_art,
            iv::worth,
            iv::costamount,
            iv::isdefence,
            iv::spawn_state,
            iv::val2,
            iv::prop,
            iv::mygrid,
            iv::height,
            iv::base_height,
            iv::real_offset,
            iv::offset_game,
            iv::floatbob,
            iv::canfloatbob,
            iv::floatbobdir,
            iv::float_var,
            iv::isx,
            iv::isy,
            iv::get_xview,
            iv::get_yview,
            iv::rend_x,
            iv::rend_y,
            iv::spawnx,
            iv::spawny,
            iv::my_bound_x1,
            iv::my_bound_x2,
            iv::my_bound_y1,
            iv::my_bound_y2,
            iv::inst_fake,
            iv::path_point_i,
            iv::path_max,
            iv::recalculate,
            iv::compute,
            iv::check_enter,
            iv::re_pass,
            iv::exec_x_plan,
            iv::exec_y_plan,
            iv::go_x,
            iv::go_y,
            iv::air_dest,
            iv::air_acc,
            iv::air_dec,
            iv::air_stop,
            iv::fly_step_speed,
            iv::sp_a,
            iv::sp_b,
            iv::check_x,
            iv::check_y,
            iv::movedir,
            iv::iammoving,
            iv::gain_factor,
            iv::always_fly,
            iv::flying,
            iv::speed_damage,
            iv::speed_flying,
            iv::speed_normal,
            iv::freeze,
            iv::choosemark_x,
            iv::current_angle,
            iv::target_angle,
            iv::tempoffset,
            iv::dir_change,
            iv::dir,
            iv::speed_1,
            iv::locomotive,
            iv::canfly,
            iv::flyheight,
            iv::float_,
            iv::canmove,
            iv::target,
            iv::attack_target,
            iv::attack_order,
            iv::att_x,
            iv::att_y,
            iv::mouse_x_x,
            iv::mouse_y_y,
            iv::last_hit_id,
            iv::strike_tick,
            iv::squad_x,
            iv::squad_y,
            iv::slot_squad,
            iv::hit_side,
            iv::function_side,
            iv::function_type,
            iv::circle,
            iv::low_id,
            iv::t_x,
            iv::t_y,
            iv::inf_attack,
            iv::turret_offset_x,
            iv::turret_offset_y,
            iv::hasturret,
            iv::turrettype,
            iv::turret_offset_z,
            iv::real_turret_rot,
            iv::turret_spin,
            iv::turret_spin_rot,
            iv::damage_angle,
            iv::typerec,
            iv::spanner_rot,
            iv::spanner_dir,
            iv::ammo_max,
            iv::reloadrate_max,
            iv::t_current_angle,
            iv::c_calc_angle,
            iv::t_calc_angle,
            iv::rof_i,
            iv::burst_i,
            iv::burst_rof_i,
            iv::attack_offset_x,
            iv::attack_offset_y,
            iv::attack_offset_z,
            iv::attack_offset_d,
            iv::t_target_angle,
            iv::burstrof,
            iv::candefend,
            iv::canattack,
            iv::range,
            iv::minrange,
            iv::rof,
            iv::burst,
            iv::ag,
            iv::aa,
            iv::ammo,
            iv::reloadrate,
            iv::weapon_1_id,
            iv::weapon_2_id,
            iv::turntoattack,
            iv::turretrot,
            iv::canattackmove,
            iv::hp,
            iv::armourtype,
            iv::armour,
            iv::immortal,
            iv::regen,
            iv::hpmod,
            iv::deathtype1,
            iv::deathtype2,
            iv::deathtype3,
            iv::deathtype4,
            iv::isrepairing,
            iv::deathboom,
            iv::repairable,
            iv::engineer_repairable,
            iv::medic_repairable,
            iv::stealable,
            iv::repair_rate,
            iv::deathtype,
            iv::superweapon_enable,
            iv::superweapon_cameo,
            iv::harvester_tank,
            iv::harvester_ai,
            iv::harvester,
            iv::refinery,
            iv::dock,
            iv::docktoreload,
            iv::reqpower,
            iv::isproducer,
            iv::conyard,
            iv::warfac,
            iv::barracks,
            iv::airfield,
            iv::harvester_have_r_target,
            iv::harvester_r,
            iv::aurafactor,
            iv::aura_effect_self,
            iv::aura_effect_side,
            iv::aura_effect_allies,
            iv::aura_effect_enemy,
            iv::aura_effect_invert,
            iv::pu_speed,
            iv::pu_rof,
            iv::pu_defence,
            iv::pu_rot,
            iv::pu_range,
            iv::pu_immortal,
            iv::pu_stealth,
            iv::time_pu_speed,
            iv::time_pu_rof,
            iv::time_pu_defence,
            iv::time_pu_rot,
            iv::time_pu_range,
            iv::time_pu_immortal,
            iv::time_pu_stealth,
            iv::time_pu_health,
            iv::aura_tick_base,
            iv::aura_tick,
            iv::aura_a,
            iv::sight,
            iv::sensor,
            iv::canstealth,
            iv::candisguise,
            iv::hasaura,
            iv::auraeffect,
            iv::auraradius,
            iv::loseauraonlowhp,
            iv::my_snd,
            iv::idle_sfx,
            iv::move_sfx,
            iv::flash_me,
            iv::flash_alt,
            iv::damage_particle,
            iv::idle_particle,
            iv::move_particle,
            iv::s_select_1,
            iv::s_select_2,
            iv::s_select_3,
            iv::s_create_1,
            iv::s_create_2,
            iv::s_create_3,
            iv::s_move_1,
            iv::s_move_2,
            iv::s_move_3,
            iv::s_attack_1,
            iv::s_attack_2,
            iv::s_attack_3,
            iv::s_death_1,
            iv::s_death_2,
            iv::s_death_3,
            iv::rand_a,
            iv::voice_type,
            iv::script_number,
            iv::script_pass,
            iv::exec_attack,
            iv::once,
            iv::str_build_end,
            iv::str_normal_loop_start,
            iv::str_normal_loop_end,
            iv::str_damage_loop_start,
            iv::str_damage_loop_end,
            iv::dc_time,
            iv::iamready,
            iv::red,
            iv::green,
            iv::blue,
            iv::col,
            iv::preset,
            iv::frame_count,
            iv::selected,
            iv::selectable,
            iv::draw_prime,
            iv::select_me,
            iv::te_x,
            iv::te_y,
            iv::test_select_uid,
            iv::click_prime_cooldown,
            iv::timestamp},
           0);
    SetAll(s, {iv::generate_u_id, iv::chase, iv::targetable, iv::fogged, iv::ani_speed}, 1);
    SetAll(s, {iv::myname, iv::o_name, iv::turret_image, iv::c_image}, "");
    SetAll(s, {iv::cell_tick, iv::scan_tick, iv::threat_scan_i}, 30);
    SetAll(s, {iv::choosemark_y}, -32);
    SetAll(s, {iv::rot}, 10);
    SetAll(s, {iv::function_timestamp, iv::cap_check, iv::group, iv::group_x, iv::cap}, -1);
    SetAll(s, {iv::hpmax}, 9999999);
    SetAll(s, {iv::harvester_tick, iv::rand_time, iv::voice_timer}, 60);
    SetAll(s, {iv::harvester_tank_max}, 600);
    SetAll(s, {iv::my_radius}, 1920);
    SetAll(s, {iv::gfx_time}, 4);
    SetAll(s, {iv::line_div}, 12);
    SetAll(s, {iv::scaleoffset}, 2);
    SetAll(s, {iv::frame_length}, 3);

    s.Line(2);
    NewLists(s, {iv::script_type, iv::script_value});
    s.Line(3);
    s.Self(iv::colour_me) = Of(obj::obj_console, iv::o_team).Get();
    s.Self(iv::outline_me) = Of(obj::obj_console, iv::g_outline).Get();
    s.Line(4);
    NewLists(s, {iv::refi, iv::measure_list_id, iv::measure_list_x, iv::measure_list_y, iv::res_list,
                 iv::res_x, iv::res_y});
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    s.Line(5);
    s.Self(iv::fly_pre_x) = x;
    s.Self(iv::fly_pre_y) = y;
    s.Self(iv::rally_x) = x + 32;
    s.Self(iv::rally_y) = y + 32;
    s.Line(6);
    NewLists(s, {iv::lookup});
    s.Self(iv::prev_calc_x) = x;
    s.Self(iv::prev_calc_y) = y;
    s.Line(7);
    NewLists(s, {iv::aura_xorigin, iv::aura_yorigin, iv::aura_xreach, iv::aura_yreach, iv::aura_alpha,
                 iv::aura_angle});
    s.Line(8);
    s.Self(iv::tar_x) = x;
    s.Self(iv::tar_y) = y;
    s.Line(9);
    for (int32_t i = 0; i < 6; ++i)
        s.Self(iv::dis_x).Set(i, 0);
    for (int32_t i = 0; i < 6; ++i)
        s.Self(iv::dis_y).Set(i, 0);
    s.Line(10);
    s.Self(iv::first_destination_x) = x;
    s.Self(iv::first_destination_y) = y;
    s.Line(11);
    NewLists(s, {iv::near_dock});
    s.Line(12);
    s.Self(iv::tickcheck) = Global(gv::tickrate2) + 1;
    s.Line(13);
    s.Self(iv::dir_predict_x) = s.Call(fn::floor, {x / 32});
    s.Self(iv::dir_predict_y) = s.Call(fn::floor, {y / 32});
    s.Line(14);
    s.Self(bv::alarm, 4) = 1;
    s.Line(15);
    NewLists(s, {iv::targets});
    s.Self(iv::path) = 0;
    s.Line(16);
    s.Self(iv::dir_x) = x;
    s.Self(iv::dir_y) = y;
    s.Self(iv::exec_x_exec) = x;
    s.Self(iv::exec_y_exec) = y;
    s.Self(iv::exec_x) = 0;
    s.Self(iv::exec_y) = 0;
    s.Line(17);
    s.Self(bv::image_speed) = 0;
    s.Line(18);
    s.Self(bv::alarm, 0) = 5;
    s.Line(19);
    if (std::optional<Value> live = common::Find(Of(obj::ingame_sys, iv::process_list)))
        s.Call(fn::ds_list_add, {*live, s.Self(bv::id)});
    s.Line(20);
    s.Self(bv::alarm, 10) = 1;
    s.Line(21);
    s.Self(iv::ani_frame) = Global(gv::tickrate2) + 1;
}

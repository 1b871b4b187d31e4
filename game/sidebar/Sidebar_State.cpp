// sidebar Create and Destroy: every list of the sidebar and its primaries grid (4 producer kinds x
// 10 sides), and the start value of every other variable.
#include "sidebar/Sidebar.h"

using namespace wq;

namespace {

void SetAll(Scope& s, std::initializer_list<InstanceVar> vars, const Value& value) {
    for (InstanceVar v : vars)
        s.Self(v) = value;
}

}  // namespace

WQ_EVENT(wql_Object_sidebar_Create_0) {
    s.Line(1);
    s.Self(iv::primaries) = s.Call(fn::ds_grid_create, {4, 10});
    for (InstanceVar list : sidebar::Lists())
        s.Self(list) = s.Call(fn::ds_list_create);

    // Production: every tab ready and idle.
    s.Line(2);
    for (const sidebar::Tab& tab : sidebar::Tabs()) {
        s.Self(tab.building) = 0;
        s.Self(tab.re) = 1;
        s.Self(tab.progress) = 0;
        s.Self(tab.timer) = "";
    }
    SetAll(s, {iv::place_mode, iv::place_width, iv::place_height}, 0);
    s.Self(iv::get_elig) = 1;

    // Money, minimap and view.
    s.Line(3);
    SetAll(s,
           {iv::fake_money, iv::mmstart, iv::surf, iv::shroudsurf, iv::mmshow, iv::draw_shroud, iv::side_bound_x1,
            iv::side_bound_x2, iv::side_bound_y1, iv::side_bound_y2, iv::get_xview, iv::get_yview, iv::highlight_x,
            iv::highlight_y, iv::mouse_get_y},
           0);
    s.Self(iv::get_xview2) = s.Self(bv::view_xview, 1).Get();
    s.Self(iv::get_yview2) = s.Self(bv::view_yview, 1).Get();

    // Input state of the mouse events.
    s.Line(4);
    SetAll(s,
           {iv::select_var_x_pre, iv::select_var_y_pre, iv::select_var_x, iv::select_var_y, iv::ui_var,
            iv::time_ui_var, iv::multiplier_generate_var, iv::count_click_l, iv::count_click_r, iv::scroll_mm,
            iv::right_x_var, iv::right_y_var, iv::right_x_var_press, iv::right_y_var_press, iv::action_type},
           0);
    s.Self(iv::right_t_var) = -8;
    SetAll(s,
           {iv::mouse_get_x, iv::halfx, iv::halfy, iv::starta, iv::startb, iv::debug_var, iv::debug_var_2,
            iv::place_column, iv::flash_cancel, iv::build_id_1, iv::build_id_2, iv::build_id_3, iv::build_id_4,
            iv::format_m_1, iv::format_m_2, iv::format_m_3, iv::format_m_4, iv::format_s_1, iv::format_s_2,
            iv::format_s_3, iv::format_s_4, iv::format_ms_1, iv::format_ms_2, iv::format_ms_3, iv::format_ms_4,
            iv::build_var, iv::mouse_pointer_offset},
           0);
    s.Self(iv::check_placement) = 1;
    s.Self(iv::multiplier_var) = 1;

    // Work variables of the ruleset readers, the message handlers and the upgrades.
    s.Line(5);
    SetAll(s,
           {iv::checkreal, iv::obj_real, iv::c_id, iv::b_req, iv::time, iv::cost, iv::c_cat_real, iv::buildlimit,
            iv::c_icon, iv::reqpower, iv::c_w, iv::c_h, iv::receive_id, iv::iii, iv::ccc, iv::bbb, iv::az,
            iv::seekid, iv::set_w, iv::set_h, iv::temp_i, iv::c_id_unit, iv::spawn_at_x, iv::spawn_at_y, iv::ren_x,
            iv::ren_y, iv::givecost, iv::check_exit},
           0);
    SetAll(s, {iv::name, iv::get_name}, "");
    SetAll(s,
           {iv::upgrade_cat, iv::upgrade_side, iv::ido_1, iv::on_1, iv::on_2, iv::on_3, iv::property_1,
            iv::property_2, iv::property_3, iv::mod_1, iv::mod_2, iv::mod_3, iv::relative_1, iv::relative_2,
            iv::relative_3, iv::invert_1, iv::invert_2, iv::invert_3, iv::u_prop, iv::u_mod, iv::u_relative,
            iv::u_invert, iv::val, iv::prop},
           0);

    // Work variables of the draw event.
    s.Line(6);
    s.Self(iv::draw_static) = 1;
    for (int32_t k = 0; k < 8; ++k)
        s.Self(iv::tester).Set(k, 0);
    SetAll(s, {iv::testy_draw, iv::other_temp2, iv::pri_temp, iv::other_temp1, iv::retu}, 0);
    s.Self(iv::divide_factor) = 1;
}

WQ_EVENT(wql_Object_sidebar_Destroy_0) {
    s.Line(1);
    for (InstanceVar list : sidebar::Lists())
        s.Call(fn::ds_list_destroy, {s.Self(list)});
    s.Line(2);
    s.Call(fn::ds_grid_destroy, {s.Self(iv::primaries)});
}

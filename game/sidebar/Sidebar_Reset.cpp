// sidebar user event 6: the sidebar as it is after Create, with the registration tables reloaded
// from the compiled sidebar file: for each side 1 to 8 the record numbers, categories and build
// limits (0 read as 1000000, unlimited) by record number, behind a placeholder at index 0. The
// match server counts each side's production against its build limits.
#include "sidebar/Sidebar_Rules.h"

using namespace wq;

namespace {

constexpr double kUnlimited = 1000000;
constexpr int32_t kSides = 8;

struct Registration {
    InstanceVar id, limit, category;
};
constexpr Registration kRegistration[kSides] = {
    {iv::reg_id_1, iv::reg_bl_1, iv::reg_cat_1}, {iv::reg_id_2, iv::reg_bl_2, iv::reg_cat_2},
    {iv::reg_id_3, iv::reg_bl_3, iv::reg_cat_3}, {iv::reg_id_4, iv::reg_bl_4, iv::reg_cat_4},
    {iv::reg_id_5, iv::reg_bl_5, iv::reg_cat_5}, {iv::reg_id_6, iv::reg_bl_6, iv::reg_cat_6},
    {iv::reg_id_7, iv::reg_bl_7, iv::reg_cat_7}, {iv::reg_id_8, iv::reg_bl_8, iv::reg_cat_8},
};

void AddToEverySide(Scope& s, InstanceVar Registration::*list, const Value& value) {
    for (const Registration& r : kRegistration)
        s.Call(fn::ds_list_add, {s.Self(r.*list), value});
}

void SetAll(Scope& s, std::initializer_list<InstanceVar> vars, const Value& value) {
    for (InstanceVar v : vars)
        s.Self(v) = value;
}

}  // namespace

WQ_EVENT(wql_Object_sidebar_Other_16) {
    s.Line(1);
    SetAll(s, {iv::iii, iv::ccc, iv::bbb}, 0);
    s.Line(2);
    for (InstanceVar list : sidebar::Lists())
        s.Call(fn::ds_list_clear, {s.Self(list)});
    s.Line(3);
    for (const Registration& r : kRegistration)
        for (InstanceVar list : {r.id, r.limit, r.category})
            s.Call(fn::ds_list_add, {s.Self(list), 0});

    // One entry per record; the pass after the last record finds no numbers and adds 0, 0 and
    // unlimited. A file that does not open leaves the placeholders alone.
    s.Line(4);
    {
        common::TextReader file(s, common::CompiledRulesetPath(s, "sidebar_default"));
        s.Self(iv::file) = file.Handle();
        if (file.IsOpen()) {
            do {
                file.Readln();
                file.Readln();
                file.Readln();
                s.Self(iv::iii) = file.ReadReal();
                AddToEverySide(s, &Registration::id, s.Self(iv::iii));
                for (int32_t k = 2; k <= 11; ++k)
                    file.ReadReal();
                s.Self(iv::ccc) = file.ReadReal();
                s.Self(iv::bbb) = file.ReadReal();
                if (Eq(s.Self(iv::bbb), 0)) s.Self(iv::bbb) = kUnlimited;
                AddToEverySide(s, &Registration::category, s.Self(iv::ccc));
                AddToEverySide(s, &Registration::limit, s.Self(iv::bbb));
            } while (!file.Eof());
        }
    }

    // The interface variables as Create leaves them.
    s.Line(5);
    s.Self(iv::fake_money) = 0;
    SetAll(s,
           {iv::halfx, iv::halfy, iv::givecost, iv::spawn_at_x, iv::spawn_at_y, iv::az, iv::starta,
            iv::startb, iv::set_w, iv::set_h},
           0);
    s.Self(iv::get_name) = "";
    SetAll(s, {iv::temp_i, iv::seekid, iv::debug_var, iv::debug_var_2, iv::c_id_unit}, 0);
    s.Self(iv::get_elig) = 1;
    SetAll(s, {iv::place_column, iv::action_type}, 0);
    s.Self(iv::check_placement) = 1;
    SetAll(s,
           {iv::place_width, iv::place_height, iv::place_mode, iv::flash_cancel, iv::right_x_var,
            iv::right_y_var, iv::right_x_var_press, iv::right_y_var_press},
           0);
    s.Self(iv::right_t_var) = -8;
    SetAll(s, {iv::check_exit, iv::c_cat_real, iv::count_click_l, iv::count_click_r}, 0);
    SetAll(s, {iv::re_1, iv::re_2, iv::re_3, iv::re_4}, 1);
    SetAll(s, {iv::build_prog_var_1, iv::build_prog_var_2, iv::build_prog_var_3, iv::build_prog_var_4,
               iv::select_var_x,     iv::select_var_y,     iv::building_1,       iv::building_2,
               iv::building_3,       iv::building_4,       iv::build_id_1,       iv::build_id_2,
               iv::build_id_3,       iv::build_id_4,       iv::format_m_1,       iv::format_m_2,
               iv::format_m_3,       iv::format_m_4,       iv::format_s_1,       iv::format_s_2,
               iv::format_s_3,       iv::format_s_4,       iv::format_ms_1,      iv::format_ms_2,
               iv::format_ms_3,      iv::format_ms_4,      iv::select_var_x_pre, iv::select_var_y_pre,
               iv::time_ui_var,      iv::ui_var,           iv::build_var,        iv::mouse_pointer_offset},
           0);
    s.Self(iv::multiplier_var) = 1;
    SetAll(s, {iv::multiplier_generate_var, iv::mouse_get_x, iv::mouse_get_y}, 0);
    s.Self(iv::divide_factor) = 1;
    s.Self(iv::receive_id) = 0;
}

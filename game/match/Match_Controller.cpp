#include "match/Match_Controller.h"

using namespace wq;

namespace match {

namespace {
const InstanceVar kGrids[] = {
    iv::s_grid_1,      iv::s_grid_2,    iv::s_grid_3,     iv::s_grid_4,        iv::s_grid_5,
    iv::s_grid_6,      iv::s_grid_7,    iv::s_grid_8,     iv::layer_0,         iv::layer_1,
    iv::layer_2,       iv::layer_3,     iv::layer_4,      iv::layer_5,         iv::layer_6,
    iv::layer_7,       iv::layer_8,     iv::fog_grid,     iv::reveal_grid,     iv::col_grid_0,
    iv::col_grid_1,    iv::col_grid_2,  iv::col_grid_3,   iv::col_grid_4,      iv::col_grid_5,
    iv::col_grid_6,    iv::col_grid_7,  iv::col_grid_8,   iv::left_grid_0,     iv::left_grid_1,
    iv::left_grid_2,   iv::left_grid_3, iv::left_grid_4,  iv::left_grid_5,     iv::left_grid_6,
    iv::left_grid_7,   iv::left_grid_8, iv::top_grid_0,   iv::top_grid_1,      iv::top_grid_2,
    iv::top_grid_3,    iv::top_grid_4,  iv::top_grid_5,   iv::top_grid_6,      iv::top_grid_7,
    iv::top_grid_8,    iv::x_grid_0,    iv::y_grid_0,     iv::back_grid_0,     iv::depth_grid_0,
    iv::height_grid_0, iv::tree_grid_0, iv::force_grid_0, iv::resource_grid_0, iv::ds_grid,
    iv::water_grid,
};
static_assert(std::size(kGrids) == 56);

const InstanceVar kLists[] = {
    iv::process_list,
    iv::r_list,
    iv::marker_x,
    iv::marker_y,
    iv::marker_type,
    iv::marker_frame,
    iv::list_destroyed,
    iv::prime_side,
    iv::prime_type,
    iv::prime_id,
    iv::prime_timestamp,
    iv::light_list,
    iv::dest_x,
    iv::dest_y,
    iv::alpha_line,
    iv::inst_line_list,
    iv::mm_dest_x,
    iv::mm_dest_y,
    iv::dest_colour,
    iv::refinery_x,
    iv::refinery_y,
    iv::refinery_id,
    iv::refinery_side,
    iv::r_part_x,
    iv::r_part_y,
    iv::r_part_alpha,
    iv::r_part_switch,
    iv::r_part_col,
    iv::part_col,
    iv::part_x,
    iv::part_y,
    iv::part_sprite,
    iv::part_frame,
    iv::part_frame_var,
    iv::part_scale_x,
    iv::part_scale_y,
    iv::part_scale_x_var,
    iv::part_scale_y_var,
    iv::part_bounce,
    iv::part_rot,
    iv::part_rot_var,
    iv::part_alpha,
    iv::part_alpha_var,
    iv::part_height,
    iv::part_x_speed,
    iv::part_y_speed,
    iv::part_z_speed,
    iv::part_g_speed,
    iv::part_time,
    iv::c_a,
    iv::c_b,
    iv::chat_player,
    iv::chat_string,
    iv::chat_life,
    iv::player_name_list,
    iv::destroyed_list,
    iv::loss_list,
    iv::score_list,
    iv::ping_list,
    iv::credit_list,
    iv::status_list,
    iv::poi_x,
    iv::poi_y,
    iv::poi_frame,
    iv::poi_col,
    iv::player_state,
    iv::obj_x,
    iv::obj_y,
    iv::obj_num,
    iv::obj_type,
    iv::ui_display_type,
    iv::ui_display_string,
    iv::ui_display_life,
    iv::ui_display_catch,
    iv::player_fac_list,
    iv::bot_list,
    iv::spawn_list,
    iv::cliff_hide,
    iv::crater_list,
    iv::x_flash_alpha,
    iv::superweapon_selected,
    iv::superweapon_list,
    iv::superweapon_cameo,
    iv::superweapon_ico,
    iv::my_unit_list,
};
static_assert(std::size(kLists) == 85);
}  // namespace

std::span<const InstanceVar> ControllerGrids() {
    return kGrids;
}

std::span<const InstanceVar> ControllerLists() {
    return kLists;
}

bool PointerOverUnit(Scope& s) {
    Value h = s.Other(iv::game_height_offset) + s.Self(iv::flyheight);
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y) + h;
    Value gx = s.Script(wql_Script_grid_iso_x_noround, {mx, my});
    Value gy = s.Script(wql_Script_grid_iso_y_noround, {mx, my});
    Value x = s.Self(bv::x), y = s.Self(bv::y);
    return Gt(gx, x - 16 - 32 * (s.Self(iv::c_w) - 1)) && Gt(gy, y - 16 - 32 * (s.Self(iv::c_h) - 1)) &&
           Lt(gx, x + 16) && Lt(gy, y + 16);
}

Value OrZero(const TargetCell& cell) {
    Value v = cell.Get();
    if (v.Is(ValueKind::Undefined) || v.Is(ValueKind::Unset)) return 0;
    return v;
}

Value LinkedScript(Scope& s, const char* entry, std::initializer_list<CallArg> args) {
    CompiledCodeRoutine routine = FindRegisteredEntry(entry);
    return routine ? s.Script(routine, args) : Value();
}

bool ConsoleOpen() {
    return !Eq(OrZero(Of(obj::obj_console, bv::visible)), 0);
}

}  // namespace match

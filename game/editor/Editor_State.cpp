// editor_ui (object 41), the map editor: its data model (Create), its teardown (Destroy) and its
// three alarms. Every list and grid the Create makes belongs to the instance and goes with it.
#include <initializer_list>

#include "editor/Editor_Kit.h"

using namespace wq;

namespace {

constexpr int32_t kViewFlags = 18;
constexpr int32_t kTriggerTable = 50;
constexpr int32_t kMapPropertyFields = 9;

// First values of the editor's numbers and texts.
struct FirstValue {
    InstanceVar var;
    double number;
};
constexpr FirstValue kNumbers[] = {
    // cursor and hover
    {iv::mouse_xx_z, 32},
    {iv::mouse_yy_z, 32},
    {iv::select_type, 0},
    {iv::mouse_c_z, 0},
    {iv::cliff_s_side, 0},
    {iv::tile_check, 0},
    {iv::ds_static, 0},
    // terrain brush and painting
    {iv::brush, 1},
    {iv::tile_type_list, 1},
    {iv::list_type, 1},
    {iv::s_x, -1},
    {iv::s_y, -1},
    {iv::tile_selected, 0},
    {iv::tile, 0},
    {iv::start_paint, 0},
    {iv::set_height, 0},
    {iv::mouse_set_x, 0},
    {iv::mouse_set_y, 0},
    {iv::receive_tile_set, 0},
    {iv::send_once, 1},
    {iv::send_w, 1},
    {iv::send_h, 1},
    {iv::donot, 0},
    {iv::delete_, 0},
    // cliff and elevation
    {iv::cliff, 0},
    {iv::cliff_mode, 0},
    {iv::cliff_paintheight, 1},
    {iv::cliff_select_x, -1},
    {iv::cliff_select_y, 0},
    {iv::cliff_reserve, 0},
    {iv::cliff_append, 0},
    // another player's paint operation
    {iv::side_receive_c, 0},
    {iv::mouse_xx_c, 0},
    {iv::mouse_yy_c, 0},
    {iv::s_x_c, 0},
    {iv::s_y_c, 0},
    {iv::brush_c, 0},
    {iv::tile_set_c, 0},
    {iv::paint_height, 0},
    {iv::paint_height_cliff, 0},
    {iv::set_w, 0},
    {iv::set_h, 0},
    {iv::append, 0},
    // selection tool, clipboards and paste
    {iv::select_tool, 1},
    {iv::select_tool_x1, 0},
    {iv::select_tool_x2, 0},
    {iv::select_tool_y1, 0},
    {iv::select_tool_y2, 0},
    {iv::select_mode, -1},
    {iv::selector, 0},
    {iv::preset_x1, 0},
    {iv::preset_x2, 0},
    {iv::preset_y1, 0},
    {iv::preset_y2, 0},
    {iv::paste_w, 0},
    {iv::paste_h, 0},
    {iv::paste_type, -1},
    // context menu and menu bar
    {iv::select_options, 0},
    {iv::select_options_x, 0},
    {iv::select_options_y, 0},
    {iv::select_option_set, -1},
    {iv::top_x_select, -1},
    {iv::top_y_select, -1},
    {iv::top_x_length, -1},
    // dialogs and text entry
    {iv::saveas, 0},
    {iv::open, 0},
    {iv::saverule, 0},
    {iv::openrule, 0},
    {iv::open_mapprop, 0},
    {iv::open_select, -1},
    {iv::isinput, 0},
    {iv::input_name, 0},
    {iv::enter_note, 0},
    {iv::x_edit, -1},
    {iv::map_prop_page, 0},
    {iv::find_length, 0},
    {iv::faction_open, 0},
    {iv::faction_y, 0},
    {iv::resource_type, 0},
    {iv::u_side, 0},
    {iv::u_script, 0},
    // palettes
    {iv::get_type, 0},
    {iv::c_id, 0},
    {iv::c_cat, 0},
    {iv::c_w, 0},
    {iv::c_h, 0},
    {iv::wall, 0},
    {iv::c_c_art, 0},
    {iv::hasturret, 0},
    {iv::turret_offset_z, 0},
    {iv::turrettype, 0},
    {iv::unit_selected, 0},
    {iv::testcount, 0},
    {iv::yyspace, 0},
    // measuring tool, lock
    {iv::measure_x1, 0},
    {iv::measure_y1, 0},
    {iv::measuring, 0},
    {iv::lock, 0},
    {iv::once, 1},
};

// The lists made empty in step 1, in this order (select_options_list comes first, with its texts).
constexpr InstanceVar kEmptyLists[] = {iv::faction_list, iv::cliff_store_y, iv::maplist,     iv::rulelist,
                                       iv::top_file,     iv::top_edit,      iv::top_rules,   iv::top_options,
                                       iv::top_view,     iv::top_help,      iv::cliff_store, iv::tile_sort};
// Every list the editor owns, in the order its Destroy frees them.
constexpr InstanceVar kListsFreed[] = {iv::cliff_store,  iv::tile_sort,     iv::top_file,
                                       iv::top_edit,     iv::top_rules,     iv::top_options,
                                       iv::top_view,     iv::top_help,      iv::select_options_list,
                                       iv::faction_list, iv::cliff_store_y, iv::maplist,
                                       iv::rulelist};

// The menu bar's lists and their texts.
struct Menu {
    InstanceVar list;
    std::initializer_list<const char*> texts;
};
const Menu kMenus[] = {
    {iv::top_file, {"New Map", "Open Map", "Save", "Save as"}},
    {iv::top_edit, {"Map Properties"}},
    {iv::top_rules, {"Edit Rules", "New Rules", "Open Rules"}},
    {iv::top_options, {"Host Settings", "Client Settings"}},
    {iv::top_view,
     {"View Structures", "View Defence", "View Infantry", "View Vehicles", "View Waypoints", "View Triggers",
      "View Lights", "View Resources", "View Object Info", "View Chat", "View Boundaries", "View Debris",
      "View Foliage"}},
    {iv::top_help, {"Manual", "About"}},
};

// The editor's own column counts of the trigger clipboard's rows, by condition and action kind
// from 1 (not the match tables of the same names).
constexpr double kConditionColumns[] = {1, 1, 2, 1, 3, 2, 1, 2, 2, 2, 1, 4, 3};
constexpr double kActionColumns[] = {8, 1, 2, 3, 2, 2, 4, 2, 2, 2, 3, 3, 1,
                                     1, 3, 3, 1, 5, 5, 2, 2, 2, 2, 2, 3, 3};

void SetFoliageVisible(Scope& s, int visible) {
    for (With with(s, obj::debris); with.Next();)
        s.Self(bv::visible) = visible;
}

}  // namespace

namespace editor {
const InstanceVar kClipboardGrids[kClipboardFamily] = {
    iv::p_left_grid_0, iv::p_left_grid_1, iv::p_left_grid_2, iv::p_left_grid_3, iv::p_left_grid_4,
    iv::p_left_grid_5, iv::p_left_grid_6, iv::p_left_grid_7, iv::p_left_grid_8, iv::p_top_grid_0,
    iv::p_top_grid_1,  iv::p_top_grid_2,  iv::p_top_grid_3,  iv::p_top_grid_4,  iv::p_top_grid_5,
    iv::p_top_grid_6,  iv::p_top_grid_7,  iv::p_top_grid_8,  iv::p_back_grid_0, iv::p_height_grid_0,
    iv::p_do_grid_0};
const InstanceVar kScratchGrids[kClipboardFamily] = {
    iv::t_left_grid_0, iv::t_left_grid_1, iv::t_left_grid_2, iv::t_left_grid_3, iv::t_left_grid_4,
    iv::t_left_grid_5, iv::t_left_grid_6, iv::t_left_grid_7, iv::t_left_grid_8, iv::t_top_grid_0,
    iv::t_top_grid_1,  iv::t_top_grid_2,  iv::t_top_grid_3,  iv::t_top_grid_4,  iv::t_top_grid_5,
    iv::t_top_grid_6,  iv::t_top_grid_7,  iv::t_top_grid_8,  iv::t_back_grid_0, iv::t_height_grid_0,
    iv::t_do_grid_0};
}  // namespace editor

WQ_EVENT(wql_Object_editor_ui_Create_0) {
    s.Line(1);
    for (const FirstValue& v : kNumbers)
        s.Self(v.var) = v.number;
    s.Self(iv::label) = "";
    s.Self(iv::string_get) = "";
    s.Self(iv::select_options_list) = s.Call(fn::ds_list_create);
    s.Call(fn::ds_list_add,
           {s.Self(iv::select_options_list), "Copy", "Cut", "Flip horizontal", "Flip Vertical", "Delete"});
    for (InstanceVar list : kEmptyLists)
        s.Self(list) = s.Call(fn::ds_list_create);
    for (int32_t i = 0; i < kViewFlags; ++i)
        s.Self(iv::view_setting).Set(i, 1);
    for (int32_t i = 0; i < kMapPropertyFields; ++i)
        s.Self(iv::response_input).Set(i, 0);

    s.Line(20);
    for (const Menu& menu : kMenus)
        for (const char* text : menu.texts)
            s.Call(fn::ds_list_add, {s.Self(menu.list), text});

    s.Line(40);
    s.Self(iv::input_name_sub) = Of(obj::obj_console, iv::load_map).Get();
    s.Self(iv::tile_string) = "Grass";
    s.Self(iv::unit_string) = "Base";
    s.Self(iv::tile_set) = 9;

    // The terrain palette, the object palette, the faction list.
    s.Line(45);
    s.UserEvent(0);
    s.UserEvent(1);
    s.UserEvent(14);

    s.Line(48);
    s.Self(bv::alarm, 1) = 1;

    // The light and trigger clipboards, empty.
    s.Line(50);
    for (InstanceVar v : {iv::c_r, iv::c_g, iv::c_b, iv::c_d, iv::c_m})
        s.Self(v) = 0;
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kConditionColumns)); ++k)
        s.Self(iv::x_s_t_e).Set(k + 1, kConditionColumns[k]);
    for (int32_t k = 0; k < static_cast<int32_t>(std::size(kActionColumns)); ++k)
        s.Self(iv::x_s_t_a).Set(k + 1, kActionColumns[k]);
    for (InstanceVar v : {iv::t_once, iv::t_disabled, iv::t_e_size, iv::t_a_size})
        s.Self(v) = 0;
    for (InstanceVar v : {iv::t_e_list, iv::t_a_list, iv::t_e_table, iv::t_a_table})
        s.Self(v).Set(0, 0);
    for (int32_t i = 0; i < kTriggerTable; ++i)
        for (int32_t j = 0; j < kTriggerTable; ++j) {
            s.Self(iv::t_e_table).Set(i, j, 0);
            s.Self(iv::t_a_table).Set(i, j, 0);
        }

    // The map's lighting.
    s.Line(90);
    s.Self(iv::rgb_red) = Of(obj::obj_console, iv::base_rgb_red).Get();
    s.Self(iv::rgb_green) = Of(obj::obj_console, iv::base_rgb_green).Get();
    s.Self(iv::rgb_blue) = Of(obj::obj_console, iv::base_rgb_blue).Get();
    s.Self(iv::blend_multi) = Of(obj::obj_console, iv::blend_multiplier).Get();

    // The clipboard grids are 128 x 128 whatever the map's size.
    s.Line(95);
    for (const InstanceVar* family : {editor::kClipboardGrids, editor::kScratchGrids})
        for (InstanceVar grid : std::span(family, editor::kClipboardFamily))
            s.Self(grid) = s.Call(fn::ds_grid_create, {editor::kClipboardCells, editor::kClipboardCells});

    // Placed foliage shows while the map is edited.
    s.Line(140);
    SetFoliageVisible(s, 1);
}

WQ_EVENT(wql_Object_editor_ui_Destroy_0) {
    s.Line(1);
    for (InstanceVar list : kListsFreed)
        s.Call(fn::ds_list_destroy, {s.Self(list)});
    s.Line(15);
    for (const InstanceVar* family : {editor::kClipboardGrids, editor::kScratchGrids})
        for (InstanceVar grid : std::span(family, editor::kClipboardFamily))
            s.Call(fn::ds_grid_destroy, {s.Self(grid)});
    s.Line(58);
    SetFoliageVisible(s, 0);
}

// The input lock is released one step after another object asked for it.
WQ_EVENT(wql_Object_editor_ui_Alarm_0) {
    s.Line(1);
    s.Self(iv::lock) = 0;
}

WQ_EVENT(wql_Object_editor_ui_Alarm_1) {}

// A new rules editor one step after the menu closed the old one, working on the ruleset just
// chosen: without its name it would save into the default ruleset.
WQ_EVENT(wql_Object_editor_ui_Alarm_2) {
    s.Line(1);
    const int32_t rules = InstanceCreate(0, 0, obj::obj_ruled);
    if (rules < 0) return;
    for (With with(s, rules); with.Next();)
        s.Self(iv::ruleset_name) = Of(obj::obj_console, iv::ruleset).Get();
}

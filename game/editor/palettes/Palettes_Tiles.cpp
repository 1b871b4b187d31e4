// tile_s: one button per 64 x 32 tile of the editor's tile set, at the left edge of view 0. A pick
// makes the tile the editor's paint tile (s_x, s_y); a right press anywhere drops it.
#include "editor/palettes/Palettes.h"

using namespace wq;

namespace {

using editor::Check;
using K = editor::CheckKind;

// The editor's tile set (a background) and the sheet sprite a button draws it from.
struct Sheet {
    int32_t background, sprite;
};
constexpr Sheet kSheets[] = {
    {bg::tileset_main_1, spr::spr_tileset_1},   {bg::tileset_main_2, spr::spr_tileset_2},
    {bg::tileset_main_3, spr::spr_tileset_3},   {bg::tileset_main_4, spr::spr_tileset_4},
    {bg::tileset_main_5, spr::spr_tileset_5},   {bg::tileset_main_6, spr::spr_tileset_6},
    {bg::tileset_main_7, spr::spr_tileset_7},   {bg::tileset_main_8, spr::spr_tileset_8},
    {bg::tileset_main_9, spr::spr_tileset_9},   {bg::tileset_main_10, spr::spr_tileset_10},
    {bg::tileset_main_11, spr::spr_tileset_11},
};

// A tile pick drops every other pick but the soundscape's.
constexpr int32_t kResets[] = {obj::tile_s,  obj::unit_s,     obj::trigger_s, obj::waypoint_s,
                               obj::light_s, obj::resource_s, obj::deb_s,     obj::eraser_s};

constexpr Check kBeforeLists[] = {{K::NoEscMenu}, {K::RulesHidden}, {K::NoPropertyPanel}, {K::ConsoleHidden}};
constexpr Check kAfterLists[] = {{K::EditorExists}, {K::DialogsClosed}, {K::Unlocked}};
constexpr Check kRightPress[] = {{K::NoEscMenu},     {K::RulesHidden},  {K::NoPropertyPanel},
                                 {K::ConsoleHidden}, {K::EditorExists}, {K::Unlocked},
                                 {K::DialogsClosed}};

}  // namespace

WQ_EVENT(wql_Object_tile_s_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::xxx, iv::yyy, iv::selected, iv::tile_set, iv::pre_selected, iv::hover})
        s.Self(v) = 0;
    s.Line(2);
    s.Self(bv::alarm, 0) = 1;
}

// The step after creation: the sheet that matches the editor's tile set, then shown.
WQ_EVENT(wql_Object_tile_s_Alarm_0) {
    s.Line(1);
    if (!InstanceExists(s, obj::editor_ui)) return;
    s.Line(2);
    const Value set = Of(obj::editor_ui, iv::tile_set).Get();
    for (const Sheet& sheet : kSheets)
        if (Eq(set, sheet.background)) s.Self(iv::tile_set) = sheet.sprite;
    s.Line(3);
    s.Self(bv::visible) = 1;
}

WQ_EVENT(wql_Object_tile_s_Mouse_53) {
    s.Line(1);
    if (editor::Passes(s, kBeforeLists) && !palettes::ListOpen(s) && editor::Passes(s, kAfterLists) &&
        palettes::OnTile(s, palettes::kTileGrid, editor::Edges::Strict)) {
        s.Line(3);
        palettes::TakePick(s, kResets, true);
        Of(obj::editor_ui, iv::cliff_select_x) = -1;
        s.Line(6);
        Of(obj::editor_ui, iv::s_x) = s.Self(iv::xxx).Get();
        Of(obj::editor_ui, iv::s_y) = s.Self(iv::yyy).Get();
        Of(obj::editor_ui, iv::tile_selected) = 1;
        palettes::ClearSelectionRect(s);
    }
    s.Line(7);
    palettes::KeepPreSelected(s);
}

// A right press anywhere drops the tile pick; the category lists do not block it.
WQ_EVENT(wql_Object_tile_s_Mouse_54) {
    s.Line(1);
    if (!editor::Passes(s, kRightPress)) return;
    s.Line(2);
    s.Self(iv::selected) = 0;
    Of(obj::editor_ui, iv::tile_selected) = 0;
}

WQ_EVENT(wql_Object_tile_s_Draw_0) {
    s.Line(1);
    if (!Eq(s.Self(bv::view_current), 0) || !InstanceExists(s, obj::editor_ui)) return;
    s.Line(2);
    s.Call(fn::draw_set_colour, {16777215});
    const editor::ViewRect r = palettes::TileOf(s, palettes::kTileGrid);
    const double left = s.Self(bv::view_xview, 0).Real() + r.left;
    const double top = s.Self(bv::view_yview, 0).Real() + r.top;
    s.Line(3);
    // The cliff and special sheets carry their own backdrop.
    if (!Eq(s.Self(iv::tile_set), spr::spr_tileset_5) && !Eq(s.Self(iv::tile_set), spr::spr_tileset_11))
        s.Call(fn::draw_sprite, {spr::tile_spr_s, 0, left, top});
    s.Line(4);
    s.Call(fn::draw_sprite_part, {s.Self(iv::tile_set), 0, s.Self(iv::xxx) * 64, s.Self(iv::yyy) * 32,
                                  palettes::kTileWidth, palettes::kTileHeight, left, top});
    s.Line(5);
    palettes::Hover(s, palettes::kTileGrid, editor::Edges::Strict);
    s.Line(7);
    if (Eq(s.Self(iv::selected), 1)) palettes::Outline(s, palettes::kTileGrid);
}

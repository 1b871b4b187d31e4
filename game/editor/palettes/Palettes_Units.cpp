// unit_s: one button per unit of the ruleset in the palette's category, in the column at the right
// of view 0. A pick makes it the unit to place; a press on the map then asks the server to place it
// at the editor's cursor cell (message 103), and every client creates the placed unit on the relay.
#include "editor/menus/Menus.h"
#include "editor/palettes/Palettes.h"

using namespace wq;

namespace {

using editor::Check;
using K = editor::CheckKind;

constexpr int32_t kPlaceUnit = 103;
constexpr double kStripWidth = 56;  // the name is cut at the first letter that reaches it
constexpr int32_t kWhite = 16777215, kBlack = 0;

// A unit pick keeps a picked foliage or soundscape tool.
constexpr int32_t kResets[] = {obj::unit_s,  obj::tile_s,     obj::trigger_s, obj::waypoint_s,
                               obj::light_s, obj::resource_s, obj::eraser_s};

constexpr Check kBeforeLists[] = {{K::NoEscMenu}, {K::RulesHidden}, {K::NoPropertyPanel}, {K::ConsoleHidden}};
constexpr Check kAfterLists[] = {{K::EditorExists}, {K::Unlocked}};
constexpr Check kRightPress[] = {{K::NoEscMenu},     {K::RulesHidden},  {K::NoPropertyPanel},
                                 {K::ConsoleHidden}, {K::EditorExists}, {K::Unlocked},
                                 {K::DialogsClosed}};
constexpr Check kDialogsClosed[] = {{K::DialogsClosed}};

void Place(Scope& s) {
    const Value cellX = Of(obj::editor_ui, iv::mouse_xx_z).Get();
    const Value cellY = Of(obj::editor_ui, iv::mouse_yy_z).Get();
    if (s.Call(fn::instance_place, {cellX, cellY, obj::unit_ed_placehold}).Truth()) return;
    s.Line(4);
    const Value category = Of(obj::editor_ui, iv::list_type).Get();
    const int32_t kind = category.Int();
    if (kind == 1 || kind == 2) menus::UiSound(s, snd::sfx_placebuilding);
    if (kind == 3 || kind == 4) menus::UiSound(s, snd::ui_unitready);
    s.Line(5);
    editor::Send(s, kPlaceUnit,
                 {Global(gv::iam), cellX, cellY, s.Self(iv::c_id), category, Of(obj::editor_ui, iv::u_side),
                  Of(obj::editor_ui, iv::u_script)});
}

// The letters and digits of the label, cut at the first one at which the text is 56 pixels wide.
Value ShortName(Scope& s) {
    const Value label = s.Self(iv::label).Get();
    const Value whole = s.Call(fn::string_length, {s.Call(fn::string_lettersdigits, {label})});
    Value shown("");
    for (int32_t n = 1;; ++n) {
        shown = shown + s.Call(fn::string_lettersdigits, {s.Call(fn::string_char_at, {label, n})});
        const Value kept = s.Call(fn::string_lettersdigits, {shown});
        if (Ge(s.Call(fn::string_width, {kept}), kStripWidth) || Ge(s.Call(fn::string_length, {kept}), whole))
            break;
    }
    return shown;
}

}  // namespace

WQ_EVENT(wql_Object_unit_s_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::xxx, iv::yyy, iv::selected, iv::pre_selected, iv::hover, iv::c_id,
                          iv::hasturret, iv::turret_offset_z, iv::turrettype, iv::sprite_r, iv::yoffset})
        s.Self(v) = 0;
    s.Self(iv::label) = "";
    s.Self(iv::y_space) = 24;
    s.Line(4);
    s.Self(bv::alarm, 0) = 1;
    s.Self(bv::alarm, 1) = 1;
}

// The step after creation: the picture fitted into the cell, then shown.
WQ_EVENT(wql_Object_unit_s_Alarm_0) {
    s.Line(1);
    palettes::FitIcon(s);
    s.Line(2);
    s.Self(bv::visible) = 1;
}

// The picture's last frame, again every 15 steps; a button without a name goes.
WQ_EVENT(wql_Object_unit_s_Alarm_1) {
    s.Line(1);
    s.Self(iv::sprite_r) = s.Self(bv::image_number) - 1;
    s.Line(2);
    s.Self(bv::alarm, 1) = 15;
    s.Line(3);
    const Value label = s.Self(iv::label).Get();
    if (label.Is(ValueKind::String) && menus::TextOf(label).empty()) InstanceDestroy(s);
}

// A press on the map places the picked unit; a press on the button's cell picks it.
WQ_EVENT(wql_Object_unit_s_Mouse_53) {
    s.Line(1);
    if (editor::Passes(s, kBeforeLists) && !palettes::ListOpen(s) && editor::Passes(s, kAfterLists)) {
        s.Line(2);
        if (editor::Passes(s, kDialogsClosed) && palettes::OutsidePaletteColumn(s) &&
            Eq(s.Self(iv::selected), 1))
            Place(s);
        s.Line(8);
        if (palettes::OnTile(s, palettes::kToolGrid, editor::Edges::Strict)) {
            palettes::TakePick(s, kResets, true);
            Of(obj::editor_ui, iv::tile_selected) = 0;
            Of(obj::editor_ui, iv::unit_selected) = 1;
            Of(obj::editor_ui, iv::cliff_select_x) = -1;
            palettes::ClearSelectionRect(s);
        }
    }
    s.Line(20);
    palettes::KeepPreSelected(s);
}

// A right press anywhere drops the unit pick.
WQ_EVENT(wql_Object_unit_s_Mouse_54) {
    s.Line(1);
    if (editor::Passes(s, kRightPress)) {
        s.Line(2);
        s.Self(iv::selected) = 0;
        Of(obj::editor_ui, iv::unit_selected) = 0;
    }
    s.Line(4);
    palettes::KeepPreSelected(s);
}

// The cell, the marks, the picture, the name strip and the turret.
WQ_EVENT(wql_Object_unit_s_Draw_0) {
    s.Line(2);
    if (!Eq(s.Self(bv::view_current), 0)) return;
    s.Line(3);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(4);
    if (!InstanceExists(s, obj::editor_ui)) return;
    const editor::ViewRect r = palettes::TileOf(s, palettes::kToolGrid);
    const double left = s.Self(bv::view_xview, 0).Real() + r.left;
    const double top = s.Self(bv::view_yview, 0).Real() + r.top;
    s.Line(5);
    s.Call(fn::draw_sprite, {spr::tile_spr_s, 0, left, top});
    s.Line(6);
    palettes::Hover(s, palettes::kToolGrid, editor::Edges::Inclusive);
    s.Line(8);
    if (Eq(s.Self(iv::selected), 1)) palettes::Outline(s, palettes::kToolGrid);
    s.Line(9);
    const Value pictureY = top + 16 + s.Self(iv::yoffset);
    s.Call(fn::draw_sprite_ext, {s.Self(bv::sprite_index), s.Self(iv::sprite_r), left + 32, pictureY,
                                 s.Self(bv::image_xscale), s.Self(bv::image_yscale), 0, kWhite, 1});
    s.Line(10);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Call(fn::draw_rectangle, {left, top + 32, left + 64, top + 56, 0});
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_rectangle, {left, top + 32, left + 64, top + 56, 1});
    s.Line(11);
    s.Call(fn::draw_set_halign, {1});
    s.Call(fn::draw_set_valign, {1});
    s.Line(12);
    const Value name = ShortName(s);
    s.Line(13);
    s.Call(fn::draw_text, {left + 32, top + 44, name});
    s.Line(14);
    s.Call(fn::draw_set_valign, {0});
    s.Call(fn::draw_set_halign, {0});
    s.Line(15);
    if (Eq(s.Self(iv::hasturret), 1) && Eq(s.Self(iv::turrettype), 1))
        s.Call(fn::draw_sprite_ext, {spr::spr_turret_debug, s.Self(iv::sprite_r), left + 32,
                                     pictureY - s.Self(iv::turret_offset_z), s.Self(bv::image_xscale),
                                     s.Self(bv::image_yscale), 0, kWhite, 1});
}

WQ_EVENT(wql_Object_unit_s_KeyPress_38) {}
WQ_EVENT(wql_Object_unit_s_KeyPress_40) {}

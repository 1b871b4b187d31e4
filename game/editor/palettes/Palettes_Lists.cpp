// tile_ed_s and unit_ed_s: the entries of the two category lists the editor opens (the terrain list
// at the left, the object list at the right). An entry follows view 0; a press on it chooses it and
// the editor rebuilds the palette, a press anywhere else closes the list.
#include "editor/menus/Menus.h"
#include "editor/palettes/Palettes.h"

using namespace wq;

namespace {

using editor::Check;
using K = editor::CheckKind;

constexpr double kBoxWidth = 204, kBoxHeight = 32;
constexpr int32_t kWhite = 16777215, kBlack = 0, kGrey = 8421504;
constexpr int32_t kCliffsCode = 4;

constexpr Check kPressGuard[] = {{K::NoEscMenu},     {K::RulesHidden},  {K::NoPropertyPanel},
                                 {K::ConsoleHidden}, {K::EditorExists}, {K::DialogsClosed}};

// The tile set (a background) each terrain code selects; "Water" jumps past the two cliff sheets.
constexpr int32_t kTerrainSets[] = {bg::tileset_main_1,  bg::tileset_main_2, bg::tileset_main_3,
                                    bg::tileset_main_4,  bg::tileset_main_5, bg::tileset_main_6,
                                    bg::tileset_main_7,  bg::tileset_main_8, bg::tileset_main_9,
                                    bg::tileset_main_10, bg::tileset_main_11};

// An object choice removes every palette button and entry before the rebuild.
constexpr int32_t kObjectChoiceDestroys[] = {obj::unit_s,    obj::unit_ed_s, obj::waypoint_s,
                                             obj::trigger_s, obj::light_s,   obj::resource_s,
                                             obj::deb_s,     obj::eraser_s,  obj::soundscape_s};

// The entry's box against a point: strict (scr_boundary_in) or with its border (scr_boundary).
bool PointerInBox(Scope& s, editor::Edges edges) {
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    const double mx = s.Self(bv::mouse_x).Real(), my = s.Self(bv::mouse_y).Real();
    if (edges == editor::Edges::Strict)
        return Gt(mx, x) && Gt(my, y) && Lt(mx, x + kBoxWidth) && Lt(my, y + kBoxHeight);
    return Ge(mx, x) && Le(mx, x + kBoxWidth) && Ge(my, y) && Le(my, y + kBoxHeight);
}

void ReleaseEditorLock() {
    Of(obj::editor_ui, bv::alarm, 0) = 1;
}

void Create(Scope& s, bool terrain) {
    s.Self(iv::string_get) = "";
    s.Self(iv::get_type) = 0;
    if (terrain) s.Self(iv::cliff) = 0;
    s.Self(iv::hover) = 0;
    s.Self(iv::my_x) = s.Self(bv::x) - s.Self(bv::view_xview, 0);
    s.Self(iv::my_y) = s.Self(bv::y) - s.Self(bv::view_yview, 0);
}

void Follow(Scope& s) {
    s.Self(bv::x) = s.Self(bv::view_xview, 0) + s.Self(iv::my_x);
    s.Self(bv::y) = s.Self(bv::view_yview, 0) + s.Self(iv::my_y);
}

void ChooseTerrain(Scope& s) {
    ReleaseEditorLock();
    Of(obj::editor_ui, iv::tile_string) = s.Self(iv::string_get).Get();
    menus::UiSound(s, snd::c_2);
    s.Line(4);
    const Value code = s.Self(iv::get_type).Get();
    if (Eq(code, kCliffsCode)) {
        Of(obj::editor_ui, iv::tile_set) = bg::tileset_main_5;
        Of(obj::editor_ui, iv::tile_type_list) = 5;
        Of(obj::editor_ui, iv::cliff_mode) = 1;
        Of(obj::editor_ui, iv::cliff) = Of(obj::editor_ui, iv::cliff_reserve).Get();
    } else {
        for (int32_t k = 0; k < static_cast<int32_t>(std::size(kTerrainSets)); ++k) {
            if (!Eq(code, k)) continue;
            Of(obj::editor_ui, iv::tile_set) = kTerrainSets[k];
            Of(obj::editor_ui, iv::tile_type_list) = k + 1;
            Of(obj::editor_ui, iv::cliff_mode) = 0;
            Of(obj::editor_ui, iv::cliff_reserve) = s.Self(iv::cliff).Get();
            Of(obj::editor_ui, iv::cliff) = 0;
        }
    }
    s.Line(5);
    for (With with(s, obj::editor_ui); with.Next();)
        s.UserEvent(0);
    s.Line(6);
    for (With with(s, obj::tile_ed_s); with.Next();)
        InstanceDestroy(s);
    s.Line(7);
    palettes::ClearSelectionRect(s);
}

void ChooseObjects(Scope& s) {
    menus::UiSound(s, snd::c_2);
    ReleaseEditorLock();
    Of(obj::editor_ui, iv::unit_string) = s.Self(iv::string_get).Get();
    Of(obj::editor_ui, iv::list_type) = s.Self(iv::get_type).Get();
    s.Line(5);
    for (int32_t object : kObjectChoiceDestroys)
        for (With with(s, object); with.Next();)
            InstanceDestroy(s);
    s.Line(6);
    for (With with(s, obj::editor_ui); with.Next();)
        s.UserEvent(1);
    s.Line(7);
    palettes::ClearSelectionRect(s);
}

void Press(Scope& s, bool terrain) {
    s.Line(1);
    if (!editor::Passes(s, kPressGuard)) return;
    s.Line(2);
    if (PointerInBox(s, editor::Edges::Strict)) {
        if (terrain)
            ChooseTerrain(s);
        else
            ChooseObjects(s);
    }
    s.Line(3);
    if (!PointerInBox(s, editor::Edges::Strict)) {
        ReleaseEditorLock();
        InstanceDestroy(s);
    }
}

void Draw(Scope& s) {
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    s.Line(1);
    const bool inside = PointerInBox(s, editor::Edges::Strict);
    s.Call(fn::draw_set_colour, {inside ? kGrey : kBlack});
    s.Line(2);
    s.Call(fn::draw_rectangle, {x, y, x + kBoxWidth, y + kBoxHeight, 0});
    s.Line(3);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_rectangle, {x, y, x + kBoxWidth, y + kBoxHeight, 1});
    s.Line(4);
    s.Call(fn::draw_set_halign, {1});
    s.Call(fn::draw_set_valign, {1});
    s.Line(5);
    s.Call(fn::draw_set_colour, {inside ? kBlack : kWhite});
    s.Line(6);
    s.Call(fn::draw_text, {x + kBoxWidth / 2, y + kBoxHeight / 2, s.Self(iv::string_get)});
    s.Line(7);
    s.Call(fn::draw_set_halign, {0});
    s.Call(fn::draw_set_valign, {0});
    s.Line(8);
    const bool over = PointerInBox(s, editor::Edges::Inclusive);
    if (over && Eq(s.Self(iv::hover), 0)) {
        s.Self(iv::hover) = 1;
        menus::UiSound(s, snd::drag_win_create);
    }
    s.Line(9);
    if (!over) s.Self(iv::hover) = 0;
}

}  // namespace

WQ_EVENT(wql_Object_tile_ed_s_Create_0) {
    s.Line(1);
    Create(s, true);
}
WQ_EVENT(wql_Object_tile_ed_s_Step_0) {
    s.Line(1);
    Follow(s);
}
WQ_EVENT(wql_Object_tile_ed_s_Mouse_53) {
    Press(s, true);
}
WQ_EVENT(wql_Object_tile_ed_s_Draw_0) {
    Draw(s);
}

WQ_EVENT(wql_Object_unit_ed_s_Create_0) {
    s.Line(1);
    Create(s, false);
}
WQ_EVENT(wql_Object_unit_ed_s_Step_0) {
    s.Line(1);
    Follow(s);
}
WQ_EVENT(wql_Object_unit_ed_s_Mouse_53) {
    Press(s, false);
}
WQ_EVENT(wql_Object_unit_ed_s_Draw_0) {
    Draw(s);
}

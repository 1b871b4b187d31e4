// The routine every palette button shares: its tile, the pick, the hover mark and the icon fit.
#include "editor/menus/Menus.h"
#include "editor/palettes/Palettes.h"

using namespace wq;

namespace palettes {

namespace {

constexpr double kColumnPitch = 68;
constexpr double kColumnLeft = 1712, kColumnTop = 64, kColumnBottom = 952;

}  // namespace

editor::ViewRect TileOf(Scope& s, const Grid& g) {
    const double column = s.Self(iv::xxx).Real();
    const double row = s.Self(iv::yyy).Real();
    const double gap = g.fixedRowGap >= 0 ? g.fixedRowGap : s.Self(iv::y_space).Real();
    const double left = g.x0 + kColumnPitch * column;
    const double top = kTileHeight * row + g.y0 + gap * row;
    return {left, top, left + kTileWidth, top + kTileHeight};
}

bool OnTile(Scope& s, const Grid& g, editor::Edges edges) {
    return editor::PointerIn(s, TileOf(s, g), edges);
}

bool OutsidePaletteColumn(Scope& s) {
    const double vx = s.Self(bv::view_xview, 0).Real(), vy = s.Self(bv::view_yview, 0).Real();
    const double mx = s.Self(bv::mouse_x).Real(), my = s.Self(bv::mouse_y).Real();
    return Lt(mx, vx + kColumnLeft) || Lt(my, vy + kColumnTop) || Gt(my, vy + kColumnBottom);
}

void TakePick(Scope& s, std::span<const int32_t> resets, bool sound) {
    for (int32_t object : resets)
        Of(object, iv::selected) = 0;
    s.Self(iv::selected) = 1;
    if (sound && Eq(s.Self(iv::pre_selected), 0)) menus::UiSound(s, snd::c_1);
}

void KeepPreSelected(Scope& s) {
    s.Self(iv::pre_selected) = s.Self(iv::selected).Get();
}

void ClearSelectionRect(Scope&) {
    for (InstanceVar v : {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
        Of(obj::editor_ui, v) = 0;
}

bool ListOpen(Scope& s) {
    return InstanceExists(s, obj::unit_ed_s) || InstanceExists(s, obj::tile_ed_s);
}

bool ListOrMenuOpen(Scope& s) {
    return InstanceExists(s, obj::esc_menu) || ListOpen(s);
}

void Outline(Scope& s, const Grid& g) {
    const double vx = s.Self(bv::view_xview, 0).Real(), vy = s.Self(bv::view_yview, 0).Real();
    const editor::ViewRect r = TileOf(s, g);
    s.Call(fn::draw_rectangle, {vx + r.left, vy + r.top, vx + r.right, vy + r.bottom, 1});
}

void Hover(Scope& s, const Grid& g, editor::Edges edges) {
    if (OnTile(s, g, edges) && Eq(s.Self(iv::selected), 0) &&
        Eq(editor::EditorVar(s, iv::lock).Real(), 0.0) && !ListOrMenuOpen(s)) {
        Outline(s, g);
        if (Eq(s.Self(iv::hover), 0)) menus::UiSound(s, snd::drag_win_create);
        s.Self(iv::hover) = 1;
    }
    if (!OnTile(s, g, editor::Edges::Inclusive)) s.Self(iv::hover) = 0;
}

void FitIcon(Scope& s) {
    const Value sprite = s.Self(bv::sprite_index).Get();
    if (!Gt(s.Call(fn::sprite_get_width, {sprite}), 32) || !Gt(s.Call(fn::sprite_get_height, {sprite}), 32))
        return;
    do {
        s.Self(bv::image_xscale) -= 0.01;
        s.Self(bv::image_yscale) -= 0.01;
        s.Self(iv::yoffset) += 0.25;
    } while (Gt(s.Self(bv::sprite_width), 64) || Gt(s.Self(bv::sprite_height), 64));
}

}  // namespace palettes

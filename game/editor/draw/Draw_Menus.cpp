// Step 7: the menu bar and the open drop-down. The row under the pointer is highlighted and kept in
// top_y_select; a left press on it runs user event 9 at once (the entry's action, which closes the
// menu), before the rows below it are drawn. find_length, the widest entry measured so far, only
// grows: a drop-down is never narrower than the widest menu opened before it.
#include <iterator>

#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {

constexpr int32_t kViewMenu = 4, kMouseLeft = 1, kEntryEvent = 9;
constexpr double kRow = 32, kBarX = 260, kBarY = 16, kMenuAlpha = 0.8, kTickInset = 16;
constexpr InstanceVar kMenuLists[] = {iv::top_file,    iv::top_edit, iv::top_rules,
                                      iv::top_options, iv::top_view, iv::top_help};

double ListSize(Scope& s, const Value& list) {
    return s.Call(fn::ds_list_size, {list}).Real();
}

// The pointer strictly inside row i's text band (the View menu's tick strip is on no row).
bool OnRow(Scope& s, double i) {
    const double tx = s.Self(iv::top_x_length).Real(), fl = s.Self(iv::find_length).Real();
    const double mx = s.Self(bv::mouse_x).Real(), my = s.Self(bv::mouse_y).Real();
    return Gt(mx, Vx(s) + tx - 4) && Lt(mx, Vx(s) + tx + fl + 4) && Gt(my, Vy(s) + kRow + kRow * i) &&
           Lt(my, Vy(s) + 2 * kRow + kRow * i);
}

void Tick(Scope& s, int32_t frame, double i) {
    const double tx = s.Self(iv::top_x_length).Real(), fl = s.Self(iv::find_length).Real();
    s.Call(fn::draw_sprite, {spr::spr_tick, frame, Vx(s) + tx + fl + kTickInset, Vy(s) + 48 + kRow * i});
}

void DropDown(Scope& s, const Value& list, bool view) {
    const double margin = view ? 32 : 4;
    SetColour(s, kBlack);
    SetAlpha(s, kMenuAlpha);
    for (double i = 0; Lt(i, ListSize(s, list)); i += 1) {
        const Value w = s.Call(fn::string_width, {s.Call(fn::ds_list_find_value, {list, i})});
        if (Gt(w, s.Self(iv::find_length))) s.Self(iv::find_length) = w;
    }
    const double tx = s.Self(iv::top_x_length).Real(), fl = s.Self(iv::find_length).Real();
    Rect(s, Vx(s) + tx - 4, Vy(s) + kRow, Vx(s) + tx + fl + margin, Vy(s) + kRow + kRow * ListSize(s, list),
         false);
    for (double i = 0; Lt(i, ListSize(s, list)); i += 1) {
        const auto row = static_cast<int32_t>(i);
        const bool ticked = view && Eq(s.Self(iv::view_setting).At(row).Real(), 1.0);
        if (OnRow(s, i)) {
            const double x = Vx(s) + s.Self(iv::top_x_length).Real();
            SetColour(s, kWhite);
            // Drawn at the alpha left current: 0.8 on the first row, 1 after a row's text.
            Rect(s, x - 4, Vy(s) + kRow + kRow * i, x + s.Self(iv::find_length).Real() + margin,
                 Vy(s) + 2 * kRow + kRow * i, false);
            if (ticked) Tick(s, 1, i);
            Glow(s, x, Vy(s) + 48 + kRow * i, kBlack, s.Call(fn::ds_list_find_value, {list, i}));
            s.Self(iv::top_y_select) = i;
            if (s.Call(fn::mouse_check_button_pressed, {kMouseLeft}).Truth()) s.UserEvent(kEntryEvent);
        }
        if (!OnRow(s, i)) {
            Glow(s, Vx(s) + s.Self(iv::top_x_length).Real(), Vy(s) + 48 + kRow * i, kWhite,
                 s.Call(fn::ds_list_find_value, {list, i}));
            // The editor's own switch, read after the row's text (an entry's action may flip it).
            if (view && Eq(s.Self(iv::view_setting).At(row).Real(), 1.0)) Tick(s, 0, i);
        }
    }
}

}  // namespace

void MenuBar(Scope& s) {
    SetAlign(s, kAlignLeft, kAlignMiddle);
    Glow(s, Vx(s) + kBarX, Vy(s) + kBarY, kWhite, "File    Edit    Rules    Options    View    Help");
    if (!Is(s, iv::top_x_select, -1)) {
        const int32_t menu = s.Self(iv::top_x_select).Int();
        if (menu >= 0 && menu < static_cast<int32_t>(std::size(kMenuLists)))
            DropDown(s, s.Self(kMenuLists[menu]), menu == kViewMenu);
    }
    SetAlpha(s, 1);
}

}  // namespace editor::draw

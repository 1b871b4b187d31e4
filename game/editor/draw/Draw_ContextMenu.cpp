// Step 14: the selection's context menu at the corner where the right press opened it, one row per
// action, the row under the pointer an opaque white band with black text. It is not moved to fit
// the view, and it is drawn over an open dialog, in whatever alignment the dialog left.
#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {
constexpr double kRow = 32, kPadding = 8, kPanelAlpha = 0.7;
}  // namespace

void ContextMenu(Scope& s) {
    const Value list = s.Self(iv::select_options_list);
    const auto width = [&](int i) {
        return s.Call(fn::string_width, {s.Call(fn::ds_list_find_value, {list, i})});
    };
    // The width comes from entries 0 to 4 only, whatever the list holds.
    const double w = s.Call(fn::max, {width(0), width(1), width(2), width(3), width(4)}).Real();
    const double sx = s.Self(iv::select_options_x).Real(), sy = s.Self(iv::select_options_y).Real();
    SetAlpha(s, kPanelAlpha);
    SetColour(s, kBlack);
    Rect(s, Vx(s) + sx, Vy(s) + sy, Vx(s) + sx + w + 2 * kPadding,
         Vy(s) + sy + kRow * s.Call(fn::ds_list_size, {list}).Real(), false);
    SetAlpha(s, 1);
    for (double i = 0; Lt(i, s.Call(fn::ds_list_size, {list}).Real()); i += 1) {
        double textColour = kWhite;
        if (Is(s, iv::select_option_set, i)) {
            SetColour(s, kWhite);
            Rect(s, Vx(s) + sx, Vy(s) + sy + kRow * i, Vx(s) + sx + w + 2 * kPadding,
                 Vy(s) + sy + kRow * i + kRow, false);
            textColour = kBlack;
        }
        Glow(s, Vx(s) + sx + kPadding, Vy(s) + sy + 16 + kRow * i, textColour,
             s.Call(fn::ds_list_find_value, {list, i}));
    }
}

}  // namespace editor::draw

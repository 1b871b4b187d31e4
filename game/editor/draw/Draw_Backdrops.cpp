// Step 6, first part: the red band of the map bounds (View Boundaries on), the cliff cursor, the
// four translucent backdrops along the screen's edges, and the event's one font.
#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {

constexpr int32_t kViewBoundaries = 10;  // the View menu's row "View Boundaries"
constexpr double kBoundsAlpha = 0.75, kCursorAlpha = 0.5, kBackdropAlpha = 0.8;

struct Backdrop {
    double x1, y1, x2, y2;
};
constexpr Backdrop kBackdrops[] = {
    {0, 0, 1920, 32},       // under the menu bar
    {0, 1048, 1920, 1080},  // under the status bar
    {0, 64, 208, 952},      // left panel
    {1712, 64, 1920, 952},  // right panel
};

double Bound(InstanceVar var) {
    return Of(obj::ingame_sys, var).Real();
}

}  // namespace

void BoundsAndBackdrops(Scope& s) {
    if (Eq(s.Self(iv::view_setting).At(kViewBoundaries).Real(), 1.0)) {
        SetColour(s, kRed);
        SetAlpha(s, kBoundsAlpha);
        // Five one-pixel frames: a band five pixels wide centred on the bounds.
        for (double d : {0, -1, 1, -2, 2})
            Rect(s, Bound(iv::bound_x1) + d, Bound(iv::bound_y1) + d, Bound(iv::bound_x2) - d,
                 Bound(iv::bound_y2) - d, true);
    }
    SetAlpha(s, 1);
    SetColour(s, kWhite);
    if (Is(s, iv::select_type, 2) && !Is(s, iv::cliff_select_x, -1)) {
        s.Call(fn::draw_sprite_ext,
               {spr::spr_cliff_select, s.Self(iv::cliff_s_side).Int(), s.Self(iv::mouse_xx_z),
                s.Self(iv::mouse_yy_z) - s.Self(iv::mouse_c_z), 1, 1, 0, kWhite, kCursorAlpha});
    }
    SetAlpha(s, kBackdropAlpha);
    s.Call(fn::draw_set_font, {font::font_test_1});
    SetColour(s, kBlack);
    for (const Backdrop& b : kBackdrops)
        Rect(s, Vx(s) + b.x1, Vy(s) + b.y1, Vx(s) + b.x2, Vy(s) + b.y2, false);
    SetAlpha(s, 1);
    SetAlign(s, kAlignLeft, kAlignMiddle);
}

}  // namespace editor::draw

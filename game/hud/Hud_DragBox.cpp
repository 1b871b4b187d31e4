// The drag-selection box: while the left button drags over the map, a faint green fill between
// the press point and the mouse, inside a white border lined with black one pixel outside and one
// pixel inside. The corners are room points, not view offsets. The controller's mouse events keep
// the corners and make the selection; this pass only draws.
#include "hud/Hud_Frame.h"

using namespace wq;

namespace {

constexpr int kBlack = 0, kLime = 65280;

// The three outlines over the fill, in drawing order: the colour set first (none when the one
// before still holds) and how far each corner moves outward, as the corners stand (the rectangle
// orders them itself, so a drag toward the upper left swaps the two black lines' roles).
struct DragOutline {
    int32_t colourLine;  // 0: the colour is kept
    int colour;
    int32_t line;
    int grow;
};
constexpr DragOutline kDragOutlines[3] = {
    {426, kBlack, 428, 1},       // one pixel outside the border
    {0, kBlack, 430, -1},        // one pixel inside it
    {432, hud::kWhite, 434, 0},  // the border itself
};

// v moved by d, written as the statement writes it (v + 1, v - 1, or v as it stands).
Value Moved(const Value& v, int d) {
    if (d > 0) return v + d;
    if (d < 0) return v - (-d);
    return v;
}

}  // namespace

namespace hud {

void PassDragBox(HudCtx& h) {
    Scope& s = h.s;
    // Every test reads its value as a real, so a missing console or camera object (undefined)
    // counts as 0 and lets the box through.
    s.Line(406);
    if (!Eq(s.Self(iv::editing).Real(), 0.0)) return;
    s.Line(407);
    if (!Eq(s.Self(iv::bound_state).Real(), 0.0)) return;
    s.Line(408);
    if (!Eq(s.Self(iv::draw_rect).Real(), 1.0)) return;
    s.Line(409);
    if (!Eq(Of(obj::obj_console, bv::visible).Real(), 0.0)) return;
    s.Line(410);
    if (!Eq(s.Self(iv::my_state).Real(), 0.0)) return;
    s.Line(411);
    if (!Eq(s.Self(bv::view_current).Real(), 0.0)) return;
    s.Line(412);
    if (!Eq(Of(obj::obj_scroll, iv::locked).Real(), 0.0)) return;
    s.Line(415);
    if (!s.Call(fn::mouse_check_button, {1}).Truth()) return;

    s.Line(418);
    DrawSetAlpha(0.15);
    s.Line(420);
    s.Call(fn::draw_set_colour, {kLime});
    s.Line(422);
    s.Call(fn::draw_rectangle,
           {s.Self(iv::mouse_x1), s.Self(iv::mouse_y1), s.Self(iv::mouse_x2), s.Self(iv::mouse_y2), 0});
    s.Line(424);
    DrawSetAlpha(1);
    for (const DragOutline& o : kDragOutlines) {
        if (o.colourLine != 0) {
            s.Line(o.colourLine);
            s.Call(fn::draw_set_colour, {o.colour});
        }
        s.Line(o.line);
        s.Call(fn::draw_rectangle,
               {Moved(s.Self(iv::mouse_x1), -o.grow), Moved(s.Self(iv::mouse_y1), -o.grow),
                Moved(s.Self(iv::mouse_x2), o.grow), Moved(s.Self(iv::mouse_y2), o.grow), 1});
    }
}

}  // namespace hud

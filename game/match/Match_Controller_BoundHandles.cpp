// Two sections of the controller's housekeeping that let the editor resize the map's boundary
// rectangle: the handle under the pointer (with its resize cursor), and the drag of the held handle
// with the rectangle's limits. The press and release events start and end a drag.
#include "match/Match_Controller.h"
#include "match/Match_StepSections.h"

using namespace wq;

namespace {
constexpr int32_t kArrow = 0, kSizeNESW = -6, kSizeNS = -7, kSizeNWSE = -8, kSizeWE = -9;
// The rectangle keeps this margin from the room's edges and is never smaller than one view.
constexpr int32_t kMargin = 640, kViewWidth = 1920, kViewHeight = 1080;

// Within [lo, hi], or strictly between them.
bool Within(const Value& v, const Value& lo, const Value& hi) {
    return Ge(v, lo) && Le(v, hi);
}
bool Between(const Value& v, const Value& lo, const Value& hi) {
    return Gt(v, lo) && Lt(v, hi);
}

// The editor's bars and side panels, which take the pointer before the boundary does.
bool OverEditorPanel(Scope& s, const Value& mx, const Value& my) {
    const Value vx = s.Self(bv::view_xview, 0), vy = s.Self(bv::view_yview, 0);
    return (Within(mx, vx, vx + 1920) && Within(my, vy, vy + 32)) ||
           (Within(mx, vx, vx + 1920) && Within(my, vy + 1048, vy + 1080)) ||
           (Within(mx, vx, vx + 208) && Within(my, vy + 64, vy + 952)) ||
           (Within(mx, vx + 1712, vx + 1920) && Within(my, vy + 64, vy + 952));
}
}  // namespace

namespace match {

void BoundHover(Scope& s) {
    s.Line(2);
    bool noneHovered = true;
    if (!Eq(s.Self(iv::editing), 1)) return;
    const Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    if (OverEditorPanel(s, mx, my)) return;
    if (!Eq(OrZero(Of(obj::editor_ui, iv::view_setting, 10)), 1) || !Eq(s.Self(iv::bound_est), 1)) return;

    const Value x1 = s.Self(iv::bound_x1), x2 = s.Self(iv::bound_x2);
    const Value y1 = s.Self(iv::bound_y1), y2 = s.Self(iv::bound_y2);
    // The left, right and top edges and the top-left corner include their ends; the bottom edge and
    // the other corners do not. Every zone is tested; the last that holds decides.
    struct Zone {
        bool holds;
        int32_t handle, cursor;
    };
    const Zone zones[] = {
        {Within(mx, x1 - 8, x1 + 8) && Within(my, y1 + 8, y2 - 8), 1, kSizeWE},
        {Within(mx, x2 - 8, x2 + 8) && Within(my, y1 + 8, y2 - 8), 2, kSizeWE},
        {Within(mx, x1 + 8, x2 - 8) && Within(my, y1 - 8, y1 + 8), 3, kSizeNS},
        {Between(mx, x1 + 8, x2 - 8) && Between(my, y2 - 8, y2 + 8), 4, kSizeNS},
        {Within(mx, x1 - 8, x1 + 8) && Within(my, y1 - 8, y1 + 8), 5, kSizeNWSE},
        {Between(mx, x2 - 8, x2 + 8) && Between(my, y1 - 8, y1 + 8), 6, kSizeNESW},
        {Between(mx, x2 - 8, x2 + 8) && Between(my, y2 - 8, y2 + 8), 7, kSizeNWSE},
        {Between(mx, x1 - 8, x1 + 8) && Between(my, y2 - 8, y2 + 8), 8, kSizeNESW},
    };
    s.Line(10);
    for (const Zone& zone : zones) {
        if (!zone.holds) continue;
        s.Call(fn::window_set_cursor, {zone.cursor});
        s.Self(iv::bound_state) = zone.handle;
        noneHovered = false;
    }
    s.Line(50);
    if (noneHovered) {
        s.Call(fn::window_set_cursor, {kArrow});
        s.Self(iv::bound_state) = 0;
    }
}

void BoundDrag(Scope& s) {
    s.Line(60);
    if (!Eq(s.Self(iv::editing), 1) || ConsoleOpen()) return;
    const Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    const Value held = s.Self(iv::bound_resize);
    const bool left = Eq(held, 1) || Eq(held, 5) || Eq(held, 8);
    const bool right = Eq(held, 2) || Eq(held, 6) || Eq(held, 7);
    const bool top = Eq(held, 3) || Eq(held, 5) || Eq(held, 6);
    const bool bottom = Eq(held, 4) || Eq(held, 7) || Eq(held, 8);
    if (left) s.Self(iv::bound_x1) = mx;
    if (right) s.Self(iv::bound_x2) = mx;
    if (top) s.Self(iv::bound_y1) = my;
    if (bottom) s.Self(iv::bound_y2) = my;

    // The margins first, then the size: where both cannot hold, the size wins.
    s.Line(80);
    const Value width = s.Self(bv::room_width), height = s.Self(bv::room_height);
    if (Lt(s.Self(iv::bound_x1), kMargin)) s.Self(iv::bound_x1) = kMargin;
    if (Gt(s.Self(iv::bound_x2), width - kMargin)) s.Self(iv::bound_x2) = width - kMargin;
    if (Lt(s.Self(iv::bound_y1), kMargin)) s.Self(iv::bound_y1) = kMargin;
    if (Gt(s.Self(iv::bound_y2), height - kMargin)) s.Self(iv::bound_y2) = height - kMargin;
    if (Gt(s.Self(iv::bound_x1), s.Self(iv::bound_x2) - kViewWidth))
        s.Self(iv::bound_x1) = s.Self(iv::bound_x2) - kViewWidth;
    if (Lt(s.Self(iv::bound_x2), s.Self(iv::bound_x1) + kViewWidth))
        s.Self(iv::bound_x2) = s.Self(iv::bound_x1) + kViewWidth;
    if (Gt(s.Self(iv::bound_y1), s.Self(iv::bound_y2) - kViewHeight))
        s.Self(iv::bound_y1) = s.Self(iv::bound_y2) - kViewHeight;
    if (Lt(s.Self(iv::bound_y2), s.Self(iv::bound_y1) + kViewHeight))
        s.Self(iv::bound_y2) = s.Self(iv::bound_y1) + kViewHeight;
}

}  // namespace match

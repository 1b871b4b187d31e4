// ingame_sys left button released anywhere: the click and the rectangle select the local side's
// units and deselect the rest, a selection holding units drops its structures, and a bounds handle
// is let go. Only the units' selected flags change; nothing is sent.
#include "match/Match_Controller.h"

using namespace wq;

namespace {
// Strictly between two bounds, given in either order as the rectangle's orientation says.
bool Between(const Value& v, const Value& low, const Value& high) {
    return Gt(v, low) && Lt(v, high);
}

// Run with the unit as self and the controller as other.
bool InRectangle(Scope& s) {
    Value h = s.Other(iv::game_height_offset) + s.Self(iv::flyheight);
    Value dx = s.Self(bv::x) - s.Self(iv::tar_x), dy = s.Self(bv::y) - s.Self(iv::tar_y);
    Value ix = s.Script(wql_Script_iso_x, {dx, dy});
    Value iy = s.Script(wql_Script_iso_y, {dx, dy}) - h;
    Value x1 = s.Other(iv::mouse_x1), x2 = s.Other(iv::mouse_x2);
    Value y1 = s.Other(iv::mouse_y1), y2 = s.Other(iv::mouse_y2);
    switch (s.Other(iv::rec_type).Int()) {
        case 1:
            return Between(ix, x1, x2) && Between(iy, y1, y2);
        case 2:
            return Between(ix, x2, x1) && Between(iy, y1, y2);
        case 3:
            return Between(ix, x2, x1) && Between(iy, y2, y1);
        case 4:
            return Between(ix, x1, x2) && Between(iy, y2, y1);
        default:
            return false;
    }
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Mouse_56) {
    s.Line(1);
    if (Eq(s.Self(iv::my_state), 0) && Eq(match::OrZero(Of(obj::obj_scroll, iv::locked)), 0)) {
        // The rectangle's orientation: 0 when it has no area.
        s.Line(2);
        Value x1 = s.Self(iv::mouse_x1), x2 = s.Self(iv::mouse_x2);
        Value y1 = s.Self(iv::mouse_y1), y2 = s.Self(iv::mouse_y2);
        s.Self(iv::rec_type) = 0;
        if (Gt(x2, x1) && Gt(y2, y1)) s.Self(iv::rec_type) = 1;
        if (Lt(x2, x1) && Gt(y2, y1)) s.Self(iv::rec_type) = 2;
        if (Lt(x2, x1) && Lt(y2, y1)) s.Self(iv::rec_type) = 3;
        if (Gt(x2, x1) && Lt(y2, y1)) s.Self(iv::rec_type) = 4;
        s.Self(iv::draw_rect) = 0;

        s.Line(3);
        Value mx = s.Self(bv::mouse_x);
        if (Gt(mx, 256) && Lt(mx, s.Self(bv::room_width) - 256)) {
            for (With unit(s, obj::test_u); unit.Next();) {
                s.Line(4);
                s.Self(iv::get_select_var) = 0;
                if (Eq(s.Self(iv::side), Global(gv::iam))) {
                    if (match::PointerOverUnit(s)) s.Self(iv::get_select_var) = 1;
                    // Structures are picked by the click only.
                    if (Eq(s.Self(iv::str), 0) && InRectangle(s)) s.Self(iv::get_select_var) = 1;
                }
                s.Line(5);
                if (Eq(s.Self(iv::get_select_var), 1) && Eq(s.Self(iv::selectable), 1)) {
                    s.Self(iv::selected) = 1;
                    // R held: the unit's R ability in place of its acknowledgement.
                    if (!KeyboardCheckDirect(82)) {
                        s.Self(iv::voice_type) = 0;
                        s.UserEvent(14);
                    } else {
                        s.Call(fn::event_perform, {9, 82});
                    }
                }
                s.Line(6);
                if (Eq(s.Self(iv::get_select_var), 0) && Eq(s.Self(iv::selectable), 1))
                    s.Self(iv::selected) = 0;
            }
        }
    }

    // A selection that holds units never also holds structures.
    s.Line(7);
    s.Self(iv::select_breaker) = 0;
    for (With unit(s, obj::test_u); unit.Next();)
        if (Eq(s.Self(iv::selected), 1) && Eq(s.Self(iv::str), 0)) s.Other(iv::select_breaker) = 1;
    for (With unit(s, obj::test_u); unit.Next();)
        if (Eq(s.Self(iv::selected), 1) && Eq(s.Self(iv::str), 1) && Eq(s.Other(iv::select_breaker), 1))
            s.Self(iv::selected) = 0;

    s.Line(8);
    if (Gt(s.Self(iv::bound_resize), 0)) s.Self(iv::bound_resize) = 0;
}

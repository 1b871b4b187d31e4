// ingame_sys left button held anywhere: the far corner of the selection rectangle follows the
// pointer; within 256 pixels of the room's left or right edge it stays at the view's right side.
#include "match/Match_Controller.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Mouse_50) {
    s.Line(1);
    if (match::ConsoleOpen()) return;
    s.Self(iv::mouse_x2) = s.Self(bv::mouse_x);
    s.Self(iv::mouse_y2) = s.Self(bv::mouse_y);
    s.Line(2);
    Value mx = s.Self(bv::mouse_x);
    if (Lt(mx, 256) || Ge(mx, s.Self(bv::room_width) - 256)) {
        s.Self(iv::mouse_x2) = s.Self(bv::view_xview, 0) + 1920 - 256;
        s.Self(iv::mouse_y2) = s.Self(bv::mouse_y) + s.Self(bv::view_yview, 0);
    }
}

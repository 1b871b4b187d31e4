// client_cursor_pos: where another editing player's cursor is. The client moves the markers of the
// sender's side on every relayed cursor message; nothing makes or draws a marker yet.
#include "editor/palettes/Palettes.h"

using namespace wq;

WQ_EVENT(wql_Object_client_cursor_pos_Create_0) {
    s.Line(1);
    s.Self(iv::side) = 0;
}

namespace palettes {

void MoveCursorMarkers(Scope& s) {
    for (With with(s, obj::client_cursor_pos); with.Next();) {
        // The own cursor comes back too; the local player's markers stay where they are.
        if (!Eq(s.Self(iv::side), s.Other(iv::side_receive)) || Eq(s.Self(iv::side), Global(gv::iam)))
            continue;
        s.Self(bv::x) = s.Other(iv::mouse_x_r).Get();
        s.Self(bv::y) = s.Other(iv::mouse_y_r).Get();
    }
}

}  // namespace palettes

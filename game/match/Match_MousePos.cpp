// mouse_pos: follows the mouse and publishes the room position of the centre of the grid cell under
// it (place_x, place_y), which the map editor's placement code reads.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

// ---- mouse_pos: "Create_0 Step_0 Other_25" ----

WQ_EVENT(wql_Object_mouse_pos_Create_0) {
    s.Line(1);
    s.Self(iv::place_x) = 0;
    s.Self(iv::place_y) = 0;
    s.Self(iv::set_height) = 0;
}

WQ_EVENT(wql_Object_mouse_pos_Step_0) {
    s.Line(1);
    s.Self(bv::x) = s.Self(bv::mouse_x).Get();
    s.Self(bv::y) = s.Self(bv::mouse_y).Get();
    s.Line(2);
    Value gx = Of(obj::grid_handle, iv::exec_x), gy = Of(obj::grid_handle, iv::exec_y);
    s.Self(iv::place_x) = s.Script(wql_Script_iso_x, {gx, gy});
    s.Self(iv::place_y) = s.Script(wql_Script_iso_y, {gx, gy});
}

// User event 15: every client's order list emptied.
WQ_EVENT(wql_Object_mouse_pos_Other_25) {
    s.Line(1);
    if (InstanceExists(s, obj::client_main)) {
        s.Line(2);
        for (With with(s, obj::client_main); with.Next();)
            s.Call(fn::ds_list_clear, {s.Self(iv::list_select)});
    }
}

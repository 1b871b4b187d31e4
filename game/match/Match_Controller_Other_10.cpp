// ingame_sys user event 0: the feedback of a right-click order. A click in the world or on the
// minimap adds a white ping on the minimap and, unless the order targets a unit, a ground marker
// at the ordered point. One marker and one ping at most until the step re-arms marker_var.
#include "match/Match_Controller.h"

using namespace wq;

namespace {
constexpr int32_t kWhite = 16777215;

void AddPing(Scope& s, const Value& x, const Value& y) {
    s.Call(fn::ds_list_add, {s.Self(iv::poi_x), x});
    s.Call(fn::ds_list_add, {s.Self(iv::poi_y), y});
    s.Call(fn::ds_list_add, {s.Self(iv::poi_frame), 0});
    s.Call(fn::ds_list_add, {s.Self(iv::poi_col), kWhite});
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Other_10) {
    s.Line(1);
    // Without a client nothing is targeted.
    const bool client = InstanceExists(s, obj::client_main);
    const bool noTarget =
        !client || !s.Call(fn::instance_exists, {Of(obj::client_main, iv::att_inst)}).Truth();
    s.Line(2);
    if (!Eq(s.Self(iv::marker_var), 1)) return;
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    Value x1 = s.Self(iv::bound_x1), x2 = s.Self(iv::bound_x2), y1 = s.Self(iv::bound_y1), y2 = s.Self(iv::bound_y2);
    s.Line(4);
    if (Gt(mx, 256) && Lt(mx, s.Self(bv::room_width) - 256)) {
        if (noTarget) {
            s.Call(fn::ds_list_add, {s.Self(iv::marker_x), mx});
            s.Call(fn::ds_list_add, {s.Self(iv::marker_y), my});
        }
        // Bounds without a span have no minimap position.
        s.Line(9);
        if (!Eq(x2 - x1, 0) && !Eq(y2 - y1, 0))
            AddPing(s, (mx - x1) / (x2 - x1) * 256, (my - y1) / (y2 - y1) * 256);
    } else if (Lt(mx, 256) && Lt(my, 256)) {
        // The minimap's 256 x 256 pixels span the playable bounds.
        s.Line(14);
        if (noTarget) {
            s.Call(fn::ds_list_add, {s.Self(iv::marker_x), mx / 256 * (x2 - x1) + x1});
            s.Call(fn::ds_list_add, {s.Self(iv::marker_y), my / 256 * (y2 - y1) + y1});
        }
        AddPing(s, mx, my);
    }
    s.Line(20);
    if (noTarget) {
        s.Call(fn::ds_list_add, {s.Self(iv::marker_type), spr::spr_land_move});
        s.Call(fn::ds_list_add, {s.Self(iv::marker_frame), 0});
    }
    s.Line(24);
    s.Self(iv::marker_var) = 0;
}

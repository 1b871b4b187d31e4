// waypoint: a marked point on the map that triggers name by its id. Its editor input, step and
// drawing are the placed objects' pattern; here its creation and its property panel.
#include "editor/placed/Placed_Objects.h"

using namespace wq;

namespace {
const placed::Member& kMember = placed::kWaypoint;
constexpr int32_t kWaypointPanel = 1;
}  // namespace

WQ_EVENT(wql_Object_waypoint_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::depth_offset, iv::type, iv::side, iv::u_id, iv::move, iv::selected})
        s.Self(v) = 0;
    s.Line(2);
    s.Self(bv::sprite_index) = spr::waypoint_spr;
    s.Line(3);
    for (InstanceVar v : {iv::xx, iv::yy, iv::uni, iv::p_open})
        s.Self(v) = 0;
    s.Self(iv::scaleoffset) = 2;
    for (InstanceVar v : {iv::current_angle, iv::height, iv::floatbob})
        s.Self(v) = 0;
    s.Line(4);
    placed::TakeId(s, obj::waypoint, gv::waypoint_uid);
    s.Line(5);
    s.Self(bv::alarm, 0) = 1;
}

WQ_EVENT(wql_Object_waypoint_Alarm_0) {
    placed::Alarm0(s, kMember);
}

WQ_EVENT(wql_Object_waypoint_Step_0) {
    placed::FollowEditing(s);
    placed::StepPattern(s, kMember);
}

WQ_EVENT(wql_Object_waypoint_Mouse_53) {
    placed::LeftPress(s, kMember);
}

WQ_EVENT(wql_Object_waypoint_Mouse_54) {
    placed::RightPress(s, kMember);
}

WQ_EVENT(wql_Object_waypoint_Mouse_56) {
    placed::LeftRelease(s, kMember);
}

// User event 0: the "Waypoint Properties" panel; its xx takes the waypoint's yy and its yy the xx.
WQ_EVENT(wql_Object_waypoint_Other_10) {
    s.Line(1);
    placed::OpenPanel(s, kWaypointPanel, [&] {
        s.Self(iv::xx) = s.Other(iv::yy).Get();
        s.Self(iv::yy) = s.Other(iv::xx).Get();
        s.Self(iv::u_id) = s.Other(iv::u_id).Get();
    });
}

WQ_EVENT(wql_Object_waypoint_Draw_0) {
    placed::Draw(s, kMember);
}

WQ_EVENT(wql_Object_waypoint_KeyPress_46) {
    placed::DeleteKey(s, kMember);
}

// resource: the editor's marker of a resource field of the match, tinted by the map's light at its
// cell when made. Input, step and drawing are the placed objects' pattern.
#include "editor/placed/Placed_Objects.h"

using namespace wq;

namespace {
const placed::Member& kMember = placed::kResource;
}  // namespace

WQ_EVENT(wql_Object_resource_Create_0) {
    s.Line(1);
    placed::TakeLightTint(s);
    s.Self(iv::col) = s.Call(fn::make_colour_rgb, {s.Self(iv::red), s.Self(iv::green), s.Self(iv::blue)});
    s.Line(2);
    s.Self(bv::sprite_index) = spr::spr_resource_2;
    s.Line(3);
    for (InstanceVar v : {iv::depth_offset, iv::type, iv::side, iv::u_id, iv::move, iv::selected, iv::xx,
                          iv::yy, iv::p_open, iv::current_angle, iv::height, iv::floatbob})
        s.Self(v) = 0;
    s.Self(iv::uni) = 1;
    s.Line(4);
    placed::TakeId(s, obj::resource, gv::resource_uid);
    s.Line(5);
    s.Self(bv::alarm, 0) = 1;
}

WQ_EVENT(wql_Object_resource_Alarm_0) {
    placed::Alarm0(s, kMember);
}

// No visibility of its own: the editor-mode switch shows and hides the fields.
WQ_EVENT(wql_Object_resource_Step_0) {
    s.Line(1);
    if (!Eq(s.Self(bv::visible), 1)) return;
    placed::StepPattern(s, kMember);
    s.Line(20);
    s.Self(iv::current_angle) += 1;
}

WQ_EVENT(wql_Object_resource_Mouse_53) {
    placed::LeftPress(s, kMember);
}

WQ_EVENT(wql_Object_resource_Mouse_54) {
    placed::RightPress(s, kMember);
}

WQ_EVENT(wql_Object_resource_Mouse_56) {
    placed::LeftRelease(s, kMember);
}

WQ_EVENT(wql_Object_resource_Other_10) {}  // user event 0: a field has no property panel

WQ_EVENT(wql_Object_resource_Draw_0) {
    placed::Draw(s, kMember);
}

WQ_EVENT(wql_Object_resource_KeyPress_46) {
    placed::DeleteKey(s, kMember);
}

// debris: a piece of foliage placed in the editor, tinted by the map's light and swaying while the
// tree detail allows. Input, step and drawing are the placed objects' pattern.
#include "common/Common_Grid.h"
#include "editor/placed/Placed_Objects.h"

using namespace wq;

namespace {
const placed::Member& kMember = placed::kDebris;
}  // namespace

WQ_EVENT(wql_Object_debris_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::depth_offset, iv::type, iv::side, iv::u_id, iv::move, iv::selected, iv::uni})
        s.Self(v) = 0;
    s.Line(2);
    s.Self(bv::sprite_index) = spr::spr_debris;
    s.Line(3);
    s.Self(iv::x_length) = s.Call(fn::round, {s.Call(fn::random, {359})});
    s.Self(iv::rot) = 0;
    s.Self(iv::rot_bound) = 2;
    s.Self(bv::image_speed) = 0;
    s.Line(4);
    placed::TakeLightTint(s);
    s.Line(5);
    for (InstanceVar v : {iv::xx, iv::yy, iv::p_open})
        s.Self(v) = 0;
    s.Self(iv::scaleoffset) = 2;
    s.Self(iv::height) = 0;
    s.Self(iv::floatbob) = 0;
    s.Line(6);
    placed::TakeId(s, obj::debris, gv::debris_uid);
    s.Line(7);
    s.Self(bv::alarm, 0) = 1;
}

WQ_EVENT(wql_Object_debris_Alarm_0) {
    placed::Alarm0(s, kMember);
}

WQ_EVENT(wql_Object_debris_Step_0) {
    if (!placed::StepPattern(s, kMember)) return;
    // The sway, at the two higher tree detail levels.
    s.Line(10);
    if (Eq(common::OrZero(Of(obj::obj_console, iv::foliage_wave)), 1) &&
        Ge(common::OrZero(Of(obj::obj_console, iv::g_tree)) - 2, 0)) {
        s.Self(iv::x_length) += 0.5;
        s.Self(iv::rot) = s.Call(fn::lengthdir_y, {s.Self(iv::rot_bound), s.Self(iv::x_length)});
    }
}

WQ_EVENT(wql_Object_debris_Mouse_53) {
    placed::LeftPress(s, kMember);
}

WQ_EVENT(wql_Object_debris_Mouse_54) {
    placed::RightPress(s, kMember);
}

WQ_EVENT(wql_Object_debris_Mouse_56) {
    placed::LeftRelease(s, kMember);
}

WQ_EVENT(wql_Object_debris_Other_10) {}  // user event 0: foliage has no property panel

WQ_EVENT(wql_Object_debris_Draw_0) {
    placed::Draw(s, kMember);
}

WQ_EVENT(wql_Object_debris_KeyPress_46) {
    placed::DeleteKey(s, kMember);
}

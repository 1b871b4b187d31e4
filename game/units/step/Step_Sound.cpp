// Phase 17 of the unit's step: a local superweapon mirrors its selection into the controller's
// list for the HUD, and the unit's looping sound takes its gain from the distance to the view's
// centre and the volume settings (silent while the unit is hidden).
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

constexpr double kRadius = 1600;

void MirrorSelection(Scope& s) {
    if (!(Eq(Real(s, iv::superweapon_enable), 1) && Eq(s.Self(iv::side).Get(), Global(gv::iam).Get()))) return;
    std::optional<Value> list = common::Find(Of(obj::ingame_sys, iv::superweapon_list));
    std::optional<Value> selected = common::Find(Of(obj::ingame_sys, iv::superweapon_selected));
    if (!list || !selected) return;
    // A unit missing from the list finds -1, which ds_list_set ignores.
    if (Eq(Real(s, iv::selected), 1))
        s.Call(fn::ds_list_set, {*selected, s.Call(fn::ds_list_find_index, {*list, s.Self(bv::id)}), 1});
    if (Eq(Real(s, iv::selected), 0))
        s.Call(fn::ds_list_set, {*selected, s.Call(fn::ds_list_find_index, {*list, s.Self(bv::id)}), 0});
}

void SetGain(Scope& s) {
    Put(s, iv::my_radius, kRadius);
    if (!Gt(Real(s, iv::my_snd), 0)) return;
    if (Eq(s.Self(bv::visible).Get(), 1)) {
        const double cx = s.Self(bv::view_xview, 0).Real() + 960, cy = s.Self(bv::view_yview, 0).Real() + 540;
        const Value x = s.Self(bv::x), y = s.Self(bv::y);
        const double d = Distance(cx, cy, common::IsoX(x, y).Real(), common::IsoY(x, y).Real());
        const double radius = Real(s, iv::my_radius);
        const Value gain = (radius - d) / radius * common::OrZero(Of(obj::obj_console, iv::s_ui)) *
                           common::OrZero(Of(obj::obj_console, iv::s_master));
        s.Call(fn::audio_sound_gain, {s.Self(iv::my_snd), gain, 0});
    }
    if (Eq(s.Self(bv::visible).Get(), 0)) s.Call(fn::audio_sound_gain, {s.Self(iv::my_snd), 0, 0});
}

}  // namespace

void SelectionAndSound(Scope& s) {
    MirrorSelection(s);
    SetGain(s);
}

}  // namespace units::step

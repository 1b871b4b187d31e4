// sidebar user events 7, 8 and 9: one row of a completed unit upgrade applied to the units of the
// side and type it names (user event 8 does the same as 7; 9 does nothing).
#include <vector>

#include "sidebar/Sidebar.h"

using namespace wq;

namespace {

// The unit variables of each property number 0 to 10.
const std::vector<InstanceVar>& PropertyVars(int32_t property) {
    static const std::vector<InstanceVar> kVars[] = {
        {iv::c_c_art},
        {iv::sight},
        {iv::hp, iv::hpmax},
        {iv::armour},
        {iv::speed_normal, iv::speed_flying, iv::speed_damage},
        {iv::rot},
        {iv::weapon_1_id},
        {iv::weapon_2_id},
        {iv::range},
        {iv::minrange},
        {iv::rof},
    };
    return kVars[property];
}
constexpr int32_t kProperties = 11;

struct Row {
    InstanceVar property, relative, invert, modifier;
};
const Row kRows[] = {
    {iv::property_1, iv::relative_1, iv::invert_1, iv::mod_1},
    {iv::property_2, iv::relative_2, iv::invert_2, iv::mod_2},
    {iv::property_3, iv::relative_3, iv::invert_3, iv::mod_3},
};

void ApplyUpgrade(Scope& s) {
    s.Line(1);
    for (InstanceVar v : {iv::prop, iv::val, iv::u_prop, iv::u_relative, iv::u_invert, iv::u_mod})
        s.Self(v) = 0;
    s.Line(2);
    const int32_t r = s.Self(iv::upgrade_cat).Int();
    if (r >= 1 && r <= 3) {
        const Row& row = kRows[r - 1];
        s.Self(iv::u_prop) = s.Self(row.property);
        s.Self(iv::u_relative) = s.Self(row.relative);
        s.Self(iv::u_invert) = s.Self(row.invert);
        s.Self(iv::u_mod) = s.Self(row.modifier);
    }
    s.Line(3);
    for (With with(s, obj::test_u); with.Next();) {
        if (!(Eq(s.Self(iv::side), s.Other(iv::upgrade_side)) && Eq(s.Self(iv::c_c_id), s.Other(iv::ido_1))))
            continue;
        s.Other(iv::val) = s.Other(iv::u_mod);
        if (Eq(s.Other(iv::u_invert), 1)) s.Other(iv::val) = -s.Other(iv::val).Real();
        const int32_t p = s.Other(iv::u_prop).Int();
        if (p < 0 || p >= kProperties) continue;
        Value val = s.Other(iv::val), relative = s.Other(iv::u_relative);
        for (InstanceVar v : PropertyVars(p)) {
            if (Eq(relative, 0)) s.Self(v) = val;
            if (Eq(relative, 1)) s.Self(v) += val;
        }
    }
}

}  // namespace

WQ_EVENT(wql_Object_sidebar_Other_17) {
    ApplyUpgrade(s);
}

WQ_EVENT(wql_Object_sidebar_Other_18) {
    ApplyUpgrade(s);
}

WQ_EVENT(wql_Object_sidebar_Other_19) {}

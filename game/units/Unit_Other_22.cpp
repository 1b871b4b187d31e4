// test_u user event 12: the upgrades the unit's side has gained for its kind, from the sidebar's
// upgrade lists in the order they were gained. An absolute entry replaces the value, a relative
// one adds to it. Alarm 10 performs it once, right after the property read.
#include "common/Common_Grid.h"

using namespace wq;

namespace {

// The unit variables of each property code (0 to 10).
const std::initializer_list<InstanceVar> kUpgradable[] = {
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

// The six upgrade lists: owner, kind, modifier, invert, property code, relative.
enum List { kOwner, kKind, kModifier, kInvert, kProperty, kRelative, kLists };
const InstanceVar kListVars[kLists] = {iv::upgrade_owner_1,  iv::upgrade_id_1,       iv::upgrade_mod_1,
                                       iv::upgrade_invert_1, iv::upgrade_property_1, iv::upgrade_relative_1};

}  // namespace

WQ_EVENT(wql_Object_test_u_Other_22) {
    s.Line(1);
    s.Self(iv::prop) = 0;
    s.Self(iv::val2) = 0;
    s.Line(2);
    // Without the sidebar's lists there is nothing to apply.
    Value lists[kLists];
    for (int k = 0; k < kLists; ++k) {
        std::optional<Value> list = common::Find(Of(obj::sidebar, kListVars[k]));
        if (!list) return;
        lists[k] = *list;
    }
    auto Entry = [&](List k, int32_t i) { return s.Call(fn::ds_list_find_value, {lists[k], i}); };
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {lists[kOwner]})); ++i) {
        if (!Eq(s.Self(iv::side), Entry(kOwner, i)) || !Eq(s.Self(iv::c_c_id), Entry(kKind, i))) continue;
        s.Line(3);
        s.Self(iv::val2) = Entry(kModifier, i);
        if (Eq(Entry(kInvert, i), 1)) s.Self(iv::val2) = -s.Self(iv::val2).Real();
        s.Line(4);
        const int32_t code = Entry(kProperty, i).Int();
        if (code < 0 || code > 10) continue;
        const Value relative = Entry(kRelative, i);
        if (Eq(relative, 0))
            for (InstanceVar v : kUpgradable[code])
                s.Self(v) = s.Self(iv::val2).Get();
        if (Eq(relative, 1))
            for (InstanceVar v : kUpgradable[code])
                s.Self(v) = s.Self(v).Get() + s.Self(iv::val2).Get();
    }
}

// test_u alarm 10, the superweapon entry: a local superweapon joins the controller's five
// superweapon lists, its display name looked up in the ruleset's compiled string file.
#include "common/Common_Files.h"
#include "common/Common_Grid.h"
#include "units/Unit_Alarm_10.h"

using namespace wq;

namespace {

// Superweapon icon by c_c_art (1 to 19); any other art has none (0). Kept apart from the sidebar's
// catalogue icons.
const int32_t kIcon[] = {spr::p_str_1, spr::p_str_2, spr::p_inf_1, spr::p_veh_1, spr::p_veh_2,
                         spr::p_veh_3, spr::p_veh_4, spr::p_def_1, spr::p_inf_2, spr::p_veh_5,
                         spr::p_veh_6, spr::p_def_2, spr::p_str_3, spr::p_veh_7, spr::p_str_4,
                         spr::p_str_5, spr::p_str_6, spr::p_veh_8, spr::p_str_7};

void AddTo(const TargetCell& list, Scope& s, const Value& v) {
    if (std::optional<Value> l = common::Find(list)) s.Call(fn::ds_list_add, {*l, v});
}

}  // namespace

namespace units {

Value SuperweaponName(Scope& s, const Value& number) {
    Value name = "";
    common::TextReader file(s, common::CompiledRulesetPath(s, "string_default"));
    if (!file.IsOpen()) return name;
    bool found = false;
    while (!found) {
        file.Readln();
        file.Readln();
        file.Readln();
        found = Eq(file.ReadReal(), number);
        if (!found && file.Eof()) break;
    }
    if (!file.Eof()) name = file.ReadString();
    return name;
}

void EnterSuperweapon(Scope& s) {
    if (!Eq(s.Self(iv::superweapon_enable), 1) || !Eq(s.Self(iv::side), Global(gv::iam))) return;
    if (Gt(s.Self(iv::superweapon_cameo), 0))
        AddTo(Of(obj::ingame_sys, iv::superweapon_cameo), s,
              SuperweaponName(s, s.Self(iv::superweapon_cameo)));
    AddTo(Of(obj::ingame_sys, iv::superweapon_list), s, s.Self(bv::id));
    const int32_t art = s.Self(iv::c_c_art).Int();
    const int32_t icon = art >= 1 && art <= 19 ? kIcon[art - 1] : 0;
    AddTo(Of(obj::ingame_sys, iv::superweapon_ico), s, icon);
    AddTo(Of(obj::ingame_sys, iv::x_flash_alpha), s, 0);
    AddTo(Of(obj::ingame_sys, iv::superweapon_selected), s, 0);
    s.Self(iv::rof_i) = s.Self(iv::rof).Get();
}

}  // namespace units

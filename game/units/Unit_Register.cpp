// test_u alarm 10, the registration steps: the unit enters the match state (path grid occupancy,
// process_list, the side's first buildings, the build zone, refinery lists, the shroud, minimap
// markers, the side check, the local unit list, the computer players, its resource lists and the
// sidebar's primaries).
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "units/Unit_Alarm_10.h"

using namespace wq;

namespace {

const InstanceVar kConyard[] = {iv::p_1_conyard, iv::p_2_conyard, iv::p_3_conyard, iv::p_4_conyard,
                                iv::p_5_conyard, iv::p_6_conyard, iv::p_7_conyard, iv::p_8_conyard};
const InstanceVar kBarracks[] = {iv::p_1_barracks, iv::p_2_barracks, iv::p_3_barracks, iv::p_4_barracks,
                                 iv::p_5_barracks, iv::p_6_barracks, iv::p_7_barracks, iv::p_8_barracks};
const InstanceVar kWarfac[] = {iv::p_1_warfac, iv::p_2_warfac, iv::p_3_warfac, iv::p_4_warfac,
                               iv::p_5_warfac, iv::p_6_warfac, iv::p_7_warfac, iv::p_8_warfac};
const InstanceVar kShroud[] = {iv::s_grid_1, iv::s_grid_1, iv::s_grid_2, iv::s_grid_3, iv::s_grid_4,
                               iv::s_grid_5, iv::s_grid_6, iv::s_grid_7, iv::s_grid_8};

Value CellX(Scope& s) {
    return s.Call(fn::floor, {s.Self(bv::x) / 32});
}
Value CellY(Scope& s) {
    return s.Call(fn::floor, {s.Self(bv::y) / 32});
}

// Appends to another object's list; skipped when the object has no instance.
void AddTo(const TargetCell& list, Scope& s, const Value& v) {
    if (std::optional<Value> l = common::Find(list)) s.Call(fn::ds_list_add, {*l, v});
}

}  // namespace

namespace units {

void MarkOccupancy(Scope& s) {
    if (!Eq(s.Self(iv::str), 1)) return;
    for (s.Self(iv::i) = 0; Lt(s.Self(iv::i), s.Self(iv::c_w)); s.Self(iv::i) = s.Self(iv::i) + 1)
        for (s.Self(iv::j) = 0; Lt(s.Self(iv::j), s.Self(iv::c_h)); s.Self(iv::j) = s.Self(iv::j) + 1)
            s.Call(fn::mp_grid_add_cell,
                   {s.Self(iv::mygrid), CellX(s) - s.Self(iv::i).Get(), CellY(s) - s.Self(iv::j).Get()});
}

void AddToProcessList(Scope& s) {
    AddTo(Of(obj::ingame_sys, iv::process_list), s, s.Self(bv::id));
}

void ClaimFirstBuildings(Scope& s) {
    const int32_t side = s.Self(iv::side).Int();
    if (!Eq(s.Self(iv::str), 1) || side < 1 || side > 8) return;
    const struct {
        InstanceVar flag, slot;
    } kinds[] = {{iv::conyard, kConyard[side - 1]},
                 {iv::barracks, kBarracks[side - 1]},
                 {iv::warfac, kWarfac[side - 1]}};
    for (const auto& k : kinds)
        if (Eq(s.Self(k.flag), 1) && Eq(common::OrZero(Of(obj::ingame_sys, k.slot)), -1))
            Of(obj::ingame_sys, k.slot) = s.Self(iv::u_id).Get();
}

void StampBuildZone(Scope& s) {
    if (!Eq(s.Self(iv::str), 1) || !Eq(s.Self(iv::side), Global(gv::iam))) return;
    std::optional<Value> grid = common::Find(Of(obj::grid_handle, iv::build_grid));
    if (!grid) return;
    for (common::CellOffset c : common::FootprintOffsets(s.Self(iv::c_w), s.Self(iv::c_h)))
        s.Call(fn::ds_grid_add_disk, {*grid, CellX(s) - c.i, CellY(s) - c.j, s.Self(iv::sight), 1});
}

void AddRefinery(Scope& s) {
    if (!Eq(s.Self(iv::refinery), 1)) return;
    AddTo(Of(obj::ingame_sys, iv::refinery_x), s, s.Self(bv::x));
    AddTo(Of(obj::ingame_sys, iv::refinery_y), s, s.Self(bv::y) + 32);
    AddTo(Of(obj::ingame_sys, iv::refinery_id), s, s.Self(bv::id));
    AddTo(Of(obj::ingame_sys, iv::refinery_side), s, s.Self(iv::side));
}

void StampShroud(Scope& s) {
    if (!Eq(Global(gv::development), 0)) return;
    const int32_t side = s.Self(iv::side).Int();
    if (side < 0 || side > 8) return;
    if (std::optional<Value> grid = common::Find(Of(obj::ingame_sys, kShroud[side])))
        s.Call(fn::ds_grid_set_disk, {*grid, CellX(s), CellY(s), 8, 1});
}

void PlaceMinimapMarkers(Scope& s) {
    if (!Eq(s.Self(iv::side), Global(gv::iam)) || !Eq(s.Self(iv::prebuild), 0)) return;
    const Value x1 = common::OrZero(Of(obj::ingame_sys, iv::bound_x1));
    const Value x2 = common::OrZero(Of(obj::ingame_sys, iv::bound_x2));
    const Value y1 = common::OrZero(Of(obj::ingame_sys, iv::bound_y1));
    const Value y2 = common::OrZero(Of(obj::ingame_sys, iv::bound_y2));
    // Bounds that span nothing would divide by zero: no markers then.
    if (Eq(x2 - x1, 0) || Eq(y2 - y1, 0)) return;
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    for (common::CellOffset c : common::FootprintOffsets(s.Self(iv::c_w), s.Self(iv::c_h))) {
        const Value a = x - 32 * c.i, b = y - 32 * c.j;
        AddTo(Of(obj::ingame_sys, iv::poi_x), s, (common::IsoX(a, b) - x1) / (x2 - x1) * 256);
        AddTo(Of(obj::ingame_sys, iv::poi_y), s, (common::IsoY(a, b) - y1) / (y2 - y1) * 256);
        AddTo(Of(obj::ingame_sys, iv::poi_frame), s, 0);
        AddTo(Of(obj::ingame_sys, iv::poi_col), s, 65280);
    }
}

void CheckSideInPlay(Scope& s) {
    // bot_list holds sides 0 to 8; any other side reads as 0 without touching the list.
    const double side = s.Self(iv::side).Real();
    if (side < 0 || side >= 9) {
        s.Self(iv::side) = 0;
        return;
    }
    std::optional<Value> bots = common::Find(Of(obj::ingame_sys, iv::bot_list));
    if (!bots) return;
    if (Eq(s.Call(fn::ds_list_find_value, {*bots, s.Self(iv::side)}), 0)) {
        s.Self(iv::side) = 0;
        return;
    }
    if (std::optional<Value> states = common::Find(Of(obj::ingame_sys, iv::player_state)))
        if (Eq(s.Call(fn::ds_list_find_value, {*states, s.Self(iv::side)}), 1)) s.Self(iv::side) = 0;
}

void AddToLocalUnits(Scope& s) {
    if (Eq(s.Self(iv::side), Global(gv::iam)))
        AddTo(Of(obj::ingame_sys, iv::my_unit_list), s, s.Self(bv::id));
}

void ReportToComputerPlayers(Scope& s) {
    if (!s.Call(fn::instance_exists, {obj::ai}).Truth()) return;
    for (With ai(s, obj::ai); ai.Next();) {
        // self: the computer player; other: the unit.
        if (!Eq(s.Self(iv::slot), s.Other(iv::side))) continue;
        s.Call(fn::ds_list_add, {s.Self(iv::my_list), s.Other(bv::id)});
        const Value kind = s.Other(iv::c_c_id);
        if (Eq(s.Call(fn::ds_list_find_index, {s.Self(iv::process_list), kind}), -1) &&
            Eq(s.Call(fn::ds_list_find_index, {s.Self(iv::check_list), kind}), -1))
            s.Call(fn::ds_list_add, {s.Self(iv::check_list), kind});
        if (Eq(s.Other(iv::conyard), 1)) {
            s.Call(fn::ds_list_add, {s.Self(iv::base_cords_x), s.Other(bv::x)});
            s.Call(fn::ds_list_add, {s.Self(iv::base_cords_y), s.Other(bv::y)});
        }
        if (Eq(s.Other(iv::prebuild), 1)) {
            const struct {
                InstanceVar flag, count;
            } counts[] = {{iv::conyard, iv::num_conyard},
                          {iv::barracks, iv::num_barracks},
                          {iv::warfac, iv::num_warfac},
                          {iv::refinery, iv::num_refinery},
                          {iv::harvester, iv::num_harvester}};
            for (const auto& c : counts)
                if (Eq(s.Other(c.flag), 1)) s.Self(c.count) = s.Self(c.count).Get() + 1;
        }
    }
}

void CollectResources(Scope& s) {
    for (With field(s, obj::obj_resource); field.Next();) {
        s.Call(fn::ds_list_add, {s.Other(iv::res_list), s.Self(bv::id)});
        s.Call(fn::ds_list_add, {s.Other(iv::res_x), s.Self(bv::x)});
        s.Call(fn::ds_list_add, {s.Other(iv::res_y), s.Self(bv::y)});
    }
}

void ClaimPrimary(Scope& s) {
    int32_t kind = -1;
    if (Eq(s.Self(iv::conyard), 1)) kind = 0;
    if (Eq(s.Self(iv::barracks), 1)) kind = 1;
    if (Eq(s.Self(iv::warfac), 1)) kind = 2;
    if (kind == -1) return;
    std::optional<Value> primaries = common::Find(Of(obj::sidebar, iv::primaries));
    if (!primaries) return;
    const int32_t side = s.Self(iv::side).Int();
    if (Eq(s.Call(fn::ds_grid_get, {*primaries, kind, side}), 0))
        s.Call(fn::ds_grid_set, {*primaries, kind, side, s.Self(iv::u_id)});
}

}  // namespace units

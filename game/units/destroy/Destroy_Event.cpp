// test_u Destroy: the unit releases its lists and its cells on the path and build grids, leaves
// the process list and is recorded as destroyed; then, when it was seen to die in play, the death
// effect of the weapon type that hit it last; then the bookkeeping.
#include "common/Common_Grid.h"
#include "units/destroy/Destroy_Stages.h"

using namespace wq;

namespace {

// The unit's own lists. A released list's variable holds -1 afterwards: the step that destroyed
// the unit still runs its later phases, and a freed index may already name another object's list.
const InstanceVar kOwnLists[] = {iv::res_list,        iv::aura_xorigin,   iv::aura_yorigin,   iv::aura_xreach,
                                 iv::aura_yreach,     iv::aura_alpha,     iv::aura_angle,     iv::near_dock,
                                 iv::targets,         iv::measure_list_id, iv::measure_list_x, iv::measure_list_y,
                                 iv::res_x,           iv::res_y,          iv::refi,           iv::script_type,
                                 iv::script_value};

void ReleaseLists(Scope& s) {
    for (InstanceVar list : kOwnLists) {
        if (Eq(s.Self(list).Get(), -1)) continue;
        s.Call(fn::ds_list_destroy, {s.Self(list)});
        s.Self(list) = -1;
    }
}

void LeaveProcessList(Scope& s) {
    std::optional<Value> list = common::Find(Of(obj::ingame_sys, iv::process_list));
    if (!list) return;
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {*list})); ++i)
        if (Eq(s.Self(bv::id).Get(), s.Call(fn::ds_list_find_value, {*list, i}))) {
            s.Call(fn::ds_list_delete, {*list, i});
            break;
        }
}

Value CellOf(Scope& s, const Value& v) {
    return s.Call(fn::floor, {v / 32});
}

// The footprint from the unit's cell towards smaller columns and rows (columns outer), then the
// cell it was heading for.
void FreeGroundCells(Scope& s) {
    const Value grid = s.Self(iv::mygrid);
    const Value column = CellOf(s, s.Self(bv::x)), row = CellOf(s, s.Self(bv::y));
    for (const common::CellOffset& c : common::FootprintOffsets(s.Self(iv::c_w), s.Self(iv::c_h)))
        s.Call(fn::mp_grid_clear_cell, {grid, column - c.i, row - c.j});
    s.Call(fn::mp_grid_clear_cell, {grid, CellOf(s, s.Self(iv::dir_x)), CellOf(s, s.Self(iv::dir_y))});
}

// A local structure takes back the build zone its set-up added: one disk per footprint cell.
void WithdrawBuildZone(Scope& s) {
    if (!Eq(s.Self(iv::str), 1) || !Eq(s.Self(iv::side).Get(), Global(gv::iam).Get())) return;
    std::optional<Value> grid = common::Find(Of(obj::grid_handle, iv::build_grid));
    if (!grid) return;
    const Value column = CellOf(s, s.Self(bv::x)), row = CellOf(s, s.Self(bv::y));
    for (const common::CellOffset& c : common::FootprintOffsets(s.Self(iv::c_w), s.Self(iv::c_h)))
        s.Call(fn::ds_grid_add_disk, {*grid, column - c.i, row - c.j, s.Self(iv::sight), -1});
}

const InstanceVar kDeathTypes[] = {iv::deathtype1, iv::deathtype2, iv::deathtype3, iv::deathtype4};

void DeathEffect(Scope& s) {
    if (!Eq(common::OrZero(Of(obj::ingame_sys, iv::editing)), 0)) return;
    if (!Eq(s.Self(iv::deathboom), 0) || !Eq(s.Self(bv::visible).Get(), 1)) return;
    const int32_t weapon = s.Call(fn::real, {s.Self(iv::typerec)}).Int();
    if (weapon < 0 || weapon > 3) return;
    units::destroy::EmitDeathVariant(s, weapon, s.Self(kDeathTypes[weapon]));
}

}  // namespace

WQ_EVENT(wql_Object_test_u_Destroy_0) {
    s.Line(1);
    ReleaseLists(s);
    s.Line(2);
    const bool ground = Eq(s.Self(iv::flying), 0);
    if (ground) s.Call(fn::mp_grid_clear_cell, {s.Self(iv::mygrid), s.Self(iv::dir_predict_x), s.Self(iv::dir_predict_y)});
    s.Line(3);
    LeaveProcessList(s);
    s.Line(4);
    if (Eq(s.Self(iv::flying), 0)) FreeGroundCells(s);
    s.Line(5);
    WithdrawBuildZone(s);
    s.Line(6);
    if (std::optional<Value> destroyed = common::Find(Of(obj::ingame_sys, iv::list_destroyed)))
        s.Call(fn::ds_list_add, {*destroyed, s.Self(iv::u_id)});
    s.Line(7);
    DeathEffect(s);
    s.Line(8);
    units::destroy::Bookkeeping(s);
}

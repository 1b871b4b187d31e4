// Phase 15 of the unit's step: the end of a scripted ground move and the unit's script, one order
// a step from the front of script_type / script_value: moves and teleports to waypoints, attacks
// on a named, the closest or the farthest enemy, triggers switched, scripts loaded and jumped in,
// the hunt loop and the suicide order.
#include <cmath>

#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

constexpr double kNoone = -4, kFar = 999999;

enum Order : int32_t {
    kMoveToWaypoint = 1,
    kAttackUnit = 2,
    kAttackClosest = 3,
    kAttackStructure = 4,
    kAttackInfantry = 6,
    kAttackVehicle = 7,
    kSuicide = 8,
    kEnableTrigger = 10,
    kDisableTrigger = 11,
    kTeleport = 12,
    kExecuteScript = 13,
    kIfTrigger = 14,
    kJumpToLine = 15,
    kHuntLoop = 16,
    kAttackFarthest = 17,
};

// The unit's front value; inside a `with` the unit is other.
Value FrontValue(const Scope& s, CInstance* unit) {
    return s.Call(fn::ds_list_find_value, {Slot(unit, iv::script_value), 0});
}

void RemoveFront(const Scope& s, CInstance* unit) {
    s.Call(fn::ds_list_delete, {Slot(unit, iv::script_type), 0});
    s.Call(fn::ds_list_delete, {Slot(unit, iv::script_value), 0});
}

// ---- Attacks ----

bool InReach(const Scope& s, int32_t c) {
    const double flying = Of(c, iv::flying).Real();
    return (Eq(flying, 1) && Eq(Real(s, iv::aa), 1)) || (Eq(flying, 0) && Eq(Real(s, iv::ag), 1));
}

bool KindFits(int32_t type, int32_t c) {
    const double str = Of(c, iv::str).Real(), vehicle = Of(c, iv::vehicle).Real();
    switch (type) {
        case kAttackStructure:
            return Eq(str, 1);
        case kAttackInfantry:
            return Eq(str, 0) && Eq(vehicle, 0);
        case kAttackVehicle:
            return Eq(str, 0) && Eq(vehicle, 1);
        default:
            return true;
    }
}

void Take(const Scope& s, int32_t c) {
    const Point b = BasePoint(c);
    s.Self(iv::target) = Of(c, bv::id).Get();
    Put(s, iv::att_x, b.x);
    Put(s, iv::att_y, b.y);
    Put(s, iv::attack_order, 1);
    Put(s, iv::script_pass, 2);
    s.Self(iv::attack_target) = Of(c, iv::u_id).Get();
    Put(s, iv::chase, 1);
}

void SearchNamed(Scope& s, const Value& list) {
    s.Self(iv::attack_target) = FrontValue(s, s.self);
    if (!Gt(s.Self(iv::attack_target).Get(), 0)) return;
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {list})); ++i) {
        const int32_t c = s.Call(fn::ds_list_find_value, {list, i}).Int();
        if (!InstanceExists(s, c) || !Eq(Of(c, iv::iamready).Real(), 1) || !InReach(s, c)) continue;
        if (!Ne(Of(c, bv::id).Get(), s.Self(bv::id).Get())) continue;
        const Value tag = Of(c, iv::u_id).Get();
        if (!Eq(tag, s.Self(iv::attack_target).Get()) || !Ne(tag, 0)) continue;
        Take(s, c);
        return;
    }
}

void SearchBest(Scope& s, const Value& list, int32_t type) {
    const bool farthest = type == kAttackFarthest;
    double best = farthest ? 0 : kFar;
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {list})); ++i) {
        const int32_t c = s.Call(fn::ds_list_find_value, {list, i}).Int();
        if (!InstanceExists(s, c) || !Eq(Of(c, iv::iamready).Real(), 1) || !InReach(s, c)) continue;
        if (!Eq(Alliance(s, Real(s, iv::side), Of(c, iv::side).Real()), 0)) continue;
        if (!Ne(Of(c, iv::u_id).Real(), 0) || !Eq(Of(c, iv::targetable).Real(), 1)) continue;
        if (!Ne(Of(c, bv::id).Get(), s.Self(bv::id).Get()) || !KindFits(type, c)) continue;
        const double d = Distance(SelfX(s), SelfY(s), Of(c, bv::x).Real(), Of(c, bv::y).Real());
        if (farthest ? !Gt(d, best) : !Lt(d, best)) continue;
        best = d;
        Take(s, c);
    }
}

void Approach(Scope& s) {
    if (!Ne(Real(s, iv::target), kNoone)) return;
    const int32_t target = s.Self(iv::target).Int();
    const Point b = BasePoint(target);
    const double minrange = Real(s, iv::minrange);
    if (Gt(Distance(SelfX(s), SelfY(s), b.x, b.y), minrange)) {
        s.Self(iv::exec_x) = Of(target, iv::dir_x).Get();
        s.Self(iv::exec_y) = Of(target, iv::dir_y).Get();
    } else {
        // Too close for the weapon: the cell centre minrange + 32 out, on this unit's side.
        const double e = PointDirection(b.x, b.y, SelfX(s), SelfY(s));
        Put(s, iv::exec_x, Floor(s, (b.x + LengthDirX(minrange + 32, e)) / 32) * 32 + 16);
        Put(s, iv::exec_y, Floor(s, (b.y + LengthDirY(minrange + 32, e)) / 32) * 32 + 16);
    }
    s.UserEvent(11);
}

void Attack(Scope& s, int32_t type) {
    Put(s, iv::attack_order, 0);
    Put(s, iv::attack_target, kNoone);
    Put(s, iv::target, kNoone);
    Put(s, iv::att_x, 0);
    Put(s, iv::att_y, 0);
    if (std::optional<Value> list = common::Find(Of(obj::ingame_sys, iv::process_list))) {
        if (type == kAttackUnit)
            SearchNamed(s, *list);
        else
            SearchBest(s, *list, type);
    } else if (type == kAttackUnit) {
        s.Self(iv::attack_target) = FrontValue(s, s.self);
    }
    Approach(s);
    RemoveFront(s, s.self);
}

// ---- Waypoints ----

void MoveToWaypoint(Scope& s) {
    for (With with(s, obj::waypoint); with.Next();) {
        if (!Eq(s.Self(iv::u_id).Get(), FrontValue(s, s.other))) continue;
        const Value wx = s.Self(bv::x), wy = s.Self(bv::y);
        s.Other(iv::exec_x) = common::GridIsoX(wx, wy);
        s.Other(iv::exec_y) = common::GridIsoY(wx, wy);
    }
    s.UserEvent(11);
    Put(s, iv::script_pass, 1);
    RemoveFront(s, s.self);
}

// The unit's cell (other, inside the waypoint's with) on its grid, by its offset position.
void MarkOwnCell(Scope& s, bool occupied) {
    const double offset = s.Other(iv::tempoffset).Real();
    const Value column = s.Call(fn::floor, {(s.Other(bv::x).Real() + offset) / 32});
    const Value row = s.Call(fn::floor, {(s.Other(bv::y).Real() + offset) / 32});
    s.Call(occupied ? fn::mp_grid_add_cell : fn::mp_grid_clear_cell, {s.Other(iv::mygrid), column, row});
}

void Teleport(Scope& s) {
    for (With with(s, obj::waypoint); with.Next();) {
        if (!Eq(s.Self(iv::u_id).Get(), FrontValue(s, s.other))) continue;
        MarkOwnCell(s, false);
        const Value wx = s.Self(bv::x), wy = s.Self(bv::y);
        s.Other(iv::exec_x) = common::GridIsoX(wx, wy);
        s.Other(iv::exec_y) = common::GridIsoY(wx, wy);
        s.Other(bv::x) = s.Other(iv::exec_x).Get();
        s.Other(bv::y) = s.Other(iv::exec_y).Get();
        s.Other(iv::path_point_i) = s.Other(iv::path_max).Get() + 1;
        for (InstanceVar v : {iv::check_x, iv::dir_x})
            s.Other(v) = s.Other(bv::x).Get();
        for (InstanceVar v : {iv::check_y, iv::dir_y})
            s.Other(v) = s.Other(bv::y).Get();
        s.Other(iv::re_pass) = 1;
        s.Other(iv::recalculate) = 1;
        MarkOwnCell(s, true);
    }
    s.UserEvent(0);
    s.UserEvent(11);
    RemoveFront(s, s.self);
}

// ---- The orders on the script and the map ----

void SwitchTriggers(Scope& s, double off) {
    for (With with(s, obj::trigger); with.Next();)
        if (Eq(s.Self(iv::u_id).Get(), FrontValue(s, s.other))) Put(s, iv::dis_ingame, off);
    RemoveFront(s, s.self);
}

void IfTriggerEnabled(Scope& s) {
    for (With with(s, obj::trigger); with.Next();)
        if (Eq(s.Self(iv::u_id).Get(), FrontValue(s, s.other)) && Eq(Real(s, iv::disabled), 1))
            RemoveFront(s, s.other);
    RemoveFront(s, s.self);
}

void JumpToLine(Scope& s) {
    const double n = FrontValue(s, s.self).Real() - 1;
    s.UserEvent(15);
    for (double k = 0; Lt(k, std::trunc(n)); k += 1)  // a repeat: the count truncated
        RemoveFront(s, s.self);
}

void HuntLoop(Scope& s) {
    const Value types = s.Self(iv::script_type), values = s.Self(iv::script_value);
    s.Call(fn::ds_list_clear, {types});
    s.Call(fn::ds_list_clear, {values});
    s.Call(fn::ds_list_add, {types, kAttackClosest});
    s.Call(fn::ds_list_add, {values, 0});
    s.Call(fn::ds_list_add, {types, kHuntLoop});
    s.Call(fn::ds_list_add, {values, 0});
    Put(s, iv::script_start, 1);
}

void Suicide(Scope& s) {
    s.Self(iv::typerec) = FrontValue(s, s.self);
    RemoveFront(s, s.self);
    s.Call(fn::instance_destroy);
}

void Dispatch(Scope& s, int32_t type) {
    switch (type) {
        case kMoveToWaypoint:
            MoveToWaypoint(s);
            break;
        case kAttackUnit:
        case kAttackClosest:
        case kAttackStructure:
        case kAttackInfantry:
        case kAttackVehicle:
        case kAttackFarthest:
            Attack(s, type);
            break;
        case kSuicide:
            Suicide(s);
            break;
        case kEnableTrigger:
            SwitchTriggers(s, 0);
            break;
        case kDisableTrigger:
            SwitchTriggers(s, 1);
            break;
        case kTeleport:
            Teleport(s);
            break;
        case kExecuteScript:
            s.Self(iv::script_number) = FrontValue(s, s.self);
            s.UserEvent(15);
            break;
        case kIfTrigger:
            IfTriggerEnabled(s);
            break;
        case kJumpToLine:
            JumpToLine(s);
            break;
        case kHuntLoop:
            HuntLoop(s);
            break;
        default:  // 5, 9 and anything outside 1 to 17: the order stays at the front
            break;
    }
}

}  // namespace

void ScriptedOrders(Scope& s) {
    if (Eq(Real(s, iv::script_pass), 1) && Eq(Real(s, iv::flying), 0) && Eq(SelfX(s), Real(s, iv::exec_x)) &&
        Eq(SelfY(s), Real(s, iv::exec_y)))
        Put(s, iv::script_pass, 0);
    if (!Eq(Real(s, iv::iamready), 1) || !Eq(Real(s, iv::script_start), 1)) return;
    // The script lists are gone once the destroy event has run for this unit.
    if (!OwnList(s, iv::script_type) || !OwnList(s, iv::script_value)) return;
    if (s.Call(fn::ds_list_empty, {s.Self(iv::script_type)}).Truth() || !Eq(Real(s, iv::script_pass), 0)) return;
    const double front = s.Call(fn::ds_list_find_value, {s.Self(iv::script_type), 0}).Real();
    if (!(front >= 1 && front < 18)) return;
    Dispatch(s, static_cast<int32_t>(front));
}

}  // namespace units::step

// Phase 10 of the unit's step: the harvester cycle. Seek the nearest free resource, drain it into
// the tank one unit a step, and take a full tank (or any load once the map has no resource left) to
// the dock point of the nearest own refinery whose dock cell is free, where it becomes credits.
#include "common/Common_Grid.h"
#include "units/step/Step_Phases.h"

using namespace wq;

namespace units::step {

namespace {

constexpr double kNoone = -4, kFar = 999999, kSearchPeriod = 60;

// The ground path grid's cell under a pixel position (-1 outside the grid or with no grid).
double GroundCell(Scope& s, double px, double py) {
    std::optional<Value> grid = common::Find(Of(obj::grid_handle, iv::grid));
    if (!grid) return -1;
    return s.Call(fn::mp_grid_get_cell, {*grid, px / 32, py / 32}).Real();
}

bool ResourceLives(const Scope& s) {
    return InstanceExists(s, s.Self(iv::harvester_r).Int());
}

// Drops the entries of resources that are gone from the three parallel lists.
void PurgeResources(Scope& s) {
    std::optional<Value> list = OwnList(s, iv::res_list);
    if (!list) return;
    const Value ids = *list, xs = s.Self(iv::res_x), ys = s.Self(iv::res_y);
    for (int32_t i = 0; Lt(Value(i), s.Call(fn::ds_list_size, {ids})); ++i) {
        if (InstanceExists(s, s.Call(fn::ds_list_find_value, {ids, i}).Int())) continue;
        s.Call(fn::ds_list_delete, {ids, i});
        s.Call(fn::ds_list_delete, {xs, i});
        s.Call(fn::ds_list_delete, {ys, i});
        --i;  // the entry that moved into place i is examined too
    }
}

// The nearest resource on a free cell; among equal distances the earlier entry stays chosen.
void SearchResource(Scope& s) {
    std::optional<Value> list = OwnList(s, iv::res_list);
    if (!list) return;
    const Value ids = *list, xs = s.Self(iv::res_x), ys = s.Self(iv::res_y);
    double best = kFar;
    const int32_t count = s.Call(fn::ds_list_size, {ids}).Int();
    for (int32_t k = 0; k < count; ++k) {
        const double rx = s.Call(fn::ds_list_find_value, {xs, k}).Real();
        const double ry = s.Call(fn::ds_list_find_value, {ys, k}).Real();
        const double d = Distance(SelfX(s), SelfY(s), rx, ry);
        if (!Lt(d, best) || !Eq(GroundCell(s, rx, ry), 0)) continue;
        const Value id = s.Call(fn::ds_list_find_value, {ids, k});
        if (!InstanceExists(s, id.Int())) continue;
        best = d;
        s.Self(iv::harvester_r) = id;
    }
}

// The nearest refinery of refi whose dock cell (32 pixels below it) is free: go_x / go_y, and the
// answer whether one was chosen.
bool SearchRefinery(Scope& s, const Value& refi) {
    double best = kFar;
    bool chosen = false;
    const int32_t count = s.Call(fn::ds_list_size, {refi}).Int();
    for (int32_t k = 0; k < count; ++k) {
        const int32_t r = s.Call(fn::ds_list_find_value, {refi, k}).Int();
        const double rx = Of(r, bv::x).Real(), ry = Of(r, bv::y).Real();
        const double d = Distance(SelfX(s), SelfY(s), rx, ry);
        if (!Lt(d, best) || !Eq(GroundCell(s, rx, ry + 32), 0)) continue;
        Put(s, iv::go_x, rx);
        Put(s, iv::go_y, ry + 32);
        best = d;
        chosen = true;
    }
    return chosen;
}

void Seek(Scope& s) {
    if (Gt(Real(s, iv::harvester_tank), 0)) {
        if (Eq(Real(s, iv::harvester_have_r_target), 0)) {
            if (Le(Real(s, iv::harvester_tick), 0)) {
                Put(s, iv::harvester_tick, kSearchPeriod);
                PurgeResources(s);
                SearchResource(s);
            }
            if (ResourceLives(s)) {
                const int32_t r = s.Self(iv::harvester_r).Int();
                if (Eq(GroundCell(s, Of(r, bv::x).Real(), Of(r, bv::y).Real()), -1)) Put(s, iv::harvester_r, kNoone);
            }
            if (ResourceLives(s)) {
                const int32_t r = s.Self(iv::harvester_r).Int();
                s.Self(iv::exec_x) = Of(r, bv::x).Get();
                s.Self(iv::exec_y) = Of(r, bv::y).Get();
                Put(s, iv::harvester_have_r_target, 1);
                s.UserEvent(11);
            }
        }
        if (!ResourceLives(s)) Put(s, iv::harvester_have_r_target, 0);
        if (ResourceLives(s)) {
            const int32_t r = s.Self(iv::harvester_r).Int();
            const double rx = Of(r, bv::x).Real(), ry = Of(r, bv::y).Real();
            if (Ne(rx, Real(s, iv::exec_x)) || Ne(ry, Real(s, iv::exec_y))) Put(s, iv::harvester_have_r_target, 0);
        }
        if (ResourceLives(s)) {
            const int32_t r = s.Self(iv::harvester_r).Int();
            if (Eq(Of(r, bv::x).Real(), SelfX(s)) && Eq(Of(r, bv::y).Real(), SelfY(s))) Put(s, iv::harvester_ai, 2);
        }
    }

    if (!Le(Real(s, iv::harvester_tick), 0)) return;
    std::optional<Value> refi = OwnList(s, iv::refi);
    if (refi) s.Call(fn::ds_list_clear, {*refi});
    bool chosen = false;
    if (Eq(Real(s, iv::harvester_tank), 0) || InstanceNumber(s, obj::obj_resource) == 0) {
        Put(s, iv::harvester_tick, kSearchPeriod);
        if (refi) {
            for (With with(s, obj::test_u); with.Next();)
                if (Eq(Real(s, iv::side), s.Other(iv::side).Real()) && Eq(Real(s, iv::refinery), 1))
                    s.Call(fn::ds_list_add, {*refi, s.Self(bv::id)});
            chosen = SearchRefinery(s, *refi);
        }
    }
    if (chosen) {
        s.Self(iv::exec_x) = s.Self(iv::go_x).Get();
        s.Self(iv::exec_y) = s.Self(iv::go_y).Get();
        s.UserEvent(11);
        Put(s, iv::harvester_ai, 3);
    }
}

void Harvest(Scope& s) {
    if (!ResourceLives(s)) {
        Put(s, iv::harvester_have_r_target, 0);
        Put(s, iv::harvester_ai, 1);
    }
    if (Gt(Real(s, iv::harvester_tank), 0) && Eq(Real(s, iv::harvester_have_r_target), 1)) {
        const int32_t r = s.Self(iv::harvester_r).Int();
        Of(r, iv::amount) = Of(r, iv::amount).Real() - 1;
        Put(s, iv::harvester_tank, Real(s, iv::harvester_tank) - 1);
        if (InstanceExists(s, r) && Le(Of(r, iv::amount).Real(), 0))
            for (With with(s, r); with.Next();)
                s.Call(fn::instance_destroy);
    }
    if (Le(Real(s, iv::harvester_tank), 0)) Put(s, iv::harvester_ai, 1);
}

void Deliver(Scope& s) {
    const double goX = Real(s, iv::go_x), goY = Real(s, iv::go_y);
    if (Eq(SelfX(s), goX) && Eq(SelfY(s), goY)) {
        Put(s, iv::harvester_ai, 1);
        const double load = Real(s, iv::harvester_tank_max) - Real(s, iv::harvester_tank);
        const Value side = s.Self(iv::side);
        if (std::optional<Value> score = common::Find(Of(obj::ingame_sys, iv::score_list)))
            s.Call(fn::ds_list_set, {*score, side, s.Call(fn::ds_list_find_value, {*score, side}) + load});
        if (Eq(side, Global(gv::iam).Get()))
            if (std::optional<Value> money = common::Find(Of(obj::ingame_sys, iv::my_money)))
                Of(obj::ingame_sys, iv::my_money) = *money + load;
        if (InstanceExists(s, obj::temps)) {
            const int32_t at = side.Int();
            Of(obj::temps, iv::player_funds, at) = common::OrZero(Of(obj::temps, iv::player_funds, at)) + load;
        }
        if (InstanceExists(s, obj::ai))
            for (With with(s, obj::ai); with.Next();)
                if (Eq(s.Self(iv::slot), s.Other(iv::side).Get()))
                    s.Self(iv::funds) = common::OrZero(s.Self(iv::funds)) + load;
        s.Self(iv::harvester_tank) = s.Self(iv::harvester_tank_max).Get();
    }
    if (Ne(Real(s, iv::exec_x), goX) || Ne(Real(s, iv::exec_y), goY)) Put(s, iv::harvester_ai, 1);
}

}  // namespace

void HarvesterCycle(Scope& s) {
    if (!Eq(Real(s, iv::harvester), 1)) return;
    Put(s, iv::harvester_tick, Real(s, iv::harvester_tick) - 1);
    switch (s.Self(iv::harvester_ai).Int()) {
        case 1:
            Seek(s);
            break;
        case 2:
            Harvest(s);
            break;
        case 3:
            Deliver(s);
            break;
        default:
            break;
    }
}

}  // namespace units::step

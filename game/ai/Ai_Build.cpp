// The production cycle, scr_ai_build: four production slots (0 base structures, 1 defence
// structures, 2 infantry, 3 vehicles and harvesters) count down in every unpaused tick; every
// response_time ticks the cycle cancels the slots whose producing building is gone (refunded on the
// server's account only), completes the finished ones, and lets each free slot choose its next item.
#include "ai/Ai.h"
#include "common/Common_Grid.h"

using namespace wq;

namespace {

// The building count each slot depends on.
const InstanceVar kSlotBuilding[4] = {iv::num_conyard, iv::num_conyard, iv::num_barracks, iv::num_warfac};

// One production rule: which rows it takes and how fast it makes them.
struct Flag {
    InstanceVar list;
    double value;
};
struct Rule {
    int slot;
    bool gate;
    double category;
    Flag flags[4];  // the used ones first; an unused one has no list
    InstanceVar timeCount;
};

// Steps 1 to 7 of a rule: reset, gate, scan, pick, start, payment, clear.
void Apply(Scope& s, const Rule& rule) {
    s.Self(iv::find_index) = -1;
    if (rule.gate && Eq(s.Self(iv::produce_id).At(rule.slot), 0)) {
        const Value candidates = s.Self(iv::grab_id);
        const int32_t rows = s.Call(fn::ds_list_size, {s.Self(iv::prod_list)}).Int();
        for (int32_t r = 0; r < rows; ++r) {
            const Value row = r;
            if (!Eq(ai::Column(s, iv::prod_category_list, row), rule.category)) continue;
            bool flags = true;
            for (const Flag& f : rule.flags)
                if (f.list.row) flags = flags && Eq(ai::Column(s, f.list, row), f.value);
            if (!flags) continue;
            if (!Ge(s.Self(iv::funds), ai::Column(s, iv::prod_cost_list, row))) continue;
            if (!Eq(ai::Column(s, iv::prod_dont_list, row), 0)) continue;
            s.Call(fn::ds_list_add, {candidates, row});
        }
        if (!s.Call(fn::ds_list_empty, {candidates}).Truth()) {
            const Value n = s.Call(fn::ds_list_size, {candidates});
            s.Self(iv::find_index) = s.Call(fn::ds_list_find_value, {candidates, s.Call(fn::random, {n})});
        }
        if (!Eq(s.Self(iv::find_index), -1)) {
            const Value row = s.Self(iv::find_index);
            const Value cost = ai::Column(s, iv::prod_cost_list, row);
            s.Self(iv::produce_id).Set(rule.slot, ai::Column(s, iv::prod_list, row));
            s.Self(iv::produce_time)
                .Set(rule.slot,
                     ai::Column(s, iv::prod_time_list, row) / (1 + (s.Self(rule.timeCount).Get() - 1) * 0.2));
            s.Self(iv::funds) = s.Self(iv::funds).Get() - cost;
            ai::AddServerFunds(s, Value(-cost.Real()));
        }
    }
    s.Call(fn::ds_list_clear, {s.Self(iv::grab_id)});
}

bool Is(Scope& s, InstanceVar v, double value) {
    return Eq(s.Self(v), value);
}
double Count(Scope& s, InstanceVar v) {
    return s.Self(v).Real();
}

void ChooseBaseStructure(Scope& s) {
    if (!(Is(s, iv::ai_expand, 1) && Gt(Count(s, iv::num_conyard), 0) && Eq(s.Self(iv::produce_id).At(0), 0)))
        return;
    const double mins = Count(s, iv::mins);
    Apply(s, {0, Le(Count(s, iv::num_conyard), mins), 1, {{iv::prod_conyard_list, 1}}, iv::num_conyard});
    Apply(s, {0, Le(Count(s, iv::num_refinery), mins), 1, {{iv::prod_refinery_list, 1}}, iv::num_conyard});
    Apply(s, {0, Le(Count(s, iv::num_barracks), mins), 1, {{iv::prod_barracks_list, 1}}, iv::num_conyard});
    Apply(s, {0, Le(Count(s, iv::num_warfac), mins), 1, {{iv::prod_warfac_list, 1}}, iv::num_conyard});
    Apply(s,
          {0,
           true,
           1,
           {{iv::prod_conyard_list, 0}, {iv::prod_refinery_list, 0}, {iv::prod_barracks_list, 0}, {iv::prod_warfac_list, 0}},
           iv::num_conyard});
}

void ChooseDefence(Scope& s) {
    Apply(s, {1,
              Is(s, iv::ai_defence, 1) && Gt(Count(s, iv::num_conyard), 0) &&
                  Le(Count(s, iv::num_str_defence), Count(s, iv::mins) * 3),
              2,
              {{iv::prod_can_att_list, 1}},
              iv::num_conyard});
}

void ChooseInfantry(Scope& s) {
    Apply(s, {2, Is(s, iv::ai_army, 1) && Gt(Count(s, iv::num_barracks), 0), 3, {{iv::prod_can_att_list, 1}},
              iv::num_barracks});
}

void ChooseVehicle(Scope& s) {
    // The gates are read as each rule begins: a harvester started first leaves the slot busy.
    Apply(s, {3,
              Is(s, iv::ai_harvester, 1) && Gt(Count(s, iv::num_warfac), 0) &&
                  Le(Count(s, iv::num_harvester), Count(s, iv::mins) + 5),
              4,
              {{iv::prod_harvest_list, 1}},
              iv::num_warfac});
    Apply(s, {3, Is(s, iv::ai_army, 1) && Gt(Count(s, iv::num_warfac), 0), 4, {{iv::prod_can_att_list, 1}},
              iv::num_warfac});
}

// Completion of unit slot k (2 infantry, 3 vehicles): the unit comes out beside the side's primary
// barracks (war factory), joins the army through user event 2 and is counted.
void Deliver(Scope& s, int k) {
    s.Line(k == 2 ? 300 : 340);
    if (!(Gt(s.Self(iv::produce_id).At(k), 0) && Le(s.Self(iv::produce_time).At(k), 0))) return;
    const int32_t kind = k == 2 ? 1 : 2;
    if (std::optional<Value> primaries = common::Find(Of(obj::sidebar, iv::primaries))) {
        for (With unit(s, obj::test_u); unit.Next();) {  // self: the unit; other: the computer player
            const Value p = s.Call(fn::ds_grid_get, {*primaries, kind, s.Other(iv::slot)});
            if (Eq(p, s.Self(iv::u_id)) && !Eq(p, 0)) s.Other(iv::pri_temp) = s.Self(bv::id);
        }
    }
    s.Line(k == 2 ? 310 : 350);
    const Value primary = s.Self(iv::pri_temp);
    // Only an instance id names the building; the 0 of a search that never succeeded names none.
    if (primary.Real() >= 100000 && s.Call(fn::instance_exists, {primary}).Truth()) {
        s.Self(iv::spawn_at_x) = Of(primary, bv::x).Get() + 32;
        s.Self(iv::spawn_at_y) = Of(primary, bv::y).Get() + 32;
    }
    s.Line(k == 2 ? 315 : 355);
    s.Self(iv::inst_create) = s.Call(fn::instance_create, {s.Self(iv::spawn_at_x), s.Self(iv::spawn_at_y), obj::test_u});
    const Value made = s.Self(iv::inst_create);
    Of(made, iv::side) = s.Self(iv::slot).Get();
    Of(made, iv::c_c_id) = s.Self(iv::produce_id).At(k);
    Of(made, iv::tickcheck) = Global(gv::tickrate2).Get();
    Of(made, iv::c_w) = 4;
    Of(made, iv::c_h) = 4;
    if (k == 3) Of(made, iv::vehicle) = 1;
    s.Line(k == 2 ? 325 : 365);
    s.UserEvent(2);
    ai::CountBuildings(s, ai::RowOf(s, s.Self(iv::produce_id).At(k)));
    s.Self(iv::produce_id).Set(k, 0);
}

}  // namespace

WQ_SCRIPT(wql_Script_scr_ai_build) {
    s.Line(1);
    if (!Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0)) return;
    s.Line(3);
    s.Self(iv::tick_time) -= 1;
    for (int k = 0; k < 4; ++k)
        if (Gt(s.Self(iv::produce_time).At(k), 0)) s.Self(iv::produce_time).Set(k, s.Self(iv::produce_time).At(k) - 1);
    s.Line(10);
    if (Gt(s.Self(iv::tick_time), 0)) return;
    s.Self(iv::tick_time) = s.Self(iv::response_time).Get();
    s.Line(20);
    for (int k = 0; k < 4; ++k) {
        if (!(Gt(s.Self(iv::produce_id).At(k), 0) && Eq(s.Self(kSlotBuilding[k]), 0))) continue;
        const Value cost = ai::Column(s, iv::prod_cost_list, ai::RowOf(s, s.Self(iv::produce_id).At(k)));
        s.Self(iv::produce_id).Set(k, 0);
        s.Self(iv::produce_time).Set(k, 0);
        ai::AddServerFunds(s, cost);
    }
    s.Line(40);
    ai::PlaceStructure(s, 0);
    ai::PlaceStructure(s, 1);
    Deliver(s, 2);
    Deliver(s, 3);
    s.Line(60);
    void (*const turns[4])(Scope&) = {ChooseBaseStructure, ChooseDefence, ChooseInfantry, ChooseVehicle};
    for (auto turn : turns) {
        s.Call(fn::ds_list_clear, {s.Self(iv::grab_id)});
        turn(s);
    }
}

// ai (object 73), "Create_0 Destroy_0 Alarm_0 Step_0 Other_10 Other_12 Draw_0", and its clocks,
// scr_ai_tick.
#include "ai/Ai.h"
#include "common/Common_Grid.h"

using namespace wq;

namespace {

// The lists the create event makes and the destroy event frees.
const InstanceVar kOwnLists[] = {iv::grab_id,    iv::base_cords_x, iv::base_cords_y,
                                 iv::my_list,    iv::check_list,   iv::process_list};

constexpr int kSquadRows = 129, kSquadColumns = 129;
// Ticks from creation until the side's units are handed over (the alarm's 30 steps, counted in
// simulation ticks).
constexpr int kHandOverTicks = 30;

}  // namespace

WQ_EVENT(wql_Object_ai_Create_0) {
    s.Line(1);
    s.Self(iv::slot) = 0;
    s.Self(iv::funds) = 0;
    for (InstanceVar v : {iv::ai_expand, iv::ai_defence, iv::ai_army, iv::ai_harvester, iv::ai_attack,
                          iv::ai_patrol, iv::ai_tactics})
        s.Self(v) = 0;
    s.Self(iv::response_time) = 60;
    s.Self(iv::tick_time) = 30;
    s.Line(12);
    s.Self(iv::ticker) = s.Call(fn::random, {60});
    s.Self(iv::mins_tick) = s.Call(fn::random, {2000}) + 8000;
    s.Self(iv::mins) = 0;
    s.Line(15);
    for (int k = 0; k < 4; ++k) {
        s.Self(iv::produce_id).Set(k, 0);
        s.Self(iv::produce_time).Set(k, 0);
    }
    for (InstanceVar v : {iv::num_conyard, iv::num_barracks, iv::num_warfac, iv::num_refinery, iv::num_harvester,
                          iv::num_str_defence})
        s.Self(v) = 0;
    s.Line(25);
    for (InstanceVar v : kOwnLists)
        s.Self(v) = s.Call(fn::ds_list_create);
    s.Self(iv::expand) = 8;
    for (InstanceVar v : {iv::ranreal, iv::breaker_scr, iv::t_x, iv::t_y, iv::pri_temp, iv::spawn_at_x,
                          iv::spawn_at_y, iv::inst_create, iv::send_defence_x, iv::send_defence_y})
        s.Self(v) = 0;
    s.Line(40);
    s.Self(iv::shuffle_timer) = s.Call(fn::random, {600}) + 600;
    s.Self(iv::task_send_timer) = s.Call(fn::round, {s.Call(fn::random, {5400})}) + 1800;
    s.Self(iv::taskforce_limit) = 32;
    s.Line(44);
    // Written from the far corner first, so the array is made at its full size once.
    for (int j = kSquadRows - 1; j >= 0; --j)
        for (int i = kSquadColumns - 1; i >= 0; --i)
            s.Self(iv::squad_ids).Set(j, i, 0);
    s.Line(50);
    for (InstanceVar v : ai::kTableLists)
        s.Self(v) = s.Call(fn::ds_list_create);
    for (InstanceVar v : {iv::prod_id, iv::preq_id, iv::file, iv::file2})
        s.Self(v) = 0;
    s.Line(66);
    // The tick the instance was made in; its step acts once for every later tick.
    s.Self(iv::tickcheck) = common::OrZero(Global(gv::tickrate2));
    s.Self(iv::hand_over_ticks) = kHandOverTicks;
}

WQ_EVENT(wql_Object_ai_Destroy_0) {
    s.Line(1);
    for (InstanceVar v : kOwnLists)
        s.Call(fn::ds_list_destroy, {s.Self(v)});
    for (InstanceVar v : ai::kTableLists)
        s.Call(fn::ds_list_destroy, {s.Self(v)});
}

// Never armed: the step counts the hand-over in ticks and does this work itself.
WQ_EVENT(wql_Object_ai_Alarm_0) {
    s.Line(1);
    ai::HandOverUnits(s);
}

WQ_EVENT(wql_Object_ai_Step_0) {
    // One run per simulation tick: a paused or frozen match does not advance tickrate2.
    s.Line(1);
    const Value tick = common::OrZero(Global(gv::tickrate2));
    if (Eq(tick, s.Self(iv::tickcheck))) return;
    s.Self(iv::tickcheck) = tick;
    if (Gt(s.Self(iv::hand_over_ticks), 0)) {
        s.Self(iv::hand_over_ticks) -= 1;
        if (Le(s.Self(iv::hand_over_ticks), 0)) ai::HandOverUnits(s);
    }
    s.Line(2);
    s.Script(wql_Script_scr_ai_tick);
    s.Line(3);
    s.Script(wql_Script_scr_ai_build);
    s.Line(4);
    if (Eq(s.Self(iv::ai_patrol), 1)) s.Script(wql_Script_scr_ai_defences);
    s.Line(5);
    if (Eq(s.Self(iv::ai_attack), 1)) s.Script(wql_Script_scr_ai_missions);
}

WQ_EVENT(wql_Object_ai_Other_10) {
    ai::TakeInQueuedTypes(s);
}

WQ_EVENT(wql_Object_ai_Other_12) {
    ai::TakeInUnit(s);
}

WQ_EVENT(wql_Object_ai_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_colour, {16777215});
}

WQ_SCRIPT(wql_Script_scr_ai_tick) {
    s.Line(1);
    s.Self(iv::ticker) -= 1;
    s.Line(2);
    if (Le(s.Self(iv::ticker), 0)) {
        s.Self(iv::ticker) = 60;
        s.UserEvent(0);
    }
    s.Line(7);
    s.Self(iv::mins_tick) -= 1;
    s.Line(8);
    if (Le(s.Self(iv::mins_tick), 0)) {
        s.Self(iv::mins_tick) = s.Self(iv::mins) * 1000 + 10000 + s.Call(fn::random, {2000});
        s.Self(iv::mins) += 1;
    }
}

namespace ai {

void HandOverUnits(Scope& s) {
    const int32_t self = s.Self(bv::id).Int();
    for (With unit(s, obj::test_u); unit.Next();) {
        // self: the unit; other: the computer player.
        if (!Eq(s.Self(iv::side), s.Other(iv::slot))) continue;
        s.Other(iv::inst_create) = s.Self(bv::id);
        for (With me(s, self); me.Next();)  // self: the computer player again, other: the unit
            s.UserEvent(2);
    }
}

}  // namespace ai

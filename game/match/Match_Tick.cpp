// tick (object 6): the lockstep. It counts the match's ticks in tickrate2, one a step once the
// loading screen has closed. At each barrier tick (60, then every tick_stretch ticks) it reports to
// the match server with message 250 and runs the unit orders due at that tick; a barrier is passed
// only once the server has confirmed the previous report (message 140, which the client turns into
// will_unfreeze). Without the confirmation the match stands frozen on the barrier, for as long as
// it takes: nothing times out. The thaw takes a step of its own, so that every unit steps once per
// tick on every machine, frozen or not.
#include "common/Common_Packet.h"
#include "match/Match_Controller.h"
#include "net/Net_TestOptions.h"

using namespace wq;

namespace {
// The ordered unit (other) may fire at the candidate (self): air units need anti-air, ground units
// anti-ground.
bool CanHit(Scope& s) {
    return (Eq(s.Self(iv::flying), 1) && Eq(s.Other(iv::aa), 1)) ||
           (Eq(s.Self(iv::flying), 0) && Eq(s.Other(iv::ag), 1));
}

// The movement order due at this tick, with the unit as self.
void RunMoveOrder(Scope& s) {
    net::test::OrderApplied(s.Self(iv::u_id), Global(gv::tickrate2));
    s.Self(iv::timestamp) = 0;
    if (Gt(s.Self(iv::attack_target), 0)) {
        s.Self(iv::attack_order) = 1;
        const int32_t ordered = s.Self(bv::id).Int();
        // The last candidate that carries the target id and can be hit wins.
        for (With with(s, obj::test_u); with.Next();) {
            if (s.Self(bv::id).Int() == ordered) continue;
            if (CanHit(s) && Eq(s.Self(iv::u_id), s.Other(iv::attack_target))) {
                s.Other(iv::target) = s.Self(bv::id);
                s.Other(iv::att_x) = s.Self(bv::x) - s.Self(iv::tar_x);
                s.Other(iv::att_y) = s.Self(bv::y) - s.Self(iv::tar_y);
                s.Other(iv::attack_order) = 1;
                s.Other(iv::chase) = 1;
            }
        }
    }
    s.UserEvent(7);
    if (Eq(s.Self(iv::str), 1) &&
        (Eq(s.Self(iv::conyard), 1) || Eq(s.Self(iv::barracks), 1) || Eq(s.Self(iv::warfac), 1))) {
        s.Self(iv::rally_x) = s.Self(iv::exec_x);
        s.Self(iv::rally_y) = s.Self(iv::exec_y);
    }
}

// The sell or repair order due at this tick, with the unit as self.
void RunFunctionOrder(Scope& s) {
    net::test::OrderApplied(s.Self(iv::u_id), Global(gv::tickrate2));
    const int32_t type = s.Self(iv::function_type).Int();
    if (type == 1) {
        if (Eq(s.Self(iv::side), Global(gv::iam)))
            Of(obj::ingame_sys, iv::my_money) += s.Self(iv::worth) / 2;
        s.Call(fn::instance_destroy, {});
    } else if (type == 0) {
        s.Self(iv::isrepairing) = Le(s.Self(iv::isrepairing), 0.5) ? 1 : 0;
    }
}
}  // namespace

WQ_EVENT(wql_Object_tick_Create_0) {
    s.Line(1);
    s.Self(iv::start) = 0;
    s.Self(iv::tick_k) = 60;
    s.Self(iv::tick_confirm_get) = 0;
    s.Self(iv::will_unfreeze) = 0;
    s.Self(iv::must_freeze) = 0;
    s.Self(iv::alternate) = 1;
    s.Self(iv::tick_h) = 0;
    Global(gv::tickrate2) = 0;
    s.Line(9);
    s.UserEvent(0);
}

// The report again: the client sets this alarm when the server asks for it (message 151).
WQ_EVENT(wql_Object_tick_Alarm_0) {
    s.Line(1);
    s.UserEvent(0);
}

WQ_EVENT(wql_Object_tick_Step_0) {
    s.Line(1);
    if (Ne(Of(obj::ingame_sys, iv::paused), 0) || Ne(s.Self(iv::start), 1)) return;
    s.Line(2);
    if (Eq(s.Self(iv::will_unfreeze), 1)) {
        s.Self(iv::tick_confirm_get) = 1;
        s.Self(iv::will_unfreeze) = 0;
    }
    // A barrier reached without the confirmation: everything stops where it stands.
    s.Line(6);
    if (Eq(s.Self(iv::tick_confirm_get), 0) && Eq(s.Self(iv::must_freeze), 0) &&
        Eq(Global(gv::tickrate2), s.Self(iv::tick_k))) {
        s.Script(wql_Script_deactivate_lag);
        s.Self(iv::must_freeze) = 1;
    }
    // The confirmation came: the units and projectiles are let go, and the barrier's work waits for
    // the next step. Instances activated during a step join the step lists only once its phase is
    // over, so they would miss this step's step event while the tick went on: the machine that froze
    // would fall a step behind the others at this tick.
    s.Line(11);
    if (Eq(s.Self(iv::tick_confirm_get), 1) && Eq(s.Self(iv::must_freeze), 1)) {
        s.Script(wql_Script_reactivate_lag);
        s.Self(iv::must_freeze) = 0;
        return;
    }
    s.Line(16);
    if (Eq(s.Self(iv::must_freeze), 0)) {
        if (Eq(Global(gv::tickrate2), s.Self(iv::tick_k))) {
            s.Line(18);
            s.UserEvent(0);
            s.UserEvent(1);
            net::test::Barrier(s);
            s.Self(iv::tick_k) += Of(obj::obj_console, iv::tick_stretch);
            s.Self(iv::tick_confirm_get) = 0;
        }
        s.Line(24);
        Global(gv::tickrate2) += 1;
        s.Line(25);
        for (With with(s, obj::trigger); with.Next();)
            if (Eq(s.Self(iv::dis_ingame), 0) && Eq(Of(obj::ingame_sys, iv::paused), 0))
                s.Self(iv::frame_count) += 1;
    }
}

// User event 0: message 250, the report of this client's side, through every client.
WQ_EVENT(wql_Object_tick_Other_10) {
    s.Line(1);
    common::SendU32Packet(s, {1, 250, Global(gv::iam), s.Self(iv::alternate)});
}

// User event 1: the production queues step, then the orders whose tick has come.
WQ_EVENT(wql_Object_tick_Other_11) {
    s.Line(1);
    for (With with(s, obj::sidebar); with.Next();)
        s.UserEvent(2);
    s.Line(3);
    for (With with(s, obj::test_u); with.Next();) {
        s.Line(4);
        if (Eq(s.Self(iv::timestamp), Global(gv::tickrate2))) RunMoveOrder(s);
        s.Line(20);
        if (Eq(s.Self(iv::function_timestamp), Global(gv::tickrate2))) RunFunctionOrder(s);
    }
}

// trigger (object 56), the placed map script: its creation, its lists' release, the step that
// keeps its editor marker current and, once per simulation tick while it is live, latches each
// condition row that holds and fires when all have held; and user event 3, the action runner.
// The editor's mouse, key and draw events and user events 0 to 2 are the map editor's.
#include <string>
#include <vector>

#include "common/Common_Grid.h"
#include "common/Common_Packet.h"
#include "net/Net_TestOptions.h"
#include "triggers/TriggerTables.h"
#include "triggers/Trigger_Common.h"

using namespace wq;

namespace {

constexpr int32_t kTableSize = 128;  // parameters and rows the Create event sets to 0
constexpr int32_t kTriggerSprite = 18;
constexpr double kNoone = -4;

Value Text(Scope& s, const Value& v) {
    return s.Call(fn::string, {v});
}

Value ListSize(Scope& s, InstanceVar list) {
    return s.Call(fn::ds_list_size, {s.Self(list)});
}

Value ListAt(Scope& s, InstanceVar list, int32_t i) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), i});
}

// Element k of another object's array variable; 0 without the object, the array or the element.
Value ElementOrZero(Scope& s, int32_t object, InstanceVar v, int32_t k) {
    const Value array = common::OrZero(Of(object, v));
    if (!array.Is(ValueKind::Array) || s.Call(fn::array_length_1d, {array}).Real() <= k) return 0;
    return array.At(k);
}

bool Exists(Scope& s, int32_t object) {
    return s.Call(fn::instance_exists, {object}).Truth();
}

Value RunScript(Scope& s, CompiledCodeRoutine f, const std::vector<Value>& a) {
    switch (a.size()) {
        case 0:
            return s.Script(f);
        case 1:
            return s.Script(f, {a[0]});
        case 2:
            return s.Script(f, {a[0], a[1]});
        case 3:
            return s.Script(f, {a[0], a[1], a[2]});
        case 4:
            return s.Script(f, {a[0], a[1], a[2], a[3]});
        case 5:
            return s.Script(f, {a[0], a[1], a[2], a[3], a[4]});
        default:
            return s.Script(f, {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]});
    }
}

// The trigger is shown and the map editor is in its normal state: no dialog, menu, rules editor,
// property panel or console open, and the editor's trigger view on.
bool EditorAtRest(Scope& s) {
    if (!Eq(s.Self(bv::visible), 1) || !Exists(s, obj::editor_ui)) return false;
    for (InstanceVar dialog : {iv::saveas, iv::open, iv::saverule, iv::openrule, iv::open_mapprop})
        if (!Eq(common::OrZero(Of(obj::editor_ui, dialog)), 0)) return false;
    if (Exists(s, obj::esc_menu) || Exists(s, obj::unit_ed_prop)) return false;
    if (!Eq(common::OrZero(Of(obj::obj_ruled, bv::visible)), 0)) return false;
    if (!Eq(common::OrZero(Of(obj::obj_console, bv::visible)), 0)) return false;
    return Eq(ElementOrZero(s, obj::editor_ui, iv::view_setting, 5), 1);
}

// Edit-mode upkeep: the marker's position, ground height and depth, the click countdown, and the
// drag reported to the server as message 108 until the trigger stands under the cursor.
void KeepMarker(Scope& s) {
    s.Line(3);
    s.Self(iv::xx) = s.Self(bv::x).Get();
    s.Self(iv::yy) = s.Self(bv::y).Get();
    s.Line(5);
    s.Self(iv::height) = s.Script(wql_Script_ds_cords, {s.Self(bv::x), s.Self(bv::y)}) * 64;
    s.Line(6);
    s.Self(bv::depth) = -s.Self(bv::y).Real() + (s.Self(iv::depth_offset) / 2 + 32) - 1925 + 1;
    s.Line(7);
    if (Gt(s.Self(iv::p_open), 0)) s.Self(iv::p_open) -= 1;
    s.Line(9);
    if (!Eq(s.Self(iv::move), 1) || !Eq(s.Self(iv::selected), 1)) return;
    const bool away = !Eq(s.Self(bv::x), common::OrZero(Of(obj::mouse_pos, iv::place_x))) ||
                      !Eq(s.Self(bv::y), common::OrZero(Of(obj::mouse_pos, iv::place_y)));
    const Value mx = common::OrZero(Of(obj::editor_ui, iv::mouse_xx_z));
    const Value my = common::OrZero(Of(obj::editor_ui, iv::mouse_yy_z));
    if (away && Eq(s.Call(fn::instance_place, {mx, my, obj::trigger}), kNoone))
        common::SendU32Packet(s, {1, 108, Global(gv::iam), s.Self(iv::u_id), mx, my});
}

// The debug line of a condition row that held.
void ReportCondition(Scope& s, int32_t row, const char* text) {
    Value line = "Trigger[ " + Text(s, s.Self(iv::u_id));
    line = line + Value(" ] fulfilled condition [ ") + Text(s, row) + Value(text);
    line = line + Text(s, Global(gv::tickrate2)) + Value(" ]!");
    triggers::DebugLine(s, line);
}

// Every condition row not yet held is tested; a row that holds is latched. With every flag set and
// the trigger armed, it fires: user event 3 runs the actions, then a repeating trigger re-arms.
void Evaluate(Scope& s) {
    s.Line(20);
    for (int32_t i = 0; i < ListSize(s, iv::table_y_event).Int(); ++i) {
        if (ListAt(s, iv::conditions, i).Real() != 0) continue;  // held already
        const triggers::KindRow* kind =
            triggers::ConditionKind(triggers::Whole(ListAt(s, iv::table_y_event, i)));
        if (!kind) continue;
        std::vector<Value> args;
        for (int32_t k = 0; k < kind->passed; ++k)
            args.push_back(triggers::Parameter(s, iv::table_x_event, k, i));
        s.Line(22);
        if (!Eq(RunScript(s, kind->script, args), 1)) continue;
        s.Call(fn::ds_list_set, {s.Self(iv::conditions), i, 1});
        if (triggers::Debugging()) ReportCondition(s, i, kind->debugText);
    }
    s.Line(40);
    bool all = true;
    for (int32_t j = 0; j < ListSize(s, iv::conditions).Int(); ++j)
        if (ListAt(s, iv::conditions, j).Real() == 0) all = false;
    if (!all || !Eq(s.Self(iv::to_fire), 0)) return;
    s.Line(45);
    if (Eq(s.Self(iv::fireonce), 1)) s.Self(iv::to_fire) = 1;
    if (triggers::Debugging())
        triggers::DebugLine(s, "Trigger[ " + Text(s, s.Self(iv::u_id)) +
                                   Value(" ] fulfilled all conditions - firing action list!"));
    s.Line(48);
    net::test::TriggerFired(s.Self(iv::u_id), Global(gv::tickrate2));
    s.UserEvent(3);
    // Read after the actions: an action may have changed it.
    s.Line(49);
    if (Eq(s.Self(iv::fireonce), 0)) {
        for (int32_t j = 0; j < ListSize(s, iv::conditions).Int(); ++j)
            s.Call(fn::ds_list_set, {s.Self(iv::conditions), j, 0});
        s.Self(iv::frame_count) = 0;
    }
}

}  // namespace

WQ_EVENT(wql_Object_trigger_Create_0) {
    s.Line(1);
    for (InstanceVar v :
         {iv::depth_offset, iv::type, iv::side, iv::u_id, iv::move, iv::selected, iv::xx, iv::yy})
        s.Self(v) = 0;
    s.Self(bv::sprite_index) = kTriggerSprite;
    s.Self(iv::dis_ingame) = 1;
    s.Self(iv::disabled) = 0;
    s.Self(iv::fireonce) = 1;
    for (InstanceVar v : {iv::get_x_w, iv::get_y_w, iv::frame_count, iv::verify, iv::uni, iv::to_fire,
                          iv::get_id_o, iv::get_id_w, iv::get_y_event, iv::get_y_action})
        s.Self(v) = 0;
    s.Line(2);
    s.Self(iv::conditions) = s.Call(fn::ds_list_create);
    s.Line(3);
    s.Self(iv::p_open) = 0;
    s.Self(iv::scaleoffset) = 2;
    s.Self(iv::current_angle) = 0;
    s.Self(iv::height) = 0;
    s.Self(iv::floatbob) = 0;
    // A tag no other trigger holds; every value tried is used up.
    s.Line(4);
    while (Eq(s.Self(iv::uni), 0)) {
        s.Self(iv::u_id) = Global(gv::trigger_uid).Get();
        Global(gv::trigger_uid) += 1;
        s.Self(iv::uni) = 1;
        const int32_t me = s.Self(bv::id).Int();
        for (With with(s, obj::trigger); with.Next();)
            if (Eq(s.Self(iv::u_id), s.Other(iv::u_id)) && s.Self(bv::id).Int() != me) s.Other(iv::uni) = 0;
    }
    s.Line(5);
    s.Self(iv::table_x_event).Set(0, 0);
    s.Self(iv::table_y_event) = s.Call(fn::ds_list_create);
    s.Self(iv::table_x_action).Set(0, 0);
    s.Self(iv::table_y_action) = s.Call(fn::ds_list_create);
    s.Line(6);
    for (int32_t i = 0; i < kTableSize; ++i)
        for (int32_t j = 0; j < kTableSize; ++j) {
            s.Self(iv::table_x_event).Set(i, j, 0);
            s.Self(iv::table_x_action).Set(i, j, 0);
        }
    s.Line(7);
    s.Self(bv::alarm, 0) = 1;
    s.Self(iv::inst) = 0;
    // The tick it has seen: conditions wait for the next one.
    s.Self(iv::seen_tick) = Global(gv::tickrate2).Get();
}

WQ_EVENT(wql_Object_trigger_Destroy_0) {
    s.Line(1);
    for (InstanceVar list : {iv::conditions, iv::table_y_event, iv::table_y_action})
        s.Call(fn::ds_list_destroy, {s.Self(list)});
}

WQ_EVENT(wql_Object_trigger_Alarm_0) {
    s.Line(1);
    s.Self(bv::visible) = 1;
}

WQ_EVENT(wql_Object_trigger_Step_0) {
    s.Line(1);
    s.Self(bv::visible) = common::OrZero(Of(obj::ingame_sys, iv::editing));
    s.Line(2);
    if (EditorAtRest(s)) KeepMarker(s);
    s.Line(15);
    s.Self(iv::current_angle) += 1;
    // Lockstep: the conditions are looked at once per simulation tick, in the step in which the
    // tick object advanced it; a frozen or paused match advances none.
    s.Line(18);
    const Value tick = Global(gv::tickrate2);
    const bool advanced = !Eq(tick, s.Self(iv::seen_tick));
    s.Self(iv::seen_tick) = tick;
    if (!advanced || Exists(s, obj::editor_ui) || !Eq(s.Self(iv::dis_ingame), 0) ||
        !Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0))
        return;
    Evaluate(s);
}

// User event 2: every condition unmet again, one 0 per condition row (the editor-mode switch
// runs it when play starts).
WQ_EVENT(wql_Object_trigger_Other_12) {
    s.Line(1);
    s.Call(fn::ds_list_clear, {s.Self(iv::conditions)});
    s.Line(2);
    for (int32_t i = 0; i < ListSize(s, iv::table_y_event).Int(); ++i)
        s.Call(fn::ds_list_add, {s.Self(iv::conditions), 0});
}

// User event 3, the action runner: every action row in list order, each kind's script with the
// row's parameters as numbers, and a debug line after each.
WQ_EVENT(wql_Object_trigger_Other_13) {
    s.Line(1);
    if (!Eq(common::OrZero(Of(obj::ingame_sys, iv::editing)), 0)) return;
    s.Line(2);
    for (int32_t i = 0; i < ListSize(s, iv::table_y_action).Int(); ++i) {
        const triggers::KindRow* kind =
            triggers::ActionKind(triggers::Whole(ListAt(s, iv::table_y_action, i)));
        if (!kind) continue;
        std::vector<Value> args;
        for (int32_t k = 0; k < kind->passed; ++k)
            args.push_back(Value(triggers::Parameter(s, iv::table_x_action, k, i).Real()));
        s.Line(4);
        RunScript(s, kind->script, args);
        s.Line(5);
        if (triggers::Debugging()) {
            Value line = "Trigger[ " + Text(s, s.Self(iv::u_id));
            line = line + Value(" ] Successfully fired action ID [ ") + Text(s, i) + Value(kind->debugText);
            triggers::DebugLine(s, line);
        }
    }
}

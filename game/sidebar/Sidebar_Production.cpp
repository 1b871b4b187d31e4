// sidebar user events 2 and 4: the production replies of the match server applied once per turn.
// User event 2 moves ordered items into the tab queues, gives finished items their cue, voice line
// and ready-list place (creating finished infantry and vehicles), applies cancellations with their
// refund, and creates placed structures. User event 4 creates the units of due completions.
#include <cmath>
#include <vector>

#include "sidebar/Sidebar_Rules.h"

using namespace wq;

namespace {

constexpr int32_t kNoInstance = -4;
// The most copies one production request asks for.
constexpr int32_t kMostCopies = 128;
constexpr int32_t kVoiceBuilt = 11, kVoiceUnitReady = 34, kVoiceBuildCancelled = 10, kVoiceUnitCancelled = 28;

Value At(Scope& s, const Value& list, int32_t i) {
    return s.Call(fn::ds_list_find_value, {list, i});
}
int32_t Size(Scope& s, const Value& list) {
    return s.Call(fn::ds_list_size, {list}).Int();
}
void DeleteAt(Scope& s, std::initializer_list<InstanceVar> lists, int32_t i) {
    for (InstanceVar list : lists)
        s.Call(fn::ds_list_delete, {s.Self(list), i});
}
InstanceVar ReadyList(int32_t tab) {
    return tab == 1 ? iv::s_queue_1 : iv::s_queue_2;
}

// ---- Unit completion ----

// The local side's primary structure of a producer kind for `side`: its instance id, or noone.
Value PrimaryOf(Scope& s, int32_t column, const Value& side) {
    s.Self(iv::retu) = kNoInstance;
    s.Self(iv::pri_temp) = side;
    const double row = side.Real();
    if (!(row >= 0 && row < 10)) return s.Self(iv::retu);
    s.Self(iv::other_temp1) = GridGet(s.Self(iv::primaries).Int(), column, static_cast<int32_t>(row));
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Other(iv::other_temp1), s.Self(iv::u_id)) && Ne(s.Other(iv::other_temp1), 0))
            s.Other(iv::retu) = s.Self(bv::id).Get();
    return s.Self(iv::retu);
}

// The new unit beside the tab's primary structure of the side, sent to its rally point.
void SpawnUnit(Scope& s, int32_t tab, const Value& side) {
    s.Self(iv::ren_x) = 0;
    s.Self(iv::ren_y) = 0;
    const Value primary = PrimaryOf(s, sidebar::Tabs()[tab - 1].producer, side);
    if (!s.Call(fn::instance_exists, {primary}).Truth()) return;
    s.Self(iv::spawn_at_x) = Of(primary, bv::x).Get() + 32;
    s.Self(iv::spawn_at_y) = Of(primary, bv::y).Get() + 32;
    s.Self(iv::ren_x) = Of(primary, iv::rally_x).Get();
    s.Self(iv::ren_y) = Of(primary, iv::rally_y).Get();
    if (!Gt(s.Self(iv::c_id_unit), 0)) return;
    const Value w = Of(primary, iv::c_w).Get(), h = Of(primary, iv::c_h).Get();
    const Value y = s.Call(fn::script_execute,
                           {scr::scr_find_spawn_y, s.Self(iv::spawn_at_x), s.Self(iv::spawn_at_y), w, h});
    const Value x = s.Call(fn::script_execute,
                           {scr::scr_find_spawn_x, s.Self(iv::spawn_at_x), s.Self(iv::spawn_at_y), w, h});
    // The search gives up with -1 once it has left the map: no unit then.
    if (Lt(x, 0) || Lt(y, 0)) return;
    const Value unit = s.Call(fn::instance_create, {x, y, obj::test_u});
    s.Self(iv::temp_i) = side;
    Of(unit, iv::myname) = s.Self(iv::get_name).Get();
    Of(unit, iv::c_c_id) = s.Self(iv::c_id_unit).Get();
    Of(unit, iv::vehicle) = tab == 4 ? 1 : 0;
    Of(unit, iv::str) = 0;
    Of(unit, iv::side) = s.Self(iv::temp_i).Get();
    Of(unit, iv::tickcheck) = Global(gv::tickrate2).Get();
    Of(unit, iv::rend_x) = s.Self(iv::ren_x).Get();
    Of(unit, iv::rend_y) = s.Self(iv::ren_y).Get();
}

// Catalogue entry `record` of tab 3 or 4 finished for `side`: its record read from the compiled
// sidebar file, the build count, its upgrades and the unit. A record the file does not hold (or a
// file that does not open) is skipped.
void CompleteEntry(Scope& s, int32_t tab, const Value& record, const Value& side) {
    common::TextReader file(s, common::CompiledRulesetPath(s, "sidebar_default"));
    if (!sidebar::SeekRecord(s, file, record)) return;
    Value field[21];
    for (int32_t k = 2; k <= 20; ++k)
        field[k] = file.ReadReal();
    s.Self(iv::c_id_unit) = field[5];
    sidebar::CountBuilt(s, tab, s.Self(iv::c_id_unit), true);
    sidebar::RecordUpgrades(s, file, side);
    SpawnUnit(s, tab, side);
}

// One finished item: every entry of tabs 3 and 4 with its record number completed.
void CompleteReceived(Scope& s, const Value& record, const Value& side) {
    for (int32_t tab = 3; tab <= 4; ++tab) {
        sidebar::ClearUpgradeScratch(s);
        const InstanceVar real = sidebar::Tabs()[tab - 1].real;
        for (int32_t j = 0; j < Size(s, s.Self(real)); ++j)
            if (Eq(record, At(s, s.Self(real), j))) CompleteEntry(s, tab, At(s, s.Self(real), j), side);
    }
}

struct Received {
    Value record, side;
};

// ---- User event 2's steps ----

// Order replies: the ordered copies join the queue of the entry's tab; a reply for an entry in no
// catalogue is dropped.
void ApplyOrders(Scope& s) {
    int32_t i = 0;
    while (i < Size(s, s.Self(iv::timestamp_read))) {
        s.Self(iv::check_exit) = 0;
        const Value record = At(s, s.Self(iv::id_read), i);
        for (int32_t tab = 1; tab <= 4 && Eq(s.Self(iv::check_exit), 0); ++tab) {
            const sidebar::Tab& t = sidebar::Tabs()[tab - 1];
            for (int32_t j = 0; j < Size(s, s.Self(t.real)); ++j) {
                if (!Eq(record, At(s, s.Self(t.real), j))) continue;
                const double copies = std::trunc(At(s, s.Self(iv::multi_read), i).Real());
                for (int32_t c = 0; c < copies && c < kMostCopies; ++c)
                    s.Call(fn::ds_list_add, {s.Self(t.queue), record});
                DeleteAt(s, {iv::id_read, iv::timestamp_read, iv::multi_read}, i);
                s.Self(iv::check_exit) = 1;
                break;
            }
        }
        if (Eq(s.Self(iv::check_exit), 0)) ++i;
    }
    for (InstanceVar list : {iv::id_read, iv::timestamp_read, iv::multi_read})
        s.Call(fn::ds_list_clear, {s.Self(list)});
}

// Finished items whose tick has come: taken off the receive lists first, then each handled once:
// the local side's cue, voice line, free tab and ready-list place; infantry and vehicles created.
void ApplyCompletions(Scope& s) {
    std::vector<Received> due;
    int32_t k = 0;
    while (k < Size(s, s.Self(iv::id_receive_list))) {
        if (Lt(Global(gv::tickrate2), At(s, s.Self(iv::timestamp_receive_list), k))) {
            ++k;
            continue;
        }
        due.push_back({At(s, s.Self(iv::id_receive_list), k), At(s, s.Self(iv::side_receive_list), k)});
        DeleteAt(s, {iv::id_receive_list, iv::timestamp_receive_list, iv::side_receive_list}, k);
    }
    for (const Received& item : due) {
        bool created = false;
        for (int32_t tab = 1; tab <= 4; ++tab) {
            const sidebar::Tab& t = sidebar::Tabs()[tab - 1];
            for (int32_t j = 0; j < Size(s, s.Self(t.real)); ++j) {
                if (!Eq(item.record, At(s, s.Self(t.real), j))) continue;
                if (Eq(item.side, Global(gv::iam))) {
                    sidebar::Cue(s, obj::obj_created, tab, j);
                    sidebar::VoiceLine(s, tab <= 2 ? kVoiceBuilt : kVoiceUnitReady);
                    s.Self(t.re) = 1;
                    if (tab <= 2) s.Call(fn::ds_list_add, {s.Self(ReadyList(tab)), item.record});
                }
                if (tab >= 3 && !created) {
                    CompleteReceived(s, item.record, item.side);
                    created = true;
                }
            }
        }
    }
}

// Cancellations whose tick has come: one cue each, one voice line per run.
void CancelCues(Scope& s) {
    bool voiced = false;
    for (int32_t k = 0; k < Size(s, s.Self(iv::id_receive_list_cancel)); ++k) {
        if (Lt(Global(gv::tickrate2), At(s, s.Self(iv::timestamp_receive_list_cancel), k))) continue;
        const Value record = At(s, s.Self(iv::id_receive_list_cancel), k);
        for (int32_t tab = 1; tab <= 4; ++tab) {
            const InstanceVar real = sidebar::Tabs()[tab - 1].real;
            for (int32_t j = 0; j < Size(s, s.Self(real)); ++j) {
                if (!Eq(record, At(s, s.Self(real), j))) continue;
                sidebar::Cue(s, obj::obj_cancelled, tab, j);
                if (!voiced) {
                    sidebar::VoiceLine(s, tab <= 2 ? kVoiceBuildCancelled : kVoiceUnitCancelled);
                    voiced = true;
                }
            }
        }
    }
}

// Cancellations whose tick has come leave the queues: the first queued copy of the entry (action
// 0) or every copy. When the head went and a different entry (or nothing) follows, the tab is free
// again and the head's price, paid when it started, comes back.
void ApplyCancellations(Scope& s) {
    int32_t k = 0;
    while (k < Size(s, s.Self(iv::id_receive_list_cancel))) {
        if (Lt(Global(gv::tickrate2), At(s, s.Self(iv::timestamp_receive_list_cancel), k))) {
            ++k;
            continue;
        }
        const Value record = At(s, s.Self(iv::id_receive_list_cancel), k);
        const Value action = At(s, s.Self(iv::action_receive_list_cancel), k);
        int32_t headTab = 0;
        bool single = false;
        for (int32_t tab = 1; tab <= 4 && !single; ++tab) {
            const InstanceVar queue = sidebar::Tabs()[tab - 1].queue;
            int32_t i = 0;
            while (i < Size(s, s.Self(queue))) {
                if (Eq(At(s, s.Self(queue), i), record) && !single) {
                    if (i == 0) headTab = tab;
                    s.Call(fn::ds_list_delete, {s.Self(queue), i});
                    if (Eq(action, 0)) single = true;
                } else {
                    ++i;
                }
            }
        }
        if (headTab != 0) {
            const sidebar::Tab& t = sidebar::Tabs()[headTab - 1];
            if (!Eq(At(s, s.Self(t.queue), 0), record)) {
                if (Eq(s.Self(t.building), 1)) {
                    Value money = Of(obj::ingame_sys, iv::my_money).Get();
                    Of(obj::ingame_sys, iv::my_money) =
                        money + s.Call(fn::script_execute, {scr::scr_refund_server, record});
                }
                s.Self(t.re) = 1;
                s.Self(t.building) = 0;
            }
        }
        s.Self(iv::right_t_var) = 0;
        DeleteAt(
            s,
            {iv::id_receive_list_cancel, iv::timestamp_receive_list_cancel, iv::action_receive_list_cancel},
            k);
    }
}

// Placements whose tick has come, of every side: the structure created at the placed point with
// its record's kind and price, its upgrades recorded. The local side's own placements also count
// against its catalogue, unlock what the new kind allows and leave the ready list.
void ApplyPlacements(Scope& s) {
    sidebar::ClearUpgradeScratch(s);
    s.Self(iv::az) = 0;
    while (s.Self(iv::az).Int() < Size(s, s.Self(iv::s_side_get))) {
        const int32_t az = s.Self(iv::az).Int();
        if (Lt(Global(gv::tickrate2), At(s, s.Self(iv::s_timestamp_get), az))) {
            s.Self(iv::az) = az + 1;
            continue;
        }
        const Value side = At(s, s.Self(iv::s_side_get), az);
        const Value record = At(s, s.Self(iv::s_id_get), az);
        const bool local = Eq(side, Global(gv::iam));
        Value category = 0;
        bool found;
        {
            common::TextReader file(s, common::CompiledRulesetPath(s, "sidebar_default"));
            found = sidebar::SeekRecord(s, file, record);
            if (found) {
                Value field[21];
                for (int32_t k = 2; k <= 20; ++k)
                    field[k] = file.ReadReal();
                s.Self(iv::seekid) = field[5];
                s.Self(iv::givecost) = field[11];
                category = field[12];
                const double tab = std::trunc(category.Real());
                if (local && (tab == 1 || tab == 2))
                    sidebar::CountBuilt(s, static_cast<int32_t>(tab), field[5], false);
                sidebar::RecordUpgrades(s, file, side);
            }
        }
        if (found) {
            if (Gt(s.Self(iv::seekid), 0)) {
                const Value building =
                    s.Call(fn::instance_create,
                           {At(s, s.Self(iv::s_x_get), az), At(s, s.Self(iv::s_y_get), az), obj::test_u});
                Of(building, iv::side) = At(s, s.Self(iv::s_side_get), az);
                Of(building, iv::c_c_id) = s.Self(iv::seekid).Get();
                Of(building, iv::tickcheck) = Global(gv::tickrate2).Get();
                Of(building, iv::str) = 1;
                Of(building, iv::c_w) = s.Self(iv::set_w).Get();
                Of(building, iv::c_h) = s.Self(iv::set_h).Get();
                Of(building, iv::worth) = s.Self(iv::givecost).Get();
            }
            s.Self(iv::receive_id) = s.Self(iv::seekid).Get();
            if (local) s.UserEvent(0);
        }
        DeleteAt(s, {iv::s_id_get, iv::s_x_get, iv::s_y_get, iv::s_timestamp_get}, az);
        if (found && local) {
            for (int32_t tab = 1; tab <= 2; ++tab) {
                if (!Eq(category, tab)) continue;
                const Value ready = s.Self(ReadyList(tab));
                const int32_t at = s.Call(fn::ds_list_find_index, {ready, record}).Int();
                if (at >= 0) s.Call(fn::ds_list_delete, {ready, at});
            }
        }
        s.Call(fn::ds_list_delete, {s.Self(iv::s_side_get), az});
    }
}

}  // namespace

// User event 2: once per turn, the server's replies in the order orders, completions,
// cancellations, placements.
WQ_EVENT(wql_Object_sidebar_Other_12) {
    s.Line(1);
    ApplyOrders(s);
    s.Line(2);
    ApplyCompletions(s);
    s.Line(3);
    CancelCues(s);
    s.Line(4);
    ApplyCancellations(s);
    s.Line(5);
    ApplyPlacements(s);
}

// User event 4: the completions whose tick has come. The entry that moves into the place of one
// handled is left to a later run.
WQ_EVENT(wql_Object_sidebar_Other_14) {
    s.Line(1);
    sidebar::ClearUpgradeScratch(s);
    s.Line(2);
    int32_t i = 0;
    while (i < Size(s, s.Self(iv::id_receive_list))) {
        if (!Lt(Global(gv::tickrate2), At(s, s.Self(iv::timestamp_receive_list), i))) {
            CompleteReceived(s, At(s, s.Self(iv::id_receive_list), i),
                             At(s, s.Self(iv::side_receive_list), i));
            DeleteAt(s, {iv::id_receive_list, iv::timestamp_receive_list, iv::side_receive_list}, i);
        }
        ++i;
    }
}

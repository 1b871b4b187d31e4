// The servers' production: admission (user events 4 and 7), the sidebar look-ups (5, 6, 9, 10) and
// the cancellation with its refund (8), and what the server's files share: the queue tables,
// sending from server_buffer and the sidebar file's record search. temps' entries are at the end.
#include <cmath>

#include "common/Common_Files.h"
#include "common/Common_Grid.h"
#include "net/Server.h"
#include "net/Server_Internal.h"

using namespace wq;

namespace net::server {

namespace {

constexpr int32_t kSeekStart = 0;
constexpr double kUnlimited = 1000000;
constexpr int kTimeAt = 10, kCostAt = 11, kCategoryAt = 12;

#define WQ_SIDE_QUEUES(p)                                                  \
    Queue{iv::ds_##p##_1, iv::ds_##p##_1_c, iv::b_ds_##p##_1},             \
        Queue{iv::ds_##p##_2, iv::ds_##p##_2_c, iv::b_ds_##p##_2},         \
        Queue{iv::ds_##p##_3, iv::ds_##p##_3_c, iv::b_ds_##p##_3}, Queue { \
        iv::ds_##p##_4, iv::ds_##p##_4_c, iv::b_ds_##p##_4                 \
    }

const std::array<Queue, kQueues> kQueueTable = {WQ_SIDE_QUEUES(1), WQ_SIDE_QUEUES(2), WQ_SIDE_QUEUES(3),
                                                WQ_SIDE_QUEUES(4), WQ_SIDE_QUEUES(5), WQ_SIDE_QUEUES(6),
                                                WQ_SIDE_QUEUES(7), WQ_SIDE_QUEUES(8)};
#undef WQ_SIDE_QUEUES

const std::array<InstanceVar, 16> kPlacement = {
    iv::s_queue_1_1, iv::s_queue_1_2, iv::s_queue_2_1, iv::s_queue_2_2, iv::s_queue_3_1, iv::s_queue_3_2,
    iv::s_queue_4_1, iv::s_queue_4_2, iv::s_queue_5_1, iv::s_queue_5_2, iv::s_queue_6_1, iv::s_queue_6_2,
    iv::s_queue_7_1, iv::s_queue_7_2, iv::s_queue_8_1, iv::s_queue_8_2};

const InstanceVar kBuildLimits[kSides] = {iv::reg_bl_1, iv::reg_bl_2, iv::reg_bl_3, iv::reg_bl_4,
                                          iv::reg_bl_5, iv::reg_bl_6, iv::reg_bl_7, iv::reg_bl_8};

// The side 1..8 a number names, 0 for none.
int SideOf(const Value& v) {
    for (int p = 1; p <= kSides; ++p)
        if (Eq(v, p)) return p;
    return 0;
}

// The search of the look-ups: two lines, the name line, then the id; up to the record whose id is
// the key or the end of the file; then the numbers up to `last`.
Record Search(Scope& s, const Value& key, int last) {
    Record r;
    common::TextReader file(s, common::CompiledRulesetPath(s, "sidebar_default"));
    s.Self(iv::file) = file.Handle();
    if (!file.IsOpen()) return r;
    for (;;) {
        file.Readln();
        file.Readln();
        file.ReadString();
        file.Readln();
        const Value id = file.ReadReal();
        if (Eq(id, key)) {
            r.found = true;
            r.number[1] = id.Real();
            break;
        }
        if (file.Eof()) return r;
    }
    for (int n = 2; n <= last; ++n)
        r.number[n] = file.ReadReal().Real();
    return r;
}

// Removes position i of a list.
void DeleteAt(Scope& s, const Value& list, const Value& i) {
    s.Call(fn::ds_list_delete, {list, i});
}

}  // namespace

const std::array<Queue, kQueues>& Queues() {
    return kQueueTable;
}

const std::array<InstanceVar, 16>& PlacementLists() {
    return kPlacement;
}

Value ExecutionTick(Scope& s) {
    (void)s;
    return common::OrZero(Of(obj::tick, iv::tick_k)) + common::OrZero(Of(obj::obj_console, iv::tick_stretch));
}

void Compose(Scope& s, const PacketWriter& message) {
    const Value buffer = s.Self(iv::server_buffer);
    s.Call(fn::buffer_seek, {buffer, kSeekStart, 0});
    for (const PacketWriter::Field& f : message.fields()) {
        const int32_t type = static_cast<int32_t>(f.type);
        if (f.type == PacketWriter::Type::Text)
            s.Call(fn::buffer_write, {buffer, type, f.text.c_str()});
        else
            s.Call(fn::buffer_write, {buffer, type, f.number});
    }
}

void SendTo(Scope& s, const Value& socket) {
    const Value buffer = s.Self(iv::server_buffer);
    s.Call(fn::network_send_packet, {socket, buffer, s.Call(fn::buffer_tell, {buffer})});
}

void Broadcast(Scope& s) {
    const Value list = s.Self(iv::socketlist);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {list})); i++) {
        s.Self(iv::socketid) = s.Call(fn::ds_list_find_value, {list, i});
        SendTo(s, s.Self(iv::socketid));
    }
}

Record Lookup(Scope& s, const Value& id) {
    return Search(s, id, kCategoryAt);
}

int32_t RecordCount(Scope& s, const char* stem) {
    common::TextReader file(s, common::CompiledRulesetPath(s, stem));
    if (!file.IsOpen()) return 0;
    int32_t count = 0;
    while (!file.Eof()) {
        file.Readln();
        file.Readln();
        file.ReadString();
        file.Readln();
        if (Gt(file.ReadReal(), 0)) ++count;
    }
    return count;
}

}  // namespace net::server

using namespace net::server;

// User event 4: the request charged against the side's build limit (multi_receive lowered to what
// it allows) and that many items queued on the side's queue of the item's category. Without a
// sidebar there are no build limits to charge: nothing is granted.
void net::server::Admit(Scope& s) {
    s.Line(1);
    const int side = static_cast<int>(std::trunc(s.Self(iv::side_receive).Real()));
    if (side >= 1 && side <= net::kSides) {
        std::optional<Value> limits = common::Find(Of(obj::sidebar, kBuildLimits[side - 1]));
        if (!limits) {
            s.Self(iv::multi_receive) = 0;
        } else {
            Value v = s.Call(fn::ds_list_find_value, {*limits, s.Self(iv::id_receive)});
            if (v.Kind() != ValueKind::Real) v = 0;  // no such item: nothing to grant
            if (Gt(s.Self(iv::multi_receive), v)) s.Self(iv::multi_receive) = v;
            s.Line(2);
            if (Ne(v, kUnlimited))
                s.Call(fn::ds_list_set, {*limits, s.Self(iv::id_receive), v - s.Self(iv::multi_receive)});
        }
    }
    s.Line(4);
    if (!Gt(s.Self(iv::multi_receive), 0)) return;
    const int p = SideOf(s.Self(iv::side_receive));
    int c = 0;
    for (int k = 1; k <= 4; ++k)
        if (Eq(s.Self(iv::c_cat_save), k)) c = k;
    if (p == 0 || c == 0) return;
    const Queue& q = Queues()[4 * (p - 1) + c - 1];
    const int64_t n = static_cast<int64_t>(std::trunc(s.Self(iv::multi_receive).Real()));
    for (int64_t i = 0; i < n; ++i) {
        s.Call(fn::ds_list_add, {s.Self(q.items), s.Self(iv::id_receive)});
        s.Call(fn::ds_list_add, {s.Self(q.costs), s.Self(iv::store_cost)});
    }
}

// User event 5: the item's cost and category.
void net::server::CostLookup(Scope& s) {
    s.Line(1);
    const Record r = Lookup(s, s.Self(iv::id_receive));
    s.Self(iv::store_cost) = r.number[kCostAt];
    s.Self(iv::c_cat_save) = r.number[kCategoryAt];
}

// User event 6: the production time of item id_receive_internal into row set_y. A time of 0 or
// less (or no record) counts as one step, so that every started item completes.
void net::server::TimeLookup(Scope& s) {
    s.Line(1);
    const Record r = Search(s, s.Self(iv::id_receive_internal), kTimeAt);
    const double time = r.number[kTimeAt] > 0 ? r.number[kTimeAt] : 1;
    s.Call(fn::ds_grid_set, {s.Self(iv::ds_security), 1, std::trunc(s.Self(iv::set_y).Real()), time});
}

// User event 7: the number of queues holding more than id_receive entries.
void net::server::QueueLength(Scope& s) {
    s.Line(1);
    s.Self(iv::send_queue) = 0;
    for (const Queue& q : Queues()) {
        const Value list = s.Self(q.items);
        for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {list})); i++)
            if (Eq(s.Self(iv::id_receive), i)) s.Self(iv::send_queue) += 1;
    }
}

// User event 8: cancel one (action 0) or every waiting occurrence of the item on the side's queues;
// when cancel one found none waiting, or for cancel all, the first running row of the item is
// freed and its cost refunded.
void net::server::Cancel(Scope& s) {
    s.Line(1);
    bool done = false;
    const int side = static_cast<int>(std::trunc(s.Self(iv::side_receive).Real()));
    const bool one = Eq(s.Self(iv::action_receive), 0);
    if (side >= 1 && side <= net::kSides) {
        for (int c = 1; c <= 4 && !done; ++c) {
            const Queue& q = Queues()[4 * (side - 1) + c - 1];
            const Value items = s.Self(q.items), costs = s.Self(q.costs);
            for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {items})); i++) {
                if (!done && Eq(s.Call(fn::ds_list_find_value, {items, i}), s.Self(iv::id_receive))) {
                    DeleteAt(s, items, i);
                    DeleteAt(s, costs, i);
                    i -= 1;
                    if (one) done = true;
                }
            }
        }
    }
    s.Line(20);
    if (!done) {
        const Value grid = s.Self(iv::ds_security);
        for (int k = 1; k <= kQueues && !done; ++k) {
            if (!Eq(SideOfQueue(k), s.Self(iv::side_receive))) continue;
            if (!Eq(s.Call(fn::ds_grid_get, {grid, 0, k}), s.Self(iv::id_receive))) continue;
            if (!Gt(s.Call(fn::ds_grid_get, {grid, 1, k}), 0)) continue;
            s.Call(fn::ds_grid_set, {grid, 1, k, -1});
            const Cell funds = s.Self(iv::player_funds);
            funds.Set(side,
                      funds.At(side) + s.Script(wql_Script_scr_refund_server, {s.Self(iv::id_receive)}));
            done = true;
        }
    }
    if (done) s.Self(iv::confirm_redistribute) = 1;
}

// User event 9: a finished item of category 1 or 2 onto its side's placement list.
void net::server::Deliver(Scope& s) {
    s.Line(1);
    const Record r = Lookup(s, s.Self(iv::value_compare));
    int side = 0;
    for (int k = 1; k <= kQueues; ++k)
        if (Eq(s.Self(iv::value_compare_i), k)) side = SideOfQueue(k);
    if (side == 0 || !r.found) return;
    for (int c = 1; c <= 2; ++c)
        if (Eq(r.number[kCategoryAt], c))
            s.Call(fn::ds_list_add, {s.Self(PlacementLists()[2 * (side - 1) + c - 1]), r.number[1]});
}

// User event 10: one occurrence of the item taken off the side's placement list;
// confirm_redistribute_s says whether it stood there.
void net::server::Placed(Scope& s) {
    s.Line(1);
    s.Self(iv::confirm_redistribute_s) = 0;
    const Record r = Lookup(s, s.Self(iv::id_receive));
    const int side = SideOf(s.Self(iv::side_receive));
    if (side == 0 || !r.found) return;
    for (int c = 1; c <= 2; ++c) {
        if (!Eq(r.number[kCategoryAt], c)) continue;
        const Value list = s.Self(PlacementLists()[2 * (side - 1) + c - 1]);
        for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {list})); i++) {
            if (Eq(s.Self(iv::confirm_redistribute_s), 0) &&
                Eq(s.Call(fn::ds_list_find_value, {list, i}), r.number[1])) {
                DeleteAt(s, list, i);
                s.Self(iv::confirm_redistribute_s) = 1;
            }
        }
    }
}

WQ_EVENT(wql_Object_temps_Other_14) {
    Admit(s);
}

WQ_EVENT(wql_Object_temps_Other_15) {
    CostLookup(s);
}

WQ_EVENT(wql_Object_temps_Other_16) {
    TimeLookup(s);
}

WQ_EVENT(wql_Object_temps_Other_17) {
    QueueLength(s);
}

WQ_EVENT(wql_Object_temps_Other_18) {
    Cancel(s);
}

WQ_EVENT(wql_Object_temps_Other_19) {
    Deliver(s);
}

WQ_EVENT(wql_Object_temps_Other_20) {
    Placed(s);
}

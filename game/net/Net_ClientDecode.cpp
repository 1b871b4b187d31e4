// ReceivedPacket_Client: the client's decoder. With the client as self and the networking event's
// async_load current, it checks the received message whole (net::Parse), stores its fields in the
// client's variables, each id in its own, and applies the decoder's own effects: orders and unit
// functions, the tick release, the tick report alarm, the match seed, the primary buildings, the
// sound of message 10 and the pasted trigger of 2001. It answers 1 when the message was taken, 0
// when it was dropped (the networking event then takes no action either).
#include <cmath>
#include <initializer_list>
#include <string>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "common/Common_Grid.h"
#include "net/Net_Client.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kNoInstance = -4;
constexpr double kRelease = 2;
constexpr double kSoundPriority = 5;

// The variables the fields of each plain message go to, in wire order.
struct StoreRow {
    uint32_t id;
    std::initializer_list<InstanceVar> vars;
};
const StoreRow kStores[] = {
    {2, {iv::c_c_id, iv::write_x, iv::write_y, iv::c_w, iv::c_h, iv::costamount, iv::side}},
    {3, {iv::c_c_id, iv::send_x, iv::send_y, iv::costamount, iv::vehicle, iv::side}},
    {4, {iv::side, iv::type, iv::option_select}},
    {11, {iv::c_socket_set}},
    {101,
     {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::s_x, iv::s_y, iv::brush, iv::tile_set, iv::set_height,
      iv::get_w, iv::get_h, iv::get_c}},
    {102, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r}},
    {103,
     {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::c_id_r, iv::list_type_r, iv::c_side_get,
      iv::c_script_get}},
    {104, {iv::side_receive, iv::u_id_r, iv::type_angle, iv::dir_angle}},
    {105, {iv::side_receive, iv::u_id_r, iv::mouse_x_r, iv::mouse_y_r}},
    {106, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::u_id_r}},
    {107, {iv::side_receive, iv::u_id_r, iv::mouse_x_r, iv::mouse_y_r}},
    {108, {iv::side_receive, iv::u_id_r, iv::mouse_x_r, iv::mouse_y_r}},
    {109, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::u_id_r}},
    {120,
     {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::s_x, iv::s_y, iv::set_height, iv::get_w, iv::get_h,
      iv::get_c, iv::get_a}},
    {128, {iv::side_receive, iv::u_id_r, iv::mouse_x_r, iv::mouse_y_r}},
    {129, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::u_id_r}},
    {131, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::u_id_r}},
    {132, {iv::side_receive, iv::u_id_r, iv::mouse_x_r, iv::mouse_y_r}},
    {140, {iv::tempread, iv::alt_tick}},
    {150, {iv::tempread}},
    {701, {iv::side_read, iv::id_read_real, iv::timestamp_client, iv::multi_read_read, iv::queue_read}},
    {704, {iv::side_read, iv::id_read_real, iv::action_read_real, iv::timestamp_client}},
    {706, {iv::side_read, iv::id_read_real, iv::s_x_get, iv::s_y_get, iv::s_timestamp_get}},
    {801, {iv::side_read, iv::u_get_type, iv::id_get_real, iv::timestamp_get_prime}},
    {2000,
     {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::get_r, iv::get_g, iv::get_b, iv::get_d, iv::get_m}},
    {2001, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r}},
    {2400, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::deb_get}},
    {2555, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::deb_get}},
    {2556, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::deb_get}},
    {3000, {iv::side_receive}},
    {3702, {iv::side_read, iv::id_read_real, iv::timestamp_client}},
};

void Store(Scope& s, const net::Message& m) {
    for (const StoreRow& row : kStores) {
        if (row.id != m.id) continue;
        size_t i = 0;
        for (InstanceVar v : row.vars)
            if (i < m.words.size()) s.Self(v) = m.words[i++];
        return;
    }
}

// The received bytes: the buffer under "buffer" of async_load.
bool ReceivedBytes(Scope& s, const uint8_t** data, size_t* size) {
    Value index = s.Call(fn::ds_map_find_value, {s.Self(bv::async_load), "buffer"});
    if (index.Kind() != ValueKind::Real) return false;
    IBuffer* buffer = Buffer_Get(index.Int());
    if (!buffer || buffer->size < 0) return false;
    *data = buffer->Data();
    *size = static_cast<size_t>(buffer->size);
    return true;
}

// An order stamp the lockstep can still honour: after the current tick and on a barrier tick
// (60, then every tick_stretch ticks).
bool StampInFuture(double stamp) {
    if (!(stamp > Global(gv::tickrate2).Real())) return false;
    const double stretch = Of(obj::obj_console, iv::tick_stretch).Real();
    const double first = 60;
    if (stamp < first) return false;
    if (!(stretch >= 1)) return stamp == first;
    return std::fmod(stamp - first, std::floor(stretch)) == 0 && std::floor(stretch) == stretch;
}

// A stamp the lockstep cannot honour means the two ends no longer agree: the match ends.
void EndMatchOnStamp(Scope& s, const net::Message& m) {
    s.Call(fn::show_debug_message,
           {("ERROR: message " + std::to_string(m.id) + " stamped for tick " +
             std::to_string(static_cast<uint64_t>(m.words[0])) + " at tick " +
             std::to_string(static_cast<int64_t>(Global(gv::tickrate2).Real())) + ": the match ends")
                .c_str()});
    s.Self(bv::room) = room::main;
}

// While the lockstep waits at a barrier the units are deactivated (the tick's freeze), and a `with`
// would pass them over: an order that arrives then would be lost on this machine alone. The units
// are reached for the order's writes and frozen again.
class ReachFrozenUnits {
public:
    explicit ReachFrozenUnits(Scope& s)
        : s_(s), frozen_(Eq(common::OrZero(Of(obj::tick, iv::must_freeze)), 1)) {
        if (frozen_) s_.Call(fn::instance_activate_object, {obj::test_u});
    }
    ~ReachFrozenUnits() {
        if (frozen_) s_.Call(fn::instance_deactivate_object, {obj::test_u});
    }
    ReachFrozenUnits(const ReachFrozenUnits&) = delete;
    ReachFrozenUnits& operator=(const ReachFrozenUnits&) = delete;

private:
    Scope& s_;
    bool frozen_;
};

// Message 1: each entry's order to the units carrying its id.
void ApplyOrders(Scope& s, const net::Message& m) {
    ReachFrozenUnits reach(s);
    const Value stamp = m.words[0];
    s.Self(iv::timestamp) = stamp;
    s.Self(iv::size_get) = m.words[1];
    for (size_t at = 2; at + 4 <= m.words.size(); at += 4) {
        s.Self(iv::l_get_u) = m.words[at];
        s.Self(iv::a_c) = m.words[at + 1];
        s.Self(iv::a_x) = m.words[at + 2];
        s.Self(iv::a_y) = m.words[at + 3];
        for (With with(s, obj::test_u); with.Next();) {
            if (!Eq(s.Self(iv::u_id), s.Other(iv::l_get_u))) continue;
            s.Self(iv::timestamp) = stamp;
            s.Self(iv::attack_order) = 0;
            s.Self(iv::target) = kNoInstance;
            s.Self(iv::att_x) = 0;
            s.Self(iv::att_y) = 0;
            s.Self(iv::attack_target) = s.Other(iv::a_c);
            s.Self(iv::mouse_x_x) = s.Other(iv::a_x);
            s.Self(iv::mouse_y_y) = s.Other(iv::a_y);
        }
    }
}

// Message 430: each entry's function to the unit carrying its id, when the unit is of the side the
// entry names.
void ApplyFunctions(Scope& s, const net::Message& m) {
    ReachFrozenUnits reach(s);
    const Value stamp = m.words[0];
    s.Self(iv::timestamp) = stamp;
    s.Self(iv::size_get) = m.words[1];
    for (size_t at = 2; at + 3 <= m.words.size(); at += 3) {
        s.Self(iv::val1) = m.words[at];
        s.Self(iv::val2) = m.words[at + 1];
        s.Self(iv::val3) = m.words[at + 2];
        for (With with(s, obj::test_u); with.Next();) {
            if (!Eq(s.Self(iv::u_id), s.Other(iv::val1)) || !Eq(s.Self(iv::side), s.Other(iv::val2)))
                continue;
            s.Self(iv::function_timestamp) = stamp;
            s.Self(iv::function_side) = s.Other(iv::val2);
            s.Self(iv::function_type) = s.Other(iv::val3);
        }
    }
}

// A list of the trigger's, made here when its Create gave none.
Value ListOf(Scope& s, InstanceVar v) {
    const ValueKind k = s.Self(v).Kind();
    if (k == ValueKind::Unset || k == ValueKind::Undefined) s.Self(v) = s.Call(fn::ds_list_create);
    return s.Self(v);
}

// Message 2001: the pasted trigger with its flags, conditions and actions.
void PasteTrigger(Scope& s, const net::Message& m) {
    const int32_t made = InstanceCreate(m.words[1], m.words[2], obj::trigger);
    s.Self(iv::var_inst_t) = made;
    size_t at = 3;
    for (With with(s, made); with.Next();) {
        s.Self(iv::fireonce) = m.words[at++];
        s.Self(iv::disabled) = m.words[at++];
        const InstanceVar lists[2] = {iv::table_y_event, iv::table_y_action};
        const InstanceVar tables[2] = {iv::table_x_event, iv::table_x_action};
        const int* counts[2] = {triggers::kConditionParameters, triggers::kActionParameters};
        for (int part = 0; part < 2; ++part) {
            const uint32_t n = static_cast<uint32_t>(m.words[at++]);
            s.Other(iv::get_size_t) = static_cast<double>(n);
            Value list = ListOf(s, lists[part]);
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t type = static_cast<uint32_t>(m.words[at++]);
                s.Call(fn::ds_list_add, {list, static_cast<double>(type)});
                for (int p = 0; p < counts[part][type]; ++p)
                    s.Self(tables[part]).Set(static_cast<int32_t>(i), p, m.words[at++]);
            }
        }
    }
}

bool EditorOn() {
    return Eq(Of(obj::ingame_sys, iv::editing), 1);
}

}  // namespace

namespace net {

bool EditorMessageAllowed(const Message& m) {
    if (!EditorOn()) return false;
    if (m.id == 101 || m.id == 120) {
        const size_t w = m.id == 101 ? 8 : 6;
        const double width = m.words[w], height = m.words[w + 1];
        if (width < 1 || width > kMaxBrush || height < 1 || height > kMaxBrush) return false;
        if (!CellOnMap(m.words[1], m.words[2])) return false;
    }
    return true;
}

}  // namespace net

WQ_SCRIPT(wql_Script_ReceivedPacket_Client) {
    s.Line(1);
    if (!Eq(s.Self(iv::onceonly), 0)) return s.Return(0);
    s.Self(iv::onceonly) = 1;
    s.Line(3);
    const uint8_t* data = nullptr;
    size_t size = 0;
    std::optional<net::Message> m;
    if (ReceivedBytes(s, &data, &size)) m = net::Parse(data, size, net::kFromServer);
    const net::MessageRow* row = m ? net::FindMessage(m->id) : nullptr;
    bool taken = row && row->clientReads && (!row->editor || net::EditorMessageAllowed(*m));
    if (taken && (m->id == 1 || m->id == 430) && m->words[1] > 0 && !StampInFuture(m->words[0])) {
        EndMatchOnStamp(s, *m);
        taken = false;
    }
    if (taken) {
        s.Line(4);
        s.Self(iv::sent_for) = static_cast<double>(m->kind);
        s.Self(iv::msgid) = static_cast<double>(m->id);
        Store(s, *m);
        s.Line(5);
        switch (m->id) {
            case 1:
                ApplyOrders(s, *m);
                break;
            case 430:
                ApplyFunctions(s, *m);
                break;
            case 10:
                s.Call(fn::audio_play_sound, {snd::snd_1, kSoundPriority, 0});
                break;
            case 140:
                if (Eq(s.Self(iv::tempread), kRelease) && InstanceExists(s, obj::tick))
                    Of(obj::tick, iv::will_unfreeze) = 1;
                break;
            case 151:
                for (With with(s, obj::tick); with.Next();)
                    s.Self(bv::alarm, 0) = 1;
                break;
            case 801:
                for (With with(s, obj::ingame_sys); with.Next();) {
                    s.Call(fn::ds_list_add, {s.Self(iv::prime_side), s.Other(iv::side_read)});
                    s.Call(fn::ds_list_add, {s.Self(iv::prime_type), s.Other(iv::u_get_type)});
                    s.Call(fn::ds_list_add, {s.Self(iv::prime_id), s.Other(iv::id_get_real)});
                    s.Call(fn::ds_list_add, {s.Self(iv::prime_timestamp), s.Other(iv::timestamp_get_prime)});
                }
                break;
            case 1799:
                // The match's seed for the simulation generator, before the map loader may go on.
                s.Call(fn::random_set_seed, {m->words[0]});
                Of(obj::obj_console, iv::proceed_load) = 1;
                break;
            case 2001:
                PasteTrigger(s, *m);
                break;
            case 3000:
                s.Self(iv::message_get) = m->texts[0].c_str();
                break;
            default:
                break;
        }
    }
    s.Line(6);
    s.Self(iv::onceonly) = 0;
    return s.Return(taken ? 1 : 0);
}

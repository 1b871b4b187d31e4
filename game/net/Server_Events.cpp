// temps (object 31): "Create_0 Destroy_0 Step_0 Other_3 Other_11 Other_12 Other_14 Other_15 Other_16
// Other_17 Other_18 Other_19 Other_20 Other_21 Other_22 Other_68 Draw_0". The production user
// events (14 to 20) are in Server_Production.cpp, the networking event in Server_Network.cpp.
// The bodies here are shared with the second server object, temps_new (Server_TempsNew.cpp).
#include <arpa/inet.h>
#include <algorithm>
#include <cmath>

#include "Files/Networking/Networking.h"
#include "Files/Networking/Networking_Socket.h"
#include "Files/Object/Object_Instance.h"
#include "common/Common_Grid.h"
#include "net/Net_Catalogue.h"
#include "net/Server.h"
#include "net/Server_Internal.h"
#include "triggers/TriggerTables.h"

using namespace wq;
using namespace net::server;

namespace {

constexpr int32_t kTcp = 0, kBufferFixed = 0, kBufferAlignment = 4;
constexpr double kGreen = 65280, kWhite = 16777215;
constexpr int kGridRows = 33;
constexpr int kBatch = 50;

// The listening socket: a quick start (one expected player) listens on this machine only, a lobby
// match where the network settings say; at most the expected number of players, 1 to 8.
Value OpenServer(Scope& s) {
    const double expected = common::OrZero(Of(obj::obj_console, iv::exp_players)).Real();
    const int32_t clients = static_cast<int32_t>(
        std::clamp(std::isnan(expected) ? 1.0 : std::trunc(expected), 1.0, static_cast<double>(net::kSides)));
    if (clients > 1) return s.Call(fn::network_create_server, {kTcp, net::MatchPort(), clients});
    const uint32_t saved = Network_ListenAddress();
    Network_SetListenAddress("127.0.0.1");
    Value id = s.Call(fn::network_create_server, {kTcp, net::MatchPort(), clients});
    char text[INET_ADDRSTRLEN] = {};
    in_addr a{};
    a.s_addr = saved;
    Network_SetListenAddress(inet_ntop(AF_INET, &a, text, sizeof text));
    return id;
}

void SetAll(Scope& s, std::initializer_list<InstanceVar> vars, const Value& v) {
    for (InstanceVar var : vars)
        s.Self(var) = v;
}

// The bookkeeping lists only the second server keeps: nothing fills them, its reset empties them.
const InstanceVar kExtraLists[] = {iv::b_l_id_1,  iv::b_l_num_1, iv::b_l_limit_1, iv::b_l_owner_1,
                                   iv::b_l_id_2,  iv::b_l_num_2, iv::b_l_limit_2, iv::b_l_owner_2,
                                   iv::b_l_id_3,  iv::b_l_num_3, iv::b_l_limit_3, iv::b_l_owner_3,
                                   iv::b_l_id_4,  iv::b_l_num_4, iv::b_l_limit_4, iv::b_l_owner_4,
                                   iv::s_queue_1, iv::s_queue_2, iv::debug_list};

// Block A of the create event: the state the instance gets (again).
void CreateState(Scope& s, const Variant& v) {
    SetAll(s, {iv::store_cost, iv::deb_type, iv::stats, iv::u_side_get, iv::u_script_get}, 0);
    const Cell funds = s.Self(iv::player_funds);
    for (int p = 0; p <= net::kSides; ++p)
        funds.Set(p, 10000);
    for (InstanceVar list : {iv::function_side, iv::function_type, iv::function_uid})
        s.Self(list) = s.Call(fn::ds_list_create);
    s.Self(iv::confirm_re) = 0;
    s.Self(iv::ds_security) = s.Call(fn::ds_grid_create, {3, kGridRows});
    SetAll(s, {iv::get_r, iv::get_g, iv::get_b, iv::get_d, iv::get_m}, 0);
    s.Self(iv::server_buffer) =
        s.Call(fn::buffer_create, {static_cast<double>(net::kMaxMessage), kBufferFixed, kBufferAlignment});
    s.Self(iv::server_id) = OpenServer(s);
    SetAll(s,
           {iv::id_prime_temp, iv::u_id_get_type, iv::s_x_receive, iv::s_y_receive, iv::value_compare,
            iv::value_compare_i, iv::action_receive, iv::confirm_redistribute, iv::confirm_redistribute_s,
            iv::send_queue, iv::set_y, iv::c_cat_save},
           0);
    const Value grid = s.Self(iv::ds_security);
    for (int r = 0; r < kGridRows; ++r) {
        s.Call(fn::ds_grid_set, {grid, 1, r, -1});
        s.Call(fn::ds_grid_set, {grid, 2, r, 0});
    }
    s.Call(fn::ds_grid_set, {grid, 0, 0, "ID"});
    s.Call(fn::ds_grid_set, {grid, 1, 0, "TIME"});
    s.Call(fn::ds_grid_set, {grid, 2, 0, "STAT"});
    for (const Queue& q : Queues())
        s.Self(q.items) = s.Call(fn::ds_list_create);
    for (InstanceVar list : PlacementLists())
        s.Self(list) = s.Call(fn::ds_list_create);
    for (const Queue& q : Queues())
        s.Self(q.start) = 0;
    if (v.extraLists) {
        for (InstanceVar list : kExtraLists)
            s.Self(list) = s.Call(fn::ds_list_create);
        for (InstanceVar list : {iv::select_send, iv::select_list})
            s.Self(list) = s.Call(fn::ds_list_create);
        SetAll(s, {iv::send_method, iv::socket2, iv::s_c_get, iv::playercount, iv::s_d_debug}, 0);
        SetAll(s, {iv::o_name, iv::get_ip_temp}, "");
    }
    SetAll(s,
           {iv::id_receive, iv::id_receive_internal, iv::multi_receive, iv::player_get, iv::get_w, iv::get_h,
            iv::get_c, iv::get_a, iv::timestamp, iv::target_get, iv::alt_tick2, iv::alt_tick},
           0);
    s.Self(iv::socketlist) = s.Call(fn::ds_list_create);
    SetAll(s, {iv::sent_for, iv::stat_count, iv::msgid, iv::confirm_side_d, iv::set_height, iv::side_receive},
           0);
    SetAll(s,
           {iv::send_x, iv::send_y, iv::size_get, iv::socketid, iv::c_c_id, iv::c_h, iv::costamount,
            iv::vehicle, iv::type, iv::option_select, iv::side},
           0);
    SetAll(s, {iv::c_id_r, iv::list_type_r}, 0);
    SetAll(s, {iv::text_name_lobby, iv::text_string_lobby}, "");
    SetAll(s,
           {iv::type_angle, iv::dir_angle, iv::mouse_xx, iv::mouse_yy, iv::s_x, iv::s_y, iv::brush,
            iv::tile_set, iv::u_id_r, iv::mouse_x_r, iv::mouse_y_r, iv::confirm_side},
           0);
    TableCreated(s);
}

// What the destroy and the game-end events release: the listener, the buffer, the client list
// and the clients' connections.
void Release(Scope& s) {
    TableDestroyed(s);
    s.Line(1);
    s.Call(fn::network_destroy, {s.Self(iv::server_id)});
    s.Line(2);
    s.Call(fn::buffer_delete, {s.Self(iv::server_buffer)});
    s.Line(3);
    s.Call(fn::ds_list_destroy, {s.Self(iv::socketlist)});
}

bool MatchRunning(Scope& s) {
    return Eq(s.Self(bv::room), room::offline) && Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0);
}

// The production dispatch: the head item of each free queue starts when its tick is reached and
// its side can pay.
void Dispatch(Scope& s) {
    const Value grid = s.Self(iv::ds_security);
    const Cell funds = s.Self(iv::player_funds);
    for (int k = 1; k <= kQueues; ++k) {
        const Queue& q = Queues()[k - 1];
        const Value items = s.Self(q.items), costs = s.Self(q.costs);
        if (s.Call(fn::ds_list_empty, {items}).Truth()) continue;
        if (!Eq(s.Call(fn::ds_grid_get, {grid, 1, k}), -1)) continue;
        if (!Ge(Global(gv::tickrate2), s.Self(q.start))) continue;
        const int p = SideOfQueue(k);
        if (!Ge(funds.At(p), s.Call(fn::ds_list_find_value, {costs, 0}))) continue;
        s.Call(fn::ds_grid_set, {grid, 0, k, s.Call(fn::ds_list_find_value, {items, 0})});
        s.Self(iv::set_y) = k;
        s.Self(iv::id_receive_internal) = s.Call(fn::ds_list_find_value, {items, 0});
        s.UserEvent(6);
        s.Call(fn::ds_list_delete, {items, 0});
        funds.Set(p, funds.At(p) - s.Call(fn::ds_list_find_value, {costs, 0}));
        s.Call(fn::ds_list_delete, {costs, 0});
    }
}

// The countdown: running items count down while their side has the building of their category;
// a finished item frees its queue, goes onto the placement list and is announced to every client.
void Countdown(Scope& s, uint32_t finishedId) {
    static constexpr int kColumn[5] = {0, 0, 0, 1, 2};
    const Value grid = s.Self(iv::ds_security);
    std::optional<Value> primaries = common::Find(Of(obj::sidebar, iv::primaries));
    for (int k = 1; k <= kQueues; ++k) {
        const int p = SideOfQueue(k), x = kColumn[CategoryOfQueue(k)];
        const bool building = primaries && !Eq(s.Call(fn::ds_grid_get, {*primaries, x, p}), 0);
        if (Gt(s.Call(fn::ds_grid_get, {grid, 1, k}), -1) && building)
            s.Call(fn::ds_grid_add, {grid, 1, k, -1});
        if (!Eq(s.Call(fn::ds_grid_get, {grid, 1, k}), 0)) continue;
        s.Call(fn::ds_grid_set, {grid, 1, k, -1});
        s.Self(iv::value_compare) = s.Call(fn::ds_grid_get, {grid, 0, k});
        s.Self(iv::value_compare_i) = k;
        s.UserEvent(9);
        const Value tick = ExecutionTick(s);
        Compose(s, net::PacketWriter(net::kFromServer, finishedId)
                       .u32(p)
                       .u32(s.Call(fn::ds_grid_get, {grid, 0, k}).Real())
                       .u32(tick.Real()));
        Broadcast(s);
        s.Self(Queues()[k - 1].start) = tick;
    }
}

}  // namespace

namespace net::server {

const Variant kTemps{obj::temps, true, false, 3702, 32};
const Variant kTempsNew{obj::temps_new, false, true, 702, 31};

void CreateEvent(Scope& s, const Variant& v) {
    s.Line(1);
    if (v.setUpEvery) {
        for (With with(s, v.object); with.Next();)
            CreateState(s, v);
    } else {
        // Self alone: setting another live instance up again would drop lists and a listener it
        // still holds.
        CreateState(s, v);
    }
    s.Line(40);
    for (int k = 0; k <= triggers::kConditionKinds; ++k)
        s.Self(iv::x_s_t_e).Set(k, triggers::kConditionParameters[k]);
    for (int k = 0; k <= triggers::kActionKinds; ++k)
        s.Self(iv::x_s_t_a).Set(k, triggers::kActionParameters[k]);
    s.Self(iv::get_l_e).Set(0, 0);
    s.Self(iv::get_l_a).Set(0, 0);
    SetAll(s, {iv::get_once, iv::get_disabled}, 0);
    if (v.extraLists) s.Self(iv::x_t) = 0;
    s.Self(iv::get_t_e).Set(0, 0, 0);
    s.Self(iv::get_t_a).Set(0, 0, 0);
    for (InstanceVar list : {iv::l_send_target, iv::l_send_x, iv::l_send_y, iv::l_real_list})
        s.Self(list) = s.Call(fn::ds_list_create);
    for (const Queue& q : Queues())
        s.Self(q.costs) = s.Call(fn::ds_list_create);
}

void DestroyEvent(Scope& s) {
    Release(s);
    s.Line(4);
    s.Script(wql_Script_console_print, {kGreen, "A server has been destroyed!"});
}

void StepEvent(Scope& s, const Variant& v) {
    s.Line(1);
    TableStep(s);
    s.Line(2);
    if (MatchRunning(s)) Dispatch(s);
    s.Line(60);
    if (MatchRunning(s)) Countdown(s, v.finishedId);
}

// Game end: what the destroy event releases, without the console line.
void GameEndEvent(Scope& s) {
    Release(s);
}

// User event 1: every client's side, to that client alone.
void ClientNumbers(Scope& s) {
    s.Line(1);
    const Value list = s.Self(iv::socketlist);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {list})); i++) {
        s.Self(iv::socketid) = s.Call(fn::ds_list_find_value, {list, i});
        const int32_t side = net::ServerSideOf(s.self->id, s.Self(iv::socketid).Int());
        Compose(s, net::PacketWriter(net::kFromServer, 11).u32(side ? side : (i + 1).Real()));
        SendTo(s, s.Self(iv::socketid));
    }
}

// User event 2: the host's sound and message 100 naming `side`.
void SideMessage(Scope& s) {
    s.Line(1);
    s.Call(fn::audio_play_sound, {snd::snd_1, 5, 0});
    s.Line(2);
    Compose(s, net::PacketWriter(net::kFromServer, 100).u32(s.Self(iv::side).Real()));
    Broadcast(s);
}

// User event 11: the production state back to a new server's; funds, connections and move orders
// stay.
void ResetState(Scope& s, const Variant& v) {
    s.Line(1);
    for (InstanceVar list : {iv::function_side, iv::function_type, iv::function_uid})
        s.Call(fn::ds_list_clear, {s.Self(list)});
    const Value grid = s.Self(iv::ds_security);
    for (int r = 0; r < kGridRows; ++r) {
        s.Call(fn::ds_grid_set, {grid, 0, r, 0});
        s.Call(fn::ds_grid_set, {grid, 1, r, -1});
        s.Call(fn::ds_grid_set, {grid, 2, r, 0});
    }
    for (const Queue& q : Queues())
        s.Call(fn::ds_list_clear, {s.Self(q.items)});
    for (const Queue& q : Queues())
        s.Call(fn::ds_list_clear, {s.Self(q.costs)});
    for (InstanceVar list : PlacementLists())
        s.Call(fn::ds_list_clear, {s.Self(list)});
    if (v.extraLists)
        for (InstanceVar list : kExtraLists)
            s.Call(fn::ds_list_clear, {s.Self(list)});
    for (const Queue& q : Queues())
        s.Self(q.start) = 0;
}

// User event 12: up to 50 move orders as message 1, then up to 50 function orders as message 430,
// oldest first, both stamped with the execution tick, to every client.
void OrderBroadcast(Scope& s) {
    s.Line(1);
    const Value units = s.Self(iv::l_real_list);
    if (!s.Call(fn::ds_list_empty, {units}).Truth()) {
        const int n = std::min(kBatch, s.Call(fn::ds_list_size, {units}).Int());
        net::PacketWriter w(net::kFromServer, 1);
        w.u32(ExecutionTick(s).Real()).u32(n);
        const Value targets = s.Self(iv::l_send_target), xs = s.Self(iv::l_send_x), ys = s.Self(iv::l_send_y);
        for (int i = 0; i < n; ++i) {
            w.u32(s.Call(fn::ds_list_find_value, {units, 0}).Real())
                .u32(s.Call(fn::ds_list_find_value, {targets, 0}).Real())
                .s32(s.Call(fn::ds_list_find_value, {xs, 0}).Real())
                .s32(s.Call(fn::ds_list_find_value, {ys, 0}).Real());
            for (const Value& list : {units, targets, xs, ys})
                s.Call(fn::ds_list_delete, {list, 0});
        }
        Compose(s, w);
        Broadcast(s);
    }
    s.Line(20);
    const Value sides = s.Self(iv::function_side);
    if (s.Call(fn::ds_list_empty, {sides}).Truth()) return;
    const int n = std::min(kBatch, s.Call(fn::ds_list_size, {sides}).Int());
    net::PacketWriter w(net::kFromServer, 430);
    w.u32(ExecutionTick(s).Real()).u32(n);
    const Value ids = s.Self(iv::function_uid), types = s.Self(iv::function_type);
    for (int i = 0; i < n; ++i) {
        w.u32(s.Call(fn::ds_list_find_value, {ids, 0}).Real())
            .u32(s.Call(fn::ds_list_find_value, {sides, 0}).Real())
            .u32(s.Call(fn::ds_list_find_value, {types, 0}).Real());
        for (const Value& list : {ids, sides, types})
            s.Call(fn::ds_list_delete, {list, 0});
    }
    Compose(s, w);
    Broadcast(s);
}

// The status display of the production queues, while the console has switched it on.
void DrawStatus(Scope& s, const Variant& v) {
    s.Line(1);
    s.Call(fn::draw_set_valign, {0});
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(2);
    if (!Eq(s.Self(iv::stats), 1) || !Eq(s.Self(bv::view_current), 0)) return;
    const Value x0 = s.Self(bv::view_xview, 0), y0 = s.Self(bv::view_yview, 0);
    const Value grid = s.Self(iv::ds_security);
    for (int r = 1; r <= v.statsRows; ++r)
        for (int c = 0; c < 3; ++c)
            s.Call(fn::draw_text, {x0 + (128 + 32 * c), y0 + (128 + 16 * r),
                                   s.Call(fn::string, {s.Call(fn::ds_grid_get, {grid, c, r})})});
    s.Line(5);
    for (int c = 1; c <= 4; ++c) {
        const Value list = s.Self(Queues()[c - 1].items);
        for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {list})); i++)
            s.Call(fn::draw_text,
                   {x0 + (480 + 32 * c), y0 + 64 + 16 * i, s.Call(fn::ds_list_find_value, {list, i})});
    }
}

}  // namespace net::server

WQ_EVENT(wql_Object_temps_Create_0) {
    CreateEvent(s, kTemps);
}

WQ_EVENT(wql_Object_temps_Destroy_0) {
    DestroyEvent(s);
}

WQ_EVENT(wql_Object_temps_Step_0) {
    StepEvent(s, kTemps);
}

WQ_EVENT(wql_Object_temps_Other_3) {
    GameEndEvent(s);
}

WQ_EVENT(wql_Object_temps_Other_11) {
    ClientNumbers(s);
}

WQ_EVENT(wql_Object_temps_Other_12) {
    SideMessage(s);
}

WQ_EVENT(wql_Object_temps_Other_21) {
    ResetState(s, kTemps);
}

WQ_EVENT(wql_Object_temps_Other_22) {
    OrderBroadcast(s);
}

WQ_EVENT(wql_Object_temps_Draw_0) {
    DrawStatus(s, kTemps);
}

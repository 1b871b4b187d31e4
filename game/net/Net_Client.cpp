// client_main (object 30): "Create_0 Destroy_0 Alarm_0 Alarm_10 Mouse_54 Other_3 Other_10 Other_12
// Other_13 Other_14 Other_15 Other_21 Other_22 Other_68 Draw_0". The right press is in
// Net_Orders.cpp, the decoder in Net_ClientDecode.cpp, the editor actions in Net_EditorActions.cpp.
#include "net/Net_Client.h"

#include <cmath>
#include <map>

#include "Files/Object/Object_Instance.h"
#include "common/Common_Grid.h"
#include "net/Net_Send.h"
#include "net/Net_TestOptions.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kTcp = 0;
constexpr int32_t kBufferFixed = 0, kBufferAlignment = 4;
constexpr double kDataReceived = 3;
constexpr double kChatLife = 600;
constexpr double kChatLines = 5;
constexpr double kSides = 8;
constexpr double kGreen = 65280;
constexpr const char* kLoopback = "127.0.0.1";

// The host the client connects to: obj_console's connec_to_i when it holds a text, else this
// machine.
Value ServerAddress() {
    Value address = Of(obj::obj_console, iv::connec_to_i).Get();
    const char* text = address.Kind() == ValueKind::String ? address.Text() : nullptr;
    return (text && *text) ? address : Value(kLoopback);
}

// Members refused at the match start: the attempts each client_main has left.
constexpr int kConnectRetries = 20;
constexpr int kConnectRetrySteps = 15;
std::map<int32_t, int>& ConnectRetries() {
    static std::map<int32_t, int> retries;
    return retries;
}

// Connects the client's socket to the match server and sends the hello; whether it connected.
bool ConnectToServer(Scope& s) {
    const Value connected = s.Call(
        fn::network_connect, {s.Self(iv::socket), ServerAddress(), static_cast<double>(net::MatchPort())});
    if (!Eq(connected, 0)) return false;
    s.Line(6);
    net::SendThrough(s, s.Self(iv::client_buffer), s.Self(iv::socket),
                     net::PacketWriter(net::kFromClient, net::kHelloId).text(net::kHelloText));
    return true;
}

void Append(Scope& s, InstanceVar list, const Value& value) {
    s.Call(fn::ds_list_add, {s.Self(list), value});
}

// 701 and 704 for the local side, 706 for any side: the sidebar's reply lists.
void SidebarReplies(Scope& s, uint32_t id) {
    if (id != 706 && !Eq(s.Self(iv::side_read), Global(gv::iam))) return;
    for (With with(s, obj::sidebar); with.Next();) {
        if (id == 701) {
            Append(s, iv::id_read, s.Other(iv::id_read_real));
            Append(s, iv::timestamp_read, s.Other(iv::timestamp_client));
            Append(s, iv::multi_read, s.Other(iv::multi_read_read));
        } else if (id == 704) {
            Append(s, iv::id_receive_list_cancel, s.Other(iv::id_read_real));
            Append(s, iv::timestamp_receive_list_cancel, s.Other(iv::timestamp_client));
            Append(s, iv::action_receive_list_cancel, s.Other(iv::action_read_real));
        } else {
            Append(s, iv::s_side_get, s.Other(iv::side_read));
            Append(s, iv::s_id_get, s.Other(iv::id_read_real));
            Append(s, iv::s_x_get, s.Other(iv::s_x_get));
            Append(s, iv::s_y_get, s.Other(iv::s_y_get));
            Append(s, iv::s_timestamp_get, s.Other(iv::s_timestamp_get));
        }
    }
}

// 3702: a production entry for the local side, each id listed once.
void ProductionEntry(Scope& s) {
    for (With with(s, obj::sidebar); with.Next();) {
        if (!Eq(s.Other(iv::side_read), Global(gv::iam))) continue;
        s.Other(iv::con_add) = 0;
        Value list = s.Self(iv::id_receive_list);
        for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {list})); i++)
            if (Eq(s.Call(fn::ds_list_find_value, {list, i}), s.Other(iv::id_read_real)))
                s.Other(iv::con_add) = 1;
        if (Eq(s.Other(iv::con_add), 0)) {
            Append(s, iv::side_receive_list, s.Other(iv::side_read));
            Append(s, iv::id_receive_list, s.Other(iv::id_read_real));
            Append(s, iv::timestamp_receive_list, s.Other(iv::timestamp_client));
        }
        s.Other(iv::side_read) = 0;
        s.Other(iv::id_read_real) = 0;
        s.Other(iv::timestamp_client) = 0;
    }
}

// 3000: a chat line; the five newest stay.
void ChatLine(Scope& s) {
    net::test::ChatReceived(s.Self(iv::side_receive), s.Self(iv::message_get));
    for (With with(s, obj::ingame_sys); with.Next();) {
        Append(s, iv::chat_player, s.Other(iv::side_receive));
        Append(s, iv::chat_string, s.Other(iv::message_get));
        Append(s, iv::chat_life, kChatLife);
        if (Gt(s.Call(fn::ds_list_size, {s.Self(iv::chat_player)}), kChatLines)) {
            s.Call(fn::ds_list_delete, {s.Self(iv::chat_player), 0});
            s.Call(fn::ds_list_delete, {s.Self(iv::chat_string), 0});
            s.Call(fn::ds_list_delete, {s.Self(iv::chat_life), 0});
        }
    }
}

// The networking event's own action for a message the decoder took.
void Act(Scope& s, uint32_t id) {
    switch (id) {
        case 3:
            // The side indexes the match's per-side lists: one out of range is no unit of this match.
            if (Ge(s.Self(iv::side), 1) && Le(s.Self(iv::side), kSides)) s.UserEvent(5);
            break;
        case 11:
            s.UserEvent(11);
            break;
        case 701:
        case 704:
        case 706:
            SidebarReplies(s, id);
            break;
        case 3000:
            ChatLine(s);
            break;
        case 3702:
            ProductionEntry(s);
            break;
        default:
            if (const net::MessageRow* row = net::FindMessage(id); row && row->editor)
                net::ApplyEditorAction(s, id);
            break;
    }
}

}  // namespace

WQ_EVENT(wql_Object_client_main_Create_0) {
    s.Line(1);
    s.Self(iv::tos) = s.Call(fn::ds_list_create);
    s.Line(2);
    s.Self(iv::client_buffer) =
        s.Call(fn::buffer_create, {static_cast<double>(net::kMaxMessage), kBufferFixed, kBufferAlignment});
    s.Line(3);
    s.Self(iv::socket) = s.Call(fn::network_create_socket, {kTcp});
    // Every variable the client's events and decoder read, before anything can arrive.
    s.Line(4);
    for (InstanceVar v : {iv::one,
                          iv::onceonly,
                          iv::sent_for,
                          iv::msgid,
                          iv::timestamp,
                          iv::l_get_u,
                          iv::a_c,
                          iv::a_x,
                          iv::a_y,
                          iv::c_c_id,
                          iv::write_x,
                          iv::write_y,
                          iv::c_w,
                          iv::c_h,
                          iv::costamount,
                          iv::side,
                          iv::send_x,
                          iv::send_y,
                          iv::vehicle,
                          iv::type,
                          iv::option_select,
                          iv::socket_remove,
                          iv::new_player_count,
                          iv::c_socket_set,
                          iv::side_receive,
                          iv::mouse_xx,
                          iv::mouse_yy,
                          iv::s_x,
                          iv::s_y,
                          iv::brush,
                          iv::tile_set,
                          iv::set_height,
                          iv::get_w,
                          iv::get_h,
                          iv::get_a,
                          iv::mouse_x_r,
                          iv::mouse_y_r,
                          iv::u_id_r,
                          iv::type_angle,
                          iv::dir_angle,
                          iv::c_id_r,
                          iv::c_side_get,
                          iv::c_script_get,
                          iv::list_type_r,
                          iv::tempread,
                          iv::alt_tick,
                          iv::val1,
                          iv::val2,
                          iv::val3,
                          iv::side_read,
                          iv::id_read_real,
                          iv::timestamp_client,
                          iv::multi_read_read,
                          iv::queue_read,
                          iv::action_read_real,
                          iv::s_x_get,
                          iv::s_y_get,
                          iv::s_timestamp_get,
                          iv::id_get_real,
                          iv::u_get_type,
                          iv::timestamp_get_prime,
                          iv::get_r,
                          iv::get_g,
                          iv::get_b,
                          iv::get_d,
                          iv::get_m,
                          iv::get_size_t,
                          iv::var_inst_t,
                          iv::deb_get,
                          iv::snapdest,
                          iv::snapdes_x,
                          iv::snapdes_y,
                          iv::att_inst,
                          iv::send_target,
                          iv::x_s,
                          iv::y_s,
                          iv::inst4,
                          iv::con_add,
                          iv::inst_check,
                          iv::mouse_inst,
                          iv::size_get,
                          iv::type_event})
        s.Self(v) = 0;
    s.Self(iv::get_c) = 1;
    s.Self(iv::message_get) = "";
    // The connection; a server that answers gets the hello first. A lobby's members take the match
    // start in the same step as its host, whose server may not listen yet: a member that is
    // refused tries again a few times.
    s.Line(5);
    if (!ConnectToServer(s) && !Eq(common::OrZero(Of(obj::obj_console, iv::hosting_server)), 1)) {
        ConnectRetries()[s.self->id] = kConnectRetries;
        s.Self(bv::alarm, 10) = kConnectRetrySteps;
    }
    s.Line(7);
    s.Self(iv::list_select) = s.Call(fn::ds_list_create);
    s.Line(8);
    for (int k = 0; k <= triggers::kConditionKinds; ++k)
        s.Self(iv::x_s_t_e).Set(k, triggers::kConditionParameters[k]);
    for (int k = 0; k <= triggers::kActionKinds; ++k)
        s.Self(iv::x_s_t_a).Set(k, triggers::kActionParameters[k]);
}

WQ_EVENT(wql_Object_client_main_Destroy_0) {
    ConnectRetries().erase(s.self->id);
    s.Line(1);
    s.Call(fn::network_destroy, {s.Self(iv::socket)});
    s.Line(2);
    s.Script(wql_Script_console_print, {kGreen, "A client has been destroyed!"});
}

WQ_EVENT(wql_Object_client_main_Alarm_0) {}

// A refused member's next connection attempt, on a fresh socket.
WQ_EVENT(wql_Object_client_main_Alarm_10) {
    auto retry = ConnectRetries().find(s.self->id);
    if (retry == ConnectRetries().end()) return;
    s.Line(1);
    s.Call(fn::network_destroy, {s.Self(iv::socket)});
    s.Self(iv::socket) = s.Call(fn::network_create_socket, {kTcp});
    if (ConnectToServer(s) || --retry->second <= 0) {
        ConnectRetries().erase(retry);
        return;
    }
    s.Self(bv::alarm, 10) = kConnectRetrySteps;
}

// Game end: the connection, then the buffer.
WQ_EVENT(wql_Object_client_main_Other_3) {
    s.Line(1);
    s.Call(fn::network_destroy, {s.Self(iv::socket)});
    s.Line(2);
    s.Call(fn::buffer_delete, {s.Self(iv::client_buffer)});
}

WQ_EVENT(wql_Object_client_main_Other_10) {}

// User event 2: message 2, a structure placed at the cell under the mouse.
WQ_EVENT(wql_Object_client_main_Other_12) {
    s.Line(1);
    net::SendThrough(s, s.Self(iv::client_buffer), s.Self(iv::socket),
                     net::PacketWriter(net::kFromClient, 2)
                         .u32(s.Self(iv::c_c_id).Real())
                         .u32(Of(obj::grid_handle, iv::exec_x).Real())
                         .u32(Of(obj::grid_handle, iv::exec_y).Real())
                         .u32(s.Self(iv::c_w).Real())
                         .u32(s.Self(iv::c_h).Real())
                         .u32(s.Self(iv::costamount).Real())
                         .u32(Global(gv::iam).Real()));
}

WQ_EVENT(wql_Object_client_main_Other_13) {}

// User event 4: message 3, a unit produced at (x_s, y_s).
WQ_EVENT(wql_Object_client_main_Other_14) {
    s.Line(1);
    net::SendThrough(s, s.Self(iv::client_buffer), s.Self(iv::socket),
                     net::PacketWriter(net::kFromClient, 3)
                         .u32(s.Self(iv::c_c_id).Real())
                         .u32(s.Self(iv::x_s).Real())
                         .u32(s.Self(iv::y_s).Real())
                         .u32(s.Self(iv::costamount).Real())
                         .u32(s.Self(iv::vehicle).Real())
                         .u32(Global(gv::iam).Real()));
}

// User event 5: the unit a message 3 of the server announces.
WQ_EVENT(wql_Object_client_main_Other_15) {
    s.Line(1);
    s.Self(iv::inst4) = InstanceCreate(s.Self(iv::send_x).Real(), s.Self(iv::send_y).Real(), obj::test_u);
    s.Line(2);
    for (With with(s, s.Self(iv::inst4).Get()); with.Next();) {
        s.Self(iv::c_c_id) = s.Other(iv::c_c_id);
        s.Self(iv::costamount) = s.Other(iv::costamount);
        s.Self(iv::vehicle) = s.Other(iv::vehicle);
        s.Self(iv::side) = s.Other(iv::side);
    }
}

// User event 11: the server's welcome names the side bound to this connection; it is taken only
// while no match runs: before the match room has its tick object (the welcome's usual moment), or
// while that tick has not started.
WQ_EVENT(wql_Object_client_main_Other_21) {
    s.Line(1);
    if (!InstanceExists(s, obj::tick) || Eq(Of(obj::tick, iv::start), 0))
        Global(gv::iam) = s.Self(iv::c_socket_set);
    net::test::Welcomed(s.Self(iv::c_socket_set));
}

WQ_EVENT(wql_Object_client_main_Other_22) {}

// The networking event: data on the client's own socket is decoded and acted on.
WQ_EVENT(wql_Object_client_main_Other_68) {
    s.Line(1);
    if (!Eq(s.Self(iv::one), 0)) return;
    s.Self(iv::one) = 1;
    s.Line(3);
    s.Self(iv::type_event) = s.Call(fn::ds_map_find_value, {s.Self(bv::async_load), "type"});
    s.Line(4);
    if (std::trunc(s.Self(iv::type_event).Real()) == kDataReceived &&
        Eq(s.Call(fn::ds_map_find_value, {s.Self(bv::async_load), "id"}), s.Self(iv::socket))) {
        s.Line(5);
        if (s.Script(wql_Script_ReceivedPacket_Client).Truth() &&
            Eq(s.Self(iv::sent_for), static_cast<double>(net::kFromServer))) {
            s.Line(6);
            Act(s, static_cast<uint32_t>(s.Self(iv::msgid).Int()));
        }
    }
    s.Line(7);
    s.Self(iv::one) = 0;
}

WQ_EVENT(wql_Object_client_main_Draw_0) {}

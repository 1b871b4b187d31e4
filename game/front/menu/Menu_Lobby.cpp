// obj_menu: the lobby. The networking event reads every lobby message, the step event tracks the
// pointer and sends one lobby-details answer or one ping at a time, alarm 1 advertises a hosted
// lobby to the master server, and joining, roster changes and the match start are user events 5
// and 7 and key O; alarm 4 hands over to the match objects.
//
// Each message is taken only on the connection it belongs to: the address list on menu_socket;
// pings and lobby details on connections accepted by the ping server (server_id); join requests
// and roster change requests, on a hosting menu, on connections accepted by its lobby server;
// roster, roster change and match start on lobby_socket. A host reaches its own lobby through
// lobby_socket like every member: socket_c_list holds the lobby server's connection of each
// member, the host's own first.
//
// Connects are non-blocking: a connect's result arrives as a networking event (type 4), and the
// message it was made for goes out then. temp_socket carries one connect at a time.
#include <algorithm>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "front/menu/Menu.h"
#include "net/Net_TestOptions.h"

using namespace wq;
using namespace menu;

namespace {

constexpr double kTcp = 0;
constexpr int kConnect = 1, kDisconnect = 2, kData = 3, kConnectResult = 4;
constexpr int kAnswer = 1, kPingOut = 2;

Value Load(const Scope& s, const char* key) {
    return s.Call(fn::ds_map_find_value, {s.Self(bv::async_load), key});
}

std::string TextOf(const Value& v) {
    return v.Is(ValueKind::String) && v.Text() ? v.Text() : "";
}

bool Is(const Value& socket, const Value& mine) {
    return socket.Is(ValueKind::Real) && Ge(mine, 0) && Eq(socket, mine);
}

// A non-blocking connect of `socket`; false when it failed at once.
bool ConnectLater(Scope& s, const Value& socket, const Value& address, const Value& port,
                  InstanceVar result) {
    s.Call(fn::network_set_config, {1, 1});
    const Value connected = s.Call(fn::network_connect, {socket, address, port});
    s.Call(fn::network_set_config, {1, 0});
    s.Self(result) = connected;
    return Ge(connected, 0);
}

// The connect of temp_socket ended: its message goes out when it succeeded, a ping leaves its
// record either way, and temp_socket is made new.
void FinishTemp(Scope& s, bool succeeded) {
    MenuNet& net = Net(s);
    if (succeeded) Send(s, s.Self(iv::temp_socket), net.tempMessage);
    if (net.tempKind == kPingOut) {
        Add(s, iv::ping_list, Value(net.tempAddress.c_str()));
        Add(s, iv::time_list, static_cast<double>(NowUs()));
    }
    net.tempKind = 0;
    s.Call(fn::network_destroy, {s.Self(iv::temp_socket)});
    s.Self(iv::temp_socket) = s.Call(fn::network_create_socket, {kTcp});
}

void StartTemp(Scope& s, int kind, LobbyMessage message, const std::string& address, const Value& port) {
    MenuNet& net = Net(s);
    net.tempKind = kind;
    net.tempMessage = std::move(message);
    net.tempAddress = address;
    if (!ConnectLater(s, s.Self(iv::temp_socket), Value(address.c_str()), port, iv::temp_connect))
        FinishTemp(s, false);
}

// The pick list of a roster column holds the value.
bool InPickList(Scope& s, int column, int value) {
    switch (column) {
        case 0:
        case 1:
            return value >= 1 && value <= 8;
        case 2:
            return value < Size(s, iv::faction_list);
        case 3:
            return value >= 1 && value <= 5;
        case 4:
            return value >= 1 && value <= 9;
        default:
            return false;
    }
}

int Clamp(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}
int ClampFaction(Scope& s, int value) {
    return Clamp(value, 0, std::max(0, Size(s, iv::faction_list) - 1));
}

// One cell of a roster by the column codes: 0 and 1 colour, 2 faction, 3 team and 4 start (both
// counted from 1 on the wire).
void StoreCell(Scope& s, const InstanceVar* roster, int column, int row, int value) {
    switch (column) {
        case 0:
        case 1:
            Replace(s, roster[2], row, value);
            break;
        case 2:
            Replace(s, roster[1], row, ClampFaction(s, value));
            break;
        case 3:
            Replace(s, roster[3], row, Clamp(value - 1, 0, 4));
            break;
        case 4:
            Replace(s, roster[5], row, Clamp(value - 1, 0, 8));
            break;
        default:
            break;
    }
}

void AddressList(Scope& s, LobbyReader& r) {
    const int n = r.Byte();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; i < n; ++i) {
        std::string address = r.Text(), port = r.Text();
        pairs.emplace_back(std::move(address), std::move(port));
    }
    if (!r.ok()) return;
    s.Self(iv::get_size) = n;
    for (const auto& [address, portText] : pairs) {
        int32_t port = 0;
        if (!IsIPv4(address) || !ParsePort(portText, &port)) continue;
        if (static_cast<size_t>(Size(s, iv::client_to_ping_ip)) >= kMaxMasterEntries) break;
        s.Self(iv::send_ping) = Value(address.c_str());
        s.Self(iv::send_port_2) = Value(portText.c_str());
        Add(s, iv::client_to_ping_ip, s.Self(iv::send_ping));
        Add(s, iv::client_to_ping_port, s.Self(iv::send_port_2));
    }
}

void PingIn(Scope& s, LobbyReader& r) {
    const std::string portText = r.Text();
    int32_t port = 0;
    if (!r.ok() || !ParsePort(portText, &port)) return;
    const std::string from = TextOf(Load(s, "ip"));
    MenuNet& net = Net(s);
    const int64_t now = NowUs();
    auto last = net.lastPing.find(from);
    if (last != net.lastPing.end() && now - last->second < kPingRecordLifeUs) return;
    if (static_cast<size_t>(Size(s, iv::send_to_ip)) >= kMaxPingAnswers) return;
    net.lastPing[from] = now;
    Add(s, iv::send_to_ip, Value(from.c_str()));
    Add(s, iv::send_to_port, port);
}

void LobbyDetails(Scope& s, LobbyReader& r) {
    r.Text();  // the answering menu's public address
    const std::string name = r.Text(), map = r.Text();
    const int players = r.Byte(), limit = r.Byte();
    const std::string portText = r.Text();
    int32_t port = 0;
    if (!r.ok() || !ParsePort(portText, &port)) return;
    if (!IsPlayerName(name, kMaxNameBytes + 7) || !IsPlayerName(map)) return;
    // The row is the pinged address's only when the answer comes from that address; the address
    // the answer names is the host's own view of itself and decides nothing.
    const std::string from = TextOf(Load(s, "ip"));
    const int32_t n = Size(s, iv::ping_list);
    for (int32_t i = 0; i < n; ++i) {
        if (TextOf(At(s, iv::ping_list, i)) != from) continue;
        Add(s, iv::lobby_name_list, Value(name.c_str()));
        Add(s, iv::lobby_map_list, Value(map.c_str()));
        Add(s, iv::lobby_player_list, players);
        Add(s, iv::lobby_maxplayer_list, limit);
        Add(s, iv::lobby_port_list, port);
        const double stamp = At(s, iv::time_list, i).Real();
        Add(s, iv::lobby_ping_list, (static_cast<double>(NowUs()) - stamp) / 1000 + 1);
        Add(s, iv::lobby_ip_list, Value(from.c_str()));
        Delete(s, iv::ping_list, i);
        Delete(s, iv::time_list, i);
        return;
    }
}

void JoinRequest(Scope& s, LobbyReader& r, const Value& from) {
    const std::string name = r.Text();
    if (!r.ok() || !IsPlayerName(name)) return;
    if (Find(s, iv::socket_c_list, from) >= 0) return;
    Add(s, iv::socket_c_list, from);
    const InstanceVar* roster = HostRoster();
    Add(s, roster[0], Value(name.c_str()));
    Add(s, roster[1], 0);
    Add(s, roster[2], Size(s, iv::socket_c_list));
    for (int c : {3, 4, 5})
        Add(s, roster[c], 0);
    SendToMembers(s, RosterMessage(s));
}

void Roster(Scope& s, LobbyReader& r) {
    struct Entry {
        std::string name;
        int bytes[5];
    };
    const int n = r.Byte();
    std::vector<Entry> entries(static_cast<size_t>(n));
    for (Entry& e : entries) {
        e.name = r.Text();
        for (int& b : e.bytes)
            b = r.Byte();
        if (!IsPlayerName(e.name)) return;
    }
    if (!r.ok()) return;
    const InstanceVar* roster = MemberRoster();
    for (int c = 0; c < 6; ++c)
        Clear(s, roster[c]);
    for (const Entry& e : entries) {
        Add(s, roster[0], Value(e.name.c_str()));
        Add(s, roster[1], ClampFaction(s, e.bytes[0]));
        Add(s, roster[2], e.bytes[1]);
        Add(s, roster[3], Clamp(e.bytes[2], 0, 4));
        Add(s, roster[4], e.bytes[3]);
        Add(s, roster[5], Clamp(e.bytes[4], 0, 8));
    }
    if (Eq(s.Self(iv::get_p_pos), 0)) {
        Global(gv::iam) = n;
        s.Self(iv::get_p_pos) = 1;
    }
}

// A roster change request: the sender's own row only (the host's connection, row 0, may change
// every row), a column with a pick list and a value from it.
void ChangeRequest(Scope& s, LobbyReader& r, const Value& from) {
    const int column = r.Byte(), row = r.Byte(), value = r.Byte();
    if (!r.ok()) return;
    const int32_t sender = Find(s, iv::socket_c_list, from);
    if (sender < 0 || (sender != 0 && sender != row)) return;
    if (row >= Size(s, iv::s_name_list) || !InPickList(s, column, value)) return;
    StoreCell(s, HostRoster(), column, row, value);
    SendToMembers(s, LobbyMessage(kToMenu, kRosterChange).Byte(column).Byte(row).Byte(value));
}

void RosterChange(Scope& s, LobbyReader& r) {
    const int column = r.Byte(), row = r.Byte(), value = r.Byte();
    if (!r.ok() || column > 4 || row >= Size(s, iv::c_name_list)) return;
    StoreCell(s, MemberRoster(), column, row, value);
}

void Data(Scope& s, const Value& from) {
    MenuNet& net = Net(s);
    const Value index = Load(s, "buffer");
    s.Self(iv::buffer) = index;
    IBuffer* buffer = index.Is(ValueKind::Real) ? Buffer_Get(index.Int()) : nullptr;
    if (!buffer || buffer->size < 0) return;
    LobbyReader r(buffer->Data(), static_cast<size_t>(buffer->size));
    s.Self(iv::sent_for) = r.Byte();
    s.Self(iv::msgid) = r.Byte();
    if (!r.ok() || !Eq(s.Self(iv::sent_for), kToMenu)) return;
    const bool onMaster = Is(from, s.Self(iv::menu_socket));
    const bool onPingServer = from.Is(ValueKind::Real) && net.pingClients.count(from.Int()) > 0;
    const bool onLobbyServer =
        Eq(s.Self(iv::i_host), 1) && from.Is(ValueKind::Real) && net.lobbyClients.count(from.Int()) > 0;
    const bool fromHost = Is(from, s.Self(iv::lobby_socket));
    switch (s.Self(iv::msgid).Int()) {
        case kAddressList:
            if (onMaster) AddressList(s, r);
            break;
        case kPing:
            if (onPingServer) PingIn(s, r);
            break;
        case kLobbyDetails:
            if (onPingServer) LobbyDetails(s, r);
            break;
        case kJoinRequest:
            if (onLobbyServer) JoinRequest(s, r, from);
            break;
        case kRoster:
            if (fromHost) Roster(s, r);
            break;
        case kChangeRequest:
            if (onLobbyServer) ChangeRequest(s, r, from);
            break;
        case kRosterChange:
            if (fromHost) RosterChange(s, r);
            break;
        case kMatchStart:
            if (fromHost && !net.handOver) {
                net.handOver = true;
                // Every menu takes the start in the same step; a member's client connects at once,
                // so it waits while the host's match server starts listening.
                s.Self(bv::alarm, 4) = Eq(s.Self(iv::i_host), 1) ? 1 : kMemberHandOverSteps;
                net::test::LobbyStarted(static_cast<size_t>(Size(s, iv::c_name_list)), Global(gv::iam));
            }
            break;
        default:
            break;
    }
}

// A connection accepted by one of the menu's servers, or lost.
void Connection(Scope& s, bool connected) {
    MenuNet& net = Net(s);
    const Value server = Load(s, "id"), socket = Load(s, "socket");
    if (!socket.Is(ValueKind::Real)) return;
    const int32_t id = socket.Int();
    if (Is(server, s.Self(iv::server_id))) {
        if (connected)
            net.pingClients.insert(id);
        else
            net.pingClients.erase(id);
        return;
    }
    if (!Is(server, s.Self(iv::lobby_server))) return;
    if (connected) {
        net.lobbyClients.insert(id);
        // The host's own connection, made while its lobby_socket connects: first in the list.
        if (net.hostSelfPending && TextOf(Load(s, "ip")) == kLoopback) {
            net.hostSelfPending = false;
            s.Call(fn::ds_list_insert, {s.Self(iv::socket_c_list), 0, socket});
        }
        return;
    }
    net.lobbyClients.erase(id);
    if (Find(s, iv::socket_c_list, socket) >= 0) net.goneMembers[id] = kGoneMemberSteps;
}

void ConnectResult(Scope& s) {
    MenuNet& net = Net(s);
    const Value socket = Load(s, "socket");
    const bool succeeded = Load(s, "succeeded").Truth();
    if (Is(socket, s.Self(iv::menu_socket))) net.menuConnected = succeeded;
    if (Is(socket, s.Self(iv::lobby_socket)) && net.lobbyPending) {
        net.lobbyPending = false;
        net.lobbyConnected = succeeded;
        if (succeeded && net.joinPending)
            Send(s, s.Self(iv::lobby_socket),
                 LobbyMessage(kToMenu, kJoinRequest).Text(TextOf(s.Self(iv::my_actual_name))));
        net.joinPending = false;
    }
    if (Is(socket, s.Self(iv::temp_socket)) && net.tempKind != 0) FinishTemp(s, succeeded);
}

// A member whose lobby connection closed leaves the roster after kGoneMemberSteps steps.
void DropGoneMembers(Scope& s) {
    MenuNet& net = Net(s);
    bool dropped = false;
    for (auto it = net.goneMembers.begin(); it != net.goneMembers.end();) {
        if (--it->second > 0) {
            ++it;
            continue;
        }
        const int32_t row = Find(s, iv::socket_c_list, it->first);
        if (row >= 0) {
            Delete(s, iv::socket_c_list, row);
            for (int c = 0; c < 6; ++c)
                if (row < Size(s, HostRoster()[c])) Delete(s, HostRoster()[c], row);
            dropped = true;
        }
        it = net.goneMembers.erase(it);
    }
    if (dropped) SendToMembers(s, RosterMessage(s));
}

bool InRange(double low, const Value& v, double high) {
    return Lt(low, v.Real()) && Lt(v.Real(), high);
}

}  // namespace

// Alarm 1: the advert of a hosted lobby, every 1500 steps for an online one.
WQ_EVENT(wql_Object_obj_menu_Alarm_1) {
    s.Line(1);
    if (Net(s).menuConnected)
        Send(s, s.Self(iv::menu_socket),
             LobbyMessage(kToMaster, kAdvert)
                 .Text(TextOf(Of(obj::obj_console, iv::ipv4).Get()))
                 .Byte(s.Self(iv::ran_1).Real())
                 .Byte(s.Self(iv::ran_2).Real())
                 .Byte(s.Self(iv::ran_3).Real())
                 .Text(TextOf(s.Call(fn::string, {s.Self(iv::my_port)}))));
    s.Line(2);
    if (Eq(s.Self(iv::lobby_active), 1) && Eq(s.Self(iv::lobby_create_type), 0)) s.Self(bv::alarm, 1) = 1500;
}

// Alarm 4: the match hand-over. The host starts the match server for every member of its list,
// every member (the host too) its match client, which connects to connec_to_i.
WQ_EVENT(wql_Object_obj_menu_Alarm_4) {
    s.Line(1);
    if (Eq(s.Self(iv::i_host), 1)) {
        Of(obj::obj_console, iv::hosting_server) = 1;
        Of(obj::obj_console, iv::exp_players) = Size(s, iv::socket_c_list);
        InstanceCreate(0, 0, obj::temps);
    }
    s.Line(2);
    InstanceCreate(0, 0, obj::client_main);
    s.Line(3);
    s.Self(bv::alarm, 5) = 10;
}

WQ_EVENT(wql_Object_obj_menu_Step_0) {
    const Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    s.Line(1);
    if (Eq(s.Self(iv::menu_is_sub), 0)) {
        if (Lt(s.Self(iv::highlight_alpha), 0.5)) s.Self(iv::highlight_alpha) += Value(0.05);
        const double vx = s.Self(bv::view_xview, 0).Get().Real(), vy = s.Self(bv::view_yview, 0).Get().Real();
        if (InRange(vx, mx, vx + 636)) {
            const int32_t n = Size(s, iv::submenu);
            for (int32_t i = 0; i < n; ++i) {
                if (!InRange(vy + 224 + 64.0 * i, my, vy + 288 + 64.0 * i)) continue;
                s.Self(iv::menu_highlight) = i;
                if (!Eq(s.Self(iv::menu_highlight), s.Self(iv::highlight_prev)))
                    s.Self(iv::highlight_alpha) = 0;
                s.Self(iv::highlight_prev) = i;
            }
        }
    }
    s.Line(2);
    if (Eq(s.Self(iv::menu_is_sub), 1) && Le(640, mx.Real()) && Le(mx.Real(), 960)) {
        const double top = s.Self(iv::y_offset).Real();
        const int32_t n = Size(s, iv::menu_sub);
        for (int32_t i = 0; i < n; ++i)
            if (InRange(top + 64.0 * i, my, top + 64 + 64.0 * i)) s.Self(iv::menu_sub_select) = i;
    }
    s.Line(3);
    if (Eq(s.Self(iv::display_tab), 3)) {
        const int32_t rows = Size(s, iv::lobby_name_list);
        if (InRange(1200, mx, 1904))
            for (int32_t i = 0; i < rows; ++i)
                if (InRange(80 + 16.0 * i, my, 96 + 16.0 * i)) s.Self(iv::lobby_highlight) = i;
        if (Lt(mx.Real(), 1200) || Gt(mx.Real(), 1904) || Lt(my.Real(), 80) ||
            Gt(my.Real(), 80 + 16.0 * rows))
            s.Self(iv::lobby_highlight) = -1;
    }
    s.Line(4);
    for (int32_t i = 0; i < Size(s, iv::ping_list);) {
        if (NowUs() - At(s, iv::time_list, i).Real() > kPingRecordLifeUs) {
            Delete(s, iv::ping_list, i);
            Delete(s, iv::time_list, i);
        } else {
            ++i;
        }
    }
    s.Line(5);
    s.Self(iv::count) -= Value(1);
    s.Self(iv::join_timer) -= Value(1);
    if (Lt(s.Self(iv::menu_buffer), 0)) return;  // quick start: no lobby traffic
    DropGoneMembers(s);

    MenuNet& net = Net(s);
    s.Line(6);
    if (net.tempKind == 0 && Size(s, iv::send_to_ip) > 0) {
        const Value name = s.Self(iv::my_actual_name);
        LobbyMessage details(kToMenu, kLobbyDetails);
        details.Text(TextOf(Of(obj::obj_console, iv::ipv4).Get()))
            .Text(TextOf(name) + "'s Game")
            .Text(TextOf(s.Self(iv::map_name)))
            .Byte(Size(s, iv::socket_c_list))
            .Byte(s.Self(iv::max_players).Real())
            .Text(TextOf(s.Call(fn::string, {s.Self(iv::my_port)})));
        const std::string address = TextOf(At(s, iv::send_to_ip, 0));
        const Value port = At(s, iv::send_to_port, 0);
        Delete(s, iv::send_to_ip, 0);
        Delete(s, iv::send_to_port, 0);
        StartTemp(s, kAnswer, std::move(details), address, port);
    }
    s.Line(7);
    if (net.tempKind == 0 && Size(s, iv::client_to_ping_ip) > 0) {
        LobbyMessage ping(kToMenu, kPing);
        ping.Text(TextOf(s.Call(fn::string, {s.Self(iv::my_port)})));
        const std::string address = TextOf(s.Call(fn::string, {At(s, iv::client_to_ping_ip, 0)}));
        const Value port = s.Call(fn::real, {At(s, iv::client_to_ping_port, 0)});
        Delete(s, iv::client_to_ping_ip, 0);
        Delete(s, iv::client_to_ping_port, 0);
        StartTemp(s, kPingOut, std::move(ping), address, port);
    }
}

// User event 5: join the lobby of the selected browser row. The join request goes out once the
// connection to the host's lobby server is made.
WQ_EVENT(wql_Object_obj_menu_Other_15) {
    s.Line(1);
    if (Eq(s.Self(iv::lobby_select), -1) || !Eq(s.Self(iv::lobby_active), 0)) return;
    const int32_t row = s.Self(iv::lobby_select).Int();
    if (row < 0 || row >= Size(s, iv::lobby_ip_list)) return;
    const Value a = s.Call(fn::string, {At(s, iv::lobby_ip_list, row)});
    const Value p = At(s, iv::lobby_port_list, row);
    s.Line(2);
    s.Self(iv::get_p_pos) = 0;
    MenuNet& net = Net(s);
    net.lobbyPending = net.joinPending = true;
    if (!ConnectLater(s, s.Self(iv::lobby_socket), a, p + 1, iv::temp_connect))
        net.lobbyPending = net.joinPending = false;
    s.Line(3);
    Of(obj::obj_console, iv::mem_ip) = a;
    Of(obj::obj_console, iv::mem_port) = p + 1;
    Of(obj::obj_console, iv::connec_to_i) = a;
    Of(obj::obj_console, iv::connec_to_p) = p + 2;
    s.Line(4);
    s.Self(iv::lobby_active) = 1;
    s.Self(iv::display_tab) = 4;
}

// User event 7: the pick of the roster's dropdown goes to the host.
WQ_EVENT(wql_Object_obj_menu_Other_17) {
    s.Line(1);
    if (Net(s).lobbyConnected)
        Send(s, s.Self(iv::lobby_socket),
             LobbyMessage(kToMenu, kChangeRequest)
                 .Byte(s.Self(iv::x_select_lobby).Real())
                 .Byte(s.Self(iv::y_select_lobby).Real())
                 .Byte(s.Self(iv::sub_sel).Real()));
    s.Line(2);
    s.Self(iv::lobby_sub_menu) = 0;
}

// User event 9: a new lobby list from the master server.
WQ_EVENT(wql_Object_obj_menu_Other_19) {
    s.Line(1);
    for (InstanceVar v :
         {iv::lobby_name_list, iv::lobby_map_list, iv::lobby_player_list, iv::lobby_maxplayer_list,
          iv::lobby_ping_list, iv::lobby_port_list, iv::lobby_ip_list})
        Clear(s, v);
    s.Line(2);
    if (Net(s).menuConnected) Send(s, s.Self(iv::menu_socket), LobbyMessage(kToMaster, kListRequest));
}

WQ_EVENT(wql_Object_obj_menu_Other_68) {
    s.Line(1);
    if (Lt(s.Self(iv::menu_buffer), 0)) return;  // quick start: no endpoint of the menu's
    const Value type = Load(s, "type");
    s.Self(iv::type_event) = type;
    switch (type.Int()) {
        case kConnect:
            Connection(s, true);
            break;
        case kDisconnect:
            Connection(s, false);
            break;
        case kConnectResult:
            ConnectResult(s);
            break;
        case kData:
            Data(s, Load(s, "id"));
            break;
        default:
            break;
    }
}

// Key O: the host starts the match for every member, itself included; the intro video stops.
WQ_EVENT(wql_Object_obj_menu_KeyPress_79) {
    s.Line(1);
    if (!Eq(Of(obj::obj_console, bv::visible), 0)) return;
    if (Ge(s.Self(iv::menu_buffer), 0)) SendToMembers(s, LobbyMessage(kToMenu, kMatchStart));
    s.Line(2);
    if (InstanceExists(s, obj::obj_video_player))
        for (With with(s, obj::obj_video_player); with.Next();)
            s.Script(wql_Script_video_stop);
}

namespace menu {

// The hosting step of the lobby form: the lobby server on my_port + 1, the host's row, and the
// host's own connection to its lobby through 127.0.0.1.
void HostLobby(Scope& s) {
    MenuNet& net = Net(s);
    s.Self(iv::lobby_name) = "Game123456789";
    s.Self(iv::map_name) = "Map123456789";
    s.Self(iv::max_players) = 8;
    s.Self(iv::lobby_active) = 1;
    if (Eq(s.Self(iv::lobby_create_type), 0)) s.Self(bv::alarm, 1) = 1;
    s.Self(iv::lobby_server) = s.Call(fn::network_create_server, {kTcp, Value(s.Self(iv::my_port)) + 1, 8});
    s.Self(iv::i_host) = 1;
    const Value name = s.Self(iv::my_actual_name);
    const double row[] = {1, 1, 0, 0, 0};
    for (const InstanceVar* roster : {HostRoster(), MemberRoster()}) {
        Add(s, roster[0], name);
        for (int c = 1; c < 6; ++c)
            Add(s, roster[c], row[c - 1]);
    }
    if (Ge(s.Self(iv::lobby_socket), 0) && Ge(s.Self(iv::lobby_server), 0)) {
        net.lobbyPending = net.hostSelfPending = true;
        if (!ConnectLater(s, s.Self(iv::lobby_socket), kLoopback, Value(s.Self(iv::my_port)) + 1,
                          iv::temp_connect))
            net.lobbyPending = net.hostSelfPending = false;
    }
    Of(obj::obj_console, iv::connec_to_i) = kLoopback;
    Of(obj::obj_console, iv::connec_to_p) = Value(s.Self(iv::my_port)) + 2;
    s.UserEvent(10);
}

}  // namespace menu

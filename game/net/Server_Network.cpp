// The servers' networking event and its decoder ReceivedPacket_Server: connections of the server's own
// listener are bound to sides and admitted by their hello; every client message is checked whole
// (layout, id, side, values) before anything changes, then handled, and only the answer its
// handler built is relayed to every client; the tick confirmations of distinct clients release the
// order broadcast.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Table.h"
#include "Files/Buffer/IBuffer.h"
#include "Files/Object/Object_Instance.h"
#include "common/Common_Grid.h"
#include "net/Net_Catalogue.h"
#include "net/Server.h"
#include "net/Server_Internal.h"
#include "sidebar/Sidebar.h"
#include "triggers/TriggerTables.h"

using namespace wq;
using namespace net::server;

namespace {

constexpr double kConnected = 1, kLost = 2, kData = 3;
constexpr int32_t kNoSocket = -1;

struct Peer {
    int32_t socket = kNoSocket;
    int side = 0;
    bool greeted = false;
    int violations = 0;
    int messages = 0;         // in this step
    bool cursorSent = false;  // a 102 relayed in this step
};

struct Table {
    std::vector<Peer> peers;      // in accept order
    std::set<int32_t> confirmed;  // sockets whose 250 the current cycle counted
    std::vector<int64_t> gone;    // before the start: the step each seat was left
    int64_t step = 0;
    bool started = false;
    uint32_t seed = 0;
};

std::map<int32_t, Table> g_tables;
std::optional<uint32_t> g_seedOption;

Table& TableOf(Scope& s) {
    return g_tables[s.self->id];
}

Peer* PeerOf(Table& t, int32_t socket) {
    for (Peer& p : t.peers)
        if (p.socket == socket) return &p;
    return nullptr;
}

// The lowest side no connection holds, 0 when all eight are held.
int FreeSide(const Table& t) {
    for (int side = 1; side <= net::kSides; ++side)
        if (std::none_of(t.peers.begin(), t.peers.end(), [&](const Peer& p) { return p.side == side; }))
            return side;
    return 0;
}

// The variables each plain message's fields are staged in, in wire order.
struct StageRow {
    uint32_t id;
    std::initializer_list<InstanceVar> vars;
};
const StageRow kStages[] = {
    {250, {iv::confirm_side, iv::alt_tick2}},
    {430, {iv::side_receive, iv::u_id_r, iv::u_id_get_type}},
    {700, {iv::side_receive, iv::id_receive, iv::multi_receive}},
    {703, {iv::side_receive, iv::id_receive, iv::action_receive}},
    {705, {iv::side_receive, iv::id_receive, iv::s_x_receive, iv::s_y_receive}},
    {800, {iv::side_receive, iv::u_id_get_type, iv::id_prime_temp}},
    {3000, {iv::side_receive}},
    {101,
     {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::s_x, iv::s_y, iv::brush, iv::tile_set, iv::set_height,
      iv::get_w, iv::get_h, iv::get_c}},
    {102, {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r}},
    {103,
     {iv::side_receive, iv::mouse_x_r, iv::mouse_y_r, iv::c_id_r, iv::list_type_r, iv::u_side_get,
      iv::u_script_get}},
    {104, {iv::side_receive, iv::u_id_r, iv::type_angle, iv::dir_angle}},
    {105, {iv::side_receive, iv::u_id_r, iv::mouse_xx, iv::mouse_yy}},
    {106, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::u_id_r}},
    {107, {iv::side_receive, iv::u_id_r, iv::mouse_xx, iv::mouse_yy}},
    {108, {iv::side_receive, iv::u_id_r, iv::mouse_xx, iv::mouse_yy}},
    {109, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::u_id_r}},
    {110, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::u_id_r}},
    {120,
     {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::s_x, iv::s_y, iv::set_height, iv::get_w, iv::get_h,
      iv::get_c, iv::get_a}},
    {128, {iv::side_receive, iv::u_id_r, iv::mouse_xx, iv::mouse_yy}},
    {129, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::u_id_r}},
    {131, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::u_id_r}},
    {132, {iv::side_receive, iv::u_id_r, iv::mouse_xx, iv::mouse_yy}},
    {2000,
     {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::get_r, iv::get_g, iv::get_b, iv::get_d, iv::get_m}},
    {2001, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::get_once, iv::get_disabled}},
    {2400, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::deb_type}},
    {2401, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::deb_type}},
    {2555, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::deb_type}},
    {2556, {iv::side_receive, iv::mouse_xx, iv::mouse_yy, iv::deb_type}},
};

void Stage(Scope& s, const net::Message& m) {
    for (const StageRow& row : kStages) {
        if (row.id != m.id) continue;
        size_t i = 0;
        for (InstanceVar v : row.vars)
            if (i < m.words.size()) s.Self(v) = m.words[i++];
        return;
    }
}

// The trigger paste's lists, staged as the relay walks them.
void StageTrigger(Scope& s, const net::Message& m) {
    size_t at = 5;
    auto walk = [&](InstanceVar size, InstanceVar types, InstanceVar parameters, const int* counts) {
        const uint32_t n = static_cast<uint32_t>(m.words[at++]);
        s.Self(size) = static_cast<double>(n);
        for (uint32_t i = 0; i < n; ++i) {
            const int type = static_cast<int>(m.words[at++]);
            s.Self(types).Set(static_cast<int32_t>(i), type);
            for (int p = 0; p < counts[type]; ++p)
                s.Self(parameters).Set(p, static_cast<int32_t>(i), m.words[at++]);
        }
    };
    walk(iv::get_size_e, iv::get_l_e, iv::get_t_e, triggers::kConditionParameters);
    walk(iv::get_size_a, iv::get_l_a, iv::get_t_a, triggers::kActionParameters);
}

// A unit of the match by its u_id: its side and its structure kind flags.
struct UnitInfo {
    Value side;
    bool kind[4] = {};
};
std::optional<UnitInfo> FindUnit(Scope& s, double uId) {
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(s.Self(iv::u_id), uId)) continue;
        UnitInfo u;
        u.side = s.Self(iv::side);
        u.kind[1] = Eq(s.Self(iv::conyard), 1);
        u.kind[2] = Eq(s.Self(iv::barracks), 1);
        u.kind[3] = Eq(s.Self(iv::warfac), 1);
        return u;
    }
    return std::nullopt;
}

// No unit named belongs to another side.
bool OwnUnits(Scope& s, const std::vector<double>& ids, int side) {
    for (double id : ids)
        if (std::optional<UnitInfo> u = FindUnit(s, id); u && !Eq(u->side, side)) return false;
    return true;
}

// A placement of the item with its last cell at (x, y): every cell of its footprint on the map and
// free in the host's path grid. The footprint is the sidebar's for the item, else one cell.
bool PlacementFree(Scope& s, double item, double x, double y) {
    std::optional<Value> grid = common::Find(Of(obj::grid_handle, iv::grid));
    if (!grid) return false;
    double w = 1, h = 1;
    for (int t = 0; t < 2; ++t) {
        const sidebar::Tab& tab = sidebar::Tabs()[t];
        std::optional<Value> real = common::Find(Of(obj::sidebar, tab.real));
        if (!real) break;
        const int32_t n = s.Call(fn::ds_list_size, {*real}).Int();
        for (int32_t i = 0; i < n; ++i) {
            if (!Eq(s.Call(fn::ds_list_find_value, {*real, i}), item)) continue;
            w = s.Call(fn::ds_list_find_value, {common::OrZero(Of(obj::sidebar, tab.cw)), i}).Real();
            h = s.Call(fn::ds_list_find_value, {common::OrZero(Of(obj::sidebar, tab.ch)), i}).Real();
            t = 2;
            break;
        }
    }
    if (!(w >= 1 && w <= net::kMaxBrush && h >= 1 && h <= net::kMaxBrush)) return false;
    const double column = std::floor(x / 32), row = std::floor(y / 32);
    for (int a = 0; a < static_cast<int>(w); ++a)
        for (int b = 0; b < static_cast<int>(h); ++b) {
            const double c = column - a, r = row - b;
            if (c < 0 || r < 0 || c >= net::kMapCells || r >= net::kMapCells) return false;
            if (Eq(s.Call(fn::mp_grid_get_cell, {*grid, c, r}), -1)) return false;
        }
    return true;
}

bool InRange(double v, double low, double high) {
    return v >= low && v <= high;
}

// The checks that need the match: units, the sidebar file, the path grid, the script table.
bool MatchAllows(Scope& s, const Peer& peer, const net::Message& m) {
    const std::vector<double>& w = m.words;
    switch (m.id) {
        case 1:
            return OwnUnits(s, {w.begin() + 5, w.end()}, peer.side);
        case 430:
            return OwnUnits(s, {w[1]}, peer.side);
        case 700:
            return InRange(w[1], 1, RecordCount(s));
        case 705:
            return InRange(w[1], 1, RecordCount(s)) && PlacementFree(s, w[1], w[2], w[3]);
        case 800: {
            std::optional<UnitInfo> u = FindUnit(s, w[2]);
            return u && Eq(u->side, peer.side) && InRange(w[1], 1, 3) && u->kind[static_cast<int>(w[1])];
        }
        case 103:
            return InRange(w[3], 1, RecordCount(s, "prod_default")) &&
                   s.Call(fn::script_exists, {w[6]}).Truth();
        default:
            return true;
    }
}

void Complete(Scope& s, Table& t) {
    const int32_t clients = s.Call(fn::ds_list_size, {s.Self(iv::socketlist)}).Int();
    s.Self(iv::player_get) = static_cast<double>(t.confirmed.size());
    if (clients == 0 || static_cast<int32_t>(t.confirmed.size()) != clients) return;
    s.Self(iv::player_get) = 0;
    t.confirmed.clear();
    s.UserEvent(12);
}

// Message 1799 once the expected players are all in: the match's seed.
void StartWhenFull(Scope& s, Table& t) {
    if (t.started) return;
    if (!Eq(s.Call(fn::ds_list_size, {s.Self(iv::socketlist)}),
            common::OrZero(Of(obj::obj_console, iv::exp_players))))
        return;
    t.started = true;
    Compose(s, net::PacketWriter(net::kFromServer, 1799).u32(t.seed));
    Broadcast(s);
}

// The connection is gone (closed here, or lost): out of the table, the client list and the cycle;
// the players are told and the cycle checked again.
void Drop(Scope& s, Table& t, int32_t socket, bool close) {
    auto at = std::find_if(t.peers.begin(), t.peers.end(), [&](const Peer& p) { return p.socket == socket; });
    if (at == t.peers.end()) return;
    const Peer peer = *at;
    t.peers.erase(at);
    if (close) s.Call(fn::network_destroy, {socket});
    if (!peer.greeted) return;
    const Value list = s.Self(iv::socketlist);
    const Value index = s.Call(fn::ds_list_find_index, {list, socket});
    if (Ge(index, 0)) s.Call(fn::ds_list_delete, {list, index});
    t.confirmed.erase(socket);
    if (!t.started) t.gone.push_back(t.step);
    Compose(s, net::PacketWriter(net::kFromServer, 3000)
                   .u32(0)
                   .text("Player " + std::to_string(peer.side) + " disconnected."));
    Broadcast(s);
    // Every player left had already reported this cycle: they wait at their barrier for a release
    // the lost player's report would have brought.
    const int32_t clients = s.Call(fn::ds_list_size, {list}).Int();
    if (clients > 0 && static_cast<int32_t>(t.confirmed.size()) == clients) {
        Compose(s, net::PacketWriter(net::kFromServer, 140).u32(2).u32(s.Self(iv::alt_tick).Real()));
        Broadcast(s);
    }
    Complete(s, t);
}

void Violation(Scope& s, Table& t, Peer& peer) {
    if (++peer.violations > net::kMaxViolations) Drop(s, t, peer.socket, true);
}

// The hello: the connection joins the match with its side.
void Greet(Scope& s, Table& t, Peer& peer) {
    peer.greeted = true;
    s.Call(fn::ds_list_add, {s.Self(iv::socketlist), peer.socket});
    if (!t.gone.empty()) t.gone.erase(t.gone.begin());
    Compose(s, net::PacketWriter(net::kFromServer, 11).u32(peer.side));
    SendTo(s, peer.socket);
    StartWhenFull(s, t);
}

// The handler of an admitted message; true when it built an answer in server_buffer.
bool Handle(Scope& s, Table& t, Peer& peer, const net::Message& m) {
    using net::PacketWriter;
    const auto tick = [&] { return ExecutionTick(s).Real(); };
    Stage(s, m);
    switch (m.id) {
        case 1: {
            const InstanceVar head[] = {iv::timestamp, iv::size_get, iv::target_get, iv::send_x, iv::send_y};
            for (int i = 0; i < 5; ++i)
                s.Self(head[i]) = m.words[static_cast<size_t>(i)];
            for (size_t i = 5; i < m.words.size(); ++i) {
                s.Self(iv::select) = m.words[i];
                s.Call(fn::ds_list_add, {s.Self(iv::l_send_target), s.Self(iv::target_get)});
                s.Call(fn::ds_list_add, {s.Self(iv::l_send_x), s.Self(iv::send_x)});
                s.Call(fn::ds_list_add, {s.Self(iv::l_send_y), s.Self(iv::send_y)});
                s.Call(fn::ds_list_add, {s.Self(iv::l_real_list), s.Self(iv::select)});
            }
            return false;
        }
        case 250: {
            t.confirmed.insert(peer.socket);
            s.Self(iv::player_get) = static_cast<double>(t.confirmed.size());
            const bool all = Eq(s.Self(iv::player_get), s.Call(fn::ds_list_size, {s.Self(iv::socketlist)}));
            Compose(s, PacketWriter(net::kFromServer, 140).u32(all ? 2 : 1).u32(s.Self(iv::alt_tick).Real()));
            return true;
        }
        case 430:
            s.Call(fn::ds_list_add, {s.Self(iv::function_side), s.Self(iv::side_receive)});
            s.Call(fn::ds_list_add, {s.Self(iv::function_uid), s.Self(iv::u_id_r)});
            s.Call(fn::ds_list_add, {s.Self(iv::function_type), s.Self(iv::u_id_get_type)});
            return false;
        case 700:
            s.UserEvent(5);
            s.UserEvent(4);
            s.UserEvent(7);
            Compose(s, PacketWriter(net::kFromServer, 701)
                           .u32(s.Self(iv::side_receive).Real())
                           .u32(s.Self(iv::id_receive).Real())
                           .u32(tick())
                           .u32(s.Self(iv::multi_receive).Real())
                           .u32(s.Self(iv::send_queue).Real()));
            return true;
        case 703:
            s.UserEvent(8);
            if (!Eq(s.Self(iv::confirm_redistribute), 1)) return false;
            Compose(s, PacketWriter(net::kFromServer, 704)
                           .u32(s.Self(iv::side_receive).Real())
                           .u32(s.Self(iv::id_receive).Real())
                           .u32(s.Self(iv::action_receive).Real())
                           .u32(tick()));
            return true;
        case 705:
            s.UserEvent(10);
            if (!Eq(s.Self(iv::confirm_redistribute_s), 1)) return false;
            Compose(s, PacketWriter(net::kFromServer, 706)
                           .u32(s.Self(iv::side_receive).Real())
                           .u32(s.Self(iv::id_receive).Real())
                           .u32(s.Self(iv::s_x_receive).Real())
                           .u32(s.Self(iv::s_y_receive).Real())
                           .u32(tick()));
            return true;
        case 800:
            Compose(s, PacketWriter(net::kFromServer, 801)
                           .u32(s.Self(iv::side_receive).Real())
                           .u32(s.Self(iv::u_id_get_type).Real())
                           .u32(s.Self(iv::id_prime_temp).Real())
                           .u32(tick()));
            return true;
        case 3000: {
            const std::string& text = m.texts[0];
            if (text.empty()) return false;
            Compose(s, PacketWriter(net::kFromServer, 3000).u32(s.Self(iv::side_receive).Real()).text(text));
            return true;
        }
        case net::kHelloId:
        case 2401:
            return false;
        default: {
            // The shared editor's edits go on to every player unchanged, 110 as 109 and 109 as 106.
            if (m.id == 2001) StageTrigger(s, m);
            net::Message relay = m;
            relay.kind = net::kFromServer;
            if (m.id == 110) relay.id = 109;
            if (m.id == 109) relay.id = 106;
            if (m.id == 102) peer.cursorSent = true;
            Compose(s, net::Encode(relay));
            return true;
        }
    }
}

// One received packet of a connection of this server.
void Received(Scope& s, Table& t, Peer& peer, const uint8_t* data, size_t size) {
    if (++peer.messages > net::kMaxMessagesPerStep) {
        Drop(s, t, peer.socket, true);
        return;
    }
    const net::ServerPeerView view{peer.side, peer.greeted,
                                   Eq(common::OrZero(Of(obj::ingame_sys, iv::editing)), 1)};
    const net::ServerDecoded d = net::DecodeFromClient(data, size, view);
    if (d.verdict == net::ServerVerdict::Close) {
        Drop(s, t, peer.socket, true);
        return;
    }
    if (!peer.greeted) {
        Greet(s, t, peer);
        return;
    }
    if (d.verdict == net::ServerVerdict::Drop || !MatchAllows(s, peer, *d.message)) {
        Violation(s, t, peer);
        return;
    }
    const net::Message& m = *d.message;
    // The editor's cursor goes on once per step.
    if (m.id == 102 && peer.cursorSent) return;
    s.Self(iv::sent_for) = static_cast<double>(m.kind);
    s.Self(iv::msgid) = static_cast<double>(m.id);
    s.Self(iv::confirm_re) = 1;
    s.Self(iv::confirm_redistribute) = 1;
    const int32_t socket = peer.socket;
    if (Handle(s, t, peer, m)) Broadcast(s);
    if (PeerOf(t, socket)) Complete(s, t);
}

bool BufferBytes(const Value& index, const uint8_t** data, size_t* size) {
    if (index.Kind() != ValueKind::Real) return false;
    IBuffer* buffer = Buffer_Get(index.Int());
    if (!buffer || buffer->size < 0) return false;
    *data = buffer->Data();
    *size = static_cast<size_t>(buffer->size);
    return true;
}

}  // namespace

namespace net {

void SetMatchSeed(std::optional<uint32_t> seed) {
    g_seedOption = seed;
}

int32_t ServerSideOf(int32_t instanceId, int32_t socket) {
    auto at = g_tables.find(instanceId);
    if (at == g_tables.end()) return 0;
    Peer* p = PeerOf(at->second, socket);
    return p && p->greeted ? p->side : 0;
}

bool ServerStarted(int32_t instanceId) {
    auto at = g_tables.find(instanceId);
    return at != g_tables.end() && at->second.started;
}

void Server_Reset() {
    g_tables.clear();
    g_seedOption.reset();
}

}  // namespace net

namespace net::server {

void TableCreated(Scope& s) {
    Table& t = TableOf(s);
    t = Table{};
    if (g_seedOption) {
        t.seed = *g_seedOption;
    } else {
        std::random_device entropy;
        t.seed = entropy();
    }
}

void TableDestroyed(Scope& s) {
    auto at = g_tables.find(s.self->id);
    if (at == g_tables.end()) return;
    for (const Peer& p : at->second.peers)
        s.Call(fn::network_destroy, {p.socket});
    g_tables.erase(at);
}

void TableStep(Scope& s) {
    Table& t = TableOf(s);
    ++t.step;
    for (Peer& p : t.peers) {
        p.messages = 0;
        p.cursorSent = false;
    }
    if (t.started) return;
    while (!t.gone.empty() && t.step - t.gone.front() >= net::kGoneSteps) {
        t.gone.erase(t.gone.begin());
        const Value expected = common::OrZero(Of(obj::obj_console, iv::exp_players));
        if (Gt(expected, 1)) Of(obj::obj_console, iv::exp_players) = expected - 1;
        StartWhenFull(s, t);
    }
}

}  // namespace net::server

// ReceivedPacket_Server(buffer, socket): one packet of a connection, checked and handled.
WQ_SCRIPT(wql_Script_ReceivedPacket_Server) {
    s.Line(1);
    s.Self(iv::buffer) = s.Arg(0);
    s.Self(iv::socket) = s.Arg(1);
    Table& t = TableOf(s);
    Peer* peer = PeerOf(t, s.Self(iv::socket).Int());
    const uint8_t* data = nullptr;
    size_t size = 0;
    if (peer && BufferBytes(s.Self(iv::buffer), &data, &size)) Received(s, t, *peer, data, size);
    return s.Return(Value());
}

void net::server::NetworkEvent(Scope& s) {
    s.Line(1);
    s.Self(iv::confirm_re) = 0;
    const Value load = s.Self(bv::async_load);
    s.Self(iv::type_event) = s.Call(fn::ds_map_find_value, {load, "type"});
    Table& t = TableOf(s);
    if (Eq(s.Self(iv::type_event), kConnected)) {
        // Only connections of this server's own listener take a seat.
        s.Line(2);
        if (!Eq(s.Call(fn::ds_map_find_value, {load, "id"}), s.Self(iv::server_id))) return;
        s.Self(iv::socket) = s.Call(fn::ds_map_find_value, {load, "socket"});
        Peer peer;
        peer.socket = s.Self(iv::socket).Int();
        peer.side = FreeSide(t);
        if (PeerOf(t, peer.socket)) return;
        t.peers.push_back(peer);
        if (peer.side == 0) Drop(s, t, peer.socket, true);
    } else if (Eq(s.Self(iv::type_event), kLost)) {
        s.Line(3);
        Drop(s, t, s.Call(fn::ds_map_find_value, {load, "socket"}).Int(), false);
    } else if (Eq(s.Self(iv::type_event), kData)) {
        s.Line(4);
        s.Script(wql_Script_ReceivedPacket_Server, {s.Call(fn::ds_map_find_value, {load, "buffer"}),
                                                    s.Call(fn::ds_map_find_value, {load, "id"})});
    }
}

WQ_EVENT(wql_Object_temps_Other_68) {
    NetworkEvent(s);
}

// obj_menu (object 0): its state, set-up and teardown, the quick start, the menu lists and the
// slide-in, the public-address lookup, and the statistics and faction pages. The lobby traffic is in
// Menu_Lobby.cpp, pointer input in Menu_Input.cpp, drawing in Menu_Draw.cpp.
//
// Two modes by obj_console.beta: 1 (the console's start value) starts a one-player match at once
// and leaves for room offline in the fifth step; 0 ("-online") opens the lobby endpoints, links to
// the master server ("-master HOST") and looks up the public address ("-lookupurl URL").
#include <cctype>
#include <string>

#include "front/menu/Menu.h"
#include "kit/Kit_Random.h"
#include "net/Net_TestOptions.h"

using namespace wq;
using namespace menu;

namespace {

constexpr double kTcp = 0;
constexpr double kBufferGrow = 1;
constexpr double kMaxLobbyClients = 8;

bool Online() {
    return Eq(Of(obj::obj_console, iv::beta), 0);
}

void SetAll(Scope& s, std::initializer_list<InstanceVar> vars, const Value& value) {
    for (InstanceVar v : vars)
        s.Self(v) = value;
}

void NewLists(Scope& s, std::initializer_list<InstanceVar> vars) {
    for (InstanceVar v : vars)
        s.Self(v) = NewList(s);
}

// Appends every line of the file to `list` (the line end not included; at least one entry when
// the file opens). A file that does not open leaves the list as it is.
void ReadLines(Scope& s, InstanceVar list, const Value& path, int skip) {
    const Value file = s.Call(fn::file_text_open_read, {path});
    if (Lt(file, 0)) return;
    for (int k = 0; k < skip; ++k)
        s.Call(fn::file_text_readln, {file});
    do {
        Add(s, list, s.Call(fn::file_text_read_string, {file}));
        s.Call(fn::file_text_readln, {file});
    } while (!s.Call(fn::file_text_eof, {file}).Truth());
    s.Call(fn::file_text_close, {file});
}

// One plain path component: no separators, not "." or "..", not empty.
bool PlainComponent(const Value& name) {
    if (!name.Is(ValueKind::String) || !name.Text()) return false;
    const std::string text = name.Text();
    if (text.empty() || text == "." || text == "..") return false;
    for (char c : text)
        if (c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    return true;
}

// The lookup answer without white space.
std::string WithoutSpace(const char* text) {
    std::string out;
    for (const char* p = text; p && *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) out.push_back(*p);
    return out;
}

void DestroyIfOpen(Scope& s, const Value& socket) {
    if (socket.Is(ValueKind::Real) && Ge(socket, 0)) s.Call(fn::network_destroy, {socket});
}

// Statistics rows: label, then a text or a number.
struct StatRow {
    const char* label;
    const char* text;
    double number;
};
constexpr StatRow kStats[] = {
    {"WINS/LOSSES", "", 0},
    {"", "", 0},
    {"Rank", "Supreme Master First Class", 0},
    {"Wins", nullptr, 10},
    {"Losses", nullptr, 4},
    {"", "", 0},
    {"UNIT/STRUCTURE STATISTICS", "", 0},
    {"", "", 0},
    {"Units Created", nullptr, 576},
    {"Units Lost", nullptr, 232},
    {"Structures Created", nullptr, 23},
    {"Structures Lost", nullptr, 14},
    {"Units Destroyed", nullptr, 312},
    {"Structures Destroyed", nullptr, 43},
    {"Structures Sold", nullptr, 14},
    {"Structures Repaired", nullptr, 22},
    {"", "", 0},
    {"CREDIT STATISTICS", "", 0},
    {"", "", 0},
    {"Credits Made", nullptr, 45235334},
    {"Credits Spent", nullptr, 5332411},
};

constexpr const char* kMainEntries[] = {"Quick Game", "Online",  "Single Player",
                                        "Editors",    "Options", "Quit"};

}  // namespace

WQ_EVENT(wql_Object_obj_menu_Create_0) {
    MenuNet& net = Net(s);
    net = MenuNet{};
    s.Line(1);
    if (HasOption(s, "-online")) Of(obj::obj_console, iv::beta) = 0;
    const bool online = Online();

    s.Line(2);
    SetAll(s, {iv::get_p_pos, iv::join_timer, iv::count, iv::lobby_create_type, iv::lobby_active}, 0);
    s.Self(iv::send_ping) = "";
    NewLists(s, {iv::menu_1, iv::player_name_list, iv::menu_sub});
    s.Self(iv::menu_is_sub) = 0;

    s.Line(3);
    s.Self(iv::news_list) = NewList(s);
    ReadLines(s, iv::news_list, s.Self(bv::working_directory) + "\\news_home.txt", 0);

    s.Line(4);
    s.Self(iv::var_click_once) = 0;
    SetAll(s, {iv::lobby_highlight, iv::lobby_select}, -1);
    NewLists(s, {iv::stat_list_string, iv::stat_list_result, iv::lobby_name_list, iv::lobby_map_list,
                 iv::lobby_ip_list, iv::lobby_player_list, iv::lobby_maxplayer_list, iv::lobby_ping_list,
                 iv::lobby_pw_list, iv::lobby_port_list});
    s.Line(5);
    s.UserEvent(2);

    s.Line(6);
    s.Self(iv::display_tab) = 1;
    SetAll(s, {iv::y_offset, iv::menu_sub_select, iv::menu_sub_type}, 0);
    s.Self(iv::menu_x) = 64;
    SetAll(s, {iv::menu_alpha, iv::click_once, iv::highlight_prev, iv::menu_highlight}, 0);
    s.Self(iv::submenu) = s.Self(iv::menu_1);
    s.Self(iv::highlight_alpha) = 0;
    for (const char* entry : kMainEntries)
        Add(s, iv::menu_1, entry);

    s.Line(7);
    s.Self(bv::alarm, 0) = 1;
    s.Self(bv::alarm, 6) = 1;

    // Endpoints hold -1 until made, so that teardown closes only what this menu opened.
    SetAll(s,
           {iv::menu_socket, iv::menu_buffer, iv::temp_socket, iv::lobby_socket, iv::server_id,
            iv::lobby_server},
           -1);
    s.Self(iv::async_event) = -1;
    s.Line(8);
    // The time-out holds for the master-server connect too, and every connect of the menu is
    // non-blocking: a master server that does not answer never stalls the menu.
    s.Call(fn::network_set_config, {0, kConnectTimeoutMs});
    if (online) {
        s.Self(iv::menu_socket) = s.Call(fn::network_create_socket, {kTcp});
        const std::string master = MasterHost(s);
        if (!master.empty()) {
            s.Call(fn::network_set_config, {1, 1});
            s.Call(fn::network_connect, {s.Self(iv::menu_socket), Value(master.c_str()), MasterPort(s)});
            s.Call(fn::network_set_config, {1, 0});
        }
        s.Self(iv::menu_buffer) = s.Call(fn::buffer_create, {2048, kBufferGrow, 1});
        s.Self(iv::temp_socket) = s.Call(fn::network_create_socket, {kTcp});
    }

    s.Line(9);
    s.Self(iv::i_host) = 0;
    NewLists(s, {iv::send_to_ip, iv::send_to_port, iv::client_to_ping_ip, iv::client_to_ping_port});
    SetAll(s, {iv::lobby_name, iv::map_name, iv::send_port_2}, "");
    SetAll(s,
           {iv::max_players, iv::temp_connect, iv::get_size, iv::type_event, iv::msgid, iv::sent_for,
            iv::buffer},
           0);
    NewLists(s, {iv::socket_c_list, iv::ping_list, iv::time_list});

    s.Line(10);
    {
        CosmeticRandom cosmetic;
        s.Call(fn::randomize);
        for (InstanceVar v : {iv::ran_1, iv::ran_2, iv::ran_3})
            s.Self(v) = s.Call(fn::round, {s.Call(fn::random, {255})});
        s.Self(iv::my_port) = 8000 + s.Call(fn::round, {s.Call(fn::random, {998})});
    }

    s.Line(11);
    if (online) {
        s.Self(iv::server_id) =
            s.Call(fn::network_create_server, {kTcp, s.Self(iv::my_port), kMaxLobbyClients});
        s.Self(iv::lobby_socket) = s.Call(fn::network_create_socket, {kTcp});
    }

    s.Line(12);
    NewLists(s, {iv::s_name_list, iv::s_faction_list, iv::s_colour_list, iv::s_team_list, iv::s_ping_list,
                 iv::s_start_list, iv::c_name_list, iv::c_faction_list, iv::c_colour_list, iv::c_team_list,
                 iv::c_ping_list, iv::c_start_list, iv::faction_list, iv::team_list, iv::start_list,
                 iv::ready_list});
    for (const char* t : {"-", "1", "2", "3", "4"})
        Add(s, iv::team_list, t);
    for (const char* t : {"?", "1", "2", "3", "4", "5", "6", "7", "8"})
        Add(s, iv::start_list, t);
    for (int k = 0; k < 8; ++k)
        Add(s, iv::ready_list, 0);
    s.Line(13);
    s.UserEvent(8);

    s.Line(14);
    SetAll(s, {iv::y_select_lobby, iv::x_select_lobby}, -1);
    s.Self(iv::lobby_sub_menu) = 0;
    s.Self(iv::ds_sub_real) = NewList(s);
    s.Self(iv::sub_sel) = 0;
    s.Self(iv::sub_lobby) = NewList(s);
    SetAll(s, {iv::x_create_sub, iv::y_create_sub, iv::sub_width}, 0);

    s.Line(15);
    // The login name, kept to what a lobby takes as a player name.
    const Value user = s.Call(fn::environment_get_variable, {"USERNAME"});
    s.Self(iv::my_actual_name) = Value(ToPlayerName(user.Text() ? user.Text() : "").c_str());

    if (online) {
        s.Line(16);
        InstanceCreate(0, 0, obj::obj_video_player);
        s.Line(17);
        const std::string url = OptionValue(s, "-lookupurl");
        if (!url.empty()) s.Self(iv::async_event) = s.Call(fn::http_get, {Value(url.c_str())});
    }
}

WQ_EVENT(wql_Object_obj_menu_Destroy_0) {
    s.Line(1);
    for (InstanceVar v : {iv::menu_1,
                          iv::ping_list,
                          iv::player_name_list,
                          iv::menu_sub,
                          iv::news_list,
                          iv::stat_list_string,
                          iv::stat_list_result,
                          iv::lobby_name_list,
                          iv::lobby_map_list,
                          iv::lobby_ip_list,
                          iv::lobby_player_list,
                          iv::lobby_maxplayer_list,
                          iv::lobby_ping_list,
                          iv::lobby_pw_list,
                          iv::lobby_port_list,
                          iv::send_to_ip,
                          iv::send_to_port,
                          iv::client_to_ping_ip,
                          iv::client_to_ping_port,
                          iv::socket_c_list,
                          iv::time_list,
                          iv::s_name_list,
                          iv::s_faction_list,
                          iv::s_colour_list,
                          iv::s_team_list,
                          iv::s_ping_list,
                          iv::s_start_list,
                          iv::c_name_list,
                          iv::c_faction_list,
                          iv::c_colour_list,
                          iv::c_team_list,
                          iv::c_ping_list,
                          iv::c_start_list,
                          iv::faction_list,
                          iv::team_list,
                          iv::start_list,
                          iv::ready_list,
                          iv::ds_sub_real,
                          iv::sub_lobby})
        s.Call(fn::ds_list_destroy, {s.Self(v)});
    s.Line(2);
    if (Ge(s.Self(iv::menu_buffer), 0)) s.Call(fn::buffer_delete, {s.Self(iv::menu_buffer)});
    s.Line(3);
    // Every connection this menu opened or accepted, then its two servers; never a -1.
    MenuNet& net = Net(s);
    for (InstanceVar v : {iv::temp_socket, iv::menu_socket, iv::lobby_socket})
        DestroyIfOpen(s, s.Self(v));
    for (const std::set<int32_t>* accepted : {&net.pingClients, &net.lobbyClients})
        for (int32_t socket : *accepted)
            DestroyIfOpen(s, socket);
    for (InstanceVar v : {iv::server_id, iv::lobby_server})
        DestroyIfOpen(s, s.Self(v));
    ForgetNet(s);
    s.Line(4);
    s.Self(bv::room) = room::offline;
}

// The slide-in of the menu column: 64, 59 ... 4, then 0.
WQ_EVENT(wql_Object_obj_menu_Alarm_0) {
    s.Line(1);
    if (Gt(s.Self(iv::menu_x), 0.00005)) {
        s.Self(iv::menu_x) -= Value(5);
        if (Lt(s.Self(iv::menu_alpha), 1)) s.Self(iv::menu_alpha) += Value(0.05);
        s.Self(bv::alarm, 0) = 1;
    }
    s.Line(2);
    if (Le(s.Self(iv::menu_x), 0.00005)) s.Self(iv::menu_x) = 0;
}

WQ_EVENT(wql_Object_obj_menu_Alarm_5) {
    s.Line(1);
    if (net::test::HoldLobbyEnd()) {
        s.Self(bv::alarm, 5) = 1;
        return;
    }
    InstanceDestroy(s);
}

WQ_EVENT(wql_Object_obj_menu_Alarm_6) {
    s.Line(1);
    if (Eq(Of(obj::obj_console, iv::beta), 1)) s.UserEvent(11);
}

WQ_EVENT(wql_Object_obj_menu_Alarm_7) {
    s.Line(1);
    InstanceDestroy(s);
}

// User event 0: the menu starts again, with a click.
WQ_EVENT(wql_Object_obj_menu_Other_10) {
    s.Line(1);
    s.Self(iv::menu_x) = 64;
    s.Self(iv::menu_alpha) = 0;
    s.Line(2);
    s.Self(bv::alarm, 0) = 1;
    s.Line(3);
    s.Call(fn::audio_play_sound, {snd::click_1, 5, 0});
    s.Line(4);
    s.Self(iv::click_once) = 1;
}

// User event 1: the sub-menu of menu_sub_type.
WQ_EVENT(wql_Object_obj_menu_Other_11) {
    static const std::vector<const char*> kSubs[] = {
        {},
        {"Comeptitive", "Classic", "Create Lobby", "LAN", "Direct IP"},
        {"Campaign", "Offline Skirmish", "Replays"},
        {"Map Editor", "Rules Editor", "Steam Workshop"},
        {"Gameplay", "Graphics", "Network", "Keybindings", "Credits"},
        {"Confirm", "Cancel"},
    };
    s.Line(1);
    Clear(s, iv::menu_sub);
    s.Line(2);
    const Value type = s.Self(iv::menu_sub_type);
    for (int k = 1; k <= 5; ++k)
        if (Eq(type, k))
            for (const char* entry : kSubs[k])
                Add(s, iv::menu_sub, entry);
    s.Line(3);
    s.Self(iv::menu_sub_select) = 0;
}

// User event 2: the statistics page.
WQ_EVENT(wql_Object_obj_menu_Other_12) {
    s.Line(1);
    for (const StatRow& row : kStats)
        Add(s, iv::stat_list_string, row.label);
    for (const StatRow& row : kStats)
        Add(s, iv::stat_list_result, row.text ? Value(row.text) : Value(row.number));
}

// User event 4: nothing performs it.
WQ_EVENT(wql_Object_obj_menu_Other_14) {
    s.Line(1);
    s.Self(iv::socket) = s.Call(fn::ds_map_find_value, {s.Self(bv::async_load), "socket"});
}

// User event 8: the faction names of the ruleset, every line after the first two of
// <working_directory>\<ruleset>\faction_default.txt. A ruleset that is not one plain folder name,
// or a file that does not open, gives an empty list.
WQ_EVENT(wql_Object_obj_menu_Other_18) {
    s.Line(1);
    Clear(s, iv::faction_list);
    s.Line(2);
    const Value ruleset = Of(obj::obj_console, iv::ruleset).Get();
    if (!PlainComponent(ruleset)) return;
    const Value path = s.Self(bv::working_directory) + "\\" + ruleset + "\\faction_default.txt";
    s.Line(3);
    ReadLines(s, iv::faction_list, path, 2);
}

// User event 10: the local side is known (the host's own).
WQ_EVENT(wql_Object_obj_menu_Other_20) {
    s.Line(1);
    s.Self(iv::get_p_pos) = 1;
}

// User event 11: the quick start, a one-player match on this machine.
WQ_EVENT(wql_Object_obj_menu_Other_21) {
    s.Line(1);
    Of(obj::obj_console, iv::hosting_server) = 1;
    Of(obj::obj_console, iv::exp_players) = 1;
    s.Line(2);
    InstanceCreate(0, 0, obj::temps);
    InstanceCreate(0, 0, obj::client_main);
    s.Line(3);
    s.Self(bv::alarm, 7) = 5;
}

// The public-address lookup's answer: taken only with HTTP status 200 and a body that is an IPv4
// address once white space is left out.
WQ_EVENT(wql_Object_obj_menu_Other_62) {
    s.Line(1);
    const Value map = s.Self(bv::async_load);
    if (!Eq(s.Call(fn::ds_map_find_value, {map, "id"}), s.Self(iv::async_event))) return;
    s.Line(2);
    if (!Eq(s.Call(fn::ds_map_find_value, {map, "status"}), 0)) return;
    if (!Eq(s.Call(fn::ds_map_find_value, {map, "http_status"}), 200)) return;
    s.Line(3);
    const Value body = s.Call(fn::ds_map_find_value, {map, "result"});
    const std::string address = WithoutSpace(body.Is(ValueKind::String) ? body.Text() : nullptr);
    if (!IsIPv4(address)) return;
    Of(obj::obj_console, iv::ipv4) = Value(address.c_str());
}

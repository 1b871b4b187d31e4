// client_main's right press anywhere: the order of the selected units. It picks the enemy under
// the pointer as target (every qualifying unit blinks, the last one wins), lets the selected units
// answer, draws the destination lines, shows the click marker and sends message 1 with the local
// side's selected units. Nothing moves here: units obey when the server's copy comes back.
//
// A press in the sidebar strip, or one that lies in neither the map view nor the minimap square
// (on the column x = 256, or below the square left of the view), sends nothing and adds no line. A
// selection of more units than one 4096-byte message holds goes out as several messages.
#include <algorithm>
#include <vector>

#include "net/Net_Client.h"
#include "net/Net_Send.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr double kPanel = 256;
constexpr int32_t kNoInstance = -4;
constexpr double kWhite = 16777215, kRed = 255;
constexpr double kBlink = 12;
// The unit ids one message 1 holds: 4096 bytes less the 28 of its fixed fields.
constexpr size_t kIdsPerOrder = (net::kMaxMessage - 28) / 4;

enum class Region { Minimap, Sidebar, Map, Other };

Region RegionOf(double mx, double my, double roomWidth) {
    if (Lt(mx, kPanel) && Lt(my, kPanel)) return Region::Minimap;
    if (Ge(mx, roomWidth - kPanel)) return Region::Sidebar;
    if (Gt(mx, kPanel) && Lt(mx, roomWidth - kPanel)) return Region::Map;
    return Region::Other;
}

// The minimap square mapped onto the map bounds.
Value MinimapX(const Value& mx) {
    return mx / kPanel * (Of(obj::ingame_sys, iv::bound_x2) - Of(obj::ingame_sys, iv::bound_x1)) +
           Of(obj::ingame_sys, iv::bound_x1);
}
Value MinimapY(const Value& my) {
    return my / kPanel * (Of(obj::ingame_sys, iv::bound_y2) - Of(obj::ingame_sys, iv::bound_y1)) +
           Of(obj::ingame_sys, iv::bound_y1);
}

void FindTarget(Scope& s, const Value& mx, const Value& my) {
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(s.Script(wql_Script_scr_ally, {Global(gv::iam), s.Self(iv::side)}), 0)) continue;
        const Value py = my + s.Self(iv::real_offset) + s.Self(iv::height);
        const Value gx = s.Script(wql_Script_grid_iso_x_noround, {mx, py});
        const Value gy = s.Script(wql_Script_grid_iso_y_noround, {mx, py});
        const Value x = s.Self(bv::x), y = s.Self(bv::y);
        if (!(Gt(gx, x - 16 - (s.Self(iv::c_w) - 1) * 32) && Lt(gx, x + 16) &&
              Gt(gy, y - 16 - (s.Self(iv::c_h) - 1) * 32) && Lt(gy, y + 16)))
            continue;
        if (Eq(s.Self(iv::str), 1)) {
            if (!Eq(s.Self(iv::fogged), 0)) continue;
        } else if (Eq(s.Self(iv::str), 0)) {
            if (!Eq(s.Self(bv::visible), 1)) continue;
        } else {
            continue;
        }
        const Value tx = x - s.Self(iv::tar_x), ty = y - s.Self(iv::tar_y);
        s.Other(iv::send_target) = s.Self(iv::u_id);
        s.Other(iv::snapdest) = 1;
        s.Other(iv::snapdes_x) = s.Script(wql_Script_iso_x, {tx, ty});
        s.Other(iv::snapdes_y) = s.Script(wql_Script_iso_y, {tx, ty}) - s.Self(iv::height);
        s.Other(iv::att_inst) = s.Self(bv::id);
        s.Self(iv::flash_me) = kBlink;
    }
}

void AddLines(Scope& s, Region region, const Value& mx, const Value& my) {
    const bool lines = Eq(Of(obj::obj_console, iv::o_linedraw), 1);
    const Value colour = Eq(s.Self(iv::snapdest), 0) ? kWhite : kRed;
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(s.Self(iv::select_me), 1) || !Eq(s.Self(iv::str), 0)) continue;
        s.Self(iv::select_me) = 0;
        if (!lines) continue;
        const Value ex = region == Region::Map ? Value(s.Other(iv::snapdes_x)) : MinimapX(mx);
        const Value ey = region == Region::Map ? Value(s.Other(iv::snapdes_y)) : MinimapY(my);
        for (With c(s, obj::ingame_sys); c.Next();) {
            s.Call(fn::ds_list_add, {s.Self(iv::dest_x), ex});
            s.Call(fn::ds_list_add, {s.Self(iv::dest_y), ey});
            s.Call(fn::ds_list_add, {s.Self(iv::dest_colour), colour});
            s.Call(fn::ds_list_add, {s.Self(iv::alpha_line), 1});
            s.Call(fn::ds_list_add, {s.Self(iv::inst_line_list), s.Other(bv::id)});
        }
    }
}

void SendOrder(Scope& s, Region region, const Value& mx, const Value& my) {
    const Value offsetY = 18 + Of(obj::ingame_sys, iv::game_height_offset).Get();
    const Value px = region == Region::Map ? mx - Of(obj::grid_handle, iv::offset_x)
                                           : MinimapX(mx) - Of(obj::grid_handle, iv::offset_x);
    const Value py = (region == Region::Map ? my - Of(obj::grid_handle, iv::offset_y)
                                            : MinimapY(my) - Of(obj::grid_handle, iv::offset_y)) +
                     offsetY;
    std::vector<double> ids;
    const Value tos = s.Self(iv::tos);
    const int32_t n = s.Call(fn::ds_list_size, {tos}).Int();
    for (int32_t i = 0; i < n; ++i)
        ids.push_back(s.Call(fn::ds_list_find_value, {tos, i}).Real());
    for (size_t first = 0; first < ids.size(); first += kIdsPerOrder) {
        const size_t count = std::min(kIdsPerOrder, ids.size() - first);
        net::PacketWriter order(net::kFromClient, 1);
        order.s32(Of(obj::tick, iv::tick_h).Real())
            .s32(static_cast<double>(count))
            .s32(s.Self(iv::send_target).Real())
            .s32(px.Real())
            .s32(py.Real());
        for (size_t i = first; i < first + count; ++i)
            order.s32(ids[i]);
        net::SendThrough(s, s.Self(iv::client_buffer), s.Self(iv::socket), order);
    }
}

}  // namespace

WQ_EVENT(wql_Object_client_main_Mouse_54) {
    s.Line(1);
    s.Self(iv::send_target) = 0;
    s.Self(iv::snapdes_x) = 0;
    s.Self(iv::snapdes_y) = 0;
    s.Line(2);
    if (!Eq(s.Self(bv::room), room::offline) || !Eq(Of(obj::obj_console, bv::visible), 0) ||
        !Eq(Of(obj::ingame_sys, iv::my_state), 0))
        return;
    const Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    const Region region = RegionOf(mx.Real(), my.Real(), s.Self(bv::room_width).Real());
    // Units answer and the order goes out only from the map view or the minimap square.
    const bool ordering = region == Region::Map || region == Region::Minimap;
    s.Line(3);
    s.Self(iv::snapdest) = 0;
    s.Self(iv::att_inst) = kNoInstance;
    s.Self(iv::send_target) = 0;
    s.Line(4);
    FindTarget(s, mx, my);
    s.Line(5);
    for (With with(s, obj::test_u); with.Next();) {
        s.Self(iv::select_me) = 0;
        if (!Eq(s.Self(iv::selected), 1) || !ordering) continue;
        s.Call(fn::ds_list_add, {s.Other(iv::list_select), s.Self(iv::u_id)});
        s.Self(iv::voice_type) = Eq(s.Other(iv::snapdest), 0) ? 1 : 2;
        s.UserEvent(14);
        s.Self(iv::select_me) = 1;
    }
    s.Line(6);
    if (Eq(s.Self(iv::snapdes_x), 0) && Eq(s.Self(iv::snapdes_y), 0)) {
        const Value gx = s.Script(wql_Script_grid_iso_x, {mx, my});
        const Value gy = s.Script(wql_Script_grid_iso_y, {mx, my});
        s.Self(iv::snapdes_x) = s.Script(wql_Script_iso_x, {gx, gy});
        s.Self(iv::snapdes_y) = s.Script(wql_Script_iso_y, {gx, gy}) - Of(obj::ingame_sys, iv::game_height_offset);
    }
    s.Line(7);
    if (!s.Call(fn::ds_list_empty, {s.Self(iv::list_select)}).Truth()) AddLines(s, region, mx, my);
    s.Line(8);
    if (Eq(Of(obj::ingame_sys, iv::editing), 0))
        for (With with(s, obj::ingame_sys); with.Next();)
            s.UserEvent(0);
    s.Line(9);
    s.Call(fn::ds_list_clear, {s.Self(iv::tos)});
    if (ordering) {
        for (With with(s, obj::test_u); with.Next();)
            if (Eq(s.Self(iv::selected), 1) && Eq(s.Self(iv::side), Global(gv::iam)) &&
                Lt(s.Call(fn::ds_list_find_index, {s.Other(iv::tos), s.Self(iv::u_id)}), 0))
                s.Call(fn::ds_list_add, {s.Other(iv::tos), s.Self(iv::u_id)});
    }
    s.Line(10);
    if (ordering && !s.Call(fn::ds_list_empty, {s.Self(iv::tos)}).Truth()) SendOrder(s, region, mx, my);
    s.Line(11);
    s.Call(fn::ds_list_clear, {s.Self(iv::list_select)});
}

// The action scripts on the local player's production catalogue (20 grant, 21 revoke) and fog of
// war (25 reveal a zone around a waypoint). Each acts only on the machine whose local side is the
// side named. Self is the firing trigger.
#include <algorithm>
#include <cmath>

#include "common/Common_Grid.h"
#include "sidebar/Sidebar_Rules.h"
#include "triggers/Trigger_Common.h"

using namespace wq;
using triggers::Whole;

namespace {

constexpr int32_t kGridCells = 380;
constexpr double kNone = -4, kNoTile = -1;
// The reveal radius in cells: beyond the map's size a larger one uncovers nothing more.
constexpr double kMaxRadius = 380;

const InstanceVar kSightGrids[] = {iv::s_grid_1, iv::s_grid_2, iv::s_grid_3, iv::s_grid_4,
                                   iv::s_grid_5, iv::s_grid_6, iv::s_grid_7, iv::s_grid_8};
const InstanceVar kLayers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                               iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};
const InstanceVar kColours[] = {iv::col_grid_0, iv::col_grid_1, iv::col_grid_2,
                                iv::col_grid_3, iv::col_grid_4, iv::col_grid_5,
                                iv::col_grid_6, iv::col_grid_7, iv::col_grid_8};

int32_t ControllerGrid(InstanceVar v) {
    return common::OrZero(Of(obj::ingame_sys, v)).Int();
}

// A black 3 x 3 hole in the minimap's shroud at the scan point (i, j), a cell centre in cells.
void MinimapHole(Scope& s, const Value& i, const Value& j) {
    std::optional<Value> surface = common::Find(Of(obj::sidebar, iv::shroudsurf));
    if (!surface || !s.Call(fn::surface_exists, {*surface}).Truth()) return;
    const Value x1 = common::OrZero(Of(obj::ingame_sys, iv::bound_x1));
    const Value x2 = common::OrZero(Of(obj::ingame_sys, iv::bound_x2));
    const Value y1 = common::OrZero(Of(obj::ingame_sys, iv::bound_y1));
    const Value y2 = common::OrZero(Of(obj::ingame_sys, iv::bound_y2));
    if (Eq(x2 - x1, 0) || Eq(y2 - y1, 0)) return;
    s.Call(fn::surface_set_target, {*surface});
    s.Call(fn::draw_set_colour, {0});
    s.Call(fn::draw_set_blend_mode, {3});
    const Value mx = (s.Script(wql_Script_iso_x, {32 * i, 32 * j}) - x1) / (x2 - x1) * 256;
    const Value my = (s.Script(wql_Script_iso_y, {32 * i, 32 * j}) - y1) / (y2 - y1) * 256;
    s.Call(fn::draw_rectangle, {mx - 1, my - 1, mx + 1, my + 1, 0});
    s.Call(fn::draw_set_blend_mode, {0});
    s.Call(fn::surface_reset_target);
}

// Cell (c, r), still fogged and waiting: its tree and resource field shown, the fog lifted, its
// tiles recoloured up to its elevation, the mark cleared and the minimap's shroud opened.
void UncoverCell(Scope& s, int32_t c, int32_t r, const Value& i, const Value& j) {
    const int32_t fog = ControllerGrid(iv::fog_grid), reveal = ControllerGrid(iv::reveal_grid);
    if (!Eq(GridGet(fog, c, r), 0) || !Eq(GridGet(reveal, c, r), 1)) return;
    const Value tree = GridGet(ControllerGrid(iv::tree_grid_0), c, r);
    if (!Eq(tree, kNone))
        for (With with(s, tree); with.Next();)
            s.Self(bv::visible) = 1;
    const Value resource = GridGet(ControllerGrid(iv::resource_grid_0), c, r);
    if (!Eq(resource, kNone))
        for (With with(s, resource); with.Next();) {
            s.Self(bv::visible) = 1;
            s.UserEvent(0);
        }
    GridSet(fog, c, r, 1);
    const Value layers = GridGet(ControllerGrid(iv::ds_grid), c, r);
    for (int32_t k = -1; k < 8 && (k < 0 || Lt(Value(k), layers)); ++k) {
        const Value tile = GridGet(ControllerGrid(kLayers[k + 1]), c, r);
        if (!Eq(tile, kNoTile))
            s.Call(fn::tile_set_blend, {tile, GridGet(ControllerGrid(kColours[k + 1]), c, r)});
    }
    GridSet(reveal, c, r, 0);
    MinimapHole(s, i, j);
}

}  // namespace

// Kind 20: the catalogue gains the entries that require the type, as if the local player had
// gained a structure of it.
WQ_SCRIPT(wql_Script_exec_add_prod) {
    s.Line(1);
    if (!Eq(Global(gv::iam), s.Arg(0))) return;
    const Value id = s.Arg(1);
    for (With with(s, obj::sidebar); with.Next();) {
        s.Self(iv::receive_id) = id;
        s.UserEvent(0);
    }
}

// Kind 21: every entry that produces the type leaves all four tabs; their record ids stay known,
// so no later grant brings them back.
WQ_SCRIPT(wql_Script_exec_remove_prod) {
    s.Line(1);
    if (!Eq(Global(gv::iam), s.Arg(0))) return;
    const Value id = s.Arg(1);
    for (With with(s, obj::sidebar); with.Next();)
        for (int32_t tab = 1; tab <= 4; ++tab) {
            const std::span<const InstanceVar> lists = sidebar::Catalogue(tab);
            for (int32_t i = 0; i < s.Call(fn::ds_list_size, {s.Self(lists[0])}).Int(); ++i) {
                if (!Eq(s.Call(fn::ds_list_find_value, {s.Self(lists[1]), i}), id)) continue;
                for (InstanceVar list : lists)
                    s.Call(fn::ds_list_delete, {s.Self(list), i});
                --i;
            }
        }
}

// Kind 25: the side's sight and the reveal marks over a disk of Radius cells around each tagged
// waypoint's cell, and every waiting cell of the square one cell wider uncovered.
WQ_SCRIPT(wql_Script_exec_reveal_zone) {
    s.Line(1);
    const Value side = s.Arg(0), waypoint = s.Arg(1);
    const double given = s.Arg(2).Real();
    const Value radius = std::isnan(given) ? 0.0 : std::clamp(given, 0.0, kMaxRadius);
    for (With with(s, obj::waypoint); with.Next();) {
        if (!Eq(s.Self(iv::u_id), waypoint) || !Eq(Global(gv::iam), side)) continue;
        s.Line(4);
        const Value wx = s.Self(bv::x), wy = s.Self(bv::y);
        const Value x = s.Call(fn::round, {s.Script(wql_Script_grid_iso_x, {wx, wy})}) / 32;
        const Value y = s.Call(fn::round, {s.Script(wql_Script_grid_iso_y, {wx, wy})}) / 32;
        const Value cx = s.Call(fn::floor, {x}), cy = s.Call(fn::floor, {y});
        s.Line(6);
        const int32_t n = Whole(side);
        if (n >= 1 && n <= 8)
            if (std::optional<Value> grid = triggers::ControllerData(kSightGrids[n - 1]))
                s.Call(fn::ds_grid_set_disk, {*grid, cx, cy, radius, 1});
        if (std::optional<Value> grid = triggers::ControllerData(iv::reveal_grid))
            s.Call(fn::ds_grid_set_disk, {*grid, cx, cy, radius, 1});
        s.Line(9);
        const Value reach = radius + 1;
        for (Value i = x - reach; Le(i, x + reach); i = i + 1) {
            const int32_t c = Whole(i);
            if (!Ge(i, 0)) continue;
            if (c > kGridCells - 1) break;  // past the grid's last column
            for (Value j = y - reach; Le(j, y + reach); j = j + 1) {
                const int32_t r = Whole(j);
                if (!Le(j, kGridCells - 1)) break;
                if (r >= 0) UncoverCell(s, c, r, i, j);
            }
        }
    }
}

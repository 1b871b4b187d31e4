// test_u user event 13, the cell update: everything that depends on the unit's map cell. The tint
// from the cell's light; while the shroud is drawn, the side's shroud disk and, for a unit allied
// with the local player, the fog lifted from every cell of its sight not yet revealed (trees and
// resources shown, tiles recoloured, a hole in the minimap shroud); a chasing unit stops once its
// target is in range; a visible stealth unit leaves ghosts; and the ground level under it.
#include <optional>

#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Levels.h"
#include "units/Unit_Alarm_10.h"

using namespace wq;

namespace {

constexpr int32_t kGridCells = 380;
constexpr double kNone = -4, kNoTile = -1;

const InstanceVar kShroud[] = {iv::s_grid_1, iv::s_grid_2, iv::s_grid_3, iv::s_grid_4,
                               iv::s_grid_5, iv::s_grid_6, iv::s_grid_7, iv::s_grid_8};

int32_t Grid(InstanceVar v) {
    return common::OrZero(Of(obj::ingame_sys, v)).Int();
}

void StampShroudDisk(Scope& s) {
    const int32_t side = s.Self(iv::side).Int();
    if (side < 1 || side > 8) return;
    std::optional<Value> grid = common::Find(Of(obj::ingame_sys, kShroud[side - 1]));
    if (!grid) return;
    s.Call(fn::ds_grid_set_disk,
           {*grid, s.Call(fn::floor, {s.Call(fn::round, {s.Self(bv::x)}) / 32}),
            s.Call(fn::floor, {s.Call(fn::round, {s.Self(bv::y)}) / 32}), s.Self(iv::sight), 1});
}

// Sides outside 0 to 8 are never allied.
bool AlliedWithLocalPlayer(Scope& s) {
    const double side = s.Self(iv::side).Real();
    if (!(side > -1 && side < 9)) return false;
    return Eq(s.Script(wql_Script_scr_ally, {s.Self(iv::side), Global(gv::iam)}), 1);
}

// A black 3 x 3 hole in the minimap shroud at the scan point (u, v), when the surface exists and
// the map bounds span something.
void MinimapHole(Scope& s, const Value& u, const Value& v) {
    std::optional<Value> surface = common::Find(Of(obj::sidebar, iv::shroudsurf));
    if (!surface || !s.Call(fn::surface_exists, {*surface}).Truth()) return;
    const Value x1 = common::OrZero(Of(obj::ingame_sys, iv::bound_x1));
    const Value x2 = common::OrZero(Of(obj::ingame_sys, iv::bound_x2));
    const Value y1 = common::OrZero(Of(obj::ingame_sys, iv::bound_y1));
    const Value y2 = common::OrZero(Of(obj::ingame_sys, iv::bound_y2));
    if (Eq(x2 - x1, 0) || Eq(y2 - y1, 0)) return;
    const Value mx = 256 * (common::IsoX(32 * u, 32 * v) - x1) / (x2 - x1);
    const Value my = 256 * (common::IsoY(32 * u, 32 * v) - y1) / (y2 - y1);
    s.Call(fn::surface_set_target, {*surface});
    s.Call(fn::draw_set_colour, {0});
    s.Call(fn::draw_set_blend_mode, {3});
    s.Call(fn::draw_rectangle, {mx - 1, my - 1, mx + 1, my + 1, 0});
    s.Call(fn::draw_set_blend_mode, {0});
    s.Call(fn::surface_reset_target);
}

// Cell [c, r] revealed for the first time: its tree and resource shown, its tiles recoloured up to
// its elevation.
void RevealCell(Scope& s, int32_t c, int32_t r, const Value& u, const Value& v) {
    const int32_t fog = Grid(iv::fog_grid), reveal = Grid(iv::reveal_grid);
    if (!Eq(GridGet(fog, c, r), 0) || !Eq(GridGet(reveal, c, r), 1)) return;
    const Value tree = GridGet(Grid(iv::tree_grid_0), c, r);
    if (!Eq(tree, kNone)) Of(tree, bv::visible) = 1;
    const Value resource = GridGet(Grid(iv::resource_grid_0), c, r);
    if (!Eq(resource, kNone)) {
        Of(resource, bv::visible) = 1;
        for (With with(s, resource.Int()); with.Next();)
            s.UserEvent(0);
    }
    GridSet(fog, c, r, 1);
    const Value elevation = GridGet(Grid(iv::ds_grid), c, r);
    // Layer 0 always, then one more per level of elevation, up to layer 8.
    for (int32_t layer = 0; layer <= 8 && (layer == 0 || Lt(Value(layer - 1), elevation)); ++layer) {
        const Value tile = GridGet(Grid(common::kLayerLists[layer]), c, r);
        if (!Eq(tile, kNoTile))
            s.Call(fn::tile_set_blend, {tile, GridGet(Grid(common::kColourGrids[layer]), c, r)});
    }
    GridSet(reveal, c, r, 0);
    MinimapHole(s, u, v);
}

void RevealSight(Scope& s) {
    const Value fx = (s.Call(fn::round, {s.Self(bv::x)}) - s.Self(iv::tar_x)) / 32;
    const Value fy = (s.Call(fn::round, {s.Self(bv::y)}) - s.Self(iv::tar_y)) / 32;
    const Value sight = s.Self(iv::sight);
    if (std::optional<Value> reveal = common::Find(Of(obj::ingame_sys, iv::reveal_grid)))
        s.Call(fn::ds_grid_set_disk, {*reveal, s.Call(fn::floor, {fx}), s.Call(fn::floor, {fy}), sight, 1});
    // The square of sight + 1 cells around the footprint centre, clipped to the grid.
    for (Value u = fx - (sight + 1); Le(u, fx + sight + 1); u = u + 1)
        for (Value v = fy - (sight + 1); Le(v, fy + sight + 1); v = v + 1) {
            const double ur = u.Real(), vr = v.Real();
            if (ur < 0 || ur > kGridCells - 1 || vr < 0 || vr > kGridCells - 1) continue;
            RevealCell(s, u.Int(), v.Int(), u, v);
        }
}

void StopChaseInRange(Scope& s) {
    const Value target = s.Self(iv::target);
    if (!Eq(s.Self(iv::attack_order), 1) || !s.Call(fn::instance_exists, {target.Int()}).Truth()) return;
    const Value d = s.Call(fn::point_distance, {s.Self(bv::x), s.Self(bv::y),
                                                Of(target, bv::x).Get() - Of(target, iv::tar_x).Get(),
                                                Of(target, bv::y).Get() - Of(target, iv::tar_y).Get()});
    if (Lt(d, s.Self(iv::range) + s.Self(iv::pu_range)) && Ge(d, s.Self(iv::minrange)) &&
        Eq(s.Self(iv::chase), 1)) {
        s.Self(iv::exec_attack) = 1;
        s.Self(iv::exec_x) = s.Self(bv::x).Get();
        s.Self(iv::exec_y) = s.Self(bv::y).Get();
        s.Self(iv::chase) = 0;
        s.UserEvent(11);
    }
}

void LeaveGhosts(Scope& s) {
    Value ghost = s.Call(fn::instance_create, {s.Self(bv::x), s.Self(bv::y), obj::obj_longghost});
    Of(ghost, iv::my_sprite) = s.Self(iv::c_image).Get();
    Of(ghost, iv::frame) = s.Self(iv::c_calc_angle).Get();
    if (!Eq(s.Self(iv::hasturret), 1)) return;
    ghost = s.Call(fn::instance_create, {s.Self(bv::x), s.Self(bv::y), obj::obj_longghost});
    Of(ghost, iv::offset) = s.Self(iv::turret_offset_z).Get();
    Of(ghost, iv::my_sprite) = s.Self(iv::turret_image).Get();
    Of(ghost, iv::frame) = s.Self(iv::t_calc_angle).Get();
}

}  // namespace

WQ_EVENT(wql_Object_test_u_Other_23) {
    s.Line(1);
    if (Eq(s.Self(bv::visible), 1)) units::TintFromLight(s);
    s.Line(8);
    if (Eq(common::OrZero(Of(obj::sidebar, iv::draw_shroud)), 1)) {
        StampShroudDisk(s);
        s.Line(19);
        if (AlliedWithLocalPlayer(s)) RevealSight(s);
    }
    s.Line(60);
    StopChaseInRange(s);
    s.Line(70);
    if ((Eq(s.Self(iv::canstealth), 1) || Gt(s.Self(iv::pu_stealth), 0)) && Eq(s.Self(bv::visible), 1))
        LeaveGhosts(s);
    s.Line(80);
    if (std::optional<Value> ground = common::Find(Of(obj::ingame_sys, iv::ds_grid)))
        s.Self(iv::base_height) =
            s.Call(fn::ds_grid_get, {*ground, (s.Self(bv::x) / 32).Int(), (s.Self(bv::y) / 32).Int()});
}

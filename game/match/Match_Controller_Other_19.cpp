// ingame_sys user event 9: readies the terrain for play when editor mode is switched off. The
// primary structures are forgotten; over the whole map, cliff tiles that taller neighbours cover
// are hidden, ground cells that raised terrain screens on screen are blocked in the path grid, and
// under the shroud every tile turns black and the fog closes; without the shroud the whole map is
// revealed. User event 14 gives back what the hiding and blocking took.
#include <cmath>

#include "match/Match_Controller.h"

using namespace wq;

namespace {
constexpr int32_t kCells = 380;
// Levels above the eighth have no layer: the level loops stop there, so a huge elevation read
// from a map cannot hold the game.
constexpr int32_t kUpperLayers = 8;

const InstanceVar kPrimaries[] = {
    iv::p_1_conyard,  iv::p_2_conyard,  iv::p_3_conyard,  iv::p_4_conyard,  iv::p_5_conyard,  iv::p_6_conyard,
    iv::p_7_conyard,  iv::p_8_conyard,  iv::p_1_helipad,  iv::p_2_helipad,  iv::p_3_helipad,  iv::p_4_helipad,
    iv::p_5_helipad,  iv::p_6_helipad,  iv::p_7_helipad,  iv::p_8_helipad,  iv::p_1_barracks, iv::p_2_barracks,
    iv::p_3_barracks, iv::p_4_barracks, iv::p_5_barracks, iv::p_6_barracks, iv::p_7_barracks, iv::p_8_barracks,
    iv::p_1_warfac,   iv::p_2_warfac,   iv::p_3_warfac,   iv::p_4_warfac,   iv::p_5_warfac,   iv::p_6_warfac,
    iv::p_7_warfac,   iv::p_8_warfac,
};
const InstanceVar kLayers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                               iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};

// The path grid of grid_handle; -1 (which reads every cell as blocked) without one.
Value PathGrid() {
    Value grid = Of(obj::grid_handle, iv::grid).Get();
    return grid.Is(ValueKind::Real) ? grid : Value(-1);
}

// Hides the cliff tiles of levels 1 up to `top` at the cell, from the highest down.
void HideCovered(Scope& s, const int32_t (&layers)[9], const Value& top, int32_t x, int32_t y) {
    Value k = top;
    // Counting down from far above the eighth level would only pass levels without a layer.
    if (Ge(k, kUpperLayers + 1)) k = k - s.Call(fn::floor, {k - (kUpperLayers + 1)}) - 1;
    for (; Gt(k, 0); k -= 1) {
        const double whole = std::trunc(k.Real());
        if (whole < 1 || whole > kUpperLayers) continue;
        Value tile = GridGet(layers[static_cast<int32_t>(whole)], x, y);
        // -1 marks a level without a tile; asking the room about it would only search every tile.
        if (Lt(tile, 0)) continue;
        if (s.Call(fn::tile_exists, {tile}).Truth()) {
            s.Call(fn::ds_list_add, {s.Self(iv::cliff_hide), tile});
            s.Call(fn::tile_set_visible, {tile, 0});
        }
    }
}

// Blocks the base-height ground cells on the diagonal above a raised cell, up to twice its rise.
void BlockScreened(Scope& s, const Value& path, int32_t height, const Value& h, const Value& base, int32_t x,
                   int32_t y) {
    for (int32_t step = 1; Le(Value(step), (h - base) * 2); ++step) {
        const int32_t cx = x - step, cy = y - step;
        if (cx < 0 || cy < 0) break;  // the rest of the diagonal lies off the grid
        if (!Eq(GridGet(height, cx, cy), base)) continue;
        if (!Eq(s.Call(fn::mp_grid_get_cell, {path, cx, cy}), 0)) continue;
        s.Call(fn::mp_grid_add_cell, {path, cx, cy});
        s.Call(fn::ds_list_add, {s.Self(iv::c_a), cx});
        s.Call(fn::ds_list_add, {s.Self(iv::c_b), cy});
    }
}

// Blackens the cell's ground tile and its tiles up to its height, and closes its fog.
void Shroud(Scope& s, const int32_t (&layers)[9], int32_t fog, const Value& h, int32_t x, int32_t y) {
    const Value black = s.Call(fn::make_colour_rgb, {0, 0, 0});
    Value ground = GridGet(layers[0], x, y);
    if (Gt(ground, 0)) s.Call(fn::tile_set_blend, {ground, black});
    for (int32_t k = 0; k < kUpperLayers && Lt(Value(k), h); ++k) {
        Value tile = GridGet(layers[k + 1], x, y);
        if (Ne(tile, -1) && Gt(tile, 0)) s.Call(fn::tile_set_blend, {tile, black});
    }
    GridSet(fog, x, y, Value(0));
}
}  // namespace

WQ_EVENT(wql_Object_ingame_sys_Other_19) {
    s.Line(1);
    for (InstanceVar primary : kPrimaries)
        s.Self(primary) = -1;

    s.Line(34);
    int32_t layers[9];
    for (int32_t k = 0; k < 9; ++k)
        layers[k] = s.Self(kLayers[k]).Int();
    const int32_t height = s.Self(iv::ds_grid).Int(), fog = s.Self(iv::fog_grid).Int();
    const Value base = s.Self(iv::game_height_offset) / 64;
    const Value shroud = Of(obj::sidebar, iv::draw_shroud).Get();
    const bool shrouded = shroud.Is(ValueKind::Real) && Eq(shroud, 1);
    const Value path = PathGrid();

    // Row and column 379 have no +x / +y neighbours and are left as they are.
    for (int32_t x = 0; x < kCells - 1; ++x) {
        for (int32_t y = 0; y < kCells - 1; ++y) {
            const Value h = GridGet(height, x, y);
            s.Line(38);
            const Value right = GridGet(height, x + 1, y), below = GridGet(height, x, y + 1);
            if (Le(h, right) && Le(h, below) && Le(h, GridGet(height, x + 1, y + 1)))
                HideCovered(s, layers, Min({s.Call(fn::real, {right}), s.Call(fn::real, {below})}), x, y);
            s.Line(52);
            if (Gt(h, base)) BlockScreened(s, path, height, h, base, x, y);
            s.Line(66);
            if (shrouded && Ne(GridGet(layers[0], x, y), -1)) Shroud(s, layers, fog, h, x, y);
        }
    }

    s.Line(84);
    if (shroud.Is(ValueKind::Real) && Eq(shroud, 0)) {
        for (With with(s, obj::obj_resource); with.Next();)
            s.Self(bv::visible) = 1;
        for (With with(s, obj::obj_debris); with.Next();)
            s.Self(bv::visible) = 1;
        s.Call(fn::ds_grid_clear, {s.Self(iv::fog_grid), 1});
    }
}

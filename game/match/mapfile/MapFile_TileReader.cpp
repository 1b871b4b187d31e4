// load_map_ig: the terrain of the map from its "[Tile Data]" section. Every record lays the cell's
// surface piece and, under a raised cell, its column of cliff pieces, blends each with the cell's
// light, fills the controller's terrain grids and frees or blocks the cell in the path grids.
#include <string>

#include "common/Common_Levels.h"
#include "editor/paint/Paint_Cells.h"
#include "match/Match_Controller.h"
#include "match/mapfile/MapFile.h"

using namespace wq;
using namespace mapfile;

namespace {

constexpr int32_t kCliffBackground = 14;  // cliff_1_b

// 8 default_grass, 9 to 13 and 16 to 21 the main tile sets.
bool IsTileSet(double b) {
    return Eq(b, 8) || (b > 8.5 && b < 13.5 && Eq(b, static_cast<int32_t>(b + 0.5))) ||
           (b > 15.5 && b < 21.5 && Eq(b, static_cast<int32_t>(b + 0.5)));
}

struct Light {
    int32_t grid[3];
    double base[3];
    double multiplier;
};

// The blend colour of a piece at level k of cell (c, r): base + k * multiplier + light, each
// channel held to 0..255 and truncated.
int32_t Blend(const Light& light, int32_t c, int32_t r, double k) {
    int32_t channel[3];
    for (int i = 0; i < 3; ++i) {
        double v = light.base[i] + k * light.multiplier + GridGet(light.grid[i], c, r).Real();
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        channel[i] = static_cast<int32_t>(v);
    }
    return MakeColourRGB(channel[0], channel[1], channel[2]);
}

int32_t GridOf(Scope& s, InstanceVar var) {
    return s.Self(var).Int();
}

}  // namespace

WQ_SCRIPT(wql_Script_load_map_ig) {
    s.Line(1);
    s.Call(fn::audio_stop_all);
    Value lefts = s.Call(fn::ds_list_create);
    Value tops = s.Call(fn::ds_list_create);
    s.Line(2);
    if (Ne(Global(gv::development), 0)) return;

    s.Line(3);
    Value file = s.Call(fn::file_text_open_read, {MapPath(s, Of(obj::obj_console, iv::load_map).Get())});
    s.Self(iv::file) = file;
    s.Line(4);
    if (!SeekSection(s, file, "[Tile Data]")) {
        if (file.Real() >= 0) s.Call(fn::file_text_close, {file});
        return;
    }

    const double version = Of(obj::obj_console, iv::load_version).Get().Real();
    const bool versionKnown = Eq(version, 0) || Eq(version, 1) || Eq(version, 2);
    Light light;
    const InstanceVar lightGrids[3] = {iv::grid_red, iv::grid_green, iv::grid_blue};
    const InstanceVar bases[3] = {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue};
    for (int i = 0; i < 3; ++i) {
        light.grid[i] = Of(obj::grid_light, lightGrids[i]).Get().Int();
        light.base[i] = match::OrZero(Of(obj::obj_console, bases[i])).Real();
    }
    light.multiplier = match::OrZero(Of(obj::obj_console, iv::blend_multiplier)).Real();
    const double setTy = s.Self(iv::set_ty).Real();
    const double heightOffset = s.Self(iv::game_height_offset).Real();
    const Value pathGrid = Of(obj::grid_handle, iv::grid).Get();
    const Value waterPathGrid = Of(obj::grid_handle, iv::grid1).Get();
    int32_t layer[9], colour[9], left[9], top[9];
    for (int i = 0; i < 9; ++i) {
        layer[i] = GridOf(s, common::kLayerLists[i]);
        colour[i] = GridOf(s, common::kColourGrids[i]);
        left[i] = GridOf(s, common::kLeftGrids[i]);
        top[i] = GridOf(s, common::kTopGrids[i]);
    }
    const int32_t heights = GridOf(s, iv::ds_grid), backs = GridOf(s, iv::back_grid_0),
                  water = GridOf(s, iv::water_grid);
    Value tileSet = 0;

    s.Line(5);
    while (!s.Call(fn::file_text_eof, {file}).Truth() && !s.Call(fn::file_text_eoln, {file}).Truth()) {
        s.Line(6);
        double n[9];
        for (double& v : n)
            v = ReadReal(s, file).Real();
        const double x = n[0], y = n[1], pieceLeft = n[2], pieceTop = n[3], c = n[4], r = n[5],
                     background = n[6];
        const double h = n[8];
        const bool cellOk = c > -0.5 && c < kMapCells - 0.5 && r > -0.5 && r < kMapCells - 0.5;
        const bool heightOk = h > -0.5 && h < kMaxHeight + 0.5;
        if (!versionKnown || !cellOk || !heightOk) {
            Report(s, "ERROR: map tile record skipped: column " + std::to_string(c) + ", row " +
                          std::to_string(r) + ", height " + std::to_string(h) + ", version " +
                          std::to_string(version));
            s.Call(fn::file_text_readln, {file});
            continue;
        }
        const int32_t column = static_cast<int32_t>(c + 0.5), row = static_cast<int32_t>(r + 0.5);
        const int32_t height = static_cast<int32_t>(h);
        const double tx = x - 32, ty = y - 16;

        s.Line(7);
        if (Gt(h, 0)) {
            GridSet(heights, column, row, h);
            for (int32_t k = 0; k < height; ++k) {
                s.Call(fn::ds_list_insert, {lefts, 0, ReadReal(s, file)});
                if (Eq(version, 2))
                    s.Call(fn::ds_list_insert, {tops, 0, ReadReal(s, file)});
                else
                    s.Call(fn::ds_list_insert, {tops, 0, 0});
            }
        }
        s.Line(8);
        if (IsTileSet(background)) tileSet = background;

        s.Line(9);
        Value found = s.Call(fn::tile_layer_find, {-y - setTy, tx, ty});
        if (Ne(found, -1)) s.Call(fn::tile_delete, {found});

        s.Line(10);
        if (Eq(heightOffset, h * 64))
            s.Call(fn::mp_grid_clear_cell, {pathGrid, column, row});
        else
            s.Call(fn::mp_grid_add_cell, {pathGrid, column, row});

        const double depth = -(16.0 * (column + row) - 1952);
        s.Line(11);
        for (int32_t k = 0; k < height; ++k) {
            Value pl = s.Call(fn::ds_list_find_value, {lefts, k});
            Value pt = s.Call(fn::ds_list_find_value, {tops, k});
            Value piece =
                s.Call(fn::tile_add, {kCliffBackground, pl, pt, 64, 96, tx, ty - 64.0 * (k + 1), depth - 64});
            const int32_t blend = Blend(light, column, row, k);
            s.Call(fn::tile_set_blend, {piece, blend});
            if (k < 8) {
                GridSet(layer[k + 1], column, row, piece);
                GridSet(colour[k + 1], column, row, blend);
                GridSet(left[k + 1], column, row, pl);
                GridSet(top[k + 1], column, row, pt);
            }
        }

        s.Line(12);
        Value surface = s.Call(fn::tile_add, {tileSet, pieceLeft, pieceTop, 64, 32, tx, ty - 64.0 * height,
                                              Gt(h, 0) ? depth - 64 : depth});
        GridSet(layer[0], column, row, surface);

        s.Line(13);
        if (Eq(background, 9) && Eq(pieceLeft, 0) && Eq(pieceTop, 64)) {
            GridSet(water, column, row, 1);
            if (Eq(heightOffset, h * 64)) {
                s.Call(fn::mp_grid_add_cell, {pathGrid, column, row});
                s.Call(fn::mp_grid_clear_cell, {waterPathGrid, column, row});
            }
        }
        s.Line(14);
        const int32_t blend = Blend(light, column, row, h);
        GridSet(colour[0], column, row, blend);
        s.Line(15);
        s.Call(fn::tile_set_blend, {surface, blend});
        s.Line(16);
        GridSet(left[0], column, row, pieceLeft);
        GridSet(top[0], column, row, pieceTop);
        s.Line(17);
        GridSet(backs, column, row, paint::TileSetOfBackground(background));
        s.Line(18);
        s.Call(fn::file_text_readln, {file});
        s.Line(19);
        s.Call(fn::ds_list_clear, {lefts});
        s.Call(fn::ds_list_clear, {tops});
    }
    s.Line(20);
    s.Call(fn::file_text_close, {file});
}

// Small rules shared by the objects placed on the match map (resource fields and placeholders,
// trees, the units' still copies): the cell of a grid position, the map light that falls on a cell,
// and the level of a cell.
#pragma once

#include <algorithm>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace match {

constexpr int32_t kLastCell = 379;

// Column or row of a grid position: truncated toward zero after the division by 32.
inline int32_t CellOf(const wq::Value& position) {
    return (position / 32).Int();
}
// The same, from floor(position); the light grids are read this way.
inline int32_t FlooredCellOf(const wq::Scope& s, const wq::Value& position) {
    return (s.Call(wq::fn::floor, {position}) / 32).Int();
}
inline int32_t Clipped(int32_t cell) {
    return std::clamp(cell, 0, kLastCell);
}

// The light on cell (column, row): each light grid's value plus the console's base colour, capped
// at 255 in the order red, green, blue (no lower limit).
struct Tint {
    wq::Value red, green, blue;
};
inline Tint LightTint(int32_t column, int32_t row) {
    using namespace wq;
    auto channel = [&](InstanceVar grid, InstanceVar base) {
        Value v =
            GridGet(Of(obj::grid_light, grid).Get().Int(), column, row) + Of(obj::obj_console, base).Get();
        if (Gt(v, 255)) v = 255;
        return v;
    };
    Tint t;
    t.red = channel(iv::grid_red, iv::base_rgb_red);
    t.green = channel(iv::grid_green, iv::base_rgb_green);
    t.blue = channel(iv::grid_blue, iv::base_rgb_blue);
    return t;
}
inline wq::Value Colour(const wq::Scope& s, const Tint& t) {
    return s.Call(wq::fn::make_colour_rgb, {t.red, t.green, t.blue});
}

// The level of cell (column, row) of the controller's map grid.
inline wq::Value Level(int32_t column, int32_t row) {
    using namespace wq;
    return GridGet(Of(obj::ingame_sys, iv::ds_grid).Get().Int(), column, row);
}

}  // namespace match

// sidebar user event 5: paints the minimap picture (grey by the map grid's value, cyan water, black
// where the value changes, olive debris) and the shroud (black with a hole at every cell the fog
// grid shows) into two new 256 x 256 surfaces.
#include "common/Common_Grid.h"
#include "sidebar/Sidebar.h"

using namespace wq;

namespace {

constexpr int32_t kSize = 256, kCells = 380, kPitch = 32;
constexpr int32_t kAqua = 16776960, kBlack = 0, kOlive = 32896;
constexpr int32_t kBlendNormal = 0, kBlendSubtract = 3;

// The room rectangle a minimap shows; a span of 0 shows nothing.
struct Bounds {
    double left, right, top, bottom;
    bool Usable() const { return Ne(right, left) && Ne(bottom, top); }
};

// The mark of grid-space point (a, b): a filled 3 x 3 rectangle around its place on the minimap.
void Mark(Scope& s, const Bounds& b, double a, double bb) {
    const double x = 5888 + a - bb, y = -1952 + a / 2 + bb / 2 - 16;
    const double px = (x - b.left) / (b.right - b.left) * kSize;
    const double py = (y - b.top) / (b.bottom - b.top) * kSize;
    s.Call(fn::draw_rectangle, {px - 1, py - 1, px + 1, py + 1, 0});
}

void PaintTerrain(Scope& s, const Bounds& bounds) {
    if (!bounds.Usable()) return;
    const int32_t grid = Value(Of(obj::ingame_sys, iv::ds_grid).Get()).Int();
    const int32_t water = Value(Of(obj::ingame_sys, iv::water_grid).Get()).Int();
    Value multiplier = common::OrZero(Of(obj::obj_console, iv::blend_multiplier));
    constexpr int32_t kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int32_t i = 0; i < kCells; ++i) {
        for (int32_t j = 0; j < kCells; ++j) {
            Value v = GridGet(grid, i, j);
            Value grey = 64 + 2 * (v * multiplier);
            if (Lt(grey, 0)) grey = 0;
            if (Gt(grey, 255)) grey = 255;
            const int32_t g = grey.Int();
            int32_t colour = MakeColourRGB(g, g, g);
            if (Eq(GridGet(water, i, j), 1)) colour = kAqua;
            // A neighbour off the grid counts as the same level.
            for (const auto& n : kNeighbours) {
                const int32_t ni = i + n[0], nj = j + n[1];
                if (ni < 0 || nj < 0 || ni >= kCells || nj >= kCells) continue;
                if (Ne(GridGet(grid, ni, nj), v)) {
                    colour = kBlack;
                    break;
                }
            }
            s.Call(fn::draw_set_colour, {colour});
            Mark(s, bounds, kPitch * i, kPitch * j);
        }
    }
}

void PaintDebris(Scope& s) {
    s.Call(fn::draw_set_colour, {kOlive});
    for (With with(s, obj::obj_debris); with.Next();) {
        const Bounds own = {s.Self(iv::my_bound_x1).Real(), s.Self(iv::my_bound_x2).Real(),
                            s.Self(iv::my_bound_y1).Real(), s.Self(iv::my_bound_y2).Real()};
        if (own.Usable()) Mark(s, own, s.Self(bv::x).Real(), s.Self(bv::y).Real());
    }
}

void PaintShroud(Scope& s, const Bounds& bounds) {
    s.Call(fn::draw_rectangle, {0, 0, kSize, kSize, 0});
    s.Call(fn::draw_set_blend_mode, {kBlendSubtract});
    const int32_t fog = Value(Of(obj::ingame_sys, iv::fog_grid).Get()).Int();
    if (bounds.Usable())
        for (int32_t i = 0; i < kCells; ++i)
            for (int32_t j = 0; j < kCells; ++j)
                if (Eq(GridGet(fog, i, j), 1)) Mark(s, bounds, kPitch * i, kPitch * j);
    s.Call(fn::draw_set_blend_mode, {kBlendNormal});
}

}  // namespace

WQ_EVENT(wql_Object_sidebar_Other_15) {
    s.Line(1);
    s.Call(fn::surface_free, {s.Self(iv::surf)});
    s.Call(fn::surface_free, {s.Self(iv::shroudsurf)});
    s.Line(2);
    s.Self(iv::shroudsurf) = s.Call(fn::surface_create, {kSize, kSize});
    s.Self(iv::surf) = s.Call(fn::surface_create, {kSize, kSize});
    const Bounds bounds = {s.Self(iv::side_bound_x1).Real(), s.Self(iv::side_bound_x2).Real(),
                           s.Self(iv::side_bound_y1).Real(), s.Self(iv::side_bound_y2).Real()};

    s.Line(3);
    if (s.Call(fn::surface_exists, {s.Self(iv::surf)}).Truth()) {
        s.Call(fn::surface_set_target, {s.Self(iv::surf)});
        PaintTerrain(s, bounds);
        PaintDebris(s);
        s.Call(fn::surface_reset_target);
    }

    s.Line(7);
    s.Call(fn::draw_set_colour, {kBlack});
    if (s.Call(fn::surface_exists, {s.Self(iv::shroudsurf)}).Truth()) {
        s.Call(fn::surface_set_target, {s.Self(iv::shroudsurf)});
        PaintShroud(s, bounds);
        s.Call(fn::surface_reset_target);
    }
    s.Line(9);
    s.Self(iv::mmshow) = 1;
}

// obj_lighting, one lightning bolt: a polyline 2 pixels wide in one pale blue to white colour from
// its start point (x, y) through the points of its list `splits`, fading from alpha 2 by alpha_dec
// (0.25 unless its creator sets one) in every unpaused step and ending at 0 or below. Its creator
// fills the list with lightning_split, which appends one random walk from (x, y) toward
// (targetX, targetY) per call. Every draw here is cosmetic.
#include <cmath>
#include <cstdint>

#include "combat/Combat_Lists.h"
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "kit/Kit.h"
#include "kit/Kit_Random.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr double kStep = 6;    // length of one step of the walk
constexpr int32_t kTurn = 40;  // a step turns off the bearing by -40 to 40 degrees
// A walk longer than this (coordinates far off any map) appends nothing rather than exhaust memory.
constexpr double kLongestWalk = 1e7;

}  // namespace

WQ_EVENT(wql_Object_obj_lighting_Create_0) {
    s.Line(1);
    s.Self(iv::splits) = s.Call(fn::ds_list_create);
    s.Line(2);
    int64_t c;
    {
        CosmeticRandom cosmetic;
        c = IRandomRange(96, 255);
    }
    s.Line(3);
    s.Self(iv::color) = MakeColourRGB(static_cast<int32_t>(c), static_cast<int32_t>(c), 255);
    s.Line(4);
    s.Self(iv::alpha) = 2;
    s.Self(iv::targetX) = 0;
    s.Self(iv::targetY) = 0;
    s.Self(iv::alpha_dec) = 0.25;
}

WQ_EVENT(wql_Object_obj_lighting_Destroy_0) {
    s.Line(1);
    s.Call(fn::ds_list_destroy, {s.Self(iv::splits)});
}

WQ_EVENT(wql_Object_obj_lighting_Step_0) {
    s.Line(1);
    if (!Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0)) return;
    s.Line(2);
    s.Self(iv::alpha) = s.Self(iv::alpha).Real() - s.Self(iv::alpha_dec).Real();
    s.Line(3);
    if (Le(s.Self(iv::alpha), 0)) s.Call(fn::instance_destroy);
}

WQ_EVENT(wql_Object_obj_lighting_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_colour, {s.Self(iv::color)});
    s.Call(fn::draw_set_alpha, {s.Self(iv::alpha)});
    s.Line(2);
    Value px = s.Self(bv::x), py = s.Self(bv::y);
    const combat::List splits(s, s.Self(iv::splits));
    for (int32_t i = 0; i < splits.Size(); i += 2) {
        s.Line(4);
        Value nx = splits.At(i), ny = splits.At(i + 1);
        s.Call(fn::draw_line_width,
               {common::IsoX(px, py), common::IsoY(px, py), common::IsoX(nx, ny), common::IsoY(nx, ny), 2});
        px = std::move(nx);
        py = std::move(ny);
    }
    s.Line(8);
    s.Call(fn::draw_set_alpha, {1});
}

// lightning_split(bolt): for each instance the argument names, n = trunc(d) div 6 points, d the
// distance to (targetX, targetY): each 6 units on from the one before (the first from (x, y)),
// turned off the bearing, taken once, by a whole -40 to 40 degrees. noone answers 0.
WQ_SCRIPT(wql_Script_lightning_split) {
    s.Line(2);
    const Value bolt = s.Arg(0);
    if (Eq(bolt, -4)) return s.Return(0);
    CosmeticRandom cosmetic;
    s.Line(4);
    for (With with(s, bolt.Int()); with.Next();) {
        const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
        const double tx = s.Self(iv::targetX).Real(), ty = s.Self(iv::targetY).Real();
        s.Line(6);
        const double dist = s.Call(fn::point_distance, {x, y, tx, ty}).Real();
        const double dir = PointDirection(x, y, tx, ty);
        double cx = x, cy = y;
        const int64_t n = std::isfinite(dist) && dist < kLongestWalk ? static_cast<int64_t>(dist) / 6 : 0;
        const combat::List splits(s, s.Self(iv::splits));
        for (int64_t i = 0; i < n; ++i) {
            s.Line(12);
            const double d = dir + static_cast<double>(IRandomRange(-kTurn, kTurn));
            cx += LengthDirX(kStep, d);
            cy += LengthDirY(kStep, d);
            splits.Add(cx);
            splits.Add(cy);
        }
    }
}

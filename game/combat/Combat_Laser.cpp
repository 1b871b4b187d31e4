// obj_laser, the visible shot of a laser weapon: a band from the firing point (x, y) to the aim
// point (targetX, targetY) that thins by 0.1 a step from 8 and goes at step 81, grey dots laid
// every 8 units along it that drift, shrink, grow and fade over 60 to 90 steps, and a red flash at
// the firing point while dots remain. It ends in the first step, from step 82 on, that finds no
// dot. A paused match freezes it; it still draws. The dots' draws come from the cosmetic generator.
#include <cmath>

#include "combat/Combat_Lists.h"
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "kit/Kit.h"
#include "kit/Kit_Random.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr double kRed = 255, kPurple = 8388736, kGrey = 8421504;

// The five dot lists, in the order they are created and deleted from.
const InstanceVar kDotLists[] = {iv::dot_x, iv::dot_y, iv::dot_life, iv::dot_lifemax, iv::dot_direction};

bool Paused() {
    return !Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0);
}

}  // namespace

WQ_EVENT(wql_Object_obj_laser_Create_0) {
    s.Line(1);
    s.Self(iv::targetX) = 0;
    s.Self(iv::targetY) = 0;
    s.Self(iv::line) = 1;
    s.Self(iv::width) = 8;
    s.Line(5);
    for (InstanceVar list : kDotLists)
        s.Self(list) = s.Call(fn::ds_list_create);
    s.Line(10);
    s.Self(bv::alarm, 0) = 1;
}

WQ_EVENT(wql_Object_obj_laser_Destroy_0) {
    s.Line(1);
    for (InstanceVar list : kDotLists)
        s.Call(fn::ds_list_destroy, {s.Self(list)});
}

// The dots: one per pass while the pass's distance is below the band's length, each at the point
// the pass before computed, so the start point holds two.
WQ_EVENT(wql_Object_obj_laser_Alarm_0) {
    s.Line(1);
    CosmeticRandom cosmetic;
    const double x = s.Self(bv::x).Real(), y = s.Self(bv::y).Real();
    const double tx = s.Self(iv::targetX).Real(), ty = s.Self(iv::targetY).Real();
    const combat::List dotX(s, s.Self(iv::dot_x)), dotY(s, s.Self(iv::dot_y)), life(s, s.Self(iv::dot_life)),
        lifeMax(s, s.Self(iv::dot_lifemax)), direction(s, s.Self(iv::dot_direction));
    double px = x, py = y;
    const double length = s.Call(fn::point_distance, {x, y, tx, ty}).Real();
    if (!std::isfinite(length)) return;
    for (double i = 0; Lt(i, length); i += 8) {
        s.Line(3);
        dotX.Add(px);
        dotY.Add(py);
        s.Line(5);
        const Value l = Random(30) + 60;
        life.Add(l);
        lifeMax.Add(l);
        s.Line(8);
        direction.Add(Random(359));
        s.Line(9);
        const double d = PointDirection(x, y, tx, ty);
        px = x + LengthDirX(i, d);
        py = y + LengthDirY(i, d);
    }
}

WQ_EVENT(wql_Object_obj_laser_Step_0) {
    s.Line(1);
    if (Paused()) return;
    const combat::List dotX(s, s.Self(iv::dot_x)), dotY(s, s.Self(iv::dot_y)), life(s, s.Self(iv::dot_life)),
        direction(s, s.Self(iv::dot_direction));
    s.Line(3);
    for (int32_t k = 0; k < dotX.Size();) {
        const double dir = direction.Real(k);
        dotX.Set(k, dotX.At(k) + LengthDirX(0.1, dir));
        dotY.Set(k, dotY.At(k) + LengthDirY(0.1, dir));
        life.Set(k, life.At(k) - 1);
        if (Le(life.At(k), 0)) {
            s.Line(8);
            for (InstanceVar list : kDotLists)
                s.Call(fn::ds_list_delete, {s.Self(list), k});
            continue;  // the next dot moved into place k
        }
        ++k;
    }
    s.Line(15);
    if (dotX.Empty() && Eq(s.Self(iv::line), 0)) s.Call(fn::instance_destroy);
    s.Line(16);
    if (Le(s.Self(iv::width), 0)) s.Self(iv::line) = 0;
    s.Line(17);
    s.Self(iv::width) = s.Self(iv::width).Real() - 0.1;
}

WQ_EVENT(wql_Object_obj_laser_Draw_0) {
    s.Line(1);
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    const Value isx = common::IsoX(x, y), isy = common::IsoY(x, y);
    if (Eq(s.Self(iv::line), 1)) {
        s.Line(2);
        s.Call(fn::draw_set_colour, {kRed});
        const Value tx = s.Self(iv::targetX), ty = s.Self(iv::targetY);
        s.Call(fn::draw_line_width_colour,
               {isx, isy, common::IsoX(tx, ty), common::IsoY(tx, ty), s.Self(iv::width), kPurple, kRed});
    }
    s.Line(5);
    const combat::List dotX(s, s.Self(iv::dot_x)), dotY(s, s.Self(iv::dot_y)), life(s, s.Self(iv::dot_life)),
        lifeMax(s, s.Self(iv::dot_lifemax));
    for (int32_t k = 0; k < dotX.Size(); ++k) {
        const Value r = life.At(k) / lifeMax.At(k);
        const Value dx = dotX.At(k), dy = dotY.At(k);
        s.Line(7);
        s.Call(fn::draw_set_colour, {kGrey});
        s.Call(fn::draw_set_alpha, {r});
        s.Call(fn::draw_circle, {common::IsoX(dx, dy), common::IsoY(dx, dy), 2.5 - 4 * r, 0});
        s.Line(10);
        s.Call(fn::draw_set_colour, {kRed});
        if (k == 0) s.Call(fn::draw_circle, {isx, isy, 16 - 10 * r, 0});
    }
    s.Line(14);
    s.Call(fn::draw_set_alpha, {1});
}

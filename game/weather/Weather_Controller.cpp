// o_main, the controller of the map's weather (ingame_sys.fx): every unpaused step it runs the
// weather's case: the star field for 1 "Space" and 2 "Void", one rain drop for 3 "Rain", a
// lightning strike with a chance of 1 in 360 for 4 "Lightning" and 1 in 150 for 5 "Thunder", and
// both for 6 "Storm", the drop first. Its draw paints the backdrop and the stars for 1 and 2. Every
// draw here is cosmetic.
//
// The star field: twelve parallel lists, one entry per dot, at screen positions relative to view
// 0; a dot brightens by 0.001 a step to just past its own limit (below 0.2), fades again and goes.
#include <iterator>

#include "combat/Combat_Lists.h"
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"
#include "common/Common_Particles.h"
#include "kit/Kit.h"
#include "kit/Kit_Random.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr double kWhite = 16777215;
constexpr double kWidth = 1920, kHeight = 1080;

// The star-field lists, in the order they are created and destroyed.
const InstanceVar kStarLists[] = {
    iv::b_list,       iv::b_list_dir, iv::b_list_alpha,      iv::b_list_x,
    iv::b_list_y,     iv::b_list_dia, iv::b_list_alphalimit, iv::b_list_alphamode,
    iv::b_list_speed, iv::b_list_r,   iv::b_list_g,          iv::b_list_b};
// The order a dot is deleted from them.
const InstanceVar kStarDeleteOrder[] = {
    iv::b_list,   iv::b_list_dir,        iv::b_list_alpha,     iv::b_list_x,
    iv::b_list_y, iv::b_list_dia,        iv::b_list_r,         iv::b_list_g,
    iv::b_list_b, iv::b_list_alphalimit, iv::b_list_alphamode, iv::b_list_speed};

combat::List Star(const Scope& s, InstanceVar list) {
    return combat::List(s, s.Self(list));
}

// One dot: serial number, direction, opacity 0, a place in the 1920 x 1080 frame, size, speed,
// limit, brightening, white.
void AddStar(Scope& s, bool moving) {
    Star(s, iv::b_list).Add(Star(s, iv::b_list).Size());
    Star(s, iv::b_list_dir).Add(Random(360));
    Star(s, iv::b_list_alpha).Add(0);
    Star(s, iv::b_list_x).Add(Random(kWidth));
    Star(s, iv::b_list_y).Add(Random(kHeight));
    Star(s, iv::b_list_dia).Add(Random(3));
    Star(s, iv::b_list_speed).Add(moving ? Random(16) : 0);
    Star(s, iv::b_list_alphalimit).Add(Random(0.2));
    Star(s, iv::b_list_alphamode).Add(0);
    Star(s, iv::b_list_r).Add(255);
    Star(s, iv::b_list_g).Add(255);
    Star(s, iv::b_list_b).Add(255);
}

void StarField(Scope& s) {
    s.Line(10);
    s.Self(bv::depth) = 99999999;
    for (int k = 0; k < 8; ++k)
        AddStar(s, false);
    s.Line(26);
    if (Lt(Random(8), 2)) AddStar(s, true);
    s.Line(41);
    const combat::List dir = Star(s, iv::b_list_dir), alpha = Star(s, iv::b_list_alpha),
                       x = Star(s, iv::b_list_x), y = Star(s, iv::b_list_y),
                       speed = Star(s, iv::b_list_speed), limit = Star(s, iv::b_list_alphalimit),
                       mode = Star(s, iv::b_list_alphamode), serial = Star(s, iv::b_list);
    // After a deletion the dot that moved into place i waits for the next step.
    for (int32_t i = 0; i < serial.Size(); ++i) {
        s.Line(43);
        const double v = speed.Real(i), d = dir.Real(i);
        x.Set(i, x.Real(i) + LengthDirX(v, d));
        y.Set(i, y.Real(i) + LengthDirY(v, d));
        s.Line(45);
        if (Gt(alpha.At(i), limit.At(i))) mode.Set(i, 1);
        if (Eq(mode.At(i), 0)) alpha.Set(i, alpha.Real(i) + 0.001);
        if (Eq(mode.At(i), 1)) alpha.Set(i, alpha.Real(i) - 0.001);
        s.Line(48);
        if (Lt(alpha.At(i), 0))
            for (InstanceVar list : kStarDeleteOrder)
                s.Call(fn::ds_list_delete, {s.Self(list), i});
    }
    s.Line(64);
    const InstanceVar colours[][2] = {{iv::r_get, iv::r_set}, {iv::g_get, iv::g_set}, {iv::b_get, iv::b_set}};
    for (const auto& [get, set] : colours) {
        if (Lt(s.Self(get), s.Self(set))) s.Self(get) = s.Self(get).Real() + 1;
        if (Gt(s.Self(get), s.Self(set))) s.Self(get) = s.Self(get).Real() - 1;
    }
}

// One rain drop at a random point of the 1920 x 1080 area at view 0's corner, 1080 pixels up.
void RainDrop(Scope& s) {
    s.Line(80);
    s.Self(iv::ra_x) = Random(kWidth);
    s.Self(iv::ra_y) = Random(kHeight);
    const Value sx = s.Self(bv::view_xview, 0).Real() + s.Self(iv::ra_x).Real();
    const Value sy = s.Self(bv::view_yview, 0).Real() + s.Self(iv::ra_y).Real();
    s.Line(82);
    common::AppendParticle(s, {kWhite,
                               common::GridIsoXNoRound(sx, sy),
                               common::GridIsoYNoRound(sx, sy),
                               spr::spr_rain,
                               0,
                               0,
                               1,
                               1,
                               0,
                               0,
                               0,
                               0,
                               0,
                               0.2,
                               -0.002,
                               1080,
                               0,
                               0,
                               0,
                               1,
                               9999});
}

// A strike with a chance of 1 in n: a bolt from a random ground point near the view 3840 pixels
// straight up the screen, and 2 to 7 red sparks around its foot.
void Strike(Scope& s, double n) {
    s.Line(110);
    if (!Eq(s.Call(fn::floor, {Random(n)}), 0)) return;
    s.Line(111);
    s.Self(iv::ra_x) = s.Self(bv::view_xview, 0).Real() + Random(kWidth);
    s.Self(iv::ra_y) = s.Self(bv::view_yview, 0).Real() + Random(2 * kHeight);
    const Value gy = common::GridIsoYNoRound(s.Self(iv::ra_x), s.Self(iv::ra_y));
    const Value gx = common::GridIsoXNoRound(s.Self(iv::ra_x), s.Self(iv::ra_y));
    s.Line(114);
    const int32_t bolt = InstanceCreate(gx.Real(), gy.Real(), obj::obj_lighting);
    for (With with(s, bolt); with.Next();) {
        s.Line(116);
        s.Self(iv::alpha_dec) = 0.15;
        s.Self(iv::targetX) = s.Self(bv::x).Real() - 3840;
        s.Self(iv::targetY) = s.Self(bv::y).Real() - 3840;
        s.Script(wql_Script_lightning_split, {s.Self(bv::id)});
    }
    s.Line(121);
    const int32_t sparks = static_cast<int32_t>(Random(6) + 2);
    for (int32_t k = 0; k < sparks; ++k) {
        const common::Particle p{
            kWhite,
            gx.Real() - 8 + Random(16),
            gy.Real() - 8 + Random(16),
            spr::spr_redspark,
            Choose({0, 1}),
            0,
            1,
            1,
            0,
            0,
            1,
            0,
            0,
            1,
            -0.05,
            Random(2),
            Random(4) - 2,
            Random(4) - 2,
            Random(2),
            0.2,
            120 + Random(120),
        };
        common::AppendParticle(s, p);
    }
}

// The backdrop over view 0's 1920 x 1080 area, at the alpha in force.
void Backdrop(Scope& s, double left, double top) {
    s.Call(fn::draw_rectangle, {left, top, left + kWidth, top + kHeight, 0});
}

}  // namespace

WQ_EVENT(wql_Object_o_main_Create_0) {
    s.Line(1);
    s.Self(iv::r_get) = 0;
    s.Self(iv::g_get) = 0;
    s.Self(iv::b_get) = 0;
    s.Self(iv::ra_x) = 0;
    s.Self(iv::ra_y) = 0;
    s.Line(6);
    for (InstanceVar list : kStarLists)
        s.Self(list) = s.Call(fn::ds_list_create);
    s.Line(18);
    s.Self(iv::r_set) = 0;
    s.Self(iv::g_set) = 0;
    s.Self(iv::b_set) = 0;
}

WQ_EVENT(wql_Object_o_main_Destroy_0) {
    s.Line(1);
    for (InstanceVar list : kStarLists)
        s.Call(fn::ds_list_destroy, {s.Self(list)});
}

WQ_EVENT(wql_Object_o_main_Step_0) {
    s.Line(1);
    s.Self(iv::ra_x) = 0;
    s.Self(iv::ra_y) = 0;
    s.Line(3);
    if (!Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0)) return;
    CosmeticRandom cosmetic;
    s.Line(5);
    const Value w = common::OrZero(Of(obj::ingame_sys, iv::fx));
    if (Eq(w, 1) || Eq(w, 2)) StarField(s);
    if (Eq(w, 3)) RainDrop(s);
    if (Eq(w, 4)) Strike(s, 360);
    if (Eq(w, 5)) Strike(s, 150);
    if (Eq(w, 6)) {
        RainDrop(s);
        Strike(s, 150);
    }
}

WQ_EVENT(wql_Object_o_main_Draw_0) {
    s.Line(1);
    if (!Eq(s.Self(bv::view_current), 0)) return;
    s.Line(2);
    const Value w = common::OrZero(Of(obj::ingame_sys, iv::fx));
    const double left = s.Self(bv::view_xview, 0).Real(), top = s.Self(bv::view_yview, 0).Real();
    const combat::List serial = Star(s, iv::b_list), x = Star(s, iv::b_list_x), y = Star(s, iv::b_list_y),
                       dia = Star(s, iv::b_list_dia), alpha = Star(s, iv::b_list_alpha);
    if (Eq(w, 1)) {
        s.Line(4);
        s.Call(fn::draw_set_colour,
               {s.Call(fn::make_colour_rgb, {s.Self(iv::r_get), s.Self(iv::g_get), s.Self(iv::b_get)})});
        Backdrop(s, left, top);
        const combat::List r = Star(s, iv::b_list_r), g = Star(s, iv::b_list_g), b = Star(s, iv::b_list_b);
        for (int32_t i = 0; i < serial.Size(); ++i) {
            s.Line(8);
            const Value colour = s.Call(fn::make_colour_rgb, {r.At(i), g.At(i), b.At(i)});
            s.Call(fn::draw_set_alpha, {alpha.At(i)});
            s.Call(fn::draw_set_colour, {colour});
            s.Call(fn::draw_circle, {left + x.Real(i), top + y.Real(i), dia.At(i), 0});
        }
    }
    if (Eq(w, 2)) {
        s.Line(14);
        s.Call(fn::draw_set_colour, {kWhite});
        Backdrop(s, left, top);
        for (int32_t i = 0; i < serial.Size(); ++i) {
            s.Line(18);
            s.Call(fn::draw_set_colour, {0});
            s.Call(fn::draw_set_alpha, {alpha.At(i)});
            s.Call(fn::draw_circle, {left + x.Real(i), top + y.Real(i), dia.At(i), 0});
        }
    }
    s.Line(24);
    s.Call(fn::draw_set_alpha, {1});
}

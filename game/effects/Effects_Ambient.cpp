// The ambient particles units leave on the map, one per instance: obj_float (an animated sprite
// that plays once while it swells), obj_lightdust and obj_heavydust (a puff that swells and fades)
// and obj_shortghost and obj_longghost (an afterimage in the unit's own sprite that flickers red,
// green and blue and fades). Each stays at the screen point of its map point, takes the map light
// there once (float and dust), sorts itself by that point, freezes while the match is paused and
// ends when its frames or its opacity run out; the particle quality at creation sets the pace.
// They are made only where the local view shows their unit, so every draw they make comes from the
// cosmetic generator: the match's shared one must not depend on what a machine shows.
#include "common/Common_Grid.h"
#include "kit/Kit.h"
#include "kit/Kit_Random.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

enum class Kind { Float, Dust, Ghost };

// What tells the five members apart.
struct Member {
    Kind kind;
    double scale;          // scalex and scaley at creation
    double fade;           // frame_alpha lost per step before the quality extra (dust, ghosts)
    double extra[4];       // the quality extra: Low, Medium, High, Ultra
    double growth;         // scale added per step
    double flickerSteps;   // col_switch_timer at creation (ghosts)
};

constexpr Member kFloat{Kind::Float, 1, 0, {3, 2, 1, 0}, 0.01, 0};
constexpr Member kLightDust{Kind::Dust, 1.8, 0.01, {0.02, 0.01, 0.005, 0}, 0.003, 0};
constexpr Member kHeavyDust{Kind::Dust, 1.8, 0.002, {0.02, 0.01, 0.005, 0}, 0.005, 0};
constexpr Member kShortGhost{Kind::Ghost, 1, 0.01, {0.2, 0.1, 0.05, 0}, 0, 15};
constexpr Member kLongGhost{Kind::Ghost, 1, 0.005, {0.02, 0.01, 0.005, 0}, 0, 20};

constexpr int32_t kLastFrame = 64;  // spr_float's frame count

// One channel of the light at the particle: the light grid's cell plus the map's base colour and
// 64, at most 255 (no lower bound).
Value Light(int32_t column, int32_t row, InstanceVar grid, InstanceVar base) {
    Value v = GridGet(common::OrZero(Of(obj::grid_light, grid)).Int(), column, row) +
              Of(obj::obj_console, base).Get() + 64;
    if (Gt(v, 255)) v = 255;
    return v;
}

void Create(Scope& s, const Member& m) {
    CosmeticRandom cosmetic;
    s.Line(1);
    s.Self(iv::frame) = 3;
    s.Self(iv::scalex) = m.scale;
    s.Self(iv::scaley) = m.scale;
    s.Line(4);
    s.Self(iv::isox) = s.Script(wql_Script_iso_x, {s.Self(bv::x), s.Self(bv::y)});
    s.Self(iv::isoy) = s.Script(wql_Script_iso_y, {s.Self(bv::x), s.Self(bv::y)});
    if (m.kind == Kind::Ghost) {
        s.Line(7);
        s.Self(iv::col_switch) = 0;
        s.Self(iv::col_switch_timer) = m.flickerSteps;
        s.Self(iv::offset) = 0;
        s.Self(iv::yoffset) = 0;
        s.Self(iv::my_sprite) = spr::spr_puff;
    }
    s.Line(12);
    s.Self(iv::part_state) = Of(obj::obj_console, iv::g_particle).Get();
    s.Line(13);
    if (m.kind == Kind::Dust) s.Self(iv::frame_alpha) = 0.6;
    if (m.kind == Kind::Ghost) s.Self(iv::frame_alpha) = 0.5;
    if (m.kind == Kind::Float) {
        s.Line(15);
        s.Self(iv::frame_advance) = s.Call(fn::random, {0.25}) + 0.25;
    }
    if (m.kind != Kind::Ghost) {
        s.Line(17);
        const int32_t column = (s.Call(fn::floor, {s.Self(bv::x)}) / 3).Int();
        const int32_t row = (s.Call(fn::floor, {s.Self(bv::y)}) / 3).Int();
        s.Self(iv::red) = Light(column, row, iv::grid_red, iv::base_rgb_red);
        s.Self(iv::green) = Light(column, row, iv::grid_green, iv::base_rgb_green);
        s.Self(iv::blue) = Light(column, row, iv::grid_blue, iv::base_rgb_blue);
        s.Line(23);
        s.Self(iv::col) = s.Call(fn::make_colour_rgb, {s.Self(iv::red), s.Self(iv::green), s.Self(iv::blue)});
    }
    s.Line(25);
    if (m.kind == Kind::Dust) s.Self(iv::frame) = s.Call(fn::choose, {0, 1});
    if (m.kind == Kind::Ghost) s.Self(iv::frame) = 0;
}

void Step(Scope& s, const Member& m) {
    CosmeticRandom cosmetic;
    s.Line(1);
    if (!Eq(common::OrZero(Of(obj::ingame_sys, iv::paused)), 0)) return;
    s.Line(2);
    const int32_t tier = s.Self(iv::part_state).Int();
    const double extra = tier >= 0 && tier <= 3 ? m.extra[tier] : 0;
    s.Line(8);
    if (m.kind == Kind::Float) {
        s.Self(iv::frame) += s.Self(iv::frame_advance).Get() + extra;
        s.Self(iv::scalex) += m.growth;
        s.Self(iv::scaley) += m.growth;
        if (Gt(s.Self(iv::frame), kLastFrame)) s.Call(fn::instance_destroy);
    } else {
        if (m.kind == Kind::Dust) {
            s.Self(iv::scalex) += m.growth;
            s.Self(iv::scaley) += m.growth;
        }
        if (m.kind == Kind::Ghost && Gt(s.Self(iv::col_switch_timer), 0)) {
            s.Line(12);
            s.Self(iv::col_switch) = s.Call(fn::choose, {255, 32768, 16711680});
            s.Self(iv::col_switch_timer) -= 1;
        }
        s.Line(15);
        s.Self(iv::frame_alpha) -= m.fade + extra;
        if (Le(s.Self(iv::frame_alpha), 0)) s.Call(fn::instance_destroy);
    }
    s.Line(20);
    s.Self(bv::depth) = 16 - (s.Self(iv::isoy).Get() + 72);
}

void Draw(Scope& s, const Member& m) {
    s.Line(1);
    if (!Eq(s.Self(bv::view_current), 0)) return;
    s.Line(2);
    const Value isox = s.Self(iv::isox), isoy = s.Self(iv::isoy);
    const Value scalex = s.Self(iv::scalex), scaley = s.Self(iv::scaley), frame = s.Self(iv::frame);
    if (m.kind == Kind::Ghost) {
        s.Call(fn::draw_sprite_ext, {s.Self(iv::my_sprite), frame, isox,
                                     isoy - (s.Self(iv::offset).Get() + s.Self(iv::yoffset).Get()), scalex, scaley, 0,
                                     s.Self(iv::col_switch), s.Self(iv::frame_alpha)});
        return;
    }
    const Value lift = common::OrZero(Of(obj::ingame_sys, iv::game_height_offset));
    const Value opacity = m.kind == Kind::Float ? Value(1) : s.Self(iv::frame_alpha).Get();
    const int32_t sprite = m.kind == Kind::Float ? spr::spr_float : spr::spr_puff;
    s.Call(fn::draw_sprite_ext, {sprite, frame, isox, isoy - lift, scalex, scaley, 0, s.Self(iv::col), opacity});
}

}  // namespace

// ---- obj_float: "Create_0 Step_0 Draw_0" ----
WQ_EVENT(wql_Object_obj_float_Create_0) { Create(s, kFloat); }
WQ_EVENT(wql_Object_obj_float_Step_0) { Step(s, kFloat); }
WQ_EVENT(wql_Object_obj_float_Draw_0) { Draw(s, kFloat); }

// ---- obj_lightdust: "Create_0 Step_0 Draw_0" ----
WQ_EVENT(wql_Object_obj_lightdust_Create_0) { Create(s, kLightDust); }
WQ_EVENT(wql_Object_obj_lightdust_Step_0) { Step(s, kLightDust); }
WQ_EVENT(wql_Object_obj_lightdust_Draw_0) { Draw(s, kLightDust); }

// ---- obj_heavydust: "Create_0 Step_0 Draw_0" ----
WQ_EVENT(wql_Object_obj_heavydust_Create_0) { Create(s, kHeavyDust); }
WQ_EVENT(wql_Object_obj_heavydust_Step_0) { Step(s, kHeavyDust); }
WQ_EVENT(wql_Object_obj_heavydust_Draw_0) { Draw(s, kHeavyDust); }

// ---- obj_shortghost: "Create_0 Step_0 Draw_0" ----
WQ_EVENT(wql_Object_obj_shortghost_Create_0) { Create(s, kShortGhost); }
WQ_EVENT(wql_Object_obj_shortghost_Step_0) { Step(s, kShortGhost); }
WQ_EVENT(wql_Object_obj_shortghost_Draw_0) { Draw(s, kShortGhost); }

// ---- obj_longghost: "Create_0 Step_0 Draw_0" ----
WQ_EVENT(wql_Object_obj_longghost_Create_0) { Create(s, kLongGhost); }
WQ_EVENT(wql_Object_obj_longghost_Step_0) { Step(s, kLongGhost); }
WQ_EVENT(wql_Object_obj_longghost_Draw_0) { Draw(s, kLongGhost); }

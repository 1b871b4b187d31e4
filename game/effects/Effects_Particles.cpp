// The match's particle pool: 21 parallel lists of ingame_sys, one per field, particle k at entry k
// of each. scr_gov_partic moves every particle one step (gravity, landing on the terrain, growth,
// animation, spin, fading and ageing scaled by the particle quality) and removes the spent ones;
// scr_draw_partic draws those near view 0 on cells the fog grid shows. Both run with the
// controller as self.
#include "common/Common_Iso.h"
#include "common/Common_Particles.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

// One list of the pool, read and written at entry i.
class Field {
public:
    Field(Scope& s, InstanceVar list) : s_(s), list_(s.Self(list)) {}
    Value Get(const Value& i) const { return s_.Call(fn::ds_list_find_value, {list_, i}); }
    void Put(const Value& i, const Value& v) const { s_.Call(fn::ds_list_set, {list_, i, v}); }
    // field[i] = field[i] + delta
    void Add(const Value& i, const Value& delta) const { Put(i, Get(i) + delta); }

private:
    Scope& s_;
    Value list_;
};

// The quality factor: particles fade and age four times as fast at Low as at Ultra.
int QualityFactor(const Value& state) {
    switch (state.Int()) {
        case 0:
            return 4;
        case 1:
            return 3;
        case 2:
            return 2;
        default:
            return 1;
    }
}

}  // namespace

WQ_SCRIPT(wql_Script_scr_gov_partic) {
    s.Line(1);
    const Value q = QualityFactor(s.Self(iv::part_state));
    const Field x(s, iv::part_x), y(s, iv::part_y), sprite(s, iv::part_sprite), frame(s, iv::part_frame),
        frameVar(s, iv::part_frame_var), scaleX(s, iv::part_scale_x), scaleY(s, iv::part_scale_y),
        scaleXVar(s, iv::part_scale_x_var), scaleYVar(s, iv::part_scale_y_var), alpha(s, iv::part_alpha),
        alphaVar(s, iv::part_alpha_var), height(s, iv::part_height), xSpeed(s, iv::part_x_speed),
        ySpeed(s, iv::part_y_speed), zSpeed(s, iv::part_z_speed), gSpeed(s, iv::part_g_speed),
        rot(s, iv::part_rot), rotVar(s, iv::part_rot_var), bounce(s, iv::part_bounce), time(s, iv::part_time);
    const int32_t terrain = s.Self(iv::ds_grid).Int();
    s.Line(10);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::part_x)})); i++) {
        s.Line(11);
        x.Add(i, xSpeed.Get(i));
        y.Add(i, ySpeed.Get(i));
        zSpeed.Put(i, zSpeed.Get(i) - gSpeed.Get(i));
        height.Add(i, zSpeed.Get(i));
        scaleX.Add(i, scaleXVar.Get(i));
        scaleY.Add(i, scaleYVar.Get(i));
        alpha.Add(i, alphaVar.Get(i) * q);
        frame.Add(i, frameVar.Get(i));
        rot.Add(i, rotVar.Get(i));
        time.Put(i, time.Get(i) - q);
        s.Line(22);
        const Value ground = GridGet(terrain, (x.Get(i) / 32).Int(), (y.Get(i) / 32).Int()) * 64;
        s.Line(23);
        if (Lt(height.Get(i), ground)) {
            height.Put(i, ground);
            if (Eq(bounce.Get(i), 0)) {
                zSpeed.Put(i, 0);
                xSpeed.Put(i, 0);
                ySpeed.Put(i, 0);
            }
            if (Eq(bounce.Get(i), 1)) {
                zSpeed.Put(i, Value(0) - zSpeed.Get(i) / 2);
                xSpeed.Put(i, xSpeed.Get(i) / 2);
                ySpeed.Put(i, ySpeed.Get(i) / 2);
            }
        }
        s.Line(38);
        const bool spent = Lt(alpha.Get(i), 0) ||
                           Gt(frame.Get(i), s.Call(fn::sprite_get_number, {sprite.Get(i)})) ||
                           Le(time.Get(i), 0);
        if (spent) {
            s.Line(40);
            for (InstanceVar list : common::kParticleLists)
                s.Call(fn::ds_list_delete, {s.Self(list), i});
            i--;
        }
    }
}

WQ_SCRIPT(wql_Script_scr_draw_partic) {
    s.Line(1);
    constexpr int32_t kWhite = 16777215;
    s.Call(fn::draw_set_colour, {kWhite});
    const Field x(s, iv::part_x), y(s, iv::part_y), sprite(s, iv::part_sprite), frame(s, iv::part_frame),
        scaleX(s, iv::part_scale_x), scaleY(s, iv::part_scale_y), alpha(s, iv::part_alpha),
        height(s, iv::part_height), rot(s, iv::part_rot);
    const int32_t fog = s.Self(iv::fog_grid).Int();
    s.Line(3);
    for (Value i = 0; Lt(i, s.Call(fn::ds_list_size, {s.Self(iv::part_x)})); i++) {
        s.Line(4);
        const Value px = x.Get(i), py = y.Get(i), h = height.Get(i);
        const Value sx = common::IsoX(px, py), sy = common::IsoY(px, py);
        const Value vx = s.Self(iv::get_xview), vy = s.Self(iv::get_yview);
        s.Line(6);
        if (!(Gt(sx, vx - 128) && Lt(sx, vx + 2048) && Gt(sy, vy - 128) && Lt(sy, vy + 1208 + h) &&
              Eq(GridGet(fog, (px / 32).Int(), (py / 32).Int()), 1)))
            continue;
        s.Line(7);
        DrawSpriteExt(s, sprite.Get(i).Int(), frame.Get(i).Int(), sx.Real(), (sy - h).Real(),
                      scaleX.Get(i).Real(), scaleY.Get(i).Real(), rot.Get(i).Real(), kWhite,
                      alpha.Get(i).Real());
    }
}

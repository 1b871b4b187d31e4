// test_u draw: in view 0, inside a band around the view, and only when the local player may see
// the unit (stealth): the shadow, the outline of body and turret (white while selected, else the
// side colour, black with colour_me 1), the body in the unit's light colour, a faint side-colour
// wash, the turret and its wash. Foot units pick their facing frame here. Outlines and washes are
// fogged draws: with fog on a sprite comes out as a flat silhouette of the fog colour.
#include "common/Common_Iso.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kWhite = 16777215;

// The colour of each side 0 to 8; any other side is black.
int32_t SideColour(const Value& side) {
    static const int32_t kColours[] = {0, 255, 16711680, 65280, 8388736, 4235519, 16711935, 65535, 32896};
    const int32_t s = side.Int();
    return s >= 0 && s <= 8 ? kColours[s] : 0;
}

// Sprite, frame and colour truncated, the position in single precision, no scale and no rotation.
// A sprite index that names no sprite draws nothing.
void Draw(Scope& s, const Value& sprite, const Value& frame, const Value& x, const Value& y, int32_t colour,
          double alpha) {
    if (!s.Call(fn::sprite_exists, {sprite.Int()}).Truth()) return;
    s.Call(fn::draw_sprite_ext, {sprite.Int(), frame.Int(), static_cast<double>(static_cast<float>(x.Real())),
                                 static_cast<double>(static_cast<float>(y.Real())), 1, 1, 0, colour, alpha});
}

// Four fogged copies s pixels above, below, left and right: a rim around what is drawn on top.
void Outline(Scope& s, const Value& sprite, const Value& frame, const Value& x, const Value& y, int32_t colour) {
    const Value d = s.Self(iv::scaleoffset);
    s.Call(fn::d3d_set_fog, {1, colour, 0, 0});
    Draw(s, sprite, frame, x, y - d, colour, 1);
    Draw(s, sprite, frame, x, y + d, colour, 1);
    Draw(s, sprite, frame, x - d, y, colour, 1);
    Draw(s, sprite, frame, x + d, y, colour, 1);
    s.Call(fn::d3d_set_fog, {0, colour, 0, 0});
}

void Wash(Scope& s, const Value& sprite, const Value& frame, const Value& x, const Value& y, int32_t colour) {
    s.Call(fn::d3d_set_fog, {1, colour, 0, 0});
    Draw(s, sprite, frame, x, y, colour, 0.075);
    s.Call(fn::d3d_set_fog, {0, colour, 0, 0});
}

// The direction from the unit to its target's footprint centre, in eighths of a turn.
Value EighthsToTarget(Scope& s, const Value& target) {
    const Value tx = Of(target, bv::x).Get() - Of(target, iv::tar_x).Get();
    const Value ty = Of(target, bv::y).Get() - Of(target, iv::tar_y).Get();
    return s.Call(fn::point_direction, {s.Self(bv::x), s.Self(bv::y), tx, ty}) / 45;
}

bool Exists(Scope& s, const Value& target) {
    return s.Call(fn::instance_exists, {target.Int()}).Truth();
}

}  // namespace

WQ_EVENT(wql_Object_test_u_Draw_0) {
    s.Line(1);
    if (!Eq(s.Self(bv::view_current), 0)) return;
    s.Line(2);
    const Value isx = s.Self(iv::isx), isy = s.Self(iv::isy);
    const Value xv = s.Self(iv::get_xview), yv = s.Self(iv::get_yview);
    const Value lift = s.Self(iv::height) + s.Self(iv::floatbob);
    if (!(Gt(isx, xv - 200) && Lt(isx, xv + 2120) && Gt(isy, yv - 200 + s.Self(iv::real_offset) + lift) &&
          Lt(isy, yv + 1280 + s.Self(iv::real_offset) + lift)))
        return;
    s.Line(3);
    const Value iam = Global(gv::iam);
    const bool mine = Eq(s.Self(iv::side), iam);
    if (!((Eq(s.Self(iv::canstealth), 0) && Eq(s.Self(iv::pu_stealth), 0)) ||
          (Eq(s.Self(iv::canstealth), 1) && mine) || (Gt(s.Self(iv::pu_stealth), 0) && mine)))
        return;
    s.Line(4);
    const bool foot = Eq(s.Self(iv::vehicle), 0) && Eq(s.Self(iv::str), 0);
    if (foot || Gt(lift, 0))
        Draw(s, spr::spr_shadow, 0, isx, isy - 64 * s.Self(iv::base_height), kWhite, 1);
    s.Line(5);
    int32_t pass = SideColour(s.Self(iv::side));
    if (Eq(s.Self(iv::colour_me), 1)) pass = 0;
    s.Line(6);
    const Value target = s.Self(iv::target);
    if (foot) {
        s.Self(iv::c_calc_angle) = s.Self(iv::ani_frame).Get();
        if (Exists(s, target) && Eq(s.Self(iv::chase), 0) && Eq(s.Self(iv::iammoving), 0))
            s.Self(iv::c_calc_angle) = EighthsToTarget(s, target);
    }
    s.Line(9);
    if (Eq(s.Self(iv::inf_attack), 1) && Exists(s, target)) {
        s.Self(iv::c_calc_angle) = EighthsToTarget(s, target) + 24;
        s.Self(iv::inf_attack) = 0;
    }
    const Value bx = isx;
    const Value by = isy - s.Self(iv::height) + s.Self(iv::floatbob) - s.Self(iv::real_offset);
    const Value gx = s.Self(bv::x) - s.Self(iv::turret_offset_x), gy = s.Self(bv::y) - s.Self(iv::turret_offset_y);
    const Value tx = common::IsoX(gx, gy);
    const Value ty = common::IsoY(gx, gy) - s.Self(iv::height) + s.Self(iv::floatbob) - s.Self(iv::turret_offset_z) -
                     s.Self(iv::real_offset);
    const Value body = s.Self(iv::c_image), turret = s.Self(iv::turret_image);
    s.Line(13);
    if (Eq(s.Self(iv::outline_me), 1)) {
        const bool hasTurret = Eq(s.Self(iv::hasturret), 1);
        int32_t colour = -1;
        if (Eq(s.Self(iv::selected), 0)) colour = pass;
        if (Eq(s.Self(iv::selected), 1)) colour = kWhite;
        if (colour >= 0) {
            Outline(s, body, s.Self(iv::c_calc_angle), bx, by, colour);
            if (hasTurret) Outline(s, turret, s.Self(iv::real_turret_rot), tx, ty, colour);
        }
    }
    s.Line(20);
    pass = SideColour(s.Self(iv::side));
    const int32_t light = s.Self(iv::col).Int();
    const bool wash = Eq(s.Self(iv::colour_me), 1) || Eq(s.Self(iv::colour_me), 2);
    s.Line(21);
    Draw(s, body, s.Self(iv::c_calc_angle), bx, by, light, 1);
    if (wash) Wash(s, body, s.Self(iv::c_calc_angle), bx, by, pass);
    s.Line(23);
    if (Eq(s.Self(iv::hasturret), 1)) Draw(s, turret, s.Self(iv::real_turret_rot), tx, ty, light, 1);
    if (wash) Wash(s, turret, s.Self(iv::real_turret_rot), tx, ty, pass);
    s.Line(25);
    s.Call(fn::draw_set_colour, {kWhite});
}

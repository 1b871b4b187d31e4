// test_f: a unit's still copy while the units are deactivated (the pause and the tick freeze). It
// draws the unit frozen as the pause scripts copied it: shadow, outline, body, turret, team shading
// and its minimap dot or footprint.
#include "match/Match_MapObject.h"

using namespace wq;
using match::CellOf;
using match::Clipped;

namespace {

// Outline and shading colour, and minimap colour, by side 0 to 8.
constexpr int32_t kSideColour[9] = {0, 255, 16711680, 65280, 8388736, 4235519, 16711935, 65535, 32896};
constexpr int32_t kMinimapColour[9] = {8421504, 255,      16711680, 65280, 8388736,
                                       4235519, 16711935, 65535,    32896};
constexpr int32_t kWhite = 16777215;

// The side as a table row, or -1 outside 0 to 8.
int32_t SideRow(Scope& s) {
    const double side = s.Self(iv::side).Real();
    if (!(side > -1 && side < 9)) return -1;
    const int32_t whole = static_cast<int32_t>(side);
    return whole < 0 ? -1 : whole;
}

void Fog(Scope& s, int on, const Value& colour) {
    s.Call(fn::d3d_set_fog, {on, colour, 0, 0});
}

// Four flat copies s pixels above, below, left and right of (px, py).
void Outline(Scope& s, const Value& sprite, const Value& frame, const Value& px, const Value& py,
             const Value& colour) {
    const Value d = s.Self(iv::scaleoffset);
    Fog(s, 1, colour);
    s.Call(fn::draw_sprite_ext, {sprite, frame, px, py - d, 1, 1, 0, colour, 1});
    s.Call(fn::draw_sprite_ext, {sprite, frame, px, py + d, 1, 1, 0, colour, 1});
    s.Call(fn::draw_sprite_ext, {sprite, frame, px - d, py, 1, 1, 0, colour, 1});
    s.Call(fn::draw_sprite_ext, {sprite, frame, px + d, py, 1, 1, 0, colour, 1});
    Fog(s, 0, colour);
}

void Shading(Scope& s, const Value& sprite, const Value& frame, const Value& px, const Value& py,
             const Value& colour) {
    Fog(s, 1, colour);
    s.Call(fn::draw_sprite_ext, {sprite, frame, px, py, 1, 1, 0, colour, 0.075});
    Fog(s, 0, colour);
}

// A stealthy unit's copy shows its body only to its own player.
bool BodyShown(Scope& s) {
    const Value isx = s.Self(iv::isx), isy = s.Self(iv::isy);
    const Value vx = s.Self(bv::view_xview, 0), vy = s.Self(bv::view_yview, 0);
    const Value offset = Of(obj::ingame_sys, iv::game_height_offset);
    if (!(Gt(isx, vx - 200) && Lt(isx, vx + 2120) && Gt(isy, vy - 200 + offset) &&
          Lt(isy, vy + 1280 + offset)))
        return false;
    const bool own = Eq(s.Self(iv::side), Global(gv::iam));
    const Value stealth = s.Self(iv::canstealth), bonus = s.Self(iv::pu_stealth);
    return (Eq(stealth, 0) && Eq(bonus, 0)) || (Eq(stealth, 1) && own) || (Gt(bonus, 0) && own);
}

void DrawBody(Scope& s) {
    const Value offset = Of(obj::ingame_sys, iv::game_height_offset);
    const Value isx = s.Self(iv::isx);
    const Value y = s.Self(iv::isy).Get() - s.Self(iv::height).Get() + s.Self(iv::floatbob).Get() - offset;
    const Value yt = y - s.Self(iv::turret_offset_z).Get();
    const Value body = s.Self(bv::sprite_index), frame = s.Self(bv::image_index);
    const Value turret = s.Self(iv::turret_image), turretFrame = s.Self(iv::t_current_angle);
    const Value col = s.Self(iv::col);
    const Value team = Of(obj::obj_console, iv::o_team);
    const bool outlines = Eq(Of(obj::obj_console, iv::g_outline).Get(), 1);
    const bool shading = Eq(team, 1) || Eq(team, 2);
    const bool hasTurret = Eq(s.Self(iv::hasturret), 1);

    s.Line(4);
    if ((Eq(s.Self(iv::vehicle), 0) && Eq(s.Self(iv::str), 0)) ||
        Gt(s.Self(iv::height).Get() + s.Self(iv::floatbob).Get(), 0)) {
        const Value level = match::Level(Clipped(CellOf(s.Self(bv::x))), Clipped(CellOf(s.Self(bv::y))));
        s.Call(fn::draw_sprite_ext,
               {spr::spr_shadow, 0, isx, s.Self(iv::isy).Get() - 64 * level, 1, 1, 0, kWhite, 1});
    }
    s.Line(6);
    const int32_t row = SideRow(s);
    const Value saved = row < 0 ? 0 : kSideColour[row];
    Value outline = saved;
    if (Eq(team, 1)) outline = 0;
    s.Line(9);
    if (outlines) Outline(s, body, frame, isx, y, outline);
    if (hasTurret && outlines) Outline(s, turret, turretFrame, isx, yt, outline);
    s.Line(20);
    s.Call(fn::draw_sprite_ext, {body, frame, isx, y, 1, 1, 0, col, 1});
    if (shading) Shading(s, body, frame, isx, y, saved);
    s.Line(25);
    if (hasTurret) s.Call(fn::draw_sprite_ext, {turret, turretFrame, isx, yt, 1, 1, 0, col, 1});
    if (shading) Shading(s, turret, turretFrame, isx, yt, saved);
}

// One dot of the minimap (room 0 to 256 on both axes) for screen point (px, py); none when the map
// bounds span nothing.
void Dot(Scope& s, const Value& px, const Value& py) {
    const Value x1 = Of(obj::ingame_sys, iv::bound_x1), x2 = Of(obj::ingame_sys, iv::bound_x2);
    const Value y1 = Of(obj::ingame_sys, iv::bound_y1), y2 = Of(obj::ingame_sys, iv::bound_y2);
    if (Eq(x2 - x1, 0) || Eq(y2 - y1, 0)) return;
    const Value mx = (px - x1) / (x2 - x1) * 256, my = (py - y1) / (y2 - y1) * 256;
    s.Call(fn::draw_rectangle, {mx - 1, my - 1, mx + 1, my + 1, 0});
}

void DrawMinimap(Scope& s) {
    s.Line(40);
    const int32_t row = SideRow(s);
    if (row >= 0) s.Call(fn::draw_set_colour, {kMinimapColour[row]});
    if (Eq(s.Self(iv::selected), 1)) s.Call(fn::draw_set_colour, {kWhite});
    s.Line(44);
    if (Eq(s.Self(iv::str), 0)) {
        Dot(s, s.Self(iv::isx), s.Self(iv::isy));
        return;
    }
    s.Line(46);
    if (Eq(s.Self(iv::str), 1) && Eq(s.Self(iv::fogged), 0)) {
        for (s.Self(iv::a) = 0; Lt(s.Self(iv::a), s.Self(iv::c_w)); s.Self(iv::a)++)
            for (s.Self(iv::b) = 0; Lt(s.Self(iv::b), s.Self(iv::c_h)); s.Self(iv::b)++)
                Dot(s, s.Self(iv::dis_x).Get().At(s.Self(iv::a).Int()),
                    s.Self(iv::dis_y).Get().At(s.Self(iv::b).Int()));
    }
}

}  // namespace

// ---- test_f: "Create_0 Draw_0" ----

WQ_EVENT(wql_Object_test_f_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::height,   iv::floatbob,   iv::t_current_angle,
                          iv::str,      iv::vehicle,    iv::fogged,
                          iv::selected, iv::c_w,        iv::c_h,
                          iv::isx,      iv::isy,        iv::dis_x,
                          iv::dis_y,    iv::canstealth, iv::pu_stealth,
                          iv::side,     iv::col,        iv::red,
                          iv::green,    iv::blue})
        s.Self(v) = 0;
    s.Self(iv::turret_offset_z) = 16;
    s.Self(iv::hasturret) = 1;
    s.Self(iv::turret_image) = "";
    s.Self(iv::scaleoffset) = 2;
    s.Line(26);
    s.Self(bv::image_speed) = 0;
    // Its own light, from where it was made.
    s.Line(27);
    const match::Tint tint = match::LightTint(Clipped(match::FlooredCellOf(s, s.Self(bv::x))),
                                              Clipped(match::FlooredCellOf(s, s.Self(bv::y))));
    s.Self(iv::red) = tint.red;
    s.Self(iv::green) = tint.green;
    s.Self(iv::blue) = tint.blue;
    s.Self(iv::col) = match::Colour(s, tint);
}

WQ_EVENT(wql_Object_test_f_Draw_0) {
    s.Line(2);
    if (BodyShown(s)) DrawBody(s);
    DrawMinimap(s);
}

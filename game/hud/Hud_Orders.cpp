// The map-anchored marks of the HUD's first passes, all in the call for view 0: the dashed lines
// from ordered units to their destinations, which fade and leave their lists; the click markers,
// which play their animation once at the centre of the clicked cell and leave theirs; and the
// resource effect dots at the fullest particle setting.
#include "hud/Hud_Frame.h"
#include "hud/Hud_Lists.h"

using namespace wq;

namespace hud {

namespace {

// One order line: destination x and y, the ordered unit, its alpha and its colour.
constexpr InstanceVar kOrderLines[] = {iv::dest_x, iv::dest_y, iv::inst_line_list, iv::alpha_line,
                                       iv::dest_colour};
// One click marker: the clicked point, its sprite and its animation frame.
constexpr InstanceVar kMarkers[] = {iv::marker_x, iv::marker_y, iv::marker_type, iv::marker_frame};

constexpr double kFadePerStep = 0.01, kMarkerFrameStep = 0.5;
constexpr int kMarkerLastFrame = 18;

// The line's point moves one dash_step towards the destination: x first, then y, whose direction
// is taken again from the moved x.
void StepTowards(HudCtx& h, int32_t line, const Value& tx, const Value& ty) {
    Scope& s = h.s;
    s.Line(line);
    const Value dx = s.Call(
        fn::lengthdir_x,
        {h.dash_step, s.Call(fn::point_direction, {s.Self(iv::var_i_x), s.Self(iv::var_i_y), tx, ty})});
    s.Self(iv::var_i_x) += dx;
    s.Line(line + 1);
    const Value dy = s.Call(
        fn::lengthdir_y,
        {h.dash_step, s.Call(fn::point_direction, {s.Self(iv::var_i_x), s.Self(iv::var_i_y), tx, ty})});
    s.Self(iv::var_i_y) += dy;
}

// The dashes of entry i, from the unit's lifted point: the first step and the first pass are
// empty, then every other pass draws, and the last stretch of at most one step is never drawn.
void DrawDashes(HudCtx& h, const Value& unit, const Value& i) {
    Scope& s = h.s;
    s.Line(31);
    h.dash_on = 0;
    s.Line(33);
    const Value ux = Of(unit, bv::x), uy = Of(unit, bv::y);
    s.Self(iv::var_i_x) = s.Script(wql_Script_iso_x, {ux, uy});
    s.Line(34);
    s.Self(iv::var_i_y) =
        s.Script(wql_Script_iso_y, {ux, uy}) - s.Self(iv::game_height_offset) - Of(unit, iv::height).Get();
    s.Line(36);
    s.Self(iv::var_o_x) = s.Self(iv::var_i_x);
    s.Line(37);
    s.Self(iv::var_o_y) = s.Self(iv::var_i_y);

    const Value tx = ListAt(s, iv::dest_x, i), ty = ListAt(s, iv::dest_y, i);
    StepTowards(h, 42, tx, ty);
    for (;;) {
        s.Line(45);
        if (!Gt(s.Call(fn::point_distance, {s.Self(iv::var_i_x), s.Self(iv::var_i_y), tx, ty}), h.dash_step))
            break;
        s.Line(47);
        s.Self(iv::var_o_x) = s.Self(iv::var_i_x);
        s.Line(48);
        s.Self(iv::var_o_y) = s.Self(iv::var_i_y);
        StepTowards(h, 51, tx, ty);
        s.Line(55);
        if (Eq(h.dash_on, 1)) {
            s.Line(57);
            DrawSetAlpha(ListAt(s, iv::alpha_line, i).Real());
            s.Line(59);
            const Value colour = ListAt(s, iv::dest_colour, i);
            s.Call(fn::draw_line_width_color, {s.Self(iv::var_i_x), s.Self(iv::var_i_y), s.Self(iv::var_o_x),
                                               s.Self(iv::var_o_y), h.dash_width, colour, colour});
        }
        s.Line(63);
        h.dash_on = h.dash_on.Truth() ? 0 : 1;
    }
}

}  // namespace

// Every entry fades by one step whether or not its unit still exists; an entry at alpha 0 or
// below leaves all five lists at once.
void PassOrderLines(HudCtx& h) {
    Scope& s = h.s;
    Value& i = h.loop_index;
    s.Line(28);
    i = 0;
    for (; ListHolds(s, 28, iv::dest_x, i); i += 1) {
        s.Line(30);
        const Value unit = ListAt(s, iv::inst_line_list, i);
        if (InstanceExists(s, unit.Int())) DrawDashes(h, unit, i);
        s.Line(70);
        s.Call(fn::ds_list_set, {s.Self(iv::alpha_line), i, ListAt(s, iv::alpha_line, i) - kFadePerStep});
        s.Line(72);
        if (Le(ListAt(s, iv::alpha_line, i), 0)) RemoveAndStepBack(s, 75, kOrderLines, i);
    }
}

// Each marker is drawn at the centre of the cell under its point, then its frame advances; past
// the last frame it leaves its four lists.
void PassOrderMarkers(HudCtx& h) {
    Scope& s = h.s;
    Value& i = h.loop_index;
    s.Line(90);
    i = 0;
    for (; ListHolds(s, 90, iv::marker_x, i); i += 1) {
        s.Line(92);
        const Value mx = ListAt(s, iv::marker_x, i), my = ListAt(s, iv::marker_y, i);
        const Value gx = s.Script(wql_Script_grid_iso_x, {mx, my});
        s.Line(93);
        const Value gy = s.Script(wql_Script_grid_iso_y, {mx, my});
        s.Line(95);
        const int32_t sprite = ListAt(s, iv::marker_type, i).Int(),
                      frame = ListAt(s, iv::marker_frame, i).Int();
        const double x = s.Script(wql_Script_iso_x, {gx, gy}).Real(),
                     y = s.Script(wql_Script_iso_y, {gx, gy}).Real();
        DrawSprite(s, sprite, frame, x, y);
        s.Line(97);
        s.Call(fn::ds_list_set,
               {s.Self(iv::marker_frame), i, ListAt(s, iv::marker_frame, i) + kMarkerFrameStep});
        s.Line(99);
        if (Gt(ListAt(s, iv::marker_frame, i), kMarkerLastFrame)) RemoveAndStepBack(s, 101, kMarkers, i);
    }
}

// A filled circle of radius 1 per dot, each in its own colour and alpha, only at the fullest
// particle setting; colour and alpha are left as the last dot set them.
void PassEffectDots(HudCtx& h) {
    Scope& s = h.s;
    s.Line(113);
    if (!Eq(s.Self(iv::part_state), 3)) return;
    Value& j = h.dot_index;
    s.Line(116);
    j = 0;
    for (; ListHolds(s, 116, iv::r_part_x, j); j += 1) {
        s.Line(118);
        s.Call(fn::draw_set_colour, {ListAt(s, iv::r_part_col, j)});
        s.Line(120);
        DrawSetAlpha(ListAt(s, iv::r_part_alpha, j).Real());
        s.Line(122);
        s.Call(fn::draw_circle, {ListAt(s, iv::r_part_x, j), ListAt(s, iv::r_part_y, j), 1, 0});
    }
}

}  // namespace hud

// The superweapon bar: one 64 x 64 slot for each superweapon of the local player along the bottom of
// view 0, centred half a slot left of the view's middle. A slot shows its backing, icon and border,
// a yellow flash when the weapon has just become ready, and on a dark band the time left (m:ss)
// or "Ready"; a left-button release inside it selects the structure. White gradients run out from
// both ends of the row. Drawn in view 0's call only, and only while the local player is playing.
//
// The working values and the alignment were set by the preamble before the gate; the first slot's
// sprites take whatever alpha the sections before left (the fade-in veil's while it shows).
#include <cmath>

#include "hud/Hud_Frame.h"

using namespace wq;

namespace hud {

namespace {

constexpr int kBlack = 0;
constexpr int kYellow = 65535;
constexpr int kGreen = 65280;
constexpr int kGradientLines = 128;

Value Entry(const Scope& s, InstanceVar list, const Value& index) {
    return s.Call(fn::ds_list_find_value, {s.Self(list), index});
}

Value SlotCount(const Scope& s) {
    return s.Call(fn::ds_list_size, {s.Self(iv::superweapon_list)});
}

// The unit of the slot being drawn, as an instance id (truncated where it is used).
Value SlotUnit(HudCtx& h) {
    return Entry(h.s, iv::superweapon_list, h.loop_index);
}

// The time left as minutes and two-digit seconds. The seconds are split by one division rather
// than by taking 60 away until fewer remain, which gives the same texts without a frame-long loop
// for a huge countdown; a countdown that is not finite has no text.
void DrawCountdown(HudCtx& h) {
    Scope& s = h.s;
    s.Line(923);
    h.charge_seconds = s.Call(fn::ceil, {Of(SlotUnit(h), iv::rof_i) / 60});
    s.Line(925);
    h.charge_minutes = 0;
    s.Line(927);
    h.seconds_pad = "";
    s.Line(929);
    h.charge_text = "";
    s.Line(931);
    const double seconds = h.charge_seconds.Real();
    if (!std::isfinite(seconds)) return;
    if (Ge(seconds, 60)) {
        const double rest = std::fmod(seconds, 60);
        h.charge_minutes = (seconds - rest) / 60;
        h.charge_seconds = rest;
    }
    s.Line(940);
    if (Lt(h.charge_seconds, 10)) {
        s.Line(941);
        h.seconds_pad = "0";
    }
    s.Line(944);
    h.charge_text = s.Call(fn::string, {h.charge_minutes}) + Value(":") + h.seconds_pad +
                    s.Call(fn::string, {h.charge_seconds});
    s.Line(948);
    s.Script(wql_Script_draw_text_glow, {h.icon_x, h.Vy() + 1024, kWhite, h.charge_text});
}

// A left-button release strictly inside the slot selects its structure and has it answer with its
// selection voice; nothing else is selected or deselected.
void TakeClick(HudCtx& h) {
    Scope& s = h.s;
    s.Line(959);
    if (!(s.Call(fn::mouse_check_button_released, {1}).Truth() && Gt(s.Self(bv::mouse_x), h.icon_x - 32) &&
          Lt(s.Self(bv::mouse_x), h.icon_x + 32) && Gt(s.Self(bv::mouse_y), h.Vy() + 984) &&
          Lt(s.Self(bv::mouse_y), h.Vy() + 1048)))
        return;
    s.Line(965);
    for (With with(s, SlotUnit(h)); with.Next();) {
        s.Line(967);
        s.Self(iv::selected) = 1;
        s.Line(969);
        s.Self(iv::voice_type) = 0;
        s.Line(971);
        s.UserEvent(14);
    }
}

void DrawSlot(HudCtx& h) {
    Scope& s = h.s;
    s.Line(876);
    if (!InstanceExists(s, SlotUnit(h).Int())) return;  // its place stays empty
    s.Line(879);
    h.icon_x = h.Vx() + 960 - SlotCount(s) * 64 / 2 + h.loop_index * 64;
    const double x = h.icon_x.Real(), y = (h.Vy() + 1016).Real();
    s.Line(881);
    DrawSprite(s, spr::spr_ico_grad, 4, x, y);
    s.Line(883);
    DrawSprite(s, Entry(s, iv::superweapon_ico, h.loop_index).Int(), 0, x, y);
    s.Line(885);
    if (Eq(Entry(s, iv::superweapon_selected, h.loop_index), 0)) {
        s.Line(886);
        DrawSprite(s, spr::sprite117, 4, x, y);
    }
    s.Line(888);
    if (Eq(Entry(s, iv::superweapon_selected, h.loop_index), 1)) {
        s.Line(890);
        s.Call(fn::d3d_set_fog, {1, kWhite, 0, 0});
        s.Line(892);
        DrawSprite(s, spr::sprite117, 4, x, y);
        s.Line(894);
        s.Call(fn::d3d_set_fog, {0, kWhite, 0, 0});
    }
    s.Line(899);
    const Value flash = Entry(s, iv::x_flash_alpha, h.loop_index);
    if (Gt(flash, 0)) {
        s.Line(902);
        s.Call(fn::draw_set_colour, {kYellow});
        s.Line(904);
        DrawSetAlpha(flash.Real());
        s.Line(906);
        s.Call(fn::draw_rectangle, {h.icon_x - 32, h.Vy() + 984, h.icon_x + 32, h.Vy() + 1048, 0});
        s.Line(908);
        DrawSetAlpha(1);
    }
    s.Line(912);
    DrawSetAlpha(0.8);
    s.Line(914);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(916);
    s.Call(fn::draw_rectangle, {h.icon_x - 32, h.Vy() + 1016, h.icon_x + 32, h.Vy() + 1032, 0});
    s.Line(918);
    DrawSetAlpha(1);
    s.Line(920);
    if (Gt(Of(SlotUnit(h), iv::rof_i), 0)) DrawCountdown(h);
    s.Line(952);
    if (Eq(Of(SlotUnit(h), iv::rof_i), 0)) {
        s.Line(955);
        s.Script(wql_Script_draw_text_glow, {h.icon_x, h.Vy() + 1024, kGreen, "Ready"});
    }
    TakeClick(h);
}

// 128 vertical lines on each side, from the row's outer edges outward, fading by 1/128 a line.
// The alpha is left at the last line's.
void DrawGradients(HudCtx& h) {
    Scope& s = h.s;
    s.Line(987);
    if (s.Call(fn::ds_list_empty, {s.Self(iv::superweapon_list)}).Truth()) return;
    s.Line(990);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(992);
    for (h.fade_step = 0; Lt(h.fade_step, kGradientLines); h.fade_step++) {
        s.Line(994);
        DrawSetAlpha((1 - h.fade_step / kGradientLines).Real());
        s.Line(996);
        s.Self(iv::xloc) = h.Vx() + 960 - SlotCount(s) * 64 / 2;
        s.Line(997);
        const Value left = s.Self(iv::xloc) - 32 - h.fade_step;
        s.Call(fn::draw_line, {left, h.Vy() + 984, left, h.Vy() + 1048});
        s.Line(999);
        s.Self(iv::xloc) = h.Vx() + 960 + SlotCount(s) * 64 / 2;
        s.Line(1000);
        const Value right = s.Self(iv::xloc) - 32 + h.fade_step;
        s.Call(fn::draw_line, {right, h.Vy() + 984, right, h.Vy() + 1048});
    }
}

}  // namespace

void PassSuperweapons(HudCtx& h) {
    Scope& s = h.s;
    s.Line(865);
    if (!Eq(s.Self(iv::paused), 0)) return;
    s.Line(866);
    if (!Eq(s.Self(iv::my_state), 0)) return;
    s.Line(867);
    if (!Eq(s.Self(iv::disable_tab_temp), 0)) return;
    s.Line(870);
    if (!Eq(s.Self(bv::view_current), 0)) return;
    s.Line(873);
    for (h.loop_index = 0; Lt(h.loop_index, SlotCount(s)); h.loop_index++) {
        DrawSlot(h);
        s.Line(873);
    }
    DrawGradients(h);
}

}  // namespace hud

// The HUD's draw-state hand-overs: the statements between the drawing passes that only set draw
// state (and the few locals of the passes after them), and the closing block that leaves colour
// white, alpha 1 and centred text for whatever draws next. Later passes rely on exactly this
// state, so nothing here is saved or restored.
#include "hud/Hud_Frame.h"

using namespace wq;

namespace hud {

// After the order lines.
void PassOrderLinesEnd(HudCtx& h) {
    Scope& s = h.s;
    s.Line(86);
    DrawSetAlpha(1);
    s.Line(88);
    s.Call(fn::draw_set_colour, {kWhite});
}

// Before the particles.
void PassParticleState(HudCtx& h) {
    Scope& s = h.s;
    s.Line(129);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(131);
    DrawSetAlpha(1);
}

// The notices are left-aligned.
void PassNoticeAlign(HudCtx& h) {
    Scope& s = h.s;
    s.Line(135);
    s.Call(fn::draw_set_halign, {kAlignLeft});
}

// The objective markers' letters are centred on their point.
void PassMarkerState(HudCtx& h) {
    Scope& s = h.s;
    s.Line(179);
    DrawSetAlpha(1);
    s.Line(181);
    s.Call(fn::draw_set_halign, {kAlignCentre});
    s.Line(183);
    s.Call(fn::draw_set_valign, {kAlignMiddle});
}

// Before the scoreboard: white, and room for the result banner once the match is decided.
void PassBoardState(HudCtx& h) {
    Scope& s = h.s;
    s.Line(440);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(442);
    if (Gt(Of(obj::ingame_sys, iv::my_state).Real(), 0.0)) {
        s.Line(443);
        h.panel_extension = 32;
    }
}

// The verdict's alignment and font.
void PassBannerState(HudCtx& h) {
    Scope& s = h.s;
    s.Line(570);
    s.Call(fn::draw_set_halign, {kAlignCentre});
    s.Line(572);
    s.Call(fn::draw_set_font, {font::headfont});
}

// Before the unit overlays: the small font, white, opaque.
void PassOverlayState(HudCtx& h) {
    Scope& s = h.s;
    s.Line(596);
    s.Call(fn::draw_set_font, {font::font_test_1});
    s.Line(598);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(600);
    DrawSetAlpha(1);
    s.Line(602);
    s.Call(fn::draw_set_colour, {kWhite});
}

// The superweapon panel's working values and its alignment, in every view.
void PassSuperweaponPreamble(HudCtx& h) {
    Scope& s = h.s;
    s.Line(855);
    h.icon_x = 0;
    s.Line(856);
    h.charge_seconds = 0;
    s.Line(857);
    h.charge_minutes = 0;
    s.Line(859);
    h.seconds_pad = "";
    s.Line(860);
    h.charge_text = "";
    s.Line(862);
    s.Call(fn::draw_set_halign, {kAlignCentre});
    s.Line(863);
    s.Call(fn::draw_set_valign, {kAlignMiddle});
}

// The end of the event: the line along the top edge of the message strip across view 0, and the
// state every call leaves.
void PassClosing(HudCtx& h) {
    Scope& s = h.s;
    s.Line(1162);
    DrawSetAlpha(1);
    s.Line(1164);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(1166);
    s.Call(fn::draw_line, {h.Vx(), h.Vy() + 1080 - s.Self(iv::message_real), h.Vx() + 1920,
                           h.Vy() + 1080 - s.Self(iv::message_real)});
    s.Line(1168);
    s.Call(fn::draw_set_halign, {kAlignCentre});
    s.Line(1207);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(1209);
    DrawSetAlpha(1);
}

}  // namespace hud

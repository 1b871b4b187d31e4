// The notice stack of view 0: trigger texts in rows of 128 pixels, counted over the notices drawn.
// A boxed notice (kind 0) sits at the top right in a black rounded box that fades over the last
// ten counts of its life, its text in white at full strength; a caption (kind 1) sits at the left,
// lower down, in the large font, white over a dark halo. Any other kind is skipped and takes no
// row. A boxed notice draws in whatever font is current; a caption leaves the small one behind.
#include "hud/Hud_Frame.h"
#include "hud/Hud_Lists.h"

using namespace wq;

namespace hud {

namespace {

enum NoticeKind : int32_t { kBoxed = 0, kCaption = 1 };
constexpr int kBlack = 0, kRowHeight = 128, kTextWidth = 452, kLifeFade = 10;

// The notice's row as a number of pixels down the stack.
Value RowOffset(const HudCtx& h) {
    return kRowHeight * h.notice_row;
}

void BoxedNotice(HudCtx& h, const Value& i) {
    Scope& s = h.s;
    s.Line(141);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(143);
    DrawSetAlpha((ListAt(s, iv::ui_display_life, i) / kLifeFade).Real());
    s.Line(149);
    s.Call(fn::draw_roundrect,
           {h.Vx() + 1172, h.Vy() + 8 + RowOffset(h), h.Vx() + 1656, h.Vy() + 120 + RowOffset(h), 0});
    s.Line(151);
    s.Script(wql_Script_draw_text_glow_ext, {h.Vx() + 1180, h.Vy() + 12 + RowOffset(h), kTextWidth, kWhite,
                                             ListAt(s, iv::ui_display_string, i)});
    s.Line(153);
    h.notice_row += 1;
}

void Caption(HudCtx& h, const Value& i) {
    Scope& s = h.s;
    s.Line(159);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(161);
    s.Call(fn::draw_set_font, {font::headfont});
    s.Line(163);
    s.Script(wql_Script_draw_text_glow,
             {h.Vx() + 64, h.Vy() + 512 + RowOffset(h), kBlack, ListAt(s, iv::ui_display_string, i)});
    s.Line(165);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(167);
    s.Call(fn::draw_text, {h.Vx() + 64, h.Vy() + 512 + RowOffset(h), ListAt(s, iv::ui_display_string, i)});
    s.Line(169);
    s.Call(fn::draw_set_font, {font::font_test_1});
    s.Line(171);
    h.notice_row += 1;
}

}  // namespace

// The kind loses its fraction, so 1.9 is a caption and -0.5 a boxed notice.
void PassNotices(HudCtx& h) {
    Scope& s = h.s;
    Value& i = h.loop_index;
    s.Line(137);
    i = 0;
    for (; ListHolds(s, 137, iv::ui_display_type, i); i += 1) {
        s.Line(139);
        switch (ListAt(s, iv::ui_display_type, i).Int()) {
            case kBoxed:
                BoxedNotice(h, i);
                break;
            case kCaption:
                Caption(h, i);
                break;
            default:
                break;
        }
    }
}

}  // namespace hud

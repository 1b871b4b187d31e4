// Step 6, last part: the cliff strip (cliff_mode 1), the brush panel on the left (three steppers,
// two switches) and the unit palette's side and script on the right (unit pages 1 to 4 only).
// Plain text, no glow.
#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {

constexpr int32_t kCliffPieces = 12;
constexpr double kPieceWidth = 64, kPieceHeight = 96, kPiecePitch = 96;

struct Label {
    const char* text;
    double x, y;
};
constexpr Label kBrushLabels[] = {{"Brush Width:", 8, 752},
                                  {"Brush Height:", 8, 784},
                                  {"Cliff Height:", 8, 818},
                                  {"Append Height:", 8, 856},
                                  {"Paint Per Click:", 8, 894}};
// The three number boxes, top edges; each is 88 x 32 from x 112.
constexpr double kBrushBoxTops[] = {740, 776, 812};
constexpr double kBrushStepperY[] = {756, 792, 828};

void Text(Scope& s, double x, double y, const Value& v) {
    s.Call(fn::draw_text, {x, y, v});
}
void Sprite(Scope& s, int32_t sprite, int32_t frame, double x, double y) {
    s.Call(fn::draw_sprite, {sprite, frame, x, y});
}

void CliffStrip(Scope& s) {
    SetAlpha(s, 0.8);
    Rect(s, Vx(s) + 320, Vy(s) + 888, Vx(s) + 1600, Vy(s) + 1016, false);
    SetAlpha(s, 1);
    for (int32_t k = 0; k < kCliffPieces; ++k) {
        s.Call(fn::draw_sprite_part, {spr::spr_cliffset_debug, 0, kPieceWidth * k, s.Self(iv::cliff_select_y),
                                      kPieceWidth, kPieceHeight, Vx(s) + 400 + kPiecePitch * k, Vy(s) + 904});
        SetColour(s, kWhite);
        if (Is(s, iv::cliff_select_x, k))
            Rect(s, Vx(s) + 392 + kPiecePitch * k, Vy(s) + 888, Vx(s) + 472 + kPiecePitch * k, Vy(s) + 1016,
                 true);
    }
}

void BrushSettings(Scope& s) {
    SetHAlign(s, kAlignLeft);
    SetColour(s, kWhite);
    for (const Label& l : kBrushLabels)
        Text(s, Vx(s) + l.x, Vy(s) + l.y, l.text);
    for (double top : kBrushBoxTops)
        Rect(s, Vx(s) + 112, Vy(s) + top, Vx(s) + 200, Vy(s) + top + 32, false);
    for (double y : kBrushStepperY)
        Sprite(s, spr::spr_int_mod, 1, Vx(s) + 184, Vy(s) + y);
    Sprite(s, spr::spr_binary, s.Self(iv::cliff_append).Int(), Vx(s) + 184, Vy(s) + 866);
    Sprite(s, spr::spr_binary, s.Self(iv::send_once).Int(), Vx(s) + 184, Vy(s) + 904);
    SetColour(s, kBlack);
    SetAlign(s, kAlignCentre, kAlignMiddle);
    Text(s, Vx(s) + 144, Vy(s) + 756, s.Self(iv::send_w));
    Text(s, Vx(s) + 144, Vy(s) + 792, s.Self(iv::send_h));
    Text(s, Vx(s) + 144, Vy(s) + 828, s.Self(iv::cliff_paintheight));
    SetHAlign(s, kAlignLeft);
    SetColour(s, kWhite);
}

void UnitControls(Scope& s) {
    Text(s, Vx(s) + 1718, Vy(s) + 932, "Side:");
    Text(s, Vx(s) + 1718, Vy(s) + 896, "Script:");
    Rect(s, Vx(s) + 1832, Vy(s) + 916, Vx(s) + 1880, Vy(s) + 948, false);
    Rect(s, Vx(s) + 1832, Vy(s) + 880, Vx(s) + 1880, Vy(s) + 912, false);
    Sprite(s, spr::spr_int_mod, 0, Vx(s) + 1896, Vy(s) + 932);
    Sprite(s, spr::spr_int_mod, 0, Vx(s) + 1896, Vy(s) + 896);
    SetColour(s, kBlack);
    SetHAlign(s, kAlignCentre);
    Text(s, Vx(s) + 1856, Vy(s) + 932, s.Self(iv::u_side));
    Text(s, Vx(s) + 1856, Vy(s) + 896, s.Self(iv::u_script));
}

}  // namespace

void BrushPanel(Scope& s) {
    SetColour(s, kBlack);
    SetAlign(s, kAlignLeft, kAlignTop);
    if (Is(s, iv::cliff_mode, 1)) CliffStrip(s);
    BrushSettings(s);
    const double page = s.Self(iv::list_type).Real();
    if (Ge(page, 1.0) && Le(page, 4.0)) UnitControls(s);
}

}  // namespace editor::draw

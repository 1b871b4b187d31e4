// The chat at the foot of view 0, drawn in every view's call: the message strip easing toward its
// target height, the typed text with its cursor or the prompt, and the chat log, one black band
// per line of chat_player/chat_string stacked upward from the strip's top edge, the oldest lowest.
// The strip's height eases once per call, so once per view drawn.
#include <cmath>

#include "hud/Hud_Frame.h"

using namespace wq;

namespace hud {

namespace {

inline constexpr int kBlack = 0;
inline constexpr int kDarkGrey = 4210752;
inline constexpr double kWrap = 1672;

// The label of a chat line by its sender's side, fraction dropped.
constexpr const char* kChatSender[9] = {"Neutral",  "Player 1", "Player 2", "Player 3", "Player 4",
                                        "Player 5", "Player 6", "Player 7", "Player 8"};

// The strip's top edge: view 0's bottom less the strip's height.
Value StripTop(HudCtx& h) {
    return h.Vy() + 1080 - h.s.Self(iv::message_real);
}

}  // namespace

void PassMessageStrip(HudCtx& h) {
    Scope& s = h.s;
    s.Line(1100);
    h.sender_colour = kWhite;
    s.Line(1101);
    h.sender_name = "";
    s.Line(1103);
    s.Self(iv::message_real) =
        s.Script(wql_Script_scr_inc, {s.Self(iv::message_real), s.Self(iv::message_target), 10, 1});
    s.Line(1105);
    s.Call(fn::draw_set_colour, {kBlack});
    s.Line(1107);
    DrawSetAlpha(0.8);
    s.Line(1109);
    s.Call(fn::draw_set_halign, {kAlignLeft});
    s.Line(1111);
    s.Call(fn::draw_rectangle, {h.Vx(), h.Vy() + 1080, h.Vx() + 1920, StripTop(h), false});
    s.Line(1113);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Line(1115);
    DrawSetAlpha(1);
}

// The typed text while the strip is open: with the cursor in the blink's shown phase, without it
// in the hidden one; any other phase draws nothing.
void PassChatInput(HudCtx& h) {
    Scope& s = h.s;
    s.Line(1117);
    if (!Eq(s.Self(iv::message_on), 1)) return;
    s.Line(1120);
    if (Eq(s.Self(iv::append_message), 1)) {
        s.Line(1121);
        s.Script(wql_Script_draw_text_glow_ext, {h.Vx() + 8, StripTop(h) + 16, kWrap, kWhite,
                                                 s.Call(fn::string, {s.Self(bv::keyboard_string)}) + "|"});
    }
    s.Line(1123);
    if (Eq(s.Self(iv::append_message), 0)) {
        s.Line(1124);
        s.Script(wql_Script_draw_text_glow_ext,
                 {h.Vx() + 8, StripTop(h) + 16, kWrap, kWhite, s.Self(bv::keyboard_string)});
    }
}

// The prompt while the strip is open and nothing is typed (a value that is not a text never
// counts as empty).
void PassChatPrompt(HudCtx& h) {
    Scope& s = h.s;
    s.Line(1128);
    if (!Eq(s.Self(bv::keyboard_string), "")) return;
    s.Line(1129);
    if (!Eq(s.Self(iv::message_on), 1)) return;
    s.Line(1130);
    s.Script(wql_Script_draw_text_glow_ext,
             {h.Vx() + 16, StripTop(h) + 16, kWrap, kDarkGrey, "Type a message..."});
}

// Every line of the lists, however many; a side outside 0..8 keeps the label of the line before.
void PassChatLog(HudCtx& h) {
    Scope& s = h.s;
    s.Line(1132);
    for (h.loop_index = 0; Lt(h.loop_index, s.Call(fn::ds_list_size, {s.Self(iv::chat_player)}));
         h.loop_index++) {
        s.Line(1135);
        s.Call(fn::draw_set_colour, {kBlack});
        s.Line(1137);
        DrawSetAlpha(0.75);
        s.Line(1139);
        s.Call(fn::draw_rectangle, {h.Vx(), StripTop(h) - 32 * h.loop_index, h.Vx() + 1920,
                                    StripTop(h) - (32 * h.loop_index + 32), false});
        s.Line(1141);
        const double side =
            std::trunc(s.Call(fn::ds_list_find_value, {s.Self(iv::chat_player), h.loop_index}).Real());
        if (side >= 0 && side <= 8) h.sender_name = kChatSender[static_cast<int>(side)];
        s.Line(1156);
        h.sender_colour = kWhite;
        s.Line(1158);
        s.Script(wql_Script_draw_text_glow_2_ext,
                 {h.Vx() + 8, StripTop(h) - 16 - 32 * h.loop_index, kWrap, kBlack, h.sender_colour,
                  s.Call(fn::string, {h.sender_name}) + ": " +
                      s.Call(fn::string,
                             {s.Call(fn::ds_list_find_value, {s.Self(iv::chat_string), h.loop_index})})});
    }
}

}  // namespace hud

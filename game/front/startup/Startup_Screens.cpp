// The two screens between the first-run set-up and the menu: intro_info, the notice of save_warn
// that waits for a click (accepted from step 120 on, while the console is closed), and
// obj_intro_v2, the timed splash of intro that gathers two rings of logos, shows the credit line,
// fades to black and enters main at step 660.
#include "kit/Kit.h"
#include "net/Net_TestOptions.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kWhite = 16777215;
constexpr int32_t kIntroRoom = 2;
constexpr int32_t kMainRoom = 4;

Value RoomWidth(const Scope& s) {
    return s.Self(bv::room_width).Get();
}
Value RoomHeight(const Scope& s) {
    return s.Self(bv::room_height).Get();
}

// Twelve copies of frame 0 on a circle of the given radius around the room's centre.
void LogoRing(const Scope& s, int32_t sprite, const Value& radius, const Value& alpha) {
    if (!Gt(alpha, 0)) return;
    for (int d = 0; d <= 330; d += 30) {
        const Value x = RoomWidth(s) / 2 + s.Call(fn::lengthdir_x, {radius, d});
        const Value y = RoomHeight(s) / 2 + s.Call(fn::lengthdir_y, {radius, d});
        s.Call(fn::draw_sprite_ext, {sprite, 0, x, y, 1, 1, 0, kWhite, alpha});
    }
}

// value += (target - value) / k
void Approach(const Scope& s, InstanceVar value, InstanceVar target, int k) {
    s.Self(value) = s.Self(value).Get() + (s.Self(target).Get() - s.Self(value).Get()) / k;
}

// The splash sound follows the soundtrack and master volumes.
void SoundGain(const Scope& s) {
    s.Call(fn::audio_sound_gain,
           {s.Self(iv::snd), Of(obj::obj_console, iv::s_soundtrack).Get() * Of(obj::obj_console, iv::s_master).Get(), 0});
}

}  // namespace

// ---- intro_info ----

WQ_EVENT(wql_Object_intro_info_Create_0) {
    s.Line(1);
    s.Self(iv::show_click) = 0;
    s.Line(2);
    s.Self(bv::alarm, 0) = 120;
}

WQ_EVENT(wql_Object_intro_info_Alarm_0) {
    s.Line(1);
    s.Self(iv::show_click) = 1;
}

WQ_EVENT(wql_Object_intro_info_Mouse_53) {  // left button pressed anywhere
    s.Line(1);
    if (Eq(s.Self(iv::show_click), 1) && !(Of(obj::obj_console, bv::visible).Get().Real() > 0.5))
        s.Self(bv::room) = kIntroRoom;
}

WQ_EVENT(wql_Object_intro_info_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_font, {font::headfont});
    s.Call(fn::draw_set_halign, {1});  // fa_center
    s.Call(fn::draw_set_valign, {1});  // fa_middle
    s.Line(4);
    s.Call(fn::draw_set_colour, {0});
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_rectangle, {0, 0, RoomWidth(s), RoomHeight(s), 0});
    s.Line(7);
    s.Call(fn::draw_set_alpha, {1});
    s.Script(wql_Script_draw_text_glow_ext,
             {RoomWidth(s) / 2, RoomHeight(s) / 4, RoomWidth(s) - 128, kWhite,
              "This game is a work in progress; everything is subject to change and nothing is guaranteed."});
    s.Line(9);
    if (Eq(s.Self(iv::show_click), 1))
        s.Script(wql_Script_draw_text_glow_ext,
                 {RoomWidth(s) / 2, RoomHeight(s) / 2, RoomWidth(s) - 128, kWhite, "Click to continue..."});
}

// ---- obj_intro_v2 ----

WQ_EVENT(wql_Object_obj_intro_v2_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::gain, iv::gain_target, iv::gain_alpha, iv::gain_alpha_target, iv::wq_gain,
                          iv::wq_gain_target, iv::wq_gain_alpha, iv::wq_gain_alpha_target})
        s.Self(v) = 0;
    s.Line(9);
    s.Self(iv::text_gain) = RoomHeight(s) / 2 + 128;
    s.Self(iv::text_gain_target) = RoomHeight(s) / 2 + 128;
    for (InstanceVar v : {iv::text_gain_alpha, iv::text_gain_alpha_target, iv::block_gain_alpha,
                          iv::block_gain_alpha_target})
        s.Self(v) = 0;
    s.Line(15);
    s.Self(bv::alarm, 4) = 30;
    s.Line(16);
    s.Self(iv::snd) = s.Call(fn::audio_play_sound, {snd::intro_sfx, 5, 0});
    s.Line(17);
    SoundGain(s);
}

WQ_EVENT(wql_Object_obj_intro_v2_Alarm_0) {  // the game logo fades out
    s.Line(1);
    s.Self(iv::gain_alpha_target) = -1;
    s.Self(iv::gain_alpha) = 1;
    s.Line(3);
    s.Self(bv::alarm, 1) = 60;
}

WQ_EVENT(wql_Object_obj_intro_v2_Alarm_1) {  // the engine logo and the credit line
    s.Line(1);
    s.Self(iv::wq_gain) = 32;
    s.Self(iv::wq_gain_target) = 0;
    s.Self(iv::wq_gain_alpha) = 0;
    s.Self(iv::wq_gain_alpha_target) = 1;
    s.Line(5);
    s.Self(iv::text_gain) = RoomHeight(s) / 2 + 128;
    s.Self(iv::text_gain_target) = RoomHeight(s) / 2 + 80;
    s.Self(iv::text_gain_alpha) = 0;
    s.Self(iv::text_gain_alpha_target) = 1;
    s.Line(9);
    s.Self(bv::alarm, 2) = 210;
}

WQ_EVENT(wql_Object_obj_intro_v2_Alarm_2) {  // the black block
    s.Line(1);
    s.Self(iv::block_gain_alpha_target) = 1;
    s.Line(2);
    s.Self(bv::alarm, 3) = 210;
}

WQ_EVENT(wql_Object_obj_intro_v2_Alarm_3) {
    s.Line(1);
    if (net::test::HandOver(s)) return;  // a test's match hand-over (-netrole) in place of the menu
    s.Self(bv::room) = kMainRoom;
}

WQ_EVENT(wql_Object_obj_intro_v2_Alarm_4) {  // the game logo gathers
    s.Line(1);
    s.Self(iv::gain) = 32;
    s.Self(iv::gain_target) = 0;
    s.Self(iv::gain_alpha) = 0;
    s.Self(iv::gain_alpha_target) = 1;
    s.Line(5);
    s.Self(bv::alarm, 0) = 150;
}

WQ_EVENT(wql_Object_obj_intro_v2_Step_0) {
    s.Line(1);
    Approach(s, iv::gain, iv::gain_target, 20);
    Approach(s, iv::gain_alpha, iv::gain_alpha_target, 100);
    s.Line(3);
    Approach(s, iv::wq_gain, iv::wq_gain_target, 20);
    Approach(s, iv::wq_gain_alpha, iv::wq_gain_alpha_target, 100);
    s.Line(5);
    Approach(s, iv::text_gain, iv::text_gain_target, 20);
    Approach(s, iv::text_gain_alpha, iv::text_gain_alpha_target, 100);
    s.Line(7);
    Approach(s, iv::block_gain_alpha, iv::block_gain_alpha_target, 20);
    s.Line(8);
    SoundGain(s);
}

WQ_EVENT(wql_Object_obj_intro_v2_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_alpha, {1});
    s.Line(2);
    LogoRing(s, spr::wq_logo, s.Self(iv::wq_gain), s.Self(iv::wq_gain_alpha));
    s.Line(9);
    LogoRing(s, spr::spr_logo, s.Self(iv::gain), s.Self(iv::gain_alpha));
    s.Line(16);
    s.Call(fn::draw_set_halign, {1});  // fa_center
    s.Call(fn::draw_set_valign, {1});  // fa_middle
    s.Call(fn::draw_set_font, {font::font_test_1});
    s.Line(19);
    if (Gt(s.Self(iv::text_gain_alpha), 0))
        s.Script(wql_Script_draw_text_glow, {RoomWidth(s) / 2, s.Self(iv::text_gain), kWhite, "Made in Plovik"});
    s.Line(21);
    s.Call(fn::draw_set_colour, {0});
    s.Call(fn::draw_set_alpha, {s.Self(iv::block_gain_alpha)});
    s.Call(fn::draw_rectangle, {0, 0, RoomWidth(s), RoomHeight(s), 0});
}

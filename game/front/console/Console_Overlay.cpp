// The console's panel on the GUI layer (obj_console Draw GUI, only while it is open), and the
// volume keys and overlay of obj_console_child, which work in every room.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kWhite = 16777215;
constexpr int kShownLines = 21;

// One volume key: the change (when not at the limit), the save, the overlay and the sound.
void VolumeKey(Scope& s, bool down, int32_t sound) {
    s.Line(2);
    if (down ? Gt(Of(obj::obj_console, iv::s_master), 0) : Lt(Of(obj::obj_console, iv::s_master), 1)) {
        Of(obj::obj_console, iv::s_master) = Of(obj::obj_console, iv::s_master).Get() + (down ? -0.1 : 0.1);
        s.UserEvent(0);  // save the settings
    }
    s.Line(5);
    s.Self(iv::ui_alpha_1) = 1.5;
    s.Line(6);
    Value played = s.Call(fn::audio_play_sound, {sound, 5, 0});
    s.Call(fn::audio_sound_gain, {played, Of(obj::obj_console, iv::s_master), 0});
}

}  // namespace

WQ_EVENT(wql_Object_obj_console_Draw_64) {
    s.Line(1);
    Value n = s.Call(fn::ds_list_size, {s.Self(iv::print_string)});
    if (Gt(n, kShownLines)) n = kShownLines;
    s.Line(2);
    s.Call(fn::draw_set_font, {font::font_test_1});
    s.Line(3);
    if (!Eq(s.Self(bv::visible), 1)) return;
    const Value w = s.Self(bv::view_wview, 0).Get(), h = s.Self(bv::view_hview, 0).Get();
    s.Line(4);
    s.Call(fn::draw_set_colour, {0});
    s.Call(fn::draw_set_alpha, {0.9});
    s.Call(fn::draw_rectangle, {0, 0, w, h / 2, 0});
    s.Line(7);
    s.Call(fn::draw_set_halign, {0});  // fa_left
    s.Call(fn::draw_set_valign, {1});  // fa_middle
    s.Line(9);
    s.Call(fn::draw_set_colour, {kWhite});
    s.Call(fn::draw_line, {0, h / 2 - 36, w, h / 2 - 36});
    s.Line(11);
    s.Script(wql_Script_draw_text_glow,
             {8, h / 2 - 16, kWhite, s.Self(iv::input_string).Get() + s.Self(iv::append).Get()});
    s.Line(12);
    for (int32_t i = 0; i < n.Int(); ++i) {
        s.Line(13);
        Value colour = s.Call(fn::ds_list_find_value, {s.Self(iv::colour_string), i});
        if (colour.Kind() == ValueKind::Undefined || colour.Kind() == ValueKind::Unset) colour = kWhite;
        s.Line(15);
        s.Script(wql_Script_draw_text_glow,
                 {8, h / 2 - 56 - 24 * i, colour, s.Call(fn::ds_list_find_value, {s.Self(iv::print_string), i})});
    }
}

WQ_EVENT(wql_Object_obj_console_child_Step_0) {
    s.Line(1);
    if (s.Call(fn::keyboard_check_pressed, {189}).Real() > 0.5) VolumeKey(s, true, snd::page_right_snd);
    s.Line(8);
    if (s.Call(fn::keyboard_check_pressed, {187}).Real() > 0.5) VolumeKey(s, false, snd::page_left_snd);
    s.Line(15);
    if (Gt(s.Self(iv::ui_alpha_1), 0)) s.Self(iv::ui_alpha_1) = s.Self(iv::ui_alpha_1).Get() - 0.01;
}

WQ_EVENT(wql_Object_obj_console_child_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_font, {font::headfont});
    s.Line(2);
    if (Gt(s.Self(iv::ui_alpha_1), 0)) {
        const Value x = s.Self(bv::view_xview, 0).Get(), y = s.Self(bv::view_yview, 0).Get();
        const Value level = Of(obj::obj_console, iv::s_master).Get();
        const Value alpha = s.Self(iv::ui_alpha_1).Get();
        s.Line(3);
        s.Call(fn::draw_set_alpha, {alpha});
        s.Call(fn::draw_set_colour, {4210752});
        s.Call(fn::draw_rectangle, {x + 768, y + 64, x + 1152, y + 168, 0});
        s.Line(6);
        s.Call(fn::draw_set_colour, {kWhite});
        s.Call(fn::draw_set_alpha, {alpha / 2});
        s.Call(fn::draw_rectangle, {x + 768, y + 64, x + 768 + 352 * level, y + 96, 0});
        s.Line(9);
        s.Call(fn::draw_set_alpha, {alpha});
        s.Call(fn::draw_rectangle, {x + 768 + 352 * level, y + 64, x + 800 + 352 * level, y + 96, 0});
        s.Line(11);
        s.Call(fn::draw_set_halign, {1});  // fa_center
        s.Call(fn::draw_set_valign, {1});  // fa_middle
        s.Line(13);
        const Value percent = level * 100;
        if (Gt(percent, 0))
            s.Call(fn::draw_text,
                   {x + 960, y + 136, "Master Volume: " + s.Call(fn::string, {s.Call(fn::round, {percent})}) + "%"});
        else if (Eq(percent, 0))
            s.Call(fn::draw_text, {x + 960, y + 136, "Master Volume: Muted"});
    }
    s.Line(20);
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_font, {font::font_test_1});
}

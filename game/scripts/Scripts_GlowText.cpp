// Glow text: four faint copies of the text at alpha 0.2, two pixels off diagonally, then the text
// itself at alpha 1. The scripts restore nothing: the colour stays the last one set, the alpha 1.
// draw_text_glow_edit also lets the player select characters with the mouse.
#include "scripts/Scripts_Library.h"

using namespace wq;

namespace {
// The halo's offsets, in drawing order.
constexpr int kHalo[4][2] = {{-2, -2}, {2, -2}, {-2, 2}, {2, 2}};

// v + d or v - |d|, as the script wrote the offset.
Value Shift(const Value& v, int d) {
    return d < 0 ? v - (-d) : v + d;
}
}  // namespace

WQ_SCRIPT(wql_Script_draw_text_glow) {
    Value x = s.Arg(0), y = s.Arg(1), colour = s.Arg(2), text = s.Arg(3);
    s.Line(4);
    s.Call(fn::draw_set_colour, {colour});
    s.Line(6);
    s.Call(fn::draw_set_alpha, {0.2});
    for (int k = 0; k < 4; ++k) {
        s.Line(8 + k);
        s.Call(fn::draw_text, {Shift(x, kHalo[k][0]), Shift(y, kHalo[k][1]), s.Call(fn::string, {text})});
    }
    s.Line(13);
    s.Call(fn::draw_set_alpha, {1});
    s.Line(15);
    s.Call(fn::draw_text, {x, y, s.Call(fn::string, {text})});
}

namespace {
// The halo of the two wrapping scripts, line separation 16.
void WrappedHalo(ScriptScope& s, const Value& x, const Value& y, const Value& width, const Value& colour,
                 const Value& text) {
    s.Line(2);
    s.Call(fn::draw_set_colour, {colour});
    s.Line(3);
    s.Call(fn::draw_set_alpha, {0.2});
    for (int k = 0; k < 4; ++k) {
        s.Line(4 + k);
        s.Call(fn::draw_text_ext,
               {Shift(x, kHalo[k][0]), Shift(y, kHalo[k][1]), s.Call(fn::string, {text}), 16, width});
    }
}
}  // namespace

WQ_SCRIPT(wql_Script_draw_text_glow_ext) {
    Value x = s.Arg(0), y = s.Arg(1), width = s.Arg(2), colour = s.Arg(3), text = s.Arg(4);
    WrappedHalo(s, x, y, width, colour, text);
    s.Line(8);
    s.Call(fn::draw_set_alpha, {1});
    s.Line(9);
    s.Call(fn::draw_text_ext, {x, y, s.Call(fn::string, {text}), 16, width});
}

WQ_SCRIPT(wql_Script_draw_text_glow_2_ext) {
    Value x = s.Arg(0), y = s.Arg(1), width = s.Arg(2), glow = s.Arg(3), colour = s.Arg(4), text = s.Arg(5);
    WrappedHalo(s, x, y, width, glow, text);
    s.Line(8);
    s.Call(fn::draw_set_colour, {colour});
    s.Line(9);
    s.Call(fn::draw_set_alpha, {1});
    s.Line(10);
    s.Call(fn::draw_text_ext, {x, y, s.Call(fn::string, {text}), 16, width});
}

// Centred glow text whose characters the player selects by dragging with the left button; the
// selection lives in the console object (str_left, str_right, edit_string).
WQ_SCRIPT(wql_Script_draw_text_glow_edit) {
    Value x = s.Arg(0), y = s.Arg(1), colour = s.Arg(2), text = s.Arg(3);
    s.Line(2);
    s.Call(fn::draw_set_halign, {1});  // centre
    s.Line(3);
    s.Call(fn::draw_set_valign, {1});  // middle
    s.Line(4);
    Value w = s.Call(fn::string_width, {text});
    Value h = s.Call(fn::string_height, {text});
    Value left = x - w / 2;
    auto mouseInside = [&] {
        Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
        return Le(y - h / 2, my) && Le(my, y + h / 2) && Le(left, mx) && Le(mx, x + w / 2);
    };
    s.Line(6);
    if (s.Call(fn::mouse_check_button_pressed, {1}).Truth()) {
        s.Line(7);
        Of(obj::obj_console, iv::str_left) = -1;
        Of(obj::obj_console, iv::str_right) = -1;
        Of(obj::obj_console, iv::edit_string) = "";
        s.Line(10);
        if (mouseInside()) Of(obj::obj_console, iv::str_left) = Value(s.Self(bv::mouse_x)) - left;
    }
    s.Line(13);
    if (s.Call(fn::mouse_check_button, {1}).Truth()) {
        s.Line(14);
        if (mouseInside()) Of(obj::obj_console, iv::str_right) = Value(s.Self(bv::mouse_x)) - left;
        s.Line(16);
        Of(obj::obj_console, iv::edit_string) = "";
        Value before = "";
        Value length = s.Call(fn::string_length, {text});
        for (Value i = 1; Le(i, length); i++) {
            s.Line(19);
            Value c = s.Call(fn::string_char_at, {text, i});
            Value centre = s.Call(fn::string_width, {before}) + s.Call(fn::string_width, {c}) / 2;
            if (Gt(centre, Of(obj::obj_console, iv::str_left)) &&
                Lt(centre, Of(obj::obj_console, iv::str_right)))
                Of(obj::obj_console, iv::edit_string) = Of(obj::obj_console, iv::edit_string).Get() + c;
            before = before + c;
        }
    }
    s.Line(25);
    s.Script(wql_Script_draw_text_glow, {x, y, colour, text});
}

// console_input: one line of text drawn below the console while the console is open and the line
// lies within its height less a margin, which the Up and Down keys change while held. Nothing in
// the game makes one; an instance that exists behaves so.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

// Begin step, step and end step alike.
void Place(Scope& s) {
    s.Line(1);
    if (Lt(s.Self(iv::ypos), Of(obj::obj_console, iv::yheight).Get() - s.Self(iv::testheight).Get()))
        s.Self(bv::visible) = Of(obj::obj_console, bv::visible).Get();
    s.Line(2);
    if (Lt(s.Self(iv::ypos), 32)) s.Self(bv::visible) = 0;
    s.Line(3);
    s.Self(bv::x) = Of(obj::obj_console, bv::x).Get() + 4;
    s.Self(bv::y) = Of(obj::obj_console, bv::y).Get() + s.Self(iv::ypos).Get();
}

}  // namespace

WQ_EVENT(wql_Object_console_input_Create_0) {
    s.Line(1);
    s.Self(iv::ypos) = 0;
    s.Self(iv::display_string) = "";
    s.Self(iv::testheight) = 0;
    s.Self(iv::display_colour) = "";
}

WQ_EVENT(wql_Object_console_input_Step_0) {
    Place(s);
}

WQ_EVENT(wql_Object_console_input_Step_1) {
    Place(s);
}

WQ_EVENT(wql_Object_console_input_Step_2) {
    Place(s);
}

WQ_EVENT(wql_Object_console_input_Keyboard_38) {  // Up held
    s.Line(1);
    s.Self(iv::testheight) += 2;
}

WQ_EVENT(wql_Object_console_input_Keyboard_40) {  // Down held
    s.Line(1);
    s.Self(iv::testheight) -= 2;
}

WQ_EVENT(wql_Object_console_input_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_font, {font::font_test_1});
    s.Call(fn::draw_set_colour, {s.Self(iv::display_colour)});
    s.Call(fn::draw_text, {s.Self(bv::x), s.Self(bv::y), s.Self(iv::display_string)});
}

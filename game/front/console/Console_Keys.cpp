// obj_console's small events: the caret blink, the open/close key, applying the display settings,
// the developers' number-pad keys, and its (empty) room-layer draw. The Step and key events run in
// every room, whether the console is shown or not.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

WQ_EVENT(wql_Object_obj_console_Alarm_0) {  // the caret blinks every 30 steps
    s.Line(1);
    if (Eq(s.Self(iv::append), ""))
        s.Self(iv::append) = "|";
    else if (Eq(s.Self(iv::append), "|"))
        s.Self(iv::append) = "";
    s.Line(2);
    s.Self(bv::alarm, 0) = 30;
}

WQ_EVENT(wql_Object_obj_console_Step_0) {
    s.Line(1);
    if (s.Call(fn::keyboard_check_pressed, {192}).Real() > 0.5) {
        s.Line(2);
        s.Self(bv::visible) = s.Self(bv::visible).Get().Real() > 0.5 ? 0 : 1;
        s.Self(bv::keyboard_string) = "";
        s.Self(iv::input_string) = "";
    }
    s.Line(5);
    s.Call(fn::window_set_cursor, {-1});  // cr_none
    s.Line(6);
    s.Call(fn::display_set_gui_size, {s.Call(fn::display_get_width), s.Call(fn::display_get_height)});
}

WQ_EVENT(wql_Object_obj_console_Other_10) {  // user event 0: apply the display settings
    s.Line(1);
    // A size of 0 means the settings file could be neither read nor made: the window keeps its size.
    if (Gt(s.Self(iv::g_res_width), 0) && Gt(s.Self(iv::g_res_height), 0))
        s.Call(fn::window_set_size, {s.Self(iv::g_res_width), s.Self(iv::g_res_height)});
    s.Line(2);
    s.Call(fn::window_set_fullscreen, {s.Self(iv::g_screen)});
    s.Line(3);
    s.Call(fn::display_reset, {s.Self(iv::g_aa), s.Self(iv::g_vs)});
}

WQ_EVENT(wql_Object_obj_console_KeyPress_102) {  // number pad 6: back to the menu
    s.Line(1);
    s.Self(bv::room) = room::main;
}

WQ_EVENT(wql_Object_obj_console_KeyPress_104) {}  // number pad 8: nothing

WQ_EVENT(wql_Object_obj_console_KeyPress_105) {  // number pad 9: the display size
    s.Line(1);
    s.Call(fn::show_message, {s.Call(fn::display_get_width)});
    s.Line(2);
    s.Call(fn::show_message, {s.Call(fn::display_get_height)});
}

WQ_EVENT(wql_Object_obj_console_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_colour, {16777215});
}

WQ_EVENT(wql_Object_obj_console_child_Create_0) {
    s.Line(1);
    s.Self(iv::ui_alpha_1) = 0;
}

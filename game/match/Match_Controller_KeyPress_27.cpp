// ingame_sys key press Escape: the in-game menu, once, and not over the console.
#include "match/Match_Controller.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_KeyPress_27) {
    s.Line(1);
    if (!s.Call(fn::instance_exists, {obj::esc_menu}).Truth() && Eq(Of(obj::obj_console, bv::visible), 0))
        s.Call(fn::instance_create, {s.Self(bv::x), s.Self(bv::y), obj::esc_menu});
}

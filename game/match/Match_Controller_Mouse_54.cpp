// ingame_sys right button pressed anywhere: closes the chat input. Orders go out from the client's
// own right-button event.
#include "match/Match_Controller.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Mouse_54) {
    s.Line(1);
    if (Eq(s.Self(iv::message_on), 1)) {
        s.Self(bv::keyboard_string) = "";
        s.Self(iv::message_target) = 0;
        s.Self(iv::message_on) = 0;
    }
}

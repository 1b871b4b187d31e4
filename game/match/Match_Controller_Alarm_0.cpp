// ingame_sys alarm 0: the blink clock of the chat cursor, flipping every 30 steps.
#include "match/Match_Controller.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Alarm_0) {
    s.Line(1);
    if (Le(s.Self(iv::append_message), 0.5))
        s.Self(iv::append_message) = 1;
    else
        s.Self(iv::append_message) = 0;
    s.Line(2);
    s.Self(bv::alarm, 0) = 30;
}

// ingame_sys alarm 2: after a snapshot, the side views come back and the tab bar is allowed again.
#include "match/Match_Controller.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Alarm_2) {
    s.Line(1);
    s.Self(bv::view_visible, 1) = 1;
    s.Self(bv::view_visible, 2) = 1;
    s.Line(2);
    s.Self(iv::disable_tab_temp) = 0;
}

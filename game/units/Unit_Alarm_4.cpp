// test_u alarm 4, one step after creation: a planned goal (the computer player's) becomes the
// unit's goal, and user event 11 asks for a path to it.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

WQ_EVENT(wql_Object_test_u_Alarm_4) {
    s.Line(1);
    s.Self(iv::exec_x) = s.Self(iv::exec_x_plan).Get();
    s.Self(iv::exec_y) = s.Self(iv::exec_y_plan).Get();
    s.Line(2);
    s.UserEvent(11);
}

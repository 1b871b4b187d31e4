// test_u alarm 0, five steps after creation: the unit steers to where it was created.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

WQ_EVENT(wql_Object_test_u_Alarm_0) {
    s.Line(1);
    s.Self(iv::dir_x) = s.Self(iv::first_destination_x).Get();
    s.Self(iv::dir_y) = s.Self(iv::first_destination_y).Get();
}

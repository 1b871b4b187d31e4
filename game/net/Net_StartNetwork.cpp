// obj_start_network (object 38): the network objects of a player's game in two steps, the match
// server first when the player hosts, the client five steps later. No room places it and no object
// creates it; the main menu starts matches itself.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

WQ_EVENT(wql_Object_obj_start_network_Create_0) {
    s.Line(1);
    if (Eq(Of(obj::obj_console, iv::hosting_server), 1)) InstanceCreate(0, 0, obj::temps);
    s.Line(2);
    s.Self(bv::alarm, 0) = 5;
}

WQ_EVENT(wql_Object_obj_start_network_Alarm_0) {
    s.Line(1);
    InstanceCreate(0, 0, obj::client_main);
}

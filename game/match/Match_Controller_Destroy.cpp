// ingame_sys Destroy: frees the match state and sends the game back to the match room, whose
// creation code builds the next controller. The arrays and scalars go with the instance; the
// objects Create made end with the room.
#include "match/Match_Controller.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Destroy_0) {
    s.Line(1);
    Global(gv::placehold_uid) = 0;
    Global(gv::waypoint_uid) = 0;
    Global(gv::trigger_uid) = 0;
    s.Line(2);
    for (InstanceVar grid : match::ControllerGrids())
        s.Call(fn::ds_grid_destroy, {s.Self(grid)});
    s.Line(3);
    for (InstanceVar list : match::ControllerLists())
        s.Call(fn::ds_list_destroy, {s.Self(list)});
    s.Line(4);
    s.Self(bv::room) = room::offline;
}

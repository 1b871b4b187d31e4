// The match room's creation code: the room starts empty and every match object is made here, in
// this order, so the controller's Create finds the sidebar and the console.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

WQ_EVENT(wql_Room_offline_Create) {
    s.Line(1);
    for (int32_t object :
         {obj::readytoload, obj::obj_scroll, obj::sidebar, obj::tick, obj::ingame_sys, obj::audio_engine})
        InstanceCreate(0, 0, object);
}

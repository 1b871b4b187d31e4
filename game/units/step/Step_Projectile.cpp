// The projectile's Create, as far as the unit's launch relies on it: every field the launch sets
// starts at 0, real_offset takes the map's height offset, and alarm 0 (the weapon record read) is
// armed for the next step. The projectile object itself (flight, impact) is not built yet.
#include "common/Common_Grid.h"

using namespace wq;

WQ_EVENT(wql_Object_obj_proj_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::weapon_side, iv::proj_owner, iv::weapon_id, iv::target_x, iv::target_y, iv::target_id,
                          iv::my_height, iv::height, iv::offset_x, iv::offset_y, iv::offset_d, iv::super})
        s.Self(v) = 0;
    s.Line(2);
    s.Self(iv::real_offset) = common::OrZero(Of(obj::ingame_sys, iv::game_height_offset));
    s.Line(3);
    s.Self(bv::alarm, 0) = 1;
}

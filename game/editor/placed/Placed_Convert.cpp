// obj_convert_create: when the editor is left for play, the placed resource fields and foliage
// become the match's own fields and trees (user event 0), and the placed units become units (user
// event 1). The placed objects stay; every raise makes every match object again.
#include <cmath>

#include "common/Common_Grid.h"
#include "editor/placed/Placed_Objects.h"

using namespace wq;

namespace {

// The middle of the grid square under an isometric room point.
struct GridPoint {
    double x, y;
};
GridPoint GridPosition(double x, double y) {
    const double u = (y + 1970) / 32 + (x - 5888) / 64;
    const double v = (y + 1970) / 32 - (x - 5888) / 64;
    return {std::floor(u) * 32 + 16, std::floor(v) * 32 + 16};
}

double Bound(InstanceVar v) {
    return common::OrZero(Of(obj::ingame_sys, v)).Real();
}

}  // namespace

WQ_EVENT(wql_Object_obj_convert_create_Create_0) {}

WQ_EVENT(wql_Object_obj_convert_create_Other_10) {
    s.Line(1);
    const double x1 = Bound(iv::bound_x1), x2 = Bound(iv::bound_x2), y1 = Bound(iv::bound_y1),
                 y2 = Bound(iv::bound_y2);
    for (With with(s, obj::resource); with.Next();) {
        const Value x = s.Self(bv::x), y = s.Self(bv::y);
        const GridPoint g = GridPosition(x.Real(), y.Real());
        // The margin (and beyond) gives a placeholder field, the rest a real one: a field on the
        // inner edge itself is real.
        s.Line(2);
        const bool margin = Lt(x, x1 + 64) || Gt(x, x2 - 64) || Lt(y, y1 + 32) || Gt(y, y2 - 32);
        InstanceCreate(g.x, g.y, margin ? obj::obj_resource_fake : obj::obj_resource);
    }
    s.Line(5);
    for (With with(s, obj::debris); with.Next();) {
        const GridPoint g = GridPosition(s.Self(bv::x).Real(), s.Self(bv::y).Real());
        const int32_t made = InstanceCreate(g.x, g.y, obj::obj_debris);
        for (With tree(s, made); tree.Next();) {
            s.Self(iv::d_type) = s.Other(iv::type).Get();
            s.Self(iv::isx) = s.Other(bv::x).Get();
            s.Self(iv::isy) = s.Other(bv::y).Get();
        }
    }
}

WQ_EVENT(wql_Object_obj_convert_create_Other_11) {
    s.Line(1);
    const Value iam = Global(gv::iam).Get();
    for (With with(s, obj::unit_ed_placehold); with.Next();) {
        s.Line(2);
        s.Self(iv::temp_x1) = s.Self(bv::x) - common::OrZero(Of(obj::grid_handle, iv::offset_x)) + 16;
        s.Self(iv::temp_y1) = s.Self(bv::y) - common::OrZero(Of(obj::grid_handle, iv::offset_y)) + 16;
        s.Line(3);
        const Value tx = s.Self(iv::temp_x1).Get(), ty = s.Self(iv::temp_y1).Get();
        s.Self(iv::temp_x2) = s.Call(fn::floor, {ty / 32 + tx / 64}) * 32 + 16;
        s.Self(iv::temp_y2) = s.Call(fn::floor, {ty / 32 - tx / 64}) * 32 + 16;
        s.Line(4);
        s.Self(iv::convert_inst) =
            InstanceCreate(s.Self(iv::temp_x2).Real(), s.Self(iv::temp_y2).Real(), obj::test_u);
        s.Line(5);
        for (With unit(s, s.Self(iv::convert_inst).Get()); unit.Next();) {
            s.Self(iv::generate_u_id) = 0;
            s.Self(iv::u_id) = s.Other(iv::u_id).Get();
            s.Self(iv::c_c_id) = s.Other(iv::c_id).Get();
            s.Self(iv::costamount) = 800;
            s.Self(iv::vehicle) = Eq(s.Other(iv::c_cat), 4) ? 1 : 0;
            s.Self(iv::prebuild) = 1;
            if (Eq(s.Other(iv::c_cat), 1) || Eq(s.Other(iv::c_cat), 2)) s.Self(iv::str) = 1;
            s.Self(iv::side) = s.Other(iv::set_side).Get();
            s.Self(iv::target_angle) = s.Other(iv::current_angle) * 10;
            s.Self(iv::current_angle) = s.Self(iv::target_angle).Get();
            s.Self(iv::t_current_angle) = s.Other(iv::turret_angle) * 10;
            s.Self(iv::script_number) = s.Call(fn::real, {s.Other(iv::my_script)});
            // The local player's units join its sidebar.
            if (Eq(s.Self(iv::side), iam) && Gt(s.Self(iv::u_id), 0)) {
                const Value kind = s.Self(iv::c_c_id);
                for (With bar(s, obj::sidebar); bar.Next();) {
                    s.Self(iv::receive_id) = kind;
                    s.UserEvent(0);
                }
            }
        }
    }
}

// Where the computer player puts its structures: the placement test (scr_check_grid) and the site
// search around the base point that completes structure slots 0 and 1.
#include "ai/Ai.h"
#include "common/Common_Grid.h"
#include "common/Common_Iso.h"

using namespace wq;

namespace ai {

bool InsideMargins(Scope& s, const Value& x, const Value& y) {
    (void)s;
    const Value sx = common::IsoX(x, y), sy = common::IsoY(x, y);
    bool rejected = false;
    if (Lt(sx, common::OrZero(Of(obj::ingame_sys, iv::bound_x1)) + 320)) rejected = true;
    if (Gt(sx, common::OrZero(Of(obj::ingame_sys, iv::bound_x2)) - 512)) rejected = true;
    if (Lt(sy, common::OrZero(Of(obj::ingame_sys, iv::bound_y1)) + 160)) rejected = true;
    if (Gt(sy, common::OrZero(Of(obj::ingame_sys, iv::bound_y2)) - 160)) rejected = true;
    return !rejected;
}

void PlaceStructure(Scope& s, int k) {
    s.Line(k == 0 ? 120 : 200);
    if (!(Gt(s.Self(iv::produce_id).At(k), 0) && Le(s.Self(iv::produce_time).At(k), 0))) return;
    // No base point to search from: the item waits, finished, for a construction yard.
    if (s.Call(fn::ds_list_empty, {s.Self(iv::base_cords_x)}).Truth()) return;
    const Value row = RowOf(s, s.Self(iv::produce_id).At(k));
    const Value width = Column(s, iv::prod_w_list, row), height = Column(s, iv::prod_h_list, row);
    const Value bx = s.Call(fn::ds_list_find_value, {s.Self(iv::base_cords_x), 0});
    const Value by = s.Call(fn::ds_list_find_value, {s.Self(iv::base_cords_y), 0});
    const Value clearance = 1;
    Value placeTries = 0, siteX, siteY;
    bool found = false;
    for (int attempt = 0; attempt < kSearchLimit && !found; ++attempt) {
        s.Line(k == 0 ? 124 : 204);
        const Value searchDist = s.Call(fn::random, {s.Self(iv::expand)});
        const Value cx = s.Call(fn::floor, {bx / 32 + s.Call(fn::lengthdir_x, {searchDist, s.Self(iv::ranreal)})});
        const Value cy = s.Call(fn::floor, {by / 32 + s.Call(fn::lengthdir_y, {searchDist, s.Self(iv::ranreal)})});
        siteX = cx * 32 + 16;
        siteY = cy * 32 + 16;
        const Value siteCheck = s.Script(wql_Script_scr_check_grid, {siteX, siteY, width, height, clearance});
        if (Eq(siteCheck, 1)) {
            s.Line(k == 0 ? 130 : 210);
            s.Self(iv::ranreal) = s.Call(fn::random, {359});
            placeTries = placeTries + 1;
            if (Eq(placeTries, 6)) {
                placeTries = 0;
                s.Self(iv::expand) += 1;
            }
        } else {
            found = true;
        }
    }
    // No site passed: the slot stays finished and the next cycle searches again.
    if (!found) return;
    s.Line(k == 0 ? 140 : 220);
    const Value made = s.Call(fn::instance_create, {siteX, siteY, obj::test_u});
    Of(made, iv::side) = s.Self(iv::slot).Get();
    Of(made, iv::c_c_id) = s.Self(iv::produce_id).At(k);
    Of(made, iv::tickcheck) = Global(gv::tickrate2).Get();
    Of(made, iv::str) = 1;
    Of(made, iv::c_w) = 4;
    Of(made, iv::c_h) = 4;
    if (k == 1) Of(made, iv::isdefence) = 1;
    s.Line(k == 0 ? 150 : 230);
    CountBuildings(s, row);
    if (k == 1 && Eq(Column(s, iv::prod_category_list, row), 2)) s.Self(iv::num_str_defence) += 1;
    s.Self(iv::produce_id).Set(k, 0);
}

}  // namespace ai

WQ_SCRIPT(wql_Script_scr_check_grid) {
    s.Line(1);
    const Value siteX = s.Arg(0), siteY = s.Arg(1), footW = s.Arg(2), footH = s.Arg(3), clearance = s.Arg(4);
    s.Self(iv::breaker_scr) = 0;
    s.Line(2);
    s.Self(iv::t_x) = s.Call(fn::floor, {siteX / 32});
    s.Self(iv::t_y) = s.Call(fn::floor, {siteY / 32});
    s.Line(4);
    if (!ai::InsideMargins(s, siteX, siteY)) s.Self(iv::breaker_scr) = 1;
    s.Line(12);
    if (Eq(s.Self(iv::breaker_scr), 0)) {
        const Value grid = common::OrZero(Of(obj::grid_handle, iv::grid));
        const std::optional<Value> resources = common::Find(Of(obj::ingame_sys, iv::resource_grid_0));
        const int32_t tx = s.Self(iv::t_x).Int(), ty = s.Self(iv::t_y).Int();
        const double c = clearance.Real();
        for (double i = -c; Lt(i, footW.Real() + c); i += 1)
            for (double j = -c; Lt(j, footH.Real() + c); j += 1) {
                // Both grids take their indices as whole numbers.
                const int32_t column = tx - static_cast<int32_t>(i), row = ty - static_cast<int32_t>(j);
                if (Eq(s.Call(fn::mp_grid_get_cell, {grid, column, row}), -1)) s.Self(iv::breaker_scr) = 1;
                if (resources && Gt(s.Call(fn::ds_grid_get, {*resources, column, row}), 0))
                    s.Self(iv::breaker_scr) = 1;
            }
    }
    s.Line(24);
    if (Eq(s.Self(iv::breaker_scr), 0)) {
        for (With unit(s, obj::test_u); unit.Next();)
            if (Eq(s.Self(iv::flying), 0) && Eq(s.Self(bv::x), siteX) && Eq(s.Self(bv::y), siteY))
                s.Other(iv::breaker_scr) = 1;
    }
    s.Line(30);
    s.Return(s.Self(iv::breaker_scr));
}

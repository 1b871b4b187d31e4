// test_u cell reservation, for the step event before each move: user event 3 tests the cell ahead
// (check_enter), user event 2 blocks it in the unit's grid, user event 10 records it for the
// destroy event (dir_predict_x, dir_predict_y). The cell ahead is the neighbour of the unit's cell
// in the direction it faces, in eight sectors; a facing outside 0 to below 360 has none.
#include <optional>

#include "common/Common_Grid.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

struct Step {
    int32_t di, dj;
};

// The neighbour toward `angle` (degrees, counter-clockwise, y down), the rows tested in order.
std::optional<Step> Ahead(const Value& angle) {
    if (Eq(angle, 0)) return Step{1, 0};
    if (Gt(angle, 0) && Lt(angle, 90)) return Step{1, -1};
    if (Eq(angle, 90)) return Step{0, -1};
    if (Gt(angle, 90) && Lt(angle, 180)) return Step{-1, -1};
    if (Eq(angle, 180)) return Step{-1, 0};
    if (Gt(angle, 180) && Lt(angle, 270)) return Step{-1, 1};
    if (Eq(angle, 270)) return Step{0, 1};
    if (Gt(angle, 270) && Lt(angle, 360)) return Step{1, 1};
    return std::nullopt;
}

// With grid_handle as self and the unit as other: the cell ahead of the unit's cell, its position
// shifted by grid_handle's tempoffset (0 unless set).
struct AheadCell {
    Value column, row;
};
std::optional<AheadCell> CellAheadFromGridHandle(Scope& s) {
    std::optional<Step> step = Ahead(s.Other(iv::current_angle));
    if (!step) return std::nullopt;
    const Value t = common::OrZero(s.Self(iv::tempoffset));
    return AheadCell{s.Call(fn::floor, {(s.Other(bv::x) + t) / 32}) + step->di,
                 s.Call(fn::floor, {(s.Other(bv::y) + t) / 32}) + step->dj};
}

}  // namespace

// User event 2: reserve the cell ahead (untested; off the grid nothing is blocked).
WQ_EVENT(wql_Object_test_u_Other_12) {
    s.Line(1);
    for (With with(s, obj::grid_handle); with.Next();)
        if (std::optional<AheadCell> c = CellAheadFromGridHandle(s))
            s.Call(fn::mp_grid_add_cell, {s.Other(iv::mygrid), c->column, c->row});
}

// User event 3: may the cell ahead be entered? Off the grid it reads as blocked.
WQ_EVENT(wql_Object_test_u_Other_13) {
    s.Line(1);
    s.Self(iv::check_enter) = 1;
    s.Line(2);
    for (With with(s, obj::grid_handle); with.Next();)
        if (std::optional<AheadCell> c = CellAheadFromGridHandle(s))
            if (Eq(s.Call(fn::mp_grid_get_cell, {s.Other(iv::mygrid), c->column, c->row}), -1))
                s.Other(iv::check_enter) = 0;
}

// User event 10: record the cell ahead of the own cell; the destroy event frees it.
WQ_EVENT(wql_Object_test_u_Other_20) {
    s.Line(1);
    std::optional<Step> step = Ahead(s.Self(iv::current_angle));
    if (!step) return;
    s.Self(iv::dir_predict_x) = s.Call(fn::floor, {s.Self(bv::x) / 32}) + step->di;
    s.Self(iv::dir_predict_y) = s.Call(fn::floor, {s.Self(bv::y) / 32}) + step->dj;
}

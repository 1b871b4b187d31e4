// test_u path planning: user event 7 turns an order point into a destination cell, 11 asks for a
// new path, 0 searches one (at most once every 30 unfrozen steps), 4 falls back to the nearest
// reachable cell on the way, 1 aims at the current path point and 6 and 9 one point further.
// A ground unit keeps its own cell blocked in its grid; a search frees it for its start and blocks
// it again.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int32_t kDiagonal = 1;

Value Floor(Scope& s, const Value& v) {
    return s.Call(fn::floor, {v});
}

// Through grid_handle: the unit's (other's) own cell in its grid freed, or blocked again.
void FreeOwnCell(Scope& s) {
    for (With with(s, obj::grid_handle); with.Next();)
        s.Call(fn::mp_grid_clear_cell,
               {s.Other(iv::mygrid), Floor(s, s.Other(bv::x) / 32), Floor(s, s.Other(bv::y) / 32)});
}
void BlockOwnCell(Scope& s) {
    for (With with(s, obj::grid_handle); with.Next();)
        s.Call(fn::mp_grid_add_cell,
               {s.Other(iv::mygrid), Floor(s, s.Other(bv::x) / 32), Floor(s, s.Other(bv::y) / 32)});
}

// The unit's one path, emptied for a new search: made at its first search and reused after that,
// so a unit holds one path for its whole life.
Value FreshPath(Scope& s) {
    if (Eq(s.Self(iv::path_made), 1) && s.Call(fn::path_exists, {s.Self(iv::path)}).Truth()) {
        s.Call(fn::path_clear_points, {s.Self(iv::path)});
    } else {
        s.Self(iv::path) = s.Call(fn::path_add);
        s.Self(iv::path_made) = 1;
    }
    return s.Self(iv::path);
}

// A search from the unit to (tx, ty) in its grid, with the own cell freed for the start.
Value Search(Scope& s, const Value& tx, const Value& ty) {
    FreeOwnCell(s);
    Value found = s.Call(fn::mp_grid_path,
                         {s.Self(iv::mygrid), s.Self(iv::path), s.Self(bv::x), s.Self(bv::y), tx, ty, kDiagonal});
    BlockOwnCell(s);
    return found;
}

// A path was found: steer toward its point 1.
void FollowPath(Scope& s) {
    s.Self(iv::path_max) = s.Call(fn::path_get_number, {s.Self(iv::path)});
    s.Self(iv::recalculate) = 0;
    s.Self(iv::check_enter) = 1;
    s.UserEvent(1);
}

// The nudge steps 0, 32, -32, 0 ...: +32, and 64 wraps to -32.
void AdvanceNudge(Scope& s, InstanceVar v) {
    s.Self(v) += 32;
    if (Eq(s.Self(v), 64)) s.Self(v) = -32;
}

// The point `ahead` points past path_point_i, and the direction to it.
void AimAt(Scope& s, int32_t ahead) {
    const Value i = s.Self(iv::path_point_i) + ahead;
    s.Self(iv::dir_x) = s.Call(fn::path_get_point_x, {s.Self(iv::path), i});
    s.Self(iv::dir_y) = s.Call(fn::path_get_point_y, {s.Self(iv::path), i});
}

void SteerOneFurther(Scope& s) {
    s.Line(1);
    AimAt(s, 1);
    s.Line(2);
    s.Self(iv::target_angle) =
        s.Call(fn::point_direction, {s.Self(bv::x), s.Self(bv::y), s.Self(iv::dir_x), s.Self(iv::dir_y)});
}

void AskForPath(Scope& s) {
    s.Self(iv::recalculate) = 1;
    s.Self(iv::air_dest) = 1;
    s.Self(iv::path_point_i) = 0;
}

}  // namespace

// User event 0: the path search.
WQ_EVENT(wql_Object_test_u_Other_10) {
    s.Line(1);
    if (!Eq(s.Self(iv::flying), 0)) return;
    s.Line(2);
    AdvanceNudge(s, iv::choosemark_x);
    AdvanceNudge(s, iv::choosemark_y);
    s.Line(5);
    if (!Eq(s.Self(iv::str), 0)) return;
    s.Line(6);
    s.Self(iv::exec_x_exec) = s.Self(iv::exec_x).Get();
    s.Self(iv::exec_y_exec) = s.Self(iv::exec_y).Get();
    s.Self(iv::path_point_i) = 1;
    s.Self(iv::compute) = 0;
    s.Line(8);
    const bool due = Lt(s.Self(iv::cell_tick), 1);
    if (due) {
        FreshPath(s);
        s.Self(iv::compute) = Search(s, s.Self(iv::exec_x_exec), s.Self(iv::exec_y_exec));
    }
    s.Line(14);
    if (Eq(s.Self(iv::compute), 1)) FollowPath(s);
    s.Line(16);
    if (Eq(s.Self(iv::compute), 0) && due) s.UserEvent(4);
    s.Line(17);
    if (due) s.Self(iv::cell_tick) = 30;
    s.Line(18);
    s.Self(iv::re_pass) = 1;
}

// User event 1: steer toward the current path point.
WQ_EVENT(wql_Object_test_u_Other_11) {
    s.Line(1);
    AimAt(s, 0);
    s.Line(3);
    const bool away = !Eq(s.Self(iv::exec_x), s.Self(bv::x)) || !Eq(s.Self(iv::exec_y), s.Self(bv::y));
    if (away && Eq(s.Self(iv::compute), 1)) {
        s.Self(iv::target_angle) =
            s.Call(fn::point_direction, {s.Self(bv::x), s.Self(bv::y), s.Self(iv::dir_x), s.Self(iv::dir_y)});
        s.Self(iv::movedir) = s.Self(iv::target_angle).Get();
    }
}

// User event 4: the nearest reachable cell on the way back from the destination to the unit.
WQ_EVENT(wql_Object_test_u_Other_14) {
    s.Line(1);
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    Value px = s.Self(iv::exec_x), py = s.Self(iv::exec_y);
    Value remaining = s.Call(fn::point_distance, {x, y, px, py});
    const Value back = s.Call(fn::point_direction, {px, py, x, y});
    Value cx = 0, cy = 0;
    s.Line(4);
    do {
        px = px + s.Call(fn::lengthdir_x, {32, back});
        py = py + s.Call(fn::lengthdir_y, {32, back});
        remaining = remaining - 32;
        cx = Floor(s, px / 32) * 32 + 16;
        cy = Floor(s, py / 32) * 32 + 16;
        s.Line(9);
        Value cell = s.Call(fn::mp_grid_get_cell, {s.Self(iv::mygrid), Floor(s, px / 32), Floor(s, py / 32)});
        if (Eq(cell, 0)) s.Self(iv::compute) = Search(s, cx, cy);
    } while (!Eq(s.Self(iv::compute), 1) && !Lt(remaining, 32));
    s.Line(16);
    if (Eq(s.Self(iv::compute), 1)) {
        s.Self(iv::exec_x) = cx;
        s.Self(iv::exec_y) = cy;
        FollowPath(s);
    }
    s.Line(23);
    if (Eq(s.Self(iv::compute), 0) || (Eq(x, cx) && Eq(y, cy))) {
        s.Self(iv::exec_x) = s.Self(iv::exec_x) + s.Self(iv::choosemark_x);
        s.Self(iv::exec_y) = s.Self(iv::exec_y) + s.Self(iv::choosemark_y);
        s.Self(iv::recalculate) = 1;
        s.Self(iv::check_enter) = 0;
    }
}

// User events 6 and 9: aim one point beyond the current one.
WQ_EVENT(wql_Object_test_u_Other_16) {
    SteerOneFurther(s);
}

// User event 7: the order point, on the view plane from the map origin, to the centre of the cell
// whose diamond holds it. The cell may be blocked or off the map: the search deals with that.
WQ_EVENT(wql_Object_test_u_Other_17) {
    s.Line(1);
    const Value vx = s.Self(iv::mouse_x_x), vy = s.Self(iv::mouse_y_y);
    s.Self(iv::exec_x) = Floor(s, vy / 32 + vx / 64) * 32 + 16;
    s.Line(2);
    s.Self(iv::exec_y) = Floor(s, vy / 32 - vx / 64) * 32 + 16;
    s.Line(3);
    AskForPath(s);
}

WQ_EVENT(wql_Object_test_u_Other_19) {
    SteerOneFurther(s);
}

// User event 11: a new path is wanted; the step event searches once the unit stands at its point.
WQ_EVENT(wql_Object_test_u_Other_21) {
    s.Line(1);
    AskForPath(s);
}

// The condition scripts of the trigger's rows, kinds 1 to 13, run with the trigger as self by its
// step. Argument 0 is the negation flag (0 the test as named, 1 its negation); each answers 1 when
// the row holds. They read units, waypoints, the controller's destroyed list and sight grids and
// the console's ruleset, and write only the trigger's verify, get_id_o and get_id_w.
#include <cmath>

#include "common/Common_Grid.h"
#include "triggers/Trigger_Common.h"

using namespace wq;
using triggers::Whole;

namespace {

constexpr double kNoone = -4;

const InstanceVar kSightGrids[] = {iv::s_grid_1, iv::s_grid_2, iv::s_grid_3, iv::s_grid_4,
                                   iv::s_grid_5, iv::s_grid_6, iv::s_grid_7, iv::s_grid_8};

// Conditions 8, 9, 10: under flag 0 any tagged unit passing `test` makes the row hold, under
// flag 1 none may; another flag leaves verify as the last condition of the trigger left it.
template <typename Test>
void TaggedUnitTest(ScriptScope& s, Test test) {
    const int32_t flag = Whole(s.Arg(0));
    if (flag != 0 && flag != 1) return;
    s.Self(iv::verify) = flag == 0 ? 0 : 1;
    const Value tag = s.Arg(1);
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::u_id), tag) && test(s)) s.Other(iv::verify) = flag == 0 ? 1 : 0;
}

}  // namespace

// Kind 1: the trigger has counted `limit` live ticks (flag 0), or not yet (flag 1); another flag
// answers undefined.
WQ_SCRIPT(wql_Script_exec_time_elapse) {
    s.Line(1);
    Value result;
    const int32_t flag = Whole(s.Arg(0));
    const Value limit = s.Arg(1), count = s.Self(iv::frame_count);
    if (flag == 1) {
        if (Lt(count, limit)) result = 1;
        if (Ge(count, limit)) result = 0;
    } else if (flag == 0) {
        if (Ge(count, limit)) result = 1;
        if (Lt(count, limit)) result = 0;
    }
    return s.Return(result);
}

// Kind 2: a unit with the tag was destroyed since play last started.
WQ_SCRIPT(wql_Script_exec_o_destroyed) {
    s.Line(1);
    s.Self(iv::verify) = -1;
    const int32_t flag = Whole(s.Arg(0));
    if (flag == 0 || flag == 1) {
        s.Self(iv::verify) = flag;
        const Value tag = s.Arg(1);
        if (std::optional<Value> list = triggers::ControllerData(iv::list_destroyed))
            for (int32_t k = 0; k < s.Call(fn::ds_list_size, {*list}).Int(); ++k)
                if (Eq(s.Call(fn::ds_list_find_value, {*list, k}), tag))
                    s.Self(iv::verify) = flag == 1 ? 0 : 1;
    }
    return s.Return(s.Self(iv::verify));
}

// Kind 3: a unit with the tag stands on a cell that side (1 to 8) has discovered.
WQ_SCRIPT(wql_Script_exec_o_discovered) {
    s.Line(1);
    s.Self(iv::verify) = -1;
    const int32_t flag = Whole(s.Arg(0));
    if (flag == 0 || flag == 1) {
        s.Self(iv::verify) = flag;
        const Value tag = s.Arg(1);
        const int32_t side = Whole(s.Arg(2));
        for (With with(s, obj::test_u); with.Next();) {
            if (!Eq(s.Self(iv::u_id), tag) || side < 1 || side > 8) continue;
            std::optional<Value> grid = triggers::ControllerData(kSightGrids[side - 1]);
            if (!grid) continue;
            const int32_t c = Whole(std::floor(s.Self(bv::x).Real() / 32));
            const int32_t r = Whole(std::floor(s.Self(bv::y).Real() / 32));
            if (Eq(GridGet(grid->Int(), c, r), 1)) s.Other(iv::verify) = flag == 1 ? 0 : 1;
        }
    }
    return s.Return(s.Self(iv::verify));
}

// Kind 4: a unit with the tag belongs to another side than the one it was set up with.
WQ_SCRIPT(wql_Script_exec_o_stolen) {
    s.Line(1);
    s.Self(iv::verify) = -1;
    const int32_t flag = Whole(s.Arg(0));
    if (flag == 0 || flag == 1) {
        s.Self(iv::verify) = flag;
        const Value tag = s.Arg(1);
        for (With with(s, obj::test_u); with.Next();)
            if (Eq(s.Self(iv::u_id), tag) && !Eq(s.Self(iv::side), s.Self(iv::o_side)))
                s.Other(iv::verify) = flag == 1 ? 0 : 1;
    }
    return s.Return(s.Self(iv::verify));
}

// Kind 5: the tagged unit is within `proximity` cells of the centre of the waypoint's cell (flag
// 0), or farther (flag 1); -1 while either is missing. The last unit and waypoint found count.
WQ_SCRIPT(wql_Script_exec_proximity) {
    s.Line(1);
    s.Self(iv::verify) = -1;
    s.Self(iv::get_id_o) = kNoone;
    s.Self(iv::get_id_w) = kNoone;
    const Value unitTag = s.Arg(1), waypointTag = s.Arg(2);
    s.Line(2);
    for (With with(s, obj::test_u); with.Next();)
        if (Eq(s.Self(iv::u_id), unitTag)) s.Other(iv::get_id_o) = s.Self(bv::id).Get();
    s.Line(3);
    for (With with(s, obj::waypoint); with.Next();)
        if (Eq(s.Self(iv::u_id), waypointTag)) s.Other(iv::get_id_w) = s.Self(bv::id).Get();
    s.Line(4);
    if (Eq(s.Self(iv::get_id_w), kNoone) || Eq(s.Self(iv::get_id_o), kNoone))
        return s.Return(s.Self(iv::verify));
    const Value unit = s.Self(iv::get_id_o), waypoint = s.Self(iv::get_id_w);
    const Value wx = Of(waypoint, bv::x), wy = Of(waypoint, bv::y);
    s.Line(6);
    const Value d = s.Call(fn::point_distance,
                           {Of(unit, bv::x), Of(unit, bv::y), s.Script(wql_Script_grid_iso_x, {wx, wy}),
                            s.Script(wql_Script_grid_iso_y, {wx, wy})});
    const Value limit = s.Arg(3) * 32;
    s.Line(8);
    const int32_t flag = Whole(s.Arg(0));
    if (flag == 0) s.Self(iv::verify) = Le(d, limit) ? 1 : 0;
    if (flag == 1) s.Self(iv::verify) = Gt(d, limit) ? 1 : 0;
    return s.Return(s.Self(iv::verify));
}

// Kind 6: the tagged unit's health in tenths (rounded half to even) is at most the level (flag 0),
// or above it (flag 1).
WQ_SCRIPT(wql_Script_exec_health) {
    s.Line(1);
    s.Self(iv::verify) = 0;
    const int32_t flag = Whole(s.Arg(0));
    const Value tag = s.Arg(1), level = s.Arg(2);
    s.Line(2);
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(s.Self(iv::u_id), tag)) continue;
        const Value tenths = s.Call(fn::round, {s.Self(iv::hp) / s.Self(iv::hpmax) * 100 / 10});
        if ((flag == 1 && Gt(tenths, level)) || (flag == 0 && Le(tenths, level))) s.Other(iv::verify) = 1;
    }
    return s.Return(s.Self(iv::verify));
}

// Kind 7: never holds.
WQ_SCRIPT(wql_Script_exec_state) {
    s.Line(1);
    s.Self(iv::verify) = 0;
    return s.Return(s.Self(iv::verify));
}

// Kind 8: a unit with the tag exists.
WQ_SCRIPT(wql_Script_exec_exists) {
    s.Line(1);
    TaggedUnitTest(s, [](Scope&) { return true; });
    return s.Return(s.Self(iv::verify));
}

// Kind 9: a unit with the tag is selected.
WQ_SCRIPT(wql_Script_exec_is_selected) {
    s.Line(1);
    TaggedUnitTest(s, [](Scope& u) { return Eq(u.Self(iv::selected), 1); });
    return s.Return(s.Self(iv::verify));
}

// Kind 10: a unit with the tag belongs to the side.
WQ_SCRIPT(wql_Script_exec_ownership) {
    s.Line(1);
    const Value side = s.Arg(2);
    TaggedUnitTest(s, [&side](Scope& u) { return Eq(u.Self(iv::side), side); });
    return s.Return(s.Self(iv::verify));
}

// Kind 11: the active ruleset is the one named (a text; a number never equals it).
WQ_SCRIPT(wql_Script_exec_ruleset) {
    s.Line(1);
    s.Self(iv::verify) = 0;
    const Value ruleset = Of(obj::obj_console, iv::ruleset);
    const int32_t flag = Whole(s.Arg(0));
    if ((flag == 1 && !Eq(ruleset, s.Arg(1))) || (flag == 0 && Eq(ruleset, s.Arg(1)))) s.Self(iv::verify) = 1;
    return s.Return(s.Self(iv::verify));
}

// Kind 12 ("looking at"): no test; the step never calls it, and called by name it answers nothing.
WQ_SCRIPT(wql_Script_exec_looking_at) {}

// Kind 13: a unit of the side and category exists.
WQ_SCRIPT(wql_Script_exec_type_exists) {
    s.Line(1);
    const int32_t flag = Whole(s.Arg(0));
    if (flag == 0 || flag == 1) {
        s.Self(iv::verify) = flag;
        const Value side = s.Arg(1);
        const int32_t type = Whole(s.Arg(2));
        for (With with(s, obj::test_u); with.Next();)
            if (Eq(s.Self(iv::side), side) && triggers::OfCategory(s, type))
                s.Other(iv::verify) = flag == 0 ? 1 : 0;
    }
    return s.Return(s.Self(iv::verify));
}

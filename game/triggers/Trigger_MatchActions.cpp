// The action scripts on the match as a whole: end the game for a side (10), objectives (16, 17),
// build zones (18, 19), credits (22, 23, 24), diplomacy (26) and a computer player's property
// (27). Credits and build zones change only where the local side is the side named, the server's
// funds only on the host. A side or computer player outside 0 to 8, or a property outside 0 to 6,
// makes its row do nothing.
#include <cmath>

#include "common/Common_Grid.h"
#include "triggers/Trigger_Common.h"

using namespace wq;
using triggers::SideInRange;
using triggers::Whole;

namespace {

constexpr int32_t kGridCells = 380;
constexpr int32_t kSides = 9;

Value ListSize(Scope& s, const Value& list) {
    return s.Call(fn::ds_list_size, {list});
}

// Side d loses: marked defeated, its computer player removed, every side allied towards it, its
// units destroyed (Destroy 1) or handed to side 0 (Destroy 0), and the end-of-match check run. A
// defeat (not a victory's) speaks the enemy- or ally-defeated line by the local stance.
void Defeat(ScriptScope& s, const Value& d, const Value& destroy, bool speak) {
    s.Line(3);
    if (std::optional<Value> states = triggers::ControllerData(iv::player_state))
        s.Call(fn::ds_list_set, {*states, d, 1});
    s.Line(4);
    s.Script(wql_Script_scr_rid_ai, {d});
    s.Line(5);
    if (triggers::Debugging())
        triggers::DebugLine(s, "Player: " + s.Call(fn::string, {d}) + Value(" has been defeated @ tick: ") +
                                   s.Call(fn::string, {Global(gv::tickrate2)}));
    const int32_t side = Whole(d), iam = Whole(Global(gv::iam));
    if (speak && SideInRange(iam)) {
        s.Line(7);
        if (Eq(Of(obj::ingame_sys, iv::ally, iam, side), 0))
            s.Script(wql_Script_scr_vo_line, {Of(obj::ingame_sys, iv::vo_type), 14});
        if (Eq(Of(obj::ingame_sys, iv::ally, iam, side), 1))
            s.Script(wql_Script_scr_vo_line, {Of(obj::ingame_sys, iv::vo_type), 2});
    }
    s.Line(10);
    for (int32_t j = 0; j < kSides; ++j)
        Of(obj::ingame_sys, iv::ally, j, side) = 1;
    s.Line(12);
    if (Eq(destroy, 1)) s.Script(wql_Script_scr_destroy_side, {d, 1});
    if (Eq(destroy, 0))
        for (With with(s, obj::test_u); with.Next();)
            if (Eq(s.Self(iv::side), d)) s.Self(iv::side) = 0;
    s.Line(16);
    s.Script(wql_Script_scr_over, {d});
}

// The build-zone count of every cell of the rectangle changes by `change` on the named side's
// machine. Cells off the grid change nothing, so the walk covers only the columns and rows whose
// truncated number lies on it.
void ChangeBuildZone(ScriptScope& s, int change) {
    s.Line(1);
    if (!SideInRange(Whole(s.Arg(0))) || !Eq(Global(gv::iam), s.Arg(0))) return;
    std::optional<Value> grid = common::Find(Of(obj::grid_handle, iv::build_grid));
    if (!grid) return;
    const double x1 = s.Arg(1).Real(), y1 = s.Arg(2).Real(), x2 = s.Arg(3).Real(), y2 = s.Arg(4).Real();
    if (!std::isfinite(x1) || !std::isfinite(y1)) return;
    // The first step whose value truncates to a cell at or above 0.
    auto first = [](double from) { return from > -1 ? 0.0 : std::floor(-1 - from) + 1; };
    for (double i = first(x1); x1 + i <= x2 + 1e-10 && x1 + i < kGridCells; ++i)
        for (double j = first(y1); y1 + j <= y2 + 1e-10 && y1 + j < kGridCells; ++j) {
            const int32_t c = Whole(x1 + i), r = Whole(y1 + j);
            s.Call(fn::ds_grid_set_post, {*grid, c, r, GridGet(grid->Int(), c, r) + change});
        }
}

// Credits: the local player's money on the named side's machine, and the side's funds on the host.
template <typename Change>
void ChangeFunds(ScriptScope& s, Change change) {
    s.Line(1);
    const int32_t side = Whole(s.Arg(0));
    if (!SideInRange(side)) return;
    const Value amount = s.Arg(1);
    if (Eq(Global(gv::iam), s.Arg(0)))
        Of(obj::ingame_sys, iv::my_money) = change(Of(obj::ingame_sys, iv::my_money).Get(), amount);
    s.Line(3);
    if (s.Call(fn::instance_exists, {obj::temps}).Truth())
        Of(obj::temps, iv::player_funds, side) =
            change(common::OrZero(Of(obj::temps, iv::player_funds, side)), amount);
}

// A stance or a computer player's property: 0 to 1.
Value Clamped(const Value& v) {
    if (Gt(v, 1)) return 1;
    if (Lt(v, 0)) return 0;
    return v;
}

}  // namespace

// Kind 10: End Game Type 0 defeats the side, 1 makes it win by defeating every other side but 0.
WQ_SCRIPT(wql_Script_exec_endgame) {
    s.Line(1);
    const Value side = s.Arg(0), destroy = s.Arg(2);
    if (!SideInRange(Whole(side))) return;
    const int32_t type = Whole(s.Arg(1));
    if (type == 0) Defeat(s, side, destroy, true);
    if (type != 1) return;
    s.Line(20);
    std::optional<Value> states = triggers::ControllerData(iv::player_state);
    if (!states) return;
    for (int32_t i = 0; i < ListSize(s, *states).Int(); ++i) {
        if (Eq(Value(i), side) || i == 0) continue;
        Defeat(s, i, destroy, false);
    }
}

// Kind 16: an objective at each tagged unit (Object ID above 0) or else at each tagged waypoint.
WQ_SCRIPT(wql_Script_exec_add_objective) {
    s.Line(1);
    std::optional<Value> xs = triggers::ControllerData(iv::obj_x), ys = triggers::ControllerData(iv::obj_y),
                         nums = triggers::ControllerData(iv::obj_num),
                         types = triggers::ControllerData(iv::obj_type);
    if (!xs || !ys || !nums || !types) return;
    const Value waypoint = s.Arg(0), unit = s.Arg(1), number = s.Call(fn::real, {s.Arg(2)});
    const bool onUnit = Gt(unit, 0);
    s.Line(3);
    for (With with(s, onUnit ? static_cast<int32_t>(obj::test_u) : static_cast<int32_t>(obj::waypoint));
         with.Next();) {
        if (!Eq(s.Self(iv::u_id), onUnit ? unit : waypoint)) continue;
        s.Call(fn::ds_list_add, {*xs, s.Self(bv::x)});
        s.Call(fn::ds_list_add, {*ys, s.Self(bv::y)});
        s.Call(fn::ds_list_add, {*nums, number});
        s.Call(fn::ds_list_add, {*types, onUnit ? s.Self(bv::id).Get() : Value(0)});
    }
}

// Kind 17: every objective with the number.
WQ_SCRIPT(wql_Script_exec_remove_objective) {
    s.Line(1);
    std::optional<Value> xs = triggers::ControllerData(iv::obj_x), ys = triggers::ControllerData(iv::obj_y),
                         nums = triggers::ControllerData(iv::obj_num),
                         types = triggers::ControllerData(iv::obj_type);
    if (!xs || !ys || !nums || !types) return;
    const Value number = s.Arg(0);
    for (int32_t i = 0; i < ListSize(s, *xs).Int(); ++i) {
        if (!Eq(s.Call(fn::ds_list_find_value, {*nums, i}), number)) continue;
        for (const Value& list : {*xs, *ys, *nums, *types})
            s.Call(fn::ds_list_delete, {list, i});
        --i;
    }
}

// Kinds 18 and 19: one more, or one fewer, build zone over the rectangle, bounds included.
WQ_SCRIPT(wql_Script_exec_add_bz) {
    ChangeBuildZone(s, 1);
}

WQ_SCRIPT(wql_Script_exec_remove_bz) {
    ChangeBuildZone(s, -1);
}

// Kinds 22, 23 and 24: add, deduct and set credits; nothing clamps.
WQ_SCRIPT(wql_Script_exec_add_funds) {
    ChangeFunds(s, [](const Value& funds, const Value& amount) { return funds + amount; });
}

WQ_SCRIPT(wql_Script_exec_remove_funds) {
    ChangeFunds(s, [](const Value& funds, const Value& amount) { return funds - amount; });
}

WQ_SCRIPT(wql_Script_exec_set_funds) {
    ChangeFunds(s, [](const Value&, const Value& amount) { return amount; });
}

// Kind 26: the requesting side's stance towards the receiving one, and its diplomacy status from
// both stances (0 hostile both ways ... 3 allied both ways; unchanged for a stance between).
WQ_SCRIPT(wql_Script_exec_set_diplomacy) {
    s.Line(1);
    const int32_t a = Whole(s.Arg(0)), b = Whole(s.Arg(1));
    if (!SideInRange(a) || !SideInRange(b)) return;
    Of(obj::ingame_sys, iv::ally, a, b) = Clamped(s.Arg(2));
    s.Line(4);
    std::optional<Value> status = triggers::ControllerData(iv::status_list);
    if (!status) return;
    const Value mine = Of(obj::ingame_sys, iv::ally, a, b), theirs = Of(obj::ingame_sys, iv::ally, b, a);
    for (int32_t code = 0; code < 4; ++code)
        if (Eq(mine, code / 2) && Eq(theirs, code % 2)) s.Call(fn::ds_list_set, {*status, a, code});
}

// Kind 27: one property of a computer player, read by it only at the next match start.
WQ_SCRIPT(wql_Script_exec_set_bot_prop) {
    s.Line(1);
    const int32_t bot = Whole(s.Arg(0)), property = Whole(s.Arg(1));
    if (!SideInRange(bot) || property < 0 || property > 6) return;
    Of(obj::ingame_sys, iv::bot_prop, bot, property) = Clamped(s.Arg(2));
}

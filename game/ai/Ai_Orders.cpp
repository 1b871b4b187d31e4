// The computer player's orders: the rally point and squad place of every unit it takes in (user
// event 2), the defence response that gathers idle units at a point around the base
// (scr_ai_defences), and the missions that send the squads to hunt (scr_ai_missions).
#include "ai/Ai.h"

using namespace wq;

namespace {

constexpr int kSquads = 129;        // squad columns of squad_ids
constexpr int kMissionSquads = 33;  // the missions send squads 0 to 32

// The unit's script becomes the two commands, each with argument 0, run from the first.
void GiveScript(Scope& s, int first, int second) {
    s.Call(fn::ds_list_clear, {s.Self(iv::script_type)});
    s.Call(fn::ds_list_clear, {s.Self(iv::script_value)});
    s.Call(fn::ds_list_add, {s.Self(iv::script_type), first});
    s.Call(fn::ds_list_add, {s.Self(iv::script_value), 0});
    s.Call(fn::ds_list_add, {s.Self(iv::script_type), second});
    s.Call(fn::ds_list_add, {s.Self(iv::script_value), 0});
    s.Self(iv::script_start) = 1;
}

}  // namespace

namespace ai {

bool DrawRingPoint(Scope& s, bool keepDirection) {
    const Value oldX = s.Self(iv::send_defence_x), oldY = s.Self(iv::send_defence_y);
    const Value bx = s.Call(fn::ds_list_find_value, {s.Self(iv::base_cords_x), 0});
    const Value by = s.Call(fn::ds_list_find_value, {s.Self(iv::base_cords_y), 0});
    for (int attempt = 0; attempt < kSearchLimit; ++attempt) {
        const Value half = (s.Self(iv::expand) + 3) / 2;
        const Value distance = half + s.Call(fn::random, {half});
        const Value direction = s.Call(fn::random, {359});
        if (keepDirection) s.Self(iv::ranreal) = direction;
        s.Self(iv::send_defence_x) =
            s.Call(fn::floor, {(bx + s.Call(fn::lengthdir_x, {distance * 32, direction})) / 32}) * 32 + 16;
        s.Self(iv::send_defence_y) =
            s.Call(fn::floor, {(by + s.Call(fn::lengthdir_y, {distance * 32, direction})) / 32}) * 32 + 16;
        if (InsideMargins(s, s.Self(iv::send_defence_x), s.Self(iv::send_defence_y))) return true;
    }
    s.Self(iv::send_defence_x) = oldX;
    s.Self(iv::send_defence_y) = oldY;
    return false;
}

void TakeInUnit(Scope& s) {
    s.Line(1);
    if (s.Call(fn::ds_list_empty, {s.Self(iv::base_cords_x)}).Truth()) return;
    s.Line(2);
    DrawRingPoint(s, false);
    s.Line(12);
    const Value unit = s.Self(iv::inst_create);
    for (int i = 0; i < kSquads; ++i)
        for (int j = 0; Le(j, s.Self(iv::taskforce_limit)); ++j) {
            if (!Eq(s.Self(iv::squad_ids).At(j, i), 0)) continue;
            s.Line(15);
            s.Self(iv::squad_ids).Set(j, i, Of(unit, bv::id).Get());
            Of(unit, iv::exec_x_plan) = s.Self(iv::send_defence_x).Get();
            Of(unit, iv::exec_y_plan) = s.Self(iv::send_defence_y).Get();
            for (With with(s, unit); with.Next();)
                s.Self(bv::alarm, 4) = 2;
            return;  // one place per run; the rest of the table is left as it is
        }
}

}  // namespace ai

WQ_SCRIPT(wql_Script_scr_ai_defences) {
    s.Line(1);
    s.Self(iv::shuffle_timer) -= 1;
    s.Line(2);
    if (s.Call(fn::ds_list_empty, {s.Self(iv::base_cords_x)}).Truth()) return;
    s.Line(3);
    if (Gt(s.Self(iv::shuffle_timer), 0)) return;
    s.Line(4);
    s.Self(iv::shuffle_timer) = s.Call(fn::random, {600}) + 600;
    s.Line(5);
    ai::DrawRingPoint(s, true);
    s.Line(20);
    const Value units = s.Self(iv::my_list);
    for (int i = 0; Lt(i, s.Call(fn::ds_list_size, {units})); ++i) {
        s.Line(21);
        const Value u = s.Call(fn::ds_list_find_value, {units, i});
        if (s.Call(fn::instance_exists, {u}).Truth()) {
            for (With with(s, u); with.Next();) {  // self: the unit; other: the computer player
                if (Eq(s.Self(iv::attack_order), 0) && Eq(s.Self(iv::str), 0) && Eq(s.Self(iv::harvester), 0)) {
                    s.Self(iv::exec_x) = s.Other(iv::send_defence_x).Get();
                    s.Self(iv::exec_y) = s.Other(iv::send_defence_y).Get();
                    s.UserEvent(11);
                }
            }
        }
        s.Line(30);
        if (!s.Call(fn::instance_exists, {s.Call(fn::ds_list_find_value, {units, i})}).Truth()) {
            s.Call(fn::ds_list_delete, {units, i});
            --i;
        }
    }
}

WQ_SCRIPT(wql_Script_scr_ai_missions) {
    s.Line(1);
    s.Self(iv::task_send_timer) -= 1;
    s.Line(2);
    if (Gt(s.Self(iv::task_send_timer), 0)) return;
    s.Line(3);
    s.Self(iv::task_send_timer) = s.Call(fn::round, {s.Call(fn::random, {5400})}) + 1800;
    s.Line(4);
    for (int i = 0; i < kMissionSquads; ++i)
        for (int j = 0; Le(j, s.Self(iv::taskforce_limit)); ++j) {
            const Value u = s.Self(iv::squad_ids).At(j, i);
            // 0 (no member) names no instance; a member that died names none either.
            if (u.Real() < 100000 || !s.Call(fn::instance_exists, {u}).Truth()) continue;
            s.Line(8);
            for (With with(s, u); with.Next();) {
                if (Eq(s.Self(iv::attack_order), 0) && Eq(s.Self(iv::str), 0)) GiveScript(s, 3, 16);
                if (Eq(s.Self(iv::attack_order), 0) && Eq(s.Self(iv::str), 1) &&
                    Eq(s.Self(iv::superweapon_enable), 1) && Le(s.Self(iv::rof_i), 0))
                    GiveScript(s, 17, 16);
            }
        }
}

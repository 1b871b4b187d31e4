// Scripts of the match's end and of its sides: the end-of-match check of the local player, the
// removal of a side's units and computer player, the refund lookup in the compiled sidebar file,
// the digit-key test, and three scripts that do (almost) nothing.
#include "common/Common_Files.h"
#include "scripts/Scripts_Library.h"

using namespace wq;

// scr_over(): victory when every other side is defeated, defeat when the local side is; the voice
// line only when the outcome changes; once over, the local units are deselected on every call.
namespace {
// The local side's entry; a side beyond the end of the list reads as still in the match.
Value LocalState(const Scope& s, const Value& states) {
    Value entry = s.Call(fn::ds_list_find_value, {states, Global(gv::iam)});
    if (entry.Is(ValueKind::Undefined)) entry = 0;
    return entry;
}
}  // namespace

WQ_SCRIPT(wql_Script_scr_over) {
    s.Line(2);
    const Value states = Of(obj::ingame_sys, iv::player_state);
    const Value size = s.Call(fn::ds_list_size, {states});
    s.Line(3);
    if (Eq(LocalState(s, states), 0)) {
        Value defeated = 0;
        s.Line(5);
        for (Value i = 0; Lt(i, size); i++)
            if (Eq(s.Call(fn::ds_list_find_value, {states, i}), 1)) defeated++;
        s.Line(8);
        if (Eq(defeated, size - 1) && Eq(LocalState(s, states), 0)) {
            const Value previous = Of(obj::ingame_sys, iv::my_state);
            Of(obj::ingame_sys, iv::my_state) = 2;
            if (Ne(previous, 2)) s.Script(wql_Script_scr_vo_line, {Of(obj::ingame_sys, iv::vo_type), 33});
        }
    }
    s.Line(14);
    if (Eq(LocalState(s, states), 1)) {
        const Value previous = Of(obj::ingame_sys, iv::my_state);
        Of(obj::ingame_sys, iv::my_state) = 1;
        if (Ne(previous, 1)) s.Script(wql_Script_scr_vo_line, {Of(obj::ingame_sys, iv::vo_type), 32});
    }
    s.Line(20);
    if (Gt(Of(obj::ingame_sys, iv::my_state), 0)) {
        s.Line(21);
        for (With with(s, obj::test_u); with.Next();)
            if (Eq(s.Self(iv::side), Global(gv::iam))) s.Self(iv::selected) = 0;
        s.Line(23);
        if (Eq(Of(obj::obj_console, iv::print_debug).Get(), 1))
            s.Script(wql_Script_console_print,
                     {32768, "The game has ended @ tick: " + s.Call(fn::string, {Global(gv::tickrate2)})});
    }
}

// scr_destroy_side(side, mode): every unit of the side destroyed; mode 0 without death effects.
WQ_SCRIPT(wql_Script_scr_destroy_side) {
    s.Line(2);
    const Value side = s.Arg(0), mode = s.Arg(1);
    for (With with(s, obj::test_u); with.Next();) {
        if (!Eq(s.Self(iv::side), side)) continue;
        s.Line(4);
        if (Eq(mode, 0)) s.Self(iv::deathboom) = 1;
        s.Line(5);
        s.Call(fn::instance_destroy);
    }
}

// scr_rid_ai(side): the side's computer players destroyed.
WQ_SCRIPT(wql_Script_scr_rid_ai) {
    s.Line(2);
    const Value side = s.Arg(0);
    for (With with(s, obj::ai); with.Next();)
        if (Eq(s.Self(iv::slot), side)) s.Call(fn::instance_destroy);
}

// scr_refund_server(id): number 11 (the cost) of the first record of the compiled sidebar file
// whose number 1 is the id; 0 when no record carries it or the file does not open.
WQ_SCRIPT(wql_Script_scr_refund_server) {
    s.Line(2);
    const Value id = s.Arg(0);
    common::TextReader file(s, common::CompiledRulesetPath(s, "sidebar_default"));
    s.Line(4);
    while (file.IsOpen() && !file.Eof()) {
        file.Readln();
        file.Readln();
        file.ReadString();
        file.Readln();
        Value number[18];
        for (int n = 1; n <= 17; ++n)
            number[n] = file.ReadReal();
        s.Line(30);
        if (Eq(number[1], id)) return s.Return(number[11]);
    }
    return s.Return(0);
}

// scr_num_only(): 1 when Backspace or a digit of the main keyboard went down this step.
WQ_SCRIPT(wql_Script_scr_num_only) {
    static const int kKeys[] = {8, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    s.Line(2);
    for (int key : kKeys)
        if (s.Call(fn::keyboard_check_pressed, {key}).Truth()) return s.Return(1);
}

WQ_SCRIPT(wql_Script_scr_hold) {
    s.Line(2);
    return s.Return(1);
}

// Kept for their names; nothing calls them.
WQ_SCRIPT(wql_Script_scr_primary_lookup) {}

WQ_SCRIPT(wql_Script_scr_ran_build) {}

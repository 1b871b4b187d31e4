// Two sections of the controller's housekeeping that read the keyboard for the player: the Tab key,
// which hides the interface column and the minimap and slides the tab bar, and the control groups
// (Ctrl with a digit assigns the selection to that group, a digit alone recalls it, Backspace
// repeats the last digit).
#include "match/Match_Controller.h"
#include "match/Match_StepSections.h"

using namespace wq;

namespace {
constexpr int32_t kTab = 9, kControl = 17, kDigit0 = 48;

bool Held(Scope& s, int32_t key) {
    return s.Call(fn::keyboard_check, {key}).Truth();
}

Value EaseBar(Scope& s, int divisor) {
    return s.Script(wql_Script_scr_inc, {s.Self(iv::tab_bar_real), s.Self(iv::tab_bar_target), divisor, 0.5});
}

void ShowSideViews(Scope& s, int shown) {
    s.Self(bv::view_visible, 1) = shown;
    s.Self(bv::view_visible, 2) = shown;
}

// Ctrl with a digit: the selected units of every side become group n, in instance order. A unit
// leaving another group vacates its row there; that group's count stays.
void Assign(Scope& s, int32_t n) {
    s.Self(iv::getinst) = 0;
    s.Self(iv::grouping).Set(0, n, 0);
    for (With with(s, obj::test_u); with.Next();) {
        if (Eq(s.Self(iv::group), n)) s.Self(iv::group) = -1;
        if (!Eq(s.Self(iv::selected), 1)) continue;
        if (Ne(s.Self(iv::group), -1) && Ne(s.Self(iv::group_x), -1))
            s.Other(iv::grouping).Set(s.Self(iv::group_x).Int(), s.Self(iv::group).Int(), 0);
        Value row = s.Other(iv::getinst) + 1;
        s.Other(iv::grouping).Set(row.Int(), n, s.Self(iv::u_id));
        s.Self(iv::group_x) = row;
        s.Self(iv::group) = n;
        s.Other(iv::getinst) = row;
        s.Other(iv::grouping).Set(0, n, s.Other(iv::getinst));
    }
}

// A digit alone: every unit is deselected, then the local side's members of group n are selected
// and each says its selection line.
void Recall(Scope& s, int32_t n) {
    for (With with(s, obj::test_u); with.Next();)
        s.Self(iv::selected) = 0;
    for (s.Self(iv::group_range) = 1; Le(s.Self(iv::group_range), s.Self(iv::grouping).At(0, n));
         s.Self(iv::group_range) += 1) {
        const Value member = s.Self(iv::grouping).At(s.Self(iv::group_range).Int(), n);
        for (With with(s, obj::test_u); with.Next();) {
            if (!Eq(s.Self(iv::u_id), member) || !Eq(s.Self(iv::side), Global(gv::iam))) continue;
            s.Self(iv::selected) = 1;
            s.Self(iv::voice_type) = 0;
            s.UserEvent(14);
        }
    }
}
}  // namespace

namespace match {

void TabBar(Scope& s) {
    s.Line(20);
    if (!s.Call(fn::instance_exists, {obj::load_bar_draw}).Truth() && Eq(s.Self(iv::allow_tab), 1) &&
        Eq(s.Self(iv::my_state), 0) && Eq(s.Self(iv::disable_tab_temp), 0)) {
        const bool tab = Held(s, kTab);
        if (Eq(s.Self(iv::editing), 0)) {
            if (Eq(s.Self(iv::paused), 0)) {
                const Value left = s.Self(bv::view_visible, 1), corner = s.Self(bv::view_visible, 2);
                if (tab && Eq(left, 1) && Eq(corner, 1)) ShowSideViews(s, 0);
                if (!tab && Eq(left, 0) && Eq(corner, 0)) ShowSideViews(s, 1);
            }
            s.Self(iv::tab_bar_target) = tab ? 0 : 32;
        }
        if (Eq(s.Self(iv::editing), 1)) {
            s.Self(iv::tab_bar_target) = 32;
            s.Self(iv::tab_bar_real) = 32;
        }
        if (Eq(s.Self(iv::editing), 0)) s.Self(iv::tab_bar_real) = EaseBar(s, 4);
    }
    s.Line(46);
    if (Eq(s.Self(iv::allow_tab), 0) && (Eq(s.Self(iv::my_state), 0) || Eq(s.Self(iv::editing), 1))) {
        s.Self(iv::tab_bar_target) = 32;
        s.Self(iv::tab_bar_real) = 32;
    }
    // Out of the match (won, lost or gone): the side views stay hidden and the bar slides away.
    s.Line(51);
    if (Gt(s.Self(iv::my_state), 0)) {
        ShowSideViews(s, 0);
        s.Self(iv::tab_bar_target) = 0;
        s.Self(iv::tab_bar_real) = EaseBar(s, 20);
    }
}

void ControlGroups(Scope& s) {
    s.Line(140);
    if (ConsoleOpen() || !Eq(s.Self(iv::my_state), 0) || !Eq(s.Self(iv::message_on), 0) ||
        !Eq(OrZero(Of(obj::obj_scroll, iv::locked)), 0))
        return;
    // The highest digit that went down this step wins.
    for (int32_t d = 0; d <= 9; ++d)
        if (s.Call(fn::keyboard_check_pressed, {kDigit0 + d}).Truth()) s.Self(iv::numpress) = d;
    s.Line(152);
    const Value pressed = LinkedScript(s, "wql_Script_scr_num_only");
    if (!pressed.Is(ValueKind::Real) || !Eq(pressed, 1)) return;
    const int32_t n = s.Self(iv::numpress).Int();
    if (Held(s, kControl))
        Assign(s, n);
    else
        Recall(s, n);
}

}  // namespace match

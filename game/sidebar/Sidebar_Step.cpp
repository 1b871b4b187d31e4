// sidebar Step: starts each tab's queued item when it can be paid, counts it down while the tab's
// primary building stands, writes the time left, retires it once the server's completion has come;
// around that the editor visibility, the production multiplier of an upward drag, the click guards,
// the minimap's lost surfaces, the easing money display and the hovered button.
#include "common/Common_Grid.h"
#include "sidebar/Sidebar.h"

using namespace wq;

namespace {

constexpr int32_t kStepsPerSecond = 60, kNoInstance = -4;

// The u_id of the local side's primary building of a producer kind; nothing for a side without a
// row of the grid (0 to 9).
std::optional<Value> Primary(Scope& s, int32_t column) {
    const double side = Global(gv::iam).Real();
    if (!(side >= 0 && side < 10)) return std::nullopt;
    return GridGet(s.Self(iv::primaries).Int(), column, static_cast<int32_t>(side));
}

void StartTab(Scope& s, const sidebar::Tab& tab) {
    if (!(Eq(s.Self(tab.building), 0) && !s.Call(fn::ds_list_empty, {s.Self(tab.queue)}).Truth() &&
          Eq(s.Self(tab.re), 1)))
        return;
    Value head = s.Call(fn::ds_list_find_value, {s.Self(tab.queue), 0});
    const int32_t n = s.Call(fn::ds_list_size, {s.Self(tab.real)}).Int();
    for (int32_t i = 0; i < n; ++i) {
        if (!Eq(s.Call(fn::ds_list_find_value, {s.Self(tab.real), i}), head)) continue;
        Value price = s.Call(fn::ds_list_find_value, {s.Self(tab.cost), i});
        if (Ge(Of(obj::ingame_sys, iv::my_money), price)) {
            Of(obj::ingame_sys, iv::my_money) -= price;
            s.Self(tab.progress) = s.Call(fn::ds_list_find_value, {s.Self(tab.time), i});
            s.Self(tab.re) = 0;
            s.Self(tab.building) = 1;
        }
    }
}

// Whole minutes, a colon and two-digit seconds, the seconds rounded up.
Value TimeText(Scope& s, const Value& steps) {
    Value seconds = s.Call(fn::ceil, {steps / kStepsPerSecond});
    Value minutes = 0;
    while (Ge(seconds, 60)) {
        seconds = seconds - 60;
        minutes = minutes + 1;
    }
    Value prefix = Lt(seconds, 10) ? "0" : "";
    return s.Call(fn::string, {minutes}) + ":" + prefix + s.Call(fn::string, {seconds});
}

void AdvanceTab(Scope& s, const sidebar::Tab& tab) {
    s.Self(iv::retu) = kNoInstance;
    if (!Eq(s.Self(tab.building), 1)) return;
    if (Gt(s.Self(tab.progress), 0)) {
        if (std::optional<Value> primary = Primary(s, tab.producer)) {
            for (With with(s, obj::test_u); with.Next();)
                if (Eq(s.Self(iv::u_id), *primary)) s.Other(iv::retu) = s.Self(bv::id).Get();
        }
        if (s.Call(fn::instance_exists, {s.Self(iv::retu)}).Truth()) s.Self(tab.progress) -= 1;
    }
    s.Self(tab.timer) = TimeText(s, s.Self(tab.progress));
    if (Eq(s.Self(tab.progress), 0) && Eq(s.Self(tab.re), 1)) {
        s.Call(fn::ds_list_delete, {s.Self(tab.queue), 0});
        s.Self(tab.building) = 0;
    }
}

}  // namespace

WQ_EVENT(wql_Object_sidebar_Step_0) {
    s.Line(1);
    Value editing = Of(obj::ingame_sys, iv::editing);
    if (Eq(editing, 1)) s.Self(bv::visible) = 0;
    if (Eq(editing, 0)) s.Self(bv::visible) = 1;

    s.Line(2);
    s.Self(iv::get_xview) = s.Self(bv::view_xview, 0).Get();
    s.Self(iv::get_yview) = s.Self(bv::view_yview, 0).Get();

    s.Line(3);
    if (Eq(Of(obj::obj_scroll, iv::locked), 1) && Eq(s.Self(iv::scroll_mm), 1)) s.Self(iv::scroll_mm) = 0;

    // The pointer height is taken 30 steps after a left press on a button.
    s.Line(4);
    if (Gt(s.Self(iv::time_ui_var), 0)) {
        s.Self(iv::time_ui_var) -= 1;
        if (Eq(s.Self(iv::time_ui_var), 0)) s.Self(iv::mouse_get_y) = s.Self(bv::mouse_y).Get();
    }

    // Dragging up over the strip from there asks for more copies: 1 to 128.
    s.Line(5);
    if (Eq(s.Self(iv::time_ui_var), 0) && Eq(s.Self(iv::ui_var), 1) &&
        Ge(s.Self(bv::mouse_x), s.Self(bv::view_xview, 1))) {
        Value multiplier = s.Self(iv::mouse_get_y) - s.Self(bv::mouse_y);
        if (Lt(multiplier, 1)) multiplier = 1;
        if (Gt(multiplier, 128)) multiplier = 128;
        s.Self(iv::multiplier_generate_var) = multiplier;
    }

    s.Line(7);
    Value paused = Of(obj::ingame_sys, iv::paused);
    if (Eq(paused, 0)) {
        for (const sidebar::Tab& tab : sidebar::Tabs())
            StartTab(s, tab);
        for (const sidebar::Tab& tab : sidebar::Tabs())
            AdvanceTab(s, tab);
    }

    s.Line(8);
    s.Self(iv::count_click_l) = 0;
    s.Self(iv::count_click_r) = 0;

    s.Line(9);
    if (Eq(s.Self(iv::mmstart), 1) && (!s.Call(fn::surface_exists, {s.Self(iv::surf)}).Truth() ||
                                       !s.Call(fn::surface_exists, {s.Self(iv::shroudsurf)}).Truth()))
        s.UserEvent(5);

    // The money display closes a 25th of the gap each step and snaps inside 1.
    s.Line(10);
    Value shown = s.Self(iv::fake_money);
    if (Eq(paused, 0)) {
        Value money = Of(obj::ingame_sys, iv::my_money);
        if (Lt(money - 1, s.Self(iv::fake_money)) && Lt(s.Self(iv::fake_money), money + 1))
            s.Self(iv::fake_money) = money;
        if (Ne(s.Self(iv::fake_money), money)) {
            s.Self(iv::fake_money) = s.Self(iv::fake_money) + (money - s.Self(iv::fake_money)) / 25;
            if (Ne(s.Self(iv::fake_money), shown) && !s.Call(fn::audio_is_playing, {snd::money_blink}).Truth() &&
                Eq(Of(obj::ingame_sys, iv::editing), 0))
                s.Call(fn::audio_play_sound, {snd::money_blink, 10, 0});
        }
    }

    // The button under the pointer, for the draw event's tooltip (tabs counted from 0).
    s.Line(11);
    s.Self(iv::highlight_x) = -1;
    s.Self(iv::highlight_y) = -1;
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y), left = s.Self(bv::view_xview, 1);
    for (int32_t i = 0; i < 4; ++i) {
        if (!(Lt(left + sidebar::kButton * i, mx) && Lt(mx, left + sidebar::kButton * i + sidebar::kButton)))
            continue;
        Value list = s.Self(sidebar::Tabs()[i].real);
        const int32_t rows = s.Call(fn::ds_list_size, {list}).Int();
        for (int32_t j = 0; j < rows; ++j) {
            const int32_t top = sidebar::kFirstRowTop + sidebar::kButton * j;
            if (Lt(top, my) && Lt(my, top + sidebar::kButton)) {
                s.Self(iv::highlight_x) = i;
                s.Self(iv::highlight_y) = j;
            }
        }
    }
}

// sidebar's global mouse events: left clicks choose a button and ask for production (user event 1),
// right presses and holds on a button take production back (user event 3), and a left press on
// the minimap drags the main view. The right release (placement) is in Sidebar_Placement.cpp.
#include "common/Common_Grid.h"
#include "sidebar/Sidebar.h"

using namespace wq;

namespace {

constexpr int32_t kCtrl = 17, kMinimap = 256, kViewWidth = 1920, kViewHeight = 1080;
constexpr int32_t kRampTop = 28;

bool OnMinimap(const Value& mx, const Value& my) {
    return Gt(mx, 0) && Lt(mx, kMinimap) && Gt(my, 0) && Lt(my, kMinimap);
}

bool CameraFree() {
    return Eq(common::OrZero(Of(obj::obj_scroll, iv::locked)), 0);
}

}  // namespace

// Left button held: while a minimap drag lasts and the pointer is on the minimap, the camera's
// target centres the main view on the map point under it (inside the bounds unless editing).
WQ_EVENT(wql_Object_sidebar_Mouse_50) {
    s.Line(1);
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y);
    if (!(Gt(mx, 0) && Lt(mx, kMinimap) && Eq(s.Self(iv::scroll_mm), 1) && sidebar::PlayerMayAct() &&
          CameraFree() && Gt(my, 0) && Lt(my, kMinimap)))
        return;
    Value x1 = Of(obj::ingame_sys, iv::bound_x1), x2 = Of(obj::ingame_sys, iv::bound_x2);
    Value y1 = Of(obj::ingame_sys, iv::bound_y1), y2 = Of(obj::ingame_sys, iv::bound_y2);
    const bool clamp = Eq(Of(obj::ingame_sys, iv::editing), 0);
    s.Line(2);
    for (With with(s, obj::obj_scroll); with.Next();) {
        Value xview = mx / kMinimap * (x2 - x1) + x1 - kViewWidth / 2;
        Value yview = my / kMinimap * (y2 - y1) + y1 - kViewHeight / 2;
        if (clamp) {
            if (Lt(xview, x1)) xview = x1;
            if (Gt(xview + kViewWidth, x2)) xview = x2 - kViewWidth;
            if (Gt(yview + kViewHeight, y2)) yview = y2 - kViewHeight;
            if (Lt(yview, y1)) yview = y1;
        }
        s.Self(iv::xview) = xview;
        s.Self(iv::yview) = yview;
    }
}

// Right button held over the band: tracks the hovered button and ramps toward 28 while it is the
// right-pressed one; the ramp's top raises user event 3 once.
WQ_EVENT(wql_Object_sidebar_Mouse_51) {
    s.Line(1);
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y), left = s.Self(bv::view_xview, 1);
    if (!(sidebar::InButtonBand(mx, my, left) && sidebar::PlayerMayAct())) return;
    if (std::optional<sidebar::Button> b = sidebar::ButtonAt(s, mx, my, left)) {
        s.Self(iv::right_x_var) = b->tab;
        s.Self(iv::right_y_var) = b->row;
    }
    s.Line(2);
    if (Ne(s.Self(iv::right_x_var), s.Self(iv::right_x_var_press)) ||
        Ne(s.Self(iv::right_y_var), s.Self(iv::right_y_var_press))) {
        s.Self(iv::right_x_var) = 0;
        s.Self(iv::right_y_var) = 0;
    }
    s.Line(3);
    if (Eq(s.Self(iv::right_x_var), s.Self(iv::right_x_var_press)) &&
        Eq(s.Self(iv::right_y_var), s.Self(iv::right_y_var_press)) && Lt(s.Self(iv::right_t_var), kRampTop)) {
        s.Self(iv::right_t_var) = s.Script(wql_Script_scr_inc, {s.Self(iv::right_t_var), kRampTop, 10, 1});
        if (Eq(s.Self(iv::right_t_var), kRampTop)) s.UserEvent(3);
    }
}

// Left press anywhere: ends placement, admits one press per step (multiplier back to 1, the button
// under the pointer recorded), and may start a minimap drag.
WQ_EVENT(wql_Object_sidebar_Mouse_53) {
    s.Line(1);
    s.Self(iv::place_width) = 0;
    s.Self(iv::place_height) = 0;
    s.Self(iv::place_mode) = 0;
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y), left = s.Self(bv::view_xview, 1);
    s.Line(2);
    if (Le(s.Self(iv::count_click_l), 0)) {
        s.Self(iv::count_click_l) = 60;
        s.Self(iv::multiplier_generate_var) = 1;
        if (sidebar::InButtonBand(mx, my, left)) {
            if (std::optional<sidebar::Button> b = sidebar::ButtonAt(s, mx, my, left)) {
                s.Self(iv::select_var_x_pre) = b->tab;
                s.Self(iv::select_var_y_pre) = b->row;
                s.Self(iv::ui_var) = 1;
                s.Self(iv::time_ui_var) = 30;
            }
        }
    }
    s.Line(3);
    if (OnMinimap(mx, my) && sidebar::PlayerMayAct() && CameraFree()) s.Self(iv::scroll_mm) = 1;
}

// Right press on the band: records the button; with Ctrl it is taken back at once.
WQ_EVENT(wql_Object_sidebar_Mouse_54) {
    s.Line(1);
    Value mx = s.Self(bv::mouse_x), my = s.Self(bv::mouse_y), left = s.Self(bv::view_xview, 1);
    if (!(sidebar::InButtonBand(mx, my, left) && sidebar::PlayerMayAct())) return;
    if (std::optional<sidebar::Button> b = sidebar::ButtonAt(s, mx, my, left)) {
        s.Self(iv::right_x_var_press) = b->tab;
        s.Self(iv::right_y_var_press) = b->row;
    }
    s.Line(2);
    if (s.Call(fn::keyboard_check, {kCtrl}).Truth()) s.UserEvent(3);
}

// Left release anywhere: one admitted release per step confirms the pressed button, wherever the
// pointer is now, and asks for it (user event 1); it always ends a minimap drag.
WQ_EVENT(wql_Object_sidebar_Mouse_56) {
    s.Line(1);
    if (Le(s.Self(iv::count_click_r), 0) && sidebar::PlayerMayAct()) {
        s.Self(iv::count_click_r) = 60;
        if (Eq(s.Self(iv::ui_var), 1)) {
            s.Self(iv::select_var_x) = s.Self(iv::select_var_x_pre);
            s.Self(iv::select_var_y) = s.Self(iv::select_var_y_pre);
            s.UserEvent(1);
            s.Self(iv::ui_var) = 0;
        }
    }
    s.Line(2);
    s.Self(iv::scroll_mm) = 0;
}

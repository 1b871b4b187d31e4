// obj_scroll, the camera: owns the position of the match's main view (xview, yview, its top-left
// corner) and moves it by a per-axis velocity that W, A, S, D build up and that decays when nothing
// drives it, by the fullscreen edge bands (which replay the key events), by a scripted move toward a
// target, and by a decaying random shake. Each step first shows the previous step's position plus
// the shake, rounded.
#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace {

constexpr int kViewWidth = 1920, kViewHeight = 1080;
constexpr int kEditorMargin = 320;
constexpr int kKeyA = 65, kKeyD = 68, kKeyS = 83, kKeyW = 87, kKeyShift = 16;
constexpr int kEventKeyboard = 5, kEventKeyPress = 9;

bool KeyDown(const Scope& s, int key) {
    return s.Call(fn::keyboard_check, {key}).Truth();
}

bool ConsoleShown() {
    return Eq(Of(obj::obj_console, bv::visible).Get(), 1);
}

bool Editing(int e) {
    return Eq(Of(obj::ingame_sys, iv::editing).Get(), e);
}

// One key's held event: how it accelerates, caps, and which edge of the runtime view it clamps.
struct HeldKey {
    InstanceVar speed;
    InstanceVar max;  // the cap test reads x_max or y_max
    int step;         // without Shift; twice with it
    int sign;         // -1 toward left or up
    int cap;          // without Shift; twice with it
    BuiltinVar view;
    InstanceVar bound;  // the match bound on this side
    bool farEdge;       // right or bottom: the view's far edge is tested
    int extent;         // the view's size on this axis
    BuiltinVar roomExtent;
};

void Held(Scope& s, const HeldKey& k) {
    s.Line(1);
    if (!(Eq(s.Self(iv::locked), 0) && Eq(s.Self(iv::otherlock), 0) && !ConsoleShown() &&
          Eq(Of(obj::ingame_sys, iv::message_on).Get(), 0) &&
          ((Editing(1) && Eq(s.Self(iv::should_lock), 0)) || !InstanceExists(s, obj::editor_ui))))
        return;
    const bool shift = KeyDown(s, kKeyShift);
    const int factor = shift ? 2 : 1;
    s.Line(3);
    s.Self(k.speed) += Value(k.sign * k.step * factor);
    s.Line(4);
    Value limit = s.Self(k.max).Get() * (k.sign * factor);
    if (k.sign < 0 ? Lt(s.Self(k.speed), limit) : Gt(s.Self(k.speed), limit))
        s.Self(k.speed) = k.sign * k.cap * factor;
    s.Line(6);
    Value view = s.Self(k.view, 0);
    if (Editing(0)) {
        Value bound = Of(obj::ingame_sys, k.bound);
        if (k.farEdge ? Gt(view + k.extent, bound) : Lt(view, bound))
            s.Self(k.view, 0) = k.farEdge ? bound - k.extent : bound;
    }
    if (Editing(1)) {
        Value room = s.Self(k.roomExtent);
        if (k.farEdge ? Gt(view + k.extent, room - kEditorMargin) : Lt(view, kEditorMargin))
            s.Self(k.view, 0) = k.farEdge ? room - (k.extent + kEditorMargin) : Value(kEditorMargin);
    }
}

// One key's pressed event: a kick to at least `kick` toward the key's side.
void Pressed(Scope& s, InstanceVar speed, int kick) {
    s.Line(1);
    if (ConsoleShown() || !Eq(Of(obj::ingame_sys, iv::message_on).Get(), 0)) return;
    s.Line(2);
    if (kick < 0 ? Gt(s.Self(speed), kick) : Lt(s.Self(speed), kick)) s.Self(speed) = kick;
}

const HeldKey kHeldW{iv::y_current,  iv::y_max,    1,     -1,          16,
                     bv::view_yview, iv::bound_y1, false, kViewHeight, bv::room_height};
const HeldKey kHeldS{iv::y_current,  iv::y_max,    1,    1,           16,
                     bv::view_yview, iv::bound_y2, true, kViewHeight, bv::room_height};
const HeldKey kHeldA{iv::x_current,  iv::x_max,    2,     -1,         32,
                     bv::view_xview, iv::bound_x1, false, kViewWidth, bv::room_width};
const HeldKey kHeldD{iv::x_current,  iv::x_max,    2,    1,          32,
                     bv::view_xview, iv::bound_x2, true, kViewWidth, bv::room_width};

// The bound clamp of free scrolling; on x the right edge comes last, on y the top edge.
void ClampToBounds(Scope& s) {
    const bool match = Editing(0), editor = Editing(1);
    s.Line(20);
    if (match && Lt(s.Self(iv::xview), Of(obj::ingame_sys, iv::bound_x1)))
        s.Self(iv::xview) = Of(obj::ingame_sys, iv::bound_x1).Get();
    if (editor && Lt(s.Self(iv::xview), kEditorMargin)) s.Self(iv::xview) = kEditorMargin;
    if (match && Gt(s.Self(iv::xview).Get() + kViewWidth, Of(obj::ingame_sys, iv::bound_x2)))
        s.Self(iv::xview) = Of(obj::ingame_sys, iv::bound_x2).Get() - kViewWidth;
    if (editor && Gt(s.Self(iv::xview).Get() + kViewWidth, Value(s.Self(bv::room_width)) - kEditorMargin))
        s.Self(iv::xview) = Value(s.Self(bv::room_width)) - kViewWidth - kEditorMargin;
    if (match && Gt(s.Self(iv::yview).Get() + kViewHeight, Of(obj::ingame_sys, iv::bound_y2)))
        s.Self(iv::yview) = Of(obj::ingame_sys, iv::bound_y2).Get() - kViewHeight;
    if (editor && Gt(s.Self(iv::yview).Get() + kViewHeight, Value(s.Self(bv::room_height)) - kEditorMargin))
        s.Self(iv::yview) = Value(s.Self(bv::room_height)) - kViewHeight - kEditorMargin;
    if (match && Lt(s.Self(iv::yview), Of(obj::ingame_sys, iv::bound_y1)))
        s.Self(iv::yview) = Of(obj::ingame_sys, iv::bound_y1).Get();
    if (editor && Lt(s.Self(iv::yview), kEditorMargin)) s.Self(iv::yview) = kEditorMargin;
}

// Decay of a direction nothing drives: toward 0 by `step`.
void Decay(Scope& s, bool driven, InstanceVar speed, int sign, int step) {
    if (driven) return;
    if (sign < 0 ? Lt(s.Self(speed), 0) : Gt(s.Self(speed), 0)) s.Self(speed) += Value(-sign * step);
}

void Shake(Scope& s, InstanceVar offset, InstanceVar base, double cap) {
    if (Gt(s.Self(base), 0)) s.Self(offset) = 2 * s.Call(fn::random, {s.Self(base)}) - s.Self(base).Get();
    if (Gt(s.Self(base), 0)) {
        s.Self(base) -= Value(0.1);
        if (Lt(s.Self(base), 0)) s.Self(base) = 0;
    }
    if (Gt(s.Self(base), cap)) s.Self(base) = cap;
}

}  // namespace

// ---- obj_scroll: "Create_0 Step_0 Keyboard_65 Keyboard_68 Keyboard_83 Keyboard_87 Draw_0 KeyPress_65
// KeyPress_68 KeyPress_83 KeyPress_87" ----

WQ_EVENT(wql_Object_obj_scroll_Create_0) {
    s.Line(1);
    for (InstanceVar v : {iv::locked, iv::otherlock, iv::should_lock, iv::moving, iv::movetox, iv::movetoy,
                          iv::movespeed, iv::smoothfactor, iv::x_current, iv::y_current, iv::prev_gui_x,
                          iv::prev_gui_y, iv::xshake, iv::yshake, iv::xshakebase, iv::yshakebase})
        s.Self(v) = 0;
    s.Self(iv::x_max) = 32;
    s.Self(iv::y_max) = 16;
    s.Line(10);
    s.Self(iv::xview) = Value(s.Self(bv::view_xview, 0)) + kViewWidth / 2;
    s.Self(iv::yview) = Value(s.Self(bv::view_yview, 0)) + kViewHeight / 2;
    s.Self(bv::x) = s.Self(iv::xview).Get();
    s.Self(bv::y) = s.Self(iv::yview).Get();
}

WQ_EVENT(wql_Object_obj_scroll_Step_0) {
    // The tool lock: the map editor's lock, or the rules editor shown.
    s.Line(1);
    if (InstanceExists(s, obj::editor_ui)) {
        Value lock = Of(obj::editor_ui, iv::lock);
        if (Eq(lock, 1)) s.Self(iv::otherlock) = 1;
        if (Eq(lock, 0)) s.Self(iv::otherlock) = 0;
    }
    s.Line(5);
    if (InstanceExists(s, obj::obj_ruled) && Eq(Of(obj::obj_ruled, bv::visible).Get(), 1))
        s.Self(iv::otherlock) = 1;

    // This frame shows where the previous step left the view.
    s.Line(8);
    s.Self(bv::view_xview, 0) = s.Call(fn::round, {s.Self(iv::xview).Get() + s.Self(iv::xshake).Get()});
    s.Self(bv::view_yview, 0) = s.Call(fn::round, {s.Self(iv::yview).Get() + s.Self(iv::yshake).Get()});

    const bool fullscreen = s.Call(fn::window_get_fullscreen).Truth();
    const Value gx = s.Call(fn::device_mouse_x_to_gui, {0}), gy = s.Call(fn::device_mouse_y_to_gui, {0});
    const Value dw = s.Call(fn::display_get_width), dh = s.Call(fn::display_get_height);

    s.Line(12);
    if (Eq(s.Self(iv::locked), 0) && Eq(s.Self(iv::otherlock), 0)) {
        s.Self(iv::xview) += s.Self(iv::x_current).Get();
        s.Self(iv::yview) += s.Self(iv::y_current).Get();
        const bool capturing = !Eq(Of(obj::ingame_sys, iv::take_bigscreen).Get(), 0);
        if (!capturing) ClampToBounds(s);
        if (!capturing && !ConsoleShown()) {
            s.Line(40);
            Decay(s, KeyDown(s, kKeyW) || (fullscreen && Lt(gy, 8)), iv::y_current, -1, 1);
            Decay(s, KeyDown(s, kKeyS) || (fullscreen && Gt(gy, dh - 8)), iv::y_current, 1, 1);
            Decay(s, KeyDown(s, kKeyA) || (fullscreen && Lt(gx, 8)), iv::x_current, -1, 2);
            Decay(s, KeyDown(s, kKeyD) || (fullscreen && Gt(gx, dw - 8)), iv::x_current, 1, 2);
        }
    }

    // The scripted move; a speed of 0 or less would never arrive, so it snaps onto the target.
    s.Line(50);
    if (Eq(s.Self(iv::moving), 1) && Eq(Of(obj::ingame_sys, iv::paused).Get(), 0)) {
        const Value speed = s.Self(iv::movespeed);
        const Value tx = s.Self(iv::movetox), ty = s.Self(iv::movetoy);
        if (Gt(speed, 0)) {
            s.Self(iv::xview) +=
                s.Call(fn::lengthdir_x,
                       {speed, s.Call(fn::point_direction, {s.Self(iv::xview), s.Self(iv::yview), tx, ty})});
            s.Self(iv::yview) +=
                s.Call(fn::lengthdir_y,
                       {speed, s.Call(fn::point_direction, {s.Self(iv::xview), s.Self(iv::yview), tx, ty})});
        }
        s.Line(53);
        if (!Gt(speed, 0) ||
            Lt(s.Call(fn::point_distance, {s.Self(iv::xview), s.Self(iv::yview), tx, ty}), speed)) {
            s.Self(iv::xview) = tx;
            s.Self(iv::yview) = ty;
            s.Self(iv::moving) = 0;
            s.Self(iv::locked) = 0;
        }
    }

    s.Line(60);
    Shake(s, iv::xshake, iv::xshakebase, 4);
    Shake(s, iv::yshake, iv::yshakebase, 2);

    // Fullscreen edge bands replay the key events; in a corner two bands act.
    s.Line(70);
    if (fullscreen && Eq(s.Self(iv::locked), 0)) {
        struct Band {
            bool inside, entering;
            int key;
        };
        const Band bands[] = {
            {Lt(gx, 8), Ge(s.Self(iv::prev_gui_x), 8), kKeyA},
            {Gt(gx, dw - 8), Le(s.Self(iv::prev_gui_x), dw - 8), kKeyD},
            {Lt(gy, 8), Ge(s.Self(iv::prev_gui_y), 8), kKeyW},
            {Gt(gy, dh - 8), Le(s.Self(iv::prev_gui_y), dh - 8), kKeyS},
        };
        for (const Band& b : bands) {
            if (!b.inside) continue;
            if (b.entering) s.Call(fn::event_perform, {kEventKeyPress, b.key});
            s.Call(fn::event_perform, {kEventKeyboard, b.key});
        }
        s.Self(iv::prev_gui_x) = gx;
        s.Self(iv::prev_gui_y) = gy;
    }

    s.Line(90);
    if (InstanceExists(s, obj::editor_ui)) s.Self(iv::should_lock) = Of(obj::editor_ui, iv::lock).Get();
}

WQ_EVENT(wql_Object_obj_scroll_Keyboard_65) {
    Held(s, kHeldA);
}

WQ_EVENT(wql_Object_obj_scroll_Keyboard_68) {
    Held(s, kHeldD);
}

WQ_EVENT(wql_Object_obj_scroll_Keyboard_83) {
    Held(s, kHeldS);
}

WQ_EVENT(wql_Object_obj_scroll_Keyboard_87) {
    Held(s, kHeldW);
}

// The camera draws nothing; at depth 0 it resets the drawing state for what follows.
WQ_EVENT(wql_Object_obj_scroll_Draw_0) {
    s.Line(1);
    s.Call(fn::draw_set_alpha, {1});
    s.Call(fn::draw_set_colour, {16777215});
}

WQ_EVENT(wql_Object_obj_scroll_KeyPress_65) {
    Pressed(s, iv::x_current, -16);
}

WQ_EVENT(wql_Object_obj_scroll_KeyPress_68) {
    Pressed(s, iv::x_current, 16);
}

WQ_EVENT(wql_Object_obj_scroll_KeyPress_83) {
    Pressed(s, iv::y_current, 8);
}

WQ_EVENT(wql_Object_obj_scroll_KeyPress_87) {
    Pressed(s, iv::y_current, -8);
}

#include "editor/placed/Placed_Objects.h"

#include "common/Common_Grid.h"
#include "editor/Editor_Kit.h"

using namespace wq;

namespace placed {

namespace {

constexpr int32_t kCtrl = 17;
constexpr double kWindow = 31;  // the double-press countdown's start
constexpr uint32_t kDeleteTests =
    kNoEscMenu | kRulesHidden | kNoPanel | kConsoleHidden | kEditorExists | kLayerShown;
constexpr double kWhite = 16777215;

bool Exists(Scope& s, int32_t object) {
    return InstanceExists(s, object);
}

Value Ed(Scope& s, InstanceVar v) {
    return editor::EditorVar(s, v);
}

bool OnCursorCell(Scope& s) {
    return Eq(s.Self(bv::x), Ed(s, iv::mouse_xx_z)) && Eq(s.Self(bv::y), Ed(s, iv::mouse_yy_z));
}

bool Unlocked(Scope& s) {
    return Eq(Ed(s, iv::lock), 0);
}

}  // namespace

bool LayerShown(Scope& s, int32_t k) {
    if (!Exists(s, obj::editor_ui)) return false;
    const Value settings = Ed(s, iv::view_setting);
    if (!settings.Is(ValueKind::Array)) return false;
    if (s.Call(fn::array_length_1d, {settings}).Real() <= k) return false;
    return Eq(settings.At(k), 1);
}

bool Gate(Scope& s, const Member& m, uint32_t tests) {
    using K = editor::CheckKind;
    if ((tests & kNoEscMenu) && !editor::Passes(s, {{K::NoEscMenu}})) return false;
    if ((tests & kRulesHidden) && !editor::Passes(s, {{K::RulesHidden}})) return false;
    if ((tests & kNoPanel) && !editor::Passes(s, {{K::NoPropertyPanel}})) return false;
    if ((tests & kConsoleHidden) && !editor::Passes(s, {{K::ConsoleHidden}})) return false;
    if ((tests & kVisible) && !Eq(s.Self(bv::visible), 1)) return false;
    if ((tests & kEditorExists) && !Exists(s, obj::editor_ui)) return false;
    if ((tests & kDialogsClosed) && !editor::Passes(s, {{K::DialogsClosed}})) return false;
    if ((tests & kLayerShown) && !LayerShown(s, m.view)) return false;
    return true;
}

bool CtrlHeld(Scope& s, const Member& m) {
    return s.Call(m.directCtrl ? fn::keyboard_check_direct : fn::keyboard_check, {kCtrl}).Truth();
}

// ---- Input ----

void Alarm0(Scope& s, const Member& m) {
    s.Line(1);
    s.Self(bv::visible) = 1;
    if (m.frameFromType) s.Self(bv::image_index) = s.Self(iv::type).Get();
}

void LeftPress(Scope& s, const Member& m) {
    s.Line(1);
    if (!Gate(s, m, kAllTests)) return;
    s.Line(2);
    if (OnCursorCell(s) && Eq(Ed(s, iv::unit_selected), 0) && Unlocked(s)) {
        s.Self(iv::selected) = 1;
        for (With with(s, obj::editor_ui); with.Next();)
            for (InstanceVar corner :
                 {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
                s.Self(corner) = 0;
    }
    s.Line(3);
    if (OnCursorCell(s) && Eq(s.Self(iv::selected), 1) && Unlocked(s)) {
        s.Self(iv::move) = 1;
        if (Eq(s.Self(iv::p_open), 0)) s.Self(iv::p_open) = kWindow;
    }
    s.Line(4);
    if (OnCursorCell(s) && Eq(s.Self(iv::selected), 1) && Gt(s.Self(iv::p_open), 0) &&
        Lt(s.Self(iv::p_open), 30) && Unlocked(s))
        s.UserEvent(0);
}

void RightPress(Scope& s, const Member& m) {
    s.Line(1);
    if (Gate(s, m, kAllTests) && Unlocked(s)) s.Self(iv::selected) = 0;
}

void LeftRelease(Scope& s, const Member& m) {
    s.Line(1);
    if (!Gate(s, m, m.visibleAtRelease ? kAllTests : kAllTests & ~kVisible)) return;
    s.Line(2);
    if (!OnCursorCell(s) && !CtrlHeld(s, m) && Unlocked(s)) s.Self(iv::selected) = 0;
    s.Line(3);
    if (Eq(s.Self(iv::move), 1) && Unlocked(s)) s.Self(iv::move) = 0;
}

void DeleteKey(Scope& s, const Member& m) {
    s.Line(1);
    if (Gate(s, m, kDeleteTests) && Eq(s.Self(iv::selected), 1)) InstanceDestroy(s);
}

// ---- Step ----

void FollowEditing(Scope& s) {
    s.Line(1);
    s.Self(bv::visible) = common::OrZero(Of(obj::ingame_sys, iv::editing));
}

bool StepPattern(Scope& s, const Member& m) {
    s.Line(2);
    const uint32_t tests = m.consoleInStep ? kAllTests : kAllTests & ~kConsoleHidden;
    if (!Gate(s, m, tests)) return false;
    s.Line(3);
    s.Self(iv::xx) = s.Self(bv::x).Get();
    s.Self(iv::yy) = s.Self(bv::y).Get();
    s.Line(4);
    s.Self(iv::height) = editor::CellLevel(s, s.Self(bv::x), s.Self(bv::y)) * 64;
    s.Line(5);
    s.Self(bv::depth) = Value(-s.Self(bv::y).Real()) + (s.Self(iv::depth_offset) / 2 + 32) - 1925 + 1;
    s.Line(6);
    if (Gt(s.Self(iv::p_open), 0)) s.Self(iv::p_open) -= 1;
    s.Line(7);
    if (Eq(s.Self(iv::move), 1) && Eq(s.Self(iv::selected), 1)) {
        const Value px = common::OrZero(Of(obj::mouse_pos, iv::place_x));
        const Value py = common::OrZero(Of(obj::mouse_pos, iv::place_y));
        if (Ne(s.Self(bv::x), px) || Ne(s.Self(bv::y), py)) {
            const Value mx = Ed(s, iv::mouse_xx_z), my = Ed(s, iv::mouse_yy_z);
            if (!Gt(s.Call(fn::instance_place, {mx, my, m.overlap}), 0.5))
                editor::Send(s, m.message, {Global(gv::iam).Get(), s.Self(iv::u_id).Get(), mx, my});
        }
    }
    return true;
}

// ---- Create helpers ----

void TakeId(Scope& s, int32_t object, GlobalVar counter) {
    s.Self(iv::uni) = 0;
    const int32_t me = s.Self(bv::id).Int();
    while (Eq(s.Self(iv::uni), 0)) {
        s.Self(iv::u_id) = Global(counter).Get();
        Global(counter) += 1;
        s.Self(iv::uni) = 1;
        for (With with(s, object); with.Next();)
            if (Eq(s.Self(iv::u_id), s.Other(iv::u_id)) && s.Self(bv::id).Int() != me) s.Other(iv::uni) = 0;
    }
}

void TakeLightTint(Scope& s) {
    const editor::CellIndex cell = editor::CellAt(s, s.Self(bv::x), s.Self(bv::y));
    const InstanceVar grids[3] = {iv::grid_red, iv::grid_green, iv::grid_blue};
    const InstanceVar bases[3] = {iv::base_rgb_red, iv::base_rgb_green, iv::base_rgb_blue};
    const InstanceVar channels[3] = {iv::red, iv::green, iv::blue};
    for (int i = 0; i < 3; ++i) {
        // Without the light grids (a map not loaded yet) the cell reads as 0.
        Value light = 0;
        if (InstanceExists(s, obj::grid_light))
            light = s.Call(fn::ds_grid_get, {Of(obj::grid_light, grids[i]), cell.column, cell.row});
        if (light.Is(ValueKind::Undefined) || light.Is(ValueKind::Unset)) light = 0;
        Value v = light + common::OrZero(Of(obj::obj_console, bases[i]));
        if (Gt(v, 255)) v = 255;
        if (Lt(v, 0)) v = 0;
        s.Self(channels[i]) = v;
    }
}

// ---- Drawing ----

namespace {

struct Offset {
    int dx, dy;
};
constexpr Offset kRing[] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
constexpr Offset kPair[] = {{-1, 0}, {1, 0}};
constexpr Offset kThree[] = {{0, -1}, {1, 0}, {-1, -1}};

struct Copies {
    const Offset* at;
    int count;
};

struct Picture {
    Value sprite, frame, x, y, rotation;
};

void DrawCopies(Scope& s, const Picture& p, Copies copies, const Value& scale, double colour) {
    for (int i = 0; i < copies.count; ++i)
        s.Call(fn::draw_sprite_ext, {p.sprite, p.frame, p.x + scale * copies.at[i].dx,
                                     p.y + scale * copies.at[i].dy, 1, 1, p.rotation, colour, 1});
}

// The view rectangle of the member, strict on every edge.
bool OnScreen(Scope& s, const Member& m) {
    const double vx = s.Self(bv::view_xview, 0).Real(), vy = s.Self(bv::view_yview, 0).Real();
    const Value x = s.Self(bv::x), y = s.Self(bv::y);
    switch (m.look) {
        case Look::Marker:
        case Look::Light:
            return Gt(x, vx) && Lt(x, vx + 1920) && Gt(y, vy) && Lt(y, vy + 1080);
        case Look::Field:
            return Gt(x, vx - 128) && Lt(x, vx + 2048) && Gt(y, vy - 128) && Lt(y, vy + 1208);
        case Look::Foliage:
        case Look::Sound: {
            const double o = common::OrZero(Of(obj::ingame_sys, iv::game_height_offset)).Real();
            return Gt(x, vx - 200) && Lt(x, vx + 2120) && Gt(y, vy - 200 + o) && Lt(y, vy + 1280 + o);
        }
    }
    return false;
}

}  // namespace

void Draw(Scope& s, const Member& m) {
    const bool trigger = m.object == obj::trigger;
    // The foliage's rotation follows the tree detail option.
    s.Line(1);
    Value rotation = 0;
    if (m.look == Look::Foliage) {
        rotation = s.Self(iv::rot).Get();
        const Value detail = common::OrZero(Of(obj::obj_console, iv::g_tree));
        if (Eq(detail, 1))
            rotation = common::OrZero(Of(obj::ingame_sys, iv::glob_xrot));
        else if (Eq(detail, 0))
            rotation = 0;
    } else if (m.look == Look::Sound) {
        rotation = s.Self(iv::rot).Get();
    }
    s.Line(2);
    if (!Eq(s.Self(bv::visible), 1)) {
        if (trigger) s.Call(fn::draw_set_colour, {0});
        return;
    }
    s.Line(3);
    if (m.look != Look::Light && !trigger && !Exists(s, obj::editor_ui)) return;
    s.Line(4);
    if (!LayerShown(s, m.view)) {
        if (m.look == Look::Light || trigger) s.Call(fn::draw_set_colour, {0});
        return;
    }
    s.Line(5);
    Value tint = 0;
    if (m.look == Look::Light || m.look == Look::Field || m.look == Look::Foliage)
        tint =
            Value(s.Call(fn::make_colour_rgb, {s.Self(iv::red), s.Self(iv::green), s.Self(iv::blue)}).Int());
    s.Line(6);
    if (Eq(Global(gv::drawcell), 1)) {
        const Value scale = s.Self(iv::scaleoffset);
        Value frame = m.frameFromType ? s.Self(iv::type).Get() : s.Self(iv::current_angle).Get();
        if (trigger) frame = Value(static_cast<double>(frame.Int()));
        Value py = s.Self(bv::y).Get() - s.Self(iv::height) + s.Self(iv::floatbob);
        if (m.look == Look::Light) py = py - 16;
        const Picture p{s.Self(bv::sprite_index).Get(), frame, s.Self(bv::x).Get(), py, rotation};
        s.Line(7);
        const bool onScreen = OnScreen(s, m);
        if (onScreen) {
            s.Line(8);
            if (m.look == Look::Light)
                s.Call(fn::draw_sprite, {spr::spr_light_select, s.Self(iv::current_angle), s.Self(bv::x),
                                         s.Self(bv::y).Get() - s.Self(iv::scaleoffset) - s.Self(iv::height) +
                                             s.Self(iv::floatbob)});
            if (m.look != Look::Field) {
                const bool ring = m.look == Look::Marker || m.look == Look::Light;
                const Copies outline = ring ? Copies{kRing, 8} : Copies{kPair, 2};
                const Copies highlight = ring ? Copies{kRing, 8} : Copies{kThree, 3};
                s.Line(9);
                if (Eq(s.Self(iv::selected), 0) && Eq(common::OrZero(Of(obj::obj_console, iv::g_outline)), 1))
                    DrawCopies(s, p, outline, scale, 0);
                s.Line(10);
                if (Eq(s.Self(iv::selected), 1)) {
                    s.Call(fn::d3d_set_fog, {1, kWhite, 0, 0});
                    DrawCopies(s, p, highlight, scale, kWhite);
                    s.Call(fn::d3d_set_fog, {0, kWhite, 0, 0});
                }
            }
        }
        s.Line(11);
        if (m.look == Look::Marker)
            s.Call(fn::draw_sprite, {p.sprite, p.frame, p.x, p.y});
        else if (m.look == Look::Light)
            s.Call(fn::draw_sprite_ext, {p.sprite, p.frame, p.x, p.y, 1, 1, 0, tint, 1});
        else if (onScreen)
            s.Call(fn::draw_sprite_ext, {p.sprite, p.frame, p.x, p.y, 1, 1, p.rotation,
                                         m.look == Look::Sound ? Value(kWhite) : tint, 1});
    }
    s.Line(12);
    s.Call(fn::draw_set_colour, {0});
    if (m.look == Look::Marker)
        s.Call(fn::draw_text, {s.Self(bv::x) + 16, s.Self(bv::y) - 41, s.Self(iv::u_id)});
}

}  // namespace placed

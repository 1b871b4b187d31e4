// The objective markers, in view 0 while the local player still plays. For every objective of the
// controller's obj_x / obj_y / obj_num / obj_type lists: an objective that follows a live instance
// first takes that instance's room position (the lists keep the last one once it is gone); the
// arrow stands 64 px from the objective toward the aim point (832, 540) of view 0, is pinned to
// view 0's margins when the objective itself lies beyond them, and turns to point at it; the
// objective's letter goes on top.
//
// Every statement reads the lists and view 0's corner afresh; the marker point is the event's
// objective_x / objective_y, the counter its shared loop_index.
#include "hud/Hud_Objectives.h"

#include <iterator>

using namespace wq;

namespace hud {
namespace {

constexpr int32_t kTabKey = 9;
constexpr double kReach = 64.0;  // the arrow's distance from its objective
constexpr int kAimX = 832, kAimY = 540;
constexpr int kMargin = 64;          // left and top
constexpr int kRightEdge = 1600;     // left of view 1's port, less the margin
constexpr int kRightEdgeTab = 1856;  // while Tab shows the whole width (allow_tab 1)
constexpr int kBottomEdge = 1016;

// Entry `loop_index` of one of the objective lists.
Value Entry(HudCtx& h, InstanceVar list) {
    return h.s.Call(fn::ds_list_find_value, {h.s.Self(list), h.loop_index});
}

// One axis of the followed instance's footprint centre on the map plane: x - tar_x or y - tar_y,
// each read through the id in obj_type, read anew.
Value FootprintAxis(HudCtx& h, BuiltinVar position, InstanceVar offset) {
    const Value at = Of(Entry(h, iv::obj_type), position);
    const Value shift = Of(Entry(h, iv::obj_type), offset);
    return at - shift;
}

// Lines 194 to 198: the objective follows its instance while that exists.
void RefreshFollowed(HudCtx& h) {
    Scope& s = h.s;
    s.Line(194);
    if (!InstanceExists(s, Real_TruncToInt32(Entry(h, iv::obj_type).Real()))) return;
    const struct {
        int32_t line;
        CompiledCodeRoutine project;
        InstanceVar list;
    } axes[] = {{197, wql_Script_iso_x, iv::obj_x}, {198, wql_Script_iso_y, iv::obj_y}};
    for (const auto& axis : axes) {
        s.Line(axis.line);
        const Value a = FootprintAxis(h, bv::x, iv::tar_x);
        const Value b = FootprintAxis(h, bv::y, iv::tar_y);
        const Value room = s.Script(axis.project, {a, b});
        s.Call(fn::ds_list_set, {s.Self(axis.list), h.loop_index, room});
    }
}

// The direction from the objective to the aim point, in single precision.
double AimDirection(HudCtx& h) {
    const double ox = Entry(h, iv::obj_x).Real();
    const double oy = Entry(h, iv::obj_y).Real();
    const double ax = (h.Vx() + kAimX).Real();
    const double ay = (h.Vy() + kAimY).Real();
    return PointDirection(ox, oy, ax, ay);
}

// Lines 208 to 229: the marker point, then the pins. The pins test the objective's own point, so
// an objective beyond a margin puts its arrow on the margin whatever the 64 px step gave.
void PlaceMarker(HudCtx& h) {
    Scope& s = h.s;
    s.Line(208);
    const float dx = static_cast<float>(LengthDirX(kReach, AimDirection(h)));
    h.objective_x = Entry(h, iv::obj_x) + dx;
    s.Line(209);
    const float dy = static_cast<float>(LengthDirY(kReach, AimDirection(h)));
    h.objective_y = Entry(h, iv::obj_y) + dy;

    s.Line(213);
    if (Lt(Entry(h, iv::obj_x), h.Vx() + kMargin)) {
        s.Line(214);
        h.objective_x = h.Vx() + kMargin;
    }
    // The right margin: 1600 normally, 1856 while Tab is held on a map that allows it, none while
    // Tab is held with allow_tab neither 0 nor 1.
    s.Line(216);
    const double allowTab = Of(obj::ingame_sys, iv::allow_tab).Real();
    if (!KeyboardCheckDirect(kTabKey) || Eq(allowTab, 0.0)) {
        s.Line(217);
        if (Gt(Entry(h, iv::obj_x), h.Vx() + kRightEdge)) {
            s.Line(218);
            h.objective_x = h.Vx() + kRightEdge;
        }
    }
    s.Line(220);
    if (KeyboardCheckDirect(kTabKey)) {
        s.Line(221);
        if (Eq(Of(obj::ingame_sys, iv::allow_tab).Real(), 1.0)) {
            s.Line(222);
            if (Gt(Entry(h, iv::obj_x), h.Vx() + kRightEdgeTab)) {
                s.Line(223);
                h.objective_x = h.Vx() + kRightEdgeTab;
            }
        }
    }
    s.Line(225);
    if (Lt(Entry(h, iv::obj_y), h.Vy() + kMargin)) {
        s.Line(226);
        h.objective_y = h.Vy() + kMargin;
    }
    s.Line(228);
    if (Gt(Entry(h, iv::obj_y), h.Vy() + kBottomEdge)) {
        s.Line(229);
        h.objective_y = h.Vy() + kBottomEdge;
    }
}

// Line 231: the arrow about its origin, its tip toward the objective; its own colour and alpha.
void DrawArrow(HudCtx& h) {
    Scope& s = h.s;
    s.Line(231);
    const double mx = h.objective_x.Real(), my = h.objective_y.Real();
    const double ox = Entry(h, iv::obj_x).Real();
    const double oy = Entry(h, iv::obj_y).Real();
    DrawSpriteExt(s, spr::spr_obj_marker, 0, mx, my, 1, 1, PointDirection(mx, my, ox, oy), kWhite, 0.75);
}

}  // namespace

void DrawObjectiveLabel(HudCtx& h) {
    Scope& s = h.s;
    s.Line(233);
    // Truncated toward zero; NaN, the infinities and what has no 32-bit form select nothing (no
    // wrapping), and so does every negative number.
    const int32_t k = Real_TruncToInt32(Entry(h, iv::obj_num).Real());
    if (static_cast<uint32_t>(k) >= std::size(kObjectiveLabels)) return;
    s.Line(238 + 6 * k);
    s.Script(wql_Script_draw_text_glow, {h.objective_x, h.objective_y, kWhite, kObjectiveLabels[k]});
    s.Line(240 + 6 * k);
}

void PassObjectiveMarkers(HudCtx& h) {
    Scope& s = h.s;
    s.Line(185);
    if (!Eq(s.Self(bv::view_current), 0)) return;
    s.Line(188);
    if (!Eq(Of(obj::ingame_sys, iv::my_state).Real(), 0.0)) return;
    s.Line(191);
    h.loop_index = 0;
    for (;;) {
        // A list id that names no list answers no count: the loop ends there instead of running on.
        const Value count = s.Call(fn::ds_list_size, {s.Self(iv::obj_x)});
        if (!count.Is(ValueKind::Real) || !Lt(h.loop_index, count)) break;
        RefreshFollowed(h);
        PlaceMarker(h);
        DrawArrow(h);
        DrawObjectiveLabel(h);
        s.Line(191);
        h.loop_index++;
    }
}

}  // namespace hud

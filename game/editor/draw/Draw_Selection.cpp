// The areas marked cell by cell on the map: the area held for Copy (white) or Cut (red) (step 3),
// and the rectangle being selected with the selection tool (step 4). Both draw with the colour and
// alpha as arguments, so the draw state is left as it was.
#include <algorithm>
#include <cmath>

#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {

constexpr double kHeldAlpha = 0.3, kSelectedAlpha = 0.8;
constexpr double kGridLast = 12160;  // the centre of the last cell is 12144

// Frame `frame` of the selection mark on the cell with centre (gx, gy), lifted by its own level.
void Mark(Scope& s, int32_t frame, double gx, double gy, double colour, double alpha) {
    const double level = GridLevel(static_cast<int32_t>(std::trunc(gx / kCellSize)),
                                   static_cast<int32_t>(std::trunc(gy / kCellSize)));
    const double x = IsoX(s, gx, gy);
    const double y = IsoY(s, gx, gy) - kLevelPixels * level;
    s.Call(fn::draw_sprite_ext, {spr::spr_select_bounds, frame, x, y, 1, 1, 0, colour, alpha});
}

struct Span {
    double low, high;
};
Span Ordered(double a, double b) {
    return {std::min(a, b), std::max(a, b)};
}

}  // namespace

void PendingArea(Scope& s) {
    const int32_t mode = s.Self(iv::select_mode).Int();
    const double colour = mode == 1 ? kRed : kWhite;
    if (!Is(s, iv::select_mode, 0) && !Is(s, iv::select_mode, 1)) return;
    // Corners stored from a selection dragged either way: the held area is their ordered rectangle.
    const Span xs = Ordered(GridX(s, s.Self(iv::preset_x1), s.Self(iv::preset_y1)),
                            GridX(s, s.Self(iv::preset_x2), s.Self(iv::preset_y2)));
    const Span ys = Ordered(GridY(s, s.Self(iv::preset_x1), s.Self(iv::preset_y1)),
                            GridY(s, s.Self(iv::preset_x2), s.Self(iv::preset_y2)));
    for (double gx = xs.low; Le(gx, xs.high); gx += kCellSize)
        for (double gy = ys.low; Le(gy, ys.high); gy += kCellSize)
            Mark(s, 1, gx, gy, colour, kHeldAlpha);
}

void SelectionRect(Scope& s) {
    if (!Is(s, iv::select_tool, 1)) return;
    for (InstanceVar corner :
         {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
        if (Is(s, corner, 0)) return;
    const double x1 = GridX(s, s.Self(iv::select_tool_x1), s.Self(iv::select_tool_y1));
    const double x2 = GridX(s, s.Self(iv::select_tool_x2), s.Self(iv::select_tool_y2));
    if (Eq(x2 - x1, 0.0)) return;
    const double y1 = GridY(s, s.Self(iv::select_tool_x1), s.Self(iv::select_tool_y1));
    const double y2 = GridY(s, s.Self(iv::select_tool_x2), s.Self(iv::select_tool_y2));
    if (Eq(y2 - y1, 0.0)) return;
    if (!Is(s, iv::select_mode, -1)) return;
    const Span xs = Ordered(x1, x2), ys = Ordered(y1, y2);
    for (double gx = xs.low; Le(gx, xs.high); gx += kCellSize)
        for (double gy = ys.low; Le(gy, ys.high); gy += kCellSize) {
            if (Lt(gx, 0.0) || Gt(gx, kGridLast) || Lt(gy, 0.0) || Gt(gy, kGridLast)) continue;
            Mark(s, 0, gx, gy, kWhite, kSelectedAlpha);
        }
}

}  // namespace editor::draw

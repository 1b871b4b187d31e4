// Step 13: the measuring tool while the middle button is held: a line between the start cell and
// the cursor cell, each end lifted to its cell's level and marked with a dot, and beside the cursor
// the distance on the ground grid and the height difference (64 per level, never negative).
#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

namespace {

constexpr double kDot = 4, kLabelX = 32;

struct Point {
    Value x, y;
};

double Level(Scope& s, const Point& p) {
    return editor::CellLevel(s, p.x, p.y).Real();
}
// Where the point is drawn: lifted by its cell's level.
double RaisedY(Scope& s, const Point& p) {
    return p.y.Real() - kLevelPixels * Level(s, p);
}

}  // namespace

void MeasuringTool(Scope& s) {
    const Point start{s.Self(iv::measure_x1), s.Self(iv::measure_y1)};
    const Point cursor{s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z)};
    SetColour(s, kWhite);
    s.Call(fn::draw_circle, {start.x, RaisedY(s, start), kDot, 0});
    s.Call(fn::draw_line, {start.x, RaisedY(s, start), cursor.x, RaisedY(s, cursor)});
    s.Call(fn::draw_circle, {cursor.x, RaisedY(s, cursor), kDot, 0});
    const Value ground =
        s.Call(fn::point_distance, {GridX(s, start.x, start.y), GridY(s, start.x, start.y),
                                    GridX(s, cursor.x, cursor.y), GridY(s, cursor.x, cursor.y)});
    const double x = cursor.x.Real() + kLabelX;
    Glow(s, x, cursor.y.Real() - 64 - kLevelPixels * Level(s, cursor), kWhite,
         Value(("Horizontal Distance: " + TextOf(s, ground)).c_str()));
    double height = kLevelPixels * Level(s, cursor) - kLevelPixels * Level(s, start);
    if (Lt(height, 0.0)) height = -height;
    Glow(s, x, cursor.y.Real() - 32 - kLevelPixels * Level(s, cursor), kWhite,
         Value(("Vertical Distance: " + TextOf(s, height)).c_str()));
}

}  // namespace editor::draw

// Step 6, second part: the status line on the bottom strip: view and mouse positions, the cursor
// cell, the placed object counts, the map's resources in credits and the frame rate.
#include <cmath>

#include "editor/draw/Draw_Frame.h"

using namespace wq;

namespace editor::draw {

void StatusBar(Scope& s) {
    const Value vx = s.Self(bv::view_xview, 0), vy = s.Self(bv::view_yview, 0);
    const Value mx = s.Self(iv::mouse_xx_z), my = s.Self(iv::mouse_yy_z);
    const auto count = [&](int32_t object) { return TextOf(s, Value(InstanceNumber(s, object))); };
    const Value credits = Value(static_cast<double>(InstanceNumber(s, obj::resource))) *
                          Of(obj::ingame_sys, iv::resource_worth).Get();
    // The separators differ in width; they are part of the line as it has always looked.
    const std::string line = "View x/y: " + TextOf(s, vx) + "/" + TextOf(s, vy) + "    |    " +  //
                             "Mouse x/y: " + TextOf(s, s.Self(bv::mouse_x)) + "/" +
                             TextOf(s, s.Self(bv::mouse_y)) + "    |    " +  //
                             "Grid Mouse x/y: " + TextOf(s, std::floor(GridX(s, mx, my) / kCellSize)) + "/" +
                             TextOf(s, std::floor(GridY(s, mx, my) / kCellSize)) + "   |   " +    //
                             "Pre-Unit Total: " + count(obj::unit_ed_placehold) + "   |   " +     //
                             "Waypoint Total: " + count(obj::waypoint) + "    |   " +             //
                             "Light Total: " + count(obj::light) + "   |   " +                    //
                             "Trigger Total: " + count(obj::trigger) + "  |   " +                 //
                             "Total Resources (in credits): " + TextOf(s, credits) + "   |   " +  //
                             "FPS: " + TextOf(s, s.Call(fn::round, {s.Self(bv::fps)})) + "/" +
                             TextOf(s, s.Call(fn::round, {s.Self(bv::fps_real)}));
    Glow(s, vx.Real() + 8, vy.Real() + 1064, kWhite, Value(line.c_str()));
}

}  // namespace editor::draw

// editor_ui's held left button, each step: the stroke sent to the match server (101 a tile, 120 a
// cliff piece), the selection's drag, and the stamp of "Copy" paste mode when "Paint Per Click:"
// is off. A stroke paints only when the server's copy comes back (user events 4 and 8).
#include "editor/Editor_Kit.h"
#include "editor/input/Input.h"

using namespace wq;

namespace {

constexpr double kCliffTab = 5;
constexpr int32_t kTileStroke = 101, kCliffStroke = 120;

double Var(Scope& s, InstanceVar v) {
    return s.Self(v).Real();
}

// The tool panel: view x up to 208 with y 64 to 952, edges included.
bool OverToolPanel(double vx, double vy) {
    return !(Gt(vx, 208) || Lt(vy, 64) || Gt(vy, 952));
}
// The cliff picker: view x 256 to 1664 with y 888 to 1080, edges included.
bool OverCliffPicker(double vx, double vy) {
    return !(Lt(vx, 256) || Lt(vy, 888) || Gt(vx, 1664) || Gt(vy, 1080));
}

void Paint(Scope& s) {
    s.Line(1);
    if (!editor::Passes(s, editor::kInputGuardUnlocked) || !Eq(Var(s, iv::tile_selected), 1) ||
        !Eq(Var(s, iv::start_paint), 1) || !Eq(Var(s, iv::once), 1))
        return;
    s.Line(2);
    if (Eq(Var(s, iv::send_once), 1)) s.Self(iv::once) = 0;
    const double vx = editor::PointerViewX(s), vy = editor::PointerViewY(s);
    s.Line(3);
    if (OverToolPanel(vx, vy)) return;
    s.Line(4);
    const double cliffMode = Var(s, iv::cliff_mode);
    if (!(Eq(cliffMode, 0) || (Eq(cliffMode, 1) && !OverCliffPicker(vx, vy)))) return;

    s.Line(5);
    const bool cliffTab = Eq(Var(s, iv::tile_type_list), kCliffTab);
    const bool samePlane =
        Eq(editor::CellLevel(s, s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z)), s.Self(iv::ds_static).Get());
    if (((!cliffTab && samePlane) || cliffTab) && Ne(Var(s, iv::s_x), -1) && Ne(Var(s, iv::s_y), -1) &&
        Eq(Var(s, iv::cliff_select_x), -1) && Eq(Var(s, iv::select_type), 1)) {
        s.Line(6);
        editor::Send(s, kTileStroke,
                     {Global(gv::iam), s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z), s.Self(iv::s_x),
                      s.Self(iv::s_y), s.Self(iv::brush), s.Self(iv::tile_type_list), s.Self(iv::set_height),
                      s.Self(iv::send_w), s.Self(iv::send_h),
                      cliffTab ? s.Self(iv::cliff_paintheight).Get() : Value(0)});
    }
    s.Line(7);
    if (Ne(Var(s, iv::cliff_select_x), -1))
        editor::Send(s, kCliffStroke,
                     {Global(gv::iam), s.Self(iv::mouse_xx_z), s.Self(iv::mouse_yy_z), s.Self(iv::s_x),
                      s.Self(iv::s_y), s.Self(iv::mouse_c_z), s.Self(iv::send_w), s.Self(iv::send_h),
                      s.Self(iv::cliff_paintheight), s.Self(iv::cliff_append)});
}

}  // namespace

WQ_EVENT(wql_Object_editor_ui_Mouse_50) {
    Paint(s);
    s.Line(10);
    input::DragStep(s);
    s.Line(20);
    if (Eq(Var(s, iv::select_mode), 0) && Eq(Var(s, iv::select_options), 0) && Eq(Var(s, iv::send_once), 0))
        s.UserEvent(5);
}

// ingame_sys draw: the HUD's frame. The locals first, then the view test of line 25, then the
// passes in kPasses order.
#include "hud/Hud_Frame.h"

using namespace wq;

namespace hud {

void RunEvent(Scope& s) {
    HudCtx h(s);
    s.Line(4);
    h.notice_row = 0;
    s.Line(8);
    h.objective_x = 0;
    s.Line(9);
    h.objective_y = 0;
    s.Line(10);
    h.stance_text = "";
    s.Line(11);
    h.loop_index = 0;
    s.Line(12);
    h.dot_index = 0;
    s.Line(13);
    h.spoke_index = 0;
    s.Line(14);
    h.ring_step = 0;
    s.Line(16);
    h.row_name = "";
    s.Line(18);
    h.panel_extension = 0;
    s.Line(20);
    h.dash_step = 32;
    s.Line(21);
    h.dash_width = 4;
    s.Line(23);
    h.dash_on = 0;

    s.Line(25);
    const bool viewZero = Eq(s.Self(bv::view_current), 0);
    for (const Pass& pass : kPasses)
        if (viewZero || !pass.viewZeroOnly) pass.run(h);
}

}  // namespace hud

WQ_EVENT(wql_Object_ingame_sys_Draw_0) {
    hud::RunEvent(s);
}

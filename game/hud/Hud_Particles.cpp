// The particles of the controller's part_* lists, drawn by their script with the controller as
// self; the colour and alpha the script draws under were set by the pass before.
#include "hud/Hud_Frame.h"

using namespace wq;

namespace hud {

void PassParticles(HudCtx& h) {
    Scope& s = h.s;
    s.Line(133);
    s.Script(wql_Script_scr_draw_partic);
}

}  // namespace hud

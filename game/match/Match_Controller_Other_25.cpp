// ingame_sys user event 15: the in-game menu's pause. With paused 1 every unit is replaced by a
// still copy and units and projectiles stop; with paused 0 the copies go and the match moves again;
// any other value does nothing.
#include "match/Match_Controller.h"

using namespace wq;

WQ_EVENT(wql_Object_ingame_sys_Other_25) {
    s.Line(1);
    const int32_t paused = s.Self(iv::paused).Int();
    if (paused == 1) {
        s.Line(2);
        s.Script(wql_Script_deactivate_lag);
    } else if (paused == 0) {
        s.Line(4);
        s.Script(wql_Script_reactivate_lag);
    }
}

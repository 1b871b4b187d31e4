// The HUD passes whose statements are not built yet: each keeps its place in kPasses and draws
// nothing. A pass leaves this file for a source unit of its own when its statements are built.
#include "hud/Hud_Frame.h"

namespace hud {

void PassOrderLines(HudCtx&) {}
void PassOrderMarkers(HudCtx&) {}
void PassEffectDots(HudCtx&) {}
void PassNotices(HudCtx&) {}
void PassObjectiveMarkers(HudCtx&) {}
void PassDragBox(HudCtx&) {}
void PassScoreboard(HudCtx&) {}
void PassVerdict(HudCtx&) {}
void PassUnitOverlays(HudCtx&) {}
void PassMessageStrip(HudCtx&) {}
void PassChatInput(HudCtx&) {}
void PassChatPrompt(HudCtx&) {}
void PassChatLog(HudCtx&) {}

}  // namespace hud

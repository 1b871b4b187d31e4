// The HUD passes whose statements are not built yet: each keeps its place in kPasses and draws
// nothing. A pass leaves this file for a source unit of its own when its statements are built.
#include "hud/Hud_Frame.h"

namespace hud {

void PassObjectiveMarkers(HudCtx&) {}
void PassDragBox(HudCtx&) {}
void PassScoreboard(HudCtx&) {}
void PassVerdict(HudCtx&) {}
void PassUnitOverlays(HudCtx&) {}
void PassEditorBoxes(HudCtx&) {}
void PassFadeIn(HudCtx&) {}
void PassSuperweapons(HudCtx&) {}
void PassProjectileGlows(HudCtx&) {}
void PassMessageStrip(HudCtx&) {}
void PassChatInput(HudCtx&) {}
void PassChatPrompt(HudCtx&) {}
void PassChatLog(HudCtx&) {}

}  // namespace hud

// The HUD passes whose statements are not built yet: each keeps its place in kPasses and draws
// nothing. A pass leaves this file for a source unit of its own when its statements are built.
#include "hud/Hud_Frame.h"

namespace hud {


}  // namespace hud

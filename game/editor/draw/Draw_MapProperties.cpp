// The map properties dialog (step 12 of editor_ui's draw event): its panel, tabs and the page that
// map_prop_page picks. Not drawn yet: the event calls it while open_mapprop is 1.
#include "editor/draw/Draw_Frame.h"

namespace editor::draw {

void MapProperties(wq::Scope&) {}

}  // namespace editor::draw

// The sidebar's draw event, shared between its two files: the gate most sections share, the
// primary lookup and the sections drawn in views 2 and 0/1 (minimap panel, hover frame and
// tooltip), which live in Sidebar_DrawPanels.cpp. Sidebar_Draw.cpp holds the event itself.
#pragma once

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace sidebar::draw {

constexpr double kWhite = 16777215, kRed = 255, kBlack = 0, kGreen = 32768, kLime = 65280, kYellow = 65535;
constexpr int32_t kNoone = -4;
constexpr int32_t kTabKey = 9;

// Not paused, Tab not hiding the sidebar, the player in the normal state.
bool MatchShown(wq::Scope& s);
// The standard gate: draw_static is 1 and MatchShown.
bool StandardGate(wq::Scope& s);

// The local side's primary structure of `column` of the primaries grid stands: sets other_temp1
// to the grid's cell and retu to the unit holding that u_id (noone when none does).
bool PrimaryStands(wq::Scope& s, int32_t column);

// A value that names a sprite of the game (a number, and a sprite with that index exists).
bool NamesSprite(wq::Scope& s, const wq::Value& sprite);

// Section 6: the minimap panel, in view 2.
void MinimapPanel(wq::Scope& s);
// Section 7: the hover frame (view 1) and the tooltip box with its lines (view 0).
void Tooltip(wq::Scope& s);

}  // namespace sidebar::draw

// The match controller ingame_sys (object 4): what its event files share. The controller owns the
// match state: 56 grids of 380 x 380 cells and 85 lists, made by its Create event and freed by its
// Destroy event, and the arrays and scalars of the map and of the local player's interface.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "common/Common_Files.h"
#include "kit/Kit.h"
#include "resources/Resources.h"

namespace match {

// Every grid of the controller, in the order its Destroy event frees them.
std::span<const wq::InstanceVar> ControllerGrids();
// Every list of the controller, in the order its Destroy event frees them.
std::span<const wq::InstanceVar> ControllerLists();

// Run with the unit as self and the controller as other: the pointer lies over the unit's
// footprint (strictly inside), its grid position taken with the unit's drawn height added to
// mouse_y.
bool PointerOverUnit(wq::Scope& s);

// Another object's variable as the mouse events read it: undefined (no active instance) counts
// as 0, and so does a variable its object has not set (yet).
wq::Value OrZero(const wq::TargetCell& cell);
// The console is open (its instance visible).
bool ConsoleOpen();

// The compiled script `entry` (wql_Script_<name>) with these arguments, found by name among the
// registered entries: scripts of other parts of the game (the sound queue, the particle pool, the
// key helpers) are called this way. Undefined, with nothing run, in a build that does not hold it.
wq::Value LinkedScript(wq::Scope& s, const char* entry, std::initializer_list<wq::CallArg> args = {});

// A ruleset or map name used in a path must be one plain component (common/Common_Files.h).
using common::PlainComponent;

}  // namespace match

// The in-game Escape menu (esc_menu, object 33): its 23 pages as lists of label strings, the
// settings the option pages store in obj_console, and the test for a networked match. Its events
// are spread by subject: EscMenu_Pages.cpp (life, slide-in, highlight, Escape, user events 0 to 3),
// EscMenu_Draw.cpp, EscMenu_Select.cpp (the left press), EscMenu_Settings.cpp (user events 4 and
// 5), EscMenu_Labels.cpp (user event 6) and EscMenu_EditorSwitch.cpp (user event 7).
#pragma once

#include <vector>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace escmenu {

// The page variables in the order the create event makes and fills them.
inline constexpr wq::InstanceVar kPages[] = {
    wq::iv::menu_1,    wq::iv::menu_2,    wq::iv::menu_3,    wq::iv::menu_4,    wq::iv::menu_5,
    wq::iv::menu_6,    wq::iv::menu_7,    wq::iv::menu_8,    wq::iv::graphic_1, wq::iv::graphic_2,
    wq::iv::graphic_3, wq::iv::graphic_4, wq::iv::graphic_5, wq::iv::graphic_6, wq::iv::graphic_7,
    wq::iv::sound_1,   wq::iv::sound_2,   wq::iv::sound_3,   wq::iv::sound_4,   wq::iv::sound_5,
    wq::iv::sound_6,   wq::iv::game_1,    wq::iv::game_2,
};

// A match whose state other machines share in lockstep: more than one player expected, or this
// machine a client of someone else's server. Actions that only this machine would take (cheats,
// the editor-mode item) would split such a match.
bool Networked(const wq::Scope& s);

// A controller's variable, or 0 when there is no controller.
wq::Value Controller(wq::InstanceVar v);

}  // namespace escmenu

// The map editor's menus and dialogs: the blocks of editor_ui's left press that the menu bar and
// the dialogs own, and the checks every map or ruleset name taken from the user or a list file
// goes through. User events 0-3 (palettes), 9 (menu commands), 10-13 (list files) and 14 (faction
// list) are editor_ui entries of this folder.
//
//   // editor_ui's left press, self the editor, in the handler's block order:
//   menus::MenuBarPress(s);      // block 4: titles open a menu, a press outside closes it
//   menus::SaveAsPress(s);       // block 5
//   menus::OpenMapPress(s);      // block 6
//   menus::NewRulesPress(s);     // block 7
//   menus::OpenRulesPress(s);    // block 8
//   menus::MapPropertiesPress(s);  // block 9
#pragma once

#include <string>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace menus {

void MenuBarPress(wq::Scope& s);
void SaveAsPress(wq::Scope& s);
void OpenMapPress(wq::Scope& s);
void NewRulesPress(wq::Scope& s);
void OpenRulesPress(wq::Scope& s);
void MapPropertiesPress(wq::Scope& s);

// A ruleset name: one plain path component ([A-Za-z0-9 _.-], not empty, "." or "..").
bool RulesetNameAccepted(const std::string& name);
// A map name: a ruleset name that is not one of the game's own text files in the working
// directory (any letter case), which saving under it would overwrite.
bool MapNameAccepted(const std::string& name);
// The console line of a refused name: "ERROR: name refused: <name>".
void RefuseName(wq::Scope& s, const std::string& name);

// The text of a value ("" for a value that holds no text).
std::string TextOf(const wq::Value& v);

// Saves the map under `name` through ingame_sys's map writer (the name checked first: a refused
// one is reported and nothing is written). True when the map was written; the writer then takes
// the match down, load_map holds the name. A failed save leaves save_map and load_map as they were.
bool SaveMapAs(wq::Scope& s, const wq::Value& name);

// User event 10: load_map added to "maplist.txt" unless a line of it already holds the name.
void ListMapName(wq::Scope& s);

// Destroys every instance of the match's objects, ingame_sys last, whose Destroy starts the match
// room again (New Map, and Accept in the open map dialog).
void TearDownMatch(wq::Scope& s);

// queue_sound(4, sound, 1, x, y, 1): a UI sound of the editor.
void UiSound(wq::Scope& s, int32_t sound);

}  // namespace menus

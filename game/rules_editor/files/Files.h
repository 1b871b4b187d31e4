// The rules editor's files: the definition files of a ruleset, saving the open tabs, the compile
// into the six compiled ruleset files, the rebuild of the kind lists from them, and the tree menu's
// and the double press's operations (user events 2, 4, 5 and 6 of obj_ruled).
//
// A ruleset is the folder working_directory\user\ruled\<ruleset_name>; every file goes through the
// runtime's file built-ins, which keep it inside the save area. Names that reach a path are one
// plain component (DefinitionNameAccepted); files are written whole to "<path>.tmp", read back and
// renamed over the old file, so a failed write leaves the old file as it was.
//
//   wq::Value p = files::DefinitionPath(s, ruled::kUnit, "Tank");   // ...\unit\Tank.txt
//   files::SaveTab(s, 0);            // writes the first open tab's file (false: refused/failed)
//   files::CompileKind(s, ruled::kFaction);
#pragma once

#include <cstdint>
#include <string>

#include "rules_editor/Ruled.h"

namespace files {

// The ruleset folder's name as the editor holds it, "" when it is not one plain component (nothing
// is then read or written).
std::string RulesetName(wq::Scope& s);
// working_directory\user\ruled\<ruleset>\<kind word>\<name>.txt; unset when the ruleset or the name
// is refused.
wq::Value DefinitionPath(wq::Scope& s, int32_t kind, const std::string& name);
// working_directory\user\ruled\<ruleset>\compiled\<stem>.txt; unset when the ruleset is refused.
wq::Value CompiledPath(wq::Scope& s, int32_t kind);

// A definition name that may become a file name: not empty, not "." or "..", no "/", "\", ":" and
// no control character.
bool DefinitionNameAccepted(const std::string& name);
// The console line of a refused definition name.
void RefuseDefinitionName(wq::Scope& s, const std::string& name);

// The text of a value ("" for a value that holds no text).
std::string TextOf(const wq::Value& v);

// The number in the runtime's "%g " form (six significant digits, then one space).
std::string NumberText(double value);

// A kind's definition file with the values of entry column `column`: the name, CR LF, then fields
// 1 to arraylength - 1 as "%g " (numeric kinds), or field 1's text (strings); no final line end.
std::string DefinitionText(wq::Scope& s, int32_t kind, const std::string& name, int32_t column);
// A new definition's file: the name, CR LF, then 256 times "0 ", or "Enter String Here".
std::string NewDefinitionText(int32_t kind, const std::string& name);
inline constexpr const char* kNewStringText = "Enter String Here";

// Lists held by handle in a variable of self.
int32_t ListSize(wq::Scope& s, wq::InstanceVar list);
// Element i as text (`string` of it).
std::string ListText(wq::Scope& s, wq::InstanceVar list, int32_t i);
// How often `name` stands in the list (exact text).
int32_t CountIn(wq::Scope& s, wq::InstanceVar list, const std::string& name);

// arraylength: rows 1 to FieldEnd - 1 of entry are the fields (never past the 256 rows set-up made).
int32_t FieldEnd(wq::Scope& s);

// The most tabs that can be open: entry has columns 1 to 255 for them.
inline constexpr int32_t kMaxTabs = 255;

// Writes `text` to `path` through "<path>.tmp": written, read back whole, renamed over `path`.
// False (and no change to `path`) when any of it failed.
bool WriteWhole(wq::Scope& s, const wq::Value& path, const std::string& text);

// Saves open tab `tab` (position in tab_list): its file under its current name, and, after a
// rename, the file under its old name deleted once the new one is in place. False when the name
// was refused or the write failed (the console says which); the tab and its old file then stay.
bool SaveTab(wq::Scope& s, int32_t tab);

// Compiles kind `kind` from its listed definitions into its compiled file. False when the file
// could not be written (the old one stays; the console says so).
bool CompileKind(wq::Scope& s, int32_t kind);

// Opens the definition `name` of kind `kind` in a tab, or makes its open tab the active one. A
// missing file or a 256th tab opens nothing (the console says which).
void OpenDefinition(wq::Scope& s, int32_t kind, const wq::Value& name);

// True when the definition `name` of kind `kind` has a file.
bool DefinitionExists(wq::Scope& s, int32_t kind, const std::string& name);

}  // namespace files

// What the sidebar's ruleset events share: the 26 catalogue lists of a tab, the record search in
// the compiled sidebar file, the build count against a tab's catalogue, the deletion of a
// catalogue entry, and the recording of a finished record's upgrades.
#pragma once

#include <span>

#include "common/Common_Files.h"
#include "sidebar/Sidebar.h"

namespace sidebar {

// The catalogue lists of tab 1 to 4, in the order an entry's values are appended: real_, id_,
// time_, cost_, icon_, buildlimit_, built_, preq_, c_w_, c_h_, name_, power_, hp_, def_, att_,
// rof_, ag_, aa_, loc_, range_, speed_, string_, art_, turret_, icon_art_, cameo_.
constexpr int32_t kCatalogueLists = 26;
std::span<const wq::InstanceVar> Catalogue(int32_t tab);

// Entry k leaves every catalogue list of the tab.
void DeleteEntry(wq::Scope& s, int32_t tab, int32_t k);

// One more built for every entry of the tab that builds `kind`; an entry whose built count has
// reached its build limit leaves the catalogue (a limit of 0 keeps it when `zeroKeeps`). The entry
// that moves into a deleted place is not looked at in the same pass.
void CountBuilt(wq::Scope& s, int32_t tab, const wq::Value& kind, bool zeroKeeps);

// The compiled sidebar file searched from its top for record `number`: each record's name line
// goes into get_name. True with the file just behind the record number; false at the end of the
// file, or when the file is not open.
bool SeekRecord(wq::Scope& s, common::TextReader& file, const wq::Value& number);

// The 16 upgrade scratch variables set to 0.
void ClearUpgradeScratch(wq::Scope& s);

// The three upgrade groups of a finished record (fields 21 to 83; the file is just behind field
// 20) recorded for `side`: each enabled slot appends one row to its group's table, and a unit
// upgrade is applied at once to the side's units by user event 7.
void RecordUpgrades(wq::Scope& s, common::TextReader& file, const wq::Value& side);

// The button cue (obj_created or obj_cancelled) over entry `row` of tab `tab`.
void Cue(wq::Scope& s, int32_t object, int32_t tab, int32_t row);

// scr_vo_line with the controller's voice set.
void VoiceLine(wq::Scope& s, int32_t line);

}  // namespace sidebar

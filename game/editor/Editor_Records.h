// The map editor's production-record reader: one record of the compiled production file of the
// ruleset in use, found by its id, with the values asked for by field number.
//
//   common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
//   editor::ProductionRecord r = editor::ReadProductionRecord(file, s.Self(iv::c_id),
//                                                             {editor::kFieldArt, editor::kFieldHasTurret});
//   if (r.found) s.Self(iv::c_c_art) = r.values[0];
//
// The file's layout: a header line and an empty line, then per record its name on a line, a line
// that starts with the id followed by the record's numbers, and an empty line. Fields are counted
// after the id: the id is field 0, the first number after it field 1.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "common/Common_Files.h"

namespace editor {

// Field numbers of a production record that the editor reads.
inline constexpr int32_t kFieldArt = 3;             // "Unit Art (Obselete)"
inline constexpr int32_t kFieldHasTurret = 47;      // "Has a Turret"
inline constexpr int32_t kFieldTurretType = 48;     // "Type of Turret"
inline constexpr int32_t kFieldTurretOffsetZ = 52;  // "Turret Offset Z"

struct ProductionRecord {
    bool opened = false;  // the file was open
    bool found = false;   // a record carried the id
    wq::Value name;       // the name of the last record read; "" when the search ran to the end
    wq::Value id;         // the id of the last record read; 0 when the search ran to the end
    // The fields asked for, in the order asked: the record's numbers when found, else 0. Empty when
    // the file was not open.
    std::vector<wq::Value> values;
};

// Searches `file` from where it stands (the start of the file) for the first record whose id
// equals `id` under the game's epsilon, then reads the fields asked for from that record's line.
// The search stops at the end of the file, and nothing is read from a file that did not open or
// past its end.
ProductionRecord ReadProductionRecord(common::TextReader& file, const wq::Value& id,
                                      std::initializer_list<int32_t> fields);

// The same on prod_default.txt of the ruleset obj_console names now (opened and closed here).
ProductionRecord ReadProductionRecord(wq::Scope& s, const wq::Value& id,
                                      std::initializer_list<int32_t> fields);

// The next record of `file` from where it stands, whatever its id (the object palette walks the
// file this way): `found` when a record's id was read, and then its fields; past the last record
// the name is "" and the id 0.
ProductionRecord ReadNextProductionRecord(common::TextReader& file, std::initializer_list<int32_t> fields);

}  // namespace editor

// Records of a ruleset's compiled production file (prod_default.txt): a header line and a blank
// line, then per record a name line, a value line (the record's id, then its fields by number from
// 1, separated by white space) and a blank line. Fields are numbered after the id, which is field
// 0: the art is field 3, has-turret 47, turret type 48, turret offset Z 52.
//
//   common::TextReader file(s, common::CompiledRulesetPath(s, "prod_default"));
//   editor::ProductionRecord r = editor::ReadProductionRecord(s, file.Handle(), editor::kFieldTurretOffsetZ);
//   if (Lt(r.Id(), 1)) ...                       // past the last record
//   Value art = r.Field(editor::kFieldArt);
#pragma once

#include <cstdint>
#include <vector>

#include "kit/Kit.h"
#include "resources/Resources.h"

namespace editor {

inline constexpr int32_t kFieldArt = 3;
inline constexpr int32_t kFieldHasTurret = 47;
inline constexpr int32_t kFieldTurretType = 48;
inline constexpr int32_t kFieldTurretOffsetZ = 52;

struct ProductionRecord {
    wq::Value name;                 // the name line; "" past the end
    std::vector<wq::Value> fields;  // fields[n] is field n, fields[0] the id
    wq::Value Id() const { return Field(0); }
    // Field n, or 0 when it was not read.
    wq::Value Field(int32_t n) const;
};

// The next record of the open production file `file`, its fields read up to `lastField`: the rest
// of the line the file stands in (the header, or the previous record's value line) and the blank
// line are skipped first, so the rest of a value line past `lastField` is never read. A handle that
// did not open, or a file at its end, gives the empty name and fields 0 and reads nothing.
ProductionRecord ReadProductionRecord(wq::Scope& s, const wq::Value& file, int32_t lastField);

}  // namespace editor

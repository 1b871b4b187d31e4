// The map text file as the loading stages and the section readers share it: the file's path, the
// name check, the header scan and the bounds that every count read from the file must keep.
#pragma once

#include <string>

#include "common/Common_Files.h"
#include "kit/Kit.h"
#include "resources/Resources.h"
#include "triggers/TriggerTables.h"

namespace mapfile {

inline constexpr int32_t kMapCells = 380;       // columns and rows of every map grid
inline constexpr int32_t kMaxRecords = 100000;  // records one instance section may announce
inline constexpr int32_t kMaxEntries = 512;     // conditions or actions of one trigger
inline constexpr int32_t kMaxHeight = 64;       // elevation levels of one cell
inline constexpr int32_t kConditionTypes = triggers::kConditionKinds;  // condition types 1 to 13
inline constexpr int32_t kActionTypes = triggers::kActionKinds;        // action types 1 to 28
// The text form of a 380 x 380 grid of reals: 12 header bytes, then 12 bytes a cell, two digits a byte.
inline constexpr size_t kLightLineLength = 24 + size_t{kMapCells} * kMapCells * 24;

// working_directory + "\" + string(name) + ".txt"; the sandbox folds the doubled separator.
wq::Value MapPath(wq::Scope& s, const wq::Value& name);

// A console line (the ERROR: and INFO: lines of the readers).
void Report(wq::Scope& s, const std::string& line);

// Reads whole lines from the file's current place until one equals the header; true when found.
// Stops at the end of the file or when the handle is not open, and then reports the section missing.
bool SeekSection(wq::Scope& s, const wq::Value& file, const char* header);

// The next number of the file, white space and line ends skipped.
inline wq::Value ReadReal(wq::Scope& s, const wq::Value& file) {
    return s.Call(wq::fn::file_text_read_real, {file});
}

// The trigger records of the open file, placed after the section's header: with `create` each
// makes a trigger, without it the records are only checked. False (after one ERROR: line) when a
// count or a type is out of its range; nothing after the bad record is read.
bool ReadTriggers(wq::Scope& s, const wq::Value& file, bool create);

}  // namespace mapfile

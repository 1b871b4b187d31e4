// The trigger rows the property panel edits: the 13 condition types and 28 action types, stored
// 1-based in a trigger's table_y_event / table_y_action, with the name a row shows, the name its
// picker button shows, and the labels of its parameters in parameter order. How many kinds there
// are is the trigger tables' (triggers/TriggerTables.h); this adds what the editor shows of them.
#pragma once

#include <cstdint>

#include "kit/Kit.h"
#include "triggers/TriggerTables.h"

namespace propedit {

inline constexpr int32_t kMaxLabels = 8;

struct RowType {
    const char* name;    // the row list's text (a condition's follows "If " or "If NOT ")
    const char* picker;  // the picker button's text (a condition's follows "If ")
    const char* labels[kMaxLabels];
    int32_t LabelCount() const {
        int32_t n = 0;
        while (n < kMaxLabels && labels[n])
            ++n;
        return n;
    }
};

inline constexpr int32_t kConditionTypes = triggers::kConditionKinds;
inline constexpr int32_t kActionTypes = triggers::kActionKinds;

// The row of type 1 .. count (the pickers make one button per type, in order).
const RowType& ConditionRow(int32_t type);
const RowType& ActionRow(int32_t type);

// The row of a stored type: a number within the epsilon of a whole 1 .. count. Null for anything
// else (0, -1 after the last row went, undefined, a text, a hand-edited 2.5 or 40).
const RowType* ConditionType(const wq::Value& type);
const RowType* ActionType(const wq::Value& type);

}  // namespace propedit

// The trigger's kinds as tables: the parameter counts a row stores (TriggerCounts.h) and, for
// play, the script each kind runs, how many of the stored parameters it is handed and the text of
// its debug line.
#pragma once

#include <cstdint>

#include "Files/Code/Code_CodeObject.h"
#include "triggers/TriggerCounts.h"

namespace triggers {

// What play does with a row of one kind: the script, the parameters it is handed (0 to n - 1), and
// the debug text that follows the row number (" ] ( exec_time_elapse ) @ tick [ " for a condition,
// " ] [ exec_destroy )" for an action).
struct KindRow {
    CompiledCodeRoutine script;
    int passed;
    const char* debugText;
};

// The row of a kind, or null for a kind that runs nothing: condition 12 and action 13, and every
// kind outside 1 to 13 (conditions) or 1 to 28 (actions).
const KindRow* ConditionKind(int32_t kind);
const KindRow* ActionKind(int32_t kind);

}  // namespace triggers

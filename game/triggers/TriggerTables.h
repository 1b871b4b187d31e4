// The trigger's kinds as tables: how many parameters a condition row (kinds 1 to 13) and an
// action row (kinds 1 to 28) stores, which is what the map reader and writer, the paste message
// 2001 on both ends and the editor's copy and paste read and write; and, for play, the script each
// kind runs, how many of the stored parameters it is handed and the text of its debug line.
#pragma once

#include <cstdint>

#include "Files/Code/Code_CodeObject.h"

namespace triggers {

inline constexpr int kConditionKinds = 13, kActionKinds = 28;
// Index = kind; index 0 unused.
inline constexpr int kConditionParameters[kConditionKinds + 1] = {0, 2, 2, 3, 2, 5, 3, 2, 3, 3, 3, 2, 4, 4};
inline constexpr int kActionParameters[kActionKinds + 1] = {0, 8, 1, 2, 3, 2, 2, 4, 2, 2, 3, 3, 3, 1, 1,
                                                            3, 4, 1, 5, 5, 2, 2, 2, 2, 2, 3, 3, 3, 2};

// The parameters a row of the kind stores; 0 for a kind outside the table.
constexpr int ConditionParameters(int kind) {
    return kind >= 1 && kind <= kConditionKinds ? kConditionParameters[kind] : 0;
}
constexpr int ActionParameters(int kind) {
    return kind >= 1 && kind <= kActionKinds ? kActionParameters[kind] : 0;
}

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

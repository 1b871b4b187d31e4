// How many parameters a trigger's condition row (kinds 1 to 13) and action row (kinds 1 to 28)
// stores: the one table for the map reader and writer, the paste message 2001 on both ends, the
// editor's copy and paste, and the content tool that writes the shipped maps (header only).
#pragma once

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

}  // namespace triggers

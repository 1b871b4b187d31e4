// Stand-ins for scripts of other parts of the game that the controller calls by name
// (match::LinkedScript) and that a build may not hold yet. Each is registered only when its real
// entry is absent, and follows the same rule as the real one:
//   scr_num_only  1 when a digit key (48 to 57) or Backspace went down this step, else no value.
#pragma once

namespace match_test {

struct ScriptStandIns {
    // Registers what is missing (once in the process).
    static void Install();
    static bool NumOnlyStandsIn();
};

}  // namespace match_test

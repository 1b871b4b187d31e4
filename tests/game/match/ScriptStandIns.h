// Stand-ins for scripts of other parts of the game that the controller calls by name
// (match::LinkedScript) and that a build may not hold yet. Each is registered only when its real
// entry is absent, and follows the same rule as the real one:
//   scr_num_only  1 when a digit key (48 to 57) or Backspace went down this step, else no value;
//   queue_sound   records its six arguments (the real one queues the request in the audio engine).
#pragma once

#include <array>
#include <vector>

namespace match_test {

struct ScriptStandIns {
    // Registers what is missing (once in the process) and clears the record.
    static void Install();
    static bool NumOnlyStandsIn();
    static bool QueueSoundStandsIn();
    // queue_sound's arguments since the last Clear.
    static std::vector<std::array<double, 6>>& QueuedSounds();
};

}  // namespace match_test

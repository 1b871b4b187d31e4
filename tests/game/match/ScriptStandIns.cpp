#include "game/match/ScriptStandIns.h"

#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace match_test {
namespace {
bool g_numOnly = false, g_queueSound = false;

WQ_SCRIPT_UNLISTED(StandIn_scr_num_only) {
    for (int key : {8, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57})
        if (s.Call(fn::keyboard_check_pressed, {key}).Truth()) return s.Return(1);
}

WQ_SCRIPT_UNLISTED(StandIn_queue_sound) {
    std::array<double, 6> args{};
    for (int i = 0; i < 6; ++i)
        args[i] = s.Arg(i).Real();
    ScriptStandIns::QueuedSounds().push_back(args);
}
}  // namespace

void ScriptStandIns::Install() {
    // Registered at most once in the process, after every real entry has registered itself.
    static const bool numOnly = !FindRegisteredEntry("wql_Script_scr_num_only");
    static const bool queueSound = !FindRegisteredEntry("wql_Script_queue_sound");
    static const bool installed = [] {
        if (numOnly) EntryRegistration("wql_Script_scr_num_only", StandIn_scr_num_only);
        if (queueSound) EntryRegistration("wql_Script_queue_sound", StandIn_queue_sound);
        return true;
    }();
    (void)installed;
    g_numOnly = numOnly;
    g_queueSound = queueSound;
    QueuedSounds().clear();
}

bool ScriptStandIns::NumOnlyStandsIn() {
    return g_numOnly;
}

bool ScriptStandIns::QueueSoundStandsIn() {
    return g_queueSound;
}

std::vector<std::array<double, 6>>& ScriptStandIns::QueuedSounds() {
    static std::vector<std::array<double, 6>> queued;
    return queued;
}

}  // namespace match_test

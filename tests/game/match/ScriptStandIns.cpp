#include "game/match/ScriptStandIns.h"

#include "kit/Kit.h"
#include "resources/Resources.h"

using namespace wq;

namespace match_test {
namespace {
bool g_numOnly = false;

WQ_SCRIPT_UNLISTED(StandIn_scr_num_only) {
    for (int key : {8, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57})
        if (s.Call(fn::keyboard_check_pressed, {key}).Truth()) return s.Return(1);
}
}  // namespace

void ScriptStandIns::Install() {
    // Registered at most once in the process, after every real entry has registered itself.
    static const bool numOnly = !FindRegisteredEntry("wql_Script_scr_num_only");
    static const bool installed = [] {
        if (numOnly) EntryRegistration("wql_Script_scr_num_only", StandIn_scr_num_only);
        return true;
    }();
    (void)installed;
    g_numOnly = numOnly;
}

bool ScriptStandIns::NumOnlyStandsIn() {
    return g_numOnly;
}

}  // namespace match_test

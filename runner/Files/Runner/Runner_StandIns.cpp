#include "Files/Runner/Runner_StandIns.h"

bool ScriptObjectMode = false;
bool Option_ShowErrors = true;
bool Option_AbortOnAllErrors = false;
bool Option_MarkUnsetVariables = false;
double ComparisonEpsilon = 1e-10;
EventContext CurrentEvent = {0, 0, 0, 0};

void StandIns_Reset() {
    ScriptObjectMode = false;
    Option_ShowErrors = true;
    Option_AbortOnAllErrors = false;
    Option_MarkUnsetVariables = false;
    PendingRoom = ROOM_NONE;
    ComparisonEpsilon = 1e-10;
    CurrentEvent = {0, 0, 0, 0};
}

// Until the remote-debugger link is built: no debugger connected, nothing pauses.
#include "Files/Debug/Debug.h"

void Debug_Update() {}
void Debug_RequestPause() {}
void Debug_WaitWhilePaused() {}

bool Debug_DebuggerTakesError(const char*) {
    return false;
}

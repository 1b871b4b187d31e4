// Until the debug overlay and the remote debugger are built: no overlay to draw, no debugger
// connected, nothing pauses.
#include "Files/Debug/Debug.h"

void Debug_Update() {}
void Debug_RequestPause() {}
void Debug_WaitWhilePaused() {}

void Debug_OverlayEndFrame() {}

bool Debug_DebuggerTakesError(const char*) {
    return false;
}

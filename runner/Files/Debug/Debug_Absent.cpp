// Until the debug overlay and the remote debugger are built: no overlay to draw, no debugger linked.
#include "Files/Debug/Debug.h"

void Debug_OverlayEndFrame() {}

bool Debug_DebuggerTakesError(const char*) {
    return false;
}

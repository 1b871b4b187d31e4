// Until the remote debugger is built: no debugger is connected, nothing pauses.
#include "Files/Debug/Debug.h"

void Debug_Update() {}
void Debug_RequestPause() {}

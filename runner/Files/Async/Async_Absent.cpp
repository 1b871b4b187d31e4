// Until script callbacks from other threads are built: none is ever pending.
#include "Files/Async/Async.h"

void Async_RunScriptCallbacks() {}

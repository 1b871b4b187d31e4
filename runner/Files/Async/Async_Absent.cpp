// Until the platform services and script callbacks are built: none is ever pending.
#include "Files/Async/Async.h"

void Async_ServicesTick() {}
void Async_RunScriptCallbacks() {}

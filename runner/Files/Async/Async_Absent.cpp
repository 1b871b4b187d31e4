// Until the platform services, script callbacks and HTTP workers are built: none is ever pending.
#include "Files/Async/Async.h"

void Async_ServicesTick() {}
void Async_RunScriptCallbacks() {}
void Async_ReapWorkerThreads() {}

// Until the asynchronous request layer is built: no request is ever pending.
#include "Files/Async/Async.h"

void Async_ServicesTick() {}
void Async_RunScriptCallbacks() {}
void Async_ReapWorkerThreads() {}
void Async_ProcessRequests() {}

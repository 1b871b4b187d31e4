// The asynchronous request layer as the main loop calls it: requests whose answers arrive on other
// threads (downloads, dialogs, platform services) hand their events over with Async_Deliver
// (Run_Phases.h) during the asynchronous phase of the step.
#pragma once

// Once per step, with the input: the platform services (achievements, leaderboards, social)
// take their turn.
void Async_ServicesTick();
// The asynchronous phase: script callbacks queued by other threads run, finished worker threads
// are joined, and every finished request delivers its event.
void Async_RunScriptCallbacks();
void Async_ReapWorkerThreads();
void Async_ProcessRequests();

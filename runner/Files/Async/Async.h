// The asynchronous request layer as the main loop calls it: requests whose answers arrive later
// (downloads, dialogs, buffer groups, platform services) are contexts on the request list
// (Async_Request.h); their events reach the game through Async_Deliver (Run_Phases.h) during the
// asynchronous phase of the step.
#pragma once

// Once per step, with the input: the platform services (achievements, leaderboards, social)
// take their turn.
void Async_ServicesTick();
// The asynchronous phase: script callbacks queued by other threads run, finished worker threads
// are joined, and the request list is walked: progress of requests still receiving, then every
// finished request delivers its event and is destroyed.
void Async_RunScriptCallbacks();
void Async_ReapWorkerThreads();
void Async_ProcessRequests();

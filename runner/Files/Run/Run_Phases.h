// The event phases of a game step: step (begin, normal, end), alarms, keyboard, mouse, joystick,
// the "other" events of position and views, and the asynchronous events of finished requests.
//
// A phase walks the objects listed for its event (BuildObjectEventLists) and, for each, the live
// instances of exactly that object in list order, taking the next one before the event runs. It
// takes a number from PhaseCounter and skips instances stamped later (made while it runs), as
// well as instances marked for removal and deactivated ones.
#pragma once

#include <cstdint>

// The map handed to the running asynchronous event; -1 outside one (the async_load variable).
extern int32_t AsyncLoadMap;

// The legacy joysticks: presence bits (bit 0 joystick 1, bit 1 joystick 2) and the rescan request.
extern uint32_t JoystickPresence;
extern bool JoystickRescanRequested;

// The mouse position the mouse phase read last (room coordinates) and the one before it.
extern int32_t PhaseMouseX, PhaseMouseY;
extern int32_t PhaseMousePreviousX, PhaseMousePreviousY;

// Performs (type, number) on every instance of every object listed for it, as described above.
void Phase_Dispatch(int32_t type, int32_t number);

void Phase_Step(int32_t number);
void Phase_Alarms();
void Phase_Keyboard();
void Phase_Mouse();
void Phase_Joystick();
void Phase_Other();
void HandleAsync();
// Raises asynchronous event `number` (60 to 64, 67, 69 to 75; others are ignored) on the
// instances of the objects listed for it, without the pending-room filter.
void HandleAsyncEvent(int32_t number);
// Hands a finished request's event to the game: async_load names `map` while event `number`
// runs (when it is 60 or more), then the map is destroyed and async_load is -1 again.
void Async_Deliver(int32_t number, int32_t map);
// The progress map of an HTTP request in progress: {"id", "status" 1, "url", "contentLength",
// "sizeDownloaded"}; answers 62 (the HTTP event).
int32_t HTTP_BuildProgressMap(int32_t requestId, const char* url, double contentLength, double received,
                              int32_t* map);
void Joystick_Detect();

// Forgets the joystick scan, the mouse positions and async_load (tests, a new run).
void Phases_ResetState();

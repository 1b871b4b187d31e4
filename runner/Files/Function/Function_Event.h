// The built-ins that reach into the running game: performing events on self and the parent's
// version of the running event, variables by name, alarms, the game's frame rate and debug
// output.
#pragma once

#include <cstdint>

class CInstance;

// Self's event (type, number) found through its object and ancestors, with `other`; nothing for
// a type or number outside the event tables, or without a self.
void Event_PerformOnSelf(CInstance* self, CInstance* other, int32_t type, int32_t number);
// The parent's version of the running event on self and other; nothing when the running code's
// object has no parent.
void Event_Inherited(CInstance* self, CInstance* other);

// The game's frame rate: value frames per second (type 0) or microseconds per frame (type 1); 0
// unsets it. A negative value is refused with a message.
void Game_SetSpeed(double value, int32_t type);
// 0 when unset; frames per second for type 0, microseconds per frame otherwise.
double Game_GetSpeed(int32_t type);

// Registers event_perform ... debug_event.
void EventFunctions_Register();

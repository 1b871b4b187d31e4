// Process state that the game-data reader, the game options, the collector and the world own.
// The runtime tables read it; it is defined here, with its defaults, until those parts take it
// over (each then moves its entry to its own file).
#pragma once

#include <cstdint>

#include "Files/Run/Run_PendingRoom.h"  // PendingRoom, which the main loop owns

// Game data (header info flags): script-object mode.
extern bool ScriptObjectMode;

// Game options (defaults as reset before every load).
extern bool Option_ShowErrors;          // error dialogs shown; "-noerrors" clears it
extern bool Option_AbortOnAllErrors;    // every error aborts
extern bool Option_MarkUnsetVariables;  // unset variables read as 12345678.9

// The epsilon of value comparisons (math_set_epsilon), initially 1e-10.
extern double ComparisonEpsilon;

// The running event, saved and restored around every nested event. A timeline moment runs as
// event type 100000 (number: the moment's time; object: the timeline); a shader compilation
// reports as type -1.
struct EventContext {
    int32_t event_type;
    int32_t event_number;
    int32_t event_object;
    int32_t event_action;
};
extern EventContext CurrentEvent;
constexpr int32_t EVENT_TYPE_TIMELINE = 100000;
constexpr int32_t EVENT_TYPE_SHADER = -1;

// Back to the defaults above, and no pending room (tests, restart of the start sequence).
void StandIns_Reset();

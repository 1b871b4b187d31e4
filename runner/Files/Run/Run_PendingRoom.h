// The room change the main loop carries out after the current step. While one is pending, events
// reach only persistent instances (or any, in a persistent room) and timeline moments wait.
#pragma once

#include <cstdint>

// -1 none, a room index, or one of the changes below.
extern int32_t PendingRoom;
enum : int32_t {
    ROOM_NONE = -1,
    ROOM_END_GAME = -100,
    ROOM_RESTART = -200,
    ROOM_LOAD_GAME = -300,
    ROOM_ABORT = -400,  // end the run (an aborting error, a chained game)
};

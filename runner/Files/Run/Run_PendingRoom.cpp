#include "Files/Run/Run_PendingRoom.h"

int32_t PendingRoom = ROOM_NONE;

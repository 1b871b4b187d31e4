// The physics world of a room and the bodies of its instances.
#pragma once

#include <cstdint>

class CInstance;
class CLiveRoom;

// Steps the room's world at `speed` steps per second; false when the room has no world (the
// instances then move by their speeds).
bool Physics_Step(CLiveRoom* room, int32_t speed, bool anyPath);
// A body for an instance of an object that uses physics, in a room with a world (called only
// then), and its removal.
void Physics_CreateBody(CLiveRoom* room, CInstance* instance);
void Physics_DestroyBody(CInstance* instance);

// The physics world of a room and the bodies of its instances: what rooms, instances and the
// main loop call (the records themselves are in Physics_World.h).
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
// The live room's world from its definition's physics settings (nothing when it has none), and
// its removal with every body, joint and particle still in it.
void Physics_CreateRoomWorld(CLiveRoom* room);
void Physics_DestroyRoomWorld(CLiveRoom* room);
// A world for `room` made by script (physics_world_create): a room that has one takes the new
// scale and update rate only.
void Physics_CreateScriptWorld(CLiveRoom* room, float scale, int32_t updateSpeed);
// Frees the fixture and joint tables and restarts their ids (process start state).
void Physics_Reset();

// The collision queries behind collision_point ... instance_furthest, position_destroy and
// position_change: which instance of a target meets a point, a rectangle, an ellipse, a segment or
// an instance placed somewhere, and the counts and distances over a target's instances.
//
// Targets: -3 every instance (the room's active list, lowest depth first); 100000 or more one
// instance by id; any other value an object, covering its instances and those of its descendants.
// Only active instances (in the active list, neither marked nor deactivated) are ever found.
// In collision-tree mode the rectangle, line and place queries of an object with enough instances
// search the tree (Room_Collision.h); everything else walks the lists.
#pragma once

#include <cstdint>

class CInstance;
class CObjectWq;

// The first instance found, or null.
CInstance* Instance_FindCollisionPoint(CInstance* self, float x, float y, int32_t target, bool precise,
                                       bool leaveSelfOut);
CInstance* Instance_FindCollisionRectangle(CInstance* self, float x1, float y1, float x2, float y2,
                                           int32_t target, bool precise, bool leaveSelfOut);
CInstance* Instance_FindCollisionEllipse(CInstance* self, float x1, float y1, float x2, float y2,
                                         int32_t target, bool precise, bool leaveSelfOut);
CInstance* Instance_FindCollisionLine(CInstance* self, float x1, float y1, float x2, float y2, int32_t target,
                                      bool precise, bool leaveSelfOut);
// The first instance whose precise point test holds.
CInstance* Instance_FindAtPosition(float x, float y, int32_t target);
bool Instance_PositionMeeting(float x, float y, int32_t target);
// With self moved to (x, y): the first instance meeting it (precise); self's place is restored.
CInstance* Instance_FindPlace(CInstance* self, float x, float y, int32_t target);
bool Instance_PlaceMeeting(CInstance* self, int32_t target, float x, float y);
// Self at (x, y) meets no instance (empty) / no solid instance (free).
bool Instance_PlaceEmpty(CInstance* self, float x, float y);
bool Instance_PlaceFree(CInstance* self, float x, float y);
// instance_number without a self or other (Function_Direct.h).
int32_t Instance_Number(int32_t target);
// The n-th (0-based) active instance of the target in walking order; null when there is none
// (an id answers itself for n 0 only; -1, -2 and -4 answer null).
CInstance* Instance_FindNth(int32_t target, int32_t n);
// The smallest gap between self's bounding box and that of an instance of the target (-2 other,
// -3 all, an object, an id); 1000000 when there is none or without a self.
double Instance_DistanceToObject(CInstance* self, CInstance* other, int32_t target);
// Null for an instance id.
CInstance* Instance_Nearest(float x, float y, int32_t target);
CInstance* Instance_Furthest(float x, float y, int32_t target);
void Instance_DestroyAtPosition(float x, float y);
void Instance_ChangeAtPosition(float x, float y, int32_t objectIndex, bool performEvents);
// 2 walk the lists (an id, or list mode), -1 the target names no object (-3 included), 1 search
// the tree (the object has at least as many instances as the tree is high), else 2.
int32_t Collision_QueryMode(int32_t target, CObjectWq** object);

// Registers collision_point ... position_change, instance_find, instance_exists and
// distance_to_object.
void CollisionFunctions_Register();

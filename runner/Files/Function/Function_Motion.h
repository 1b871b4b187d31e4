// The motion routines behind move_snap ... move_bounce_all and the motion-planning steps and paths
// behind mp_linear_step ... mp_potential_settings: moving an instance by snapping, wrapping, toward a
// point, into contact, out of collisions, bouncing, and stepping or planning a path toward a goal
// around obstacles. A "free" spot is one where the instance meets no solid instance (or, where the
// routine checks all instances, no instance at all).
#pragma once

#include <cstdint>

class CInstance;
class CPath;

void Instance_MoveSnap(CInstance* instance, float hsnap, float vsnap);
// 1 when each coordinate whose snap is above 0 lies within 0.001 of its nearest multiple.
bool Instance_PlaceSnapped(const CInstance* instance, double hsnap, double vsnap);
// Up to 100 random spots of the room (snapped down to the grid where a snap is above 0), the first
// one free of solid instances; the instance stays where it is when none is.
void Instance_MoveRandom(CInstance* instance, int32_t hsnap, int32_t vsnap);
// The wrap of the action library: by the sprite's size, only for an instance moving outward.
void Instance_MoveWrap(CInstance* instance, bool horizontal, bool vertical);
// The wrap of move_wrap: an instance more than `margin` outside an edge comes in at the other side.
void Instance_MoveWrapMargin(CInstance* instance, bool horizontal, bool vertical, float margin);
// Into contact when free where it stands, else out of contact (solid instances, 1000 steps).
void Instance_MoveContactEither(CInstance* instance, float direction);
// The distance from the instance's bounding box to the point (0 inside it).
double Instance_DistanceToPoint(CInstance* instance, double x, double y);
void Instance_MoveTowardsPoint(CInstance* instance, float x, float y, float speed);
void Instance_MoveContact(CInstance* instance, float direction, float maxDistance, bool all);
// True when the final spot is free.
bool Instance_MoveOutside(CInstance* instance, float direction, float maxDistance, bool all);
void Instance_MoveBounce(CInstance* instance, bool advanced, bool all);

// Motion planning. `object` -3 with `checkAll`: any instance blocks; -3 without: solid ones; an
// object or instance: only that target blocks.
bool Instance_MPSpotFree(CInstance* instance, float x, float y, int32_t object, bool checkAll);
// True when the goal was reached (or lay within one step, even when that spot was taken).
bool Instance_StepLinear(CInstance* instance, float x, float y, float stepSize, int32_t object,
                         bool checkAll);
bool Instance_StepPotential(CInstance* instance, float x, float y, float stepSize, int32_t object,
                            bool checkAll);
// Fill the path with the steps to the goal without moving the instance; false when it was not
// reached (the path then holds the way tried).
bool Instance_PathLinear(CInstance* instance, CPath* path, float x, float y, float stepSize, int32_t object,
                         bool checkAll);
bool Instance_PathPotential(CInstance* instance, CPath* path, float x, float y, float stepSize, float factor,
                            int32_t object, bool checkAll);

struct MPSettings {
    float maxRotation = 30.0f;
    float rotationStep = 10.0f;
    float lookAhead = 3.0f;
    bool rotateOnSpot = true;
};
// Each number below 1 becomes 1.
void MP_PotentialSettings(float maxRotation, float rotationStep, float lookAhead, bool rotateOnSpot);
const MPSettings& MP_GetSettings();
void MP_ResetSettings();

// The direction from the first point to the second in degrees (0 right, 90 up), not snapped.
float Point_Direction(float x1, float y1, float x2, float y2);
// The smaller angle between two directions, 0..180.
float Angle_Difference(float a, float b);

// Registers move_snap ... mp_potential_settings.
void MotionFunctions_Register();

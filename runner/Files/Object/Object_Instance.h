// CInstance: one live instance of a game object in the current room: its identity and object, its
// image and collision box, its motion, alarms, path and timeline state, its place in the room's
// depth-ordered list, and its script variables (the slots of its QzObjectBase part).
//
// Setters that change geometry mark the bounding box dirty and tell the collision tree; setters
// that change motion keep direction/speed and hspeed/vspeed coupled. All motion arithmetic is in
// single precision, as scripts observe it.
#pragma once

#include <cstdint>

#include "Files/Object/Object_Base.h"
#include "Files/Object/Object_Hash.h"

class CCode;
class CObjectWq;
class CLiveRoom;

constexpr int32_t INSTANCE_ALARM_COUNT = 12;
enum : uint8_t { INSTANCE_IN_NO_LIST = 0, INSTANCE_IN_ACTIVE = 1, INSTANCE_IN_DEACTIVATED = 2 };
// Instance ids start here; a target of this value or more names an instance.
constexpr int32_t INSTANCE_ID_BASE = 100000;

// The dispatch pass counter: each event phase takes its value and increments it; an instance
// stamps the value it had when it was made, and a phase skips instances stamped after it began.
extern int64_t PhaseCounter;

class CSkeletonInstance;

class CInstance : public QzObjectBase {
public:
    // Registers the instance in the object table with the game's instance slot count (sparse
    // slots), binds the object (an index of -1 becomes 0; joining its instance lists when
    // `addToObjectLists`) and takes the object's sprite, mask, depth and flags.
    CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists = true);
    ~CInstance() override;

    // The object record, or null when object_index names no object.
    CObjectWq* ObjectRecord() const;

    // Binding to an object: leaves the lists of the bound object, then takes the new object's
    // defaults (see the constructor). A missing object leaves the other fields as they were.
    void SetObjectIndex(int32_t objectIndex, bool addToObjectLists);
    // instance_change: the fields change now; the object lists and the depth order follow when
    // the deferred lists are next brought up to date.
    void ChangeObjectIndex(int32_t objectIndex);
    // Drains one object change: leaves the previous object's lists, joins the current object's,
    // and re-sorts an active instance into the room's depth order.
    void MoveObjectLists();
    // Joins the instance lists of its object (leaving any it is in); leaves them.
    void JoinObjectLists();
    void LeaveObjectLists();

    void SetSpriteIndex(int32_t sprite);
    int32_t GetImageNumber() const;
    void SetPosition(float x, float y);
    void SetImageXScale(float scale);
    void SetImageYScale(float scale);
    void SetImageAngle(float angle);
    void SetMaskIndex(int32_t mask);

    void SetDirection(float degrees);
    void SetSpeed(float speed);
    void SetHSpeed(float hspeed);
    void SetVSpeed(float vspeed);
    void AddMotion(float direction, float length);
    void ComputeDirectionSpeed();
    void ComputeHVSpeed();
    void ApplyFrictionAndGravity();

    int32_t GetAlarm(int32_t i) const;
    void SetAlarm(int32_t i, int32_t value);

    void SetPathPosition(float position);
    void SetPathPositionPrevious(float position);
    void SetPathSpeed(float speed) { path_speed = speed; }
    // path_start: puts the instance on a path. A missing or empty path, or a negative scale,
    // leaves path_index -1; a negative speed starts from the end. Relative paths are placed from
    // the current position, absolute ones put the instance on the path's start.
    void StartPath(int32_t path, float speed, float scale, float orientation, bool relative,
                   int32_t endAction);
    // One step along the path: moves the instance to its next point (direction takes the move's
    // direction, the speeds end at 0) and applies the end action. True when an end was reached
    // with a non-zero path speed.
    bool AdvancePath();

    // The bounding box from the collision sprite (mask, else sprite), origin, scale and angle.
    void Compute_BoundingBox(bool updateTree);
    // Recomputes the box when it is dirty.
    void EnsureBoundingBox() {
        if (bboxDirty) Compute_BoundingBox(true);
    }
    // Marks the box dirty and tells the collision tree.
    void MarkGeometryDirty();

    // Copies the state of another instance (persistent instances between rooms, room copies).
    void CopyFrom(const CInstance* source, bool addToObjectLists);

    // Active: neither destroyed-and-waiting nor deactivated.
    bool IsActive() const { return !marked && !deactivated; }

    bool bboxDirty = true;
    bool visible = true;
    bool solid = false;
    bool persistent = false;
    bool marked = false;       // destroyed, waiting to be removed
    bool deactivated = false;  // not in the active list
    bool destroyed = false;    // its Destroy event has been started
    bool carriedOver = false;  // brought into a new room; room start skips its Create once
    int64_t createdStamp;

    int32_t id;
    int32_t object_index;
    void* physicsObject = nullptr;  // the physics area's body, owned there
    // The skeleton of a skeleton sprite (Skeleton_InstanceOf), owned by the skeleton area.
    CSkeletonInstance* skeleton = nullptr;

    int32_t sprite_index = -1;
    float image_index = 0.0f;
    float image_speed = 1.0f;
    float image_xscale = 1.0f;
    float image_yscale = 1.0f;
    float image_angle = 0.0f;
    float image_alpha = 1.0f;
    int32_t image_blend = 0xFFFFFF;
    int32_t mask_index = -1;
    bool preciseCollision = false;

    float x, y;
    float xstart, ystart;
    float xprevious, yprevious;
    float direction = 0.0f;
    float speed = 0.0f;
    float friction = 0.0f;
    float gravity_direction = 270.0f;
    float gravity = 0.0f;
    float hspeed = 0.0f;
    float vspeed = 0.0f;

    int32_t bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;
    int32_t alarm[INSTANCE_ALARM_COUNT];

    int32_t path_index = -1;
    float path_position = 0.0f;
    float path_positionprevious = 0.0f;
    float path_speed = 0.0f;
    float path_scale = 1.0f;
    float path_orientation = 0.0f;
    int32_t path_endaction = 0;
    float pathXStart = 0.0f, pathYStart = 0.0f;

    int32_t timeline_index = -1;
    float timelinePositionPrevious = 0.0f;
    float timeline_position = 0.0f;
    float timeline_speed = 1.0f;
    bool timeline_running = false;
    bool timeline_loop = false;

    bool outsideRoom = false;
    CCode* creationCode = nullptr;  // from the room's instance definition; not owned
    // The object whose instance lists hold the instance (-1: none). It differs from object_index
    // while a change of object waits on the object-change list.
    int32_t listedObject = -1;
    int32_t mouseOverState = 2;
    int32_t layer = -1;
    bool onLayer = false;

    // The room's depth-ordered active list (or its deactivated list).
    CInstance* depthNext = nullptr;
    CInstance* depthPrev = nullptr;
    uint8_t roomList = 0;  // INSTANCE_IN_* : which of the room's lists holds it
    float depth = 0.0f;
    float sortDepth = 0.0f;

    // The with iterator's gather list.
    CInstance* gatherNext = nullptr;
    CInstance* gatherPrev = nullptr;
    bool gathered = false;

    // Membership of the deferred lists (each instance is on each list at most once).
    bool onObjectChangeList = false;
    bool onDepthChangeList = false;
    bool onActivationList = false;
};

// Tells the collision tree that the instance's box changed (nothing outside tree mode).
void CollisionMarkDirty(CInstance* instance);

// The instance-id map of the current room (id -> instance).
extern Hash<CInstance>& InstanceIdMap;
// The instance with that id, marked and deactivated ones included; null for a negative id or
// none.
CInstance* Instance_FindById(int32_t id);
// Game end: deletes every instance of the id map and empties it.
void Instances_DeleteAll();

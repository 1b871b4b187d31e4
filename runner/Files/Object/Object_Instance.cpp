#include "Files/Object/Object_Instance.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Files/Debug/Debug_Profiler.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Table.h"
#include "Files/Option/Option_Main.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Physics/Physics.h"
#include "Files/Room/Room_Collision.h"
#include "Files/Room/Room_Run.h"
#include "Files/ScriptObject/ScriptObject.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Sprite/Sprite_Shape.h"
#include "Files/Variable/Variable.h"
#include "Files/Variable/Variable_List.h"

// Never destroyed: its nodes belong to the memory manager, which may be gone at process exit.
Hash<CInstance>& InstanceIdMap = *new Hash<CInstance>(1024);
int64_t PhaseCounter = 0;

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kSnap = 0.0001f;

float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}

// A value within 0.0001 of an integer becomes that integer (never -0).
float Snap(float v) {
    if (!(std::fabs(v) < 2147483647.0f)) return v;
    float r = static_cast<float>(std::lround(v));
    return std::fabs(v - r) < kSnap ? r : v;
}

// Box edges: nearest integer (ties to even), or truncation in collision-tree mode.
int32_t R(float v) {
    if (!(std::fabs(v) < 2147483647.0f)) return v < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(Option_CollisionTree ? std::trunc(v) : std::nearbyint(v));
}

int32_t Truncate(float v) {
    if (!(std::fabs(v) < 2147483647.0f)) return v < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(v);
}

bool SpriteShapeOf(int32_t sprite, SpriteShape* out) {
    return Sprite_GetShape(sprite, out);
}
}  // namespace

void CollisionMarkDirty(CInstance* instance) {
    Collision_MarkDirty(instance);
}

CInstance::CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists)
    : QzObjectBase(Code_Variable_InstanceCount(), static_cast<uint32_t>(ValueKind::Unset)),
      createdStamp(PhaseCounter),
      id(id),
      object_index(-1),
      x(x),
      y(y),
      xstart(x),
      ystart(y),
      xprevious(x),
      yprevious(y) {
    for (int32_t& a : alarm)
        a = -1;
    SetObjectIndex(objectIndex, addToObjectLists);
    ObjectTable_Add(this);
    objectClass = OBJECT_CLASS_INSTANCE;
    // Script objects see the instance's built-in variables as accessor properties.
    if (ScriptObjectMode) JS_AddBuiltinVariableAccessors(this, false);
}

CInstance::~CInstance() {
    LeaveObjectLists();
    if (physicsObject) Physics_DestroyBody(this);
    physicsObject = nullptr;
    if (skeleton) Skeleton_FreeInstance(this);
    if (tableIndex >= 0) ObjectTable_Remove(this);
    CollisionTree_Remove(this);
    DeferredLists_Forget(this);
}

CObjectWq* CInstance::ObjectRecord() const {
    return Object_Data(object_index);
}

void CInstance::JoinObjectLists() {
    LeaveObjectLists();
    CObjectWq* object = ObjectRecord();
    if (!object) return;
    Object_AddInstance(object, this);
    listedObject = object_index;
}

void CInstance::LeaveObjectLists() {
    if (listedObject < 0) return;
    Object_RemoveInstance(Object_Data(listedObject), this);
    listedObject = -1;
}

namespace {
// The object's defaults that binding and changing object both take.
void TakeObjectDefaults(CInstance* instance, const CObjectWq* object) {
    instance->mask_index = object->maskIndex;
    instance->depth = static_cast<float>(object->depth);
    instance->solid = object->IsSolid();
    instance->visible = object->IsVisible();
    instance->persistent = object->IsPersistent();
    instance->SetSpriteIndex(object->spriteIndex);
}
}  // namespace

void CInstance::SetObjectIndex(int32_t objectIndex, bool addToObjectLists) {
    LeaveObjectLists();
    object_index = objectIndex == -1 ? 0 : objectIndex;
    CObjectWq* object = ObjectRecord();
    if (!object) return;
    if (addToObjectLists) JoinObjectLists();
    TakeObjectDefaults(this, object);
    MarkGeometryDirty();
}

void CInstance::ChangeObjectIndex(int32_t objectIndex) {
    ObjectChangeList_Add(this);
    object_index = objectIndex;
    CObjectWq* object = ObjectRecord();
    if (!object) return;
    TakeObjectDefaults(this, object);
    DepthSortList_Add(this);
    if (physicsObject) Physics_DestroyBody(this);
    physicsObject = nullptr;
    if (object->usesPhysics && CurrentRoom && CurrentRoom->physicsWorld) Physics_CreateBody(CurrentRoom, this);
    MarkGeometryDirty();
}

void CInstance::MoveObjectLists() {
    if (listedObject < 0) return;  // not listed (a deactivated or carried copy): nothing to move
    JoinObjectLists();
    if (!deactivated && CurrentRoom) {
        CurrentRoom->RemoveActive(this);
        CurrentRoom->InsertActive(this);
    }
}

void CInstance::MarkGeometryDirty() {
    bboxDirty = true;
    CollisionMarkDirty(this);
}

void CInstance::SetSpriteIndex(int32_t sprite) {
    sprite_index = sprite;
    SpriteShape shape;
    int32_t frames = SpriteShapeOf(sprite, &shape) ? shape.frameCount : 0;
    if (std::isfinite(image_index) && std::trunc(image_index) >= static_cast<float>(frames))
        image_index = 0.0f;
    MarkGeometryDirty();
}

int32_t CInstance::GetImageNumber() const {
    SpriteShape shape;
    return SpriteShapeOf(sprite_index, &shape) ? shape.frameCount : 0;
}

void CInstance::SetPosition(float nx, float ny) {
    if (nx == x && ny == y) return;
    x = nx;
    y = ny;
    MarkGeometryDirty();
}

void CInstance::SetImageXScale(float scale) {
    if (scale == image_xscale) return;
    image_xscale = scale;
    MarkGeometryDirty();
}

void CInstance::SetImageYScale(float scale) {
    if (scale == image_yscale) return;
    image_yscale = scale;
    MarkGeometryDirty();
}

void CInstance::SetImageAngle(float angle) {
    if (angle == image_angle) return;
    image_angle = angle;
    MarkGeometryDirty();
}

void CInstance::SetMaskIndex(int32_t mask) {
    if (mask == mask_index) return;
    mask_index = mask;
    MarkGeometryDirty();
}

// ---- Motion ----
void CInstance::SetDirection(float degrees) {
    if (std::isfinite(degrees)) {
        // The same value as adding or taking away 360 until it lies in 0..360, without the loop.
        degrees = std::fmod(degrees, 360.0f);
        if (degrees < 0.0f) degrees += 360.0f;
    }
    direction = std::fmod(degrees, 360.0f);
    ComputeHVSpeed();
}

void CInstance::SetSpeed(float s) {
    if (s == speed) return;
    speed = s;
    ComputeHVSpeed();
}

void CInstance::SetHSpeed(float h) {
    if (h == hspeed) return;
    hspeed = h;
    ComputeDirectionSpeed();
}

void CInstance::SetVSpeed(float v) {
    if (v == vspeed) return;
    vspeed = v;
    ComputeDirectionSpeed();
}

void CInstance::AddMotion(float dir, float length) {
    float r = Radians(dir);
    hspeed += std::cos(r) * length;
    vspeed -= std::sin(r) * length;
    ComputeDirectionSpeed();
}

void CInstance::ComputeDirectionSpeed() {
    if (hspeed != 0.0f) {
        float a = std::atan2(vspeed, hspeed) * 180.0f / kPi;
        direction = a <= 0.0f ? -a : 360.0f - a;
    } else if (vspeed > 0.0f) {
        direction = 270.0f;
    } else if (vspeed < 0.0f) {
        direction = 90.0f;
    } else {
        direction = 0.0f;
    }
    direction = std::fmod(Snap(direction), 360.0f);
    speed = Snap(std::sqrt(vspeed * vspeed + hspeed * hspeed));
    MarkGeometryDirty();
}

void CInstance::ComputeHVSpeed() {
    float r = Radians(direction);
    hspeed = Snap(speed * std::cos(r));
    vspeed = Snap(-speed * std::sin(r));
    MarkGeometryDirty();
}

void CInstance::ApplyFrictionAndGravity() {
    if (friction != 0.0f) {
        float next = speed > 0.0f ? speed - friction : speed + friction;
        if ((speed > 0.0f && next < 0.0f) || (speed < 0.0f && next > 0.0f)) {
            speed = 0.0f;
            ComputeHVSpeed();
        } else if (speed != 0.0f) {
            speed = next;
            ComputeHVSpeed();
        }
    }
    if (gravity != 0.0f) AddMotion(gravity_direction, gravity);
}

int32_t CInstance::GetAlarm(int32_t i) const {
    return (i >= 0 && i < INSTANCE_ALARM_COUNT) ? alarm[i] : -1;
}

void CInstance::SetAlarm(int32_t i, int32_t value) {
    if (i >= 0 && i < INSTANCE_ALARM_COUNT) alarm[i] = value;
}

void CInstance::SetPathPosition(float position) {
    path_position = position < 0.0f ? 0.0f : position > 1.0f ? 1.0f : position;
}

void CInstance::SetPathPositionPrevious(float position) {
    path_positionprevious = position < 0.0f ? 0.0f : position > 1.0f ? 1.0f : position;
}

// ---- Paths ----
namespace {
// The path an instance can follow: it exists and has a length.
CPath* FollowablePath(int32_t index) {
    CPath* path = index >= 0 ? Path_Get(index) : nullptr;
    return path && path->GetLength() > 0.0f ? path : nullptr;
}
}  // namespace

void CInstance::StartPath(int32_t path, float speed, float scale, float orientation, bool relative,
                          int32_t endAction) {
    path_index = path;
    if (path < 0) return;
    CPath* p = FollowablePath(path);
    if (!p) {
        path_index = -1;
        return;
    }
    path_speed = speed;
    const float start = speed < 0.0f ? 1.0f : 0.0f;
    path_position = path_positionprevious = start;
    path_scale = scale;
    if (scale < 0.0f) {
        path_index = -1;
        return;
    }
    path_orientation = orientation;
    path_endaction = endAction;
    if (relative) {
        pathXStart = x;
        pathYStart = y;
    } else {
        SetPosition(p->GetX(start), p->GetY(start));
        pathXStart = p->GetX(0.0);
        pathYStart = p->GetY(0.0);
    }
}

bool CInstance::AdvancePath() {
    CPath* p = FollowablePath(path_index);
    if (!p) return false;
    const float length = p->GetLength();
    const float factor = p->GetSpeed(path_position);
    path_position += path_speed * (factor / (path_scale * 100.0f)) / length;

    bool ended = false;
    if (path_position >= 1.0f || path_position <= 0.0f) {
        ended = path_speed != 0.0f;
        switch (path_endaction) {
        case 0:
            if (path_speed != 0.0f) {
                path_position = 1.0f;
                path_index = -1;
            }
            break;
        case 1:
            path_position += path_position < 0.0f ? 1.0f : -1.0f;
            break;
        case 2: {
            const float o = Radians(path_orientation);
            const float dx = p->GetX(1.0) - p->GetX(0.0);
            const float dy = p->GetY(1.0) - p->GetY(0.0);
            const float ox = (std::sin(o) * dy + std::cos(o) * dx) * path_scale;
            const float oy = (std::cos(o) * dy - std::sin(o) * dx) * path_scale;
            if (path_position < 0.0f) {
                pathXStart -= ox;
                pathYStart -= oy;
                path_position += 1.0f;
            } else {
                pathXStart += ox;
                pathYStart += oy;
                path_position -= 1.0f;
            }
            break;
        }
        case 3:
            if (path_position < 0.0f) {
                path_position = -path_position;
                path_speed = std::fabs(path_speed);
            } else {
                path_position = 2.0f - path_position;
                path_speed = -std::fabs(path_speed);
            }
            break;
        default:
            path_position = 1.0f;
            path_index = -1;
            break;
        }
    }

    const float rx = p->GetX(path_position) - p->GetX(0.0);
    const float ry = p->GetY(path_position) - p->GetY(0.0);
    const float o = Radians(path_orientation);
    const float tx = (std::sin(o) * ry + std::cos(o) * rx) * path_scale + pathXStart;
    const float ty = (std::cos(o) * ry - std::sin(o) * rx) * path_scale + pathYStart;

    // The move sets the direction; the speeds themselves end at 0 so that the motion phase does
    // not move the instance a second time.
    SetHSpeed(tx - x);
    SetVSpeed(ty - y);
    if (speed != 0.0f) {
        speed = 0.0f;
        ComputeHVSpeed();
    }
    SetPosition(tx, ty);
    return ended;
}

// ---- Bounding box ----
void CInstance::Compute_BoundingBox(bool updateTree) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_Compute_BoundingBox);
    int32_t sprite = mask_index >= 0 ? mask_index : sprite_index;
    SpriteShape s;
    if (!SpriteShapeOf(sprite, &s)) {
        bbox_left = bbox_right = Truncate(x);
        bbox_top = bbox_bottom = Truncate(y);
        preciseCollision = false;
    } else if (image_angle == 0.0f) {
        float w = static_cast<float>(s.right - s.left + 1);
        float h = static_cast<float>(s.bottom - s.top + 1);
        bbox_left = R(static_cast<float>(s.left - s.xorigin) * image_xscale + x);
        bbox_right = R(w * image_xscale + static_cast<float>(bbox_left));
        if (bbox_right < bbox_left) std::swap(bbox_left, bbox_right);
        bbox_top = R(static_cast<float>(s.top - s.yorigin) * image_yscale + y);
        bbox_bottom = R(h * image_yscale + static_cast<float>(bbox_top));
        if (bbox_bottom < bbox_top) std::swap(bbox_top, bbox_bottom);
        bbox_right -= 1;
        bbox_bottom -= 1;
        preciseCollision = s.precise;
    } else {
        float a1 = static_cast<float>(std::min(s.left, s.right) - s.xorigin) * image_xscale;
        float a2 = static_cast<float>(std::max(s.left, s.right) - s.xorigin + 1) * image_xscale;
        float b1 = static_cast<float>(std::min(s.top, s.bottom) - s.yorigin) * image_yscale;
        float b2 = static_cast<float>(std::max(s.top, s.bottom) - s.yorigin + 1) * image_yscale;
        float theta = image_angle * kPi / 180.0f;
        float c = std::cos(theta), sn = std::sin(theta);
        bbox_left = R(x + std::min(c * a1, c * a2) + std::min(sn * b1, sn * b2));
        bbox_right = R(x + std::max(c * a1, c * a2) + std::max(sn * b1, sn * b2)) - 1;
        bbox_top = R(std::min(c * b1, c * b2) + y - std::max(sn * a1, sn * a2));
        bbox_bottom = R(std::max(c * b1, c * b2) + y - std::min(sn * a1, sn * a2)) - 1;
        preciseCollision = s.precise;
    }
    bboxDirty = false;
    if (updateTree) CollisionTree_Update(this);
}

// ---- Copies ----
void CInstance::CopyFrom(const CInstance* source, bool addToObjectLists) {
    LeaveObjectLists();
    carriedOver = false;
    id = source->id;
    sprite_index = source->sprite_index;
    image_index = source->image_index;
    image_speed = source->image_speed;
    image_xscale = source->image_xscale;
    image_yscale = source->image_yscale;
    image_angle = source->image_angle;
    image_alpha = source->image_alpha;
    image_blend = source->image_blend;
    mask_index = source->mask_index;
    depth = source->depth;
    preciseCollision = source->preciseCollision;
    x = source->x;
    y = source->y;
    xstart = source->xstart;
    ystart = source->ystart;
    xprevious = source->xprevious;
    yprevious = source->yprevious;
    direction = source->direction;
    speed = source->speed;
    friction = source->friction;
    gravity_direction = source->gravity_direction;
    gravity = source->gravity;
    hspeed = source->hspeed;
    vspeed = source->vspeed;
    bboxDirty = source->bboxDirty;
    if (bboxDirty) CollisionMarkDirty(this);
    bbox_left = source->bbox_left;
    bbox_top = source->bbox_top;
    bbox_right = source->bbox_right;
    bbox_bottom = source->bbox_bottom;
    visible = source->visible;
    solid = source->solid;
    persistent = source->persistent;
    object_index = source->object_index;
    if (addToObjectLists) JoinObjectLists();
    for (int32_t i = 0; i < INSTANCE_ALARM_COUNT; ++i)
        alarm[i] = source->alarm[i];
    Skeleton_CopyInstance(this, source);

    ReleaseSlots();
    if (names && source->names) names->CopyFrom(source->names);
    if (source->slotMap)
        source->slotMap->ForEach([this](int32_t slot, ScriptValue* cell) {
            if (!cell->Is(ValueKind::Unset)) ScriptValue_Assign(GetSlot(slot), cell);
        });
    if (source->slots && slots)
        for (int32_t i = 0; i < slotCapacity && i < source->slotCapacity; ++i)
            ScriptValue_Assign(&slots[i], &source->slots[i]);

    marked = source->marked;
    deactivated = source->deactivated;
    path_index = source->path_index;
    path_position = source->path_position;
    path_positionprevious = source->path_positionprevious;
    path_speed = source->path_speed;
    path_scale = source->path_scale;
    path_orientation = source->path_orientation;
    path_endaction = source->path_endaction;
    timeline_index = source->timeline_index;
    timelinePositionPrevious = source->timelinePositionPrevious;
    timeline_position = source->timeline_position;
    timeline_speed = source->timeline_speed;
    timeline_running = source->timeline_running;
    timeline_loop = source->timeline_loop;
    creationCode = source->creationCode;
    outsideRoom = source->outsideRoom;
    layer = source->layer;
}

// ---- Id map ----
CInstance* Instance_FindById(int32_t id) {
    if (id < 0) return nullptr;
    return InstanceIdMap.Find(id);
}

void Instances_DeleteAll() {
    InstanceIdMap.Clear(HASH_DELETE_VALUE);
}

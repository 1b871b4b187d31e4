#include "Files/Object/Object_Collision.h"

#include <cmath>

#include "Files/Debug/Debug_Profiler.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Option/Option_Main.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

int32_t Trunc(float v) {
    if (!(std::fabs(v) < 2147483647.0f)) return v < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(v);
}

SpriteRect BoxOf(const CInstance* i) {
    return SpriteRect{i->bbox_left, i->bbox_top, i->bbox_right, i->bbox_bottom};
}

bool HasFrames(const CSprite* s) {
    return s && s->frameCount > 0;
}

int32_t FrameOf(const CInstance* i) {
    return Trunc(i->image_index);
}

// The box rejection shared by the rectangle, ellipse and line tests.
bool BoxMisses(const CInstance* i, float xmin, float ymin, float xmax, float ymax) {
    return static_cast<double>(i->bbox_right) + 1 <= xmin || static_cast<double>(i->bbox_left) > xmax ||
           static_cast<double>(i->bbox_bottom) + 1 <= ymin || static_cast<double>(i->bbox_top) > ymax ||
           i->marked;
}

// The skeleton of an instance that shows a skeleton sprite, null otherwise. When the skeleton,
// posed at the instance's frame, position, scales and angle, has bounds, they become the box and
// the instance collides precisely.
CSkeletonInstance* SkeletonWithBox(CInstance* i) {
    CSkeletonInstance* skeleton = Skeleton_InstanceOf(i);
    if (!skeleton) return nullptr;
    SpriteRect box{};
    if (skeleton->GetBoundingBox(&box, FrameOf(i), i->x, i->y, i->image_xscale, i->image_yscale, i->image_angle)) {
        i->bbox_left = box.left;
        i->bbox_top = box.top;
        i->bbox_right = box.right;
        i->bbox_bottom = box.bottom;
        i->bboxDirty = false;
        i->preciseCollision = true;
    }
    return skeleton;
}

bool BoxesOverlap(const CInstance* self, const CInstance* other) {
    return other->bbox_left < static_cast<int64_t>(self->bbox_right) + 1 &&
           self->bbox_left < static_cast<int64_t>(other->bbox_right) + 1 &&
           other->bbox_top < static_cast<int64_t>(self->bbox_bottom) + 1 &&
           self->bbox_top < static_cast<int64_t>(other->bbox_bottom) + 1;
}

// The instance-instance test when `self` shows a skeleton.
bool CollisionSkeleton(CInstance* self, CSkeletonInstance* skeleton, CInstance* other, bool precise) {
    CSkeletonInstance* otherSkeleton = SkeletonWithBox(other);
    self->EnsureBoundingBox();
    other->EnsureBoundingBox();
    if (!BoxesOverlap(self, other)) return false;
    CSprite* b = Instance_CollisionSprite(other);
    if (!HasFrames(b)) return false;
    const CSprite* a = Sprite_Get(self->sprite_index);
    if (!precise || ((!a || !a->precise) && !b->precise)) return true;
    if (otherSkeleton)
        return skeleton->SkeletonCollision(FrameOf(self), self->x, self->y, self->image_xscale, self->image_yscale,
                                           self->image_angle, otherSkeleton, FrameOf(other), other->x, other->y,
                                           other->image_xscale, other->image_yscale, other->image_angle);
    return skeleton->SpriteCollision(FrameOf(self), self->x, self->y, self->image_xscale, self->image_yscale,
                                     self->image_angle, b, BoxOf(other), FrameOf(other), other->x, other->y,
                                     other->image_xscale, other->image_yscale, other->image_angle);
}

}  // namespace

int32_t Collision_Round(float v) {
    if (!(std::fabs(v) < 2147483647.0f)) return v < 0 ? INT32_MIN : INT32_MAX;
    return static_cast<int32_t>(std::nearbyint(v));
}

CSprite* Instance_CollisionSprite(const CInstance* instance) {
    return Sprite_Get(instance->mask_index >= 0 ? instance->mask_index : instance->sprite_index);
}

bool Instance_CollisionPoint(CInstance* i, float x, float y, bool precise) {
    CSkeletonInstance* skeleton = SkeletonWithBox(i);
    i->EnsureBoundingBox();
    if (x >= static_cast<double>(i->bbox_right) + 1 || x < i->bbox_left ||
        y >= static_cast<double>(i->bbox_bottom) + 1 || y < i->bbox_top || i->marked)
        return false;
    CSprite* sprite = Instance_CollisionSprite(i);
    if (!HasFrames(sprite)) return false;
    if (!precise || !sprite->precise) return true;
    if (skeleton)
        return skeleton->PointCollision(FrameOf(i), i->x, i->y, i->image_xscale, i->image_yscale, i->image_angle, x, y);
    return sprite->PointCollision(FrameOf(i), BoxOf(i), Collision_Round(i->x), Collision_Round(i->y),
                                  i->image_xscale, i->image_yscale, i->image_angle, x, y);
}

bool Instance_CollisionRectangle(CInstance* i, float x1, float y1, float x2, float y2, bool precise) {
    CSkeletonInstance* skeleton = SkeletonWithBox(i);
    i->EnsureBoundingBox();
    float xmin = std::fmin(x1, x2), xmax = std::fmax(x1, x2), ymin = std::fmin(y1, y2),
          ymax = std::fmax(y1, y2);
    if (BoxMisses(i, xmin, ymin, xmax, ymax)) return false;
    if (!precise || !i->preciseCollision) return true;
    CSprite* sprite = Instance_CollisionSprite(i);
    if (!HasFrames(sprite)) return false;
    if (skeleton)
        return skeleton->RectangleCollision(FrameOf(i), i->x, i->y, i->image_xscale, i->image_yscale, i->image_angle,
                                            x1, y1, x2, y2);
    SpriteRect r{Collision_Round(xmin), Collision_Round(ymin), Collision_Round(xmax), Collision_Round(ymax)};
    return sprite->RectangleCollision(FrameOf(i), BoxOf(i), Collision_Round(i->x), Collision_Round(i->y),
                                      i->image_xscale, i->image_yscale, i->image_angle, r);
}

bool PointInEllipse(const SpriteRect& r, int32_t x, int32_t y) {
    int32_t cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int32_t rx = (r.right - r.left) / 2, ry = (r.bottom - r.top) / 2;
    double dx = static_cast<double>(x - cx) / rx, dy = static_cast<double>(y - cy) / ry;
    return dx * dx + dy * dy <= 1.0;
}

bool Instance_CollisionEllipse(CInstance* i, float x1, float y1, float x2, float y2, bool precise) {
    CSkeletonInstance* skeleton = SkeletonWithBox(i);
    i->EnsureBoundingBox();
    float xmin = std::fmin(x1, x2), xmax = std::fmax(x1, x2), ymin = std::fmin(y1, y2),
          ymax = std::fmax(y1, y2);
    if (BoxMisses(i, xmin, ymin, xmax, ymax)) return false;
    if (Collision_Round(x1) == Collision_Round(x2) || Collision_Round(y1) == Collision_Round(y2))
        return Instance_CollisionRectangle(i, x1, y1, x2, y2, precise);
    SpriteRect r{Collision_Round(xmin), Collision_Round(ymin), Collision_Round(xmax), Collision_Round(ymax)};
    float cx = (x1 + x2) / 2, cy = (y1 + y2) / 2;
    bool meets =
        (cx >= i->bbox_left && cx <= i->bbox_right) || (cy >= i->bbox_top && cy <= i->bbox_bottom) ||
        PointInEllipse(r, i->bbox_left, i->bbox_top) || PointInEllipse(r, i->bbox_left, i->bbox_bottom) ||
        PointInEllipse(r, i->bbox_right, i->bbox_top) || PointInEllipse(r, i->bbox_right, i->bbox_bottom);
    if (!meets) return false;
    if (!precise || !i->preciseCollision) return true;
    if (skeleton)
        return skeleton->EllipseCollision(FrameOf(i), static_cast<float>(Collision_Round(i->x)),
                                          static_cast<float>(Collision_Round(i->y)), i->image_xscale,
                                          i->image_yscale, i->image_angle, r);
    CSprite* sprite = Instance_CollisionSprite(i);
    if (!HasFrames(sprite)) return false;
    return sprite->EllipseCollision(FrameOf(i), BoxOf(i), Collision_Round(i->x), Collision_Round(i->y),
                                    i->image_xscale, i->image_yscale, i->image_angle, r);
}

bool Instance_CollisionLine(CInstance* i, float x1, float y1, float x2, float y2, bool precise) {
    CSkeletonInstance* skeleton = SkeletonWithBox(i);
    i->EnsureBoundingBox();
    if (BoxMisses(i, std::fmin(x1, x2), std::fmin(y1, y2), std::fmax(x1, x2), std::fmax(y1, y2)))
        return false;
    if (x2 < x1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Cut the segment to the box's columns.
    float left = static_cast<float>(i->bbox_left), right1 = static_cast<float>(i->bbox_right) + 1.0f;
    if (left > x1) {
        y1 = (left - x1) * (y2 - y1) / (x2 - x1) + y1;
        x1 = left;
    }
    if (right1 < x2) {
        y2 = (right1 - x2) * (y2 - y1) / (x2 - x1) + y2;
        x2 = right1;
    }
    float top = static_cast<float>(i->bbox_top), bottom1 = static_cast<float>(i->bbox_bottom) + 1.0f;
    if ((top > y1 && top > y2) || (y1 >= bottom1 && y2 >= bottom1)) return false;
    if (!precise || !i->preciseCollision) return true;
    CSprite* sprite = Instance_CollisionSprite(i);
    if (!HasFrames(sprite)) return false;
    if (skeleton)
        return skeleton->LineCollision(FrameOf(i), i->x, i->y, i->image_xscale, i->image_yscale, i->image_angle, x1,
                                       y1, x2, y2);
    return sprite->LineCollision(FrameOf(i), BoxOf(i), Collision_Round(i->x), Collision_Round(i->y),
                                 i->image_xscale, i->image_yscale, i->image_angle, Collision_Round(x1),
                                 Collision_Round(y1), Collision_Round(x2), Collision_Round(y2));
}

bool Collision_Instance(CInstance* self, CInstance* other, bool precise) {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_Collision_Instance);
    if (!self || !other || self == other || self->marked || other->marked) return false;
    if (CSkeletonInstance* skeleton = SkeletonWithBox(self)) return CollisionSkeleton(self, skeleton, other, precise);
    if (CSkeletonInstance* skeleton = SkeletonWithBox(other)) return CollisionSkeleton(other, skeleton, self, precise);
    self->EnsureBoundingBox();
    other->EnsureBoundingBox();
    if (!BoxesOverlap(self, other)) return false;
    CSprite* a = Instance_CollisionSprite(self);
    CSprite* b = Instance_CollisionSprite(other);
    if (!HasFrames(a) || !HasFrames(b)) return false;
    if (!precise || (!a->precise && !b->precise)) return true;
    // Positions: truncated in collision-tree mode, else rounded to the nearest.
    auto pos = [](float v) { return Option_CollisionTree ? Trunc(v) : Collision_Round(v); };
    return a->PreciseCollision(FrameOf(self), BoxOf(self), pos(self->x), pos(self->y), self->image_xscale,
                               self->image_yscale, self->image_angle, b, FrameOf(other), BoxOf(other),
                               pos(other->x), pos(other->y), other->image_xscale, other->image_yscale,
                               other->image_angle);
}

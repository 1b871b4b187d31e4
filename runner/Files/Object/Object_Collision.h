// Whether an instance meets a point, a rectangle, an ellipse, a segment or another instance. Each
// test first rejects by the instance's bounding box (inclusive integer edges: the covered area is
// [left, right + 1) × [top, bottom + 1)) and, when a precise test is asked for and the collision
// sprite (mask, else sprite) is precise, hands the exact test to the sprite's masks.
#pragma once

#include <cstdint>

class CInstance;
class CSprite;

// The collision sprite: mask_index when it is 0 or more, else sprite_index; null when none.
CSprite* Instance_CollisionSprite(const CInstance* instance);

bool Instance_CollisionPoint(CInstance* instance, float x, float y, bool precise);
bool Instance_CollisionRectangle(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// The ellipse inscribed in the rectangle of the two corners.
bool Instance_CollisionEllipse(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
bool Instance_CollisionLine(CInstance* instance, float x1, float y1, float x2, float y2, bool precise);
// Never true for the same instance or a marked one.
bool Collision_Instance(CInstance* self, CInstance* other, bool precise);

struct SpriteRect;
// Whether the point lies in the ellipse inscribed in the integer rectangle (halves truncated).
bool PointInEllipse(const SpriteRect& rect, int32_t x, int32_t y);

// A real rounded to the nearest integer, halves to even (out of range: the nearest int32 end).
int32_t Collision_Round(float v);

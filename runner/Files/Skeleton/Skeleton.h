// Skeleton and vector sprites (sprite kinds 2 and 1): their data behind CSprite::kindData, read
// from the game data or from files, and drawn frame by frame.
#pragma once

#include <cstdint>

class CInstance;
class CSkeletonInstance;
class CSprite;
class GameDataView;
struct SpriteRect;

// The data of a kind-1 or kind-2 SPRT record from `offset` (just past the word that follows the
// kind and playback speed) up to `limit`; sets the sprite's frame count and kindData. False, with
// the view's error set, when malformed. `recordOffset` (the record's start) names it in messages.
bool Skeleton_LoadSpriteRecord(CSprite* sprite, int32_t kind, GameDataView& file, uint64_t offset,
                               uint64_t limit, uint32_t recordOffset);
// A skeleton description file (".json"): on success the sprite has been cleared and made a skeleton
// sprite (frame count SPRITE_SKELETON_FRAMES); false, leaving it untouched, otherwise.
bool Skeleton_LoadFile(CSprite* sprite, const char* path);
// A vector sprite file (".qzs"); false when it does not load.
bool Skeleton_LoadVectorFile(CSprite* sprite, const char* path, int32_t xOrigin, int32_t yOrigin);
// Frees the sprite's kindData.
void Skeleton_ClearSprite(CSprite* sprite);
// Draws a vector or skeleton frame; false when the graphics layer refused.
bool Skeleton_DrawSprite(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale,
                         float angle, uint32_t colour, float alpha);
// A vector sprite's box (left, top, right, bottom); false when it has none.
bool Skeleton_VectorBounds(CSprite* sprite, SpriteRect* box);

// ---- Skeletons of instances ----

// The instance's skeleton (CInstance::GetSkeletonInstance): made on first use when the instance's
// sprite is a loaded skeleton sprite, made again when its sprite changed; null otherwise.
CSkeletonInstance* Skeleton_InstanceOf(CInstance* instance);
// The instance's skeleton when it already has one for its current sprite; never makes one.
CSkeletonInstance* Skeleton_ExistingInstanceOf(CInstance* instance);
// Frees the instance's skeleton (the instance is going away).
void Skeleton_FreeInstance(CInstance* instance);
// An instance copy: the destination's skeleton becomes a copy of the source's (none: none).
void Skeleton_CopyInstance(CInstance* destination, const CInstance* source);

// The area's runner-wide state (the pending in-memory page image) back to its first value.
void Skeleton_Reset();

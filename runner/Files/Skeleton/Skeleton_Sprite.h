// The runner's skeleton sprites over the kit (Skeleton_Kit.h): CSkeletonSprite, the shared data of
// one kind-2 sprite, and CSkeletonInstance, the tracks, pose and bounds each instance that shows
// one owns. Colours are script colours (0xBBGGRR) with an alpha 0..1; angles in degrees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Files/Skeleton/Skeleton_Kit.h"

class CInstance;
class CSprite;
class GameDataView;
struct SpriteRect;

// The seed of the key that scrambles the skeleton and atlas texts of the game data (the game-data
// writer uses the same one): each byte b is stored as b + k, and k becomes k × (k + 1) mod 256.
constexpr uint8_t kSkeletonScrambleSeed = 0x5B;
void Skeleton_Scramble(uint8_t* bytes, size_t length);
void Skeleton_Unscramble(uint8_t* bytes, size_t length);

class CSkeletonSprite {
public:
    ~CSkeletonSprite() { Free(); }
    // A skeleton data block (its layout in Skeleton_Sprite.cpp): false, with `error`, when malformed.
    bool LoadFromData(const uint8_t* block, size_t length, std::string* error);
    // "<dir>/<name>.json" with "<dir>/<name>.atlas" and its page images beside it.
    bool LoadFromFile(const char* path);
    void Free();
    bool IsLoaded() const { return data && atlas; }

    void Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
              float alpha);
    void DrawSkeleton(const char* animation, const char* skin, int32_t frame, float x, float y, float xscale,
                      float yscale, float angle, uint32_t colour, float alpha, CInstance* instance);
    void DrawSkeletonTime(const char* animation, const char* skin, float time, float x, float y, float xscale,
                          float yscale, float angle, uint32_t colour, float alpha);
    void DrawCollision(const char* animation, int32_t frame, float x, float y, float xscale, float yscale,
                       float angle);
    static void DrawSlots(const skel::Skeleton& skeleton, uint32_t colour, float alpha);
    static void DrawBounds(const skel::SkeletonBounds& bounds);

    // Append to a ds_list; nothing for a list that does not exist.
    void GetAnimationList(int32_t list) const;
    void GetSkinList(int32_t list) const;
    void GetSlotData(int32_t list) const;

    std::unique_ptr<skel::Atlas> atlas;
    std::unique_ptr<skel::SkeletonData> data;
    int32_t spriteIndex = -1;  // the sprite that owns it (for the instances' checks)
};

class CSkeletonInstance {
public:
    explicit CSkeletonInstance(CSkeletonSprite* sprite);
    CSkeletonInstance(const CSkeletonInstance&) = delete;
    CSkeletonInstance& operator=(const CSkeletonInstance&) = delete;

    // A name that is null means the first animation; a name the data lacks changes nothing.
    void SetAnimation(const char* name);
    // False when the name is not found (nothing changes).
    bool SetAnimationExt(const char* name, int32_t track);
    void ClearTrack(int32_t track);
    void SetMix(const char* from, const char* to, float duration);
    std::string GetAnimationName(int32_t track) const;
    float GetAnimationDuration(const char* name) const;
    void SetSkin(const char* name);
    std::string GetSkinName() const;
    void SetAttachment(const char* slot, const char* name);
    std::string GetAttachmentName(const char* slot) const;
    void CreateAttachmentFromSprite(const char* name, CSprite* sprite, int32_t frame, float x, float y,
                                    float xscale, float yscale, float angle);
    bool GetBoneData(const char* bone, int32_t map) const;
    bool SetBoneData(const char* bone, int32_t map);
    bool GetBoneState(const char* bone, int32_t map) const;
    bool SetBoneState(const char* bone, int32_t map);

    void Pose(int32_t frame, float x, float y, float xscale, float yscale, float angle, CInstance* instance);
    void PoseAtTime(float time, float x, float y, float xscale, float yscale, float angle);

    // The pose (frame, x, y, xscale, yscale, angle) is applied first, with no instance.
    bool GetBoundingBox(SpriteRect* box, int32_t frame, float x, float y, float xscale, float yscale,
                        float angle);
    bool PointCollision(int32_t frame, float x, float y, float xscale, float yscale, float angle, float px,
                        float py);
    bool LineCollision(int32_t frame, float x, float y, float xscale, float yscale, float angle, float x1,
                       float y1, float x2, float y2);
    bool RectangleCollision(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                            float x1, float y1, float x2, float y2);
    // The ellipse inscribed in the rectangle: a point of it inside the bounds' box and polygons.
    bool EllipseCollision(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                          const SpriteRect& rect);
    bool SkeletonCollision(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                           CSkeletonInstance* other, int32_t otherFrame, float ox, float oy, float oxscale,
                           float oyscale, float oangle);
    bool SpriteCollision(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                         CSprite* sprite, const SpriteRect& otherBox, int32_t otherFrame, float ox, float oy,
                         float oxscale, float oyscale, float oangle);

    void CopyFrom(const CSkeletonInstance& source);

    // The game's speed in frames a second (the timing source's, else the room's, else 30).
    static float GameSpeed();

    CSkeletonSprite* owner;
    int32_t frame = 0;
    bool drawCollision = false;
    float baseScaleX = 1, baseScaleY = 1;
    std::vector<std::unique_ptr<skel::Attachment>> created;
    std::unique_ptr<skel::Skeleton> skeleton;
    skel::SkeletonBounds bounds;
    bool boundsReady = false;
    const skel::Animation* current = nullptr;
    std::unique_ptr<skel::AnimationStateData> stateData;
    std::unique_ptr<skel::AnimationState> state;

private:
    void Init();
    void PoseFirst(int32_t f, float x, float y, float xscale, float yscale, float angle) {
        Pose(f, x, y, xscale, yscale, angle, nullptr);
    }
};

// The skeleton sprite behind a sprite, or null when it is not a loaded kind-2 sprite.
CSkeletonSprite* Skeleton_SpriteData(CSprite* sprite);

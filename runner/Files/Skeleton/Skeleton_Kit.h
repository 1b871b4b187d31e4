// The skeleton animation kit: the atlas and skeleton description readers, the shared skeleton
// data, a posable skeleton over it, the animation state (tracks with linear mixing) and the
// bounding polygons with their point and segment tests. The runner's sprite and instance layer
// (Skeleton_Sprite.h) sits on top of it.
//
// Atlas text (the subset read):
//   <page file name>             a line without ':' after a blank line (or first) opens a page
//   size: <w>, <h>               page keys: size; format, filter and repeat are read and ignored
//   <region name>                a line without ':' inside a page opens a region
//     rotate: true|false         region keys: rotate, xy, size, orig, offset, index
//     xy: <x>, <y>
//     size: <w>, <h>
// Numbers are decimal integers; every region lies inside its page's size when the page has one.
//
// Skeleton description (JSON, the subset read; other members are ignored):
//   "bones": [{name, parent?, length, x, y, rotation, scaleX, scaleY}]   parents come earlier
//   "slots": [{name, bone, color? "rrggbbaa", attachment?}]
//   "skins": {skin: {slot: {attachment name: {type?, name?, ...}}}}
//       type "region" (default): x, y, scaleX, scaleY, rotation, width, height; its atlas region
//            is `name` (else the attachment's name)
//       "boundingbox": vertices [x, y, ...]
//       "mesh": vertices [x, y, ...], uvs [u, v, ...] (one pair per vertex), triangles [i, ...]
//       "skinnedmesh": vertices [n, (bone, x, y, weight) × n, ...] per vertex, uvs, triangles
//   "animations": {name: {"bones": {bone: {"rotate": [{time, angle}], "translate": [{time, x, y}],
//                  "scale": [{time, x, y}]}}, "slots": {slot: {"attachment": [{time, name|null}],
//                  "color": [{time, color}]}}, "drawOrder": [{time, offsets?: [{slot, offset}]}]}}
// Keys interpolate linearly (curves are not read); an animation lasts until its last key.
// Every index, count and name is checked; nesting is bounded by the JSON reader.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace skel {

// ---- Atlas ----

struct AtlasPage {
    std::string name;
    int32_t width = 0, height = 0;
    int32_t texture = -1;  // texture slot, -1 none
};

struct AtlasRegion {
    std::string name;
    int32_t page = 0;
    int32_t x = 0, y = 0, width = 0, height = 0;
    int32_t offsetX = 0, offsetY = 0, originalWidth = 0, originalHeight = 0;
    bool rotate = false;
    float u = 0, v = 0, u2 = 1, v2 = 1;
};

struct Atlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
    std::function<void(AtlasPage&)> dispose;  // frees a page's texture; may be empty
    ~Atlas();
    const AtlasRegion* FindRegion(const std::string& name) const;
};

// Gives a page its texture (and its size when the text had none); the path is directory + name.
using AtlasPageLoader = std::function<void(AtlasPage& page, const std::string& path)>;

// Reads atlas text; null with `error` set when malformed.
std::unique_ptr<Atlas> Atlas_Read(const char* text, size_t length, const std::string& directory,
                                  const AtlasPageLoader& loadPage, std::string* error);

// ---- Skeleton data ----

enum AttachmentKind : int32_t { ATTACHMENT_REGION = 0, ATTACHMENT_BOUNDING_BOX = 1, ATTACHMENT_MESH = 2,
                                ATTACHMENT_SKINNED_MESH = 3 };

struct Attachment {
    AttachmentKind kind = ATTACHMENT_REGION;
    std::string name;
    // Region.
    float x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, width = 0, height = 0;
    float offset[8] = {};  // corners bottom-left, top-left, top-right, bottom-right (x, y)
    float uvs[8] = {};
    int32_t texture = -1;  // the page's texture slot
    std::string pageName;
    // Bounding box and mesh: x, y pairs (bone space). Skinned meshes keep per vertex the bone
    // count, then bone index, x, y and weight per bone, in `weights`.
    std::vector<float> vertices;
    std::vector<float> weights;
    std::vector<int32_t> bones;  // skinned: per vertex its count then its bone indices
    std::vector<float> meshUvs;
    std::vector<int32_t> triangles;
    int32_t VertexCount() const;
    // Region: the corner offsets from x, y, scale, rotation and size.
    void UpdateOffset();
};

struct BoneData {
    std::string name;
    int32_t parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int32_t bone = 0;
    float r = 1, g = 1, b = 1, a = 1;
    std::string attachment;  // setup attachment, "" none
};

struct Skin {
    std::string name;
    // (slot, attachment name) -> attachment, in the order read.
    std::vector<std::pair<std::pair<int32_t, std::string>, std::unique_ptr<Attachment>>> attachments;
    Attachment* Find(int32_t slot, const std::string& name) const;
    void Add(int32_t slot, const std::string& name, std::unique_ptr<Attachment> attachment);
};

struct Timeline {
    enum Kind { Rotate, Translate, Scale, AttachmentKey, Colour, DrawOrder } kind = Rotate;
    int32_t target = 0;  // bone or slot index
    std::vector<float> times;
    std::vector<float> values;             // 1 (rotate), 2 (translate, scale) or 4 (colour) per key
    std::vector<std::string> names;        // attachment keys ("" clears)
    std::vector<std::vector<int32_t>> orders;  // draw-order keys: slot order, empty = setup
};

struct Animation {
    std::string name;
    float duration = 0;
    std::vector<Timeline> timelines;
};

struct SkeletonData {
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<std::unique_ptr<Skin>> skins;
    Skin* defaultSkin = nullptr;
    std::vector<Animation> animations;

    int32_t FindBone(const std::string& name) const;
    int32_t FindSlot(const std::string& name) const;
    Skin* FindSkin(const std::string& name) const;
    const Animation* FindAnimation(const std::string& name) const;
};

// Reads a skeleton description against an atlas (region attachments take their regions from it).
// Null with `error` set when malformed.
std::unique_ptr<SkeletonData> SkeletonData_Read(const char* text, size_t length, const Atlas* atlas,
                                                std::string* error);

// ---- A posable skeleton ----

struct Bone {
    const BoneData* data = nullptr;
    int32_t parent = -1;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    float worldX = 0, worldY = 0, worldRotation = 0, worldScaleX = 1, worldScaleY = 1;
    void SetToSetupPose();
};

struct Slot {
    const SlotData* data = nullptr;
    float r = 1, g = 1, b = 1, a = 1;
    const Attachment* attachment = nullptr;
};

struct Skeleton {
    explicit Skeleton(const SkeletonData* data);
    const SkeletonData* data;
    std::vector<Bone> bones;
    std::vector<Slot> slots;
    std::vector<int32_t> drawOrder;  // slot indices
    const Skin* skin = nullptr;
    float x = 0, y = 0;
    bool flipX = false, flipY = false;
    float r = 1, g = 1, b = 1, a = 1;

    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();
    // The skin by name; false (nothing changes) when the data has none of that name.
    bool SetSkinByName(const std::string& name);
    // In the current skin, then the default skin; null when neither has it.
    const Attachment* GetAttachment(int32_t slot, const std::string& name) const;
    // World transforms with y pointing down (the runner's screen).
    void UpdateWorldTransform();
    // The attachment's corners (region: 4 points) or vertices in world space, skeleton x, y added.
    void WorldVertices(int32_t slot, const Attachment& attachment, std::vector<float>* out) const;
};

// Applies the animation at `time` (looped over its duration when asked) with weight `alpha`.
void Animation_Apply(const Animation& animation, Skeleton& skeleton, float time, bool loop, float alpha);

// ---- Animation state ----

struct AnimationStateData {
    explicit AnimationStateData(const SkeletonData* data) : data(data) {}
    const SkeletonData* data;
    std::map<std::pair<std::string, std::string>, float> mixes;
    float defaultMix = 0;
    // False when either name is not an animation of the data.
    bool SetMix(const std::string& from, const std::string& to, float duration);
    float GetMix(const Animation* from, const Animation* to) const;
};

struct TrackEntry {
    const Animation* animation = nullptr;
    bool loop = true;
    float time = 0;
    const Animation* previous = nullptr;  // being mixed out
    float previousTime = 0;
    bool previousLoop = true;
    float mixTime = 0, mixDuration = 0;
};

struct AnimationState {
    explicit AnimationState(const AnimationStateData* data) : data(data) {}
    const AnimationStateData* data;
    std::vector<std::unique_ptr<TrackEntry>> tracks;
    // Tracks beyond this are refused (a script's track number allocates nothing past it).
    static constexpr int32_t kMaxTracks = 1000;

    TrackEntry* SetAnimation(int32_t track, const Animation* animation, bool loop);
    void ClearTrack(int32_t track);
    const TrackEntry* Current(int32_t track) const;
    void Update(float delta);
    void Apply(Skeleton& skeleton) const;
};

// ---- Bounds ----

struct SkeletonBounds {
    std::vector<std::vector<float>> polygons;  // x, y pairs
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    void Update(const Skeleton& skeleton);
    bool ContainsPoint(float x, float y) const;
    // Any polygon edge crosses the segment.
    bool IntersectsSegment(float x1, float y1, float x2, float y2) const;
};

}  // namespace skel

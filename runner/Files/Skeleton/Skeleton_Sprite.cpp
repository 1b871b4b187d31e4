// Skeleton sprites and the skeletons of instances.
//
// The skeleton data block of a kind-2 sprite record (all integers 32-bit little-endian):
//   0   a word not read        4   J, skeleton text length     8   A, atlas text length
//   12  P, page image length   16  page width                  20  page height
//   24  the skeleton text (J bytes, scrambled), the atlas text (A bytes, scrambled), the page image
//       (P bytes, PNG, as it is).
// The texts are unscrambled in a copy; the game data is never written.
#include "Files/Skeleton/Skeleton_Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Files/Code/Code_Console.h"
#include "Files/DataStructures/DS_List.h"
#include "Files/DataStructures/DS_Map.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Object/Object_Event.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Bitmap.h"
#include "Files/Sprite/Sprite_PNG.h"
#include "Platform/MemoryManager.h"

extern bool GameVersion2;

namespace {

constexpr int32_t kOtherAnimationUpdate = 58;
constexpr int32_t kEventOther = 7;

// The page image of the block being loaded (valid only inside CSkeletonSprite::LoadFromData).
struct PendingTexture {
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    int32_t width = 0, height = 0;
    bool active = false;
} g_pending;

int32_t TextureFromPng(const uint8_t* bytes, size_t length, int32_t* width, int32_t* height) {
    int32_t w = 0, h = 0;
    uint32_t* pixels = ReadPNG(bytes, length, &w, &h, false);
    int32_t slot = -1;
    if (pixels && w > 0 && h > 0) {
        slot = GR_Texture_CreateFromData(w, h, pixels, static_cast<int64_t>(w) * h * 4);
        *width = w;
        *height = h;
    }
    ReadPNG_Free();
    return slot;
}

void LoadPage(skel::AtlasPage& page, const std::string& path) {
    int32_t w = 0, h = 0;
    if (g_pending.active) {
        page.texture = TextureFromPng(g_pending.bytes, g_pending.length, &w, &h);
        if (page.texture >= 0) {
            page.width = g_pending.width;
            page.height = g_pending.height;
        }
        return;
    }
    int64_t size = 0;
    void* file = nullptr;
    if (LoadSave_SaveFileExists(path.c_str()))
        file = LoadSave_ReadSaveFile(path.c_str(), &size);
    else if (LoadSave_BundleFileExists(path.c_str()))
        file = LoadSave_ReadBundleFile(path.c_str(), &size);
    if (!file) return;
    page.texture = TextureFromPng(static_cast<const uint8_t*>(file), static_cast<size_t>(size), &w, &h);
    if (page.texture >= 0) {
        page.width = w;
        page.height = h;
    }
    MM_FREE(file);
}

void DisposePage(skel::AtlasPage& page) {
    if (page.texture >= 0) Texture_Free(page.texture);
    page.texture = -1;
}

uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

std::string ReadWhole(const std::string& path) {
    int64_t size = 0;
    void* file = nullptr;
    if (LoadSave_SaveFileExists(path.c_str()))
        file = LoadSave_ReadSaveFile(path.c_str(), &size);
    else if (LoadSave_BundleFileExists(path.c_str()))
        file = LoadSave_ReadBundleFile(path.c_str(), &size);
    if (!file) return std::string();
    std::string text(static_cast<const char*>(file), static_cast<size_t>(size));
    MM_FREE(file);
    return text;
}

bool FileExists(const std::string& path) {
    return LoadSave_SaveFileExists(path.c_str()) || LoadSave_BundleFileExists(path.c_str());
}

// Map helpers: keys and values as script values.
void MapSetReal(CDS_Map* map, const char* key, double value) {
    ScriptValue k, v;
    ScriptValue_MakeString(&k, key);
    ScriptValue_MakeReal(&v, value);
    map->Replace(&k, &v);
    ScriptValue_Free(&k);
}

void MapSetText(CDS_Map* map, const char* key, const char* value) {
    ScriptValue k, v;
    ScriptValue_MakeString(&k, key);
    ScriptValue_MakeString(&v, value);
    map->Replace(&k, &v);
    ScriptValue_Free(&k);
    ScriptValue_Free(&v);
}

bool MapGetReal(CDS_Map* map, const char* key, float* out) {
    ScriptValue k;
    ScriptValue_MakeString(&k, key);
    CDS_MapEntry* e = map->Find(&k);
    ScriptValue_Free(&k);
    if (!e) return false;
    double d = ScriptValue_ToReal(&e->value);
    if (!std::isfinite(d)) return false;
    *out = static_cast<float>(d);
    return true;
}

void ListAddText(CDS_List* list, const char* text) {
    ScriptValue v;
    ScriptValue_MakeString(&v, text);
    list->Add(&v);
    ScriptValue_Free(&v);
}

// A float of the posed skeleton as an integer, clamped (and 0 for NaN): outside data can pose it
// anywhere.
int32_t ToInt(float v) {
    if (!(v == v)) return 0;
    return static_cast<int32_t>(std::fmax(-2.0e9f, std::fmin(2.0e9f, v)));
}

}  // namespace

void Skeleton_Scramble(uint8_t* bytes, size_t length) {
    uint8_t k = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] + k);
        k = static_cast<uint8_t>(k * (k + 1));
    }
}

void Skeleton_Unscramble(uint8_t* bytes, size_t length) {
    uint8_t k = kSkeletonScrambleSeed;
    for (size_t i = 0; i < length; ++i) {
        bytes[i] = static_cast<uint8_t>(bytes[i] - k);
        k = static_cast<uint8_t>(k * (k + 1));
    }
}

void Skeleton_Reset() {
    g_pending = PendingTexture{};
}

// ---- CSkeletonSprite ----

bool CSkeletonSprite::LoadFromData(const uint8_t* block, size_t length, std::string* error) {
    Free();
    if (length < 24) {
        *error = "a skeleton block shorter than its header";
        return false;
    }
    uint64_t j = ReadU32(block + 4), a = ReadU32(block + 8), p = ReadU32(block + 12);
    int32_t width = static_cast<int32_t>(ReadU32(block + 16)), height = static_cast<int32_t>(ReadU32(block + 20));
    if (24 + j + a + p > length) {
        *error = "a skeleton block whose texts run past its end";
        return false;
    }
    std::string json(reinterpret_cast<const char*>(block + 24), j);
    std::string atlasText(reinterpret_cast<const char*>(block + 24 + j), a);
    Skeleton_Unscramble(reinterpret_cast<uint8_t*>(json.data()), json.size());
    Skeleton_Unscramble(reinterpret_cast<uint8_t*>(atlasText.data()), atlasText.size());
    g_pending = {block + 24 + j + a, static_cast<size_t>(p), width, height, true};
    atlas = skel::Atlas_Read(atlasText.data(), atlasText.size(), "", LoadPage, error);
    g_pending = PendingTexture{};
    if (!atlas) return false;
    atlas->dispose = DisposePage;
    data = skel::SkeletonData_Read(json.data(), json.size(), atlas.get(), error);
    if (!data) {
        atlas.reset();
        return false;
    }
    return true;
}

bool CSkeletonSprite::LoadFromFile(const char* path) {
    Free();
    std::string full(path ? path : "");
    size_t dot = full.rfind('.');
    std::string stem = dot == std::string::npos ? full : full.substr(0, dot);
    size_t slash = stem.find_last_of("/\\");
    std::string directory = slash == std::string::npos ? "" : stem.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? stem : stem.substr(slash + 1);
    g_pending = PendingTexture{};
    const std::string atlasPath = directory + base + ".atlas", jsonPath = directory + base + ".json";
    if (!FileExists(atlasPath) || !FileExists(jsonPath)) return false;
    std::string error;
    std::string atlasText = ReadWhole(atlasPath);
    atlas = skel::Atlas_Read(atlasText.data(), atlasText.size(), directory, LoadPage, &error);
    if (!atlas) {
        TraceConsole->Output("Error: %s\n", error.c_str());
        return false;
    }
    atlas->dispose = DisposePage;
    if (!atlas->regions.empty())
        TraceConsole->Output("First region name: %s, x: %d, y: %d\n", atlas->regions[0].name.c_str(),
                             atlas->regions[0].x, atlas->regions[0].y);
    if (!atlas->pages.empty())
        TraceConsole->Output("First page name: %s, size: %d, %d\n", atlas->pages[0].name.c_str(),
                             atlas->pages[0].width, atlas->pages[0].height);
    std::string json = ReadWhole(jsonPath);
    data = skel::SkeletonData_Read(json.data(), json.size(), atlas.get(), &error);
    if (!data) {
        TraceConsole->Output("Error: %s\n", error.c_str());
        atlas.reset();
        return false;
    }
    TraceConsole->Output("Default skin name: %s\n", data->defaultSkin ? data->defaultSkin->name.c_str() : "");
    return true;
}

void CSkeletonSprite::Free() {
    data.reset();
    atlas.reset();
}

void CSkeletonSprite::DrawSlots(const skel::Skeleton& skeleton, uint32_t colour, float alpha) {
    DrawInterface* draw = Draw_Get();
    const float cr = static_cast<float>(colour & 0xFF) / 255.0f, cg = static_cast<float>((colour >> 8) & 0xFF) / 255.0f,
                cb = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
    std::vector<float> world;
    for (int32_t index : skeleton.drawOrder) {
        const skel::Slot& slot = skeleton.slots[static_cast<size_t>(index)];
        const skel::Attachment* a = slot.attachment;
        if (!a || a->kind == skel::ATTACHMENT_BOUNDING_BOX) continue;
        auto channel = [](float v) { return static_cast<uint32_t>(std::fmax(0.0f, std::fmin(255.0f, v))); };
        uint32_t argb = channel(slot.a * skeleton.a * alpha * 255.0f) << 24 |
                        channel(slot.r * skeleton.r * cr * 255.0f) << 16 |
                        channel(slot.g * skeleton.g * cg * 255.0f) << 8 | channel(slot.b * skeleton.b * cb * 255.0f);
        skeleton.WorldVertices(index, *a, &world);
        const float z = draw->Depth();
        if (a->kind == skel::ATTACHMENT_REGION) {
            auto* v = static_cast<DrawVertex*>(draw->AllocVertices(PRIM_TRIANGLELIST, a->texture, 24, 6));
            if (!v) return;
            static const int kCorners[6] = {1, 2, 3, 3, 0, 1};
            for (int i = 0; i < 6; ++i) {
                int c = kCorners[i];
                v[i] = DrawVertex{world[2 * c], world[2 * c + 1], z, argb, a->uvs[2 * c], a->uvs[2 * c + 1]};
            }
        } else {
            const int32_t n = static_cast<int32_t>(a->triangles.size());
            if (n == 0) continue;
            auto* v = static_cast<DrawVertex*>(draw->AllocVertices(PRIM_TRIANGLELIST, a->texture, 24, n));
            if (!v) return;
            for (int32_t i = 0; i < n; ++i) {
                size_t t = static_cast<size_t>(a->triangles[static_cast<size_t>(i)]);
                v[i] = DrawVertex{world[2 * t], world[2 * t + 1], z, argb, a->meshUvs[2 * t], a->meshUvs[2 * t + 1]};
            }
        }
    }
}

void CSkeletonSprite::DrawBounds(const skel::SkeletonBounds& bounds) {
    GR_Draw_Line(bounds.minX, bounds.minY, bounds.minX, bounds.maxY);
    GR_Draw_Line(bounds.minX, bounds.maxY, bounds.maxX, bounds.maxY);
    GR_Draw_Line(bounds.maxX, bounds.maxY, bounds.maxX, bounds.minY);
    GR_Draw_Line(bounds.maxX, bounds.minY, bounds.minX, bounds.minY);
    for (const auto& p : bounds.polygons) {
        size_t n = p.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            GR_Draw_Line(p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1]);
        }
    }
}

void CSkeletonSprite::Draw(int32_t frame, float x, float y, float xscale, float yscale, float angle,
                           uint32_t colour, float alpha) {
    if (!IsLoaded()) return;
    CInstance* drawing = g_DrawingInstance;
    CSkeletonInstance* own = drawing ? Skeleton_ExistingInstanceOf(drawing) : nullptr;
    if (own && own->owner == this) {
        own->Pose(frame, x, y, xscale, yscale, angle, drawing);
        if (own->skeleton) DrawSlots(*own->skeleton, colour, alpha);
        if (own->drawCollision && own->boundsReady) DrawBounds(own->bounds);
        return;
    }
    DrawSkeleton(nullptr, nullptr, frame, x, y, xscale, yscale, angle, colour, alpha, nullptr);
}

void CSkeletonSprite::DrawSkeleton(const char* animation, const char* skin, int32_t frame, float x, float y,
                                   float xscale, float yscale, float angle, uint32_t colour, float alpha,
                                   CInstance* instance) {
    if (!IsLoaded()) return;
    CSkeletonInstance* own = instance ? Skeleton_ExistingInstanceOf(instance) : nullptr;
    if (own && own->owner != this) own = nullptr;
    std::unique_ptr<CSkeletonInstance> temporary;
    if (!own) {
        temporary = std::make_unique<CSkeletonInstance>(this);
        own = temporary.get();
    }
    if (!own->skeleton) return;
    if (animation) {
        if (own->GetAnimationName(0) != animation) own->SetAnimation(animation);
    } else if (!data->animations.empty()) {
        own->state->SetAnimation(0, &data->animations[0], true);
        own->current = &data->animations[0];
        own->frame = 0;
    }
    if (skin) {
        if (own->GetSkinName() != skin) own->SetSkin(skin);
    } else {
        own->SetSkin(nullptr);
    }
    own->Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawSlots(*own->skeleton, colour, alpha);
}

void CSkeletonSprite::DrawSkeletonTime(const char* animation, const char* skin, float time, float x, float y,
                                       float xscale, float yscale, float angle, uint32_t colour, float alpha) {
    if (!IsLoaded()) return;
    CSkeletonInstance temporary(this);
    if (!temporary.skeleton) return;
    temporary.SetAnimation(animation);
    temporary.SetSkin(skin);
    temporary.PoseAtTime(time, x, y, xscale, yscale, angle);
    DrawSlots(*temporary.skeleton, colour, alpha);
}

void CSkeletonSprite::DrawCollision(const char* animation, int32_t frame, float x, float y, float xscale,
                                    float yscale, float angle) {
    if (!IsLoaded()) return;
    CSkeletonInstance temporary(this);
    if (!temporary.skeleton) return;
    temporary.SetAnimation(animation);
    temporary.Pose(frame, x, y, xscale, yscale, angle, nullptr);
    DrawBounds(temporary.bounds);
}

void CSkeletonSprite::GetAnimationList(int32_t list) const {
    CDS_List* l = DsList_Get(list);
    if (!l || !data) return;
    for (const skel::Animation& a : data->animations) ListAddText(l, a.name.c_str());
}

void CSkeletonSprite::GetSkinList(int32_t list) const {
    CDS_List* l = DsList_Get(list);
    if (!l || !data) return;
    for (const auto& s : data->skins) ListAddText(l, s->name.c_str());
}

void CSkeletonSprite::GetSlotData(int32_t list) const {
    CDS_List* l = DsList_Get(list);
    if (!l || !data) return;
    for (const skel::SlotData& s : data->slots) {
        const char* attachment = s.attachment.empty() ? "(none)" : s.attachment.c_str();
        int32_t map = DsMap_CreateFromPairs({{"name", 0, s.name.c_str()},
                                             {"bone", 0, data->bones[static_cast<size_t>(s.bone)].name.c_str()},
                                             {"attachment", 0, attachment}});
        ScriptValue v;
        ScriptValue_MakeReal(&v, map);
        l->Add(&v);
    }
}

// ---- CSkeletonInstance ----

CSkeletonInstance::CSkeletonInstance(CSkeletonSprite* sprite) : owner(sprite) {
    Init();
}

void CSkeletonInstance::Init() {
    skeleton.reset();
    state.reset();
    stateData.reset();
    current = nullptr;
    frame = 0;
    boundsReady = false;
    bounds = skel::SkeletonBounds{};
    if (!owner || !owner->data) return;
    const skel::SkeletonData* data = owner->data.get();
    skeleton = std::make_unique<skel::Skeleton>(data);
    baseScaleX = skeleton->bones[0].scaleX;
    baseScaleY = skeleton->bones[0].scaleY;
    stateData = std::make_unique<skel::AnimationStateData>(data);
    state = std::make_unique<skel::AnimationState>(stateData.get());
    if (!data->animations.empty()) {
        state->SetAnimation(0, &data->animations[0], true);
        current = &data->animations[0];
    }
    if (data->defaultSkin) skeleton->SetSkinByName(data->defaultSkin->name);
    skeleton->SetSlotsToSetupPose();
}

float CSkeletonInstance::GameSpeed() {
    if (GameVersion2) return static_cast<float>(MasterTimingSource.GetFPS());
    return CurrentRoom ? static_cast<float>(CurrentRoom->speed) : 30.0f;
}

void CSkeletonInstance::SetAnimation(const char* name) {
    if (!state) return;
    const skel::Animation* a = nullptr;
    if (!name) a = owner->data->animations.empty() ? nullptr : &owner->data->animations[0];
    else a = owner->data->FindAnimation(name);
    if (!a) return;
    current = a;
    frame = 0;
    state->SetAnimation(0, a, true);
}

bool CSkeletonInstance::SetAnimationExt(const char* name, int32_t track) {
    if (!state) return false;
    const skel::Animation* a = nullptr;
    if (!name && track == 0) a = owner->data->animations.empty() ? nullptr : &owner->data->animations[0];
    else if (name) a = owner->data->FindAnimation(name);
    if (!a) return false;
    if (!state->SetAnimation(track, a, true)) return false;
    if (track == 0) {
        frame = 0;
        current = a;
    }
    return true;
}

void CSkeletonInstance::ClearTrack(int32_t track) {
    if (state && track >= 0 && static_cast<size_t>(track) < state->tracks.size()) state->ClearTrack(track);
}

void CSkeletonInstance::SetMix(const char* from, const char* to, float duration) {
    if (stateData && from && to) stateData->SetMix(from, to, duration);
}

std::string CSkeletonInstance::GetAnimationName(int32_t track) const {
    const skel::TrackEntry* e = state ? state->Current(track) : nullptr;
    return e && e->animation ? e->animation->name : std::string();
}

float CSkeletonInstance::GetAnimationDuration(const char* name) const {
    const skel::Animation* a = owner && owner->data && name ? owner->data->FindAnimation(name) : nullptr;
    if (!a) {
        TraceConsole->Output("WARNING: Could not find animation \"%s\"\n", name ? name : "");
        return 0;
    }
    return a->duration;
}

void CSkeletonInstance::SetSkin(const char* name) {
    if (!skeleton) return;
    if (!name) {
        if (owner->data->defaultSkin) skeleton->SetSkinByName(owner->data->defaultSkin->name);
    } else {
        skeleton->SetSkinByName(name);
    }
    skeleton->SetSlotsToSetupPose();
}

std::string CSkeletonInstance::GetSkinName() const {
    return skeleton && skeleton->skin ? skeleton->skin->name : std::string();
}

void CSkeletonInstance::SetAttachment(const char* slotName, const char* name) {
    if (!skeleton || !slotName) return;
    int32_t slot = owner->data->FindSlot(slotName);
    if (slot < 0) return;
    skel::Slot& s = skeleton->slots[static_cast<size_t>(slot)];
    if (!name) {
        s.attachment = nullptr;
        return;
    }
    const skel::Attachment* found = nullptr;
    for (const auto& skin : owner->data->skins)
        if ((found = skin->Find(slot, name))) break;
    if (!found)
        for (const auto& c : created)
            if (c->name == name) {
                found = c.get();
                break;
            }
    if (found) s.attachment = found;
}

std::string CSkeletonInstance::GetAttachmentName(const char* slotName) const {
    if (!skeleton || !slotName) return std::string();
    int32_t slot = owner->data->FindSlot(slotName);
    if (slot < 0) return std::string();
    const skel::Attachment* a = skeleton->slots[static_cast<size_t>(slot)].attachment;
    return a ? a->name : std::string();
}

void CSkeletonInstance::CreateAttachmentFromSprite(const char* name, CSprite* sprite, int32_t f, float x, float y,
                                                   float xscale, float yscale, float angle) {
    if (!skeleton || !sprite || !name) return;
    if (sprite->kind != SPRITE_KIND_BITMAP || sprite->frameCount <= 0 || !sprite->pageEntries) {
        MessageConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                               sprite->name ? sprite->name : "");
        return;
    }
    int32_t index = f % sprite->frameCount;
    const TexturePageEntry* entry =
        index < sprite->pageEntryCount ? sprite->pageEntries[index] : nullptr;
    if (!entry) {
        MessageConsole->Output("ERROR: Sprite '%s' is not valid for use as an attachment\n",
                               sprite->name ? sprite->name : "");
        return;
    }
    int32_t slot = sprite->DrawsFromSharedPages() ? GameData_TextureSlot(entry->page)
                                                  : sprite->GetTextureRef(index).PixelSlot();
    float pw = static_cast<float>(Texture_GetWidth(slot)), ph = static_cast<float>(Texture_GetHeight(slot));
    if (pw <= 0) pw = 1;
    if (ph <= 0) ph = 1;
    auto a = std::make_unique<skel::Attachment>();
    a->kind = skel::ATTACHMENT_REGION;
    a->name = name;
    a->pageName = sprite->name ? sprite->name : "";
    a->texture = slot;
    a->x = x, a->y = y, a->scaleX = xscale, a->scaleY = yscale, a->rotation = angle;
    a->width = static_cast<float>(sprite->width);
    a->height = static_cast<float>(sprite->height);
    float u = entry->x / pw, v = entry->y / ph, u2 = (entry->x + entry->width) / pw, v2 = (entry->y + entry->height) / ph;
    float uv[8] = {u, v2, u, v, u2, v, u2, v2};
    std::memcpy(a->uvs, uv, sizeof uv);
    a->UpdateOffset();
    created.push_back(std::move(a));
}

bool CSkeletonInstance::GetBoneData(const char* name, int32_t map) const {
    CDS_Map* m = DsMap_Get(map);
    int32_t bone = name && owner->data ? owner->data->FindBone(name) : -1;
    if (!m || bone < 0) return false;
    const skel::BoneData& d = owner->data->bones[static_cast<size_t>(bone)];
    MapSetReal(m, "length", d.length);
    MapSetReal(m, "x", d.x);
    MapSetReal(m, "y", d.y);
    MapSetReal(m, "angle", d.rotation);
    MapSetReal(m, "xscale", d.scaleX);
    MapSetReal(m, "yscale", d.scaleY);
    if (d.parent >= 0) MapSetText(m, "parent", owner->data->bones[static_cast<size_t>(d.parent)].name.c_str());
    return true;
}

bool CSkeletonInstance::SetBoneData(const char* name, int32_t map) {
    CDS_Map* m = DsMap_Get(map);
    int32_t bone = name && owner->data ? owner->data->FindBone(name) : -1;
    if (!m || bone < 0) return false;
    skel::BoneData& d = owner->data->bones[static_cast<size_t>(bone)];
    MapGetReal(m, "length", &d.length);
    MapGetReal(m, "x", &d.x);
    MapGetReal(m, "y", &d.y);
    MapGetReal(m, "angle", &d.rotation);
    MapGetReal(m, "xscale", &d.scaleX);
    MapGetReal(m, "yscale", &d.scaleY);
    return true;
}

bool CSkeletonInstance::GetBoneState(const char* name, int32_t map) const {
    CDS_Map* m = DsMap_Get(map);
    int32_t bone = name && skeleton ? owner->data->FindBone(name) : -1;
    if (!m || bone < 0) return false;
    const skel::Bone& b = skeleton->bones[static_cast<size_t>(bone)];
    MapSetReal(m, "x", b.x);
    MapSetReal(m, "y", b.y);
    MapSetReal(m, "angle", b.rotation);
    MapSetReal(m, "xscale", b.scaleX);
    MapSetReal(m, "yscale", b.scaleY);
    MapSetReal(m, "worldX", b.worldX);
    MapSetReal(m, "worldY", b.worldY);
    MapSetReal(m, "worldAngle", b.worldRotation);
    MapSetReal(m, "worldScaleX", b.worldScaleX);
    MapSetReal(m, "worldScaleY", b.worldScaleY);
    if (b.parent >= 0) MapSetText(m, "parent", owner->data->bones[static_cast<size_t>(b.parent)].name.c_str());
    return true;
}

bool CSkeletonInstance::SetBoneState(const char* name, int32_t map) {
    CDS_Map* m = DsMap_Get(map);
    int32_t bone = name && skeleton ? owner->data->FindBone(name) : -1;
    if (!m || bone < 0) return false;
    skel::Bone& b = skeleton->bones[static_cast<size_t>(bone)];
    MapGetReal(m, "x", &b.x);
    MapGetReal(m, "y", &b.y);
    MapGetReal(m, "angle", &b.rotation);
    MapGetReal(m, "xscale", &b.scaleX);
    MapGetReal(m, "yscale", &b.scaleY);
    return true;
}

void CSkeletonInstance::Pose(int32_t f, float x, float y, float xscale, float yscale, float angle,
                             CInstance* instance) {
    if (!skeleton || !state) return;
    const float sx = std::fabs(xscale * baseScaleX), sy = std::fabs(baseScaleY * yscale);
    skel::Bone& root = skeleton->bones[0];
    bool changed = f != frame || skeleton->x != x || skeleton->y != y || root.scaleX != sx || root.scaleY != sy ||
                   root.rotation != angle;
    if (changed) {
        if (current) {
            const float g = GameSpeed();
            const int32_t n = ToInt(g * current->duration + 0.5f);
            if (n > 0) {
                const int64_t now = ((int64_t{f} % n) + n) % n, before = ((int64_t{frame} % n) + n) % n;
                int64_t steps = now - before;
                if (steps < 0) steps += n;
                state->Update(static_cast<float>(steps) / static_cast<float>(n) * current->duration);
                state->Apply(*skeleton);
            }
        }
        frame = f;
        skeleton->x = x;
        skeleton->y = y;
        skeleton->flipX = xscale * baseScaleX < 0;
        skeleton->flipY = baseScaleY * yscale < 0;
        root.scaleX = sx;
        root.scaleY = sy;
        root.rotation = angle;
    } else if (!instance) {
        return;
    }
    if (instance) PerformInstanceEvent(instance, instance, kEventOther, kOtherAnimationUpdate);
    skeleton->UpdateWorldTransform();
    bounds.Update(*skeleton);
    boundsReady = !bounds.polygons.empty();
}

void CSkeletonInstance::PoseAtTime(float time, float x, float y, float xscale, float yscale, float angle) {
    if (!current || current->duration <= 0) {
        Pose(0, x, y, xscale, yscale, angle, nullptr);
        return;
    }
    const int32_t n = ToInt(GameSpeed() * current->duration + 0.5f);
    double f = n * (static_cast<double>(time) / current->duration) + 0.5;
    if (!(f > -2e9 && f < 2e9)) f = 0;
    Pose(static_cast<int32_t>(f), x, y, xscale, yscale, angle, nullptr);
}

bool CSkeletonInstance::GetBoundingBox(SpriteRect* box, int32_t f, float x, float y, float xscale, float yscale,
                                       float angle) {
    PoseFirst(f, x, y, xscale, yscale, angle);
    if (!boundsReady) return false;
    box->left = ToInt(bounds.minX + 0.5f);
    box->top = ToInt(bounds.minY + 0.5f);
    box->right = ToInt(bounds.maxX + 0.5f);
    box->bottom = ToInt(bounds.maxY + 0.5f);
    return true;
}

bool CSkeletonInstance::PointCollision(int32_t f, float x, float y, float xscale, float yscale, float angle,
                                       float px, float py) {
    PoseFirst(f, x, y, xscale, yscale, angle);
    return bounds.ContainsPoint(px, py);
}

bool CSkeletonInstance::LineCollision(int32_t f, float x, float y, float xscale, float yscale, float angle,
                                      float x1, float y1, float x2, float y2) {
    PoseFirst(f, x, y, xscale, yscale, angle);
    return bounds.IntersectsSegment(x1, y1, x2, y2);
}

bool CSkeletonInstance::RectangleCollision(int32_t f, float x, float y, float xscale, float yscale, float angle,
                                           float x1, float y1, float x2, float y2) {
    PoseFirst(f, x, y, xscale, yscale, angle);
    return bounds.IntersectsSegment(x1, y1, x2, y2) || bounds.IntersectsSegment(x1, y1, x2, y1) ||
           bounds.IntersectsSegment(x2, y1, x2, y2) || bounds.IntersectsSegment(x2, y2, x1, y2) ||
           bounds.IntersectsSegment(x1, y2, x1, y1);
}

bool CSkeletonInstance::EllipseCollision(int32_t f, float x, float y, float xscale, float yscale, float angle,
                                         const SpriteRect& rect) {
    PoseFirst(f, x, y, xscale, yscale, angle);
    if (!boundsReady) return false;
    const int32_t cx = (rect.left + rect.right) / 2, cy = (rect.top + rect.bottom) / 2;
    const int32_t rx = (rect.right - rect.left) / 2, ry = (rect.bottom - rect.top) / 2;
    if (rx <= 0 || ry <= 0) return false;
    const int32_t left = std::max(ToInt(std::floor(bounds.minX)), rect.left);
    const int32_t right = std::min(ToInt(std::ceil(bounds.maxX)), rect.right);
    const int32_t top = std::max(ToInt(std::floor(bounds.minY)), rect.top);
    const int32_t bottom = std::min(ToInt(std::ceil(bounds.maxY)), rect.bottom);
    for (int32_t i = left; i <= right; ++i)
        for (int32_t j = top; j <= bottom; ++j) {
            const double dx = static_cast<double>(i - cx) / rx, dy = static_cast<double>(j - cy) / ry;
            if (dx * dx + dy * dy > 1.0) continue;
            if (bounds.ContainsPoint(static_cast<float>(i), static_cast<float>(j))) return true;
        }
    return false;
}

bool CSkeletonInstance::SkeletonCollision(int32_t f, float x, float y, float xscale, float yscale, float angle,
                                          CSkeletonInstance* other, int32_t otherFrame, float ox, float oy,
                                          float oxscale, float oyscale, float oangle) {
    if (!other) return false;
    PoseFirst(f, x, y, xscale, yscale, angle);
    other->PoseFirst(otherFrame, ox, oy, oxscale, oyscale, oangle);
    for (const auto& p : other->bounds.polygons) {
        size_t n = p.size() / 2;
        for (size_t i = 0; i < n; ++i) {
            size_t j = (i + 1) % n;
            if (bounds.IntersectsSegment(p[2 * i], p[2 * i + 1], p[2 * j], p[2 * j + 1])) return true;
        }
    }
    return false;
}

bool CSkeletonInstance::SpriteCollision(int32_t f, float x, float y, float xscale, float yscale, float angle,
                                        CSprite* sprite, const SpriteRect& other, int32_t otherFrame, float ox,
                                        float oy, float oxscale, float oyscale, float oangle) {
    if (!sprite || sprite->frameCount <= 0) return false;
    PoseFirst(f, x, y, xscale, yscale, angle);
    if (!boundsReady || oxscale == 0 || oyscale == 0) return false;
    sprite->UnpackMasks();
    const SpriteMask* mask = nullptr;
    if (sprite->maskCount > 0 && sprite->masks) {
        int32_t m = otherFrame % sprite->maskCount;
        if (m < 0) m += sprite->maskCount;
        mask = &sprite->masks[m];
    }
    const int32_t left = std::max(ToInt(bounds.minX), other.left);
    const int32_t right = std::min(ToInt(bounds.maxX), other.right);
    const int32_t top = std::max(ToInt(bounds.minY), other.top);
    const int32_t bottom = std::min(ToInt(bounds.maxY), other.bottom);
    const float radians = -oangle * 0.017453292f;
    const float c = std::cos(radians), s = std::sin(radians);
    for (int32_t i = left; i <= right; ++i)
        for (int32_t j = top; j <= bottom; ++j) {
            const int32_t mx = ToInt((s * (j - oy) + c * (i - ox)) / oxscale + sprite->xOrigin);
            const int32_t my = ToInt((c * (j - oy) - s * (i - ox)) / oyscale + sprite->yOrigin);
            if (mx < 0 || my < 0 || mx >= sprite->width || my >= sprite->height) continue;
            if (sprite->precise && mask && mask->bytes &&
                static_cast<int64_t>(my) * sprite->width + mx < mask->byteCount &&
                !mask->bytes[static_cast<int64_t>(my) * sprite->width + mx])
                continue;
            if (bounds.ContainsPoint(static_cast<float>(i), static_cast<float>(j))) return true;
        }
    return false;
}

void CSkeletonInstance::CopyFrom(const CSkeletonInstance& source) {
    owner = source.owner;
    Init();
    if (!skeleton || !source.state) return;
    for (size_t t = 0; t < source.state->tracks.size(); ++t) {
        const skel::TrackEntry* e = source.state->tracks[t].get();
        if (!e || !e->animation || !owner->data->FindAnimation(e->animation->name)) continue;
        state->SetAnimation(static_cast<int32_t>(t), owner->data->FindAnimation(e->animation->name), true);
        if (t == 0) {
            current = owner->data->FindAnimation(e->animation->name);
            frame = 0;
        }
    }
    if (source.skeleton && source.skeleton->skin) skeleton->SetSkinByName(source.skeleton->skin->name);
    skeleton->SetSlotsToSetupPose();
    for (const auto& c : source.created) {
        if (c->kind != skel::ATTACHMENT_REGION) continue;
        created.push_back(std::make_unique<skel::Attachment>(*c));
    }
    if (source.skeleton)
        for (size_t i = 0; i < source.skeleton->slots.size(); ++i)
            if (const skel::Attachment* a = source.skeleton->slots[i].attachment)
                SetAttachment(owner->data->slots[i].name.c_str(), a->name.c_str());
    stateData->mixes = source.stateData->mixes;
    drawCollision = source.drawCollision;
    if (source.skeleton && baseScaleX != 0 && baseScaleY != 0) {
        skeleton->x = -source.skeleton->x - 1;  // the next pose counts as a change
        const skel::Bone& r = source.skeleton->bones[0];
        Pose(source.frame, source.skeleton->x, source.skeleton->y, r.scaleX / baseScaleX, r.scaleY / baseScaleY,
             r.rotation, nullptr);
    }
}

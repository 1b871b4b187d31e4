// The skeleton area's entries for the sprites and instances (Skeleton.h): kind-2 sprites hold a
// CSkeletonSprite in kindData, kind-1 sprites a vector sprite (Sprite_Vector.h).
#include "Files/Skeleton/Skeleton.h"

#include <string>

#include "Files/GameData/GameData_View.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Sprite/Sprite_Vector.h"

CSkeletonSprite* Skeleton_SpriteData(CSprite* sprite) {
    if (!sprite || sprite->kind != SPRITE_KIND_SKELETON || !sprite->kindData) return nullptr;
    auto* data = static_cast<CSkeletonSprite*>(sprite->kindData);
    return data->IsLoaded() ? data : nullptr;
}

bool Skeleton_LoadSpriteRecord(CSprite* sprite, int32_t kind, GameDataView& file, uint64_t offset, uint64_t limit,
                               uint32_t recordOffset) {
    if (limit > file.Size()) limit = file.Size();
    if (offset > limit) return file.Fail("sprite at offset %u ends before its data", recordOffset);
    const uint8_t* block = file.Data() + offset;
    const size_t length = static_cast<size_t>(limit - offset);
    std::string error;
    if (kind == SPRITE_KIND_VECTOR) {
        if (!Vector_Load(sprite, block, length, sprite->xOrigin, sprite->yOrigin, &error))
            return file.Fail("sprite at offset %u: %s", recordOffset, error.c_str());
        return true;
    }
    // The skeleton block starts at the word the record reader skipped; its own lengths say how
    // far it reaches.
    if (offset < 4 || length < 20) return file.Fail("sprite at offset %u has no skeleton data", recordOffset);
    auto skeleton = new CSkeletonSprite();
    skeleton->spriteIndex = sprite->index;
    if (!skeleton->LoadFromData(block - 4, length + 4, &error)) {
        delete skeleton;
        return file.Fail("sprite at offset %u: %s", recordOffset, error.c_str());
    }
    sprite->kindData = skeleton;
    sprite->frameCount = SPRITE_SKELETON_FRAMES;
    return true;
}

bool Skeleton_LoadFile(CSprite* sprite, const char* path) {
    auto skeleton = new CSkeletonSprite();
    if (!skeleton->LoadFromFile(path)) {
        delete skeleton;
        return false;
    }
    float speed = sprite->playbackSpeed;
    const char* name = sprite->name;
    int32_t index = sprite->index;
    sprite->Clear();
    sprite->name = name;
    sprite->index = index;
    sprite->playbackSpeed = speed;
    sprite->kind = SPRITE_KIND_SKELETON;
    sprite->frameCount = SPRITE_SKELETON_FRAMES;
    skeleton->spriteIndex = index;
    sprite->kindData = skeleton;
    return true;
}

bool Skeleton_LoadVectorFile(CSprite* sprite, const char* path, int32_t xOrigin, int32_t yOrigin) {
    return Vector_LoadFile(sprite, path, xOrigin, yOrigin);
}

void Skeleton_ClearSprite(CSprite* sprite) {
    if (!sprite->kindData) return;
    if (sprite->kind == SPRITE_KIND_SKELETON)
        delete static_cast<CSkeletonSprite*>(sprite->kindData);
    else if (sprite->kind == SPRITE_KIND_VECTOR)
        Vector_Free(sprite);
    sprite->kindData = nullptr;
}

bool Skeleton_DrawSprite(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale, float angle,
                         uint32_t colour, float alpha) {
    if (sprite->kind == SPRITE_KIND_SKELETON) {
        if (CSkeletonSprite* s = Skeleton_SpriteData(sprite)) s->Draw(frame, x, y, xscale, yscale, angle, colour, alpha);
        return true;
    }
    if (sprite->kind == SPRITE_KIND_VECTOR)
        Vector_Draw(sprite, frame, static_cast<float>(sprite->xOrigin), static_cast<float>(sprite->yOrigin), x, y,
                    xscale, yscale, angle, colour, alpha);
    return true;
}

bool Skeleton_VectorBounds(CSprite* sprite, SpriteRect* box) {
    return Vector_Bounds(sprite, box);
}

// ---- Instances ----

CSkeletonInstance* Skeleton_ExistingInstanceOf(CInstance* instance) {
    if (!instance || !instance->skeleton) return nullptr;
    CSkeletonSprite* data = Skeleton_SpriteData(Sprite_Get(instance->sprite_index));
    return data && instance->skeleton->owner == data ? instance->skeleton : nullptr;
}

CSkeletonInstance* Skeleton_InstanceOf(CInstance* instance) {
    if (!instance) return nullptr;
    CSkeletonSprite* data = Skeleton_SpriteData(Sprite_Get(instance->sprite_index));
    if (instance->skeleton && instance->skeleton->owner == data) return instance->skeleton;
    Skeleton_FreeInstance(instance);
    if (!data) return nullptr;
    instance->skeleton = new CSkeletonInstance(data);
    return instance->skeleton;
}

void Skeleton_FreeInstance(CInstance* instance) {
    delete instance->skeleton;
    instance->skeleton = nullptr;
}

void Skeleton_CopyInstance(CInstance* destination, const CInstance* source) {
    if (destination == source) return;
    Skeleton_FreeInstance(destination);
    if (!source->skeleton || !source->skeleton->owner) return;
    destination->skeleton = new CSkeletonInstance(source->skeleton->owner);
    destination->skeleton->CopyFrom(*source->skeleton);
}

// The skeleton animation built-ins: the calling instance's skeleton (tracks, mixes, skins,
// attachments, bones through ds_maps), drawing a skeleton sprite in a pose, and listing a skeleton
// sprite's animations, skins and slots. Their rows end the "Graphic.." step.
#include <string>

#include "Files/Code/Code_Value.h"
#include "Files/DataStructures/DS_Tables.h"
#include "Files/Function/Function_DrawCommon.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Skeleton/Skeleton.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
using namespace drawargs;

CSkeletonInstance* Mine(CInstance* self) {
    return Skeleton_InstanceOf(self);
}

// The script's text argument; null for an argument that is not a string.
const char* Text(ScriptValue* args, int i) {
    return args[i].Is(ValueKind::String) ? QZGS(args, i) : nullptr;
}

BUILTIN(F_SkeletonAnimationSet) {
    NEED_ARGS(1);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, 0);
    s->SetAnimation(Text(args, 0));
    if (self) self->image_index = 0.0f;
    Real(result, 1);
}

BUILTIN(F_SkeletonAnimationSetExt) {
    NEED_ARGS(2);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, -1);
    s->SetAnimationExt(Text(args, 0), I(args, 1));
    Real(result, 1);
}

BUILTIN(F_SkeletonAnimationGet) {
    CSkeletonInstance* s = Mine(self);
    Result_SetString(result, s ? s->GetAnimationName(0).c_str() : "");
}

BUILTIN(F_SkeletonAnimationGetExt) {
    NEED_ARGS(1);
    CSkeletonInstance* s = Mine(self);
    Result_SetString(result, s ? s->GetAnimationName(I(args, 0)).c_str() : "");
}

BUILTIN(F_SkeletonAnimationGetDuration) {
    NEED_ARGS(1);
    CSkeletonInstance* s = Mine(self);
    Real(result, s ? s->GetAnimationDuration(QZGS(args, 0)) : 0);
}

BUILTIN(F_SkeletonAnimationClear) {
    NEED_ARGS(1);
    if (CSkeletonInstance* s = Mine(self)) s->ClearTrack(I(args, 0));
    Real(result, 0);
}

BUILTIN(F_SkeletonAnimationMix) {
    NEED_ARGS(3);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, -1);
    s->SetMix(QZGS(args, 0), QZGS(args, 1), F(args, 2));
    Real(result, 1);
}

BUILTIN(F_SkeletonSkinSet) {
    NEED_ARGS(1);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, -1);
    s->SetSkin(Text(args, 0));
    Real(result, 1);
}

BUILTIN(F_SkeletonSkinGet) {
    CSkeletonInstance* s = Mine(self);
    Result_SetString(result, s ? s->GetSkinName().c_str() : "");
}

BUILTIN(F_SkeletonAttachmentSet) {
    NEED_ARGS(2);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, -1);
    const char* name = nullptr;
    if (args[1].Is(ValueKind::String)) {
        name = QZGS(args, 1);
    } else {
        const int32_t sprite = I(args, 1);
        if (Sprite_Exists(sprite)) name = Sprite_GetName(sprite);
    }
    s->SetAttachment(QZGS(args, 0), name);
    Real(result, 1);
}

BUILTIN(F_SkeletonAttachmentGet) {
    NEED_ARGS(1);
    CSkeletonInstance* s = Mine(self);
    Result_SetString(result, s ? s->GetAttachmentName(QZGS(args, 0)).c_str() : "");
}

BUILTIN(F_SkeletonAttachmentCreate) {
    NEED_ARGS(8);
    CSkeletonInstance* s = Mine(self);
    const int32_t sprite = I(args, 1), frame = I(args, 2);
    if (!s || !Sprite_Exists(sprite) || frame < 0) return Real(result, -1);
    s->CreateAttachmentFromSprite(QZGS(args, 0), Sprite_Get(sprite), frame, F(args, 3), F(args, 4), F(args, 5),
                                  F(args, 6), F(args, 7));
    Real(result, 1);
}

BUILTIN(F_SkeletonCollisionDrawSet) {
    NEED_ARGS(1);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, -1);
    s->drawCollision = B(args, 0);
    Real(result, 1);
}

template <bool (CSkeletonInstance::*Member)(const char*, int32_t)>
void BoneCall(ScriptValue* result, CInstance* self, int argc, ScriptValue* args) {
    NEED_ARGS(2);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, -1);
    Real(result, (s->*Member)(QZGS(args, 0), I(args, 1)) ? 1 : 0);
}
template <bool (CSkeletonInstance::*Member)(const char*, int32_t) const>
void BoneRead(ScriptValue* result, CInstance* self, int argc, ScriptValue* args) {
    NEED_ARGS(2);
    CSkeletonInstance* s = Mine(self);
    if (!s) return Real(result, -1);
    Real(result, (s->*Member)(QZGS(args, 0), I(args, 1)) ? 1 : 0);
}
BUILTIN(F_SkeletonBoneDataGet) {
    BoneRead<&CSkeletonInstance::GetBoneData>(result, self, argc, args);
}
BUILTIN(F_SkeletonBoneDataSet) {
    BoneCall<&CSkeletonInstance::SetBoneData>(result, self, argc, args);
}
BUILTIN(F_SkeletonBoneStateGet) {
    BoneRead<&CSkeletonInstance::GetBoneState>(result, self, argc, args);
}
BUILTIN(F_SkeletonBoneStateSet) {
    BoneCall<&CSkeletonInstance::SetBoneState>(result, self, argc, args);
}

// ---- Members on a skeleton sprite ----

CSkeletonSprite* SpriteArg(ScriptValue* args, int i) {
    return Skeleton_SpriteData(Sprite_Get(I(args, i)));
}

BUILTIN(F_DrawSkeleton) {
    Real(result, -1);
    NEED_ARGS(11);
    if (CSkeletonSprite* s = SpriteArg(args, 0))
        s->DrawSkeleton(QZGS(args, 1), QZGS(args, 2), I(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                        F(args, 8), Colour(args, 9), F(args, 10), self);
}

BUILTIN(F_DrawSkeletonTime) {
    Real(result, -1);
    NEED_ARGS(11);
    if (CSkeletonSprite* s = SpriteArg(args, 0))
        s->DrawSkeletonTime(QZGS(args, 1), QZGS(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                            F(args, 8), Colour(args, 9), F(args, 10));
}

BUILTIN(F_DrawSkeletonCollision) {
    Real(result, -1);
    NEED_ARGS(9);
    if (CSkeletonSprite* s = SpriteArg(args, 0))
        s->DrawCollision(QZGS(args, 1), I(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7));
}

// The list members: -1 always; a message for a sprite that is not a skeleton or a missing list.
template <void (CSkeletonSprite::*Member)(int32_t) const>
void ListCall(ScriptValue* result, int argc, ScriptValue* args, const char* message) {
    Real(result, -1);
    NEED_ARGS(2);
    CSkeletonSprite* s = SpriteArg(args, 0);
    if (!s) return Builtin_ReportError(message);
    const int32_t list = I(args, 1);
    if (!DsList_Get(list)) return Builtin_ReportError("Data structure with index does not exist.");
    (s->*Member)(list);
}
BUILTIN(F_SkeletonAnimationList) {
    ListCall<&CSkeletonSprite::GetAnimationList>(result, argc, args, "skeleton_animation_list: Sprite is not a Skeleton");
}
BUILTIN(F_SkeletonSkinList) {
    ListCall<&CSkeletonSprite::GetSkinList>(result, argc, args, "skeleton_skin_list: Sprite is not a Skeleton");
}
BUILTIN(F_SkeletonSlotData) {
    ListCall<&CSkeletonSprite::GetSlotData>(result, argc, args, "skeleton_slot_map: Sprite is not a Skeleton");
}

const BuiltinRow kRows[] = {
    {"skeleton_animation_set", F_SkeletonAnimationSet, 1, 1},
    {"skeleton_animation_set_ext", F_SkeletonAnimationSetExt, 2, 1},
    {"skeleton_animation_get", F_SkeletonAnimationGet, 0, 1},
    {"skeleton_animation_get_ext", F_SkeletonAnimationGetExt, 1, 1},
    {"skeleton_animation_get_duration", F_SkeletonAnimationGetDuration, 1, 1},
    {"skeleton_animation_clear", F_SkeletonAnimationClear, 1, 1},
    {"skeleton_animation_mix", F_SkeletonAnimationMix, 3, 1},
    {"skeleton_skin_set", F_SkeletonSkinSet, 2, 1},
    {"skeleton_skin_get", F_SkeletonSkinGet, 2, 1},
    {"skeleton_attachment_set", F_SkeletonAttachmentSet, 2, 1},
    {"skeleton_attachment_get", F_SkeletonAttachmentGet, 2, 1},
    {"skeleton_attachment_create", F_SkeletonAttachmentCreate, 8, 1},
    {"skeleton_collision_draw_set", F_SkeletonCollisionDrawSet, 1, 1},
    {"skeleton_bone_data_get", F_SkeletonBoneDataGet, 2, 1},
    {"skeleton_bone_data_set", F_SkeletonBoneDataSet, 2, 1},
    {"skeleton_bone_state_get", F_SkeletonBoneStateGet, 2, 1},
    {"skeleton_bone_state_set", F_SkeletonBoneStateSet, 2, 1},
    {"draw_skeleton", F_DrawSkeleton, 11, 1},
    {"draw_skeleton_time", F_DrawSkeletonTime, 11, 1},
    {"draw_skeleton_collision", F_DrawSkeletonCollision, 9, 1},
    {"skeleton_animation_list", F_SkeletonAnimationList, 2, 1},
    {"skeleton_skin_list", F_SkeletonSkinList, 2, 1},
    {"skeleton_slot_data", F_SkeletonSlotData, 2, 1},
};

}  // namespace

void Function_Skeleton_RegisterRows() {
    Builtin_AddRows(kRows);
}

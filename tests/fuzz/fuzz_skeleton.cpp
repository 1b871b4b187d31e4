// Skeleton descriptions (JSON): the reader against a fixed atlas, then a skeleton over what it
// read, posed, bounded and drawn.
#include <memory>
#include <string>

#include "Files/Graphics/Draw_Interface.h"
#include "Files/Skeleton/Skeleton_Kit.h"
#include "Files/Skeleton/Skeleton_Sprite.h"
#include "fuzz/FuzzTarget.h"

namespace {
const char kAtlas[] =
    "page.png\nsize: 16,16\nbody\n  xy: 0, 0\n  size: 8, 8\nhand\n  xy: 8, 8\n  size: 8, 8\n";

void ResetForInput() {
    Fuzz_ResetRuntime();
    Fuzz_SilenceConsoles();
}
}  // namespace

FUZZ_TARGET(skeleton) {
    if (size > (1u << 20)) return 0;
    ResetForInput();
    RecordingDraw draw;
    Draw_Set(&draw);
    {
        std::string error;
        auto sprite = std::make_unique<CSkeletonSprite>();
        sprite->atlas = skel::Atlas_Read(kAtlas, sizeof kAtlas - 1, "", nullptr, &error);
        if (!sprite->atlas) __builtin_trap();
        sprite->data = skel::SkeletonData_Read(reinterpret_cast<const char*>(data), size, sprite->atlas.get(), &error);
        if (!sprite->data) {
            if (error.empty()) __builtin_trap();
        } else {
            CSkeletonInstance instance(sprite.get());
            for (size_t a = 0; a < sprite->data->animations.size() && a < 3; ++a) {
                instance.SetAnimationExt(sprite->data->animations[a].name.c_str(), static_cast<int32_t>(a));
                for (int32_t frame = 1; frame < 40; frame += 7) {
                    instance.Pose(frame, 10, 20, frame % 2 ? -1.0f : 2.0f, 1, 15.0f * frame, nullptr);
                    CSkeletonSprite::DrawSlots(*instance.skeleton, 0xFFFFFF, 1);
                    instance.RectangleCollision(frame, 10, 20, 1, 1, 0, 0, 0, 30, 30);
                }
            }
            for (const auto& skin : sprite->data->skins) instance.SetSkin(skin->name.c_str());
            CSkeletonInstance copy(sprite.get());
            copy.CopyFrom(instance);
        }
    }
    Draw_Set(nullptr);
    ResetForInput();
    return 0;
}

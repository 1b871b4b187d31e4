// The texture built-ins: the texture values of sprite frames, backgrounds and fonts and where their
// images lie on their pages, texture-slot queries, the sampler switches (interpolation, repeat,
// stage-0 blending), residency and priority, and the global texture scale.
//
// Texture values are handles (Texture_Table.h): every row that takes one looks it up again, and a
// value naming nothing is "no texture", never followed.
#include <cmath>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Code/Code_Error.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_DrawCommon.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
using namespace drawargs;

// Left, top, right, bottom of the image on its page, its offset in the full frame and the share
// of the full frame it covers. A slot or nothing covers the whole texture: 0, 0, 1, 1, 0, 0, 1, 1.
void UVsOf(TextureRef ref, double uvs[8]) {
    const double whole[8] = {0, 0, 1, 1, 0, 0, 1, 1};
    for (int i = 0; i < 8; ++i)
        uvs[i] = whole[i];
    const TextureSlot* page = ref.IsEntry() ? Texture_Get(ref.entry->page) : nullptr;
    if (!page) return;
    const TexturePageEntry& e = *ref.entry;
    // The page's size is its device texture's when it has one.
    int32_t w = page->device ? page->device->Width() : page->width;
    int32_t h = page->device ? page->device->Height() : page->height;
    if (w <= 0 || h <= 0) return;
    float sx = 1.0f / static_cast<float>(w), sy = 1.0f / static_cast<float>(h);
    uvs[0] = e.x * sx;
    uvs[1] = e.y * sy;
    uvs[2] = (e.x + e.cropWidth) * sx;
    uvs[3] = (e.y + e.cropHeight) * sy;
    uvs[4] = e.cropX;
    uvs[5] = e.cropY;
    uvs[6] = e.frameWidth ? static_cast<double>(e.width) / e.frameWidth : 0.0;
    uvs[7] = e.frameHeight ? static_cast<double>(e.height) / e.frameHeight : 0.0;
}

// A frame argument: a negative one is the caller's image_index rounded down.
int32_t FrameArg(CInstance* self, ScriptValue* args, int i) {
    int32_t frame = I(args, i);
    if (frame < 0 && self) frame = static_cast<int32_t>(std::floor(static_cast<double>(self->image_index)));
    return frame;
}

BUILTIN(F_SpriteGetTexture) {
    NEED_ARGS(2);
    CSprite* sprite = Sprite_Get(I(args, 0));
    if (!sprite) {
        Builtin_ReportError("Trying to get texture from non-existing sprite.");
        return;
    }
    if (sprite->kind == SPRITE_KIND_VECTOR || sprite->kind == SPRITE_KIND_SKELETON) {
        Real(result, -1);
        Builtin_ReportError(sprite->kind == SPRITE_KIND_VECTOR
                                ? "sprite_get_texture: not supported for vector sprites"
                                : "sprite_get_texture: not supported for skeleton based sprites");
        return;
    }
    TextureResult(result, sprite->GetTexture(FrameArg(self, args, 1)));
}
BUILTIN(F_SpriteGetUVs) {
    NEED_ARGS(2);
    CSprite* sprite = Sprite_Get(I(args, 0));
    if (!sprite) {
        Builtin_ReportError("Trying to get texture from non-existing sprite.");
        return;
    }
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Builtin_ReportError("sprite_get_uvs: not supported for vector sprites");
        return;
    }
    double uvs[8];
    UVsOf(sprite->GetTextureRef(FrameArg(self, args, 1)), uvs);
    RealArray(result, uvs, 8);
}

BUILTIN(F_BackgroundGetTexture) {
    NEED_ARGS(1);
    CBackground* background = Background_Get(I(args, 0));
    if (!background) {
        Builtin_ReportError("Trying to get texture from non-existing background.");
        return;
    }
    TextureResult(result, background->GetTexture());
}
BUILTIN(F_BackgroundGetUVs) {
    NEED_ARGS(1);
    CBackground* background = Background_Get(I(args, 0));
    if (!background) {
        Builtin_ReportError("Trying to get texture from non-existing background.");
        return;
    }
    double uvs[8];
    UVsOf(background->GetTextureRef(), uvs);
    RealArray(result, uvs, 4);
}
BUILTIN(F_FontGetTexture) {
    NEED_ARGS(1);
    CFontWq* font = Font_Get(I(args, 0));
    if (!font) {
        Builtin_ReportError("trying to get texture from non-existing font");
        return;
    }
    TextureResult(result, font->GetTexture());
}
BUILTIN(F_FontGetUVs) {
    NEED_ARGS(1);
    CFontWq* font = Font_Get(I(args, 0));
    if (!font) {
        Builtin_ReportError("trying to get texture from non-existing font");
        return;
    }
    double uvs[8];
    UVsOf(font->GetTextureRef(), uvs);
    RealArray(result, uvs, 4);
}

BUILTIN(F_TextureGetUVs) {
    NEED_ARGS(1);
    double uvs[8];
    UVsOf(TextureRef::FromHandle(Texture(args, 0)), uvs);
    RealArray(result, uvs, 8);
}
BUILTIN(F_TextureExists) {
    NEED_ARGS(1);
    int32_t t = Texture(args, 0);
    Real(result, t >= 0 && t < TEXTURE_SLOT_LIMIT && Texture_Exists(t) ? 1.0 : 0.0);
}
BUILTIN(F_TextureGetWidth) {
    NEED_ARGS(1);
    Real(result, GR_Texture_GetUVWidth(Texture(args, 0)));
}
BUILTIN(F_TextureGetHeight) {
    NEED_ARGS(1);
    Real(result, GR_Texture_GetUVHeight(Texture(args, 0)));
}
BUILTIN(F_TexturePreload) {
    NEED_ARGS(1);
    Texture_Preload(Texture(args, 0));
}
BUILTIN(F_TextureSetPriority) {
    NEED_ARGS(2);
    GR_Texture_SetPriority(Texture(args, 0), I(args, 1));
}
BUILTIN(F_TextureGlobalScale) {
    NEED_ARGS(1);
    int32_t scale = I(args, 0);
    if (scale <= 0 || (scale & (scale - 1)) != 0) {
        Error_Fatal("texture global scale needs to be a positive power of 2 integer (i.e. 1, 2, 4, 8....)");
        return;
    }
    GR_Texture_SetGlobalScale(scale);
    g_DeviceTextureOptions.textureGlobalScale = static_cast<float>(scale);
}

const BuiltinRow kRows[] = {
    {"sprite_get_texture", F_SpriteGetTexture, 2, 1},
    {"sprite_get_uvs", F_SpriteGetUVs, 2, 1},
    {"background_get_texture", F_BackgroundGetTexture, 1, 1},
    {"background_get_uvs", F_BackgroundGetUVs, 2, 1},
    {"font_get_texture", F_FontGetTexture, 1, 1},
    {"font_get_uvs", F_FontGetUVs, 2, 1},
    {"texture_get_uvs", F_TextureGetUVs, 1, 1},
    {"texture_exists", F_TextureExists, 1, 1},
    {"texture_get_width", F_TextureGetWidth, 1, 1},
    {"texture_get_height", F_TextureGetHeight, 1, 1},
    {"texture_set_interpolation", Bind<GR_SetTextureInterpolation>, 1, 1},
    {"texture_set_interpolation_ext", Bind<GR_SetTextureInterpolationExt>, 2, 1},
    {"texture_set_repeat", Bind<GR_SetTextureRepeat>, 1, 1},
    {"texture_set_repeat_ext", Bind<GR_SetTextureRepeatExt>, 2, 1},
    {"texture_set_blending", Bind<GR_SetTextureBlending>, 1, 1},
    {"texture_preload", F_TexturePreload, 1, 1},
    {"texture_set_priority", F_TextureSetPriority, 2, 1},
    {"texture_global_scale", F_TextureGlobalScale, 1, 1},
};

}  // namespace

void Function_Texture_RegisterRows() {
    Builtin_AddRows(kRows);
}


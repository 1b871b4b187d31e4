// The sprite built-ins: the resource rows, and the sprite drawing rows of the "Graphic.." step
// with their direct entries.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "Files/Background/Background_Bitmap32.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_DrawCommon.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
using resource::IntFlag;
using resource::Log;
using resource::Report;
using resource::SetBool;

using BitmapPtr = std::unique_ptr<CBitmap32>;

// The sprite of argument i, or null when missing.
CSprite* SpriteArg(ScriptValue* args, int i) {
    return Sprite_Get(QZGI32(args, i));
}

// A flag at a position the caller may not have passed (the older, shorter argument lists).
bool OptionalIntFlag(int argc, ScriptValue* args, int i) {
    return i < argc && IntFlag(args, i);
}

BitmapPtr CaptureScreen(int32_t x, int32_t y, int32_t w, int32_t h) {
    return BitmapPtr(GR_Screen_CaptureBitmap(x, y, w, h));
}

BitmapPtr CaptureSurface(int32_t surface, int32_t x, int32_t y, int32_t w, int32_t h) {
    return BitmapPtr(GR_Surface_CaptureBitmap(surface, x, y, w, h));
}

// Every instance of the current room that shows the sprite recomputes its box.
void RefreshSpriteUsers(int32_t sprite) {
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    for (RoomInstanceList* list : {&room->activeList, &room->deactivatedList})
        for (CInstance* instance = list->head; instance; instance = instance->depthNext)
            if (instance->sprite_index == sprite) {
                instance->bboxDirty = true;
                CollisionMarkDirty(instance);
            }
}

// ---- Getters ----

// A field of a loaded sprite, or -1.
template <typename Field>
void SpriteField(ScriptValue* result, ScriptValue* args, Field field) {
    CSprite* sprite = SpriteArg(args, 0);
    Result_SetReal(result, sprite ? static_cast<double>(field(sprite)) : -1.0);
}

BUILTIN(F_SpriteGetNumber) {
    SpriteField(result, args, [](CSprite* s) { return s->frameCount; });
}
BUILTIN(F_SpriteGetWidth) {
    SpriteField(result, args, [](CSprite* s) { return s->width; });
}
BUILTIN(F_SpriteGetHeight) {
    SpriteField(result, args, [](CSprite* s) { return s->height; });
}
BUILTIN(F_SpriteGetTransparent) {
    SpriteField(result, args, [](CSprite* s) { return s->transparent ? 1 : 0; });
}
BUILTIN(F_SpriteGetSmooth) {
    SpriteField(result, args, [](CSprite* s) { return s->smooth ? 1 : 0; });
}
BUILTIN(F_SpriteGetPreload) {
    SpriteField(result, args, [](CSprite* s) { return s->preload ? 1 : 0; });
}
BUILTIN(F_SpriteGetPrecise) {
    SpriteField(result, args, [](CSprite* s) { return s->precise ? 1 : 0; });
}
BUILTIN(F_SpriteGetXOffset) {
    SpriteField(result, args, [](CSprite* s) { return s->xOrigin; });
}
BUILTIN(F_SpriteGetYOffset) {
    SpriteField(result, args, [](CSprite* s) { return s->yOrigin; });
}
BUILTIN(F_SpriteGetBBoxMode) {
    SpriteField(result, args, [](CSprite* s) { return s->bboxMode; });
}
BUILTIN(F_SpriteGetBBoxLeft) {
    SpriteField(result, args, [](CSprite* s) { return s->bboxLeft; });
}
BUILTIN(F_SpriteGetBBoxRight) {
    SpriteField(result, args, [](CSprite* s) { return s->bboxRight; });
}
BUILTIN(F_SpriteGetBBoxTop) {
    SpriteField(result, args, [](CSprite* s) { return s->bboxTop; });
}
BUILTIN(F_SpriteGetBBoxBottom) {
    SpriteField(result, args, [](CSprite* s) { return s->bboxBottom; });
}

// The cache-size rows and sprite_get_tpe have no effect here.
BUILTIN(F_NoEffectZero) {
    Result_SetReal(result, 0.0);
}

// ---- Settings ----

BUILTIN(F_SpriteCollisionMask) {
    CSprite* sprite = SpriteArg(args, 0);
    if (!sprite || !sprite->HasFrames()) return;
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Report("sprite_collision_mask: not supported for vector sprites");
        return;
    }
    sprite->precise = true;
    SpriteRect box{QZGI32(args, 3), QZGI32(args, 4), QZGI32(args, 5), QZGI32(args, 6)};
    sprite->SetCollisionMask(IntFlag(args, 1), QZGI32(args, 2), box, QZGI32(args, 7),
                             static_cast<uint32_t>(QZGI32(args, 8)));
}

BUILTIN(F_SpriteSetOffset) {
    int32_t index = QZGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) return;
    sprite->xOrigin = QZGI32(args, 1);
    sprite->yOrigin = QZGI32(args, 2);
    RefreshSpriteUsers(index);
}

BUILTIN(F_SpriteSetBBoxMode) {
    int32_t index = QZGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) return;
    sprite->SetBoundingBoxMode(QZGI32(args, 1));
    RefreshSpriteUsers(index);
}

BUILTIN(F_SpriteSetBBox) {
    int32_t index = QZGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) return;
    sprite->SetBoundingBox(SpriteRect{QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3), QZGI32(args, 4)});
    RefreshSpriteUsers(index);
}

BUILTIN(F_SpriteSetPrecise) {
    int32_t index = QZGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) return;
    const bool precise = IntFlag(args, 1);
    if (!precise || sprite->kind == SPRITE_KIND_BITMAP || sprite->maskCount > 0) {
        sprite->SetPrecise(precise);
        RefreshSpriteUsers(index);
    } else {
        Report(
            "sprite_set_precise: can't set precise collision on vector sprite with no collision masks "
            "generated");
    }
}

BUILTIN(F_SpriteSetAlphaFromSprite) {
    CSprite* destination = SpriteArg(args, 0);
    CSprite* source = SpriteArg(args, 1);
    if (!destination || !source) return;
    if (destination->kind != SPRITE_KIND_BITMAP) {
        Report(
            "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to change is a vector "
            "sprite");
    } else if (source->kind != SPRITE_KIND_BITMAP) {
        Report(
            "sprite_set_alpha_from_sprite: not supported with vector sprites - sprite to derive transparency "
            "from is a vector sprite");
    } else {
        destination->SetAlphaFromSprite(source);
    }
}

// ---- Adding and replacing ----

BUILTIN(F_SpriteAdd) {
    Result_SetReal(result, -1.0);
    int32_t index;
    if (argc == 6) {
        index = Sprite_Add(QZGS(args, 0), QZGI32(args, 1), false, IntFlag(args, 2), IntFlag(args, 3), false,
                           QZGI32(args, 4), QZGI32(args, 5));
    } else {
        index = Sprite_Add(QZGS(args, 0), QZGI32(args, 1), IntFlag(args, 2), IntFlag(args, 3),
                           IntFlag(args, 4), IntFlag(args, 5), QZGI32(args, 6), QZGI32(args, 7));
    }
    Result_SetReal(result, index);
}

BUILTIN(F_SpriteReplace) {
    Result_SetReal(result, -1.0);
    int32_t index = QZGI32(args, 0);
    if (!Sprite_Get(index)) return;
    bool done;
    if (argc == 7) {
        done = Sprite_Replace(index, QZGS(args, 1), QZGI32(args, 2), true, IntFlag(args, 3), IntFlag(args, 4),
                              true, QZGI32(args, 5), QZGI32(args, 6));
    } else if (argc == 9) {
        done = Sprite_Replace(index, QZGS(args, 1), QZGI32(args, 2), IntFlag(args, 3), IntFlag(args, 4),
                              IntFlag(args, 5), IntFlag(args, 6), QZGI32(args, 7), QZGI32(args, 8));
    } else {
        return;
    }
    SetBool(result, done);
}

BUILTIN(F_SpriteAddAlpha) {
    Result_SetReal(result, Sprite_AddAlpha(QZGS(args, 0), QZGI32(args, 1), IntFlag(args, 2), QZGB(args, 3),
                                           QZGI32(args, 4), QZGI32(args, 5)));
}

BUILTIN(F_SpriteReplaceAlpha) {
    Result_SetReal(result, -1.0);
    int32_t index = QZGI32(args, 0);
    if (!Sprite_Get(index)) return;
    Sprite_ReplaceAlpha(index, QZGS(args, 1), QZGI32(args, 2), IntFlag(args, 3), IntFlag(args, 4),
                        QZGI32(args, 5), QZGI32(args, 6));
}

BUILTIN(F_SpriteUnsupported) {
    Result_SetReal(result, -1.0);
    Log("unsupported function\n");
}

// ---- Captures ----

BUILTIN(F_SpriteCreateFromScreen) {
    const int32_t index = Sprite_CreateEmpty();
    Result_SetReal(result, index);
    BitmapPtr bitmap = CaptureScreen(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3));
    CSprite* sprite = Sprite_Get(index);
    if (!bitmap || !sprite) return;
    if (argc == 8) {
        const bool removeBackground = IntFlag(args, 4);
        sprite->CreateFromBitmap(bitmap.get(), true, removeBackground, IntFlag(args, 5), true,
                                 QZGI32(args, 6), QZGI32(args, 7), !removeBackground);
    } else {
        sprite->CreateFromBitmap(bitmap.get(), IntFlag(args, 4), IntFlag(args, 5), IntFlag(args, 6),
                                 IntFlag(args, 7), QZGI32(args, 8), QZGI32(args, 9), false);
    }
}

BUILTIN(F_SpriteCreateFromSurface) {
    const int32_t index = Sprite_CreateEmpty();
    Result_SetReal(result, index);
    BitmapPtr bitmap =
        CaptureSurface(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3), QZGI32(args, 4));
    CSprite* sprite = Sprite_Get(index);
    if (!bitmap || !sprite) return;
    if (argc == 11) {
        sprite->CreateFromBitmap(bitmap.get(), IntFlag(args, 5), IntFlag(args, 6), IntFlag(args, 7),
                                 IntFlag(args, 8), QZGI32(args, 9), QZGI32(args, 10), true);
    } else {
        const bool removeBackground = IntFlag(args, 5);
        sprite->CreateFromBitmap(bitmap.get(), true, removeBackground, IntFlag(args, 6), false,
                                 QZGI32(args, 7), QZGI32(args, 8), !removeBackground);
    }
}

BUILTIN(F_SpriteAddFromScreen) {
    CSprite* sprite = SpriteArg(args, 0);
    if (!sprite) return;
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Report("sprite_add_from_screen: not supported with vector sprites");
        return;
    }
    BitmapPtr bitmap = CaptureScreen(QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3), QZGI32(args, 4));
    if (!bitmap) return;
    const bool removeBackground = OptionalIntFlag(argc, args, 5);
    sprite->AddFrameFromBitmap(bitmap.get(), removeBackground, OptionalIntFlag(argc, args, 6),
                               !removeBackground);
}

BUILTIN(F_SpriteAddFromSurface) {
    CSprite* sprite = SpriteArg(args, 0);
    if (!sprite) return;
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Report("sprite_add_from_surface: not supported with vector sprites");
        return;
    }
    BitmapPtr bitmap =
        CaptureSurface(QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3), QZGI32(args, 4), QZGI32(args, 5));
    if (!bitmap) return;
    const bool removeBackground = OptionalIntFlag(argc, args, 6);
    sprite->AddFrameFromBitmap(bitmap.get(), removeBackground, OptionalIntFlag(argc, args, 7),
                               !removeBackground);
}

// ---- Files ----

BUILTIN(F_SpriteSave) {
    CSprite* sprite = SpriteArg(args, 0);
    if (!sprite) return;
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Report("sprite_save: not supported for vector sprites");
        return;
    }
    BitmapPtr bitmap(sprite->GetFrameBitmap(QZGI32(args, 1)));
    if (!bitmap || !bitmap->IsValid()) {
        Log("sprite_save() failed - no bitmap data available\n");
        return;
    }
    resource::WritePngFile(QZGS(args, 2), bitmap->GetPixels(), bitmap->GetWidth(), bitmap->GetHeight());
}

BUILTIN(F_SpriteSaveStrip) {
    CSprite* sprite = SpriteArg(args, 0);
    const char* file = QZGS(args, 1);
    if (!sprite || !file) return;
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Report("sprite_save_strip: not supported for vector sprites");
        return;
    }
    const int32_t frames = sprite->frameCount;
    if (frames < 1 || sprite->width < 1 || sprite->height < 1) return;
    const int64_t stripWidth64 = static_cast<int64_t>(sprite->width) * frames;
    if (stripWidth64 > 0x7FFFFFFF / sprite->height) return;
    const int32_t stripWidth = static_cast<int32_t>(stripWidth64), height = sprite->height;
    CBitmap32 strip(stripWidth, height, 0x000000);  // opaque black
    for (int32_t i = 0; i < frames; ++i) {
        const CBitmap32* frame = (sprite->bitmaps && i < sprite->bitmapCount) ? sprite->bitmaps[i] : nullptr;
        if (!frame || !frame->IsValid()) {
            Log("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        const int32_t copyWidth = std::min(frame->GetWidth(), sprite->width);
        const int32_t rows = std::min(frame->GetHeight(), height);
        for (int32_t y = 0; y < rows; ++y)
            memcpy(strip.GetPixels() + static_cast<size_t>(y) * stripWidth +
                       static_cast<size_t>(i) * sprite->width,
                   frame->GetPixels() + static_cast<size_t>(y) * frame->GetWidth(),
                   static_cast<size_t>(copyWidth) * 4);
    }
    resource::WritePngFile(file, strip.GetPixels(), stripWidth, height);
}

// ---- Table edits ----

BUILTIN(F_SpriteDelete) {
    int32_t index = QZGI32(args, 0);
    if (!Sprite_Get(index)) {
        Result_SetReal(result, -1.0);
        return;
    }
    SetBool(result, Sprite_Delete(index));
}

BUILTIN(F_SpriteDuplicate) {
    int32_t index = QZGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) {
        Result_SetReal(result, -1.0);
        return;
    }
    if (sprite->kind == SPRITE_KIND_VECTOR) {
        Report("sprite_duplicate: not supported for vector sprites");
        return;
    }
    if (sprite->kind == SPRITE_KIND_SKELETON) {
        Report("sprite_duplicate: not supported for skeleton based sprites");
        return;
    }
    Result_SetReal(result, Sprite_Duplicate(index));
}

// The kind checks of assign and merge, in their order; false after a report.
bool CheckPairKinds(const CSprite* destination, const CSprite* source, const char* name) {
    char text[160];
    auto report = [&](const char* what, const char* which, const char* kind) {
        snprintf(text, sizeof text, "%s: not supported for %s - %s sprite is a %s sprite", name, what, which,
                 kind);
        Report(text);
        return false;
    };
    if (destination->kind == SPRITE_KIND_VECTOR) return report("vector sprites", "destination", "vector");
    if (source->kind == SPRITE_KIND_VECTOR) return report("vector sprites", "source", "vector");
    if (destination->kind == SPRITE_KIND_SKELETON)
        return report("skeleton based sprites", "destination", "skeleton");
    if (source->kind == SPRITE_KIND_SKELETON) return report("skeleton based sprites", "source", "skeleton");
    return true;
}

BUILTIN(F_SpriteAssign) {
    int32_t destinationIndex = QZGI32(args, 0), sourceIndex = QZGI32(args, 1);
    CSprite* destination = Sprite_Get(destinationIndex);
    CSprite* source = Sprite_Get(sourceIndex);
    if (!destination || !source) {
        Report("Cannot assign to or from non-existing sprite");
        return;
    }
    if (!CheckPairKinds(destination, source, "sprite_assign")) return;
    if (!Sprite_Assign(destinationIndex, sourceIndex)) Report("Error assigning a sprite.");
}

BUILTIN(F_SpriteMerge) {
    CSprite* destination = SpriteArg(args, 0);
    CSprite* source = SpriteArg(args, 1);
    if (!destination || !source) {
        Report("Cannot merge to or from non-existing sprite");
        return;
    }
    if (!CheckPairKinds(destination, source, "sprite_merge")) return;
    destination->Merge(source);
}

// ---- Device textures ----

// Every frame's texture made resident, or released.
void EachFrameTexture(CSprite* sprite, bool prefetch) {
    for (int32_t frame = 0; frame < sprite->frameCount; ++frame) {
        int32_t slot = sprite->GetTextureRef(frame).PixelSlot();
        if (prefetch)
            resource::PrefetchSlot(slot);
        else
            resource::FlushSlot(slot);
    }
}

void PrefetchOne(ScriptValue* result, ScriptValue* args, bool prefetch) {
    const char* name = prefetch ? "sprite_prefetch" : "sprite_flush";
    Result_SetReal(result, -1.0);
    int32_t index = QZGI32(args, 0);
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) {
        Log("%s: Sprite id %d not found\n", name, index);
        Result_SetReal(result, 0.0);
        return;
    }
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Log("%s: not supported for vector sprites (sprite id %d)\n", name, index);
        return;
    }
    EachFrameTexture(sprite, prefetch);
    Result_SetReal(result, 0.0);
}

bool PrefetchElement(int32_t index, const char* prefix, void* context) {
    CSprite* sprite = Sprite_Get(index);
    if (!sprite) {
        Log("%s: Sprite id %d not found\n", prefix, index);
        return true;
    }
    if (sprite->kind != SPRITE_KIND_BITMAP) {
        Log("%s: not supported for vector sprites (sprite id %d)\n", prefix, index);
        return false;
    }
    EachFrameTexture(sprite, *static_cast<bool*>(context));
    return true;
}

BUILTIN(F_SpritePrefetch) {
    PrefetchOne(result, args, true);
}
BUILTIN(F_SpriteFlush) {
    PrefetchOne(result, args, false);
}
BUILTIN(F_SpritePrefetchMulti) {
    bool prefetch = true;
    resource::WalkIndexArray(result, &args[0], "sprite_prefetch_multi", PrefetchElement, &prefetch);
}
BUILTIN(F_SpriteFlushMulti) {
    bool prefetch = false;
    resource::WalkIndexArray(result, &args[0], "sprite_flush_multi", PrefetchElement, &prefetch);
}
}  // namespace

const BuiltinRow kSpriteRows[] = {
    {"sprite_name", Bind<Sprite_GetName>, 1, 0},
    {"sprite_exists", Bind<Sprite_Exists>, 1, 0},
    {"sprite_get_name", Bind<Sprite_GetName>, 1, 0},
    {"sprite_get_number", F_SpriteGetNumber, 1, 0},
    {"sprite_get_width", F_SpriteGetWidth, 1, 0},
    {"sprite_get_height", F_SpriteGetHeight, 1, 0},
    {"sprite_get_transparent", F_SpriteGetTransparent, 1, 0},
    {"sprite_get_smooth", F_SpriteGetSmooth, 1, 0},
    {"sprite_get_preload", F_SpriteGetPreload, 1, 0},
    {"sprite_get_xoffset", F_SpriteGetXOffset, 1, 0},
    {"sprite_get_yoffset", F_SpriteGetYOffset, 1, 0},
    {"sprite_get_bbox_mode", F_SpriteGetBBoxMode, 1, 0},
    {"sprite_get_bbox_left", F_SpriteGetBBoxLeft, 1, 0},
    {"sprite_get_bbox_right", F_SpriteGetBBoxRight, 1, 0},
    {"sprite_get_bbox_top", F_SpriteGetBBoxTop, 1, 0},
    {"sprite_get_bbox_bottom", F_SpriteGetBBoxBottom, 1, 0},
    {"sprite_get_precise", F_SpriteGetPrecise, 1, 0},
    {"sprite_collision_mask", F_SpriteCollisionMask, 9, 0},
    {"sprite_set_cache_size", F_NoEffectZero, 2, 0},
    {"sprite_set_cache_size_ext", F_NoEffectZero, 3, 0},
    {"font_set_cache_size", F_NoEffectZero, 2, 0},
    {"sprite_get_tpe", F_NoEffectZero, 2, 0},
    {"sprite_set_offset", F_SpriteSetOffset, 3, 1},
    {"sprite_set_bbox_mode", F_SpriteSetBBoxMode, 2, 1},
    {"sprite_set_bbox", F_SpriteSetBBox, 5, 1},
    {"sprite_set_precise", F_SpriteSetPrecise, 2, 1},
    {"sprite_set_alpha_from_sprite", F_SpriteSetAlphaFromSprite, 2, 1},
    {"sprite_add", F_SpriteAdd, 6, 1, BuiltinData::From800},
    {"sprite_add", F_SpriteAdd, 8, 1, BuiltinData::Before800},
    {"sprite_create_from_screen", F_SpriteCreateFromScreen, 8, 1, BuiltinData::From800},
    {"sprite_create_from_screen", F_SpriteCreateFromScreen, 10, 1, BuiltinData::Before800},
    {"sprite_add_from_screen", F_SpriteAddFromScreen, 7, 1, BuiltinData::From800},
    {"sprite_add_from_screen", F_SpriteAddFromScreen, 5, 1, BuiltinData::Before800},
    {"sprite_create_from_surface", F_SpriteCreateFromSurface, 9, 1, BuiltinData::From800},
    {"sprite_create_from_surface", F_SpriteCreateFromSurface, 11, 1, BuiltinData::Before800},
    {"sprite_add_from_surface", F_SpriteAddFromSurface, 8, 1, BuiltinData::From800},
    {"sprite_add_from_surface", F_SpriteAddFromSurface, 6, 1, BuiltinData::Before800},
    {"sprite_replace", F_SpriteReplace, 7, 1, BuiltinData::From800},
    {"sprite_replace", F_SpriteReplace, 9, 1, BuiltinData::Before800},
    {"sprite_add_sprite", F_SpriteUnsupported, 1, 1, BuiltinData::From800},
    {"sprite_replace_sprite", F_SpriteUnsupported, 2, 1, BuiltinData::From800},
    {"sprite_save_strip", F_SpriteSaveStrip, 2, 1, BuiltinData::From800},
    {"sprite_add_alpha", F_SpriteAddAlpha, 6, 1, BuiltinData::Before800},
    {"sprite_replace_alpha", F_SpriteReplaceAlpha, 7, 1, BuiltinData::Before800},
    {"sprite_delete", F_SpriteDelete, 1, 1},
    {"sprite_duplicate", F_SpriteDuplicate, 1, 1},
    {"sprite_assign", F_SpriteAssign, 2, 1},
    {"sprite_merge", F_SpriteMerge, 2, 1},
    {"sprite_save", F_SpriteSave, 3, 1},
    {"sprite_prefetch", F_SpritePrefetch, 1, 1},
    {"sprite_prefetch_multi", F_SpritePrefetchMulti, 1, 1},
    {"sprite_flush", F_SpriteFlush, 1, 1},
    {"sprite_flush_multi", F_SpriteFlushMulti, 1, 1},
};

void SpriteFunctions_Register() {
    Builtin_AddRows(kSpriteRows);
}

// ---- Drawing ----

namespace {
using namespace drawargs;

constexpr const char* kNoSprite = "Trying to draw non-existing sprite.";

// The sprite of argument 0 and the frame of argument 1 (negative: self's image_index rounded
// down); null after reporting a missing sprite.
CSprite* DrawSprite_ReadArgs(CInstance* self, ScriptValue* args, int32_t* frame) {
    *frame = I(args, 1);
    if (*frame < 0 && self) *frame = static_cast<int32_t>(std::floor(static_cast<double>(self->image_index)));
    CSprite* sprite = Sprite_Get(I(args, 0));
    if (!sprite) Builtin_ReportError(kNoSprite);
    return sprite;
}

// Part, general and quadrilateral drawing take bitmap sprites only; the others are reported under
// the built-in's own name.
bool BitmapOrReport(const CSprite* sprite, const char* name) {
    if (sprite->kind == SPRITE_KIND_BITMAP) return true;
    std::string text = std::string(name) + (sprite->kind == SPRITE_KIND_SKELETON
                                                ? ": not supported for skeleton based sprites"
                                                : ": not supported for vector sprites");
    Builtin_ReportError(text.c_str());
    return false;
}

// Frames tiled over the running room (nothing without one).
void DrawTiledOverRoom(CSprite* sprite, int32_t frame, float x, float y, float xscale, float yscale,
                       uint32_t colour, float alpha) {
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    sprite->DrawTiled(frame, x, y, xscale, yscale, true, true, 0.0f, 0.0f, static_cast<float>(room->width),
                      static_cast<float>(room->height), colour, alpha);
}

// A direct entry's frame: negative takes self's image_index truncated toward zero.
int32_t DirectFrame(CInstance* self, int32_t frame) {
    if (frame < 0) frame = self ? static_cast<int32_t>(self->image_index) : 0;
    return frame;
}

BUILTIN(F_DrawSprite) {
    NEED_ARGS(4);
    int32_t frame;
    if (CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame))
        SpriteDrawSimple(sprite, frame, F(args, 2), F(args, 3));
}
BUILTIN(F_DrawSpriteExt) {
    NEED_ARGS(9);
    int32_t frame;
    if (CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame))
        SpriteDraw(sprite, frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), Colour(args, 7),
                   F(args, 8));
}
BUILTIN(F_DrawSpritePart) {
    NEED_ARGS(8);
    int32_t frame;
    CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame);
    if (sprite && BitmapOrReport(sprite, "draw_sprite_part"))
        sprite->DrawPart(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7), 1.0f,
                         1.0f, kWhite, GR_Draw_GetAlpha());
}
BUILTIN(F_DrawSpritePartExt) {
    NEED_ARGS(12);
    int32_t frame;
    CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame);
    if (sprite && BitmapOrReport(sprite, "draw_sprite_part_ext"))
        sprite->DrawPart(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                         F(args, 8), F(args, 9), Colour(args, 10), F(args, 11));
}
BUILTIN(F_DrawSpriteGeneral) {
    NEED_ARGS(16);
    int32_t frame;
    CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame);
    if (sprite && BitmapOrReport(sprite, "draw_sprite_general"))
        sprite->DrawGeneral(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                            F(args, 8), F(args, 9), F(args, 10), Colour(args, 11), Colour(args, 12),
                            Colour(args, 13), Colour(args, 14), F(args, 15));
}
BUILTIN(F_DrawSpriteStretched) {
    NEED_ARGS(6);
    int32_t frame;
    if (CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame))
        sprite->DrawStretched(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), kWhite,
                              GR_Draw_GetAlpha());
}
BUILTIN(F_DrawSpriteStretchedExt) {
    NEED_ARGS(8);
    int32_t frame;
    if (CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame))
        sprite->DrawStretched(frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                              F(args, 7));
}
BUILTIN(F_DrawSpriteTiled) {
    NEED_ARGS(4);
    int32_t frame;
    if (CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame))
        DrawTiledOverRoom(sprite, frame, F(args, 2), F(args, 3), 1.0f, 1.0f, kWhite, GR_Draw_GetAlpha());
}
BUILTIN(F_DrawSpriteTiledExt) {
    NEED_ARGS(8);
    int32_t frame;
    if (CSprite* sprite = DrawSprite_ReadArgs(self, args, &frame))
        DrawTiledOverRoom(sprite, frame, F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                          F(args, 7));
}
// The frame is wrapped by the sprite (a negative one counts from the end), not taken from self.
BUILTIN(F_DrawSpritePos) {
    NEED_ARGS(11);
    CSprite* sprite = Sprite_Get(I(args, 0));
    if (!sprite) {
        Builtin_ReportError(kNoSprite);
        return;
    }
    if (!BitmapOrReport(sprite, "draw_sprite_pos")) return;
    sprite->DrawPos(I(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                    F(args, 8), F(args, 9), F(args, 10));
}
// The calling instance as its default drawing would draw it, marked as the instance being drawn.
BUILTIN(F_DrawSelf) {
    CSprite* sprite = self ? Sprite_Get(self->sprite_index) : nullptr;
    if (!sprite) {
        Builtin_ReportError(kNoSprite);
        return;
    }
    g_DrawingInstance = self;
    SpriteDraw(sprite, static_cast<int32_t>(std::floor(static_cast<double>(self->image_index))), self->x,
               self->y, self->image_xscale, self->image_yscale, self->image_angle,
               static_cast<uint32_t>(self->image_blend), self->image_alpha);
    g_DrawingInstance = nullptr;
}

const BuiltinRow kSpriteDrawRows[] = {
    {"draw_sprite", F_DrawSprite, 4, 0},
    {"draw_sprite_ext", F_DrawSpriteExt, 9, 1},
    {"draw_sprite_part", F_DrawSpritePart, 8, 0},
    {"draw_sprite_part_ext", F_DrawSpritePartExt, 12, 1},
    {"draw_sprite_general", F_DrawSpriteGeneral, 16, 1},
    {"draw_sprite_stretched", F_DrawSpriteStretched, 6, 0},
    {"draw_sprite_stretched_ext", F_DrawSpriteStretchedExt, 8, 1},
    {"draw_sprite_tiled", F_DrawSpriteTiled, 4, 0},
    {"draw_sprite_tiled_ext", F_DrawSpriteTiledExt, 8, 1},
    {"draw_sprite_pos", F_DrawSpritePos, 11, 0},
    {"draw_self", F_DrawSelf, 0, 0},
};

}  // namespace

void draw_sprite_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y) {
    if (CSprite* s = Sprite_Get(sprite)) SpriteDrawSimple(s, DirectFrame(self, frame), x, y);
}

void draw_sprite_ext_direct(CInstance* self, int32_t sprite, int32_t frame, float x, float y, float xscale,
                            float yscale, float angle, int32_t colour, float alpha) {
    if (CSprite* s = Sprite_Get(sprite))
        SpriteDraw(s, DirectFrame(self, frame), x, y, xscale, yscale, angle, static_cast<uint32_t>(colour),
                   alpha);
}

void draw_sprite_part_direct(CInstance* self, int32_t sprite, int32_t frame, float left, float top,
                             float width, float height, float x, float y) {
    if (CSprite* s = Sprite_Get(sprite))
        s->DrawPart(DirectFrame(self, frame), left, top, width, height, x, y, 1.0f, 1.0f, kWhite,
                    GR_Draw_GetAlpha());
}

void Function_SpriteDraw_RegisterRows() {
    Builtin_AddRows(kSpriteDrawRows);
}

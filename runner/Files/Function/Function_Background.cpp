// The background and font built-ins.
#include <memory>

#include "Files/Background/Background_Bitmap32.h"
#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {
using resource::IntFlag;
using resource::Log;
using resource::Report;
using resource::SetBool;

using BitmapPtr = std::unique_ptr<CBitmap32>;

CBackground* BackgroundArg(ScriptValue* args, int i) {
    return Background_Get(QZGI32(args, i));
}

template <typename Field>
void BackgroundField(ScriptValue* result, ScriptValue* args, Field field) {
    CBackground* background = BackgroundArg(args, 0);
    Result_SetReal(result, background ? static_cast<double>(field(background)) : -1.0);
}

// The preload flag of the older argument lists: true when the caller passed the newer, shorter one.
bool PreloadArg(int argc, ScriptValue* args, int shortCount) {
    return argc == shortCount || (argc > shortCount && QZGB(args, shortCount));
}

// ---- Backgrounds ----

RESOURCE_BUILTIN(F_BackgroundExists) {
    SetBool(result, Background_Exists(QZGI32(args, 0)));
}
RESOURCE_BUILTIN(F_BackgroundGetName) {
    Result_SetString(result, Background_GetName(QZGI32(args, 0)));
}
RESOURCE_BUILTIN(F_BackgroundGetWidth) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetWidth(); });
}
RESOURCE_BUILTIN(F_BackgroundGetHeight) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetHeight(); });
}
RESOURCE_BUILTIN(F_BackgroundGetTransparent) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetTransparent() ? 1 : 0; });
}
RESOURCE_BUILTIN(F_BackgroundGetSmooth) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetSmooth() ? 1 : 0; });
}
RESOURCE_BUILTIN(F_BackgroundGetPreload) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetPreload() ? 1 : 0; });
}

RESOURCE_BUILTIN(F_BackgroundSetAlphaFromBackground) {
    CBackground* destination = BackgroundArg(args, 0);
    CBackground* source = BackgroundArg(args, 1);
    if (destination && source) destination->SetAlphaFromBackground(source);
}

RESOURCE_BUILTIN(F_BackgroundCreateColour) {
    const int32_t index = Background_CreateEmpty();
    if (CBackground* background = Background_Get(index))
        background->CreateColour(QZGI32(args, 0), QZGI32(args, 1), static_cast<uint32_t>(QZGI32(args, 2)),
                                 PreloadArg(argc, args, 3));
    Result_SetReal(result, index);
}

RESOURCE_BUILTIN(F_BackgroundCreateGradient) {
    const int32_t index = Background_CreateEmpty();
    if (CBackground* background = Background_Get(index))
        background->CreateGradient(QZGI32(args, 0), QZGI32(args, 1), static_cast<uint32_t>(QZGI32(args, 2)),
                                   static_cast<uint32_t>(QZGI32(args, 3)), QZGI32(args, 4),
                                   PreloadArg(argc, args, 5));
    Result_SetReal(result, index);
}

RESOURCE_BUILTIN(F_BackgroundCreateFromScreen) {
    const int32_t index = Background_CreateEmpty();
    Result_SetReal(result, index);
    BitmapPtr bitmap(
        GR_Screen_CaptureBitmap(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2), QZGI32(args, 3)));
    CBackground* background = Background_Get(index);
    if (!bitmap || !bitmap->IsValid() || !background) return;
    const bool removeBackground = IntFlag(args, 4), smooth = IntFlag(args, 5);
    if (argc == 6)
        background->CreateFromPixels(bitmap->GetPixels(), bitmap->GetWidth(), bitmap->GetHeight(),
                                     removeBackground, smooth, false, !removeBackground);
    else if (argc == 7)
        background->CreateFromPixels(bitmap->GetPixels(), bitmap->GetWidth(), bitmap->GetHeight(),
                                     removeBackground, smooth, IntFlag(args, 6), false);
}

RESOURCE_BUILTIN(F_BackgroundCreateFromSurface) {
    const int32_t index = Background_CreateEmpty();
    Result_SetReal(result, index);
    BitmapPtr bitmap(GR_Surface_CaptureBitmap(QZGI32(args, 0), QZGI32(args, 1), QZGI32(args, 2),
                                              QZGI32(args, 3), QZGI32(args, 4)));
    CBackground* background = Background_Get(index);
    if (!bitmap || !bitmap->IsValid() || !background) return;
    const bool removeBackground = QZGB(args, 5);
    background->CreateFromPixels(bitmap->GetPixels(), bitmap->GetWidth(), bitmap->GetHeight(),
                                 removeBackground, QZGB(args, 6), PreloadArg(argc, args, 7),
                                 !removeBackground);
}

RESOURCE_BUILTIN(F_BackgroundAdd) {
    Result_SetReal(result,
                   Background_Add(QZGS(args, 0), QZGB(args, 1), QZGB(args, 2), PreloadArg(argc, args, 3)));
}

RESOURCE_BUILTIN(F_BackgroundAddAlpha) {
    Result_SetReal(result, Background_AddAlpha(QZGS(args, 0), QZGB(args, 1)));
}

RESOURCE_BUILTIN(F_BackgroundReplace) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Get(index)) {
        Report("Trying to replace non-existing background.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Background_Replace(index, QZGS(args, 1), QZGB(args, 2), QZGB(args, 3),
                                       PreloadArg(argc, args, 4)));
}

RESOURCE_BUILTIN(F_BackgroundReplaceAlpha) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Get(index)) {
        Report("Trying to replace non-existing background.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Background_ReplaceAlpha(index, QZGS(args, 1), QZGB(args, 2)));
}

RESOURCE_BUILTIN(F_BackgroundUnsupported) {
    Result_SetReal(result, -1.0);
    Log("unsupported function\n");
}

RESOURCE_BUILTIN(F_BackgroundDelete) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Exists(index)) {
        Report("Trying to delete non-existing background.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Background_Delete(index));
}

RESOURCE_BUILTIN(F_BackgroundDuplicate) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Exists(index)) {
        Report("Trying to duplicate non-existing background.");
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Background_Duplicate(index));
}

RESOURCE_BUILTIN(F_BackgroundAssign) {
    if (!Background_Assign(QZGI32(args, 0), QZGI32(args, 1))) Report("Error assigning a background.");
}

RESOURCE_BUILTIN(F_BackgroundSave) {
    CBackground* background = BackgroundArg(args, 0);
    const char* file = QZGS(args, 1);
    if (!background || !file) {
        Report("Trying to save non-existing background bitmap.");
        return;
    }
    const CBitmap32* bitmap = background->GetBitmap();
    if (!bitmap || !bitmap->IsValid()) {
        Log("background_save() failed - no bitmap data available\n");
        return;
    }
    resource::WritePngFile(file, bitmap->GetPixels(), bitmap->GetWidth(), bitmap->GetHeight());
}

// Also registered as background_flush: both names make the texture resident.
RESOURCE_BUILTIN(F_BackgroundPrefetch) {
    Result_SetReal(result, -1.0);
    const int32_t index = QZGI32(args, 0);
    if (CBackground* background = Background_Get(index))
        resource::PrefetchSlot(background->GetTextureRef().PixelSlot());
    else
        Log("background_prefetch: Background id %d not found\n", index);
    Result_SetReal(result, 0.0);
}

bool PrefetchElement(int32_t index, const char* prefix, void*) {
    if (CBackground* background = Background_Get(index))
        resource::PrefetchSlot(background->GetTextureRef().PixelSlot());
    else
        Log("%s: Background id %d not found\n", prefix, index);
    return true;
}

RESOURCE_BUILTIN(F_BackgroundPrefetchMulti) {
    resource::WalkIndexArray(result, &args[0], "background_prefetch_multi", PrefetchElement, nullptr);
}

// ---- Fonts ----

CFontWq* FontArg(ScriptValue* args, int i) {
    return Font_Get(QZGI32(args, i));
}

RESOURCE_BUILTIN(F_FontExists) {
    SetBool(result, Font_Exists(QZGI32(args, 0)));
}
RESOURCE_BUILTIN(F_FontGetName) {
    Result_SetString(result, Font_GetName(QZGI32(args, 0)));
}
RESOURCE_BUILTIN(F_FontGetFontName) {
    CFontWq* font = FontArg(args, 0);
    ScriptValue_SetString(result, font ? font->GetName() : nullptr);
}
RESOURCE_BUILTIN(F_FontGetSize) {
    CFontWq* font = FontArg(args, 0);
    Result_SetReal(result, font ? font->GetSize() : 0);
}
RESOURCE_BUILTIN(F_FontGetBold) {
    CFontWq* font = FontArg(args, 0);
    SetBool(result, font && font->GetBold());
}
RESOURCE_BUILTIN(F_FontGetItalic) {
    CFontWq* font = FontArg(args, 0);
    SetBool(result, font && font->GetItalic());
}
RESOURCE_BUILTIN(F_FontGetFirst) {
    CFontWq* font = FontArg(args, 0);
    Result_SetReal(result, font ? font->GetFirst() : -1);
}
RESOURCE_BUILTIN(F_FontGetLast) {
    CFontWq* font = FontArg(args, 0);
    Result_SetReal(result, font ? font->GetLast() : -1);
}

RESOURCE_BUILTIN(F_FontAdd) {
    Result_SetReal(result, Font_Add(QZGS(args, 0), QZGI32(args, 1), QZGB(args, 2), QZGB(args, 3),
                                    QZGI32(args, 4), QZGI32(args, 5)));
}

RESOURCE_BUILTIN(F_FontAddSprite) {
    const int32_t sprite = QZGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Report("Trying to create font from non-existing sprite.");
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Font_AddSprite(sprite, QZGI32(args, 1), QZGB(args, 2), QZGI32(args, 3)));
}

RESOURCE_BUILTIN(F_FontAddSpriteExt) {
    const int32_t sprite = QZGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Report("Trying to create font from non-existing sprite.");
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Font_AddSpriteExt(sprite, QZGS(args, 1), QZGB(args, 2), QZGI32(args, 3)));
}

RESOURCE_BUILTIN(F_FontReplace) {
    const int32_t index = QZGI32(args, 0);
    if (!Font_Exists(index)) {
        Report("Trying to replace non-existing font.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Font_Replace(index, QZGS(args, 1), QZGI32(args, 2), QZGB(args, 3), QZGB(args, 4),
                                 QZGI32(args, 5), QZGI32(args, 6)));
}

// The checks of both sprite-font replacements: a missing font is reported and the replacement
// goes on (an empty slot in range gets a new font); a missing sprite ends it with 0.
bool CheckSpriteFontReplace(ScriptValue* result, int32_t index, int32_t sprite) {
    if (!Font_Exists(index)) Report("Trying to replace non-existing font.");
    if (!Sprite_Exists(sprite)) {
        Report("Trying to replace font from non-existing sprite.");
        Result_SetReal(result, 0.0);
        return false;
    }
    return true;
}

RESOURCE_BUILTIN(F_FontReplaceSprite) {
    const int32_t index = QZGI32(args, 0), sprite = QZGI32(args, 1);
    if (!CheckSpriteFontReplace(result, index, sprite)) return;
    SetBool(result, Font_ReplaceSprite(index, sprite, QZGI32(args, 2), QZGB(args, 3), QZGI32(args, 4)));
}

RESOURCE_BUILTIN(F_FontReplaceSpriteExt) {
    const int32_t index = QZGI32(args, 0), sprite = QZGI32(args, 1);
    if (!CheckSpriteFontReplace(result, index, sprite)) return;
    SetBool(result, Font_ReplaceSpriteExt(index, sprite, QZGS(args, 2), QZGB(args, 3), QZGI32(args, 4)));
}

RESOURCE_BUILTIN(F_FontDelete) {
    const int32_t index = QZGI32(args, 0);
    if (!Font_Exists(index)) {
        Report("Trying to delete non-existing font.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Font_Delete(index));
}
}  // namespace

void BackgroundFunctions_Register(bool generation800) {
    using resource::Add;
    const bool cheap = true;
    Add("background_name", F_BackgroundGetName, 1, cheap);
    Add("background_exists", F_BackgroundExists, 1, cheap);
    Add("background_get_name", F_BackgroundGetName, 1, cheap);
    Add("background_get_width", F_BackgroundGetWidth, 1, cheap);
    Add("background_get_height", F_BackgroundGetHeight, 1, cheap);
    Add("background_get_transparent", F_BackgroundGetTransparent, 1, cheap);
    Add("background_get_smooth", F_BackgroundGetSmooth, 1, cheap);
    Add("background_get_preload", F_BackgroundGetPreload, 1, cheap);
    Add("background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2);
    Add("background_create_color", F_BackgroundCreateColour, generation800 ? 3 : 4);
    Add("background_create_colour", F_BackgroundCreateColour, generation800 ? 3 : 4);
    Add("background_replace", F_BackgroundReplace, generation800 ? 4 : 5);
    Add("background_create_from_screen", F_BackgroundCreateFromScreen, generation800 ? 6 : 7);
    Add("background_create_from_surface", F_BackgroundCreateFromSurface, generation800 ? 7 : 8);
    Add("background_create_gradient", F_BackgroundCreateGradient, generation800 ? 5 : 6);
    Add("background_add", F_BackgroundAdd, generation800 ? 3 : 4);
    if (generation800) {
        Add("background_add_background", F_BackgroundUnsupported, 1);
        Add("background_replace_background", F_BackgroundUnsupported, 2);
    } else {
        Add("background_add_alpha", F_BackgroundAddAlpha, 2);
        Add("background_replace_alpha", F_BackgroundReplaceAlpha, 3);
    }
    Add("background_delete", F_BackgroundDelete, 1);
    Add("background_duplicate", F_BackgroundDuplicate, 1);
    Add("background_assign", F_BackgroundAssign, 2);
    Add("background_save", F_BackgroundSave, 2);
    Add("background_prefetch", F_BackgroundPrefetch, 1);
    Add("background_prefetch_multi", F_BackgroundPrefetchMulti, 1);
    Add("background_flush", F_BackgroundPrefetch, 1);
    Add("background_flush_multi", F_BackgroundPrefetchMulti, 1);
}

void FontFunctions_Register() {
    using resource::Add;
    const bool cheap = true;
    Add("font_name", F_FontGetName, 1, cheap);
    Add("font_exists", F_FontExists, 1, cheap);
    Add("font_get_name", F_FontGetName, 1, cheap);
    Add("font_get_fontname", F_FontGetFontName, 1, cheap);
    Add("font_get_size", F_FontGetSize, 1, cheap);
    Add("font_get_bold", F_FontGetBold, 1, cheap);
    Add("font_get_italic", F_FontGetItalic, 1, cheap);
    Add("font_get_first", F_FontGetFirst, 1, cheap);
    Add("font_get_last", F_FontGetLast, 1, cheap);
    Add("font_add", F_FontAdd, 6);
    Add("font_replace", F_FontReplace, 7);
    Add("font_add_sprite", F_FontAddSprite, 4);
    Add("font_add_sprite_ext", F_FontAddSpriteExt, 4);
    Add("font_replace_sprite", F_FontReplaceSprite, 5);
    Add("font_replace_sprite_ext", F_FontReplaceSpriteExt, 5);
    Add("font_delete", F_FontDelete, 1);
}

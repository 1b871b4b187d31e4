// The background and font built-ins, and the background drawing rows of the "Graphic.." step.
#include <memory>

#include "Files/Background/Background_Bitmap32.h"
#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_DrawCommon.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Function/Function_ResourceCommon.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Room/Room_Run.h"
#include "Files/Sprite/Sprite_Class.h"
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

BUILTIN(F_BackgroundGetWidth) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetWidth(); });
}
BUILTIN(F_BackgroundGetHeight) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetHeight(); });
}
BUILTIN(F_BackgroundGetTransparent) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetTransparent() ? 1 : 0; });
}
BUILTIN(F_BackgroundGetSmooth) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetSmooth() ? 1 : 0; });
}
BUILTIN(F_BackgroundGetPreload) {
    BackgroundField(result, args, [](CBackground* b) { return b->GetPreload() ? 1 : 0; });
}

BUILTIN(F_BackgroundSetAlphaFromBackground) {
    CBackground* destination = BackgroundArg(args, 0);
    CBackground* source = BackgroundArg(args, 1);
    if (destination && source) destination->SetAlphaFromBackground(source);
}

BUILTIN(F_BackgroundCreateColour) {
    const int32_t index = Background_CreateEmpty();
    if (CBackground* background = Background_Get(index))
        background->CreateColour(QZGI32(args, 0), QZGI32(args, 1), static_cast<uint32_t>(QZGI32(args, 2)),
                                 PreloadArg(argc, args, 3));
    Result_SetReal(result, index);
}

BUILTIN(F_BackgroundCreateGradient) {
    const int32_t index = Background_CreateEmpty();
    if (CBackground* background = Background_Get(index))
        background->CreateGradient(QZGI32(args, 0), QZGI32(args, 1), static_cast<uint32_t>(QZGI32(args, 2)),
                                   static_cast<uint32_t>(QZGI32(args, 3)), QZGI32(args, 4),
                                   PreloadArg(argc, args, 5));
    Result_SetReal(result, index);
}

BUILTIN(F_BackgroundCreateFromScreen) {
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

BUILTIN(F_BackgroundCreateFromSurface) {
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

BUILTIN(F_BackgroundAdd) {
    Result_SetReal(result,
                   Background_Add(QZGS(args, 0), QZGB(args, 1), QZGB(args, 2), PreloadArg(argc, args, 3)));
}

BUILTIN(F_BackgroundReplace) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Get(index)) {
        Report("Trying to replace non-existing background.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Background_Replace(index, QZGS(args, 1), QZGB(args, 2), QZGB(args, 3),
                                       PreloadArg(argc, args, 4)));
}

BUILTIN(F_BackgroundReplaceAlpha) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Get(index)) {
        Report("Trying to replace non-existing background.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Background_ReplaceAlpha(index, QZGS(args, 1), QZGB(args, 2)));
}

BUILTIN(F_BackgroundUnsupported) {
    Result_SetReal(result, -1.0);
    Log("unsupported function\n");
}

BUILTIN(F_BackgroundDelete) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Exists(index)) {
        Report("Trying to delete non-existing background.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Background_Delete(index));
}

BUILTIN(F_BackgroundDuplicate) {
    const int32_t index = QZGI32(args, 0);
    if (!Background_Exists(index)) {
        Report("Trying to duplicate non-existing background.");
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Background_Duplicate(index));
}

BUILTIN(F_BackgroundAssign) {
    if (!Background_Assign(QZGI32(args, 0), QZGI32(args, 1))) Report("Error assigning a background.");
}

BUILTIN(F_BackgroundSave) {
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
BUILTIN(F_BackgroundPrefetch) {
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

BUILTIN(F_BackgroundPrefetchMulti) {
    resource::WalkIndexArray(result, &args[0], "background_prefetch_multi", PrefetchElement, nullptr);
}

// ---- Fonts ----

CFontWq* FontArg(ScriptValue* args, int i) {
    return Font_Get(QZGI32(args, i));
}

BUILTIN(F_FontGetFontName) {
    CFontWq* font = FontArg(args, 0);
    ScriptValue_SetString(result, font ? font->GetName() : nullptr);
}
BUILTIN(F_FontGetSize) {
    CFontWq* font = FontArg(args, 0);
    Result_SetReal(result, font ? font->GetSize() : 0);
}
BUILTIN(F_FontGetBold) {
    CFontWq* font = FontArg(args, 0);
    SetBool(result, font && font->GetBold());
}
BUILTIN(F_FontGetItalic) {
    CFontWq* font = FontArg(args, 0);
    SetBool(result, font && font->GetItalic());
}
BUILTIN(F_FontGetFirst) {
    CFontWq* font = FontArg(args, 0);
    Result_SetReal(result, font ? font->GetFirst() : -1);
}
BUILTIN(F_FontGetLast) {
    CFontWq* font = FontArg(args, 0);
    Result_SetReal(result, font ? font->GetLast() : -1);
}

BUILTIN(F_FontAddSprite) {
    const int32_t sprite = QZGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Report("Trying to create font from non-existing sprite.");
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Font_AddSprite(sprite, QZGI32(args, 1), QZGB(args, 2), QZGI32(args, 3)));
}

BUILTIN(F_FontAddSpriteExt) {
    const int32_t sprite = QZGI32(args, 0);
    if (!Sprite_Exists(sprite)) {
        Report("Trying to create font from non-existing sprite.");
        Result_SetReal(result, -1.0);
        return;
    }
    Result_SetReal(result, Font_AddSpriteExt(sprite, QZGS(args, 1), QZGB(args, 2), QZGI32(args, 3)));
}

BUILTIN(F_FontReplace) {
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

BUILTIN(F_FontReplaceSprite) {
    const int32_t index = QZGI32(args, 0), sprite = QZGI32(args, 1);
    if (!CheckSpriteFontReplace(result, index, sprite)) return;
    SetBool(result, Font_ReplaceSprite(index, sprite, QZGI32(args, 2), QZGB(args, 3), QZGI32(args, 4)));
}

BUILTIN(F_FontReplaceSpriteExt) {
    const int32_t index = QZGI32(args, 0), sprite = QZGI32(args, 1);
    if (!CheckSpriteFontReplace(result, index, sprite)) return;
    SetBool(result, Font_ReplaceSpriteExt(index, sprite, QZGS(args, 2), QZGB(args, 3), QZGI32(args, 4)));
}

BUILTIN(F_FontDelete) {
    const int32_t index = QZGI32(args, 0);
    if (!Font_Exists(index)) {
        Report("Trying to delete non-existing font.");
        Result_SetReal(result, 0.0);
        return;
    }
    SetBool(result, Font_Delete(index));
}
}  // namespace

const BuiltinRow kBackgroundRows[] = {
    {"background_name", Bind<Background_GetName>, 1, 0},
    {"background_exists", Bind<Background_Exists>, 1, 0},
    {"background_get_name", Bind<Background_GetName>, 1, 0},
    {"background_get_width", F_BackgroundGetWidth, 1, 0},
    {"background_get_height", F_BackgroundGetHeight, 1, 0},
    {"background_get_transparent", F_BackgroundGetTransparent, 1, 0},
    {"background_get_smooth", F_BackgroundGetSmooth, 1, 0},
    {"background_get_preload", F_BackgroundGetPreload, 1, 0},
    {"background_set_alpha_from_background", F_BackgroundSetAlphaFromBackground, 2, 1},
    {"background_create_color", F_BackgroundCreateColour, 3, 1, BuiltinData::From800},
    {"background_create_color", F_BackgroundCreateColour, 4, 1, BuiltinData::Before800},
    {"background_create_colour", F_BackgroundCreateColour, 3, 1, BuiltinData::From800},
    {"background_create_colour", F_BackgroundCreateColour, 4, 1, BuiltinData::Before800},
    {"background_replace", F_BackgroundReplace, 4, 1, BuiltinData::From800},
    {"background_replace", F_BackgroundReplace, 5, 1, BuiltinData::Before800},
    {"background_create_from_screen", F_BackgroundCreateFromScreen, 6, 1, BuiltinData::From800},
    {"background_create_from_screen", F_BackgroundCreateFromScreen, 7, 1, BuiltinData::Before800},
    {"background_create_from_surface", F_BackgroundCreateFromSurface, 7, 1, BuiltinData::From800},
    {"background_create_from_surface", F_BackgroundCreateFromSurface, 8, 1, BuiltinData::Before800},
    {"background_create_gradient", F_BackgroundCreateGradient, 5, 1, BuiltinData::From800},
    {"background_create_gradient", F_BackgroundCreateGradient, 6, 1, BuiltinData::Before800},
    {"background_add", F_BackgroundAdd, 3, 1, BuiltinData::From800},
    {"background_add", F_BackgroundAdd, 4, 1, BuiltinData::Before800},
    {"background_add_background", F_BackgroundUnsupported, 1, 1, BuiltinData::From800},
    {"background_replace_background", F_BackgroundUnsupported, 2, 1, BuiltinData::From800},
    {"background_add_alpha", Bind<Background_AddAlpha>, 2, 1, BuiltinData::Before800},
    {"background_replace_alpha", F_BackgroundReplaceAlpha, 3, 1, BuiltinData::Before800},
    {"background_delete", F_BackgroundDelete, 1, 1},
    {"background_duplicate", F_BackgroundDuplicate, 1, 1},
    {"background_assign", F_BackgroundAssign, 2, 1},
    {"background_save", F_BackgroundSave, 2, 1},
    {"background_prefetch", F_BackgroundPrefetch, 1, 1},
    {"background_prefetch_multi", F_BackgroundPrefetchMulti, 1, 1},
    {"background_flush", F_BackgroundPrefetch, 1, 1},
    {"background_flush_multi", F_BackgroundPrefetchMulti, 1, 1},
};

void BackgroundFunctions_Register() {
    Builtin_AddRows(kBackgroundRows);
}

const BuiltinRow kFontRows[] = {
    {"font_name", Bind<Font_GetName>, 1, 0},
    {"font_exists", Bind<Font_Exists>, 1, 0},
    {"font_get_name", Bind<Font_GetName>, 1, 0},
    {"font_get_fontname", F_FontGetFontName, 1, 0},
    {"font_get_size", F_FontGetSize, 1, 0},
    {"font_get_bold", F_FontGetBold, 1, 0},
    {"font_get_italic", F_FontGetItalic, 1, 0},
    {"font_get_first", F_FontGetFirst, 1, 0},
    {"font_get_last", F_FontGetLast, 1, 0},
    {"font_add", Bind<Font_Add>, 6, 1},
    {"font_replace", F_FontReplace, 7, 1},
    {"font_add_sprite", F_FontAddSprite, 4, 1},
    {"font_add_sprite_ext", F_FontAddSpriteExt, 4, 1},
    {"font_replace_sprite", F_FontReplaceSprite, 5, 1},
    {"font_replace_sprite_ext", F_FontReplaceSpriteExt, 5, 1},
    {"font_delete", F_FontDelete, 1, 1},
};

void FontFunctions_Register() {
    Builtin_AddRows(kFontRows);
}

// ---- Drawing ----

namespace {
using namespace drawargs;

// What a draw_background row draws: with version-2 game data backgrounds are sprites (frame 0,
// kinds not tested), else the background of that index. Null both after reporting it missing.
struct BackgroundTarget {
    CBackground* background = nullptr;
    CSprite* sprite = nullptr;
    explicit operator bool() const { return background || sprite; }
};
BackgroundTarget TargetOrReport(ScriptValue* args) {
    BackgroundTarget target;
    int32_t index = I(args, 0);
    if (GameVersion2)
        target.sprite = Sprite_Get(index);
    else
        target.background = Background_Get(index);
    if (!target) Builtin_ReportError("Trying to draw non-existing background.");
    return target;
}

void DrawPart(const BackgroundTarget& t, float left, float top, float w, float h, float x, float y,
              float xscale, float yscale, uint32_t colour, float alpha) {
    if (t.sprite)
        t.sprite->DrawPart(0, left, top, w, h, x, y, xscale, yscale, colour, alpha);
    else
        t.background->DrawPart(left, top, w, h, x, y, xscale, yscale, colour, alpha);
}
void DrawStretched(const BackgroundTarget& t, float x, float y, float w, float h, uint32_t colour,
                   float alpha) {
    if (t.sprite)
        t.sprite->DrawStretched(0, x, y, w, h, colour, alpha);
    else
        t.background->DrawStretched(x, y, w, h, colour, alpha);
}
// Tiled both ways over the running room (nothing without one).
void DrawTiled(const BackgroundTarget& t, float x, float y, float xscale, float yscale, uint32_t colour,
               float alpha) {
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    const float w = static_cast<float>(room->width), h = static_cast<float>(room->height);
    if (t.sprite)
        t.sprite->DrawTiled(0, x, y, xscale, yscale, true, true, 0.0f, 0.0f, w, h, colour, alpha);
    else
        t.background->DrawTiled(x, y, xscale, yscale, true, true, 0.0f, 0.0f, w, h, colour, alpha);
}

BUILTIN(F_DrawBackground) {
    NEED_ARGS(3);
    BackgroundTarget t = TargetOrReport(args);
    if (t.sprite)
        SpriteDrawSimple(t.sprite, 0, F(args, 1), F(args, 2));
    else if (t.background)
        t.background->Draw(F(args, 1), F(args, 2));
}
BUILTIN(F_DrawBackgroundExt) {
    NEED_ARGS(8);
    BackgroundTarget t = TargetOrReport(args);
    if (t.sprite)
        SpriteDraw(t.sprite, 0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                   F(args, 7));
    else if (t.background)
        t.background->DrawExt(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                              F(args, 7));
}
BUILTIN(F_DrawBackgroundPart) {
    NEED_ARGS(7);
    if (BackgroundTarget t = TargetOrReport(args))
        DrawPart(t, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), 1.0f, 1.0f,
                 kWhite, GR_Draw_GetAlpha());
}
BUILTIN(F_DrawBackgroundPartExt) {
    NEED_ARGS(11);
    if (BackgroundTarget t = TargetOrReport(args))
        DrawPart(t, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6), F(args, 7),
                 F(args, 8), Colour(args, 9), F(args, 10));
}
BUILTIN(F_DrawBackgroundGeneral) {
    NEED_ARGS(15);
    BackgroundTarget t = TargetOrReport(args);
    if (t.sprite)
        t.sprite->DrawGeneral(0, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                              F(args, 7), F(args, 8), F(args, 9), Colour(args, 10), Colour(args, 11),
                              Colour(args, 12), Colour(args, 13), F(args, 14));
    else if (t.background)
        t.background->DrawGeneral(F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                                  F(args, 7), F(args, 8), F(args, 9), Colour(args, 10), Colour(args, 11),
                                  Colour(args, 12), Colour(args, 13), F(args, 14));
}
BUILTIN(F_DrawBackgroundStretched) {
    NEED_ARGS(5);
    if (BackgroundTarget t = TargetOrReport(args))
        DrawStretched(t, F(args, 1), F(args, 2), F(args, 3), F(args, 4), kWhite, GR_Draw_GetAlpha());
}
BUILTIN(F_DrawBackgroundStretchedExt) {
    NEED_ARGS(7);
    if (BackgroundTarget t = TargetOrReport(args))
        DrawStretched(t, F(args, 1), F(args, 2), F(args, 3), F(args, 4), Colour(args, 5), F(args, 6));
}
BUILTIN(F_DrawBackgroundTiled) {
    NEED_ARGS(3);
    if (BackgroundTarget t = TargetOrReport(args))
        DrawTiled(t, F(args, 1), F(args, 2), 1.0f, 1.0f, kWhite, GR_Draw_GetAlpha());
}
BUILTIN(F_DrawBackgroundTiledExt) {
    NEED_ARGS(7);
    if (BackgroundTarget t = TargetOrReport(args))
        DrawTiled(t, F(args, 1), F(args, 2), F(args, 3), F(args, 4), Colour(args, 5), F(args, 6));
}

const BuiltinRow kBackgroundDrawRows[] = {
    {"draw_background", F_DrawBackground, 3, 0},
    {"draw_background_ext", F_DrawBackgroundExt, 8, 1},
    {"draw_background_part", F_DrawBackgroundPart, 7, 0},
    {"draw_background_part_ext", F_DrawBackgroundPartExt, 11, 1},
    {"draw_background_general", F_DrawBackgroundGeneral, 15, 1},
    {"draw_background_stretched", F_DrawBackgroundStretched, 5, 0},
    {"draw_background_stretched_ext", F_DrawBackgroundStretchedExt, 7, 1},
    {"draw_background_tiled", F_DrawBackgroundTiled, 3, 0},
    {"draw_background_tiled_ext", F_DrawBackgroundTiledExt, 7, 1},
};

}  // namespace

void Function_BackgroundDraw_RegisterRows() {
    Builtin_AddRows(kBackgroundDrawRows);
}

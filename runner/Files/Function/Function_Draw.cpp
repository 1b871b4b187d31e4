#include "Files/Function/Function_Draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/Function/Function_Arguments.h"
#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Builtin.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Function/Function_DrawCommon.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/GameData/GameData_File.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Graphics/Graphics_TextureSlots.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Graphics/Image_Colour.h"
#include "Files/Graphics/Image_PNG.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/DeviceTexture.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Path/Path_Class.h"
#include "Files/Path/Path_Main.h"
#include "Files/Room/Room_Run.h"
#include "Platform/MemoryManager.h"

namespace {

using namespace drawargs;

constexpr const char* kNoSurface = "Trying to use non-existing surface.";

// Two members take their outline flag as a number: an outline whenever it is above 0.
bool Positive(ScriptValue* args, int i) {
    return QZGF(args, i) > 0.0f;
}

// The text form of any value in a new memory-manager buffer (1,024 bytes to start with), which
// the text layout may rewrite; the caller frees it.
char* DrawText(ScriptValue* value) {
    size_t capacity = 1024;
    char* buffer = static_cast<char*>(MM_ALLOC(capacity, false));
    buffer[0] = 0;
    char* cursor = buffer;
    ScriptValue_AppendText(&cursor, &buffer, &capacity, value);
    return buffer;
}

// ---- Draw state ----

BUILTIN(F_DrawGetColour) {
    Real(result, GR_Draw_GetColour() & 0xFFFFFFu);
}
BUILTIN(F_DrawClear) {
    NEED_ARGS(1);
    GR_Draw_ClearAlpha(I(args, 0), 1.0f);
}

// ---- Colour arithmetic (script colours 0x00BBGGRR, 32-bit signed, never clamped) ----

int32_t MakeColour(int32_t red, int32_t green, int32_t blue) {
    return static_cast<int32_t>(static_cast<uint32_t>(red) + static_cast<uint32_t>(green) * 256u +
                                static_cast<uint32_t>(blue) * 65536u);
}

// x + 0.5 truncated toward zero, held to 0..255.
int32_t ToByte(float x) {
    float t = std::trunc(x + 0.5f);
    if (!(t >= 0.0f)) return 0;  // NaN too
    if (t > 254.0f) return 255;
    return static_cast<int32_t>(t);
}

struct HSV {
    int32_t hue, saturation, value;
};

// Hue, saturation and value bytes in single precision; hue 255 stands for 360 degrees.
HSV ColourToHSV(int32_t c) {
    float r = static_cast<float>(c & 0xFF) / 255.0f;
    float g = static_cast<float>((c >> 8) & 0xFF) / 255.0f;
    float b = static_cast<float>((c >> 16) & 0xFF) / 255.0f;
    float max = std::max({r, g, b}), min = std::min({r, g, b});
    float saturation = 0.0f, hue = 0.0f;
    if (max != 0.0f) {
        saturation = (max - min) / max;
        if (saturation != 0.0f) {
            float d = max - min;
            if (r == max)
                hue = (g - b) * 60.0f / d;
            else if (g == max)
                hue = (b - r) * 60.0f / d + 120.0f;
            else
                hue = (r - g) * 60.0f / d + 240.0f;
            if (hue < 0.0f) hue += 360.0f;
        }
    }
    return {ToByte(hue * 255.0f / 360.0f), ToByte(saturation * 255.0f), ToByte(max * 255.0f)};
}

// The colour of the low bytes of h, s and v.
int32_t ColourFromHSV(int32_t h, int32_t s, int32_t v) {
    float saturation = static_cast<float>(s & 0xFF) / 255.0f, value = static_cast<float>(v & 0xFF) / 255.0f;
    float r = value, g = value, b = value;
    if (saturation != 0.0f) {
        float hue = static_cast<float>(h & 0xFF) * 360.0f / 255.0f;
        if (hue == 360.0f) hue = 0.0f;
        hue /= 60.0f;
        int32_t sector = static_cast<int32_t>(hue);
        float f = hue - static_cast<float>(sector);
        float p = (1.0f - saturation) * value, q = (1.0f - f * saturation) * value,
              t = (1.0f - (1.0f - f) * saturation) * value;
        switch (sector) {
            case 0:
                r = value, g = t, b = p;
                break;
            case 1:
                r = q, g = value, b = p;
                break;
            case 2:
                r = p, g = value, b = t;
                break;
            case 3:
                r = p, g = q, b = value;
                break;
            case 4:
                r = t, g = p, b = value;
                break;
            default:
                r = value, g = p, b = q;
                break;
        }
    }
    return ToByte(r * 255.0f) + ToByte(g * 255.0f) * 256 + ToByte(b * 255.0f) * 65536;
}

// Per channel c1 x (1 - amount) + c2 x amount rounded half to even, of which the low byte stays;
// the amount is single precision and not clamped (it extrapolates).
int32_t MergeColour(int32_t c1, int32_t c2, float amount) {
    const float keep = 1.0f - amount;
    int32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        double mixed = static_cast<double>((c1 >> shift) & 0xFF) * keep +
                       static_cast<double>((c2 >> shift) & 0xFF) * amount;
        mixed = std::nearbyint(mixed);  // the default rounding mode: halves to even
        int64_t whole = std::fabs(mixed) < 9.0e18 ? static_cast<int64_t>(mixed) : 0;  // NaN too
        out |= static_cast<int32_t>(whole & 0xFF) << shift;
    }
    return out;
}

BUILTIN(F_MakeColourRGB) {
    NEED_ARGS(3);
    Real(result, MakeColour(I(args, 0), I(args, 1), I(args, 2)));
}
BUILTIN(F_MakeColourHSV) {
    NEED_ARGS(3);
    Real(result, ColourFromHSV(I(args, 0), I(args, 1), I(args, 2)));
}
BUILTIN(F_ColourGetRed) {
    NEED_ARGS(1);
    Real(result, I(args, 0) % 256);
}
BUILTIN(F_ColourGetGreen) {
    NEED_ARGS(1);
    Real(result, (I(args, 0) / 256) % 256);
}
BUILTIN(F_ColourGetBlue) {
    NEED_ARGS(1);
    Real(result, (I(args, 0) / 65536) % 256);
}
BUILTIN(F_ColourGetHue) {
    NEED_ARGS(1);
    Real(result, ColourToHSV(I(args, 0)).hue);
}
BUILTIN(F_ColourGetSaturation) {
    NEED_ARGS(1);
    Real(result, ColourToHSV(I(args, 0)).saturation);
}
BUILTIN(F_ColourGetValue) {
    NEED_ARGS(1);
    Real(result, ColourToHSV(I(args, 0)).value);
}
BUILTIN(F_MergeColour) {
    NEED_ARGS(3);
    int32_t c1 = I(args, 0), c2 = I(args, 1);
    Real(result, MergeColour(c1, c2, F(args, 2)));
}

// ---- Shapes ----

BUILTIN(F_DrawRoundRect) {
    NEED_ARGS(5);
    GR_Draw_RoundRect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10.0f, 10.0f, B(args, 4));
}
BUILTIN(F_DrawRoundRectExt) {
    NEED_ARGS(7);
    GR_Draw_RoundRect(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                      Positive(args, 6));
}
BUILTIN(F_DrawTriangle) {
    NEED_ARGS(7);
    GR_Draw_Triangle(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5),
                     Positive(args, 6));
}
BUILTIN(F_DrawPath) {
    NEED_ARGS(4);
    CPath* path = Path_Get(I(args, 0));
    if (!path) {
        Builtin_ReportError("Trying to drawn non-existing path.");
        return;
    }
    // An absolute path is drawn where its points are; a relative one starts at (x, y).
    float x = F(args, 1), y = F(args, 2);
    if (B(args, 3))
        path->Draw(0.0f, 0.0f, true);
    else
        path->Draw(x, y, false);
}
BUILTIN(F_DrawRoundRectColour) {
    NEED_ARGS(7);
    GR_Draw_RoundRectColour(F(args, 0), F(args, 1), F(args, 2), F(args, 3), 10.0f, 10.0f, I(args, 4),
                            I(args, 5), B(args, 6));
}
BUILTIN(F_DrawHealthbar) {
    NEED_ARGS(11);
    uint32_t minColour = Colour(args, 6), maxColour = Colour(args, 7);
    int32_t middle = static_cast<int32_t>(Colour_Merge(minColour, maxColour, 0.5));
    GR_Draw_Healthbar(F(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), I(args, 5),
                      static_cast<int32_t>(minColour), middle, static_cast<int32_t>(maxColour), I(args, 8),
                      B(args, 9), B(args, 10));
}

// ---- Circle precision and user primitives ----

BUILTIN(F_DrawPrimitiveBegin) {
    NEED_ARGS(1);
    GR_Draw_PrimitiveBegin(I(args, 0), -1);
}
BUILTIN(F_DrawPrimitiveBeginTexture) {
    NEED_ARGS(2);
    GR_Draw_PrimitiveBegin(I(args, 0), Texture(args, 1));
}

// ---- Text ----

BUILTIN(F_DrawSetFont) {
    NEED_ARGS(1);
    GR_Text_SetFont(I(args, 0));
}
// Measures a copy of a string argument (null text: 0).
template <typename Measure>
void MeasureString(ScriptValue* result, ScriptValue* args, Measure measure) {
    char* copy = String_Duplicate(QZGS(args, 0));
    Real(result, copy ? measure(copy) : 0);
    MM_FREE(copy);
}

BUILTIN(F_StringWidth) {
    NEED_ARGS(1);
    MeasureString(result, args, [](char* t) { return GR_Text_Width(t, -1, -1); });
}
BUILTIN(F_StringHeight) {
    NEED_ARGS(1);
    MeasureString(result, args, [](char* t) { return GR_Text_Height(t, -1, -1); });
}
BUILTIN(F_StringWidthExt) {
    NEED_ARGS(3);
    int32_t separation = I(args, 1), width = I(args, 2);
    MeasureString(result, args, [=](char* t) { return GR_Text_Width(t, separation, width); });
}
BUILTIN(F_StringHeightExt) {
    NEED_ARGS(3);
    int32_t separation = I(args, 1), width = I(args, 2);
    MeasureString(result, args, [=](char* t) { return GR_Text_Height(t, separation, width); });
}

BUILTIN(F_DrawText) {
    NEED_ARGS(3);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_Draw(x, y, text, -1, -1);
    MM_FREE(text);
}
BUILTIN(F_DrawTextExt) {
    NEED_ARGS(5);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_Draw(x, y, text, I(args, 3), I(args, 4));
    MM_FREE(text);
}
BUILTIN(F_DrawTextTransformed) {
    NEED_ARGS(6);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_DrawTransformed(x, y, text, -1, -1, F(args, 3), F(args, 4), F(args, 5));
    MM_FREE(text);
}
BUILTIN(F_DrawTextExtTransformed) {
    NEED_ARGS(8);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_DrawTransformed(x, y, text, I(args, 3), I(args, 4), F(args, 5), F(args, 6), F(args, 7));
    MM_FREE(text);
}
BUILTIN(F_DrawTextColour) {
    NEED_ARGS(8);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_DrawColour(x, y, text, -1, -1, Colour(args, 3), Colour(args, 4), Colour(args, 5), Colour(args, 6),
                       F(args, 7));
    MM_FREE(text);
}
BUILTIN(F_DrawTextTransformedColour) {
    NEED_ARGS(11);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_DrawTransformedColour(x, y, text, -1, -1, F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                                  Colour(args, 7), Colour(args, 8), Colour(args, 9), F(args, 10));
    MM_FREE(text);
}
BUILTIN(F_DrawTextExtColour) {
    NEED_ARGS(10);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_DrawColour(x, y, text, I(args, 3), I(args, 4), Colour(args, 5), Colour(args, 6), Colour(args, 7),
                       Colour(args, 8), F(args, 9));
    MM_FREE(text);
}
BUILTIN(F_DrawTextExtTransformedColour) {
    NEED_ARGS(13);
    float x = F(args, 0), y = F(args, 1);
    char* text = DrawText(&args[2]);
    GR_Text_DrawTransformedColour(x, y, text, I(args, 3), I(args, 4), F(args, 5), F(args, 6), F(args, 7),
                                  Colour(args, 8), Colour(args, 9), Colour(args, 10), Colour(args, 11),
                                  F(args, 12));
    MM_FREE(text);
}

// ---- Surfaces ----

CTexture* SurfaceTexture(int32_t id) {
    return Texture_Device(GR_Surface_GetTexture(id));
}

BUILTIN(F_SurfaceCreate) {
    NEED_ARGS(2);
    Real(result, GR_Surface_Create(I(args, 0), I(args, 1), -1));
}
BUILTIN(F_SurfaceCreateSpecial) {
    NEED_ARGS(3);
    Real(result, GR_Surface_CreateSpecial(I(args, 0), I(args, 1), -1, I(args, 2)));
}
BUILTIN(F_SurfaceCreateExt) {
    Real(result, -1);
    Builtin_ReportError("surface_create_ext() not supported");
}
BUILTIN(F_SurfaceResize) {
    NEED_ARGS(3);
    int32_t id = I(args, 0), w = I(args, 1), h = I(args, 2);
    if (w < 0 || h <= 0 || w > 8192 || h > 8192) {
        Builtin_ReportError("Invalid surface dimensions");
        return;
    }
    if (id == GR_Surface_GetApplicationSurface()) {
        // The frame makes the application surface again at its start.
        g_Frame.pendingWidth = w;
        g_Frame.pendingHeight = h;
        g_Frame.pendingResize = true;
        Real(result, 1);
        return;
    }
    if (!GR_Surface_Exists(id)) {
        Builtin_ReportError("Surface does not exist");
        return;
    }
    if (GR_Surface_Resize(id, w, h)) Real(result, 1);
}
BUILTIN(F_SurfaceExists) {
    NEED_ARGS(1);
    Real(result, GR_Surface_Exists(I(args, 0)) ? 1 : 0);
}
BUILTIN(F_SurfaceFree) {
    NEED_ARGS(1);
    GR_Surface_Free(I(args, 0), false);
}
BUILTIN(F_SurfaceGetTexture) {
    NEED_ARGS(1);
    int32_t slot = GR_Surface_GetTexture(I(args, 0));
    if (slot < 0) {
        Real(result, -1);
        return;
    }
    Result_SetUndefined(result);
    ScriptValue_MakePointer(result, reinterpret_cast<void*>(static_cast<intptr_t>(slot)));
}
BUILTIN(F_SurfaceSetTarget) {
    NEED_ARGS(1);
    Real(result, GR_Surface_SetTarget(0, I(args, 0)) ? 1 : 0);
}
BUILTIN(F_SurfaceSetTargetExt) {
    NEED_ARGS(2);
    Real(result, GR_Surface_SetTarget(I(args, 0), I(args, 1)) ? 1 : 0);
}
BUILTIN(F_SurfaceResetTarget) {
    Real(result, GR_Surface_ResetTarget() ? 1 : 0);
}

// Every drawing member reports an unknown surface.
bool SurfaceOrReport(int32_t id) {
    if (GR_Surface_Exists(id)) return true;
    Builtin_ReportError(kNoSurface);
    return false;
}

BUILTIN(F_DrawSurface) {
    NEED_ARGS(3);
    int32_t id = I(args, 0);
    if (SurfaceOrReport(id)) GR_Surface_Draw(id, F(args, 1), F(args, 2));
}
BUILTIN(F_DrawSurfaceExt) {
    NEED_ARGS(8);
    int32_t id = I(args, 0);
    if (SurfaceOrReport(id))
        GR_Surface_DrawExt(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), Colour(args, 6),
                           F(args, 7));
}
BUILTIN(F_DrawSurfacePart) {
    NEED_ARGS(7);
    GR_Surface_DrawPart(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                        1.0f, 1.0f, kWhite, GR_Draw_GetAlpha());
}
BUILTIN(F_DrawSurfacePartExt) {
    NEED_ARGS(11);
    GR_Surface_DrawPart(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                        F(args, 7), F(args, 8), Colour(args, 9), F(args, 10));
}
BUILTIN(F_DrawSurfaceGeneral) {
    NEED_ARGS(15);
    int32_t id = I(args, 0);
    if (SurfaceOrReport(id))
        GR_Surface_DrawGeneral(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), F(args, 5), F(args, 6),
                               F(args, 7), F(args, 8), F(args, 9), Colour(args, 10), Colour(args, 11),
                               Colour(args, 12), Colour(args, 13), F(args, 14));
}
BUILTIN(F_DrawSurfaceStretched) {
    NEED_ARGS(5);
    int32_t id = I(args, 0);
    if (SurfaceOrReport(id))
        GR_Surface_DrawStretched(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), kWhite,
                                 GR_Draw_GetAlpha());
}
BUILTIN(F_DrawSurfaceStretchedExt) {
    NEED_ARGS(7);
    int32_t id = I(args, 0);
    if (SurfaceOrReport(id))
        GR_Surface_DrawStretched(id, F(args, 1), F(args, 2), F(args, 3), F(args, 4), Colour(args, 5),
                                 F(args, 6));
}

// Tiles over the running room (nothing without one).
void DrawSurfaceTiled(int32_t id, float x, float y, float xScale, float yScale, uint32_t colour,
                      float alpha) {
    if (!SurfaceOrReport(id) || !CurrentRoom) return;
    GR_Surface_DrawTiled(id, x, y, xScale, yScale, true, true, 0.0f, 0.0f,
                         static_cast<float>(CurrentRoom->width), static_cast<float>(CurrentRoom->height),
                         colour, alpha);
}
BUILTIN(F_DrawSurfaceTiled) {
    NEED_ARGS(3);
    DrawSurfaceTiled(I(args, 0), F(args, 1), F(args, 2), 1.0f, 1.0f, kWhite, GR_Draw_GetAlpha());
}
BUILTIN(F_DrawSurfaceTiledExt) {
    NEED_ARGS(7);
    DrawSurfaceTiled(I(args, 0), F(args, 1), F(args, 2), F(args, 3), F(args, 4), Colour(args, 5), F(args, 6));
}

// Writes the rectangle of the surface as a PNG file (its alpha kept).
void SaveSurface(int32_t id, const char* name, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!GR_Surface_Exists(id)) {
        Builtin_ReportError(kNoSurface);
        return;
    }
    CTexture* texture = SurfaceTexture(id);
    uint32_t* pixels = texture && name ? GR_D3D_ReadTexturePixels(texture, x, y, w, h) : nullptr;
    if (!pixels) return;
    auto* bytes = reinterpret_cast<uint8_t*>(pixels);
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
        std::swap(bytes[4 * i], bytes[4 * i + 2]);
    write_png_file(name, bytes, w, h);
    MM_FREE(pixels);
}
BUILTIN(F_SurfaceSave) {
    NEED_ARGS(2);
    int32_t id = I(args, 0);
    SaveSurface(id, QZGS(args, 1), 0, 0, GR_Surface_GetWidth(id), GR_Surface_GetHeight(id));
}
BUILTIN(F_SurfaceSavePart) {
    NEED_ARGS(6);
    SaveSurface(I(args, 0), QZGS(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5));
}

// The pixel as 0xAABBGGRR; 0 when it cannot be read.
bool SurfacePixel(int32_t id, int32_t x, int32_t y, uint32_t* out) {
    if (!GR_Surface_Exists(id)) {
        Builtin_ReportError(kNoSurface);
        return false;
    }
    *out = 0;
    CTexture* texture = SurfaceTexture(id);
    if (uint32_t* p = texture ? GR_D3D_ReadTexturePixels(texture, x, y, 1, 1) : nullptr) {
        uint32_t argb = p[0];
        *out = (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
        MM_FREE(p);
    }
    return true;
}
BUILTIN(F_SurfaceGetPixelExt) {
    NEED_ARGS(3);
    uint32_t pixel;
    if (SurfacePixel(I(args, 0), I(args, 1), I(args, 2), &pixel)) Real(result, pixel);
}
BUILTIN(F_SurfaceGetPixel) {
    NEED_ARGS(3);
    uint32_t pixel;
    if (SurfacePixel(I(args, 0), I(args, 1), I(args, 2), &pixel)) Real(result, pixel & 0xFFFFFFu);
}

void CopySurface(int32_t destination, int32_t x, int32_t y, int32_t source, int32_t sx, int32_t sy, int32_t w,
                 int32_t h) {
    if (!GR_Surface_Exists(destination) || !GR_Surface_Exists(source)) {
        Builtin_ReportError(kNoSurface);
        return;
    }
    CTexture* to = SurfaceTexture(destination);
    CTexture* from = SurfaceTexture(source);
    if (to && from) GR_D3D_CopyTextureRect(to, x, y, from, sx, sy, w, h);
}
BUILTIN(F_SurfaceCopy) {
    NEED_ARGS(4);
    int32_t source = I(args, 3);
    CopySurface(I(args, 0), I(args, 1), I(args, 2), source, 0, 0, GR_Surface_GetWidth(source),
                GR_Surface_GetHeight(source));
}
BUILTIN(F_SurfaceCopyPart) {
    NEED_ARGS(8);
    CopySurface(I(args, 0), I(args, 1), I(args, 2), I(args, 3), I(args, 4), I(args, 5), I(args, 6),
                I(args, 7));
}

}  // namespace

void draw_set_alpha_direct(float alpha) {
    GR_Draw_SetAlpha(alpha);
}

void draw_set_font_direct(int32_t font) {
    GR_Text_SetFont(font);
}

void draw_set_halign_direct(int32_t align) {
    GR_Text_SetHAlign(align);
}

void draw_set_valign_direct(int32_t align) {
    GR_Text_SetVAlign(align);
}

bool surface_set_target_direct(int32_t id) {
    return GR_Surface_SetTarget(0, id);
}

int32_t make_colour_rgb_direct(int32_t red, int32_t green, int32_t blue) {
    return MakeColour(red, green, blue);
}

void draw_set_blend_mode_direct(int32_t mode) {
    GR_SetBlendMode(mode);
}

namespace {

// Draw state and colours.
const BuiltinRow kStateRows[] = {
    {"draw_set_color", Bind<GR_Draw_SetColour>, 1, 0},
    {"draw_set_colour", Bind<GR_Draw_SetColour>, 1, 0},
    {"draw_set_alpha", Bind<GR_Draw_SetAlpha>, 1, 0},
    {"draw_get_color", F_DrawGetColour, 0, 0},
    {"draw_get_colour", F_DrawGetColour, 0, 0},
    {"draw_get_alpha", Bind<GR_Draw_GetAlpha>, 0, 0},
    {"make_color", F_MakeColourRGB, 3, 0},
    {"make_color_rgb", F_MakeColourRGB, 3, 0},
    {"make_colour", F_MakeColourRGB, 3, 0},
    {"make_colour_rgb", F_MakeColourRGB, 3, 0},
    {"make_color_hsv", F_MakeColourHSV, 3, 0},
    {"make_colour_hsv", F_MakeColourHSV, 3, 0},
    {"color_get_red", F_ColourGetRed, 1, 0},
    {"colour_get_red", F_ColourGetRed, 1, 0},
    {"color_get_green", F_ColourGetGreen, 1, 0},
    {"colour_get_green", F_ColourGetGreen, 1, 0},
    {"color_get_blue", F_ColourGetBlue, 1, 0},
    {"colour_get_blue", F_ColourGetBlue, 1, 0},
    {"color_get_hue", F_ColourGetHue, 1, 0},
    {"colour_get_hue", F_ColourGetHue, 1, 0},
    {"color_get_saturation", F_ColourGetSaturation, 1, 0},
    {"colour_get_saturation", F_ColourGetSaturation, 1, 0},
    {"color_get_value", F_ColourGetValue, 1, 0},
    {"colour_get_value", F_ColourGetValue, 1, 0},
    {"merge_color", F_MergeColour, 3, 0},
    {"merge_colour", F_MergeColour, 3, 0},
    {"draw_set_blend_mode", Bind<GR_SetBlendMode>, 1, 1},
    {"draw_set_blend_mode_ext", Bind<GR_SetBlendModeExt>, 2, 1},
    {"draw_set_color_write_enable", Bind<GR_SetColourWriteEnable>, 4, 1},
    {"draw_set_colour_write_enable", Bind<GR_SetColourWriteEnable>, 4, 1},
    {"draw_set_alpha_test", Bind<GR_SetAlphaTestEnable>, 1, 0},
    {"draw_get_alpha_test", Bind<GR_GetAlphaTestEnable>, 0, 0},
    {"draw_set_alpha_test_ref_value", Bind<GR_SetAlphaTestRef>, 1, 0},
    {"draw_get_alpha_test_ref_value", Bind<GR_GetAlphaTestRef>, 0, 0},
    {"draw_clear", F_DrawClear, 1, 0},
    {"draw_clear_alpha", Bind<GR_Draw_ClearAlpha>, 2, 0},
};

// Shapes, circle precision and user primitives.
const BuiltinRow kShapeRows[] = {
    {"draw_point", Bind<GR_Draw_Point>, 2, 0},
    {"draw_line", Bind<GR_Draw_Line>, 4, 0},
    {"draw_line_width", Bind<GR_Draw_LineWidth>, 5, 0},
    {"draw_rectangle", Bind<GR_Draw_Rectangle>, 5, 0},
    {"draw_roundrect", F_DrawRoundRect, 5, 0},
    {"draw_roundrect_ext", F_DrawRoundRectExt, 7, 0},
    {"draw_triangle", F_DrawTriangle, 7, 0},
    {"draw_circle", Bind<GR_Draw_Circle>, 4, 0},
    {"draw_ellipse", Bind<GR_Draw_Ellipse>, 5, 0},
    {"draw_arrow", Bind<GR_Draw_Arrow>, 5, 0},
    {"draw_button", Bind<GR_Draw_Button>, 5, 0},
    {"draw_path", F_DrawPath, 4, 0},
    {"draw_point_color", Bind<GR_Draw_PointColour>, 3, 1},
    {"draw_point_colour", Bind<GR_Draw_PointColour>, 3, 1},
    {"draw_line_color", Bind<GR_Draw_LineColour>, 6, 1},
    {"draw_line_colour", Bind<GR_Draw_LineColour>, 6, 1},
    {"draw_line_width_color", Bind<GR_Draw_LineWidthColour>, 7, 1},
    {"draw_line_width_colour", Bind<GR_Draw_LineWidthColour>, 7, 1},
    {"draw_rectangle_color", Bind<GR_Draw_RectangleColour>, 9, 1},
    {"draw_rectangle_colour", Bind<GR_Draw_RectangleColour>, 9, 1},
    {"draw_roundrect_color", F_DrawRoundRectColour, 7, 1},
    {"draw_roundrect_colour", F_DrawRoundRectColour, 7, 1},
    {"draw_roundrect_color_ext", Bind<GR_Draw_RoundRectColour>, 9, 1},
    {"draw_roundrect_colour_ext", Bind<GR_Draw_RoundRectColour>, 9, 1},
    {"draw_triangle_color", Bind<GR_Draw_TriangleColour>, 10, 1},
    {"draw_triangle_colour", Bind<GR_Draw_TriangleColour>, 10, 1},
    {"draw_circle_color", Bind<GR_Draw_CircleColour>, 6, 1},
    {"draw_circle_colour", Bind<GR_Draw_CircleColour>, 6, 1},
    {"draw_ellipse_color", Bind<GR_Draw_EllipseColour>, 7, 1},
    {"draw_ellipse_colour", Bind<GR_Draw_EllipseColour>, 7, 1},
    {"draw_healthbar", F_DrawHealthbar, 11, 0},
    {"draw_set_circle_precision", Bind<GR_Draw_SetCirclePrecision>, 1, 1},
    {"draw_primitive_begin", F_DrawPrimitiveBegin, 1, 1},
    {"draw_primitive_begin_texture", F_DrawPrimitiveBeginTexture, 2, 1},
    {"draw_vertex", Bind<GR_Draw_Vertex>, 2, 1},
    {"draw_vertex_color", Bind<GR_Draw_VertexColour>, 4, 1},
    {"draw_vertex_colour", Bind<GR_Draw_VertexColour>, 4, 1},
    {"draw_vertex_texture", Bind<GR_Draw_VertexTexture>, 4, 1},
    {"draw_vertex_texture_color", Bind<GR_Draw_VertexTextureColour>, 6, 1},
    {"draw_vertex_texture_colour", Bind<GR_Draw_VertexTextureColour>, 6, 1},
    {"draw_primitive_end", Bind<GR_Draw_PrimitiveEnd>, 0, 1},
};

const BuiltinRow kTextRows[] = {
    {"draw_set_font", F_DrawSetFont, 1, 0},
    {"draw_set_halign", Bind<GR_Text_SetHAlign>, 1, 0},
    {"draw_set_valign", Bind<GR_Text_SetVAlign>, 1, 0},
    {"string_width", F_StringWidth, 1, 0},
    {"string_height", F_StringHeight, 1, 0},
    {"string_width_ext", F_StringWidthExt, 3, 0},
    {"string_height_ext", F_StringHeightExt, 3, 0},
    {"draw_text", F_DrawText, 3, 0},
    {"draw_text_ext", F_DrawTextExt, 5, 0},
    {"draw_text_transformed", F_DrawTextTransformed, 6, 1},
    {"draw_text_ext_transformed", F_DrawTextExtTransformed, 8, 1},
    {"draw_text_color", F_DrawTextColour, 8, 1},
    {"draw_text_colour", F_DrawTextColour, 8, 1},
    {"draw_text_transformed_color", F_DrawTextTransformedColour, 11, 1},
    {"draw_text_transformed_colour", F_DrawTextTransformedColour, 11, 1},
    {"draw_text_ext_color", F_DrawTextExtColour, 10, 1},
    {"draw_text_ext_colour", F_DrawTextExtColour, 10, 1},
    {"draw_text_ext_transformed_color", F_DrawTextExtTransformedColour, 13, 1},
    {"draw_text_ext_transformed_colour", F_DrawTextExtTransformedColour, 13, 1},
};

const BuiltinRow kSurfaceRows[] = {
    {"surface_create", F_SurfaceCreate, 2, 1},
    {"surface_create_special", F_SurfaceCreateSpecial, 3, 1},
    {"surface_create_ext", F_SurfaceCreateExt, 3, 1},
    {"surface_resize", F_SurfaceResize, 3, 1},
    {"surface_exists", F_SurfaceExists, 1, 1},
    {"surface_free", F_SurfaceFree, 1, 1},
    {"surface_get_width", Bind<GR_Surface_GetWidth>, 1, 1},
    {"surface_get_height", Bind<GR_Surface_GetHeight>, 1, 1},
    {"surface_get_texture", F_SurfaceGetTexture, 1, 1},
    {"surface_set_target", F_SurfaceSetTarget, 1, 1},
    {"surface_set_target_ext", F_SurfaceSetTargetExt, 2, 1},
    {"surface_reset_target", F_SurfaceResetTarget, 0, 1},
    {"draw_surface", F_DrawSurface, 3, 1},
    {"draw_surface_ext", F_DrawSurfaceExt, 8, 1},
    {"draw_surface_part", F_DrawSurfacePart, 7, 1},
    {"draw_surface_part_ext", F_DrawSurfacePartExt, 11, 1},
    {"draw_surface_general", F_DrawSurfaceGeneral, 15, 1},
    {"draw_surface_stretched", F_DrawSurfaceStretched, 5, 1},
    {"draw_surface_stretched_ext", F_DrawSurfaceStretchedExt, 7, 1},
    {"draw_surface_tiled", F_DrawSurfaceTiled, 3, 1},
    {"draw_surface_tiled_ext", F_DrawSurfaceTiledExt, 7, 1},
    {"surface_save", F_SurfaceSave, 2, 1},
    {"surface_save_part", F_SurfaceSavePart, 6, 1},
    {"surface_getpixel", F_SurfaceGetPixel, 3, 1},
    {"surface_getpixel_ext", F_SurfaceGetPixelExt, 3, 1},
    {"surface_copy", F_SurfaceCopy, 4, 1},
    {"surface_copy_part", F_SurfaceCopyPart, 8, 1},
};

}  // namespace

// The whole "Graphic.." step, in the order of its families.
void Function_Draw_Register() {
    Function_Display_RegisterRows();
    Builtin_AddRows(kStateRows);
    Builtin_AddRows(kShapeRows);
    Function_Texture_RegisterRows();
    Builtin_AddRows(kTextRows);
    Function_SpriteDraw_RegisterRows();
    Function_BackgroundDraw_RegisterRows();
    Function_Tile_RegisterRows();
    Builtin_AddRows(kSurfaceRows);
    Function_VectorAA_RegisterRows();
    Function_Skeleton_RegisterRows();
}

// The display and window built-ins, screen capture and pixel reads, the display settings of the
// batcher and the frame (vertex-buffer method, alternate sync, the draw event switch), and the
// stored vector anti-aliasing switch and level.
//
// The display rows never change the desktop mode (IO_Display.h answers a mode change as failed
// unless it asks for the mode in use); the window rows go through the platform backend.
#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "Files/Function/Function_Bind.h"
#include "Files/Function/Function_Draw.h"
#include "Files/Function/Function_DrawCommon.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Image_Capture.h"
#include "Files/Graphics/Image_PNG.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/Run/Run_Main.h"
#include "Files/Sprite/Sprite_Vector.h"
#include "Platform/MemoryManager.h"

namespace {
using namespace drawargs;


// ---- Display ----

// A display change, then the device reset whatever the outcome.
template <typename Change>
void ChangeDisplay(ScriptValue* result, Change change) {
    bool ok = change();
    GR_D3D_Reset();
    Real(result, ok ? 1 : 0);
}

BUILTIN(F_DisplaySetSize) {
    NEED_ARGS(2);
    int32_t w = I(args, 0), h = I(args, 1);
    ChangeDisplay(result, [=] { return Display_SetSize(w, h); });
}
BUILTIN(F_DisplaySetColourDepth) {
    NEED_ARGS(1);
    int32_t bits = I(args, 0);
    ChangeDisplay(result, [=] { return Display_SetColourDepth(bits); });
}
BUILTIN(F_DisplaySetFrequency) {
    NEED_ARGS(1);
    int32_t rate = I(args, 0);
    ChangeDisplay(result, [=] { return Display_SetFrequency(rate); });
}
BUILTIN(F_DisplaySetAll) {
    NEED_ARGS(4);
    int32_t w = I(args, 0), h = I(args, 1), rate = I(args, 2), bits = I(args, 3);
    ChangeDisplay(result, [=] { return Display_SetMode(w, h, rate, bits); });
}
BUILTIN(F_DisplayTestAll) {
    NEED_ARGS(4);
    Real(result, Display_TestMode(I(args, 0), I(args, 1), I(args, 2), I(args, 3)) ? 1 : 0);
}
BUILTIN(F_DisplayGetOrientation) {
    Real(result, 0);
}
// The low byte of the level picks 2, 4, 8 or 16 samples (anything else: none); both settings
// take effect at the device reset of the next frame.
BUILTIN(F_DisplayReset) {
    NEED_ARGS(2);
    Display_SetAntialias(I(args, 0) & 0xFF);
    Display_SetVsync(B(args, 1));
    DisplayState.resetCountdown = 1;
}
BUILTIN(F_DisplayGetVertexBufferMethod) {
    Real(result, GR_Batch_GetMethod());
}
BUILTIN(F_DisplaySetVertexBufferMethod) {
    NEED_ARGS(1);
    GraphicsFlush();
    int32_t method = I(args, 0);
    if (method == VB_METHOD_SINGLE || method == VB_METHOD_POOL || method == VB_METHOD_NONE) {
        GR_Batch_SetMethod(method);
        g_GraphicsOptions.vertexBufferMethod = method;
    }
    Real(result, 0);
}
BUILTIN(F_DisplayGetAlternateSync) {
    Real(result, g_GraphicsOptions.manualVsync ? 1 : 0);
}
BUILTIN(F_DisplaySetAlternateSync) {
    NEED_ARGS(1);
    g_GraphicsOptions.manualVsync = B(args, 0);
    g_D3D.manualVsync = g_GraphicsOptions.manualVsync;
    DisplayState.resetCountdown = 1;
    Real(result, 0);
}
BUILTIN(F_ZeroResult) {
    Real(result, 0);
}
BUILTIN(F_OneResult) {
    Real(result, 1);
}
BUILTIN(F_NoEffect) {}
BUILTIN(F_DrawEnableDrawEvent) {
    NEED_ARGS(1);
    DrawEventEnabled = B(args, 0);
}

// ---- Window ----

BUILTIN(F_WindowSetCaption) {
    NEED_ARGS(1);
    const char* caption = QZGS(args, 0);
    Window_SetCaption(caption ? caption : "");
}
BUILTIN(F_WindowGetCaption) {
    Result_SetString(result, Window_GetCaption());
}
BUILTIN(F_WindowSetColour) {
    NEED_ARGS(1);
    Window_SetColour(Colour(args, 0));
}
BUILTIN(F_WindowSetRectangle) {
    NEED_ARGS(4);
    Window_SetRectangle(I(args, 0), I(args, 1), I(args, 2), I(args, 3));
}
// Keeps the window's size and centres its frame on the first monitor.
BUILTIN(F_WindowCenter) {
    PlatformBackend* platform = Platform_Get();
    if (!platform) return;
    int screenW = 0, screenH = 0, clientW = 0, clientH = 0;
    platform->GetScreenSize(&screenW, &screenH);
    if (!platform->GetClientSize(&clientW, &clientH)) return;
    WindowFrameMetrics frame = platform->GetFrameMetrics();
    int outerW = clientW + 2 * frame.frameWidth,
        outerH = clientH + frame.captionHeight + 2 * frame.frameHeight;
    int left = (screenW - outerW) / 2, top = (screenH - outerH) / 2;
    Window_SetPosition(left + frame.frameWidth, top + frame.frameHeight + frame.captionHeight);
}
BUILTIN(F_WindowGetWidth) {
    Real(result, Window_GetClientWidth());
}
BUILTIN(F_WindowGetHeight) {
    Real(result, Window_GetClientHeight());
}
// Eight reals a monitor: the rectangle clipped to its work area (zeros when they do not overlap),
// then the work area.
BUILTIN(F_WindowGetVisibleRects) {
    NEED_ARGS(4);
    double x1 = QZGR(args, 0), y1 = QZGR(args, 1), x2 = QZGR(args, 2), y2 = QZGR(args, 3);
    std::vector<double> values;
    if (PlatformBackend* platform = Platform_Get())
        for (const ScreenRect& a : platform->GetMonitorWorkAreas()) {
            const double left = a.left, top = a.top, right = a.right, bottom = a.bottom;
            if (x2 > left && x1 < right && y2 > top && y1 < bottom)
                values.insert(values.end(), {std::max(x1, left), std::max(y1, top), std::min(x2, right),
                                             std::min(y2, bottom)});
            else
                values.insert(values.end(), {0.0, 0.0, 0.0, 0.0});
            values.insert(values.end(), {left, top, right, bottom});
        }
    RealArray(result, values.data(), static_cast<int>(values.size()));
}
BUILTIN(F_WindowMouseGetX) {
    Real(result, Mouse_WindowX());
}
BUILTIN(F_WindowMouseGetY) {
    Real(result, Mouse_WindowY());
}
BUILTIN(F_WindowViewMouseGetX) {
    NEED_ARGS(1);
    Real(result, Mouse_ViewX(I(args, 0)));
}
BUILTIN(F_WindowViewMouseGetY) {
    NEED_ARGS(1);
    Real(result, Mouse_ViewY(I(args, 0)));
}
BUILTIN(F_WindowViewsMouseGetX) {
    Real(result, IO_GetMouseX(0));
}
BUILTIN(F_WindowViewsMouseGetY) {
    Real(result, IO_GetMouseY(0));
}

// ---- Screen capture and pixels ----

// The rectangle of the back buffer (or of the surface bound as target) as a PNG file, every
// pixel made opaque. Nothing is written for a rectangle that misses the screen.
void SaveScreenPart(const char* name, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (x < 0) {
        w += x;
        x = 0;
    }
    if (y < 0) {
        h += y;
        y = 0;
    }
    const int32_t screenW = g_D3D.backBufferWidth > 0 ? g_D3D.backBufferWidth : INT_MAX;
    const int32_t screenH = g_D3D.backBufferHeight > 0 ? g_D3D.backBufferHeight : INT_MAX;
    if (w > screenW - x) w = screenW - x;
    if (h > screenH - y) h = screenH - y;
    if (w <= 0 || h <= 0 || !name) return;
    uint32_t* pixels = GR_D3D_ReadScreenPixels(screenW, screenH, x, y, &w, &h);
    if (!pixels) return;
    Pixels_SwapRedBlue(pixels, w, h);
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i)
        pixels[i] |= 0xFF000000u;
    write_png_file(name, reinterpret_cast<const uint8_t*>(pixels), w, h);
    MM_FREE(pixels);
}

BUILTIN(F_ScreenSave) {
    NEED_ARGS(1);
    Screen_Save(QZGS(args, 0));
}
BUILTIN(F_ScreenSavePart) {
    NEED_ARGS(5);
    const char* name = QZGS(args, 0);
    SaveScreenPart(name, I(args, 1), I(args, 2), I(args, 3), I(args, 4));
}

// The pixel under room point (x, y) as 0xAABBGGRR: through the view being drawn when it is active
// and has a size, else the point rounded and taken as window pixels.
uint32_t PixelAt(ScriptValue* args) {
    int32_t px, py;
    Mouse_RoomToWindow(GR_Frame_CurrentView(), F(args, 0), F(args, 1), &px, &py);
    return GR_Screen_GetPixel(px, py);
}
BUILTIN(F_DrawGetPixel) {
    NEED_ARGS(2);
    Real(result, PixelAt(args) & 0xFFFFFFu);
}
BUILTIN(F_DrawGetPixelExt) {
    NEED_ARGS(2);
    Real(result, PixelAt(args));
}

// ---- Vector anti-aliasing ----

BUILTIN(F_DrawEnableVectorAA) {
    NEED_ARGS(1);
    Vector_SetAntialias(B(args, 0));
}
BUILTIN(F_DrawSetVectorAALevel) {
    NEED_ARGS(1);
    Vector_SetAntialiasLevel(F(args, 0));
}
BUILTIN(F_DrawGetVectorAALevel) {
    Real(result, Vector_GetAntialiasLevel());
}

const BuiltinRow kRows[] = {
    {"display_get_width", Bind<Display_GetWidth>, 0, 0},
    {"display_get_height", Bind<Display_GetHeight>, 0, 0},
    {"display_get_colordepth", Bind<Display_GetColourDepth>, 0, 0},
    {"display_get_frequency", Bind<Display_GetFrequency>, 0, 0},
    {"display_get_orientation", F_DisplayGetOrientation, 0, 0},
    {"display_set_size", F_DisplaySetSize, 2, 1},
    {"display_set_colordepth", F_DisplaySetColourDepth, 1, 1},
    {"display_set_frequency", F_DisplaySetFrequency, 1, 1},
    {"display_set_all", F_DisplaySetAll, 4, 1},
    {"display_test_all", F_DisplayTestAll, 4, 1},
    {"display_reset", F_DisplayReset, 2, 1},
    {"display_mouse_get_x", Bind<Display_GetMouseX>, 0, 0},
    {"display_mouse_get_y", Bind<Display_GetMouseY>, 0, 0},
    {"display_mouse_set", Bind<Display_SetMouse>, 2, 0},
    {"display_get_windows_vertex_buffer_method", F_DisplayGetVertexBufferMethod, 0, 0},
    {"display_set_windows_vertex_buffer_method", F_DisplaySetVertexBufferMethod, 1, 0},
    {"display_get_windows_alternate_sync", F_DisplayGetAlternateSync, 0, 0},
    {"display_set_windows_alternate_sync", F_DisplaySetAlternateSync, 1, 0},
    {"display_set_ui_visibility", F_ZeroResult, 1, 0},
    {"draw_enable_drawevent", F_DrawEnableDrawEvent, 1, 0},

    {"window_set_visible", F_NoEffect, 1, 0},
    {"window_get_visible", F_OneResult, 0, 0},
    {"window_set_fullscreen", Bind<Window_SetFullscreen>, 1, 0},
    {"window_get_fullscreen", Bind<Window_GetFullscreen>, 0, 0},
    {"window_set_showborder", F_NoEffect, 1, 0},
    {"window_set_showicons", F_NoEffect, 1, 0},
    {"window_set_stayontop", F_NoEffect, 1, 0},
    {"window_set_sizeable", F_NoEffect, 1, 0},
    {"window_get_showborder", F_ZeroResult, 0, 0},
    {"window_get_showicons", F_ZeroResult, 0, 0},
    {"window_get_stayontop", F_ZeroResult, 0, 0},
    {"window_get_sizeable", F_ZeroResult, 0, 0},
    {"window_set_caption", F_WindowSetCaption, 1, 0},
    {"window_get_caption", F_WindowGetCaption, 0, 0},
    {"window_set_min_width", Bind<Window_SetMinWidth>, 1, 0},
    {"window_set_max_width", Bind<Window_SetMaxWidth>, 1, 0},
    {"window_set_min_height", Bind<Window_SetMinHeight>, 1, 0},
    {"window_set_max_height", Bind<Window_SetMaxHeight>, 1, 0},
    {"window_set_cursor", Bind<Window_SetCursor>, 1, 0},
    {"window_get_cursor", Bind<Window_GetCursor>, 0, 0},
    {"window_set_color", F_WindowSetColour, 1, 0},
    {"window_set_colour", F_WindowSetColour, 1, 0},
    {"window_get_color", Bind<Window_GetColour>, 0, 0},
    {"window_get_colour", Bind<Window_GetColour>, 0, 0},
    {"window_set_position", Bind<Window_SetPosition>, 2, 0},
    {"window_set_size", Bind<Window_SetSize>, 2, 0},
    {"window_set_rectangle", F_WindowSetRectangle, 4, 0},
    {"window_center", F_WindowCenter, 0, 0},
    {"window_default", F_NoEffect, 0, 0},
    {"window_get_x", Bind<Window_GetX>, 0, 0},
    {"window_get_y", Bind<Window_GetY>, 0, 0},
    {"window_get_width", F_WindowGetWidth, 0, 0},
    {"window_get_height", F_WindowGetHeight, 0, 0},
    {"window_get_visible_rects", F_WindowGetVisibleRects, 4, 0},
    {"window_mouse_get_x", F_WindowMouseGetX, 0, 0},
    {"window_mouse_get_y", F_WindowMouseGetY, 0, 0},
    {"window_mouse_set", Bind<Window_SetMouse>, 2, 0},
    {"window_view_mouse_get_x", F_WindowViewMouseGetX, 1, 0},
    {"window_view_mouse_get_y", F_WindowViewMouseGetY, 1, 0},
    {"window_view_mouse_set", F_NoEffect, 3, 0},
    {"window_views_mouse_get_x", F_WindowViewsMouseGetX, 0, 0},
    {"window_views_mouse_get_y", F_WindowViewsMouseGetY, 0, 0},
    {"window_views_mouse_set", F_NoEffect, 2, 0},

    {"screen_save", F_ScreenSave, 1, 0},
    {"screen_save_part", F_ScreenSavePart, 5, 0},
    {"draw_getpixel", F_DrawGetPixel, 2, 0},
    {"draw_getpixel_ext", F_DrawGetPixelExt, 2, 0},
};

const BuiltinRow kVectorAARows[] = {
    {"draw_enable_swf_aa", F_DrawEnableVectorAA, 1, 1},
    {"draw_set_swf_aa_level", F_DrawSetVectorAALevel, 1, 1},
    {"draw_get_swf_aa_level", F_DrawGetVectorAALevel, 0, 1},
};

}  // namespace

void Function_Display_RegisterRows() {
    Builtin_AddRows(kRows);
}

void Function_VectorAA_RegisterRows() {
    Builtin_AddRows(kVectorAARows);
}

void Function_Display_Reset() {
    Vector_Reset();
}

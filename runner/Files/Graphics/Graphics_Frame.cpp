#include "Files/Graphics/Graphics_Frame.h"

#include <cmath>

#include "Files/Debug/Debug_Profiler.h"
#include "Files/Graphics/Graphics_Room.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/GPUState.h"
#include "Files/Graphics_API/GfxDevice.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_MouseView.h"
#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"
#include "Files/Code/Code_ErrorReport.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Variable/Variable_Builtin.h"

FrameState g_Frame;

namespace {
void SetView(float x, float y, float w, float h) {
    if (GR_IsCameraMode())
        GR_Camera_SetView(x, y, w, h, 0.0f);
    else
        GR_SetView2D(x, y, w, h, 0.0f);
}

const int32_t* VisibleArea() {
    return g_Transforms.visibleArea;
}

void PrepareApplicationSurface() {
    int32_t bw = g_D3D.backBufferWidth, bh = g_D3D.backBufferHeight;
    if (g_Frame.appSurfaceEnabled) {
        // Switched back on: the size it had when switched off. The first frame takes the
        // default size, or the back buffer's when none was recorded.
        bool hasDefault = g_Frame.appSurfaceDefaultWidth > 0 && g_Frame.appSurfaceDefaultHeight > 0;
        if ((!g_Frame.appSurfaceInUse && hasDefault) || g_Frame.appSurfaceWidth <= 0 ||
            g_Frame.appSurfaceHeight <= 0) {
            g_Frame.appSurfaceWidth = hasDefault ? g_Frame.appSurfaceDefaultWidth : bw;
            g_Frame.appSurfaceHeight = hasDefault ? g_Frame.appSurfaceDefaultHeight : bh;
        }
        int32_t id = GR_Surface_GetApplicationSurface();
        if (id < 0 || !GR_Surface_Exists(id)) {
            id = GR_Surface_Create(g_Frame.appSurfaceWidth, g_Frame.appSurfaceHeight, -1);
            GR_Surface_SetApplicationSurface(id);
        }
        if (g_Frame.pendingResize) {
            g_Frame.pendingResize = false;
            GR_Surface_Resize(id, g_Frame.pendingWidth, g_Frame.pendingHeight);
            GR_Surface_SetApplicationSurface(id);
            g_Frame.appSurfaceWidth = g_Frame.pendingWidth;
            g_Frame.appSurfaceHeight = g_Frame.pendingHeight;
        }
    } else {
        g_Frame.appSurfaceWidth = bw;
        g_Frame.appSurfaceHeight = bh;
        int32_t id = GR_Surface_GetApplicationSurface();
        if (GR_Surface_Exists(id)) GR_Surface_Free(id, true);
        GR_Surface_SetApplicationSurface(SURFACE_NO_APPLICATION);
    }
    g_Frame.appSurfaceInUse = g_Frame.appSurfaceEnabled;
}

void DrawViews(CLiveRoom* room) {
    if (room->clearViewBackground) GR_D3D_Clear(Window_GetColour() | 0xFF000000u, 1.0f, 0, 7);
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        g_Frame.currentView = i;
        RoomView& v = room->views[i];
        if (!v.enabled) continue;
        g_Frame.viewSurfaceTarget = -1;
        float savedX = g_PortScaleX, savedY = g_PortScaleY;
        if (v.surfaceId != -1 && GR_Surface_Exists(v.surfaceId)) {
            GraphicsFlush();
            GR_Surface_SetTarget(0, v.surfaceId);
            g_Frame.viewSurfaceTarget = v.surfaceId;
            GR_SetViewport(0, 0, GR_Surface_GetWidth(v.surfaceId), GR_Surface_GetHeight(v.surfaceId));
        } else {
            GR_SetViewport(static_cast<int32_t>(static_cast<double>(v.xport) * g_PortScaleX),
                           static_cast<int32_t>(static_cast<double>(v.yport) * g_PortScaleY),
                           static_cast<int32_t>(static_cast<double>(v.wport) * g_PortScaleX),
                           static_cast<int32_t>(static_cast<double>(v.hport) * g_PortScaleY));
        }
        if (GR_IsCameraMode()) {
            g_CM.SetActiveCamera(v.cameraId);
            if (CCamera* camera = g_CM.GetActiveCamera()) {
                camera->RunBeginScript();
                camera->Apply();
            }
        } else {
            GR_SetView2D(v.xview, v.yview, v.wview, v.hview, v.angle);
        }
        const int32_t* a = VisibleArea();
        DrawTheRoom(a[0], a[1], a[2], a[3]);
        if (g_Frame.viewSurfaceTarget != -1) {
            g_Frame.viewSurfaceTarget = -1;
            GR_Surface_ResetTarget();
        }
        g_PortScaleX = savedX;
        g_PortScaleY = savedY;
        if (GR_IsCameraMode()) {
            if (CCamera* camera = g_CM.GetActiveCamera()) camera->RunEndScript();
            g_CM.SetActiveCamera(-1);
        }
    }
    GraphicsFlush();
}

void DrawCursor() {
    CSprite* sprite = Sprite_Get(CursorSprite);
    if (!sprite) return;
    Matrix4 view;
    Matrix_Translation(&view, -g_D3D.backBufferWidth * 0.5f, -g_D3D.backBufferHeight * 0.5f, 16000.0f);
    GR_D3D_SetTransform(TRANSFORM_VIEW, view);
    bool saved = g_Transforms.orthographic;
    g_Transforms.orthographic = true;
    SpriteDraw(sprite, static_cast<int32_t>(StepCounter), static_cast<float>(IO_GetRawMouseX(0)),
               static_cast<float>(IO_GetRawMouseY(0)), 1.0f, 1.0f, 0.0f, 0xFFFFFF, 1.0f);
    g_Transforms.orthographic = saved;
}

}  // namespace

bool GR_Frame_Letterbox(int* width, int* height) {
    *width = g_Frame.appSurfaceWidth;
    *height = g_Frame.appSurfaceHeight;
    return g_Frame.appSurfaceInUse && g_D3D.keepAspect;
}

int32_t GR_Frame_CurrentView() {
    return g_Frame.currentView;
}

void GR_Frame_GetApplicationSize(int32_t* width, int32_t* height) {
    *width = g_Frame.appSurfaceWidth;
    *height = g_Frame.appSurfaceHeight;
}

void DrawRoom() {
    ProfileZone profileZone(PROFILE_ENGINE, PZ_DrawRoom);
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    int32_t bw = g_D3D.backBufferWidth, bh = g_D3D.backBufferHeight;
    PrepareApplicationSurface();

    // Pre-draw over the whole window.
    bool saved3D = GR_Get3DMode();
    if (GR_IsCameraMode()) GR_Set3DMode(false);
    GR_SetViewport(0, 0, bw, bh);
    SetView(0, 0, static_cast<float>(bw), static_cast<float>(bh));
    g_PortScaleX = g_PortScaleY = 1.0f;
    bool clearOwed = room->clearDisplayBuffer && g_Frame.appSurfaceInUse;
    if (DrawEventPassWithClear(0, 0, bw, bh, EVENT_DRAW, DRAW_EVENT_PRE, clearOwed)) clearOwed = false;
    if (GR_IsCameraMode()) GR_Set3DMode(saved3D);

    if (g_Frame.appSurfaceInUse) GR_Surface_SetTarget(0, GR_Surface_GetApplicationSurface());
    GR_UpdateViews(g_Frame.appSurfaceWidth, g_Frame.appSurfaceHeight);
    room->SortTiles();
    g_Frame.viewSurfaceTarget = -1;
    if (room->enableViews) {
        DrawViews(room);
    } else {
        g_Frame.currentView = 0;
        GraphicsFlush();
        GR_SetViewport(0, 0, g_Frame.appSurfaceWidth, g_Frame.appSurfaceHeight);
        SetView(0, 0, static_cast<float>(room->width), static_cast<float>(room->height));
        const int32_t* a = VisibleArea();
        DrawTheRoom(a[0], a[1], a[2], a[3]);
    }

    // Post-draw over the whole window.
    if (g_Frame.appSurfaceInUse) GR_Surface_ResetTarget();
    saved3D = GR_Get3DMode();
    GR_Set3DMode(false);
    GR_SetViewport(0, 0, bw, bh);
    GR_SetView2D(0, 0, static_cast<float>(bw), static_cast<float>(bh), 0.0f);
    float savedScaleX = g_PortScaleX, savedScaleY = g_PortScaleY;
    g_PortScaleX = g_PortScaleY = 1.0f;
    if (clearOwed) GR_D3D_Clear(Window_GetColour() | 0xFF000000u, 1.0f, 0, 7);
    DrawEventPass(0, 0, bw, bh, EVENT_DRAW, DRAW_EVENT_POST);

    if (GR_Surface_ViewStackWords() > 0) {
        Error_ShowMessage(UNBALANCED_SURFACE_STACK_MESSAGE, false);
        return;
    }
    g_PortScaleX = savedScaleX;
    g_PortScaleY = savedScaleY;
    if (g_Frame.automaticDraw && g_Frame.appSurfaceInUse)
        GR_DrawApplicationSurface(GR_Surface_GetApplicationSurface(), 0, 0, static_cast<float>(bw),
                                  static_cast<float>(bh), g_D3D.keepAspect, true);

    // GUI layer.
    bool savedPerspective = g_GPUSettings.perspective;
    GR_Set3DMode(saved3D);
    GR_Set3DMode(false);
    GR_SetDepth(0.0f);
    g_Frame.guiDrawing = true;
    GR_BeginGUI();
    static const int32_t kGui[] = {DRAW_EVENT_GUI_BEGIN, DRAW_EVENT_GUI, DRAW_EVENT_GUI_END};
    for (int32_t number : kGui) {
        const int32_t* a = VisibleArea();
        DrawEventPass(a[0], a[1], a[2], a[3], EVENT_DRAW, number);
    }
    g_Frame.guiDrawing = false;
    DrawCursor();
    GR_Set3DMode(saved3D);
    g_GPUSettings.perspective = savedPerspective;
    g_Frame.currentView = 0;
}

void GR_AspectRect(float sw, float sh, float w, float h, bool keepAspect, float* left, float* top,
                   float* right, float* bottom) {
    *left = 0;
    *top = 0;
    *right = w;
    *bottom = h;
    if (!keepAspect || sw <= 0 || sh <= 0) return;
    float a = sw / sh;
    if (w / a < h) {
        float height = (sh / sw) * w;
        *top = (h - height) * 0.5f;
        *bottom = *top + height;
    } else if (h < w / a) {
        float width = h * a;
        *left = (w - width) * 0.5f;
        *right = *left + width;
    }
}

void GR_DrawApplicationSurface(int32_t id, float x, float y, float w, float h, bool keepAspect,
                               bool rawStates) {
    GraphicsFlush();
    int32_t app = GR_Surface_GetApplicationSurface();
    if (GR_Surface_GetTexture(app) < 0) return;
    float sw = static_cast<float>(GR_Surface_GetWidth(id)), sh = static_cast<float>(GR_Surface_GetHeight(id));
    GfxDevice* device = GR_Device();
    if (rawStates && device) {
        static const GfxRenderState kStates[] = {
            GFX_RS_CULLMODE,         GFX_RS_ZENABLE,         GFX_RS_LIGHTING,     GFX_RS_FOGENABLE,
            GFX_RS_ALPHABLENDENABLE, GFX_RS_ALPHATESTENABLE, GFX_RS_STENCILENABLE};
        for (GfxRenderState s : kStates)
            device->SetRenderState(s, 0);
    }
    float left, top, right, bottom;
    GR_AspectRect(sw, sh, w, h, keepAspect, &left, &top, &right, &bottom);
    GR_Surface_DrawStretched(app, x + left, y + top, right - left, bottom - top, 0xFFFFFF, 1.0f);
    GraphicsFlush();
    if (rawStates) {
        DisplayState.surfaceLeft = static_cast<int32_t>(left);
        DisplayState.surfaceRight = static_cast<int32_t>(right);
        if (device) g_GPUState.ApplyAll();
    }
}

void GR_ComputeGUITransform(Matrix4* view, Matrix4* inverse, float* xScale, float* yScale, float* xOffset,
                            float* yOffset) {
    *view = MATRIX4_IDENTITY;
    *inverse = MATRIX4_IDENTITY;
    float bw = static_cast<float>(g_D3D.backBufferWidth), bh = static_cast<float>(g_D3D.backBufferHeight);
    float gw = g_Frame.guiWidth < 0 ? bw : static_cast<float>(g_Frame.guiWidth);
    float gh = g_Frame.guiHeight < 0 ? bh : static_cast<float>(g_Frame.guiHeight);
    int l = 0, t = 0, r = 0, b = 0;
    Display_GetLetterbox(&l, &t, &r, &b);
    if (!g_Frame.guiMaximised) {
        *xScale = g_Frame.guiWidth < 0 ? 1.0f : static_cast<float>(r - l) / gw;
        *yScale = g_Frame.guiHeight < 0 ? 1.0f : static_cast<float>(b - t) / gh;
        *xOffset = -std::floor((r - l) * 0.5f);
        *yOffset = -std::floor((b - t) * 0.5f);
    } else {
        *xOffset = -std::floor(bw * 0.5f);
        if (g_Frame.guiOffsetX != 2147483648.0f) *xOffset += g_Frame.guiOffsetX;
        *yOffset = -std::floor(bh * 0.5f);
        if (g_Frame.guiOffsetY != 2147483648.0f) *yOffset += g_Frame.guiOffsetY;
        *xScale = g_Frame.guiScaleX;
        *yScale = g_Frame.guiScaleY;
    }
    for (int i : {0, 4, 8}) {
        view->m[i] *= *xScale;
        inverse->m[i] *= 1.0f / *xScale;
    }
    for (int i : {1, 5, 9}) {
        view->m[i] *= *yScale;
        inverse->m[i] *= 1.0f / *yScale;
    }
    view->m[12] += *xOffset;
    view->m[13] += *yOffset;
    view->m[14] += 1.0f;
    inverse->m[12] += -(bw * 0.5f + *xOffset) / *xScale;
    inverse->m[13] += -(bh * 0.5f + *yOffset) / *yScale;
    inverse->m[14] -= 1.0f;
}

void GR_SetGUITransform() {
    Matrix4 view;
    float xs, ys, xo, yo;
    GR_ComputeGUITransform(&view, &g_Frame.guiInverseView, &xs, &ys, &xo, &yo);
    GR_D3D_SetTransform(TRANSFORM_VIEW, view);
    float bw = static_cast<float>(g_D3D.backBufferWidth), bh = static_cast<float>(g_D3D.backBufferHeight);
    g_Transforms.visibleArea[0] = static_cast<int32_t>(std::floor((-bw * 0.5f - xo) / xs));
    g_Transforms.visibleArea[2] = static_cast<int32_t>(std::ceil((bw * 0.5f - xo) / xs));
    g_Transforms.visibleArea[1] = static_cast<int32_t>(std::floor((-bh * 0.5f - yo) / ys));
    g_Transforms.visibleArea[3] = static_cast<int32_t>(std::ceil((bh * 0.5f - yo) / ys));
    GR_MarkViewChanged();
}

void GR_BeginGUI() {
    GR_SetViewport(0, 0, g_D3D.backBufferWidth, g_D3D.backBufferHeight);
    Matrix4 projection;
    Matrix_Ortho(&projection, static_cast<float>(g_D3D.backBufferWidth),
                 -static_cast<float>(g_D3D.backBufferHeight), 1.0f, 32000.0f);
    GR_D3D_SetTransform(TRANSFORM_PROJECTION, projection);
    GR_SetGUITransform();
}

void GR_FitScreenToRoom() {
    CLiveRoom* room = CurrentRoom;
    if (!room) return;
    int32_t w = room->width, h = room->height;
    if (room->enableViews) {
        w = h = 8;
        for (const RoomView& v : room->views) {
            if (!v.enabled) continue;
            if (v.xport + v.wport > w) w = v.xport + v.wport;
            if (v.yport + v.hport > h) h = v.yport + v.hport;
        }
    }
    int sw = Display_GetWidth(), sh = Display_GetHeight();
    if (sw > 0 && w > sw) w = sw;
    if (sh > 0 && h > sh) h = sh;
    if (w != g_D3D.backBufferWidth || h != g_D3D.backBufferHeight) GR_D3D_SetScreenSize(w, h);
}

void GR_Frame_ResetGlobals() {
    g_Frame = FrameState{};
}

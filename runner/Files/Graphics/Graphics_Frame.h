// One complete frame of the running room: the application surface, the Pre-Draw pass, every
// visible view (or the whole room when views are off), the Post-Draw pass, the application
// surface drawn into the back buffer, the GUI layer and the cursor sprite. Also the GUI transform
// and fitting the back buffer to the room at room start.
#pragma once

#include <cstdint>

#include "Files/Graphics/Matrix.h"

struct FrameState {
    bool appSurfaceEnabled = true;
    bool appSurfaceInUse = true;
    int32_t appSurfaceWidth = 0, appSurfaceHeight = 0;  // of this frame
    int32_t appSurfaceDefaultWidth = -1, appSurfaceDefaultHeight = -1;
    int32_t pendingWidth = 0, pendingHeight = 0;
    bool pendingResize = false;
    bool automaticDraw = true;
    bool aspectBlit = true;
    int32_t viewSurfaceTarget = -1;  // surface a view draws into, -1 none
    bool guiDrawing = false;
    int32_t guiWidth = -1, guiHeight = -1;
    bool guiMaximised = false;
    float guiOffsetX = 2147483648.0f, guiOffsetY = 2147483648.0f;
    float guiScaleX = 1.0f, guiScaleY = 1.0f;
    Matrix4 guiInverseView = MATRIX4_IDENTITY;
    int32_t currentView = 0;
};
extern FrameState g_Frame;

constexpr const char* UNBALANCED_SURFACE_STACK_MESSAGE =
    "Unbalanced surface stack. You MUST use surface_reset_target() for each set.";

void DrawRoom();
void GR_FitScreenToRoom();
void GR_BeginGUI();
void GR_SetGUITransform();
void GR_ComputeGUITransform(Matrix4* view, Matrix4* inverse, float* xScale, float* yScale, float* xOffset,
                            float* yOffset);
// The destination of an aspect-kept blit of an sw x sh image into (0, 0, w, h).
void GR_AspectRect(float sw, float sh, float w, float h, bool keepAspect, float* left, float* top,
                   float* right, float* bottom);
void GR_DrawApplicationSurface(int32_t id, float x, float y, float w, float h, bool keepAspect,
                               bool rawStates);
// The application-surface size of this frame (the back buffer's while the surface is off).
void GR_Frame_GetApplicationSize(int32_t* width, int32_t* height);

// Whether this frame's image goes through the application surface with its aspect kept (the
// window's letterbox), and that surface's size.
bool GR_Frame_Letterbox(int* width, int* height);
// The view being drawn (view_current), 0 outside the views.
int32_t GR_Frame_CurrentView();
void GR_Frame_ResetGlobals();

// The mouse through the views: a table of the views drawn in the last frame (which room rectangle
// each showed and where on the application surface) and the conversions between window pixels
// and room coordinates through one view, through the view under the pointer, or, with no view,
// by scaling the room over the letterboxed window.
#pragma once

#include <cstdint>

constexpr int32_t VIEWPORT_ENTRIES = 32;

struct ViewPortMapping {
    int32_t active = 0;
    float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;
    float portX = 0, portY = 0, portWidth = 0, portHeight = 0;
    float angle = 0;
    int32_t surfaceId = -1;
    int32_t cameraId = -1;
};

void ViewPorts_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                   float viewY, float viewWidth, float viewHeight, float angle, int32_t surfaceId,
                   int32_t cameraId);
void ViewPorts_Clear(int32_t index);
void ViewPorts_ClearAll();
int32_t ViewPorts_Count();
const ViewPortMapping* ViewPorts_Get(int32_t index);

// (x, y) relative to the letterbox, through view `index`. False when nothing was written.
bool Mouse_WindowToView(int32_t index, int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);
void Mouse_RoomToWindow(int32_t index, float roomX, float roomY, int32_t* x, int32_t* y);
// (x, y) raw client pixels, through the view under the point.
void Mouse_WindowToRoom(int32_t x, int32_t y, int32_t* roomX, int32_t* roomY);

void IO_GetMousePosition(int32_t* x, int32_t* y, int device);
int IO_GetMouseX(int device);
int IO_GetMouseY(int device);
int Mouse_ViewX(int32_t view);
int Mouse_ViewY(int32_t view);
int Mouse_WindowX();
int Mouse_WindowY();

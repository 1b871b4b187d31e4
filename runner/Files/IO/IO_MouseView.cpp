#include "Files/IO/IO_MouseView.h"

#include <cmath>
#include <cstdint>

#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/Room/Room_Run.h"

namespace {
ViewPortMapping s_ports[VIEWPORT_ENTRIES];
int32_t s_count = 0;

// Truncation toward zero that stays defined before the first frame (zero sizes give NaN or
// infinities): NaN reads 0, the rest is clamped to the int32 range.
int32_t Trunc(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}
// Nearest integer, halves to even.
int32_t Nearest(double v) {
    return Trunc(std::nearbyint(v));
}

// Window point relative to the letterbox, in application-surface pixels. Without a surface (no
// graphics device: head-less) the window's pixels are the surface's.
void WindowToPortSpace(int32_t x, int32_t y, int32_t* px, int32_t* py) {
    int32_t sw = 0, sh = 0;
    GR_Frame_GetApplicationSize(&sw, &sh);
    int left = 0, top = 0, right = 0, bottom = 0;
    Display_GetLetterbox(&left, &top, &right, &bottom);
    if (sw <= 0 || sh <= 0) {
        sw = DisplayState.clientWidth - 2 * left;
        sh = DisplayState.clientHeight - 2 * top;
    }
    float fx =
        static_cast<float>(sw) / static_cast<float>(DisplayState.clientWidth - 2 * left) / g_PortScaleX;
    float fy =
        static_cast<float>(sh) / static_cast<float>(DisplayState.clientHeight - 2 * top) / g_PortScaleY;
    *px = Trunc(static_cast<double>(fx) * x);
    *py = Trunc(static_cast<double>(fy) * y);
}

bool Qualifies(int32_t i) {
    if (!s_ports[i].active || !CurrentRoom) return false;
    const RoomView& v = CurrentRoom->views[i];
    return v.enabled && v.surfaceId == -1;
}
}  // namespace

void ViewPorts_Set(int32_t index, float portX, float portY, float portWidth, float portHeight, float viewX,
                   float viewY, float viewWidth, float viewHeight, float angle, int32_t surfaceId,
                   int32_t cameraId) {
    if (index < 0 || index >= VIEWPORT_ENTRIES) return;
    ViewPortMapping& e = s_ports[index];
    if (!e.active) ++s_count;
    e = ViewPortMapping{1,     viewX,     viewY,      viewWidth, viewHeight, portX,
                        portY, portWidth, portHeight, angle,     surfaceId,  cameraId};
}

void ViewPorts_Clear(int32_t index) {
    if (index < 0 || index >= VIEWPORT_ENTRIES) return;
    if (s_ports[index].active) --s_count;
    s_ports[index].active = 0;
}

void ViewPorts_ClearAll() {
    for (ViewPortMapping& e : s_ports)
        e.active = 0;
    s_count = 0;
}

int32_t ViewPorts_Count() {
    return s_count;
}
const ViewPortMapping* ViewPorts_Get(int32_t index) {
    return index < 0 || index >= VIEWPORT_ENTRIES ? nullptr : &s_ports[index];
}

bool Mouse_WindowToView(int32_t index, int32_t x, int32_t y, int32_t* roomX, int32_t* roomY) {
    if (index < 0 || index >= VIEWPORT_ENTRIES) return false;
    const ViewPortMapping& e = s_ports[index];
    if (!e.active || e.portWidth == 0 || e.portHeight == 0) return false;
    int32_t px, py;
    WindowToPortSpace(x, y, &px, &py);
    px -= Trunc(e.portX);
    py -= Trunc(e.portY);
    if (GR_IsCameraMode()) {
        CCamera* camera = g_CM.GetCamera(e.cameraId);
        if (!camera) return false;
        const float* m = camera->invViewProjection.m;
        float nx = px / e.portWidth * 2 - 1, ny = py / e.portHeight * 2 - 1;
        *roomX = Trunc(m[0] * nx + m[4] * ny + m[12]);
        *roomY = Trunc(m[1] * nx + m[5] * ny + m[13]);
        return true;
    }
    double dx = static_cast<double>(px) * e.viewWidth / e.portWidth;
    double dy = static_cast<double>(py) * e.viewHeight / e.portHeight;
    if (std::fabs(e.angle) < 0.01) {
        *roomX = Nearest(e.viewX + dx);
        *roomY = Nearest(e.viewY + dy);
        return true;
    }
    double a = -e.angle * M_PI / 180.0;
    double ox = dx - e.viewWidth / 2.0, oy = dy - e.viewHeight / 2.0;
    *roomX = Nearest(std::cos(a) * ox + std::sin(a) * oy + e.viewX + e.viewWidth / 2.0);
    *roomY = Nearest(std::cos(a) * oy - std::sin(a) * ox + e.viewY + e.viewHeight / 2.0);
    return true;
}

void Mouse_RoomToWindow(int32_t index, float rx, float ry, int32_t* x, int32_t* y) {
    *x = Nearest(rx);
    *y = Nearest(ry);
    if (index < 0 || index >= VIEWPORT_ENTRIES) return;
    const ViewPortMapping& e = s_ports[index];
    if (!e.active || e.viewWidth == 0 || e.viewHeight == 0) return;
    if (GR_IsCameraMode()) {
        CCamera* camera = g_CM.GetCamera(e.cameraId);
        if (!camera) return;
        const float* m = camera->viewProjection.m;
        double cx = rx * m[0] + ry * m[4] + m[12];
        double cy = rx * m[1] + ry * m[5] + m[13];
        double cw = rx * m[3] + ry * m[7] + m[15];
        *x = Trunc((cx / cw * 0.5 + 0.5) * e.portWidth + e.portX);
        *y = Trunc((cy / cw * 0.5 + 0.5) * e.portHeight + e.portY);
        return;
    }
    double cx = (static_cast<double>(rx) - e.viewX) * e.portWidth / e.viewWidth;
    double cy = (static_cast<double>(ry) - e.viewY) * e.portHeight / e.viewHeight;
    if (std::fabs(e.angle) < 0.01) {
        *x = Nearest(e.portX + cx);
        *y = Nearest(e.portY + cy);
        return;
    }
    double a = e.angle * M_PI / 180.0;
    double ox = cx - e.portWidth / 2.0, oy = cy - e.portHeight / 2.0;
    *x = Nearest(std::sin(a) * oy + std::cos(a) * ox + e.portX + e.portWidth / 2.0);
    *y = Nearest(std::cos(a) * oy - std::sin(a) * ox + e.portY + e.portHeight / 2.0);
}

void Mouse_WindowToRoom(int32_t x, int32_t y, int32_t* roomX, int32_t* roomY) {
    int left = 0, top = 0, right = 0, bottom = 0;
    Display_GetLetterbox(&left, &top, &right, &bottom);
    x -= left;
    y -= top;
    int32_t lowest = -1;
    for (int32_t i = ROOM_VIEW_SLOTS - 1; i >= 0; --i)
        if (Qualifies(i)) lowest = i;
    if (lowest < 0) {
        double fx = 1, fy = 1;
        if (CurrentRoom) {
            fx = static_cast<double>(CurrentRoom->width) / (DisplayState.clientWidth - 2 * left);
            fy = static_cast<double>(CurrentRoom->height) / (DisplayState.clientHeight - 2 * top);
        }
        *roomX = Trunc(x * fx);
        *roomY = Trunc(y * fy);
        return;
    }
    for (int32_t i = ROOM_VIEW_SLOTS - 1; i >= 0; --i) {
        if (!Qualifies(i)) continue;
        Mouse_WindowToView(i, x, y, roomX, roomY);
        const ViewPortMapping& e = s_ports[i];
        bool inside;
        if (GR_IsCameraMode()) {
            int32_t px, py;
            WindowToPortSpace(x, y, &px, &py);
            inside =
                px >= e.portX && px < e.portX + e.portWidth && py >= e.portY && py < e.portY + e.portHeight;
        } else {
            inside = *roomX >= e.viewX && *roomX < e.viewX + e.viewWidth && *roomY >= e.viewY &&
                     *roomY < e.viewY + e.viewHeight;
        }
        if (inside) return;
    }
    Mouse_WindowToView(lowest, x, y, roomX, roomY);
}

void IO_GetMousePosition(int32_t* x, int32_t* y, int device) {
    if (device < 0 || device >= IO_MOUSE_DEVICES) {
        *x = *y = 0;
        return;
    }
    int32_t wx = IO_GetRawMouseX(device), wy = IO_GetRawMouseY(device);
    if (!CurrentRoom) {
        *x = wx;
        *y = wy;
        return;
    }
    Mouse_WindowToRoom(wx, wy, x, y);
}

int IO_GetMouseX(int device) {
    int32_t x, y;
    IO_GetMousePosition(&x, &y, device);
    return x;
}

int IO_GetMouseY(int device) {
    int32_t x, y;
    IO_GetMousePosition(&x, &y, device);
    return y;
}

int Mouse_ViewX(int32_t view) {
    int left = 0, top = 0, right = 0, bottom = 0;
    Display_GetLetterbox(&left, &top, &right, &bottom);
    int32_t x = 0, y = 0;
    Mouse_WindowToView(view, IO_GetRawMouseX(0) - left, IO_GetRawMouseY(0) - top, &x, &y);
    return x;
}

int Mouse_ViewY(int32_t view) {
    int left = 0, top = 0, right = 0, bottom = 0;
    Display_GetLetterbox(&left, &top, &right, &bottom);
    int32_t x = 0, y = 0;
    Mouse_WindowToView(view, IO_GetRawMouseX(0) - left, IO_GetRawMouseY(0) - top, &x, &y);
    return y;
}

int Mouse_WindowX() {
    return IO_GetRawMouseX(0);
}
int Mouse_WindowY() {
    return IO_GetRawMouseY(0);
}

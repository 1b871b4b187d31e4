#include "Files/IO/IO_Display.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Files/Code/Code_Console.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/IO/IO_DialogBackend.h"
#include "Files/IO/IO_Window.h"

DisplayStateRecord DisplayState;

namespace {


// The system cursor table entry for a script cursor value, or -1 for values outside 0 .. -22.
int CursorTableEntry(int type) {
    switch (type) {
        case 0:
        case -2:
            return 0;
        case -1:
        case -5:
            return 1;
        case -3:
            return 2;
        case -4:
            return 3;
        case -6:
            return 4;
        case -7:
            return 5;
        case -8:
            return 6;
        case -9:
            return 7;
        case -10:
            return 8;
        case -11:
            return 9;
        case -12:
        case -21:
            return 10;
        case -19:
            return 12;
        case -20:
            return 13;
        case -22:
            return 14;
        default:
            return (type <= -13 && type >= -18) ? 11 : -1;
    }
}

// A mode request succeeds only when every field asked for (> 0) is the desktop's own.
bool ModeMatchesDesktop(int width, int height, int frequency, int bits) {
    PlatformBackend* platform = Platform_Get();
    if (!platform) return false;
    DisplayModeInfo mode;
    if (!platform->GetDesktopMode(&mode)) return false;
    if (width > 0 && width != mode.width) return false;
    if (height > 0 && height != mode.height) return false;
    if (frequency > 0 && frequency != mode.refreshRate) return false;
    if (bits > 0 && bits != mode.bitsPerPixel) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Display

int Display_GetWidth() {
    int w = 0, h = 0;
    if (PlatformBackend* platform = Platform_Get()) platform->GetScreenSize(&w, &h);
    return w;
}

int Display_GetHeight() {
    int w = 0, h = 0;
    if (PlatformBackend* platform = Platform_Get()) platform->GetScreenSize(&w, &h);
    return h;
}

int Display_GetFrequency() {
    DisplayModeInfo mode;
    PlatformBackend* platform = Platform_Get();
    if (!platform || !platform->GetDesktopMode(&mode)) return -1;
    return mode.refreshRate;
}

int Display_GetColourDepth() {
    DisplayModeInfo mode;
    PlatformBackend* platform = Platform_Get();
    if (!platform || !platform->GetDesktopMode(&mode)) return -1;
    return mode.bitsPerPixel;
}

bool Display_TestMode(int width, int height, int frequency, int bits) {
    return ModeMatchesDesktop(width, height, frequency, bits);
}
bool Display_SetMode(int width, int height, int frequency, int bits) {
    return ModeMatchesDesktop(width, height, frequency, bits);
}
bool Display_SetSize(int width, int height) {
    return ModeMatchesDesktop(width, height, 0, 0);
}
bool Display_SetFrequency(int frequency) {
    return ModeMatchesDesktop(0, 0, frequency, 0);
}
bool Display_SetColourDepth(int bits) {
    return ModeMatchesDesktop(0, 0, 0, bits);
}

int Display_GetMouseX() {
    int x = 0, y = 0;
    if (PlatformBackend* platform = Platform_Get()) platform->GetCursorScreenPos(&x, &y);
    return x;
}

int Display_GetMouseY() {
    int x = 0, y = 0;
    if (PlatformBackend* platform = Platform_Get()) platform->GetCursorScreenPos(&x, &y);
    return y;
}

void Display_SetMouse(int x, int y) {
    PlatformBackend* platform = Platform_Get();
    if (platform && MainWindow.focus) platform->SetCursorScreenPos(x, y);
}

void Display_MessageBox(const char* text) {
    if (DialogBackend* dialogs = Dialog_Get())
        dialogs->ShowMessage(DisplayState.caption.c_str(), text ? text : "", MessageBoxKind::Information,
                             false);
}

void Display_SetAntialias(int level) {
    if (level == 2 || level == 4 || level == 8 || level == 16) {
        DisplayState.multisample = level;
        DisplayState.swapEffect = SWAP_EFFECT_DISCARD;
    } else {
        DisplayState.multisample = 0;
        DisplayState.swapEffect = SWAP_EFFECT_COPY;
    }
}

void Display_SetVsync(bool on) {
    DisplayState.vsync = on;
}

int Display_ChooseFullscreenMode(const std::vector<DisplayModeInfo>& modes, int width, int height) {
    int best = -1;
    int64_t bestHeightExcess = 999999999, bestWidthExcess = 999999999;
    for (size_t i = 0; i < modes.size(); ++i) {
        int64_t he = int64_t{modes[i].height} - height;
        int64_t we = int64_t{modes[i].width} - width;
        if (he >= 0 && we >= 0 && he < bestHeightExcess && we < bestWidthExcess) {
            best = static_cast<int>(i);
            bestHeightExcess = he;
            bestWidthExcess = we;
        }
    }
    if (best >= 0) return best;

    // No mode is large enough: the one whose area is nearest.
    double area = static_cast<double>(width) * static_cast<double>(height);
    double bestD = 99999999;
    for (size_t i = 0; i < modes.size(); ++i) {
        const DisplayModeInfo& m = modes[i];
        double d = std::fabs(1.0 - static_cast<double>(m.width) * static_cast<double>(m.height) / area);
        bool wins = d < bestD;
        if (!wins && d == bestD && best >= 0) {
            const DisplayModeInfo& b = modes[best];
            if (m.bitsPerPixel == 32 && b.bitsPerPixel != 32)
                wins = true;
            else if (m.bitsPerPixel == 32 && b.bitsPerPixel == 32)
                wins = std::abs(m.refreshRate - 60) < std::abs(b.refreshRate - 60);
        }
        if (wins) {
            best = static_cast<int>(i);
            bestD = d;
        }
    }
    return best;
}

void Display_CheckAdapterWorkarounds(const char* adapterDescription) {
    if (DisplayState.vanillaGraphics || !adapterDescription) return;
    std::string lower(adapterDescription);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (lower.find("intel") == std::string::npos) return;
    DisplayState.manualClear[0] = DisplayState.manualClear[1] = true;
    if (TraceConsole) TraceConsole->Output("Switching to manual clears\n");
}

void Display_Prepare() {}

// ---------------------------------------------------------------------------------------------
// Window

void Window_SetFullscreen(bool on) {
    if (on == DisplayState.fullscreen) return;
    if (on) {
        DisplayState.windowedWidth = DisplayState.clientWidth;
        DisplayState.windowedHeight = DisplayState.clientHeight;
    }
    DisplayState.fullscreen = on;
    DisplayState.resetCountdown = 1;
}

bool Window_GetFullscreen() {
    return DisplayState.fullscreen;
}

void Window_SetCaption(const char* text) {
    DisplayState.caption = text ? text : "";
    if (PlatformBackend* platform = Platform_Get()) platform->SetCaption(DisplayState.caption.c_str());
}

const char* Window_GetCaption() {
    return DisplayState.caption.c_str();
}

void Window_SetPosition(int x, int y) {
    // The client area starts at (x, y); the backend places the frame around it.
    if (PlatformBackend* platform = Platform_Get()) platform->SetClientOrigin(x, y);
}

int Window_GetX() {
    int x = 0, y = 0;
    if (PlatformBackend* platform = Platform_Get()) platform->GetClientOrigin(&x, &y);
    return x;
}

int Window_GetY() {
    int x = 0, y = 0;
    if (PlatformBackend* platform = Platform_Get()) platform->GetClientOrigin(&x, &y);
    return y;
}

int Window_GetClientWidth() {
    int w = 0, h = 0;
    PlatformBackend* platform = Platform_Get();
    if (!platform || !platform->GetClientSize(&w, &h)) {
        if (TraceConsole) TraceConsole->Output("GetClientRect failed\n");
        return 0;
    }
    return w;
}

int Window_GetClientHeight() {
    int w = 0, h = 0;
    PlatformBackend* platform = Platform_Get();
    if (!platform || !platform->GetClientSize(&w, &h)) return 0;
    return h;
}

void Window_SetSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    DisplayState.requestedWidth = width;
    DisplayState.requestedHeight = height;
    bool differs = width != DisplayState.clientWidth || height != DisplayState.clientHeight;
    if (differs && !DisplayState.fullscreen) {
        int32_t c = DisplayState.resetCountdown;
        if (!(c == 1 || c > 10)) DisplayState.resetCountdown = 10;
    }
}

void Window_SetRectangle(int x, int y, int width, int height) {
    Window_SetPosition(x, y);
    Window_SetSize(width, height);
    DisplayState.windowPlaced = true;
}

static void ApplySizeLimits() {
    if (PlatformBackend* platform = Platform_Get())
        platform->SetSizeLimits(MainWindow.minWidth, MainWindow.minHeight, MainWindow.maxWidth,
                                MainWindow.maxHeight);
}

void Window_SetMinWidth(int v) {
    MainWindow.minWidth = v;
    ApplySizeLimits();
}
void Window_SetMaxWidth(int v) {
    MainWindow.maxWidth = v;
    ApplySizeLimits();
}
void Window_SetMinHeight(int v) {
    MainWindow.minHeight = v;
    ApplySizeLimits();
}
void Window_SetMaxHeight(int v) {
    MainWindow.maxHeight = v;
    ApplySizeLimits();
}

int Window_GetGameWidth() {
    return Window_Options.gameWidth;
}
int Window_GetGameHeight() {
    return Window_Options.gameHeight;
}

void Window_SetMouse(int x, int y) {
    PlatformBackend* platform = Platform_Get();
    if (!platform || !MainWindow.focus) return;
    int ox = 0, oy = 0;
    platform->GetClientOrigin(&ox, &oy);
    platform->SetCursorScreenPos(ox + x, oy + y);
}

uint32_t Window_SetColour(uint32_t colour) {
    DisplayState.colour = (colour & 0xFFFFFFu) | 0xFF000000u;
    return colour & 0xFFFFFFu;
}

uint32_t Window_GetColour() {
    return DisplayState.colour & 0xFFFFFFu;
}

void Window_SetCursor(int type) {
    DisplayState.cursor = type;
    int entry = CursorTableEntry(type);
    if (entry < 0 || Window_Options.showCursor != 1) return;
    MainWindow.currentCursor = entry == static_cast<int>(CursorShape::None) ? -1 : entry;
    if (PlatformBackend* platform = Platform_Get()) platform->SetCursorShape(static_cast<CursorShape>(entry));
}

int Window_GetCursor() {
    return DisplayState.cursor;
}

bool Window_HasFocus() {
    return MainWindow.focus;
}

bool window_get_visible() {
    PlatformBackend* platform = Platform_Get();
    return platform && MainWindow.created && platform->IsWindowVisible();
}

int Window_GetVisibleRects(int x1, int y1, int x2, int y2, std::vector<double>* out) {
    out->clear();
    PlatformBackend* platform = Platform_Get();
    if (!platform) return 0;
    std::vector<ScreenRect> areas = platform->GetMonitorWorkAreas();
    for (const ScreenRect& a : areas) {
        bool overlaps = x2 > a.left && x1 < a.right && y2 > a.top && y1 < a.bottom;
        if (overlaps) {
            out->push_back(std::max(x1, a.left));
            out->push_back(std::max(y1, a.top));
            out->push_back(std::min(x2, a.right));
            out->push_back(std::min(y2, a.bottom));
        } else {
            out->insert(out->end(), 4, 0.0);
        }
        out->push_back(a.left);
        out->push_back(a.top);
        out->push_back(a.right);
        out->push_back(a.bottom);
    }
    return static_cast<int>(areas.size());
}

// ---------------------------------------------------------------------------------------------
// Letterbox

void Display_ComputeLetterbox(int clientWidth, int clientHeight, bool keepAspect, int surfaceWidth,
                              int surfaceHeight, int* left, int* top, int* right, int* bottom) {
    *left = *top = 0;
    *right = clientWidth;
    *bottom = clientHeight;
    if (!keepAspect || surfaceWidth <= 0 || surfaceHeight <= 0) return;
    float W = static_cast<float>(clientWidth), H = static_cast<float>(clientHeight);
    float aspect = static_cast<float>(surfaceWidth) / static_cast<float>(surfaceHeight);
    if (H > W / aspect) {
        float h = static_cast<float>(surfaceHeight) / static_cast<float>(surfaceWidth) * W;
        *top = static_cast<int>((H - h) * 0.5f);
        *bottom = static_cast<int>(static_cast<float>(*top) + h);
        *right = clientWidth;
    } else {
        float w = H * aspect;
        *left = static_cast<int>((W - w) * 0.5f);
        *right = static_cast<int>(static_cast<float>(*left) + w);
        *bottom = clientHeight;
    }
}

void Display_GetLetterbox(int* left, int* top, int* right, int* bottom) {
    int sw = 0, sh = 0;
    bool keep = GR_Frame_Letterbox(&sw, &sh);
    Display_ComputeLetterbox(DisplayState.clientWidth, DisplayState.clientHeight, keep, sw, sh, left, top,
                             right, bottom);
}

void Display_ResetState() {
    DisplayState = DisplayStateRecord{};
}

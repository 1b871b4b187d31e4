// What the runtime asks of the windowing system: one window, its events, the display, the
// pointer and the clipboard. The start sequence installs one implementation (an SDL2 window, or a
// headless stand-in whose events tests inject); runtime code reaches it only through
// Platform_Get() and copes with none installed.
#pragma once

#include <string>
#include <vector>

struct WindowCreateParams {
    int x = 0, y = 0;  // screen position of the client area's top-left corner
    int clientWidth = 0, clientHeight = 0;
    bool borderless = false;
    bool resizable = false;
    bool fullscreen = false;  // desktop fullscreen: the window covers the screen, the image is scaled
};

struct DisplayModeInfo {
    int width = 0, height = 0;
    int refreshRate = 0;  // Hz, 0 when unknown
    int bitsPerPixel = 0;
};

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// The frame sizes a decorated window adds around its client area.
struct WindowFrameMetrics {
    int captionHeight = 0;  // height of the title bar
    int frameWidth = 0;     // one side border
    int frameHeight = 0;    // the top or bottom border
};

// The system cursor shapes, in the order of the window's cursor table.
enum class CursorShape : int {
    Arrow = 0,
    None = 1,
    Cross = 2,
    IBeam = 3,
    SizeNESW = 4,
    SizeNS = 5,
    SizeNWSE = 6,
    SizeWE = 7,
    UpArrow = 8,
    Wait = 9,
    Hand = 10,
    No = 11,
    AppStarting = 12,
    Help = 13,
    SizeAll = 14,
};
constexpr int CURSOR_SHAPE_COUNT = 15;

class PlatformBackend {
public:
    virtual ~PlatformBackend() = default;

    // ---- The window ----
    // Creates the window hidden. False when the system refuses.
    virtual bool CreateWindow(const WindowCreateParams& params) = 0;
    // Hides and forgets the window; HasWindow() is false afterwards.
    virtual void DestroyWindow() = 0;
    virtual bool HasWindow() const = 0;
    // The backend's own window object (an SDL_Window* for SDL; null headless), for the graphics
    // device that draws into it.
    virtual void* NativeWindow() = 0;
    virtual void ShowWindow() = 0;
    virtual bool IsWindowVisible() const = 0;
    virtual void RaiseWindow() = 0;
    virtual void SetCaption(const char* utf8) = 0;
    virtual bool GetClientSize(int* width, int* height) const = 0;
    virtual void SetClientSize(int width, int height) = 0;
    // Screen position of the client area's top-left corner.
    virtual bool GetClientOrigin(int* x, int* y) const = 0;
    virtual void SetClientOrigin(int x, int y) = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual void SetWindowStyle(bool borderless, bool resizable) = 0;
    // Client-area limits for interactive sizing; 0 or less leaves a bound to the system.
    virtual void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) = 0;
    virtual WindowFrameMetrics GetFrameMetrics() const = 0;

    // ---- The display ----
    virtual void GetScreenSize(int* width, int* height) const = 0;
    virtual bool GetDesktopMode(DisplayModeInfo* mode) const = 0;
    virtual std::vector<DisplayModeInfo> GetDisplayModes() const = 0;
    // The usable area of each monitor, in screen coordinates.
    virtual std::vector<ScreenRect> GetMonitorWorkAreas() const = 0;

    // ---- Pointer ----
    virtual void SetCursorShape(CursorShape shape) = 0;
    virtual void SetMouseCapture(bool on) = 0;
    virtual bool GetCursorScreenPos(int* x, int* y) const = 0;
    virtual void SetCursorScreenPos(int x, int y) = 0;

    // ---- Keyboard ----
    virtual bool IsNumLockOn() const = 0;
    // Records a NumLock toggle the runtime made (the key itself is posted as messages).
    virtual void ToggleNumLock() = 0;

    // ---- Clipboard ----
    virtual bool SetClipboardText(const char* utf8) = 0;
    virtual std::string GetClipboardText() const = 0;
    virtual bool HasClipboardText() const = 0;

    // ---- Events ----
    // Turns every waiting system event into window messages posted with Window_PostMessage.
    virtual void PollEvents() = 0;
};

// The installed backend, or null. Set by the start sequence only.
PlatformBackend* Platform_Get();
void Platform_Set(PlatformBackend* backend);

#include "Files/OS/OS.h"
#include "Files/IO/IO_Window.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "Files/Code/Code_Console.h"
#include "Files/Code/Code_Error.h"
#include "Files/Debug/Debug.h"
#include "Files/Gamepad/Gamepad.h"
#include "Files/IO/IO_Display.h"
#include "Files/IO/IO_Input.h"
#include "Files/IO/IO_PlatformBackend.h"
#include "Files/Run/Run_Main.h"
#include "Files/Run/Run_PendingRoom.h"
#include "Files/Run/Run_Phases.h"

WindowGameOptions Window_Options;
MainWindowRecord MainWindow;

namespace {

constexpr uint64_t SC_CLOSE = 0xF060;

std::deque<WindowMessage> g_queue;
bool g_quitReceived = false;
// Key states standing in for the system's: as of the message being handled, and as of the
// newest message posted.
uint8_t g_syncKeys[256];
uint8_t g_asyncKeys[256];

// Updates a key-state table for a key message: the side-specific code and its generic code
// (down while either side is).
void ApplyKeyState(uint8_t* table, const WindowMessage& m) {
    bool down;
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN)
        down = true;
    else if (m.message == WM_KEYUP || m.message == WM_SYSKEYUP)
        down = false;
    else
        return;
    int key = static_cast<int>(m.wParam & 0xFF);
    int sided = m.sidedKey > 0 && m.sidedKey < 256 ? m.sidedKey : key;
    table[sided] = down;
    int left = 0, right = 0;
    if (key == VK_SHIFT) left = VK_LSHIFT, right = VK_RSHIFT;
    if (key == VK_CONTROL) left = VK_LCONTROL, right = VK_RCONTROL;
    if (key == VK_MENU) left = VK_LMENU, right = VK_RMENU;
    if (left && sided != key)
        table[key] = table[left] || table[right];
    else
        table[key] = down;
}

int ModifierMask() {
    int mask = 0;
    if (g_syncKeys[VK_SHIFT]) mask |= 1;
    if (g_syncKeys[VK_MENU]) mask |= 2;
    if (g_syncKeys[VK_CONTROL]) mask |= 4;
    return mask;
}

void DestroyMainWindow() {
    if (PlatformBackend* platform = Platform_Get()) platform->DestroyWindow();
    bool existed = MainWindow.created;
    MainWindow.created = false;
    if (existed) MainWindowProc(WindowMessage_Make(WM_DESTROY));
}

// The key split: generic Shift, Ctrl and Alt are recorded together with their sided code.
void KeyDown(const WindowMessage& m) {
    int key = static_cast<int>(m.wParam);
    bool repeat = (m.lParam & KEY_LPARAM_REPEAT) != 0;
    bool extended = (m.lParam & KEY_LPARAM_EXTENDED) != 0;
    int mods = ModifierMask();
    switch (key) {
        case VK_MENU:
            IO_WindowKeyDown(VK_MENU, mods, repeat);
            IO_WindowKeyDown(extended ? VK_RMENU : VK_LMENU, mods, repeat);
            break;
        case VK_CONTROL:
            IO_WindowKeyDown(VK_CONTROL, mods, repeat);
            IO_WindowKeyDown(extended ? VK_RCONTROL : VK_LCONTROL, mods, repeat);
            break;
        case VK_SHIFT:
            IO_WindowKeyDown(VK_SHIFT, mods, repeat);
            if (Window_GetKeyState(VK_RSHIFT) & 0x8000) {
                MainWindow.rightShiftScan = static_cast<int32_t>(m.lParam & KEY_LPARAM_SCAN_MASK);
                IO_WindowKeyDown(VK_RSHIFT, mods, repeat);
            } else {
                IO_WindowKeyDown(VK_LSHIFT, mods, repeat);
            }
            break;
        default:
            IO_WindowKeyDown(key, mods, repeat);
            break;
    }
}

void KeyUp(const WindowMessage& m) {
    int key = static_cast<int>(m.wParam);
    bool extended = (m.lParam & KEY_LPARAM_EXTENDED) != 0;
    int mods = ModifierMask();
    switch (key) {
        case VK_MENU:
            IO_WindowKeyUp(VK_MENU, mods);
            IO_WindowKeyUp(extended ? VK_RMENU : VK_LMENU, mods);
            break;
        case VK_CONTROL:
            IO_WindowKeyUp(VK_CONTROL, mods);
            IO_WindowKeyUp(extended ? VK_RCONTROL : VK_LCONTROL, mods);
            break;
        case VK_SHIFT:
            // The system reports no Shift release while the other Shift is still held, so the
            // generic code stays down until the last Shift goes up.
            if (!(Window_GetKeyState(VK_SHIFT) & 0x8000)) IO_WindowKeyUp(VK_SHIFT, mods);
            if (static_cast<int32_t>(m.lParam & KEY_LPARAM_SCAN_MASK) == MainWindow.rightShiftScan)
                IO_WindowKeyUp(VK_RSHIFT, mods);
            else
                IO_WindowKeyUp(VK_LSHIFT, mods);
            break;
        default:
            IO_WindowKeyUp(key, mods);
            break;
    }
}

int ButtonOf(uint32_t message) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
            return 1;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP:
            return 2;
        default:
            return 3;
    }
}

void LParamPoint(int64_t lParam, int* x, int* y) {
    int32_t lp = static_cast<int32_t>(lParam);
    *x = lp & 0xFFFF;
    *y = lp >> 16;
}

void MouseUp(const WindowMessage& m) {
    if (--MainWindow.captureCount <= 0) {
        MainWindow.captureCount = 0;
        if (PlatformBackend* platform = Platform_Get()) platform->SetMouseCapture(false);
    }
    int x, y;
    LParamPoint(m.lParam, &x, &y);
    IO_WindowMouseUp(ButtonOf(m.message), x, y);
}

void TakeNewDisplaySize(int width, int height) {
    DisplayState.windowPlaced = true;
    DisplayState.requestedWidth = width;
    DisplayState.requestedHeight = height;
    DisplayState.resetCountdown = 10;
}

// What the system's message translation adds: Alt+Enter becomes a system character.
void TranslateMessage(const WindowMessage& m) {
    if (m.message == WM_SYSKEYDOWN && m.wParam == static_cast<uint64_t>(VK_RETURN))
        Window_PostMessage(WindowMessage_Make(WM_SYSCHAR, 13, m.lParam));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation and teardown

void Window_InitLibraries() {
    memset(InputStateTables.live, 0, sizeof InputStateTables.live);
}

void ZidPlus_Shutdown() {}

void Window_CreateMain(int width, int height) {
    PlatformBackend* platform = Platform_Get();
    int screenW = 0, screenH = 0;
    WindowFrameMetrics metrics;
    if (platform) {
        platform->GetScreenSize(&screenW, &screenH);
        metrics = platform->GetFrameMetrics();
    }
    const uint32_t flags = Window_Options.flags;
    const bool borderless = (flags & OPTION_BORDERLESS) != 0;
    int captionAllowance = borderless ? 0 : metrics.captionHeight + 2 * metrics.frameHeight;

    width = std::min(width, screenW);
    height = std::min(height, screenH - captionAllowance);
    MainWindow.requestedWidth = MainWindow.outerWidth = width;
    MainWindow.requestedHeight = MainWindow.outerHeight = height;

    if (borderless)
        MainWindow.windowedStyle = WS_POPUP;
    else if (flags & OPTION_RESIZABLE)
        MainWindow.windowedStyle = WS_OVERLAPPEDWINDOW;
    else
        MainWindow.windowedStyle = WS_CAPTION_SYSMENU_MINIMIZEBOX;
    const bool startFullscreen = (flags & OPTION_START_FULLSCREEN) != 0;
    MainWindow.creationStyle = startFullscreen ? WS_POPUP : MainWindow.windowedStyle;

    // Outer size of the frame around the client area.
    if (TraceConsole) TraceConsole->Output("AdjustWindowRectEx\n");
    int frameLeft = 0, frameTop = 0;
    if (MainWindow.creationStyle != WS_POPUP) {
        frameLeft = metrics.frameWidth;
        frameTop = metrics.captionHeight + metrics.frameHeight;
        MainWindow.outerWidth = width + 2 * metrics.frameWidth;
        MainWindow.outerHeight = height + metrics.captionHeight + 2 * metrics.frameHeight;
    }

    if (TraceConsole) TraceConsole->Output("RegisterClassEx\n");
    if (TraceConsole) TraceConsole->Output("CreateWindowEx\n");
    WindowCreateParams params;
    params.x = (screenW - MainWindow.outerWidth) / 2 + frameLeft;
    params.y = (screenH - MainWindow.outerHeight) / 2 + frameTop;
    params.clientWidth = width;
    params.clientHeight = height;
    params.borderless = MainWindow.windowedStyle == WS_POPUP;
    params.resizable = (MainWindow.windowedStyle & WS_THICKFRAME) != 0;
    params.fullscreen = startFullscreen;
    if (!platform || width <= 0 || height <= 0 || !platform->CreateWindow(params)) {
        if (MessageConsole) MessageConsole->Output("Failed to create mainwindow\n");
        return;
    }
    MainWindow.created = true;
    MainWindow.firstSizePending = true;
    DisplayState.fullscreen = startFullscreen;
    DisplayState.clientWidth = width;
    DisplayState.clientHeight = height;
    DisplayState.surfaceLeft = DisplayState.surfaceRight = 0;

    Window_SetCaption(Window_Options.displayName.empty() ? "Made with Plovik"
                                                         : Window_Options.displayName.c_str());

    if ((flags & OPTION_ALLOW_CURSOR) && Window_Options.showCursor == 1) {
        MainWindow.currentCursor = static_cast<int>(CursorShape::Arrow);
        platform->SetCursorShape(CursorShape::Arrow);
        DisplayState.cursor = 0;
    } else {
        MainWindow.currentCursor = -1;
        platform->SetCursorShape(CursorShape::None);
        DisplayState.cursor = -1;
    }
    Gamepad_Start();
}

void Window_Destroy() {
    if (MainWindow.created) DestroyMainWindow();
}

void Window_PostQuit() {
    Window_PostMessage(WindowMessage_Make(WM_QUIT));
}

void Window_BringToFront() {
    PlatformBackend* platform = Platform_Get();
    if (!platform || !MainWindow.created) return;
    platform->ShowWindow();
    platform->RaiseWindow();
}

void Window_ResetState() {
    g_queue.clear();
    g_quitReceived = false;
    memset(g_syncKeys, 0, sizeof g_syncKeys);
    memset(g_asyncKeys, 0, sizeof g_asyncKeys);
    MainWindow = MainWindowRecord{};
    Window_Options = WindowGameOptions{};
}

// ---------------------------------------------------------------------------------------------
// Messages

void Window_PostMessage(const WindowMessage& message) {
    ApplyKeyState(g_asyncKeys, message);
    g_queue.push_back(message);
}

int Window_PumpMessages() {
    if (PlatformBackend* platform = Platform_Get()) platform->PollEvents();
    while (!g_queue.empty()) {
        WindowMessage m = g_queue.front();
        g_queue.pop_front();
        if (m.message == WM_QUIT) {
            g_quitReceived = true;
            Run_Stop();
            return 0;
        }
        ApplyKeyState(g_syncKeys, m);
        TranslateMessage(m);
        MainWindowProc(m);
    }
    return 0;
}

bool Window_QuitReceived() {
    return g_quitReceived;
}
int Window_PendingMessageCount() {
    return static_cast<int>(g_queue.size());
}

int16_t Window_GetKeyState(int key) {
    if (key < 0 || key > 255) return 0;
    int16_t state = g_syncKeys[key] ? static_cast<int16_t>(0x8000) : 0;
    if (key == VK_NUMLOCK) {
        PlatformBackend* platform = Platform_Get();
        if (platform && platform->IsNumLockOn()) state |= 1;
    }
    return state;
}

int16_t Window_GetAsyncKeyState(int key) {
    if (key < 0 || key > 255) return 0;
    return g_asyncKeys[key] ? static_cast<int16_t>(0x8000) : 0;
}

int64_t DefWindowProc(const WindowMessage& m) {
    switch (m.message) {
        case WM_CLOSE:
            DestroyMainWindow();
            return 0;
        case WM_SYSKEYDOWN:
            if (m.wParam == static_cast<uint64_t>(VK_F4))
                return DefWindowProc(WindowMessage_Make(WM_SYSCOMMAND, SC_CLOSE, 0));
            return 0;
        case WM_SYSCHAR:
            MainWindowProc(WindowMessage_Make(WM_SYSCOMMAND, SC_KEYMENU, static_cast<int64_t>(m.wParam)));
            return 0;
        case WM_SYSCOMMAND:
            if ((m.wParam & 0xFFF0) == SC_CLOSE) MainWindowProc(WindowMessage_Make(WM_CLOSE));
            return 0;
        default:
            return 0;
    }
}

int64_t MainWindowProc(const WindowMessage& m) {
    PlatformBackend* platform = Platform_Get();
    switch (m.message) {
        case WM_DESTROY:
            Window_PostQuit();
            return DefWindowProc(m);

        case WM_SIZE: {
            if (MainWindow.interactiveSizing || DisplayState.fullscreen) return DefWindowProc(m);
            if (m.wParam == SIZE_RESTORED || m.wParam == SIZE_MAXIMIZED) {
                if (MainWindow.firstSizePending) {
                    MainWindow.firstSizePending = false;
                } else {
                    int w = static_cast<int>(m.lParam & 0xFFFF);
                    int h = static_cast<int>((m.lParam >> 16) & 0xFFFF);
                    if (w == 0 || h == 0) w = h = -1;
                    TakeNewDisplaySize(w, h);
                }
            }
            return DefWindowProc(m);
        }

        case WM_ACTIVATE:
            // Deactivated in favour of another application's window.
            if ((m.wParam & 0xFFFF) == WA_INACTIVE && m.lParam == 0) {
                Debug_RequestPause();
                Platform_NotifyPause();
            }
            return DefWindowProc(m);

        case WM_SETFOCUS:
            MainWindow.focus = true;
            return 0;
        case WM_KILLFOCUS:
            MainWindow.focus = false;
            return 0;

        case WM_CLOSE:
            DestroyMainWindow();
            return 0;

        case WM_ACTIVATEAPP:
            MainWindow.focus = m.wParam != 0;
            return DefWindowProc(m);

        case WM_SETCURSOR:
            if ((m.lParam & 0xFFFF) != HTCLIENT) return DefWindowProc(m);
            if (platform) {
                bool show = Window_Options.showCursor == 1 && MainWindow.currentCursor >= 0;
                platform->SetCursorShape(show ? static_cast<CursorShape>(MainWindow.currentCursor)
                                              : CursorShape::None);
            }
            return 1;

        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MinMaxInfo*>(static_cast<intptr_t>(m.lParam));
            if (info && MainWindow.requestedWidth > 0) {
                int frameW = MainWindow.outerWidth - MainWindow.requestedWidth;
                int frameH = MainWindow.outerHeight - MainWindow.requestedHeight;
                if (MainWindow.minWidth > 0) info->minTrackX = MainWindow.minWidth + frameW;
                if (MainWindow.minHeight > 0) info->minTrackY = MainWindow.minHeight + frameH;
                if (MainWindow.maxWidth > 0) info->maxTrackX = MainWindow.maxWidth + frameW;
                if (MainWindow.maxHeight > 0) info->maxTrackY = MainWindow.maxHeight + frameH;
            }
            return DefWindowProc(m);
        }

        case WM_NCACTIVATE:
            if (!MainWindow.focus && m.wParam != 0) MainWindow.focus = true;
            return DefWindowProc(m);

        case WM_NCLBUTTONUP:
        case WM_NCRBUTTONUP:
        case WM_NCMBUTTONUP:
            MouseUp(m);
            return DefWindowProc(m);

        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (m.message == WM_SYSKEYDOWN && m.wParam == static_cast<uint64_t>(VK_F4)) {
                if (!ChainedGameRunning) return DefWindowProc(m);
                PendingRoom = ROOM_END_GAME;
            }
            KeyDown(m);
            return 0;

        case WM_KEYUP:
        case WM_SYSKEYUP:
            KeyUp(m);
            return 0;

        case WM_CHAR:
            IO_WindowChar(static_cast<uint16_t>(m.wParam & 0xFFFF));
            return 0;

        case WM_SYSCOMMAND:
            if (m.wParam == SC_KEYMENU && m.lParam == 13 && Window_Options.altEnterFullscreen)
                Window_SetFullscreen(!Window_GetFullscreen());
            return DefWindowProc(m);

        case WM_MOUSEMOVE: {
            int32_t lp = static_cast<int32_t>(m.lParam);
            IO_WindowMouseMove(static_cast<int16_t>(lp & 0xFFFF), static_cast<int16_t>((lp >> 16) & 0xFFFF));
            return DefWindowProc(m);
        }

        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            if (++MainWindow.captureCount == 1 && platform) platform->SetMouseCapture(true);
            int x, y;
            LParamPoint(m.lParam, &x, &y);
            IO_WindowMouseDown(ButtonOf(m.message), x, y);
            return DefWindowProc(m);
        }

        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            MouseUp(m);
            return DefWindowProc(m);

        case WM_MOUSEWHEEL: {
            int16_t delta = static_cast<int16_t>((m.wParam >> 16) & 0xFFFF);
            if (delta > 0) return IO_WindowWheelUp();
            if (delta < 0) return IO_WindowWheelDown();
            return 1;
        }

        case WM_SIZING:
            MainWindow.interactiveSizing = true;
            return 0;

        case WM_DEVICECHANGE:
            JoystickRescanRequested = true;
            return DefWindowProc(m);

        case WM_EXITSIZEMOVE:
            if (MainWindow.interactiveSizing) {
                MainWindow.interactiveSizing = false;
                int w = 0, h = 0;
                if (platform) platform->GetClientSize(&w, &h);
                TakeNewDisplaySize(std::max(w, 1), std::max(h, 1));
            }
            return 0;

        default:
            return DefWindowProc(m);
    }
}

// ---------------------------------------------------------------------------------------------
// Head-less exits

void Headless_ExceptionExit() {
    static const char text[] = "Exception detected during the unit tests!\n";
    ssize_t ignored = write(STDOUT_FILENO, text, sizeof text - 1);
    (void)ignored;
    _exit(1);
}

void Headless_ErrorExit(int type, const char* file, int line, const char* text) {
    char message[2048];
    int n = snprintf(message, sizeof message, "Error type %d at %s line %d in %s", type, file ? file : "",
                     line, text ? text : "");
    if (n > 0) {
        ssize_t ignored = write(STDOUT_FILENO, message, std::min(static_cast<size_t>(n), sizeof message - 1));
        (void)ignored;
    }
    _exit(1);
}

// The one game window: its record, the message queue and pump, the message procedure that turns
// window messages into window-side input, and the start-up and shut-down helpers beside it
// (head-less exit handlers). The '@' file moves live with the folder operations (IO_Folder.h).
#pragma once

#include <cstdint>
#include <string>

#include "Files/IO/IO_WindowMessages.h"

// Window styles kept for the display reset, which applies one of them.
constexpr uint32_t WS_POPUP = 0x80000000u;
constexpr uint32_t WS_THICKFRAME = 0x00040000u;
constexpr uint32_t WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr uint32_t WS_CAPTION_SYSMENU_MINIMIZEBOX = 0x00CA0000u;

// Game option flag bits read by the window.
enum : uint32_t {
    OPTION_START_FULLSCREEN = 0x01,
    OPTION_ALLOW_CURSOR = 0x20,
    OPTION_RESIZABLE = 0x40,
    OPTION_BORDERLESS = 0x4000,
};

// The game options the window reads, filled from the game data before the window is created.
struct WindowGameOptions {
    uint32_t flags = 0;
    uint8_t showCursor = 1;          // 1 shows the cursor
    uint8_t altEnterFullscreen = 0;  // non-zero lets Alt+Enter switch fullscreen
    std::string displayName;         // the caption; empty gives "Made with Plovik"
    int gameWidth = 0, gameHeight = 0;
};
extern WindowGameOptions Window_Options;

struct MainWindowRecord {
    bool created = false;  // the window exists (the handle is not null)
    uint32_t windowedStyle = 0;
    uint32_t fullscreenStyle = WS_POPUP;
    uint32_t creationStyle = 0;
    int requestedWidth = 0, requestedHeight = 0;  // client size as clamped at creation
    int outerWidth = 0, outerHeight = 0;
    bool focus = false;
    bool interactiveSizing = false;
    bool firstSizePending = true;  // the first restored/maximised WM_SIZE only clears this
    int32_t captureCount = 0;
    int32_t rightShiftScan = 0;
    int32_t minWidth = 0, maxWidth = 0, minHeight = 0, maxHeight = 0;
    int currentCursor = 0;  // index into the cursor table; -1 no cursor
};
extern MainWindowRecord MainWindow;

// What the window procedure tells its neighbours: WM_QUIT at the pump stops the run (Run_Stop);
// losing the focus to another application asks the debugger to pause; Alt+F4 while a chained game
// runs ends the game; a device change asks the joystick phase to look again; the new window lets
// gamepads start.

// Filled by WM_GETMINMAXINFO (the message's lParam points at one).
struct MinMaxInfo {
    int minTrackX = 0, minTrackY = 0, maxTrackX = 0, maxTrackY = 0;
};

// ---- Creation and teardown ----
void Window_InitLibraries();
void ZidPlus_Shutdown();
void Window_CreateMain(int width, int height);
void Window_Destroy();
void Window_PostQuit();
void Window_BringToFront();
// Forgets the window, the queue and the key states (a chained game's restart, tests).
void Window_ResetState();

// ---- Messages ----
void Window_PostMessage(const WindowMessage& message);
// Removes and dispatches every waiting message; a WM_QUIT stops the pump and calls the quit hook.
int Window_PumpMessages();
int64_t MainWindowProc(const WindowMessage& message);
// The system's default handling, as far as this runtime relies on it.
int64_t DefWindowProc(const WindowMessage& message);
bool Window_QuitReceived();
int Window_PendingMessageCount();

// The key state as of the message being handled (GetKeyState), and as of the newest message
// posted (GetAsyncKeyState). Bit 0x8000 down, bit 1 toggled.
int16_t Window_GetKeyState(int key);
int16_t Window_GetAsyncKeyState(int key);

// ---- Head-less exits (usable from a signal handler) ----
[[noreturn]] void Headless_ExceptionExit();
[[noreturn]] void Headless_ErrorExit(int type, const char* file, int line, const char* text);

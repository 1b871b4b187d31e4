// The headless window and input backend: a window that exists only as a record, a display of a
// chosen size, and events that tests (or a harness) inject. Injected messages reach the runtime's
// queue at the next pump, as system events would.
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "Files/IO/IO_PlatformBackend.h"
#include "Files/IO/IO_WindowMessages.h"

class HeadlessPlatform : public PlatformBackend {
public:
    bool CreateWindow(const WindowCreateParams& params) override;
    void DestroyWindow() override;
    bool HasWindow() const override { return hasWindow; }
    void* NativeWindow() override { return nullptr; }
    void ShowWindow() override;
    bool IsWindowVisible() const override { return hasWindow && visible; }
    void RaiseWindow() override {}
    void SetCaption(const char* utf8) override { caption = utf8 ? utf8 : ""; }
    bool GetClientSize(int* width, int* height) const override;
    void SetClientSize(int width, int height) override;
    bool GetClientOrigin(int* x, int* y) const override;
    void SetClientOrigin(int x, int y) override;
    void SetFullscreen(bool on) override { fullscreen = on; }
    void SetWindowStyle(bool isBorderless, bool isResizable) override;
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override;
    WindowFrameMetrics GetFrameMetrics() const override { return metrics; }

    void GetScreenSize(int* width, int* height) const override;
    bool GetDesktopMode(DisplayModeInfo* mode) const override;
    std::vector<DisplayModeInfo> GetDisplayModes() const override { return modes; }
    std::vector<ScreenRect> GetMonitorWorkAreas() const override { return workAreas; }

    void SetCursorShape(CursorShape shape) override { cursor = shape; }
    void SetMouseCapture(bool on) override { captured = on; }
    bool GetCursorScreenPos(int* x, int* y) const override;
    void SetCursorScreenPos(int x, int y) override;

    bool IsNumLockOn() const override { return numLock; }
    void ToggleNumLock() override { numLock = !numLock; }

    bool SetClipboardText(const char* utf8) override;
    std::string GetClipboardText() const override { return clipboard; }
    bool HasClipboardText() const override { return !clipboard.empty(); }

    void PollEvents() override;

    // Queues a message for the next pump.
    void Inject(const WindowMessage& message) { pending.push_back(message); }

    // State a test can set or read.
    DisplayModeInfo desktop{1920, 1080, 60, 32};
    std::vector<DisplayModeInfo> modes{{1920, 1080, 60, 32}};
    std::vector<ScreenRect> workAreas{{0, 0, 1920, 1040}};
    WindowFrameMetrics metrics{};
    bool hasWindow = false;
    bool visible = false;
    bool fullscreen = false;
    bool borderless = false, resizable = false;
    std::string caption;
    int clientX = 0, clientY = 0, clientWidth = 0, clientHeight = 0;
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    CursorShape cursor = CursorShape::Arrow;
    bool captured = false;
    int cursorX = 0, cursorY = 0;
    bool numLock = false;
    std::string clipboard;
    int clipboardWrites = 0;
    bool failCreate = false;
    std::deque<WindowMessage> pending;
    // Called at every poll, before the pending messages are delivered (to stage input mid-wait).
    std::function<void(HeadlessPlatform&)> onPoll;
    int polls = 0;
};

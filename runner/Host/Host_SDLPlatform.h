// The SDL2 window and input backend: one SDL window, its events turned into window messages.
#pragma once

#include <memory>
#include <string>

#include "Files/IO/IO_PlatformBackend.h"

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

class SDLPlatform : public PlatformBackend {
public:
    // Starts SDL's video subsystem; null (with the reason in *error) when it cannot start.
    // `openGL`: the window is made for an OpenGL context.
    static std::unique_ptr<SDLPlatform> Create(bool openGL, std::string* error);
    ~SDLPlatform() override;

    bool CreateWindow(const WindowCreateParams& params) override;
    void DestroyWindow() override;
    bool HasWindow() const override;
    void* NativeWindow() override;
    void ShowWindow() override;
    bool IsWindowVisible() const override;
    void RaiseWindow() override;
    void SetCaption(const char* utf8) override;
    bool GetClientSize(int* width, int* height) const override;
    void SetClientSize(int width, int height) override;
    bool GetClientOrigin(int* x, int* y) const override;
    void SetClientOrigin(int x, int y) override;
    void SetFullscreen(bool on) override;
    void SetWindowStyle(bool borderless, bool resizable) override;
    void SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) override;
    WindowFrameMetrics GetFrameMetrics() const override;

    void GetScreenSize(int* width, int* height) const override;
    bool GetDesktopMode(DisplayModeInfo* mode) const override;
    std::vector<DisplayModeInfo> GetDisplayModes() const override;
    std::vector<ScreenRect> GetMonitorWorkAreas() const override;

    void SetCursorShape(CursorShape shape) override;
    void SetMouseCapture(bool on) override;
    bool GetCursorScreenPos(int* x, int* y) const override;
    void SetCursorScreenPos(int x, int y) override;

    bool IsNumLockOn() const override;
    void ToggleNumLock() override;

    bool SetClipboardText(const char* utf8) override;
    std::string GetClipboardText() const override;
    bool HasClipboardText() const override;

    void PollEvents() override;

    // Turns one SDL event into window messages (exposed for tests that push SDL events).
    void Translate(const SDL_Event& event);

private:
    explicit SDLPlatform(bool openGL) : openGL_(openGL) {}

    SDL_Window* window_ = nullptr;
    bool openGL_;
    bool destroyed_ = false;
    bool shownOnce_ = false;
    int knownWidth_ = 0, knownHeight_ = 0;  // the size the runtime last heard of or asked for
    int mouseX_ = 0, mouseY_ = 0;
    SDL_Cursor* cursors_[CURSOR_SHAPE_COUNT] = {};
};

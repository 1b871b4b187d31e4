// The OpenGL context the GL device draws with: where it comes from (an SDL window, or EGL without
// any surface) and how a finished frame is shown. The device itself renders into framebuffers of
// its own and only asks the context to show the window's default framebuffer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Files/IO/IO_PlatformBackend.h"

class GLContext {
public:
    virtual ~GLContext() = default;
    virtual bool MakeCurrent() = 0;
    // True when frames can be shown (a window's default framebuffer exists).
    virtual bool HasWindow() const = 0;
    // The size of the window's drawable in pixels (0 x 0 headless).
    virtual void GetDrawableSize(int* width, int* height) const = 0;
    // Shows the default framebuffer.
    virtual void SwapBuffers() = 0;
    // 0 immediate, 1 wait for the vertical blank.
    virtual void SetSwapInterval(int interval) = 0;
    // The desktop the device reports as its adapter's current mode, and the modes it lists.
    virtual DisplayModeInfo DesktopMode() const = 0;
    virtual std::vector<DisplayModeInfo> DisplayModes() const = 0;
};

// A GL 3.3 compatibility context on EGL's surfaceless platform (Mesa), made current. Null with the
// reason in *error when EGL or the context cannot be had. It reports a 1920 x 1080, 32-bit, 60 Hz
// desktop.
std::unique_ptr<GLContext> GLContext_CreateSurfaceless(std::string* error);

// A GL 3.3 compatibility context for an SDL window made with SDL_WINDOW_OPENGL (the platform
// backend's NativeWindow()), made current. Null with the reason in *error.
std::unique_ptr<GLContext> GLContext_CreateForSDLWindow(void* sdlWindow, std::string* error);

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>

#include "Host/Host_GLContext.h"

namespace {

// The display is initialised once and kept for the life of the process: terminating it unloads the
// driver, which leaves the driver's own process-wide allocations unreachable.
EGLDisplay g_display = EGL_NO_DISPLAY;

class EGLSurfacelessContext : public GLContext {
public:
    EGLSurfacelessContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {}
    ~EGLSurfacelessContext() override {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    bool MakeCurrent() override {
        return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
    }
    bool HasWindow() const override { return false; }
    void GetDrawableSize(int* width, int* height) const override {
        *width = 0;
        *height = 0;
    }
    void SwapBuffers() override {}
    void SetSwapInterval(int) override {}
    DisplayModeInfo DesktopMode() const override { return {1920, 1080, 60, 32}; }
    std::vector<DisplayModeInfo> DisplayModes() const override { return {DesktopMode()}; }

private:
    EGLDisplay display_;
    EGLContext context_;
};

}  // namespace

std::unique_ptr<GLContext> GLContext_CreateSurfaceless(std::string* error) {
    auto fail = [error](const char* what) {
        if (error)
            *error = std::string(what) + " (EGL error 0x" + [] {
                char b[16];
                snprintf(b, sizeof b, "%X", static_cast<unsigned>(eglGetError()));
                return std::string(b);
            }() + ")";
        return nullptr;
    };
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) return fail("eglGetPlatformDisplayEXT is missing");
    if (g_display == EGL_NO_DISPLAY) {
        EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display == EGL_NO_DISPLAY) return fail("no surfaceless EGL display");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(display, &major, &minor)) return fail("eglInitialize failed");
        g_display = display;
    }
    EGLDisplay display = g_display;
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL has no desktop OpenGL");
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION,
                                 3,
                                 EGL_CONTEXT_MINOR_VERSION,
                                 3,
                                 EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                 EGL_CONTEXT_OPENGL_COMPATIBILITY_PROFILE_BIT,
                                 EGL_NONE};
    EGLContext context = eglCreateContext(display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, attributes);
    if (context == EGL_NO_CONTEXT) return fail("no OpenGL 3.3 compatibility context");
    auto result = std::make_unique<EGLSurfacelessContext>(display, context);
    if (!result->MakeCurrent()) return fail("eglMakeCurrent failed");
    return result;
}

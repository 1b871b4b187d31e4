#include <SDL.h>

#include "Host/Host_GLContext.h"

namespace {

int DepthOf(Uint32 format) {
    int bits = SDL_BITSPERPIXEL(format);
    return bits == 24 ? 32 : bits;
}

class SDLGLContext : public GLContext {
public:
    SDLGLContext(SDL_Window* window, SDL_GLContext context) : window_(window), context_(context) {}
    ~SDLGLContext() override { SDL_GL_DeleteContext(context_); }
    bool MakeCurrent() override { return SDL_GL_MakeCurrent(window_, context_) == 0; }
    bool HasWindow() const override { return true; }
    void GetDrawableSize(int* width, int* height) const override {
        SDL_GL_GetDrawableSize(window_, width, height);
    }
    void SwapBuffers() override { SDL_GL_SwapWindow(window_); }
    void SetSwapInterval(int interval) override { SDL_GL_SetSwapInterval(interval); }
    DisplayModeInfo DesktopMode() const override {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {640, 480, 60, 8};
        return {mode.w, mode.h, mode.refresh_rate, DepthOf(mode.format)};
    }
    std::vector<DisplayModeInfo> DisplayModes() const override {
        std::vector<DisplayModeInfo> modes;
        int n = SDL_GetNumDisplayModes(0);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode mode;
            if (SDL_GetDisplayMode(0, i, &mode) == 0)
                modes.push_back({mode.w, mode.h, mode.refresh_rate, DepthOf(mode.format)});
        }
        return modes;
    }

private:
    SDL_Window* window_;
    SDL_GLContext context_;
};

}  // namespace

std::unique_ptr<GLContext> GLContext_CreateForSDLWindow(void* sdlWindow, std::string* error) {
    auto* window = static_cast<SDL_Window*>(sdlWindow);
    if (!window) {
        if (error) *error = "no window";
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    auto result = std::make_unique<SDLGLContext>(window, context);
    if (!result->MakeCurrent()) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return result;
}

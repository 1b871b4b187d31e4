#include "Host/Host_SDLPlatform.h"

#include <SDL.h>

#include "Files/IO/IO_Window.h"
#include "Files/IO/IO_WindowMessages.h"
#include "Host/Host_KeyCodes.h"

namespace {

int DesktopDepth(Uint32 format) {
    int bits = SDL_BITSPERPIXEL(format);
    // X reports 24 bits for the 32-bit pixels the game expects of a true-colour desktop.
    return bits == 24 ? 32 : bits;
}

SDL_SystemCursor SystemCursorFor(CursorShape shape) {
    switch (shape) {
        case CursorShape::Cross:
            return SDL_SYSTEM_CURSOR_CROSSHAIR;
        case CursorShape::IBeam:
            return SDL_SYSTEM_CURSOR_IBEAM;
        case CursorShape::SizeNESW:
            return SDL_SYSTEM_CURSOR_SIZENESW;
        case CursorShape::SizeNS:
            return SDL_SYSTEM_CURSOR_SIZENS;
        case CursorShape::SizeNWSE:
            return SDL_SYSTEM_CURSOR_SIZENWSE;
        case CursorShape::SizeWE:
            return SDL_SYSTEM_CURSOR_SIZEWE;
        case CursorShape::Wait:
            return SDL_SYSTEM_CURSOR_WAIT;
        case CursorShape::Hand:
            return SDL_SYSTEM_CURSOR_HAND;
        case CursorShape::No:
            return SDL_SYSTEM_CURSOR_NO;
        case CursorShape::AppStarting:
            return SDL_SYSTEM_CURSOR_WAITARROW;
        case CursorShape::SizeAll:
            return SDL_SYSTEM_CURSOR_SIZEALL;
        default:  // arrow, and the shapes SDL lacks (up arrow, help)
            return SDL_SYSTEM_CURSOR_ARROW;
    }
}

void PostChar(uint16_t unit) {
    Window_PostMessage(WindowMessage_Make(WM_CHAR, unit, 1));
}

// Posts the UTF-16 units of a UTF-8 text as character messages.
void PostText(const char* text) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        uint32_t cp;
        int extra;
        if (*p < 0x80) {
            cp = *p;
            extra = 0;
        } else if ((*p & 0xE0) == 0xC0) {
            cp = *p & 0x1F;
            extra = 1;
        } else if ((*p & 0xF0) == 0xE0) {
            cp = *p & 0x0F;
            extra = 2;
        } else if ((*p & 0xF8) == 0xF0) {
            cp = *p & 0x07;
            extra = 3;
        } else {
            ++p;  // a stray continuation byte
            continue;
        }
        ++p;
        int i = 0;
        for (; i < extra && (*p & 0xC0) == 0x80; ++i, ++p)
            cp = (cp << 6) | (*p & 0x3F);
        if (i < extra) continue;  // truncated sequence
        if (cp >= 0x10000) {
            cp -= 0x10000;
            PostChar(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            PostChar(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            PostChar(static_cast<uint16_t>(cp));
        }
    }
}

uint64_t SizeWord(const SDL_Window* window) {
    Uint32 flags = SDL_GetWindowFlags(const_cast<SDL_Window*>(window));
    return (flags & SDL_WINDOW_MAXIMIZED) ? SIZE_MAXIMIZED : SIZE_RESTORED;
}

int64_t SizeParam(int w, int h) {
    return static_cast<int64_t>((static_cast<uint32_t>(w) & 0xFFFF) |
                                ((static_cast<uint32_t>(h) & 0xFFFF) << 16));
}

}  // namespace

std::unique_ptr<SDLPlatform> SDLPlatform::Create(bool openGL, std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SDLPlatform>(new SDLPlatform(openGL));
}

SDLPlatform::~SDLPlatform() {
    for (SDL_Cursor*& c : cursors_) {
        if (c) SDL_FreeCursor(c);
        c = nullptr;
    }
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last SDL user also lets SDL release what it keeps process-wide (its D-Bus link).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// ---------------------------------------------------------------------------------------------
// The window

bool SDLPlatform::CreateWindow(const WindowCreateParams& p) {
    if (window_) return false;
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (openGL_) flags |= SDL_WINDOW_OPENGL;
    if (p.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (p.borderless) flags |= SDL_WINDOW_BORDERLESS;
    if (p.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("", p.x, p.y, p.clientWidth, p.clientHeight, flags);
    if (!window_) return false;
    destroyed_ = false;
    shownOnce_ = false;
    knownWidth_ = p.clientWidth;
    knownHeight_ = p.clientHeight;
    return true;
}

void SDLPlatform::DestroyWindow() {
    // The SDL window lives on, hidden, until the backend goes: a graphics context made for it
    // may still need it while it is torn down.
    if (window_) SDL_HideWindow(window_);
    destroyed_ = true;
}

bool SDLPlatform::HasWindow() const {
    return window_ && !destroyed_;
}
void* SDLPlatform::NativeWindow() {
    return window_;
}

void SDLPlatform::ShowWindow() {
    if (!HasWindow()) return;
    SDL_ShowWindow(window_);
    if (!shownOnce_) {
        // Showing a window reports its size once, as the system does.
        shownOnce_ = true;
        int w, h;
        SDL_GetWindowSize(window_, &w, &h);
        Window_PostMessage(WindowMessage_Make(WM_SIZE, SizeWord(window_), SizeParam(w, h)));
    }
}

bool SDLPlatform::IsWindowVisible() const {
    return HasWindow() && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN);
}

void SDLPlatform::RaiseWindow() {
    if (HasWindow()) SDL_RaiseWindow(window_);
}

void SDLPlatform::SetCaption(const char* utf8) {
    if (window_) SDL_SetWindowTitle(window_, utf8 ? utf8 : "");
}

bool SDLPlatform::GetClientSize(int* width, int* height) const {
    if (!HasWindow()) return false;
    SDL_GetWindowSize(window_, width, height);
    return true;
}

void SDLPlatform::SetClientSize(int width, int height) {
    if (!HasWindow() || width <= 0 || height <= 0) return;
    knownWidth_ = width;
    knownHeight_ = height;
    SDL_SetWindowSize(window_, width, height);
}

bool SDLPlatform::GetClientOrigin(int* x, int* y) const {
    if (!HasWindow()) return false;
    SDL_GetWindowPosition(window_, x, y);
    return true;
}

void SDLPlatform::SetClientOrigin(int x, int y) {
    if (HasWindow()) SDL_SetWindowPosition(window_, x, y);
}

void SDLPlatform::SetFullscreen(bool on) {
    if (HasWindow()) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SDLPlatform::SetWindowStyle(bool borderless, bool resizable) {
    if (!HasWindow()) return;
    SDL_SetWindowBordered(window_, borderless ? SDL_FALSE : SDL_TRUE);
    SDL_SetWindowResizable(window_, resizable ? SDL_TRUE : SDL_FALSE);
}

void SDLPlatform::SetSizeLimits(int minWidth, int minHeight, int maxWidth, int maxHeight) {
    if (!HasWindow()) return;
    SDL_SetWindowMinimumSize(window_, minWidth > 0 ? minWidth : 1, minHeight > 0 ? minHeight : 1);
    // 0 lifts the maximum in SDL.
    SDL_SetWindowMaximumSize(window_, maxWidth > 0 ? maxWidth : 0, maxHeight > 0 ? maxHeight : 0);
}

WindowFrameMetrics SDLPlatform::GetFrameMetrics() const {
    WindowFrameMetrics m;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (window_ && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
        m.frameWidth = left;
        m.frameHeight = bottom;
        m.captionHeight = top > bottom ? top - bottom : 0;
    }
    return m;
}

// ---------------------------------------------------------------------------------------------
// The display

void SDLPlatform::GetScreenSize(int* width, int* height) const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = *height = 0;
    }
}

bool SDLPlatform::GetDesktopMode(DisplayModeInfo* out) const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return false;
    out->width = mode.w;
    out->height = mode.h;
    out->refreshRate = mode.refresh_rate;
    out->bitsPerPixel = DesktopDepth(mode.format);
    return true;
}

std::vector<DisplayModeInfo> SDLPlatform::GetDisplayModes() const {
    std::vector<DisplayModeInfo> modes;
    int n = SDL_GetNumDisplayModes(0);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode mode;
        if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
        modes.push_back({mode.w, mode.h, mode.refresh_rate, DesktopDepth(mode.format)});
    }
    return modes;
}

std::vector<ScreenRect> SDLPlatform::GetMonitorWorkAreas() const {
    std::vector<ScreenRect> areas;
    int n = SDL_GetNumVideoDisplays();
    for (int i = 0; i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) != 0) {
            areas.push_back({});
            continue;
        }
        areas.push_back({r.x, r.y, r.x + r.w, r.y + r.h});
    }
    return areas;
}

// ---------------------------------------------------------------------------------------------
// Pointer, keyboard, clipboard

void SDLPlatform::SetCursorShape(CursorShape shape) {
    if (shape == CursorShape::None) {
        SDL_ShowCursor(SDL_DISABLE);
        return;
    }
    int i = static_cast<int>(shape);
    if (i < 0 || i >= CURSOR_SHAPE_COUNT) return;
    if (!cursors_[i]) cursors_[i] = SDL_CreateSystemCursor(SystemCursorFor(shape));
    if (cursors_[i]) SDL_SetCursor(cursors_[i]);
    SDL_ShowCursor(SDL_ENABLE);
}

void SDLPlatform::SetMouseCapture(bool on) {
    SDL_CaptureMouse(on ? SDL_TRUE : SDL_FALSE);
}

bool SDLPlatform::GetCursorScreenPos(int* x, int* y) const {
    SDL_GetGlobalMouseState(x, y);
    return true;
}

void SDLPlatform::SetCursorScreenPos(int x, int y) {
    SDL_WarpMouseGlobal(x, y);
}

bool SDLPlatform::IsNumLockOn() const {
    return (SDL_GetModState() & KMOD_NUM) != 0;
}

void SDLPlatform::ToggleNumLock() {
    SDL_SetModState(static_cast<SDL_Keymod>(SDL_GetModState() ^ KMOD_NUM));
}

bool SDLPlatform::SetClipboardText(const char* utf8) {
    return SDL_SetClipboardText(utf8 ? utf8 : "") == 0;
}

std::string SDLPlatform::GetClipboardText() const {
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    SDL_free(text);
    return out;
}

bool SDLPlatform::HasClipboardText() const {
    return SDL_HasClipboardText() == SDL_TRUE;
}

// ---------------------------------------------------------------------------------------------
// Events

void SDLPlatform::PollEvents() {
    SDL_Event event;
    // Bounded: events that arrive while draining wait for the next pump.
    for (int i = 0; i < 4096 && SDL_PollEvent(&event); ++i)
        Translate(event);
}

void SDLPlatform::Translate(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            Window_PostMessage(WindowMessage_Make(HasWindow() ? WM_CLOSE : WM_QUIT));
            break;

        case SDL_WINDOWEVENT: {
            if (!window_ || e.window.windowID != SDL_GetWindowID(window_)) break;
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    Window_PostMessage(WindowMessage_Make(WM_CLOSE));
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Window_PostMessage(WindowMessage_Make(WM_ACTIVATEAPP, 1));
                    Window_PostMessage(WindowMessage_Make(WM_SETFOCUS));
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Window_PostMessage(WindowMessage_Make(WM_ACTIVATE, WA_INACTIVE, 0));
                    Window_PostMessage(WindowMessage_Make(WM_ACTIVATEAPP, 0));
                    Window_PostMessage(WindowMessage_Make(WM_KILLFOCUS));
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    Window_PostMessage(WindowMessage_Make(WM_SIZE, SIZE_MINIMIZED, 0));
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED: {
                    // Our own size changes are not news; anything else restarts the countdown.
                    int w = e.window.data1, h = e.window.data2;
                    if (w == knownWidth_ && h == knownHeight_) break;
                    knownWidth_ = w;
                    knownHeight_ = h;
                    Window_PostMessage(WindowMessage_Make(WM_SIZE, SizeWord(window_), SizeParam(w, h)));
                    break;
                }
                default:
                    break;
            }
            break;
        }

        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            bool numLock = (e.key.keysym.mod & KMOD_NUM) != 0;
            HostKey key = HostKeys_Translate(e.key.keysym.scancode, e.key.keysym.sym, numLock);
            if (!key.vk) break;
            bool down = e.type == SDL_KEYDOWN;
            Uint16 mod = e.key.keysym.mod;
            bool ctrl = (mod & KMOD_CTRL) != 0;
            bool alt = (mod & KMOD_ALT) != 0 || key.vk == VK_MENU;
            bool sys = (alt && !ctrl) || key.vk == VK_F10;
            uint32_t message = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
            Window_PostMessage(WindowMessage_Key(message, key.vk, key.sidedVk, key.scan, key.extended,
                                                 down && e.key.repeat));
            if (!down || sys) break;
            // Keys that type control characters, as the system's translation gives them.
            switch (key.vk) {
                case VK_BACK:
                case VK_TAB:
                case VK_RETURN:
                case VK_ESCAPE:
                    PostChar(static_cast<uint16_t>(key.vk));
                    break;
                default:
                    if (ctrl && !alt && key.vk >= 'A' && key.vk <= 'Z')
                        PostChar(static_cast<uint16_t>(key.vk - 'A' + 1));
                    break;
            }
            break;
        }

        case SDL_TEXTINPUT:
            // Alt with a key is a menu shortcut there, not typing; AltGr (right Alt) types.
            if (SDL_GetModState() & KMOD_LALT) break;
            PostText(e.text.text);
            break;

        case SDL_MOUSEMOTION:
            mouseX_ = e.motion.x;
            mouseY_ = e.motion.y;
            Window_PostMessage(WindowMessage_Mouse(WM_MOUSEMOVE, mouseX_, mouseY_));
            break;

        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            uint32_t message;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT:
                    message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
                    break;
                case SDL_BUTTON_RIGHT:
                    message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
                    break;
                case SDL_BUTTON_MIDDLE:
                    message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
                    break;
                default:
                    return;
            }
            mouseX_ = e.button.x;
            mouseY_ = e.button.y;
            Window_PostMessage(WindowMessage_Mouse(message, mouseX_, mouseY_));
            break;
        }

        case SDL_MOUSEWHEEL: {
            int steps = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
            if (steps != 0) Window_PostMessage(WindowMessage_Wheel(steps * WHEEL_DELTA, mouseX_, mouseY_));
            break;
        }

        case SDL_JOYDEVICEADDED:
        case SDL_JOYDEVICEREMOVED:
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            Window_PostMessage(WindowMessage_Make(WM_DEVICECHANGE));
            break;

        default:
            break;
    }
}

// The window on a real X server: it opens with the game's size and caption, a key pressed on it
// reaches the input latch, and closing it (as a window manager does) ends the game. Runs on a
// private Xvfb when one is installed, else on $DISPLAY, else is skipped. Every wait is bounded.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Host/Host_SDLPlatform.h"
#include "runner/IO/InputFixture.h"

// X headers last: they define macros (None, Bool, KeyPress ...) that clash with ordinary names.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

bool OnPath(const char* program) {
    const char* path = getenv("PATH");
    if (!path) return false;
    std::string all(path);
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        std::string candidate = all.substr(start, end - start) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A private X server for the test, or the display already there.
class TestDisplay {
public:
    bool Open(std::string* why) {
        if (const char* d = getenv("DISPLAY")) savedDisplay_ = d, hadDisplay_ = true;
        if (OnPath("Xvfb")) return StartXvfb(why);
        if (hadDisplay_) return true;
        *why = "no Xvfb and no DISPLAY";
        return false;
    }
    ~TestDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            for (int i = 0; i < 200; ++i) {
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = 0;
                    break;
                }
                usleep(10000);
            }
            if (pid_ > 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (hadDisplay_)
            setenv("DISPLAY", savedDisplay_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    bool StartXvfb(std::string* why) {
        int fds[2];
        if (pipe(fds) != 0) {
            *why = "pipe failed";
            return false;
        }
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO), dup2(null, STDOUT_FILENO);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
                   "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            *why = "fork failed";
            return false;
        }
        // Xvfb writes its display number once it accepts connections.
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[32];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) {
            *why = "Xvfb did not start";
            return false;
        }
        setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
        return true;
    }

    pid_t pid_ = 0;
    bool hadDisplay_ = false;
    std::string savedDisplay_;
};

// The few Xlib calls the test makes, taken from the library SDL itself loaded.
struct Xlib {
    bool Load() {
        lib = SDL_LoadObject("libX11.so.6");
        if (!lib) return false;
        sendEvent = reinterpret_cast<decltype(sendEvent)>(SDL_LoadFunction(lib, "XSendEvent"));
        flush = reinterpret_cast<decltype(flush)>(SDL_LoadFunction(lib, "XFlush"));
        internAtom = reinterpret_cast<decltype(internAtom)>(SDL_LoadFunction(lib, "XInternAtom"));
        keysymToKeycode =
            reinterpret_cast<decltype(keysymToKeycode)>(SDL_LoadFunction(lib, "XKeysymToKeycode"));
        fetchName = reinterpret_cast<decltype(fetchName)>(SDL_LoadFunction(lib, "XFetchName"));
        free = reinterpret_cast<decltype(free)>(SDL_LoadFunction(lib, "XFree"));
        attributes = reinterpret_cast<decltype(attributes)>(SDL_LoadFunction(lib, "XGetWindowAttributes"));
        return sendEvent && flush && internAtom && keysymToKeycode && fetchName && free && attributes;
    }
    ~Xlib() {
        if (lib) SDL_UnloadObject(lib);
    }
    void* lib = nullptr;
    decltype(&XSendEvent) sendEvent = nullptr;
    decltype(&XFlush) flush = nullptr;
    decltype(&XInternAtom) internAtom = nullptr;
    decltype(&XKeysymToKeycode) keysymToKeycode = nullptr;
    decltype(&XFetchName) fetchName = nullptr;
    decltype(&XFree) free = nullptr;
    decltype(&XGetWindowAttributes) attributes = nullptr;
};

// Repeats `step` until `done` or a few seconds pass.
template <typename Step, typename Done>
bool Within(int seconds, Step step, Done done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        step();
        if (done()) return true;
        SDL_Delay(10);
    }
    return false;
}

using WindowSmoke = InputTest;

TEST_F(WindowSmoke, AWindowOpensTakesAKeyAndClosingItEndsTheGame) {
    std::string why;
    TestDisplay display;
    if (!display.Open(&why)) GTEST_SKIP() << why;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    std::unique_ptr<SDLPlatform> sdl = SDLPlatform::Create(false, &why);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    ASSERT_TRUE(sdl) << why;
    Platform_Set(sdl.get());

    Window_Options.displayName = "Smoke Test";
    Window_Options.flags = OPTION_ALLOW_CURSOR;
    Window_CreateMain(400, 300);
    ASSERT_TRUE(MainWindow.created);
    sdl->ShowWindow();

    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(static_cast<SDL_Window*>(sdl->NativeWindow()), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    ::Display* x = info.info.x11.display;
    ::Window w = info.info.x11.window;
    Xlib xlib;
    ASSERT_TRUE(xlib.Load());

    XWindowAttributes attributes{};
    EXPECT_TRUE(Within(
        5, [&] { Window_PumpMessages(); },
        [&] { return xlib.attributes(x, w, &attributes) && attributes.map_state == IsViewable; }));
    EXPECT_EQ(attributes.width, 400);
    EXPECT_EQ(attributes.height, 300);
    char* name = nullptr;
    ASSERT_TRUE(xlib.fetchName(x, w, &name) && name);
    EXPECT_STREQ(name, "Smoke Test");
    xlib.free(name);

    // A key press and release sent to the window, as the server delivers them.
    XEvent key{};
    key.xkey.type = KeyPress;
    key.xkey.display = x;
    key.xkey.window = w;
    key.xkey.root = attributes.root;
    key.xkey.same_screen = True;
    key.xkey.keycode = xlib.keysymToKeycode(x, XK_g);
    xlib.sendEvent(x, w, True, KeyPressMask, &key);
    key.xkey.type = KeyRelease;
    xlib.sendEvent(x, w, True, KeyReleaseMask, &key);
    xlib.flush(x);
    bool pressed = false, released = false;
    EXPECT_TRUE(Within(
        5,
        [&] {
            Window_PumpMessages();
            IO_Update();
            pressed |= IO_KeyCheckPressed('G') != 0;
            released |= IO_KeyCheckReleased('G') != 0;
        },
        [&] { return pressed && released; }));

    // Closing the window the way a window manager asks for it.
    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = w;
    close.xclient.message_type = xlib.internAtom(x, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(xlib.internAtom(x, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    xlib.sendEvent(x, w, False, NoEventMask, &close);
    xlib.flush(x);
    EXPECT_TRUE(Within(
        5, [&] { Window_PumpMessages(); }, [&] { return RunStopped(); }));
    EXPECT_FALSE(MainWindow.created);
    EXPECT_FALSE(sdl->HasWindow());

    Window_Destroy();
    Platform_Set(nullptr);
    sdl.reset();
}

}  // namespace

// The GL device in an SDL window on a real X server: the frame reaches the window the right way
// up. Runs on a private Xvfb when one is installed, else on $DISPLAY, else is skipped.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Runner/Runner_Reset.h"
#include "Host/Host_SDLPlatform.h"
#include "runner/Graphics_API/GraphicsFixture.h"
#include "runner/Host/GLTestSupport.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

bool XvfbOnPath() {
    const char* path = getenv("PATH");
    std::string all = path ? path : "";
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(':', start);
        if (end == std::string::npos) end = all.size();
        if (access((all.substr(start, end - start) + "/Xvfb").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

// A private X server for the test (or the display already there), gone with the object.
class XDisplay {
public:
    bool Open(std::string* why) {
        if (const char* d = getenv("DISPLAY")) saved_ = d, hadDisplay_ = true;
        if (!XvfbOnPath()) {
            if (hadDisplay_) return true;
            *why = "no Xvfb and no DISPLAY";
            return false;
        }
        int fds[2];
        if (pipe(fds) != 0) return *why = "pipe failed", false;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            close(fds[0]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) dup2(null, STDERR_FILENO), dup2(null, STDOUT_FILENO);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline &&
               number.find('\n') == std::string::npos) {
            if (poll(&p, 1, 100) <= 0) continue;
            char buffer[32];
            ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        }
        close(fds[0]);
        if (number.find('\n') == std::string::npos) return *why = "Xvfb did not start", false;
        setenv("DISPLAY", (":" + number.substr(0, number.find('\n'))).c_str(), 1);
        return true;
    }
    ~XDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        if (hadDisplay_)
            setenv("DISPLAY", saved_.c_str(), 1);
        else
            unsetenv("DISPLAY");
    }

private:
    pid_t pid_ = 0;
    bool hadDisplay_ = false;
    std::string saved_;
};

// The window's context, reading the window's framebuffer (its row 0 at the bottom) just before
// each swap.
class ReadingContext : public GLContext {
public:
    explicit ReadingContext(std::unique_ptr<GLContext> inner) : inner_(std::move(inner)) {}
    bool MakeCurrent() override { return inner_->MakeCurrent(); }
    bool HasWindow() const override { return true; }
    void GetDrawableSize(int* w, int* h) const override { inner_->GetDrawableSize(w, h); }
    void SwapBuffers() override {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        int w = 0, h = 0;
        GetDrawableSize(&w, &h);
        glReadPixels(5, h - 1, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &top);
        glReadPixels(5, 0, 1, 1, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, &bottom);
        ++swaps;
        inner_->SwapBuffers();
    }
    void SetSwapInterval(int interval) override { inner_->SetSwapInterval(interval); }
    DisplayModeInfo DesktopMode() const override { return inner_->DesktopMode(); }
    std::vector<DisplayModeInfo> DisplayModes() const override { return inner_->DisplayModes(); }

    uint32_t top = 0, bottom = 0;
    int swaps = 0;

private:
    std::unique_ptr<GLContext> inner_;
};

TEST(GLWindow, PresentShowsTheBackBufferTheRightWayUp) {
    // The surfaceless display keeps the GL driver loaded for the life of the process, so that
    // what the driver keeps process-wide stays reachable after the window's GL is unloaded.
    std::string unused;
    GLContext_CreateSurfaceless(&unused);
    XDisplay display;
    std::string why;
    if (!display.Open(&why)) GTEST_SKIP() << why;
    std::unique_ptr<SDLPlatform> platform = SDLPlatform::Create(true, &why);
    if (!platform) GTEST_SKIP() << "no SDL video: " << why;
    WindowCreateParams params;
    params.x = params.y = 10;
    params.clientWidth = 32;
    params.clientHeight = 16;
    ASSERT_TRUE(platform->CreateWindow(params));
    std::unique_ptr<GLContext> context = GLContext_CreateForSDLWindow(platform->NativeWindow(), &why);
    if (!context) GTEST_SKIP() << "no OpenGL for the window: " << why;
    auto* reading = new ReadingContext(std::move(context));
    std::unique_ptr<GfxDevice> device = GLDevice_Create(std::unique_ptr<GLContext>(reading));

    CapturingConsole trace;
    Runtime_ResetAll();
    TraceConsole = &trace;
    Platform_Set(platform.get());
    GR_D3D_SetImplementation(device.get());
    ASSERT_TRUE(GR_D3D_Init({platform->NativeWindow(), 32, 16, 0}));
    EXPECT_EQ(g_D3D.backBufferWidth, 32);

    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFFFF0000u, 1.0f, 0, 1);  // blue
    GfxViewport top = {0, 0, 32, 4, 0.0f, 1.0f};
    g_GfxDevice->SetViewport(top);
    g_GfxDevice->Clear(GFX_CLEAR_TARGET, 0xFFFF0000u, 1.0f, 0);  // red rows 0..3 (device colour)
    ASSERT_TRUE(End_Frame(true));
    EXPECT_TRUE(platform->IsWindowVisible());

    // The window's framebuffer counts rows from the bottom: its top rows are red.
    EXPECT_EQ(reading->swaps, 1);
    EXPECT_EQ(reading->top & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(reading->bottom & 0xFFFFFFu, 0x0000FFu);

    Runtime_ResetAll();
    device.reset();
    platform.reset();
}

}  // namespace

// The video library the build makes (video_player.so) playing the intro video the build encodes
// (intro.ogv), through the game's video scripts, the external-call layer and the runtime's drawing
// table from window_device(): all 17 exports, play and its end on the game's clock, the files it
// will open, and a drawn frame on the headless GL device against a reviewed image
// (VideoFrame_golden.png beside the graphics tests; PLOVIK_WRITE_GOLDEN=<file> writes the frame).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Files/Extension/Extension.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/Function/Function_External.h"
#include "Files/Function/Function_Frame.h"
#include "Files/Function/Function_Table.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Graphics_API/Device_Display.h"
#include "Files/Graphics_API/VertexBatcher.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Run/Run_Timing.h"
#include "Files/Runner/Runner_Reset.h"
#include "kit/Kit.h"
#include "resources/Resources.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Host/GLTestSupport.h"
#include "support/ErrorCapture.h"

using namespace wq;

namespace {
namespace fs = std::filesystem;

int64_t g_now = 0;  // the game's clock, microseconds
int64_t FakeNow() {
    return g_now;
}
void FakeSleep(int64_t microseconds) {
    g_now += microseconds;
}
std::vector<std::string>& Reported() {
    static std::vector<std::string> reported;
    return reported;
}

// The intro: 45 frames at 15 a second, 160 x 90.
constexpr int64_t kSecond = 1000000;
constexpr int64_t kIntroLength = 3 * kSecond;

class VideoPlayer : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime_ResetAll();
        char pattern[] = "/tmp/videoplayer_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        top = fs::canonical(pattern);
        bundle = top / "bundle";
        fs::create_directories(bundle);
        fs::create_directories(top / "save");
        if (const char* old = getenv("PLOVIK_SAVE_ROOT")) oldSaveRoot = old;
        setenv("PLOVIK_SAVE_ROOT", (top / "save").c_str(), 1);
        LoadSave_SetBundleRoot(bundle.c_str());
        fs::copy_file(VIDEO_PLAYER_PATH, bundle / "video_player.so");
        fs::copy_file(INTRO_VIDEO_FILE, bundle / "intro.ogv");
        g_now = 0;
        Timing_SetClock(FakeNow, FakeSleep);
        Timing_Init();
        Function_Misc_Register();  // window_device
        ExternalFunctions_Register();
        Function_ResolveCompiledNames(fn::Table);
        Reported().clear();
        Builtin_SetErrorReporter([](const char* text) { Reported().push_back(text); });
        self = new CInstance(0, 0, 100001, 0, false);
    }
    void TearDown() override {
        delete self;
        if (implementation_) End_Frame(false);
        Runtime_ResetAll();
        for (CompiledBuiltinName* n = fn::Table; n->name; ++n)
            n->index = -1;
        if (oldSaveRoot)
            setenv("PLOVIK_SAVE_ROOT", oldSaveRoot->c_str(), 1);
        else
            unsetenv("PLOVIK_SAVE_ROOT");
        std::error_code ignored;
        fs::remove_all(top, ignored);
    }
    Value Run(CompiledCodeRoutine entry, std::initializer_list<Value> args = {}) {
        std::vector<ScriptValue*> argv;
        for (const Value& a : args)
            argv.push_back(a.Raw());
        Value result;
        entry(self, self, result.Raw(), static_cast<int>(argv.size()), argv.data());
        return result;
    }
    double Playing() { return Run(wql_Script_video_play_status).Real(); }
    Value Var(InstanceVar v) { return Slot(self, v).Get(); }

    fs::path top, bundle;
    std::optional<std::string> oldSaveRoot;
    CInstance* self = nullptr;
    ErrorCapture errors;
    std::unique_ptr<GfxDevice> implementation_;
};

const InstanceVar kIds[] = {
    iv::EXT_VIDEO_INIT,        iv::EXT_VIDEO_LOAD,       iv::EXT_VIDEO_DRAW,       iv::EXT_VIDEO_POSITION,
    iv::EXT_VIDEO_PLAY,        iv::EXT_VIDEO_STOP,       iv::EXT_VIDEO_PAUSE,      iv::EXT_VIDEO_RESTART,
    iv::EXT_VIDEO_PLAY_STATUS, iv::EXT_VIDEO_FULLSCREEN, iv::EXT_VIDEO_SCALE,      iv::EXT_VIDEO_ROTATE,
    iv::EXT_VIDEO_ALPHA,       iv::EXT_VIDEO_VOLUME_SET, iv::EXT_VIDEO_VOLUME_GET, iv::EXT_VIDEO_GET_VERSION,
    iv::EXT_VIDEO_UNLOAD,
};

TEST_F(VideoPlayer, TheIntroPlaysToItsEndAndAgainThroughTheSeventeenExports) {
    EXPECT_EQ(Run(wql_Script_video_init).Real(), 1);  // the drawing table was accepted
    EXPECT_STREQ(Var(iv::dll_name).Text(), "video_player.dll");
    for (size_t i = 0; i < std::size(kIds); ++i)
        EXPECT_EQ(Var(kIds[i]).Real(), static_cast<double>(i)) << i;
    EXPECT_EQ(Run(wql_Script_video_get_version).Real(), 1);
    EXPECT_EQ(Run(wql_Script_video_volume_get).Real(), 1);
    Run(wql_Script_video_volume_set, {0.25});
    EXPECT_EQ(Run(wql_Script_video_volume_get).Real(), 0.25);

    EXPECT_EQ(Run(wql_Script_video_load, {100, 200, "intro.ogv"}).Real(), 1);
    EXPECT_EQ(Var(iv::retval).Real(), 1);
    EXPECT_EQ(Playing(), 0);  // loaded, not started
    Run(wql_Script_video_play);
    EXPECT_EQ(Playing(), 1);
    EXPECT_EQ(Var(iv::retval).Real(), 1);

    // Drawing follows the clock: one texture, the library's own.
    Run(wql_Script_video_draw);
    EXPECT_EQ(Texture_SlotCount(), 1);
    g_now = kIntroLength - 1;
    Run(wql_Script_video_draw);
    EXPECT_EQ(Playing(), 1);
    g_now = kIntroLength;  // the last frame's time is over
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Var(iv::retval).Real(), 0);
    Run(wql_Script_video_draw);  // the last frame stays drawable

    Run(wql_Script_video_restart);
    EXPECT_EQ(Playing(), 1);
    // A pause holds the time; play goes on from there.
    g_now += kSecond;
    Run(wql_Script_video_pause);
    g_now += 10 * kSecond;
    EXPECT_EQ(Playing(), 1);
    Run(wql_Script_video_play);
    g_now += kIntroLength - kSecond - 1;
    EXPECT_EQ(Playing(), 1);
    g_now += 1;
    EXPECT_EQ(Playing(), 0);
    // After the end play starts from the first frame again.
    Run(wql_Script_video_play);
    EXPECT_EQ(Playing(), 1);

    Run(wql_Script_video_stop);
    EXPECT_EQ(Playing(), 0);
    Run(wql_Script_video_play);
    EXPECT_EQ(Playing(), 1);
    Run(wql_Script_video_position, {10, 20});
    Run(wql_Script_video_scale, {2, 2});
    Run(wql_Script_video_rotate, {90});
    Run(wql_Script_video_alpha, {0.5});
    Run(wql_Script_video_fullscreen, {1920, 1080, 1});
    Run(wql_Script_video_draw);

    // Release closes the video and gives its texture back; nothing plays until a new load.
    Run(wql_Script_video_unload);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Texture_Get(0), nullptr);
    Run(wql_Script_video_play);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(Run(wql_Script_video_volume_get).Real(), 0.25);  // the settings stay
    EXPECT_EQ(Run(wql_Script_video_load, {0, 0, "intro.ogv"}).Real(), 1);
    Run(wql_Script_video_restart);
    EXPECT_EQ(Playing(), 1);

    EXPECT_TRUE(Reported().empty());
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(VideoPlayer, LoadOpensOnlyOggTheoraFilesOfTheBundle) {
    std::ofstream(bundle / "video.avi", std::ios::binary) << "RIFF\x10\0\0\0AVI LIST";
    std::ofstream(top / "outside.ogv", std::ios::binary) << std::ifstream(INTRO_VIDEO_FILE, std::ios::binary).rdbuf();
    std::ofstream(top / "save" / "saved.ogv", std::ios::binary) << std::ifstream(INTRO_VIDEO_FILE, std::ios::binary).rdbuf();
    fs::create_symlink(top / "outside.ogv", bundle / "link.ogv");
    {
        std::ifstream in(INTRO_VIDEO_FILE, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(bundle / "cut.ogv", std::ios::binary) << bytes.substr(0, 120);
    }
    fs::create_directories(bundle / "movies");
    fs::copy_file(INTRO_VIDEO_FILE, bundle / "movies" / "Intro.ogv");
    ASSERT_EQ(Run(wql_Script_video_init).Real(), 1);

    const struct {
        std::string name;
        double loaded;
    } cases[] = {
        {"intro.ogv", 1},
        {"movies\\intro.ogv", 1},  // '\' separators, the letter case of the file
        {(bundle / "intro.ogv").string(), 1},
        {"missing.ogv", 0},
        {"video.avi", 0},
        {"cut.ogv", 0},
        {"../outside.ogv", 0},
        {(top / "outside.ogv").string(), 0},
        {"link.ogv", 0},
        {(top / "save" / "saved.ogv").string(), 0},
        {"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(wql_Script_video_load, {0, 0, c.name.c_str()}).Real(), c.loaded);
        Run(wql_Script_video_play);
        EXPECT_EQ(Playing(), c.loaded);
    }
    EXPECT_TRUE(errors.messages().empty());
}

TEST_F(VideoPlayer, ADrawnFrameMatchesTheReviewedImageAndFollowsThePlacement) {
    GL_DEVICE_OR_SKIP(implementation_);
    constexpr int kWidth = 96, kHeight = 64;
    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, kWidth, kHeight, 0}));
    Graphics2D_Install();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);
    const auto screen = [&] {
        GraphicsFlush();
        GfxSurface* back = nullptr;
        g_GfxDevice->GetBackBuffer(&back);
        std::vector<uint32_t> pixels = GL_ReadSurface(g_GfxDevice, back);
        back->Release();
        return pixels;
    };

    ASSERT_EQ(Run(wql_Script_video_init).Real(), 1);
    ASSERT_EQ(Run(wql_Script_video_load, {8, 4, "intro.ogv"}).Real(), 1);
    Run(wql_Script_video_scale, {0.5, 0.5});
    Run(wql_Script_video_play);
    g_now = kSecond + kSecond / 30;  // frame 15: the square a third of the way across
    Run(wql_Script_video_draw);
    std::vector<uint32_t> px = screen();
    golden::ExpectMatches(px, kWidth, kHeight, "VideoFrame_golden.png");

    // The placement the scripts send: where the frame lands, and how strongly.
    const auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * kWidth + x]; };
    const uint32_t topLeft = at(9, 5);  // the gradient's dark blue, drawn opaque
    ASSERT_NE(topLeft, 0xFF000000u);
    struct Point {
        int x, y;
        bool covered;
    };
    const struct {
        const char* what;
        std::function<void()> place;
        std::vector<Point> points;
    } placements[] = {
        {"turned 90 degrees counter-clockwise about (20, 63): it rises from there",
         [&] { Run(wql_Script_video_position, {20, 63}), Run(wql_Script_video_rotate, {90}); },
         {{21, 61, true}, {63, 0, true}, {18, 40, false}, {66, 40, false}}},
        {"full screen, (width, height, on): the whole screen from the top-left corner, unturned",
         [&] { Run(wql_Script_video_fullscreen, {kWidth, kHeight, 1}); },
         {{0, 0, true}, {kWidth - 1, 0, true}, {0, kHeight - 1, true}, {kWidth - 1, kHeight - 1, true}}},
        {"full screen off again, (on, width, height)",
         [&] { Run(wql_Script_video_fullscreen, {0, kWidth, kHeight}), Run(wql_Script_video_rotate, {0}); },
         {{21, 61, false}, {30, 63, true}}},  // at (20, 63) again, unturned
    };
    for (const auto& p : placements) {
        SCOPED_TRACE(p.what);
        GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);
        p.place();
        Run(wql_Script_video_draw);
        px = screen();
        for (const Point& q : p.points)
            EXPECT_EQ(at(q.x, q.y) != 0xFF000000u, q.covered) << q.x << "," << q.y;
    }
    // Half alpha over black: half of each channel.
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);
    Run(wql_Script_video_position, {8, 4});
    Run(wql_Script_video_alpha, {0.5});
    Run(wql_Script_video_draw);
    px = screen();
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>(at(9, 5) >> shift & 0xFF), static_cast<int>(topLeft >> shift & 0xFF) / 2, 2)
            << shift;
}

}  // namespace

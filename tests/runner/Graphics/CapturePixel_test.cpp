// Screen capture and pixel reads through the built-ins on the headless GL device: saved screens
// are opaque and clipped to the back buffer, and pixels read back as 0xAABBGGRR.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Graphics/Image_Decode.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/IO/IO_MouseView.h"
#include "Platform/MemoryManager.h"
#include "runner/Graphics/GLFrameFixture.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

class CapturePixel : public GLFrameTest {
protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        if (IsSkipped()) return;
        // A save area of its own (other tests change the environment's).
        const char* previous = getenv("PLOVIK_SAVE_ROOT");
        kept = previous ? previous : "";
        char pattern[] = "/tmp/capturepixel_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
        setenv("PLOVIK_SAVE_ROOT", folder.c_str(), 1);
        LoadSave_Reset();
        GR_D3D_SetImplementation(implementation_.get());
        ASSERT_TRUE(GR_D3D_Init({nullptr, 64, 48, 0}));
        Graphics2D_Install();
        ASSERT_TRUE(Start_Frame());
    }
    void TearDown() override {
        GLFrameTest::TearDown();
        if (folder.empty()) return;
        std::filesystem::remove_all(folder);
        setenv("PLOVIK_SAVE_ROOT", kept.c_str(), 1);
        LoadSave_Reset();
    }
    // The saved PNG's pixels as 0xAARRGGBB words; empty when no file was written.
    std::vector<uint32_t> ReadPNG(const char* name, int32_t* w, int32_t* h) {
        char path[4096];
        std::vector<uint32_t> out;
        if (!LoadSave_GetSavePath(path, sizeof path, name) || !std::filesystem::exists(path)) return out;
        std::ifstream in(path, std::ios::binary);
        std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        uint32_t* p = Image_DecodeFile(file.data(), file.size(), w, h);
        if (!p) return out;
        out.assign(p, p + static_cast<size_t>(*w) * *h);
        MM_FREE(p);
        return out;
    }
    std::string folder, kept;
};

TEST_F(CapturePixel, SavedScreensAreOpaqueAndClippedToTheBackBuffer) {
    // Blue with alpha 0 everywhere, a green block at (0, 0)-(5, 5).
    CallDrawBuiltin("draw_clear_alpha", {16711680, 0});
    CallDrawBuiltin("draw_set_colour", {65280});
    CallDrawBuiltin("draw_rectangle", {0, 0, 4, 4, 0});

    CallDrawBuiltin("screen_save_part", {"part.png", -10, -10, 50, 50});
    int32_t w = 0, h = 0;
    std::vector<uint32_t> part = ReadPNG("part.png", &w, &h);
    ASSERT_FALSE(part.empty());
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(part[0], 0xFF00FF00u);             // from the top-left corner
    EXPECT_EQ(part[39 * 40 + 39], 0xFF0000FFu);  // blue, made opaque
    for (uint32_t p : part)
        ASSERT_EQ(p >> 24, 0xFFu);

    // Past the right edge nothing is written.
    CallDrawBuiltin("screen_save_part", {"none.png", 64, 0, 10, 10});
    EXPECT_TRUE(ReadPNG("none.png", &w, &h).empty());
    // A part reaching past the bottom right is clipped there.
    CallDrawBuiltin("screen_save_part", {"corner.png", 60, 40, 10, 10});
    EXPECT_EQ(ReadPNG("corner.png", &w, &h).size(), 4u * 8u);

    CallDrawBuiltin("screen_save", {"whole.png"});
    std::vector<uint32_t> whole = ReadPNG("whole.png", &w, &h);
    ASSERT_EQ(whole.size(), 64u * 48u);
    for (uint32_t p : whole)
        ASSERT_EQ(p >> 24, 0xFFu);
}

TEST_F(CapturePixel, PixelsReadBackRedInTheLowByte) {
    CallDrawBuiltin("draw_clear", {16777215});
    EXPECT_EQ(CallDrawBuiltin("draw_getpixel_ext", {3, 3}).real, 4294967295.0);
    EXPECT_EQ(CallDrawBuiltin("draw_getpixel", {3, 3}).real, 16777215.0);

    CallDrawBuiltin("draw_set_colour", {255});
    CallDrawBuiltin("draw_rectangle", {10, 10, 12, 12, 0});
    EXPECT_EQ(CallDrawBuiltin("draw_getpixel_ext", {10.8, 11.2}).real, 4278190335.0);  // rounded to (11, 11)

    // Through the view being drawn: room (132, 120) of a 64 x 48 view at (100, 100) shown in a
    // 32 x 24 port at the corner is window pixel (16, 10).
    ViewPorts_Set(0, 0, 0, 32, 24, 100, 100, 64, 48, 0, -1, -1);
    CallDrawBuiltin("draw_rectangle", {16, 10, 16, 10, 0});
    EXPECT_EQ(CallDrawBuiltin("draw_getpixel_ext", {132, 120}).real, 4278190335.0);
    EXPECT_EQ(CallDrawBuiltin("draw_getpixel", {100, 100}).real, 16777215.0);
    ViewPorts_ClearAll();

    int32_t s = static_cast<int32_t>(CallDrawBuiltin("surface_create", {8, 8}).real);
    ASSERT_GE(s, 0);
    ASSERT_EQ(CallDrawBuiltin("surface_set_target", {double(s)}).real, 1.0);
    CallDrawBuiltin("draw_clear", {255});
    ASSERT_EQ(CallDrawBuiltin("surface_reset_target", {}).real, 1.0);
    EXPECT_EQ(CallDrawBuiltin("surface_getpixel_ext", {double(s), 2, 2}).real, 4278190335.0);
    EXPECT_EQ(CallDrawBuiltin("surface_getpixel", {double(s), 2, 2}).real, 255.0);

    // A saved surface keeps its alpha (a saved screen does not).
    ASSERT_EQ(CallDrawBuiltin("surface_set_target", {double(s)}).real, 1.0);
    CallDrawBuiltin("draw_clear_alpha", {255, 0.5});
    ASSERT_EQ(CallDrawBuiltin("surface_reset_target", {}).real, 1.0);
    CallDrawBuiltin("surface_save", {double(s), "surface.png"});
    int32_t w = 0, h = 0;
    std::vector<uint32_t> saved = ReadPNG("surface.png", &w, &h);
    ASSERT_EQ(saved.size(), 64u);
    EXPECT_EQ(saved[0], 0x7FFF0000u);
}

}  // namespace

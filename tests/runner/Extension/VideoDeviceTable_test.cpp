// The drawing table window_device() hands a video library: a versioned C table behind a pointer of
// all 64 bits; textures only the library made and only while they live; bundle files only; the
// game's clock; and the reset that takes the library's textures back.
#include <filesystem>
#include <string>
#include <vector>

#include "Files/Extension/Extension.h"
#include "Files/Extension/VideoDeviceTable.h"
#include "Files/Function/Function_Dialog.h"
#include "Files/Graphics/Texture_Table.h"
#include "Files/Run/Run_Timing.h"
#include "runner/IO/FileSandbox.h"

namespace {
using namespace file_test;

int64_t g_now = 0;

class VideoDeviceTableTest : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        table = Extension_VideoDeviceTable();
    }
    void TearDown() override {
        Timing_SetClock(nullptr, nullptr);
        FileSandbox::TearDown();
    }
    std::string Resolve(const char* name, uint32_t capacity = 4096) {
        std::vector<char> path(capacity + 1, 'x');
        if (!table->resolve_bundle_file(name, path.data(), capacity)) return "refused";
        return path.data();
    }
    const VideoDeviceTable* table = nullptr;
};

TEST_F(VideoDeviceTableTest, WindowDeviceHandsOutTheVersionedTableWhole) {
    Function_Misc_Register();
    ScriptValue device = Call("window_device", {});
    ASSERT_TRUE(device.Is(ValueKind::Pointer));
    EXPECT_EQ(device.ptr, static_cast<const void*>(table));
    ScriptValue_Release(&device);
    EXPECT_EQ(table->magic, VIDEO_DEVICE_TABLE_MAGIC);
    EXPECT_EQ(table->version, VIDEO_DEVICE_TABLE_VERSION);
    EXPECT_EQ(table->size, sizeof(VideoDeviceTable));
}

TEST_F(VideoDeviceTableTest, TexturesAreTheLibrarysOwnAndOnlyWhileTheyLive) {
    const std::vector<uint32_t> red(6, 0xFFFF0000u), blue(6, 0xFF0000FFu);
    const int32_t others = Texture_Create(2, 3, 0xFF00FF00u);  // a texture of the game
    const int32_t mine = table->create_texture(3, 2, red.data());
    ASSERT_GE(mine, 0);
    EXPECT_NE(mine, others);
    EXPECT_EQ(Texture_Pixels(mine)[5], 0xFFFF0000u);

    EXPECT_EQ(table->update_texture(mine, 3, 2, blue.data()), 1);
    EXPECT_EQ(Texture_Pixels(mine)[0], 0xFF0000FFu);
    EXPECT_EQ(table->update_texture(mine, 2, 3, red.data()), 0);  // another size
    // The game's texture is out of reach.
    EXPECT_EQ(table->update_texture(others, 2, 3, red.data()), 0);
    EXPECT_EQ(table->draw_texture(others, 0, 0, 1, 1, 0, 1), 0);
    table->free_texture(others);
    EXPECT_TRUE(Texture_Exists(others));
    EXPECT_EQ(Texture_Pixels(others)[0], 0xFF00FF00u);

    const struct {
        int32_t w, h;
        bool pixels;
    } refused[] = {{0, 2, true}, {3, -1, true}, {Texture_MaxSize() + 1, 1, true}, {3, 2, false}};
    for (const auto& r : refused)
        EXPECT_EQ(table->create_texture(r.w, r.h, r.pixels ? red.data() : nullptr), -1) << r.w << "x" << r.h;

    table->free_texture(mine);
    EXPECT_FALSE(Texture_Exists(mine));
    // A freed id stays refused, even once the game's next texture takes the slot again.
    const int32_t reused = Texture_Create(3, 2, 0xFF000000u);
    ASSERT_EQ(reused, mine);
    EXPECT_EQ(table->update_texture(reused, 3, 2, red.data()), 0);
    table->free_texture(reused);
    EXPECT_TRUE(Texture_Exists(reused));
}

TEST_F(VideoDeviceTableTest, TheResetFreesTheLibrarysTexturesOnly) {
    const std::vector<uint32_t> pixels(4, 0xFFFFFFFFu);
    const int32_t others = Texture_Create(2, 2, 0);
    const int32_t mine = table->create_texture(2, 2, pixels.data());
    DLL_Reset();
    EXPECT_FALSE(Texture_Exists(mine));
    EXPECT_TRUE(Texture_Exists(others));
    // Forgotten too: the id the game's next texture gets is not the library's.
    ASSERT_EQ(Texture_Create(2, 2, 0), mine);
    EXPECT_EQ(table->update_texture(mine, 2, 2, pixels.data()), 0);
}

TEST_F(VideoDeviceTableTest, FilesComeFromTheBundleOnly) {
    Put(bundle / "intro.ogv", "video");
    Put(bundle / "movies" / "Intro.ogv", "video");
    Put(top / "outside.ogv", "video");
    Put(save / "saved.ogv", "video");
    fs::create_symlink(top / "outside.ogv", bundle / "link.ogv");
    const std::string inBundle = (bundle / "intro.ogv").string();
    const struct {
        std::string name;
        std::string path;
    } cases[] = {
        {"intro.ogv", inBundle},
        {inBundle, inBundle},
        {"movies\\intro.ogv", (bundle / "movies" / "Intro.ogv").string()},
        {"missing.ogv", "refused"},
        {"movies", "refused"},  // a folder
        {"../outside.ogv", "refused"},
        {(top / "outside.ogv").string(), "refused"},
        {"link.ogv", "refused"},
        {(save / "saved.ogv").string(), "refused"},
        {"", "refused"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resolve(c.name.c_str()), c.path) << c.name;
    // A path that does not fit is refused, not cut.
    EXPECT_EQ(Resolve("intro.ogv", static_cast<uint32_t>(inBundle.size())), "refused");
    EXPECT_EQ(Resolve("intro.ogv", static_cast<uint32_t>(inBundle.size() + 1)), inBundle);
    EXPECT_EQ(table->resolve_bundle_file(nullptr, nullptr, 0), 0);
}

TEST_F(VideoDeviceTableTest, TheClockIsTheGames) {
    g_now = 5000000;
    Timing_SetClock([] { return g_now; }, [](int64_t us) { g_now += us; });
    Timing_Init();
    g_now += 1234;
    EXPECT_EQ(table->clock_microseconds(), 1234);
}

}  // namespace

// The intro video room: the video the build encodes, played by the library the build makes, until
// Space leaves for the menu; without the file it waits for Space all the same.
#include <filesystem>
#include <vector>

#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/console/ConsoleFixture.h"

namespace {

using namespace wq;
namespace fs = std::filesystem;

class IntroVideo : public console_test::ConsoleTest {
protected:
    void SetUp() override {
        ConsoleTest::SetUp();
        fs::copy_file(VIDEO_PLAYER_PATH, fs::path(bundleRoot) / "video_player.so");
        StartEmptyRoom();
        Make(obj::obj_console);
        Step();
    }
    void Enter() {
        Slot(Console(), bv::room) = room::intro_movie;
        Step();
        ASSERT_EQ(RoomIndex(), room::intro_movie);
        const std::vector<int32_t> ids = IdsOf(obj::obj_video_player);
        ASSERT_EQ(ids.size(), 1u);
        player = Instance_FindById(ids[0]);
    }
    // A video script run by the player, as its events run them.
    double Run(CompiledCodeRoutine script) {
        Value result;
        script(player, player, result.Raw(), 0, nullptr);
        return result.Real();
    }
    void Tap(int key) {
        PressKey(key);
        Step();
        ReleaseKey(key);
    }
    // The test controls in a step in which the key went down.
    void Controls(int key) {
        PressKey(key);
        IO_KeyTables.pressed[key] = 1;
        Perform(player, EVENT_OTHER, 25);
        IO_KeyTables.pressed[key] = 0;
        ReleaseKey(key);
    }
    CInstance* player = nullptr;
};

TEST_F(IntroVideo, TheVideoPlaysFullScreenUntilSpaceLeavesForTheMenu) {
    fs::copy_file(INTRO_VIDEO_FILE, fs::path(bundleRoot) / "intro.ogv");
    Enter();
    EXPECT_EQ(Run(wql_Script_video_play_status), 1);
    EXPECT_EQ(Real(player, iv::volume), 0);
    Step(400);  // well past the video's end: it starts again by itself
    EXPECT_EQ(RoomIndex(), room::intro_movie);
    EXPECT_EQ(Run(wql_Script_video_play_status), 1);
    Tap(32);
    EXPECT_EQ(RoomIndex(), room::main);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(IntroVideo, WithoutTheFileSpaceStillLeads) {
    Enter();
    EXPECT_EQ(Run(wql_Script_video_play_status), 0);
    Step(10);
    EXPECT_EQ(RoomIndex(), room::intro_movie);
    Tap(32);
    EXPECT_EQ(RoomIndex(), room::main);
}

TEST_F(IntroVideo, TheTestControlsDriveTheLibrary) {
    fs::copy_file(INTRO_VIDEO_FILE, fs::path(bundleRoot) / "intro.ogv");
    Enter();
    Perform(player, EVENT_OTHER, 25);
    EXPECT_EQ(Real(player, iv::version), 1) << "the library's version is read back";
    Controls(114);  // F3: pause
    EXPECT_EQ(Real(player, iv::paused), 1);
    Controls(114);  // F3 again: on
    EXPECT_EQ(Real(player, iv::paused), 0);
    Controls(116);  // F5: out of full screen
    EXPECT_EQ(Real(player, iv::fullscreen), 0);
    Controls(117);  // F6: a file the library cannot play
    EXPECT_EQ(Run(wql_Script_video_play_status), 0);
    Step(5);
    EXPECT_EQ(RoomIndex(), room::intro_movie);
}

}  // namespace

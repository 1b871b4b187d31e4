// A whole frame on the headless GL device: the room's colour drawn into the application surface
// and that surface drawn into the back buffer with its aspect kept.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_Draw.h"
#include "runner/Graphics/GLFrameFixture.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

using FramePixel = GLFrameTest;

TEST_F(FramePixel, AFourByThreeRoomIsPillarboxedInAWideWindow) {
    game.objects = {MakeObject("o")};
    gamedata::Room room = MakeRoom("rm");
    room.width = 40;
    room.height = 30;
    room.colour = 0x0000FF;  // red as a script colour
    game.rooms = {room};
    StartGame();
    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, 80, 30, 0}));
    Graphics2D_Install();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);
    g_Frame.appSurfaceDefaultWidth = 40;  // the room's size, as the window first had it
    g_Frame.appSurfaceDefaultHeight = 30;
    g_D3D.keepAspect = true;
    DisplayState.colour = 0xFF000000u;  // black window: the bars
    DrawRoom();
    std::vector<uint32_t> px = Screen();
    ASSERT_EQ(px.size(), 80u * 30u);
    // Columns 20..59 show the room's colour; the bars either side stay black.
    for (int x : {0, 19, 20, 59, 60, 79}) {
        uint32_t p = px[15 * 80 + x];
        if (x >= 20 && x < 60)
            EXPECT_EQ(p, 0xFFFF0000u) << x;
        else
            EXPECT_EQ(p, 0xFF000000u) << x;
    }
    EXPECT_EQ(DisplayState.surfaceLeft, 20);
    EXPECT_EQ(DisplayState.surfaceRight, 60);
}

}  // namespace

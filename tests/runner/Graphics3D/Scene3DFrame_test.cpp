// An unlit 3-D scene on the headless GL device compared with a reviewed image: a floor, a block and
// a closed cylinder in three draw colours, seen in perspective with depth testing.
// Scene3DFrame_golden.png (beside the graphics tests) is the reviewed frame; PLOVIK_WRITE_GOLDEN=<file>
// writes the frame drawn.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Graphics3D/Graphics3D.h"
#include "Files/Graphics_API/GPUState.h"
#include "runner/Graphics/GLFrameFixture.h"
#include "runner/Graphics/GoldenImage.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

constexpr int kWidth = 64, kHeight = 48;

using Scene3DFrame = GLFrameTest;

TEST_F(Scene3DFrame, AFloorABlockAndACylinderMatchTheReviewedImage) {
    game.objects = {MakeObject("obj_marker")};
    gamedata::Room room = MakeRoom("rm_scene", {});
    room.width = kWidth;
    room.height = kHeight;
    game.rooms = {room};
    StartGame();

    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, kWidth, kHeight, 0}));
    Graphics2D_Install();
    ASSERT_TRUE(Start_Frame());
    g_Frame.appSurfaceDefaultWidth = kWidth;
    g_Frame.appSurfaceDefaultHeight = kHeight;
    g_D3D.keepAspect = true;
    DisplayState.colour = 0xFF000000u;

    GR_Set3DMode(true);
    GR_SetHiddenSurface(true);
    GR_D3D_Clear(0xFF202020u, 1.0f, 0, 7);
    GR_SetProjectionExt({-40, -60, 50}, {0, 0, 5}, {0, 0, 1}, 60, static_cast<float>(kWidth) / kHeight, 1, 1000);
    GR_Draw_SetColour(0x406040);  // the floor, dark green
    GR_D3D_DrawFloor(-30, -30, 0, 30, 30, 0, -1, 1, 1);
    GR_Draw_SetColour(0x2020E0);  // the block, red
    GR_D3D_DrawBlock(-20, -10, 0, -5, 5, 15, -1, 1, 1);
    GR_Draw_SetColour(0xE08020);  // the cylinder, blue
    GR_D3D_DrawCylinder(5, -5, 0, 20, 10, 25, -1, 1, 1, true, 16);
    GraphicsFlush();

    const std::vector<uint32_t> px = Screen();
    GR_Set3DMode(false);
    golden::ExpectMatches(px, kWidth, kHeight, "Scene3DFrame_golden.png");
}

}  // namespace

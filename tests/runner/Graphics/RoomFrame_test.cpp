// One whole room frame on the headless GL device compared with a reviewed image: the room's colour,
// a legacy tile cut from a background made here, two instances drawing a sprite made here, all seen
// through one view scrolled into the room. RoomFrame_golden.png beside this file is the reviewed
// frame; PLOVIK_WRITE_GOLDEN=<file> writes the frame drawn, to review and put in its place when the
// drawing changes on purpose.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Graphics/GoldenImage.h"
#include "runner/Graphics/GLFrameFixture.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

constexpr int kWidth = 64, kHeight = 48;

class RoomFrame : public GLFrameTest {
protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        Sprite_Init();
        Background_Init();
    }
};

TEST_F(RoomFrame, ColourTileTwoSpritesAndAViewMatchTheReviewedImage) {
    // A 96 x 64 room in dark blue, seen through a 64 x 48 view scrolled to (8, 4).
    game.objects = {MakeObject("obj_marker")};
    gamedata::Room room = MakeRoom("rm_frame", {{20, 14, 0, 100001}, {50, 34, 0, 100002}});
    room.width = 96;
    room.height = 64;
    room.colour = 0x602010;  // script colour: blue 0x60, green 0x20, red 0x10
    room.enableViews = true;
    gamedata::RoomView view;
    view.enabled = true;
    view.xview = 8;
    view.yview = 4;
    view.wview = view.wport = kWidth;
    view.hview = view.hport = kHeight;
    room.views = {view};
    game.rooms = {room};
    StartGame();

    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, kWidth, kHeight, 0}));
    Graphics2D_Install();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);
    g_Frame.appSurfaceDefaultWidth = kWidth;
    g_Frame.appSurfaceDefaultHeight = kHeight;
    g_D3D.keepAspect = true;
    DisplayState.colour = 0xFF000000u;

    // Tile image: 32 x 16, left half green-and-yellow checks of 4 pixels, right half white. The tile
    // takes the left 16 x 16 only, at room (40, 10), i.e. screen (32, 6).
    std::vector<uint32_t> tileImage(32 * 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            tileImage[y * 32 + x] = x >= 16 ? 0xFFFFFFFFu : ((x / 4 + y / 4) % 2 ? 0xFF00C000u : 0xFFFFFF00u);
    int32_t background = Background_CreateEmpty();
    Background_Get(background)->CreateFromPixels(tileImage.data(), 32, 16, false, false, true, true);
    RoomTile tile;
    tile.background = background;
    tile.x = 40;
    tile.y = 10;
    tile.width = tile.height = 16;
    tile.depth = 100;
    CurrentRoom->AddTile(tile);
    CurrentRoom->SortTiles();

    // Sprite: 10 x 10, a red square with a white top-left 3 x 3 corner and a transparent 1-pixel
    // edge; origin (0, 0). The instances stand at room (20, 14) and (50, 34): screen (12, 10) and
    // (42, 30), the second over nothing but the room's colour.
    std::vector<uint32_t> spriteImage(100, 0x00000000u);
    for (int y = 1; y < 9; ++y)
        for (int x = 1; x < 9; ++x)
            spriteImage[y * 10 + x] = (x < 4 && y < 4) ? 0xFFFFFFFFu : 0xFFFF0000u;
    int32_t spriteIndex = Sprite_CreateEmpty();
    CSprite* sprite = Sprite_Get(spriteIndex);
    ASSERT_NE(sprite, nullptr);
    ASSERT_TRUE(sprite->LoadFromPixels(spriteImage.data(), 10, 10, 1, false, false, false, 0, 0, true));
    for (int32_t id : {100001, 100002}) {
        CInstance* instance = Instance_FindById(id);
        ASSERT_NE(instance, nullptr) << id;
        instance->SetSpriteIndex(spriteIndex);
    }

    DrawRoom();
    std::vector<uint32_t> px = Screen();
    ASSERT_EQ(px.size(), static_cast<size_t>(kWidth * kHeight));

    golden::ExpectMatches(px, kWidth, kHeight, "RoomFrame_golden.png");
}

}  // namespace

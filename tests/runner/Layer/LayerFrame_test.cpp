// A version-2 room drawn through its layers on the headless GL device: a background layer without
// a sprite fills the view with its colour, a sprite element and a tile element stand on an assets
// layer in front of it, an instance on an instance layer in front of those; deeper layers first.
#include <gtest/gtest.h>

#include <vector>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Layer/Layer_Model.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "runner/Graphics/GLFrameFixture.h"

namespace {

using world::MakeObject;
using world::MakeRoom;

constexpr int kWidth = 64, kHeight = 48;

class LayerFrame : public GLFrameTest {
protected:
    void SetUp() override {
        GLFrameTest::SetUp();
        Sprite_Init();
    }
};

uint32_t At(const std::vector<uint32_t>& px, int x, int y) {
    return px[static_cast<size_t>(y) * kWidth + x] & 0xFFFFFFu;
}

TEST_F(LayerFrame, LayersDrawDeepestFirst) {
    game.header.major = 2;
    game.objects = {MakeObject("obj")};
    gamedata::Room room = MakeRoom("rm_layers", {{40, 30, 0, 100001}});
    room.width = kWidth;
    room.height = kHeight;
    room.colour = 0x000000;
    room.layered = true;
    gamedata::RoomLayer background;
    background.name = "Background";
    background.id = 1;
    background.type = gamedata::LAYER_BACKGROUND;
    background.depth = 300;
    background.sprite = -1;
    background.colour = 0xFF0000FF;  // script colour: red
    gamedata::RoomLayer assets;
    assets.name = "Assets";
    assets.id = 2;
    assets.type = gamedata::LAYER_ASSETS;
    assets.depth = 200;
    assets.x = 2;  // every element of the layer moves by the offset
    gamedata::RoomLayer instances;
    instances.name = "Instances";
    instances.id = 3;
    instances.depth = 100;
    instances.instances = {0};
    // A tilemap of two cells at (48, 0) from tile set 0: image tile 1, then the empty tile.
    gamedata::RoomLayer tiles;
    tiles.name = "Tiles";
    tiles.id = 4;
    tiles.type = gamedata::LAYER_TILEMAP;
    tiles.depth = 250;
    tiles.x = 48;
    tiles.tileset = 0;
    tiles.cellsWide = 2;
    tiles.cellsHigh = 1;
    tiles.cells = {1, 0};
    room.layers = {background, assets, instances, tiles};
    game.rooms = {room};
    // Tile set 0 of two 4 x 4 tiles: its tile table maps tile 1 to image tile 1.
    gamedata::Background set;
    set.name = "tiles";
    set.tileVersion = 2;
    set.tileWidth = set.tileHeight = 4;
    set.tileColumns = 2;
    set.framesPerTile = 1;
    set.tileCount = 2;
    set.frameTime = 66666;
    set.tileIds = {0, 1};
    game.backgrounds = {set};
    StartGame();

    GR_D3D_SetImplementation(implementation_.get());
    ASSERT_TRUE(GR_D3D_Init({nullptr, kWidth, kHeight, 0}));
    Graphics2D_Install();
    ASSERT_TRUE(Start_Frame());
    GR_D3D_Clear(0xFF000000u, 1.0f, 0, 7);
    g_Frame.appSurfaceDefaultWidth = kWidth;
    g_Frame.appSurfaceDefaultHeight = kHeight;
    DisplayState.colour = 0xFF000000u;

    // 8 x 8 sprites: green for the sprite element and the tile, blue for the instance.
    std::vector<uint32_t> green(64, 0xFF00FF00u), blue(64, 0xFF0000FFu);
    int32_t greenSprite = Sprite_CreateEmpty();
    ASSERT_TRUE(Sprite_Get(greenSprite)->LoadFromPixels(green.data(), 8, 8, 1, false, false, false, 0, 0, true));
    int32_t blueSprite = Sprite_CreateEmpty();
    ASSERT_TRUE(Sprite_Get(blueSprite)->LoadFromPixels(blue.data(), 8, 8, 1, false, false, false, 0, 0, true));
    // The tile set's image: image tile 0 black, image tile 1 yellow (the pixels keep the table).
    std::vector<uint32_t> tilePixels(8 * 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            tilePixels[y * 8 + x] = x < 4 ? 0xFF000000u : 0xFFFFFF00u;
    CBackground* tileSet = Background_Get(0);
    ASSERT_NE(tileSet, nullptr);
    tileSet->CreateFromPixels(tilePixels.data(), 8, 4, false, false, true, true);
    tileSet->tileWidth = tileSet->tileHeight = 4;
    tileSet->tileColumns = 2;
    ASSERT_EQ(tileSet->GetTileId(1), 1u);

    CLayer* layer = Layer_FindById(CurrentRoom, 2);
    ASSERT_NE(layer, nullptr);
    auto* sprite = new CLayerSpriteElement();
    sprite->sprite = greenSprite;
    sprite->x = 8;
    sprite->y = 8;
    Layer_AddElement(CurrentRoom, layer, sprite, true);
    auto* tile = new CLayerTileElement();
    tile->sprite = greenSprite;
    tile->x = 20;
    tile->y = 8;
    tile->width = tile->height = 4;
    Layer_AddElement(CurrentRoom, layer, tile, true);
    CInstance* instance = Instance_FindById(100001);
    ASSERT_NE(instance, nullptr);
    ASSERT_TRUE(instance->onLayer);
    instance->SetSpriteIndex(blueSprite);

    DrawRoom();
    std::vector<uint32_t> px = Screen();
    ASSERT_EQ(px.size(), static_cast<size_t>(kWidth * kHeight));
    struct Case {
        int x, y;
        uint32_t rgb;
        const char* what;
    } cases[] = {
        {1, 1, 0xFF0000u, "the background layer's colour"},
        {12, 12, 0x00FF00u, "the sprite element, moved by the layer"},
        {10, 12, 0x00FF00u, "the sprite's left edge at 8 + 2"},
        {9, 12, 0xFF0000u, "left of the sprite"},
        {23, 10, 0x00FF00u, "the tile: 4 x 4 at 20 + 2"},
        {26, 10, 0xFF0000u, "right of the tile"},
        {44, 34, 0x0000FFu, "the instance on the nearest layer"},
        {49, 1, 0xFFFF00u, "the tilemap's first cell, moved by its layer"},
        {53, 1, 0xFF0000u, "the empty second cell"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(px, c.x, c.y), c.rgb) << c.what << " at " << c.x << "," << c.y;

    // Hidden, the background layer leaves the room's colour (black) behind.
    Layer_FindById(CurrentRoom, 1)->visible = false;
    ASSERT_TRUE(Start_Frame());
    DrawRoom();
    px = Screen();
    EXPECT_EQ(At(px, 1, 1), 0x000000u);
}

}  // namespace

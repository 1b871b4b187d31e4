// Tile corner coordinates and tilemap culling.
#include <gtest/gtest.h>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Graphics/Graphics_Tiles.h"
#include "runner/Graphics/SlotsFixture.h"

namespace {

class Tiles : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        Background_Init();
        index = Background_CreateEmpty();
        bg = Background_Get(index);
        bg->CreateColour(64, 32, 0xFFFFFF, true);
        bg->tileWidth = 16;
        bg->tileHeight = 16;
        bg->tileColumns = 4;
        bg->tileFrames = 1;
        bg->tileCount = 8;
    }
    // Corner coordinates (TL, TR, BL, BR as u, v pairs) of image tile 5 under `data`.
    std::vector<float> Corners(uint32_t data) {
        TileSetUVs uvs;
        EXPECT_TRUE(TileSet_GetUVs(bg, &uvs));
        float c[8];
        Tile_CornerUVs(bg, uvs, 5, data, c);
        return std::vector<float>(c, c + 8);
    }
    int32_t index = -1;
    CBackground* bg = nullptr;
};

TEST_F(Tiles, CornersOfMirrorFlipAndRotate) {
    // Tile 5 is column 1, row 1 of a 64 x 32 image of 16-pixel tiles.
    const float l = 0.25f, r = 0.5f, t = 0.5f, b = 1.0f;
    EXPECT_EQ(Corners(0), (std::vector<float>{l, t, r, t, l, b, r, b}));
    EXPECT_EQ(Corners(TILE_MIRROR), (std::vector<float>{r, t, l, t, r, b, l, b}));
    // Mirror and flip together: a half turn (each corner takes the opposite corner's).
    EXPECT_EQ(Corners(TILE_MIRROR | TILE_FLIP), (std::vector<float>{r, b, l, b, r, t, l, t}));
    // Rotate alone: a quarter turn clockwise (top-left shows what was bottom-left).
    EXPECT_EQ(Corners(TILE_ROTATE), (std::vector<float>{l, b, l, t, r, b, r, t}));
}

TEST_F(Tiles, ATilemapLargerThanTheViewVisitsOnlyTheVisibleWindow) {
    TilemapElement map;
    map.tileSet = index;
    map.width = 100;
    map.height = 100;
    map.cells.assign(100 * 100, 1);
    const int32_t area[4] = {40, 40, 120, 100};  // cells 2..7 x 2..6, plus one more column and row
    GR_DrawTilemap(area, nullptr, map, 0, 0, 0);
    EXPECT_EQ(GR_Tilemap_LastVisited(), (8 - 2) * (7 - 2));
    // Scrolled left of the view: starts at the first visible column, not at 0.
    GR_DrawTilemap(area, nullptr, map, -1000, 0, 0);
    EXPECT_EQ(GR_Tilemap_LastVisited(), (std::min(100, (120 + 1000 + 16) / 16) - (40 + 1000) / 16) * (7 - 2));
    // A map whose cells do not cover its size is refused.
    map.cells.resize(10);
    GR_DrawTilemap(area, nullptr, map, 0, 0, 0);
    EXPECT_EQ(GR_Tilemap_LastVisited(), 0);
}

}  // namespace

// The controller's user event 9: the terrain made ready for play. Covered cliff tiles are hidden,
// screened ground is blocked in the path grid, and the shroud blackens the tiles and closes the fog,
// or, when it is off, the whole map is revealed.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

const InstanceVar kLayers[] = {iv::layer_0, iv::layer_1, iv::layer_2, iv::layer_3, iv::layer_4,
                               iv::layer_5, iv::layer_6, iv::layer_7, iv::layer_8};

class Occlusion : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        sidebar = Instance_FindById(IdsOf(obj::sidebar).front());
        gridHandle = Instance_FindById(IdsOf(obj::grid_handle).front());
        path = CallByName("mp_grid_create", {0, 0, 380, 380, 32, 32}).Int();
        Var(gridHandle, iv::grid) = path;
        // A flat map at level 0 without tiles, the shroud neither on nor off, the fog open.
        for (InstanceVar layer : kLayers)
            Call(fn::ds_grid_clear, {Var(ctrl, layer), -1});
        Call(fn::ds_grid_clear, {Var(ctrl, iv::ds_grid), 0});
        Call(fn::ds_grid_clear, {Var(ctrl, iv::fog_grid), 1});
        Var(ctrl, iv::game_height_offset) = 0;
        Var(sidebar, iv::draw_shroud) = 2;
    }
    void Run() { Perform(ctrl, EVENT_OTHER, 19); }
    int32_t Grid(InstanceVar v) { return Var(ctrl, v).Int(); }
    void SetHeight(int32_t x, int32_t y, double h) { GridSet(Grid(iv::ds_grid), x, y, h); }
    // A new tile on level k of cell (x, y).
    int32_t TileAt(int k, int32_t x, int32_t y) {
        const int32_t tile = Call(fn::tile_add, {bg::default_grass, 0, 0, 64, 32, x, y, 500 - k}).Int();
        GridSet(Grid(kLayers[k]), x, y, tile);
        return tile;
    }
    bool Visible(int32_t tile) { return CallByName("tile_get_visible", {tile}).Truth(); }
    double Blend(int32_t tile) { return CallByName("tile_get_blend", {tile}).Real(); }
    bool Blocked(int32_t x, int32_t y) { return CallByName("mp_grid_get_cell", {path, x, y}).Real() == -1; }
    double Fog(int32_t x, int32_t y) { return GridGet(Grid(iv::fog_grid), x, y).Real(); }

    CInstance* ctrl = nullptr;
    CInstance* sidebar = nullptr;
    CInstance* gridHandle = nullptr;
    int32_t path = -1;
};

TEST_F(Occlusion, OnAFlatMapAtHeightTwoLevelsOneAndTwoAreHiddenButNotRowOrColumn379) {
    Var(ctrl, iv::game_height_offset) = 128;  // the base is level 2 as well: nothing is blocked
    Call(fn::ds_grid_clear, {Var(ctrl, iv::ds_grid), 2});
    const int32_t one = TileAt(1, 10, 10), two = TileAt(2, 10, 10), three = TileAt(3, 10, 10);
    const int32_t lastColumn = TileAt(1, 379, 5), lastRow = TileAt(2, 5, 379);
    Var(ctrl, iv::p_3_barracks) = 7;
    Var(ctrl, iv::p_8_helipad) = 2;
    Run();
    EXPECT_FALSE(Visible(one));
    EXPECT_FALSE(Visible(two));
    EXPECT_TRUE(Visible(three));
    EXPECT_TRUE(Visible(lastColumn));
    EXPECT_TRUE(Visible(lastRow));
    // From the highest level down.
    EXPECT_EQ(Numbers(Var(ctrl, iv::cliff_hide)), (std::vector<double>{double(two), double(one)}));
    EXPECT_TRUE(Numbers(Var(ctrl, iv::c_a)).empty());
    EXPECT_EQ(Real(ctrl, iv::p_3_barracks), -1);
    EXPECT_EQ(Real(ctrl, iv::p_8_helipad), -1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Occlusion, ACellHidesUpToTheLowerOfItsNeighboursAndNeverAboveLevelEight) {
    struct Case {
        double right, below, diagonal;
        std::vector<int> hidden;  // levels, highest first
    };
    const Case cases[] = {
        {3, 1, 3, {1}},                            // the lower neighbour decides
        {2.5, 9, 9, {2, 1}},                       // 2.5, 1.5 and 0.5: levels 2 and 1
        {1, 1, -1, {}},                            // the diagonal neighbour is lower
        {1e12, 1e12, 1e12, {8, 7, 6, 5, 4, 3, 2, 1}},  // a huge elevation ends at once
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right);
        Call(fn::ds_list_clear, {Var(ctrl, iv::cliff_hide)});
        int32_t tiles[9] = {};
        for (int k = 1; k <= 8; ++k)
            tiles[k] = TileAt(k, 20, 20);
        SetHeight(21, 20, c.right);
        SetHeight(20, 21, c.below);
        SetHeight(21, 21, c.diagonal);
        Run();
        std::vector<double> want;
        for (int k : c.hidden)
            want.push_back(tiles[k]);
        EXPECT_EQ(Numbers(Var(ctrl, iv::cliff_hide)), want);
        for (int k = 1; k <= 8; ++k)
            Call(fn::tile_delete, {tiles[k]});
    }
}

TEST_F(Occlusion, RaisedCellsBlockTheBaseHeightGroundOnTheirDiagonalOnce) {
    SetHeight(10, 10, 1);  // base + 1: (9, 9) and (8, 8)
    SetHeight(1, 1, 3);    // the walk ends at the grid's edge after (0, 0)
    SetHeight(30, 30, 1);  // (29, 29) is blocked already: only (28, 28) is recorded
    CallByName("mp_grid_add_cell", {path, 29, 29});
    SetHeight(50, 50, 1);  // (49, 49) lies below the base: skipped, (48, 48) blocked
    SetHeight(49, 49, -1);
    SetHeight(379, 40, 5);  // the last column blocks nothing
    Run();
    const std::vector<double> xs = {0, 9, 8, 28, 48};
    EXPECT_EQ(Numbers(Var(ctrl, iv::c_a)), xs);
    EXPECT_EQ(Numbers(Var(ctrl, iv::c_b)), xs);
    for (double x : xs)
        EXPECT_TRUE(Blocked(int32_t(x), int32_t(x))) << x;
    EXPECT_FALSE(Blocked(49, 49));
    EXPECT_FALSE(Blocked(10, 10));
    for (int s = 1; s <= 10; ++s)
        EXPECT_FALSE(Blocked(379 - s, 40 - s)) << s;

    // A second run records no path cell again.
    Run();
    EXPECT_EQ(Numbers(Var(ctrl, iv::c_a)), xs);
    EXPECT_EQ(Numbers(Var(ctrl, iv::c_b)), xs);
}

TEST_F(Occlusion, ASecondRunHidesTheSameTilesAgain) {
    Call(fn::ds_grid_clear, {Var(ctrl, iv::ds_grid), 1});
    Var(ctrl, iv::game_height_offset) = 64;
    const int32_t tile = TileAt(1, 3, 4);
    Run();
    Run();
    EXPECT_EQ(Numbers(Var(ctrl, iv::cliff_hide)), (std::vector<double>{double(tile), double(tile)}));
}

TEST_F(Occlusion, UnderTheShroudTilesUpToTheCellsHeightTurnBlackAndTheFogCloses) {
    Var(sidebar, iv::draw_shroud) = 1;
    SetHeight(10, 10, 2);
    int32_t tiles[4];
    for (int k = 0; k < 4; ++k)
        tiles[k] = TileAt(k, 10, 10);
    const int32_t flat = TileAt(0, 11, 11);
    const int32_t corner = TileAt(0, 379, 379);
    const double white = Blend(tiles[3]);
    ASSERT_NE(white, 0);
    Run();
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Blend(tiles[k]), 0) << k;
    EXPECT_EQ(Blend(tiles[3]), white);  // above the cell's height
    EXPECT_EQ(Blend(flat), 0);
    EXPECT_EQ(Blend(corner), white);
    EXPECT_EQ(Fog(10, 10), 0);
    EXPECT_EQ(Fog(11, 11), 0);
    EXPECT_EQ(Fog(12, 12), 1);  // no ground tile: the fog stays as it was
    EXPECT_EQ(Fog(379, 379), 1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Occlusion, WithoutTheShroudTheWholeMapIsRevealed) {
    struct Case {
        double shroud;
        double fog, visible;
    };
    for (const Case& c : {Case{0, 1, 1}, Case{2, 0, 0}}) {
        SCOPED_TRACE(c.shroud);
        Var(sidebar, iv::draw_shroud) = c.shroud;
        Call(fn::ds_grid_clear, {Var(ctrl, iv::fog_grid), 0});
        const int32_t ground = TileAt(0, 10, 10);
        const double colour = Blend(ground);
        CInstance* resource = Make(obj::obj_resource, 3000, 3000);
        CInstance* debris = Make(obj::obj_debris, 3100, 3000);
        Slot(resource, bv::visible) = 0;
        Slot(debris, bv::visible) = 0;
        Run();
        EXPECT_EQ(Fog(10, 10), c.fog);
        EXPECT_EQ(Fog(379, 0), c.fog);
        EXPECT_EQ(Slot(resource, bv::visible).Real(), c.visible);
        EXPECT_EQ(Slot(debris, bv::visible).Real(), c.visible);
        EXPECT_EQ(Blend(ground), colour);
    }
}

}  // namespace
}  // namespace match_test

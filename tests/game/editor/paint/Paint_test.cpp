// Terrain painting: the brush (editor_ui user event 4) and the paste (user event 5) over the
// editor fixture's match, with the room's own tiles and the path grids of grid_handle.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/paint/Paint_Cells.h"
#include "game/editor/EditorFixture.h"

using namespace wq;

namespace editor_test {
namespace {

struct BrushStroke {
    int column = 100, row = 100;  // the brush cell
    double w = 1, h = 1;
    double tileSet = 3;
    double sx = 0, sy = 0;
    double cliff = 0;
};

std::vector<double> Args(const std::string& call) {
    std::vector<double> out;
    const char* p = call.c_str();
    for (int n = 0; std::sscanf(p, "%lf%n", &out.emplace_back(), &n) == 1; p += n) {
    }
    out.pop_back();
    return out;
}

class Paint : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartEditor();
        Global(gv::development) = 0;
        RecordCalls({"tile_add", "tile_delete"});
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        EditorTest::TearDown();
    }
    void Brush(const BrushStroke& b) {
        Var(editor, iv::mouse_xx_c) = CellX(b.column, b.row);
        Var(editor, iv::mouse_yy_c) = CellY(b.column, b.row) + 3;  // any point of the diamond
        Var(editor, iv::set_w) = b.w;
        Var(editor, iv::set_h) = b.h;
        Var(editor, iv::tile_set_c) = b.tileSet;
        Var(editor, iv::s_x_c) = b.sx;
        Var(editor, iv::s_y_c) = b.sy;
        Var(editor, iv::cliff) = b.cliff;
        Perform(editor, EVENT_OTHER, 14);
    }
    void Paste() { Perform(editor, EVENT_OTHER, 15); }
    static double At(InstanceVar grid, int column, int row) {
        return GridGet(Var(Controller(), grid).Int(), column, row).Real();
    }
    void SetBuffer(InstanceVar buffer, int column, int row, double v) {
        GridSet(Var(editor, buffer).Int(), column, row, v);
    }
    static double PathCell(InstanceVar grid, int column, int row) {
        return Call(fn::mp_grid_get_cell, {Of(obj::grid_handle, grid).Get(), column, row}).Real();
    }
    // The match's grass surface of a ground cell taken away.
    static void Strip(int column, int row) {
        const double x = CellX(column, row), y = CellY(column, row);
        for (double found; (found = FindAt(x - 32, y - 16, -y)) != -1;)
            Call(fn::tile_delete, {found});
    }
    // A surface piece laid as the map reader lays it, in place of the match's grass.
    static double LaySurface(int column, int row, double background, double left, double top, double level) {
        const double x = CellX(column, row), y = CellY(column, row);
        const double depth = level > 0 ? -(y + 64) : -y;
        for (double found; (found = FindAt(x - 32, y - 16 - 64 * level, depth)) != -1;)
            Call(fn::tile_delete, {found});
        return Call(fn::tile_add, {background, left, top, 64, 32, x - 32, y - 16 - 64 * level, depth}).Real();
    }
    static double FindAt(double x, double y, double depth) {
        return Call(fn::tile_layer_find, {depth, x, y}).Real();
    }
    std::vector<std::vector<double>> Adds() const {
        std::vector<std::vector<double>> out;
        for (const std::string& c : CallsOf("tile_add"))
            out.push_back(Args(c));
        return out;
    }
    // The copy of the selection (a1, b1)-(a2, b2) into the clipboard, as the editor's copy makes it.
    void CopySelection(int a1, int b1, int a2, int b2) {
        for (InstanceVar v : editor::kClipboardGrids)
            Call(fn::ds_grid_clear, {Var(editor, v), 0});
        for (int a = a1; a <= a2; ++a)
            for (int b = b1; b <= b2; ++b) {
                const int i = a - a1, j = b - b1;
                const InstanceVar layers[9] = {iv::layer_0, iv::layer_1, iv::layer_2,
                                               iv::layer_3, iv::layer_4, iv::layer_5,
                                               iv::layer_6, iv::layer_7, iv::layer_8};
                const InstanceVar lefts[9] = {iv::left_grid_0, iv::left_grid_1, iv::left_grid_2,
                                              iv::left_grid_3, iv::left_grid_4, iv::left_grid_5,
                                              iv::left_grid_6, iv::left_grid_7, iv::left_grid_8};
                const InstanceVar tops[9] = {iv::top_grid_0, iv::top_grid_1, iv::top_grid_2,
                                             iv::top_grid_3, iv::top_grid_4, iv::top_grid_5,
                                             iv::top_grid_6, iv::top_grid_7, iv::top_grid_8};
                for (int k = 0; k < 9; ++k) {
                    if (!Call(fn::tile_exists, {At(layers[k], a, b)}).Truth()) continue;
                    SetBuffer(editor::kClipboardGrids[k], i, j, At(lefts[k], a, b));
                    SetBuffer(editor::kClipboardGrids[9 + k], i, j, At(tops[k], a, b));
                    if (k == 0) SetBuffer(editor::kClipboardGrids[20], i, j, 1);
                }
                SetBuffer(editor::kClipboardGrids[19], i, j, At(iv::ds_grid, a, b));
                SetBuffer(editor::kClipboardGrids[18], i, j, At(iv::back_grid_0, a, b));
            }
        Var(editor, iv::paste_w) = a2 - a1;
        Var(editor, iv::paste_h) = b2 - b1;
    }
    void PasteAt(int column, int row) {
        Var(editor, iv::select_mode) = 0;
        Var(editor, iv::mouse_xx_z) = CellX(column, row);
        Var(editor, iv::mouse_yy_z) = CellY(column, row);
        Paste();
    }
};

// ---- The tile-set table and the light ----

TEST(PaintTables, TileSetCodesAndBackgroundsAreInverse) {
    for (int code = 1; code <= paint::kTileSets; ++code)
        EXPECT_EQ(paint::TileSetOfBackground(paint::BackgroundOfTileSet(code)), code);
    EXPECT_EQ(paint::BackgroundOfTileSet(6), 16);
    EXPECT_EQ(paint::BackgroundOfTileSet(0), -1);
    EXPECT_EQ(paint::BackgroundOfTileSet(12), -1);
    for (double background : {0.0, 8.0, 14.0, 15.0, 22.0})
        EXPECT_EQ(paint::TileSetOfBackground(background), 0) << background;
    EXPECT_EQ(paint::TileSetOfBackground(18), 8);
}

TEST(PaintTables, LightChannelClampsThenCuts) {
    struct Case {
        double sum;
        int32_t channel;
    } cases[] = {{64, 64}, {100.9, 100}, {-3, 0}, {-1e-11, 0}, {255 + 1e-11, 255}, {256, 255}, {224, 224}};
    for (const Case& c : cases)
        EXPECT_EQ(paint::LightChannel(c.sum), c.channel) << c.sum;
}

TEST_F(Paint, CellLightFromBaseLevelAndLightGrid) {
    Scope s("test", editor, editor);
    const double x = CellX(100, 100), y = CellY(100, 100);
    EXPECT_EQ(paint::CellLightColour(s, x, y, 0), 4210752);
    EXPECT_EQ(paint::CellLightColour(s, x, y, 5), 224 * 65793);
    EXPECT_EQ(paint::CellLightColour(s, x, y, 6), 16777215);
    GridSet(Of(obj::grid_light, iv::grid_red).Get().Int(), 100, 100, 50);
    GridSet(Of(obj::grid_light, iv::grid_blue).Get().Int(), 100, 100, -200);
    EXPECT_EQ(paint::CellLightColour(s, x, y, 1), (96 + 50) + 256 * 96 + 65536 * 0);
}

// ---- The brush ----

TEST_F(Paint, BrushWalksRowsThenColumnsAroundTheBrushCell) {
    Brush({.w = 3, .h = 2});
    std::vector<std::vector<double>> expected;
    for (int r = -1; r <= 1; ++r)
        for (int c = -2; c <= 2; ++c) {
            const double x = CellX(100 + c, 100 + r), y = CellY(100 + c, 100 + r);
            expected.push_back({11, 0, 0, 64, 32, x - 32, y - 16, -y});
        }
    EXPECT_EQ(Adds(), expected);

    calls.clear();
    Brush({.column = 120, .row = 90});
    ASSERT_EQ(Adds().size(), 1u);
    EXPECT_EQ(Adds()[0][5], CellX(120, 90) - 32);
    EXPECT_EQ(At(iv::back_grid_0, 120, 90), 3);

    for (BrushStroke empty : {BrushStroke{.w = 0}, BrushStroke{.h = 0}}) {
        calls.clear();
        Brush(empty);
        EXPECT_TRUE(Adds().empty());
    }
}

TEST_F(Paint, BrushCentreNamesItsCell) {
    Var(editor, iv::mouse_xx_c) = 5888;
    Var(editor, iv::mouse_yy_c) = -1952;
    Var(editor, iv::set_w) = 1;
    Var(editor, iv::set_h) = 1;
    Var(editor, iv::tile_set_c) = 2;
    Var(editor, iv::cliff) = 0;
    Perform(editor, EVENT_OTHER, 14);
    EXPECT_EQ(Ed(iv::mouse_set_x), 5888);
    EXPECT_EQ(Ed(iv::mouse_set_y), -1952);
    EXPECT_EQ(At(iv::back_grid_0, 0, 0), 2);
    EXPECT_EQ(At(iv::left_grid_0, 0, 0), 0);
}

TEST_F(Paint, DevelopmentModeChangesNothing) {
    Global(gv::development) = 1;
    Var(editor, iv::receive_tile_set) = 7;
    Brush({.tileSet = 5, .cliff = 3});
    Var(editor, iv::paste_w) = 2;
    Var(editor, iv::select_mode) = 0;
    Paste();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Ed(iv::receive_tile_set), 7);
    EXPECT_EQ(At(iv::ds_grid, 100, 100), 0);
}

TEST_F(Paint, TileSetTableKeepsTheLastSetForUnknownCodes) {
    Brush({.tileSet = 6});
    EXPECT_EQ(Ed(iv::receive_tile_set), 16);
    for (double code : {0.0, 12.0}) {
        Brush({.tileSet = code});
        EXPECT_EQ(Ed(iv::receive_tile_set), 16) << code;
    }
    Brush({.tileSet = 2});
    calls.clear();
    Brush({.column = 110, .tileSet = 0});
    ASSERT_EQ(Adds().size(), 1u);
    EXPECT_EQ(Adds()[0][0], 10);
}

TEST_F(Paint, TexturePaintingLaysThePaletteTileOnTheCentresLevelOnly) {
    const double old = LaySurface(100, 100, 9, 64, 0, 0);
    calls.clear();
    Brush({.tileSet = 3, .sx = 2, .sy = 1});
    const double x = CellX(100, 100), y = CellY(100, 100);
    ASSERT_EQ(Adds().size(), 1u);
    EXPECT_EQ(Adds()[0], (std::vector<double>{11, 128, 32, 64, 32, x - 32, y - 16, -y}));
    EXPECT_EQ(CallsOf("tile_delete").size(), 1u);
    EXPECT_FALSE(Call(fn::tile_exists, {old}).Truth());
    EXPECT_EQ(At(iv::layer_0, 100, 100), FindAt(x - 32, y - 16, -y));
    EXPECT_EQ(At(iv::left_grid_0, 100, 100), 128);
    EXPECT_EQ(At(iv::top_grid_0, 100, 100), 32);
    EXPECT_EQ(At(iv::back_grid_0, 100, 100), 3);
    EXPECT_EQ(At(iv::col_grid_0, 100, 100), 4210752);

    // A plateau of elevation 2 beside a brush centre on the ground keeps its surface and records.
    SetLevel(101, 100, 2);
    const double plateau = LaySurface(101, 100, 10, 192, 64, 2);
    GridSet(Var(Controller(), iv::left_grid_0).Int(), 101, 100, 192);
    GridSet(Var(Controller(), iv::back_grid_0).Int(), 101, 100, 2);
    calls.clear();
    Brush({.w = 2, .h = 2, .tileSet = 4});
    EXPECT_EQ(Adds().size(), 8u);  // nine cells, one on the plateau
    EXPECT_TRUE(Call(fn::tile_exists, {plateau}).Truth());
    EXPECT_EQ(At(iv::left_grid_0, 101, 100), 192);
    EXPECT_EQ(At(iv::back_grid_0, 101, 100), 2);
    EXPECT_EQ(At(iv::ds_grid, 101, 100), 2);
}

TEST_F(Paint, ElevationPaintingRebuildsTheColumn) {
    const double x = CellX(100, 100), y = CellY(100, 100);
    LaySurface(100, 100, 10, 192, 64, 0);
    calls.clear();
    Brush({.tileSet = 5, .sx = 1, .sy = 2, .cliff = 3});
    // Raised by three levels: the captured surface again, 192 px higher, and three cliff pieces.
    auto adds = Adds();
    ASSERT_EQ(adds.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(adds[i], (std::vector<double>{14, 64, 64, 64, 96, x - 32, y - 80 - 64 * i, -(y + 64)}));
    EXPECT_EQ(adds[3], (std::vector<double>{10, 192, 64, 64, 32, x - 32, y - 208, -(y + 64)}));
    EXPECT_EQ(At(iv::ds_grid, 100, 100), 3);
    EXPECT_EQ(At(iv::back_grid_0, 100, 100), 2);  // tileset_main_2
    EXPECT_EQ(At(iv::left_grid_0, 100, 100), 192);
    EXPECT_EQ(At(iv::left_grid_2, 100, 100), 64);
    EXPECT_EQ(At(iv::top_grid_3, 100, 100), 64);
    EXPECT_EQ(At(iv::col_grid_2, 100, 100), 96 * 65793);
    EXPECT_EQ(At(iv::col_grid_0, 100, 100), 160 * 65793);
    EXPECT_EQ(At(iv::layer_3, 100, 100), FindAt(x, y - 160, -(y + 64)));  // the third piece's centre

    // cliff 5 over elevation 3: the three pieces go (l = -1, 0, 1), five come, the surface moves up.
    calls.clear();
    Brush({.tileSet = 5, .cliff = 5});
    EXPECT_EQ(CallsOf("tile_delete").size(), 4u);
    adds = Adds();
    ASSERT_EQ(adds.size(), 6u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(adds[i][6], y - 80 - 64 * i);
        EXPECT_EQ(adds[i][7], -(y + 64));
    }
    EXPECT_EQ(adds[5], (std::vector<double>{10, 192, 64, 64, 32, x - 32, y - 336, -(y + 64)}));
    EXPECT_EQ(At(iv::ds_grid, 100, 100), 5);

    // cliff 0: every piece goes, the surface comes back on the ground at depth -y.
    calls.clear();
    Brush({.tileSet = 5, .cliff = 0});
    EXPECT_EQ(CallsOf("tile_delete").size(), 6u);
    ASSERT_EQ(Adds().size(), 1u);
    EXPECT_EQ(Adds()[0], (std::vector<double>{10, 192, 64, 64, 32, x - 32, y - 16, -y}));
    EXPECT_EQ(At(iv::ds_grid, 100, 100), 0);
    // The level records above the new elevation are left as they were.
    EXPECT_EQ(At(iv::left_grid_5, 100, 100), 0);
    EXPECT_NE(At(iv::layer_5, 100, 100), -1);
}

TEST_F(Paint, ElevationWithoutACaptureReusesTheLastCaptureOfTheStroke) {
    LaySurface(99, 100, 10, 192, 64, 0);  // the first cell of a 2 x 1 walk
    Strip(100, 100);                      // the second has no surface
    calls.clear();
    Brush({.w = 2, .h = 1, .tileSet = 5, .cliff = 1});
    auto adds = Adds();
    ASSERT_EQ(adds.size(), 6u);
    EXPECT_EQ(adds[3], (std::vector<double>{10, 192, 64, 64, 32, CellX(100, 100) - 32, CellY(100, 100) - 80,
                                            -(CellY(100, 100) + 64)}));
    EXPECT_EQ(At(iv::back_grid_0, 100, 100), 2);
    EXPECT_EQ(At(iv::back_grid_0, 101, 100), 0);  // its own grass
    // Nothing captured at all: background 0, code 0.
    Strip(200, 200);
    calls.clear();
    Brush({.column = 200, .row = 200, .tileSet = 5, .cliff = 0});
    EXPECT_EQ(Adds()[0][0], 0);
}

TEST_F(Paint, PathAndWaterGrids) {
    // Blocked in grid3 beforehand: painting never frees it.
    Call(fn::mp_grid_add_cell, {Of(obj::grid_handle, iv::grid3).Get(), 100, 100});
    struct Case {
        double offset, level;
        bool water;
        double grid, grid1, grid2, mark;
    } cases[] = {
        {0, 0, false, 0, -1, 0, 0},     {0, 1, false, -1, -1, -1, 0}, {128, 2, false, 0, -1, 0, 0},
        {128, 3, false, -1, -1, -1, 0}, {0, 0, true, 0, 0, 0, 1},     {64, 0, true, -1, -1, -1, 1},
    };
    for (const Case& c : cases) {
        Var(Controller(), iv::game_height_offset) = c.offset;
        if (c.water) {
            SetLevel(100, 100, 0);
            LaySurface(100, 100, 9, 0, 64, 0);
            Brush({.tileSet = 1, .sy = 2});
        } else {
            Brush({.tileSet = 5, .cliff = c.level});
        }
        EXPECT_EQ(PathCell(iv::grid, 100, 100), c.grid) << c.offset << " " << c.level;
        EXPECT_EQ(PathCell(iv::grid1, 100, 100), c.grid1) << c.offset << " " << c.level;
        EXPECT_EQ(PathCell(iv::grid2, 100, 100), c.grid2) << c.offset << " " << c.level;
        EXPECT_EQ(At(iv::water_grid, 100, 100), c.mark) << c.offset << " " << c.level;
        EXPECT_EQ(PathCell(iv::grid3, 100, 100), -1);
    }
}

TEST_F(Paint, GridWritesOffTheMapAreDroppedButTilesArePlaced) {
    Brush({.column = 0, .row = 0, .w = 3, .h = 3, .tileSet = 3});  // columns and rows -2 to 2
    EXPECT_EQ(Adds().size(), 25u);
    EXPECT_TRUE(message.Has("index out of bounds writing [-1,") ||
                trace.Has("index out of bounds writing [-1,"));
    // Column -1 is written as column 0.
    EXPECT_EQ(At(iv::back_grid_0, 0, 1), 3);
}

// ---- The paste ----

TEST_F(Paint, PasteWalksTheBufferAroundTheOrigin) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            SetBuffer(editor::kClipboardGrids[20], i, j, 1);
            SetBuffer(editor::kClipboardGrids[18], i, j, 3);
            SetBuffer(editor::kClipboardGrids[0], i, j, 64 * i);
            SetBuffer(editor::kClipboardGrids[9], i, j, 32 * j);
        }
    Var(editor, iv::paste_w) = 3;
    Var(editor, iv::paste_h) = 2;
    PasteAt(50, 50);
    std::vector<std::vector<double>> expected;
    for (int r = -1; r <= 1; ++r)
        for (int c = -2; c <= 1; ++c) {
            const double x = CellX(50 + c, 50 + r), y = CellY(50 + c, 50 + r);
            expected.push_back({11, 64.0 * (c + 2), 32.0 * (r + 1), 64, 32, x - 32, y - 16, -y});
        }
    EXPECT_EQ(Adds(), expected);
    EXPECT_EQ(At(iv::back_grid_0, 50, 50), 3);
    EXPECT_EQ(At(iv::left_grid_0, 50, 50), 128);  // the origin takes column 2

    calls.clear();
    Var(editor, iv::receive_tile_set) = 7;
    Var(editor, iv::paste_w) = -1;
    PasteAt(60, 60);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Ed(iv::receive_tile_set), 7);
}

TEST_F(Paint, CopyPasteCarriesTerrainAndTileSets) {
    // A 3 x 3 patch: tileset_main_6 on the ground, one cell raised by two levels.
    Brush({.column = 20, .row = 20, .w = 2, .h = 2, .tileSet = 6, .sx = 1, .sy = 3});
    Brush({.column = 21, .row = 21, .tileSet = 5, .sx = 2, .sy = 1, .cliff = 2});
    EXPECT_EQ(At(iv::back_grid_0, 21, 21), 6);
    CopySelection(19, 19, 21, 21);
    calls.clear();
    PasteAt(50, 50);
    EXPECT_EQ(Adds().size(), 11u);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            const int fa = 19 + a, fb = 19 + b, ta = 49 + a, tb = 49 + b;
            for (InstanceVar g : {iv::ds_grid, iv::back_grid_0, iv::left_grid_0, iv::top_grid_0,
                                  iv::left_grid_2, iv::top_grid_2, iv::col_grid_0})
                EXPECT_EQ(At(g, ta, tb), At(g, fa, fb)) << a << " " << b;
        }
    EXPECT_EQ(At(iv::back_grid_0, 50, 50), 6);
    EXPECT_EQ(At(iv::ds_grid, 51, 51), 2);
    // Both events light the same cell the same way.
    EXPECT_EQ(At(iv::col_grid_1, 51, 51), At(iv::col_grid_1, 21, 21));
}

TEST_F(Paint, InPlacePasteOfAnUnchangedBufferRewritesEveryCell) {
    Brush({.column = 11, .row = 22, .w = 2, .h = 3, .tileSet = 8, .sx = 3});
    Brush({.column = 12, .row = 23, .tileSet = 5, .cliff = 3});
    CopySelection(10, 20, 13, 25);
    std::vector<double> before;
    for (int a = 10; a <= 13; ++a)
        for (int b = 20; b <= 25; ++b)
            for (InstanceVar g :
                 {iv::ds_grid, iv::back_grid_0, iv::left_grid_0, iv::left_grid_3, iv::col_grid_0})
                before.push_back(At(g, a, b));
    calls.clear();
    Var(editor, iv::select_mode) = 2;
    Var(editor, iv::select_tool_x1) = CellX(10, 20);
    Var(editor, iv::select_tool_y1) = CellY(10, 20);
    Var(editor, iv::select_tool_x2) = CellX(13, 25);
    Var(editor, iv::select_tool_y2) = CellY(13, 25);
    Paste();
    std::vector<double> after;
    for (int a = 10; a <= 13; ++a)
        for (int b = 20; b <= 25; ++b)
            for (InstanceVar g :
                 {iv::ds_grid, iv::back_grid_0, iv::left_grid_0, iv::left_grid_3, iv::col_grid_0})
                after.push_back(At(g, a, b));
    EXPECT_EQ(after, before);
    // 15 surfaces, the raised cell's 3 cliff pieces and the grass of the 9 cells never recorded,
    // which the copy does not carry.
    EXPECT_EQ(CallsOf("tile_delete").size(), 27u);
    EXPECT_EQ(CallsOf("tile_add").size(), 18u);
    EXPECT_TRUE(Call(fn::tile_exists, {At(iv::layer_0, 12, 23)}).Truth());
}

TEST_F(Paint, ClearedBufferStripsTheSelection) {
    Brush({.column = 30, .row = 30, .w = 2, .tileSet = 1});
    Brush({.column = 30, .row = 30, .tileSet = 5, .cliff = 2});
    for (InstanceVar v : editor::kClipboardGrids)
        Call(fn::ds_grid_clear, {Var(editor, v), 0});
    Var(editor, iv::paste_w) = 2;
    Var(editor, iv::paste_h) = 0;
    calls.clear();
    Var(editor, iv::select_mode) = 4;
    Var(editor, iv::select_tool_x1) = CellX(29, 30);
    Var(editor, iv::select_tool_y1) = CellY(29, 30);
    Var(editor, iv::select_tool_x2) = CellX(31, 30);
    Var(editor, iv::select_tool_y2) = CellY(31, 30);
    Paste();
    EXPECT_TRUE(CallsOf("tile_add").empty());
    EXPECT_EQ(CallsOf("tile_delete").size(), 5u);  // three surfaces, two cliff pieces
    EXPECT_EQ(At(iv::ds_grid, 30, 30), 0);
    EXPECT_EQ(Ed(iv::cliff), 0);
}

// ---- Saved and loaded again ----

// What a cell records and shows: its grids (layer ids aside), then the background and region of
// the piece found at the centre of its surface and of each cliff piece (-1 where none stands).
class PaintSaved : public Paint {
protected:
    static std::vector<double> CellRecord(int column, int row);
};

std::vector<double> PaintSaved::CellRecord(int column, int row) {
    const InstanceVar grids[] = {iv::ds_grid,    iv::back_grid_0, iv::col_grid_0, iv::col_grid_1,
                                 iv::col_grid_2, iv::left_grid_0, iv::top_grid_0, iv::left_grid_1,
                                 iv::top_grid_1, iv::left_grid_2, iv::top_grid_2};
    std::vector<double> out;
    CInstance* ctrl = Controller();
    for (InstanceVar g : grids)
        out.push_back(GridGet(Slot(ctrl, g).Int(), column, row).Real());
    const double h = GridGet(Slot(ctrl, iv::ds_grid).Int(), column, row).Real();
    const double x = 5888.0 + 32.0 * (column - row), y = 16.0 * (column + row) - 1952.0;
    const double depth = h > 0 ? -(y + 64) : -y;
    std::vector<double> centres = {y - 64 * h};  // the surface's centre
    for (int i = 0; i < h; ++i)
        centres.push_back(y - 32 - 64 * i);  // cliff piece i: the part below the level above
    for (double cy : centres) {
        const Value tile = Call(fn::tile_layer_find, {depth, x, cy});
        if (tile.Real() == -1) {
            out.insert(out.end(), {-1, -1, -1});
            continue;
        }
        for (Builtin get : {fn::tile_get_background, fn::tile_get_left, fn::tile_get_top})
            out.push_back(Call(get, {tile}).Real());
    }
    return out;
}

TEST_F(PaintSaved, PaintedTerrainComesBackFromTheMapFile) {
    Brush({.column = 60, .row = 60, .w = 2, .h = 2, .tileSet = 7, .sx = 2, .sy = 1});
    Brush({.column = 61, .row = 60, .tileSet = 5, .sx = 1, .sy = 2, .cliff = 2});
    Brush({.column = 59, .row = 61, .tileSet = 1, .sy = 2});
    std::vector<std::vector<double>> painted;
    for (int a = 58; a <= 62; ++a)
        for (int b = 58; b <= 62; ++b)
            painted.push_back(CellRecord(a, b));
    // Cell (61, 60): tileset_main_7 raised by two levels, code 7, two cliff pieces of region (64, 64).
    EXPECT_EQ(painted[3 * 5 + 2],
              (std::vector<double>{2,  7,  128 * 65793, 64 * 65793, 96 * 65793, 128, 32, 64, 64, 64,
                                   64, 17, 128,         32,         14,         64,  64, 14, 64, 64}));

    Var(Console(), iv::version) = 2;
    Var(Console(), iv::proceed_load) = 1;
    Var(Console(), iv::save_map) = "painted";
    Perform(Controller(), EVENT_OTHER, 11);
    // The save ends the match: a new one, and the map read into it.
    ASSERT_EQ(Controller(), nullptr);
    for (int32_t left : {obj::grid_handle, obj::grid_light, obj::mouse_pos})
        DestroyAll(left);
    StartUnitMatch();
    Global(gv::development) = 0;
    Var(Console(), iv::version) = 2;
    Var(Console(), iv::proceed_load) = 1;
    Var(Console(), iv::load_map) = "painted";
    Make(obj::load_bar_draw);
    CInstance* loader = Make(obj::load_1);
    for (int a = 0; a <= 8; ++a)
        Perform(loader, EVENT_ALARM, a);

    std::vector<std::vector<double>> loaded;
    for (int a = 58; a <= 62; ++a)
        for (int b = 58; b <= 62; ++b)
            loaded.push_back(CellRecord(a, b));
    EXPECT_EQ(loaded, painted);
}

}  // namespace
}  // namespace editor_test

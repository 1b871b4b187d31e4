// Cliff painting: the relayed cliff stroke (editor_ui user event 8), the brush-area event (user
// event 7) and its cliff-edge pass, over the editor fixture's match with stacks of cliff pieces
// laid in the room as the map reader lays them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Files/Object/Object_Instance.h"
#include "common/Common_Levels.h"
#include "editor/paint/Paint_Cells.h"
#include "editor/paint/Paint_Cliff.h"
#include "game/editor/EditorFixture.h"
#include "net/Net_Client.h"

using namespace wq;

namespace editor_test {
namespace {

using Row = std::vector<double>;  // a recorded call's numbers

Row Args(const std::string& call) {
    Row out;
    const char* p = call.c_str();
    for (int n = 0; std::sscanf(p, "%lf%n", &out.emplace_back(), &n) == 1; p += n) {
    }
    out.pop_back();
    return out;
}

// A piece's region in its sheet.
struct Region {
    double left, top;
};

struct CliffStroke {
    int column = 100, row = 100;
    double sx = 320, sy = 384;  // the brush's piece in cliff_1_b, in pixels
    double paintHeight = 0;
    double tileSet = 5;
    double cliff = 0;  // the message's height, which the stroke drops
};

class PaintCliff : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        StartEditor();
        Global(gv::development) = 0;
        RecordCalls({"tile_add", "tile_delete", "tile_set_blend", "mp_grid_add_cell"});
    }
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        EditorTest::TearDown();
    }

    void Stroke(const CliffStroke& c) {
        Var(editor, iv::mouse_xx_c) = CellX(c.column, c.row) + 5;  // any point of the diamond
        Var(editor, iv::mouse_yy_c) = CellY(c.column, c.row) - 2;
        Var(editor, iv::s_x_c) = c.sx;
        Var(editor, iv::s_y_c) = c.sy;
        Var(editor, iv::paint_height_cliff) = c.paintHeight;
        Var(editor, iv::tile_set_c) = c.tileSet;
        Var(editor, iv::cliff) = c.cliff;
        Perform(editor, EVENT_OTHER, 18);
    }

    // The cell's pieces taken away: the match's grass, and anything at the cell's corners.
    static void Clear(int column, int row) {
        const double x = CellX(column, row), y = CellY(column, row);
        for (double depth : {-y, -(y + 64)})
            for (int k = -1; k < 12; ++k)
                for (double found; (found = FindAt(x - 32, y - 80 - 64 * k, depth)) != -1;)
                    Call(fn::tile_delete, {found});
    }
    // A stack as the map reader lays it: height levels, a cliff_1_b piece per region given (level
    // k at y - 80 - 64 k), and the top piece (bg, left, top) when bg is not negative. Returns the
    // ids, lowest first, the top piece last.
    static Row Stack(int column, int row, double height, const std::vector<Region>& pieces, double bg = 10,
                     double left = 192, double top = 64) {
        Clear(column, row);
        SetLevel(column, row, height);
        const double x = CellX(column, row), y = CellY(column, row);
        const double depth = height > 0 ? -(y + 64) : -y;
        Row ids;
        for (size_t k = 0; k < pieces.size(); ++k)
            ids.push_back(Call(fn::tile_add,
                               {14, pieces[k].left, pieces[k].top, 64, 96, x - 32, y - 80 - 64.0 * k, depth})
                              .Real());
        if (bg >= 0)
            ids.push_back(
                Call(fn::tile_add, {bg, left, top, 64, 32, x - 32, y - 16 - 64 * height, depth}).Real());
        return ids;
    }
    static std::vector<Region> Pieces(int count) {
        std::vector<Region> out;
        for (int k = 0; k < count; ++k)
            out.push_back({64.0 * k, 96.0 * (k % 5)});
        return out;
    }

    static double FindAt(double x, double y, double depth) {
        return Call(fn::tile_layer_find, {depth, x, y}).Real();
    }
    static double At(InstanceVar grid, int column, int row) {
        return GridGet(Var(Controller(), grid).Int(), column, row).Real();
    }
    static void SetAt(InstanceVar grid, int column, int row, double v) {
        GridSet(Var(Controller(), grid).Int(), column, row, v);
    }
    static double PathCell(InstanceVar grid, int column, int row) {
        return Call(fn::mp_grid_get_cell, {Of(obj::grid_handle, grid).Get(), column, row}).Real();
    }
    static void Light(int column, int row, double r, double g, double b) {
        GridSet(Of(obj::grid_light, iv::grid_red).Get().Int(), column, row, r);
        GridSet(Of(obj::grid_light, iv::grid_green).Get().Int(), column, row, g);
        GridSet(Of(obj::grid_light, iv::grid_blue).Get().Int(), column, row, b);
    }
    std::vector<Row> Recorded(const char* name) const {
        std::vector<Row> out;
        for (const std::string& c : CallsOf(name))
            out.push_back(Args(c));
        return out;
    }
    std::vector<Row> Adds() const { return Recorded("tile_add"); }
    Row Deletes() const {
        Row out;
        for (const Row& d : Recorded("tile_delete"))
            out.push_back(d.at(0));
        return out;
    }
    // The colour tile_set_blend last gave the tile.
    double BlendOf(double tile) const {
        double colour = -1;
        for (const Row& b : Recorded("tile_set_blend"))
            if (b.at(0) == tile) colour = b.at(1);
        return colour;
    }
    static Row Piece(Region r, int column, int row, int level) {
        const double x = CellX(column, row), y = CellY(column, row);
        return {14, r.left, r.top, 64, 96, x - 32, y - 80 - 64.0 * level, -(y + 64)};
    }
    double ListSize(InstanceVar list) const { return Call(fn::ds_list_size, {Var(editor, list)}).Real(); }
};

// ---- The relayed stroke and the received state ----

TEST_F(PaintCliff, RelayedStrokesFillTheStateAndTheCliffStrokePaints) {
    const std::vector<int32_t> clients = IdsOf(obj::client_main);
    ASSERT_FALSE(clients.empty());
    CInstance* client = Instance_FindById(clients.front());
    auto relay = [&](uint32_t id, double setHeight, double height) {
        Var(client, iv::side_receive) = 3;
        Var(client, iv::mouse_xx) = CellX(50, 50);
        Var(client, iv::mouse_yy) = CellY(50, 50);
        Var(client, iv::s_x) = 320;
        Var(client, iv::s_y) = 384;
        Var(client, iv::brush) = 2;
        Var(client, iv::tile_set) = 4;
        Var(client, iv::set_height) = setHeight;
        Var(client, iv::get_w) = 1;
        Var(client, iv::get_h) = 1;
        Var(client, iv::get_c) = height;
        Var(client, iv::get_a) = 1;
        Scope s("test", client, client);
        net::ApplyEditorAction(s, id);
    };
    relay(101, 32, 0);
    EXPECT_EQ(Ed(iv::brush_c), 2);
    EXPECT_EQ(Ed(iv::paint_height), 32);
    EXPECT_EQ(Ed(iv::receive_tile_set), 12);

    const Row ids = Stack(50, 50, 2, Pieces(2));
    calls.clear();
    relay(120, 64, 7);
    EXPECT_EQ(Ed(iv::side_receive_c), 3);
    EXPECT_EQ(Ed(iv::tile_set_c), 5);
    EXPECT_EQ(Ed(iv::receive_tile_set), 13);
    EXPECT_EQ(Ed(iv::paint_height_cliff), 64);
    EXPECT_EQ(Ed(iv::append), 1);
    EXPECT_EQ(Ed(iv::brush_c), 2);        // the terrain stroke's, kept
    EXPECT_EQ(Ed(iv::paint_height), 32);  // the terrain stroke's, kept
    EXPECT_EQ(Ed(iv::cliff), 2);          // the cell's height, not the message's 7
    EXPECT_EQ(Deletes(), ids);
    ASSERT_EQ(Adds().size(), 3u);
    EXPECT_EQ(Adds()[1], Piece({320, 384}, 50, 50, 1));  // the brush's piece at level 1

    relay(101, 96, 0);
    EXPECT_EQ(Ed(iv::paint_height), 96);
    EXPECT_EQ(Ed(iv::paint_height_cliff), 64);
    EXPECT_EQ(Ed(iv::append), 1);
}

TEST_F(PaintCliff, TileSetTableAndTheDevelopmentGate) {
    struct Case {
        double tileSet, expected;
    } cases[] = {{6, 16}, {0, 16}, {12, 16}, {14, 16}, {15, 16}, {5, 13}, {11, 21}, {14, 21}};
    for (const Case& c : cases) {
        Stroke({.tileSet = c.tileSet});
        EXPECT_EQ(Ed(iv::receive_tile_set), c.expected) << c.tileSet;
    }

    Global(gv::development) = 1;
    Stack(60, 60, 2, Pieces(2));
    Call(fn::ds_list_add, {Var(editor, iv::cliff_store), 5});
    calls.clear();
    Stroke({.column = 60, .row = 60, .tileSet = 1, .cliff = 9});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Ed(iv::receive_tile_set), 21);
    EXPECT_EQ(Ed(iv::cliff), 9);
    EXPECT_EQ(Call(fn::ds_list_size, {Var(editor, iv::cliff_store)}).Real(), 1);
}

TEST_F(PaintCliff, WithoutTheMatchsLightNothingIsPainted) {
    const Row ids = Stack(70, 70, 1, Pieces(1));
    DestroyAll(obj::grid_light);
    calls.clear();
    Stroke({.column = 70, .row = 70});
    EXPECT_TRUE(calls.empty());
    for (double id : ids)
        EXPECT_TRUE(Call(fn::tile_exists, {id}).Truth());
}

// ---- Addressing ----

TEST_F(PaintCliff, TheBrushPointNamesTheCellAndItsDepth) {
    struct Case {
        double px, py;
        double setX, setY;
    } cases[] = {{5888, -1954, 5888, -1952}, {5920, -1954, 5920, -1936}};
    for (const Case& c : cases) {
        calls.clear();
        Var(editor, iv::mouse_xx_c) = c.px;
        Var(editor, iv::mouse_yy_c) = c.py;
        Var(editor, iv::tile_set_c) = 5;
        Var(editor, iv::cliff) = 3;
        Perform(editor, EVENT_OTHER, 18);
        EXPECT_EQ(Ed(iv::mouse_set_x), c.setX);
        EXPECT_EQ(Ed(iv::mouse_set_y), c.setY);
        EXPECT_EQ(Ed(iv::cliff), 0);  // a ground cell: the message's 3 is dropped
        // The grass comes back where it was, at depth -mouse_set_y.
        ASSERT_EQ(Adds().size(), 1u) << c.px;
        EXPECT_EQ(Adds()[0][5], c.setX - 32);
        EXPECT_EQ(Adds()[0][6], c.setY - 16);
        EXPECT_EQ(Adds()[0][7], -c.setY);
    }

    // A raised cell lifts the depth by 64 whatever its height; a negative height does not.
    const double y = CellY(80, 80);
    for (double height : {2.0, 0.5, -1.0}) {
        Stack(80, 80, height, height > 0 ? Pieces(static_cast<int>(height + 0.5)) : std::vector<Region>{});
        calls.clear();
        Stroke({.column = 80, .row = 80, .paintHeight = 9999});
        ASSERT_FALSE(Adds().empty()) << height;
        EXPECT_EQ(Adds().back()[6], y - 16 - 64 * height) << height;
        EXPECT_EQ(Adds().back()[7], height > 0 ? -(y + 64) : -y) << height;
    }
}

// ---- The stack ----

TEST_F(PaintCliff, TheStackIsRebuiltWithTheBrushPieceAtThePaintedLevel) {
    const int c = 100, r = 100;
    const std::vector<Region> noted = {{0, 0}, {64, 96}, {128, 192}};
    const Region brush{320, 384};
    struct Case {
        double paintHeight;
        int brushLevel;  // -1: none
    } cases[] = {{64, 1}, {96, -1}, {192, -1}, {0, 0}, {128, 2}};
    for (const Case& k : cases) {
        const Row ids = Stack(c, r, 3, noted);
        calls.clear();
        Stroke({.column = c, .row = r, .paintHeight = k.paintHeight});
        // Levels 0, 1 and 2 come off in order, then the top piece.
        EXPECT_EQ(Deletes(), ids) << k.paintHeight;
        const auto adds = Adds();
        ASSERT_EQ(adds.size(), 4u);
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(adds[level], Piece(level == k.brushLevel ? brush : noted[level], c, r, level))
                << k.paintHeight << " level " << level;
        const double x = CellX(c, r), y = CellY(c, r);
        EXPECT_EQ(adds[3], (Row{10, 192, 64, 64, 32, x - 32, y - 208, -(y + 64)}));
        EXPECT_EQ(At(iv::ds_grid, c, r), 3);
        EXPECT_EQ(ListSize(iv::cliff_store), 3);
    }
}

TEST_F(PaintCliff, ShortStacksAndStacksWithoutATopPiece) {
    const int c = 110, r = 90;
    // Level 2 missing: it takes the brush's piece.
    Stack(c, r, 3, {{0, 0}, {64, 96}});  // the top piece over the gap
    const double x = CellX(c, r), y = CellY(c, r);
    calls.clear();
    Stroke({.column = c, .row = r, .paintHeight = 9999});
    auto adds = Adds();
    ASSERT_EQ(adds.size(), 4u);
    EXPECT_EQ(adds[0], Piece({0, 0}, c, r, 0));
    EXPECT_EQ(adds[1], Piece({64, 96}, c, r, 1));
    EXPECT_EQ(adds[2], Piece({320, 384}, c, r, 2));

    // No top piece: the cliff pieces come back as they were, paths untouched.
    const Row ids = Stack(c, r, 2, {{0, 96}, {128, 0}}, -1);
    calls.clear();
    Stroke({.column = c, .row = r, .paintHeight = 0});
    EXPECT_EQ(Deletes(), ids);
    adds = Adds();
    ASSERT_EQ(adds.size(), 2u);
    EXPECT_EQ(adds[0], Piece({0, 96}, c, r, 0));
    EXPECT_EQ(adds[1], Piece({128, 0}, c, r, 1));
    EXPECT_TRUE(Recorded("mp_grid_add_cell").empty());
    EXPECT_EQ(At(iv::layer_2, c, r), FindAt(x, y - 144, -(y + 64)));
    EXPECT_EQ(At(iv::left_grid_2, c, r), 128);

    // A cliff piece where the top piece belongs is found but not taken: the level is rebuilt and
    // nothing goes on top, so layer 0 keeps the last level's piece.
    Stack(c, r, 1, {{0, 0}}, -1);
    for (int twice = 0; twice < 2; ++twice)
        Call(fn::tile_add, {14, 64, 0, 64, 96, x - 32, y - 144, -(y + 64)});
    calls.clear();
    Stroke({.column = c, .row = r, .paintHeight = 0});
    adds = Adds();
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0], Piece({320, 384}, c, r, 0));
    EXPECT_EQ(At(iv::layer_0, c, r), At(iv::layer_1, c, r));
    EXPECT_EQ(At(iv::col_grid_0, c, r), At(iv::col_grid_1, c, r));
    EXPECT_EQ(At(iv::left_grid_0, c, r), 320);
}

// ---- Light, grids and paths ----

TEST_F(PaintCliff, EachLevelIsLitByItsHeightAndTheCellsLight) {
    Stack(120, 120, 7, Pieces(7));
    calls.clear();
    Stroke({.column = 120, .row = 120, .paintHeight = 9999});
    EXPECT_EQ(At(iv::col_grid_1, 120, 120), 4210752);
    EXPECT_EQ(At(iv::col_grid_2, 120, 120), 96 * 65793);
    EXPECT_EQ(At(iv::col_grid_7, 120, 120), 16777215);
    EXPECT_EQ(BlendOf(At(iv::layer_1, 120, 120)), 4210752);
    EXPECT_EQ(BlendOf(At(iv::layer_0, 120, 120)), 16777215);

    Stack(121, 120, 1, Pieces(1));
    Light(121, 120, 40, 0, -100);
    Stroke({.column = 121, .row = 120, .paintHeight = 9999});
    EXPECT_EQ(At(iv::col_grid_1, 121, 120), 16488);
    Var(Console(), iv::base_rgb_red) = 100.7;  // cut, not rounded
    Stack(123, 120, 1, Pieces(1));
    Stroke({.column = 123, .row = 120, .paintHeight = 9999});
    EXPECT_EQ(At(iv::col_grid_1, 123, 120), 100 + 64 * 256 + 64 * 65536);

    // The restored top piece: the base colour lifted by the cell's height, clamped.
    struct Case {
        double red, others, multiplier, height, colour;
    } cases[] = {{100, 100, 20, 3, 160 * 65793.0}, {250, 64, 10, 2, 255 + 84 * 256 + 84 * 65536.0}};
    for (const Case& k : cases) {
        Var(Console(), iv::base_rgb_red) = k.red;
        Var(Console(), iv::base_rgb_green) = k.others;
        Var(Console(), iv::base_rgb_blue) = k.others;
        Var(Console(), iv::blend_multiplier) = k.multiplier;
        Stack(122, 120, k.height, Pieces(static_cast<int>(k.height)));
        Stroke({.column = 122, .row = 120});
        EXPECT_EQ(At(iv::col_grid_0, 122, 120), k.colour) << k.red;
        EXPECT_EQ(BlendOf(At(iv::layer_0, 122, 120)), k.colour) << k.red;
    }
}

TEST_F(PaintCliff, LevelGridsAndPaths) {
    const int c = 130, r = 140;
    Call(fn::mp_grid_clear_cell, {Of(obj::grid_handle, iv::grid3).Get(), c, r});
    Stack(c, r, 10, Pieces(10));
    calls.clear();
    Stroke({.column = c, .row = r, .paintHeight = 9999});
    const double x = CellX(c, r), y = CellY(c, r);
    for (int level = 0; level < 8; ++level) {
        // The level's piece, found by its centre.
        EXPECT_EQ(At(common::kLayerLists[level + 1], c, r), FindAt(x, y - 32 - 64 * level, -(y + 64)))
            << level;
        EXPECT_EQ(At(common::kLeftGrids[level + 1], c, r), 64.0 * level) << level;
        EXPECT_EQ(At(common::kTopGrids[level + 1], c, r), 96.0 * (level % 5)) << level;
    }
    // Levels 8 and 9 reach only layer 0; its place grids end on level 9, its id on the top piece.
    EXPECT_EQ(At(iv::left_grid_0, c, r), 576);
    EXPECT_EQ(At(iv::top_grid_0, c, r), 384);
    EXPECT_EQ(At(iv::layer_0, c, r), FindAt(x - 32, y - 656, -(y + 64)));
    EXPECT_EQ(Recorded("tile_set_blend").size(), 11u);
    EXPECT_EQ(PathCell(iv::grid, c, r), -1);
    EXPECT_EQ(PathCell(iv::grid1, c, r), -1);
    EXPECT_EQ(PathCell(iv::grid2, c, r), -1);
    EXPECT_EQ(PathCell(iv::grid3, c, r), 0);

    // A flat cell makes no pass and blocks nothing.
    Stack(c + 1, r, 0, {});
    calls.clear();
    Stroke({.column = c + 1, .row = r});
    EXPECT_TRUE(Recorded("mp_grid_add_cell").empty());
    EXPECT_EQ(PathCell(iv::grid, c + 1, r), 0);
}

TEST_F(PaintCliff, CellMinusOneIsWrittenAsColumnZeroAndMinusTwoNowhere) {
    // Cell (-1, 5) reads and writes column 0.
    SetLevel(0, 5, 1);
    const double x = CellX(-1, 5), y = CellY(-1, 5);
    Call(fn::tile_add, {14, 64, 0, 64, 96, x - 32, y - 80, -(y + 64)});
    Call(fn::tile_add, {10, 0, 0, 64, 32, x - 32, y - 80, -(y + 64)});
    Stroke({.column = -1, .row = 5, .paintHeight = 9999});
    EXPECT_EQ(At(iv::layer_1, 0, 5), FindAt(x, y - 32, -(y + 64)));
    EXPECT_EQ(At(iv::left_grid_1, 0, 5), 64);
    EXPECT_EQ(PathCell(iv::grid, 0, 5), -1);

    // Cell (-2, 5): its height is read from cell (0, 0), nothing is written, the pieces are placed.
    SetLevel(0, 0, 1);
    SetAt(iv::left_grid_1, 0, 0, 7);
    const double x2 = CellX(-2, 5), y2 = CellY(-2, 5);
    Call(fn::tile_add, {14, 128, 0, 64, 96, x2 - 32, y2 - 80, -(y2 + 64)});
    Call(fn::tile_add, {10, 0, 0, 64, 32, x2 - 32, y2 - 80, -(y2 + 64)});
    calls.clear();
    Stroke({.column = -2, .row = 5, .paintHeight = 9999});
    EXPECT_EQ(Adds().size(), 2u);
    EXPECT_TRUE(trace.Has("index out of bounds writing [-1,5]") ||
                message.Has("index out of bounds writing [-1,5]"));
    EXPECT_EQ(At(iv::left_grid_1, 0, 5), 64);
    EXPECT_EQ(At(iv::left_grid_1, 0, 0), 7);
}

// ---- A top piece from another tile set ----

TEST_F(PaintCliff, AnotherTileSetLaysANewTopPiece) {
    const int c = 140, r = 100;
    const double x = CellX(c, r), y = CellY(c, r);
    Var(Console(), iv::base_rgb_red) = 100;
    Var(Console(), iv::base_rgb_green) = 100;
    Var(Console(), iv::base_rgb_blue) = 100;
    Var(Console(), iv::blend_multiplier) = 20;
    Light(c, r, 50, 50, 50);
    struct Case {
        double height;
        Row add;
        double depth, colour;
    } cases[] = {
        {0, {9, 128, 96, 64, 32, x - 32, y - 16, -y}, -y, 100 * 65793.0},
        {2, {9, 128, 96, 64, 32, x - 32, y - 144, -(y + 64)}, -(y + 64), 140 * 65793.0},
    };
    for (const Case& k : cases) {
        Stack(c, r, k.height, Pieces(static_cast<int>(k.height)));
        SetAt(iv::col_grid_0, c, r, 12345);
        calls.clear();
        Stroke({.column = c, .row = r, .sx = 2, .sy = 3, .tileSet = 1});
        ASSERT_FALSE(Adds().empty());
        EXPECT_EQ(Adds().back(), k.add) << k.height;
        const double tile = FindAt(x - 32, y - 16 - 64 * k.height, k.depth);
        EXPECT_EQ(At(iv::layer_0, c, r), tile);
        EXPECT_EQ(BlendOf(tile), k.colour) << k.height;
        EXPECT_EQ(At(iv::left_grid_0, c, r), 128);
        EXPECT_EQ(At(iv::top_grid_0, c, r), 96);
        EXPECT_EQ(At(iv::x_grid_0, c, r), x - 32);
        EXPECT_EQ(At(iv::y_grid_0, c, r), y - 16);
        EXPECT_EQ(At(iv::back_grid_0, c, r), 1);  // tileset_main_1's palette code
        EXPECT_EQ(At(iv::depth_grid_0, c, r), k.depth);
        if (k.height > 0) {
            EXPECT_EQ(At(iv::col_grid_0, c, r), 170 * 65793.0);  // level 1's, with the cell's light
        } else {
            EXPECT_EQ(At(iv::col_grid_0, c, r), 12345);
        }
    }
}

// ---- The brush-area event ----

class PaintArea : public PaintCliff {
protected:
    void Area(int column, int row, double w, double h, double tileSet, double cliff = 0, double sx = 1,
              double sy = 2) {
        Var(editor, iv::mouse_xx_c) = CellX(column, row);
        Var(editor, iv::mouse_yy_c) = CellY(column, row) + 3;
        Var(editor, iv::set_w) = w;
        Var(editor, iv::set_h) = h;
        Var(editor, iv::tile_set_c) = tileSet;
        Var(editor, iv::cliff) = cliff;
        Var(editor, iv::s_x_c) = sx;
        Var(editor, iv::s_y_c) = sy;
        Perform(editor, EVENT_OTHER, 17);
    }
    // The ground cells whose new top piece (tileset_main_3, region (64, 64)) was added, in order.
    std::vector<std::pair<int, int>> Visited() const {
        std::vector<std::pair<int, int>> out;
        for (const Row& a : Adds()) {
            const double x = a[5] + 32, y = a[6] + 16;
            // x = 5888 + 32 (i - j), y = 16 (i + j) - 1952
            const double sum = (y + 1952) / 16, diff = (x - 5888) / 32;
            out.push_back({static_cast<int>((sum + diff) / 2), static_cast<int>((sum - diff) / 2)});
        }
        return out;
    }
};

TEST_F(PaintArea, WalksTheBlockBesideTheBrushCell) {
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        double w, h;
        Cells cells;
    } cases[] = {
        {1, 1, {{51, 50}}},
        {2, 1, {{50, 50}, {51, 50}, {52, 50}}},
        {2, 2, {{50, 49}, {51, 49}, {52, 49}, {50, 50}, {51, 50}, {52, 50}, {50, 51}, {51, 51}, {52, 51}}},
        {0.5, 1, {}},
        {1, 0, {}},
    };
    for (const Case& k : cases) {
        calls.clear();
        Area(50, 50, k.w, k.h, 3);
        EXPECT_EQ(Visited(), k.cells) << k.w << " x " << k.h;
        for (const Row& a : Adds())
            EXPECT_EQ((Row{a[0], a[1], a[2], a[7]}), (Row{11, 64, 64, -(a[6] + 16)}));
        EXPECT_EQ(Ed(iv::receive_tile_set), 11);
    }
    // A cell off the brush cell's height keeps its top piece.
    SetLevel(51, 60, 1);
    calls.clear();
    Area(50, 60, 2, 1, 3);
    EXPECT_EQ(Visited(), (Cells{{50, 60}, {52, 60}}));
}

TEST_F(PaintArea, CliffSetRaisesStacksAndPutsTheTopBack) {
    const double x = CellX(71, 70), y = CellY(71, 70);
    Area(70, 70, 1, 1, 5, 3, 2, 1);
    const auto adds = Adds();
    ASSERT_EQ(adds.size(), 4u);
    for (int level = 0; level < 3; ++level)
        EXPECT_EQ(adds[level], (Row{14, 128, 32, 64, 96, x - 32, y - 80 - 64.0 * level, -(y + 64)}));
    // The match's grass, taken off the ground and put back on top.
    EXPECT_EQ((Row{adds[3][3], adds[3][4], adds[3][5], adds[3][6], adds[3][7]}),
              (Row{64, 32, x - 32, y - 208, -(y + 64)}));
    EXPECT_EQ(Recorded("mp_grid_add_cell").size(), 3u);
    EXPECT_EQ(At(iv::ds_grid, 71, 70), 3);
    EXPECT_EQ(PathCell(iv::grid, 71, 70), -1);
    EXPECT_EQ(PathCell(iv::grid1, 71, 70), 0);

    // Painted again with cliff 1: the three pieces come off, one goes on, the top follows it.
    calls.clear();
    Area(70, 70, 1, 1, 5, 1, 0, 0);
    EXPECT_EQ(Deletes().size(), 4u);
    ASSERT_EQ(Adds().size(), 2u);
    EXPECT_EQ(Adds()[1][6], y - 80);
    EXPECT_EQ(At(iv::ds_grid, 71, 70), 1);

    // Nothing taken off yet in the run: background 0 cut at (0, 0).
    Clear(81, 80);
    calls.clear();
    Area(80, 80, 1, 1, 5);
    ASSERT_EQ(Adds().size(), 1u);
    EXPECT_EQ(Adds()[0], (Row{0, 0, 0, 64, 32, CellX(81, 80) - 32, CellY(81, 80) - 16, -CellY(81, 80)}));

    Global(gv::development) = 1;
    calls.clear();
    Area(70, 70, 2, 2, 5, 2);
    EXPECT_TRUE(calls.empty());
}

// ---- The cliff-edge pass ----

TEST_F(PaintArea, EdgePassAddsAPieceWhereExactlyOneNeighbourIsLower) {
    auto block = [](int c0, int r0, double height) {
        for (int c = c0 - 4; c <= c0 + 3; ++c)
            for (int r = r0 - 4; r <= r0 + 3; ++r)
                SetLevel(c, r, height);
    };
    auto pass = [&](int c0, int r0, double height, double raised) {
        calls.clear();
        Var(editor, iv::mouse_xx_c) = CellX(c0, r0) + 4;
        Var(editor, iv::mouse_yy_c) = CellY(c0, r0);
        Scope s("test", editor, editor);
        paint::CliffEdgePass(s, height, raised);
        return Adds();
    };
    auto edge = [](int c, int r, double left, double top, double height, double raised) {
        const double x = 5920 + 32.0 * (c - r), y = -1936 + 16.0 * (c + r);
        return Row{15, left, top, 64, 32, x - 32, y - 16 - 64 * height, -(y + 64 * raised)};
    };

    // One low cell (99, 99) next to the stroke (100, 100): the iterations (-2, -2), (-2, 0) and
    // (-1, -1) see it as their south-west, north-east and north-west neighbour, in that order.
    block(100, 100, 1);
    SetLevel(100, 100, 5);  // the stroke's own height only opens the pass
    for (double low : {0.0, 0.9}) {
        SetLevel(99, 99, low);
        EXPECT_EQ(pass(100, 100, 1, 1),
                  (std::vector<Row>{edge(98, 98, 128, 192, 1, 1), edge(98, 100, 128, 0, 1, 1),
                                    edge(99, 99, 64, 128, 1, 1)}))
            << low;
    }
    EXPECT_EQ(Ed(iv::mouse_set_x), 5920);
    EXPECT_EQ(Ed(iv::mouse_set_y), -1936 + 16 * 200);
    SetLevel(99, 99, 1 - 1e-11);  // within the epsilon: not lower
    EXPECT_TRUE(pass(100, 100, 1, 1).empty());
    // A second low cell (100, 98): (98, 98) and (99, 99) now see two lower neighbours and get
    // nothing, (100, 98) sees one.
    SetLevel(99, 99, 0);
    SetLevel(100, 98, 0);
    EXPECT_EQ(pass(100, 100, 1, 1),
              (std::vector<Row>{edge(98, 100, 128, 0, 1, 1), edge(100, 98, 64, 128, 1, 1)}));
    SetLevel(100, 100, 0);  // a stroke on the ground tests nothing
    EXPECT_TRUE(pass(100, 100, 1, 1).empty());

    // Cell (100, 102) with its north-east neighbour one below.
    block(100, 102, 2);
    SetLevel(101, 101, 1);
    const auto adds = pass(100, 102, 2, 1);
    ASSERT_EQ(adds.size(), 3u);
    EXPECT_EQ(adds.back(), (Row{15, 128, 0, 64, 32, 5824, 1152, -1360}));

    // The brush-area event never runs it while painting.
    calls.clear();
    Area(100, 102, 1, 1, 3);
    for (const Row& a : Adds())
        EXPECT_NE(a[0], 15);
}

}  // namespace
}  // namespace editor_test

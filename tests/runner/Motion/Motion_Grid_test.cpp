#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <utility>
#include <vector>

#include "Files/DataStructures/DS_Grid.h"
#include "Files/Graphics/Draw_Interface.h"
#include "Files/Motion/Motion_Grid.h"
#include "Files/Path/Path_Class.h"
#include "Files/Runner/Runner_Reset.h"
#include "runner/Collision/CollisionTestSupport.h"
#include "runner/Graphics/Texture_TestSupport.h"

namespace {
using Cell = std::pair<int32_t, int32_t>;

class MotionGrid : public ::testing::Test {
protected:
    void SetUp() override { Runtime_ResetAll(); }
    void TearDown() override { Runtime_ResetAll(); }

    // A grid at (0, 0) with 32-pixel cells and the given forbidden cells.
    int32_t Grid(int32_t hcells, int32_t vcells, const std::vector<Cell>& walls) {
        int32_t g = MotionGrid_Create(0, 0, hcells, vcells, 32, 32);
        for (const Cell& w : walls)
            MotionGrid_AddCell(g, w.first, w.second);
        return g;
    }
    static int32_t Centre(int32_t c) { return c * 32 + 16; }
    // The cells the path's points fall in.
    static std::vector<Cell> Cells(const CPath& p) {
        std::vector<Cell> out;
        for (int i = 0; i < p.GetNumber(); ++i)
            out.emplace_back(static_cast<int32_t>(p.GetPoint(i).x) / 32,
                             static_cast<int32_t>(p.GetPoint(i).y) / 32);
        return out;
    }
    static bool AllSettled(int32_t g, int32_t hcells, int32_t vcells) {
        for (int h = 0; h < hcells; ++h)
            for (int v = 0; v < vcells; ++v) {
                int32_t c = MotionGrid_GetCell(g, h, v);
                if (c != 0 && c != -1) return false;
            }
        return true;
    }
};

// An independent breadth-first distance: a diagonal step needs both orthogonal cells beside it
// open. -1 when unreachable.
int32_t Distance(int32_t W, int32_t H, const std::vector<std::vector<bool>>& wall, Cell s, Cell g,
                 bool diag) {
    std::vector<std::vector<int32_t>> d(W, std::vector<int32_t>(H, -1));
    auto open = [&](int h, int v) { return h >= 0 && h < W && v >= 0 && v < H && !wall[h][v]; };
    std::deque<Cell> q{s};
    d[s.first][s.second] = 0;
    while (!q.empty()) {
        auto [h, v] = q.front();
        q.pop_front();
        for (int dh = -1; dh <= 1; ++dh)
            for (int dv = -1; dv <= 1; ++dv) {
                if ((dh == 0 && dv == 0) || (!diag && dh != 0 && dv != 0)) continue;
                int nh = h + dh, nv = v + dv;
                if (!open(nh, nv) || d[nh][nv] >= 0) continue;
                if (dh != 0 && dv != 0 && (!open(h + dh, v) || !open(h, v + dv))) continue;
                d[nh][nv] = d[h][v] + 1;
                q.emplace_back(nh, nv);
            }
    }
    return d[g.first][g.second];
}
}  // namespace

TEST_F(MotionGrid, StartAndGoalInOneCellGiveTwoPoints) {
    int32_t g = Grid(4, 4, {});
    CPath p;
    ASSERT_TRUE(MotionGrid_Path(g, &p, 40, 41, 60, 62, true));
    ASSERT_EQ(p.GetNumber(), 2);
    EXPECT_EQ(p.GetPoint(0).x, 40.0f);
    EXPECT_EQ(p.GetPoint(0).y, 41.0f);
    EXPECT_EQ(p.GetPoint(1).x, 60.0f);
    EXPECT_EQ(p.GetPoint(1).y, 62.0f);
    EXPECT_FALSE(p.GetClosed());
    EXPECT_EQ(p.GetKind(), 0u);
    EXPECT_EQ(p.GetPoint(1).speed, 100.0f);
}

TEST_F(MotionGrid, RefusedSearchesLeaveThePathAsItWas) {
    int32_t g = Grid(4, 4, {{3, 3}});
    CPath p;
    p.AddPoint(1, 2, 3);
    struct Case {
        int32_t xs, ys, xg, yg;
    } cases[] = {
        {10, 10, Centre(3), Centre(3)},  // goal on a forbidden cell
        {10, 10, 128, 10},               // goal one pixel right of the grid
        {-1, 10, 20, 20},                // start left of the grid
        {Centre(3), Centre(3), 10, 10},  // start on a forbidden cell
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(MotionGrid_Path(g, &p, c.xs, c.ys, c.xg, c.yg, true));
        EXPECT_EQ(p.GetNumber(), 1);
        EXPECT_EQ(p.GetPoint(0).speed, 3.0f);
    }
    EXPECT_FALSE(MotionGrid_Path(g, nullptr, 10, 10, 20, 20, true));
    EXPECT_FALSE(MotionGrid_Path(g + 1, &p, 10, 10, 20, 20, true));

    // Walled off: the search runs, fails, and every reached cell is free again.
    int32_t w = Grid(5, 1, {{2, 0}});
    EXPECT_FALSE(MotionGrid_Path(w, &p, Centre(0), Centre(0), Centre(4), Centre(0), true));
    EXPECT_EQ(p.GetNumber(), 1);
    EXPECT_TRUE(AllSettled(w, 5, 1));
}

TEST_F(MotionGrid, RoutesFollowTheNeighbourRules) {
    struct Case {
        const char* what;
        std::vector<Cell> walls;
        Cell start, goal;
        bool diag;
        std::vector<Cell> cells;  // of the path's points, start and goal included
    } cases[] = {
        // Equal routes: walking back from the goal takes left, then right, then up, then down.
        {"orthogonal ties", {}, {0, 0}, {2, 2}, false, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        {"free diagonal", {}, {0, 0}, {2, 2}, true, {{0, 0}, {1, 1}, {2, 2}}},
        // A single forbidden cell in the middle: no diagonal step may touch it.
        {"around one cell", {{1, 1}}, {0, 0}, {2, 2}, true, {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}},
        // Two cells of the same distance lie diagonally next to the goal's neighbour; the one
        // between two forbidden cells is never taken.
        {"between two walls",
         {{0, 1}, {0, 4}, {1, 2}, {2, 2}, {3, 1}},
         {4, 3},
         {1, 1},
         true,
         {{4, 3}, {4, 2}, {4, 1}, {4, 0}, {3, 0}, {2, 0}, {1, 1}}},
    };
    for (const Case& c : cases) {
        MotionGrid_DestroyAll();
        int32_t g = Grid(5, 5, c.walls);
        CPath p;
        ASSERT_TRUE(MotionGrid_Path(g, &p, Centre(c.start.first), Centre(c.start.second),
                                    Centre(c.goal.first), Centre(c.goal.second), c.diag))
            << c.what;
        EXPECT_EQ(Cells(p), c.cells) << c.what;
        EXPECT_TRUE(AllSettled(g, 5, 5)) << c.what;
    }
}

TEST_F(MotionGrid, RandomGridsGiveShortestValidPaths) {
    std::mt19937 random(20240611);
    const int W = 14, H = 11;
    for (int trial = 0; trial < 400; ++trial) {
        MotionGrid_DestroyAll();
        std::vector<std::vector<bool>> wall(W, std::vector<bool>(H, false));
        std::vector<Cell> walls;
        for (int h = 0; h < W; ++h)
            for (int v = 0; v < H; ++v)
                if (random() % 100 < 30) {
                    wall[h][v] = true;
                    walls.emplace_back(h, v);
                }
        Cell s{static_cast<int32_t>(random() % W), static_cast<int32_t>(random() % H)};
        Cell t{static_cast<int32_t>(random() % W), static_cast<int32_t>(random() % H)};
        if (wall[s.first][s.second] || wall[t.first][t.second]) continue;
        bool diag = trial % 2 == 0;
        int32_t g = Grid(W, H, walls);
        CPath p;
        bool found = MotionGrid_Path(g, &p, Centre(s.first) - 3, Centre(s.second) + 5, Centre(t.first) + 7,
                                     Centre(t.second) - 2, diag);
        int32_t expected = Distance(W, H, wall, s, t, diag);
        ASSERT_EQ(found, expected >= 0) << "trial " << trial;
        ASSERT_TRUE(AllSettled(g, W, H)) << "trial " << trial;
        if (!found) continue;
        std::vector<Cell> cells = Cells(p);
        // Start and goal points exactly, one point per cell between (the start and goal cells
        // themselves are not repeated unless they are the same cell).
        EXPECT_EQ(p.GetPoint(0).x, Centre(s.first) - 3.0f);
        EXPECT_EQ(p.GetPoint(p.GetNumber() - 1).y, Centre(t.second) - 2.0f);
        // Orthogonal searches are shortest. With diagonals the search takes a diagonal step only
        // while both cells beside it are still unreached, so a route may be longer, never shorter.
        if (s == t)
            ASSERT_EQ(cells.size(), 2u);
        else if (diag)
            ASSERT_GE(static_cast<int32_t>(cells.size()), expected + 1) << "trial " << trial;
        else
            ASSERT_EQ(static_cast<int32_t>(cells.size()), expected + 1) << "trial " << trial;
        for (size_t i = 1; i < cells.size(); ++i) {
            int dh = cells[i].first - cells[i - 1].first, dv = cells[i].second - cells[i - 1].second;
            ASSERT_LE(std::abs(dh), 1);
            ASSERT_LE(std::abs(dv), 1);
            ASSERT_FALSE(wall[cells[i].first][cells[i].second]);
            if (dh != 0 && dv != 0) {
                ASSERT_TRUE(diag);
                ASSERT_FALSE(wall[cells[i - 1].first + dh][cells[i - 1].second]) << "trial " << trial;
                ASSERT_FALSE(wall[cells[i - 1].first][cells[i - 1].second + dv]) << "trial " << trial;
            }
        }
    }
}

TEST_F(MotionGrid, WideSearchesGrowTheSharedQueue) {
    // From the middle of an open 1200 × 1200 grid the search front holds more than 4,096 cells.
    int32_t g = Grid(1200, 1200, {});
    CPath p;
    ASSERT_TRUE(MotionGrid_Path(g, &p, Centre(600), Centre(600), 5, 5, true));
    EXPECT_EQ(p.GetNumber(), 601);  // 600 diagonal steps
    EXPECT_EQ(Cells(p)[300], (Cell{300, 300}));
    EXPECT_TRUE(AllSettled(g, 1200, 1200));
    ASSERT_TRUE(MotionGrid_Path(g, &p, 5, 5, 1199 * 32, 5, false));  // the grown queue serves again
    EXPECT_EQ(p.GetNumber(), 1200);
}

TEST_F(MotionGrid, RectanglesMarkTheCellsTheyTouch) {
    int32_t g = Grid(4, 4, {});
    MotionGrid_AddRectangle(g, -50, -50, 10, 10);
    for (int h = 0; h < 4; ++h)
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(MotionGrid_GetCell(g, h, v), (h == 0 && v == 0) ? -1 : 0);
    MotionGrid_AddRectangle(g, 100, 70, 40, 1000);  // corners in any order; limited to the grid
    EXPECT_EQ(MotionGrid_GetCell(g, 1, 2), -1);
    EXPECT_EQ(MotionGrid_GetCell(g, 3, 3), -1);
    EXPECT_EQ(MotionGrid_GetCell(g, 1, 1), 0);
    MotionGrid_ClearRectangle(g, 0, 0, 127, 127);
    EXPECT_TRUE(AllSettled(g, 4, 4));
    EXPECT_EQ(MotionGrid_GetCell(g, 0, 0), 0);
    MotionGrid_AddRectangle(g, 200, 0, 300, 50);  // right of the grid
    EXPECT_EQ(MotionGrid_GetCell(g, 3, 0), 0);

    MotionGrid_AddCell(g, 2, 2);
    MotionGrid_AddCell(g, 9, 9);
    EXPECT_EQ(MotionGrid_GetCell(g, 2, 2), -1);
    EXPECT_EQ(MotionGrid_GetCell(g, 9, 9), -1);  // outside reads -1
    MotionGrid_ClearAll(g);
    EXPECT_EQ(MotionGrid_GetCell(g, 2, 2), 0);
}

// Instances of a loaded room mark the cells their box covers, or (precise) the cells their mask meets.
class MotionGridInstances : public CollisionWorld {
protected:
    void SetUp() override {
        CollisionWorld::SetUp();
        MotionGrid_DestroyAll();
        game.objects = {world::MakeObject("a"), world::MakeObject("b")};
        game.rooms = {world::MakeRoom("r")};
        Start(false);
    }
    void TearDown() override {
        MotionGrid_DestroyAll();
        CollisionWorld::TearDown();
    }
};

TEST_F(MotionGridInstances, InstancesMarkTheirBoxOrTheirShape) {
    // a: box (-40, 0) to (-10, 40).
    CInstance* a = Make(0, -40, 0, AddBlock(31, 41));
    // b: box (0, 0) to (63, 63); its shape covers only the cell whose rectangle starts at (32, 32).
    std::vector<std::string> rows(64, std::string(64, '.'));
    for (int y = 32; y < 64; ++y)
        rows[static_cast<size_t>(y)].replace(32, 32, 32, '#');
    int32_t shape = AddSprite(rows);
    Sprite_Get(shape)->SetBoundingBoxMode(BBOX_MODE_MANUAL);
    Sprite_Get(shape)->SetBoundingBox(SpriteRect{0, 0, 63, 63});
    CInstance* b = Make(1, 0, 0, shape);
    ASSERT_EQ((std::vector<int>{a->bbox_left, a->bbox_top, a->bbox_right, a->bbox_bottom}),
              (std::vector<int>{-40, 0, -10, 40}));
    ASSERT_EQ((std::vector<int>{b->bbox_left, b->bbox_top, b->bbox_right, b->bbox_bottom}),
              (std::vector<int>{0, 0, 63, 63}));

    int32_t g = MotionGrid_Create(0, 0, 4, 4, 32, 32);
    // A right edge less than a cell left of the grid still lands in column 0 (truncating division).
    MotionGrid_AddInstance(g, a, false);
    EXPECT_EQ(MotionGrid_GetCell(g, 0, 0), -1);
    EXPECT_EQ(MotionGrid_GetCell(g, 0, 1), -1);
    EXPECT_EQ(MotionGrid_GetCell(g, 1, 0), 0);
    MotionGrid_ClearAll(g);
    MotionGrid_AddInstance(g, b, true);
    EXPECT_EQ(MotionGrid_GetCell(g, 1, 1), -1);
    EXPECT_EQ(MotionGrid_GetCell(g, 0, 0), 0);
    EXPECT_EQ(MotionGrid_GetCell(g, 0, 1), 0);
    MotionGrid_AddInstance(g, b, false);
    EXPECT_EQ(MotionGrid_GetCell(g, 0, 1), -1);
}

TEST_F(MotionGrid, TableReusesSlotsAndRefusesBadSizes) {
    EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 8, 8), 0);
    EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 8, 8), 1);
    EXPECT_EQ(MotionGrid_Create(0, 0, 2, 2, 8, 8), 2);
    MotionGrid_Destroy(1);
    EXPECT_EQ(MotionGrid_GetCell(1, 0, 0), -1);
    MotionGrid_AddCell(1, 0, 0);  // a destroyed grid does nothing
    EXPECT_EQ(MotionGrid_Create(0, 0, 3, 3, 8, 8), 1);
    EXPECT_EQ(MotionGrid_Count(), 3);
    struct Case {
        int32_t hcells, vcells, w, h;
    } refused[] = {{0, 4, 8, 8},  {4, -1, 8, 8},        {4, 4, 0, 8},
                   {4, 4, 8, -8}, {65536, 65536, 1, 1}, {INT32_MAX, 2, 1, 1}};
    for (const Case& c : refused)
        EXPECT_EQ(MotionGrid_Create(0, 0, c.hcells, c.vcells, c.w, c.h), -1);
    EXPECT_EQ(MotionGrid_Count(), 3);
}

TEST_F(MotionGrid, CopyToDsGridChecksSizes) {
    ScriptErrorCapture errors;
    std::vector<double> values(3, 7.0);

    // A ds_grid 5 wide and 10 high.
    int32_t wide = MotionGrid_Create(0, 0, 10, 5, 4, 4);
    EXPECT_FALSE(MotionGrid_CellValues(wide, 5, 10, &values));
    EXPECT_TRUE(errors.Reported("Error, grid sizes do not match (mp_grid_to_ds_grid) "));
    EXPECT_EQ(values, std::vector<double>(3, 7.0));
    errors.Forget();
    EXPECT_FALSE(MotionGrid_CellValues(9, 5, 10, &values));
    EXPECT_FALSE(errors.Reported());

    int32_t tall = MotionGrid_Create(0, 0, 5, 10, 4, 4);
    MotionGrid_AddCell(tall, 4, 9);
    ASSERT_TRUE(MotionGrid_CellValues(tall, 5, 10, &values));
    EXPECT_FALSE(errors.Reported());
    ASSERT_EQ(values.size(), 50u);
    EXPECT_EQ(values[9 * 5 + 4], -1.0);
    EXPECT_EQ(values[0], 0.0);

    // A ds_grid of the same size takes every cell; a missing grid on either side is refused.
    const int32_t dsGrid = DsGrid_Create(5, 10);
    DsGrid_SetReal(dsGrid, 1, 1, 9.0);
    MotionGrid_ToDsGrid(tall, dsGrid);
    EXPECT_FALSE(errors.Reported());
    const CDS_Grid* filled = DsGrid_Get(dsGrid);
    EXPECT_EQ(filled->Cell(4, 9)->real, -1.0);
    EXPECT_EQ(filled->Cell(1, 1)->real, 0.0);
    MotionGrid_ToDsGrid(tall, dsGrid + 1);
    EXPECT_TRUE(errors.Reported("Invalid source or destination grid"));
    errors.Forget();
    MotionGrid_ToDsGrid(9, dsGrid);
    EXPECT_TRUE(errors.Reported("Invalid source or destination grid"));
}

TEST_F(MotionGrid, DrawShowsEveryCell) {
    RecordingDraw draw;
    Draw_Set(&draw);
    int32_t g = MotionGrid_Create(10, 20, 2, 1, 16, 8);
    MotionGrid_AddCell(g, 1, 0);
    MotionGrid_Draw(g);
    Draw_Set(nullptr);
    auto rects = draw.Named("RectangleColour");
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->args, (std::vector<double>{10, 20, 26, 28, 32768, 32768, 32768, 32768, 0}));
    EXPECT_EQ(rects[1]->args, (std::vector<double>{26, 20, 42, 28, 255, 255, 255, 255, 0}));
}

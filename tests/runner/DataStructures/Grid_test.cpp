// The grid container: cell operations, rectangles, disks, copies between regions, resizing,
// sorting and shuffling, and the statistics and searches.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Files/DataStructures/DS_Grid.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::MessageRecorder;
using dstest::Val;

namespace {

class DsGrid : public dstest::DsTest {
protected:
    // Row by row: rows[y][x].
    static void Fill(CDS_Grid* grid, const std::vector<std::vector<double>>& rows) {
        for (size_t y = 0; y < rows.size(); ++y)
            for (size_t x = 0; x < rows[y].size(); ++x) {
                Val v(rows[y][x]);
                grid->SetCell(static_cast<int32_t>(x), static_cast<int32_t>(y), &v);
            }
    }
    static std::vector<std::vector<double>> Rows(const CDS_Grid& grid) {
        std::vector<std::vector<double>> rows(static_cast<size_t>(grid.Height()));
        for (int32_t y = 0; y < grid.Height(); ++y)
            for (int32_t x = 0; x < grid.Width(); ++x)
                rows[static_cast<size_t>(y)].push_back(grid.Cell(x, y)->real);
        return rows;
    }
    // The cells a walk covers, as "x,y" in walk order.
    static std::string Walked(const CDS_Grid& grid, bool disk, double a, double b, double c, double d = 0) {
        std::string out;
        auto visit = [&](int32_t x, int32_t y, ScriptValue*) {
            out += std::to_string(x) + "," + std::to_string(y) + " ";
            return true;
        };
        if (disk)
            grid.WalkDisk(a, b, c, visit);
        else
            grid.WalkRegion(static_cast<int32_t>(a), static_cast<int32_t>(b), static_cast<int32_t>(c),
                            static_cast<int32_t>(d), visit);
        return out;
    }
};

TEST_F(DsGrid, AddAndMultiplyFollowTheKinds) {
    const struct {
        const char* name;
        DsGridOp op;
        Val cell, value, expected;
    } cases[] = {
        {"text joins text", DsGridOp_Add, Val("ab"), Val("cd"), Val("abcd")},
        {"a number onto text replaces it", DsGridOp_Add, Val("ab"), Val(1), Val(1)},
        {"text onto a number replaces it", DsGridOp_Add, Val(4), Val("x"), Val("x")},
        {"numbers add", DsGridOp_Add, Val(4), Val::Int32(3), Val(7)},
        {"bools add as numbers", DsGridOp_Add, Val::Bool(true), Val(1.5), Val(2.5)},
        {"numbers multiply", DsGridOp_Multiply, Val(4), Val(2.5), Val(10)},
        {"text is not multiplied", DsGridOp_Multiply, Val("ab"), Val(3), Val("ab")},
        {"nor multiplies", DsGridOp_Multiply, Val(3), Val("ab"), Val(3)},
        {"set copies", DsGridOp_Set, Val(3), Val("s"), Val("s")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Val cell = c.cell;
        CDS_Grid::ApplyToCell(c.op, &cell.v, &c.value.v);
        EXPECT_EQ(cell.kind(), c.expected.kind());
        if (c.expected.kind() == ValueKind::String)
            EXPECT_EQ(cell.text(), c.expected.text());
        else
            EXPECT_EQ(cell.real(), c.expected.real());
    }

    // Joined texts are not cut at any fixed length.
    Val longer(std::string(1500, 'a').c_str()), more(std::string(700, 'b').c_str());
    CDS_Grid::ApplyToCell(DsGridOp_Add, &longer.v, &more.v);
    EXPECT_EQ(longer.text().size(), 2200u);

    // Adding to undefined is the fatal type error of the number conversion.
    Val undefined;
    CDS_Grid::ApplyToCell(DsGridOp_Add, &undefined.v, &more.v);  // one text: replaced, no error
    EXPECT_TRUE(fatal.messages().empty());
    Val empty, one(1);
    CDS_Grid::ApplyToCell(DsGridOp_Add, &empty.v, &one.v);
    EXPECT_EQ(fatal.messages().size(), 1u);
}

TEST_F(DsGrid, RectanglesAndDisksCoverTheirCellsColumnByColumn) {
    CDS_Grid grid(5, 5);
    EXPECT_EQ(Walked(grid, false, 3, 3, 0, 0), Walked(grid, false, 0, 0, 3, 3));
    EXPECT_EQ(Walked(grid, false, 1, 0, 0, 1), "0,0 0,1 1,0 1,1 ");
    EXPECT_EQ(Walked(grid, false, -4, 3, 9, 4), "0,3 0,4 1,3 1,4 2,3 2,4 3,3 3,4 4,3 4,4 ");
    EXPECT_EQ(Walked(grid, false, 5, 0, 9, 9), "");

    EXPECT_EQ(Walked(grid, true, 2, 2, 0.5), "2,2 ");
    EXPECT_EQ(Walked(grid, true, 2, 2, 1), "1,2 2,1 2,2 2,3 3,2 ");
    EXPECT_EQ(Walked(grid, true, 0, 0, 1), "0,0 0,1 1,0 ");
    EXPECT_EQ(Walked(grid, true, 2, 2, -1), "");
    EXPECT_EQ(Walked(grid, true, 1e300, 2, 1), "");
    EXPECT_EQ(Walked(grid, true, std::nan(""), 2, 3), "");

    Val seven(7);
    grid.OperateDisk(DsGridOp_Set, 2, 2, 1, &seven);
    grid.OperateRegion(DsGridOp_Add, 4, 4, 2, 2, &seven);
    EXPECT_EQ(Rows(grid),
              (std::vector<std::vector<double>>{
                  {0, 0, 0, 0, 0}, {0, 0, 7, 0, 0}, {0, 7, 14, 14, 7}, {0, 0, 14, 7, 7}, {0, 0, 7, 7, 7}}));
}

TEST_F(DsGrid, RegionsCopyBetweenGridsAndWithinOne) {
    const struct {
        const char* name;
        int32_t x1, y1, x2, y2, x, y;
        std::vector<double> row;  // row 0 of a 5 x 1 grid holding 1 2 3 4 5, after the copy
    } cases[] = {
        {"right by one, no repeat", 0, 0, 2, 0, 1, 0, {1, 1, 2, 3, 5}},
        {"left by one", 2, 0, 4, 0, 1, 0, {1, 3, 4, 5, 5}},
        {"a negative destination starts the source later", 0, 0, 2, 0, -1, 0, {2, 3, 3, 4, 5}},
        {"clipped at the right edge", 0, 0, 4, 0, 3, 0, {1, 2, 3, 1, 2}},
        {"corners in any order", 2, 0, 0, 0, 2, 0, {1, 2, 1, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDS_Grid grid(5, 1);
        Fill(&grid, {{1, 2, 3, 4, 5}});
        grid.OperateGridRegion(DsGridOp_Set, &grid, c.x1, c.y1, c.x2, c.y2, c.x, c.y);
        EXPECT_EQ(Rows(grid)[0], c.row);
    }

    // From a tall source onto a short, wide destination: only the rows that fit.
    CDS_Grid source(2, 4), destination(6, 2);
    Fill(&source, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
    destination.OperateGridRegion(DsGridOp_Add, &source, 0, 0, 1, 3, 4, 0);
    EXPECT_EQ(Rows(destination), (std::vector<std::vector<double>>{{0, 0, 0, 0, 1, 2}, {0, 0, 0, 0, 3, 4}}));
    destination.OperateGridRegion(DsGridOp_Multiply, &source, 0, 0, 1, 3, 4, 1);
    EXPECT_EQ(Rows(destination)[1], (std::vector<double>{0, 0, 0, 0, 3, 8}));
}

TEST_F(DsGrid, ResizeKeepsSharedCellsAndCopyTakesTheSourcesSize) {
    CDS_Grid grid(3, 2);
    Fill(&grid, {{1, 2, 3}, {4, 5, 6}});
    grid.Resize(2, 3);
    EXPECT_EQ(Rows(grid), (std::vector<std::vector<double>>{{1, 2}, {4, 5}, {0, 0}}));

    CDS_Grid copy(9, 9);
    copy.Copy(&grid);
    EXPECT_EQ(copy.Width(), 2);
    EXPECT_EQ(Rows(copy), Rows(grid));

    CDS_Grid empty(0, 4);
    EXPECT_EQ(empty.Width(), 0);
    EXPECT_EQ(empty.Height(), 4);
    Val v(1);
    empty.Clear(&v);
    empty.Resize(1, 1);
    EXPECT_EQ(empty.Cell(0, 0)->real, 0.0);
}

TEST_F(DsGrid, SortReordersWholeRowsAndShuffleKeepsTheCells) {
    CDS_Grid grid(2, 4);
    Fill(&grid, {{3, 30}, {1, 10}, {4, 40}, {2, 20}});
    grid.Sort(0, 1);
    EXPECT_EQ(Rows(grid), (std::vector<std::vector<double>>{{1, 10}, {2, 20}, {3, 30}, {4, 40}}));
    grid.Sort(1, -1);
    EXPECT_EQ(Rows(grid), (std::vector<std::vector<double>>{{4, 40}, {3, 30}, {2, 20}, {1, 10}}));
    for (int32_t column : {-1, 2}) {
        grid.Sort(column, 1);
        EXPECT_EQ(Rows(grid)[0], (std::vector<double>{4, 40}));
    }

    grid.Shuffle();
    std::vector<double> cells;
    for (const auto& row : Rows(grid))
        cells.insert(cells.end(), row.begin(), row.end());
    std::sort(cells.begin(), cells.end());
    EXPECT_EQ(cells, (std::vector<double>{1, 2, 3, 4, 10, 20, 30, 40}));
    CDS_Grid none(0, 0);
    none.Shuffle();  // nothing to swap, no draws
}

TEST_F(DsGrid, SumsMeansAndSearches) {
    CDS_Grid grid(3, 2);
    Fill(&grid, {{1, 2, 0}, {0, 0, 0}});
    Val text("x"), number("4");
    grid.SetCell(2, 0, &text);
    Val out("old");
    grid.RegionMean(&out.v, 0, 0, 2, 0);
    EXPECT_EQ(out.real(), 1.5);
    grid.SetCell(2, 0, &number);
    grid.RegionSum(&out.v, 2, 0, 0, 0);
    EXPECT_EQ(out.real(), 7.0);  // a text that reads as a number counts
    grid.DiskSum(&out.v, 0, 0, 1);
    EXPECT_EQ(out.real(), 3.0);  // plain reals only
    grid.DiskMean(&out.v, 0, 0, 0.5);
    EXPECT_EQ(out.real(), 1.0);
    grid.RegionMean(&out.v, 5, 5, 9, 9);
    EXPECT_EQ(out.real(), 0.0);

    CDS_Grid search(5, 5);
    Val target(2);
    search.SetCell(3, 0, &target);
    search.SetCell(1, 4, &target);
    search.ValueX(&out.v, 0, 0, 4, 4, &target);
    EXPECT_EQ(out.real(), 1.0);
    search.ValueY(&out.v, 0, 0, 4, 4, &target);
    EXPECT_EQ(out.real(), 4.0);
    search.ValueDiskX(&out.v, 3, 0, 0, &target);
    EXPECT_EQ(out.real(), 3.0);
    Val near(2.4);
    search.ValueExists(&out.v, 0, 0, 4, 4, &near);
    EXPECT_EQ(out.real(), 0.0);
    DsPrecision_Set(0.5);
    search.ValueExists(&out.v, 0, 0, 4, 4, &near);
    EXPECT_EQ(out.real(), 1.0);
    search.ValueDiskY(&out.v, 0, 0, 1, &near);
    EXPECT_EQ(out.real(), -1.0);
}

TEST_F(DsGrid, MaximumKeepsTheFirstAndWarnsAboutMixedKinds) {
    MessageRecorder messages;
    CDS_Grid grid(1, 3);
    Fill(&grid, {{2}, {5}, {0}});
    Val five = Val::Int32(5);
    grid.SetCell(0, 2, &five.v);  // equal to the real 5 before it
    Val out("kept");
    grid.RegionMax(&out.v, 0, 0, 0, 2);
    EXPECT_EQ(out.kind(), ValueKind::Real);
    EXPECT_EQ(out.real(), 5.0);
    grid.RegionMin(&out.v, 9, 9, 9, 9);  // nothing covered: left as it was
    EXPECT_EQ(out.real(), 5.0);
    EXPECT_EQ(messages.Take(), "");

    const std::string maxWarning =
        "Warning:: ds_grid_get_max called on grid with mix of strings and numerical values\n";
    const struct {
        const char* name;
        Val first, second;
        bool checks;
        std::string warning;
    } cases[] = {
        {"real then string, checks on", Val(1), Val("s"), true, maxWarning},
        {"real then string, checks off", Val(1), Val("s"), false, maxWarning},
        {"string then real, checks on", Val("s"), Val(1), true, maxWarning},
        {"string then real, checks off", Val("s"), Val(1), false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DsGridAccessChecks = c.checks;
        CDS_Grid mixed(1, 2);
        mixed.SetCell(0, 0, &c.first.v);
        mixed.SetCell(0, 1, &c.second.v);
        mixed.RegionMax(&out.v, 0, 0, 0, 1);
        EXPECT_EQ(out.text(), "s");  // a string is above any real
        EXPECT_EQ(messages.Take(), c.warning);
        mixed.DiskMin(&out.v, 0, 0, 1);
        EXPECT_EQ(out.real(), 1.0);
        EXPECT_EQ(messages.Take(),
                  c.warning.empty() ? ""
                                    : "Warning:: ds_grid_get_disk_min called on grid with mix of strings and "
                                      "numerical values\n");
    }
}

}  // namespace

#include "Files/IO/IO_Csv.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "FileSandbox.h"

namespace {

using file_test::FileSandbox;
using file_test::R;
using file_test::Reports;
using file_test::S;

// A grid table of strings standing in for ds_grid.
struct TestGrid {
    int32_t width, height;
    std::vector<std::string> cells;  // "" where nothing was stored
};
std::map<int32_t, TestGrid>& Grids() {
    static std::map<int32_t, TestGrid> grids;
    return grids;
}
const CsvGridApi kTestGrids = {
    [](int32_t w, int32_t h) {
        const int32_t id = static_cast<int32_t>(Grids().size()) + 10;
        Grids()[id] = TestGrid{w, h, std::vector<std::string>(static_cast<size_t>(w) * h, "<unset>")};
        return id;
    },
    [](int32_t grid, int32_t x, int32_t y, const char* text) {
        auto it = Grids().find(grid);
        if (it == Grids().end()) return false;
        if (x >= 0 && x < it->second.width && y >= 0 && y < it->second.height) {
            it->second.cells[static_cast<size_t>(y) * it->second.width + x] = text;
        }
        return true;
    },
    [](int32_t grid) { Grids().erase(grid); },
};

// Rows of cells, as the grid holds them.
std::vector<std::vector<std::string>> Rows(const TestGrid& g) {
    std::vector<std::vector<std::string>> rows;
    for (int32_t y = 0; y < g.height; ++y) {
        rows.emplace_back(g.cells.begin() + y * g.width, g.cells.begin() + (y + 1) * g.width);
    }
    return rows;
}

class Csv : public FileSandbox {
protected:
    void SetUp() override {
        FileSandbox::SetUp();
        Grids().clear();
        CSV_SetGridApi(&kTestGrids);
    }
};

TEST(CsvLines, CountingAndSplitting) {
    const struct {
        std::string text;
        std::vector<std::string> rows;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a,b\nc,d", {"a,b", "c,d"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF CR is two breaks
        {"\r\nx\r\n", {"", "x"}},
        {"a\rb\r", {"a", "b"}},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        const int32_t rows = Text_CountLines(text.c_str());
        EXPECT_EQ(rows, static_cast<int32_t>(c.rows.size())) << c.text;
        const std::vector<char*> starts = Text_SplitLines(text.data(), rows);
        std::vector<std::string> got(starts.begin(), starts.end());
        EXPECT_EQ(got, c.rows) << c.text;
    }
}

TEST(CsvLines, FieldsAndQuotes) {
    const struct {
        const char* row;
        int32_t columns;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,c", 3, {"a", "b", "c"}},
        {"\"x,y\",z", 2, {"x,y", "z"}},
        {"\"say \"\"hi\"\"\",2", 2, {"say \"hi\"", "2"}},
        {"ab\"c,d", 2, {"abc", "d"}},
        {",,", 3, {"", "", ""}},
        {"\"open,still", 1, {"open,still"}},
        {"007,-1.5", 2, {"007", "-1.5"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CSV_CountColumns(c.row), c.columns) << c.row;
        std::string copy = c.row;
        std::vector<std::string> fields;
        CSV_ParseLines(
            {copy.data()},
            [](void* context, int32_t column, int32_t row, const char* text) {
                auto* out = static_cast<std::vector<std::string>*>(context);
                EXPECT_EQ(row, 0);
                EXPECT_EQ(column, static_cast<int32_t>(out->size()));
                out->push_back(text);
            },
            &fields);
        EXPECT_EQ(fields, c.fields) << c.row;
    }
}

TEST_F(Csv, LoadsFilesIntoGrids) {
    Put(bundle / "two.csv", "a,b\nc,d");
    Put(bundle / "crlf.csv", "a,b\r\nc,d\r\n");
    Put(bundle / "wide.csv", "1,2,3\n4,5,6,7\n\"q,q\",\"x\"\"y\"\n");
    Put(bundle / "gap.csv", "a\r\n\r\nb");
    Put(bundle / "empty.csv", "");
    const std::vector<std::vector<std::string>> two = {{"a", "b"}, {"c", "d"}};
    const double first = Real("load_csv", {S("two.csv")});
    ASSERT_TRUE(Grids().count(static_cast<int32_t>(first)));
    EXPECT_EQ(Rows(Grids()[static_cast<int32_t>(first)]), two);
    EXPECT_EQ(Rows(Grids()[CSV_Load("crlf.csv")]), two);
    EXPECT_EQ(Rows(Grids()[CSV_Load("wide.csv")]),
              (std::vector<std::vector<std::string>>{
                  {"1", "2", "3"}, {"4", "5", "6"}, {"q,q", "x\"y", "<unset>"}}));
    EXPECT_EQ(Rows(Grids()[CSV_Load("gap.csv")]),
              (std::vector<std::vector<std::string>>{{"a"}, {""}, {"b"}}));

    // The save area's copy wins over the bundle's.
    Put(save / "two.csv", "s");
    EXPECT_EQ(Rows(Grids()[CSV_Load("two.csv")]), (std::vector<std::vector<std::string>>{{"s"}}));

    EXPECT_EQ(CSV_Load("empty.csv"), -1);
    EXPECT_EQ(CSV_Load("missing.csv"), -1);
    EXPECT_EQ(CSV_Load("../two.csv"), -1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Real("load_csv", {R(3)}), -1);
    EXPECT_EQ(Reports(), std::vector<std::string>{"load_csv - parameter should be a filename"});
    CSV_SetGridApi(nullptr);
    EXPECT_EQ(CSV_Load("crlf.csv"), -1);
}

}  // namespace

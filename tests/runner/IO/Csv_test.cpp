#include "Files/IO/IO_Csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FileSandbox.h"
#include "Files/DataStructures/DS_Grid.h"

namespace {

using file_test::FileSandbox;
using file_test::R;
using file_test::Reports;
using file_test::S;

// The rows a grid of the file's size holds after load_csv ("<unset>" where no cell was stored;
// cells outside the grid are dropped). Empty when the file is refused.
std::vector<std::vector<std::string>> Rows(const char* name) {
    CsvTable table;
    if (!CSV_ReadFile(name, &table)) return {};
    std::vector<std::vector<std::string>> rows(
        static_cast<size_t>(table.height),
        std::vector<std::string>(static_cast<size_t>(table.width), "<unset>"));
    for (const CsvCell& cell : table.cells)
        if (cell.column >= 0 && cell.column < table.width && cell.row >= 0 && cell.row < table.height)
            rows[static_cast<size_t>(cell.row)][static_cast<size_t>(cell.column)] = cell.text;
    return rows;
}

using Csv = FileSandbox;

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
    EXPECT_EQ(Rows("two.csv"), two);
    EXPECT_EQ(Rows("crlf.csv"), two);
    EXPECT_EQ(Rows("wide.csv"), (std::vector<std::vector<std::string>>{
                                    {"1", "2", "3"}, {"4", "5", "6"}, {"q,q", "x\"y", "<unset>"}}));
    EXPECT_EQ(Rows("gap.csv"), (std::vector<std::vector<std::string>>{{"a"}, {""}, {"b"}}));

    // The save area's copy wins over the bundle's.
    Put(save / "two.csv", "s");
    EXPECT_EQ(Rows("two.csv"), (std::vector<std::vector<std::string>>{{"s"}}));

    CsvTable table;
    EXPECT_FALSE(CSV_ReadFile("empty.csv", &table));
    EXPECT_FALSE(CSV_ReadFile("missing.csv", &table));
    EXPECT_FALSE(CSV_ReadFile("../two.csv", &table));
    EXPECT_EQ(CSV_Load("missing.csv"), -1);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(Real("load_csv", {R(3)}), -1);
    EXPECT_EQ(Reports(), std::vector<std::string>{"load_csv - parameter should be a filename"});
    // A grid of the file's size, filled cell by cell with the fields as strings; a cell no field
    // reaches keeps the real 0.
    const double grid = Real("load_csv", {S("wide.csv")});
    int32_t width = 0, height = 0;
    ASSERT_TRUE(DsGrid_Size(static_cast<int32_t>(grid), &width, &height));
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 3);
    const CDS_Grid* cells = DsGrid_Get(static_cast<int32_t>(grid));
    EXPECT_STREQ(ScriptValue_GetText(cells->Cell(1, 0)), "2");
    EXPECT_STREQ(ScriptValue_GetText(cells->Cell(1, 2)), "x\"y");
    EXPECT_EQ(cells->Cell(2, 2)->kindWord, 0u);
    EXPECT_EQ(cells->Cell(2, 2)->real, 0.0);
}

}  // namespace

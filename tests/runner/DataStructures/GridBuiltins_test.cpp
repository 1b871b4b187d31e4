// The grid built-ins, the direct cell entries of compiled code and the release switch.
#include <string>

#include "Files/DataStructures/DS_Grid.h"
#include "Files/Function/Function_Direct.h"
#include "Files/Runner/Runner_CommandLine.h"
#include "runner/DataStructures/DsTestSupport.h"

using dstest::MessageRecorder;
using dstest::Val;

namespace {

class DsGridBuiltins : public dstest::DsTest {
protected:
    // Again after the fixture's reset, which puts the consoles back.
    void SetUp() override {
        DsTest::SetUp();
        messages.Attach();
    }
    void TearDown() override {
        SetReleaseMode(false);
        DsTest::TearDown();
    }
    // A 3 x 2 grid (index 0) holding x + 10 * y.
    double Grid3x2() {
        const double g = Num("ds_grid_create", {Val(3), Val(2)});
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                Call("ds_grid_set", {Val(g), Val(x), Val(y), Val(x + 10 * y)});
        return g;
    }
    MessageRecorder messages;
};

TEST_F(DsGridBuiltins, CreateRefusesIllegalSizesAndTakesNoSlot) {
    const struct {
        double width, height, index;
    } cases[] = {{-1, 2, -1}, {2, -1, -1}, {65536, 32768, -1}, {0, 0, 0}, {0, 5, 1}, {46340, 1, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(Num("ds_grid_create", {Val(c.width), Val(c.height)}), c.index)
            << c.width << " x " << c.height;
    EXPECT_EQ(Reports(), (std::vector<std::string>(3, "ds_grid_create: Illegal size")));
    EXPECT_EQ(Num("ds_grid_height", {Val(1)}), 5);
    EXPECT_EQ(DsGrid_Create(-3, 1), -1);
    EXPECT_EQ(DsGrid_Create(2, 2), 3);
}

TEST_F(DsGridBuiltins, SingleCellsCheckTheirRange) {
    const double g = Grid3x2();
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(2), Val(1)}), 12);
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(3), Val(0)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds reading [3,0] - size is [3,2]\n");
    Call("ds_grid_set", {Val(g), Val(0), Val(-1), Val(5)});
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds writing [0,-1] - size is [3,2]\n");
    Call("ds_grid_add", {Val(g), Val(3), Val(1), Val(5)});
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds writing [3,1] - size is [3,2]\n");

    Call("ds_grid_set", {Val(g), Val(1), Val(1), Val(4)});
    EXPECT_EQ(Num("ds_grid_set_post", {Val(g), Val(1), Val(1), Val(5)}), 4);
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(1), Val(1)}), 5);
    EXPECT_EQ(Num("ds_grid_set_pre", {Val(g), Val(1), Val(1), Val(6)}), 6);
    Call("ds_grid_add", {Val(g), Val(1), Val(1), Val(1)});
    Call("ds_grid_multiply", {Val(g), Val(1), Val(1), Val(2)});
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(1), Val(1)}), 14);
    EXPECT_EQ(Call("ds_grid_set_pre", {Val(g), Val(5), Val(5), Val(1)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds writing [5,5] - size is [3,2]\n");

    // Reached with fewer arguments than the row names, a routine does nothing.
    Call("ds_grid_set", {Val(g), Val(1), Val(1)});
    Call("ds_grid_set_post", {Val(g), Val(1)});
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(1), Val(1)}), 14);
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(1)}).kind(), ValueKind::Undefined);
    EXPECT_TRUE(Reports().empty());
    EXPECT_EQ(messages.text, "");
}

TEST_F(DsGridBuiltins, MissingGridsReportTheCommonError) {
    const double g = Grid3x2();
    Call("ds_grid_destroy", {Val(g)});
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(0), Val(0)}).kind(), ValueKind::Undefined);
    EXPECT_EQ(Num("ds_grid_width", {Val(g)}), 0);
    Call("ds_grid_destroy", {Val(g)});
    Call("ds_grid_set_grid_region", {Val(9), Val(g), Val(0), Val(0), Val(1), Val(1), Val(0), Val(0)});
    EXPECT_EQ(MissingReports(), 4u);
    EXPECT_EQ(messages.text, "");
}

TEST_F(DsGridBuiltins, ResizeToNothingIsFatalAndChangesNothing) {
    const double g = Grid3x2();
    Call("ds_grid_resize", {Val(g), Val(0), Val(4)});
    EXPECT_EQ(fatal.messages(),
              std::vector<std::string>{"Error: Can not resize a grid with a dimension of <=0\n"});
    EXPECT_EQ(Num("ds_grid_width", {Val(g)}), 3);
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(2), Val(1)}), 12);
    Call("ds_grid_resize", {Val(g), Val(2), Val(3)});
    EXPECT_EQ(Num("ds_grid_height", {Val(g)}), 3);
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(1), Val(1)}), 11);
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(1), Val(2)}), 0);
}

TEST_F(DsGridBuiltins, StatisticsRegionsAndSortThroughTheTable) {
    const double g = Grid3x2();
    EXPECT_EQ(Num("ds_grid_get_sum", {Val(g), Val(2), Val(1), Val(0), Val(0)}), 36);
    EXPECT_EQ(Num("ds_grid_get_max", {Val(g), Val(0), Val(0), Val(2), Val(1)}), 12);
    EXPECT_EQ(Num("ds_grid_get_min", {Val(g), Val(1), Val(0), Val(2), Val(1)}), 1);
    EXPECT_EQ(Num("ds_grid_get_mean", {Val(g), Val(0), Val(1), Val(2), Val(1)}), 11);
    EXPECT_EQ(Num("ds_grid_get_disk_sum", {Val(g), Val(1), Val(0), Val(1)}), 0 + 1 + 2 + 11);
    EXPECT_EQ(Num("ds_grid_get_disk_max", {Val(g), Val(1), Val(0), Val(1)}), 11);
    EXPECT_EQ(Num("ds_grid_value_y", {Val(g), Val(0), Val(0), Val(2), Val(1), Val(11)}), 1);
    EXPECT_EQ(Num("ds_grid_value_disk_exists", {Val(g), Val(0), Val(0), Val(0.5), Val(11)}), 0);

    Call("ds_grid_set_region", {Val(g), Val(0), Val(0), Val(0), Val(1), Val("c")});
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(0), Val(1)}).text(), "c");
    Call("ds_grid_sort", {Val(g), Val(1), Val(false)});
    EXPECT_EQ(Num("ds_grid_get", {Val(g), Val(1), Val(0)}), 11);
    Call("ds_grid_clear", {Val(g), Val(2)});
    Call("ds_grid_multiply_disk", {Val(g), Val(1), Val(1), Val(0), Val(3)});
    EXPECT_EQ(Num("ds_grid_get_sum", {Val(g), Val(0), Val(0), Val(2), Val(1)}), 16);

    const double copy = Num("ds_grid_create", {Val(1), Val(1)});
    Call("ds_grid_copy", {Val(copy), Val(g)});
    EXPECT_EQ(Num("ds_grid_width", {Val(copy)}), 3);
    EXPECT_EQ(Num("ds_grid_get", {Val(copy), Val(1), Val(1)}), 6);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DsGridBuiltins, DirectEntriesCheckLikeTheBuiltins) {
    const int32_t g = static_cast<int32_t>(Grid3x2());
    EXPECT_EQ(DsGrid_GetCellRef(g, 2, 1)->real, 12.0);
    EXPECT_EQ(DsGrid_GetCellRef(g, -1, 0), DsGrid_GetCellRef(g, 0, 0));
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds reading [-1,0] - size is [3,2]\n");
    Val seven(7);
    DsGrid_SetCell(g, 0, 2, &seven.v);
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds writing [0,2] - size is [3,2]\n");
    DsGrid_SetCell(g, 1, 0, &seven.v);
    EXPECT_EQ(DsGrid_GetCellRef(g, 1, 0)->real, 7.0);

    // No grid: the common error, and a scratch undefined cell in place of none.
    const ScriptValue* none = DsGrid_GetCellRef(5, 0, 0);
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->Is(ValueKind::Undefined));
    DsGrid_SetCell(5, 0, 0, &seven.v);
    EXPECT_EQ(MissingReports(), 2u);
    const double empty = Num("ds_grid_create", {Val(0), Val(0)});
    EXPECT_TRUE(DsGrid_GetCellRef(static_cast<int32_t>(empty), 0, 0)->Is(ValueKind::Undefined));
    messages.Take();
}

TEST_F(DsGridBuiltins, ReleaseModeSwitchesToTheUncheckedRoutinesAndBack) {
    const double g = Grid3x2();
    SetReleaseMode(true);
    EXPECT_FALSE(DsGridAccessChecks);
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(3), Val(0)}).kind(), ValueKind::Undefined);
    Call("ds_grid_set", {Val(g), Val(3), Val(0), Val(1)});
    Call("ds_grid_set", {Val(8), Val(0), Val(0), Val(1)});
    EXPECT_EQ(Call("ds_grid_get", {Val(8), Val(0), Val(0)}).kind(), ValueKind::Undefined);
    Val one(1);
    DsGrid_SetCell(8, 0, 0, &one.v);
    EXPECT_TRUE(DsGrid_GetCellRef(static_cast<int32_t>(g), 9, 9)->Is(ValueKind::Undefined));
    EXPECT_EQ(messages.text, "");
    EXPECT_TRUE(Reports().empty());
    // Valid cells behave as before; the other rows keep their checks.
    Call("ds_grid_set", {Val(g), Val(2), Val(1), Val("r")});
    EXPECT_EQ(Call("ds_grid_get", {Val(g), Val(2), Val(1)}).text(), "r");
    Call("ds_grid_add", {Val(g), Val(3), Val(0), Val(1)});
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n");

    SetReleaseMode(false);
    EXPECT_TRUE(DsGridAccessChecks);
    Call("ds_grid_get", {Val(g), Val(3), Val(0)});
    EXPECT_EQ(messages.Take(), "Grid 0, index out of bounds reading [3,0] - size is [3,2]\n");

    // A switch made before the rows are registered holds once they are.
    SetReleaseMode(true);
    Function_Clear();
    RegisterDataStructureFunctions();
    Call("ds_grid_get", {Val(g), Val(3), Val(0)});
    EXPECT_EQ(messages.text, "");
}

}  // namespace

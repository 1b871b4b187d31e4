// grid_handle (path grids, build zones, the cell under the mouse), grid_light and mouse_pos, as the
// controller's Create makes them at the start of a match.
#include <gtest/gtest.h>

#include <set>

#include "Files/Function/Function_Instance.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class Grids : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        handle = Instance_FindById(IdsOf(obj::grid_handle).front());
        marker = Instance_FindById(IdsOf(obj::mouse_pos).front());
    }
    double Cell(InstanceVar grid, int column, int row) {
        return Call(fn::mp_grid_get_cell, {Var(handle, grid), column, row}).Real();
    }
    CInstance* handle = nullptr;
    CInstance* marker = nullptr;
};

TEST_F(Grids, TheHandleMakesItsGridsItsLightsAndOneMarker) {
    EXPECT_EQ(IdsOf(obj::mouse_pos).size(), 1u);
    EXPECT_EQ(IdsOf(obj::grid_light).size(), 1u);
    EXPECT_EQ(IdsOf(obj::back_draw).size(), 1u);
    EXPECT_EQ(Real(handle, iv::offset_x), 5888);
    EXPECT_EQ(Real(handle, iv::offset_y), -1952);
    std::vector<double> grids;
    for (InstanceVar v : {iv::grid, iv::grid1, iv::grid2, iv::grid3})
        grids.push_back(Real(handle, v));
    EXPECT_EQ(std::set<double>(grids.begin(), grids.end()).size(), 4u);  // four grids of their own
    EXPECT_EQ(CallByName("ds_grid_width", {Var(handle, iv::build_grid)}).Real(), 380);
    EXPECT_EQ(Call(fn::ds_grid_get, {Var(handle, iv::build_grid), 379, 379}).Real(), 0);
}

TEST_F(Grids, UserEventZeroClearsTheBuildZones) {
    const Value build = Var(handle, iv::build_grid);
    Call(fn::ds_grid_set, {build, 0, 0, 2});
    Call(fn::ds_grid_set, {build, 379, 12, 1});
    Perform(handle, EVENT_OTHER, 10);
    EXPECT_EQ(Call(fn::ds_grid_get, {build, 0, 0}).Real(), 0);
    EXPECT_EQ(Call(fn::ds_grid_get, {build, 379, 12}).Real(), 0);
}

TEST_F(Grids, CellsOffTheGridAreBlockedAndTheUnboundGridNeverIs) {
    EXPECT_EQ(Cell(iv::grid, 0, 0), 0);
    for (auto [column, row] : {std::pair{-1, 0}, {0, -1}, {380, 5}, {5, 380}}) {
        EXPECT_EQ(Cell(iv::grid, column, row), -1) << column << "," << row;
        EXPECT_EQ(Cell(iv::grid3, column, row), -1) << column << "," << row;
    }
    // User event 10 blocks the whole ground grid and nothing else.
    Perform(handle, EVENT_OTHER, 20);
    for (auto [column, row] : {std::pair{0, 0}, {379, 379}, {17, 250}}) {
        EXPECT_EQ(Cell(iv::grid, column, row), -1);
        EXPECT_EQ(Cell(iv::grid1, column, row), 0);
        EXPECT_EQ(Cell(iv::grid3, column, row), 0);
    }
}

TEST_F(Grids, ThePointerOnTheOriginIsTheCentreOfCellZero) {
    PointAt(5888, -1952);
    Perform(handle, EVENT_STEP, 0);
    EXPECT_EQ(Real(handle, iv::mouse_x_x), 0);
    EXPECT_EQ(Real(handle, iv::mouse_y_y), 18);
    EXPECT_EQ(Real(handle, iv::exec_x), 16);
    EXPECT_EQ(Real(handle, iv::exec_y), 16);
    // Left of the grid's diamond the cell leaves the grid, unclamped.
    PointAt(5888 - 200, -1952);
    Perform(handle, EVENT_STEP, 0);
    EXPECT_EQ(Real(handle, iv::exec_x), -80);
    EXPECT_EQ(Real(handle, iv::exec_y), 112);
}

TEST_F(Grids, TheMarkerShowsTheCellCentreInTheRoom) {
    struct Case {
        double execX, execY;
        double placeX, placeY;
    };
    for (const Case& c : {Case{16, 16, 5888, -1952}, Case{48, 16, 5920, -1936}, Case{16, 48, 5856, -1936}}) {
        Var(handle, iv::exec_x) = c.execX;
        Var(handle, iv::exec_y) = c.execY;
        Perform(marker, EVENT_STEP, 0);
        EXPECT_EQ(Real(marker, iv::place_x), c.placeX) << c.execX << "," << c.execY;
        EXPECT_EQ(Real(marker, iv::place_y), c.placeY) << c.execX << "," << c.execY;
    }
    EXPECT_EQ(Real(marker, iv::set_height), 0);
}

TEST_F(Grids, AnywhereInsideOneCellTheMarkerStaysPut) {
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {10.0, 2.0}, {-10.0, 2.0}, {0.0, 6.0}}) {
        PointAtGrid(50 * 32 + 16, 70 * 32 + 16);
        PointAt(IO_Step.mouseX[0] + dx, IO_Step.mouseY[0] + dy);
        Perform(handle, EVENT_STEP, 0);
        Perform(marker, EVENT_STEP, 0);
        EXPECT_EQ(Real(marker, iv::place_x), 5888 + 32 * (50 - 70)) << dx << "," << dy;
        EXPECT_EQ(Real(marker, iv::place_y), 16 * (50 + 70) - 1952) << dx << "," << dy;
    }
}

TEST_F(Grids, TheMarkersUserEventEmptiesTheClientsOrderList) {
    Perform(marker, EVENT_OTHER, 25);  // no client: nothing happens
    EXPECT_TRUE(errors.empty());
    CInstance* client = Make(obj::client_main);
    Var(client, iv::list_select) = Call(fn::ds_list_create);
    Call(fn::ds_list_add, {Var(client, iv::list_select), 7});
    Perform(marker, EVENT_OTHER, 25);
    EXPECT_EQ(Call(fn::ds_list_size, {Var(client, iv::list_select)}).Real(), 0);
}

TEST_F(Grids, DestroyingTheHoldersFreesTheirGrids) {
    constexpr int kDsGrid = 5;
    const Value build = Var(handle, iv::build_grid);
    CInstance* light = Instance_FindById(IdsOf(obj::grid_light).front());
    const Value red = Var(light, iv::grid_red), blue = Var(light, iv::grid_blue);
    Instance_Destroy(handle);
    Instance_Destroy(light);
    for (const Value& grid : {build, red, blue})
        EXPECT_FALSE(Call(fn::ds_exists, {grid, kDsGrid}).Truth());
}

TEST_F(Grids, ADummyUnitStartsWithEmptyOwnerFields) {
    CInstance* dummy = Make(obj::dummy_unit);
    for (InstanceVar v : {iv::weapon_side, iv::proj_owner, iv::target_id, iv::height, iv::offset_d})
        EXPECT_EQ(Real(dummy, v), 0);
}

}  // namespace
}  // namespace match_test

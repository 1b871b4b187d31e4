// The sidebar's created state and its destroy event.
#include <gtest/gtest.h>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kTypeList = 2, kTypeGrid = 5;

const InstanceVar kSomeLists[] = {iv::real_1,   iv::cameo_4,   iv::id_list,  iv::queue_3,
                                  iv::s_queue_2, iv::id_read,  iv::s_timestamp_get, iv::reg_bl_8,
                                  iv::upgrade_invert_3, iv::upgrade_owner_1};

using SidebarState = SidebarTest;

TEST_F(SidebarState, CreationLeavesEveryTabEmptyAndReady) {
    std::vector<double> indices;
    for (InstanceVar v : kSomeLists) {
        EXPECT_TRUE(CallByName("ds_exists", {Get(v), kTypeList}).Truth());
        EXPECT_EQ(Numbers(Var(Bar(), v)).size(), 0u);
        indices.push_back(Get(v));
    }
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(std::adjacent_find(indices.begin(), indices.end()), indices.end()) << "lists shared";
    for (InstanceVar v : {iv::re_1, iv::re_2, iv::re_3, iv::re_4, iv::get_elig, iv::draw_static, iv::divide_factor})
        EXPECT_EQ(Get(v), 1);
    for (InstanceVar v : {iv::building_1, iv::building_4, iv::build_prog_var_2, iv::place_mode, iv::fake_money,
                          iv::multiplier_generate_var, iv::mmshow})
        EXPECT_EQ(Get(v), 0);
    EXPECT_EQ(Get(iv::right_t_var), -8);
    EXPECT_STREQ(Var(Bar(), iv::timer_1).Get().Text(), "");
    EXPECT_EQ(Var(Bar(), iv::tester).At(7).Real(), 0);
    // The controller copies its bounds in when it is made after the sidebar.
    EXPECT_EQ(Get(iv::side_bound_x1), 640);

    // Nothing to hover over or to start.
    Var(Controller(), iv::my_money) = 1000;
    PointAtStrip(32, 420);
    Event(EVENT_STEP, 0);
    EXPECT_EQ(Get(iv::highlight_x), -1);
    EXPECT_EQ(Get(iv::building_1), 0);
    EXPECT_EQ(Real(Controller(), iv::my_money), 1000);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SidebarState, PrimariesIsFourKindsByTenSidesOfZero) {
    const Value grid = Var(Bar(), iv::primaries).Get();
    EXPECT_TRUE(CallByName("ds_exists", {grid, kTypeGrid}).Truth());
    EXPECT_EQ(CallByName("ds_grid_width", {grid}).Real(), 4);
    EXPECT_EQ(CallByName("ds_grid_height", {grid}).Real(), 10);
    for (int c = 0; c < 4; ++c)
        for (int side = 0; side < 10; ++side)
            EXPECT_EQ(GridGet(grid.Int(), c, side).Real(), 0) << c << " " << side;
}

TEST_F(SidebarState, TheStripPositionIsTakenAtCreationOnly) {
    Slot(Bar(), bv::view_xview, 1) = 900;
    Slot(Bar(), bv::view_yview, 1) = 30;
    CInstance* second = Make(obj::sidebar);
    ASSERT_NE(second, nullptr);
    Slot(second, bv::view_xview, 1) = 1200;
    Slot(second, bv::view_yview, 1) = 60;
    Perform(second, EVENT_STEP, 0);
    EXPECT_EQ(Real(second, iv::get_xview2), 900);
    EXPECT_EQ(Real(second, iv::get_yview2), 30);
}

TEST_F(SidebarState, DestroyFreesEveryListAndTheGrid) {
    std::vector<Value> lists;
    for (InstanceVar v : kSomeLists)
        lists.push_back(Var(Bar(), v).Get());
    const Value grid = Var(Bar(), iv::primaries).Get();
    Event(EVENT_DESTROY, 0);
    for (const Value& list : lists)
        EXPECT_FALSE(CallByName("ds_exists", {list, kTypeList}).Truth()) << list.Real();
    EXPECT_FALSE(CallByName("ds_exists", {grid, kTypeGrid}).Truth());
}

}  // namespace
}  // namespace match_test

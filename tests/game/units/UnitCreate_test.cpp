// test_u's Create event: the starting values, the lists, the alarms and the process_list entry.
#include <algorithm>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class UnitCreateTest : public MatchTest {
protected:
    // No script error and no built-in report in any test.
    void TearDown() override {
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        MatchTest::TearDown();
    }
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
    }
    Value ProcessList() { return Var(Controller(), iv::process_list).Get(); }
    static double Count(const std::vector<double>& list, double value) {
        return static_cast<double>(std::count(list.begin(), list.end(), value));
    }
};

TEST_F(UnitCreateTest, StartingValuesComeFromThePositionAndTheTick) {
    Global(gv::tickrate2) = 500;
    CInstance* u = Make(obj::test_u, 100, 70);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(Real(u, iv::rally_x), 132);
    EXPECT_EQ(Real(u, iv::rally_y), 102);
    EXPECT_EQ(Real(u, iv::dir_predict_x), 3);
    EXPECT_EQ(Real(u, iv::dir_predict_y), 2);
    for (InstanceVar v :
         {iv::tar_x, iv::dir_x, iv::first_destination_x, iv::fly_pre_x, iv::prev_calc_x, iv::exec_x_exec})
        EXPECT_EQ(Real(u, v), 100);
    for (InstanceVar v : {iv::tar_y, iv::dir_y, iv::first_destination_y})
        EXPECT_EQ(Real(u, v), 70);
    EXPECT_EQ(Real(u, iv::tickcheck), 501);
    EXPECT_EQ(Real(u, iv::ani_frame), 501);
    // Until alarm 10 the unit has no kind: no hit points, an unreachable maximum.
    EXPECT_EQ(Real(u, iv::hp), 0);
    EXPECT_EQ(Real(u, iv::hpmax), 9999999);
    EXPECT_EQ(Real(u, iv::generate_u_id), 1);
    EXPECT_EQ(Real(u, iv::u_id), 0);
    EXPECT_EQ(Real(u, iv::fogged), 1);
    EXPECT_EQ(Real(u, iv::ani_speed), 1);
    EXPECT_EQ(Real(u, iv::choosemark_y), -32);
    EXPECT_EQ(Real(u, iv::function_timestamp), -1);
    EXPECT_EQ(Real(u, iv::exec_x), 0);
    EXPECT_EQ(Real(u, iv::path), 0);
    EXPECT_EQ(Slot(u, bv::alarm, 0).Real(), 5);
    EXPECT_EQ(Slot(u, bv::alarm, 4).Real(), 1);
    EXPECT_EQ(Slot(u, bv::alarm, 10).Real(), 1);
    EXPECT_EQ(Slot(u, bv::image_speed).Real(), 0);
    EXPECT_EQ(Var(u, iv::c_image).Get().Kind(), ValueKind::String);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Var(u, iv::dis_x).At(i).Real(), 0);
        EXPECT_EQ(Var(u, iv::dis_y).At(i).Real(), 0);
    }
}

TEST_F(UnitCreateTest, TheEighteenListsAreNewAndDistinct) {
    CInstance* u = Make(obj::test_u, 0, 0);
    std::vector<double> lists;
    for (InstanceVar v : {iv::script_type, iv::script_value, iv::refi, iv::measure_list_id,
                          iv::measure_list_x, iv::measure_list_y, iv::res_list, iv::res_x, iv::res_y,
                          iv::lookup, iv::aura_xorigin, iv::aura_yorigin, iv::aura_xreach, iv::aura_yreach,
                          iv::aura_alpha, iv::aura_angle, iv::near_dock, iv::targets}) {
        EXPECT_EQ(Call(fn::ds_list_size, {Var(u, v)}).Real(), 0);
        lists.push_back(Real(u, v));
    }
    // Created in this order: each the next index.
    for (size_t i = 1; i < lists.size(); ++i)
        EXPECT_EQ(lists[i], lists[i - 1] + 1);
}

TEST_F(UnitCreateTest, TheConsoleSettingsAreCopied) {
    Slot(Console(), iv::o_team) = 2;
    Slot(Console(), iv::g_outline) = 1;
    CInstance* u = Make(obj::test_u, 0, 0);
    EXPECT_EQ(Real(u, iv::colour_me), 2);
    EXPECT_EQ(Real(u, iv::outline_me), 1);
}

TEST_F(UnitCreateTest, ProcessListGainsTheUnitOnce) {
    const size_t before = Numbers(ProcessList()).size();
    CInstance* u = NewUnit({.x = 64, .y = 64, .kind = 1});
    std::vector<double> list = Numbers(ProcessList());
    ASSERT_EQ(list.size(), before + 1);
    EXPECT_EQ(list.back(), u->id);
    EXPECT_EQ(Count(list, u->id), 1);
}

}  // namespace
}  // namespace match_test

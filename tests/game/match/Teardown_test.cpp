// The controller's Destroy event: every structure it held is freed, three id counters reset, and
// the match room starts again with a new controller.
#include <gtest/gtest.h>

#include <set>

#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Room/Room_Run.h"
#include "game/match/ControllerFixture.h"
#include "match/Match_Controller.h"

using namespace wq;

namespace match_test {
namespace {

class Teardown : public ControllerTest {};

constexpr int32_t kDsList = 2, kDsGrid = 5;  // ds_type_list, ds_type_grid

TEST_F(Teardown, EveryListAndGridIsFreedAndThreeCountersReset) {
    StartMatch();
    CInstance* ctrl = Controller();
    std::vector<int32_t> lists, grids;
    for (InstanceVar v : match::ControllerLists())
        lists.push_back(Var(ctrl, v).Int());
    for (InstanceVar v : match::ControllerGrids())
        grids.push_back(Var(ctrl, v).Int());
    ASSERT_EQ(lists.size(), 85u);
    ASSERT_EQ(grids.size(), 56u);
    for (int32_t l : lists)
        ASSERT_TRUE(Call(fn::ds_exists, {l, kDsList}).Truth()) << l;
    for (int32_t g : grids)
        ASSERT_TRUE(Call(fn::ds_exists, {g, kDsGrid}).Truth()) << g;
    // Distinct structures.
    EXPECT_EQ(std::set<int32_t>(lists.begin(), lists.end()).size(), lists.size());
    EXPECT_EQ(std::set<int32_t>(grids.begin(), grids.end()).size(), grids.size());

    Global(gv::un_id_1) = 40;
    Global(gv::light_uid) = 6;
    Global(gv::trigger_uid) = 9;
    Global(gv::waypoint_uid) = 3;
    Instance_Destroy(ctrl);

    for (int32_t l : lists)
        EXPECT_FALSE(Call(fn::ds_exists, {l, kDsList}).Truth()) << l;
    for (int32_t g : grids)
        EXPECT_FALSE(Call(fn::ds_exists, {g, kDsGrid}).Truth()) << g;
    EXPECT_EQ(Global(gv::placehold_uid).Real(), 0);
    EXPECT_EQ(Global(gv::waypoint_uid).Real(), 0);
    EXPECT_EQ(Global(gv::trigger_uid).Real(), 0);
    EXPECT_EQ(Global(gv::un_id_1).Real(), 40);
    EXPECT_EQ(Global(gv::light_uid).Real(), 6);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Teardown, TheNextStepRunsAFreshMatchRoom) {
    StartMatch();
    CInstance* ctrl = Controller();
    const int32_t oldId = ctrl->id;
    const int32_t console = Console()->id;
    Var(ctrl, iv::money) = 500;
    Call(fn::ds_list_add, {Var(ctrl, iv::chat_player), 3});
    Instance_Destroy(ctrl);
    Step();

    ASSERT_EQ(CurrentRoomIndex, room::offline);
    std::vector<int32_t> controllers = IdsOf(obj::ingame_sys);
    ASSERT_EQ(controllers.size(), 1u);
    EXPECT_GT(controllers.front(), oldId);
    CInstance* fresh = Controller();
    // Create has run again: a fresh state.
    EXPECT_EQ(Real(fresh, iv::money), 0);
    EXPECT_TRUE(Numbers(Var(fresh, iv::chat_player)).empty());
    EXPECT_EQ(Numbers(Var(fresh, iv::player_name_list)).size(), 9u);
    EXPECT_EQ(Global(gv::placehold_uid).Real(), 1);
    // The match objects of the room's creation code, once each; the console carried over.
    for (int32_t object : {obj::readytoload, obj::obj_scroll, obj::sidebar, obj::tick, obj::audio_engine,
                           obj::o_main, obj::grid_handle, obj::obj_ruled, obj::obj_convert_create})
        EXPECT_EQ(IdsOf(object).size(), 1u) << object;
    EXPECT_EQ(IdsOf(obj::obj_console), std::vector<int32_t>{console});
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace match_test

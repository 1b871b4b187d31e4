// The controller's Create event: the match state it builds, the objects it makes and the globals
// it sets.
#include <gtest/gtest.h>

#include <algorithm>

#include "Files/Object/Object_Instance.h"
#include "Files/Object/Object_Table.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

class MatchState : public ControllerTest {};

TEST_F(MatchState, EveryPerSideListHasNineEntriesAndTheNamesCountFromZero) {
    StartMatch();
    CInstance* ctrl = Controller();
    for (InstanceVar list : {iv::player_name_list, iv::destroyed_list, iv::loss_list, iv::score_list,
                             iv::ping_list, iv::credit_list, iv::status_list, iv::player_state,
                             iv::player_fac_list, iv::bot_list, iv::spawn_list}) {
        SCOPED_TRACE(list.row->name);
        EXPECT_EQ(Numbers(Var(ctrl, list)).size(), 9u);
    }
    std::vector<std::string> names = Texts(Var(ctrl, iv::player_name_list));
    ASSERT_EQ(names.size(), 9u);
    EXPECT_EQ(names.front(), "Player 0");
    EXPECT_EQ(names.back(), "Player 8");
    EXPECT_EQ(Numbers(Var(ctrl, iv::bot_list)), (std::vector<double>{0, 1, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Numbers(Var(ctrl, iv::player_state)), (std::vector<double>{1, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(Numbers(Var(ctrl, iv::chat_player)).empty());
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MatchState, TheStatusListIsThreeOnlyAtTheLocalSide) {
    struct Case {
        int iam;
        std::vector<double> status;
    };
    StartMatch();
    for (const Case& c : {Case{2, {0, 0, 3, 0, 0, 0, 0, 0, 0}}, Case{0, {3, 0, 0, 0, 0, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.iam);
        Global(gv::iam) = c.iam;
        CInstance* ctrl = Make(obj::ingame_sys);
        EXPECT_EQ(Numbers(Var(ctrl, iv::status_list)), c.status);
        // iam is read, never changed.
        EXPECT_EQ(Global(gv::iam).Real(), c.iam);
    }
}

TEST_F(MatchState, GridsAreClearedToTheirStartValues) {
    StartMatch();
    CInstance* ctrl = Controller();
    struct Case {
        InstanceVar grid;
        double cell;
    };
    for (const Case& c : {Case{iv::layer_4, -1}, Case{iv::tree_grid_0, -4}, Case{iv::resource_grid_0, 0},
                          Case{iv::ds_grid, 0}, Case{iv::s_grid_5, 0}}) {
        SCOPED_TRACE(c.grid.row->name);
        const int32_t grid = Var(ctrl, c.grid).Int();
        int32_t others = 0;
        for (int32_t i = 0; i < 380; ++i)
            for (int32_t j = 0; j < 380; ++j)
                if (GridGet(grid, i, j).Real() != c.cell) ++others;
        EXPECT_EQ(others, 0);
    }
}

TEST_F(MatchState, ArraysHaveTheirSizesAndValues) {
    StartMatch();
    CInstance* ctrl = Controller();
    EXPECT_EQ(Var(ctrl, iv::ally).At(8, 8).Real(), 1);
    EXPECT_EQ(Var(ctrl, iv::ally).At(8, 7).Real(), 0);
    EXPECT_EQ(Var(ctrl, iv::temp_ally).At(3, 3).Real(), 1);
    EXPECT_EQ(Var(ctrl, iv::temp_ally).At(3, 4).Real(), 0);
    EXPECT_EQ(Var(ctrl, iv::grouping).At(127, 63).Real(), 0);
    EXPECT_EQ(Var(ctrl, iv::x_s_t_e).At(5).Real(), 5);
    EXPECT_EQ(Var(ctrl, iv::x_s_t_e).At(13).Real(), 4);
    EXPECT_EQ(Var(ctrl, iv::x_s_t_a).At(1).Real(), 8);
    EXPECT_EQ(Var(ctrl, iv::x_s_t_a).At(0).Real(), 0);
    EXPECT_EQ(Var(ctrl, iv::x_s_t_a).At(28).Real(), 2);
    EXPECT_EQ(Var(ctrl, iv::ai_response).At(8).Real(), 60);
    // bot_prop is 9 x 9, every switch on.
    EXPECT_EQ(Call(fn::array_height_2d, {Var(ctrl, iv::bot_prop)}).Real(), 9);
    for (int32_t row = 0; row < 9; ++row) {
        EXPECT_EQ(Call(fn::array_length_2d, {Var(ctrl, iv::bot_prop), row}).Real(), 9) << row;
        EXPECT_EQ(Var(ctrl, iv::bot_prop).At(row, 8).Real(), 1) << row;
        EXPECT_EQ(Var(ctrl, iv::bot_prop_temp).At(row, 0).Real(), 1) << row;
    }
    EXPECT_EQ(Call(fn::array_height_2d, {Var(ctrl, iv::ally)}).Real(), 9);
}

TEST_F(MatchState, ScalarsBoundsAndGlobals) {
    Global(gv::un_id_1) = 77;
    Global(gv::light_uid) = 5;
    StartMatch();
    CInstance* ctrl = Controller();
    // The 12000 x 8192 match room less its 640-pixel margin.
    EXPECT_EQ(Real(ctrl, iv::bound_x1), 640);
    EXPECT_EQ(Real(ctrl, iv::bound_y1), 640);
    EXPECT_EQ(Real(ctrl, iv::bound_x2), 11360);
    EXPECT_EQ(Real(ctrl, iv::bound_y2), 7552);
    EXPECT_EQ(Real(ctrl, iv::mouse_over_inst), -4);
    EXPECT_EQ(Real(ctrl, iv::resource_worth), 1200);
    EXPECT_EQ(Real(ctrl, iv::tab_bar_target), 32);
    EXPECT_EQ(Real(ctrl, iv::network_mode), 1);
    EXPECT_EQ(Real(ctrl, iv::r_multi), 14);
    EXPECT_EQ(Real(ctrl, iv::p_8_warfac), -1);
    EXPECT_EQ(Real(ctrl, iv::part_state), 1);  // the console's setting
    EXPECT_STREQ(Var(ctrl, iv::map_note).Get().Text(), "");
    EXPECT_EQ(Slot(ctrl, bv::alarm, 0).Real(), 30);
    EXPECT_EQ(Global(gv::un_id_1).Real(), 1);
    EXPECT_EQ(Global(gv::placehold_uid).Real(), 1);
    EXPECT_EQ(Global(gv::light_uid).Real(), 0);
    EXPECT_EQ(Global(gv::controltype).Real(), 0);
    // The sidebar took its copy of the bounds.
    CInstance* sidebar = Instance_FindById(IdsOf(obj::sidebar).front());
    EXPECT_EQ(Real(sidebar, iv::side_bound_x2), 11360);
    EXPECT_EQ(Real(sidebar, iv::side_bound_y1), 640);
}

TEST_F(MatchState, TheOwnedObjectsAreMadeInOrderAndTheRulesEditorHides) {
    StartMatch();
    const int32_t ctrl = Controller()->id;
    std::vector<int32_t> made;
    for (int32_t object : {obj::o_main, obj::grid_handle, obj::obj_ruled, obj::obj_convert_create}) {
        std::vector<int32_t> ids = IdsOf(object);
        ASSERT_EQ(ids.size(), 1u) << Object_GetName(object);
        made.push_back(ids.front());
    }
    // After the controller, in this order.
    EXPECT_GT(made[0], ctrl);
    EXPECT_TRUE(std::is_sorted(made.begin(), made.end()));
    EXPECT_EQ(std::adjacent_find(made.begin(), made.end()), made.end());
    CInstance* grid = Instance_FindById(made[1]);
    EXPECT_EQ(grid->x, 5888);
    EXPECT_EQ(grid->y, -1952);
    EXPECT_FALSE(Instance_FindById(made[2])->visible);
    EXPECT_TRUE(Instance_FindById(made[3])->visible);
}

}  // namespace
}  // namespace match_test

namespace match_test {
namespace {

// Each new structure takes the lowest free index of its kind, so Create's order shows in the
// indices: they ascend in the order the structures were made (whatever other tests left behind).
TEST_F(MatchState, StructuresAreMadeInCreatesOrder) {
    StartMatch();
    CInstance* ctrl = Controller();
    const InstanceVar grids[] = {
        iv::layer_0,     iv::layer_8,      iv::fog_grid,        iv::reveal_grid, iv::col_grid_0,
        iv::col_grid_8,  iv::left_grid_0,  iv::top_grid_8,      iv::x_grid_0,    iv::height_grid_0,
        iv::tree_grid_0, iv::force_grid_0, iv::resource_grid_0, iv::water_grid,  iv::ds_grid,
        iv::s_grid_1,    iv::s_grid_8,
    };
    const InstanceVar lists[] = {
        iv::cliff_hide,
        iv::c_a,
        iv::c_b,
        iv::chat_player,
        iv::chat_life,
        iv::crater_list,
        iv::x_flash_alpha,
        iv::superweapon_selected,
        iv::superweapon_ico,
        iv::my_unit_list,
        iv::player_name_list,
        iv::status_list,
        iv::poi_x,
        iv::poi_col,
        iv::player_state,
        iv::obj_x,
        iv::obj_type,
        iv::ui_display_type,
        iv::ui_display_catch,
        iv::player_fac_list,
        iv::spawn_list,
        iv::process_list,
        iv::r_list,
        iv::marker_x,
        iv::marker_frame,
        iv::list_destroyed,
        iv::prime_side,
        iv::prime_timestamp,
        iv::light_list,
        iv::dest_x,
        iv::r_part_col,
        iv::part_col,
        iv::part_time,
    };
    for (const auto& order : {std::vector<InstanceVar>(std::begin(grids), std::end(grids)),
                              std::vector<InstanceVar>(std::begin(lists), std::end(lists))}) {
        for (size_t i = 1; i < order.size(); ++i)
            EXPECT_LT(Real(ctrl, order[i - 1]), Real(ctrl, order[i]))
                << order[i - 1].row->name << " before " << order[i].row->name;
    }
}

}  // namespace
}  // namespace match_test

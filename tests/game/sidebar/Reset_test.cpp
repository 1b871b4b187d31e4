// User event 6: every list emptied, the registration tables of sides 1 to 8 reloaded from the
// compiled sidebar file, the interface variables back to their Create values.
#include <gtest/gtest.h>

#include "game/sidebar/RulesFixture.h"

using namespace wq;

namespace match_test {
namespace {

using Numbers_ = std::vector<double>;

const InstanceVar kIds[] = {iv::reg_id_1, iv::reg_id_2, iv::reg_id_3, iv::reg_id_4,
                            iv::reg_id_5, iv::reg_id_6, iv::reg_id_7, iv::reg_id_8};
const InstanceVar kCategories[] = {iv::reg_cat_1, iv::reg_cat_2, iv::reg_cat_3, iv::reg_cat_4,
                                   iv::reg_cat_5, iv::reg_cat_6, iv::reg_cat_7, iv::reg_cat_8};
const InstanceVar kLimits[] = {iv::reg_bl_1, iv::reg_bl_2, iv::reg_bl_3, iv::reg_bl_4,
                               iv::reg_bl_5, iv::reg_bl_6, iv::reg_bl_7, iv::reg_bl_8};

class SidebarReset : public SidebarRules {
protected:
    void ExpectTables(const Numbers_& ids, const Numbers_& categories, const Numbers_& limits) {
        for (int side = 0; side < 8; ++side) {
            SCOPED_TRACE(side + 1);
            EXPECT_EQ(List(kIds[side]), ids);
            EXPECT_EQ(List(kCategories[side]), categories);
            EXPECT_EQ(List(kLimits[side]), limits);
        }
    }
};

TEST_F(SidebarReset, EverySideGetsEachRecordBehindAPlaceholderAndATrailingEntry) {
    WriteSidebar(
        {Entry("a", {{12, 1}, {13, 0}}), Entry("b", {{12, 3}, {13, 3}}), Entry("c", {{12, 2}, {13, -1}})});
    // Leftovers of a match in lists and variables.
    for (InstanceVar list : {iv::real_2, iv::queue_3, iv::s_queue_1, iv::id_list, iv::upgrade_owner_3,
                             iv::cameo_4, iv::s_timestamp_get, iv::reg_bl_5})
        Fill(list, {4, 5});
    for (InstanceVar v : {iv::fake_money, iv::receive_id, iv::building_2, iv::place_mode, iv::multiplier_var,
                          iv::check_placement, iv::get_elig, iv::re_3, iv::mouse_get_x, iv::format_ms_4})
        Set(v) = 7;
    Set(iv::right_t_var) = 20;
    Set(iv::get_name) = "tank";

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        UserEvent(6);
        ExpectTables({0, 1, 2, 3, 0}, {0, 1, 3, 2, 0}, {0, 1000000, 3, -1, 1000000});
        for (InstanceVar list : {iv::real_2, iv::queue_3, iv::s_queue_1, iv::id_list, iv::upgrade_owner_3,
                                 iv::cameo_4, iv::s_timestamp_get})
            EXPECT_EQ(List(list), Numbers_{});
        for (InstanceVar zero : {iv::fake_money, iv::receive_id, iv::building_2, iv::place_mode,
                                 iv::mouse_get_x, iv::format_ms_4})
            EXPECT_EQ(Get(zero), 0);
        for (InstanceVar one : {iv::multiplier_var, iv::check_placement, iv::get_elig, iv::re_3})
            EXPECT_EQ(Get(one), 1);
        EXPECT_EQ(Get(iv::right_t_var), -8);
        EXPECT_STREQ(Var(Bar(), iv::get_name).Get().Text(), "");
        EXPECT_EQ(Get(iv::bbb), 1000000) << "the trailing pass's limit";
    }
}

TEST_F(SidebarReset, AFileWithoutRecordsGivesTwoEntriesAndAMissingFileOnlyThePlaceholder) {
    WriteSidebar({});
    UserEvent(6);
    ExpectTables({0, 0}, {0, 0}, {0, 1000000});

    Of(obj::obj_console, iv::ruleset) = "missing";
    UserEvent(6);
    ExpectTables({0}, {0}, {0});
}

}  // namespace
}  // namespace match_test

// End to end on the default ruleset "tasty5" as the build compiles it: the unlock chain from the
// construction yard, the registration tables, and a rifleman trained through the tick object's turn.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/content/ContentFiles.h"
#include "game/sidebar/RulesFixture.h"

using namespace wq;

namespace match_test {
namespace {

using Numbers_ = std::vector<double>;

class SidebarTasty5 : public SidebarRules {
protected:
    void SetUp() override {
        SidebarRules::SetUp();
        for (const char* stem : {"sidebar_default", "prod_default", "string_default", "weapon_default"})
            WriteFile(
                std::string("user/ruled/tasty5/compiled/") + stem + ".txt",
                content_test::ReadFile(content_test::RulesDir() / "compiled" / (std::string(stem) + ".txt")));
        Of(obj::obj_console, iv::ruleset) = "tasty5";
    }
};

TEST_F(SidebarTasty5, TheConstructionYardUnlocksTheBaseAndTheBarracksTheInfantry) {
    UserEvent(6);
    EXPECT_EQ(List(iv::reg_id_3), (Numbers_{0, 1, 2, 3, 4, 5, 6, 7, 0}));
    EXPECT_EQ(List(iv::reg_cat_8), (Numbers_{0, 1, 1, 1, 2, 3, 4, 4, 0}));
    EXPECT_EQ(List(iv::reg_bl_1), (Numbers_{0, 1000000, 1000000, 1000000, 8, 1000000, 6, 1000000, 1000000}));

    Unlock(1);  // the construction yard
    EXPECT_EQ(List(iv::real_1), (Numbers_{1, 2}));
    EXPECT_EQ(List(iv::id_1), (Numbers_{2, 3}));
    EXPECT_EQ(List(iv::c_w_1), (Numbers_{4, 3}));
    EXPECT_EQ(List(iv::icon_art_1), (Numbers_{spr::p_str_4, spr::p_str_3}));
    EXPECT_EQ(List(iv::cost_1), (Numbers_{2000, 500}));
    const std::vector<std::string> cameos = TextList(iv::cameo_1);
    EXPECT_EQ(cameos, (std::vector<std::string>{" cameo_refinery", " cameo_barracks"}));
    ASSERT_EQ(TextList(iv::string_1).size(), 2u);
    EXPECT_NE(TextList(iv::string_1)[1].find("Trains infantry."), std::string::npos);

    Unlock(3);  // the barracks
    EXPECT_EQ(List(iv::real_2), (Numbers_{4}));
    EXPECT_EQ(List(iv::buildlimit_2), (Numbers_{8}));
    EXPECT_EQ(List(iv::real_3), (Numbers_{5}));
    EXPECT_EQ(List(iv::hp_3), (Numbers_{100}));
    EXPECT_EQ(List(iv::att_3), (Numbers_{12})) << "weapon 1's attack";
    EXPECT_EQ(List(iv::range_3), (Numbers_{160}));
    EXPECT_EQ(List(iv::icon_art_3), (Numbers_{spr::p_inf_1}));
    EXPECT_EQ(VoiceLines(), (Numbers_{18, 18}));
}

TEST_F(SidebarTasty5, ARiflemanOrderedIsTrainedInTheTurnItsCompletionIsDue) {
    Unlock(1);
    Unlock(3);
    CInstance* barracks =
        NewUnit({.x = 640, .y = 320, .kind = 3, .side = 2, .str = 1, .fixedId = true, .uId = 31});
    Var(barracks, iv::c_w) = 3;
    Var(barracks, iv::c_h) = 3;
    Var(barracks, iv::rally_x) = 900;
    Var(barracks, iv::rally_y) = 500;
    Call(fn::ds_grid_set, {Var(Bar(), iv::primaries), 1, 2, 31});
    scriptAnswers = {{scr::scr_find_spawn_x, 704}, {scr::scr_find_spawn_y, 384}};

    // The order reply, then the completion for tick 40, applied by the tick object's turn.
    Append(iv::id_read, 5);
    Append(iv::timestamp_read, 20);
    Append(iv::multi_read, 1);
    Append(iv::id_receive_list, 5);
    Append(iv::timestamp_receive_list, 40);
    Append(iv::side_receive_list, 2);
    CInstance* tick = Instance_FindById(IdsOf(obj::tick).front());
    Global(gv::tickrate2) = 20;
    Perform(tick, EVENT_OTHER, 11);
    EXPECT_EQ(List(iv::queue_3), (Numbers_{5}));
    EXPECT_EQ(List(iv::id_receive_list), (Numbers_{5}));

    Global(gv::tickrate2) = 40;
    Perform(tick, EVENT_OTHER, 11);
    EXPECT_EQ(List(iv::id_receive_list), Numbers_{});
    std::vector<CInstance*> riflemen;
    for (int32_t id : IdsOf(obj::test_u))
        if (CInstance* u = Instance_FindById(id); u && Real(u, iv::c_c_id) == 6) riflemen.push_back(u);
    ASSERT_EQ(riflemen.size(), 1u);
    EXPECT_STREQ(Var(riflemen[0], iv::myname).Get().Text(), "Rifleman");
    EXPECT_EQ(Real(riflemen[0], iv::rend_x), 900);
    EXPECT_EQ(List(iv::built_3), (Numbers_{1}));
}

}  // namespace
}  // namespace match_test

// The whole rules editor in one scene, without any kind's form (those have reviewed pictures of
// their own): the window with an expanded tree, a selected entry and the tree menu open, three tabs
// with the unit tab open over its shaded label cells, a help text, the sound picker with a framed
// entry, and a definition being dragged.
#include "game/rules_editor/forms/RulesGolden.h"
#include "rules_editor/forms/Forms_Dispatch.h"

using namespace wq;

namespace rules_test {
namespace {

class RulesGoldenScene : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        for (int32_t kind = 0; kind < forms::kKindCount; ++kind)
            kept_[kind] = forms::ReplaceForm(kind, {});
        FillList(iv::l_units, {"Tank", "Jeep", "Rifleman"});
        FillList(iv::l_weapons, {"Cannon"});
        FillList(iv::l_particles, {"North", "South"});
        Var(ruled, iv::expand_array).Set(1, 1);
        Var(ruled, iv::expand_array).Set(5, 1);
        Set(iv::side_select_index, 3);
        FillList(iv::sub_menu, {"Open", "Duplicate", "Spawn in", "Delete"});
        Set(iv::sub_menu_on, 1);
        Set(iv::sub_menu_x, 420);
        Set(iv::sub_menu_y, 300);
        Set(iv::s_width, 90);
        OpenTab(forms::kUnit);
        FillList(iv::tab_list, {"Cannon", "Tank", "North"});
        FillList(iv::tab_type, {2, 1, 5});
        Set(iv::active_tab_int, 2);
        Set(iv::panel_type, 14);
        std::vector<Value> sounds;
        for (int v = 0; v < 46; ++v)
            sounds.push_back(v);
        FillList(iv::panel_list, sounds);
        Set(iv::select_panel, 12);
        Set(iv::hold_uid, 2);
        Set(iv::hold_string, "Jeep");
        Set(iv::hold_x, 380);
        Set(iv::hold_y, 212);
        Pointer(760, 280);  // over unit row 4 of the form
    }
    void TearDown() override {
        for (int32_t kind = 0; kind < forms::kKindCount; ++kind)
            forms::ReplaceForm(kind, kept_[kind]);
        RulesGoldenTest::TearDown();
    }
    forms::FormSlot kept_[forms::kKindCount];
};

TEST_F(RulesGoldenScene, DumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("RulesFrame_golden.dump");
}

TEST_F(RulesGoldenScene, PictureMatchesTheReviewedOne) {
    ExpectReviewedImage("RulesFrame_golden.png");
}

}  // namespace
}  // namespace rules_test

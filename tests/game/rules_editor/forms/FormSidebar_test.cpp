// The sidebar entry form in the whole draw event, over the field table user event 0 fills: a new
// definition row by row, the scrolling window, and a reviewed dump and picture.
#include <gtest/gtest.h>

#include <map>

#include "game/rules_editor/forms/RulesGolden.h"
#include "rules_editor/forms/Form_Spec.h"

using namespace wq;

namespace rules_test {
namespace {

class SidebarFormTest : public RulesGoldenTest {
protected:
    void SetUp() override {
        RulesGoldenTest::SetUp();
        OpenTab(forms::kSidebar);
    }
    // The labels drawn in the label column, top to bottom, with their y relative to the view.
    std::vector<std::pair<double, std::string>> Labels() const {
        std::vector<std::pair<double, std::string>> out;
        for (const match_test::HudPrim& p : prims)
            if (p.name == "draw_text" && p.Alpha() == 255 && p.top.name == "wql_Script_draw_text_glow" &&
                p.args[0] - vx == 656)
                out.emplace_back(p.args[1] - vy, p.text);
        return out;
    }
    // The black value texts of every row of the form, by row: the form drawn at each scroll
    // position that brings new rows into the window.
    std::map<int32_t, std::string> ValueTexts() {
        std::map<int32_t, std::string> out;
        for (int32_t start : {0, 27, 54, 61}) {
            Set(iv::rule_start_a, start);
            DrawRules();
            for (const match_test::HudPrim& p : prims)
                if (p.name == "draw_text" && p.Alpha() == 255 && p.top.name == "wql_Script_draw_text_glow" &&
                    p.Rgb() == 0 && p.args[0] - vx == 1068)
                    out[start + static_cast<int32_t>((p.args[1] - vy - 152) / 32)] = p.text;
        }
        return out;
    }
};

TEST_F(SidebarFormTest, NewDefinitionShowsItsDefaults) {
    const std::map<int32_t, std::string> texts = ValueTexts();
    std::map<int32_t, std::string> expected = {
        {0, "Def"}, {9, "0"}, {10, "0"}, {11, "Category Unset"}, {12, "0"}, {16, "Icon: Unset"}};
    for (int32_t slot = 0; slot < 3; ++slot) {
        for (int32_t base : {22, 44, 66}) {
            const int32_t r = base + 6 * slot;
            expected[r] = "False";      // Enabled
            expected[r + 2] = "0";      // Modifier Value
            expected[r + 3] = "False";  // Relative
            expected[r + 4] = "False";  // Invert
        }
        expected[23 + 6 * slot] = "Unit Art";
        expected[45 + 6 * slot] = "Time";
        expected[67 + 6 * slot] = "Damage";
    }
    // No text in the reference boxes (4, 5, 20, 42, 64, 86, 87) nor on the structure rows.
    EXPECT_EQ(texts, expected);
}

TEST_F(SidebarFormTest, WindowShowsTwentySevenRowsFromTheScrollPosition) {
    Set(iv::rule_start_a, 10);
    DrawRules();
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.front(), (std::pair<double, std::string>{152, "Cost"}));           // row 10
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Modifier Value"}));  // row 36

    Set(iv::rule_start_a, 61);
    DrawRules();
    labels = Labels();
    ASSERT_EQ(labels.size(), 27u);
    EXPECT_EQ(labels.back(), (std::pair<double, std::string>{984, "Cameo"}));
}

TEST_F(SidebarFormTest, ReferencesFollowTheirLists) {
    FillList(iv::l_units, {"Tank", "Jeep"});
    FillList(iv::l_sidebar, {"Barracks"});
    FillList(iv::l_weapons, {"Cannon"});
    FillList(iv::l_warheads, {"Blurb", "Face"});
    SetEntry(4, 2);   // Build ID
    SetEntry(5, 3);   // Prerequisite, past the list
    SetEntry(42, 1);  // Sidebar ID
    SetEntry(64, 1);  // Weapon ID
    SetEntry(87, 2);  // Cameo
    const std::map<int32_t, std::string> texts = ValueTexts();
    EXPECT_EQ(texts.at(4), "Jeep");
    EXPECT_EQ(texts.at(5), "undefined");
    EXPECT_EQ(texts.at(42), "Barracks");
    EXPECT_EQ(texts.at(64), "Cannon");
    EXPECT_EQ(texts.at(87), "Face");
    EXPECT_EQ(texts.count(86), 0u);
}

TEST_F(SidebarFormTest, DumpMatchesTheReviewedOne) {
    DrawRules();
    ExpectReviewedDump("FormSidebar_golden.dump");
}

TEST_F(SidebarFormTest, PictureMatchesTheReviewedOne) {
    ExpectReviewedImage("FormSidebar_golden.png");
}

}  // namespace
}  // namespace rules_test

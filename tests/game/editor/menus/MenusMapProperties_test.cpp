// The Map Properties dialog: closing, page tabs and the controls of its three pages.
#include "game/editor/menus/MenusFixture.h"

using namespace wq;

namespace editor_test {
namespace {

class MapPropertiesTest : public MenusTest {
protected:
    void Open() {
        Choose(1, 0);
        ASSERT_EQ(Ed(iv::open_mapprop), 1);
    }
    double ListEntry(InstanceVar list, int index) {
        return Call(fn::ds_list_find_value, {Var(Controller(), list), index}).Real();
    }
    void SetListEntry(InstanceVar list, int index, double value) {
        Call(fn::ds_list_replace, {Var(Controller(), list), index, value});
    }
    void StartTextEntries() {
        Var(editor, iv::enter_note) = 1;
        Var(editor, iv::x_edit) = 2;
        Var(editor, iv::resource_type) = 1;
        Var(editor, iv::response_input).Set(3, 1);
    }
    void ExpectNoTextEntry() {
        EXPECT_EQ(Ed(iv::enter_note), 0);
        EXPECT_EQ(Ed(iv::x_edit), -1);
        EXPECT_EQ(Ed(iv::resource_type), 0);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(Var(editor, iv::response_input).At(i).Real(), 0) << i;
    }
};

TEST_F(MapPropertiesTest, TabsIncludeTheirEdgesAndEndTextEntry) {
    StartMenus();
    Open();
    struct Case {
        double vx, vy;
        double page;  // the page after the press, from page 2 (index 1)
    };
    for (const Case& c : {Case{780, 890, 0}, Case{668, 920, 0}, Case{782, 905, 1}, Case{784, 905, 1},
                          Case{1012, 905, 2}, Case{900, 921, 1}}) {
        SCOPED_TRACE(testing::Message() << c.vx << ", " << c.vy);
        Var(editor, iv::map_prop_page) = 1;
        Press(c.vx, c.vy);
        EXPECT_EQ(Ed(iv::map_prop_page), c.page);
    }
    Var(editor, iv::map_prop_page) = 1;
    StartTextEntries();
    Press(700, 905);
    ExpectNoTextEntry();

    // Cancel closes, ends text entry and the selection; reopening shows page 1.
    Var(editor, iv::map_prop_page) = 2;
    Var(editor, iv::select_mode) = 2;
    Var(editor, iv::faction_open) = 3;
    StartTextEntries();
    Press(1180, 900);  // between the buttons: nothing closes
    EXPECT_EQ(Ed(iv::open_mapprop), 1);
    Press(1140, 900);
    EXPECT_EQ(Ed(iv::open_mapprop), 0);
    EXPECT_EQ(Ed(iv::lock), 0);
    EXPECT_EQ(Ed(iv::select_mode), -1);
    EXPECT_EQ(Ed(iv::faction_open), 3);
    ExpectNoTextEntry();
    Open();
    EXPECT_EQ(Ed(iv::map_prop_page), 0);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MapPropertiesTest, PageOneSlotsFactionListAndWeather) {
    StartMenus();
    Open();
    for (int i = 0; i <= 8; ++i)
        SetListEntry(iv::player_fac_list, i, 3);
    Press(800, 212 + 48);  // slot 2's field, on its bottom edge
    EXPECT_EQ(Ed(iv::faction_open), 2);
    EXPECT_EQ(ListEntry(iv::player_fac_list, 2), 3);  // the list begins below the edge
    Press(800, 276);                                  // slot 2's first entry
    EXPECT_EQ(Ed(iv::faction_open), 0);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(ListEntry(iv::player_fac_list, i), i == 2 ? 0 : 3) << i;

    SetListEntry(iv::bot_list, 8, 0);
    Press(1020, 516);  // slot 8's row: 516 to 548
    EXPECT_EQ(ListEntry(iv::bot_list, 8), 1);
    Press(1020, 548);
    EXPECT_EQ(ListEntry(iv::bot_list, 8), 0);
    Press(1020, 549);
    EXPECT_EQ(ListEntry(iv::bot_list, 8), 0);

    // Notes, then an ambient field with its value loaded as text.
    Var(Controller(), iv::map_note) = "Hold the bridge";
    Press(700, 700);
    EXPECT_EQ(Ed(iv::enter_note), 1);
    EXPECT_STREQ(Slot(editor, bv::keyboard_string).Get().Text(), "Hold the bridge");
    Var(Controller(), iv::col_g) = 77;
    Press(820, 570);
    EXPECT_EQ(Ed(iv::x_edit), 1);
    EXPECT_EQ(Ed(iv::enter_note), 0);
    EXPECT_STREQ(Slot(editor, bv::keyboard_string).Get().Text(), "77");

    // The weather steps once no field is selected, and wraps from 6 or more to 0.
    Press(1200, 580);  // ends the field's selection only
    EXPECT_EQ(Ed(iv::x_edit), -1);
    for (auto [from, to] : {std::pair{2.0, 3.0}, {6.0, 0.0}, {9.0, 0.0}}) {
        Var(Controller(), iv::fx) = from;
        Press(1200, 580);
        EXPECT_EQ(Real(Controller(), iv::fx), to) << from;
        EXPECT_EQ(IdsOf(obj::o_main).size(), 1u);
    }
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MapPropertiesTest, PagesTwoAndThree) {
    StartMenus();
    Open();
    Var(editor, iv::map_prop_page) = 1;
    auto alliances = [&] {
        std::vector<double> cells;
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                cells.push_back(Var(Controller(), iv::ally).At(i, j).Real());
        return cells;
    };
    std::vector<double> expected = alliances();
    Press(778, 200);  // between the columns of sides 0 and 1
    EXPECT_EQ(alliances(), expected);
    Press(744 + 80 + 16, 192 + 200 + 16);  // column 2, row 5: [2, 5] alone
    expected[2 * 9 + 5] = 1 - expected[2 * 9 + 5];
    EXPECT_EQ(alliances(), expected);

    Var(Controller(), iv::bot_prop).Set(1, 4, 1);
    Press(784 + 16, 576 + 160 + 16);  // side 1's "Attack"
    EXPECT_EQ(Var(Controller(), iv::bot_prop).At(1, 4).Real(), 0);
    Var(editor, iv::response_input).Set(3, 1);
    Var(Controller(), iv::ai_response).Set(4, 250);
    Press(744 + 160 + 16, 576 + 240 + 16);  // side 4's "Response"
    EXPECT_EQ(Var(editor, iv::response_input).At(3).Real(), 0);
    EXPECT_EQ(Var(editor, iv::response_input).At(4).Real(), 1);
    EXPECT_STREQ(Slot(editor, bv::keyboard_string).Get().Text(), "250");

    Var(editor, iv::map_prop_page) = 2;
    Var(Controller(), iv::allow_tab) = 0;
    Var(Controller(), iv::resource_worth) = 40;
    Press(930, 240);
    EXPECT_EQ(Ed(iv::resource_type), 1);
    EXPECT_STREQ(Slot(editor, bv::keyboard_string).Get().Text(), "40");
    Press(930, 160);
    EXPECT_EQ(Real(Controller(), iv::allow_tab), 1);
    EXPECT_EQ(Ed(iv::resource_type), 0);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test

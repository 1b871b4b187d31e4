// The editor's menu bar: titles, closing, and the commands of user event 9.
#include "Files/Object/Object_Instance.h"
#include "game/editor/menus/MenusFixture.h"

using namespace wq;

namespace editor_test {
namespace {

TEST_F(MenusTest, TitlesOpenMenusAndAPressOutsideClosesOnlyAfterAHover) {
    StartMenus();
    Call(fn::draw_set_font, {font::font_test_1});
    const double file = Call(fn::string_width, {"File"}).Real();
    const double toEdit = Call(fn::string_width, {"File    "}).Real();
    ASSERT_GT(file, 2);
    Press(264 + file / 2, 32);  // below the bar, above the first row
    EXPECT_EQ(Ed(iv::top_x_select), -1);
    EXPECT_TRUE(UiSounds().empty());

    Press(264 + file / 2, 16);
    EXPECT_EQ(Ed(iv::top_x_select), 0);
    EXPECT_EQ(Ed(iv::top_x_length), 260);
    EXPECT_EQ(UiSounds(), (std::vector<double>{snd::save_fail}));
    Press(800, 500);  // nothing hovered yet: File stays open
    EXPECT_EQ(Ed(iv::top_x_select), 0);

    Press(264 + toEdit + 2, 16);  // Edit, from the start of its hit area
    EXPECT_EQ(Ed(iv::top_x_select), 1);
    EXPECT_EQ(Ed(iv::top_x_length), 260 + toEdit);
    Var(editor, iv::top_y_select) = 0;
    Var(editor, iv::find_length) = 100;
    Press(260 + toEdit + 50, 32);  // the drop-down's top edge: inside
    EXPECT_EQ(Ed(iv::top_x_select), 1);
    Press(800, 500);
    EXPECT_EQ(Ed(iv::top_x_select), -1);
    EXPECT_EQ(Ed(iv::top_y_select), -1);

    Var(editor, iv::lock) = 1;  // a dialog is open
    Press(264 + file / 2, 16);
    EXPECT_EQ(Ed(iv::top_x_select), -1);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, SaveWithoutANameOpensSaveAsAndPlaysTheItemSoundTwice) {
    StartMenus();
    Var(Console(), iv::load_map) = "";
    Slot(editor, bv::keyboard_string) = "typed";
    Var(editor, iv::s_x) = 3;
    Choose(0, 2);
    EXPECT_EQ(UiSounds(), (std::vector<double>{snd::save_success, snd::save_success}));
    EXPECT_EQ(Ed(iv::saveas), 1);
    EXPECT_EQ(Ed(iv::lock), 1);
    EXPECT_EQ(Ed(iv::s_x), -1);
    EXPECT_EQ(Ed(iv::top_x_select), -1);
    EXPECT_EQ(Ed(iv::top_y_select), -1);
    EXPECT_STREQ(Slot(editor, bv::keyboard_string).Get().Text(), "");
    ASSERT_NE(Controller(), nullptr);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, CommandsWithoutAnEffectOnlyPlayTheSound) {
    struct Case {
        int menu, item;
        size_t sounds;
    };
    StartMenus();
    for (const Case& c :
         {Case{3, 0, 1}, Case{3, 1, 1}, Case{5, 0, 1}, Case{5, 1, 1}, Case{1, 4, 1}, Case{-1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.menu << " " << c.item);
        const size_t before = UiSounds().size();
        Choose(c.menu, c.item);
        EXPECT_EQ(UiSounds().size() - before, c.sounds);
        for (InstanceVar v : {iv::lock, iv::saveas, iv::open, iv::saverule, iv::openrule, iv::open_mapprop})
            EXPECT_EQ(Ed(v), 0);
        EXPECT_EQ(Ed(iv::top_x_select), -1);
        EXPECT_EQ(Ed(iv::top_y_select), -1);
    }
}

TEST_F(MenusTest, ViewSwitchesHideThenShowAndClearTheShownKindsSelection) {
    StartMenus();
    CInstance* waypoint = Make(obj::waypoint);
    CInstance* defence = Make(obj::unit_ed_placehold);
    CInstance* structure = Make(obj::unit_ed_placehold);
    Var(defence, iv::unit_type) = 2;
    Var(structure, iv::unit_type) = 1;
    for (CInstance* i : {waypoint, defence, structure})
        Var(i, iv::selected) = 1;

    Choose(4, 4);  // View Waypoints: hidden, still selected
    EXPECT_EQ(Var(editor, iv::view_setting).At(4).Real(), 0);
    EXPECT_EQ(Real(waypoint, iv::selected), 1);
    Choose(4, 4);  // shown again, selection dropped
    EXPECT_EQ(Var(editor, iv::view_setting).At(4).Real(), 1);
    EXPECT_EQ(Real(waypoint, iv::selected), 0);

    Choose(4, 1);
    Choose(4, 1);  // View Defence: unit_type 2 only
    EXPECT_EQ(Real(defence, iv::selected), 0);
    EXPECT_EQ(Real(structure, iv::selected), 1);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, DialogCommandsSetTheirFlagsAndLists) {
    StartMenus();
    WriteFile("maplist.txt", "dunes\r\nriver\r\n");
    WriteFile("rulelist.txt", "test\r\n");
    Var(editor, iv::open_select) = 4;
    Choose(0, 1);  // Open Map
    EXPECT_EQ(Ed(iv::open), 1);
    EXPECT_EQ(Ed(iv::lock), 1);
    EXPECT_EQ(Ed(iv::open_select), -1);
    EXPECT_EQ(List(iv::maplist), (std::vector<std::string>{"dunes", "river"}));
    // A name saved since is listed at the next opening.
    Var(Console(), iv::load_map) = "coast";
    UserEvent(10);
    Choose(0, 1);
    EXPECT_EQ(List(iv::maplist), (std::vector<std::string>{"dunes", "river", "coast"}));

    Choose(1, 0);
    EXPECT_EQ(Ed(iv::open_mapprop), 1);
    Choose(2, 1);
    EXPECT_EQ(Ed(iv::saverule), 1);
    Choose(2, 2);
    EXPECT_EQ(Ed(iv::openrule), 1);
    EXPECT_EQ(List(iv::rulelist), (std::vector<std::string>{"test"}));
    Var(editor, iv::lock) = 0;
    CInstance* rules = Instance_FindById(IdsOf(obj::obj_ruled).front());
    Slot(rules, bv::visible) = 0;
    Choose(2, 0);  // Edit Rules shows the rules editor without the lock
    EXPECT_EQ(Slot(rules, bv::visible).Get().Real(), 1);
    EXPECT_EQ(Ed(iv::lock), 0);
    ASSERT_TRUE(errors.empty()) << errors.front();
}

TEST_F(MenusTest, NewMapForgetsTheMapNameAndTakesTheMatchDown) {
    StartMenus();
    Var(Console(), iv::load_map) = "dunes";
    Var(Console(), iv::mem_ed) = 0;
    Make(obj::o_main);
    Choose(0, 0);
    EXPECT_STREQ(Var(Console(), iv::load_map).Get().Text(), "");
    EXPECT_EQ(Real(Console(), iv::mem_ed), 1);
    EXPECT_EQ(Controller(), nullptr);
    for (int32_t object : {obj::obj_ruled, obj::tick, obj::o_main, obj::sidebar})
        EXPECT_TRUE(IdsOf(object).empty()) << object;
    ASSERT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test

// The left press's blocks in order: the palette tabs and stroke start, the cliff piece row, the
// tool panel, and the menu bar and dialogs reached through the same dispatch.
#include "game/editor/input/InputFixture.h"

using namespace wq;

namespace editor_test {
namespace {

class InputDispatch : public InputTest {};

TEST_F(InputDispatch, AnOpenDialogOrTheConsoleStopsTheFirstThreeBlocks) {
    StartInput();
    SetEd(iv::cliff_mode, 1);
    const InstanceVar flags[] = {iv::saveas, iv::open, iv::saverule, iv::openrule, iv::open_mapprop};
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE(k);
        if (k < 5) SetEd(flags[k], 1);
        if (k == 5) Slot(Console(), bv::visible) = 1;
        Press(900, 500);
        Press(184, 748);  // brush width +
        Press(432, 968);  // cliff piece 0
        EXPECT_EQ(Ed(iv::start_paint), 0);
        EXPECT_EQ(Ed(iv::send_w), 1);
        EXPECT_EQ(Ed(iv::cliff_select_x), -1);
        if (k < 5) SetEd(flags[k], 0);
        SetEd(iv::lock, 0);
    }
    Slot(Console(), bv::visible) = 0;
    EXPECT_TRUE(UiSounds().empty());
}

TEST_F(InputDispatch, TheLockStopsOnlyTheTabsAndTheStrokeStart) {
    StartInput();
    SetEd(iv::lock, 1);
    SetEd(iv::cliff_mode, 1);
    SetEd(iv::cliff_select_y, 96);
    CInstance* tile = Make(obj::tile_s);
    CInstance* sound = Make(obj::soundscape_s);
    Var(tile, iv::selected) = 1;
    Var(sound, iv::selected) = 1;
    Of(obj::mouse_pos, iv::set_height) = 3;
    Press(912, 968);  // cliff piece 5
    EXPECT_EQ(Ed(iv::s_x), 320);
    EXPECT_EQ(Ed(iv::s_y), 96);
    EXPECT_EQ(Ed(iv::cliff_select_x), 5);
    EXPECT_EQ(Ed(iv::tile_selected), 1);
    EXPECT_EQ(Real(tile, iv::selected), 0);
    EXPECT_EQ(Real(sound, iv::selected), 1);
    EXPECT_EQ(Ed(iv::start_paint), 0);
    EXPECT_EQ(Ed(iv::set_height), 0);
    Press(184, 748);
    EXPECT_EQ(Ed(iv::send_w), 2);
    EXPECT_EQ(UiSounds(), (std::vector<double>{snd::c_1, snd::c_1}));

    // Unlocked, any press starts a stroke, a tab button's too; the tabs build their buttons.
    SetEd(iv::lock, 0);
    SetEd(iv::cliff_mode, 0);
    Press(192, 80);
    EXPECT_EQ(Ed(iv::start_paint), 1);
    EXPECT_EQ(Ed(iv::set_height), 3);
    EXPECT_FALSE(IdsOf(obj::tile_ed_s).empty());
    Press(1904, 80);
    EXPECT_FALSE(IdsOf(obj::unit_ed_s).empty());
    Press(472, 968);  // the cliff row is closed with the cliff tab
    EXPECT_EQ(Ed(iv::cliff_select_x), 5);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputDispatch, ToolPanelButtonsStepWithinTheirLimits) {
    struct Case {
        double vx, vy;
        InstanceVar var;
        double before, after;
    };
    StartInput();
    SetEd(iv::list_type, 4);
    for (const Case& c : {Case{184, 748, iv::send_w, 8, 8},
                          Case{184, 748, iv::send_w, 7, 8},
                          Case{184, 764, iv::send_w, 1, 1},
                          Case{184, 764, iv::send_w, 2, 1},
                          Case{184, 756, iv::send_w, 4, 4},
                          Case{184, 740, iv::send_w, 4, 4},
                          Case{168, 748, iv::send_w, 4, 4},
                          Case{184, 784, iv::send_h, 8, 8},
                          Case{184, 800, iv::send_h, 1, 1},
                          Case{184, 800, iv::send_h, 5, 4},
                          Case{184, 820, iv::cliff_paintheight, 8, 8},
                          Case{184, 836, iv::cliff_paintheight, 0, 0},
                          Case{184, 820, iv::cliff_paintheight, 0, 1},
                          Case{184, 866, iv::cliff_append, 0, 1},
                          Case{184, 866, iv::cliff_append, 0.5, 1},
                          Case{184, 866, iv::cliff_append, 1, 0},
                          Case{184, 904, iv::send_once, 1, 0},
                          Case{1896, 888, iv::u_script, 1000, 1001},
                          Case{1896, 904, iv::u_script, 0, 0},
                          Case{1896, 904, iv::u_script, 2, 1},
                          Case{1896, 924, iv::u_side, 8, 8},
                          Case{1896, 924, iv::u_side, 0, 1},
                          Case{1896, 940, iv::u_side, 0, 0},
                          Case{1896, 940, iv::u_side, 8, 7}}) {
        SCOPED_TRACE(testing::Message() << c.vx << " " << c.vy << " " << c.before);
        SetEd(c.var, c.before);
        Call(fn::ds_list_clear, {Of(obj::audio_engine, iv::ui_list).Get()});  // the queue keeps ten
        const size_t sounds = UiSounds().size();
        Press(c.vx, c.vy);
        EXPECT_EQ(Ed(c.var), c.after);
        EXPECT_EQ(UiSounds().size() - sounds, c.before == c.after ? 0u : 1u);
    }
    // The side and script column only for lists 1 to 4.
    for (double list : {0.0, 5.0}) {
        SetEd(iv::list_type, list);
        Press(1896, 888);
        Press(1896, 924);
        EXPECT_EQ(Ed(iv::u_script), 1);
        EXPECT_EQ(Ed(iv::u_side), 7);
    }
}

// The menu bar and the five dialogs are reached through editor_ui's own left press, in order:
// a dialog closed by a press is closed for the blocks after it on that press.
TEST_F(InputDispatch, TheMenuBarAndEachDialogTakeTheirPressInOrder) {
    StartInput();
    Call(fn::draw_set_font, {font::font_test_1});
    const double file = Call(fn::string_width, {"File"}).Real();
    Press(264 + file / 2, 16);
    EXPECT_EQ(Ed(iv::top_x_select), 0);
    RightPress();
    EXPECT_EQ(Ed(iv::top_x_select), -1);

    struct Case {
        InstanceVar flag;
        double vx, vy;  // its Cancel button
    };
    Cursor(100, 100);
    for (const Case& c :
         {Case{iv::saveas, 1140, 674}, Case{iv::open, 1140, 904}, Case{iv::saverule, 1140, 674},
          Case{iv::openrule, 1140, 904}, Case{iv::open_mapprop, 1140, 904}}) {
        SCOPED_TRACE(c.flag.row->name);
        SetEd(c.flag, 1);
        SetEd(iv::lock, 1);
        SetEd(iv::start_paint, 0);
        SetEd(iv::select_tool_x1, 0);
        Press(c.vx, c.vy);
        EXPECT_EQ(Ed(c.flag), 0);
        EXPECT_EQ(Ed(iv::lock), 0);
        EXPECT_EQ(Ed(iv::start_paint), 0);                   // block 1 saw the dialog open
        EXPECT_EQ(Ed(iv::select_tool_x1), CellX(100, 100));  // block 10 saw it closed
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// "New Map" (File, item 0) takes the match down with the controller last: every grid and list the
// other match objects free is freed before the first of the controller's.
TEST_F(InputDispatch, NewMapTearsDownTheControllerLast) {
    StartInput();
    const int32_t controller = Controller()->id;
    RecordCalls({"ds_grid_destroy", "ds_list_destroy"});
    SetEd(iv::top_x_select, 0);
    SetEd(iv::top_y_select, 0);
    Perform(editor, EVENT_OTHER, 19);
    ASSERT_FALSE(callers.empty());
    size_t first = callers.size();
    for (size_t k = 0; k < callers.size(); ++k)
        if (callers[k] == controller && first == callers.size()) first = k;
    ASSERT_LT(first, callers.size());
    EXPECT_GT(first, 0u);  // grid_light's and the sidebar's came first
    for (size_t k = first; k < callers.size(); ++k)
        EXPECT_EQ(callers[k], controller) << k;
    EXPECT_TRUE(IdsOf(obj::ingame_sys).empty());
    EXPECT_TRUE(IdsOf(obj::grid_light).empty());
}

}  // namespace
}  // namespace editor_test

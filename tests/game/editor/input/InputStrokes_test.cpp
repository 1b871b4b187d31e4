// The held left button's strokes: messages 101 and 120 byte for byte, when a press paints and where,
// and a stroke's round trip through the server back onto this editor's map.
#include "game/editor/input/InputFixture.h"

using namespace wq;

namespace editor_test {
namespace {

using Fields = std::vector<uint32_t>;

class InputStrokes : public InputTest {
protected:
    // A tile picked on tab 3, the cursor on ground cell (100, 100) where the press began.
    void StartPainting() {
        StartInput();
        SetEd(iv::tile_selected, 1);
        SetEd(iv::s_x, 2);
        SetEd(iv::s_y, 1);
        SetEd(iv::cliff_select_x, -1);
        SetEd(iv::select_type, 1);
        SetEd(iv::tile_type_list, 3);
        SetEd(iv::ds_static, 0);
        Cursor(100, 100);
    }
    // A whole press: down at view (900, 500), held `steps` steps, up; the messages it sent.
    size_t Stroke(int steps) {
        Press(900, 500);
        for (int i = 0; i < steps; ++i)
            Held();
        Release();
        return Sent().size();
    }
};

TEST_F(InputStrokes, TileAndCliffStrokesCarryTheirFieldsInTableOrder) {
    StartPainting();
    SetEd(iv::send_w, 3);
    SetEd(iv::send_h, 2);
    SetEd(iv::cliff_paintheight, 4);
    Of(obj::mouse_pos, iv::set_height) = 2;
    Press(900, 500);
    EXPECT_EQ(Ed(iv::set_height), 2);
    Held();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 52u);
    EXPECT_EQ(Sent()[0], (Fields{1, 101, 1, 5888, 1248, 2, 1, 1, 3, 2, 3, 2, 0}));  // field 13: 0 off tab 5
    Release();

    SetEd(iv::tile_type_list, 5);
    Press(900, 500);
    Held();
    EXPECT_EQ(Sent()[0], (Fields{1, 101, 1, 5888, 1248, 2, 1, 1, 5, 2, 3, 2, 4}));
    Release();

    // A cliff piece: 120 alone, whatever the cursor face or the tile's height.
    SetEd(iv::cliff_select_x, 2);
    SetEd(iv::s_x, 128);
    SetEd(iv::s_y, 96);
    SetEd(iv::mouse_c_z, 64);
    SetEd(iv::cliff_append, 1);
    SetEd(iv::select_type, 2);
    Press(900, 500);
    Held();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].size(), 48u);
    EXPECT_EQ(Sent()[0], (Fields{1, 120, 1, 5888, 1248, 128, 96, 64, 3, 2, 4, 1}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputStrokes, PaintPerClickSendsOncePerPressOtherwiseEveryHeldStep) {
    StartPainting();
    EXPECT_EQ(Stroke(3), 1u);
    EXPECT_EQ(Stroke(1), 1u);
    SetEd(iv::send_once, 0);
    EXPECT_EQ(Stroke(3), 3u);  // the same cell each step: no repeat is held back
    // With it on, a first held step over the panel spends the press.
    SetEd(iv::send_once, 1);
    Press(900, 500);
    At(100, 500);
    Held();
    At(900, 500);
    Held();
    Release();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InputStrokes, ThePanelAndTheCliffPickerTakeNoStrokes) {
    struct Case {
        double cliffMode, vx, vy;
        bool paints;
    };
    StartPainting();
    SetEd(iv::send_once, 0);
    Press(900, 500);
    for (const Case& c : {Case{0, 208, 500, false}, Case{0, 209, 500, true}, Case{0, 100, 64, false},
                          Case{0, 100, 63, true}, Case{0, 100, 952, false}, Case{0, 100, 953, true},
                          Case{1, 256, 888, false}, Case{1, 255, 888, true}, Case{1, 1664, 1080, false},
                          Case{1, 1665, 1000, true}, Case{1, 900, 887, true}, Case{0, 256, 888, true}}) {
        SCOPED_TRACE(testing::Message() << c.cliffMode << " " << c.vx << " " << c.vy);
        SetEd(iv::cliff_mode, c.cliffMode);
        At(c.vx, c.vy);
        Held();
        EXPECT_EQ(Sent().size(), c.paints ? 1u : 0u);
    }
}

TEST_F(InputStrokes, ADragPaintsOnlyAtThePressHeightExceptOnTheCliffTab) {
    StartPainting();
    SetEd(iv::send_once, 0);
    SetLevel(101, 100, 1);
    Press(900, 500);
    Cursor(101, 100);
    Held();
    EXPECT_TRUE(Sent().empty());
    Cursor(102, 100);
    Held();
    EXPECT_EQ(Sent().size(), 1u);
    SetEd(iv::tile_type_list, 5);
    Cursor(101, 100);
    Held();
    EXPECT_EQ(Sent().size(), 1u);
    // A tile stroke needs the top face under the cursor.
    SetEd(iv::select_type, 2);
    Held();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(InputStrokes, APressTheGuardRefusedOrARightPressNeverPaints) {
    StartPainting();
    SetEd(iv::send_once, 0);
    for (InstanceVar blocker : {iv::lock, iv::saveas, iv::open_mapprop}) {
        SCOPED_TRACE(blocker.row->name);
        SetEd(blocker, 1);
        Press(900, 500);
        SetEd(blocker, 0);
        Held();
        Release();
        EXPECT_TRUE(Sent().empty());
    }
    Press(900, 500);
    RightPress();
    EXPECT_EQ(Ed(iv::s_x), -1);
    Held();
    EXPECT_TRUE(Sent().empty());
    // Picking a cliff piece again paints (120 needs no tile).
    SetEd(iv::cliff_select_x, 0);
    Held();
    EXPECT_EQ(Sent().size(), 1u);
}

TEST_F(InputStrokes, WithoutAClientNothingIsSentAndTheMapStays) {
    StartPainting();
    const double before = GridGet(Var(Controller(), iv::left_grid_0).Int(), 100, 100).Real();
    DestroyAll(obj::client_main);
    SetEd(iv::send_once, 0);
    Stroke(2);
    EXPECT_TRUE(packets.empty());
    EXPECT_EQ(GridGet(Var(Controller(), iv::left_grid_0).Int(), 100, 100).Real(), before);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputStrokes, ARelayedStrokePaintsWhatTheBrushPaintsDirectly) {
    StartPainting();
    SetEd(iv::send_w, 2);
    SetEd(iv::send_h, 2);
    const InstanceVar grids[] = {iv::left_grid_0, iv::top_grid_0, iv::back_grid_0, iv::ds_grid};
    auto at = [&](InstanceVar g, int c, int r) { return GridGet(Var(Controller(), g).Int(), c, r).Real(); };
    std::vector<double> before;
    for (InstanceVar g : grids)
        for (int dc = -2; dc <= 2; ++dc)
            for (int dr = -2; dr <= 2; ++dr)
                before.push_back(at(g, 100 + dc, 100 + dr));

    // The editor's own map changes only once the server's copy comes back.
    Press(900, 500);
    Held();
    Release();
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(at(iv::left_grid_0, 100, 100), before[2 * 5 + 2]);
    EXPECT_EQ(Relay(), 1);
    EXPECT_EQ(at(iv::left_grid_0, 100, 100), 2 * 64);
    EXPECT_EQ(at(iv::top_grid_0, 100, 100), 1 * 32);

    // The same stroke as a direct call of the brush, on cells around (150, 150).
    Var(editor, iv::mouse_xx_c) = CellX(150, 150);
    Var(editor, iv::mouse_yy_c) = CellY(150, 150);
    Var(editor, iv::set_w) = 2;
    Var(editor, iv::set_h) = 2;
    Var(editor, iv::tile_set_c) = 3;
    Var(editor, iv::s_x_c) = 2;
    Var(editor, iv::s_y_c) = 1;
    Var(editor, iv::cliff) = 0;
    Perform(editor, EVENT_OTHER, 14);
    size_t changed = 0, k = 0;
    for (InstanceVar g : grids)
        for (int dc = -2; dc <= 2; ++dc)
            for (int dr = -2; dr <= 2; ++dr, ++k) {
                SCOPED_TRACE(testing::Message() << g.row->name << " " << dc << " " << dr);
                EXPECT_EQ(at(g, 100 + dc, 100 + dr), at(g, 150 + dc, 150 + dr));
                changed += at(g, 100 + dc, 100 + dr) != before[k];
            }
    EXPECT_GT(changed, 0u);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test

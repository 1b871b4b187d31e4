// The selection rectangle and its context menu, the clipboard commands and the transforms, through
// editor_ui's mouse events.
#include "editor/input/Input.h"
#include "game/editor/input/InputFixture.h"

using namespace wq;

namespace editor_test {
namespace {

constexpr int kHeight = 19, kBack = 18, kDo = 20;
enum Item { kCopy, kCut, kFlipH, kFlipV, kDelete };

class InputSelection : public InputTest {
protected:
    void Select(int c1, int r1, int c2, int r2) {
        SetEd(iv::select_tool_x1, CellX(c1, r1));
        SetEd(iv::select_tool_y1, CellY(c1, r1));
        SetEd(iv::select_tool_x2, CellX(c2, r2));
        SetEd(iv::select_tool_y2, CellY(c2, r2));
    }
    // The item chosen from the open menu by a left press at view (900, vy).
    void Choose(Item item, double vy = 500) {
        SetEd(iv::select_options, 1);
        SetEd(iv::select_option_set, item);
        Press(900, vy);
    }
    // Levels 0..3 over the 3 x 3 cells from (100, 100): column offset plus 1 on the first row.
    static double Pattern(int cx, int cy) { return cx + (cy == 0 ? 1 : 0); }
    void LayPattern() {
        for (int cx = 0; cx < 3; ++cx)
            for (int cy = 0; cy < 3; ++cy)
                SetLevel(100 + cx, 100 + cy, Pattern(cx, cy));
    }
    // Every cell of the family of grids that is not 0 outside columns 0..w and rows 0..h.
    int NonZeroOutside(const InstanceVar* family, int w, int h) const {
        int found = 0;
        for (int g = 0; g < editor::kClipboardFamily; ++g)
            for (int x = 0; x < editor::kClipboardCells; ++x)
                for (int y = 0; y < editor::kClipboardCells; ++y)
                    if ((x > w || y > h) && GridGet(Var(editor, family[g]).Int(), x, y).Real() != 0) ++found;
        return found;
    }
};

TEST_F(InputSelection, APressBelowTheMenuBarAnchorsAndTheDragMovesTheSecondCorner) {
    StartInput();
    Cursor(100, 100);
    Press(900, 32);
    EXPECT_EQ(Ed(iv::select_tool_x1), 0);
    Press(900, 33);
    EXPECT_EQ(Ed(iv::select_tool_x1), CellX(100, 100));
    EXPECT_EQ(Ed(iv::select_tool_y1), CellY(100, 100));
    EXPECT_EQ(Ed(iv::select_tool_x2), 0);
    EXPECT_EQ(Ed(iv::select_tool_y2), 0);

    Cursor(103, 102);
    At(900, 32);
    Held();
    EXPECT_EQ(Ed(iv::select_tool_x2), 0);
    At(900, 33);
    Held();
    EXPECT_EQ(Ed(iv::select_tool_x2), CellX(103, 102));
    EXPECT_EQ(Ed(iv::select_tool_y2), CellY(103, 102));
    // A selected placed object holds the corner; a selected soundscape does not.
    CInstance* waypoint = Make(obj::waypoint);
    Var(waypoint, iv::selected) = 1;
    Cursor(104, 104);
    Held();
    EXPECT_EQ(Ed(iv::select_tool_x2), CellX(103, 102));
    EXPECT_EQ(Ed(iv::donot), 1);
    Var(waypoint, iv::selected) = 0;
    Var(Make(obj::soundscape_s), iv::selected) = 1;
    Held();
    EXPECT_EQ(Ed(iv::select_tool_x2), CellX(104, 104));

    // A picked tile keeps the selection on a press.
    SetEd(iv::tile_selected, 1);
    Cursor(120, 120);
    Press(900, 500);
    EXPECT_EQ(Ed(iv::select_tool_x1), CellX(100, 100));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputSelection, TheReleaseOrdersTheCornersByRoomYOnly) {
    StartInput();
    Select(100, 100, 90, 105);  // second corner higher on the screen, further on the row axis
    Release();
    EXPECT_EQ(Ed(iv::select_tool_x1), CellX(90, 105));
    EXPECT_EQ(Ed(iv::select_tool_y1), CellY(90, 105));
    EXPECT_EQ(Ed(iv::select_tool_x2), CellX(100, 100));
    EXPECT_EQ(Ed(iv::start_paint), 0);
    EXPECT_EQ(Ed(iv::once), 1);
    // Its second corner is behind on the row axis: no cell is inside, a right press drops it.
    Cursor(95, 102);
    RightPress();
    EXPECT_EQ(Ed(iv::select_options), 0);
    EXPECT_EQ(Ed(iv::select_tool_x1), 0);

    Select(100, 100, 101, 99);  // equal room y
    Release();
    EXPECT_EQ(Ed(iv::select_tool_x1), CellX(100, 100));
    Select(100, 100, 100, 100);
    SetEd(iv::select_tool_x2, 0);
    SetEd(iv::select_tool_y2, 0);
    Release();
    EXPECT_EQ(Ed(iv::select_tool_y1), 0);
}

TEST_F(InputSelection, TheRightPressOpensTheMenuInsideAndDropsTheSelectionOutside) {
    StartInput();
    Select(100, 100, 100, 103);  // one cell long on the column axis
    Cursor(100, 101);
    RightPress();
    EXPECT_EQ(Ed(iv::select_options), 0);
    EXPECT_EQ(Ed(iv::select_tool_x1), CellX(100, 100));
    Cursor(105, 101);
    RightPress();
    EXPECT_EQ(Ed(iv::select_tool_x1), 0);
    EXPECT_EQ(Ed(iv::select_tool_y2), 0);

    // Inside, in "Copy" paste mode, with a dialog open: paste mode ends and the menu opens; the
    // brush keeps its tile since the guard failed.
    Select(100, 100, 102, 102);
    SetEd(iv::select_mode, 0);
    SetEd(iv::saveas, 1);
    SetEd(iv::s_x, 64);
    Cursor(102, 100);
    At(700, 400);
    RightPress();
    EXPECT_EQ(Ed(iv::select_options), 1);
    EXPECT_EQ(Ed(iv::select_options_x), 700);
    EXPECT_EQ(Ed(iv::select_options_y), 400);
    EXPECT_EQ(Ed(iv::select_mode), -1);
    EXPECT_EQ(Ed(iv::s_x), 64);
    SetEd(iv::saveas, 0);
    At(710, 420);
    RightPress();
    EXPECT_EQ(Ed(iv::select_options), 1);
    EXPECT_EQ(Ed(iv::select_options_x), 710);
    EXPECT_EQ(Ed(iv::s_x), -1);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputSelection, CopyFillsTheBlockClearsTheRestAndStampsFromTheNextPress) {
    StartInput();
    // Cell (100, 100): a tile on layer 0; (101, 100): a layer entry naming no tile; (100, 101): a
    // tile on layer 1 only.
    const double tile = Call(fn::tile_add, {9, 0, 0, 64, 32, -500, -500, 10}).Real();
    const int32_t layer0 = Var(Controller(), iv::layer_0).Int(),
                  layer1 = Var(Controller(), iv::layer_1).Int();
    GridSet(layer0, 100, 100, tile);
    GridSet(Var(Controller(), iv::left_grid_0).Int(), 100, 100, 192);
    GridSet(Var(Controller(), iv::top_grid_0).Int(), 100, 100, 64);
    GridSet(layer0, 101, 100, -1);
    GridSet(Var(Controller(), iv::left_grid_0).Int(), 101, 100, 128);
    GridSet(layer0, 100, 101, -1);
    GridSet(layer1, 100, 101, tile);
    GridSet(Var(Controller(), iv::left_grid_1).Int(), 100, 101, 320);
    for (int c = 100; c < 104; ++c)
        for (int r = 100; r < 104; ++r) {
            SetLevel(c, r, (c + r) % 3 + 1);
            GridSet(Var(Controller(), iv::back_grid_0).Int(), c, r, c - 99);
        }

    Select(100, 100, 103, 103);
    Choose(kCopy);
    EXPECT_EQ(Clip(kHeight, 3, 3), Level(103, 103));
    Select(100, 100, 101, 101);
    Choose(kCopy);
    EXPECT_EQ(Ed(iv::paste_w), 1);
    EXPECT_EQ(Ed(iv::paste_h), 1);
    EXPECT_EQ(Ed(iv::select_mode), 0);
    EXPECT_EQ(Ed(iv::preset_x2), CellX(101, 101));
    for (int cx = 0; cx < 2; ++cx)
        for (int cy = 0; cy < 2; ++cy) {
            EXPECT_EQ(Clip(kHeight, cx, cy), Level(100 + cx, 100 + cy));
            EXPECT_EQ(Clip(kBack, cx, cy), cx + 1);
        }
    EXPECT_EQ(Clip(kHeight, 3, 3), 0);
    EXPECT_EQ(Clip(kHeight, 2, 0), 0);
    EXPECT_EQ(Clip(0, 0, 0), 192);  // layer 0's left
    EXPECT_EQ(Clip(9, 0, 0), 64);   // and top
    EXPECT_EQ(Clip(kDo, 0, 0), 1);
    EXPECT_EQ(Clip(0, 1, 0), 0);  // no tile: nothing kept
    EXPECT_EQ(Clip(kDo, 0, 1), 0);
    EXPECT_EQ(Clip(1, 0, 1), 320);

    // The choosing press did not stamp; the next one stamps around the cursor, and again.
    Cursor(200, 200);
    EXPECT_EQ(Level(199, 199), 0);
    EXPECT_EQ(Ed(iv::select_tool_x1), CellX(100, 100));  // no new selection in paste mode
    Press(900, 500);
    EXPECT_EQ(Level(199, 199), Level(100, 100));
    EXPECT_EQ(Level(200, 200), Level(101, 101));
    EXPECT_EQ(Ed(iv::select_mode), 0);
    Cursor(250, 250);
    Press(900, 500);
    EXPECT_EQ(Level(250, 250), Level(101, 101));
    // "Paint Per Click:" off: the press does not stamp, every held step does.
    SetEd(iv::send_once, 0);
    Cursor(300, 300);
    Press(900, 500);
    EXPECT_EQ(Level(300, 300), 0);
    Held();
    EXPECT_EQ(Level(300, 300), Level(101, 101));
    SetEd(iv::select_mode, 1);  // "Cut" paste mode never stamps while held
    Cursor(320, 320);
    Held();
    EXPECT_EQ(Level(320, 320), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputSelection, CutStampsOnceThenEmptiesItsSourceAndEndsPasteMode) {
    StartInput();
    LayPattern();
    Select(100, 100, 102, 102);
    Choose(kCut);
    EXPECT_EQ(Ed(iv::select_mode), 1);
    EXPECT_EQ(Level(101, 100), Pattern(1, 0));  // not yet
    Cursor(200, 200);
    Press(900, 500);
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 3; ++cy) {
            EXPECT_EQ(Level(199 + cx, 199 + cy), Pattern(cx, cy));
            EXPECT_EQ(Level(100 + cx, 100 + cy), 0);
        }
    EXPECT_EQ(NonZeroOutside(editor::kClipboardGrids, -1, -1), 0);
    EXPECT_EQ(Ed(iv::select_mode), -1);
    // The same press began a new selection at the cursor.
    EXPECT_EQ(Ed(iv::select_tool_x1), CellX(200, 200));
    EXPECT_EQ(Ed(iv::select_tool_x2), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputSelection, EachFlipTwiceRestoresTheRegionAndDeleteEmptiesIt) {
    StartInput();
    LayPattern();
    struct Case {
        Item item;
        int (*from)(int cx, int cy);  // the pattern cell that lands on (cx, cy)
    };
    const Case cases[] = {{kFlipH, [](int cx, int cy) { return static_cast<int>(Pattern(2 - cx, cy)); }},
                          {kFlipV, [](int cx, int cy) { return static_cast<int>(Pattern(cx, 2 - cy)); }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        for (int round = 1; round <= 2; ++round) {
            Select(100, 100, 102, 102);
            Choose(c.item, 20);  // a press on the menu bar's height begins no new selection
            for (int cx = 0; cx < 3; ++cx)
                for (int cy = 0; cy < 3; ++cy)
                    EXPECT_EQ(Level(100 + cx, 100 + cy), round == 1 ? c.from(cx, cy) : Pattern(cx, cy))
                        << cx << " " << cy;
            EXPECT_EQ(Ed(iv::select_mode), -1);
            for (InstanceVar v :
                 {iv::select_tool_x1, iv::select_tool_y1, iv::select_tool_x2, iv::select_tool_y2})
                EXPECT_EQ(Ed(v), 0);
            EXPECT_EQ(NonZeroOutside(editor::kClipboardGrids, 2, 2), 0);
            EXPECT_EQ(NonZeroOutside(editor::kScratchGrids, -1, -1), 0);
        }
    }
    Select(100, 100, 102, 102);
    Choose(kDelete, 20);
    EXPECT_EQ(NonZeroOutside(editor::kClipboardGrids, -1, -1), 0);
    for (int cx = 0; cx < 3; ++cx)
        for (int cy = 0; cy < 3; ++cy)
            EXPECT_EQ(Level(100 + cx, 100 + cy), 0);
    EXPECT_EQ(Ed(iv::select_tool_x1), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(InputSelection, ASelectionWiderThanTheClipboardIsRefused) {
    StartInput();
    LayPattern();
    Select(100, 100, 102, 102);
    Choose(kCopy);
    SetEd(iv::select_mode, -1);
    struct Case {
        Item item;
        int c2, r2;
    };
    for (const Case& c :
         {Case{kCopy, 228, 101}, Case{kCut, 101, 228}, Case{kFlipH, 228, 228}, Case{kDelete, 228, 101}}) {
        SCOPED_TRACE(c.item);
        Select(100, 100, c.c2, c.r2);
        Choose(c.item, 20);
        EXPECT_EQ(Ed(iv::select_options), 0);
        EXPECT_EQ(Ed(iv::select_option_set), -1);
        EXPECT_EQ(Ed(iv::select_mode), -1);
        EXPECT_EQ(Ed(iv::paste_w), 2);
        EXPECT_EQ(Clip(kHeight, 1, 0), Pattern(1, 0));
        EXPECT_EQ(Ed(iv::select_tool_x2), CellX(c.c2, c.r2));
        EXPECT_EQ(Level(101, 100), Pattern(1, 0));
    }
    EXPECT_TRUE(message.Has(input::kSelectionTooLarge) || trace.Has(input::kSelectionTooLarge));
    // 128 cells wide fits.
    Select(100, 100, 227, 101);
    Choose(kCopy, 20);
    EXPECT_EQ(Ed(iv::paste_w), 127);
    EXPECT_EQ(Ed(iv::select_mode), 0);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
}  // namespace editor_test

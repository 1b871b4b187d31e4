// The map editor's step: the cursor broadcast, the pick of raised terrain, the input guard, the
// wheel, the lighting copy, the measuring tool, the view keys and the context-menu hover.
#include <cmath>

#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Instance.h"
#include "game/editor/EditorFixture.h"

using namespace wq;

namespace editor_test {
namespace {

constexpr int kColumn = 100, kRow = 100;  // the cursor's ground cell in the pick tests

TEST_F(EditorTest, EachStepSendsTheLocalPointer) {
    StartEditor();
    Global(gv::iam) = 3;
    PointAt(700, 300);
    Var(editor, iv::mouse_c_z) = 64;
    StepEditor();
    StepEditor();
    ASSERT_EQ(packets.size(), 2u);
    const std::vector<uint8_t> head = {1, 0, 0, 0, 0x66, 0, 0, 0};
    for (const auto& p : packets) {
        ASSERT_EQ(p.size(), 20u);
        EXPECT_TRUE(std::equal(head.begin(), head.end(), p.begin()));
        EXPECT_EQ(U32s(p), (std::vector<uint32_t>{1, 102, 3, 700, 300}));
    }
    EXPECT_EQ(Ed(iv::mouse_c_z), 0);

    // With the console open the message still goes, and the cursor stays where it was.
    CursorAtCell(kColumn, kRow);
    StepEditor();
    EXPECT_EQ(Ed(iv::mouse_xx_z), CellX(kColumn, kRow));
    Slot(Console(), bv::visible) = 1;
    Var(editor, iv::mouse_c_z) = 64;
    CursorAtCell(kColumn + 5, kRow);
    PointAt(900, 310);
    StepEditor();
    EXPECT_EQ(Ed(iv::mouse_xx_z), CellX(kColumn, kRow));
    EXPECT_EQ(Ed(iv::mouse_c_z), 0);
    ASSERT_EQ(packets.size(), 4u);
    EXPECT_EQ(U32s(packets.back()), (std::vector<uint32_t>{1, 102, 3, 900, 310}));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Raised cells k steps below the cursor (k * 32 pixels) and what the cursor lands on.
TEST_F(EditorTest, PickTakesTheFarthestRaisedFaceUnderThePointer) {
    struct Raised {
        int k;
        double level;
    };
    const struct {
        const char* name;
        std::vector<Raised> cells;
        double selectType, yOffset, cZ;
    } cases[] = {
        {"flat", {}, 1, 0, 0},
        {"h1 at 64: top", {{2, 1}}, 1, 64, 0},
        {"h1 at 32: cliff", {{1, 1}}, 2, 32, 0},
        {"h3 at 96", {{3, 3}}, 2, 96, 64},
        {"h3 at 128", {{4, 3}}, 2, 128, 128},
        {"h8 at 512: top", {{16, 8}}, 1, 512, 0},
        {"h9 at 512: cliff", {{16, 9}}, 2, 512, 512},
        {"farther wins", {{2, 1}, {3, 2}}, 2, 96, 64},
        {"-1 skipped", {{2, -1}, {1, 1}}, 2, 32, 0},
        {"own cell raised", {{0, 2}}, 2, 0, 0},
    };
    StartEditor();
    for (const auto& c : cases) {
        Call(fn::ds_grid_clear, {Var(Controller(), iv::ds_grid), 0});
        for (const Raised& r : c.cells)
            SetLevel(kColumn + r.k, kRow + r.k, r.level);
        Var(editor, iv::select_type) = 0;
        CursorAtCell(kColumn, kRow);
        StepEditor();
        EXPECT_EQ(Ed(iv::select_type), c.selectType) << c.name;
        EXPECT_EQ(Ed(iv::mouse_yy_z), CellY(kColumn, kRow) + c.yOffset) << c.name;
        EXPECT_EQ(Ed(iv::mouse_xx_z), CellX(kColumn, kRow)) << c.name;
        EXPECT_EQ(Ed(iv::mouse_c_z), c.cZ) << c.name;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// The front neighbours of the face the cursor landed on: lower-left (row + 1), lower-right
// (column + 1). Through the pick (a cliff one step below) and through the cursor's own cell.
TEST_F(EditorTest, CliffSidesFromTheLowerFrontNeighbours) {
    const struct {
        double left, right, sides;
    } cases[] = {
        {2, 2, 0},        {1, 2, 1}, {2, 1, 2},
        {0, 0, 3},        {3, 3, 0}, {2 - 5e-11, 2 - 5e-11, 0},  // lower by less than the epsilon
        {2 - 1e-9, 2, 1},
    };
    StartEditor();
    for (int own = 0; own < 2; ++own)
        for (const auto& c : cases) {
            Call(fn::ds_grid_clear, {Var(Controller(), iv::ds_grid), 0});
            const int k = own ? 0 : 1;  // the face's cell, k steps below the cursor
            SetLevel(kColumn + k, kRow + k, 2);
            SetLevel(kColumn + k, kRow + k + 1, c.left);
            SetLevel(kColumn + k + 1, kRow + k, c.right);
            Var(editor, iv::cliff_s_side) = -7;
            CursorAtCell(kColumn, kRow);
            StepEditor();
            EXPECT_EQ(Ed(iv::select_type), 2);
            EXPECT_EQ(Ed(iv::cliff_s_side), c.sides) << own << " " << c.left << " " << c.right;
        }

    // At column -1 the grid reads column 0, so the lower-right probe reads the cell itself.
    Call(fn::ds_grid_clear, {Var(Controller(), iv::ds_grid), 0});
    SetLevel(0, 50, 2);
    CursorAtCell(-1, 50);
    StepEditor();
    EXPECT_EQ(Ed(iv::select_type), 2);
    EXPECT_EQ(Ed(iv::cliff_s_side), 1);

    // A top face keeps the sides of the last cliff.
    Call(fn::ds_grid_clear, {Var(Controller(), iv::ds_grid), 0});
    SetLevel(kColumn + 2, kRow + 2, 1);
    CursorAtCell(kColumn, kRow);
    StepEditor();
    EXPECT_EQ(Ed(iv::select_type), 1);
    EXPECT_EQ(Ed(iv::cliff_s_side), 1);
}

TEST_F(EditorTest, WithoutMousePosTheCursorKeepsItsCell) {
    StartEditor();
    CursorAtCell(kColumn, kRow);
    StepEditor();
    DestroyAll(obj::mouse_pos);
    StepEditor();
    EXPECT_EQ(Ed(iv::mouse_xx_z), CellX(kColumn, kRow));
    EXPECT_EQ(Ed(iv::mouse_yy_z), CellY(kColumn, kRow));
    EXPECT_EQ(Ed(iv::select_type), 1);
}

// The guard, seen through the left-press capture of the cursor cell's level.
TEST_F(EditorTest, InputGuardAndLeftPressCapture) {
    StartEditor();
    SetLevel(kColumn, kRow, 3);
    CursorAtCell(kColumn, kRow);
    StepEditor();
    EXPECT_EQ(Ed(iv::ds_static), 0);  // no press yet
    auto captured = [&](auto setUp) {
        Var(editor, iv::ds_static) = 0;
        setUp();
        Input({.leftPressed = true});
        StepEditor();
        Input({});
        return Ed(iv::ds_static) == 3;
    };
    EXPECT_TRUE(captured([] {}));
    EXPECT_TRUE(captured([&] { Var(editor, iv::open) = 1e-11; }));
    EXPECT_FALSE(captured([&] { Var(editor, iv::open) = 1e-9; }));
    EXPECT_FALSE(captured([&] { Var(editor, iv::open) = -1; }));
    Var(editor, iv::open) = 0;
    // The controller's hidden rules editor passes; shown, it closes the guard; none passes.
    ASSERT_EQ(IdsOf(obj::obj_ruled).size(), 1u);
    CInstance* rules = Instance_FindById(IdsOf(obj::obj_ruled).front());
    Slot(rules, bv::visible) = 0;
    EXPECT_TRUE(captured([] {}));
    Slot(rules, bv::visible) = 1;
    EXPECT_FALSE(captured([] {}));
    DestroyAll(obj::obj_ruled);
    EXPECT_TRUE(captured([] {}));
    EXPECT_FALSE(captured([&] { Make(obj::unit_ed_prop); }));
    DestroyAll(obj::unit_ed_prop);
    EXPECT_FALSE(captured([&] { Make(obj::esc_menu); }));
    DestroyAll(obj::esc_menu);
    EXPECT_TRUE(captured([] {}));
    ASSERT_TRUE(errors.empty()) << errors.front();

    // Only the step the button went down counts.
    Var(editor, iv::ds_static) = 0;
    Input({.leftPressed = true});
    StepEditor();
    SetLevel(kColumn, kRow, 5);
    IO_Step.buttonPressed[0] = 0;  // still held
    StepEditor();
    EXPECT_EQ(Ed(iv::ds_static), 3);

    // saveas 1 closes the guard before the later flags are converted: an unset open raises
    // nothing then, and the runtime's conversion error once saveas is 0.
    SetLevel(kColumn, kRow, 3);
    Var(editor, iv::saveas) = 1;
    Var(editor, iv::open) = 0;
    Var(editor, iv::open).Raw()->kindWord = VALUE_KIND_MASK;
    EXPECT_FALSE(captured([] {}));
    EXPECT_TRUE(errors.empty()) << errors.front();
    Var(editor, iv::saveas) = 0;
    StepEditor();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.front().find("unset"), std::string::npos) << errors.front();
}

TEST_F(EditorTest, WheelSetsTheCliffHeightAndScrollsTheStrip) {
    StartEditor();
    Var(editor, iv::tile_type_list) = 5;
    Var(editor, iv::cliff_mode) = 1;
    PointAt(800, 500);  // off the strip
    for (double expected : {2, 3, 4, 5, 6, 7, 8, 8, 8}) {
        Input({.wheelUp = true});
        StepEditor();
        EXPECT_EQ(Ed(iv::cliff_paintheight), expected);
    }
    Input({.wheelUp = true, .wheelDown = true});
    StepEditor();
    EXPECT_EQ(Ed(iv::cliff_paintheight), 7);
    Var(editor, iv::cliff_paintheight) = 0;
    StepEditor();
    EXPECT_EQ(Ed(iv::cliff_paintheight), 0);

    PointAt(800, 950);  // on the strip
    Var(editor, iv::cliff_paintheight) = 3;
    for (double expected : {96, 192, 288, 384, 384}) {
        Input({.wheelDown = true});
        StepEditor();
        EXPECT_EQ(Ed(iv::cliff_select_y), expected);
    }
    Input({.wheelUp = true});
    StepEditor();
    EXPECT_EQ(Ed(iv::cliff_select_y), 288);
    EXPECT_EQ(Ed(iv::cliff_paintheight), 3);

    // The strip's border lines: neither block acts.
    for (auto [x, y] : {std::pair{320, 950}, {1600, 950}, {800, 888}, {800, 1016}}) {
        PointAt(x, y);
        Input({.wheelDown = true});
        StepEditor();
        EXPECT_EQ(Ed(iv::cliff_select_y), 288) << x << "," << y;
        EXPECT_EQ(Ed(iv::cliff_paintheight), 3) << x << "," << y;
    }
    // Another tab: the wheel changes nothing; the guard failing neither.
    PointAt(800, 500);
    Var(editor, iv::tile_type_list) = 1;
    Var(editor, iv::cliff_mode) = 0;
    Input({.wheelUp = true});
    StepEditor();
    EXPECT_EQ(Ed(iv::cliff_paintheight), 3);
    Var(editor, iv::tile_type_list) = 5;
    Var(editor, iv::saverule) = 1;
    StepEditor();
    EXPECT_EQ(Ed(iv::cliff_paintheight), 3);
}

TEST_F(EditorTest, LightingAndHeightOffsetReachTheController) {
    StartEditor();
    Var(Console(), iv::base_rgb_red) = 10;
    Var(Console(), iv::base_rgb_green) = 20;
    Var(Console(), iv::base_rgb_blue) = 30;
    Var(Console(), iv::blend_multiplier) = 40;
    Var(editor, iv::open_mapprop) = 1;  // a dialog open
    for (auto [zOff, pixels] : {std::pair{2.0, 128.0}, {0.5, 32.0}, {0.0, 0.0}}) {
        Var(Controller(), iv::z_off) = zOff;
        StepEditor();
        EXPECT_EQ(Real(Controller(), iv::game_height_offset), pixels);
    }
    EXPECT_EQ(Real(Controller(), iv::col_r), 10);
    EXPECT_EQ(Real(Controller(), iv::col_g), 20);
    EXPECT_EQ(Real(Controller(), iv::col_b), 30);
    EXPECT_EQ(Real(Controller(), iv::col_c), 40);
}

TEST_F(EditorTest, MeasuringAnchorsAtTheMiddlePress) {
    StartEditor();
    CursorAtCell(kColumn, kRow);
    Input({.middlePressed = true});
    StepEditor();
    EXPECT_EQ(Ed(iv::measuring), 1);
    EXPECT_EQ(Ed(iv::measure_x1), CellX(kColumn, kRow));
    EXPECT_EQ(Ed(iv::measure_y1), CellY(kColumn, kRow));
    CursorAtCell(kColumn + 3, kRow);
    Input({.middleHeld = true});
    StepEditor();
    EXPECT_EQ(Ed(iv::measuring), 1);
    EXPECT_EQ(Ed(iv::measure_x1), CellX(kColumn, kRow));

    // While the guard fails nothing moves, released or pressed.
    Slot(Console(), bv::visible) = 1;
    Input({});
    StepEditor();
    Input({.middlePressed = true});
    StepEditor();
    EXPECT_EQ(Ed(iv::measuring), 1);
    EXPECT_EQ(Ed(iv::measure_x1), CellX(kColumn, kRow));
    Slot(Console(), bv::visible) = 0;
    Input({});
    StepEditor();
    EXPECT_EQ(Ed(iv::measuring), 0);
    EXPECT_EQ(Ed(iv::measure_x1), CellX(kColumn, kRow));
}

TEST_F(EditorTest, FunctionKeysFlipOneViewRow) {
    StartEditor();
    auto flags = [&] {
        std::vector<double> v;
        for (int i = 0; i < 18; ++i)
            v.push_back(Var(editor, iv::view_setting).At(i).Real());
        return v;
    };
    const std::vector<double> on(18, 1);
    const struct {
        std::initializer_list<int> keys;
        int row;  // -1: none flips
    } cases[] = {
        {{114, 118}, 6},               // F3 with F7
        {{112, 123}, 11},              // F1 with F12
        {{116}, 4},       {{121}, 9},  // F10
        {{124, 13}, -1},               // F13 and Enter are no view keys
    };
    for (const auto& c : cases) {
        Var(editor, iv::view_setting) = Value();
        for (int i = 0; i < 18; ++i)
            Var(editor, iv::view_setting).Set(i, 1);
        Input({.keys = c.keys});
        StepEditor();
        std::vector<double> expected = on;
        if (c.row >= 0) expected[c.row] = 0;
        EXPECT_EQ(flags(), expected) << c.row;
    }
    // Values other than 0 and 1 flip by the 0.5 rule; a failing guard loses the press.
    Var(editor, iv::view_setting).Set(0, 0.7);
    Var(editor, iv::view_setting).Set(1, 0.3);
    Input({.keys = {112}});
    StepEditor();
    Input({.keys = {113}});
    StepEditor();
    EXPECT_EQ(Var(editor, iv::view_setting).At(0).Real(), 0);
    EXPECT_EQ(Var(editor, iv::view_setting).At(1).Real(), 1);
    Make(obj::esc_menu);
    Input({.keys = {112}});
    StepEditor();
    EXPECT_EQ(Var(editor, iv::view_setting).At(0).Real(), 0);
}

// A held key flips its row once: the press counts in the step it went down.
TEST_F(EditorTest, HeldFunctionKeyFlipsOnce) {
    StartEditor();
    HoldKey(118);
    Step(3);
    EXPECT_EQ(Var(editor, iv::view_setting).At(6).Real(), 0);
    HoldKey(118, false);
    Step();
    HoldKey(118);
    Step();
    EXPECT_EQ(Var(editor, iv::view_setting).At(6).Real(), 1);
}

TEST_F(EditorTest, ContextMenuHoverTracksTheRowUnderThePointer) {
    StartEditor();
    Var(editor, iv::select_options) = 1;
    Var(editor, iv::select_options_x) = 100;
    Var(editor, iv::select_options_y) = 200;
    double width = 0;
    for (const char* entry : {"Copy", "Cut", "Flip horizontal", "Flip Vertical", "Delete"})
        width = std::max(width, Call(fn::string_width, {entry}).Real());
    width += 16;
    const struct {
        double x, y, row;
    } cases[] = {
        {110, 200 + 64 + 10, 2}, {110, 200 + 5, 0},
        {110, 200 + 32, -1},                                // the line between rows 0 and 1
        {100, 210, -1},                                     // the left edge
        {100 + width, 210, -1},                             // the right edge
        {99 + width, 210, 0},    {110, 200 + 160 + 4, -1},  // below the fifth row
    };
    for (const auto& c : cases) {
        PointAt(c.x, c.y);
        StepEditor();
        EXPECT_EQ(Ed(iv::select_option_set), c.row) << c.x << "," << c.y;
    }
    // A closed menu, or a failing guard, keeps the last value.
    PointAt(110, 205);
    StepEditor();
    Var(editor, iv::select_options) = 0;
    PointAt(110, 300);
    StepEditor();
    EXPECT_EQ(Ed(iv::select_option_set), 0);
    Var(editor, iv::select_options) = 1;
    Make(obj::unit_ed_prop);
    StepEditor();
    EXPECT_EQ(Ed(iv::select_option_set), 0);
}

}  // namespace
}  // namespace editor_test

// The sidebar's mouse events: the button hit test, the left click, the right hold ramp and the
// minimap drag.
#include <gtest/gtest.h>

#include "Files/Object/Object_Event.h"
#include "Files/Object/Object_Instance.h"
#include "game/sidebar/SidebarFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kCtrl = 17;

class SidebarMouse : public SidebarTest {
protected:
    void SetUp() override {
        SidebarTest::SetUp();
        Global(gv::iam) = 1;
        ConnectClient();
    }
    void LeftPress() { Event(EVENT_MOUSE, 53); }
    void LeftRelease() { Event(EVENT_MOUSE, 56); }
    void LeftHeld() { Event(EVENT_MOUSE, 50); }
    void RightPress() { Event(EVENT_MOUSE, 54); }
    void RightHeld() { Event(EVENT_MOUSE, 51); }
    void RightRelease() { Event(EVENT_MOUSE, 57); }
    void OpenGuards() {
        Set(iv::count_click_l) = 0;
        Set(iv::count_click_r) = 0;
    }
};

TEST_F(SidebarMouse, TheLeftPressRecordsTheButtonStrictlyInsideARow) {
    for (int i = 0; i < 12; ++i)
        AddItem(1, 100 + i);
    AddItem(2, 200);
    const struct {
        double dx, y;
        double tab, row;  // -1: no button
    } kCases[] = {
        {10, 420, 1, 0},  {10, 452, -1, -1}, {10, 388, -1, -1}, {10, 388 + 64 * 3, -1, -1},
        {10, 1080, 1, 10}, {10, 1081, -1, -1}, {64, 420, 2, 0},  {64, 484, 1, 1},
        {0, 420, 1, 0},   {-1, 420, -1, -1}, {256, 420, -1, -1}, {257, 420, -1, -1},
    };
    for (const auto& c : kCases) {
        OpenGuards();
        Set(iv::ui_var) = 0;
        Set(iv::select_var_x_pre) = -1;
        Set(iv::select_var_y_pre) = -1;
        PointAtStrip(c.dx, c.y);
        LeftPress();
        EXPECT_EQ(Get(iv::select_var_x_pre), c.tab) << c.dx << " " << c.y;
        EXPECT_EQ(Get(iv::select_var_y_pre), c.row) << c.dx << " " << c.y;
        EXPECT_EQ(Get(iv::ui_var), c.tab < 0 ? 0 : 1) << c.dx << " " << c.y;
        EXPECT_EQ(Get(iv::time_ui_var), c.tab < 0 ? 0 : 30) << c.dx << " " << c.y;
        Set(iv::time_ui_var) = 0;
    }
}

TEST_F(SidebarMouse, APressOutsideEndsPlacementAndResetsTheMultiplier) {
    Set(iv::place_mode) = 1;
    Set(iv::place_width) = 2;
    Set(iv::multiplier_generate_var) = 40;
    Set(iv::ui_var) = 0;
    PointAt(500, 500);
    LeftPress();
    EXPECT_EQ(Get(iv::place_mode), 0);
    EXPECT_EQ(Get(iv::place_width), 0);
    EXPECT_EQ(Get(iv::multiplier_generate_var), 1);
    EXPECT_EQ(Get(iv::ui_var), 0);
    EXPECT_EQ(Get(iv::count_click_l), 60);
    // The guard admits one press per step.
    Set(iv::multiplier_generate_var) = 40;
    LeftPress();
    EXPECT_EQ(Get(iv::multiplier_generate_var), 40);
}

TEST_F(SidebarMouse, AReleaseOnTheMapStillConfirmsThePressedButton) {
    AddItem(4, 400);
    AddItem(4, 401);
    PointAtStrip(64 * 3 + 10, 388 + 64 + 10);
    LeftPress();
    PointAt(700, 700);
    LeftRelease();
    EXPECT_EQ(Get(iv::select_var_x), 4);
    EXPECT_EQ(Get(iv::select_var_y), 1);
    EXPECT_EQ(Get(iv::ui_var), 0);
    ASSERT_EQ(Words().size(), 1u);
    EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 700, 1, 401, 1}));
}

TEST_F(SidebarMouse, AReleaseWhileTheConsoleIsOpenKeepsTheChoice) {
    AddItem(4, 400);
    PointAtStrip(64 * 3 + 10, 400);
    LeftPress();
    Slot(Console(), bv::visible) = 1;
    LeftRelease();
    EXPECT_EQ(Get(iv::ui_var), 1);
    EXPECT_TRUE(packets.empty());
    Slot(Console(), bv::visible) = 0;
    LeftRelease();
    EXPECT_EQ(Words().size(), 1u) << "the next admitted release confirms it";
}

TEST_F(SidebarMouse, ARightHoldTakesBackOnItsThirtySixthStepOnce) {
    AddItem(2, 20);
    PointAtStrip(64 + 10, 400);
    RightPress();
    EXPECT_EQ(Get(iv::right_x_var_press), 2);
    for (int i = 0; i < 35; ++i)
        RightHeld();
    EXPECT_TRUE(packets.empty());
    EXPECT_GT(Get(iv::right_t_var), 27);
    RightHeld();
    ASSERT_EQ(Words().size(), 1u);
    EXPECT_EQ(Words()[0], (std::vector<uint32_t>{1, 703, 1, 20, 0}));
    EXPECT_EQ(Get(iv::right_t_var), 28);
    for (int i = 0; i < 10; ++i)
        RightHeld();
    EXPECT_EQ(packets.size(), 1u);
    RightRelease();
    EXPECT_EQ(Get(iv::right_t_var), -8);
}

TEST_F(SidebarMouse, TheRampPausesOffTheButtonAndGoesOnOverAGap) {
    AddItem(1, 10);
    AddItem(2, 20);
    PointAtStrip(10, 400);
    RightPress();
    RightHeld();
    const double after = Get(iv::right_t_var);
    EXPECT_DOUBLE_EQ(after, -8 + 3.6);
    PointAtStrip(64 + 10, 400);  // another button
    RightHeld();
    EXPECT_EQ(Get(iv::right_t_var), after);
    EXPECT_EQ(Get(iv::right_x_var), 0);
    PointAtStrip(10, 388);  // a row edge: no button, and the hover left is the cleared one
    RightHeld();
    EXPECT_EQ(Get(iv::right_t_var), after);
    PointAtStrip(10, 400);
    RightHeld();
    PointAtStrip(10, 452);  // the gap below it: the pressed button stays hovered
    RightHeld();
    EXPECT_GT(Get(iv::right_t_var), after + 3);
}

TEST_F(SidebarMouse, CtrlOnEmptyBandSpaceTakesBackTheButtonPressedBefore) {
    AddItem(3, 30);
    PointAtStrip(128 + 10, 400);
    RightPress();
    HoldKey(kCtrl);
    PointAtStrip(128 + 10, 900);  // no row there
    RightPress();
    ASSERT_EQ(Words().size(), 1u);
    EXPECT_EQ(Words()[0][3], 30u);
}

TEST_F(SidebarMouse, TheMinimapDragCentresTheViewAndPausesOffTheSquare) {
    CInstance* ctrl = Controller();
    Var(ctrl, iv::bound_x1) = 640;
    Var(ctrl, iv::bound_x2) = 11360;
    Var(ctrl, iv::bound_y1) = 640;
    Var(ctrl, iv::bound_y2) = 7552;
    Var(ctrl, iv::editing) = 0;
    CInstance* scroll = Instance_FindById(IdsOf(obj::obj_scroll).front());
    Var(scroll, iv::locked) = 0;
    Var(scroll, iv::xview) = -1;
    Var(scroll, iv::yview) = -1;

    PointAt(128, 64);
    LeftPress();
    EXPECT_EQ(Get(iv::scroll_mm), 1);
    LeftHeld();
    EXPECT_DOUBLE_EQ(Real(scroll, iv::xview), 0.5 * 10720 + 640 - 960);
    EXPECT_DOUBLE_EQ(Real(scroll, iv::yview), 0.25 * 6912 + 640 - 540);

    PointAt(300, 64);  // off the square: the view stays, the drag goes on
    LeftHeld();
    EXPECT_DOUBLE_EQ(Real(scroll, iv::xview), 0.5 * 10720 + 640 - 960);
    EXPECT_EQ(Get(iv::scroll_mm), 1);

    PointAt(2, 2);  // back, at the corner: clamped into the bounds
    LeftHeld();
    EXPECT_EQ(Real(scroll, iv::xview), 640);
    EXPECT_EQ(Real(scroll, iv::yview), 640);

    Var(ctrl, iv::editing) = 1;  // the editor is not clamped
    LeftHeld();
    EXPECT_DOUBLE_EQ(Real(scroll, iv::xview), 2.0 / 256 * 10720 + 640 - 960);

    LeftRelease();
    EXPECT_EQ(Get(iv::scroll_mm), 0);
    PointAt(128, 128);
    LeftHeld();
    EXPECT_DOUBLE_EQ(Real(scroll, iv::xview), 2.0 / 256 * 10720 + 640 - 960);
}

TEST_F(SidebarMouse, ALockedCameraStopsTheDrag) {
    CInstance* scroll = Instance_FindById(IdsOf(obj::obj_scroll).front());
    Var(scroll, iv::locked) = 1;
    PointAt(128, 64);
    LeftPress();
    EXPECT_EQ(Get(iv::scroll_mm), 0);
    Var(scroll, iv::locked) = 0;
    Event(EVENT_STEP, 0);
    OpenGuards();
    LeftPress();
    EXPECT_EQ(Get(iv::scroll_mm), 1);
    Var(scroll, iv::locked) = 1;
    Event(EVENT_STEP, 0);
    EXPECT_EQ(Get(iv::scroll_mm), 0);
}

}  // namespace
}  // namespace match_test

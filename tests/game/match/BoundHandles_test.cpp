// The controller's housekeeping (user event 13) while editing: the boundary handle under the
// pointer with its cursor, and the drag of the held handle within the rectangle's limits.
#include <gtest/gtest.h>

#include "Files/Object/Object_Instance.h"
#include "game/match/ControllerFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr double kX1 = 4000, kX2 = 8000, kY1 = 2000, kY2 = 5000;
constexpr int kArrow = 0, kNESW = -6, kNS = -7, kNWSE = -8, kWE = -9;

class BoundHandles : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        StartMatch();
        ctrl = Controller();
        editor = Make(obj::editor_ui);
        Var(editor, iv::view_setting).Set(10, 1);
        Slot(Console(), bv::visible) = 0;
        Var(ctrl, iv::editing) = 1;
        Var(ctrl, iv::bound_est) = 1;
        Bounds(kX1, kY1, kX2, kY2);
        RecordCalls({"window_set_cursor"});
    }
    void Bounds(double x1, double y1, double x2, double y2) {
        Var(ctrl, iv::bound_x1) = x1;
        Var(ctrl, iv::bound_y1) = y1;
        Var(ctrl, iv::bound_x2) = x2;
        Var(ctrl, iv::bound_y2) = y2;
    }
    std::vector<double> CurrentBounds() {
        return {Real(ctrl, iv::bound_x1), Real(ctrl, iv::bound_y1), Real(ctrl, iv::bound_x2),
                Real(ctrl, iv::bound_y2)};
    }
    void Run(double mx, double my) {
        calls.clear();
        PointAt(mx, my);
        Perform(ctrl, EVENT_OTHER, 23);
    }
    CInstance* ctrl = nullptr;
    CInstance* editor = nullptr;
};

TEST_F(BoundHandles, TheHandleUnderThePointerAndItsCursor) {
    struct Case {
        double mx, my;
        int handle;
        std::vector<std::string> cursors;  // every zone that holds sets the cursor; the last wins
    };
    const auto c = [](int v) { return std::to_string(v); };
    const Case cases[] = {
        {kX1, kY1, 5, {c(kNWSE)}},
        {kX1 + 8, kY1 + 8, 5, {c(kWE), c(kNS), c(kNWSE)}},  // left edge, top edge, top-left corner
        {kX2 - 8, kY1 - 8, 3, {c(kNS)}},                    // the top-right corner is strict
        {kX2, kY1, 6, {c(kNESW)}},
        {kX2, kY2, 7, {c(kNWSE)}},
        {kX1, kY2, 8, {c(kNESW)}},
        {kX1, 3000, 1, {c(kWE)}},
        {kX2 + 8, 3000, 2, {c(kWE)}},
        {6000, kY2, 4, {c(kNS)}},
        {kX1 + 8, kY2, 0, {c(kArrow)}},  // the bottom edge and its corner are strict
        {kX2 + 8, kY1, 0, {c(kArrow)}},
        {6000, 3000, 0, {c(kArrow)}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.mx << ", " << k.my);
        Var(ctrl, iv::bound_state) = 99;
        Run(k.mx, k.my);
        EXPECT_EQ(Real(ctrl, iv::bound_state), k.handle);
        EXPECT_EQ(CallsOf("window_set_cursor"), k.cursors);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BoundHandles, NothingIsHoveredOverAnEditorPanelWithTheSettingOffOrOutsideEditing) {
    // A rectangle whose top-left corner lies under the editor's top bar, then under its left panel.
    struct Case {
        const char* what;
        double x1, y1, setting, established, editing;
    };
    for (const Case& k : {Case{"top bar", 100, 10, 1, 1, 1}, Case{"left panel", 100, 500, 1, 1, 1},
                          Case{"right panel", 1800, 500, 1, 1, 1}, Case{"setting off", kX1, kY1, 0, 1, 1},
                          Case{"no rectangle", kX1, kY1, 1, 0, 1}, Case{"playing", kX1, kY1, 1, 1, 0}}) {
        SCOPED_TRACE(k.what);
        Bounds(k.x1, k.y1, k.x1 + 4000, k.y1 + 3000);
        Var(editor, iv::view_setting).Set(10, k.setting);
        Var(ctrl, iv::bound_est) = k.established;
        Var(ctrl, iv::editing) = k.editing;
        Var(ctrl, iv::bound_state) = 99;
        Var(ctrl, iv::bound_resize) = 0;
        Run(k.x1, k.y1);
        EXPECT_EQ(Real(ctrl, iv::bound_state), 99);
        EXPECT_TRUE(CallsOf("window_set_cursor").empty());
    }
}

TEST_F(BoundHandles, ADragMovesTheHeldEdgesWithinTheMarginsAndTheSizeOfAView) {
    const double rw = Slot(ctrl, bv::room_width).Real(), rh = Slot(ctrl, bv::room_height).Real();
    struct Case {
        const char* what;
        double handle, mx, my;
        std::vector<double> bounds;  // x1, y1, x2, y2
    };
    const Case cases[] = {
        {"left edge", 1, 4500, 0, {4500, kY1, kX2, kY2}},
        {"left edge past the right", 1, kX2 - 100, 0, {kX2 - 1920, kY1, kX2, kY2}},
        {"left edge past the margin", 1, 100, 0, {640, kY1, kX2, kY2}},
        {"top edge past the bottom", 3, 0, kY2 - 10, {kX1, kY2 - 1080, kX2, kY2}},
        {"bottom-right corner off the room", 7, rw, rh, {kX1, kY1, rw - 640, rh - 640}},
        {"top-right corner", 6, 7000, 2500, {kX1, 2500, 7000, kY2}},
        {"bottom-left corner", 8, 3000, 4000, {3000, kY1, kX2, 4000}},
        {"nothing held", 0, 100, 100, {kX1, kY1, kX2, kY2}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Bounds(kX1, kY1, kX2, kY2);
        Var(ctrl, iv::bound_resize) = k.handle;
        Run(k.mx, k.my);
        EXPECT_EQ(CurrentBounds(), k.bounds);
    }

    // The limits hold with nothing held. The size rules come last: a rectangle too small to keep
    // both its margin and a view's size ends one view in size, over the margin.
    Var(ctrl, iv::bound_resize) = 0;
    Bounds(0, 0, 1000, 700);
    Run(6000, 3000);
    EXPECT_EQ(CurrentBounds(), (std::vector<double>{1000 - 1920, 700 - 1080, 1000, 700}));
    Bounds(0, 0, 5000, 4000);
    Run(6000, 3000);
    EXPECT_EQ(CurrentBounds(), (std::vector<double>{640, 640, 5000, 4000}));
}

TEST_F(BoundHandles, WithTheConsoleOpenNothingMovesButTheCursorFollows) {
    Slot(Console(), bv::visible) = 1;
    Var(ctrl, iv::bound_resize) = 1;
    Run(kX1, 3000);
    EXPECT_EQ(CurrentBounds(), (std::vector<double>{kX1, kY1, kX2, kY2}));
    EXPECT_EQ(Real(ctrl, iv::bound_state), 1);
    Bounds(0, 0, 100, 100);
    Run(6000, 3000);
    EXPECT_EQ(CurrentBounds(), (std::vector<double>{0, 0, 100, 100}));
}

}  // namespace
}  // namespace match_test

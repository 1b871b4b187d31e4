// The drag-selection box: its figure whatever way the drag runs, and the gates that hide it.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Primitives.h"
#include "Files/IO/IO_Input.h"
#include "game/hud/HudFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr const char* kEvent = "wql_Object_ingame_sys_Draw_0";

// A rectangle with its corners ordered, as the primitive draws it.
struct Box {
    double left, top, right, bottom;
    bool operator==(const Box&) const = default;
};
Box Ordered(const HudPrim& p) {
    return {std::min(p.args[0], p.args[2]), std::min(p.args[1], p.args[3]), std::max(p.args[0], p.args[2]),
            std::max(p.args[1], p.args[3])};
}

class HudDragBoxTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        PlaceViewZero(4000, 2000);  // the box is a room figure: the view's corner plays no part
        Var(Controller(), iv::my_state) = 0;
    }
    void TearDown() override {
        HoldLeft(false);
        EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
        HudTest::TearDown();
    }

    static void HoldLeft(bool down) { IO_Step.buttonDown[0] = down ? 1 : 0; }
    // A drag in progress from (x1, y1) to (x2, y2), the button held.
    void Drag(double x1, double y1, double x2, double y2) {
        CInstance* ctrl = Controller();
        Var(ctrl, iv::draw_rect) = 1;
        Var(ctrl, iv::mouse_x1) = x1;
        Var(ctrl, iv::mouse_y1) = y1;
        Var(ctrl, iv::mouse_x2) = x2;
        Var(ctrl, iv::mouse_y2) = y2;
        HoldLeft(true);
    }
    // The rectangles of the box's statements.
    std::vector<const HudPrim*> BoxRects() const {
        std::vector<const HudPrim*> found;
        for (const HudPrim* p : Named("draw_rectangle"))
            if (p->top.name == kEvent && p->top.line >= 406 && p->top.line <= 434) found.push_back(p);
        return found;
    }
};

TEST_F(HudDragBoxTest, EveryDirectionOfTheDragGivesAGreenFillInAWhiteBorderLinedWithBlack) {
    const uint32_t faint = Colour_AlphaToByte(0.15f);
    const struct {
        const char* name;
        double x1, y1, x2, y2;
    } drags[] = {
        {"down right", 100, 200, 300, 260},
        {"up left", 300, 260, 100, 200},
        {"up right", 100, 260, 300, 200},
        {"down left", 300, 200, 100, 260},
    };
    const Box border{100, 200, 300, 260};
    std::vector<Box> downRight;
    for (const auto& d : drags) {
        SCOPED_TRACE(d.name);
        prims.clear();
        Drag(d.x1, d.y1, d.x2, d.y2);
        DrawHud(0);
        const std::vector<const HudPrim*> rects = BoxRects();
        ASSERT_EQ(rects.size(), 4u);

        const HudPrim& fill = *rects[0];
        EXPECT_EQ(fill.args[4], 0);
        EXPECT_EQ(Ordered(fill), border);
        EXPECT_EQ(fill.Rgb(), 65280u);
        EXPECT_EQ(fill.Alpha(), faint);

        // The white border last, over the two black lines.
        const HudPrim& white = *rects[3];
        EXPECT_EQ(white.args[4], 1);
        EXPECT_EQ(Ordered(white), border);
        EXPECT_EQ(white.Rgb(), 16777215u);
        EXPECT_EQ(white.Alpha(), 255u);

        // On each axis one black line lies a pixel outside the border and the other a pixel inside.
        const Box a = Ordered(*rects[1]), b = Ordered(*rects[2]);
        for (const HudPrim* black : {rects[1], rects[2]}) {
            EXPECT_EQ(black->args[4], 1);
            EXPECT_EQ(black->Rgb(), 0u);
            EXPECT_EQ(black->Alpha(), 255u);
        }
        using Pair = std::array<double, 2>;
        auto sorted = [](double p, double q) { return p < q ? Pair{p, q} : Pair{q, p}; };
        EXPECT_EQ(sorted(a.left, b.left), (Pair{99, 101}));
        EXPECT_EQ(sorted(a.right, b.right), (Pair{299, 301}));
        EXPECT_EQ(sorted(a.top, b.top), (Pair{199, 201}));
        EXPECT_EQ(sorted(a.bottom, b.bottom), (Pair{259, 261}));
        EXPECT_EQ(a.left == 99, a.right == 301);  // a line is outside or inside along one axis

        std::vector<Box> figure;
        for (const HudPrim* r : rects)
            figure.push_back(Ordered(*r));
        if (downRight.empty()) downRight = figure;
        if (std::string(d.name) == "up left") {
            // The black lines only trade places: the same rectangles.
            std::swap(figure[1], figure[2]);
            EXPECT_EQ(figure, downRight);
        }
    }
}

TEST_F(HudDragBoxTest, APressWithoutMovementGivesTheSquareAroundThePoint) {
    Drag(500, 700, 500, 700);
    DrawHud(0);
    const std::vector<const HudPrim*> rects = BoxRects();
    ASSERT_EQ(rects.size(), 4u);
    EXPECT_EQ(Ordered(*rects[0]), (Box{500, 700, 500, 700}));
    EXPECT_EQ(Ordered(*rects[1]), (Box{499, 699, 501, 701}));
    EXPECT_EQ(Ordered(*rects[2]), (Box{499, 699, 501, 701}));
    EXPECT_EQ(Ordered(*rects[3]), (Box{500, 700, 500, 700}));
}

TEST_F(HudDragBoxTest, NoBoxWhileAnyGateHoldsItBackYetWhiteFollows) {
    Watch({"draw_set_colour"});
    const struct {
        const char* name;
        void (*hold)();
    } gates[] = {
        {"console shown", [] { Of(obj::obj_console, bv::visible) = 1; }},
        {"editing", [] { Var(Controller(), iv::editing) = 1; }},
        {"over a bound's edge", [] { Var(Controller(), iv::bound_state) = 3; }},
        {"camera locked", [] { Of(obj::obj_scroll, iv::locked) = 1; }},
        {"match lost", [] { Var(Controller(), iv::my_state) = 1; }},
        {"match won", [] { Var(Controller(), iv::my_state) = 2; }},
        {"button up", [] { HoldLeft(false); }},
        {"no drag", [] { Var(Controller(), iv::draw_rect) = 0; }},
    };
    for (const auto& g : gates) {
        SCOPED_TRACE(g.name);
        Drag(10, 20, 30, 40);
        Of(obj::obj_console, bv::visible) = 0;
        Var(Controller(), iv::editing) = 0;
        Var(Controller(), iv::bound_state) = 0;
        Of(obj::obj_scroll, iv::locked) = 0;
        Var(Controller(), iv::my_state) = 0;
        g.hold();
        GR_Draw_SetColour(255);
        prims.clear();
        DrawHud(0);
        EXPECT_TRUE(BoxRects().empty());
        bool white = false;
        for (const HudPrim* p : Named("draw_set_colour"))
            if (p->top.name == kEvent && p->top.line == 440) white = p->args[0] == 16777215;
        EXPECT_TRUE(white);
    }
}

TEST_F(HudDragBoxTest, AMissingConsoleOrCameraLetsTheBoxThrough) {
    for (int32_t object : {obj::obj_scroll, obj::obj_console}) {
        SCOPED_TRACE(object);
        Without(object);
        Drag(10, 20, 30, 40);
        prims.clear();
        DrawHud(0);
        EXPECT_EQ(BoxRects().size(), 4u);
    }
}

}  // namespace
}  // namespace match_test

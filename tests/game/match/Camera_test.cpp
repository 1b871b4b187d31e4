// The camera obj_scroll: key scrolling and its decay, the bound clamps, the scripted move, the shake
// and the fullscreen edge bands. Its events are run one by one, held key before pressed key as the
// runner delivers them, then its step.
#include <gtest/gtest.h>

#include "Files/Base/Base_Random.h"
#include "Files/Function/Function_Instance.h"
#include "Files/IO/IO_Display.h"
#include "Files/Object/Object_Instance.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

constexpr int kW = 87, kS = 83, kA = 65, kD = 68, kShift = 16;

class Camera : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        cam = Instance_FindById(IdsOf(obj::obj_scroll).front());
        ctrl = Controller();
        // Somewhere in the middle of the map, at rest.
        Var(cam, iv::xview) = 3000;
        Var(cam, iv::yview) = 2000;
    }
    // One step with `keys` held; `pressed` went down this step.
    void StepWith(std::initializer_list<int> keys, std::initializer_list<int> pressed = {}) {
        for (int k : keys)
            HoldKey(k, true);
        for (int k : keys)
            if (k != kShift) Perform(cam, EVENT_KEYBOARD, k);
        for (int k : pressed)
            Perform(cam, EVENT_KEYPRESS, k);
        Perform(cam, EVENT_STEP, 0);
        for (int k : keys)
            HoldKey(k, false);
    }
    double ViewX() { return Slot(cam, bv::view_xview, 0).Real(); }
    double ViewY() { return Slot(cam, bv::view_yview, 0).Real(); }
    CInstance* cam = nullptr;
    CInstance* ctrl = nullptr;
};

TEST_F(Camera, ItStartsHalfAViewFromTheViewsCorner) {
    CInstance* fresh = Make(obj::obj_scroll);
    EXPECT_EQ(Real(fresh, iv::xview), Slot(fresh, bv::view_xview, 0).Real() + 960);
    EXPECT_EQ(Real(fresh, iv::yview), Slot(fresh, bv::view_yview, 0).Real() + 540);
    EXPECT_EQ(Real(fresh, iv::x_max), 32);
    EXPECT_EQ(Real(fresh, iv::y_max), 16);
}

TEST_F(Camera, KeysAccelerateToTheirCapsAndReleasedSpeedsFallToExactlyZero) {
    struct Case {
        int key;
        bool shift;
        InstanceVar speed;
        std::vector<double> speeds;  // after each step with the key held
    };
    const std::vector<Case> cases = {
        {kW, false, iv::y_current, {-8, -9, -10, -11, -12, -13, -14, -15, -16, -16}},
        {kD, false, iv::x_current, {16, 18, 20, 22, 24, 26, 28, 30, 32, 32}},
        {kS, false, iv::y_current, {8, 9, 10, 11, 12, 13, 14, 15, 16, 16}},
        {kA, false, iv::x_current, {-16, -18, -20, -22, -24, -26, -28, -30, -32, -32}},
        {kW, true, iv::y_current, {-8, -10, -12, -14, -16, -18, -20, -22, -24, -26, -28, -30, -32, -32}},
        {kD, true, iv::x_current, {16, 20, 24, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 64}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << (c.shift ? " with shift" : ""));
        Var(cam, iv::x_current) = 0;
        Var(cam, iv::y_current) = 0;
        Var(cam, iv::xview) = 3000;
        Var(cam, iv::yview) = 2000;
        std::vector<double> seen;
        for (size_t step = 0; step < c.speeds.size(); ++step) {
            std::initializer_list<int> held = {c.key};
            std::initializer_list<int> heldShift = {c.key, kShift};
            if (step == 0)
                StepWith(c.shift ? heldShift : held, {c.key});
            else
                StepWith(c.shift ? heldShift : held);
            seen.push_back(Real(cam, c.speed));
        }
        EXPECT_EQ(seen, c.speeds);
        // Released: 1 per step on y, 2 on x, down to exactly 0.
        const double decay = c.speed.row == iv::x_current.row ? 2 : 1;
        double expected = c.speeds.back();
        for (int step = 0; step < 40; ++step) {
            StepWith({});
            expected = expected > 0 ? std::max(0.0, expected - decay) : std::min(0.0, expected + decay);
            ASSERT_EQ(Real(cam, c.speed), expected) << "release step " << step;
        }
        EXPECT_EQ(Real(cam, c.speed), 0);
    }
}

TEST_F(Camera, TheViewMovesByTheSpeedAndEachFrameShowsThePreviousStepRounded) {
    Var(cam, iv::xview) = 3000.4;
    Var(cam, iv::yview) = 2000.2;
    Var(cam, iv::xshake) = 0.3;
    Var(cam, iv::yshake) = -0.3;
    StepWith({kW}, {kW});
    EXPECT_EQ(ViewX(), 3001);  // round(3000.7)
    EXPECT_EQ(ViewY(), 2000);  // round(1999.9)
    EXPECT_DOUBLE_EQ(Real(cam, iv::yview), 2000.2 - 8);
}

TEST_F(Camera, TheViewStaysInsideTheMapBoundsOrTheEditorMargin) {
    const double roomW = Slot(cam, bv::room_width).Real(), roomH = Slot(cam, bv::room_height).Real();
    struct Case {
        double editing;
        double x, y;  // where the view is put
        double wantX, wantY;
    };
    const double bx1 = Real(ctrl, iv::bound_x1), bx2 = Real(ctrl, iv::bound_x2);
    const double by1 = Real(ctrl, iv::bound_y1), by2 = Real(ctrl, iv::bound_y2);
    for (const Case& c : {Case{0, -500, -500, bx1, by1}, Case{0, 1e6, 1e6, bx2 - 1920, by2 - 1080},
                          Case{1, -500, -500, 320, 320}, Case{1, 1e6, 1e6, roomW - 2240, roomH - 1400},
                          Case{0, 3000, 2000, 3000, 2000}}) {
        SCOPED_TRACE(testing::Message() << "editing " << c.editing << " at " << c.x << "," << c.y);
        Var(ctrl, iv::editing) = c.editing;
        Var(cam, iv::xview) = c.x;
        Var(cam, iv::yview) = c.y;
        StepWith({});
        EXPECT_EQ(Real(cam, iv::xview), c.wantX);
        EXPECT_EQ(Real(cam, iv::yview), c.wantY);
    }
}

TEST_F(Camera, BoundsNarrowerThanTheViewKeepTheRightAndTopEdges) {
    Var(ctrl, iv::bound_x1) = 1000;
    Var(ctrl, iv::bound_x2) = 2000;
    Var(ctrl, iv::bound_y1) = 1000;
    Var(ctrl, iv::bound_y2) = 1500;
    StepWith({});
    EXPECT_EQ(Real(cam, iv::xview), 2000 - 1920);
    EXPECT_EQ(Real(cam, iv::yview), 1000);
}

TEST_F(Camera, LockedOrConsoleShownKeysDoNothingButAKickWaits) {
    Var(cam, iv::locked) = 1;
    StepWith({kD}, {kD});
    EXPECT_EQ(Real(cam, iv::x_current), 16);  // the kick only
    EXPECT_EQ(Real(cam, iv::xview), 3000);    // no free scrolling while locked
    Var(cam, iv::locked) = 0;
    Var(cam, iv::x_current) = 0;
    Of(obj::obj_console, bv::visible) = 1;
    Var(cam, iv::y_current) = -5;
    StepWith({kW}, {kW});
    EXPECT_EQ(Real(cam, iv::y_current), -5);  // no key, no decay
    EXPECT_EQ(Real(cam, iv::yview), 2000 - 5);
}

TEST_F(Camera, AScriptedMoveArrivesAndUnlocksAndPausingFreezesIt) {
    Var(cam, iv::movetox) = 3000;
    Var(cam, iv::movetoy) = 2100;
    Var(cam, iv::movespeed) = 40;
    Var(cam, iv::locked) = 1;
    Var(cam, iv::moving) = 1;
    StepWith({});
    EXPECT_NEAR(Real(cam, iv::yview), 2040, 1e-9);
    Var(ctrl, iv::paused) = 1;
    StepWith({});
    EXPECT_NEAR(Real(cam, iv::yview), 2040, 1e-9);
    Var(ctrl, iv::paused) = 0;
    StepWith({});
    StepWith({});  // 20 left: within one step of the target, it snaps
    EXPECT_EQ(Real(cam, iv::yview), 2100);
    EXPECT_EQ(Real(cam, iv::moving), 0);
    EXPECT_EQ(Real(cam, iv::locked), 0);
}

TEST_F(Camera, AMoveWithoutSpeedSnapsAtOnce) {
    for (double speed : {0.0, -3.0}) {
        Var(cam, iv::xview) = 3000;
        Var(cam, iv::movetox) = 2500;
        Var(cam, iv::movetoy) = 1800;
        Var(cam, iv::movespeed) = speed;
        Var(cam, iv::locked) = 1;
        Var(cam, iv::moving) = 1;
        StepWith({});
        EXPECT_EQ(Real(cam, iv::xview), 2500) << speed;
        EXPECT_EQ(Real(cam, iv::yview), 1800) << speed;
        EXPECT_EQ(Real(cam, iv::locked), 0) << speed;
    }
}

TEST_F(Camera, AUnitsDeathShakesThenTheBasesDecay) {
    Var(cam, iv::xshakebase) = 10;
    Var(cam, iv::yshakebase) = 5;
    StepWith({});
    EXPECT_GE(Real(cam, iv::xshake), -10);
    EXPECT_LT(Real(cam, iv::xshake), 10);
    EXPECT_GE(Real(cam, iv::yshake), -5);
    EXPECT_LT(Real(cam, iv::yshake), 5);
    EXPECT_EQ(Real(cam, iv::xshakebase), 4);
    EXPECT_EQ(Real(cam, iv::yshakebase), 2);
    StepWith({});
    EXPECT_NEAR(Real(cam, iv::xshakebase), 3.9, 1e-9);
    EXPECT_NEAR(Real(cam, iv::yshakebase), 1.9, 1e-9);
    EXPECT_LE(std::abs(Real(cam, iv::xshake)), 4);
    for (int i = 0; i < 60; ++i)
        StepWith({});
    EXPECT_NEAR(Real(cam, iv::xshakebase), 0, 1e-9);
    EXPECT_NEAR(Real(cam, iv::yshakebase), 0, 1e-9);
    // A base at 0 draws nothing and leaves the last offset.
    const double kept = Real(cam, iv::xshake);
    const int32_t seed = 77;
    Random_SetSeed(seed);
    StepWith({});
    const uint32_t next = Random_Next32();
    Random_SetSeed(seed);
    EXPECT_EQ(next, Random_Next32());
    EXPECT_EQ(Real(cam, iv::xshake), kept);
}

TEST_F(Camera, InFullscreenTheLeftEdgeBandKicksThenAccelerates) {
    DisplayState.fullscreen = true;
    PointAt(960, 540);
    StepWith({});
    EXPECT_EQ(Real(cam, iv::x_current), 0);
    PointAt(3, 540);
    StepWith({});
    EXPECT_EQ(Real(cam, iv::x_current), -18);  // pressed -16, then held -2
    StepWith({});
    EXPECT_EQ(Real(cam, iv::x_current), -20);
    // The top-left corner: both bands act.
    PointAt(3, 2);
    StepWith({});
    EXPECT_EQ(Real(cam, iv::x_current), -22);
    EXPECT_EQ(Real(cam, iv::y_current), -9);
}

TEST_F(Camera, InAWindowTheEdgesDoNothing) {
    DisplayState.fullscreen = false;
    PointAt(3, 2);
    StepWith({});
    StepWith({});
    EXPECT_EQ(Real(cam, iv::x_current), 0);
    EXPECT_EQ(Real(cam, iv::y_current), 0);
}

TEST_F(Camera, ItDrawsNothingAndResetsTheDrawingState) {
    RecordCalls({"draw_set_alpha", "draw_set_colour"});
    Perform(cam, EVENT_DRAW, 0);
    EXPECT_EQ(CallsOf("draw_set_alpha"), std::vector<std::string>{"1"});
    EXPECT_EQ(CallsOf("draw_set_colour"), std::vector<std::string>{"16777215"});
}

}  // namespace
}  // namespace match_test

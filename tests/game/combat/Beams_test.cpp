// The laser beam (obj_laser): its dots, the band's 80 steps, its end and its drawing; the lightning
// bolt (obj_lighting): its fade, colour and polyline; and lightning_split's walks.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "common/Common_Iso.h"
#include "game/combat/CombatFixture.h"

using namespace wq;

namespace match_test {
namespace {

class BeamsTest : public CombatTest {
protected:
    static CInstance* Laser(double x, double y, double tx, double ty) {
        CInstance* l = Make(obj::obj_laser, x, y);
        Set(l, {{iv::targetX, tx}, {iv::targetY, ty}});
        return l;
    }
    static std::vector<double> Dots(CInstance* laser, InstanceVar list = iv::dot_x) {
        return Numbers(Var(laser, list).Get());
    }
    static CInstance* Bolt(double x, double y, double tx, double ty) {
        CInstance* b = Make(obj::obj_lighting, x, y);
        Set(b, {{iv::targetX, tx}, {iv::targetY, ty}});
        return b;
    }
    static Value Split(CInstance* bolt, double target) {
        Scope s("beams_test", bolt, bolt);
        return s.Script(wql_Script_lightning_split, {target});
    }
    static void Pause(bool paused) { Of(obj::ingame_sys, iv::paused) = paused ? 1 : 0; }
    static std::string Text(double v) {
        char text[64];
        std::snprintf(text, sizeof text, "%.10g", v);
        return text;
    }
};

TEST_F(BeamsTest, LaserDotsAlongTheBand) {
    // Two dots at the start point, then one every 8 units while short of the end.
    struct Case {
        double length;
        std::vector<double> xs;
    } cases[] = {{20, {100, 100, 108}}, {16, {100, 100}}, {5, {100}}, {0, {}}};
    for (const Case& c : cases) {
        CInstance* l = Laser(100, 200, 100 + c.length, 200);
        EXPECT_TRUE(LeavesSimulationAlone([&] { Perform(l, EVENT_ALARM, 0); }));
        EXPECT_EQ(Dots(l), c.xs) << c.length;
        EXPECT_EQ(Dots(l, iv::dot_y), std::vector<double>(c.xs.size(), 200)) << c.length;
        std::vector<double> life = Dots(l, iv::dot_life), direction = Dots(l, iv::dot_direction);
        EXPECT_EQ(Dots(l, iv::dot_lifemax), life);
        ASSERT_EQ(life.size(), c.xs.size());
        ASSERT_EQ(direction.size(), c.xs.size());
        for (size_t k = 0; k < life.size(); ++k) {
            EXPECT_TRUE(life[k] >= 60 && life[k] < 90);
            EXPECT_TRUE(direction[k] >= 0 && direction[k] < 359);
        }
    }

    // The first draw: the band purple to red, a grey dot of radius 1.5 (given as -1.5) at alpha 1,
    // the red start flash of radius 6 over dot 0, then the alpha back to 1.
    RecordCalls({"draw_line_width_colour", "draw_circle", "draw_set_alpha", "draw_set_colour"});
    CInstance* l = Laser(100, 200, 105, 200);
    Perform(l, EVENT_ALARM, 0);
    calls.clear();
    Perform(l, EVENT_DRAW, 0);
    const std::string start = Text(common::IsoX(Value(100), Value(200)).Real()) + " " +
                              Text(common::IsoY(Value(100), Value(200)).Real());
    const std::string end = Text(common::IsoX(Value(105), Value(200)).Real()) + " " +
                            Text(common::IsoY(Value(105), Value(200)).Real());
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "draw_set_colour 255",
                         "draw_line_width_colour " + start + " " + end + " 8 8388736 255",
                         "draw_set_colour 8421504",
                         "draw_set_alpha 1",
                         "draw_circle " + start + " -1.5 0",
                         "draw_set_colour 255",
                         "draw_circle " + start + " 6 0",
                         "draw_set_alpha 1",
                     }));
}

TEST_F(BeamsTest, LaserBandStepsPauseAndEnd) {
    RecordCalls({"draw_line_width_colour"});
    // No dots: the band is drawn after 80 unpaused steps, not after 81, and the laser ends in 82.
    CInstance* l = Laser(100, 200, 100, 200);
    const int32_t id = l->id;
    Perform(l, EVENT_ALARM, 0);
    for (int step = 1; step <= 81; ++step) {
        Perform(l, EVENT_STEP, 0);
        if (step == 40) {
            // Paused: nothing changes, it cannot end, and it is still drawn.
            Pause(true);
            for (int k = 0; k < 100; ++k)
                Perform(l, EVENT_STEP, 0);
            EXPECT_NEAR(Real(l, iv::width), 8 - 0.1 * 40, 1e-9);
            calls.clear();
            Perform(l, EVENT_DRAW, 0);
            EXPECT_EQ(CallsOf("draw_line_width_colour").size(), 1u);
            Pause(false);
        }
        calls.clear();
        Perform(l, EVENT_DRAW, 0);
        EXPECT_EQ(CallsOf("draw_line_width_colour").size(), step <= 80 ? 1u : 0u) << step;
    }
    ASSERT_TRUE(Alive(id));
    Perform(l, EVENT_STEP, 0);
    EXPECT_FALSE(Alive(id));

    // With dots: each dot goes in the ceil(life)-th step, the dot behind still moves that step; the
    // laser ends when the last goes, or in step 82 when they went before.
    CInstance* d = Laser(100, 400, 140, 400);
    const int32_t dotted = d->id;
    Perform(d, EVENT_ALARM, 0);
    std::vector<double> life = Dots(d, iv::dot_life);
    double last = 0;
    for (double v : life)
        last = std::max(last, std::ceil(v));
    const int end = static_cast<int>(std::max(last, 82.0));
    for (int step = 1; step < end; ++step) {
        const size_t before = Dots(d).size();
        size_t dying = 0;
        for (double v : life)
            dying += std::ceil(v) == step;
        Perform(d, EVENT_STEP, 0);
        ASSERT_TRUE(Alive(dotted)) << step;
        EXPECT_EQ(Dots(d).size(), before - dying) << step;
        for (double y : Dots(d, iv::dot_y))
            EXPECT_NEAR(std::abs(y - 400), 0, 0.1 * step + 1e-9);
    }
    Perform(d, EVENT_STEP, 0);
    EXPECT_FALSE(Alive(dotted));
}

TEST_F(BeamsTest, BoltFadeColourAndPolyline) {
    // Destroyed in its 8th unpaused step, or its 14th with a fade of 0.15; frozen while paused.
    for (double fade : {0.25, 0.15}) {
        CInstance* b = Bolt(100, 100, 100, 100);
        const int32_t id = b->id;
        Set(b, {{iv::alpha_dec, fade}});
        const int last = fade == 0.25 ? 8 : 14;
        for (int step = 1; step < last; ++step) {
            Perform(b, EVENT_STEP, 0);
            if (step == 3) {
                Pause(true);
                Perform(b, EVENT_STEP, 0);
                EXPECT_NEAR(Real(b, iv::alpha), 2 - 3 * fade, 1e-12);
                Pause(false);
            }
        }
        ASSERT_TRUE(Alive(id)) << fade;
        Perform(b, EVENT_STEP, 0);
        EXPECT_FALSE(Alive(id)) << fade;
    }

    // Red equals green, from 96 to 255; blue is 255.
    bool low = false, high = false;
    for (int k = 0; k < 200; ++k) {
        const int32_t colour = Var(Make(obj::obj_lighting, 0, 0), iv::color).Int();
        const int32_t red = colour & 255, green = (colour >> 8) & 255, blue = colour >> 16;
        EXPECT_EQ(red, green);
        EXPECT_TRUE(red >= 96 && red <= 255) << red;
        EXPECT_EQ(blue, 255);
        low |= red < 130;
        high |= red > 220;
    }
    EXPECT_TRUE(low && high);

    // One polyline from (x, y) through every point, then the alpha back to 1.
    RecordCalls({"draw_line_width", "draw_set_alpha", "draw_set_colour"});
    CInstance* b = Bolt(300, 300, 300, 330);
    Split(b, b->id);
    calls.clear();
    Perform(b, EVENT_DRAW, 0);
    std::vector<double> points = Numbers(Var(b, iv::splits).Get());
    std::vector<std::string> lines = CallsOf("draw_line_width");
    ASSERT_EQ(lines.size(), points.size() / 2);
    auto iso = [](double x, double y) {
        char text[128];
        std::snprintf(text, sizeof text, "%.10g %.10g", common::IsoX(Value(x), Value(y)).Real(),
                      common::IsoY(Value(x), Value(y)).Real());
        return std::string(text);
    };
    EXPECT_EQ(lines.front(), iso(300, 300) + " " + iso(points[0], points[1]) + " 2");
    EXPECT_EQ(lines.back(), iso(points[points.size() - 4], points[points.size() - 3]) + " " +
                                iso(points[points.size() - 2], points[points.size() - 1]) + " 2");
    EXPECT_EQ(CallsOf("draw_set_alpha"), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(CallsOf("draw_set_colour"), std::vector<std::string>{Text(Real(b, iv::color))});
}

TEST_F(BeamsTest, LightningSplitWalks) {
    // n = trunc(d) div 6 points, each 6 units from the one before and within 40 degrees of the
    // bearing; a second call appends a second walk from the start again.
    struct Case {
        double dx, dy;
        size_t points;
    } cases[] = {{5.9, 0, 0}, {12, 0, 2}, {600, 0, 100}, {-10, 14.3, 2}, {0, 0, 0}, {17.9, 0, 2}};
    for (const Case& c : cases) {
        CInstance* b = nullptr;
        EXPECT_TRUE(LeavesSimulationAlone([&] {
            b = Bolt(500, 500, 500 + c.dx, 500 + c.dy);
            Split(b, b->id);
        }));
        std::vector<double> walk = Numbers(Var(b, iv::splits).Get());
        ASSERT_EQ(walk.size(), 2 * c.points) << c.dx;
        const double bearing = PointDirection(500, 500, 500 + c.dx, 500 + c.dy);
        double px = 500, py = 500;
        for (size_t k = 0; k < c.points; ++k) {
            const double x = walk[2 * k], y = walk[2 * k + 1];
            EXPECT_NEAR(std::hypot(x - px, y - py), 6, 1e-4) << k;
            double turn = std::fmod(PointDirection(px, py, x, y) - bearing + 540, 360) - 180;
            EXPECT_LE(std::abs(turn), 40 + 1e-3) << k;
            px = x;
            py = y;
        }
        Split(b, b->id);
        std::vector<double> twice = Numbers(Var(b, iv::splits).Get());
        ASSERT_EQ(twice.size(), 4 * c.points);
        EXPECT_EQ(std::vector<double>(twice.begin(), twice.begin() + static_cast<long>(walk.size())), walk);
        if (c.points) {
            EXPECT_NEAR(std::hypot(twice[walk.size()] - 500, twice[walk.size() + 1] - 500), 6, 1e-4);
        }
    }

    // noone: 0, and nothing appended.
    CInstance* b = Bolt(0, 0, 100, 0);
    EXPECT_EQ(Split(b, -4).Real(), 0);
    EXPECT_TRUE(Numbers(Var(b, iv::splits).Get()).empty());

    // The weather's bolt: 3840 back on both axes is 5430.58 away, 905 points.
    CInstance* storm = Bolt(4000, 4000, 160, 160);
    EXPECT_NEAR(Call(fn::point_distance, {4000, 4000, 160, 160}).Real(), 5430.58, 0.01);
    Split(storm, storm->id);
    EXPECT_EQ(Numbers(Var(storm, iv::splits).Get()).size(), 2u * 905);
}

}  // namespace
}  // namespace match_test

// The weather controller o_main: the star field of "Space" and "Void", the rain drops and lightning
// strikes of the rain and lightning weathers, the pause, and the backdrop drawing.
#include <cstdio>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_Frame.h"
#include "common/Common_Iso.h"
#include "game/combat/CombatFixture.h"

using namespace wq;

namespace match_test {
namespace {

class WeatherTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        ASSERT_EQ(IdsOf(obj::o_main).size(), 1u);
        weather = Instance_FindById(IdsOf(obj::o_main).front());
        Of(obj::ingame_sys, iv::paused) = 0;
    }
    void Weather(double fx) { Of(obj::ingame_sys, iv::fx) = fx; }
    void StepWeather(int times = 1) {
        for (int k = 0; k < times; ++k)
            Perform(weather, EVENT_STEP, 0);
    }
    std::vector<double> Stars(InstanceVar list) const { return Numbers(Var(weather, list).Get()); }
    static std::vector<double> Sprites() { return ListOf(obj::ingame_sys, iv::part_sprite); }
    static size_t Count(const std::vector<double>& values, double v) {
        size_t n = 0;
        for (double x : values)
            n += x == v;
        return n;
    }
    CInstance* weather = nullptr;
};

TEST_F(WeatherTest, StarField) {
    // The first step of "Space": 8 or 9 dots, each already at 0.001, white, in the 1920 x 1080 frame.
    Weather(1);
    EXPECT_TRUE(LeavesSimulationAlone([&] { StepWeather(); }));
    std::vector<double> alpha = Stars(iv::b_list_alpha);
    ASSERT_TRUE(alpha.size() == 8 || alpha.size() == 9) << alpha.size();
    for (double a : alpha)
        EXPECT_NEAR(a, 0.001, 1e-15);
    for (InstanceVar v : {iv::b_list_r, iv::b_list_g, iv::b_list_b})
        EXPECT_EQ(Stars(v), std::vector<double>(alpha.size(), 255));
    for (double x : Stars(iv::b_list_x))
        EXPECT_TRUE(x >= 0 && x < 1920);
    for (double limit : Stars(iv::b_list_alphalimit))
        EXPECT_TRUE(limit >= 0 && limit < 0.2);
    EXPECT_EQ(Slot(weather, bv::depth).Real(), double(float(99999999)));  // depth is single precision

    // A dot whose limit is below 0.001 shows 0.001 and 0 and goes in its third scan; the dot that
    // moves into its place waits for the next step.
    Call(fn::ds_list_set, {Var(weather, iv::b_list_alphalimit).Get(), 0, 0.0005});
    const double second = Stars(iv::b_list_alpha)[1];
    StepWeather();
    EXPECT_EQ(Stars(iv::b_list)[0], 0);
    EXPECT_NEAR(Stars(iv::b_list_alpha)[0], 0, 1e-15);
    StepWeather();
    EXPECT_EQ(Stars(iv::b_list)[0], 1);                              // the dot went
    EXPECT_NEAR(Stars(iv::b_list_alpha)[0], second + 0.001, 1e-15);  // its follower skipped a scan
    std::vector<size_t> lengths;
    for (InstanceVar v : {iv::b_list, iv::b_list_dir, iv::b_list_alpha, iv::b_list_x, iv::b_list_y,
                          iv::b_list_dia, iv::b_list_speed, iv::b_list_alphalimit, iv::b_list_alphamode,
                          iv::b_list_r, iv::b_list_g, iv::b_list_b})
        lengths.push_back(Stars(v).size());
    EXPECT_EQ(lengths, std::vector<size_t>(12, Stars(iv::b_list).size()));

    // Paused, or another weather: the field stays as it is; ra_x and ra_y still go back to 0.
    const std::vector<double> frozen = Stars(iv::b_list_alpha);
    Of(obj::ingame_sys, iv::paused) = 1;
    Set(weather, {{iv::ra_x, 5}, {iv::ra_y, 6}});
    StepWeather(3);
    EXPECT_EQ(Stars(iv::b_list_alpha), frozen);
    EXPECT_EQ(Real(weather, iv::ra_x), 0);
    EXPECT_EQ(Real(weather, iv::ra_y), 0);
    Of(obj::ingame_sys, iv::paused) = 0;
    Weather(0);
    StepWeather(3);
    EXPECT_EQ(Stars(iv::b_list_alpha), frozen);
    // The backdrop colour stays black.
    EXPECT_EQ(Real(weather, iv::r_get), 0);
}

TEST_F(WeatherTest, RainAndStrikes) {
    // "Storm": one drop every unpaused step, before a strike's sparks in the same step.
    Weather(6);
    const double left = Slot(weather, bv::view_xview, 0).Real(),
                 top = Slot(weather, bv::view_yview, 0).Real();
    bool struck = false;
    for (int step = 0; step < 3000 && !struck; ++step) {
        const size_t from = Sprites().size(), bolts = IdsOf(obj::obj_lighting).size();
        ASSERT_TRUE(LeavesSimulationAlone([&] { StepWeather(); }));
        std::vector<double> sprites = Sprites();
        std::vector<double> added(sprites.begin() + static_cast<long>(from), sprites.end());
        ASSERT_FALSE(added.empty());
        ASSERT_EQ(added[0], double(spr::spr_rain));
        EXPECT_EQ(Count(added, spr::spr_rain), 1u);
        struck = IdsOf(obj::obj_lighting).size() > bolts;
        if (!struck) {
            ASSERT_EQ(added.size(), 1u);
            // The drop: at the ground point under (view corner + ra), 1080 up, falling.
            std::vector<double> drop = LastParticle();
            const double sx = left + Real(weather, iv::ra_x), sy = top + Real(weather, iv::ra_y);
            EXPECT_EQ(drop[1], common::GridIsoXNoRound(Value(sx), Value(sy)).Real());
            EXPECT_EQ(drop[2], common::GridIsoYNoRound(Value(sx), Value(sy)).Real());
            EXPECT_EQ(drop, (std::vector<double>{16777215, drop[1], drop[2], double(spr::spr_rain),
                                                 0,        0,       1,       1,
                                                 0,        0,       0,       0,
                                                 0,        0.2,     -0.002,  1080,
                                                 0,        0,       0,       1,
                                                 9999}));
            continue;
        }
        // The strike: a bolt from the ground point, fading 0.15 a step, 905 points up the screen,
        // and 2 to 7 red sparks around its foot.
        CInstance* bolt = Instance_FindById(IdsOf(obj::obj_lighting).back());
        const double gx = Slot(bolt, bv::x).Real(), gy = Slot(bolt, bv::y).Real();
        const double rx = Real(weather, iv::ra_x), ry = Real(weather, iv::ra_y);
        EXPECT_TRUE(rx >= left && rx < left + 1920 && ry >= top && ry < top + 2160);
        EXPECT_EQ(
            gx,
            double(float(common::GridIsoXNoRound(Value(rx), Value(ry)).Real())));  // x is single precision
        EXPECT_EQ(Real(bolt, iv::alpha_dec), 0.15);
        EXPECT_EQ(Real(bolt, iv::targetX), gx - 3840);
        EXPECT_EQ(Real(bolt, iv::targetY), gy - 3840);
        EXPECT_EQ(Numbers(Var(bolt, iv::splits).Get()).size(), 2u * 905);
        const size_t sparks = added.size() - 1;
        EXPECT_TRUE(sparks >= 2 && sparks <= 7) << sparks;
        EXPECT_EQ(Count(added, spr::spr_redspark), sparks);
        std::vector<double> xs = ListOf(obj::ingame_sys, iv::part_x),
                            alphas = ListOf(obj::ingame_sys, iv::part_alpha),
                            fades = ListOf(obj::ingame_sys, iv::part_alpha_var),
                            times = ListOf(obj::ingame_sys, iv::part_time),
                            bounces = ListOf(obj::ingame_sys, iv::part_bounce);
        for (size_t k = xs.size() - sparks; k < xs.size(); ++k) {
            EXPECT_TRUE(xs[k] >= gx - 8 && xs[k] < gx + 8);
            EXPECT_EQ(alphas[k], 1);
            EXPECT_EQ(fades[k], -0.05);
            EXPECT_TRUE(times[k] >= 120 && times[k] < 240);
            EXPECT_EQ(bounces[k], 1);
        }
        // Its 14th unpaused step ends the bolt.
        const int32_t id = bolt->id;
        for (int k = 0; k < 13; ++k)
            Perform(bolt, EVENT_STEP, 0);
        ASSERT_TRUE(Alive(id));
        Perform(bolt, EVENT_STEP, 0);
        EXPECT_FALSE(Alive(id));
    }
    EXPECT_TRUE(struck);

    // Paused: no drop and no strike; "Rain" alone never strikes.
    Of(obj::ingame_sys, iv::paused) = 1;
    size_t particles = Particles();
    StepWeather(20);
    EXPECT_EQ(Particles(), particles);
    Of(obj::ingame_sys, iv::paused) = 0;
    Weather(3);
    const size_t bolts = IdsOf(obj::obj_lighting).size();
    particles = Particles();
    StepWeather(400);
    EXPECT_EQ(Particles(), particles + 400);
    EXPECT_EQ(IdsOf(obj::obj_lighting).size(), bolts);
    EXPECT_EQ(ListLengths(), std::vector<size_t>(21, Particles()));
}

TEST_F(WeatherTest, BackdropDrawing) {
    RecordCalls({"draw_rectangle", "draw_circle", "draw_set_colour", "draw_set_alpha"});
    Weather(1);
    StepWeather();
    const size_t stars = Stars(iv::b_list).size();
    const double left = Slot(weather, bv::view_xview, 0).Real(),
                 top = Slot(weather, bv::view_yview, 0).Real();
    auto text = [](double v) {
        char t[64];
        std::snprintf(t, sizeof t, "%.10g", v);
        return std::string(t);
    };
    const std::string rectangle =
        text(left) + " " + text(top) + " " + text(left + 1920) + " " + text(top + 1080) + " 0";
    auto expected = [&](bool space) {
        std::vector<std::string> out = {space ? "draw_set_colour 0" : "draw_set_colour 16777215",
                                        "draw_rectangle " + rectangle};
        std::vector<double> xs = Stars(iv::b_list_x), ys = Stars(iv::b_list_y), dia = Stars(iv::b_list_dia),
                            alpha = Stars(iv::b_list_alpha);
        for (size_t k = 0; k < stars; ++k) {
            const std::string circle =
                "draw_circle " + text(left + xs[k]) + " " + text(top + ys[k]) + " " + text(dia[k]) + " 0";
            if (space) {
                out.insert(out.end(),
                           {"draw_set_alpha " + text(alpha[k]), "draw_set_colour 16777215", circle});
            } else {
                out.insert(out.end(), {"draw_set_colour 0", "draw_set_alpha " + text(alpha[k]), circle});
            }
        }
        out.push_back("draw_set_alpha 1");
        return out;
    };
    // "Space": a black backdrop, white dots at their own alpha; "Void": white with black dots.
    for (double fx : {1.0, 2.0, 1.0 + 1e-11}) {
        Weather(fx);
        calls.clear();
        Perform(weather, EVENT_DRAW, 0);
        EXPECT_EQ(calls, expected(fx != 2.0)) << fx;
    }
    // Other weathers draw nothing and set the alpha to 1.
    for (double fx : {0.0, 3.0, 4.0, 5.0, 6.0}) {
        Weather(fx);
        calls.clear();
        Perform(weather, EVENT_DRAW, 0);
        EXPECT_EQ(calls, std::vector<std::string>{"draw_set_alpha 1"}) << fx;
    }
    // Views other than 0 draw nothing at all.
    Weather(2);
    g_Frame.currentView = 1;
    calls.clear();
    Perform(weather, EVENT_DRAW, 0);
    g_Frame.currentView = 0;
    EXPECT_TRUE(calls.empty());
}

}  // namespace
}  // namespace match_test

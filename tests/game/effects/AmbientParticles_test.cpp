// The ambient particle objects units leave on the map: obj_float, the two dusts and the two ghosts.
// Their lives by particle quality, the pause, the map light they take, their draw order and what
// they draw.
#include <gtest/gtest.h>

#include "Files/Base/Base_Random.h"
#include "Files/Graphics/Graphics_Frame.h"
#include "Files/Graphics/Transforms.h"
#include "Files/Object/Object_Instance.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "game/fixture/MatchFixture.h"

using namespace wq;

namespace match_test {
namespace {

class AmbientParticles : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        StartUnitMatch();
        Var(Controller(), iv::paused) = 0;
        GR_ComputeVisibleArea(-20000, -20000, 40000, 40000, 0);  // no sprite is culled
    }
    CInstance* New(int32_t object, double tier, double x = 320, double y = 320) {
        Var(Console(), iv::g_particle) = tier;
        return Make(object, x, y);
    }
    // Steps until the particle destroys itself: the number of that step (0: not within `limit`).
    static int StepsToDestruction(CInstance* p, int limit) {
        const int32_t id = p->id;
        for (int n = 1; n <= limit; ++n) {
            Perform(p, EVENT_STEP, 0);
            if (!Alive(id)) return n;
        }
        return 0;
    }
    static void DrawEvent(CInstance* p) { Perform(p, EVENT_DRAW, 0); }
    static void SetLight(InstanceVar grid, int column, int row, double v) {
        Call(fn::ds_grid_set, {Of(obj::grid_light, grid).Get(), column, row, v});
    }
};

TEST_F(AmbientParticles, LivesFollowTheQualityAtCreation) {
    struct Case {
        int32_t object;
        double tier;
        int steps;
        double frameAdvance = -1;  // obj_float: set in place of the random one
    };
    const Case cases[] = {
        {obj::obj_lightdust, 0, 20},   {obj::obj_lightdust, 1, 30},    {obj::obj_lightdust, 2, 40},
        {obj::obj_lightdust, 3, 60},   {obj::obj_heavydust, 0, 28},    {obj::obj_heavydust, 2, 86},
        {obj::obj_heavydust, 3, 300},  {obj::obj_shortghost, 0, 3},    {obj::obj_shortghost, 1, 5},
        {obj::obj_shortghost, 3, 50},  {obj::obj_longghost, 1, 34},    {obj::obj_longghost, 3, 100},
        {obj::obj_longghost, 7, 100},  {obj::obj_float, 0, 18, 0.5},   {obj::obj_float, 3, 123, 0.5},
        {obj::obj_float, 3, 245, 0.25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "object " << c.object << ", tier " << c.tier);
        CInstance* p = New(c.object, c.tier);
        ASSERT_NE(p, nullptr);
        if (c.frameAdvance >= 0) Var(p, iv::frame_advance) = c.frameAdvance;
        // A later change of the setting leaves the particle alone.
        Var(Console(), iv::g_particle) = 3 - c.tier;
        EXPECT_EQ(StepsToDestruction(p, 400), c.steps);
    }
    // A float's own pace lies in [0.25, 0.5).
    for (int i = 0; i < 20; ++i) {
        const double advance = Real(New(obj::obj_float, 3), iv::frame_advance);
        EXPECT_GE(advance, 0.25);
        EXPECT_LT(advance, 0.5);
    }
}

// Made only where the local view shows a unit: they must leave the match's shared generator alone.
TEST_F(AmbientParticles, TheyDrawOnlyFromTheCosmeticGenerator) {
    Random_SetStreamSeed(RandomStream::Cosmetic, 3);
    const uint64_t before = Random_Draws(RandomStream::Simulation);
    for (int32_t object :
         {obj::obj_float, obj::obj_lightdust, obj::obj_heavydust, obj::obj_shortghost, obj::obj_longghost}) {
        CInstance* p = New(object, 3);
        for (int i = 0; i < 5; ++i)
            Perform(p, EVENT_STEP, 0);
    }
    EXPECT_EQ(Random_Draws(RandomStream::Simulation), before);
    EXPECT_GT(Random_Draws(RandomStream::Cosmetic), 0u);
}

TEST_F(AmbientParticles, PausedNothingChangesAndAllAreStillDrawn) {
    std::vector<CInstance*> all;
    for (int32_t object :
         {obj::obj_float, obj::obj_lightdust, obj::obj_heavydust, obj::obj_shortghost, obj::obj_longghost})
        all.push_back(New(object, 0));
    for (CInstance* p : all)
        Perform(p, EVENT_STEP, 0);
    const InstanceVar watched[] = {iv::frame, iv::scalex, iv::scaley, iv::frame_alpha, iv::col_switch,
                                   iv::col_switch_timer};
    auto snapshot = [&](CInstance* p) {
        std::vector<double> v;
        for (InstanceVar w : watched)
            v.push_back(Real(p, w));
        v.push_back(Slot(p, bv::depth).Real());
        return v;
    };
    std::vector<std::vector<double>> before;
    for (CInstance* p : all)
        before.push_back(snapshot(p));
    Var(Controller(), iv::paused) = 1;
    RecordCalls({"draw_sprite_ext", "choose"});
    for (int step = 0; step < 400; ++step)
        for (CInstance* p : all)
            Perform(p, EVENT_STEP, 0);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(Alive(all[i]->id));
        EXPECT_EQ(snapshot(all[i]), before[i]);
        DrawEvent(all[i]);
    }
    EXPECT_TRUE(CallsOf("choose").empty());
    EXPECT_EQ(CallsOf("draw_sprite_ext").size(), all.size());
}

TEST_F(AmbientParticles, FloatAndDustTakeTheMapLightOnceCappedOnlyAbove) {
    // The light cell of (31.9, 62) is (10, 20).
    SetLight(iv::grid_red, 10, 20, 230);
    SetLight(iv::grid_green, 10, 20, -100);
    SetLight(iv::grid_blue, 10, 20, 100);
    Var(Console(), iv::base_rgb_red) = 0;
    Var(Console(), iv::base_rgb_green) = 0;
    Var(Console(), iv::base_rgb_blue) = 100;
    for (int32_t object : {obj::obj_float, obj::obj_lightdust}) {
        SCOPED_TRACE(object);
        CInstance* p = New(object, 3, 31.9, 62);
        EXPECT_EQ(Real(p, iv::red), 255);
        EXPECT_EQ(Real(p, iv::green), -36);
        EXPECT_EQ(Real(p, iv::blue), 255);
        EXPECT_EQ(Real(p, iv::col), Call(fn::make_colour_rgb, {255, -36, 255}).Real());
        SetLight(iv::grid_red, 10, 20, 0);
        Perform(p, EVENT_STEP, 0);
        EXPECT_EQ(Real(p, iv::red), 255);
        SetLight(iv::grid_red, 10, 20, 230);
    }
    // A ghost has no light: its colour is black until its first step.
    CInstance* ghost = New(obj::obj_shortghost, 3, 31.9, 62);
    EXPECT_EQ(Real(ghost, iv::col_switch), 0);
    EXPECT_EQ(Real(ghost, iv::my_sprite), spr::spr_puff);
}

TEST_F(AmbientParticles, DepthFollowsTheScreenPointAfterTheFirstStep) {
    CInstance* p = New(obj::obj_lightdust, 3, 1000, 2000);
    // iso_x(1000, 2000) = 1000 - 2000 + 5888; iso_y = 500 - 1952 + 1000 - 16.
    EXPECT_EQ(Real(p, iv::isox), 4888);
    EXPECT_EQ(Real(p, iv::isoy), -468);
    EXPECT_EQ(Slot(p, bv::depth).Real(), 0);
    Var(p, iv::isoy) = 1000;
    Perform(p, EVENT_STEP, 0);
    EXPECT_EQ(Slot(p, bv::depth).Real(), -1056);
}

TEST_F(AmbientParticles, WhatEachDrawsOnlyInViewZero) {
    Var(Controller(), iv::game_height_offset) = 64;
    CInstance* flt = New(obj::obj_float, 3, 1000, 2000);
    Var(flt, iv::frame) = 64;  // not yet destroyed: drawn as frame 0
    draw.calls.clear();
    DrawEvent(flt);
    ASSERT_EQ(draw.calls.size(), 1u);
    EXPECT_EQ(draw.calls[0].texture.PixelSlot(), Sprite_Get(spr::spr_float)->GetTextureRef(0).PixelSlot());

    RecordCalls({"draw_sprite_ext"});
    CInstance* ghost = New(obj::obj_longghost, 3, 1000, 2000);
    Var(ghost, iv::my_sprite) = spr::spr_bullet_spark;
    Var(ghost, iv::frame) = 5;
    Var(ghost, iv::offset) = 10;
    Var(ghost, iv::yoffset) = 20;
    Perform(ghost, EVENT_STEP, 0);
    const double colour = Real(ghost, iv::col_switch);
    EXPECT_TRUE(colour == 255 || colour == 32768 || colour == 16711680) << colour;
    calls.clear();
    DrawEvent(ghost);
    DrawEvent(flt);
    const std::string ghostColour = std::to_string(static_cast<int>(colour));
    EXPECT_EQ(CallsOf("draw_sprite_ext"),
              (std::vector<std::string>{"10 5 4888 -498 1 1 0 " + ghostColour + " 0.495",
                                        "121 64 4888 -532 1 1 0 " + std::to_string(static_cast<int>(Real(flt, iv::col))) +
                                            " 1"}));

    // In a second view nothing is drawn.
    calls.clear();
    draw.calls.clear();
    g_Frame.currentView = 1;
    DrawEvent(ghost);
    DrawEvent(flt);
    g_Frame.currentView = 0;
    EXPECT_TRUE(CallsOf("draw_sprite_ext").empty());
    EXPECT_TRUE(draw.calls.empty());
}

}  // namespace
}  // namespace match_test

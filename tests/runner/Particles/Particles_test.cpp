// Particle types, systems and emitters: creation, one step of a system, bursts and streams.
#include <cmath>

#include "runner/Particles/ParticlesFixture.h"

namespace {

using Particles = ParticlesTest;

TEST_F(Particles, TablesReuseTheLowestFreeSlot) {
    const int32_t a = ParticleType_Create(), b = ParticleType_Create();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ParticleType_Destroy(a);
    EXPECT_FALSE(ParticleType_Exists(a));
    EXPECT_EQ(ParticleType_Create(), a);

    const int32_t s = ParticleSystem_Create();
    const int32_t e0 = ParticleEmitter_Create(s), e1 = ParticleEmitter_Create(s);
    EXPECT_EQ(e1, e0 + 1);
    ParticleEmitter_Destroy(s, e0);
    EXPECT_FALSE(ParticleEmitter_Exists(s, e0));
    EXPECT_TRUE(ParticleEmitter_Exists(s, e1));
    EXPECT_EQ(ParticleEmitter_Create(s), e0);  // the destroyed emitter's index again
    EXPECT_EQ(ParticleEmitter_Create(-1), -1);
    EXPECT_EQ(ParticleEmitter_Create(s + 5), -1);
}

TEST_F(Particles, AReversedRangeGivesItsMinimumAndDrawsNothing) {
    const int32_t t = ParticleType_Create(), s = ParticleSystem_Create();
    ParticleType_SetSize(t, 0.4f, 0.3f, 0, 0);
    ParticleType_SetSpeed(t, 2, 2, 0, 0);
    Random_SetSeed(7);
    ParticleSystem_CreateParticles(s, 0, 0, t, 1);
    // Only the seed was drawn: the next draw is the generator's second one.
    const uint32_t after = Random_Next32();
    Random_SetSeed(7);
    Random_Next32();
    EXPECT_EQ(after, Random_Next32());
    EXPECT_FLOAT_EQ(Live(s)[0].size, 0.4f);
    EXPECT_FLOAT_EQ(Live(s)[0].speed, 2.0f);
}

TEST_F(Particles, LifeCountsStepsAndSpawnsAgeInTheUpdateThatMadeThem) {
    const int32_t s = ParticleSystem_Create();
    const int32_t zero = ParticleType_Create();
    ParticleType_SetLife(zero, 0, 0);
    ParticleSystem_CreateParticles(s, 0, 0, zero, 3);
    ASSERT_EQ(ParticleSystem_ParticleCount(s), 3);
    ParticleSystem_Update(s);
    EXPECT_EQ(ParticleSystem_ParticleCount(s), 0);

    const struct {
        int32_t life, updates, count;
    } lives[] = {{1, 1, 0}, {3, 2, 1}, {3, 3, 0}, {5, 4, 1}};
    const int32_t t = ParticleType_Create();
    for (const auto& c : lives) {
        ParticleSystem_ClearParticles(s);
        ParticleType_SetLife(t, c.life, c.life);
        ParticleSystem_CreateParticles(s, 0, 0, t, 1);
        for (int i = 0; i < c.updates; ++i)
            ParticleSystem_Update(s);
        EXPECT_EQ(ParticleSystem_ParticleCount(s), c.count) << c.life << " " << c.updates;
    }

    // A parent of life 2 leaves 3 children at its death, and each step before makes one: all of
    // them are aged in the update that made them.
    ParticleSystem_ClearParticles(s);
    const int32_t parent = ParticleType_Create(), child = ParticleType_Create();
    ParticleType_SetLife(parent, 2, 2);
    ParticleType_SetDeath(parent, 3, child);
    ParticleType_SetStep(parent, 1, child);
    ParticleType_SetLife(child, 10, 10);
    ParticleSystem_CreateParticles(s, 5, 6, parent, 1);
    ParticleSystem_Update(s);
    std::vector<ParticleView> v = Live(s);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].type, child);
    EXPECT_EQ(v[1].age, 1);
    ParticleSystem_Update(s);
    v = Live(s);
    ASSERT_EQ(v.size(), 4u);  // the parent gone, one step child of age 2, three death children
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_EQ(v[i].type, child);
        EXPECT_EQ(v[i].age, i == 0 ? 2 : 1);
        EXPECT_FLOAT_EQ(v[i].x, 5.0f);
    }

    // A step spawn of the particle's own type is refused.
    ParticleSystem_ClearParticles(s);
    ParticleType_SetStep(child, 2, child);
    ParticleSystem_CreateParticles(s, 0, 0, child, 1);
    ParticleSystem_Update(s);
    EXPECT_EQ(ParticleSystem_ParticleCount(s), 1);
}

TEST_F(Particles, ADestroyedTypesParticlesStayStillAndDieOnTime) {
    const int32_t s = ParticleSystem_Create(), t = ParticleType_Create();
    ParticleType_SetLife(t, 3, 3);
    ParticleType_SetSpeed(t, 4, 4, 0, 0);
    ParticleType_SetSize(t, 1, 1, 0.5f, 0);
    ParticleSystem_CreateParticles(s, 10, 10, t, 2);
    ParticleType_Destroy(t);
    ParticleSystem_Update(s);
    ParticleSystem_Update(s);
    std::vector<ParticleView> v = Live(s);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[0].size, 1.0f);
    ParticleSystem_Update(s);
    EXPECT_EQ(ParticleSystem_ParticleCount(s), 0);
}

TEST_F(Particles, MotionFollowsSpeedDirectionAndGravity) {
    const int32_t s = ParticleSystem_Create(), t = ParticleType_Create();
    const struct {
        float speed, direction, gravity, gravityDirection;
        float x, y, newSpeed, newDirection;
    } cases[] = {
        {2, 0, 0, 270, 2, 0, 2, 0},
        {2, 90, 0, 270, 0, -2, 2, 90},           // 90 is up: y falls
        {0, 0, 1, 270, 0, 1, 1, 270},            // gravity down from rest
        {3, 0, 4, 270, 3, 4, 5, 306.8699f},      // 3-4-5
        {1, 90, 1, 270, 0, 0, 0, -1},            // gravity cancels the motion: any valid direction
    };
    for (const auto& c : cases) {
        ParticleSystem_ClearParticles(s);
        ParticleType_SetSpeed(t, c.speed, c.speed, 0, 0);
        ParticleType_SetDirection(t, c.direction, c.direction, 0, 0);
        ParticleType_SetGravity(t, c.gravity, c.gravityDirection);
        ParticleSystem_CreateParticles(s, 0, 0, t, 1);
        ParticleSystem_Update(s);
        const ParticleView p = Live(s)[0];
        SCOPED_TRACE(testing::Message() << c.speed << " " << c.direction << " " << c.gravity);
        EXPECT_NEAR(p.x, c.x, 1e-4);
        EXPECT_NEAR(p.y, c.y, 1e-4);
        EXPECT_NEAR(p.speed, c.newSpeed, 1e-4);
        if (c.newDirection >= 0) {
            EXPECT_NEAR(p.direction, c.newDirection, 1e-3);
        } else {
            EXPECT_GE(p.direction, 0.0f);
            EXPECT_LT(p.direction, 360.0f);
        }
    }
}

TEST_F(Particles, ColourAndAlphaChangeOverTheLife) {
    const int32_t s = ParticleSystem_Create(), t = ParticleType_Create();
    ParticleType_SetLife(t, 4, 4);
    ParticleType_SetColour3(t, 0x0000FF, 0x00FF00, 0xFF0000);
    ParticleType_SetAlpha3(t, 1, 0.5f, 0);
    ParticleSystem_CreateParticles(s, 0, 0, t, 1);
    EXPECT_EQ(Live(s)[0].colour, 0x0000FFu);
    const struct {
        uint32_t colour;
        float alpha;
    } steps[] = {{0x008080, 0.75f}, {0x00FF00, 0.5f}, {0x808000, 0.25f}};
    for (const auto& step : steps) {
        ParticleSystem_Update(s);
        EXPECT_EQ(Live(s)[0].colour, step.colour);
        EXPECT_FLOAT_EQ(Live(s)[0].alpha, step.alpha);
    }

    // RGB ranges of one value each make exactly that colour.
    ParticleType_SetColourRGB(t, 1, 1, 2, 2, 3, 3);
    ParticleSystem_CreateParticles(s, 0, 0, t, 1);
    EXPECT_EQ(Live(s).back().colour, 0x030201u);
}

TEST_F(Particles, ANegativeStreamMakesAtMostOneParticleAStep) {
    const int32_t s = ParticleSystem_Create(), t = ParticleType_Create();
    ParticleType_SetLife(t, 100000, 100000);
    const int32_t e = ParticleEmitter_Create(s);
    ParticleEmitter_SetRegion(s, e, 0, 10, 0, 10, PS_SHAPE_RECTANGLE, PS_DISTR_LINEAR);
    ParticleEmitter_SetStream(s, e, t, -1);
    for (int i = 1; i <= 5; ++i) {
        ParticleSystem_Update(s);
        EXPECT_EQ(ParticleSystem_ParticleCount(s), i);
    }
    ParticleSystem_ClearParticles(s);
    ParticleEmitter_SetStream(s, e, t, -4);
    int32_t before = 0, steps = 2000, made = 0;
    for (int i = 0; i < steps; ++i) {
        ParticleSystem_Update(s);
        const int32_t now = ParticleSystem_ParticleCount(s);
        ASSERT_LE(now - before, 1);
        made += now - before;
        before = now;
    }
    EXPECT_NEAR(made, steps / 4, steps / 20);

    // A stream on a missing system or emitter slot says so.
    trace.lines.clear();
    ParticleEmitter_SetStream(s + 1, e, t, 1);
    ParticleEmitter_SetStream(s, e + 1, t, 1);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"part_emitter_stream :: particle system does not exist!\n",
                                                      "part_emitter_stream :: specified emitter does not exist\n"}));
}

TEST_F(Particles, BurstsStayInsideTheirShape) {
    const int32_t s = ParticleSystem_Create(), t = ParticleType_Create();
    const int32_t e = ParticleEmitter_Create(s);
    struct Case {
        int32_t shape, distribution;
        bool (*inside)(float fx, float fy);
        bool cornersReached;
    };
    auto ellipse = [](float fx, float fy) { return (fx - 0.5f) * (fx - 0.5f) + (fy - 0.5f) * (fy - 0.5f) <= 0.2501f; };
    auto diamond = [](float fx, float fy) { return std::fabs(fx - 0.5f) + std::fabs(fy - 0.5f) <= 0.5001f; };
    auto line = [](float fx, float fy) { return std::fabs(fx - fy) < 1e-4f; };
    auto any = [](float, float) { return true; };
    const Case cases[] = {
        {PS_SHAPE_ELLIPSE, PS_DISTR_INVGAUSSIAN, ellipse, false},
        {PS_SHAPE_ELLIPSE, PS_DISTR_LINEAR, ellipse, false},
        {PS_SHAPE_DIAMOND, PS_DISTR_GAUSSIAN, diamond, false},
        {PS_SHAPE_LINE, PS_DISTR_INVGAUSSIAN, line, true},  // crowds at both ends of the diagonal
        {PS_SHAPE_RECTANGLE, PS_DISTR_INVGAUSSIAN, any, true},
    };
    for (const Case& c : cases) {
        ParticleSystem_ClearParticles(s);
        ParticleEmitter_SetRegion(s, e, 100, 200, 0, 100, c.shape, c.distribution);
        ParticleEmitter_Burst(s, e, t, 400);
        const std::vector<ParticleView> v = Live(s);
        ASSERT_EQ(v.size(), 400u);
        int corners = 0;
        for (const ParticleView& p : v) {
            const float fx = (p.x - 100) / 100, fy = p.y / 100;
            ASSERT_TRUE(c.inside(fx, fy)) << c.shape << " " << c.distribution << " at " << fx << ", " << fy;
            corners += !ellipse(fx, fy);
        }
        EXPECT_EQ(corners > 0, c.cornersReached) << c.shape << " " << c.distribution;
    }
    // Nothing for an emitter not in use or a missing type.
    ParticleSystem_ClearParticles(s);
    ParticleEmitter_Burst(s, e, t + 1, 5);
    ParticleEmitter_Destroy(s, e);
    ParticleEmitter_Burst(s, e, t, 5);
    EXPECT_EQ(ParticleSystem_ParticleCount(s), 0);
}

TEST_F(Particles, CreationChecksTheSystemThenTheType) {
    const int32_t s = ParticleSystem_Create(), t = ParticleType_Create();
    trace.lines.clear();
    ParticleSystem_CreateParticles(s + 1, 0, 0, t + 1, 1);
    ParticleSystem_CreateParticles(s, 0, 0, t + 1, 1);
    ParticleSystem_CreateParticlesColour(s, 0, 0, t, 0x123456, 2);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{"part_particles_create :: particle system does not exist!\n",
                                                      "part_particles_create :: particle type does not exist!\n"}));
    ASSERT_EQ(ParticleSystem_ParticleCount(s), 2);
    EXPECT_EQ(Live(s)[1].colour, 0x123456u);
    ParticleSystem_Destroy(s);
    EXPECT_EQ(ParticleSystem_ParticleCount(s), 0);
}

TEST_F(Particles, OnlyAutomaticSystemsMoveWithTheStep) {
    const int32_t a = ParticleSystem_Create(), b = ParticleSystem_Create(), t = ParticleType_Create();
    ParticleType_SetLife(t, 1, 1);
    ParticleSystem_CreateParticles(a, 0, 0, t, 1);
    ParticleSystem_CreateParticles(b, 0, 0, t, 1);
    ParticleSystem_SetAutomaticUpdate(b, false);
    Particles_Update();
    EXPECT_EQ(ParticleSystem_ParticleCount(a), 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(b), 1);
}

}  // namespace

// The ready-made effects and the particle built-ins as compiled code calls them.
#include <set>

#include "Files/Function/Function_Action.h"
#include "Files/Function/Function_Particle.h"
#include "Files/Function/Function_Table.h"
#include "Files/Run/Run_Main.h"
#include "runner/Particles/ParticlesFixture.h"
#include "support/ErrorCapture.h"

namespace {

using Effects = ParticlesTest;

TEST_F(Effects, TheSpeedFactorHalvesAtSixtyStepsWithSixtyFramesCounted) {
    const struct {
        int32_t roomSpeed, framesCounted;
        double f;
    } cases[] = {{60, 60, 0.5}, {30, 60, 1}, {60, 30, 1}, {60, 40, 0.75}, {60, 55, 0.5}, {20, 20, 1}};
    for (const auto& c : cases) {
        Room(c.roomSpeed);
        FrameTimes.fps = c.framesCounted;
        EXPECT_DOUBLE_EQ(Effect_SpeedFactor(), c.f) << c.roomSpeed << " " << c.framesCounted;
    }

    // At f = 0.5 a small explosion's main particles live 20 to 30 steps and start at speed 1.
    Room(60);
    FrameTimes.fps = 60;
    Effect_Create(false, EF_EXPLOSION, 100, 100, 0, 0x00FFFF);
    const std::vector<ParticleView> v = Live(Effect_AboveSystem());
    ASSERT_EQ(v.size(), 21u);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_GE(v[i].life, 20);
        EXPECT_LE(v[i].life, 30);
        EXPECT_FLOAT_EQ(v[i].speed, 1.0f);
        EXPECT_EQ(v[i].colour, 0x00FFFFu);
    }
    EXPECT_EQ(v[20].life, 30);  // the second type: 15 / 0.5
}

TEST_F(Effects, AMediumExplosionIsTwentyInTheColourAndOneBlack) {
    Room(30);
    for (int32_t size : {1, 7, -3}) {
        Effect_Clear();
        Effect_Create(true, EF_EXPLOSION, 5, 6, size, 0x0000FF);
        const std::vector<ParticleView> v = Live(Effect_BelowSystem());
        ASSERT_EQ(v.size(), 21u) << size;
        for (size_t i = 0; i < 20; ++i)
            EXPECT_EQ(v[i].colour, 0x0000FFu);
        EXPECT_EQ(v[20].colour, 0u);
        EXPECT_FLOAT_EQ(v[0].speed, 4.0f);  // the medium speed at f = 1
    }
    EXPECT_FLOAT_EQ(ParticleSystem_GetDepth(Effect_BelowSystem()), 100000.0f);
    EXPECT_FLOAT_EQ(ParticleSystem_GetDepth(Effect_AboveSystem()), -100000.0f);
    EXPECT_EQ(ParticleSystem_ParticleCount(Effect_AboveSystem()), 0);
}

TEST_F(Effects, RainAndSnowUseTheRoomsSizeNotThePosition) {
    Room(30, 200, 100);
    const struct {
        int32_t kind, size;
        size_t count;
        int32_t life;
        float left, right;
    } cases[] = {{EF_RAIN, 0, 2, 20, 0, 240}, {EF_RAIN, 2, 9, 20, 0, 240}, {EF_SNOW, 1, 3, 50, -60, 180}};
    for (const auto& c : cases) {
        Effect_Clear();
        Effect_Create(false, c.kind, 5000, 5000, c.size, 0xFFFFFF);
        const std::vector<ParticleView> v = Live(Effect_AboveSystem());
        ASSERT_EQ(v.size(), c.count) << c.kind;
        for (const ParticleView& p : v) {
            EXPECT_EQ(p.life, c.life);
            EXPECT_GE(p.x, c.left);
            EXPECT_LT(p.x, c.right);
            EXPECT_GE(p.y, -30.0f);
            EXPECT_LT(p.y, -10.0f);
        }
    }
}

TEST_F(Effects, KindsOutsideTheListMakeTheSystemsOnlyAndClearKeepsThem) {
    Room(30);
    Effect_Create(true, 12, 0, 0, 1, 0);
    const int32_t below = Effect_BelowSystem(), above = Effect_AboveSystem();
    ASSERT_TRUE(ParticleSystem_Exists(below));
    ASSERT_TRUE(ParticleSystem_Exists(above));
    EXPECT_EQ(ParticleSystem_ParticleCount(below), 0);
    int32_t types = 0;
    while (ParticleType_Exists(types))
        ++types;
    EXPECT_EQ(types, 35);  // explosion 6, nine groups of 3, rain and snow

    Effect_Create(true, EF_FIREWORK, 0, 0, 2, 0xFF);
    Effect_Create(false, EF_SMOKE, 0, 0, 0, 0xFF);
    EXPECT_EQ(ParticleSystem_ParticleCount(below), 250);
    EXPECT_EQ(ParticleSystem_ParticleCount(above), 6);
    Effect_Clear();
    EXPECT_EQ(ParticleSystem_ParticleCount(below), 0);
    EXPECT_EQ(ParticleSystem_ParticleCount(above), 0);
    EXPECT_TRUE(ParticleSystem_Exists(below));
    EXPECT_TRUE(ParticleType_Exists(34));

    // A system a script destroyed is made again; after all types went, so are the types.
    ParticleSystem_Destroy(above);
    Particles_Reset();
    Effect_Create(false, EF_STAR, 0, 0, 0, 0xFF);
    EXPECT_TRUE(ParticleSystem_Exists(Effect_AboveSystem()));
    EXPECT_TRUE(ParticleType_Exists(34));
    EXPECT_FLOAT_EQ(Live(Effect_AboveSystem())[0].size, 0.4f);  // the reversed small star range
}

class ParticleBuiltins : public ParticlesTest {
protected:
    void SetUp() override {
        ParticlesTest::SetUp();
        Function_Clear();
        ParticleFunctions_Register();
    }
    double Call(const char* name, std::vector<double> args = {}) {
        int id = -1;
        EXPECT_TRUE(Function_Find(name, &id)) << name;
        if (id < 0) return -999;
        std::vector<ScriptValue> values(args.size());
        for (size_t i = 0; i < args.size(); ++i)
            ScriptValue_MakeReal(&values[i], args[i]);
        ScriptValue result;
        ScriptValue_SetUndefined(&result);
        Function_CallByIndexArray(nullptr, nullptr, &result, static_cast<int>(values.size()), id, values.data());
        const double r = result.Is(ValueKind::Real) ? result.real : -999;
        ScriptValue_Release(&result);
        return r;
    }
};

TEST_F(ParticleBuiltins, AnswersForMissingThingsAreNeutral) {
    EXPECT_EQ(Call("part_type_exists", {-1}), 0);
    const double s = Call("part_system_create");
    const double t = Call("part_type_create");
    EXPECT_EQ(Call("part_type_exists", {t}), 1);
    Call("part_particles_create", {s, 0, 0, t, 4});
    EXPECT_EQ(Call("part_particles_count", {s}), 4);
    Call("part_system_destroy", {s});
    EXPECT_EQ(Call("part_system_exists", {s}), 0);
    EXPECT_EQ(Call("part_particles_count", {s}), 0);
    EXPECT_EQ(Call("part_emitter_create", {s}), -1);
    EXPECT_EQ(Call("part_emitter_create", {-1}), -1);
}

TEST_F(ParticleBuiltins, ColourNamesAndAlphaSetters) {
    const double a = Call("part_type_create"), b = Call("part_type_create");
    Call("part_type_colour", {a, 1, 2, 3});
    Call("part_type_colour3", {b, 1, 2, 3});
    int32_t modeA, modeB, ca[3], cb[3];
    ASSERT_TRUE(ParticleType_GetColours(static_cast<int32_t>(a), &modeA, ca));
    ASSERT_TRUE(ParticleType_GetColours(static_cast<int32_t>(b), &modeB, cb));
    EXPECT_EQ(modeA, 2);
    EXPECT_EQ(modeA, modeB);
    EXPECT_EQ(std::vector<int32_t>(ca, ca + 3), std::vector<int32_t>(cb, cb + 3));

    const struct {
        const char* name;
        std::vector<double> args;
        float alphas[3];
    } cases[] = {
        {"part_type_alpha2", {1, 0}, {1, 0.5f, 0}},
        {"part_type_alpha1", {0.25}, {0.25f, 0.25f, 0.25f}},
        {"part_type_alpha3", {0.1, 0.2, 0.3}, {0.1f, 0.2f, 0.3f}},
        {"part_type_alpha", {0.3, 0.2, 0.1}, {0.3f, 0.2f, 0.1f}},
    };
    for (const auto& c : cases) {
        std::vector<double> args = {a};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Call(c.name, args);
        float alphas[3];
        ASSERT_TRUE(ParticleType_GetAlphas(static_cast<int32_t>(a), alphas));
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(alphas[i], c.alphas[i]) << c.name << " " << i;
    }
}

TEST_F(ParticleBuiltins, ArgumentsAreReadFromTheLastToTheFirst) {
    ErrorCapture errors;
    int id = -1;
    ASSERT_TRUE(Function_Find("part_type_life", &id));
    std::vector<ScriptValue> values(3);
    ScriptValue_MakeReal(&values[0], 0);
    ScriptValue_SetUndefined(&values[1]);  // two arguments of a kind no getter takes
    ScriptValue_SetUndefined(&values[2]);
    ScriptValue result;
    ScriptValue_SetUndefined(&result);
    Function_CallByIndexArray(nullptr, nullptr, &result, 3, id, values.data());
    ScriptValue_Release(&result);
    for (ScriptValue& v : values)
        ScriptValue_Release(&v);
    ASSERT_FALSE(errors.messages().empty());
    EXPECT_NE(errors.messages()[0].find("argument 3"), std::string::npos) << errors.messages()[0];
}

TEST_F(ParticleBuiltins, TheParticleActionsReachTheEngineByDefault) {
    // No layer installed: the actions make real systems, types and particles.
    ActionParticles_Set(nullptr);
    ActionFunctions_Register();
    Call("action_partsyst_create", {5});
    const int32_t system = ActionParticles.system;
    ASSERT_TRUE(ParticleSystem_Exists(system));
    EXPECT_FLOAT_EQ(ParticleSystem_GetDepth(system), 5.0f);
    Call("action_parttype_life", {0, 4, 4});
    Call("action_partemit_create", {0, 0, 10, 20, 10, 20});
    Call("action_partemit_burst", {0, 0, 3});
    EXPECT_EQ(ParticleSystem_ParticleCount(system), 3);
    EXPECT_TRUE(ParticleType_Exists(ActionParticles.types[0]));
}

}  // namespace

// The ready-made effects: two effect systems (below and above everything) and 38 shared types,
// made on first use; each call sets the fields of the types it uses and makes its particles.
#include <cmath>

#include "Files/Base/Base_Random.h"
#include "Files/Particles/Particles.h"
#include "Files/Particles/Particles_State.h"
#include "Files/Room/Room_Class.h"
#include "Files/Room/Room_Run.h"
#include "Files/Run/Run_Main.h"

namespace {

struct EffectState {
    int32_t below = -1, above = -1;
    bool typesMade = false;
    int32_t explosion[3][2] = {};
    int32_t ring[3] = {}, ellipse[3] = {}, firework[3] = {}, smoke[3] = {}, smokeUp[3] = {}, star[3] = {},
            spark[3] = {}, flare[3] = {}, cloud[3] = {};
    int32_t rain = 0, snow = 0;
};
EffectState g_effects;

// N / f to the nearest integer, halves to even.
int32_t Life(double n, double f) {
    return particles::ToI32(std::nearbyint(n / f));
}

void Full360(int32_t type, bool direction) {
    ParticleType_SetOrientation(type, 0, 360, 0, 0, false);
    if (direction) ParticleType_SetDirection(type, 0, 360, 0, 0);
}

void Explosion(int32_t system, float x, float y, int32_t size, int32_t colour, double f) {
    static const float kSize[3] = {0.1f, 0.3f, 0.4f}, kMainIncr[3] = {0.05f, 0.1f, 0.2f},
                       kSpeed[3] = {2, 4, 7}, kSpeedIncr[3] = {-0.1f, -0.18f, -0.2f},
                       kSecondIncr[3] = {0.1f, 0.2f, 0.4f};
    static const double kLife[3][2] = {{10, 15}, {12, 17}, {15, 20}}, kSecondLife[3] = {15, 17, 20};
    const int32_t main = g_effects.explosion[size][0], second = g_effects.explosion[size][1];
    ParticleType_SetShape(main, PT_SHAPE_EXPLOSION);
    ParticleType_SetSize(main, kSize[size], kSize[size], static_cast<float>(kMainIncr[size] * f), 0);
    const float speed = static_cast<float>(kSpeed[size] * f);
    ParticleType_SetSpeed(main, speed, speed, static_cast<float>(kSpeedIncr[size] * f), 0);
    ParticleType_SetAlpha2(main, 0.6f, 0);
    ParticleType_SetLife(main, Life(kLife[size][0], f), Life(kLife[size][1], f));
    Full360(main, true);
    ParticleType_SetShape(second, PT_SHAPE_EXPLOSION);
    ParticleType_SetSize(second, kSize[size], kSize[size], static_cast<float>(kSecondIncr[size] * f), 0);
    ParticleType_SetAlpha2(second, 0.8f, 0);
    ParticleType_SetLife(second, Life(kSecondLife[size], f), Life(kSecondLife[size], f));
    Full360(second, false);
    ParticleSystem_CreateParticlesColour(system, x, y, main, colour, 20);
    ParticleSystem_CreateParticlesColour(system, x, y, second, 0, 1);
}

void RingOrEllipse(int32_t system, float x, float y, int32_t size, int32_t colour, double f, bool ellipse) {
    static const float kRing[3] = {0.15f, 0.25f, 0.4f}, kEllipse[3] = {0.2f, 0.35f, 0.6f};
    static const double kLife[3][2] = {{10, 12}, {13, 15}, {18, 20}};
    const int32_t type = ellipse ? g_effects.ellipse[size] : g_effects.ring[size];
    ParticleType_SetShape(type, PT_SHAPE_RING);
    ParticleType_SetAlpha2(type, 1, 0);
    ParticleType_SetSize(type, 0, 0, static_cast<float>((ellipse ? kEllipse : kRing)[size] * f), 0);
    ParticleType_SetLife(type, Life(kLife[size][0], f), Life(kLife[size][1], f));
    if (ellipse) ParticleType_SetScale(type, 1, 0.5f);
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, 1);
}

void Firework(int32_t system, float x, float y, int32_t size, int32_t colour, double f) {
    static const float kMax[3] = {3, 6, 8}, kGravity[3] = {0.1f, 0.15f, 0.17f};
    static const double kLife[3][2] = {{15, 25}, {20, 30}, {30, 40}};
    static const int32_t kCount[3] = {75, 150, 250};
    const int32_t type = g_effects.firework[1];
    ParticleType_SetShape(type, PT_SHAPE_FLARE);
    ParticleType_SetSize(type, 0.1f, 0.2f, 0, 0);
    ParticleType_SetDirection(type, 0, 360, 0, 0);
    ParticleType_SetAlpha2(type, 1, 0.4f);
    ParticleType_SetSpeed(type, static_cast<float>(0.5 * f), static_cast<float>(kMax[size] * f), 0, 0);
    ParticleType_SetGravity(type, static_cast<float>(kGravity[size] * f), 270);
    ParticleType_SetLife(type, Life(kLife[size][0], f), Life(kLife[size][1], f));
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, kCount[size]);
}

void Smoke(int32_t system, float x, float y, int32_t size, int32_t colour, double f, bool rising) {
    static const float kMin[3] = {0.2f, 0.4f, 0.4f}, kMax[3] = {0.4f, 0.7f, 1.0f};
    static const float kSpeed[3][2] = {{3, 4}, {5, 6}, {6, 7}};
    static const double kLife[3] = {25, 30, 50};
    static const int32_t kCount[3] = {6, 11, 16}, kHalf[3] = {5, 15, 30};
    const int32_t type = rising ? g_effects.smokeUp[size] : g_effects.smoke[size];
    ParticleType_SetShape(type, PT_SHAPE_EXPLOSION);
    ParticleType_SetAlpha2(type, 0.4f, 0);
    ParticleType_SetSize(type, kMin[size], kMax[size], static_cast<float>(-0.01 * f), 0);
    ParticleType_SetLife(type, Life(kLife[size], f), Life(kLife[size], f));
    if (rising) {
        ParticleType_SetSpeed(type, static_cast<float>(kSpeed[size][0] * f), static_cast<float>(kSpeed[size][1] * f),
                              0, 0);
        ParticleType_SetDirection(type, 90, 90, 0, 0);
    }
    const int32_t h = kHalf[size];
    for (int32_t i = 0; i < kCount[size]; ++i) {
        const float dy = static_cast<float>(Random_Int(2 * h));
        const float dx = static_cast<float>(Random_Int(2 * h));
        ParticleSystem_CreateParticlesColour(system, x - h + dx, y - h + dy, type, colour, 1);
    }
}

void StarSparkFlare(int32_t system, float x, float y, int32_t size, int32_t colour, double f, int32_t kind) {
    static const float kSize[3][2] = {{0.4f, 0.3f}, {0.75f, 0.75f}, {1.2f, 1.2f}};
    static const float kIncr[3] = {-0.02f, -0.03f, -0.04f};
    static const double kLife[3] = {20, 25, 30};
    int32_t type;
    float max = kSize[size][1];
    if (kind == EF_STAR) {
        type = g_effects.star[size];
        ParticleType_SetShape(type, PT_SHAPE_STAR);
    } else {
        type = kind == EF_SPARK ? g_effects.spark[size] : g_effects.flare[size];
        ParticleType_SetShape(type, kind == EF_SPARK ? PT_SHAPE_SPARK : PT_SHAPE_FLARE);
        max = kSize[size][0];
    }
    ParticleType_SetSize(type, kSize[size][0], max, static_cast<float>(kIncr[size] * f), 0);
    Full360(type, false);
    ParticleType_SetLife(type, Life(kLife[size], f), Life(kLife[size], f));
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, 1);
}

void Cloud(int32_t system, float x, float y, int32_t size, int32_t colour, double f) {
    static const float kSize[3] = {2, 4, 8};
    const int32_t type = g_effects.cloud[size];
    ParticleType_SetShape(type, PT_SHAPE_EXPLOSION);
    ParticleType_SetSize(type, kSize[size], kSize[size], 0, 0);
    ParticleType_SetScale(type, 1, 0.5f);
    ParticleType_SetAlpha3(type, 0, 0.3f, 0);
    ParticleType_SetLife(type, Life(100, f), Life(100, f));
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, 1);
}

void RainOrSnow(int32_t system, int32_t size, int32_t colour, double f, bool snow) {
    const double width = CurrentRoom ? CurrentRoom->width : 0, height = CurrentRoom ? CurrentRoom->height : 0;
    const int32_t type = snow ? g_effects.snow : g_effects.rain;
    int32_t count;
    if (snow) {
        static const int32_t kCount[3] = {1, 3, 7};
        ParticleType_SetShape(type, PT_SHAPE_SNOW);
        ParticleType_SetSize(type, 0.1f, 0.25f, 0, 0);
        ParticleType_SetAlpha1(type, 0.6f);
        Full360(type, false);
        ParticleType_SetSpeed(type, static_cast<float>(2.5 * f), static_cast<float>(3 * f), 0, 0);
        ParticleType_SetDirection(type, 240, 300, 0, 20);
        const int32_t life = Life(0.5 * height, f);
        ParticleType_SetLife(type, life, life);
        count = kCount[size];
    } else {
        static const int32_t kCount[3] = {2, 5, 9};
        ParticleType_SetShape(type, PT_SHAPE_LINE);
        ParticleType_SetSize(type, 0.2f, 0.3f, 0, 0);
        ParticleType_SetOrientation(type, 0, 0, 0, 0, true);
        const float speed = static_cast<float>(7 * f);
        ParticleType_SetSpeed(type, speed, speed, 0, 0);
        ParticleType_SetDirection(type, 260, 260, 0, 0);
        ParticleType_SetAlpha1(type, 0.4f);
        const int32_t life = Life(0.2 * height, f);
        ParticleType_SetLife(type, life, life);
        count = kCount[size];
    }
    for (int32_t i = 0; i < count; ++i) {
        const double y = Random_Real(20) - 30;
        const double x = Random_Real(1) * 1.2 * width - (snow ? 60 : 0);
        ParticleSystem_CreateParticlesColour(system, static_cast<float>(x), static_cast<float>(y), type, colour, 1);
    }
}

void MakeTypes() {
    for (auto& e : g_effects.explosion) {
        e[0] = ParticleType_Create();
        e[1] = ParticleType_Create();
    }
    for (int32_t* group : {g_effects.ring, g_effects.ellipse, g_effects.firework, g_effects.smoke, g_effects.smokeUp,
                           g_effects.star, g_effects.spark, g_effects.flare, g_effects.cloud})
        for (int i = 0; i < 3; ++i)
            group[i] = ParticleType_Create();
    g_effects.rain = ParticleType_Create();
    g_effects.snow = ParticleType_Create();
    g_effects.typesMade = true;
}

}  // namespace

double Effect_SpeedFactor() {
    // Without room layers the game speed is the room's speed.
    const double s = CurrentRoom ? CurrentRoom->speed : 30;
    const double r = FrameTimes.fps;
    if (s > 30 && r > 30) return 30.0 / (s / r < 1.2 ? s : r);
    return 1.0;
}

void Effect_EnsureSystems() {
    if (!ParticleSystem_Exists(g_effects.below)) {
        g_effects.below = ParticleSystem_Create();
        ParticleSystem_SetDepth(g_effects.below, 100000.0f);
    }
    if (!ParticleSystem_Exists(g_effects.above)) {
        g_effects.above = ParticleSystem_Create();
        ParticleSystem_SetDepth(g_effects.above, -100000.0f);
    }
    if (!g_effects.typesMade) MakeTypes();
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour) {
    Effect_EnsureSystems();
    const int32_t system = below ? g_effects.below : g_effects.above;
    size = size == 0 ? 0 : size == 2 ? 2 : 1;
    const double f = Effect_SpeedFactor();
    switch (kind) {
        case EF_EXPLOSION:
            Explosion(system, x, y, size, colour, f);
            break;
        case EF_RING:
        case EF_ELLIPSE:
            RingOrEllipse(system, x, y, size, colour, f, kind == EF_ELLIPSE);
            break;
        case EF_FIREWORK:
            Firework(system, x, y, size, colour, f);
            break;
        case EF_SMOKE:
        case EF_SMOKEUP:
            Smoke(system, x, y, size, colour, f, kind == EF_SMOKEUP);
            break;
        case EF_STAR:
        case EF_SPARK:
        case EF_FLARE:
            StarSparkFlare(system, x, y, size, colour, f, kind);
            break;
        case EF_CLOUD:
            Cloud(system, x, y, size, colour, f);
            break;
        case EF_RAIN:
        case EF_SNOW:
            RainOrSnow(system, size, colour, f, kind == EF_SNOW);
            break;
        default:
            break;
    }
}

void Effect_Clear() {
    ParticleSystem_ClearParticles(g_effects.below);
    ParticleSystem_ClearParticles(g_effects.above);
}

int32_t Effect_BelowSystem() {
    return g_effects.below;
}

int32_t Effect_AboveSystem() {
    return g_effects.above;
}

void Effect_TypesGone() {
    g_effects.typesMade = false;
}

void Effect_ResetState() {
    g_effects = EffectState();
}

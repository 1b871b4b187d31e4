// The particle layer of the particle actions: each operation forwards to the engine.
#include "Files/Function/Function_Action.h"
#include "Files/Particles/Particles.h"

namespace {

class EngineLayer final : public ActionParticleLayer {
public:
    int32_t SystemCreate() override { return ParticleSystem_Create(); }
    void SystemDestroy(int32_t s) override { ParticleSystem_Destroy(s); }
    void SystemClear(int32_t s) override { ParticleSystem_Clear(s); }
    void SystemDepth(int32_t s, double depth) override { ParticleSystem_SetDepth(s, static_cast<float>(depth)); }
    void ParticlesClear(int32_t s) override { ParticleSystem_ClearParticles(s); }
    int32_t TypeCreate() override { return ParticleType_Create(); }
    void TypeShape(int32_t t, int32_t shape) override { ParticleType_SetShape(t, shape); }
    void TypeSprite(int32_t t, int32_t sprite, bool animate, bool stretch, bool random) override {
        ParticleType_SetSprite(t, sprite, animate, stretch, random);
    }
    void TypeSize(int32_t t, double min, double max, double increment, double wiggle) override {
        ParticleType_SetSize(t, F(min), F(max), F(increment), F(wiggle));
    }
    void TypeColour2(int32_t t, int32_t c1, int32_t c2) override { ParticleType_SetColour2(t, c1, c2); }
    void TypeColourMix(int32_t t, int32_t c1, int32_t c2) override { ParticleType_SetColourMix(t, c1, c2); }
    void TypeAlpha2(int32_t t, double a1, double a2) override { ParticleType_SetAlpha2(t, F(a1), F(a2)); }
    void TypeLife(int32_t t, int32_t min, int32_t max) override { ParticleType_SetLife(t, min, max); }
    void TypeSpeed(int32_t t, double min, double max, double increment, double wiggle) override {
        ParticleType_SetSpeed(t, F(min), F(max), F(increment), F(wiggle));
    }
    void TypeDirection(int32_t t, double min, double max, double increment, double wiggle) override {
        ParticleType_SetDirection(t, F(min), F(max), F(increment), F(wiggle));
    }
    void TypeGravity(int32_t t, double amount, double direction) override {
        ParticleType_SetGravity(t, F(amount), F(direction));
    }
    void TypeStep(int32_t t, int32_t count, int32_t stepType) override { ParticleType_SetStep(t, count, stepType); }
    void TypeDeath(int32_t t, int32_t count, int32_t deathType) override {
        ParticleType_SetDeath(t, count, deathType);
    }
    int32_t EmitterCreate(int32_t s) override { return ParticleEmitter_Create(s); }
    void EmitterDestroy(int32_t s, int32_t e) override { ParticleEmitter_Destroy(s, e); }
    void EmitterRegion(int32_t s, int32_t e, double xmin, double xmax, double ymin, double ymax, int32_t shape,
                       int32_t distribution) override {
        ParticleEmitter_SetRegion(s, e, F(xmin), F(xmax), F(ymin), F(ymax), shape, distribution);
    }
    void EmitterBurst(int32_t s, int32_t e, int32_t type, int32_t number) override {
        ParticleEmitter_Burst(s, e, type, number);
    }
    void EmitterStream(int32_t s, int32_t e, int32_t type, int32_t number) override {
        ParticleEmitter_SetStream(s, e, type, number);
    }
    void Effect(int32_t kind, double x, double y, int32_t size, int32_t colour, bool below) override {
        Effect_Create(below, kind, F(x), F(y), size, colour);
    }

private:
    static float F(double v) { return static_cast<float>(v); }
};

EngineLayer g_layer;

}  // namespace

ActionParticleLayer* Particles_ActionLayer() {
    return &g_layer;
}

// The records of the particle engine, shared by its files (types and systems, drawing, effects).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct ParticleType {
    int32_t sprite = -1;
    bool animate = true, stretch = false, randomImage = false;
    int32_t shape = 0;
    float sizeMin = 1, sizeMax = 1, sizeIncrement = 0, sizeWiggle = 0;
    float xscale = 1, yscale = 1;
    int32_t lifeMin = 100, lifeMax = 100;
    int32_t deathType = 0, deathNumber = 0, stepType = 0, stepNumber = 0;
    float speedMin = 0, speedMax = 0, speedIncrement = 0, speedWiggle = 0;
    float directionMin = 0, directionMax = 0, directionIncrement = 0, directionWiggle = 0;
    float gravity = 0, gravityDirection = 270;
    float orientationMin = 0, orientationMax = 0, orientationIncrement = 0, orientationWiggle = 0;
    bool orientationRelative = false;
    int32_t colourMode = 0;
    int32_t colour[6] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0};
    float alpha[3] = {1, 1, 1};
    bool additive = false;
};

struct Particle {
    bool alive = false;
    int32_t type = 0, age = 0, life = 0;
    float x = 0, y = 0, previousX = 0, previousY = 0, speed = 0, direction = 0, orientation = 0;
    uint32_t colour = 0;
    float alpha = 0, size = 0;
    int32_t imageStart = 0, seed = 0;
};

struct ParticleEmitter {
    bool inUse = false;
    int32_t streamNumber = 0;
    float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    int32_t distribution = 0, shape = 0, streamType = 0;
};

struct ParticleSystem {
    std::vector<Particle> particles;  // records up to the capacity; the first `count` are live
    int32_t count = 0;
    std::vector<ParticleEmitter> emitters;
    bool oldToNew = true;
    float depth = 0, x = 0, y = 0;
    bool automaticUpdate = true, automaticDraw = true;
    int32_t layerElement = -1;
};

namespace particles {
extern std::vector<std::unique_ptr<ParticleType>> g_types;
extern std::vector<std::unique_ptr<ParticleSystem>> g_systems;
// Null for an index outside the table or an empty slot.
ParticleType* Type(int32_t i);
ParticleSystem* System(int32_t i);
// The triangle wave of the wiggles: -1 .. 1 over a period of n.
float Tri(int32_t k, int32_t period);
// A real truncated toward zero into 32 bits, clamped at the ends (NaN gives 0).
int32_t ToI32(double v);
// A value in min .. max by the distribution (min, with no draw, when max is not above min).
float RandomRange(float min, float max, int32_t distribution);
}  // namespace particles

// The effect types were destroyed with all the others: the next effect makes them again.
void Effect_TypesGone();
// The effect systems and types forgotten.
void Effect_ResetState();
// The shape textures freed.
void Particles_FreeTextures();

// The particle engine: particle types (how a particle looks, moves and changes over its life),
// particle systems (live particles with a position, a depth and a drawing order), the emitters of a
// system (regions that make particles once or every step), their drawing, and the ready-made
// effects built from them. Types and systems live in index tables whose freed slots are reused;
// an invalid index makes every operation a no-op. Positions are room coordinates, angles degrees
// (0 right, 90 up), times steps. Main thread only.
#pragma once

#include <cstdint>

class CLiveRoom;
class ActionParticleLayer;

// ---- The main loop, the start sequence and the room drawing ----

// Graphics start: the fourteen shape textures.
void Particles_CreateTextures();
// Once per step, after the end step: every automatically updated system moves on.
void Particles_Update();
// Room start and room end (the systems outlive rooms; with room layers they would get, respectively
// lose, their layer elements here).
void Particles_RoomStarted(CLiveRoom* room);
void Particles_RoomEnded(CLiveRoom* room);

// The systems drawn automatically, as the room drawing merges them with instances and tiles by
// depth: the largest depth (-1e9 with none), the next smaller depth below `depth` (-1e9 with none)
// and the drawing of every system within 0.01 of `depth`.
float Particles_MaxDrawDepth();
float Particles_NextDrawDepth(float depth);
void Particles_DrawAtDepth(float depth);

// Destroys every type and system (the built-ins' registration).
void Particles_Reset();
// Game end and the area reset: every system, type and effect record gone, the shape textures freed.
void Particles_Shutdown();

// The particle layer the particle actions use (installed by default).
ActionParticleLayer* Particles_ActionLayer();

// ---- Types ----

enum : int32_t {
    PT_SHAPE_PIXEL = 0, PT_SHAPE_DISK, PT_SHAPE_SQUARE, PT_SHAPE_LINE, PT_SHAPE_STAR, PT_SHAPE_CIRCLE,
    PT_SHAPE_RING, PT_SHAPE_SPHERE, PT_SHAPE_FLARE, PT_SHAPE_SPARK, PT_SHAPE_EXPLOSION, PT_SHAPE_CLOUD,
    PT_SHAPE_SMOKE, PT_SHAPE_SNOW, PT_SHAPE_COUNT
};

int32_t ParticleType_Create();
void ParticleType_Destroy(int32_t type);
bool ParticleType_Exists(int32_t type);
// The defaults again, except the additive flag and the last three colour parameters.
void ParticleType_Clear(int32_t type);
// Also drops the sprite.
void ParticleType_SetShape(int32_t type, int32_t shape);
void ParticleType_SetSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool randomImage);
void ParticleType_SetSize(int32_t type, float min, float max, float increment, float wiggle);
void ParticleType_SetScale(int32_t type, float x, float y);
void ParticleType_SetLife(int32_t type, int32_t min, int32_t max);
void ParticleType_SetStep(int32_t type, int32_t number, int32_t stepType);
void ParticleType_SetDeath(int32_t type, int32_t number, int32_t deathType);
void ParticleType_SetSpeed(int32_t type, float min, float max, float increment, float wiggle);
void ParticleType_SetDirection(int32_t type, float min, float max, float increment, float wiggle);
void ParticleType_SetGravity(int32_t type, float amount, float direction);
void ParticleType_SetOrientation(int32_t type, float min, float max, float increment, float wiggle,
                                 bool relative);
// Colour modes 0 (one colour), 1 (two over the life), 2 (three), 5 (a random mix at birth), 3 (RGB
// ranges 0..255) and 4 (HSV ranges 0..255). Colours are script colours 0x00BBGGRR.
void ParticleType_SetColour1(int32_t type, int32_t colour);
void ParticleType_SetColour2(int32_t type, int32_t colour1, int32_t colour2);
void ParticleType_SetColour3(int32_t type, int32_t colour1, int32_t colour2, int32_t colour3);
void ParticleType_SetColourMix(int32_t type, int32_t colour1, int32_t colour2);
void ParticleType_SetColourRGB(int32_t type, int32_t rmin, int32_t rmax, int32_t gmin, int32_t gmax,
                               int32_t bmin, int32_t bmax);
void ParticleType_SetColourHSV(int32_t type, int32_t hmin, int32_t hmax, int32_t smin, int32_t smax,
                               int32_t vmin, int32_t vmax);
// Opacity at birth, mid-life and death: one value for all, two (the middle their mean), or three.
void ParticleType_SetAlpha1(int32_t type, float alpha);
void ParticleType_SetAlpha2(int32_t type, float alpha1, float alpha2);
void ParticleType_SetAlpha3(int32_t type, float alpha1, float alpha2, float alpha3);
void ParticleType_SetAdditive(int32_t type, bool additive);

// ---- Systems ----

int32_t ParticleSystem_Create();
void ParticleSystem_Destroy(int32_t system);
bool ParticleSystem_Exists(int32_t system);
// No particles, no emitters, old to new, depth 0, at (0, 0), updated and drawn automatically.
void ParticleSystem_Clear(int32_t system);
void ParticleSystem_SetDrawOrder(int32_t system, bool oldToNew);
void ParticleSystem_SetDepth(int32_t system, float depth);
void ParticleSystem_SetPosition(int32_t system, float x, float y);
void ParticleSystem_SetAutomaticUpdate(int32_t system, bool on);
void ParticleSystem_SetAutomaticDraw(int32_t system, bool on);
// One step: ageing, deaths and spawns, motion, size, colour and alpha, then the streams.
void ParticleSystem_Update(int32_t system);
// Every system with automatic update on, in index order.
void ParticleSystem_UpdateAll();
void ParticleSystem_CreateParticles(int32_t system, float x, float y, int32_t type, int32_t n);
void ParticleSystem_CreateParticlesColour(int32_t system, float x, float y, int32_t type, int32_t colour,
                                          int32_t n);
void ParticleSystem_ClearParticles(int32_t system);
// 0 for an invalid system.
int32_t ParticleSystem_ParticleCount(int32_t system);
// Draws the live particles (nothing for an invalid system); leaves the blend mode normal and the
// texture interpolation as it found it.
void ParticleSystem_Draw(int32_t system);

// ---- Emitters ----

enum : int32_t { PS_SHAPE_RECTANGLE = 0, PS_SHAPE_ELLIPSE, PS_SHAPE_DIAMOND, PS_SHAPE_LINE };
enum : int32_t { PS_DISTR_LINEAR = 0, PS_DISTR_GAUSSIAN, PS_DISTR_INVGAUSSIAN };

// -1 for an invalid system; the lowest slot not in use is reused.
int32_t ParticleEmitter_Create(int32_t system);
void ParticleEmitter_Destroy(int32_t system, int32_t emitter);
void ParticleEmitter_DestroyAll(int32_t system);
bool ParticleEmitter_Exists(int32_t system, int32_t emitter);
void ParticleEmitter_Clear(int32_t system, int32_t emitter);
void ParticleEmitter_SetRegion(int32_t system, int32_t emitter, float xmin, float xmax, float ymin, float ymax,
                               int32_t shape, int32_t distribution);
// A negative number streams one particle per step with chance 1 in |number|.
void ParticleEmitter_SetStream(int32_t system, int32_t emitter, int32_t type, int32_t number);
void ParticleEmitter_Burst(int32_t system, int32_t emitter, int32_t type, int32_t number);

// ---- Ready-made effects ----

enum : int32_t {
    EF_EXPLOSION = 0, EF_RING, EF_ELLIPSE, EF_FIREWORK, EF_SMOKE, EF_SMOKEUP, EF_STAR, EF_SPARK, EF_FLARE,
    EF_CLOUD, EF_RAIN, EF_SNOW
};

// Makes the two effect systems and the effect types when missing, then runs the kind's recipe in
// the system below everything (`below`) or above it. Sizes: 0 small, 2 large, else medium.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour);
void Effect_EnsureSystems();
// The particles of both effect systems (the systems and types stay).
void Effect_Clear();
// What speeds, increments, gravities and lives are scaled by: 30 / the game speed (or the frames
// counted in the last second when much fewer) above 30 steps a second, else 1.
double Effect_SpeedFactor();
// The two effect systems (-1 until made).
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();

// ---- Inspection (tests and the benchmark) ----

struct ParticleView {
    int32_t type, age, life;
    float x, y, speed, direction, orientation;
    uint32_t colour;
    float alpha, size;
    int32_t imageStart;
};
// The live particle i of the system (false outside the system or the count).
bool ParticleSystem_GetParticle(int32_t system, int32_t i, ParticleView* out);
// The type's three alphas (false for an invalid type).
bool ParticleType_GetAlphas(int32_t type, float out[3]);
// The type's colour mode and the first three colour parameters.
bool ParticleType_GetColours(int32_t type, int32_t* mode, int32_t out[3]);
float ParticleSystem_GetDepth(int32_t system);

// The action library: the action_* built-ins objects run in their events, small operations over
// the instance, room, sound, drawing and particle layers. Two conventions run through them: the
// relative flag (ArgumentRelative, set by action_set_relative) turns coordinates and values into
// offsets from the calling instance's, and the questions (action_if_*) answer a real 1 or 0.
// Errors are reported as non-fatal script errors and the action returns.
//
// The particle actions keep one system, 16 type slots and 16 emitter slots of their own, and reach
// the particle layer through ActionParticleLayer (below): the particle engine's, or a test's.
#pragma once

#include <cstdint>

class CInstance;
struct ScriptValue;

// What the particle and effect actions ask of the particle layer (the part_* operations they use).
// Creations answer the new index, -1 when nothing was made.
class ActionParticleLayer {
public:
    virtual ~ActionParticleLayer() = default;
    virtual int32_t SystemCreate() = 0;
    virtual void SystemDestroy(int32_t system) = 0;
    virtual void SystemClear(int32_t system) = 0;  // its particles, emitters and attractors
    virtual void SystemDepth(int32_t system, double depth) = 0;
    virtual void ParticlesClear(int32_t system) = 0;
    virtual int32_t TypeCreate() = 0;
    virtual void TypeShape(int32_t type, int32_t shape) = 0;
    virtual void TypeSprite(int32_t type, int32_t sprite, bool animate, bool stretch, bool random) = 0;
    virtual void TypeSize(int32_t type, double min, double max, double increment, double wiggle) = 0;
    virtual void TypeColour2(int32_t type, int32_t colour1, int32_t colour2) = 0;
    virtual void TypeColourMix(int32_t type, int32_t colour1, int32_t colour2) = 0;
    virtual void TypeAlpha2(int32_t type, double alpha1, double alpha2) = 0;
    virtual void TypeLife(int32_t type, int32_t min, int32_t max) = 0;
    virtual void TypeSpeed(int32_t type, double min, double max, double increment, double wiggle) = 0;
    virtual void TypeDirection(int32_t type, double min, double max, double increment, double wiggle) = 0;
    virtual void TypeGravity(int32_t type, double amount, double direction) = 0;
    virtual void TypeStep(int32_t type, int32_t count, int32_t stepType) = 0;
    virtual void TypeDeath(int32_t type, int32_t count, int32_t deathType) = 0;
    virtual int32_t EmitterCreate(int32_t system) = 0;
    virtual void EmitterDestroy(int32_t system, int32_t emitter) = 0;
    virtual void EmitterRegion(int32_t system, int32_t emitter, double xmin, double xmax, double ymin, double ymax,
                               int32_t shape, int32_t distribution) = 0;
    virtual void EmitterBurst(int32_t system, int32_t emitter, int32_t type, int32_t number) = 0;
    virtual void EmitterStream(int32_t system, int32_t emitter, int32_t type, int32_t number) = 0;
    // effect_create_below / effect_create_above.
    virtual void Effect(int32_t kind, double x, double y, int32_t size, int32_t colour, bool below) = 0;
};
// The layer in use: the particle engine's unless another is installed (null restores it).
ActionParticleLayer* ActionParticles_Get();
void ActionParticles_Set(ActionParticleLayer* layer);

constexpr int32_t ACTION_PARTICLE_SLOTS = 16;
// The particle state of the actions.
struct ActionParticleState {
    int32_t system = -1;
    int32_t types[ACTION_PARTICLE_SLOTS] = {};
    int32_t emitters[ACTION_PARTICLE_SLOTS] = {};
};
extern ActionParticleState ActionParticles;

// Compares two values for action_if_variable: operation 1 less, 2 greater, 3 at most, 4 at least,
// anything else equal. Values of different kinds report "Cannot compare arguments." and give false.
bool Action_CompareValues(const ScriptValue* a, const ScriptValue* b, int32_t operation);

// Registers the 128 action rows that are not elsewhere (the "Action.." step); resets the particle
// state first.
void ActionFunctions_Register();
// The particle state and the layer back to their first values.
void Function_Action_ResetState();
